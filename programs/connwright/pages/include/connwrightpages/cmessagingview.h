// CMessagingView: the Messaging page of a server-broker connector: the five
// settings of the queue-based delivery transport (messaging type, host
// name, queue manager, client channel, port), working copies of the
// connector's, editable and checked only while "DeliveryTransport" is "QX".
#pragma once

#include <connwrightpages/connwrightpages_export.h>

#include <connwrightpages/cpagesview.h>

namespace connwright {

class CONNWRIGHTPAGES_EXPORT CMessagingView : public CPagesView {
    DECLARE_DYNCREATE(CMessagingView)
public:
    static constexpr int kMaxChars = 80;

    CMessagingView();
    ~CMessagingView() override;

    void OnInitialUpdate() override;
    // The first activation makes the page one that is saved; every
    // activation enables the fields exactly when the transport is "QX".
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    // Under "QX" every field needs text; the first empty one is reported.
    bool ValidatePage(CConnwrightDoc* pDoc) override;
    // The five fields into the connector, whatever the transport.
    bool SaveToConnector(CConnwrightDoc* pDoc) override;

    CString m_strType;
    CString m_strHostName;
    CString m_strQueueManager;
    CString m_strClientChannel;
    CString m_strPort;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

} // namespace connwright
