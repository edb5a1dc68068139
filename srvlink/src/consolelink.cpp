// The console as the object model sees it: every member forwards to the
// console bridge's own link when the bridge library is loaded; without it,
// the answers of a tool without a console.
#include <srvlink2/consolelink.h>

#include <srvlink2/crzbusobjdef.h>
#include <srvlink2/srvlink2.h>
#include <srvlink2/ztcommsexception.h>

#include "srvlinkres.h"

#include <atomic>

namespace srvlink2 {
namespace {

// These are plain pointers that nobody here deletes. g_console is what Console() hands out, with
// null meaning the default object; g_bridge is where the members below forward to.
std::atomic<ConsoleLink*> g_console{nullptr};
std::atomic<ConsoleLink*> g_bridge{nullptr};

// The bridge's link, unless that is the one asking.
ConsoleLink* Bridge(const ConsoleLink* self)
{
    // The bridge is a ConsoleLink too. If one of these members runs on the bridge itself,
    // forwarding would call the same object again without end, so it gets null and gives the
    // answer for no bridge. The pointer is loaded once so that the test and the result agree.
    ConsoleLink* bridge = g_bridge.load();
    return bridge != self ? bridge : nullptr;
}

// Never destroyed: the data managers reach the console while the library's
// statics go at exit.
ConsoleLink& DefaultConsole()
{
    static auto* console = new ConsoleLink;
    return *console;
}

// The exception is created on the heap and thrown as a pointer, so a handler must catch
// ZtCommsException*; a catch by reference does not see it.
ZtCommsException* NoBridge()
{
    return new ZtCommsException(SrvlinkLoadString(IDS_CONSOLE_NO_BRIDGE));
}

} // namespace

ZTObject::~ZTObject() = default;

ConsoleLink::~ConsoleLink() = default;

bool ConsoleLink::isConnected()
{
    // A tool without the console works with servers only; its objects are
    // not dead for lack of a console.
    ConsoleLink* bridge = Bridge(this);
    // Without a bridge the answer is true here but false in isConsoleConnected. Code that really
    // needs the console must ask the latter.
    return bridge == nullptr || bridge->isConnected();
}

bool ConsoleLink::isConsoleConnected()
{
    ConsoleLink* bridge = Bridge(this);
    return bridge != nullptr && bridge->isConsoleConnected();
}

// Connecting without a bridge is an error the caller must hear of, while registerCallback,
// attachNotices, disconnect and end do nothing in that case.
void ConsoleLink::connect()
{
    ConsoleLink* bridge = Bridge(this);
    if (bridge == nullptr)
        throw NoBridge();
    bridge->connect();
}

void ConsoleLink::connect(const CString& serviceName, int port)
{
    ConsoleLink* bridge = Bridge(this);
    if (bridge == nullptr)
        throw NoBridge();
    bridge->connect(serviceName, port);
}

void ConsoleLink::registerCallback()
{
    if (ConsoleLink* bridge = Bridge(this))
        bridge->registerCallback();
}

void ConsoleLink::attachNotices(CDataManager* pManager)
{
    if (ConsoleLink* bridge = Bridge(this))
        bridge->attachNotices(pManager);
}

void ConsoleLink::disconnect()
{
    if (ConsoleLink* bridge = Bridge(this))
        bridge->disconnect();
}

void ConsoleLink::end()
{
    if (ConsoleLink* bridge = Bridge(this))
        bridge->end();
}

// Without a bridge the result is a new empty array, not null. No pointer to it is kept here, so
// the caller has to delete it.
CStringArray* ConsoleLink::listBONames(const CString& project)
{
    ConsoleLink* bridge = Bridge(this);
    return bridge ? bridge->listBONames(project) : new CStringArray;
}

std::vector<std::unique_ptr<CBODefAttr>> ConsoleLink::listAttrs(const CString& project, const CString& name)
{
    ConsoleLink* bridge = Bridge(this);
    return bridge ? bridge->listAttrs(project, name) : std::vector<std::unique_ptr<CBODefAttr>>();
}

std::vector<std::unique_ptr<CBODefVerb>> ConsoleLink::listVerbs(const CString& project, const CString& name)
{
    ConsoleLink* bridge = Bridge(this);
    return bridge ? bridge->listVerbs(project, name) : std::vector<std::unique_ptr<CBODefVerb>>();
}

// An empty string may mean that there is no bridge or that the bridge had nothing to give; the
// caller cannot tell which.
CString ConsoleLink::getAppSpecificInfo(const CString& project, const CString& name)
{
    ConsoleLink* bridge = Bridge(this);
    return bridge ? bridge->getAppSpecificInfo(project, name) : CString();
}

ConsoleTypeCodes ConsoleLink::typeCodes()
{
    ConsoleLink* bridge = Bridge(this);
    return bridge ? bridge->typeCodes() : ConsoleTypeCodes();
}

CString ConsoleLink::getObjectLocation(const CString& project, const CString& name, long type)
{
    ConsoleLink* bridge = Bridge(this);
    return bridge ? bridge->getObjectLocation(project, name, type) : CString();
}

// Creating an object throws without a bridge, whereas objectDeleted is silently skipped.
void ConsoleLink::objectNew(const CString& project, const CString& name, long type)
{
    ConsoleLink* bridge = Bridge(this);
    if (bridge == nullptr)
        throw NoBridge();
    bridge->objectNew(project, name, type);
}

void ConsoleLink::objectDeleted(const CString& project, const CString& name, long type)
{
    if (ConsoleLink* bridge = Bridge(this))
        bridge->objectDeleted(project, name, type);
}

// Without a bridge the result is false and key is left as it was, so the return value must be
// checked before key is used. getEncrypt and getDecrypt treat result the same way.
bool ConsoleLink::GenKey(CString& key)
{
    ConsoleLink* bridge = Bridge(this);
    return bridge != nullptr && bridge->GenKey(key);
}

bool ConsoleLink::getEncrypt(const CString& text, const CString& key, CString& result)
{
    ConsoleLink* bridge = Bridge(this);
    return bridge != nullptr && bridge->getEncrypt(text, key, result);
}

bool ConsoleLink::getDecrypt(const CString& text, const CString& key, CString& result)
{
    ConsoleLink* bridge = Bridge(this);
    return bridge != nullptr && bridge->getDecrypt(text, key, result);
}

std::vector<ZTObject> ConsoleLink::listMaps(const CString& project)
{
    ConsoleLink* bridge = Bridge(this);
    return bridge ? bridge->listMaps(project) : std::vector<ZTObject>();
}

std::vector<ZTObject> ConsoleLink::listProcessTemplates(const CString& project)
{
    ConsoleLink* bridge = Bridge(this);
    return bridge ? bridge->listProcessTemplates(project) : std::vector<ZTObject>();
}

std::vector<ZTObject> ConsoleLink::listConnectors(const CString& project)
{
    ConsoleLink* bridge = Bridge(this);
    return bridge ? bridge->listConnectors(project) : std::vector<ZTObject>();
}

std::vector<ZTObject> ConsoleLink::listRelationships(const CString& project)
{
    ConsoleLink* bridge = Bridge(this);
    return bridge ? bridge->listRelationships(project) : std::vector<ZTObject>();
}

CStringArray* ConsoleLink::listProjects()
{
    ConsoleLink* bridge = Bridge(this);
    return bridge ? bridge->listProjects() : new CStringArray;
}

// Null is the answer without a bridge, unlike listProjects and listBONames, which give an empty
// array. Callers must test the pointer.
CStringArray* ConsoleLink::getAssociatedMaps(const CString& project, const CString& bo,
                                             const CStringArray& businessObjects)
{
    ConsoleLink* bridge = Bridge(this);
    return bridge ? bridge->getAssociatedMaps(project, bo, businessObjects) : nullptr;
}

ConsoleLink& Console()
{
    // One load serves both the test and the return, so a SetConsole on another thread in between
    // cannot turn the result into a null reference.
    ConsoleLink* console = g_console.load();
    return console ? *console : DefaultConsole();
}

// The previous pointer is returned so that a caller can put it back later. It is null if the
// default console was in use, and passing null selects that one again.
ConsoleLink* SetConsole(ConsoleLink* pConsole)
{
    return g_console.exchange(pConsole);
}

// Null detaches the bridge. A call already under way keeps the pointer it loaded, so the bridge
// object must stay alive until such calls have returned.
void SetBridgeConsole(ConsoleLink* pBridge)
{
    g_bridge.store(pBridge);
}

} // namespace srvlink2
