// Find over every window's attributes by name, code or missing code, and
// the links of an attribute, arriving then leaving.
#include "../../model/tests/modelfixture.h"

#include <mapwrightclassictools/attributefinder.h>

#include <mapwrightclassicmodel/cdataflow.h>
#include <mapwrightclassicmodel/cnativemapmodel.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace mapwrightclassic;
using namespace mapwrightclassic::testing;

namespace {

// Order { OrderId; CustName } to Invoice { InvoiceId (code "x = ORDERID;"); Total }.
struct Fixture {
    CNativeMapModel map;
    CObjMapBODefAttr* orderId;
    CObjMapBODefAttr* custName;
    CObjMapBODefAttr* invoiceId;
    CObjMapBODefAttr* total;
    Fixture()
    {
        // The attributes go into the definition that hangs on the window, since FindAttributes
        // reaches them through the windows.
        CObjMapBODef& order = *map.AddWindow("Order", SlotSource, 0, 0, nullptr)->m_pDef;
        orderId = AddSimple(order, "OrderId");
        custName = AddSimple(order, "CustName");
        CObjMapBODef& invoice = *map.AddWindow("Invoice", SlotDestination, 0, 0, nullptr)->m_pDef;
        invoiceId = AddSimple(invoice, "InvoiceId");
        total = AddSimple(invoice, "Total");
        // The upper-case spelling differs from the attribute's name "OrderId", so a search for
        // "orderid" in code succeeds only if the code is folded too.
        invoiceId->SetCode("x = ORDERID;");
        // The order of these calls is the order of the rows expected below: InvoiceId receives
        // OrderId before CustName, and OrderId leaves for InvoiceId before Total.
        map.AddLink(orderId, invoiceId);
        map.AddLink(custName, invoiceId);
        map.AddLink(orderId, total);
    }
};

// Joins the names with commas, so that one comparison checks the hits, their number and their
// order.
std::string Names(const std::vector<CObjMapBODefAttr*>& found)
{
    std::string out;
    for (const CObjMapBODefAttr* p : found)
        out += std::string(out.empty() ? "" : ",") + p->GetName().GetString();
    return out;
}

} // namespace

TEST(FindAttributes, ByNameCodeOrMissingCode)
{
    Fixture f;
    struct Case {
        FindQuery query;
        const char* found;
    };
    // The three flags are bInNames, bInCode and bMatchCase. The last case gives a text that
    // matches nothing, yet finds the three attributes without code, because that mode does not
    // look at the text.
    const Case cases[] = {
        {{FindQuery::ByText, "id", true, false, false}, "OrderId,InvoiceId"},
        {{FindQuery::ByText, "id", true, false, true}, ""}, // match case: "Id" only
        {{FindQuery::ByText, "Id", true, false, true}, "OrderId,InvoiceId"},
        {{FindQuery::ByText, "orderid", false, true, false}, "InvoiceId"}, // in code only
        {{FindQuery::ByText, "cust", true, true, false}, "CustName"},
        {{FindQuery::ByText, "Id", false, false, false}, ""}, // neither box: nothing
        {{FindQuery::WithoutCode, "whatever", true, false, false}, "OrderId,CustName,Total"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Names(FindAttributes(f.map, c.query)), c.found) << c.query.text.GetString();
}

TEST(AttributeLinks, ArrivingThenLeaving)
{
    Fixture f;
    const std::vector<AttributeLink> in = AttributeLinks(*f.invoiceId);
    ASSERT_EQ(in.size(), 2u);
    // The path starts with the window's name behind "Obj".
    EXPECT_EQ(in[0].otherEnd, "ObjOrder.OrderId");
    EXPECT_EQ(in[1].otherEnd, "ObjOrder.CustName");
    EXPECT_EQ(in[0].nDirection, kIdsLinkArrives);
    const std::vector<AttributeLink> out = AttributeLinks(*f.orderId);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].otherEnd, "ObjInvoice.InvoiceId");
    EXPECT_EQ(out[1].otherEnd, "ObjInvoice.Total");
    EXPECT_EQ(out[1].nDirection, kIdsLinkLeaves);
    // A link removed through the map leaves both ends' rows.
    f.map.RemoveLink(out[0].pFlow);
    // InvoiceId keeps the link from CustName, and OrderId keeps the one to Total. The links are
    // asked for again, because the vectors above were filled before the removal.
    EXPECT_EQ(AttributeLinks(*f.invoiceId).size(), 1u);
    EXPECT_EQ(AttributeLinks(*f.orderId).size(), 1u);
    EXPECT_TRUE(AttributeLinks(*f.custName).size() == 1u);
    // This definition belongs to no map; AttributeLinks needs nothing but the attribute's own flow
    // arrays.
    CObjMapBODef lonely("Lonely", SlotSource, nullptr, 4);
    EXPECT_TRUE(AttributeLinks(*AddSimple(lonely, "None")).empty());
}
