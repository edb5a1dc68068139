#include <blockwright/ccompilemessages.h>

#include <blockwright/blockwright.h>
#include <blockwright/xmlhelpers.h>
#include <blockwright/xmlutils.h>

#include "blockwrightres.h"

#include <xercesc/dom/DOM.hpp>

#include <cstdlib>
#include <memory>

using namespace xercesc;

namespace blockwright {

CCompileMsg::CCompileMsg(_EMsgType eMsgType, _EFoundAt eFoundAt, const CString& strMessage, bool bInternal,
                         const CString& strLabel, int nRelLineNum, int nAbsLineNum, int nUniqID)
    : m_eMsgType(eMsgType),
      m_eFoundAt(eFoundAt),
      m_strMessage(strMessage),
      m_strLabel(strLabel),
      m_nRelLineNum(nRelLineNum),
      m_nAbsLineNum(nAbsLineNum),
      m_nUniqID(nUniqID),
      m_bInternal(bInternal)
{}

CString CCompileMsg::FormatMessage(const CCompileMsg& msg)
{
    CString line;
    if (msg.m_nRelLineNum == -1) {
        line.Format(LoadResString(IDS_COMPILE_INTERNAL_ERROR), msg.m_strMessage.GetString());
        return line;
    }
    UINT nWord = 0;
    switch (msg.m_eMsgType) {
    case MSG_ERROR: nWord = IDS_COMPILE_ERROR; break;
    case MSG_WARNING: nWord = IDS_COMPILE_WARNING; break;
    case MSG_INFO: nWord = IDS_COMPILE_INFO; break;
    default: break;
    }
    if (nWord != 0) {
        line.Format(LoadResString(IDS_COMPILE_LINE), LoadResString(nWord).GetString(), msg.m_strLabel.GetString(),
                    msg.m_nRelLineNum, msg.m_strMessage.GetString());
    } else {
        line.Format(LoadResString(IDS_COMPILE_MESSAGE_LINE), msg.m_strLabel.GetString(), msg.m_nRelLineNum,
                    msg.m_strMessage.GetString());
    }
    return line;
}

CCompileMessages::CCompileMessages(const CString& strName, bool bSuccess) : m_strName(strName), m_bSuccess(bSuccess) {}

CCompileMessages::~CCompileMessages() = default;

bool CCompileMessages::GetCompileMessages(const CString& strXml, CCompileMessages** ppList)
{
    *ppList = nullptr;
    if (strXml.IsEmpty())
        return false;
    XmlUtils xml;
    const DOMDocument* pDoc = xml.GetDocumentFromStr(strXml);
    const DOMElement* pRoot = pDoc ? pDoc->getDocumentElement() : nullptr;
    if (pRoot == nullptr)
        return false;

    auto* pList = new CCompileMessages(GetXmlAttr(pRoot, "name"), GetXmlAttr(pRoot, "success") == "true");
    *ppList = pList;

    DOMNodeList* pMessages = pRoot->getElementsByTagName(u"message");
    for (XMLSize_t i = 0; i < pMessages->getLength(); ++i) {
        const auto* pElement = static_cast<const DOMElement*>(pMessages->item(i));
        CCompileMsg msg;
        const CString type = GetXmlAttr(pElement, "msgType");
        if (type == "error")
            msg.m_eMsgType = CCompileMsg::MSG_ERROR;
        else if (type == "warning")
            msg.m_eMsgType = CCompileMsg::MSG_WARNING;
        else if (type == "info")
            msg.m_eMsgType = CCompileMsg::MSG_INFO;
        const CString found = GetXmlAttr(pElement, "found");
        if (found == "JavaGeneration")
            msg.m_eFoundAt = CCompileMsg::FOUND_JAVA_GENERATION;
        else if (found == "JavaCompile")
            msg.m_eFoundAt = CCompileMsg::FOUND_JAVA_COMPILE;
        msg.m_strMessage = GetXmlChildText(pElement);
        if (HasXmlAttr(pElement, "absoluteLineNum"))
            msg.m_nAbsLineNum = std::atoi(GetXmlAttr(pElement, "absoluteLineNum"));
        if (HasXmlAttr(pElement, "relativeLineNum"))
            msg.m_nRelLineNum = std::atoi(GetXmlAttr(pElement, "relativeLineNum"));
        if (HasXmlAttr(pElement, "label"))
            msg.m_strLabel = GetXmlAttr(pElement, "label");
        if (HasXmlAttr(pElement, "UniqID"))
            msg.m_nUniqID = std::atoi(GetXmlAttr(pElement, "UniqID"));
        if (HasXmlAttr(pElement, "internal"))
            msg.m_bInternal = GetXmlAttr(pElement, "internal") == "true";
        pList->m_messages.Add(msg);
    }
    return pList->m_bSuccess;
}

bool CCompileMessages::GetCompileMessages(const CString& strXml, CStringArray& lines, bool bJavaErrorsOnly,
                                          bool bAddSummary)
{
    lines.RemoveAll();
    if (strXml.IsEmpty())
        return false;
    CCompileMessages* pRaw = nullptr;
    GetCompileMessages(strXml, &pRaw);
    const std::unique_ptr<CCompileMessages> pList(pRaw);
    if (!pList)
        return false;
    for (INT_PTR i = 0; i < pList->m_messages.GetSize(); ++i) {
        const CCompileMsg& msg = pList->m_messages[i];
        if (bJavaErrorsOnly && !msg.IsError() && msg.GetFoundAt() == CCompileMsg::FOUND_JAVA_COMPILE)
            continue;
        lines.Add(CCompileMsg::FormatMessage(msg));
    }
    if (bAddSummary)
        lines.Add(LoadResString(pList->m_bSuccess ? IDS_COMPILE_SUCCESS : IDS_COMPILE_FAILED));
    return pList->m_bSuccess;
}

} // namespace blockwright
