// The temporary slot (CObjTmp) and its variables (CObjTmpVar): attributes
// added by hand that never own a child definition and whose path parts are
// the attribute path alone.
#pragma once

#include <mapwrightclassicmodel/mapwrightclassicmodel_export.h>

#include <mapwrightclassicmodel/cobjmapbodef.h>

namespace mapwrightclassic {

class MAPWRIGHTCLASSICMODEL_EXPORT CObjTmpVar : public CObjMapBODefAttr {
    DECLARE_SERIAL(CObjTmpVar)
public:
    CObjTmpVar() = default;
    CObjTmpVar(const CString& name, const CString& type, CObjMapBODef* pOwner, CMapStringToOb* pRegistry = nullptr);
    void Serialize(CArchive& ar) override;
    // Never a business object reference: a variable has no child definition.
    CString IbusObjRefVersion() override { return CString(); }
    // As the base, then the variable name, type and third text emptied.
    void SplitPath(CString& strVar, CString& strType, CString& strThird, CString& strAttrPath,
                   bool bWithIndex) const override;
};

class MAPWRIGHTCLASSICMODEL_EXPORT CObjTmp : public CObjMapBODef {
    DECLARE_SERIAL(CObjTmp)
public:
    // Kind 3, new (never bound to a server object).
    CObjTmp();
    CObjTmp(const char* pszName, srvlink::CRZServer* pServer);
    void Serialize(CArchive& ar) override;
    srvlink::CBODefAttr* CreateAttribute(const CString& name, CRZObj* parent,
                                         IdlStubs::IReposBusObjSpecAttr_ptr attr) override;
    // Copies the source's attributes in as variables with their mappings.
    void TakeMappingFrom(CObjMapBODef& other, MappingChanges* pChanges) override;
};

} // namespace mapwrightclassic
