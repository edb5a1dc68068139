// The collaboration as the engine runs it: the debugger (attachment,
// breakpoints, stepping, variables), the in-doubt transactions of a
// transaction session, the engine's diagnostics, the descriptive attributes
// of the repository object and the run statistics of the engine's state
// object.
#include "crzserver_p.h"

#include <srvlink2/crzcolobj.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/crztransaction.h>
#include <srvlink2/reporter.h>

#include "srvlinkres.h"

#include <adapterkit/busobjandspecserializer.h>

#include <afx/msgbox.h>

#include <IdlStubs.hh>

#include <cstdint>
#include <memory>
#include <type_traits>

namespace srvlink2 {

// --- Debugging. ---
// Each operation first refreshes the references; without a run-time
// object (the engine has not loaded the collaboration) nothing is called.

int CRZColObj::Iattach(const char* pszName, IdlStubs::IDebuggerCallback_ptr pCallback)
{
    // The refresh must come before the nil test, otherwise the test could judge a reference from
    // before the engine loaded or dropped the collaboration. The other debugger methods keep the
    // same order.
    get_orb_ptr(0);
    if (CORBA::is_nil(m_pRuntime.in()))
        return 0;
    return GuardedCall("Iattach", CallVariant::Pattern, [&] { m_pRuntime->IdebugAttach(pszName, pCallback); }) ? 1 : 0;
}

int CRZColObj::Idetach()
{
    get_orb_ptr(0);
    // A collaboration that is not loaded answers 0, the same as a detach that failed.
    if (CORBA::is_nil(m_pRuntime.in()))
        return 0;
    return GuardedCall("Idetach", CallVariant::Pattern, [&] { m_pRuntime->IdebugDetach(); }) ? 1 : 0;
}

int CRZColObj::IisAttached()
{
    get_orb_ptr(0);
    if (CORBA::is_nil(m_pRuntime.in()))
        return 0;
    CORBA::Boolean attached = true; // what an information answer keeps
    // A failed call answers 0, so a caller cannot tell it from a debugger that is not attached.
    if (!GuardedCall("Iisattached", CallVariant::Pattern, [&] { attached = m_pRuntime->IdebugIsAttached(); }))
        return 0;
    return attached ? 1 : 0;
}

void CRZColObj::Igo(const char* pszName)
{
    get_orb_ptr(0);
    // There is no result, so a caller cannot see from here whether the run went on or there was no
    // run-time object. The step methods and IclearAllBreakpoints behave the same way.
    if (!CORBA::is_nil(m_pRuntime.in()))
        GuardedCall("Igo", CallVariant::Pattern, [&] { m_pRuntime->IdebugGo(pszName); });
}

void CRZColObj::IstepInto(const char* pszName)
{
    get_orb_ptr(0);
    if (!CORBA::is_nil(m_pRuntime.in()))
        GuardedCall("", CallVariant::Pattern, [&] { m_pRuntime->IdebugStepInto(pszName); });
}

void CRZColObj::IstepOver(const char* pszName)
{
    get_orb_ptr(0);
    if (!CORBA::is_nil(m_pRuntime.in()))
        GuardedCall("", CallVariant::Pattern, [&] { m_pRuntime->IdebugStepOver(pszName); });
}

// The second name is not part of the engine's breakpoint; the engine's
// answer is not used.
int CRZColObj::IsetBreakpoint(const char* pszName, const char* /*pszSecond*/, int number)
{
    get_orb_ptr(0);
    if (CORBA::is_nil(m_pRuntime.in()))
        return 0;
    // The result 1 means the call went through without a failure; the name and the number reach
    // the engine as given.
    return GuardedCall("", CallVariant::Pattern, [&] { m_pRuntime->IdebugSetBreakpoint(pszName, number); }) ? 1 : 0;
}

int CRZColObj::IclearBreakpoint(const char* pszName, const char* /*pszSecond*/, int number)
{
    get_orb_ptr(0);
    if (CORBA::is_nil(m_pRuntime.in()))
        return 0;
    return GuardedCall("", CallVariant::Pattern, [&] { m_pRuntime->IdebugClearBreakpoint(pszName, number); }) ? 1 : 0;
}

void CRZColObj::IclearAllBreakpoints()
{
    get_orb_ptr(0);
    if (!CORBA::is_nil(m_pRuntime.in()))
        GuardedCall("", CallVariant::Pattern, [&] { m_pRuntime->IdebugClearAllBreakpoints(); });
}

void CRZColObj::IgetAllVariables(const char* pszName, CStringArray& names)
{
    get_orb_ptr(0);
    // The array is emptied before the nil test, so names from an earlier call do not survive. An
    // empty array can mean no variables, no run-time object or a call that failed before the first
    // name.
    names.RemoveAll();
    if (CORBA::is_nil(m_pRuntime.in()))
        return;
    GuardedCall("", CallVariant::Pattern, [&] {
        IdlStubs::IStringEnumeration_var variables = m_pRuntime->IdebugGetAllVariables(pszName);
        while (variables->IhasMoreElements()) {
            // The holder frees the string the enumeration hands out, while the array keeps its own
            // converted copy. Names added before a failure stay in the array.
            CORBA::WString_var name = variables->InextElement();
            names.Add(WideToNative(name.in()));
        }
    });
}

BusinessObject* CRZColObj::IgetVariable(const char* pszName, const char* pszVariable)
{
    get_orb_ptr(0);
    if (CORBA::is_nil(m_pRuntime.in()))
        return nullptr;
    // A variable travels as serialized text; the business object is rebuilt from it after the call
    // has ended.
    CString text;
    if (!GuardedCall("", CallVariant::Pattern, [&] {
            CORBA::WString_var value = m_pRuntime->IdebugGetVariable(pszName, pszVariable);
            text = WideToNative(value.in());
        }))
        return nullptr;
    // Null stands for an empty variable as well as for a failed call or a missing run-time object.
    // Nothing here keeps the rebuilt object; the pointer goes straight to the caller.
    return text.IsEmpty() ? nullptr : BusObjAndSpecSerializer::deSerialize(text);
}

int CRZColObj::IsetVariable(const char* pszName, const char* pszVariable, const BusinessObject* pObject)
{
    get_orb_ptr(0);
    if (CORBA::is_nil(m_pRuntime.in()) || pObject == nullptr)
        return 0;
    // The serialized text is an array this method has to free, and the holder does so with
    // delete[] on each way out. If there is no text, the engine is not called and its variable
    // keeps its value.
    std::unique_ptr<char[]> text(BusObjAndSpecSerializer::serialize(pObject));
    if (!text)
        return 0;
    CORBA::WString_var wide = NativeToWide(text.get());
    return GuardedCall("", CallVariant::Pattern,
                       [&] { m_pRuntime->IdebugSetVariable(pszName, pszVariable, wide.in()); })
               ? 1
               : 0;
}

// --- In-doubt transactions. ---

int CRZColObj::IGetInDoubtTransactions(CTypedPtrList<CPtrList, CRZTransactionState*>* pList, const char* pszSession)
{
    if (Unavailable() || CORBA::is_nil(m_pRuntime.in()) || pList == nullptr)
        return 0;
    // The list holds bare pointers, and RemoveAll drops them without deleting the records. A
    // caller that passes a list already in use must have freed its records before.
    pList->RemoveAll();
    const char* session = pszSession ? pszSession : "";
    // A server error means the session is in use: the user may force it.
    // Server exceptions reach the caller.
    ServerFailure failure;
    // The first attempt does not force the session. It is silent because a server error leads to a
    // question to the user and not to an error message.
    GuardedCall(
        "", CallVariant::Silent, [&] { m_pRuntime->IopenSession(session, false); }, &failure,
        CATCH_SYSTEM | CATCH_SERVER_ERROR);
    if (failure.kind == ServerFailure::System) {
        display_corba_error(*failure.AsSystem());
        return 0;
    }
    if (failure.kind == ServerFailure::ServerError) {
        CString question;
        question.Format(SrvlinkLoadString(IDS_COLLAB_FORCE_SESSION), m_strName.GetString());
        // Any answer other than Yes ends here with an empty list, and the session is not forced.
        if (ReportMessage(question, MB_YESNO) != IDYES)
            return 0;
    }
    ServerFailure listing;
    GuardedCall(
        "", CallVariant::Silent,
        [&] {
            // The forced opening shares one guarded call with the listing, so if it fails no
            // states are read and the result is 0.
            if (failure.kind == ServerFailure::ServerError)
                m_pRuntime->IopenSession(session, true);
            IdlStubs::ITransactionStateEnumeration_var states = m_pRuntime->IgetTransactionStates();
            while (states->IhasMoreElements()) {
                IdlStubs::ITransactionState_var state = states->InextElement();
                // _retn moves the reference into the new record, so the holder in this loop no
                // longer releases it. The record itself is left to the owner of the list.
                pList->AddTail(new CRZTransactionState(state._retn(), session));
            }
        },
        &listing, CATCH_SYSTEM | CATCH_SERVER_ERROR);
    // A transport failure is shown to the user, while a server error shows in the result alone.
    // States added before a failure stay in the list even though the result is 0. The session is
    // not closed here; that is the job of ICloseSession.
    if (listing.kind == ServerFailure::System)
        display_corba_error(*listing.AsSystem());
    return listing.kind == ServerFailure::None ? 1 : 0;
}

void CRZColObj::ICloseSession(const char* pszSession)
{
    // Null and empty names are ignored, so a caller may close without first checking whether it
    // has a session name.
    if (CORBA::is_nil(m_pRuntime.in()) || pszSession == nullptr || *pszSession == '\0')
        return;
    GuardedCall("ICloseSession", CallVariant::Pattern, [&] { m_pRuntime->IcloseSession(pszSession); });
}

// --- Diagnostics. ---

int CRZColObj::GetDiagnostics(CString& strText)
{
    if (Unavailable())
        return 0;
    if (CORBA::is_nil(m_pRuntime.in())) {
        // Diagnostics need the engine's object, so the user is told why there is no text instead
        // of just getting a 0.
        ReportMessage(SrvlinkLoadString(IDS_COLLAB_NOT_LOADED), MB_OK);
        return 0;
    }
    return GuardedCall("IRunDiagnostics", CallVariant::Pattern,
                       [&] {
                           CORBA::WString_var text = m_pRuntime->IRunDiagnostics();
                           // The text is assigned after the engine has answered, so strText keeps
                           // its old content when the call fails.
                           strText = WideToNative(text.in());
                       })
               ? 1
               : 0;
}

// --- Attributes. ---

CString CRZColObj::ReadAttribute(char* (TemplateRef::*getter)())
{
    CString text;
    if (Unavailable())
        return text;
    if (!GuardedCall("", CallVariant::Pattern, [&] {
            // The getter is a member of TemplateRef, so the repository reference is converted to
            // that type before the pointer is applied. The holder owns the returned string and
            // frees it after the copy.
            CORBA::String_var value = (static_cast<TemplateRef*>(m_pRepos.in())->*getter)();
            text = value.in();
        }))
        return CString();
    // An empty text can mean an empty attribute, an unavailable collaboration or a failed call.
    return text;
}

CString CRZColObj::Iversion()
{
    return ReadAttribute(&TemplateRef::Iversion);
}

CString CRZColObj::Idescription()
{
    CString text;
    if (Unavailable())
        return text;
    if (!GuardedCall("", CallVariant::Pattern, [&] {
            // The description is a wide string and does not fit the char* getters of
            // ReadAttribute, so the same steps are repeated here with a conversion.
            CORBA::WString_var value = m_pRepos->Idescription();
            text = WideToNative(value.in());
        }))
        return CString();
    return text;
}

CString CRZColObj::IinstallDate()
{
    return ReadAttribute(&TemplateRef::IinstallDate);
}

CString CRZColObj::IcreationTime()
{
    return ReadAttribute(&TemplateRef::IcreationTime);
}

CString CRZColObj::IlastModified()
{
    return ReadAttribute(&TemplateRef::IlastModified);
}

CString CRZColObj::IstartExecutionTime()
{
    return ReadAttribute(&TemplateRef::IstartExecutionTime);
}

CString CRZColObj::IendExecutionTime()
{
    return ReadAttribute(&TemplateRef::IendExecutionTime);
}

CString CRZColObj::ImessageRecipient()
{
    return ReadAttribute(&TemplateRef::ImessageRecipient);
}

int CRZColObj::ImessageRecipient(const char* pszRecipient)
{
    if (Unavailable())
        return 0;
    // A null recipient is sent as an empty string. The repository object is changed without a call
    // to Isave here.
    return GuardedCall("", CallVariant::Pattern, [&] { m_pRepos->ImessageRecipient(pszRecipient ? pszRecipient : ""); })
               ? 1
               : 0;
}

CString CRZColObj::IstartTime()
{
    CString text;
    // This time comes from the engine's state object, so it is empty while the collaboration is
    // not loaded. IstartExecutionTime, in contrast, reads the repository object.
    if (Unavailable() || CORBA::is_nil(m_pRuntime.in()))
        return text;
    if (!GuardedCall("", CallVariant::Pattern, [&] {
            IdlStubs::ICollaborationState_var state = m_pRuntime->IgetState();
            CORBA::String_var value = state->IstartTime();
            text = value.in();
        }))
        return CString();
    return text;
}

// --- Run statistics. ---
// Figures come from the engine's state object only; a collaboration the
// engine has not loaded has none, and says so (STAT_NOT_AVAILABLE).

static_assert(std::is_same_v<CORBA::Long, std::int32_t>);

long CRZColObj::Statistic(std::int32_t (StateRef::*getter)())
{
    if (Unavailable() || CORBA::is_nil(m_pRuntime.in()))
        return STAT_NOT_AVAILABLE;
    // The start value remains if the call ends without a figure, so that the caller does not take
    // a 0 for a real count.
    long value = STAT_NOT_AVAILABLE;
    if (!GuardedCall("", CallVariant::Pattern, [&] {
            // Each figure fetches the state object anew, so two figures read one after the other
            // may belong to different moments.
            IdlStubs::ICollaborationState_var state = m_pRuntime->IgetState();
            value = (state.in()->*getter)();
        }))
        return STAT_NOT_AVAILABLE;
    return value;
}

long CRZColObj::IworkerCount()
{
    return Statistic(&StateRef::IworkerCount);
}

long CRZColObj::IactiveWorkerCount()
{
    return Statistic(&StateRef::IactiveWorkerCount);
}

long CRZColObj::IworkCount()
{
    return Statistic(&StateRef::IworkCount);
}

long CRZColObj::IcompletedWorkCount()
{
    return Statistic(&StateRef::IcompletedWorkCount);
}

long CRZColObj::IexecutionTimehigh()
{
    // The high part is in seconds and the low part in milliseconds; they are not the two halves of
    // one wide number. The idle and elapsed pairs follow the same pattern.
    return Statistic(&StateRef::IexecutionTimeSeconds);
}

long CRZColObj::IexecutionTimelow()
{
    // This is a separate call from the one for the seconds, and either can return
    // STAT_NOT_AVAILABLE on its own, so a caller must test both before combining them.
    return Statistic(&StateRef::IexecutionTimeMSeconds);
}

long CRZColObj::IidleTimehigh()
{
    return Statistic(&StateRef::IidleTimeSeconds);
}

long CRZColObj::IidleTimelow()
{
    return Statistic(&StateRef::IidleTimeMSeconds);
}

long CRZColObj::IelapsedTimehigh()
{
    return Statistic(&StateRef::IelapsedTimeSeconds);
}

long CRZColObj::IelapsedTimelow()
{
    return Statistic(&StateRef::IelapsedTimeMSeconds);
}

IdlStubs::IScenarioStateEnumeration_ptr CRZColObj::IgetScenarioStates()
{
    // Callers must test the result with CORBA::is_nil before they walk through it; nil covers a
    // missing run-time object as well as a failed call.
    if (Unavailable() || CORBA::is_nil(m_pRuntime.in()))
        return IdlStubs::IScenarioStateEnumeration::_nil();
    IdlStubs::IScenarioStateEnumeration_var states;
    if (!GuardedCall("", CallVariant::Pattern, [&] { states = m_pRuntime->IgetScenarioStates(); }))
        return IdlStubs::IScenarioStateEnumeration::_nil();
    // _retn gives up ownership, so the enumeration is not released on return. The caller must
    // release it or keep it in a _var.
    return states._retn();
}

} // namespace srvlink2
