// The XML form of the open map: ways in and out of Utils' map document and
// the order in which the model is read and written.
#include <mapwrightdoc/cztmapdocument.h>
#include <mapwrightdoc/cgatheredboxes.h>
#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/cmapwrighthost.h>
#include <mapwrightdoc/cmiscutils.h>
#include <mapwrightdoc/czthbxserver.h>

#include <blockwright/cmapoputils.h>
#include <utils/busobj.h>
#include <utils/mapproperties.h>
#include <utils/operation.h>
#include <utils/textconv.h>
#include <utils/usermsg.h>
#include <utils/ztxmlparser.h>

#include "mapwrightdocres.h"

#include <afx/msgbox.h>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/SAXParseException.hpp>

#include <exception>
#include <fstream>
#include <iterator>
#include <string>

namespace mapwright {

namespace {

// The line where the file stops being well-formed XML (the parser's first
// fatal error: a file damaged or cut short); 0 when it is well-formed.
int FirstBrokenLine(const CString& strPath)
{
    class FirstFatal : public xercesc::ErrorHandler {
    public:
        void warning(const xercesc::SAXParseException&) override {}
        void error(const xercesc::SAXParseException&) override {}
        void fatalError(const xercesc::SAXParseException& e) override
        {
            if (m_nLine == 0)
                m_nLine = static_cast<int>(e.getLineNumber());
        }
        void resetErrors() override {}
        int m_nLine = 0;
    } first;
    std::ifstream in(strPath.GetString(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.eof() && in.fail())
        return 0;
    ZTXmlParser parser(ZTXmlParser::Settings{});
    parser.SetErrorHandler(&first);
    xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(), strPath.GetString(),
                                      false);
    try {
        parser.Parse(source);
    } catch (const xercesc::SAXParseException& e) {
        if (first.m_nLine == 0)
            first.m_nLine = static_cast<int>(e.getLineNumber());
    } catch (...) {}
    return first.m_nLine;
}

} // namespace

CZTMapDocument::CZTMapDocument() = default;

CZTMapDocument::~CZTMapDocument() = default;

bool CZTMapDocument::LoadFromFile(const CString& strPath)
{
    // The checks and the parse each say what they find in a box of their
    // own; a file that fails is told in one box, with the first reason.
    CGatheredBoxes reasons;
    // Parsed aside: a file that fails leaves the held document as it was.
    CZTMapDOM loaded;
    const bool bReadable = ZTDOMDocBase::PreDocumentOpen(strPath, CString());
    if (bReadable && loaded.SetDOMDocumentFromFile(strPath, true)) {
        reasons.ShowKept();
        m_dom.SetDOMDocument(&loaded.GetDocument());
        return true;
    }
    reasons.End();
    // A file that is not well-formed is told as damaged, at its line: the
    // parser's own words name the characters it expected, which says
    // nothing to a person.
    CString strReason = reasons.GetFirst();
    if (const int nLine = bReadable ? FirstBrokenLine(strPath) : 0; nLine > 0) {
        strReason = CMiscUtils::LoadResString(IDS_MAP_FILE_DAMAGED);
        strReason.Replace("%1", std::to_string(nLine).c_str());
    }
    CString strText = CMiscUtils::LoadResString(IDS_MAP_FILE_NOT_OPENED);
    strText.Replace("%1", strPath);
    strText.Replace("%2", strReason);
    strText.TrimRight("\n");
    CMapwrightHost* pHost = GetMapwrightHost();
    CMiscUtils::MessageBoxText(pHost != nullptr ? pHost->GetMainWnd() : nullptr, strText, MB_OK | MB_ICONEXCLAMATION);
    return false;
}

bool CZTMapDocument::LoadNativeMap(const CString& strMapName)
{
    CZTHBXServer& server = CMapwrightDoc::GetServer();
    bool bOld = false;
    if (!server.IsOldNativeMap(strMapName, bOld) || bOld)
        return false;
    CString strText;
    if (!server.LoadNativeMapXml(strMapName, strText))
        return false;
    const CString strUtf8 = NativeToUTF8(strText);
    CZTMapDOM loaded;
    if (!loaded.SetDOMDocumentFromBuffer(reinterpret_cast<const unsigned char*>(strUtf8.GetString()),
                                         strUtf8.GetLength(), true))
        return false;
    m_dom.SetDOMDocument(&loaded.GetDocument());
    return true;
}

bool CZTMapDocument::SaveToFile(const CString& strPath)
{
    if (!m_dom.SaveToFile(strPath, true))
        return false;
    // Read back with validation: the error handler reports what it finds;
    // the copy itself is not kept and does not change the answer.
    ZTDOMDocBase::GetDOMDocumentFromFile(strPath, true);
    return true;
}

bool CZTMapDocument::ReadModel(CMapProperties& properties, CBusObjs& busObjs, COperations& operations,
                               CUserMsgs& messages)
{
    // A document that holds nothing, or whose root is not a map, has no model.
    const DOM_Document& doc = m_dom.GetDocument();
    if (!doc || doc->getDocumentElement() == nullptr)
        return false;
    if (ZTDOMDocBase::DOMToCString(doc->getDocumentElement()->getTagName()) != "NativeMap")
        return false;
    try {
        m_dom.GetMapProperties(&properties);
        m_dom.GetGUIBusObjs(&busObjs);
        m_dom.GetGUIOperations(&operations);
        m_dom.GetMessages(messages);
    } catch (const std::exception&) {
        return false;
    } catch (...) {
        return false;
    }
    return true;
}

void CZTMapDocument::WriteModel(const CMapProperties& properties, const CBusObjs& busObjs, COperations* pOperations,
                                const CUserMsgs& messages, bool bRegenerate)
{
    m_dom.SetMapProperties(&properties);
    if (bRegenerate) {
        if (pOperations != nullptr) {
            pOperations->SortByExecOrder();
            for (INT_PTR i = 0; i < pOperations->GetSize(); ++i) {
                COperationBase* pOperation = pOperations->GetAt(i);
                if (pOperation != nullptr && pOperation->m_bAutoUpgrade) {
                    CString strCode;
                    if (blockwright::CMapOpUtils::SerializeMapOperationCode(pOperation, strCode))
                        pOperation->m_strReferencedCode = strCode;
                }
            }
        }
        COperations none;
        m_dom.GenerateServerDiagram(&properties, &busObjs, pOperations != nullptr ? pOperations : &none);
    }
    COperations none;
    m_dom.SetGUIBusObjs(&busObjs);
    m_dom.SetGUIOperations(pOperations != nullptr ? pOperations : &none);
    m_dom.SetMessages(messages);
}

void CZTMapDocument::CreateNew(const CString& strMapName)
{
    CMapProperties properties;
    properties.m_strName = strMapName;
    properties.m_strVersion = "2.0.0";
    CBusObjs busObjs;
    COperations operations;
    CUserMsgs messages;
    m_dom.CreateNewDocument(strMapName);
    WriteModel(properties, busObjs, &operations, messages, true);
}

bool CZTMapDocument::PeekFile(const CString& strPath, CString& strMapName, CString& strFormatVersion)
{
    // A glance only: whoever goes on to open the file says why it fails.
    const CGatheredBoxes quiet;
    CZTMapDOM dom;
    if (!dom.SetDOMDocumentFromFile(strPath, false))
        return false;
    strMapName = dom.GetMapName();
    strFormatVersion = dom.GetMapFormatVersion();
    return true;
}

} // namespace mapwright
