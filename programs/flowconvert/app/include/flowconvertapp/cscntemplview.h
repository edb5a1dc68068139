// The template's properties as a window among the diagram windows:
// CScnTemplView, the form with the template property sheet and Save (1069)
// and Reload (1070) under it, which keeps a layout of at least
// kMinWidth x kMinHeight (a smaller window scrolls); CScnTemplDoc, its
// document "<Template Properties>", which holds no data (the pages read and
// write the server's template); CScnTmplTemplate, the document template
// that claims that name.
#pragma once

#include <flowconvertapp/flowconvertapp_export.h>

#include <afx/cdocument.h>
#include <afx/cdoctemplate.h>
#include <afx/cformview.h>
#include <afx/crect.h>

#include <memory>

namespace flowconvert {

class CTmplPropSheet;

class FLOWCONVERTAPP_EXPORT CScnTemplDoc : public CDocument {
    DECLARE_DYNCREATE(CScnTemplDoc)
public:
    // The name the document is opened by.
    static constexpr const char* kName = "<Template Properties>";

    CScnTemplDoc();
    ~CScnTemplDoc() override;

    // Any name is accepted; nothing is read.
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    void Serialize(CArchive& ar) override;
};

class FLOWCONVERTAPP_EXPORT CScnTemplView : public CFormView {
    DECLARE_DYNCREATE(CScnTemplView)
public:
    static constexpr UINT kTemplate = 101;
    static constexpr UINT kSave = 1069;
    static constexpr UINT kReload = 1070;
    // The frame whose left edge is the layout's margin.
    static constexpr UINT kMarginFrame = 1074;
    // The smallest layout its pages' controls fit in.
    static constexpr int kMinWidth = 520;
    static constexpr int kMinHeight = 440;

    CScnTemplView();
    ~CScnTemplView() override;

    CTmplPropSheet* GetSheet() const { return m_pSheet.get(); }
    // The size the controls were last laid out in: the client area, at
    // least the smallest layout.
    CSize GetLayoutSize() const { return m_layout; }
    void OnInitialUpdate() override;

protected:
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // The buttons centred a margin above the bottom, the sheet above them.
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSave();
    afx_msg void OnReload();
    DECLARE_MESSAGE_MAP()

private:
    void LayOut(int cx, int cy);

    std::unique_ptr<CTmplPropSheet> m_pSheet;
    CSize m_layout{0, 0};
};

class FLOWCONVERTAPP_EXPORT CScnTmplTemplate : public CMultiDocTemplate {
    DECLARE_DYNAMIC(CScnTmplTemplate)
public:
    CScnTmplTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass);
    ~CScnTmplTemplate() override;
    // Names whose base name holds "<Template Properties>" are its own.
    Confidence MatchDocType(LPCTSTR lpszPathName, CDocument*& rpDocMatch) override;
};

class FLOWCONVERTAPP_EXPORT CXMLTemplate : public CMultiDocTemplate {
    DECLARE_DYNAMIC(CXMLTemplate)
public:
    CXMLTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass);
    ~CXMLTemplate() override;
    // Names whose extension holds "xml" are its own.
    Confidence MatchDocType(LPCTSTR lpszPathName, CDocument*& rpDocMatch) override;
};

} // namespace flowconvert
