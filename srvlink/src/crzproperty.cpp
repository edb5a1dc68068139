// A repository object's named property and its attributes, read from the
// server's IReposProperty.
#include "crzserver_p.h"

#include <srvlink2/crzproperty.h>

#include <idlorb/wire.h>

#include <IdlStubs.hh>

#include <utility>
#include <vector>

namespace srvlink2 {

// Keeps a server property's attributes as pairs of name and value. The constructor that is given a
// server reference reads them at once through refresh; without a reference refresh returns 0.
// Assignment copies just the six texts, so the target keeps its own attributes and reference.
IMPLEMENT_DYNAMIC(CRZProperty, CRZObj)

CRZProperty::CRZProperty(const CString& strName, CRZObj* pOwner, IdlStubs::IReposProperty_ptr pProperty)
    : CRZObj(strName, ServerOf(pOwner), RZ_STATE_BOUND),
      m_pProperty(IdlStubs::IReposProperty::_duplicate(pProperty))
{
    // The result is not looked at, so a failed read still gives an object, with no attributes.
    refresh();
}

CRZProperty::CRZProperty(const CString& strName, CRZObj* pOwner) : CRZObj(strName, ServerOf(pOwner), RZ_STATE_NEW) {}

CRZProperty::~CRZProperty() = default;

CRZProperty& CRZProperty::operator=(const CRZProperty& other)
{
    if (this != &other) {
        m_strText1 = other.m_strText1;
        m_strText2 = other.m_strText2;
        m_strText3 = other.m_strText3;
        m_strText4 = other.m_strText4;
        m_strText5 = other.m_strText5;
        m_strText6 = other.m_strText6;
    }
    return *this;
}

int CRZProperty::refresh()
{
    if (is_dead() || CORBA::is_nil(m_pProperty.in()))
        return 0;
    // Read into a list first: a read that fails part way changes nothing.
    std::vector<std::pair<CString, CString>> read;
    bool tooMany = false;
    const bool ok = GuardedCall("", CallVariant::Display, [&] {
        IdlStubs::IReposAttrEnum_var attributes = m_pProperty->IgetAllAttributes(true);
        if (CORBA::is_nil(attributes.in()))
            return;
        while (attributes->IhasMoreElements()) {
            // The limit is tested before the next element is fetched: exactly kMaxAttributes are
            // accepted, and one more discards the whole read.
            if (read.size() >= static_cast<size_t>(kMaxAttributes)) {
                tooMany = true;
                return;
            }
            IdlStubs::IReposAttribute_var attribute = attributes->InextElement();
            CORBA::String_var name = attribute->Iname();
            CORBA::WString_var value = attribute->Ivalue();
            read.emplace_back(CString(idlorb::inStr(name.in())), WideToNative(value.in()));
        }
    });
    if (!ok || tooMany)
        return 0;
    // SetAt overwrites names already held; names absent from this read keep their entries.
    for (const auto& [name, value] : read)
        m_attributes.SetAt(name, value);
    return 1;
}

} // namespace srvlink2
