// CScnEditDoc and CScnEditView: a diagram of the converted template as a
// document of the editor, named "<scenario>:<diagram>", and its view, the
// diagram kit's viewport on the document's model. The model is the one the
// conversion opened (the documents are never read from files).
//
// CXMLDoc and CXMLView: the template's XML document, read only, as text (the
// diagram editors' CFileTextView).
#pragma once

#include <flowconvertapp/flowconvertapp_export.h>

#include <flowconvertmodel/cscneditmodel.h>
#include <flowconvertmodel/iscndocument.h>

#include <diagramkit/odviewport.h>

#include <resultsview/cfiletextview.h>

#include <afx/cdocument.h>
#include <afx/cstring.h>
#include <afx/cview.h>

#include <memory>

namespace flowconvert {

// The document is also where its model draws new identifiers from while it
// is edited: the scenario's counter, through the diagram's server object.
class FLOWCONVERTAPP_EXPORT CScnEditDoc : public CDocument, public IScnDocument {
    DECLARE_DYNCREATE(CScnEditDoc)
public:
    CScnEditDoc();
    ~CScnEditDoc() override;

    // The document takes the model; strPath is the diagram's place in the
    // template document ("Create.SubDiagram_5").
    void Attach(std::unique_ptr<CScnEditModel> pModel, const CString& strScenario, const CString& strPath);
    CScnEditModel* GetModel() const { return m_pModel.get(); }
    const CString& GetDiagramPath() const { return m_strPath; }
    const CString& GetScenario() const { return m_strScenario; }
    // Selects the component of that identifier in the document's views;
    // false when the diagram has none.
    bool SelectComponent(long nUID);
    // The title is the given name, and while the model is read only the
    // name followed by the read-only mark (string 33568).
    void SetTitle(LPCTSTR lpszTitle) override;
    const CString& GetBaseTitle() const { return m_strBaseTitle; }
    // The diagram's server object (through the editor's waiting source);
    // null while none answers.
    IScnServerDiagram* GetServerDiagram() override;

private:
    std::unique_ptr<CScnEditModel> m_pModel;
    CString m_strScenario;
    CString m_strPath;
    CString m_strBaseTitle;
};

class FLOWCONVERTAPP_EXPORT CScnEditView : public CODViewport {
    DECLARE_DYNCREATE(CScnEditView)
public:
    CScnEditView();
    ~CScnEditView() override;

    void OnInitialUpdate() override;
    // The diagram's own controller (CScnEditController).
    CODController* CreateController() override;

protected:
    // File > Save: the diagram stored on the server (CScnEditApp::SaveDiagram).
    afx_msg void OnFileSave();
    DECLARE_MESSAGE_MAP()

public:
    // Activated, the collaboration tree selects the diagram's item.
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
};

class FLOWCONVERTAPP_EXPORT CXMLDoc : public CDocument {
    DECLARE_DYNCREATE(CXMLDoc)
public:
    CXMLDoc();
    ~CXMLDoc() override;
    // The file is shown, never read as a document.
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
};

class FLOWCONVERTAPP_EXPORT CXMLView : public CFileTextView {
    DECLARE_DYNCREATE(CXMLView)
public:
    CXMLView();
    ~CXMLView() override;
};

} // namespace flowconvert
