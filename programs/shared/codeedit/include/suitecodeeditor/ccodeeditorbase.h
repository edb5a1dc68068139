// CCodeEditorBase: the Java code editor on the rich edit control that the
// programs' code editors are made of. It colours keywords (blue), constants
// (black, bold), comments (green), numbers and string literals (magenta),
// re-colouring only the lines an edit touched, and tells its parent of
// every change the user makes (WM_COMMAND with its id and notice 0x301).
// Its right button brings up context menu 151 of the owner's resource
// library (undo, cut, copy, paste, delete 57632, select all 32790, colour
// again 32799). Each program gives its own word lists.
#pragma once

#include <suitecodeeditor/suitecodeeditor_export.h>

#include <afx/crichedit.h>
#include <afx/cstring.h>

class CResModule;

namespace suite {

class SUITECODEEDITOR_EXPORT CCodeEditorBase : public CRichEditCtrl {
    DECLARE_DYNAMIC(CCodeEditorBase)
public:
    // The notice the parent gets after every change the user makes.
    static constexpr UINT kTextChanged = 0x301;

    // The words the editor colours as keywords and as constants (blank
    // separated, a blank at both ends: a word is found as blank, word,
    // blank) and the resource library of its context menu.
    CCodeEditorBase(const char* pszKeywords, const char* pszConstants, const CResModule& menuResources);
    ~CCodeEditorBase() override;

    // Creates the control and sets it up: formats, tab stops, the event
    // mask, the keywords and constants.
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
    // Every paragraph's tab stops dSpan / dDivisor twips apart (the n-th at
    // n * dSpan / dDivisor, rounded to a whole twip), the selection kept.
    void SetTabStopsEvery(double dSpan, double dDivisor = 1.0);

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

    const char* m_pszLanguageKeywords;
    const char* m_pszLanguageConstants;
    const CResModule& m_menuResources;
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

} // namespace suite
