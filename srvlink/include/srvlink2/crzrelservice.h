// CRZRelService: a tool's access to the relationship instances that the
// server keeps for one relationship definition. The server session makes
// it; the wait dialog abandons its worker when the user stops a long
// retrieval. The queries and changes grow here with the relationship
// objects.
#pragma once

#include <srvlink2/crzobj.h>
#include <srvlink2/srvlink2_export.h>

#include <IdlStubs.hh>

#include <memory>
#include <thread>

namespace srvlink2 {

class CRZRelationDef;
class CRZServer;
class CWaitDialog;

class SRVLINK2_EXPORT CRZRelService : public CRZObj {
    DECLARE_DYNAMIC(CRZRelService)
public:
    // Keeps its own reference to services (which may be nil).
    CRZRelService(CRZServer* pServer, CRZRelationDef* pDef, IdlStubs::IRelationshipServices_ptr services);
    ~CRZRelService() override;

    CRZServer* GetServer() const { return m_pSession; }
    CRZRelationDef* GetRelationDef() const { return m_pDef; }

    // The server object (borrowed; nil when the session could not get one).
    IdlStubs::IRelationshipServices_ptr GetServices() const { return m_services.in(); }
    // Replaces the server object (the service keeps its own reference).
    void SetServices(IdlStubs::IRelationshipServices_ptr services);
    // Drops the server object.
    void ReleaseServices();

    // The worker thread of the running or last retrieval; Stop gives it up
    // (detaches it) without stopping or waiting for it.
    std::thread& GetWorker() { return m_worker; }
    CWaitDialog* GetWaitDialog() const { return m_pWaitDialog; }
    void SetWaitDialog(CWaitDialog* pDialog) { m_pWaitDialog = pDialog; }

private:
    CRZServer* m_pSession;
    CRZRelationDef* m_pDef;
    std::thread m_worker;
    IdlStubs::IRelationshipServices_var m_services;
    CWaitDialog* m_pWaitDialog = nullptr;
};

} // namespace srvlink2
