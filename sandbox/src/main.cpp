// suite-sandbox: starts the suite's tools on a sample sandbox on this
// machine alone. It starts, on 127.0.0.1 and as the current user, a Naming
// Service (omniNames), the simulated integration server and the stand-in
// console over the sandbox's state folder, seeds them with the sample
// project, writes the tools' settings into the sandbox's own config folder,
// starts one program of the suite's list of programs (Mapwright unless told
// otherwise) with the arguments the list gives it, and stops everything it
// started when the program ends or the launcher is told to stop.
#include "eventwatchseed.h"
#include "monitorseed.h"
#include "relkeeperseed.h"
#include "sandbox_p.h"

#include <idlorb/orb.h>
#include <idlorb/wire.h>
#include <afx/cstring.h>
#include <utils/ztutilwinregistry.h>
#include <win/profile.h>
#include <win/registry.h>

#include <IdlStubs.hh>
#include <SimControl.hh>
#include <omniORB4/Naming.hh>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <map>
#include <pwd.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace sandbox {

namespace {

constexpr const char* kServerName = "Sandbox";
constexpr const char* kConsoleService = "SandboxConsole";
// The stand-in discovery agent (for a program that works with agents) and
// where the program remembers its agents: one subkey per agent, numbered,
// with its host, port, type and name.
constexpr const char* kAgentName = "SampleAgent";
constexpr const char* kAgentType = "com.orrisant.YXQInfrastructure.RZmiAgent";
constexpr const char* kAgentHost = "127.0.0.1";
constexpr const char* kRememberedAgentsKey = "Software\\Orrisant\\Boshaper\\RZmiServers";
constexpr const char* kProject = "Sample";
// The map Mapwright opens: a tool logged on to a server works with the
// server's maps (the console's project maps open from the File menu), so it
// starts on the server's native map with its test data in the test input.
constexpr const char* kStartMap = "OrderIntake";
// The connector of the project a connector editor opens.
constexpr const char* kStartConnector = "OrderFeed";
// The collaboration template of the project a template designer opens.
constexpr const char* kStartTemplate = "OrderFlow";
// The list of programs beside the launcher, and the program it starts when
// none is named.
constexpr const char* kProgramList = "suite-programs.txt";
constexpr const char* kDefaultProgram = "mapwright";
// The tools configuration file a program reads beside itself.
constexpr const char* kToolsConfig = "zttools.cfg";
constexpr const char* kLockFile = "sandbox.lock";
// What the running sandbox started, for the person and for tests (see
// HelpText); it lives while the launcher runs.
constexpr const char* kInfoFile = "sandbox.info";
// The log-on a person needs for the server (its server, user and password),
// private; it lives while the launcher runs.
constexpr const char* kLogOnFile = "logon";
constexpr const char* kConsoleKey = "software\\Orrisant\\Sysdesk\\SysdeskConnection";
// Flowwright's settings (its profile name carries its version).
constexpr const char* kFlowwrightSettingsKey = "software\\Orrisant\\Flowwright 4.2.1.0\\Settings";
// The descriptor on which the tool reads its password.
constexpr int kPasswordFd = 10;

// A start step that failed: its message is for the person.
struct StartFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A stop signal arrived during the start.
struct Interrupted {
    int m_nSignal;
};

void CheckInterrupted()
{
    if (const int nSignal = PendingStop(std::chrono::milliseconds(0)))
        throw Interrupted{nSignal};
}

// Sleeps a poll step, answering a stop signal at once.
void PollPause()
{
    if (const int nSignal = PendingStop(std::chrono::milliseconds(50)))
        throw Interrupted{nSignal};
}

std::string ProgramFolder()
{
    return fs::read_symlink("/proc/self/exe").parent_path().string();
}

std::string SampleFolder(const Options& options)
{
    if (!options.m_strSample.empty())
        return options.m_strSample;
    const std::string beside = ProgramFolder() + "/sandbox-sample";
    if (fs::is_directory(beside))
        return beside;
    return SANDBOX_SAMPLE_DIR;
}

std::string BlockDataFolder()
{
    const std::string beside = ProgramFolder() + "/blockwright-data";
    if (fs::is_directory(beside))
        return beside;
    return SANDBOX_BLOCK_DATA_DIR;
}

std::string JavaProgram()
{
    if (const char* home = std::getenv("JAVA_HOME"); home != nullptr && *home != '\0') {
        const std::string java = std::string(home) + "/bin/java";
        if (::access(java.c_str(), X_OK) == 0)
            return java;
    }
    if (::access(SANDBOX_JAVA, X_OK) == 0)
        return SANDBOX_JAVA;
    return FindOnPath("java");
}

std::string UserName()
{
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_name != nullptr)
        return pw->pw_name;
    const char* user = std::getenv("USER");
    return user != nullptr && *user != '\0' ? user : "sandbox";
}

// A fresh password for one run: 24 letters and digits from the system's
// random source.
std::string RandomPassword()
{
    static const char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    unsigned char bytes[24];
    const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::read(fd, bytes, sizeof bytes) != static_cast<ssize_t>(sizeof bytes)) {
        if (fd >= 0)
            ::close(fd);
        throw StartFailure("cannot read /dev/urandom for the sandbox's password");
    }
    ::close(fd);
    std::string password;
    for (unsigned char b : bytes)
        password += kAlphabet[b % (sizeof kAlphabet - 1)];
    return password;
}

void MakePrivateFolder(const fs::path& folder)
{
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder))
        throw StartFailure("cannot make the folder " + folder.string() + ": " + ec.message());
    ::chmod(folder.c_str(), 0700);
}

// Copies what the folder from holds into to, file by file, keeping files
// that are there already unless bReplace.
void CopyTree(const fs::path& from, const fs::path& to, bool bReplace)
{
    std::error_code ec;
    fs::create_directories(to, ec);
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        const fs::path target = to / fs::relative(entry.path(), from);
        if (entry.is_directory()) {
            fs::create_directories(target, ec);
        } else if (bReplace || !fs::exists(target)) {
            fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing, ec);
            if (ec)
                throw StartFailure("cannot copy " + entry.path().string() + " to " + target.string() + ": " +
                                   ec.message());
            fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write, ec);
        }
    }
}

bool WriteSetting(const char* pszKey, const char* pszName, const std::string& value)
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, pszKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    const LONG rc = RegSetValueExA(key, pszName, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                   static_cast<DWORD>(value.size() + 1));
    const LONG flushed = RegFlushKey(key);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS && flushed == ERROR_SUCCESS;
}

// A setting (text, or a number when no text is given) written only where
// the person has none of their own.
bool SeedSetting(const char* pszKey, const char* pszName, const std::string& text, DWORD dwNumber = 0)
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, pszKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    LONG rc = RegQueryValueExA(key, pszName, nullptr, nullptr, nullptr, nullptr);
    if (rc != ERROR_SUCCESS) {
        rc = text.empty()
                 ? RegSetValueExA(key, pszName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwNumber), sizeof dwNumber)
                 : RegSetValueExA(key, pszName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                  static_cast<DWORD>(text.size() + 1));
        if (rc == ERROR_SUCCESS)
            rc = RegFlushKey(key);
    }
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

std::vector<std::string> SplitBar(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t bar = line.find('|', start);
        fields.push_back(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            return fields;
        start = bar + 1;
    }
}

// How a child ended, from its wait status.
std::string DescribeEnd(int status)
{
    if (WIFEXITED(status))
        return "ended with exit code " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) {
        const int nSignal = WTERMSIG(status);
        const char* pszName = ::strsignal(nSignal);
        return "was ended by signal " + std::to_string(nSignal) + " (" + (pszName != nullptr ? pszName : "unknown") +
               ")";
    }
    return "ended";
}

// The running sandbox: what it started, stopped in reverse order.
class Sandbox {
public:
    explicit Sandbox(Options options) : m_options(std::move(options)) {}
    ~Sandbox() { StopAll(); }

