// The agent listener: the call interpreter that answers a discovery agent's
// calls back into the tool (messages, a business object's properties, files,
// notices of delivered definitions and content) and turns them into window
// messages to the generation wizard's event window. IMsgReceiver lets the
// wizard shape the message boxes.
#pragma once

#include <srvlink2/agentproperty.h>
#include <srvlink2/srvlink2_export.h>

#include <rzmi/callinterpreter.h>

#include <afx/cstring.h>
#include <win/winuser.h>
#include <win/wintypes.h>

#include <mutex>
#include <set>
#include <string>

namespace srvlink2 {

// The kinds of content an agent delivers.
enum _ContentType {
    CT_BUSINESS_OBJECT = 0, // "BusinessObject"
    CT_BINARY_FILE = 1,     // "BinaryFile"
};

// Window messages to the event window.
inline constexpr UINT WM_PXK_PROPERTIES_WANTED = WM_USER + 400; // sent: object description, content description
inline constexpr UINT WM_PXK_SPECS_READY = WM_USER + 403;       // sent: repository file text, 0
inline constexpr UINT WM_PXK_CONTENT_COMPLETE = WM_USER + 411;  // posted: content type, PxkContentParam
inline constexpr UINT WM_PXK_MESSAGE_SHOWN = WM_USER + 412;     // sent: message text, flags as the agent sent them

// The content-complete lParam: the length in the low 32 bits and the count
// in the high 32 bits, each kept whole (negative values count as 0).
inline LPARAM PxkContentParam(long nLength, long nCount)
{
    auto clamp = [](long n) { return static_cast<unsigned long long>(n < 0 ? 0 : n > 0xFFFFFFFFL ? 0xFFFFFFFFL : n); };
    return static_cast<LPARAM>(clamp(nCount) << 32 | clamp(nLength));
}
inline unsigned long PxkContentLength(LPARAM lParam)
{
    return static_cast<unsigned long>(static_cast<unsigned long long>(lParam) & 0xFFFFFFFFu);
}
inline unsigned long PxkContentCount(LPARAM lParam)
{
    return static_cast<unsigned long>(static_cast<unsigned long long>(lParam) >> 32);
}

// How the wizard shapes the listener's message boxes. Called on the
// user-interface thread.
class SRVLINK2_EXPORT IMsgReceiver {
public:
    virtual ~IMsgReceiver();
    // Puts the fatal-error heading before a text with the stop icon; true shows the box.
    virtual bool StartMessage(CString& text, unsigned flags);
    virtual void EndMessage(long& result, unsigned flags);
    virtual bool StartStatus(CString& text, unsigned flags);
    virtual void EndStatus(long& result, unsigned flags);
    virtual CString GetAgentName() const;
};

class SRVLINK2_EXPORT CRZPXKListener : public ICallInterpreter {
public:
    // The argument is not used.
    explicit CRZPXKListener(const char* pszUnused = nullptr);
    ~CRZPXKListener() override;

    // Dispatches one of the agent's calls on its method name; an unknown
    // method gets an empty reply. Runs on the listener server's connection threads.
    CXmlResponse Call(const CXmlCall& call) override;

    long sendMsg(const char* message, long flags);
    long sendStatusMsg(const char* message, long flags);
    // The properties document with the wizard's values (delete[] it); an
    // empty text when the agent's document was missing or did not parse.
    char* getBOProperties(const char* properties, const char* objectDescription, const char* contentDescription);
    void gotBOSpecs(const char* reposFile);
    // Reads a file the user chose for this session (or one under the folder
    // the setting "FileFolder" names); 0, or 27 when the file is refused or
    // cannot be read (nothing is then returned). pBytes is delete[]d by the caller.
    unsigned long getFile(const char* fileName, unsigned char*& pBytes, long& nLength);
    void contentComplete(_ContentType type, long length, long count);
    int ParsePropData(const char* xml);
    void SetEventHandler(HWND hWnd) { m_hEventWnd = hWnd; }

    // The files the agent may fetch: each is made canonical when it is added
    // (one that does not exist is not added); false when it was not added.
    bool AllowFile(const CString& path);
    void ClearAllowedFiles();
    // Whether the agent may fetch path; canonical receives the canonical path.
    bool IsFileAllowed(const char* path, std::string& canonical) const;

    AgentPropArray& GetProperties() { return m_props; }
    const DOM_Document& GetDocument() const { return m_doc; }

    IMsgReceiver* m_pReceiver = nullptr;

private:
    long ShowMessage(const char* message, long flags, bool bStatus);

    CPXKListenerDOM m_propDoc;
    DOM_Element m_propRoot = nullptr;
    AgentPropArray m_props; // owned
    int m_bPropsRead = 0;
    DOM_Document m_doc;
    HWND m_hEventWnd = nullptr;

    std::mutex m_propLock; // one getBOProperties at a time
    mutable std::mutex m_fileLock;
    std::set<std::string> m_allowedFiles;
};

} // namespace srvlink2
