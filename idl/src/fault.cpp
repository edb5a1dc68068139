/*
 * Turns CORBA system exceptions and server exceptions into one ServerFault record, and that record
 * into a line of text. Each conversion sets the kind and the fields its exception supplies,
 * leaving the others at their defaults. The kind then decides which fields the text uses.
 */
#include <idlorb/fault.h>
#include <idlorb/wire.h>

#include <win/utf.h>

namespace idlorb {
namespace {

const char* completionText(CORBA::CompletionStatus c)
{
    switch (c) {
    case CORBA::COMPLETED_YES: return "completed";
    case CORBA::COMPLETED_NO: return "not completed";
    // COMPLETED_MAYBE lands here: the server may or may not have carried out the call.
    default: return "completion unknown";
    }
}

} // namespace

ServerFault ServerFault::from(const CORBA::SystemException& e)
{
    ServerFault f;
    f.kind = FaultKind::System;
    f.name = toStr(e._name());
    f.repositoryId = toStr(e._rep_id());
    f.minor = e.minor();
    f.completed = e.completed();
    return f;
}

ServerFault ServerFault::from(const IdlStubs::IQvServerError& e)
{
    ServerFault f;
    f.kind = FaultKind::QvServerError;
    f.name = "IQvServerError";
    f.repositoryId = toStr(e._rep_id());
    f.message = toU16(e.message.in());
    f.errorCode = e.errorCode;
    return f;
}

// The one conversion that fills severity and detailCode; describe() leaves both out of its text.
ServerFault ServerFault::from(const IdlStubs::IZtServerException& e)
{
    ServerFault f;
    f.kind = FaultKind::ZtServerException;
    f.name = "IZtServerException";
    f.repositoryId = toStr(e._rep_id());
    f.message = toU16(e.message.in());
    f.errorCode = e.errorCode;
    f.severity = e.severity;
    f.detailCode = e.detailCode;
    return f;
}

ServerFault ServerFault::from(const IdlStubs::INoRuntimeUpdateException& e)
{
    ServerFault f;
    f.kind = FaultKind::NoRuntimeUpdate;
    f.name = "INoRuntimeUpdateException";
    f.repositoryId = toStr(e._rep_id());
    f.message = toU16(e.message.in());
    f.errorCode = e.errorCode;
    return f;
}

// Overloads are chosen by static type. A specific server exception caught as UserException ends up
// here and loses its message and error code, so its own handler must come first.
ServerFault ServerFault::from(const CORBA::UserException& e)
{
    ServerFault f;
    f.kind = FaultKind::OtherUser;
    f.name = toStr(e._name());
    f.repositoryId = toStr(e._rep_id());
    return f;
}

std::string ServerFault::describe() const
{
    switch (kind) {
    case FaultKind::None: return {};
    // A TRANSIENT with minor 2 that did not complete reads "CORBA system exception TRANSIENT
    // (minor 2, not completed)".
    case FaultKind::System: {
        std::string text = "CORBA system exception " + name + " (minor " + std::to_string(minor) + ", " +
                           completionText(completed) + ")";
        // Raised where a narrow text meets a character set that lacks one of
        // its characters (a Latin-1 server and a name with a Euro sign).
        if (name == "DATA_CONVERSION")
            text += ": the text contains characters that the receiving side's character set cannot represent";
        return text;
    }
    case FaultKind::OtherUser: return "server exception " + repositoryId;
    // Serves the three kinds that carry a message and an error code. A new kind without them needs
    // its own case.
    default: {
        std::string text = name + " " + std::to_string(errorCode) + ": ";
        utf::Utf16ToUtf8(message, text);
        return text;
    }
    }
}

} // namespace idlorb
