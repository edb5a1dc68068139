// Small slots built in memory for the model's tests.
#pragma once

#include <mapwrightclassicmodel/cnativemapmodel.h>
#include <mapwrightclassicmodel/cobjmapbodef.h>
#include <mapwrightclassicmodel/cobjtmp.h>

namespace mapwrightclassic::testing {

// A simple attribute of def.
inline CObjMapBODefAttr* AddSimple(CObjMapBODef& def, const char* name, const char* type = "String",
                                   const char* cardinality = "1")
{
    auto* pAttr = def.IsKindOf(RUNTIME_CLASS(CObjTmp)) ? new CObjTmpVar(name, type, &def)
                                                       : new CObjMapBODefAttr(name, type, &def);
    pAttr->m_strCardinality = cardinality;
    def.AddAttr(pAttr);
    return pAttr;
}

// An attribute of def holding a business object of childType, with its
// child definition.
inline CObjMapBODef* AddChild(CObjMapBODef& def, const char* name, const char* childType, const char* cardinality)
{
    CObjMapBODefAttr* pAttr = AddSimple(def, name, childType, cardinality);
    pAttr->m_strTypeVersion = "1.0.0";
    auto* pChild = new CObjMapBODef(childType, def.m_kind, nullptr, srvlink::RZ_STATE_NEW);
    pAttr->m_pChildDef = pChild;
    pChild->m_pParentAttr = pAttr;
    return pChild;
}

} // namespace mapwrightclassic::testing
