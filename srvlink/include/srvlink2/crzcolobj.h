// CRZColObj: one collaboration, a configured instance of a collaboration
// template. It holds the collaboration's repository object
// (IReposCollaboration, which also answers the template's operations) and,
// while the engine has it loaded, its run-time object (ICollaboration); it
// caches the collaboration's ports, its properties and its template's name.
// It runs, pauses, resumes and stops the collaboration (a stop unloads it on
// a worker thread that reports its end through the data manager), reads and
// writes its settings and transaction level, binds its ports to connectors
// or to ports of other collaborations, debugs it, lists its in-doubt
// transactions and reads its attributes and run statistics.
#pragma once

#include <srvlink2/crzobj.h>
#include <srvlink2/objref.h>
#include <srvlink2/srvlink2_export.h>

#include <afx/carray.h>
#include <afx/clist.h>
#include <afx/cmapstringtostring.h>
#include <afx/cptrlist.h>
#include <afx/cstring.h>
#include <afx/cstringarray.h>
#include <afx/ctypedptrlist.h>
#include <win/wintypes.h>

#include <IdlStubsFwd.hh>

#include <atomic>
#include <cstdint>
#include <type_traits>

class BusinessObject;

namespace srvlink2 {

class CRZBORef;
class CRZTemplate;
class CRZTransactionState;

// A range of transaction levels (0 "None" to 3 "Stringent").
struct SRVLINK2_EXPORT CRange {
    int m_nLow = 0;
    int m_nHigh = 0;
};

class SRVLINK2_EXPORT CRZColObj : public CRZObj {
    DECLARE_DYNAMIC(CRZColObj)
public:
    // The engine's run state of a collaboration; other values pass through.
    enum STATE : long {
        STATE_NOT_LOADED = -9999,
        STATE_STOPPED = -1,
        STATE_PAUSED = 0,
        STATE_RUNNING = 1,
        STATE_RUNNING_2 = 2,
        STATE_TIMER_WAIT = 3,
    };

    // What a run statistic gives when no figure could be read from the
    // engine: the collaboration is not loaded, the server cannot be
    // reached, or the call failed.
    static constexpr long STAT_NOT_AVAILABLE = -99;

    // The collaboration of that name on pServer (a CRZServer; anything else
    // leaves the object without a server). Asks the server for its state at
    // once.
    CRZColObj(const char* pszName, CRZObj* pServer);
    // Asks a running stop thread to end and waits for it, then lets go.
    ~CRZColObj() override;

    // True while a stop is under way or the object is marked dead.
    int is_dead() override;
    int Run() override;
    int Stop() override;
    int Pause() override;
    int ShutDown() override;
    // 1 when the collaboration may be configured: stopped or not loaded.
    virtual int CanConfigure();

    // --- Ports and template. ---

    // The ports (owned by the collaboration), after refresh_borefs(refresh).
    CArray<CRZBORef*, CRZBORef*>& get_borefs(int refresh);
    // Reads the ports from the server unless loaded and force is 0.
    int refresh_borefs(int force);
    void delete_borefs();
    void clear_cache_borefs() { m_bBorefsLoaded = 0; }
    void clear_all_caches()
    {
        m_bPropertiesLoaded = 0;
        m_bBorefsLoaded = 0;
    }
    // 1 when every port is configured (also when there is none).
    int is_all_boref_bound();
    // The template's name from the server, every time; empty after a failure.
    CString IfromTemplate();
    // The template's name, read once and kept.
    CString getTemplateName();
    // The template in the data manager (which owns it); null when unknown.
    CRZTemplate* GetTemplate();
    // Whether the template lacks compensation; 0 when the template is unknown.
    int IsCompensationMissing();

    // --- State and run control. ---

    // The engine's state value; sets the object state (see the .cpp).
    STATE IcollaborationState();
    static CString get_state_name(STATE eState);
    // Unloads the collaboration on the stop thread (flag 1: stop, 0: shut
    // down). 1 when a stop is under way; 0 when the thread could not start.
    int Stop(int unload);
    // Starts the stop thread; 0 (with a message) when one runs already or
    // (without) when it could not start.
    int StopInThread();
    // 1 while the stop thread runs; a finished thread is joined here.
    int IsStopThreadRunning();
    int Iactivate();
    int Ideactivate();
    int Isuspend();
    int Iresume();
    int Isave();

    // --- Configuration. ---

    int refresh_properties(int force);
    const CMapStringToString& get_properties(int refresh);
    const CMapStringToString& get_standard_properties(int refresh);
    void clear_cache_properties() { m_bPropertiesLoaded = 0; }
    int update_property(const char* pszProperty, const char* pszAttribute, const char* pszValue);
    int update_property(const char* pszAttribute, const char* pszValue);

    int IsuspendOnCriticalError();
    int IsuspendOnCriticalError(int on);
    CString GetRecoveryMode();
    int SetRecoveryMode(const char* pszMode);
    int GetImplicitDBTransaction();
    int SetImplicitDBTransaction(int on);
    int IGetMaxThreads(int& count);
    int ISetMaxThreads(int count);
    int GetInTransitPersistance();
    int SetInTransitPersistance(int on);

    // Selector 0: the engine's trace object; otherwise the repository's
    // collaboration trace level.
    int get_trace_level(int selector);
    int set_trace_level(int level, int selector);

