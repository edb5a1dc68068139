// What the simulated server's generic servants share when they answer a
// request: reading its decoded arguments (a missing argument or one of
// another type is the client's mistake and answers BAD_PARAM), replying
// with a result or the server's own IQvServerError, and the object adapter
// that hands every request of its objects to one default servant.
#pragma once

#include <IdlStubs.hh>
#include <idlorb/wire.h>

#include <omniORB4/CORBA.h>

#include <optional>
#include <string>

namespace simargs {

// A refusal of the server's: answered as IQvServerError.
struct ServerError {
    std::string message;
    CORBA::Long code;
};

inline const CORBA::Any& arg(CORBA::NVList_ptr args, CORBA::ULong i)
{
    if (i >= args->count())
        throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
    return *args->item(i)->value();
}

inline std::string strArg(CORBA::NVList_ptr args, CORBA::ULong i)
{
    const char* s = nullptr;
    if (!(arg(args, i) >>= s))
        throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
    return idlorb::toStr(s);
}

inline CORBA::Long longArg(CORBA::NVList_ptr args, CORBA::ULong i)
{
    CORBA::Long v = 0;
    if (!(arg(args, i) >>= v))
        throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
    return v;
}

// Answers request with what answer() computes: false when it computed
// nothing (the request is then someone else's), true when request holds
// the reply, a result or the server's exception.
template <typename Answer>
bool replyWith(CORBA::ServerRequest_ptr request, CORBA::TypeCode_ptr resultType, Answer&& answer)
{
    try {
        std::optional<CORBA::Any> result = answer();
        if (!result)
            return false;
        if (resultType->kind() != CORBA::tk_void)
            request->set_result(*result);
    } catch (const ServerError& e) {
        CORBA::WString_var text = idlorb::dupWideUtf8(e.message);
        CORBA::Any ex;
        ex <<= IdlStubs::IQvServerError(text.in(), e.code);
        request->set_exception(ex);
    }
    return true;
}

// A child adapter of root named name whose every object, whatever its id,
// is served by servant (which it takes over).
inline PortableServer::POA_ptr createDefaultServantPoa(PortableServer::POA_ptr root, const char* name,
                                                       PortableServer::ServantBase* servant)
{
    CORBA::PolicyList policies;
    policies.length(4);
    policies[0] = root->create_request_processing_policy(PortableServer::USE_DEFAULT_SERVANT);
    policies[1] = root->create_servant_retention_policy(PortableServer::NON_RETAIN);
    policies[2] = root->create_id_assignment_policy(PortableServer::USER_ID);
    policies[3] = root->create_id_uniqueness_policy(PortableServer::MULTIPLE_ID);
    PortableServer::POAManager_var manager = root->the_POAManager();
    PortableServer::POA_var poa = root->create_POA(name, manager.in(), policies);
    for (CORBA::ULong i = 0; i < policies.length(); ++i)
        policies[i]->destroy();
    poa->set_servant(servant);
    servant->_remove_ref();
    return poa._retn();
}

} // namespace simargs
