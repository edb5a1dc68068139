/*
 * Passes configuration, logging and tracing calls on to the veneer of the attached subscription
 * handler, and runs the two multi-step operations doBestEffort and doDeltaWork. Both of these work
 * on private copies: they retrieve first through doVerbFor, call doVerbFor a second time, and then
 * carry values back into the caller's object. Without a veneer the forwarding methods give an
 * empty, false or null answer or do nothing, except that generateAndLogMsg still tells
 * QvMsgFormat::notify.
 */
#include <adapterkit/bohandlercpp.h>
#include <adapterkit/businessobject.h>
#include <adapterkit/jtocppveneer.h>
#include <adapterkit/qvmsgformat.h>
#include <adapterkit/returnstatusdescriptor.h>
#include <adapterkit/stringmessage.h>
#include <adapterkit/subscriptionhandlercpp.h>
#include <adapterkit/transactionbusinessobject.h>

#include "akinternal.h"

#include <cstring>
#include <memory>

BOHandlerCPP::BOHandlerCPP() = default;

BOHandlerCPP::~BOHandlerCPP()
{
    akFreeText(m_name);
}

void BOHandlerCPP::setName(const char* name)
{
    // Copied before the old name is freed, so the argument may point into the current name.
    char* copy = akStrDup(name);
    akFreeText(m_name);
    m_name = copy;
}

JToCPPVeneer* BOHandlerCPP::veneer() const
{
    return m_subHandler ? m_subHandler->getTheJavaVeneer() : nullptr;
}

int BOHandlerCPP::getConfigProp(const char* name, char* buffer, int size)
{
    if (JToCPPVeneer* v = veneer())
        return v->getConfigProp(name, buffer, size);
    // The buffer is ended even without a veneer, so a caller can read it as an empty text.
    if (buffer && size > 0)
        buffer[0] = '\0';
    return 0;
}

bool BOHandlerCPP::getDeltaSupport(const char* specName)
{
    JToCPPVeneer* v = veneer();
    return v && v->getDeltaSupport(specName);
}

void BOHandlerCPP::logMsg(const char* text, int level)
{
    if (JToCPPVeneer* v = veneer())
        v->logMsg(text, level);
}

void BOHandlerCPP::traceWrite(int level, const char* text, const char* text2)
{
    if (JToCPPVeneer* v = veneer())
        v->traceWrite(level, text, text2);
}

char* BOHandlerCPP::generateMsg(int number, int level, const char* text, int count, const char** args)
{
    JToCPPVeneer* v = veneer();
    return v ? v->generateMsg(number, level, text, count, args) : nullptr;
}

void BOHandlerCPP::generateAndLogMsg(int number, int level, int count, const char** args)
{
    if (JToCPPVeneer* v = veneer())
        v->generateAndLogMsg(number, level, count, args);
    else
        QvMsgFormat::notify(number, level, count, args);
}

void BOHandlerCPP::generateAndTraceMsg(int number, int level, int traceLevel, int count, const char** args)
{
    if (JToCPPVeneer* v = veneer())
        v->generateAndTraceMsg(number, level, traceLevel, count, args);
}

bool BOHandlerCPP::doDeltaCheck(BusinessObject* object)
{
    // A false answer makes BusinessObject::doVerbFor send an Update delta to doDeltaWork; a null
    // object gives false.
    return object && getDeltaSupport(object->getName());
}

namespace {
// A copy of the object's business object part, read back from its record.
std::unique_ptr<BusinessObject> BusinessObjectPart(const TransactionBusinessObject* object)
{
    std::unique_ptr<StringMessage> record(object->toBusinessObjectString());
    auto copy = std::make_unique<BusinessObject>(*record);
    // A record that cannot be read leaves the new object without a spec, which is how the failure
    // shows here.
    if (!copy->getSpecFor())
        return nullptr;
    // setAttrValues later reads the copy's slots by the attribute count of the caller's object, so
    // both need the same spec.
    copy->setTheSpec(object->getSpecFor());
    return copy;
}
} // namespace

int BOHandlerCPP::doBestEffort(TransactionBusinessObject* object, ReturnStatusDescriptor* status)
{
    if (!object || !object->getSpecFor())
        return -1;
    char connector[26] = {0};
    getConfigProp("ConnectorName", connector, sizeof connector);
    const char* name = object->getName();
    // Logs one message with the object's name, puts a second one with connector and name into the
    // status, and hands back the given result. The status keeps its text when no message could be
    // generated.
    auto fail = [&](int logged, int statusNumber, int result) {
        const char* one[] = {name};
        generateAndLogMsg(logged, QvMsgFormat::RZD_ERROR, 1, one);
        const char* two[] = {connector, name};
        std::unique_ptr<char[]> text(generateMsg(statusNumber, QvMsgFormat::RZD_ERROR, nullptr, 2, two));
        if (status && text)
            status->seterrMsg(text.get());
        return result;
    };

    std::unique_ptr<BusinessObject> retrieved = BusinessObjectPart(object);
    if (!retrieved)
        return -1;
    retrieved->setVerb("Retrieve");
    const int found = doVerbFor(retrieved.get(), status);
    // A result of -5 is not a failure here: it is logged as information below and the run goes on
    // to the comparison.
    if (found < 0 && found != -5)
        return fail(17118, 17119, found);
    if (found == -5)
        generateAndLogMsg(17057, QvMsgFormat::RZD_INFO, 0, nullptr);
    if (object->equalsRefAttrs(retrieved.get()) == -1)
        return fail(17116, 17117, -1);

    // The handler may have changed the first copy while retrieving, so the second call starts from
    // a new one.
    std::unique_ptr<BusinessObject> work = BusinessObjectPart(object);
    if (!work)
        return -1;
    const int result = doVerbFor(work.get(), status);
    // With any other result the caller's object keeps its values. setAttrValues copies deeply,
    // which is needed because the work object frees its own values on return.
    if (result == 1 || result == -5)
        object->setAttrValues(work->getAttrValues());
    return result;
}

int BOHandlerCPP::doDeltaWork(BusinessObject* object, ReturnStatusDescriptor* status)
{
    if (!object || !object->getSpecFor())
        return -1;
    std::unique_ptr<BusinessObject> image(object->clone());
    image->setDelta(false);
    image->setVerb("Retrieve");
    const int found = doVerbFor(image.get(), status);
    // Any negative result ends the run, including the -5 that doBestEffort lets pass.
    if (found < 0) {
        const char* one[] = {object->getName()};
        generateAndLogMsg(17115, QvMsgFormat::RZD_ERROR, 1, one);
        return found;
    }
    image->createAfterImageFromDelta(object);
    const int result = doVerbFor(image.get(), status);
    // Runs whatever the second call returned, and also gives the object the image's delta flag.
    image->copy(object);
    return result;
}
