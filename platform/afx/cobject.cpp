/*
 * Implements run-time type information for CObject classes: a registry of class records by name,
 * creation of objects from a record, and the storing and loading of a class's identity in an
 * archive. AFX_CLASSINIT objects add and remove records as they are constructed and destroyed, and
 * a mutex guards the registry against lookups on other threads. Type tests such as IsKindOf do not
 * use the registry; they follow the base links from the object's own record.
 */
#include <afx/carchive.h>
#include <afx/cdumpcontext.h>
#include <afx/cobject.h>

#include "classregistry_p.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct Registry {
    std::mutex mutex;
    // Records of the same name stay in order of registration, which decides the first match in
    // FindClass. The transparent comparison allows a lookup without building a std::string.
    std::map<std::string, std::vector<CRuntimeClass*>, std::less<>> byName;
};

Registry& TheRegistry()
{
    // Never destroyed: libraries unregister their classes during exit.
    static auto* pRegistry = new Registry;
    return *pRegistry;
}

} // namespace

namespace afx_detail {

void RegisterClass(CRuntimeClass* pClass)
{
    Registry& reg = TheRegistry();
    std::lock_guard lock(reg.mutex);
    reg.byName[pClass->m_lpszClassName].push_back(pClass);
}

void UnregisterClass(CRuntimeClass* pClass)
{
    Registry& reg = TheRegistry();
    std::lock_guard lock(reg.mutex);
    auto it = reg.byName.find(pClass->m_lpszClassName);
    if (it == reg.byName.end())
        return;
    // Removal goes by address, so a class of the same name from another library stays registered.
    std::erase(it->second, pClass);
    // FindClass calls front() on the list it finds, so an empty list must not stay in the map.
    if (it->second.empty())
        reg.byName.erase(it);
}

CRuntimeClass* FindClass(const char* lpszClassName, const CRuntimeClass* pWantedBase)
{
    if (lpszClassName == nullptr)
        return nullptr;
    Registry& reg = TheRegistry();
    std::lock_guard lock(reg.mutex);
    auto it = reg.byName.find(std::string_view(lpszClassName));
    if (it == reg.byName.end())
        return nullptr;
    const auto& candidates = it->second;
    if (pWantedBase != nullptr) {
        auto match = std::find_if(candidates.begin(), candidates.end(),
                                  [&](CRuntimeClass* p) { return p->IsDerivedFrom(pWantedBase); });
        if (match != candidates.end())
            return *match;
    }
    return candidates.front();
}

} // namespace afx_detail

CObject* CRuntimeClass::CreateObject() const
{
    // A class without a creation function gives null, just as an unknown name does in the static
    // overload.
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    // The walk starts at this class, so a class counts as derived from itself. A null pBaseClass
    // matches nothing and gives FALSE.
    for (const CRuntimeClass* p = this; p != nullptr; p = p->GetBaseClass()) {
        if (p == pBaseClass)
            return TRUE;
    }
    return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(const char* lpszClassName)
{
    return afx_detail::FindClass(lpszClassName, nullptr);
}

CObject* CRuntimeClass::CreateObject(const char* lpszClassName)
{
    CRuntimeClass* pClass = FromName(lpszClassName);
    return pClass ? pClass->CreateObject() : nullptr;
}

void CRuntimeClass::Store(CArchive& ar) const
{
    // Load reads the same order back: schema, length, then the characters without a terminator.
    const auto nLen = static_cast<WORD>(std::strlen(m_lpszClassName));
    ar << static_cast<WORD>(m_wSchema) << nLen;
    ar.Write(m_lpszClassName, nLen);
}

CRuntimeClass* CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum)
{
    WORD wSchema = 0;
    WORD nLen = 0;
    ar >> wSchema >> nLen;
    std::string name(nLen, '\0');
    if (ar.Read(name.data(), nLen) != nLen)
        AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    // The schema is handed back even when the name is unknown and the result is null.
    if (pwSchemaNum != nullptr)
        *pwSchemaNum = wSchema;
    return FromName(name.c_str());
}

AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* pNewClass) : m_pClass(pNewClass)
{
    afx_detail::RegisterClass(pNewClass);
}

AFX_CLASSINIT::~AFX_CLASSINIT()
{
    afx_detail::UnregisterClass(m_pClass);
}

// The root of the hierarchy has no creation function and no base, so the walk in IsDerivedFrom
// ends here. It must be defined before the object below that registers it.
CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), AFX_NO_SCHEMA, nullptr, nullptr};
static const AFX_CLASSINIT afxClassInit_CObject(&CObject::classCObject);

CRuntimeClass* CObject::GetThisClass()
{
    return &classCObject;
}

CRuntimeClass* CObject::GetRuntimeClass() const
{
    return &classCObject;
}

CObject::~CObject() = default;

void CObject::Serialize(CArchive&) {}

void CObject::AssertValid() const {}

void CObject::Dump(CDumpContext& dc) const
{
    dc << "a " << GetRuntimeClass()->m_lpszClassName << " at " << static_cast<const void*>(this) << "\n";
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

BOOL CObject::IsSerializable() const
{
    return GetRuntimeClass()->IsSerializable();
}

CObject* AfxReadObject(CArchive& ar, const CRuntimeClass* pClass)
{
    return ar.ReadObject(pClass);
}

CObject* AfxDynamicDownCast(const CRuntimeClass* pClass, CObject* pObject)
{
    // The null test comes first because IsKindOf needs an object to ask for its class.
    return pObject != nullptr && pObject->IsKindOf(pClass) ? pObject : nullptr;
}
