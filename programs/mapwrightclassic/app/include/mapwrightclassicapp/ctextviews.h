// The text views of the open map, plain text panes (no browser engine and
// no rich text runs in any of them):
// - CXMLView: the map as the XML map document with its document type, read
//   only. The document is written into a private temporary file
//   (CPrivateTempFile), which the view shows and removes at once; when no
//   such file can be made the view stays empty.
// - CViewMessages: the map's user messages; what was typed goes back to the
//   map when the view is left (TakeBack).
// - CVwComment: an attribute's action text above its code.
// - CVwCode: an attribute's code (or, for a whole business object's entry,
//   its verb description's) in the colouring code editor (CCodeEdit).
//   Apply and check writes the text back as the attribute's code (code the
//   translator generated is replaced only after a Yes) and writes the
//   balance check's findings to the output pane; apply and compile stores
//   the same way and compiles; go to line selects a whole line; the verb
//   statement (the set-verb dialog) replaces the selection with a setVerb
//   statement for the attribute's business object (for a temporary
//   variable, the one the dialog names); the expression builder's
//   expression replaces the selection; tab size and font apply to the
//   pane and to the panes opened after; the code prints as coloured.
#pragma once

#include <mapwrightclassicapp/mapwrightclassicapp_export.h>

#include <afx/cctrlview.h>
#include <afx/cview.h>

#include <memory>

namespace mapwrightclassic {

class CCodeEdit;
class CMapwrightclassicDoc;
class CObjMapBODefAttr;

class MAPWRIGHTCLASSICAPP_EXPORT CXMLView : public CEditView {
    DECLARE_DYNCREATE(CXMLView)
public:
    void OnInitialUpdate() override;
    // The document's XML written, shown and removed again; false (the view
    // emptied) when no document or no private file could be made.
    bool Refresh();
    CString GetText() const;
};

class MAPWRIGHTCLASSICAPP_EXPORT CViewMessages : public CEditView {
    DECLARE_DYNCREATE(CViewMessages)
public:
    void OnInitialUpdate() override;
    // The view's text becomes the map's user messages.
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    BOOL IsModified() const;
    void SetModified(BOOL bModified);
    CString GetText() const;
    // A text changed in the view becomes the map's messages (the document
    // is marked modified); an unchanged one is left alone.
    void TakeBack();
};

class MAPWRIGHTCLASSICAPP_EXPORT CVwComment : public CEditView {
    DECLARE_DYNCREATE(CVwComment)
public:
    void SetAttribute(CObjMapBODefAttr* pAttr);
    CObjMapBODefAttr* GetAttribute() const { return m_pAttr; }
    CString GetText() const;
    BOOL IsModified() const;
    void SetModified(BOOL bModified);

    // Printing (cvwcomment_print.cpp): the page's drawing rectangle
    // narrowed by half an inch on each side, the text's lines wrapped to its
    // width as the pane wraps them, as many pages as they take.
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    // The drawing rectangle of a page of the device: its printable area less
    // half an inch on each side.
    static CRect PrintArea(CDC* pDC, const CRect& printable);

private:
    CObjMapBODefAttr* m_pAttr = nullptr;
    std::vector<CString> m_printed; // the wrapped lines of a print job
    int m_nPageLines = 1;
};

class MAPWRIGHTCLASSICAPP_EXPORT CVwCode : public CView {
    DECLARE_DYNCREATE(CVwCode)
public:
    static constexpr UINT kIdExpressionBuilder = 32814;
    static constexpr UINT kIdFont = 32826;
    static constexpr UINT kIdTabSize = 32828;
    static constexpr UINT kIdVerbStatement = 32889;
    static constexpr UINT kIdGoToLine = 32893;
    static constexpr UINT kIdApplyAndCheck = 32894;
    static constexpr UINT kIdColorAll = 32895;
    static constexpr UINT kIdApplyAndCompile = 32896;
    static constexpr UINT kIdPrint = 57607;
    static constexpr UINT kIdPrintDirect = 57608;
    static constexpr UINT kIdPrintPreview = 57609;
    // The code editor's child id.
    static constexpr UINT kEditId = 1;

    CVwCode();
    ~CVwCode() override;

    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;
    // The colouring editor that fills the pane.
    CCodeEdit& GetCodeEdit() const;

    // The attribute's code; an attribute without a name (a whole business
    // object's entry) shows its child definition's verb description's code.
    // Coloured, scrolled to the top, not modified.
    void SetAttribute(CObjMapBODefAttr* pAttr);
    CObjMapBODefAttr* GetAttribute() const { return m_pAttr; }
    // The line (from 1) that holds the selection's start.
    int GetCurrentLine() const;
    // The line (from 1) that holds the selection's end, where the caret is.
    int GetCaretLine() const;
    // Selects line nLine (from 1) from its start to its end; false for a
    // line the pane does not have.
    bool GoToLine(int nLine);
    // The pane's text as the attribute's code (see the file's comment);
    // false when nothing was applied.
    bool ApplyAndCheck();
    // The same question and storing, a whole business object's entry also
    // into its verb description; then the map's compile for the attribute
    // when its window is on the canvas (the check of the mapping actions
    // and its messages in the output pane), else message 33736. False when
    // nothing was applied.
    bool ApplyAndCompile();
    // The set-verb dialog; on OK its statement replaces the selection (to
    // be undone). False when cancelled.
    bool InsertVerbStatement();
    // The tab-size dialog preset with the application's tab size; after OK
    // the size is the application's and the tab stops are set again.
    bool ChangeTabSize();
    // The expression builder for the attribute; after OK its expression
    // replaces the selection (to be undone).
    bool InsertExpression();
    // The code font: the pane's and, for the panes made after, the
    // application's.
    void SetCodeFont(const CString& strFace, int nPoints);
    CString GetText() const;
    BOOL IsModified() const;
    void SetModified(BOOL bModified);

    // The application's tab size (4 at the start, not kept between runs).
    static int ApplicationTabSize();
    static void SetApplicationTabSize(int nSize);

    // Printing: the code as the pane colours it, an inch of margin on
    // every side, lines not wrapped.
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnApplyAndCheck();
    afx_msg void OnApplyAndCompile();
    afx_msg void OnVerbStatement();
    afx_msg void OnGoToLine();
    afx_msg void OnTabSize();
    afx_msg void OnFont();
    afx_msg void OnExpressionBuilder();
    afx_msg void OnColorAll();
    DECLARE_MESSAGE_MAP()

private:
    // Whether the generated code may be replaced (question 380 when the
    // attribute's code was generated; the mark cleared after Yes).
    bool MayReplaceGenerated();
    CMapwrightclassicDoc* GetMapDoc() const;
    CObjMapBODefAttr* m_pAttr = nullptr;
    std::unique_ptr<CCodeEdit> m_pEdit;
    struct PrintJob;
    std::unique_ptr<PrintJob> m_pPrintJob;
};

} // namespace mapwrightclassic
