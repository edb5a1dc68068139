/*
 * Shows and edits three data handler settings of a connector: the MIME type, the handler class and
 * the configuration MO name. Values go from the connector's property list into member strings, on
 * to the edit fields through DoDataExchange, and back to the connector in SaveToConnector. The
 * ContainerManagedEvents property steers the page: the values are checked and stored just when it
 * is JMS.
 */
#include <connwrightpages/cdatahandlerview.h>

#include "connwrightpagesres.h"
#include "pages_p.h"

#include <connwrightdoc/cconnwrightdoc.h>

#include <srvlink2/crzconnectorxml.h>
#include <srvlink2/qvproperty.h>

#include <afx/cdataexchange.h>

using srvlink2::CRZConnectorXML;

namespace connwright {

namespace {

const char kMimeType[] = "MimeType";
const char kHandlerClass[] = "DHClass";
const char kConfigMO[] = "DataHandlerConfigMOName";

bool IsJmsEvents(CConnwrightDoc* pDoc)
{
    // The comparison is exact, so "jms" in small letters does not count.
    return StdPropertyValue(pDoc, "ContainerManagedEvents") == "JMS";
}

} // namespace

IMPLEMENT_DYNCREATE(CDataHandlerView, CPagesView)

CDataHandlerView::CDataHandlerView() : CPagesView(IDD_DATA_HANDLER_PAGE) {}

CDataHandlerView::~CDataHandlerView() = default;

void CDataHandlerView::OnInitialUpdate()
{
    CPagesView::OnInitialUpdate();
    CConnwrightDoc* pDoc = GetConnwrightDoc();
    if (CRZConnectorXML* pConnector = pDoc != nullptr ? pDoc->GetConnector() : nullptr) {
        srvlink2::QvPropertyList* pList = pConnector->GetDataHandlerProperties();
        for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
            const srvlink2::QvProperty* pProperty = pList->GetNext(pos);
            if (pProperty == nullptr)
                continue;
            const CString& strName = pProperty->GetName();
            // Names match without regard to case, and a later entry of the same name replaces the
            // value of an earlier one.
            if (strName.CompareNoCase(kMimeType) == 0)
                m_strMimeType = pProperty->GetValue();
            else if (strName.CompareNoCase(kHandlerClass) == 0)
                m_strClass = pProperty->GetValue();
            else if (strName.CompareNoCase(kConfigMO) == 0)
                m_strConfigMO = pProperty->GetValue();
        }
    }
    // Runs without a connector too; the fields then show the members as they stand.
    UpdateData(FALSE);
}

void CDataHandlerView::DoDataExchange(CDataExchange* pDX)
{
    CPagesView::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_DH_MIME_TYPE, m_strMimeType);
    DDX_Text(pDX, IDC_DH_CLASS, m_strClass);
    DDX_Text(pDX, IDC_DH_CONFIG_MO, m_strConfigMO);
}

void CDataHandlerView::OnActivateView(BOOL bActivate, CView* /*pActivateView*/, CView* /*pDeactiveView*/)
{
    if (!bActivate)
        return;
    NoteActivation(bActivate);
    // A connector without the property counts as one with an empty value.
    EnableFields({IDC_DH_MIME_TYPE, IDC_DH_CLASS, IDC_DH_CONFIG_MO},
                 !StdPropertyValue(GetConnwrightDoc(), "ContainerManagedEvents").IsEmpty());
}

bool CDataHandlerView::ValidatePage(CConnwrightDoc* pDoc)
{
    // The tests below read the members, not the controls, so the typed text has to be fetched
    // first.
    UpdateData(TRUE);
    if (!IsJmsEvents(pDoc))
        return true;
    AppendPageResult(IDS_DH_CHECK);
    // The configuration MO name may stay empty; the other two are required.
    if (m_strMimeType.IsEmpty() || m_strClass.IsEmpty()) {
        AppendPageResult(IDS_DH_MISSING);
        return false;
    }
    return true;
}

bool CDataHandlerView::SaveToConnector(CConnwrightDoc* pDoc)
{
    UpdateData(TRUE);
    CRZConnectorXML* pConnector = pDoc != nullptr ? pDoc->GetConnector() : nullptr;
    // For other event kinds nothing is written and the result is still true, so properties the
    // connector already holds stay as they are.
    if (pConnector != nullptr && IsJmsEvents(pDoc)) {
        pConnector->AddDataHandlerProp(kMimeType, m_strMimeType);
        pConnector->AddDataHandlerProp(kHandlerClass, m_strClass);
        pConnector->AddDataHandlerProp(kConfigMO, m_strConfigMO);
    }
    return true;
}

} // namespace connwright
