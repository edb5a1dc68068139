// The Java code editors. CCodeEditor is the shared code editor
// (suitecodeeditor/ccodeeditorbase.h) with Flowwright's words. CCodeEditorEx shows
// a text put together from regions (CTextRegionData): generated regions the
// user sees but cannot change, framed by marker lines and shaded in their
// section colour, and free user sections between them; the settings "Hide
// Standard Imports Section" and "Hide Ports And Triggers Section" leave the
// standard imports (kind 1) and the ports (kind 3) out of the text.
#pragma once

#include <flowwrightsheet/flowwrightsheet_export.h>

#include <suitecodeeditor/ccodeeditorbase.h>

#include <afx/carray.h>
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

// Flowwright's code editor: the shared one with the Java words of this
// program (the boxed types and String among the keywords) and its context
// menu from this library's resources.
class FLOWWRIGHTSHEET_EXPORT CCodeEditor : public suite::CCodeEditorBase {
    DECLARE_DYNAMIC(CCodeEditor)
public:
    CCodeEditor();
    ~CCodeEditor() override;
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
