// CJavaView: the Java tab's text view, a rich edit view showing the
// activity's Java code. It colours Java as the text changes (comments,
// numbers, strings, keywords, the words false, true and null), keeps
// generated code read-only on a grey background until the user chooses Edit
// Code, and offers undo and redo, cut, paste, delete, find and replace, go to
// line, a check for unmatched delimiters whose result also goes to the host,
// the caret's line and column, and printing.
#pragma once

#include <blockwrighteditor/blockwrighteditor_export.h>

#include <blockwright/cacteditorsession.h>

#include <afx/crichedit.h>

namespace blockwright {

class CActivityDoc;

class BLOCKWRIGHTEDITOR_EXPORT CJavaView : public CRichEditView {
    DECLARE_DYNCREATE(CJavaView)
public:
    // The background of read-only code.
    static constexpr COLORREF READONLY_BACKGROUND = RGB(231, 231, 231);

    CJavaView();
    ~CJavaView() override;

    // Empties the text, sets read-only, clears undo and the modified flag.
    void Clear();
    // The whole text (line ends "\n" when read back); setting it recolours it
    // and starts a new undo history.
    void SetCode(const CString& strCode);
    void GetCode(CString& strCode) const;
    // Read-only code cannot be changed by the user in any way (keys, commands,
    // drops, replacing); it is shown on READONLY_BACKGROUND.
    void SetReadOnly(bool bReadOnly);
    bool IsReadOnly() const { return m_bReadOnly; }
    // The session's Java code font (then the text is recoloured) and tab size.
    void ApplyCodeFont();
    void ApplyTabSize();
    // Scrolls line nLine (zero-based) to the top when the text allows and
    // puts the caret at its start.
    void GotoLine(int nLine);
    // The session's find and replace: 0 find next, 1 replace the selection and
    // find next, 2 replace all (true); whole words off. Read-only code is
    // searched but never replaced (code 2 answers false).
    bool FindReplace(const tagCAEFRAGFINDREPLACE& record);
    CActivityDoc* GetActivityDoc() const;

    // Recolours the lines of [nStart, nEnd] and the lines after them whose
    // block-comment state changed; RecolourAll the whole text.
    void RecolourRange(long nStart, long nEnd);
    void RecolourAll();

    void OnDraw(CDC* pDC) override;
    // Read-only code is searched but never replaced.
    void OnReplaceSel(LPCTSTR lpszFind, BOOL bNext, BOOL bCase, BOOL bWord, LPCTSTR lpszReplace) override;
    void OnReplaceAll(LPCTSTR lpszFind, LPCTSTR lpszReplace, BOOL bCase, BOOL bWord) override;

protected:
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnChange();
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnEditUndo();
    afx_msg void OnUpdateEditUndo(CCmdUI* pCmdUI);
    afx_msg void OnEditRedo();
    afx_msg void OnUpdateEditRedo(CCmdUI* pCmdUI);
    afx_msg void OnEditCut();
    afx_msg void OnUpdateEditCut(CCmdUI* pCmdUI);
    afx_msg void OnEditCopy();
    afx_msg void OnUpdateEditCopy(CCmdUI* pCmdUI);
    afx_msg void OnEditPaste();
    afx_msg void OnUpdateEditPaste(CCmdUI* pCmdUI);
    afx_msg void OnEditSelectAll();
    afx_msg void OnDeleteSelection();
    // The expression builder; on OK its expression replaces the selection.
    afx_msg void OnExpressionBuilder();
    afx_msg void OnUpdateEditable(CCmdUI* pCmdUI);
    afx_msg void OnEditReplaceIfEditable();
    afx_msg void OnUpdateAlways(CCmdUI* pCmdUI);
    afx_msg void OnGotoLine();
    afx_msg void OnCheckDelimiters();
    afx_msg void OnUpdateLineColumn(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    // Colours [nStart, nEnd) (one or more lines); true when it ends outside a
    // block comment.
    bool ColourLine(long nStart, long nEnd, bool bStartsInComment);
    // Whether line nLine starts outside every block comment.
    bool IsOutsideComment(int nLine) const;
    // Whether the character at nPos carries the comment colour.
    bool HasCommentColour(long nPos) const;
    // The whole text, one character a position ("\r" between lines).
    CString GetPlainText() const;
    void SendOutputLine(const CString& strLine);
    void MarkModified();

    CString m_strKeywords;
    CString m_strConstantWords;
    bool m_bColouring = false;   // the view itself formats text
    bool m_bSettingText = false; // the view itself replaces the whole text
    bool m_bReadOnly = true;
    CString m_strLastText; // the text as it was after the last change seen
};

} // namespace blockwright
