// CRZRelService: a tool's access to the relationship instances that the
// server keeps for one relationship definition: counting and retrieving
// instances by a prepared query, creating instances, adding, updating,
// deactivating and activating participants, a role's activity between two
// dates and its reversal, deactivated participants and instances found by a
// participant value. The server session makes it. The retrieval by query
// runs on a worker thread while the wait indication of the reporter (the
// wait dialog on the window side) keeps the user interface alive; Stop
// abandons the worker, whose late answer is then dropped.
//
// Failures of the queries and changes are thrown as CRZException (resource
// string 45 for a communication failure, the server's text for a server
// exception); a server error (IQvServerError) reaches the caller as it is.
#pragma once

#include <srvlink2/crzobj.h>
#include <srvlink2/datedef.h>
#include <srvlink2/objref.h>
#include <srvlink2/srvlink2_export.h>

#include <afx/carray.h>
#include <afx/cobarray.h>
#include <afx/cstring.h>

#include <IdlStubsFwd.hh>

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace srvlink2 {

class CRZParticipant;
class CRZRelationDef;
class CRZRelInst;
class CRZServer;
class CWaitIndication;

using CRZRelInstArray = CArray<CRZRelInst*, CRZRelInst*>;
using CRZParticipantArray = CArray<CRZParticipant*, CRZParticipant*>;

class SRVLINK2_EXPORT CRZRelService : public CRZObj {
    DECLARE_DYNAMIC(CRZRelService)
public:
    // Keeps its own reference to services (which may be nil).
    CRZRelService(CRZServer* pServer, CRZRelationDef* pDef, IdlStubs::IRelationshipServices_ptr services);
    // Frees the instance array (not the instances) and closes the wait that
    // init made.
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
    // The wait of the retrievals (the wait dialog on the window side); the
    // service closes the wait it holds when it goes.
    CWaitIndication* GetWaitDialog() const { return m_pWaitDialog; }
    void SetWaitDialog(CWaitIndication* pWait);

    // Makes the wait (through the reporter: the wait dialog, template 130,
    // no parent, on the window side) and the request with an empty
    // participant value. Runs once, before any query.
    void init();

    // Query set-up (no server call). Kind 4, 1 or 2; every setter also puts
    // the participant value last stored by SetPartRange into the request.
    void SetAll();
    void SetIdRange(long nLow, long nHigh);
    void SetPartRange(const char* pszRoleName, const char* pszValue);
    const IdlStubs::RelReqPkg& GetRequest() const { return *m_request; }

    long ICountRelationshipInstances();
    // Runs the request on a worker thread under the wait dialog; the
    // instances found are appended to GetRelInsts. A failure is shown in a
    // box once the wait is over; a retrieval the user stopped adds nothing.
    // 1 when instances were delivered, 0 otherwise.
    int IretrieveRelationshipInstance();

    // Results of the retrievals in the order received; the caller deletes
    // the instances.
    CRZRelInstArray& GetRelInsts() { return m_instances; }
    // A new empty array; every array made so far is kept and freed with the
    // service (the participants in them belong to the caller).
    CRZParticipantArray* GetFilteredPrpts();

    void IcreateRelationshipInstance(CRZRelInst* pInstance, CRZParticipant* pParticipant);
    void IaddParticipantInstance(CRZRelInst* pInstance, CRZParticipant* pParticipant);
    void IupdateParticipantInstance(CRZRelInst* pInstance, CRZParticipant* pParticipant);
    void IactivateParticipantInstance(CRZRelInst* pInstance, CRZParticipant* pParticipant);
    void IdeleteASpecificParticipantInstance(CRZRelInst* pInstance, CRZParticipant* pParticipant, int nFlag);
    // Does nothing.
    void IdeleteAllParticipantsInstances(CRZRelInst* pInstance, int nFlag);
    void IretrieveParticipantActivity(DateDef from, DateDef to, const char* pszRoleName, CRZParticipantArray* pOut);
    void IreverseParticipantActivity(const char* pszRoleName, DateDef date);
    void IretrieveDeactivatedParticipantInstance(const char* pszRoleName, CRZRelInstArray* pOut);
    // Appends the instance id of each instance found, as the element value
    // (an id, never an address).
    void IretrieveParticipantInstanceByValue(const char* pszRoleName, const char* pszValue, CObArray* pOut);
    // Asks the server to reload its cache of that relationship (reported,
    // not thrown).
    void ReloadRel(const char* pszName);

    // The conversions of the server's records, for tools that convert
    // records themselves.
    void retrieveInstances(CRZRelInstArray* pOut, const IdlStubs::RelationshipInstanceArray* pRecords);
    void retrieveParticipantInstances(CRZParticipantArray* pOut, const IdlStubs::ParticipantInstanceArray* pRecords);
    CRZParticipant* CreateAndStoreParticipant(const IdlStubs::ParticipantInstanceArray& records, std::uint32_t index,
                                              CRZRelInst* pInstance);

    // Retrieval workers that have not ended yet, in this process (those
    // given up by Stop included).
    static int RunningWorkers();

    // The zone-stamped protocol date of a library date (millisecond 0).
    IdlStubs::DateDef ToIdlDate(const DateDef& date) const;

private:
    CString RelationName() const;
    // Runs body; a CORBA system exception or a server exception becomes a
    // thrown CRZException, except a server exception with the bit of value
    // 8 when ignoreKind8 (then false: the caller applies nothing).
    bool Convert(CallBody body, bool ignoreKind8 = false);
    enum class Change { Add, Update, Activate };
    void ChangeParticipant(CRZRelInst* pInstance, CRZParticipant* pParticipant, Change change);

    CRZRelInstArray m_instances;
    std::vector<std::unique_ptr<CRZParticipantArray>> m_filtered;
    CRZServer* m_pSession;
    std::unique_ptr<IdlStubs::InstanceIdRange> m_idRange;    // always set
    std::unique_ptr<IdlStubs::participantValue> m_partValue; // always set
    CRZRelationDef* m_pDef;
    std::thread m_worker;
    ObjRef<IdlStubs::IRelationshipServices_ptr> m_services;
    CWaitIndication* m_pWaitDialog = nullptr;
    HWND m_hWaitDialog = nullptr;                   // its window, null when none shows it
    std::unique_ptr<IdlStubs::RelReqPkg> m_request; // always set
};

} // namespace srvlink2
