// A stand-in for a tool started by the sandbox: it reports what it was
// given (its arguments, the password from --password-fd, the settings in
// the sandbox's config folder, where it runs from) and what it reaches with
// them when it was given a server (the server
// through the Naming Service, the server's business objects and native
// maps, the collaborations with their states) into the file SANDBOX_STANDIN_REPORT, one "<name>\t<value>" line
// each. With SANDBOX_STANDIN_WAIT set it then stays (at most 60 seconds)
// until that file exists; it exits with SANDBOX_STANDIN_EXIT (default 0).
#include <idlorb/orb.h>
#include <idlorb/wire.h>
#include <win/registry.h>

#include <IdlStubs.hh>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <cstdio>
#include <cstring>

namespace {

// Reads one text value from a key under HKEY_CURRENT_USER. A missing key, a missing value and an
// empty value all come back as an empty string, so the report line built from it is still written,
// with nothing after the tab.
std::string Setting(const char* pszKey, const char* pszName)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, pszKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "";
    char buffer[1024] = {};
    // The value's stored bytes need not end in a null. Offering one byte less than the zeroed
    // buffer keeps a terminator in place, so up to 1023 bytes fit; a longer value makes the query
    // fail and reads as empty.
    DWORD size = sizeof buffer - 1;
    DWORD type = 0;
    const LONG rc = RegQueryValueExA(key, pszName, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS ? std::string(buffer) : std::string();
}

} // namespace