    int Run();

private:
    void ChooseProgram();
    void PrepareState();
    void StartNames();
    void StartServer();
    void SeedServer();
    void SeedNativeMaps(IdlStubs::IReposSession_ptr session);
    void StartConsole();
    void StartAgent();
    void RememberAgent();
    void SeedMonitoring();
    void SeedTemplates();
    void WriteSettings();
    void WriteLogOn();
    void WriteInfo();
    int RunTool();
    std::string PrepareHome(const std::string& tool, std::vector<std::string>& env);
    void WatchServices();
    void ServeConsole();
    bool DeployMap(const std::string& map, const std::string& version, const fs::path& file);
    void ScriptTestResults();
    void StopAll() noexcept;
    std::string ConsoleCommand(const std::string& line, std::chrono::milliseconds timeout);
    bool TellConsole(const std::string& line);

    Options m_options;
    ProgramEntry m_program;
    fs::path m_state;
    fs::path m_run;
    int m_lockFd = -1;
    Child m_names;
    Child m_server;
    Child m_console;
    Child m_agent;
    int m_nAgentPort = 0;
    Child m_tool;
    int m_consoleIn = -1;
    int m_consoleOut = -1;
    std::string m_consoleBuffer;
    fs::path m_consoleJournal;
    int m_nConsolePort = 0;
    std::string m_nameService;
    std::string m_user;
    std::string m_password;
    bool m_bOrb = false;
    bool m_bLogOnRemembered = false; // the log-on dialog's settings hold the password
    SimControl::Control_var m_control;
    IdlStubs::IReposSession_var m_session; // the launcher's own, for seeding and deploys
};

// The program to start, from the list of programs beside the launcher.
void Sandbox::ChooseProgram()
{
    const std::string list = ProgramFolder() + "/" + kProgramList;
    const std::vector<ProgramEntry> programs = ReadProgramList(list);
    if (programs.empty())
        throw StartFailure("the list of programs is not at " + list + " (the build's configure step writes it)");
    const std::string name = m_options.m_strProgram.empty() ? kDefaultProgram : m_options.m_strProgram;
    std::string names;
    for (const ProgramEntry& entry : programs) {
        if (entry.m_strName == name) {
            m_program = entry;
            return;
        }
        names += (names.empty() ? "" : ", ") + entry.m_strName;
    }
    throw StartFailure("no program " + name + " in the list of programs (" + names + ")");
}

void Sandbox::PrepareState()
{
    m_state = m_options.m_strState.empty() ? fs::path(DefaultStateFolder()) : fs::path(m_options.m_strState);
    m_state = fs::absolute(m_state).lexically_normal();
    MakePrivateFolder(m_state);

    // One sandbox per state folder: the lock is held for the whole run and
    // goes with the process, so a crashed run leaves no lock behind.
    const fs::path lock = m_state / kLockFile;
    m_lockFd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_lockFd < 0)
        throw StartFailure("cannot open " + lock.string() + ": " + std::strerror(errno));
    if (::flock(m_lockFd, LOCK_EX | LOCK_NB) != 0) {
        std::string owner = ReadFile(lock.string());
        while (!owner.empty() && (owner.back() == '\n' || owner.back() == ' '))
            owner.pop_back();
        std::fprintf(stderr, "The sandbox is already running (process %s); close its %s window first.\n",
                     owner.empty() ? "unknown" : owner.c_str(), m_program.m_strTitle.c_str());
        ::close(m_lockFd);
        m_lockFd = -1;
        throw Interrupted{-1};
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(m_lockFd, 0) != 0 || ::pwrite(m_lockFd, pid.data(), pid.size(), 0) < 0)
        throw StartFailure("cannot write " + lock.string());

    // A killed run's info file names processes that are gone, and its
    // log-on a password that is.
    std::error_code ec;
    fs::remove(m_state / kInfoFile, ec);
    fs::remove(m_state / kLogOnFile, ec);
    if (m_options.m_bReset) {
        for (const auto& entry : fs::directory_iterator(m_state))
            if (entry.path().filename() != kLockFile)
                fs::remove_all(entry.path(), ec);
        std::printf("sandbox: reset %s\n", m_state.c_str());
    }
    // What one run keeps (the Naming Service's data, the logs) starts afresh:
    // a crashed run's data never reaches the next.
    m_run = m_state / "run";
    fs::remove_all(m_run, ec);
    MakePrivateFolder(m_run);
    MakePrivateFolder(m_state / "config");

    // The sample, copied once: the person's edits stay between runs.
    const fs::path sample = SampleFolder(m_options);
    if (!fs::is_directory(sample / "projects") || !fs::is_directory(sample / "server"))
        throw StartFailure("the sample files are not at " + sample.string());
    if (!fs::exists(m_state / "console"))
        CopyTree(sample / "projects", m_state / "console", false);
    // A part of a sample project that an older state folder lacks (a
    // folder of connectors, say) is copied in; the person's folders stay.
    for (const auto& project : fs::directory_iterator(sample / "projects", ec)) {
        if (!project.is_directory())
            continue;
        for (const auto& part : fs::directory_iterator(project.path(), ec)) {
            const fs::path target = m_state / "console" / project.path().filename() / part.path().filename();
            if (part.is_directory() && !fs::exists(target))
                CopyTree(part.path(), target, false);
        }
    }
    // The server's seeds file by file: a state folder of an earlier sample
    // gains the files it lacks (a newer sample's native maps, templates),
    // and the files it holds stay as they are.
    CopyTree(sample / "server", m_state / "server", false);
    // The block library the console reports to the activity editor is the
    // tree's own, renewed on every start.
    const fs::path blocks = BlockDataFolder();
    if (!fs::is_regular_file(blocks / "client_template.xml"))
        throw StartFailure("the block template file is not at " + blocks.string());
    fs::create_directories(m_state / "console" / "activities", ec);
    fs::copy_file(blocks / "client_template.xml", m_state / "console" / "activities" / "client_template.xml",
                  fs::copy_options::overwrite_existing, ec);
    if (fs::is_directory(blocks / "plugins"))
        CopyTree(blocks / "plugins", m_state / "console" / "plugins", true);

    // The tools' settings live in the sandbox's config folder: every child
    // gets it, and the person's own settings are never touched.
    ::setenv("XDG_CONFIG_HOME", (m_state / "config").c_str(), 1);
    std::printf("sandbox state: %s\n", m_state.c_str());
}

void Sandbox::StartNames()
{
    const std::string omniNames = FindOnPath("omniNames");
    if (::access(omniNames.c_str(), X_OK) != 0)
        throw StartFailure("omniNames is not installed (scripts/install-deps.sh installs it)");
    const fs::path data = m_run / "names";
    const std::string log = (m_run / "omniNames.log").string();
    // The port is free when chosen but may be taken before omniNames binds
    // it: it counts once omniNames says it serves its root context there.
    for (int nAttempt = 1; nAttempt <= 5; ++nAttempt) {
        std::error_code ec;
        fs::remove_all(data, ec);
        MakePrivateFolder(data);
        const int nPort = FreeLoopbackPort();
        if (nPort <= 0)
            throw StartFailure("no free port on 127.0.0.1");
        const std::string port = std::to_string(nPort);
        if (!m_names.Start(
                {omniNames, "-start", port, "-datadir", data.string(), "-ORBendPoint", "giop:tcp:127.0.0.1:" + port},
                EnvironmentWith({}), log, true))
            throw StartFailure("cannot start " + omniNames);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (m_names.Running() && std::chrono::steady_clock::now() < deadline) {
            if (ReadFile(log).find("Root context is") != std::string::npos && PortAccepts(nPort)) {
                m_nameService = "corbaloc::127.0.0.1:" + port + "/NameService";
                std::printf("sandbox naming service: %s (process %d)\n", m_nameService.c_str(),
                            static_cast<int>(m_names.Pid()));
                return;
            }
            PollPause();
        }
        if (m_names.Running()) {
            m_names.Kill();
            throw StartFailure("omniNames did not start within 20 seconds (see " + log + ")");
        }
    }
    throw StartFailure("omniNames could not start on a free port of 127.0.0.1 (see " + log + ")");
}

