// Definitions made for the document library's tests, in the local data
// manager (not registered unless a test registers them).
#pragma once

#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzbusobjdef.h>

#include <afx/cstring.h>

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

namespace bowrighttest {

struct AttrSpec {
    const char* name;
    const char* type;
    bool key = false;
    const char* maxLength = "255";
    const char* defaultValue = "";
};

// A new definition with these attributes (positions in order) and verbs.
inline srvlink2::CRZBusObjDef* MakeDefinition(const char* name, std::initializer_list<AttrSpec> attrs,
                                              std::initializer_list<const char*> verbs)
{
    srvlink2::CRZBusObjDef* def = srvlink2::CDataManager::LocalManager.CreateNewBODef(name);
    int position = 0;
    for (const AttrSpec& a : attrs) {
        auto* attr = new srvlink2::CBODefAttr(++position, a.name, a.type);
        attr->m_bKey = a.key ? 1 : 0;
        attr->m_strMaxLength = a.maxLength;
        attr->m_strDefault = a.defaultValue;
        const CString type = a.type;
        attr->m_bSimpleType = type == "String" || type == "Integer" || type == "Boolean" || type == "Float" ||
                                      type == "Double" || type == "Date" || type == "LongText"
                                  ? 1
                                  : 0;
        def->GetAttrs(0)->Add(attr);
    }
    for (const char* v : verbs)
        def->AddVerb(v, "");
    def->SetAttrsLoaded(1);
    def->SetVerbsLoaded(1);
    return def;
}

// Registers the definition in the local data manager under its name.
inline void Register(srvlink2::CRZBusObjDef* def)
{
    srvlink2::CDataManager& manager = srvlink2::CDataManager::LocalManager;
    manager.GetBODefs(0)->SetAt(def->m_strName, def);
    manager.RefreshBONames(0)->AddTail(def->m_strName);
}

inline std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::string Fixture(const char* name)
{
    return std::string(BOWRIGHT_TEXT_FIXTURES) + "/" + name;
}

} // namespace bowrighttest
