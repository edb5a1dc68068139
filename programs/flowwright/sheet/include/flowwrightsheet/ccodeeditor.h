// The Java code editors on the rich edit control. CCodeEditor colours
// keywords (blue), the constants true, false and null (black, bold),
// comments (green), numbers and string literals (magenta), re-colouring
// only the lines an edit touched, and tells its parent of every change the
// user makes (WM_COMMAND with its id and notice 0x301). CCodeEditorEx shows
// a text put together from regions (CTextRegionData): generated regions the
// user sees but cannot change, framed by marker lines and shaded in their
// section colour, and free user sections between them; the settings "Hide
// Standard Imports Section" and "Hide Ports And Triggers Section" leave the
// standard imports (kind 1) and the ports (kind 3) out of the text.
#pragma once

#include <flowwrightsheet/flowwrightsheet_export.h>

#include <afx/carray.h>
#include <afx/crichedit.h>
#include <afx/cstring.h>

#include <utility>
#include <vector>

namespace flowwright {

// One region of a CCodeEditorEx's text.
class FLOWWRIGHTSHEET_EXPORT CTextRegionData {
public:
    // The region kinds the owners use.
    enum : int {
        kUserSection = 0,
        kStandardImports = 1,
        kTabularImports = 2,
        kPortsAndTriggers = 3,
        kTabularVariables = 5,
    };
    // The character that marks region boundaries in the editor's text; the
    // user can never type or paste it.
    static constexpr char kMarker = '\x1F';

    // "Unknown", kind -1, no text, protected.
    CTextRegionData();
    // The name is trimmed; the text goes through SetText.
    CTextRegionData(const CString& strName, int nKind, const CString& strText, bool bProtected);

    // A protected region's text between its start and end marker lines; an
    // unprotected region's with CR LF added.
    void SetText(const CString& strText);
    // bRaw: the text as the editor shows it; otherwise the inner text.
    CString GetText(bool bRaw) const;

    CString m_strName;
    int m_nKind = -1;
    CString m_strText; // as the editor shows it, markers included
    bool m_bProtected = true;
};

using CTextRegionArray = CArray<CTextRegionData, CTextRegionData&>;

class FLOWWRIGHTSHEET_EXPORT CCodeEditor : public CRichEditCtrl {
    DECLARE_DYNAMIC(CCodeEditor)
public:
    // The notice the parent gets after every change the user makes.
    static constexpr UINT kTextChanged = 0x301;

    CCodeEditor();
    ~CCodeEditor() override;

    // Creates the control and sets it up: formats, tab stops, the event
    // mask, the Java keywords and constants.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    void AddKeywords(const CString& strWords) { m_strKeywords += strWords; }
    void AddConstants(const CString& strWords) { m_strConstants += strWords; }
    bool IsKeyword(const CString& strWord) const;
    bool IsConstant(const CString& strWord) const;

    virtual void InitFormat();
    // Colours the lines from the start's line to the end's, on while a
    // block comment stays open.
    virtual void ColorizeLines(long nStart, long nEnd);
    void ColorizeAll();
    // Colours [nStart, nEnd); false when the range ends inside a block comment.
    bool ColorizeRange(long nStart, long nEnd, bool bInComment);
    bool IsOutsideBlockComment(int nLine);

    // Whether the text changed since the flag was last cleared.
    bool IsChanged() const { return m_bChanged; }
    void SetChanged(bool bChanged) { m_bChanged = bChanged; }

    // The whole text with CR LF line ends.
    CString GetEditorText() const;

protected:
    // The kinds of edit the control reports before it makes them.
    enum class EditKind { None, Typing, Backspace, Delete, Other, Cut, Paste, PasteAfterCut };

    // The edit about to be made: recorded for the re-colouring after it.
    void TrackEdit(UINT nMessage, WPARAM wParam, const CHARRANGE& range);
    // Sets up the control after creation.
    void SetUp();
    void SetTabStops();

    // Handlers of the reflected notifications and the commands.
    afx_msg void OnChange();
    afx_msg void OnProtected(NMHDR* pHeader, LRESULT* pResult);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnEditClear();
    afx_msg void OnEditCopy();
    afx_msg void OnEditCut();
    afx_msg void OnEditPaste();
    afx_msg void OnEditUndo();
    afx_msg void OnSelectAll();
    afx_msg void OnColorize();
    DECLARE_MESSAGE_MAP()

    // Called after a change of the text the user made, before the parent
    // hears of it.
    virtual void AfterUserChange() {}
    // Called after every colouring.
    virtual void AfterColoring() {}
    virtual void PasteText();

    CString m_strKeywords;
    CString m_strConstants;
    UINT m_nContextMenu = 151;
    // Set while the editor changes the text or its formats itself.
    bool m_bColoring = false;
    EditKind m_editKind = EditKind::None;
    CHARRANGE m_editRange{0, 0};
    bool m_bCommentEnd = false;
    bool m_bChanged = false;
};

class FLOWWRIGHTSHEET_EXPORT CCodeEditorEx : public CCodeEditor {
    DECLARE_DYNAMIC(CCodeEditorEx)
public:
    CCodeEditorEx();
    ~CCodeEditorEx() override;

    void InitFormat() override;
    void ColorizeLines(long nStart, long nEnd) override;

    // bSave false: the editor's text made from the regions; true: the user
    // sections' current texts copied back into their regions.
    void TransferRegions(bool bSave);
    // A region's current text (bRaw: with its markers, as the editor shows
    // it); empty for an index beyond the regions or when the markers before
    // a user section are no longer all there.
    CString GetRegionText(int nIndex, bool bRaw);
    // Replaces a protected region's text, in the editor too.
    void ReplaceRegionText(int nIndex, const CString& strText);
    // The text made again after the hide settings changed, keeping what the
    // user typed.
    void RebuildRegions();
    // Whether the region has text in the editor (the hide settings as last read).
    bool IsRegionVisible(int nIndex) const;

    CTextRegionArray m_regions;

protected:
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnProtectedEx(NMHDR* pHeader, LRESULT* pResult);
    afx_msg void OnEditClearEx();
    afx_msg void OnEditCutEx();
    DECLARE_MESSAGE_MAP()

    void AfterUserChange() override;
    // The marker characters take their region's shade: they stay unseen.
    void AfterColoring() override;
    void PasteText() override;

private:
    void ReadHideSettings();
    // The editor's text made anew from the visible regions (texts: the
    // unprotected regions' texts to show instead of their own, or none).
    void Assemble(const std::vector<CString>* pUserTexts);
    // The character ranges of the generated regions in the editor, found by
    // their markers.
    std::vector<std::pair<long, long>> ProtectedSpans() const;
    // Protection and section shading set again over the whole text.
    void ApplyRegionFormats();
    // The section colours of the generated regions in the editor's order.
    std::vector<DWORD> SpanColors() const;
    bool TouchesProtected(long nStart, long nEnd) const;

    bool m_bHideStandardImports = false;
    bool m_bHidePorts = false;
    bool m_bRebuilding = false;
};

} // namespace flowwright
