/*
 * Keeps a list of named global variables, each with a type text and a kind, simple or business
 * object. The array owns its entries, and AddVar keeps names unique by changing an existing entry
 * instead of adding a second. Searches go through Find from the front, and pointers handed out by
 * GetAt or Lookup end when the entry is deleted or the list is emptied.
 */
#include <blockwright/cglobalvariables.h>

namespace blockwright {

CGlobalVariables::CGlobalVariables() = default;

CGlobalVariables::~CGlobalVariables()
{
    RemoveAll();
}

int CGlobalVariables::Find(const CString& strName) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (m_vars[i]->m_strName == strName)
            return i;
    }
    return -1;
}

CGlobalVariables::CGlobalVar* CGlobalVariables::GetAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    return m_vars[nIndex];
}

// A miss needs no test here: Find returns -1 and GetAt turns that into null.
CGlobalVariables::CGlobalVar* CGlobalVariables::Lookup(const CString& strName) const
{
    return GetAt(Find(strName));
}

void CGlobalVariables::AddVar(const CString& strName, const CString& strType, int nKind)
{
    if (CGlobalVar* pVar = Lookup(strName)) {
        // Adding a known name again keeps its index but may switch its kind: a simple variable
        // added again as a business object is no longer found by GetSimpleVarType.
        pVar->m_strType = strType;
        pVar->m_nKind = nKind;
        return;
    }
    auto* pVar = new CGlobalVar;
    pVar->m_strName = strName;
    pVar->m_strType = strType;
    pVar->m_nKind = nKind;
    m_vars.Add(pVar);
}

void CGlobalVariables::AddSimpleVar(const CString& strName, const CString& strType)
{
    AddVar(strName, strType, KIND_SIMPLE);
}

void CGlobalVariables::AddBusObjVar(const CString& strName, const CString& strType)
{
    AddVar(strName, strType, KIND_BUSOBJ);
}

// A variable of the other kind counts as not found, and strType is left untouched on false.
bool CGlobalVariables::GetVarType(const CString& strName, int nKind, CString& strType) const
{
    const CGlobalVar* pVar = Lookup(strName);
    if (pVar == nullptr || pVar->m_nKind != nKind)
        return false;
    strType = pVar->m_strType;
    return true;
}

bool CGlobalVariables::GetSimpleVarType(const CString& strName, CString& strType) const
{
    return GetVarType(strName, KIND_SIMPLE, strType);
}

bool CGlobalVariables::GetBusObjVarType(const CString& strName, CString& strType) const
{
    return GetVarType(strName, KIND_BUSOBJ, strType);
}

bool CGlobalVariables::Delete(const CString& strName)
{
    const int nIndex = Find(strName);
    if (nIndex < 0)
        return false;
    CGlobalVar* pVar = m_vars[nIndex];
    m_vars.RemoveAt(nIndex);
    delete pVar;
    return true;
}

bool CGlobalVariables::RemoveAll()
{
    for (int i = 0; i < GetCount(); ++i)
        delete m_vars[i];
    m_vars.RemoveAll();
    m_vars.FreeExtra();
    return true;
}

} // namespace blockwright
