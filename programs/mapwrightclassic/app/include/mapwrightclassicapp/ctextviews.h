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
//   its verb description's). Apply and check writes the text back as the
//   attribute's code (code the translator generated is replaced only after
//   a Yes) and writes the balance check's findings to the output pane; go
//   to line selects a whole line; the verb statement (the set-verb dialog)
//   replaces the selection with a setVerb statement for the attribute's
//   business object (for a temporary variable, the one the dialog names).
#pragma once

#include <mapwrightclassicapp/mapwrightclassicapp_export.h>

#include <afx/cctrlview.h>

namespace mapwrightclassic {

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

class MAPWRIGHTCLASSICAPP_EXPORT CVwCode : public CEditView {
    DECLARE_DYNCREATE(CVwCode)
public:
    static constexpr UINT kIdVerbStatement = 32889;
    static constexpr UINT kIdGoToLine = 32893;
    static constexpr UINT kIdApplyAndCheck = 32894;

    // The attribute's code; an attribute without a name (a whole business
    // object's entry) shows its child definition's verb description's code.
    // Scrolled to the top, not modified.
    void SetAttribute(CObjMapBODefAttr* pAttr);
    CObjMapBODefAttr* GetAttribute() const { return m_pAttr; }
    // The line (from 1) that holds the selection's start.
    int GetCurrentLine() const;
    // Selects line nLine (from 1) from its start to its end; false for a
    // line the pane does not have.
    bool GoToLine(int nLine);
    // The pane's text as the attribute's code (see the file's comment);
    // false when nothing was applied.
    bool ApplyAndCheck();
    // The set-verb dialog; on OK its statement replaces the selection (to
    // be undone). False when cancelled.
    bool InsertVerbStatement();
    CString GetText() const;

protected:
    afx_msg void OnApplyAndCheck();
    afx_msg void OnVerbStatement();
    DECLARE_MESSAGE_MAP()

private:
    CMapwrightclassicDoc* GetMapDoc() const;
    CObjMapBODefAttr* m_pAttr = nullptr;
};

} // namespace mapwrightclassic
