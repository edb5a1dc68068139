// The failed-event operations of the session and the failed-event record.
#include "crzserver_p.h"

#include <monitor/ceventinfo.h>

#include <adapterkit/businessobject.h>
#include <adapterkit/busobjandspecserializer.h>
#include <idlorb/wire.h>

#include <afx/cwnd.h>

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace monitor {

// Copies one server record into an object that no longer depends on it. Wide texts are converted
// to UTF-8 on the way.
CEventInfo::CEventInfo(const IdlStubs::FailedEventDef& record)
    : m_pointOfFailure(record.eventName.in()),
      m_connector(record.connectorName.in()),
      m_eventNumber(record.eventNumber),
      m_wideText(idlorb::toUtf8(record.wideDetail.in()).c_str()),
      m_businessObject(record.busObjType.in()),
      m_verb(record.verb.in()),
      m_fifthText(record.detail.in()),
      m_keyCount(record.keyValueCount)
{
    // Bounded by both the stated count and the number of values sent: a count of 3 with 2 values
    // adds two keys. The index is cast to signed so that a count of -1 adds none; compared as
    // unsigned, -1 would become a huge limit.
    for (CORBA::ULong i = 0; static_cast<CORBA::Long>(i) < m_keyCount && i < record.keyValues.length(); ++i) {
        CString key;
        key.Format("%s=%s", record.keyValues[i].name.in(), idlorb::toUtf8(record.keyValues[i].value.in()).c_str());
        Add(key);
    }
}

CEventInfo::~CEventInfo()
{
    // The event owns this business object, so nobody else may delete it. Deleting a null pointer
    // does nothing, which covers an event that has none.
    delete m_businessObjectOfEvent;
}

namespace {

// Turns the chosen rows into the filter sequence for the two query calls, in the same order. No
// rows give a sequence of length zero.
IdlStubs::CollabAndTriggerDefArray FilterRows(const std::vector<CPointEventType*>& rows)
{
    IdlStubs::CollabAndTriggerDefArray out;
    out.length(static_cast<CORBA::ULong>(rows.size()));
    for (CORBA::ULong i = 0; i < out.length(); ++i) {
        // The strings are duplicated because the sequence frees its members itself, while the rows
        // keep their own buffers. The filter can therefore outlive the rows.
        out[i].connectorName = CORBA::string_dup(rows[i]->m_connector.GetString());
        out[i].failurePoint = CORBA::string_dup(rows[i]->m_pointOfFailure.GetString());
        out[i].busObjType = CORBA::string_dup(rows[i]->m_businessObject.GetString());
        out[i].verb = CORBA::string_dup(rows[i]->m_verb.GetString());
        out[i].number = 0;
    }
    return out;
}

// The calls the window's thread waits for (nested waits count each).
int g_waitingAside = 0;

// What a call made aside leaves for the window's thread.
struct Aside {
    // Guards `done`. `failure` needs no lock of its own: the worker writes it before setting
    // `done`, and the waiting thread reads it only after seeing `done` under this mutex.
    std::mutex mutex;
    bool done = false;
    std::exception_ptr failure;
};

// A reference of the submission manager whose calls end within the call
// time-out, whatever the server does.
IdlStubs::ISubmission_var Bounded(IdlStubs::ISubmission_ptr manager)
{
    // The time-out matters most for waits that are given up: the detached thread still holds its
    // reference and ends only when the call does.
    return idlorb::withCallTimeout<IdlStubs::ISubmission>(manager, idlorb::timeouts().callMs);
}

} // namespace

// To the caller this looks like an ordinary blocking call: it returns when `call` has finished and
// rethrows what `call` threw. It can also throw `TRANSIENT` early while `call` is still running,
// so `call` must own everything it touches. Other events are handled during the wait, so callers
// must test `m_dead` again afterwards.
void CRZServer::CallAside(std::function<void()> call)
{
    QCoreApplication* app = QCoreApplication::instance();
    // Only the application's own thread has events to serve. Any other thread, or a process
    // without an application object, simply makes the call in place.
    if (app == nullptr || QThread::currentThread() != app->thread()) {
        call();
        return;
    }
    // The call runs on a thread of its own, holding its own references and
    // results; this thread serves its events meanwhile (paint, input, the
    // poll's report), so the window answers however long the server takes.
    auto aside = std::make_shared<Aside>();
    // Detached, because the waiting side may leave first and nobody would be left to join the
    // thread. The shared `aside` keeps the mutex and the flags alive for whichever side finishes
    // last.
    std::thread([aside, call = std::move(call)]() mutable {
        try {
            call();
        } catch (...) {
            // An exception leaving a thread's function would end the process, so it is stored here
            // and rethrown on the waiting thread.
            aside->failure = std::current_exception();
        }
        // Destroys the callable with its captured references and holders before completion is
        // announced, so the worker has let go of them by the time the waiter reads the results.
        call = nullptr;
        {
            // `done` must be set before the empty event is posted. The other way round, the waiter
            // could wake, find `done` still false and go back to sleep with nothing left to wake
            // it.
            std::lock_guard<std::mutex> lock(aside->mutex);
            aside->done = true;
        }
        // Wakes the waiting loop.
        if (QCoreApplication* current = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                current, [] {}, Qt::QueuedConnection);
    }).detach();
    // Forgets a cancel from an earlier wait, which would otherwise fail this one at its first
    // check.
    m_cancelAside = false;
    ++g_waitingAside;
    // Lowers the count on every way out of the wait, the exceptions thrown in the loop included.
    struct Waiting {
        ~Waiting() { --g_waitingAside; }
    } waiting;
    for (;;) {
        {
            // Completion is tested before loss and cancel, so an answer that has already arrived
            // is still used. The lock ends with this block and is not held while messages are
            // handled, as the worker needs it to report.
            std::lock_guard<std::mutex> lock(aside->mutex);
            if (aside->done)
                break;
        }
        // A session found lost (or the wait given up) fails the call at
        // once; the call itself ends on its own within its time-out.
        if (m_dead || m_cancelAside)
            throw CORBA::TRANSIENT(0, CORBA::COMPLETED_MAYBE);
        MSG msg{};
        // Handles one message per pass. When the pump reports the end, the quit message is posted
        // again with its exit code so that the outer message loop sees it too, and this wait is
        // abandoned.
        if (!AfxPumpMessage(&msg)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            throw CORBA::TRANSIENT(0, CORBA::COMPLETED_MAYBE);
        }
    }
    // Rethrown on the calling thread, so the handlers around each `CallAside` work just as they
    // would around a direct call.
    if (aside->failure)
        std::rethrow_exception(aside->failure);
}

// The count is shared by all sessions of the process. Above zero means that some `CallAside` is
// still on the stack, serving events from within its wait.
int CRZServer::WaitingAside()
{
    return g_waitingAside;
}

// Stops the waiting, not the call: the loop notices the flag on its next pass, while the worker
// thread runs on and the server may still carry out the operation.
void CRZServer::CancelCall()
{
    m_cancelAside = true;
}

// Has to succeed before the failed-event operations below can work, since they return their
// failure value while the stored reference is nil.
int CRZServer::GetSubmissionManager()
{
    if (m_dead || CORBA::is_nil(m_impl->engine.in()))
        return 0;
    try {
        IdlStubs::IEngine_var engine =
            idlorb::withCallTimeout<IdlStubs::IEngine>(m_impl->engine.in(), idlorb::timeouts().callMs);
        auto manager = std::make_shared<IdlStubs::ISubmission_var>();
        CallAside([engine, manager] { *manager = engine->IgetSubmissionManager(); });
        // The session may have been lost while events were served, and then the new reference is
        // not stored.
        if (m_dead)
            return 0;
        m_impl->submissionManager = *manager;
        return 1;
    } catch (const CORBA::SystemException& e) {
        OnCorbaError(e);
    } catch (const IdlStubs::IQvServerError& e) {
        OnServerError(e);
    } catch (const CORBA::UserException&) {}
    return 0;
}

// A call still running aside is not disturbed, because it holds a reference of its own.
void CRZServer::ReleaseSubmissionManager()
{
    m_impl->submissionManager = IdlStubs::ISubmission::_nil();
}

// Fills `columns` only once the whole answer is there.
int CRZServer::GetEventTableColumnNames(CEventTableColumns& columns)
{
    if (m_dead || CORBA::is_nil(m_impl->submissionManager.in()))
        return 0;
    try {
        IdlStubs::ISubmission_var manager = Bounded(m_impl->submissionManager.in());
        auto found = std::make_shared<IdlStubs::IEventTableColumnNames_var>();
        CallAside([manager, found] { *found = manager->IgetEventTableColumnNames(); });
        IdlStubs::IEventTableColumnNames_var& names = *found;
        columns.m_connector = names->connectorColumn.in();
        columns.m_time = names->timeColumn.in();
        columns.m_businessObject = names->busObjTypeColumn.in();
        columns.m_verb = names->verbColumn.in();
        columns.m_pointOfFailure = names->failurePointColumn.in();
        return 1;
    } catch (const CORBA::SystemException&) {
        // A communication failure is recorded in the caller's structure and not reported here, so
        // the caller can tell it from the other failures, which also return 0.
        columns.m_commFailure = 1;
    } catch (const IdlStubs::IQvServerError& e) {
        OnServerError(e);
    } catch (const CORBA::UserException&) {}
    return 0;
}

// Appends one row for each combination the server offers and leaves rows already in the vector
// alone. The rows are allocated here and no other pointer to them is kept, so freeing them falls
// to the caller.
int CRZServer::GetQueryParams(std::vector<CPointEventType*>& rows, const CString& connector)
{
    if (m_dead || CORBA::is_nil(m_impl->submissionManager.in()))
        return 0;
    try {
        IdlStubs::ISubmission_var manager = Bounded(m_impl->submissionManager.in());
        auto found = std::make_shared<IdlStubs::CollabAndTriggerDefArray_var>();
        // Copied out of the parameter, because the worker may still be reading the name after this
        // function has returned.
        const std::string name = connector.GetString();
        CallAside([manager, found, name] { *found = manager->IgetCollaborationsAndTriggers(name.c_str()); });
        IdlStubs::CollabAndTriggerDefArray_var& offered = *found;
        for (CORBA::ULong i = 0; i < offered->length(); ++i) {
            auto* row = new CPointEventType;
            row->m_pointOfFailure = offered[i].failurePoint.in();
            row->m_businessObject = offered[i].busObjType.in();
            row->m_verb = offered[i].verb.in();
            row->m_connector = offered[i].connectorName.in();
            rows.push_back(row);
        }
        return 1;
    } catch (const CORBA::SystemException& e) {
        OnCorbaError(e);
    } catch (const IdlStubs::IQvServerError& e) {
        OnServerError(e);
    } catch (const CORBA::UserException&) {}
    return 0;
}

// Counts the events that match the rows between `start` and `end`. `count` is written only on
// success, so on a result of 0 it keeps the caller's value.
int CRZServer::QueryNumFailedEvents(const std::vector<CPointEventType*>& rows, const CString& start, const CString& end,
                                    int& count)
{
    if (m_dead || CORBA::is_nil(m_impl->submissionManager.in()))
        return 0;
    try {
        IdlStubs::ISubmission_var manager = Bounded(m_impl->submissionManager.in());
        auto filter = std::make_shared<IdlStubs::CollabAndTriggerDefArray>(FilterRows(rows));
        auto found = std::make_shared<CORBA::Long>(0);
        const std::string from = start.GetString(), to = end.GetString();
        CallAside([manager, filter, found, from, to] {
            *found = manager->IQueryNumFailedEvents(*filter, from.c_str(), to.c_str(), 0);
        });
        count = *found;
        return 1;
    } catch (const CORBA::SystemException&) {
        // System exceptions go to `ReportServerDown` here and in `QueryFailedEvents`, whereas most
        // other operations in this group use `OnCorbaError`.
        ReportServerDown();
    } catch (const IdlStubs::IQvServerError& e) {
        OnServerError(e);
    } catch (const CORBA::UserException&) {}
    return 0;
}

// Takes the same filter and range as `QueryNumFailedEvents` but fetches the records. The new
// `CEventInfo` objects are appended to `events`, and the caller has to delete them.
int CRZServer::QueryFailedEvents(const std::vector<CPointEventType*>& rows, const CString& start, const CString& end,
                                 std::vector<CEventInfo*>& events)
{
    if (m_dead || CORBA::is_nil(m_impl->submissionManager.in()))
        return 0;
    try {
        IdlStubs::ISubmission_var manager = Bounded(m_impl->submissionManager.in());
        auto filter = std::make_shared<IdlStubs::CollabAndTriggerDefArray>(FilterRows(rows));
        auto answer = std::make_shared<IdlStubs::FailedEventDefArray_var>();
        const std::string from = start.GetString(), to = end.GetString();
        CallAside([manager, filter, answer, from, to] {
            *answer = manager->IQueryFailedEvents(*filter, from.c_str(), to.c_str(), 0);
        });
        IdlStubs::FailedEventDefArray_var& found = *answer;
        // Each object copies its record, so the answer can be freed when this function ends.
        for (CORBA::ULong i = 0; i < found->length(); ++i)
            events.push_back(new CEventInfo(found[i]));
        return 1;
    } catch (const CORBA::SystemException&) {
        ReportServerDown();
    } catch (const IdlStubs::IQvServerError& e) {
        OnServerError(e);
    } catch (const CORBA::UserException&) {}
    return 0;
}

// Shared by `ResubmitEvent` and `ResubmitEventMode2`, which differ only in `mode`. On success the
// result is the server's own answer and not a fixed 1; failures give 0.
int CRZServer::ResubmitWithMode(const CString& a, const CString& b, long event, int mode)
{
    if (m_dead || CORBA::is_nil(m_impl->submissionManager.in()))
        return 0;
    IdlStubs::ISubmission_var manager = Bounded(m_impl->submissionManager.in());
    const std::string first = a.GetString(), second = b.GetString();
    const auto number = static_cast<CORBA::Long>(event);
    auto answer = std::make_shared<CORBA::Long>(0);
    try {
        CallAside([manager, answer, first, second, number, mode] {
            *answer = manager->IresubmitEventWithFlowTrace(first.c_str(), second.c_str(), number, mode, 0, 0);
        });
        return *answer;
    } catch (const CORBA::Exception&) {
        // a server without flow traces: the older operation
    }
    // The first attempt may have ended because the session was lost during the wait, and then no
    // second one is made.
    if (m_dead)
        return 0;
    try {
        CallAside([manager, answer, first, second, number, mode] {
            *answer = manager->IresubmitEvent(first.c_str(), second.c_str(), number, mode, 0);
        });
        return *answer;
    } catch (const CORBA::SystemException& e) {
        OnCorbaError(e);
    } catch (const IdlStubs::IQvServerError& e) {
        OnServerError(e);
    } catch (const CORBA::UserException&) {}
    return 0;
}

// Differs from the other resubmits: failure is -1 and not 0, nothing is reported to the user, the
// mode is fixed at 1, and there is no fallback to the operation without a trace.
int CRZServer::ResubmitEventWithTrace(const CString& a, const CString& b, long event, int traceLevel)
{
    if (m_dead || CORBA::is_nil(m_impl->submissionManager.in()))
        return -1;
    try {
        IdlStubs::ISubmission_var manager = Bounded(m_impl->submissionManager.in());
        const std::string first = a.GetString(), second = b.GetString();
        const auto number = static_cast<CORBA::Long>(event);
        auto answer = std::make_shared<CORBA::Long>(-1);
        CallAside([manager, answer, first, second, number, traceLevel] {
            *answer = manager->IresubmitEventWithFlowTrace(first.c_str(), second.c_str(), number, 1, traceLevel, 0);
        });
        return *answer;
    } catch (const CORBA::Exception&) {
        return -1;
    }
}

int CRZServer::ResubmitEvent(const CString& a, const CString& b, long event)
{
    return ResubmitWithMode(a, b, event, 1);
}

int CRZServer::ResubmitEventMode2(const CString& a, const CString& b, long event)
{
    return ResubmitWithMode(a, b, event, 2);
}

// The server operation gives no answer of its own, so 1 means just that the call came back without
// an exception.
int CRZServer::DiscardEvent(const CString& a, const CString& b, long event)
{
    if (m_dead || CORBA::is_nil(m_impl->submissionManager.in()))
        return 0;
    try {
        IdlStubs::ISubmission_var manager = Bounded(m_impl->submissionManager.in());
        const std::string first = a.GetString(), second = b.GetString();
        const auto number = static_cast<CORBA::Long>(event);
        CallAside([manager, first, second, number] { manager->IdropEvent(first.c_str(), second.c_str(), number); });
        return 1;
    } catch (const CORBA::SystemException& e) {
        OnCorbaError(e);
    } catch (const IdlStubs::IQvServerError& e) {
        OnServerError(e);
    } catch (const CORBA::UserException&) {}
    return 0;
}

// Cuts the text to the stated length and makes it printable. With the units A, NUL, B and a length
// of 5, min(3, 5) keeps all three and the result is "A.B"; a length of -1 is raised to 0 and gives
// an empty text.
CString CRZServer::BusObjTextOf(std::u16string units, long length)
{
    // The server's count is trusted no further than the text it sent.
    units.resize(std::min<size_t>(units.size(), static_cast<size_t>(std::max<long>(0, length))));
    // The conversions below work on zero-terminated strings and would stop at the first NUL,
    // losing the rest of the text.
    for (char16_t& c : units)
        if (c == u'\0')
            c = u'.';
    CORBA::WString_var wide = idlorb::dupWide(units);
    return idlorb::toUtf8(wide.in()).c_str();
}

// An empty string stands for every failure as well as for an empty object, so callers cannot tell
// the two apart from the result.
CString CRZServer::GetBusObjTextOfEvent(const CString& a, const CString& b, long event)
{
    if (m_dead || CORBA::is_nil(m_impl->submissionManager.in()))
        return CString();
    try {
        IdlStubs::ISubmission_var manager = Bounded(m_impl->submissionManager.in());
        const std::string first = a.GetString(), second = b.GetString();
        const auto number = static_cast<CORBA::Long>(event);
        auto answer = std::make_shared<IdlStubs::ReturnBusObjOfEventDef_var>();
        CallAside([manager, answer, first, second, number] {
            *answer = manager->IgetBusObjOfEvent(first.c_str(), second.c_str(), number);
        });
        IdlStubs::ReturnBusObjOfEventDef_var& found = *answer;
        return BusObjTextOf(idlorb::toU16(found->busObj.in()), found->length);
    } catch (const CORBA::SystemException& e) {
        OnCorbaError(e);
    } catch (const IdlStubs::IQvServerError& e) {
        OnServerError(e);
    } catch (const CORBA::UserException&) {}
    return CString();
}

// Parses the text fetched by `GetBusObjTextOfEvent`. Empty text, and with it any failed fetch,
// gives null without trying to parse.
BusinessObject* CRZServer::GetBusObjOfEvent(const CString& a, const CString& b, long event)
{
    const CString text = GetBusObjTextOfEvent(a, b, event);
    return text.IsEmpty() ? nullptr : BusObjAndSpecSerializer::deSerialize(text.GetString());
}

// Has the server's formatter rewrite a business object's text. It needs the engine but not the
// submission manager, so it also works before `GetSubmissionManager` has been called.
CString CRZServer::FormatBusObjText(const CString& text)
{
    if (m_dead || CORBA::is_nil(m_impl->engine.in()))
        return CString();
    try {
        IdlStubs::IEngine_var engine =
            idlorb::withCallTimeout<IdlStubs::IEngine>(m_impl->engine.in(), idlorb::timeouts().callMs);
        const std::string utf8 = text.GetString();
        // The result is held as a plain `std::string` that the worker fills, so the `CString` is
        // made on the calling thread.
        auto saved = std::make_shared<std::string>();
        CallAside([engine, utf8, saved] {
            // Fetching the formatter and using it are two server calls, both made within the one
            // aside call so that the window waits once. The formatter is a new reference and is
            // given its own time-out.
            IdlStubs::IBOFormatter_var formatter = engine->IgetBOFormatter();
            IdlStubs::IBOFormatter_var bounded =
                idlorb::withCallTimeout<IdlStubs::IBOFormatter>(formatter.in(), idlorb::timeouts().callMs);
            // The formatter takes and returns wide text, so the UTF-8 is widened for the call and
            // the answer narrowed again. The `_var` holders free both wide strings.
            CORBA::WString_var wide = idlorb::dupWideUtf8(utf8.c_str());
            CORBA::WString_var answer = bounded->Isave(wide.in());
            *saved = idlorb::toUtf8(answer.in());
        });
        return saved->c_str();
    } catch (const CORBA::SystemException& e) {
        OnCorbaError(e);
    } catch (const IdlStubs::IQvServerError& e) {
        OnServerError(e);
    } catch (const CORBA::UserException&) {}
    return CString();
}

} // namespace monitor