    // The range of levels common with a connector (withCollaboration 0) or
    // another collaboration; lowers the collaboration's level into it when
    // needed. The lowest level; -1 when there is none in common; -99 when
    // the negotiation failed.
    int negotiate_tran_level(int withCollaboration, const char* pszPartner, CRange* pRange);
    int GetTransLevelRange(CRange& range);
    int IsetTranLevel(int level);
    CString ImaxTranLevel();
    CString IgetTranLevel();
    // "None", "Minimal Effort", "Best Effort", "Stringent"; "Unknown" otherwise.
    static CString GetTranLevelName(long level);

    // --- Port binding. ---

    CRZBORef* GetPort(const char* pszPort);
    CRZBORef* GetPortAttached(const CString& strConnector);
    int FindConnections(CList<CRZObj*, CRZObj*>* pList, const char* pszType);
    void find_bounded_connectors(const CString& strType, CStringArray& out);
    int can_boref_connector_bind(CRZBORef* pPort, const CString& strPartner);
    // Binds pPort to the connector strTarget, or (both names given) to the
    // port strTargetPort of the collaboration strTarget; an empty target
    // unbinds it. A binding that is refused changes nothing.
    int BindInternaly(CRZBORef* pPort, CString strPrevPort, CString strPrevCollab, CString strTarget,
                      CString strTargetPort);

    // --- Debugging, in-doubt transactions, diagnostics. ---

    int Iattach(const char* pszName, IdlStubs::IDebuggerCallback_ptr pCallback);
    int Idetach();
    int IisAttached();
    void Igo(const char* pszName);
    void IstepInto(const char* pszName);
    void IstepOver(const char* pszName);
    int IsetBreakpoint(const char* pszName, const char* pszSecond, int number);
    int IclearBreakpoint(const char* pszName, const char* pszSecond, int number);
    void IclearAllBreakpoints();
    void IgetAllVariables(const char* pszName, CStringArray& names);
    // A new business object (the caller owns it); null when unavailable.
    BusinessObject* IgetVariable(const char* pszName, const char* pszVariable);
    // Sends the object's string form to the engine; 1 when it took it.
    int IsetVariable(const char* pszName, const char* pszVariable, const BusinessObject* pObject);

    // Empties the list, opens the transaction session and appends the
    // in-doubt transactions (owned by the caller).
    int IGetInDoubtTransactions(CTypedPtrList<CPtrList, CRZTransactionState*>* pList, const char* pszSession);
    void ICloseSession(const char* pszSession);
    int GetDiagnostics(CString& strText);

    // --- Attributes and run statistics. ---

    CString Iversion();
    CString Idescription();
    CString IinstallDate();
    CString IcreationTime();
    CString IlastModified();
    CString IstartExecutionTime();
    CString IendExecutionTime();
    CString ImessageRecipient();
    int ImessageRecipient(const char* pszRecipient);
    CString IstartTime();

    long IworkerCount();
    long IactiveWorkerCount();
    long IworkCount();
    long IcompletedWorkCount();
    long IexecutionTimehigh();
    long IexecutionTimelow();
    long IidleTimehigh();
    long IidleTimelow();
    long IelapsedTimehigh();
    long IelapsedTimelow();
    long get_max_threads() const { return m_nMaxThreads; }
    // The states of the scenarios (the caller owns the reference); null
    // when unavailable.
    IdlStubs::IScenarioStateEnumeration_ptr IgetScenarioStates();

protected:
    int get_orb_ptr() override { return get_orb_ptr(0); }

private:
    int get_orb_ptr(int force);
    void reset_orb_ptr();
    IdlStubs::ICollaborationState_ptr get_costate();
    CString get_display_name() { return m_strName; }
    bool Unavailable() { return is_dead() || !get_orb_ptr(0); }
    // One run statistic: getter on the engine's state object.
    using StateRef = std::remove_pointer_t<IdlStubs::ICollaborationState_ptr>;
    using TemplateRef = std::remove_pointer_t<IdlStubs::IReposCollaborationTemplate_ptr>;
    long Statistic(std::int32_t (StateRef::*getter)()); // CORBA::Long is std::int32_t
    // One text attribute of the repository object's template part.
    CString ReadAttribute(char* (TemplateRef::*getter)());
    CString ReadSystemProperty(const char* pszAttribute, const char* pszDefault, const char* pszContext,
                               CallVariant variant, unsigned catchMask, bool* pFailed);
    int WriteSystemProperty(const char* pszAttribute, const CString& strValue, const char* pszContext);
    // The range from the template's highest transaction level (that level
    // to "Stringent"); 0 when there is no template or level.
    int TemplateTranLevelRange(CRange& range);
    // Releases a port of another collaboration: clears and saves it, saves that collaboration.
    static void ReleasePort(CRZColObj* pCollab, CRZBORef* pPort);

    static DWORD StopThreadMain(LPVOID pParam);

    ObjRef<IdlStubs::IReposCollaboration_ptr> m_pRepos;
    ObjRef<IdlStubs::ICollaboration_ptr> m_pRuntime;
    CArray<CRZBORef*, CRZBORef*> m_borefs;
    CMapStringToString m_userProperties{10};
    CMapStringToString m_standardProperties{10};
    int m_bBorefsLoaded = 0;
    int m_bPropertiesLoaded = 0;
    long m_nMaxThreads = 20;
    CString m_strTemplateName;
    std::atomic<int> m_nUnload{1};
    HANDLE m_hStopThread = nullptr; // touched by the user-interface thread only
    std::atomic<int> m_bStopping{0};
    std::atomic<int> m_bCancelStop{0};
};

} // namespace srvlink2
