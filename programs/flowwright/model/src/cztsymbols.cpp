// The symbol kinds other than the decision.
#include <flowwrightmodel/cztsymbols.h>

#include "flowwrightmodel_p.h"

#include <flowwrightmodel/cdiagramcolors.h>
#include <flowwrightmodel/cflowwrightmodel.h>
#include <flowwrightmodel/cztlinks.h>

#include <afx/carchive.h>
#include <afx/cexception.h>
#include <diagramkit/odmodel.h>

namespace flowwright {
namespace {

// The three colour bytes are equal, so the value is the same grey in RGB and in BGR order.
constexpr DWORD kGrey = 0x7F7F7F;

// Kinds from which a link may come, separated by blanks and spelled as the type names in the
// s_info tables below; a name changed there must be changed here too. kEndSources is the flow list
// without Start.
const char* const kFlowSources = "Start Action SubDiagram Iterator Decision Join Split";
const char* const kEndSources = "Action SubDiagram Iterator Decision Join Split";
const char* const kBreakSources = " Action SubDiagram Iterator Decision Join Split";

void WriteVersion(CArchive& ar)
{
    ar << kKindVersion;
}

// The number is not used, but the word must still be taken from the archive, or the fields after
// it would be read one word too early.
void SkipVersion(CArchive& ar)
{
    DWORD nVersion = 0;
    ar >> nVersion; // not checked
}

// Reads a class level's fields; an archive error ends the reading quietly.
template <class F> void ReadQuietly(F&& read)
{
    try {
        read();
    } catch (CException* pException) {
        // MFC exceptions are thrown by pointer, and Delete releases the object. Exceptions of
        // other types are not caught here and pass on to the caller.
        pException->Delete();
    }
}

// The version word alone (storing and reading).
void SerializeVersionOnly(CArchive& ar)
{
    // A class without fields still stores its version word. The words are read back by position,
    // so leaving one out on either side would shift whatever follows.
    if (ar.IsStoring())
        WriteVersion(ar);
    else
        ReadQuietly([&] { SkipVersion(ar); });
}

// Ports above the centre take links from the sources, below they lead on.
void SetupAboveBelow(CZTSymbol& symbol, const char* pszSources)
{
    // Y grows downwards, so a smaller y lies higher. With the centre at 100, a port at 80 becomes
    // an input that accepts pszSources and one at 120 becomes an output. A port exactly at 100 is
    // given no attributes here.
    const int nCenterY = ShapeCenter(symbol).y;
    for (int i = 0; i < symbol.GetPortCount(); ++i) {
        CODPortComponent* pPort = symbol.GetPort(i);
        const int y = pPort->GetCenter().y;
        if (y < nCenterY)
            CZTSymbol::SetPortAttributes(pPort, true, false, pszSources);
        else if (y > nCenterY)
            CZTSymbol::SetPortAttributes(pPort, false, false, CString());
    }
}

// One index selects both the line and the fill colour, which is enough for kinds painted evenly.
void PaintIndex(CZTSymbol& symbol, int nIndex)
{
    const CDiagramColors& colors = ModelColors();
    CZTSymbol::PaintShape(&symbol, colors.GetLineColor(nIndex), colors.GetFillColor(nIndex));
}

// Walks the drawing as PaintShape does, handing every shape to the callback.
template <class F> void ForEachShape(CODComponent* pComp, F&& fn)
{
    // Unlike PaintShape this does not leave out ports, labels or nested symbols, so the callback
    // must pick the shapes it wants. pComp must not be null.
    for (int i = 0; i < pComp->GetChildCount(); ++i) {
        CODComponent* pChild = pComp->GetChild(i);
        const CString strType = GetComponentTypeName(pChild);
        if (strType == "Group" || strType == "Component")
            ForEachShape(pChild, fn);
        else
            fn(pChild);
    }
}

void AppendField(CString& strText, int nWidth, const char* pszName, const CString& strValue)
{
    strText.AppendFormat("%*s : %s\n", nWidth, pszName, strValue.GetString());
}

} // namespace

// The second argument names the direct base class. The success and failure ends name CZTSymEnd,
// not CZTSymbol, in line with the chain their Serialize methods follow.
IMPLEMENT_SERIAL(CZTSymStart, CZTSymbol, 3 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CZTSymEnd, CZTSymbol, 3 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CZTSymEndSuccess, CZTSymEnd, 3 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CZTSymEndFailure, CZTSymEnd, 3 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CZTSymBreak, CZTSymbol, 3 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CZTSymAction, CZTSymbol, 3 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CZTSymIterator, CZTSymbol, 3 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CZTSymServiceCall, CZTSymbol, 3 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CZTSymSubdiagram, CZTSymbol, 3 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CZTSymSplit, CZTSymbol, 3 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CZTSymJoin, CZTSymbol, 3 | VERSIONABLE_SCHEMA)

const ComponentInfo CZTSymStart::s_info = {kKindStart, "Start", 139, -26};
// A plain CZTSymEnd carries the same values as CZTSymEndFailure and so reports itself as a failure
// end.
const ComponentInfo CZTSymEnd::s_info = {kKindEndFailure, "EndFailure", 141, 26};
const ComponentInfo CZTSymEndSuccess::s_info = {kKindEndSuccess, "EndSuccess", 140, 26};
const ComponentInfo CZTSymEndFailure::s_info = {kKindEndFailure, "EndFailure", 141, 26};
const ComponentInfo CZTSymBreak::s_info = {kKindBreak, "Break", 197, 26};
const ComponentInfo CZTSymAction::s_info = {kKindAction, "Action", 130, 1};
const ComponentInfo CZTSymServiceCall::s_info = {kKindServiceCall, "ServiceCall", 143, 25};
const ComponentInfo CZTSymJoin::s_info = {kKindJoin, "Join", 206, 20};
const ComponentInfo CZTSymSubdiagram::s_info = {kKindSubDiagram, "SubDiagram", 144, 0};
const ComponentInfo CZTSymIterator::s_info = {kKindIterator, "Iterator", 142, 0};
const ComponentInfo CZTSymSplit::s_info = {kKindSplit, "Split", 205, -20};

// Start

void CZTSymStart::SetupPorts()
{
    // The start only leads on, so its port is an output and has no accepted sources. A drawing
    // without ports is left alone.
    if (GetPortCount() > 0)
        SetPortAttributes(GetPort(0), false, false, CString());
}

void CZTSymStart::ApplyColors()
{
    PaintIndex(*this, kColorStart);
}

void CZTSymStart::Serialize(CArchive& ar)
{
    CZTSymbol::Serialize(ar);
    SerializeVersionOnly(ar);
}

// Ends

void CZTSymEnd::SetupPorts()
{
    // An end only takes links. Start is not in its source list.
    if (GetPortCount() > 0)
        SetPortAttributes(GetPort(0), true, false, kEndSources);
}

void CZTSymEnd::Serialize(CArchive& ar)
{
    CZTSymbol::Serialize(ar);
    SerializeVersionOnly(ar);
}

void CZTSymEndSuccess::ApplyColors()
{
    const CDiagramColors& colors = ModelColors();
    const DWORD line = colors.GetLineColor(kColorEndSuccess);
    // PaintShape gives the inner ellipse the ordinary fill as well, so its own fill must be set
    // afterwards. A drawing without "Ellipse2" keeps the even painting.
    PaintShape(this, line, colors.GetFillColor(kColorEndSuccess));
    if (CODComponent* pInner = FindChild("Ellipse2"))
        pInner->SetFillColor(line);
}

void CZTSymEndSuccess::Serialize(CArchive& ar)
{
    // Goes through CZTSymEnd, which stores a version word of its own. The record thus ends with
    // three such words in a row: symbol, end and this class.
    CZTSymEnd::Serialize(ar);
    SerializeVersionOnly(ar);
}

void CZTSymEndFailure::ApplyColors()
{
    PaintIndex(*this, kColorEndFailure);
}

void CZTSymEndFailure::Serialize(CArchive& ar)
{
    CZTSymEnd::Serialize(ar);
    SerializeVersionOnly(ar);
}

// Break

void CZTSymBreak::SetupPorts()
{
    if (GetPortCount() > 0)
        SetPortAttributes(GetPort(0), true, false, kBreakSources);
}

void CZTSymBreak::ApplyColors()
{
    const CDiagramColors& colors = ModelColors();
    const DWORD line = colors.GetLineColor(kColorBreak);
    PaintShape(this, line, colors.GetFillColor(kColorBreak));
    // A second pass over the groups directly below the symbol. The first pass has already entered
    // them with the outer fill, so the inner fill has to come later.
    for (int i = 0; i < GetChildCount(); ++i)
        if (GetComponentTypeName(GetChild(i)) == "Group")
            PaintShape(GetChild(i), line, colors.GetBreakInnerFillColor());
}

void CZTSymBreak::Serialize(CArchive& ar)
{
    CZTSymbol::Serialize(ar);
    SerializeVersionOnly(ar);
}

// Action

void CZTSymAction::SetupPorts()
{
    // Ports up to 5 units from the centre line count as lying at its height and become service
    // ports. With the centre at 100, y 94 is a flow input, 95 to 105 are service ports and 106 is
    // a flow output. The service port is an output; its partner is the input port of a service
    // call.
    const int nCenterY = ShapeCenter(*this).y;
    for (int i = 0; i < GetPortCount(); ++i) {
        CODPortComponent* pPort = GetPort(i);
        const int y = pPort->GetCenter().y;
        if (y < nCenterY - 5)
            SetPortAttributes(pPort, true, false, kFlowSources);
        else if (y > nCenterY + 5)
            SetPortAttributes(pPort, false, false, CString());
        else
            SetPortAttributes(pPort, false, true, CString());
    }
}

void CZTSymAction::ApplyColors()
{
    PaintIndex(*this, kColorAction);
}

void CZTSymAction::DumpText(CString& strText)
{
    CZTSymbol::DumpText(strText);
    // The code starts on a line of its own under the heading. The closing line break is added only
    // for non-empty code, so an empty fragment leaves no blank line.
    strText.AppendFormat("%*s :\n%s%s", 15, "CODE FRAGMENT", m_strCodeFragment.GetString(),
                         m_strCodeFragment.IsEmpty() ? "" : "\n");
}

bool CZTSymAction::FindNext(FindReplaceParams& params, int nFieldAfterDescription)
{
    // The base may return false and yet have moved the search on to the code fragment. The field
    // test below then continues in the same call instead of ending the search early.
    if (CZTSymbol::FindNext(params, kSearchCodeFragment))
        return true;
    if (GetSearchField() == kSearchCodeFragment)
        return FindInText(m_strCodeFragment, params, nFieldAfterDescription, true);
    return false;
}

void CZTSymAction::Serialize(CArchive& ar)
{
    CZTSymbol::Serialize(ar);
    if (ar.IsStoring()) {
        WriteVersion(ar);
        ar << static_cast<LONG>(m_nFragmentKind) << m_strCodeFragment;
        return;
    }
    ReadQuietly([&] {
        SkipVersion(ar);
        // Read through a LONG because that is the width stored, independent of the member's own
        // type. If the read throws, the member keeps its value.
        LONG nKind = 0;
        ar >> nKind;
        m_nFragmentKind = nKind;
        ar >> m_strCodeFragment;
    });
}

// Iterator

void CZTSymIterator::SetupPorts()
{
    SetupAboveBelow(*this, kFlowSources);
}

void CZTSymIterator::ApplyColors()
{
    PaintIndex(*this, kColorIterator);
}

bool CZTSymIterator::FindNext(FindReplaceParams& params, int nFieldAfterDescription)
{
    if (CZTSymbol::FindNext(params, kSearchIteratorVariable))
        return true;
    // The chain after the variable depends on the type; its end passes on the caller's field.
    struct Step {
        int nField;
        CString* pText;
        int nNext;
    };
    // A loop goes from the variable to start, condition and increment; an attribute or business
    // object type goes from the variable to the object. For another type the variable is the last
    // field, and the caller's field follows at once.
    const int nAfterVariable = m_nType == kTypeAttribute ? kSearchAttributeObject
                               : m_nType == kTypeBusObj  ? kSearchBusObjObject
                               : m_nType == kTypeLoop    ? kSearchLoopStart
                                                         : nFieldAfterDescription;
    // The entries stand in search order, because the loop below passes over them once. When a text
    // has no further hit and the search moves to nNext, the matching entry comes later in the
    // table and is tried in the same call. The two object entries search the same string under
    // different field numbers.
    const Step steps[] = {
        {kSearchIteratorVariable, &m_strIteratorVariable, nAfterVariable},
        {kSearchAttributeObject, &m_strObject, nFieldAfterDescription},
        {kSearchBusObjObject, &m_strObject, nFieldAfterDescription},
        {kSearchLoopStart, &m_strStart, kSearchLoopCondition},
        {kSearchLoopCondition, &m_strCondition, kSearchLoopIncrement},
        {kSearchLoopIncrement, &m_strIncrement, nFieldAfterDescription},
    };
    for (const Step& step : steps)
        if (GetSearchField() == step.nField && FindInText(*step.pText, params, step.nNext, true))
            return true;
    return false;
}

void CZTSymIterator::Serialize(CArchive& ar)
{
    CZTSymbol::Serialize(ar);
    if (ar.IsStoring()) {
        WriteVersion(ar);
        // The texts of every type are stored, whichever type is set, so the record has one fixed
        // layout. The reading below must keep the same order.
        ar << static_cast<LONG>(m_nType) << m_strIteratorVariable << m_strObject << m_strStart << m_strCondition
           << m_strIncrement;
        return;
    }
    ReadQuietly([&] {
        SkipVersion(ar);
        LONG nType = 0;
        ar >> nType;
        m_nType = nType;
        ar >> m_strIteratorVariable >> m_strObject >> m_strStart >> m_strCondition >> m_strIncrement;
    });
}

// Service call

void CZTSymServiceCall::SetupPorts()
{
    // The single service input: it accepts only an action as source and so fits the service port
    // that an action has at its centre height.
    if (GetPortCount() > 0)
        SetPortAttributes(GetPort(0), true, true, "Action");
}

// A service call is a child of its service link, so the link is found as the parent. The result is
// null while the call is not inside one, and the callers here test for that.
CZTLink* CZTSymServiceCall::GetServiceLink() const
{
    return dynamic_cast<CZTLinkService*>(GetParent());
}

// The two bars are filled with the line colour after PaintShape, which would otherwise overwrite
// them. They are found by name at whatever group depth they lie.
void CZTSymServiceCall::Paint(DWORD lineColor)
{
    const DWORD fill = ModelColors().GetFillColor(kColorServiceCall);
    PaintShape(this, lineColor, fill);
    ForEachShape(this, [&](CODComponent* pShape) {
        const CString strName = GetKitComponentName(pShape);
        if (strName == "BarLeft" || strName == "BarRight")
            pShape->SetFillColor(lineColor);
    });
}

void CZTSymServiceCall::ApplyColors()
{
    const CDiagramColors& colors = ModelColors();
    DWORD line = colors.GetLineColor(kColorServiceCall);
    CZTLink* pLink = GetServiceLink();
    // Shown as disconnected only when the link still ends at this call but has lost its source. A
    // call without a service link keeps the normal line colour.
    if (pLink != nullptr && pLink->GetSourceSymbol() == nullptr && pLink->GetTargetSymbol() == this)
        line = colors.GetDisconnectedLinkColor();
    Paint(line);
}

// Paints the disconnected look without testing the link; the next ApplyColors works out the proper
// colour again.
void CZTSymServiceCall::ShowDisconnected()
{
    Paint(ModelColors().GetDisconnectedLinkColor());
}

CString CZTSymServiceCall::GetLinkLabel() const
{
    CZTLink* pLink = GetServiceLink();
    return pLink != nullptr ? pLink->GetLabel() : CString();
}

// The label belongs to the link and is not kept in the symbol. Without a service link the new text
// is dropped, and GetLinkLabel gives an empty string.
void CZTSymServiceCall::SetLinkLabel(const CString& strLabel)
{
    if (CZTLink* pLink = GetServiceLink())
        pLink->SetLabelAndRefresh(strLabel);
}

void CZTSymServiceCall::UpdateLinkArrows()
{
    CZTLink* pLink = GetServiceLink();
    if (pLink == nullptr)
        return;
    // Fills in an arrow only where there is none, so an end that already has another arrow style
    // keeps it.
    auto ensure = [pLink](CODLinkComponent::End end) {
        if (pLink->GetArrow(end) == CODLinkComponent::arrowNone)
            pLink->SetArrow(end, CODLinkComponent::arrowFilled);
    };
    // A synchronous call has arrows at both ends, an outbound one only at the head and an inbound
    // one only at the tail. Going from outbound to synchronous therefore adds a tail arrow and
    // leaves the head as it is. An unknown kind changes no arrow.
    switch (m_nCallKind) {
    case kCallSync:
        ensure(CODLinkComponent::tail);
        ensure(CODLinkComponent::head);
        break;
    case kCallOutbound:
        pLink->SetArrow(CODLinkComponent::tail, CODLinkComponent::arrowNone);
        ensure(CODLinkComponent::head);
        break;
    case kCallInbound:
        ensure(CODLinkComponent::tail);
        pLink->SetArrow(CODLinkComponent::head, CODLinkComponent::arrowNone);
        break;
    default: break;
    }
    RedrawComponent(pLink);
}

void CZTSymServiceCall::DumpText(CString& strText)
{
    CZTSymbol::DumpText(strText);
    // The width of 30 is that of the longest name, COMPENSATING BUSINESS OBJ VERB. REGULAR
    // BUSINESS OBJ has 20 characters and gets 10 leading spaces, so the colons line up.
    AppendField(strText, 30, "REGULAR BUSINESS OBJ", m_strRegBusObj);
    AppendField(strText, 30, "REGULAR BUSINESS OBJ VERB", m_strRegVerb);
    AppendField(strText, 30, "REGULAR BUSINESS OBJ REF", m_strRegPort);
    AppendField(strText, 30, "COMPENSATING BUSINESS OBJ", m_strCmpBusObj);
    AppendField(strText, 30, "COMPENSATING BUSINESS OBJ VERB", m_strCmpVerb);
    AppendField(strText, 30, "COMPENSATING BUSINESS OBJ REF", m_strCmpPort);
}

// The chain runs from the description to the regular business object, then the compensating one,
// then the caller's field. Verbs and ports are not searched.
bool CZTSymServiceCall::FindNext(FindReplaceParams& params, int nFieldAfterDescription)
{
    if (CZTSymbol::FindNext(params, kSearchRegularBusObj))
        return true;
    if (GetSearchField() == kSearchRegularBusObj && FindInText(m_strRegBusObj, params, kSearchCompensatingBusObj, true))
        return true;
    if (GetSearchField() == kSearchCompensatingBusObj &&
        FindInText(m_strCmpBusObj, params, nFieldAfterDescription, true))
        return true;
    return false;
}

void CZTSymServiceCall::Serialize(CArchive& ar)
{
    CZTSymbol::Serialize(ar);
    if (ar.IsStoring()) {
        WriteVersion(ar);
        // The reading below depends on this order. Call kind and time-out type are stored as LONG,
        // and the pair list comes last because its length varies.
        ar << m_strRegBusObj << m_strRegVerb << m_strRegPort << m_strCmpBusObj << m_strCmpVerb << m_strCmpPort
           << static_cast<LONG>(m_nCallKind) << static_cast<LONG>(m_nWaitTimeOutType) << m_strWaitTimeOut;
        WritePairList(ar, m_correlation);
        return;
    }
    ReadQuietly([&] {
        SkipVersion(ar);
        ar >> m_strRegBusObj >> m_strRegVerb >> m_strRegPort >> m_strCmpBusObj >> m_strCmpVerb >> m_strCmpPort;
        LONG nKind = 0;
        ar >> nKind;
        m_nCallKind = nKind;
        LONG nType = 0;
        ar >> nType;
        m_nWaitTimeOutType = nType;
        ar >> m_strWaitTimeOut;
        // A pair count above the limit throws here. ReadQuietly ends the reading, and the fields
        // read before this point keep their new values.
        ReadPairList(ar, m_correlation);
    });
}

// Sub-diagram

void CZTSymSubdiagram::SetupPorts()
{
    SetupAboveBelow(*this, kFlowSources);
}

void CZTSymSubdiagram::ApplyColors()
{
    PaintIndex(*this, kColorSubDiagram);
    // Set after PaintIndex, which also paints this rectangle. The grey is fixed and does not
    // follow the diagram colours.
    if (CODComponent* pMark = FindChild("Rectangle2"))
        pMark->SetFillColor(kGrey);
}

void CZTSymSubdiagram::Serialize(CArchive& ar)
{
    CZTSymbol::Serialize(ar);
    SerializeVersionOnly(ar);
}

// Split and join

void CZTSymSplit::SetupPorts()
{
    SetupAboveBelow(*this, kFlowSources);
}

void CZTSymSplit::ApplyColors()
{
    PaintIndex(*this, kColorSplit);
}

// The base is not called, so a search finds nothing in a split, not even in its description.
bool CZTSymSplit::FindNext(FindReplaceParams& /*params*/, int /*nFieldAfterDescription*/)
{
    return false;
}

void CZTSymSplit::Serialize(CArchive& ar)
{
    CZTSymbol::Serialize(ar);
    SerializeVersionOnly(ar);
}

void CZTSymJoin::SetupPorts()
{
    // Unlike a split, a join does not list Start among its sources.
    SetupAboveBelow(*this, kEndSources);
}

void CZTSymJoin::ApplyColors()
{
    PaintIndex(*this, kColorJoin);
}

// As with the split, the base search is left out altogether.
bool CZTSymJoin::FindNext(FindReplaceParams& /*params*/, int /*nFieldAfterDescription*/)
{
    return false;
}

void CZTSymJoin::Serialize(CArchive& ar)
{
    CZTSymbol::Serialize(ar);
    SerializeVersionOnly(ar);
}

} // namespace flowwright
