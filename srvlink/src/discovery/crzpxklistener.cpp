// The agent listener: answers the agent's calls and tells the wizard's
// event window. Boxes and sent messages go through the user-interface thread.
#include <srvlink2/crzpxklistener.h>

#include <srvlink2/reporter.h>

#include "crzserver_p.h"
#include "discovery_p.h"
#include "srvlinkres.h"

#include <utils/textconv.h>

#include <rzmi/xmlcall.h>
#include <rzmi/xmlresponse.h>

#include <afx/msgbox.h>

#include <xercesc/dom/DOM.hpp>

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace srvlink2 {

using namespace discovery;

namespace {

// The flags of a box the agent asks for: its buttons and its icon, nothing else.
constexpr unsigned kAgentBoxFlags = MB_TYPEMASK | MB_ICONMASK;
constexpr unsigned kStopIcon = 0x10;
constexpr unsigned kInformationIcon = 0x40;
constexpr unsigned long kFileUnreadable = 27;
constexpr size_t kReadChunk = 32768;

IMsgReceiver& DefaultReceiver()
{
    static IMsgReceiver receiver;
    return receiver;
}

// The value text of a call's parameter: the text of its first variable.
CString ParameterText(const CXmlMethod& method, const char* name)
{
    RZmiDOMElement* p = method.GetFirstElementChild("parameter", name);
    if (p == nullptr)
        return CString();
    CXmlParameter parameter(p, method.GetDocument());
    std::unique_ptr<CXmlVariable> v(parameter.GetFirstVariable());
    return v ? v->GetElementValue() : CString();
}

// The content type number inside a content type object parameter.
long ContentTypeOf(const CXmlMethod& method, const char* name)
{
    RZmiDOMElement* p = method.GetFirstElementChild("parameter", name);
    if (p == nullptr)
        return 0;
    CXmlParameter parameter(p, method.GetDocument());
    std::unique_ptr<CXmlVariable> object(parameter.GetFirstVariable());
    if (!object)
        return 0;
    CXmlElement ctor(object->GetFirstElementChild("method", "constructor"), method.GetDocument());
    CXmlElement param(ctor.GetFirstElementChild("parameter"), method.GetDocument());
    CXmlElement primitive(param.GetFirstElementChild("primitive"), method.GetDocument());
    return std::strtol(primitive.GetElementValue(), nullptr, 10);
}

// The canonical form of an existing path; empty when it does not resolve.
std::string Canonical(const char* path)
{
    if (path == nullptr || *path == '\0')
        return std::string();
    char resolved[PATH_MAX];
    if (realpath(path, resolved) == nullptr)
        return std::string();
    return resolved;
}

} // namespace

// --- IMsgReceiver ---

IMsgReceiver::~IMsgReceiver() = default;

bool IMsgReceiver::StartMessage(CString& text, unsigned flags)
{
    // The stop icon itself, not an icon that shares its bit (exclamation 0x30).
    if ((flags & MB_ICONMASK) == MB_ICONSTOP)
        text = "A fatal error has ocurred:\n\n" + text;
    return true;
}

void IMsgReceiver::EndMessage(long&, unsigned) {}

bool IMsgReceiver::StartStatus(CString&, unsigned)
{
    return true;
}

void IMsgReceiver::EndStatus(long&, unsigned) {}

CString IMsgReceiver::GetAgentName() const
{
    return CString();
}

// --- CRZPXKListener ---

CRZPXKListener::CRZPXKListener(const char*) : ICallInterpreter("core", "CRZPXKListener")
{
    m_props.m_bOwner = true;
}

CRZPXKListener::~CRZPXKListener() = default;

CXmlResponse CRZPXKListener::Call(const CXmlCall& call)
{
    // The method element is the first child of the target object element.
    CXmlElement target(call.GetFirstElementChild(), call.GetDocument());
    CXmlMethod method(target.GetFirstElementChild(), call.GetDocument());
    const CString name = method.GetName();
    CXmlResponse response;
    if (name == "sendMessage" || name == "sendStatusMessage") {
        const CString message = ParameterText(method, "message");
        const long flags = std::strtol(ParameterText(method, "flags"), nullptr, 10);
        const long result = name == "sendMessage" ? sendMsg(message, flags) : sendStatusMsg(message, flags);
        response.SetValue(CXmlPrimitive(PT_LONG, CXmlPrimitive::ValueOf(result)));
    } else if (name == "getBOProperties") {
        RZmiDOMElement* props = method.GetFirstElementChild("parameter", "Properties");
        const CString properties = ParameterText(method, "Properties");
        std::unique_ptr<char[]> text(getBOProperties(props ? properties.GetString() : nullptr,
                                                     ParameterText(method, "objectDescription"),
                                                     ParameterText(method, "contentDescription")));
        response.SetValue(CXmlObject("java.lang.String", text.get()));
    } else if (name == "gotBOSpecs") {
        gotBOSpecs(ParameterText(method, "reposFile"));
        response.SetValue(CXmlObject("void"));
    } else if (name == "getFile") {
        unsigned char* bytes = nullptr;
        long length = 0;
        getFile(ParameterText(method, "fileName"), bytes, length);
        std::unique_ptr<unsigned char[]> owned(bytes);
        CXmlPrimitive primitive(PT_BYTE, "");
        if (bytes != nullptr && length > 0)
            primitive.SetAndEncodeElementValue(bytes, static_cast<DWORD>(length));
        CXmlParameter value("value", primitive, TRUE);
        value.SetAttribute("encoding", "base64");
        response.SetValue(value);
    } else if (name == "contentComplete") {
        const long type = ContentTypeOf(method, "contentType");
        const long length = std::strtol(ParameterText(method, "length"), nullptr, 10);
        const long count = std::strtol(ParameterText(method, "count"), nullptr, 10);
        contentComplete(static_cast<_ContentType>(type), length, count);
        response.SetValue(CXmlObject("void"));
    }
    return response;
}

long CRZPXKListener::ShowMessage(const char* message, long flags, bool bStatus)
{
    const unsigned sent = static_cast<unsigned>(flags);
    const bool bNotify = (sent & (kStopIcon | kInformationIcon)) != 0;
    // The agent chooses buttons and icon only; the information icon is not shown.
    const unsigned boxFlags = sent & kAgentBoxFlags & ~kInformationIcon;
    const CString text = message ? message : "";
    return RunOnUiThread([&]() -> LRESULT {
        IMsgReceiver* receiver = m_pReceiver ? m_pReceiver : &DefaultReceiver();
        CString caption;
#if SUITE_EARLIER_GENERATION
        // The earlier generation's captions are fixed texts.
        caption = "Agent \"" + receiver->GetAgentName() + (bStatus ? "\" Status" : "\" Notification");
#else
        caption.Format(SrvlinkLoadString(bStatus ? IDS_AGENT_STATUS_CAPTION : IDS_AGENT_MESSAGE_CAPTION),
                       receiver->GetAgentName().GetString());
#endif
        CString shown = text;
        const bool bShow = bStatus ? receiver->StartStatus(shown, boxFlags) : receiver->StartMessage(shown, boxFlags);
        long result = bShow ? ReportMessage(shown, caption, boxFlags) : 0;
        if (bStatus)
            receiver->EndStatus(result, boxFlags);
        else
            receiver->EndMessage(result, boxFlags);
        if (bNotify && GetReporter().IsWindow(m_hEventWnd))
            GetReporter().SendMessage(m_hEventWnd, WM_PXK_MESSAGE_SHOWN, reinterpret_cast<WPARAM>(text.GetString()),
                                      static_cast<LPARAM>(sent));
        return result;
    });
}

long CRZPXKListener::sendMsg(const char* message, long flags)
{
    return ShowMessage(message, flags, false);
}

long CRZPXKListener::sendStatusMsg(const char* message, long flags)
{
    return ShowMessage(message, flags, true);
}

int CRZPXKListener::ParsePropData(const char* xml)
{
    CString error;
    DOM_Document doc = ParseText(xml ? xml : "", "MemBuf", error);
    if (!doc) {
        ReportParseError(error);
        return 0;
    }
    m_doc = doc;
    m_propRoot = doc->getDocumentElement();
    m_propDoc.SetDOMDocument(&m_doc);
    return 1;
}

char* CRZPXKListener::getBOProperties(const char* properties, const char* objectDescription,
                                      const char* contentDescription)
{
    std::lock_guard<std::mutex> guard(m_propLock);
    m_props.DeleteRecursive();
    m_bPropsRead = 0;
    // Nothing of an earlier call is written back into this call's answer.
    m_doc.reset();
    m_propRoot = nullptr;
    m_propDoc.SetDOMDocument(nullptr);
#if SUITE_EARLIER_GENERATION
    // The earlier generation passes both texts as they are.
    if (properties != nullptr && ParsePropData(properties)) {
#else
    if (properties != nullptr && ParsePropData(NativeToUTF8(properties))) {
#endif
        m_propDoc.Populate(m_propRoot, &m_props);
        m_bPropsRead = 1;
    }
    const CString object = objectDescription ? objectDescription : "";
    const CString content = contentDescription ? contentDescription : "";
    RunOnUiThread([&]() -> LRESULT {
        if (!GetReporter().IsWindow(m_hEventWnd))
            return 0;
        return GetReporter().SendMessage(m_hEventWnd, WM_PXK_PROPERTIES_WANTED,
                                         reinterpret_cast<WPARAM>(object.GetString()),
                                         reinterpret_cast<LPARAM>(content.GetString()));
    });
    CString text;
    if (m_bPropsRead)
#if SUITE_EARLIER_GENERATION
        text = m_propDoc.AddValues(m_propRoot, m_props, "AgentProperties/");
#else
        text = UTF8ToNative(m_propDoc.AddValues(m_propRoot, m_props, "AgentProperties/"));
#endif
    auto* copy = new char[static_cast<size_t>(text.GetLength()) + 1];
    std::memcpy(copy, text.GetString(), static_cast<size_t>(text.GetLength()) + 1);
    return copy;
}

void CRZPXKListener::gotBOSpecs(const char* reposFile)
{
    const CString file = reposFile ? reposFile : "";
    RunOnUiThread([&]() -> LRESULT {
        if (!GetReporter().IsWindow(m_hEventWnd))
            return 0;
        return GetReporter().SendMessage(m_hEventWnd, WM_PXK_SPECS_READY, reinterpret_cast<WPARAM>(file.GetString()),
                                         0);
    });
}

bool CRZPXKListener::AllowFile(const CString& path)
{
    const std::string canonical = Canonical(path);
    if (canonical.empty())
        return false;
    std::lock_guard<std::mutex> guard(m_fileLock);
    m_allowedFiles.insert(canonical);
    return true;
}

void CRZPXKListener::ClearAllowedFiles()
{
    std::lock_guard<std::mutex> guard(m_fileLock);
    m_allowedFiles.clear();
}

bool CRZPXKListener::IsFileAllowed(const char* path, std::string& canonical) const
{
    canonical = Canonical(path);
    if (canonical.empty())
        return false;
    {
        std::lock_guard<std::mutex> guard(m_fileLock);
        if (m_allowedFiles.count(canonical) != 0)
            return true;
    }
    const std::string folder = Canonical(SettingText("FileFolder"));
    if (folder.empty())
        return false;
    const std::string prefix = folder == "/" ? folder : folder + "/";
    return canonical.compare(0, prefix.size(), prefix) == 0;
}

unsigned long CRZPXKListener::getFile(const char* fileName, unsigned char*& pBytes, long& nLength)
{
    pBytes = nullptr;
    nLength = 0;
    std::string canonical;
    if (!IsFileAllowed(fileName, canonical))
        return kFileUnreadable; // refused before anything is opened
    const int fd = ::open(canonical.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return kFileUnreadable;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return kFileUnreadable;
    }
    const auto size = static_cast<size_t>(st.st_size);
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[size > 0 ? size : 1]);
    size_t got = 0;
    bool failed = false;
    while (got < size) {
        const size_t want = std::min(kReadChunk, size - got);
        const ssize_t n = ::read(fd, buffer.get() + got, want);
        if (n < 0) {
            failed = true;
            break;
        }
        if (n == 0)
            break; // the file became shorter
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (failed)
        return kFileUnreadable;
    pBytes = buffer.release();
    nLength = static_cast<long>(got);
    return 0;
}

void CRZPXKListener::contentComplete(_ContentType type, long length, long count)
{
    if (GetReporter().IsWindow(m_hEventWnd))
        GetReporter().PostMessage(m_hEventWnd, WM_PXK_CONTENT_COMPLETE, static_cast<WPARAM>(type),
                                  PxkContentParam(length, count));
}

} // namespace srvlink2