void Sandbox::StartServer()
{
    idlorb::OrbSettings settings;
    settings.nameService = m_nameService;
    settings.callbackEndPoint = "giop:tcp:127.0.0.1:";
    settings.callbackClients = "127.0.0.1";
    settings.connectTimeoutMs = 5000;
    settings.callTimeoutMs = 20000;
    idlorb::initOrb({"suite-sandbox"}, settings);
    m_bOrb = true;

    const std::string server = ProgramFolder() + "/SimServer";
    const std::string log = (m_run / "SimServer.log").string();
    if (!m_server.Start({server, "--name", kServerName, "--naming", m_nameService, "--endpoint", "giop:tcp:127.0.0.1:"},
                        EnvironmentWith({}), log, true))
        throw StartFailure("cannot start " + server);

    CosNaming::Name name;
    name.length(1);
    name[0].id = CORBA::string_dup(kServerName);
    name[0].kind = CORBA::string_dup("SimControl");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::string lastFailure = "it never registered with the Naming Service";
    while (std::chrono::steady_clock::now() < deadline) {
        if (!m_server.Running())
            throw StartFailure("the simulated server ended as it started (see " + log + ")");
        try {
            CORBA::Object_var nsObj = idlorb::orb()->string_to_object(m_nameService.c_str());
            CosNaming::NamingContext_var ns = CosNaming::NamingContext::_narrow(nsObj.in());
            CORBA::Object_var obj = ns->resolve(name);
            m_control = SimControl::Control::_narrow(obj.in());
            // The root object is registered right after the control object.
            IdlStubs::IEngine_var engine = idlorb::bindEngine(kServerName);
            std::printf("sandbox server: %s (process %d)\n", kServerName, static_cast<int>(m_server.Pid()));
            return;
        } catch (const CosNaming::NamingContext::NotFound&) {
        } catch (const idlorb::BindFailure& e) {
            lastFailure = e.what();
        } catch (const CORBA::SystemException& e) {
            lastFailure = std::string("the last call failed with ") + e._name();
        }
        PollPause();
    }
    throw StartFailure("the simulated server did not start within 30 seconds: " + lastFailure + " (see " + log + ")");
}

// The server gets the console project's business object definitions and
// the sample's native maps.
void Sandbox::SeedServer()
{
    m_user = UserName();
    m_password = RandomPassword();
    m_control->setAccount(m_user.c_str(), m_password.c_str());
    IdlStubs::IEngine_var engine = idlorb::bindEngine(kServerName);
    m_session = engine->IgetRepositorySession(m_user.c_str(), m_password.c_str());
    IdlStubs::IReposSession_ptr session = m_session.in();

    const fs::path bos = m_state / "console" / kProject / "bos";
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(bos))
        if (entry.path().extension() == ".attrs")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string bo = file.stem().string();
        IdlStubs::IReposBusObjSpec_var spec = session->IcreateEmptyBusObjSpec(bo.c_str());
        std::istringstream lines(ReadFile(file.string()));
        for (std::string line; std::getline(lines, line);) {
            const std::vector<std::string> f = SplitBar(line);
            if (f.size() < 14)
                continue;
            auto text = [](const std::string& v) { return v == "~" ? std::string() : v; };
            // The file's positions are the definition's, from 1; the server's from 0.
            IdlStubs::IReposBusObjSpecAttr_var attr =
                spec->IcreateEmptyAttribute(f[1].c_str(), static_cast<CORBA::Long>(std::atoi(f[0].c_str()) - 1));
            attr->IattrType(f[2].c_str());
            attr->IbusObjRefVersion(text(f[3]).c_str());
            attr->ImaxLength(static_cast<CORBA::Long>(std::atoi(text(f[4]).c_str())));
            attr->Icardinality(f[7] == "n" ? "N" : "1");
            attr->IrelationshipType(text(f[8]).c_str());
            attr->IisKey(f[10] == "true");
            attr->IisRequired(f[12] == "true");
            spec->IaddAttribute(attr.in());
        }
        std::istringstream verbs(ReadFile((bos / (bo + ".verbs")).string()));
        for (std::string line; std::getline(verbs, line);) {
            const std::vector<std::string> f = SplitBar(line);
            if (!f.empty() && !f[0].empty())
                spec->IcreateVerb(f[0].c_str());
        }
        session->IsaveBO(spec.in());
    }

    ScriptTestResults();

    const fs::path maps = m_state / "server" / "maps";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(maps, ec)) {
        if (entry.path().extension() != ".xml")
            continue;
        const std::string map = entry.path().stem().string();
        IdlStubs::IReposNativeMapDefinition_var definition =
            session->IcreateEmptyNativeMapDefinition(map.c_str(), "1.0.0");
        definition->IsetXMLDoc(idlorb::InWide::fromUtf8(ReadFile(entry.path().string())), false);
        IdlStubs::NativeMapName id;
        id.name = CORBA::string_dup(map.c_str());
        id.version = CORBA::string_dup("1.0.0");
        id.structureVersion = CORBA::string_dup("");
        definition->IloadMap(id);
    }
    SeedNativeMaps(session);
}

// The earlier editor's native maps (server/maps/<map>.ztm, written by
// suite-sample-maps through the map model): each a native map of version
// 2.0.0 whose structure is of before the XML map document, its bytes as
// the client data of its model method, its parameters from <map>.params
// (lines "input|output <name> <business object> <version>").
void Sandbox::SeedNativeMaps(IdlStubs::IReposSession_ptr session)
{
    std::error_code ec;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(m_state / "server" / "maps", ec))
        if (entry.path().extension() == ".ztm")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string map = file.stem().string();
        IdlStubs::IReposNativeMapDefinition_var definition =
            session->IcreateEmptyNativeMapDefinition(map.c_str(), "2.0.0");
        IdlStubs::NativeMapInstanceAttributes_var stored = definition->IgetInstanceAttributes();
        IdlStubs::NativeMapInstanceAttributes record = stored.in();
        std::istringstream lines(ReadFile((file.parent_path() / (map + ".params")).string()));
        for (std::string line; std::getline(lines, line);) {
            std::istringstream fields(line);
            std::string usage, name, type, version;
            if (!(fields >> usage >> name >> type >> version) || (usage != "input" && usage != "output"))
                continue;
            IdlStubs::DLMParmInstanceAttributeArray& parms =
                usage == "input" ? record.dlmInfo.inputParms : record.dlmInfo.outputParms;
            const CORBA::ULong n = parms.length();
            parms.length(n + 1);
            parms[n].name = name.c_str();
            parms[n].flag = false;
            parms[n].number = static_cast<CORBA::Long>(n);
            parms[n].businessObject.name = type.c_str();
            parms[n].businessObject.version = version.c_str();
        }
        definition->IsetInstanceAttributes(record);
        definition->IsetStructureVersion("1.0.0");
        IdlStubs::IModelDLMMethod_var model = definition->IcreateEmptyModelDLMMethod((map + "_map").c_str());
        const std::string bytes = ReadFile(file.string());
        IdlStubs::IByteArray data;
        data.length(static_cast<CORBA::ULong>(bytes.size()));
        for (CORBA::ULong i = 0; i < data.length(); ++i)
            data[i] = static_cast<CORBA::Octet>(bytes[i]);
        model->IsetClientData(-1, data);
        // Compiled and running on the engine, so that the earlier editor's
        // debugger attaches to it and a test run reaches it.
        IdlStubs::NativeMapName id;
        id.name = CORBA::string_dup(map.c_str());
        id.version = CORBA::string_dup("2.0.0");
        id.structureVersion = CORBA::string_dup("1.0.0");
        definition->IloadMap(id);
        IdlStubs::IReposNativeMapDLMInfo_var method = definition->IgetDLMInterface();
        method->IsetIsCompiled(true);
    }
}

