// The base of activity objects, the model host and the type rule.
#include <blockwright/activitymodelhost.h>
#include <blockwright/cactivityobject.h>
#include <blockwright/cobjectidregistry.h>

#include "codeunitxml_p.h"

#include <utils/ztdomdocbase.h>

#include <unordered_map>
#include <string>

namespace blockwright {

IMPLEMENT_DYNAMIC(CActivityObject, CObject)

CActivityObject::CActivityObject(const CString& strId, const CString& strOwnerId)
    : m_strId(strId),
      m_strOwnerId(strOwnerId)
{}

CActivityObject::~CActivityObject()
{
    // Only an object flagged as releasing its id gives it back, and an empty id is never passed
    // on.
    if (m_bReleasesId && !m_strId.IsEmpty())
        ReleaseObjectId(m_strId);
}

// Moves the rectangle and keeps its size: left 10, right 110 moved to x 0 becomes left 0, right
// 100.
void CActivityObject::SetPosition(const POINT& point)
{
    const LONG width = m_rect.right - m_rect.left;
    const LONG height = m_rect.bottom - m_rect.top;
    m_rect = RECT{point.x, point.y, point.x + width, point.y + height};
}

// The position is written relative to origin, so left 120 with origin x 100 gives x 20; width and
// height do not depend on it.
void CActivityObject::WriteRect(xercesc::DOMElement* pElement, POINT origin)
{
    const RECT rect = GetRect();
    SetSnpAttr(pElement, "x", static_cast<int>(rect.left - origin.x));
    SetSnpAttr(pElement, "y", static_cast<int>(rect.top - origin.y));
    SetSnpAttr(pElement, "width", static_cast<int>(rect.right - rect.left));
    SetSnpAttr(pElement, "height", static_cast<int>(rect.bottom - rect.top));
}

bool AppendParsedElement(xercesc::DOMDocument* pDoc, xercesc::DOMElement* pParent, const CString& strXml)
{
    XmlUtils xml;
    xercesc::DOMDocument* pParsed = xml.GetDocumentFromStr(strXml);
    if (pParsed == nullptr || pParsed->getDocumentElement() == nullptr)
        return false;
    // The parsed nodes belong to a document that dies with xml on return, so a deep copy made for
    // pDoc is appended. pParent must belong to pDoc as well.
    pParent->appendChild(pDoc->importNode(pParsed->getDocumentElement(), true));
    return true;
}

namespace {

CActivityModelHost* g_pHost = nullptr;

// Keyed by the literal's address: the callers pass string literals.
const XMLCh* Cached(std::unordered_map<const char*, std::u16string>& cache, const char* pszName, const char* pszPrefix)
{
    // A reused buffer would find the entry of its earlier text. Equal literals at different
    // addresses merely get an entry each.
    auto it = cache.find(pszName);
    if (it == cache.end())
        it = cache.emplace(pszName, ZTDOMDocBase::CStringToDOMString(CString(pszPrefix) + pszName)).first;
    // The returned pointer stays good while the cache grows, since unordered_map does not move its
    // elements on a rehash.
    return it->second.c_str();
}

} // namespace

const XMLCh* CodeUnitNs()
{
    static const std::u16string uri = ZTDOMDocBase::CStringToDOMString(CODE_UNIT_NS);
    return uri.c_str();
}

const XMLCh* XName(const char* pszName)
{
    static std::unordered_map<const char*, std::u16string> cache;
    return Cached(cache, pszName, "");
}

const XMLCh* XSnpName(const char* pszLocalName)
{
    // The key lacks the prefix, so a cache shared with XName would mix up "x" and "snp:x".
    static std::unordered_map<const char*, std::u16string> cache;
    return Cached(cache, pszLocalName, "snp:");
}

// The host is not owned here; GetActivityModelHost returns null until one is set.
void SetActivityModelHost(CActivityModelHost* pHost)
{
    g_pHost = pHost;
}

CActivityModelHost* GetActivityModelHost()
{
    return g_pHost;
}

bool IsTypeAllowed(const CString& strDeclared, const CString& strSource)
{
    if (strDeclared == ".*" || strDeclared == strSource)
        return true;
    if (strDeclared.Find('|') < 0)
        return false;
    int nStart = 0;
    const int nLength = strDeclared.GetLength();
    // With "int|long" and source "long", the first pass compares "int", the second starts at 4,
    // finds no bar and compares up to 8, which matches. Parts are compared literally, so ".*" is a
    // wildcard only when it is the whole declaration. The bound includes nLength so that an empty
    // part after a final bar is compared too.
    while (nStart <= nLength) {
        int nBar = strDeclared.Find('|', nStart);
        if (nBar < 0)
            nBar = nLength;
        if (strDeclared.Mid(nStart, nBar - nStart) == strSource)
            return true;
        nStart = nBar + 1;
    }
    return false;
}

} // namespace blockwright
