#include <mapwrightclassicmodel/cobjtmp.h>

#include <afx/carchive.h>

namespace mapwrightclassic {

IMPLEMENT_SERIAL(CObjTmpVar, CObjMapBODefAttr, 0)
IMPLEMENT_SERIAL(CObjTmp, CObjMapBODef, 0)

CObjTmpVar::CObjTmpVar(const CString& name, const CString& type, CObjMapBODef* pOwner, CMapStringToOb* pRegistry)
    : CObjMapBODefAttr(name, type, pOwner, pRegistry)
{}

void CObjTmpVar::Serialize(CArchive& ar)
{
    CObjMapBODefAttr::Serialize(ar);
}

void CObjTmpVar::SplitPath(CString& strVar, CString& strType, CString& strThird, CString& strAttrPath,
                           bool bWithIndex) const
{
    CObjMapBODefAttr::SplitPath(strVar, strType, strThird, strAttrPath, bWithIndex);
    strVar.Empty();
    strType.Empty();
    strThird.Empty();
}

CObjTmp::CObjTmp() : CObjMapBODef("", SlotTemporary, nullptr, srvlink::RZ_STATE_NEW) {}

CObjTmp::CObjTmp(const char* pszName, srvlink::CRZServer* pServer)
    : CObjMapBODef(pszName, SlotTemporary, pServer, srvlink::RZ_STATE_NEW)
{}

void CObjTmp::Serialize(CArchive& ar)
{
    CObjMapBODef::Serialize(ar);
}

srvlink::CBODefAttr* CObjTmp::CreateAttribute(const CString& name, CRZObj* /*parent*/,
                                              IdlStubs::IReposBusObjSpecAttr_ptr /*attr*/)
{
    return new CObjTmpVar(name, CString(), this);
}

void CObjTmp::TakeMappingFrom(CObjMapBODef& other, MappingChanges* /*pChanges*/)
{
    for (INT_PTR i = 0; i < other.GetAttrCount(); ++i) {
        const CObjMapBODefAttr* pSource = other.GetAttr(i);
        auto* pVar = new CObjTmpVar(pSource->GetName(), const_cast<CObjMapBODefAttr*>(pSource)->IattrType(), this);
        pVar->CopyMappingFrom(*pSource);
        AddAttr(pVar);
    }
}

} // namespace mapwrightclassic