// The collaboration template Flowconvert converts, stored on the server as
// the earlier editor stored it (suite-sample-templates, in the server's
// sample: sample/server/templates/OrderFlow); its document is written into
// the state folder's flowconvert/. A failure is said and the program still
// starts (it says that the template is not there).
void Sandbox::SeedTemplates()
{
    const std::string seeder = ProgramFolder() + "/suite-sample-templates";
    if (::access(seeder.c_str(), X_OK) != 0)
        throw StartFailure("the template seeder is not built: " + seeder);
    std::error_code ec;
    fs::create_directories(m_state / "flowconvert", ec);
    int in[2] = {-1, -1};
    if (::pipe2(in, O_CLOEXEC) != 0)
        throw StartFailure("cannot make the seeder's pipe");
    Child child;
    const std::string log = (m_run / "templates.log").string();
    const bool bStarted =
        child.Start({seeder, kServerName, m_user,
                     (fs::path(SampleFolder(m_options)) / "server" / "templates" / kStartTemplate).string()},
                    EnvironmentWith({}), log, true, in[0], -1);
    ::close(in[0]);
    // The password through the pipe alone.
    const std::string line = m_password + "\n";
    const bool bWritten = bStarted && ::write(in[1], line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::close(in[1]);
    if (!bStarted || !bWritten || !child.Wait(std::chrono::seconds(60)) || !WIFEXITED(child.Status()) ||
        WEXITSTATUS(child.Status()) != 0) {
        child.Kill();
        std::fprintf(stderr, "sandbox: the template %s could not be stored on the server (see %s)\n", kStartTemplate,
                     log.c_str());
        return;
    }
    std::printf("sandbox: stored the template %s on %s for %s\n", kStartTemplate, kServerName,
                m_program.m_strTitle.c_str());
}

// The running system the Monitor watches (monitorseed.cpp).
void Sandbox::SeedMonitoring()
{
    IdlStubs::IEngine_var engine = idlorb::bindEngine(kServerName);
    sandbox::SeedMonitoring(m_control.in(), engine.in(), m_session.in(), kServerName);
    if (m_program.m_strName == "eventwatch")
        sandbox::SeedEventwatch(m_control.in(), m_session.in());
    std::printf("sandbox: seeded a running system for %s\n", m_program.m_strTitle.c_str());
}

// The simulated server runs no map: a test run of a map is answered with the
// result the sandbox records for it (server/testdata/<map>.result: the
// business object the map makes of its test data, as the engine serializes
// it); a map without one gets the server's error saying so.
void Sandbox::ScriptTestResults()
{
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(m_state / "server" / "testdata", ec)) {
        if (entry.path().extension() != ".result")
            continue;
        std::string result = ReadFile(entry.path().string());
        while (!result.empty() && (result.back() == '\n' || result.back() == '\r'))
            result.pop_back();
        if (result.empty())
            continue;
        IdlStubs::WStringArray results;
        results.length(1);
        results[0] = idlorb::dupWideUtf8(result);
        CORBA::Any answer;
        answer <<= results;
        m_control->setResult("", ("IrunSpecificMap " + entry.path().stem().string()).c_str(), answer,
                             SimControl::AnySeq());
    }
}

// What the console hands over while the tool runs: a deploy (the console
// cannot reach the simulated server itself) is done here and answered.
void Sandbox::ServeConsole()
{
    if (m_consoleOut < 0)
        return;
    for (;;) {
        char chunk[4096];
        const ssize_t n = ::read(m_consoleOut, chunk, sizeof chunk);
        if (n <= 0)
            break;
        m_consoleBuffer.append(chunk, static_cast<size_t>(n));
    }
    for (size_t newline = m_consoleBuffer.find('\n'); newline != std::string::npos;
         newline = m_consoleBuffer.find('\n')) {
        const std::string line = m_consoleBuffer.substr(0, newline);
        m_consoleBuffer.erase(0, newline + 1);
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '\t');)
            fields.push_back(field);
        if (fields.size() != 5 || fields[0] != "DEPLOY")
            continue;
        const bool bDeployed = DeployMap(fields[2], fields[3], fields[4]);
        TellConsole("deployed " + fields[1] + (bDeployed ? " true" : " false"));
    }
}

// The deployed map takes the place of the server's map of that name (any
// version), loaded and compiled as the console's deploy leaves it.
bool Sandbox::DeployMap(const std::string& map, const std::string& version, const fs::path& file)
{
    // Only a map file of the console's own projects is read.
    std::error_code ec;
    const fs::path projects = fs::weakly_canonical(m_state / "console", ec);
    const fs::path real = fs::weakly_canonical(file, ec);
    const bool bInside =
        std::mismatch(projects.begin(), projects.end(), real.begin(), real.end()).first == projects.end();
    if (ec || !bInside || real.extension() != ".xml") {
        std::fprintf(stderr, "sandbox: the deploy of the map %s names a file outside the console's projects\n",
                     map.c_str());
        return false;
    }
    const std::string text = ReadFile(real.string());
    if (text.empty()) {
        std::fprintf(stderr, "sandbox: the deploy of the map %s found nothing at %s\n", map.c_str(), file.c_str());
        return false;
    }
    try {
        IdlStubs::NativeMapNameArray_var names = m_session->IgetAllNativeMapNames();
        for (CORBA::ULong i = 0; i < names->length(); ++i)
            if (map == names[i].name.in())
                m_session->IdeleteNativeMap(names[i]);
        IdlStubs::IReposNativeMapDefinition_var definition =
            m_session->IcreateEmptyNativeMapDefinition(map.c_str(), version.c_str());
        definition->IsetXMLDoc(idlorb::InWide::fromUtf8(text), false);
        IdlStubs::NativeMapName id;
        id.name = CORBA::string_dup(map.c_str());
        id.version = CORBA::string_dup(version.c_str());
        id.structureVersion = CORBA::string_dup("");
        definition->IloadMap(id);
        IdlStubs::IReposNativeMapDLMInfo_var method = definition->IgetDLMInterface();
        method->IsetIsCompiled(true);
        // A result recorded meanwhile is answered from now on.
        ScriptTestResults();
    } catch (const CORBA::Exception& e) {
        std::fprintf(stderr, "sandbox: the deploy of the map %s to the simulated server failed: %s\n", map.c_str(),
                     e._name());
        return false;
    }
    std::printf("sandbox: deployed the map %s version %s to the simulated server\n", map.c_str(), version.c_str());
    return true;
}

