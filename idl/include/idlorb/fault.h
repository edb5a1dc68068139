// One helper around every server call: it catches the four families of
// failure a call can end in (CORBA system exceptions and the server's three
// user exceptions; any other user exception as well) and hands back what
// the caller reports.
#pragma once

#include <idlorb/idlorb_export.h>

#include <IdlStubs.hh>

#include <string>
#include <utility>

namespace idlorb {

enum class FaultKind { None, System, QvServerError, ZtServerException, NoRuntimeUpdate, OtherUser };

struct IDLORB_EXPORT ServerFault {
    FaultKind kind = FaultKind::None;
    std::u16string message; // the server's text (user exceptions)
    CORBA::Long errorCode = 0;
    CORBA::Long severity = 0;   // IZtServerException only
    CORBA::Long detailCode = 0; // IZtServerException only
    std::string name;           // exception name, e.g. "TRANSIENT" or "IQvServerError"
    std::string repositoryId;   // repository id of the exception
    CORBA::ULong minor = 0;     // system exceptions
    CORBA::CompletionStatus completed = CORBA::COMPLETED_NO;

    explicit operator bool() const noexcept { return kind != FaultKind::None; }
    // One line for logs and message boxes (UTF-8).
    std::string describe() const;

    static ServerFault from(const CORBA::SystemException& e);
    static ServerFault from(const IdlStubs::IQvServerError& e);
    static ServerFault from(const IdlStubs::IZtServerException& e);
    static ServerFault from(const IdlStubs::INoRuntimeUpdateException& e);
    static ServerFault from(const CORBA::UserException& e);
};

// Runs call(); returns an empty fault when it returned, else the failure.
template <class Call> ServerFault callServer(Call&& call)
{
    try {
        std::forward<Call>(call)();
        return {};
    } catch (const IdlStubs::IQvServerError& e) {
        return ServerFault::from(e);
    } catch (const IdlStubs::IZtServerException& e) {
        return ServerFault::from(e);
    } catch (const IdlStubs::INoRuntimeUpdateException& e) {
        return ServerFault::from(e);
    } catch (const CORBA::SystemException& e) {
        return ServerFault::from(e);
    } catch (const CORBA::UserException& e) {
        return ServerFault::from(e);
    }
}

} // namespace idlorb
