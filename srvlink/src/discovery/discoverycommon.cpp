// Shared pieces of the discovery client: settings, documents, parse errors
// and the hop to the user-interface thread.
#include "discovery_p.h"

#include <srvlink2/reporter.h>

#include "crzserver_p.h"
#include "srvlinkres.h"

#include <utils/ztxmlparser.h>

#include <afx/msgbox.h>
#include <win/registry.h>

#include <xercesc/dom/DOM.hpp>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>

using namespace xercesc;

namespace srvlink2::discovery {

namespace {

bool QueryValue(const char* pszName, DWORD& type, std::string& data)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    char buffer[1024] = {};
    DWORD size = sizeof buffer - 1;
    const bool ok =
        RegQueryValueExA(key, pszName, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    if (ok)
        data.assign(buffer, size);
    return ok;
}

} // namespace

CString SettingText(const char* pszName)
{
    DWORD type = 0;
    std::string data;
    if (!QueryValue(pszName, type, data) || type != REG_SZ)
        return CString();
    return CString(data.c_str());
}

DWORD SettingNumber(const char* pszName)
{
    DWORD type = 0;
    std::string data;
    if (!QueryValue(pszName, type, data) || type != REG_DWORD || data.size() < sizeof(DWORD))
        return 0;
    DWORD value = 0;
    std::memcpy(&value, data.data(), sizeof value);
    return value;
}

DOM_Document NewDocument(const char* pszRoot)
{
    ZTXmlPlatform::HoldForProcess();
    DOMImplementation* pImpl = DOMImplementationRegistry::getDOMImplementation(u"Core");
    const DOMString strRoot = ZTDOMDocBase::CStringToDOMString(pszRoot);
    return DOM_Document(ZTXmlHoldDocument(pImpl->createDocument(nullptr, strRoot.c_str(), nullptr)));
}

DOM_Document ParseText(const CString& strUtf8, const char* pszBufferId, CString& strError)
{
    ZTXmlParser::Settings settings;
    settings.bValidate = false; // the agents' documents have no grammar
    settings.bNamespaces = true;
    ZTXmlParser parser(settings);
    std::string error;
    ZTXmlDocument doc = parser.ParseBuffer(strUtf8.str(), pszBufferId, &error);
    if (!doc || doc->getDocumentElement() == nullptr) {
        strError = CString(error.c_str());
        return DOM_Document();
    }
    return DOM_Document(std::move(doc));
}

void ReportParseError(const CString& strError)
{
    CString strText;
    strText.Format(SrvlinkLoadString(IDS_AGENT_XML_ERROR), strError.GetString());
    RunOnUiThread([&] { return static_cast<LRESULT>(ReportMessage(strText, MB_OK | MB_ICONSTOP)); });
}

LRESULT RunOnUiThread(const std::function<LRESULT()>& fn)
{
    Reporter& windows = GetReporter();
    if (windows.IsWindowThread())
        return fn();
    struct Delivery {
        std::mutex mutex;
        std::condition_variable changed;
        bool done = false;
        LRESULT result = 0;
    };
    auto delivery = std::make_shared<Delivery>();
    // The function runs while this thread waits for it, so what it refers
    // to on this thread's stack is still there.
    windows.PostToWindowThread([delivery, &fn] {
        const LRESULT result = fn();
        std::lock_guard<std::mutex> lock(delivery->mutex);
        delivery->result = result;
        delivery->done = true;
        delivery->changed.notify_all();
    });
    std::unique_lock<std::mutex> lock(delivery->mutex);
    delivery->changed.wait(lock, [&] { return delivery->done; });
    return delivery->result;
}

CString Attr(DOM_Element element, const char* pszName)
{
    if (element == nullptr)
        return CString();
    const DOMString name = ZTDOMDocBase::CStringToDOMString(pszName);
    return ZTDOMDocBase::DOMToCString(element->getAttribute(name.c_str()));
}

bool HasAttr(DOM_Element element, const char* pszName)
{
    if (element == nullptr)
        return false;
    const DOMString name = ZTDOMDocBase::CStringToDOMString(pszName);
    return element->getAttributeNode(name.c_str()) != nullptr;
}

void SetAttr(DOM_Element element, const char* pszName, const CString& strValue)
{
    const DOMString name = ZTDOMDocBase::CStringToDOMString(pszName);
    const DOMString value = ZTDOMDocBase::CStringToDOMString(strValue);
    element->setAttribute(name.c_str(), value.c_str());
}

CString ElementText(DOM_Element element)
{
    if (element == nullptr)
        return CString();
    for (DOMNode* p = element->getFirstChild(); p != nullptr; p = p->getNextSibling())
        if (p->getNodeType() == DOMNode::TEXT_NODE)
            return ZTDOMDocBase::Unix2Win(ZTDOMDocBase::DOMToCString(p->getNodeValue()));
    return CString();
}

namespace {

bool TagIs(DOMNode* node, const char* pszTag)
{
    if (node->getNodeType() != DOMNode::ELEMENT_NODE)
        return false;
    return pszTag == nullptr || ZTDOMDocBase::DOMToCString(node->getNodeName()) == pszTag;
}

} // namespace

void ChildElements(DOM_Node node, const char* pszTag, CArray<DOM_Element, DOM_Element>& out)
{
    if (node == nullptr)
        return;
    for (DOMNode* p = node->getFirstChild(); p != nullptr; p = p->getNextSibling())
        if (TagIs(p, pszTag))
            out.Add(static_cast<DOMElement*>(p));
}

void DescendantElements(DOM_Node node, const char* pszTag, CArray<DOM_Element, DOM_Element>& out)
{
    if (node == nullptr)
        return;
    // Pre-order walk without recursion, so a deep document cannot exhaust the stack.
    DOMNode* p = node->getFirstChild();
    while (p != nullptr) {
        if (TagIs(p, pszTag))
            out.Add(static_cast<DOMElement*>(p));
        if (p->getFirstChild() != nullptr) {
            p = p->getFirstChild();
            continue;
        }
        while (p != nullptr && p != node && p->getNextSibling() == nullptr)
            p = p->getParentNode();
        if (p == nullptr || p == node)
            break;
        p = p->getNextSibling();
    }
}

DOM_Element FirstDescendant(DOM_Node node, const char* pszTag)
{
    CArray<DOM_Element, DOM_Element> found;
    DescendantElements(node, pszTag, found);
    return found.IsEmpty() ? nullptr : found[0];
}

} // namespace srvlink2::discovery