bool Sandbox::TellConsole(const std::string& line)
{
    const std::string text = line + "\n";
    return m_consoleIn >= 0 && m_console.Running() &&
           ::write(m_consoleIn, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

std::string Sandbox::ConsoleCommand(const std::string& line, std::chrono::milliseconds timeout)
{
    if (!line.empty()) {
        const std::string text = line + "\n";
        if (m_consoleIn < 0 || ::write(m_consoleIn, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            return std::string();
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto newline = m_consoleBuffer.find('\n');
        if (newline != std::string::npos) {
            std::string answer = m_consoleBuffer.substr(0, newline);
            m_consoleBuffer.erase(0, newline + 1);
            return answer;
        }
        if (std::chrono::steady_clock::now() >= deadline || m_consoleOut < 0)
            return std::string();
        char chunk[512];
        const ssize_t n = ::read(m_consoleOut, chunk, sizeof chunk);
        if (n > 0)
            m_consoleBuffer.append(chunk, static_cast<size_t>(n));
        else if (n == 0)
            return std::string();
        else
            PollPause();
    }
}

void Sandbox::StartConsole()
{
    const std::string java = JavaProgram();
    const std::string jars = ProgramFolder() + "/java";
    if (::access(java.c_str(), X_OK) != 0)
        throw StartFailure("java is not installed (scripts/install-deps.sh installs it)");
    if (::access((jars + "/sysdeskconsole.jar").c_str(), R_OK) != 0)
        throw StartFailure("the stand-in console is not built: " + jars + "/sysdeskconsole.jar");
    int in[2];
    int out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
        throw StartFailure("cannot make the console's pipes");
    const std::string log = (m_run / "console.log").string();
    // The console's journal (the calls the tools made to it, a deploy's
    // password as its digest only) goes to a private file of the run.
    m_consoleJournal = m_run / "console-journal.txt";
    const int journalFd = ::open(m_consoleJournal.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (journalFd < 0)
        throw StartFailure("cannot make " + m_consoleJournal.string() + ": " + std::strerror(errno));
    ::close(journalFd);
    const bool bStarted =
        m_console.Start({java, "-Xshare:auto", "-Dstandin.console.journal=" + m_consoleJournal.string(),
                         "-Dstandin.console.deploy=host", "-cp", jars + "/dataloom.jar:" + jars + "/sysdeskconsole.jar",
                         "standin.sysdesk.SysdeskConsole", (m_state / "console").string(), kConsoleService, "0"},
                        EnvironmentWith({}), log, true, in[0], out[1]);
    ::close(in[0]);
    ::close(out[1]);
    m_consoleIn = in[1];
    m_consoleOut = out[0];
    ::fcntl(m_consoleOut, F_SETFL, ::fcntl(m_consoleOut, F_GETFL) | O_NONBLOCK);
    if (!bStarted)
        throw StartFailure("cannot start " + java);
    const std::string ready = ConsoleCommand("", std::chrono::seconds(60));
    if (ready.rfind("READY ", 0) != 0)
        throw StartFailure("the stand-in console did not start within 60 seconds (see " + log + ")");
    m_nConsolePort = std::atoi(ready.c_str() + 6);
    std::printf("sandbox console: %s on 127.0.0.1:%d (process %d)\n", kConsoleService, m_nConsolePort,
                static_cast<int>(m_console.Pid()));
}

// The stand-in discovery agent on 127.0.0.1 at the first free discovery
// port; it says its port through a file once it listens.
void Sandbox::StartAgent()
{
    const std::string agent = ProgramFolder() + "/StandInAgent";
    if (::access(agent.c_str(), X_OK) != 0)
        throw StartFailure("the stand-in agent is not built: " + agent);
    const std::string log = (m_run / "agent.log").string();
    const fs::path portFile = m_run / "agent.port";
    std::error_code ec;
    fs::remove(portFile, ec);
    // Its calls, one a line, beside its output (what a tool asked of it).
    const std::string calls = (m_run / "agent-calls.log").string();
    if (!m_agent.Start({agent, "--name", kAgentName, "--port-file", portFile.string(), "--log", calls},
                       EnvironmentWith({}), log, true))
        throw StartFailure("cannot start " + agent);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        m_nAgentPort = std::atoi(ReadFile(portFile.string()).c_str());
        if (m_nAgentPort > 0)
            break;
        if (!m_agent.Running())
            throw StartFailure("the stand-in agent ended as it started (see " + log + ")");
        CheckInterrupted();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (m_nAgentPort <= 0)
        throw StartFailure("the stand-in agent did not start within 30 seconds (see " + log + ")");
    std::printf("sandbox agent: %s on %s:%d (process %d)\n", kAgentName, kAgentHost, m_nAgentPort,
                static_cast<int>(m_agent.Pid()));
}

// The agent in the program's list of agents, so that its first page shows
// it without a search: an entry of an earlier run (same host and name) gets
// the port of this one, the person's own entries stay as they are.
void Sandbox::RememberAgent()
{
    HKEY list = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kRememberedAgentsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &list,
                        nullptr) != ERROR_SUCCESS)
        throw StartFailure("cannot write the list of agents into " + RegistryStorePath());
    auto readString = [](HKEY key, const char* pszName) {
        char buffer[1024] = {};
        DWORD cb = sizeof buffer - 1;
        DWORD type = 0;
        if (RegQueryValueExA(key, pszName, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &cb) != ERROR_SUCCESS)
            return std::string();
        return std::string(buffer);
    };
    std::string entry;
    std::vector<std::string> names;
    for (DWORD i = 0;; ++i) {
        char name[64] = {};
        DWORD cch = sizeof name;
        if (RegEnumKeyExA(list, i, name, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.emplace_back(name);
        HKEY agent = nullptr;
        if (RegOpenKeyExA(list, name, 0, KEY_READ, &agent) != ERROR_SUCCESS)
            continue;
        if (entry.empty() && readString(agent, "HostName") == kAgentHost &&
            readString(agent, "CoreObjectName") == kAgentName)
            entry = name;
        RegCloseKey(agent);
    }
    // A new entry takes the first number no entry has.
    for (int n = 0; entry.empty(); ++n)
        if (std::find(names.begin(), names.end(), std::to_string(n)) == names.end())
            entry = std::to_string(n);
    HKEY agent = nullptr;
    bool bOk =
        RegCreateKeyExA(list, entry.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &agent, nullptr) == ERROR_SUCCESS;
    if (bOk) {
        const DWORD nPort = static_cast<DWORD>(m_nAgentPort);
        for (const auto& [name, value] : {std::pair<const char*, const char*>{"HostName", kAgentHost},
                                          {"CoreObjectType", kAgentType},
                                          {"CoreObjectName", kAgentName}})
            bOk = RegSetValueExA(agent, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                                 static_cast<DWORD>(std::strlen(value) + 1)) == ERROR_SUCCESS &&
                  bOk;
        bOk = RegSetValueExA(agent, "Port", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&nPort), sizeof nPort) ==
                  ERROR_SUCCESS &&
              bOk;
        bOk = RegFlushKey(agent) == ERROR_SUCCESS && bOk;
        RegCloseKey(agent);
    }
    RegCloseKey(list);
    if (!bOk)
        throw StartFailure("cannot write the list of agents into " + RegistryStorePath());
    std::printf("sandbox agents: %s:%d remembered as %s\\%s\n", kAgentHost, m_nAgentPort, kRememberedAgentsKey,
                entry.c_str());
}

void Sandbox::WriteSettings()
{
    const std::string jars = ProgramFolder() + "/java";
    const bool bOk = WriteSetting(idlorb::kSettingsKey, "NameService", m_nameService) &&
                     WriteSetting(idlorb::kSettingsKey, "CallbackEndPoint", "giop:tcp:127.0.0.1:") &&
                     WriteSetting(idlorb::kSettingsKey, "CallbackClients", "127.0.0.1") &&
                     WriteSetting(kConsoleKey, "RMI_DATALOOM_INSTALL_DIR", jars) &&
                     WriteSetting(kConsoleKey, "RMI_SYSDESK_SERVICE_NAME", kConsoleService) &&
                     WriteSetting(kConsoleKey, "RMI_SYSDESK_SERVICE_PORT", std::to_string(m_nConsolePort)) &&
                     // Flowwright's first window at a size that shows all its toolbars (its own
                     // default is 600 by 500; it brings a window larger than the screen inside),
                     // with the settings' version it keeps them under.
                     SeedSetting(kFlowwrightSettingsKey, "Registry Version", "", 1) &&
                     SeedSetting(kFlowwrightSettingsKey, "Main Frame Geometry", "0, 0, 0, 1280, 800");
    if (!bOk)
        throw StartFailure("cannot write the tools' settings into " + RegistryStorePath());
    // The log-on dialog opens with the sandbox's server, user and password
    // (the password sealed with the settings' own key, as the dialog keeps
    // it), so that a log-on again after a disconnect needs nothing typed.
    CZTUtilWinRegistry(ZT_COMMON_SECTION).SetRecentLoginInfo(true, kServerName, m_user.c_str(), m_password.c_str());
    m_bLogOnRemembered = true;
    bool bRemember = false;
    CString server, user, password;
    CZTUtilWinRegistry(ZT_COMMON_SECTION).GetRecentLoginInfo(bRemember, server, user, password);
    if (server != kServerName || user != m_user.c_str() || password != m_password.c_str())
        std::fprintf(stderr, "sandbox: the log-on dialog's settings could not be written into %s\n",
                     RegistryStorePath().c_str());
    password.Empty();
    std::printf("sandbox settings: %s\n", RegistryStorePath().c_str());
}

// The log-on for a person, "NAME<TAB>VALUE" lines (server, user, password),
// written private from its start (mode 0600 in the private state folder)
// and removed when the sandbox stops: the password changes on every start.
void Sandbox::WriteLogOn()
{
    const std::string content =
        std::string("server\t") + kServerName + "\nuser\t" + m_user + "\npassword\t" + m_password + "\n";
    const fs::path file = m_state / kLogOnFile;
    ::unlink(file.c_str());
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    const bool bWritten = fd >= 0 && ::fchmod(fd, 0600) == 0 &&
                          ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
    if (fd >= 0)
        ::close(fd);
    if (!bWritten) {
        ::unlink(file.c_str());
        std::fprintf(stderr, "sandbox: cannot write %s\n", file.c_str());
        return;
    }
    std::printf("sandbox log-on: server %s, user %s, the password in %s (yours alone; the log-on dialog "
                "comes filled in)\n",
                kServerName, m_user.c_str(), file.c_str());
}

// Written whole beside its place and moved there, private from its start:
// a reader never sees half of it. It holds no password.
void Sandbox::WriteInfo()
{
    std::ostringstream text;
    text << "launcher\t" << ::getpid() << "\n"
         << "names\t" << m_names.Pid() << "\n"
         << "server\t" << m_server.Pid() << "\n"
         << "console\t" << m_console.Pid() << "\n"
         << "tool\t" << m_tool.Pid() << "\n"
         << "nameservice\t" << m_nameService << "\n"
         << "servername\t" << kServerName << "\n"
         << "console-journal\t" << m_consoleJournal.string() << "\n";
    // The stand-in agent, for a program that works with agents.
    if (m_program.m_bAgent)
        text << "agent\t" << m_agent.Pid() << "\n";
    const std::string content = text.str();
    const fs::path info = m_state / kInfoFile;
    const fs::path scratch = m_state / (std::string(kInfoFile) + ".new");
    const int fd = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const bool bWritten = fd >= 0 && ::fchmod(fd, 0600) == 0 &&
                          ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
    if (fd >= 0)
        ::close(fd);
    if (!bWritten || std::rename(scratch.c_str(), info.c_str()) != 0) {
        ::unlink(scratch.c_str());
        std::fprintf(stderr, "sandbox: cannot write %s\n", info.c_str());
        return;
    }
    std::printf("sandbox info: %s\n", info.c_str());
}

// The fields of the list's arguments, put in; a field the launcher does not
// know is a fault of the list.
std::string ExpandArgument(const std::string& arg, const std::map<std::string, std::string>& fields,
                           const std::string& program)
{
    std::string out;
    for (size_t at = 0; at < arg.size();) {
        const size_t open = arg.find('{', at);
        const size_t close = open == std::string::npos ? std::string::npos : arg.find('}', open);
        if (close == std::string::npos) {
            out += arg.substr(at);
            break;
        }
        const auto field = fields.find(arg.substr(open + 1, close - open - 1));
        if (field == fields.end())
            throw StartFailure("the list of programs gives " + program + " the unknown field " +
                               arg.substr(open, close - open + 1));
        out += arg.substr(at, open - at) + field->second;
        at = close + 1;
    }
    return out;
}

int Sandbox::RunTool()
{
    std::string tool = m_options.m_strTool.empty() ? ProgramFolder() + "/" + m_program.m_strName : m_options.m_strTool;
    // The tool runs in the project's folder (where its file dialogs start):
    // named from here, the tool and the files the person hands it.
    tool = fs::absolute(tool).string();
    if (::access(tool.c_str(), X_OK) != 0)
        throw StartFailure("the tool is not built: " + tool);
    std::vector<std::string> env;
    if (m_program.m_bHome)
        tool = PrepareHome(tool, env);
    env.insert(env.end(), m_options.m_toolEnv.begin(), m_options.m_toolEnv.end());
    const std::string testData = (m_state / "server" / "testdata" / (std::string(kStartMap) + ".bo")).string();
    const std::map<std::string, std::string> fields = {
        {"server", kServerName},
        {"user", m_user},
        {"password-fd", std::to_string(kPasswordFd)},
        {"project", kProject},
        {"map", kStartMap},
        {"testdata", testData},
        {"connector", kStartConnector},
        {"template", kStartTemplate},
        {"xml", (m_state / "flowconvert" / (std::string(kStartTemplate) + ".xml")).string()}};
    std::vector<std::string> args = {tool};
    // Only a program that reads the password from its descriptor gets it.
    bool bPassword = false;
    for (const std::string& arg : m_program.m_args) {
        bPassword = bPassword || arg.find("{password-fd}") != std::string::npos;
        args.push_back(ExpandArgument(arg, fields, m_program.m_strName));
    }
    for (const std::string& arg : m_options.m_toolArgs) {
        std::error_code ec;
        const fs::path path(arg);
        args.push_back(!arg.empty() && arg[0] != '-' && path.is_relative() && fs::exists(path, ec)
                           ? fs::absolute(path, ec).string()
                           : arg);
    }
    const fs::path workDir = m_state / "console" / kProject;
    int password[2] = {-1, -1};
    if (bPassword && ::pipe2(password, O_CLOEXEC) != 0)
        throw StartFailure("cannot make the password pipe");
    std::printf("sandbox user: %s\n", m_user.c_str());
    std::string command;
    for (const std::string& arg : args)
        command += (command.empty() ? "" : " ") + arg;
    std::printf("sandbox tool: %s\n", command.c_str());
    std::fflush(stdout);
    std::vector<std::pair<int, int>> fds;
    if (bPassword)
        fds.emplace_back(password[0], kPasswordFd);
    std::error_code ec;
    const bool bStarted = m_tool.Start(args, EnvironmentWith(env), std::string(), false, -1, -1, fds,
                                       fs::is_directory(workDir, ec) ? workDir.string() : std::string());
    bool bWritten = true;
    if (bPassword) {
        ::close(password[0]);
        // The password goes through the pipe alone: never on a command line
        // or into a file. The pipe holds it until the tool reads it.
        const std::string line = m_password + "\n";
        bWritten = bStarted && ::write(password[1], line.data(), line.size()) == static_cast<ssize_t>(line.size());
        ::close(password[1]);
    }
    if (!bStarted)
        throw StartFailure("cannot start " + tool);
    if (!bWritten)
        std::fprintf(stderr, "sandbox: the password could not be handed to the tool\n");
    WriteInfo();

    // The server's activity while the Monitor watches: not for a stand-in tool.
    const bool bActivity = m_program.m_bServerOnly && m_options.m_strTool.empty();
    IdlStubs::IEngine_var engine;
    auto nextStep = std::chrono::steady_clock::now();
    unsigned nStep = 0;
    for (;;) {
        if (!m_tool.Running())
            break;
        WatchServices();
        ServeConsole();
        if (bActivity && std::chrono::steady_clock::now() >= nextStep) {
            nextStep += std::chrono::seconds(1);
            try {
                if (CORBA::is_nil(engine.in()))
                    engine = idlorb::bindEngine(kServerName);
                sandbox::PlayMonitoring(m_control.in(), engine.in(), kServerName, ++nStep);
            } catch (const idlorb::BindFailure&) {
            } catch (const CORBA::Exception&) {
                // A stopped or ended server plays nothing; the watch tells of it.
            }
        }
        if (const int nSignal = PendingStop(std::chrono::milliseconds(200))) {
            // Told to stop: the tool first, as if its window were closed.
            std::fprintf(stderr, "sandbox: stopping (signal %d)\n", nSignal);
            m_tool.Stop(SIGTERM, std::chrono::seconds(15));
            break;
        }
    }
    const int status = m_tool.Status();
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return 1;
}

// Links the entry of the suite's program folder into the home, renewing a
// link of an earlier run (the suite may have moved); a file of the home's
// own stays.
void LinkInto(const fs::path& target, const fs::path& link)
{
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(link, ec)))
        fs::remove(link, ec);
    else if (fs::exists(fs::symlink_status(link, ec)))
        return;
    fs::create_symlink(target, link, ec);
    if (ec)
        throw StartFailure("cannot link " + target.string() + " into " + link.string() + ": " + ec.message());
}

// The program's installation of its own in the state folder (home/bin; the
// home is the folder above, where the program looks for bin/Data): a copy
// of the program, with what it finds beside itself linked from the suite's
// program folder, its tools configuration file marking a project
// installation (the console's projects, the encryption class's jar), and
// Data/ with the sample's standard connector properties (renewed on every
// start) and property templates (copied once: the template wizard adds the
// person's own). The copy finds the suite's libraries through
// LD_LIBRARY_PATH. Returns the copy's path.
std::string Sandbox::PrepareHome(const std::string& tool, std::vector<std::string>& env)
{
    const fs::path suite = ProgramFolder();
    const fs::path home = m_state / "home";
    const fs::path bin = home / "bin";
    MakePrivateFolder(home);
    MakePrivateFolder(bin);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(suite, ec)) {
        const std::string name = entry.path().filename().string();
        if (name == "Data" || name == kToolsConfig || name == kProgramList)
            continue;
        // Programs and libraries are not linked: a file beside the program
        // is a folder or a plain file (resource libraries, tables, jars).
        const bool bFolder = entry.is_directory();
        const bool bPlainFile = entry.is_regular_file() && ::access(entry.path().c_str(), X_OK) != 0;
        if (bFolder || bPlainFile)
            LinkInto(entry.path(), bin / name);
    }
    const fs::path data = bin / "Data";
    MakePrivateFolder(data);
    for (const auto& entry : fs::directory_iterator(suite / "Data", ec))
        if (entry.path().filename() != "Std" && entry.path().filename() != "App")
            LinkInto(entry.path(), data / entry.path().filename());
    const fs::path sampleData = fs::path(SampleFolder(m_options)) / "home" / "Data";
    if (!fs::is_regular_file(sampleData / "Std" / "StdConnProps.xml"))
        throw StartFailure("the sample's standard connector properties are not at " + (sampleData / "Std").string());
    CopyTree(sampleData / "Std", data / "Std", true);
    if (!fs::exists(data / "App"))
        CopyTree(sampleData / "App", data / "App", false);

    const std::string config = (bin / kToolsConfig).string();
    const std::string jar = (suite / "qvencrypt.jar").string();
    if (::access(jar.c_str(), R_OK) != 0)
        throw StartFailure("the encryption class's jar is not built: " + jar);
    bool bWritten = WritePrivateProfileStringA("HBX_PROJECT", "Installed", "true", config.c_str()) != FALSE;
    for (const char* key : {"Orrisant.jar", "veltranejcefw.jar", "veltranejceprovider.jar"})
        bWritten = WritePrivateProfileStringA("jarpath", key, jar.c_str(), config.c_str()) != FALSE && bWritten;
    // The stand-in schema translator (Bowright's XML schema import and
    // export), when it was built: its jar, and the data classes' jar in
    // place of the XML parser's and the data manager's.
    const std::string translator = (suite / "java" / "ztquill.jar").string();
    const std::string dataClasses = (suite / "java" / "dataloom.jar").string();
    if (::access(translator.c_str(), R_OK) == 0 && ::access(dataClasses.c_str(), R_OK) == 0) {
        const std::pair<const char*, const std::string*> jars[] = {
            {"xerces.jar", &dataClasses}, {"dataloom.jar", &dataClasses}, {"ztquill.jar", &translator}};
        for (const auto& [key, path] : jars)
            bWritten = WritePrivateProfileStringA("jarpath", key, path->c_str(), config.c_str()) != FALSE && bWritten;
    }
    if (!bWritten)
        throw StartFailure("cannot write " + config);

    const fs::path program = bin / fs::path(tool).filename();
    fs::remove(program, ec);
    fs::copy_file(tool, program, ec);
    if (ec)
        throw StartFailure("cannot copy " + tool + " to " + program.string() + ": " + ec.message());
    fs::permissions(program, fs::perms::owner_all, ec);
    std::string libraries = suite.string() + ":" + (suite.parent_path() / "lib").string();
    if (const char* pszOld = std::getenv("LD_LIBRARY_PATH"); pszOld != nullptr && *pszOld != '\0')
        libraries += std::string(":") + pszOld;
    env.push_back("LD_LIBRARY_PATH=" + libraries);
    std::printf("sandbox home: %s\n", home.c_str());
    return program.string();
}

// A service that ended while the tool runs is reaped and reported once:
// which one, its process, how it ended and where its log is. The tool goes
// on; the person decides whether to close it.
void Sandbox::WatchServices()
{
    const struct {
        Child& child;
        const char* pszName;
        const char* pszLog;
    } services[] = {{m_names, "the Naming Service (omniNames)", "omniNames.log"},
                    {m_server, "the simulated server (SimServer)", "SimServer.log"},
                    {m_console, "the stand-in console", "console.log"},
                    {m_agent, "the stand-in agent (StandInAgent)", "agent.log"}};
    for (const auto& service : services) {
        const pid_t pid = service.child.Pid();
        if (pid <= 0 || service.child.Running())
            continue;
        std::fprintf(stderr, "sandbox: %s (process %d) %s; see %s\n", service.pszName, static_cast<int>(pid),
                     DescribeEnd(service.child.Status()).c_str(), (m_run / service.pszLog).c_str());
    }
}

void Sandbox::StopAll() noexcept
{
    m_tool.Stop(SIGTERM, std::chrono::seconds(15));
    // The agent ends on SIGTERM.
    m_agent.Stop(SIGTERM, std::chrono::seconds(5));
    if (m_console.Running()) {
        ConsoleCommand("quit", std::chrono::milliseconds(0));
        if (!m_console.Wait(std::chrono::seconds(5)))
            m_console.Stop(SIGTERM, std::chrono::seconds(5));
    }
    for (int* fd : {&m_consoleIn, &m_consoleOut}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
    if (m_server.Running()) {
        try {
            if (!CORBA::is_nil(m_control.in()))
                m_control->shutdown();
        } catch (const CORBA::Exception&) {}
        if (!m_server.Wait(std::chrono::seconds(10)))
            m_server.Stop(SIGTERM, std::chrono::seconds(5));
    }
    m_control = SimControl::Control::_nil();
    m_session = IdlStubs::IReposSession::_nil();
    m_names.Stop(SIGTERM, std::chrono::seconds(10));
    if (m_bOrb) {
        try {
            idlorb::shutdownOrb();
        } catch (...) {}
        m_bOrb = false;
    }
    // The password of a stopped sandbox is of no use: the log-on dialog's
    // settings forget it (the server and user stay), and nothing of it stays
    // in memory longer than needed.
    if (m_bLogOnRemembered) {
        try {
            CZTUtilWinRegistry registry(ZT_COMMON_SECTION);
            registry.SetRecentLoginInfo(true, kServerName, m_user.c_str(), "");
        } catch (...) {}
        m_bLogOnRemembered = false;
    }
    std::fill(m_password.begin(), m_password.end(), '\0');
    if (m_lockFd >= 0) {
        // Only the run that holds the lock owns the info and log-on files.
        std::error_code ec;
        fs::remove(m_state / kInfoFile, ec);
        fs::remove(m_state / kLogOnFile, ec);
        ::close(m_lockFd);
        m_lockFd = -1;
    }
}

int Sandbox::Run()
{
    try {
        ChooseProgram();
        PrepareState();
        CheckInterrupted();
        StartNames();
        StartServer();
        SeedServer();
        if (m_program.m_bServerOnly)
            SeedMonitoring();
        // Relkeeper's relationships and their instances (relkeeperseed.cpp).
        if (m_program.m_strName == "relkeeper")
            sandbox::SeedRelationshipInstances(m_control.in());
        CheckInterrupted();
        // A program that works with the server alone gets no console.
        if (!m_program.m_bServerOnly)
            StartConsole();
        WriteSettings();
        WriteLogOn();
        // Flowconvert converts a template stored on the server.
        if (m_program.m_strName == "flowconvert")
            SeedTemplates();
        CheckInterrupted();
        if (m_program.m_bAgent) {
            StartAgent();
            RememberAgent();
        }
        const int nStatus = RunTool();
        StopAll();
        return nStatus;
    } catch (const StartFailure& e) {
        std::fprintf(stderr, "sandbox: %s\n", e.what());
    } catch (const Interrupted& e) {
        StopAll();
        return e.m_nSignal < 0 ? 1 : 128 + e.m_nSignal;
    } catch (const CORBA::Exception& e) {
        std::fprintf(stderr, "sandbox: seeding the simulated server failed: %s\n", e._name());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sandbox: %s\n", e.what());
    }
    StopAll();
    return 1;
}

} // namespace

Options ParseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const char* pszName) {
            if (i + 1 >= argc) {
                options.m_strError = std::string(pszName) + " needs a value";
                return std::string();
            }
            return std::string(argv[++i]);
        };
        if (arg == "--") {
            options.m_toolArgs.assign(argv + i + 1, argv + argc);
            break;
        }
        if (arg == "--help" || arg == "-h")
            options.m_bHelp = true;
        else if (arg == "--reset")
            options.m_bReset = true;
        else if (arg == "--state")
            options.m_strState = value("--state");
        else if (arg == "--program")
            options.m_strProgram = value("--program");
        else if (arg == "--tool")
            options.m_strTool = value("--tool");
        else if (arg == "--sample")
            options.m_strSample = value("--sample");
        else if (arg == "--tool-env") {
            const std::string entry = value("--tool-env");
            if (entry.find('=') == std::string::npos || entry.front() == '=')
                options.m_strError = "--tool-env needs NAME=VALUE";
            else
                options.m_toolEnv.push_back(entry);
        } else
            options.m_strError = "unknown option " + arg;
        if (!options.m_strError.empty())
            break;
    }
    return options;
}