int main(int argc, char** argv)
{
    // Help is shown only when it is the sole argument. In a longer command line --help is reported
    // like the others.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs("Usage: sandbox-standin-tool [the arguments the sandbox gives a tool]\n"
                   "A stand-in for a tool that the sandbox launcher starts (suite-sandbox --tool): it reports\n"
                   "what it was given and what it reaches with it into the file SANDBOX_STANDIN_REPORT;\n"
                   "with SANDBOX_STANDIN_WAIT it stays until that file exists (at most 60 seconds), with\n"
                   "SANDBOX_STANDIN_SCAN it searches the files named for the password, and it exits\n"
                   "with SANDBOX_STANDIN_EXIT (default 0).\n",
                   stdout);
        return 0;
    }
    // Without a report path there is nowhere to write any result, so the exit code 99 is the only
    // sign of it.
    const char* pszReport = std::getenv("SANDBOX_STANDIN_REPORT");
    if (pszReport == nullptr)
        return 99;
    std::ofstream report(pszReport);
    report << "pid\t" << ::getpid() << "\n";
    // readlink adds no terminating null; the zeroed buffer and the byte held back supply it.
    // getcwd below terminates its own result and gets the full size.
    char exe[4096] = {};
    if (::readlink("/proc/self/exe", exe, sizeof exe - 1) > 0)
        report << "exe\t" << exe << "\n";
    char cwd[4096] = {};
    if (::getcwd(cwd, sizeof cwd) != nullptr)
        report << "cwd\t" << cwd << "\n";
    std::string server;
    std::string user;
    int nFd = -1;
    // Each argument is reported as it came, also those picked out here. With "-sServer1
    // --password-fd 7" the server becomes "Server1", nFd becomes 7, and three arg lines are
    // written, the 7 having its own. A repeated option overrides the earlier one.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        report << "arg\t" << arg << "\n";
        if (arg.rfind("-s", 0) == 0)
            server = arg.substr(2);
        else if (arg.rfind("-u", 0) == 0)
            user = arg.substr(2);
        else if (arg == "--password-fd" && i + 1 < argc)
            nFd = std::atoi(argv[i + 1]);
    }
    // Read byte by byte up to the newline, end of file or an error, so nothing past the newline is
    // taken from the descriptor. Without --password-fd nFd stays -1 and the password is empty.
    // Only its length goes into the report.
    std::string password;
    char c = 0;
    while (nFd >= 0 && ::read(nFd, &c, 1) == 1 && c != '\n')
        password += c;
    report << "password-length\t" << password.size() << "\n";
    const char* pszConfig = std::getenv("XDG_CONFIG_HOME");
    report << "config\t" << (pszConfig ? pszConfig : "") << "\n";
    // The same settings object is passed to initOrb below, so the reported name service is the one
    // the connection is set up with.
    const idlorb::OrbSettings settings = idlorb::loadSettings();
    report << "nameservice\t" << settings.nameService << "\n";
    report << "callbackendpoint\t" << settings.callbackEndPoint << "\n";
    const char* pszConsole = "software\\Orrisant\\Sysdesk\\SysdeskConnection";
    report << "console-service\t" << Setting(pszConsole, "RMI_SYSDESK_SERVICE_NAME") << "\n";
    report << "console-port\t" << Setting(pszConsole, "RMI_SYSDESK_SERVICE_PORT") << "\n";
    report << "console-dir\t" << Setting(pszConsole, "RMI_DATALOOM_INSTALL_DIR") << "\n";
    // Puts the local findings on disk before the server calls, which may block or end the process.
    report.flush();
    // The steps build on each other, and each writes its line only once it has succeeded, so the
    // last line before "failure" shows how far the tool got. A failure does not change the exit
    // code. The _var holders release their references on leaving this block, before the ORB is
    // shut down.
    try {
        if (server.empty())
            throw std::runtime_error("no server given");
        idlorb::initOrb({"standin"}, settings);
        IdlStubs::IEngine_var engine = idlorb::bindEngine(server);
        report << "bound\t" << server << "\n";
        IdlStubs::IReposSession_var session = engine->IgetRepositorySession(user.c_str(), password.c_str());
        report << "session\topened\n";
        IdlStubs::IReposStringEnum_var names = session->IgetAllBusObjSpecNames();
        while (names->IhasMoreElements()) {
            CORBA::String_var name = names->InextElement();
            IdlStubs::IReposBusObjSpec_var spec = session->IgetBusObjSpec(name.in());
            // The count comes from walking the enumerator to its end: an object "Order" with three
            // attributes gives "bo", "Order" and "3", separated by tabs.
            IdlStubs::IReposBusObjSpecAttrEnum_var attrs = spec->IgetAllAttributes();
            int nAttrs = 0;
            while (attrs->IhasMoreElements()) {
                IdlStubs::IReposBusObjSpecAttr_var attr = attrs->InextElement();
                ++nAttrs;
            }
            report << "bo\t" << name.in() << "\t" << nAttrs << "\n";
        }
        IdlStubs::NativeMapNameArray_var maps = session->IgetAllNativeMapNames();
        for (CORBA::ULong i = 0; i < maps->length(); ++i)
            report << "nativemap\t" << maps[i].name.in() << "\n";
        IdlStubs::CollaborationDetailedDescriptionArray_var collaborations =
            session->IgetAllCollaborationDescriptions();
        for (CORBA::ULong i = 0; i < collaborations->length(); ++i)
            report << "collaboration\t" << collaborations[i].collaborationName.in() << "\t" << collaborations[i].state
                   << "\n";
    } catch (const CORBA::Exception& e) {
        report << "failure\t" << e._name() << "\n";
    } catch (const std::exception& e) {
        report << "failure\t" << e.what() << "\n";
    }
    // Written after success and failure alike, so a reader can tell a finished report from one
    // still growing. Closing it before the wait makes it complete while the process is still
    // running.
    report << "end\t\n";
    report.close();
    if (const char* pszWait = std::getenv("SANDBOX_STANDIN_WAIT")) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Only the file's existence counts, not its content. Reaching the deadline is not an
        // error; the tool simply goes on.
        while (::access(pszWait, F_OK) != 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The files named (';'-separated) are searched for the password: the
    // report says of each whether it holds it, never the password itself.
    if (const char* pszScan = std::getenv("SANDBOX_STANDIN_SCAN")) {
        // Appending keeps the report written above. These lines therefore follow the "end" line,
        // and the search sees the files as they are after the wait.
        std::ofstream more(pszReport, std::ios::app);
        std::istringstream files(pszScan);
        for (std::string file; std::getline(files, file, ';');) {
            std::ifstream in(file, std::ios::binary);
            std::stringstream all;
            all << in.rdbuf();
            // Copying from an empty file sets the fail state on the receiving stream, not on the
            // file's, so an empty file still counts as read. One that could not be opened has
            // failed itself and yielded no text.
            const bool bRead = static_cast<bool>(in) || !all.str().empty();
            more << "scanned\t" << file << "\t"
                 << (!bRead                                          ? "unreadable"
                     : all.str().find(password) != std::string::npos ? "holds"
                                                                     : "clean")
                 << "\n";
        }
    }
    // With no server given, initOrb was never reached and there may be nothing to shut down.
    if (idlorb::orbRunning())
        idlorb::shutdownOrb();
    const char* pszExit = std::getenv("SANDBOX_STANDIN_EXIT");
    return pszExit != nullptr ? std::atoi(pszExit) : 0;
}
