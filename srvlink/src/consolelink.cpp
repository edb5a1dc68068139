// The console as the data managers and definitions see it. Until the
// console bridge is linked in, the default is a tool without a console:
// connected (server mode), nothing listed.
#include <srvlink2/consolelink.h>
#include <srvlink2/crzbusobjdef.h>

#include <atomic>

namespace srvlink2 {
namespace {

ConsoleLink g_noConsole;
std::atomic<ConsoleLink*> g_console{nullptr};

} // namespace

ConsoleLink::~ConsoleLink() = default;

bool ConsoleLink::isConnected()
{
    return true;
}

void ConsoleLink::connect() {}

void ConsoleLink::connect(const CString&, int) {}

void ConsoleLink::registerCallback() {}

void ConsoleLink::disconnect() {}

void ConsoleLink::end() {}

CStringArray* ConsoleLink::listBONames(const CString&)
{
    return new CStringArray;
}

std::vector<std::unique_ptr<CBODefAttr>> ConsoleLink::listAttrs(const CString&, const CString&)
{
    return {};
}

std::vector<std::unique_ptr<CBODefVerb>> ConsoleLink::listVerbs(const CString&, const CString&)
{
    return {};
}

CString ConsoleLink::getAppSpecificInfo(const CString&, const CString&)
{
    return CString();
}

ConsoleTypeCodes ConsoleLink::typeCodes()
{
    return {};
}

ConsoleLink& Console()
{
    ConsoleLink* console = g_console.load();
    return console ? *console : g_noConsole;
}

ConsoleLink* SetConsole(ConsoleLink* pConsole)
{
    return g_console.exchange(pConsole);
}

} // namespace srvlink2
