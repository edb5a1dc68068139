// The converter's link kinds.
#include <flowconvertmodel/cztlinks.h>

#include <flowconvertmodel/cztsymbol.h>
#include <flowconvertmodel/iscndocument.h>

#include <afx/carchive.h>

namespace flowconvert {

// Adds to the base link what the two kinds need: a transition carries a condition or an exception
// through registering, dumping, searching and storing, while a service link differs by its line
// style and its type name.
IMPLEMENT_SERIAL(CZTLinkTransition, CZTLink, 3 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CZTLinkService, CZTLink, 3 | VERSIONABLE_SCHEMA)

const ComponentInfo CZTLinkTransition::s_info{kKindLinkTransition, "LinkTransition", 0, 0};
// CZTLink::AcceptConnection compares this type name to match service links with service ports, so
// the two texts must agree.
const ComponentInfo CZTLinkService::s_info{kKindLinkService, "LinkService", 0, 0};

// The base adds the link first; the condition is then attached to it by the same id.
void CZTLinkTransition::RegisterInDiagram()
{
    CZTLink::RegisterInDiagram();
    if (IScnServerDiagram* pDiagram = ServerDiagram())
        pDiagram->SetLinkTransition(GetUID(), m_bTransition, m_strCondition);
}

void CZTLinkTransition::DumpText(CString& strText)
{
    CZTLink::DumpText(strText);
    strText.AppendFormat("%*s : %s\n%*s : %s\n", 15, "LINK TYPE", m_bTransition ? "Transition" : "Exception", 15,
                         m_bTransition ? "GUARD CONDITION" : "EXCEPTION", m_strCondition.GetString());
}

// The base gets the field to go on with after its own texts. The condition is searched only once
// the search has reached that field.
bool CZTLinkTransition::FindNext(FindReplaceParams& params, int)
{
    // An exception's search ends after the description.
    if (CZTLink::FindNext(params, m_bTransition ? kSearchCondition : kSearchNone))
        return true;
    return m_bTransition && GetSearchField() == kSearchCondition &&
           FindInText(m_strCondition, params, kSearchNone, true);
}

void CZTLinkTransition::Serialize(CArchive& ar)
{
    CZTLink::Serialize(ar);
    SerializeSchemaWord(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_bTransition ? 1 : 0) << m_strCondition;
        return;
    }
    LONG nTransition = 0;
    ar >> nTransition >> m_strCondition;
    // The flag is stored as a LONG of 1 or 0, and any non-zero value reads as a transition.
    m_bTransition = nTransition != 0;
}

bool CZTLinkService::InitLink()
{
    if (!CZTLink::InitLink())
        return false;
    // Set after the base has loaded the defaults, so they cannot replace it.
    SetValue(OD_PROP_LINE_STYLE, 2);
    return true;
}

void CZTLinkService::Serialize(CArchive& ar)
{
    CZTLink::Serialize(ar);
    SerializeSchemaWord(ar);
}

} // namespace flowconvert