const char* HelpText()
{
    return "Usage: suite-sandbox [--program NAME] [--reset] [--state DIR] [--help] [-- program arguments]\n"
           "Starts a program of the suite (Mapwright unless --program names another) on a\n"
           "sample sandbox on this machine alone: a Naming Service (omniNames), the simulated\n"
           "integration server and the stand-in console, all on 127.0.0.1 as the current\n"
           "user, seeded with the sample project \"Sample\"; then the program with the\n"
           "arguments the list of programs gives it: Mapwright logged on with the server's\n"
           "map OrderIntake and its test data open, Connwright working in the project with\n"
           "its connector OrderFeed open, Flowwright working in the project with its\n"
           "template OrderFlow and all its diagrams open; Monitor (no console) on a running\n"
           "system the server plays; Bowright working in the project with its definition\n"
           "Order open and the stand-in discovery agent (StandInAgent, on 127.0.0.1 at the\n"
           "first free discovery port from 57005) started and remembered in its list of\n"
           "agents. Closing the program stops them all.\n"
           "  --program NAME   the program of the list of programs to start (default mapwright)\n"
           "  --reset          start the sandbox afresh (its state folder is wiped first)\n"
           "  --state DIR      the state folder (default ${XDG_STATE_HOME:-~/.local/state}/orrisant-sandbox)\n"
           "  --tool PATH      the binary to start in the program's place, with its arguments (for tests)\n"
           "  --tool-env N=V   an environment variable for the program (repeatable)\n"
           "  --sample DIR     the sample files to seed a new state folder from\n"
           "  -- ARGS          further arguments for the program\n"
           "The list of programs is suite-programs.txt beside the launcher (written by the\n"
           "build's configure step): one program a line, with its purpose and the arguments\n"
           "the sandbox hands it. A program that reads its password from a descriptor (Mapwright) gets\n"
           "the sandbox's server, user and password; a program that works with the\n"
           "console's projects (Connwright) runs from an installation of its own,\n"
           "DIR/home/bin: a copy of the program beside the suite's resources, a tools\n"
           "configuration file that marks a project installation, and Data/ with the\n"
           "sample's standard connector properties and property templates.\n"
           "It prints, one line each, the state folder, the Naming Service's address, the\n"
           "server's and the console's names and ports, the settings file and the program's\n"
           "command line (the password goes to the program through a pipe, never on a\n"
           "command line).\n"
           "For a log-on by hand (Server > Connect, again after a disconnect) the log-on\n"
           "dialog comes filled in with the server Sandbox, the user and the password (the\n"
           "sandbox's settings keep it sealed), and DIR/logon, private to the user (mode\n"
           "0600), holds them as \"NAME<TAB>VALUE\" lines (server, user, password) while the\n"
           "sandbox runs; the password is new on every start.\n"
           "While it runs, DIR/sandbox.info (private, no password) says what it started, one\n"
           "\"NAME<TAB>VALUE\" a line: launcher, names, server, console, tool and, for a\n"
           "program that works with agents, agent (process ids),\n"
           "nameservice (the Naming Service's address), servername, console-journal (the\n"
           "file where the console appends each call the tools make to it). It is removed\n"
           "when the sandbox stops; one left by a killed launcher is stale (its launcher is\n"
           "gone and DIR/sandbox.lock is free) and the next start removes it.\n"
           "The simulated server runs no map: a test run of a map answers with the result\n"
           "the state folder records for it (DIR/server/testdata/<map>.result, a business\n"
           "object's string form; the sample has one for OrderIntake); a map without one answers\n"
           "with an error that says so. A map that the console deploys (Mapwright's test run\n"
           "of a project map) is loaded into the simulated server, compiled, in place of\n"
           "the server's map of that name.\n";
}

