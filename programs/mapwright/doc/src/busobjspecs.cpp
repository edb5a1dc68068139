// Specs of the adapter kit's directory built from parts or from a server
// definition.
#include <mapwrightdoc/busobjspecs.h>

#include <adapterkit/boattrtype.h>
#include <adapterkit/busobjspec.h>
#include <adapterkit/busobjspecdirectory.h>
#include <adapterkit/qvversion.h>

#include <cstring>

namespace mapwright {
namespace {

// Builds a business object spec from a name, a version, attributes and verbs and enters it in the
// adapter kit's shared directory. A caller turns a type name into its number first, since each
// attribute carries both the number and the name. The directory is looked up by name before
// anything is built, so a name is entered once. The small text helpers here fit strings to what
// the kit's setters take.
char* SpecTextCopy(const CString& strText)
{
    auto* pCopy = new char[static_cast<size_t>(strText.GetLength()) + 1];
    std::memcpy(pCopy, strText.GetString(), static_cast<size_t>(strText.GetLength()) + 1);
    return pCopy;
}

const char* SpecOrNull(const CString& strText)
{
    return strText.IsEmpty() ? nullptr : strText.GetString();
}

} // namespace

// The comparison ignores case, so "string" and "String" both give STRING. A name outside the table
// counts as the name of a business object type.
int BoTypeNumber(const CString& strType)
{
    struct Simple {
        const char* pszName;
        int nNumber;
    };
    static const Simple kSimple[] = {{"Boolean", BOAttrType::BOOLEAN},  {"Integer", BOAttrType::INTEGER},
                                     {"Float", BOAttrType::FLOAT},      {"Double", BOAttrType::DOUBLE},
                                     {"String", BOAttrType::STRING},    {"Date", BOAttrType::DATE},
                                     {"LongText", BOAttrType::LONGTEXT}};
    for (const Simple& s : kSimple)
        if (strType.CompareNoCase(s.pszName) == 0)
            return s.nNumber;
    return BOAttrType::OBJECT;
}

bool AddBusObjSpec(const CString& strName, const CString& strVersion, const std::vector<BoSpecAttr>& attrs,
                   const std::vector<CString>& verbs)
{
    BusObjSpecDirectory* pDirectory = getTheBusObjSpecDirectory();
    if (pDirectory == nullptr || strName.IsEmpty())
        return false;
    // A name already present answers true and its spec stays as it is; the version, attributes and
    // verbs passed in are then not looked at.
    if (pDirectory->find(strName.GetString()) != nullptr)
        return true;
    auto* pSpec = new BusObjSpec();
    pSpec->setName(SpecTextCopy(strName));
    // An empty version text stands for the latest version.
    pSpec->setMyVer(strVersion.IsEmpty() ? new QvVersion(QvVersion::getLATESTVERSION())
                                         : new QvVersion(strVersion.GetString()));
    const QvVersion* pVersion = pSpec->getMyVer();
    // With no attributes the array still has one element, while the count set below stays 0.
    auto* pList = new BOAttrType[attrs.empty() ? 1 : attrs.size()];
    for (size_t i = 0; i < attrs.size(); ++i) {
        const BoSpecAttr& a = attrs[i];
        pList[i].setAttrib(a.m_strName.GetString(), a.m_nTypeNum, a.m_strTypeName.GetString(), a.m_bKey, false,
                           a.m_bRequired, nullptr, 255, SpecOrNull(a.m_strDefault), pVersion->toString(),
                           a.m_strCardinality.GetString(), a.m_nTypeNum == 0 ? BOAttrType::REL_CONTAIN : nullptr);
    }
    pSpec->setAttrList(pList);
    pSpec->setAttrCount(static_cast<int>(attrs.size()));
    for (const CString& strVerb : verbs)
        pSpec->addVerbsList(new charStr(strVerb.GetString(), nullptr));
    pDirectory->insert(pSpec);
    return true;
}

} // namespace mapwright
