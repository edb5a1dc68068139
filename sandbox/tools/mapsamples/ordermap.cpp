/*
 * Builds one small map in memory and lists its parameters. BuildOrderMap works in a fixed order:
 * windows first, then their attributes, then the operations between attributes, since Map needs
 * both ends to exist, and last the numbering. Simple and Child create attributes and hand back
 * pointers that the later steps use to link them. ParameterLines only reads the finished map.
 */
#include "ordermap.h"

#include <mapwrightclassicmodel/actiontext.h>
#include <mapwrightclassicmodel/cdataflow.h>
#include <mapwrightclassicmodel/cobjtmp.h>
#include <mapwrightclassicmodel/cverbdesc.h>

namespace mapsamples {

using namespace mapwrightclassic;

namespace {

// A temporary window's definition takes CObjTmpVar objects, the others plain attributes, so the
// class is chosen by the runtime type of def. The cardinality starts as "1"; Child changes it
// afterwards.
CObjMapBODefAttr* Simple(CObjMapBODef& def, const char* name, const char* type = "String")
{
    CObjMapBODefAttr* pAttr = def.IsKindOf(RUNTIME_CLASS(CObjTmp)) ? new CObjTmpVar(name, type, &def)
                                                                   : new CObjMapBODefAttr(name, type, &def);
    pAttr->m_strCardinality = "1";
    def.AddAttr(pAttr);
    return pAttr;
}

// Adds a repeated attribute whose type is a definition of its own, linked both ways through
// m_pChildDef and m_pParentAttr. The child takes over its parent's kind. It returns the new
// definition, not the attribute, so that the caller can fill it.
CObjMapBODef* Child(CObjMapBODef& def, const char* name, const char* type)
{
    CObjMapBODefAttr* pAttr = Simple(def, name, type);
    pAttr->m_strCardinality = "n";
    pAttr->m_strTypeVersion = "1.0.0";
    auto* pChild = new CObjMapBODef(type, def.m_kind, nullptr, 4);
    pAttr->m_pChildDef = pChild;
    pChild->m_pParentAttr = pAttr;
    return pChild;
}

// The operation, its inputs, its links and its action text.
void Map(CNativeMapModel& map, CObjMapBODefAttr* pDest, LONG kind, std::vector<CObjMapBODefAttr*> sources,
         const char* code, LONG splitPos = -1, const char* submap = nullptr)
{
    // Without a submap its name and the two arguments after it are null. splitPos stays -1 except
    // for the split.
    pDest->SetOperation(kind, submap, submap ? "Order_Item" : nullptr, submap ? "" : nullptr, splitPos);
    std::vector<const CObjMapBODefAttr*> constSources;
    // Each source is recorded twice, in the destination's own list and as a link of the map. The
    // first gets an empty string and later ones a space: for the join, "" with FirstName and " "
    // with LastName.
    for (size_t i = 0; i < sources.size(); ++i) {
        pDest->AddMetaAttr(sources[i], i ? " " : "", "");
        map.AddLink(sources[i], pDest);
        constSources.push_back(sources[i]);
    }
    pDest->SetActionText(MakeActionText(kind, constSources, submap ? "Order_Item" : "", submap ? "Invoice_Line" : ""));
    pDest->SetCode(code);
    pDest->m_bGenerated = 1;
}

} // namespace

void BuildOrderMap(CNativeMapModel& map)
{
    map.Clear();
    map.m_strName = "OrderToInvoice";
    map.m_strImports = "import java.util.*;";
    map.m_strDeclarations = "int nLines = 0;";
    map.m_nTraceLevel = 1;
    map.m_nValidationLevel = 1;

    CObjMapBODef& order = *map.AddWindow("Order", SlotSource, 10, 10, nullptr)->m_pDef;
    CObjMapBODef& customer = *map.AddWindow("Customer", SlotSource, 10, 230, nullptr)->m_pDef;
    CObjMapBODef& invoice = *map.AddWindow("Invoice", SlotDestination, 420, 10, nullptr)->m_pDef;
    CObjMapBODef& tmp = *map.AddWindow("Temporary", SlotTemporary, 420, 230, nullptr)->m_pDef;

    CObjMapBODefAttr* orderId = Simple(order, "OrderId");
    CObjMapBODefAttr* first = Simple(order, "FirstName");
    CObjMapBODefAttr* last = Simple(order, "LastName");
    CObjMapBODefAttr* address = Simple(order, "Address");
    CObjMapBODef& items = *Child(order, "Items", "Order_Item");
    Simple(items, "Sku");
    Simple(items, "Quantity", "Integer");
    CObjMapBODefAttr* customerId = Simple(customer, "CustomerId");

    CObjMapBODefAttr* invoiceId = Simple(invoice, "InvoiceId");
    CObjMapBODefAttr* name = Simple(invoice, "Name");
    CObjMapBODefAttr* street = Simple(invoice, "Street");
    CObjMapBODefAttr* customerRef = Simple(invoice, "CustomerRef");
    CObjMapBODef& lines = *Child(invoice, "Lines", "Invoice_Line");
    Simple(lines, "Sku");
    Simple(lines, "Quantity", "Integer");
    // Child returned only the definitions, so the attributes are fetched by position. Both are the
    // fifth, index 4, after four simple ones; an attribute added before Items or Lines would shift
    // it.
    CObjMapBODefAttr* itemsAttr = order.GetAttr(4);
    CObjMapBODefAttr* linesAttr = invoice.GetAttr(4);

    // The action codes further down spell this variable as nTempVar, so they depend on the name
    // given here.
    CObjMapBODefAttr* var = Simple(tmp, CNativeMapModel::NewTempVarName(tmp));
    var->m_nNumber = 1;

    Map(map, invoiceId, OpCopy, {orderId}, "ObjInvoice.set(\"InvoiceId\", ObjOrder.getString(\"OrderId\"));");
    Map(map, name, OpJoin, {first, last},
        "ObjInvoice.set(\"Name\", ObjOrder.getString(\"FirstName\") + \" \" + ObjOrder.getString(\"LastName\"));");
    // The last argument, position 0, has to agree with the 0 in the split call of the code text.
    Map(map, street, OpSplit, {address}, "ObjInvoice.set(\"Street\", split(ObjOrder.getString(\"Address\"), 0));", 0);
    Map(map, linesAttr, OpSubmap, {itemsAttr},
        "ZuvMapService.runMap(\"Order_Item_To_Invoice_Line\", ObjOrder.get(\"Items\"), ObjInvoice, \"Lines\");", -1,
        "Order_Item_To_Invoice_Line");
    // CustomerId reaches the invoice in two steps, first into the temporary variable and from
    // there into CustomerRef.
    Map(map, var, OpCopy, {customerId}, "nTempVar = ObjCustomer.getString(\"CustomerId\");");
    Map(map, customerRef, OpCopy, {var}, "ObjInvoice.set(\"CustomerRef\", nTempVar);");

    // Gives 10 to InvoiceId, 11 to Name, 12 to Street, 13 to CustomerRef and 14 to Lines. The
    // temporary variable keeps its 1, below the CustomerRef that reads it.
    LONG number = 10;
    for (CObjMapBODefAttr* p : {invoiceId, name, street, customerRef, linesAttr})
        p->m_nNumber = number++;
    map.m_verbs.push_back(
        new CVerbDesc("ObjInvoice", "The invoice is created for every order.", "ObjInvoice.setVerb(\"Create\");"));
}

std::string ParameterLines(const CNativeMapModel& map)
{
    // The outer loop runs over the kinds, so inputs come before outputs whatever the order of the
    // windows. The temporary window matches neither kind and gets no line, nor do the child
    // definitions, which are not windows.
    std::string lines;
    for (BYTE kind : {BYTE(SlotSource), BYTE(SlotDestination)})
        for (const CBusObjWindowData* w : map.m_windows)
            if (w->m_pDef != nullptr && w->m_pDef->m_kind == kind)
                lines += std::string(kind == SlotSource ? "input " : "output ") + w->m_pDef->m_strVarName.GetString() +
                         " " + w->m_pDef->GetName().GetString() + " 1.0.0\n";
    return lines;
}

} // namespace mapsamples