// The programs of the list beside the launcher, one a line, for --help.
std::string ProgramsText()
{
    std::string text;
    for (const ProgramEntry& entry : ReadProgramList(ProgramFolder() + "/" + kProgramList)) {
        text += "  " + entry.m_strName +
                std::string(entry.m_strName.size() < 12 ? 12 - entry.m_strName.size() : 1, ' ') + entry.m_strTitle +
                ", " + entry.m_strGeneric + ":";
        for (const std::string& arg : entry.m_args)
            text += " " + arg;
        text += "\n              " + entry.m_strPurpose + "\n";
    }
    return text.empty() ? std::string()
                        : "The programs (--program NAME), what the sandbox hands them and what each is for:\n" + text;
}

} // namespace sandbox

int main(int argc, char** argv)
{
    const sandbox::Options options = sandbox::ParseOptions(argc, argv);
    if (options.m_bHelp) {
        std::fputs(sandbox::HelpText(), stdout);
        std::fputs(sandbox::ProgramsText().c_str(), stdout);
        return 0;
    }
    if (!options.m_strError.empty()) {
        std::fprintf(stderr, "suite-sandbox: %s\n", options.m_strError.c_str());
        std::fputs(sandbox::HelpText(), stderr);
        return 2;
    }
    // Before any thread starts: the stop signals are taken by the launcher's
    // own loop, never by a thread of the ORB.
    sandbox::BlockStopSignals();
    // A service that died leaves its pipes without a reader: a write to one
    // fails instead of ending the launcher.
    std::signal(SIGPIPE, SIG_IGN);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    sandbox::Sandbox box(options);
    return box.Run();
}
