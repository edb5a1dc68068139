/*
 * Edits the connector's messaging settings: type, host, queue manager, client channel and port.
 * OnInitialUpdate copies them into member strings, DoDataExchange moves those to and from the
 * fields, and SaveToConnector copies them back. The fields are enabled, and required, just when
 * the DeliveryTransport property is QX.
 */
#include <connwrightpages/cmessagingview.h>

#include "connwrightpagesres.h"
#include "pages_p.h"

#include <connwrightdoc/cconnwrightdoc.h>

#include <srvlink2/crzconnectorxml.h>

#include <afx/cdataexchange.h>

using srvlink2::CRZConnectorXML;

namespace connwright {

namespace {

bool IsQueueTransport(CConnwrightDoc* pDoc)
{
    return StdPropertyValue(pDoc, "DeliveryTransport") == "QX";
}

} // namespace

IMPLEMENT_DYNCREATE(CMessagingView, CPagesView)

CMessagingView::CMessagingView() : CPagesView(IDD_MESSAGING_PAGE) {}

CMessagingView::~CMessagingView() = default;

void CMessagingView::OnInitialUpdate()
{
    CPagesView::OnInitialUpdate();
    CConnwrightDoc* pDoc = GetConnwrightDoc();
    if (CRZConnectorXML* pConnector = pDoc != nullptr ? pDoc->GetConnector() : nullptr) {
        const srvlink2::_S_ConnMessaging& m = *pConnector->GetMessaging();
        m_strType = m.type;
        m_strHostName = m.hostName;
        m_strQueueManager = m.queueManager;
        m_strClientChannel = m.clientChannel;
        m_strPort = m.port;
    }
    // Also runs without a connector, which leaves the fields showing the members unchanged.
    UpdateData(FALSE);
}

void CMessagingView::DoDataExchange(CDataExchange* pDX)
{
    CPagesView::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_MSG_TYPE, m_strType);
    // Each length check must directly follow the exchange of its own field, because a failed check
    // puts the focus on the control exchanged last.
    DDV_MaxChars(pDX, m_strType, kMaxChars);
    DDX_Text(pDX, IDC_MSG_HOST, m_strHostName);
    DDV_MaxChars(pDX, m_strHostName, kMaxChars);
    DDX_Text(pDX, IDC_MSG_QUEUE_MANAGER, m_strQueueManager);
    DDV_MaxChars(pDX, m_strQueueManager, kMaxChars);
    DDX_Text(pDX, IDC_MSG_CHANNEL, m_strClientChannel);
    DDV_MaxChars(pDX, m_strClientChannel, kMaxChars);
    DDX_Text(pDX, IDC_MSG_PORT, m_strPort);
    DDV_MaxChars(pDX, m_strPort, kMaxChars);
}

void CMessagingView::OnActivateView(BOOL bActivate, CView* /*pActivateView*/, CView* /*pDeactiveView*/)
{
    if (!bActivate)
        return;
    NoteActivation(bActivate);
    // The transport is read anew at each activation, so a change made elsewhere takes effect when
    // the page is next shown.
    EnableFields({IDC_MSG_TYPE, IDC_MSG_HOST, IDC_MSG_QUEUE_MANAGER, IDC_MSG_CHANNEL, IDC_MSG_PORT},
                 IsQueueTransport(GetConnwrightDoc()));
}

bool CMessagingView::ValidatePage(CConnwrightDoc* pDoc)
{
    AppendPageResult(IDS_MSG_CHECK);
    // Fails when a text is longer than kMaxChars, whatever the transport is.
    if (!UpdateData(TRUE))
        return false;
    if (!IsQueueTransport(pDoc))
        return true;
    const struct {
        const CString& strValue;
        UINT nMessage;
    } fields[] = {{m_strType, IDS_MSG_TYPE_MISSING},
                  {m_strHostName, IDS_MSG_HOST_MISSING},
                  {m_strQueueManager, IDS_MSG_QUEUE_MANAGER_MISSING},
                  {m_strClientChannel, IDS_MSG_CHANNEL_MISSING},
                  {m_strPort, IDS_MSG_PORT_MISSING}};
    // Stops at the first empty field, so one message appears at a time, in the order of the table.
    // With both host and port empty, just the host is reported.
    for (const auto& field : fields) {
        if (field.strValue.IsEmpty()) {
            AppendPageResult(field.nMessage);
            return false;
        }
    }
    return true;
}

bool CMessagingView::SaveToConnector(CConnwrightDoc* pDoc)
{
    UpdateData(TRUE);
    // Stored for every transport, unlike the check in ValidatePage, so values typed earlier are
    // kept when the transport is no longer QX.
    if (CRZConnectorXML* pConnector = pDoc != nullptr ? pDoc->GetConnector() : nullptr) {
        srvlink2::_S_ConnMessaging& m = *pConnector->GetMessaging();
        m.type = m_strType;
        m.hostName = m_strHostName;
        m.queueManager = m_strQueueManager;
        m.clientChannel = m_strClientChannel;
        m.port = m_strPort;
    }
    return true;
}

} // namespace connwright
