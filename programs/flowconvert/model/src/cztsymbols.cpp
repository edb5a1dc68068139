// The converter's node kinds.
#include <flowconvertmodel/cztsymbols.h>

#include "flowconvertmodelres.h"

#include <flowconvertmodel/iscndocument.h>

#include <afx/carchive.h>

namespace flowconvert {

// Defines the node kinds by a table entry each and by the data some of them add. An action has
// code, a service call two sets of business object fields, and an iterator a type, an object and a
// variable. Their overrides call CZTSymbol first and then add their own part, so the common data
// leads in the diagram, the dump, the search and the archive.
IMPLEMENT_SERIAL(CZTSymStart, CZTSymbol, 3 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CZTSymEnd, CZTSymbol, 3 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CZTSymEndSuccess, CZTSymEnd, 3 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CZTSymEndFailure, CZTSymEnd, 3 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CZTSymAction, CZTSymbol, 3 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CZTSymServiceCall, CZTSymbol, 3 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CZTSymSubdiagram, CZTSymbol, 3 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CZTSymIterator, CZTSymbol, 3 | VERSIONABLE_SCHEMA)

const ComponentInfo CZTSymStart::s_info{kKindStart, "Start", IDR_SHAPE_START, -26};
// The plain end has the same values as the failure end below.
const ComponentInfo CZTSymEnd::s_info{kKindEndFailure, "EndFailure", IDR_SHAPE_END_FAILURE, 26};
const ComponentInfo CZTSymEndSuccess::s_info{kKindEndSuccess, "EndSuccess", IDR_SHAPE_END_SUCCESS, 26};
const ComponentInfo CZTSymEndFailure::s_info{kKindEndFailure, "EndFailure", IDR_SHAPE_END_FAILURE, 26};
const ComponentInfo CZTSymAction::s_info{kKindAction, "Action", IDR_SHAPE_ACTION, 1};
const ComponentInfo CZTSymServiceCall::s_info{kKindServiceCall, "ServiceCall", IDR_SHAPE_SERVICE_CALL, 25};
const ComponentInfo CZTSymSubdiagram::s_info{kKindSubDiagram, "SubDiagram", IDR_SHAPE_SUBDIAGRAM, 0};
const ComponentInfo CZTSymIterator::s_info{kKindIterator, "Iterator", IDR_SHAPE_ITERATOR, 0};

namespace {

// Right-aligns the name in nWidth columns so that the colons line up; a longer name is not cut.
void AppendField(CString& strText, int nWidth, const char* pszName, const CString& strValue)
{
    strText.AppendFormat("%*s : %s\n", nWidth, pszName, strValue.GetString());
}

} // namespace

// A diagram without a parent, marked by -1, shows its name alone, such as "Main". One with a
// parent adds its label: "Main::Loop".
void CZTSymStart::ApplyDiagramLabel()
{
    IScnDocument* pDocument = GetDocument();
    IScnServerDiagram* pDiagram = pDocument != nullptr ? pDocument->GetServerDiagram() : nullptr;
    if (pDiagram == nullptr)
        return;
    CString strLabel = pDiagram->GetName();
    if (pDiagram->GetParentUID() != -1)
        strLabel += "::" + pDiagram->GetLabel();
    SetLabel(strLabel);
}

void CZTSymStart::Serialize(CArchive& ar)
{
    CZTSymbol::Serialize(ar);
    SerializeSchemaWord(ar);
}

// Adds a schema word but no data; the word must stay, as it is part of the archive's layout.
void CZTSymEnd::Serialize(CArchive& ar)
{
    CZTSymbol::Serialize(ar);
    SerializeSchemaWord(ar);
}

void CZTSymAction::RegisterInDiagram()
{
    CZTSymbol::RegisterInDiagram();
    if (IScnServerDiagram* pDiagram = ServerDiagram())
        pDiagram->SetNodeAction(GetUID(), m_strCode);
}

void CZTSymAction::DumpText(CString& strText)
{
    CZTSymbol::DumpText(strText);
    strText.AppendFormat("%*s :\n%s", 15, "CODE FRAGMENT", m_strCode.GetString());
    // The closing line break is added only when there is code, so an empty fragment leaves just
    // the heading line.
    if (!m_strCode.IsEmpty())
        strText += "\n";
}

// The base is told to go on to the code after its own texts. The field test keeps the code from
// being searched before its turn.
bool CZTSymAction::FindNext(FindReplaceParams& params, int)
{
    if (CZTSymbol::FindNext(params, kSearchCode))
        return true;
    return GetSearchField() == kSearchCode && FindInText(m_strCode, params, kSearchNone, true);
}

void CZTSymAction::Serialize(CArchive& ar)
{
    CZTSymbol::Serialize(ar);
    SerializeSchemaWord(ar);
    if (ar.IsStoring())
        ar << m_strCode;
    else
        ar >> m_strCode;
}

void CZTSymServiceCall::RegisterInDiagram()
{
    CZTSymbol::RegisterInDiagram();
    // The two references go last here, unlike in the dump and the archive. All six are strings, so
    // the compiler would not notice a swap.
    if (IScnServerDiagram* pDiagram = ServerDiagram())
        pDiagram->SetNodeServiceCall(GetUID(), m_strRegBusObj, m_strRegVerb, m_strCmpBusObj, m_strCmpVerb, m_strRegRef,
                                     m_strCmpRef);
}

void CZTSymServiceCall::DumpText(CString& strText)
{
    CZTSymbol::DumpText(strText);
    // The width of 30 is the length of the longest name, "COMPENSATING BUSINESS OBJ VERB".
    AppendField(strText, 30, "REGULAR BUSINESS OBJ", m_strRegBusObj);
    AppendField(strText, 30, "REGULAR BUSINESS OBJ VERB", m_strRegVerb);
    AppendField(strText, 30, "REGULAR BUSINESS OBJ REF", m_strRegRef);
    AppendField(strText, 30, "COMPENSATING BUSINESS OBJ", m_strCmpBusObj);
    AppendField(strText, 30, "COMPENSATING BUSINESS OBJ VERB", m_strCmpVerb);
    AppendField(strText, 30, "COMPENSATING BUSINESS OBJ REF", m_strCmpRef);
}

// Goes from the regular to the compensating business object, each search naming the field that
// follows. Verbs and references are not searched.
bool CZTSymServiceCall::FindNext(FindReplaceParams& params, int)
{
    if (CZTSymbol::FindNext(params, kSearchRegBusObj))
        return true;
    if (GetSearchField() == kSearchRegBusObj && FindInText(m_strRegBusObj, params, kSearchCmpBusObj, true))
        return true;
    return GetSearchField() == kSearchCmpBusObj && FindInText(m_strCmpBusObj, params, kSearchNone, true);
}

// The six strings carry no names in the archive, so both branches must keep the same order.
void CZTSymServiceCall::Serialize(CArchive& ar)
{
    CZTSymbol::Serialize(ar);
    SerializeSchemaWord(ar);
    if (ar.IsStoring())
        ar << m_strRegBusObj << m_strRegVerb << m_strRegRef << m_strCmpBusObj << m_strCmpVerb << m_strCmpRef;
    else
        ar >> m_strRegBusObj >> m_strRegVerb >> m_strRegRef >> m_strCmpBusObj >> m_strCmpVerb >> m_strCmpRef;
}

void CZTSymSubdiagram::Serialize(CArchive& ar)
{
    CZTSymbol::Serialize(ar);
    SerializeSchemaWord(ar);
}

void CZTSymIterator::RegisterInDiagram()
{
    CZTSymbol::RegisterInDiagram();
    // The variable comes before the business object here, while the archive has them the other way
    // round.
    if (IScnServerDiagram* pDiagram = ServerDiagram())
        pDiagram->SetNodeIterator(GetUID(), m_strVariable, m_strBusObj, m_nType);
}

void CZTSymIterator::DumpText(CString& strText)
{
    CZTSymbol::DumpText(strText);
    AppendField(strText, 15, "ITERATOR TYPE", m_nType == kAttribute ? "Attribute" : "Object");
    AppendField(strText, 15, "VARIBALE", m_strVariable);
    AppendField(strText, 15, "BUSINESS OBJ", m_strBusObj);
}

// Searches the business object and then the variable; the second test works in the same call once
// the first search has moved the field on.
bool CZTSymIterator::FindNext(FindReplaceParams& params, int)
{
    if (CZTSymbol::FindNext(params, kSearchBusObj))
        return true;
    if (GetSearchField() == kSearchBusObj && FindInText(m_strBusObj, params, kSearchVariable, true))
        return true;
    return GetSearchField() == kSearchVariable && FindInText(m_strVariable, params, kSearchNone, true);
}

void CZTSymIterator::Serialize(CArchive& ar)
{
    CZTSymbol::Serialize(ar);
    SerializeSchemaWord(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_nType) << m_strBusObj << m_strVariable;
        return;
    }
    // The type passes through a LONG both ways, so its width in the archive does not depend on the
    // member's type.
    LONG nType = 0;
    ar >> nType >> m_strBusObj >> m_strVariable;
    m_nType = nType;
}

} // namespace flowconvert
