// CoCreateInstance for local servers: find the registered program, reach its
// class object on the per-user socket, start the program when none answers.
#include <com/comfolder.h>

#include "comprivate_p.h"

#include <win/process.h>
#include <win/registry.h>

#include <chrono>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// How long a started program has to answer, how often it is asked, and
// after how long a program that did not come up is started once more (an
// instance that was ending when it started gives way to it).
constexpr auto kStartLimit = std::chrono::seconds(15);
constexpr auto kPollInterval = std::chrono::milliseconds(50);
constexpr auto kRestartInterval = std::chrono::seconds(2);
// Calls to a local server that take longer than this fail (a hung server
// must not hang its clients).
constexpr CORBA::ULong kCallTimeoutMs = 60000;

bool IsProgram(const std::string& path)
{
    struct stat st {};
    return !path.empty() && path[0] == '/' && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// The class object on the socket, or nil when nobody serves it.
ComTransport::ClassFactory_ptr Connect(CORBA::ORB_ptr orb, REFCLSID rclsid, const std::string& socket)
{
    struct stat st {};
    if (::lstat(socket.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode))
        return ComTransport::ClassFactory::_nil();
    try {
        CORBA::Object_var obj =
            orb->string_to_object(("corbaloc:omniunix:" + socket + ":/" + ComObjectKey(rclsid)).c_str());
        omniORB::setClientCallTimeout(obj.in(), kCallTimeoutMs);
        return ComTransport::ClassFactory::_unchecked_narrow(obj.in());
    } catch (const CORBA::Exception&) {
        return ComTransport::ClassFactory::_nil();
    }
}

enum class Attempt { Created, NotServed, Failed };

Attempt TryCreate(CORBA::ORB_ptr orb, REFCLSID rclsid, REFIID riid, const std::string& socket,
                  ComTransport::Unknown_var& instance, HRESULT& hr)
{
    ComTransport::ClassFactory_var factory = Connect(orb, rclsid, socket);
    if (CORBA::is_nil(factory.in()))
        return Attempt::NotServed;
    try {
        ComTransport::Unknown_var served;
        hr = factory->CreateInstance(GuidToString(riid).c_str(), served.out());
        if (hr == CO_E_SERVER_STOPPING)
            return Attempt::NotServed;
        if (FAILED(hr))
            return Attempt::Failed;
        instance = served._retn();
        omniORB::setClientCallTimeout(instance.in(), kCallTimeoutMs);
        return Attempt::Created;
    } catch (const CORBA::TRANSIENT&) {
        return Attempt::NotServed;
    } catch (const CORBA::COMM_FAILURE&) {
        return Attempt::NotServed;
    } catch (const CORBA::OBJECT_NOT_EXIST&) {
        return Attempt::NotServed;
    } catch (const CORBA::Exception&) {
        hr = RPC_E_DISCONNECTED;
        return Attempt::Failed;
    }
}

} // namespace

std::string CoLocalServerPath(REFCLSID rclsid)
{
    const std::string key = "CLSID\\" + GuidToString(rclsid) + "\\LocalServer32";
    char value[4096] = {};
    LONG size = sizeof value;
    if (RegQueryValueA(HKEY_CLASSES_ROOT, key.c_str(), value, &size) != ERROR_SUCCESS)
        return {};
    return value;
}

HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* pUnkOuter, DWORD dwClsContext, REFIID riid, LPVOID* ppv)
{
    if (ppv == nullptr)
        return E_POINTER;
    *ppv = nullptr;
    if (pUnkOuter != nullptr)
        return CLASS_E_NOAGGREGATION;
    if (ComInitCountOfThread() == 0)
        return CO_E_NOTINITIALIZED;
    // Only local servers exist here.
    if ((dwClsContext & CLSCTX_LOCAL_SERVER) == 0)
        return REGDB_E_CLASSNOTREG;
    const std::string program = CoLocalServerPath(rclsid);
    if (program.empty())
        return REGDB_E_CLASSNOTREG;
    // Programs are started by their absolute path, never found on the search path.
    if (!IsProgram(program))
        return CO_E_APPNOTFOUND;
    const ComProxyFactory makeProxy = ComFindProxyFactory(riid);
    if (makeProxy == nullptr)
        return E_NOINTERFACE;
    if (!ComPrepareSocketFolder().empty())
        return E_ACCESSDENIED;
    const std::string socket = ComSocketPath(rclsid);
    if (socket.size() >= sizeof(sockaddr_un::sun_path))
        return E_ACCESSDENIED;

    CORBA::ORB_var orb;
    try {
        int argc = 0;
        orb = CORBA::ORB_init(argc, nullptr);
    } catch (const CORBA::Exception&) {
        return E_UNEXPECTED;
    }

    ComTransport::Unknown_var instance;
    HRESULT hr = S_OK;
    Attempt attempt = TryCreate(orb.in(), rclsid, riid, socket, instance, hr);
    const auto start = std::chrono::steady_clock::now();
    auto lastStart = start - kRestartInterval;
    while (attempt == Attempt::NotServed) {
        const auto now = std::chrono::steady_clock::now();
        if (now - start >= kStartLimit)
            return CO_E_SERVER_EXEC_FAILURE;
        if (now - lastStart >= kRestartInterval) {
            // "-Embedding": started for a client, as local servers are.
            if (AfxSpawnProcess({program, "-Embedding"}, false, nullptr) < 0)
                return CO_E_SERVER_EXEC_FAILURE;
            lastStart = now;
        }
        std::this_thread::sleep_for(kPollInterval);
        attempt = TryCreate(orb.in(), rclsid, riid, socket, instance, hr);
    }
    if (attempt == Attempt::Failed)
        return hr;

    IUnknown* proxy = makeProxy(instance._retn());
    if (proxy == nullptr)
        return E_NOINTERFACE;
    *ppv = proxy;
    return S_OK;
}
