// The user message catalogue and its XML form, the Messages section.
#include <utils/usermsg.h>
#include <utils/ztdomdocbase.h>

#include "ztxmltext_p.h"

#include <win/locale.h>

#include <xercesc/dom/DOM.hpp>

#include <cstdio>
#include <cstdlib>

using namespace xercesc;

CUserMsg::CUserMsg() = default;

CUserMsg::CUserMsg(int nKey, const CString& strBody, const CString& strComment)
    : m_nKey(nKey),
      m_strBody(strBody),
      m_strComment(strComment)
{}

CUserMsg::CUserMsg(const CUserMsg& other)
    : CObject(),
      m_nKey(other.m_nKey),
      m_strBody(other.m_strBody),
      m_strComment(other.m_strComment)
{}

CUserMsg& CUserMsg::operator=(const CUserMsg& other)
{
    if (this != &other)
        Set(other.m_nKey, other.m_strBody, other.m_strComment);
    return *this;
}

CUserMsg::~CUserMsg() = default;

void CUserMsg::Set(int nKey, const CString& strBody, const CString& strComment)
{
    m_nKey = nKey;
    m_strBody = strBody;
    m_strComment = strComment;
}

void CUserMsg::DebugDump() const
{
#ifdef _DEBUG
    std::fprintf(stderr, "CUserMsg %d: %s (%s)\n", m_nKey, m_strBody.GetString(), m_strComment.GetString());
#endif
}

CUserMsgs::CUserMsgs() : m_strLocale(GetSystemLocale()) {}

CUserMsgs::~CUserMsgs() = default;

void CUserMsgs::DebugDump() const
{
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        const CUserMsg copy(GetAt(i));
        copy.DebugDump();
    }
}

CString CUserMsgs::GetSystemLocale()
{
    // The default stays unless both queries succeed, so language and country are never mixed from
    // two sources; "de" and "DE" give "de_DE".
    CString strLocale("en_US");
    char szLanguage[16] = {};
    char szCountry[16] = {};
    if (GetLocaleInfoA(LOCALE_SYSTEM_DEFAULT, LOCALE_SISO639LANGNAME, szLanguage, sizeof szLanguage) > 0 &&
        GetLocaleInfoA(LOCALE_SYSTEM_DEFAULT, LOCALE_SISO3166CTRYNAME, szCountry, sizeof szCountry) > 0)
        strLocale = CString(szLanguage) + "_" + szCountry;
    return strLocale;
}

DOM_Element ZTDOMDocBase::SetMessages(DOM_Element holder, const CUserMsgs& msgs)
{
    DOMElement* pMessages = LocateElement(holder, "Messages", true);
    if (pMessages == nullptr)
        return nullptr;
    // The section is rebuilt from scratch, so messages from an earlier call do not pile up beside
    // the new ones.
    RemoveAllChildren(pMessages);
    AddElement(pMessages, "CommonMessages", msgs.GetCommonComment().GetString());
    DOMElement* pSpecific = AddElement(pMessages, "SpecificMessages");
    SetAttribute(pSpecific, "locale", msgs.GetMsgLocale().GetString());
    // Msg elements follow the order of the catalogue, and GetMessages adds them in document order,
    // so the order survives writing and reading.
    for (INT_PTR i = 0; i < msgs.GetSize(); ++i) {
        const CUserMsg& msg = msgs.GetAt(i);
        DOMElement* pMsg = AddElement(pSpecific, "Msg");
        SetAttribute(pMsg, "msg_key", msg.GetMsgKey());
        AddElement(pMsg, "MsgBody", msg.GetMsgBody().GetString());
        AddElement(pMsg, "MsgExpl", msg.GetMsgComment().GetString());
    }
    return pMessages;
}

// Replaces the list in msgs. The common comment is set before the specific messages are looked up,
// so without a SpecificMessages element the list ends up empty and the locale keeps its previous
// value.
void ZTDOMDocBase::GetMessages(DOM_Element holder, CUserMsgs& msgs)
{
    msgs.RemoveAll();
    msgs.SetCommonComment(GetElementValueString(LocateElement(holder, "Messages/CommonMessages", true)));
    DOMElement* pSpecific = LocateElement(holder, "Messages/SpecificMessages", true);
    if (pSpecific == nullptr)
        return;
    msgs.SetMsgLocale(GetAttribString(pSpecific, "locale"));
    for (DOMNode* p = pSpecific->getFirstChild(); p != nullptr; p = p->getNextSibling()) {
        // Whitespace between elements shows up as text nodes; skipping whatever is not an element
        // also makes the cast below valid. Element names are not compared, so each child element
        // gives a message.
        if (p->getNodeType() != DOMNode::ELEMENT_NODE)
            continue;
        auto* pMsg = static_cast<DOMElement*>(p);
        // A msg_key that does not begin with a number is read as 0, since atoi reports no error.
        CUserMsg msg(std::atoi(GetAttribString(pMsg, "msg_key")),
                     GetElementValueString(LocateElement(pMsg, "MsgBody", true)),
                     GetElementValueString(LocateElement(pMsg, "MsgExpl", true)));
        msgs.Add(msg);
    }
}
