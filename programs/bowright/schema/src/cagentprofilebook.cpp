#include <bowrightschema/cagentprofilebook.h>

#include "schema_p.h"

#include <bowrightschemares.h>

#include <srvlink2/agentproperty.h>

#include <utils/ztdomdocbase.h>

#include <win/registry.h>

#include <xercesc/dom/DOM.hpp>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace bowright {

namespace {

const char* const kSerialization = "Serialization";

CString XmlAttribute(const CString& strText)
{
    CString out;
    for (int i = 0; i < strText.GetLength(); ++i) {
        const char c = strText[i];
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c; break;
        }
    }
    return out;
}

// The user's configuration folder for the program, made with mode 0700.
CString ConfigFolder()
{
    std::string base;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/')
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
        base = std::string(home) + "/.config";
    else
        return CString();
    std::string folder = base;
    for (const char* part : {"Orrisant", "Bowright"}) {
        folder += std::string("/") + part;
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return CString();
    }
    return CString(folder.c_str());
}

// The XML of the properties' Property elements with their values (hidden
// ones sealed), without the surrounding list element.
CString PropertiesXml(const srvlink2::AgentPropArray& props)
{
    srvlink2::AgentPropArray sealed(props);
    sealed.DoEncoding(0);
    DOM_Document doc = sealed.ToDOMDocument();
    if (!doc)
        return CString();
    srvlink2::CPXKListenerDOM listener;
    listener.SetDOMDocument(&doc);
    DOM_Element root = doc->getDocumentElement();
    CString text = listener.AddValues(root, sealed, "");
    text.Replace("<AgentProperties>", "");
    text.Replace("</AgentProperties>", "");
    text.Replace("<AgentProperties/>", "");
    const int first = text.Find("<Property");
    return first >= 0 ? text.Mid(first) : text;
}

} // namespace

CAgentProfileBook::CAgentProfileBook(const CString& strKey, const CString& strFileName)
    : m_strKey(strKey),
      m_strFileName(strFileName)
{}

CAgentProfileBook::~CAgentProfileBook() = default;

srvlink2::AgentPropArray* CAgentProfileBook::FindProfile(const CString& strName) const
{
    for (const auto& [name, props] : m_profiles)
        if (name == strName)
            return props.get();
    return nullptr;
}

int CAgentProfileBook::StoreProfile(const CString& strName, const srvlink2::AgentPropArray& props)
{
    if (srvlink2::AgentPropArray* found = FindProfile(strName)) {
        *found = props;
        return 1;
    }
    m_profiles.emplace_back(strName, std::make_unique<srvlink2::AgentPropArray>(props));
    return 0;
}

bool CAgentProfileBook::RemoveProfile(const CString& strName)
{
    for (auto it = m_profiles.begin(); it != m_profiles.end(); ++it)
        if (it->first == strName) {
            m_profiles.erase(it);
            return true;
        }
    return false;
}

void CAgentProfileBook::GetProfileNames(CStringArray& names) const
{
    names.RemoveAll();
    for (const auto& profile : m_profiles)
        names.Add(profile.first);
}

CString CAgentProfileBook::GetPath()
{
    const CString key = SchemaString(IDS_PROFILE_REGISTRY_BASE) + m_strKey;
    HKEY hKey = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr) !=
        ERROR_SUCCESS)
        return CString();
    char buf[4096] = {};
    DWORD size = sizeof buf - 1;
    DWORD type = 0;
    CString path;
    if (RegQueryValueExA(hKey, kSerialization, nullptr, &type, reinterpret_cast<LPBYTE>(buf), &size) == ERROR_SUCCESS)
        path = buf;
    if (path.IsEmpty()) {
        const CString folder = ConfigFolder();
        if (!folder.IsEmpty()) {
            path = folder + "/" + m_strFileName;
            RegSetValueExA(hKey, kSerialization, 0, REG_SZ,
                           reinterpret_cast<const BYTE*>(static_cast<const char*>(path)),
                           static_cast<DWORD>(path.GetLength() + 1));
        }
    }
    RegCloseKey(hKey);
    return path;
}

bool CAgentProfileBook::Load()
{
    const CString path = GetPath();
    if (path.IsEmpty())
        return false;
    std::ifstream in(static_cast<const char*>(path), std::ios::binary);
    if (!in)
        return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty())
        return false;
    DOM_Document doc = ZTDOMDocBase::GetDOMDocumentFromBuffer(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                              static_cast<int>(bytes.size()), false);
    if (!doc || doc->getDocumentElement() == nullptr ||
        ZTDOMDocBase::DOMToCString(doc->getDocumentElement()->getTagName()) != "AgentProfiles")
        return false;
    for (xercesc::DOMNode* node = doc->getDocumentElement()->getFirstChild(); node != nullptr;
         node = node->getNextSibling()) {
        if (node->getNodeType() != xercesc::DOMNode::ELEMENT_NODE ||
            ZTDOMDocBase::DOMToCString(node->getNodeName()) != "AgentProfile")
            continue;
        auto* element = static_cast<xercesc::DOMElement*>(node);
        const CString name = ZTDOMDocBase::DOMToCString(element->getAttribute(u"Name"));
        srvlink2::AgentPropArray props;
        props.m_bOwner = true;
        srvlink2::CPXKListenerDOM reader;
        reader.Populate(*element->getElementsByTagName(u"Property"), props, 1);
        props.DoEncoding(1);
        StoreProfile(name, props);
    }
    return true;
}

int CAgentProfileBook::Save()
{
    CString text = "<AgentProfiles Name=\"ProfileBook\">";
    for (const auto& [name, props] : m_profiles)
        text += "<AgentProfile Name=\"" + XmlAttribute(name) + "\">" + PropertiesXml(*props) + "</AgentProfile>";
    text += "</AgentProfiles>";
    const CString path = GetPath();
    if (path.IsEmpty())
        return 2;
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return 3;
    bool ok = ::fchmod(fd, 0600) == 0;
    const char* p = text;
    std::size_t left = static_cast<std::size_t>(text.GetLength());
    while (ok && left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok) {
            p += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    ok = ::close(fd) == 0 && ok;
    if (!ok)
        return 3;
    m_bChanged = false;
    return 0;
}

} // namespace bowright
