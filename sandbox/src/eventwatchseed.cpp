/*
 * Gives the simulated server its failed events in two passes: first one text with a tab-separated
 * line for each event, then the order behind each event, set by event number. That number ties the
 * two tables together, so an event added or renumbered in one needs the same change in the other.
 * Afterwards a collaboration is changed through the repository session and transaction objects are
 * made through the control. CORBA exceptions pass to the caller and leave the seeding half done.
 */
#include "eventwatchseed.h"
#include "monitorseed.h"

#include <idlorb/wire.h>

namespace sandbox {

namespace {

// Name, connector, point of failure, type, verb, detail, message, number,
// status (2 failed, 4 deferred, 11 waiting), no business object file, keys,
// and for a waiting one its wait texts and number.
constexpr const char* kEvents =
    "OrderIn-301\tOrderFeed\tOrderFlow\tOrder\tCreate\tmapping failed\tthe map OrderToErp found no customer\t301\t2"
    "\t\tOrderId=A-31\n"
    "OrderIn-302\tOrderFeed\tOrderFlow\tOrder\tUpdate\tno reply\tthe invoice flow has not answered\t302\t11\t\t"
    "OrderId=A-32\tInvoiceRun\tawaiting the invoice\t4\n"
    "OrderIn-303\tOrderFeed\tOrderFlow\tOrder\tCreate\tduplicate\tthe order \"A-33\" was sent twice\t303\t2\t\t"
    "OrderId=A-33\n"
    "Ship-311\tWarehouseConnector\tShipmentNotice\tOrder\tDelete\tdeferred\tthe warehouse is closed\t311\t4\t\t"
    "OrderId=A-21\n"
    "Ship-312\tWarehouseConnector\tShipmentNotice\tOrder\tUpdate\tno reply\tthe carrier has not answered\t312\t11"
    "\t\tOrderId=A-22\tCustomerSync\tawaiting the carrier\t2\n"
    "Feed-321\tErpConnector\tErpConnector\tOrder\tCreate\tconnection lost\tthe ERP closed the connection\t321\t2"
    "\t\tOrderId=A-41\n";

// Verb and id repeat what the event's line says: 301 is a Create with the key OrderId=A-31 in both
// tables.
struct Order {
    long nEvent;
    const char* pszVerb;
    const char* pszId;
    const char* pszCustomer;
    const char* pszNote;
};

const Order kOrders[] = {
    {301, "Create", "A-31", "Gruene Wiese KG", "deliver \"before noon\"\tgate 2"},
    {302, "Update", "A-32", "Nordwind AG", "reply awaited"},
    {303, "Create", "A-33", "Nordwind AG", "QvBlank"},
    {311, "Delete", "A-21", "Lindqvist & Soener", "QvIgnore"},
    {312, "Update", "A-22", "Lindqvist & Soener", "carrier: \"Blue\"\tbay 7"},
    {321, "Create", "A-41", "Grosse Fahrt", "first order"},
};

} // namespace

void SeedEventwatch(SimControl::Control_ptr control, IdlStubs::IReposSession_ptr session)
{
    control->setFailedEvents(kEvents);
    for (const Order& o : kOrders) {
        CORBA::WString_var text =
            idlorb::dupWideUtf8(OrderBusinessObject(o.pszVerb, o.pszId, o.pszCustomer, o.pszNote));
        control->setFailedEvent(static_cast<CORBA::Long>(o.nEvent), "", "", text.in());
    }
    // OrderFlow keeps its transactions at Best Effort; two are in doubt.
    IdlStubs::IReposCollaboration_var flow = session->IgetCollaboration("OrderFlow");
    // Without an OrderFlow on the server the level is skipped, but the transactions below are
    // still made.
    if (!CORBA::is_nil(flow)) {
        flow->IsetTranLevel(2);
        session->IsaveCollab(flow.in());
    }
    for (const char* name : {"OrderFlow-T1", "OrderFlow-T2"})
        CORBA::Object_var made = control->makeRepositoryObject("IDL:IdlStubs/ITransactionState:1.0", name);
    // A step's name is its transaction's name, a slash and the participant, so T1 gets two steps
    // and T2 one.
    for (const char* name : {"OrderFlow-T1/OrderFeed", "OrderFlow-T1/ErpConnector", "OrderFlow-T2/OrderFeed"})
        CORBA::Object_var made = control->makeRepositoryObject("IDL:IdlStubs/ITransactionStep:1.0", name);
}

} // namespace sandbox
