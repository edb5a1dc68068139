/*
 * Holds a registry of type names with display texts and interprets type lists such as
 * "String|int". The map finds a type by name while m_order keeps the order of adding; a name must
 * be in both, and the constructor fills them with the built-in types. That order also ranks the
 * types when GetPreferredType has to choose. WriteXml saves the registry and ReadXml merges saved
 * entries back into it.
 */
#include <blockwright/cknowntypes.h>

#include <blockwright/blockwright.h>
#include <blockwright/xmlhelpers.h>
#include "blockwrightres.h"

#include <xercesc/dom/DOM.hpp>

using namespace xercesc;

namespace blockwright {

CKnownType::~CKnownType() = default;

CKnownTypes::CKnownTypes()
{
    // The hash table size has to be set while the map is still empty.
    m_types.InitHashTable(10);
    AddBuiltInTypes();
}

CKnownTypes::~CKnownTypes()
{
    RemoveAll();
}

// The objects are found through the map, so they are deleted before it is emptied. The built-in
// types go as well and are not added again here.
void CKnownTypes::RemoveAll()
{
    for (INT_PTR i = 0; i < m_order.GetSize(); ++i)
        delete FindType(m_order[i]);
    m_types.RemoveAll();
    m_order.RemoveAll();
}

void CKnownTypes::AddBuiltInTypes()
{
    // The order matters: "String" comes first and so is the fallback of GetFirstType, and earlier
    // names win in GetPreferredType.
    static const char* const kBuiltIn[] = {"String",     "int",     "boolean",  "byte",    "char",      "short",
                                           "long",       "float",   "double",   "Boolean", "Character", "Byte",
                                           "Short",      "Integer", "Long",     "Float",   "Double",    "BigInteger",
                                           "BigDecimal", "BusObj",  "BusObj[]", "Object"};
    for (const char* pszName : kBuiltIn)
        AddType(pszName);
}

// Empty pieces are kept: "a||b" gives "a", an empty piece and "b". An empty list gives one empty
// piece, so the result has at least one entry.
void CKnownTypes::SplitTypeList(const CString& strList, CStringArray& pieces)
{
    pieces.RemoveAll();
    int nStart = 0;
    while (true) {
        const int nBar = strList.Find('|', nStart);
        if (nBar < 0) {
            pieces.Add(strList.Mid(nStart));
            return;
        }
        pieces.Add(strList.Mid(nStart, nBar - nStart));
        nStart = nBar + 1;
    }
}

CKnownType* CKnownTypes::FindType(const CString& strName) const
{
    void* pType = nullptr;
    return m_types.Lookup(strName, pType) ? static_cast<CKnownType*>(pType) : nullptr;
}

// Leaves the display text of a known type alone, where AddOrSetDisplay replaces it.
bool CKnownTypes::AddType(const CString& strName)
{
    if (!HasType(strName)) {
        m_types.SetAt(strName, new CKnownType(strName, strName));
        m_order.Add(strName);
    }
    return true;
}

bool CKnownTypes::AddOrSetDisplay(const CString& strName, const CString& strDisplay)
{
    if (CKnownType* pType = FindType(strName)) {
        pType->SetDisplayName(strDisplay);
        return true;
    }
    m_types.SetAt(strName, new CKnownType(strName, strDisplay));
    m_order.Add(strName);
    return true;
}

CString CKnownTypes::GetDisplayName(const CString& strName) const
{
    const CKnownType* pType = FindType(strName);
    return pType ? pType->GetDisplayName() : strName;
}

int CKnownTypes::IndexOf(const CString& strName) const
{
    for (INT_PTR i = 0; i < m_order.GetSize(); ++i) {
        if (m_order[i] == strName)
            return static_cast<int>(i);
    }
    return -1;
}

CString CKnownTypes::GetFirstType() const
{
    return m_order.GetSize() > 0 ? m_order[0] : CString();
}

CString CKnownTypes::GetPreferredType(const CString& strList) const
{
    if (IsAnyType(strList))
        return GetFirstType();
    CStringArray pieces;
    SplitTypeList(strList, pieces);
    // A single name is returned as it stands, even if it is not registered.
    if (pieces.GetSize() == 1)
        return pieces[0];
    // The piece registered earliest wins, wherever it stands in the list: with the built-in order,
    // "int|String" gives "String", index 0 against 1. If no piece is registered, the first known
    // type is returned, although the list does not name it.
    int nBest = -1;
    for (INT_PTR i = 0; i < pieces.GetSize(); ++i) {
        const int nIndex = IndexOf(pieces[i]);
        if (nIndex >= 0 && (nBest < 0 || nIndex < nBest))
            nBest = nIndex;
    }
    return nBest >= 0 ? m_order[nBest] : GetFirstType();
}

void CKnownTypes::GetTypeListDisplay(const CString& strList, CString& strText) const
{
    if (IsAnyType(strList)) {
        strText = LoadResString(IDS_ANY_TYPE);
        return;
    }
    CStringArray pieces;
    SplitTypeList(strList, pieces);
    const CString separator = LoadResString(IDS_TYPE_SEPARATOR);
    strText.Empty();
    for (INT_PTR i = 0; i < pieces.GetSize(); ++i) {
        if (i > 0)
            strText += separator;
        strText += GetDisplayName(pieces[i]);
    }
}

void CKnownTypes::FormatTypeTable(const CString& strList, CString& strText) const
{
    CStringArray pieces;
    if (IsAnyType(strList))
        pieces.Copy(m_order);
    else
        SplitTypeList(strList, pieces);
    strText.Empty();
    for (INT_PTR i = 0; i < pieces.GetSize(); ++i)
        strText.AppendFormat(" %s\t%s\n", GetDisplayName(pieces[i]).GetString(), pieces[i].GetString());
}

void CKnownTypes::WriteXml(DOMDocument* pDoc, DOMElement* pParent) const
{
    if (pDoc == nullptr || pParent == nullptr)
        return;
    for (INT_PTR i = 0; i < m_order.GetSize(); ++i) {
        DOMElement* pType = pDoc->createElement(u"type");
        SetXmlAttr(pType, "name", m_order[i]);
        SetXmlAttr(pType, "display", GetDisplayName(m_order[i]));
        pParent->appendChild(pType);
    }
}

// Entries are added to the present ones or change their display text; no type is removed first.
void CKnownTypes::ReadXml(const DOMDocument* pDoc)
{
    if (pDoc == nullptr)
        return;
    DOMNodeList* pTypes = pDoc->getElementsByTagName(u"type");
    for (XMLSize_t i = 0; i < pTypes->getLength(); ++i) {
        const auto* pType = static_cast<const DOMElement*>(pTypes->item(i));
        AddOrSetDisplay(GetXmlAttr(pType, "name"), GetXmlAttr(pType, "display"));
    }
}

} // namespace blockwright
