// A small connector library for the Java stand-in test: its global object
// registers itself when the library loads, and its handler answers verbs.
#include <adapterkit/bohandlercpp.h>
#include <adapterkit/businessobject.h>
#include <adapterkit/connectorframeworkversion.h>
#include <adapterkit/genglobals.h>
#include <adapterkit/qvmsgformat.h>

#include <cstring>

ADAPTERKIT_FRAMEWORK_VERSION("4.1.0");

namespace {
class OrderHandler final : public BOHandlerCPP {
public:
    // "Create" fills in the customer (1: the object changed); "Delete" fails
    // with a logged error; anything else succeeds without changes (0).
    int doVerbFor(BusinessObject* object, ReturnStatusDescriptor*) override
    {
        const char* verb = object->getVerb();
        if (verb && std::strcmp(verb, "Create") == 0) {
            object->setAttrValue("Customer", const_cast<char*>("ACME \xE2\x82\xAC"), 5);
            return 1;
        }
        if (verb && std::strcmp(verb, "Delete") == 0) {
            logMsg("connector refused the delete", QvMsgFormat::RZD_ERROR);
            return -1;
        }
        return 0;
    }
};

class TestGlobals final : public GenGlobals {
public:
    BOHandlerCPP* handlerFor(const char*) override { return &m_handler; }
    int init(const char*) override { return 0; }
    int poll() override { return 7; }
    int terminate() override { return 0; }
    const char* getVersion() override { return "1.2.3-test"; }

private:
    OrderHandler m_handler;
};

TestGlobals g_globals;
} // namespace
