// Binding the collaboration's ports: looking ports up, listing what they are
// bound to, deciding whether a binding is allowed, and binding a port to a
// connector or to a port of another collaboration (both sides kept
// consistent, the transaction level kept compatible with the partner).
#include "crzserver_p.h"

#include <srvlink2/crzboref.h>
#include <srvlink2/crzcolobj.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/reporter.h>

#include "srvlinkres.h"

#include <afx/cmapstringtostring.h>
#include <afx/msgbox.h>

namespace srvlink2 {
namespace {

// A box with its own caption, owned by the application's main window.
void ShowOnMainWindow(const CString& strText, const char* pszCaption)
{
    ReportMessage(strText, pszCaption, MB_OK);
}

void ShowError(unsigned nID, const char* pszFirst = "", const char* pszSecond = "", const char* pszThird = "")
{
    CString text;
    text.Format(SrvlinkLoadString(nID), pszFirst, pszSecond, pszThird);
    ReportMessage(text, MB_OK | MB_ICONERROR);
}

bool SubscribesVerbs(CRZBORef* pPort)
{
    CMapStringToString verbs;
    pPort->get_subscribed_verbs(verbs);
    return verbs.GetCount() > 0;
}

} // namespace

CRZBORef* CRZColObj::GetPort(const char* pszPort)
{
    if (pszPort == nullptr)
        return nullptr;
    CArray<CRZBORef*, CRZBORef*>& ports = get_borefs(0);
    for (INT_PTR i = 0; i < ports.GetSize(); ++i)
        if (ports[i]->m_strName == pszPort)
            return ports[i];
    return nullptr;
}

CRZBORef* CRZColObj::GetPortAttached(const CString& strConnector)
{
    if (strConnector.IsEmpty())
        return nullptr;
    CArray<CRZBORef*, CRZBORef*>& ports = get_borefs(0);
    for (INT_PTR i = 0; i < ports.GetSize(); ++i)
        if (ports[i]->GetConnectorName() == strConnector)
            return ports[i];
    return nullptr;
}

int CRZColObj::FindConnections(CList<CRZObj*, CRZObj*>* pList, const char* pszType)
{
    if (pList == nullptr || is_dead() || !refresh_borefs(0))
        return 0;
    for (INT_PTR i = 0; i < m_borefs.GetSize(); ++i) {
        CRZBORef* port = m_borefs[i];
        port->Refresh(0);
        if (pszType == nullptr || port->GetBOType() == pszType)
            pList->AddTail(port);
    }
    return 1;
}

void CRZColObj::find_bounded_connectors(const CString& strType, CStringArray& out)
{
    if (is_dead())
        return;
    CStringArray found;
    CArray<CRZBORef*, CRZBORef*>& ports = get_borefs(0);
    for (INT_PTR i = 0; i < ports.GetSize(); ++i) {
        const CString connector = ports[i]->GetConnectorName();
        if (ports[i]->GetBOType() != strType || connector.IsEmpty())
            continue;
        bool known = false;
        for (INT_PTR k = 0; k < found.GetSize() && !known; ++k)
            known = found[k] == connector;
        if (!known)
            found.Add(connector);
    }
    out.Append(found);
}

int CRZColObj::can_boref_connector_bind(CRZBORef* pPort, const CString& strPartner)
{
    if (is_dead() || pPort == nullptr)
        return 1;
    if (!SubscribesVerbs(pPort))
        return 1;
    const CString type = pPort->GetBOType();
    CArray<CRZBORef*, CRZBORef*>& ports = get_borefs(0);
    for (INT_PTR i = 0; i < ports.GetSize(); ++i) {
        CRZBORef* other = ports[i];
        if (other->m_strName == pPort->m_strName)
            continue;
        if (other->GetBOType() == type && other->GetConnectorName() == strPartner && SubscribesVerbs(other))
            return 0;
    }
    return 1;
}

void CRZColObj::ReleasePort(CRZColObj* pCollab, CRZBORef* pPort)
{
    pPort->ClearConnector();
    pPort->SetRemotePortName("");
    pPort->Save();
    pCollab->Isave();
}

int CRZColObj::BindInternaly(CRZBORef* pPort, CString strPrevPort, CString strPrevCollab, CString strTarget,
                             CString strTargetPort)
{
    if (pPort == nullptr)
        return 0;
    const bool portToPort = !strTarget.IsEmpty() && !strTargetPort.IsEmpty();
    CRZColObj* previous = m_pServer ? m_pServer->GetCollaborationObj(strPrevCollab) : nullptr;
    CRZBORef* previousPort = previous ? previous->GetPort(strPrevPort) : nullptr;
    CRZColObj* target = m_pServer ? m_pServer->GetCollaborationObj(strTarget) : nullptr;

    if (portToPort) {
        if (target == nullptr) {
            CString text;
            text.Format(SrvlinkLoadString(IDS_BIND_TARGET_NOT_FOUND), strTarget.GetString());
            ShowOnMainWindow(text, "Error");
            return 0;
        }
        if (target->IsCompensationMissing())
            ShowOnMainWindow(SrvlinkLoadString(IDS_BIND_COMPENSATION_MISSING), "Warning");
    }
    // A loaded collaboration's ports stay as they are.
    if (!CanConfigure()) {
        ReportMessage(SrvlinkLoadString(IDS_BIND_COLLAB_RUNNING), MB_OK | MB_ICONERROR);
        return 0;
    }

    // An unbound port names no remote port: a stale name would later
    // release the wrong partner.
    auto unbind = [&] {
        pPort->ClearConnector();
        pPort->SetRemotePortName("");
        pPort->Save();
        Isave();
        if (previous != nullptr && previousPort != nullptr)
            ReleasePort(previous, previousPort);
    };
    if (strTarget.IsEmpty()) {
        unbind();
        return 1;
    }

    // Every check comes before the old binding is undone, so that a refused
    // binding leaves the port as it was.
    if (!can_boref_connector_bind(pPort, strTarget)) {
        ShowError(IDS_BIND_SUBSCRIBER_CONFLICT, pPort->m_strName, strTarget, pPort->m_strName);
        return 0;
    }
    CRange range;
    const int lowest = negotiate_tran_level(portToPort ? 1 : 0, strTarget, &range);
    if (lowest == -99) // reported by the negotiation
        return 0;
    if (lowest == -1) {
        ShowError(IDS_BIND_NO_TRAN_LEVEL, pPort->m_strName, strTarget);
        return 0;
    }
    CRZBORef* remote = nullptr;
    if (portToPort) {
        remote = target->GetPort(strTargetPort);
        if (remote == nullptr) {
            ShowError(IDS_BIND_TARGET_PORT_NOT_FOUND, pPort->m_strName, strTarget, strTargetPort);
            return 0;
        }
        if (!target->can_boref_connector_bind(remote, m_strName)) {
            ShowError(IDS_BIND_TARGET_REFUSES, pPort->m_strName, strTarget, strTargetPort);
            return 0;
        }
    }

    unbind();
    if (remote != nullptr) {
        // The target port's current partner lets go of it first.
        if (remote->IsConfigured()) {
            CRZColObj* third = m_pServer->GetCollaborationObj(remote->GetConnectorName());
            CRZBORef* thirdPort = third ? third->GetPort(remote->GetRemotePortName(0)) : nullptr;
            if (thirdPort != nullptr)
                ReleasePort(third, thirdPort);
        }
        remote->SetRemotePortName(pPort->m_strName);
        remote->AttachConnector(m_strName);
        remote->Save();
        target->Isave();
    }
    // Both sides name each other's port, so that either can later release the other.
    pPort->SetRemotePortName(remote != nullptr ? strTargetPort : CString());
    pPort->AttachConnector(strTarget);
    pPort->Save();
    return Isave();
}

} // namespace srvlink2
