// In-doubt transactions and their steps over the server's ITransactionState
// and ITransactionStep objects.
#include "crzserver_p.h"

#include <srvlink2/crzobj.h>
#include <srvlink2/crztransaction.h>

#include <adapterkit/businessobject.h>
#include <adapterkit/busobjandspecserializer.h>
#include <idlorb/wire.h>

#include <IdlStubs.hh>

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

namespace srvlink2 {
namespace {

constexpr char kUnavailable[] = "<Unavailable>";
constexpr char kError[] = "<Error>";
constexpr char kServerError[] = "<Server Error>";

// Every server call of these classes: CORBA system exceptions and server
// errors are caught without a report, server exceptions pass on. True when
// the call returned; *failure tells what was caught.
bool SilentCall(const char* pszContext, CallBody body, ServerFailure* failure = nullptr)
{
    return GuardedCall(pszContext, CallVariant::Silent, body, failure, CATCH_SYSTEM | CATCH_SERVER_ERROR);
}

const char* PlaceholderOf(const ServerFailure& failure)
{
    return failure.kind == ServerFailure::ServerError ? kServerError : kError;
}

} // namespace

// --- CRZTransaction ---

CRZTransaction::CRZTransaction(CString strSessionName) : m_strSessionName(std::move(strSessionName)) {}

CRZTransaction::~CRZTransaction() = default;

int CRZTransaction::IsStep()
{
    return 0;
}

int CRZTransaction::IsState()
{
    return 0;
}

CString CRZTransaction::name()
{
    return m_strLabel;
}

// --- CRZTransactionState ---

CRZTransactionState::CRZTransactionState(IdlStubs::ITransactionState_ptr pState, CString strSessionName)
    : CRZTransaction(std::move(strSessionName)),
      m_pState(pState)
{
    m_strLabel = "Transaction";
}

CRZTransactionState::~CRZTransactionState() = default;

int CRZTransactionState::IsState()
{
    return 1;
}

CString CRZTransactionState::IgetTransactionName()
{
    CString strName;
    if (CORBA::is_nil(m_pState.in()))
        return strName;
    SilentCall("IgetTransactionName", [&] {
        CORBA::String_var answer = m_pState->IgetTransactionName();
        strName = answer.in();
    });
    return strName;
}

int CRZTransactionState::IgetTotalSteps()
{
    if (CORBA::is_nil(m_pState.in()))
        return -1;
    int count = -1;
    SilentCall("IgetTotalSteps", [&] { count = m_pState->IgetTotalSteps(); });
    return count;
}

int CRZTransactionState::IremoveStep()
{
    if (CORBA::is_nil(m_pState.in()))
        return 0;
    return SilentCall("IremoveStep", [&] { m_pState->IremoveStep(idlorb::inStr(m_strSessionName)); }) ? 1 : 0;
}

int CRZTransactionState::IexecuteStep()
{
    if (CORBA::is_nil(m_pState.in()))
        return 0;
    return SilentCall("IexecuteStep", [&] { m_pState->IexecuteStep(idlorb::inStr(m_strSessionName)); }) ? 1 : 0;
}

int CRZTransactionState::IgetTransactionSteps(CTypedPtrList<CPtrList, CRZTransactionStep*>* pSteps)
{
    if (pSteps)
        pSteps->RemoveAll();
    if (CORBA::is_nil(m_pState.in()) || !pSteps)
        return 0;
    bool done = SilentCall("IgetTransactionSteps", [&] {
        IdlStubs::ITransactionStepEnumeration_var steps = m_pState->IgetTransactionSteps();
        if (CORBA::is_nil(steps.in()))
            return;
        while (steps->IhasMoreElements()) {
            IdlStubs::ITransactionStep_var step = steps->InextElement();
            auto item = std::make_unique<CRZTransactionStep>(step._retn(), m_strSessionName);
            pSteps->AddTail(item.release());
        }
    });
    return done ? 1 : 0;
}

// --- CRZTransactionStep ---

CRZTransactionStep::CRZTransactionStep(IdlStubs::ITransactionStep_ptr pStep, CString strSessionName)
    : CRZTransaction(std::move(strSessionName)),
      m_pStep(pStep)
{
    IgetConnectorName();
    IgetBONameVerb();
}

CRZTransactionStep::~CRZTransactionStep() = default;

int CRZTransactionStep::IsStep()
{
    return 1;
}

CString CRZTransactionStep::name()
{
    return m_strBOName;
}

CString CRZTransactionStep::IgetConnectorName()
{
    m_strConnector = kUnavailable;
    if (CORBA::is_nil(m_pStep.in()))
        return m_strConnector;
    CString strAnswer;
    ServerFailure failure;
    if (SilentCall(
            "IgetConnectorName",
            [&] {
                CORBA::String_var answer = m_pStep->IgetConnectorName();
                strAnswer = answer.in();
            },
            &failure))
        m_strConnector = strAnswer;
    else
        m_strConnector = PlaceholderOf(failure);
    return m_strConnector;
}

CString CRZTransactionStep::IgetTransactionName()
{
    if (CORBA::is_nil(m_pStep.in()))
        return kUnavailable;
    CString strName;
    ServerFailure failure;
    if (!SilentCall(
            "IgetTransactionName",
            [&] {
                CORBA::String_var answer = m_pStep->IgetTransactionName();
                strName = answer.in();
            },
            &failure))
        return PlaceholderOf(failure);
    return strName;
}

int CRZTransactionStep::IgetSequenceNumber()
{
    if (CORBA::is_nil(m_pStep.in()))
        return -1;
    int number = -1;
    SilentCall("IgetSequenceNumber", [&] { number = m_pStep->IgetSequenceNumber(); });
    return number;
}

int CRZTransactionStep::IgetBONameVerb()
{
    m_strBOName = kUnavailable;
    m_strVerb = kUnavailable;
    if (CORBA::is_nil(m_pStep.in()))
        return 0;
    CString strText;
    ServerFailure failure;
    if (!SilentCall(
            "IgetBusinessObject",
            [&] {
                CORBA::WString_var answer = m_pStep->IgetBusinessObject(IdlStubs::BO_COMPENSATION_OBJECT);
                strText = WideToNative(answer.in());
            },
            &failure)) {
        m_strBOName = PlaceholderOf(failure);
        m_strVerb = m_strBOName;
        return 0;
    }
    std::unique_ptr<BusinessObject> object(BusObjAndSpecSerializer::deSerialize(strText));
    if (object) {
        m_strVerb = object->getVerb();
        m_strBOName = object->getName();
    }
    return 0;
}

static_assert(std::is_same_v<CORBA::Long, std::int32_t>);

int CRZTransactionStep::ReadBusinessObject(std::int32_t selector, CString* pText)
{
    if (CORBA::is_nil(m_pStep.in()))
        return 0;
    CString strText;
    if (!SilentCall("IgetBusinessObject", [&] {
            CORBA::WString_var answer = m_pStep->IgetBusinessObject(selector);
            strText = WideToNative(answer.in());
        }))
        return 0;
    if (pText)
        *pText = strText;
    return 1;
}

int CRZTransactionStep::getBusObjActionObject(CString* pText)
{
    return ReadBusinessObject(IdlStubs::BO_ACTION_OBJECT, pText);
}

int CRZTransactionStep::getBusObjCompensationObjectState(CString* pText)
{
    return ReadBusinessObject(IdlStubs::BO_COMPENSATION_OBJECT_STATE, pText);
}

int CRZTransactionStep::getBusObjCompensationObject(CString* pText)
{
    return ReadBusinessObject(IdlStubs::BO_COMPENSATION_OBJECT, pText);
}

int CRZTransactionStep::IgetBusObjCompensationObject(CString* pText)
{
    return ReadBusinessObject(IdlStubs::BO_COMPENSATION_OBJECT, pText);
}

int CRZTransactionStep::setBusObjActionObject(CString& strText)
{
    if (CORBA::is_nil(m_pStep.in()))
        return 0;
    // The converted copy is freed also when the call throws.
    CORBA::WString_var text = NativeToWide(strText);
    return SilentCall("IsetBusinessObject",
                      [&] {
                          m_pStep->IsetBusinessObject(IdlStubs::BO_ACTION_OBJECT, text.in(),
                                                      idlorb::inStr(m_strSessionName));
                      })
               ? 1
               : 0;
}

} // namespace srvlink2
