/*
 * Builds captioned watch roots, either from a map model's windows or from the texts a run
 * returned. The former point at objects the caller's callback supplies and so must not outlive
 * them; the latter own theirs.
 */
#include <mapwrightclassicdebug/watchcontent.h>

#include <mapwrightclassicmodel/cnativemapmodel.h>
#include <mapwrightclassicmodel/cobjmapbodef.h>

#include <adapterkit/businessobject.h>
#include <adapterkit/stringmessage.h>

namespace mapwrightclassic {

WatchRoot::WatchRoot() = default;
WatchRoot::~WatchRoot() = default;
WatchRoot::WatchRoot(WatchRoot&&) noexcept = default;
WatchRoot& WatchRoot::operator=(WatchRoot&&) noexcept = default;

std::vector<WatchRoot> WatchMapObjects(const CNativeMapModel& model,
                                       const std::function<const BusinessObject*(const CObjMapBODef&)>& current)
{
    // Both roots are returned even when a side has no slots.
    std::vector<WatchRoot> roots(2);
    roots[0].caption = "Source";
    roots[1].caption = "Destination";
    for (const CBusObjWindowData* pWindow : model.m_windows) {
        if (pWindow == nullptr || pWindow->m_pDef == nullptr)
            continue;
        const CObjMapBODef& def = *pWindow->m_pDef;
        const BYTE role = def.GetRole();
        if (role != SlotSource && role != SlotDestination)
            continue;
        // Without a callback the slot is still listed, with a null object.
        roots[role == SlotSource ? 0 : 1].entries.push_back(
            {def.GetVarName(), def.GetName(), current ? current(def) : nullptr});
    }
    return roots;
}

std::vector<WatchRoot> WatchReturnedObjects(const std::vector<CString>& results)
{
    std::vector<WatchRoot> roots;
    for (const CString& text : results) {
        StringMessage message(text.GetString());
        auto pObject = std::make_unique<BusinessObject>(message);
        // Skipped texts leave no root, so three results with one skipped give two roots and
        // indexes no longer match.
        if (pObject->getTheSpec() == nullptr)
            continue;
        WatchRoot root;
        root.caption = pObject->getName();
        // Take the raw pointer before the move below empties pObject; moving the unique_ptr leaves
        // the object at its address.
        root.entries.push_back({root.caption, root.caption, pObject.get()});
        root.owned.push_back(std::move(pObject));
        roots.push_back(std::move(root));
    }
    return roots;
}

} // namespace mapwrightclassic
