// CDataHandlerView: the Data Handler page: the MIME type, the data handler
// class and the name of its configuration meta-object, the connector's
// data-handler properties "MimeType", "DHClass" and
// "DataHandlerConfigMOName". Editable while "ContainerManagedEvents" holds
// a value; checked and stored only when it is "JMS".
#pragma once

#include <connwrightpages/connwrightpages_export.h>

#include <connwrightpages/cpagesview.h>

namespace connwright {

class CONNWRIGHTPAGES_EXPORT CDataHandlerView : public CPagesView {
    DECLARE_DYNCREATE(CDataHandlerView)
public:
    CDataHandlerView();
    ~CDataHandlerView() override;

    // Reads the three properties by name, ignoring letter case.
    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    // Under "JMS" the MIME type and the class need text.
    bool ValidatePage(CConnwrightDoc* pDoc) override;
    // Under "JMS" the three values become the connector's properties.
    bool SaveToConnector(CConnwrightDoc* pDoc) override;

    CString m_strMimeType;
    CString m_strClass;
    CString m_strConfigMO;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

} // namespace connwright
