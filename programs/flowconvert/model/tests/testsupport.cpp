// The journaling server diagram and the helpers of the model's tests.
#include "testsupport_p.h"

#include <utils/resmodule.h>

#include <sstream>

namespace flowconverttest {
namespace {

// Names the library that holds the model's message texts. ModelString loads from it by number, so
// the tests read the same strings as the users.
constexpr CResModule kModelResources("FlowconvertModelRes.dll");

std::string Text(const CString& str)
{
    return str.GetString();
}

} // namespace

// The call is journaled before the result is chosen, so a test that sets m_bClearFails still sees
// that the clearing was attempted.
bool CJournalDiagram::ClearDiagram()
{
    m_journal.push_back("clear");
    return !m_bClearFails;
}

// Accepts whatever it is given: neither the kind nor a repeated ID is checked, so such mistakes
// show only in the journal. Kind 2 with ID 7 is written as "node 2 7".
bool CJournalDiagram::AddNode(long nKind, long nUID)
{
    m_journal.push_back("node " + std::to_string(nKind) + " " + std::to_string(nUID));
    return true;
}

bool CJournalDiagram::AddLink(long nKind, long nUID, long nFromUID, long nToUID)
{
    m_journal.push_back("link " + std::to_string(nKind) + " " + std::to_string(nUID) + " " + std::to_string(nFromUID) +
                        "->" + std::to_string(nToUID));
    return true;
}

// Texts stand in brackets so that an empty one shows as "[]" and line breaks or blanks at the
// edges stay visible.
bool CJournalDiagram::SetNodeLabelDesc(long nUID, const CString& strLabel, const CString& strDescription)
{
    m_journal.push_back("nodetext " + std::to_string(nUID) + " [" + Text(strLabel) + "] [" + Text(strDescription) +
                        "]");
    return true;
}

bool CJournalDiagram::SetLinkLabelDesc(long nUID, const CString& strLabel, const CString& strDescription)
{
    m_journal.push_back("linktext " + std::to_string(nUID) + " [" + Text(strLabel) + "] [" + Text(strDescription) +
                        "]");
    return true;
}

bool CJournalDiagram::SetNodeAction(long nUID, const CString& strCode)
{
    m_journal.push_back("action " + std::to_string(nUID) + " [" + Text(strCode) + "]");
    return true;
}

// Variable and business object are written without brackets, so an empty one shows only as a
// doubled space.
bool CJournalDiagram::SetNodeIterator(long nUID, const CString& strVariable, const CString& strBusObj, int nType)
{
    m_journal.push_back("iterator " + std::to_string(nUID) + " " + Text(strVariable) + " " + Text(strBusObj) + " " +
                        std::to_string(nType));
    return true;
}

bool CJournalDiagram::SetNodeServiceCall(long nUID, const CString& strRegBusObj, const CString& strRegVerb,
                                         const CString& strCmpBusObj, const CString& strCmpVerb,
                                         const CString& strRegRef, const CString& strCmpRef)
{
    m_journal.push_back("call " + std::to_string(nUID) + " " + Text(strRegBusObj) + "." + Text(strRegVerb) + " " +
                        Text(strCmpBusObj) + "." + Text(strCmpVerb) + " " + Text(strRegRef) + " " + Text(strCmpRef));
    return true;
}

bool CJournalDiagram::SetLinkTransition(long nUID, bool bTransition, const CString& strText)
{
    m_journal.push_back("transition " + std::to_string(nUID) + " " + (bTransition ? "1" : "0") + " [" + Text(strText) +
                        "]");
    return true;
}

bool CJournalDiagram::AddSubdiagram(long nUID, const CString& strName)
{
    m_journal.push_back("subdiagram " + std::to_string(nUID) + " " + Text(strName));
    return true;
}

// Returns nothing, so the journal line is the only sign of the call.
void CJournalDiagram::RemoveSubdiagram(long nUID)
{
    m_journal.push_back("remove subdiagram " + std::to_string(nUID));
}

bool CJournalDiagram::SetSubdiagramLabel(long nUID, const CString& strLabel)
{
    m_journal.push_back("subdiagram label " + std::to_string(nUID) + " [" + Text(strLabel) + "]");
    return true;
}

// Returns its own std::string, so callers may pass ModelString(...).c_str() straight to snprintf:
// the temporary lives until that statement ends.
std::string ModelString(unsigned int nID)
{
    return kModelResources.LoadString(nID).GetString();
}

// FLOWCONVERT_FIXTURES has to be defined by the build as a string literal without a trailing
// slash.
std::string FixturePath(const char* pszName)
{
    return std::string(FLOWCONVERT_FIXTURES) + "/" + pszName;
}

void ReadText(flowconvert::CScnEditModel& model, const std::string& text)
{
    std::istringstream in(text);
    model.ReadText(in);
}

} // namespace flowconverttest
