/*
 * Searches the attributes of a map's windows by name or code, and lists the data flows that touch
 * one attribute. FindAttributes gathers the attributes of the window definitions into one array
 * and then filters it, so the result keeps the order of collection. AttributeLinks reads the
 * attribute's own flow arrays, arriving before leaving. Both hand back raw pointers to objects of
 * the model.
 */
#include <mapwrightclassictools/attributefinder.h>

#include <mapwrightclassicmodel/cdataflow.h>
#include <mapwrightclassicmodel/cnativemapmodel.h>
#include <mapwrightclassicmodel/cobjmapbodef.h>

namespace mapwrightclassic {

std::vector<CObjMapBODefAttr*> FindAttributes(const CNativeMapModel& model, const FindQuery& query)
{
    CObArray attrs;
    for (const CBusObjWindowData* pWindow : model.m_windows)
        if (pWindow != nullptr && pWindow->m_pDef != nullptr)
            pWindow->m_pDef->CollectAttrs(attrs);
    CString text = query.text;
    // Text, name and code are upper-cased alike, so "id" finds "OrderId" by looking for "ID" in
    // "ORDERID".
    if (!query.bMatchCase)
        text.MakeUpper();
    std::vector<CObjMapBODefAttr*> found;
    for (INT_PTR i = 0; i < attrs.GetSize(); ++i) {
        auto* pAttr = static_cast<CObjMapBODefAttr*>(attrs.GetAt(i));
        CString code = pAttr->GetCode();
        // In this mode the text and both boxes play no part: empty code alone decides.
        if (query.nMode == FindQuery::WithoutCode) {
            if (code.IsEmpty())
                found.push_back(pAttr);
            continue;
        }
        CString name = pAttr->GetName();
        if (!query.bMatchCase) {
            name.MakeUpper();
            code.MakeUpper();
        }
        const bool bInName = query.bInNames && name.Find(text) >= 0;
        if (bInName || (query.bInCode && code.Find(text) >= 0))
            found.push_back(pAttr);
    }
    return found;
}

std::vector<AttributeLink> AttributeLinks(const CObjMapBODefAttr& attr)
{
    std::vector<AttributeLink> links;
    for (INT_PTR i = 0; i < attr.m_flowsIn.GetSize(); ++i) {
        auto* pFlow = static_cast<CDataFlow*>(attr.m_flowsIn.GetAt(i));
        // Without a source attribute the path text stored in the flow is shown instead.
        links.push_back({pFlow, pFlow->m_pSource ? pFlow->m_pSource->GetPath(false, false) : pFlow->m_strSourcePath,
                         kIdsLinkArrives});
    }
    for (INT_PTR i = 0; i < attr.m_flowsOut.GetSize(); ++i) {
        auto* pFlow = static_cast<CDataFlow*>(attr.m_flowsOut.GetAt(i));
        links.push_back(
            {pFlow, pFlow->m_pDest ? pFlow->m_pDest->GetPath(false, false) : pFlow->m_strDestPath, kIdsLinkLeaves});
    }
    return links;
}

} // namespace mapwrightclassic
