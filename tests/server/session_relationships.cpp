// The simulated server's translator: see session_relationships.h.
#include "session_relationships.h"

#include "session_translator.h"
#include "simrequest.h"

#include <idlorb/wire.h>

#include <cstring>
#include <string>

namespace simrel {
namespace {

using simargs::arg;
using simargs::strArg;

// Answers the translator's operations: a conversion level is worked out here from two type names,
// and the other operations get the text that simtrans::javaText makes of the source and
// destination attributes. translate reads the arguments by position, and a wrong type ends in
// BAD_PARAM.
template <class T> const T& structArg(CORBA::NVList_ptr args, CORBA::ULong i)
{
    const T* value = nullptr;
    if (!(arg(args, i) >>= value) || !value)
        throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
    return *value;
}

template <class T> CORBA::Any anyOf(const T& value)
{
    CORBA::Any a;
    a <<= value;
    return a;
}

// --- The translator. ---

bool numeric(const std::string& type)
{
    return type == "INTEGER" || type == "FLOAT" || type == "DOUBLE";
}

CORBA::Long conversionLevel(const std::string& from, const std::string& to)
{
    if (from == to)
        return 0;
    // INTEGER to FLOAT gives 1, and so does FLOAT to STRING; STRING to INTEGER gives 2.
    if (to == "STRING" || (numeric(from) && numeric(to)))
        return 1;
    return 2;
}

} // namespace

CORBA::Any translate(const char* operation, CORBA::NVList_ptr args)
{
    // Must come first: its arguments are strings, which structArg below would reject.
    if (std::strcmp(operation, "IconversionLevel") == 0)
        return anyOf(conversionLevel(strArg(args, 0), strArg(args, 1)));
    const auto& sources = structArg<IdlStubs::TranslatorBOAttrArray>(args, 0);
    const auto& destinations = structArg<IdlStubs::TranslatorBOAttrArray>(args, 1);
    if (std::strcmp(operation, "IcallSubMap") == 0)
        return anyOf(
            simtrans::javaText(operation, sources, destinations, strArg(args, 2), strArg(args, 3), strArg(args, 4))
                .c_str());
    return anyOf(simtrans::javaText(operation, sources, destinations).c_str());
}

} // namespace simrel
