// The translator's runs and the message broker's files.
#include <bowrightschema/ctornixexporttransaction.h>

#include "schema_p.h"
#include "translatorprocess.h"

#include <bowrightschemares.h>

#include <srvlink2/agentproperty.h>

#include <utils/messagewnd.h>
#include <utils/textparts.h>
#include <utils/textconv.h>
#include <utils/utilfunc.h>

#include <afx/cwinapp.h>
#include <afx/cwnd.h>
#include <win/fileapi.h>
#include <win/profile.h>

#include <QApplication>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#ifndef BOWRIGHT_JAVA
// The Java path used when the configuration names none. A build that defines BOWRIGHT_JAVA itself
// keeps its own value.
#define BOWRIGHT_JAVA "/usr/bin/java"
#endif

namespace bowright {

namespace {

// Each name is both a key of the "jarpath" section and the file name used when that key has no
// value. The order here is the order of the jars on the class path in Run.
const char* const kJarKeys[3] = {"xerces.jar", "dataloom.jar", "ztquill.jar"};
const char* const kTranslatorClass =
    "com.veltrane.ptools.qtools.dataloom.objects.legacy.Translators.TransBusObjWorkspace";
const char* const kDefaultNamespace = "http://schemas.orrisant.example/businessobjects/";
// The translator's "success whatever it printed": exit code 400, which a
// POSIX parent sees as its low eight bits.
constexpr int kSuccessCode = 400 & 0xFF;
const char* const kHeaderBlock = "[ReposCopy]\nVersion = 3.0.0\n[End]\n";

// Guards g_settings, which stays empty until the first GetTranslatorSettings or
// SetTranslatorSettings.
std::mutex g_settingsLock;
std::optional<TranslatorSettings> g_settings;

// Returns the trimmed value. A key that is present with nothing after it gives an empty string,
// not strDefault, so Load tests for empty once more after each call. The buffer holds at most 2047
// characters of a value.
CString ProfileValue(const CString& strPath, const char* pszSection, const char* pszKey, const CString& strDefault)
{
    char buf[2048] = {};
    const DWORD n = GetPrivateProfileStringA(pszSection, pszKey, strDefault, buf, sizeof buf, strPath);
    CString value(buf, static_cast<int>(n));
    value.Trim();
    return value;
}

// A folder of mode 0700 under the temporary folder; empty on failure.
CString MakePrivateFolder()
{
    char base[MAX_PATH] = {};
    GetTempPathA(sizeof base, base);
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable string;
    // its changed content is the folder's name.
    std::string pattern = std::string(base) + "bowright-xsd-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        return CString();
    return CString(pattern.c_str());
}

void RemoveFolder(const CString& strFolder)
{
    if (strFolder.IsEmpty())
        return;
    // The error code overload keeps remove_all from throwing. This matters because the function
    // runs from a unique_ptr deleter, and a folder that cannot be removed must not change the
    // transaction's result.
    std::error_code ec;
    std::filesystem::remove_all(static_cast<const char*>(strFolder), ec);
}

// Creates or truncates a file of the given mode (also when it existed with
// another) and writes the bytes; false on any error.
bool WriteFileBytes(const CString& strPath, const CString& strBytes, mode_t mode)
{
    // With O_NOFOLLOW the open fails when the last part of the path is a symbolic link, so the
    // bytes never land in the file a link points to.
    const int fd = ::open(strPath, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    // The mode given to open counts only for a new file and is reduced by the umask. Setting it
    // here, before the first byte is written, means that an older parameter file of mode 0644 is
    // already 0600 when the password goes in.
    bool ok = ::fchmod(fd, mode) == 0;
    const char* p = strBytes;
    std::size_t left = static_cast<std::size_t>(strBytes.GetLength());
    // write may take fewer bytes than asked, so the loop goes on from where it stopped. An
    // interrupted call is repeated; another error, or a write of zero bytes, ends the loop with
    // false.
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
    // close comes first in the condition so that the descriptor is released even after a failed
    // write. An error that shows up only at close also makes the result false.
    return ::close(fd) == 0 && ok;
}

// strBytes is changed only on success; a caller's earlier content survives a failed read.
bool ReadFileBytes(const CString& strPath, CString& strBytes)
{
    std::ifstream in(static_cast<const char*>(strPath), std::ios::binary);
    if (!in)
        return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return false;
    strBytes = CString(bytes.data(), static_cast<int>(bytes.size()));
    return true;
}

CString Number(int n)
{
    CString text;
    text.Format("%d", n);
    return text;
}

CString JoinLines(const CStringArray& lines)
{
    CString text;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        text += lines[i] + "\n";
    return text;
}

// A task of the system-thread kind: the wait dialog's Cancel can abandon
// only those (the process is then stopped through bStop).
unsigned long RunTranslatorTask(LPVOID pParam)
{
    static_cast<TranslatorProcess*>(pParam)->RunAndWait();
    return 0;
}

// Runs the process, under the wait dialog when there is a window system.
void RunWithWaitDialog(TranslatorProcess& process)
{
    // Without a QApplication, which includes a plain QCoreApplication, no window can be shown and
    // the process runs on the calling thread, with no way to cancel it.
    if (QApplication::instance() == nullptr || qobject_cast<QApplication*>(QApplication::instance()) == nullptr) {
        process.RunAndWait();
        return;
    }
    CSchemaResources scope;
    CMessageWnd wnd(AfxGetMainWnd());
    wnd.SetParentWnd(AfxGetMainWnd());
    // The task works on the caller's process object by pointer. That holds because wnd is local
    // here and is destroyed before the caller's object.
    AfxTask* task = wnd.AddTask(static_cast<W32_TASKPROC>(&RunTranslatorTask), &process);
    task->SetTitle(SchemaString(IDS_TRANSLATOR_WAIT_TITLE))->SetMessage(SchemaString(IDS_TRANSLATOR_WAIT));
    wnd.Start(true);
    // RunAndWait polls bStop. Without setting it, the wait at the window's destruction could last
    // until the time limit.
    if (wnd.Join() == AFXTASK_CANCELLED)
        process.bStop = true;
    // The window's destructor waits for the worker, which ends the process.
}

} // namespace

// --- Settings ---

TranslatorSettings TranslatorSettings::Load(const CString& strCfgPath, const CString& strProgramFolder)
{
    TranslatorSettings s;
    s.m_strClass = kTranslatorClass;
    for (int i = 0; i < 3; ++i) {
        CString jar =
            strCfgPath.IsEmpty() ? CString(kJarKeys[i]) : ProfileValue(strCfgPath, "jarpath", kJarKeys[i], kJarKeys[i]);
        // A key left blank in the configuration falls back to the jar's name, which also ensures
        // that there is a first character to look at below.
        if (jar.IsEmpty())
            jar = kJarKeys[i];
        // A relative path is taken from the program folder: "lib/xerces.jar" with the folder
        // "/opt/bowright" becomes "/opt/bowright/lib/xerces.jar".
        if (jar[0] != '/')
            jar = strProgramFolder + "/" + jar;
        s.m_aJars[i] = jar;
    }
    s.m_strJava = strCfgPath.IsEmpty() ? CString() : ProfileValue(strCfgPath, "xmlschema", "java", "");
    if (s.m_strJava.IsEmpty())
        s.m_strJava = BOWRIGHT_JAVA;
    s.m_strNamespace =
        strCfgPath.IsEmpty() ? CString() : ProfileValue(strCfgPath, "xmlschema", "namespace", kDefaultNamespace);
    if (s.m_strNamespace.IsEmpty())
        s.m_strNamespace = kDefaultNamespace;
    // WriteParams appends the schema's name directly to the namespace, so the slash has to be
    // there.
    if (s.m_strNamespace.Right(1) != "/")
        s.m_strNamespace += "/";
    // atoi gives 0 for empty or non-numeric text, and zero or a negative number leaves the default
    // of the settings type in place. "90" sets 90 seconds, "abc" changes nothing.
    const int timeout = strCfgPath.IsEmpty() ? 0 : atoi(ProfileValue(strCfgPath, "xmlschema", "timeout", ""));
    if (timeout > 0)
        s.m_nTimeoutSeconds = timeout;
    return s;
}

const TranslatorSettings& GetTranslatorSettings()
{
    std::lock_guard<std::mutex> lock(g_settingsLock);
    // The configuration is read once, on first use. Later edits of the file have no effect in this
    // process; SetTranslatorSettings is what replaces the loaded values.
    if (!g_settings)
        g_settings =
            TranslatorSettings::Load(CUtilFunc::GetToolsConfigureFilePath(), CString(AfxGetProgramFolder().c_str()));
    return *g_settings;
}

// Called before the first GetTranslatorSettings, this keeps the configuration file from being read
// at all.
void SetTranslatorSettings(const TranslatorSettings& settings)
{
    std::lock_guard<std::mutex> lock(g_settingsLock);
    g_settings = settings;
}

// --- The transaction ---

CTornixExportTransaction::CTornixExportTransaction() = default;
CTornixExportTransaction::~CTornixExportTransaction() = default;

// Returns 0 when all three jars are regular files, else 23 with the jars in m_strErrorArgument.
// stat follows symbolic links, so a link to a regular file counts as present.
int CTornixExportTransaction::CheckJars()
{
    const TranslatorSettings& s = GetTranslatorSettings();
    bool all = true;
    for (const CString& jar : s.m_aJars) {
        struct stat st {};
        all = all && ::stat(jar, &st) == 0 && S_ISREG(st.st_mode);
    }
    if (all)
        return 0;
    // The message lists all three paths, not just the one that is missing, since the loop above
    // does not record which one failed.
    m_strErrorArgument =
        s.m_aJars[0] + ", " + s.m_aJars[1] + ", " + SchemaString(IDS_JAR_LIST_CONJUNCTION) + " " + s.m_aJars[2];
    return 23;
}

// Appends to lines without emptying it first. The callers here ignore the result, so a file that
// does not exist counts as one with no lines.
bool CTornixExportTransaction::ReadLines(const CString& strPath, CStringArray& lines)
{
    CString bytes;
    if (!ReadFileBytes(strPath, bytes))
        return false;
    for (const CString& line : SplitTrimmed(bytes, '\n'))
        lines.Add(line);
    return true;
}

// Starts Java with the class path, the translator class, the mode letter and the four arguments,
// then turns the outcome into a code: 0, 23 from CheckJars, or the failure code of the mode. On
// failure m_strErrorArgument holds what the translator printed, followed by the reason if there is
// one.
int CTornixExportTransaction::Run(char cMode, const CString (&args)[4], const CString& strPrivate)
{
    const int failure = cMode == 'w' ? 16 : 20;
    if (const int code = CheckJars(); code != 0)
        return code;
    const TranslatorSettings& s = GetTranslatorSettings();

    TranslatorProcess process;
    // Each argument is an element of its own and no shell is involved, so paths with spaces need
    // no quoting.
    process.argv = {static_cast<const char*>(s.m_strJava), "-cp",
                    std::string(s.m_aJars[0]) + ":" + std::string(s.m_aJars[1]) + ":" + std::string(s.m_aJars[2]),
                    static_cast<const char*>(s.m_strClass), std::string(1, cMode)};
    for (const CString& a : args)
        process.argv.emplace_back(static_cast<const char*>(a));
    // Recorded before the run, so the command is available even when the process could not be
    // started.
    m_lastCommand = process.argv;
    process.strFolder = static_cast<const char*>(strPrivate);
    process.strOutput = std::string(strPrivate) + "/experr.txt";
    process.nTimeoutMs = s.m_nTimeoutSeconds * 1000;
    RunWithWaitDialog(process);

    CStringArray lines;
    ReadLines(process.strOutput.c_str(), lines);
    ::unlink(process.strOutput.c_str());

    CString reason;
    // The order of these tests matters. A translator told to terminate can still exit with a code
    // of its own, so the time limit and the stop request are looked at before the exit code;
    // otherwise a cancelled run could be reported as an exit code or even as success.
    if (!process.bStarted)
        reason =
            kSchemaResources.Format(IDS_TRANSLATOR_NOT_STARTED, {s.m_strJava, CString(strerror(process.nStartError))});
    else if (process.bTimedOut)
        reason = kSchemaResources.Format(IDS_TRANSLATOR_TIMEOUT, {Number(s.m_nTimeoutSeconds)});
    else if (process.bStopped)
        reason = SchemaString(IDS_TRANSLATOR_CANCELLED);
    else if (!process.bExited)
        reason = kSchemaResources.Format(IDS_TRANSLATOR_SIGNAL, {Number(process.nSignal)});
    else if (process.nExitCode == kSuccessCode || (process.nExitCode == 0 && lines.GetSize() == 0))
        return 0;
    else if (process.nExitCode != 0)
        reason = kSchemaResources.Format(IDS_TRANSLATOR_EXIT_CODE, {Number(process.nExitCode)});
    // Exit code 144 (400 less 256) has already returned as success, whatever was printed. Exit
    // code 0 with printed lines arrives here with an empty reason, so the message is then the
    // printed lines alone.
    m_strErrorArgument = JoinLines(lines);
    if (!reason.IsEmpty())
        m_strErrorArgument += reason + "\n";
    return failure;
}

// Returns 0, or 15 when the translator listed errors in the definitions, 16 when the folder, the
// text file or the run failed, and 23 when a jar is missing.
int CTornixExportTransaction::ExportText(const CString& strFolder, const CString& strText)
{
    m_strErrorArgument.Empty();
    const CString folder = MakePrivateFolder();
    if (folder.IsEmpty())
        return 16;
    // Removes the folder with the files in it at every return below. It must be declared after
    // folder, which it points to, so that it is destroyed first.
    const std::unique_ptr<const CString, void (*)(const CString*)> cleanup(&folder,
                                                                           [](const CString* p) { RemoveFolder(*p); });
    const CString textFile = folder + "/definitions.txt";
    const CString errorList = folder + "/errors.txt";
    const CString fileList = folder + "/files.txt";
    if (!WriteFileBytes(textFile, NativeToUTF8(strText), 0600))
        return 16;
    const CString args[4] = {textFile, strFolder, errorList, fileList};
    if (const int code = Run('w', args, folder); code != 0)
        return code;
    CStringArray errors;
    // The run can succeed and still report errors in its list, so a zero from Run is not enough. A
    // list that was not written reads as no errors.
    ReadLines(errorList, errors);
    if (errors.GetSize() > 0) {
        m_strErrorArgument = JoinLines(errors);
        return 15;
    }
    // ReadLines appends, so the names of an earlier export have to go first. On a failure before
    // this point the earlier list stays.
    m_aGenerated.RemoveAll();
    ReadLines(fileList, m_aGenerated);
    return 0;
}

// Returns 0, 20 or 23. strText is set only on success.
int CTornixExportTransaction::ImportSchema(const CString& strSchemaPath, CString& strText)
{
    m_strErrorArgument.Empty();
    const CString folder = MakePrivateFolder();
    if (folder.IsEmpty())
        return 20;
    const std::unique_ptr<const CString, void (*)(const CString*)> cleanup(&folder,
                                                                           [](const CString* p) { RemoveFolder(*p); });
    // The 'r' mode takes the same four places as 'w'. The second is a filler that keeps the others
    // in position, and the result is read from the fourth.
    const CString args[4] = {strSchemaPath, "unused", folder + "/schema.log", folder + "/definitions.txt"};
    if (const int code = Run('r', args, folder); code != 0)
        return code;
    CString bytes;
    // The translator reported success but its result cannot be read: code 20 with no argument
    // text.
    if (!ReadFileBytes(args[3], bytes)) {
        m_strErrorArgument.Empty();
        return 20;
    }
    strText = CString(kHeaderBlock) + bytes;
    return 0;
}

// --- The broker's files ---

bool CTornixExportTransaction::WriteParams(const CString& strFolder, const CString& strName,
                                           const srvlink2::AgentPropArray& props)
{
    // Checked before anything is opened, so a refused array leaves no file and does not touch an
    // existing one.
    if (props.GetSize() != 14)
        return false;
    const CString ns = GetTranslatorSettings().m_strNamespace;
    // The broker's tool reads the lines as the designed platform writes
    // text files: each ended by CR LF.
    const char* const eol = "\r\n";
    CString text;
    text += CString("[HEADER]") + eol;
    text += "MessageSet=" + strName + eol;
    text += "RootElement=" + strName + eol;
    text += "SchemaLoc=\"" + ns + strName + " " + strName + ".xsd\"" + eol;
    for (INT_PTR i = 0; i < props.GetSize(); ++i) {
        const srvlink2::AgentProperty* p = props[i];
        // Only the first actual value is written. A property without one still gets its line, as
        // the name and an equals sign.
        const CString value = p->m_actualValues.GetSize() > 0 ? p->m_actualValues[0] : CString();
        text += p->m_strName + "=" + value + eol;
    }
    text += eol;
    text += CString("[FILELIST]") + eol;
    text += strName + ".xsd" + eol;
    text += eol;
    text += CString("[NAMESPACEPREFIX]") + eol;
    text += ns + strName + " " + strName;
    // Mode 0600 because the value of DB_PW stands in the text in the clear.
    return WriteFileBytes(strFolder + "/" + strName + "Params.txt", text, 0600);
}

bool CTornixExportTransaction::WriteImportBatch(const CString& strFolder, const CString& strName)
{
    // For "Order" the line reads OrderParams.txt, the name WriteParams gives its file, and names
    // OrderMSetIdsToSpecNames.set as output. Both names are relative, so the batch has to run in
    // strFolder.
    const CString line =
        "BRAKKOIMPXMLSCHEMA.EXE -c -f " + strName + "Params.txt -o " + strName + "MSetIdsToSpecNames.set\r\n";
    return WriteFileBytes(strFolder + "/Import" + strName + ".bat", line, 0644);
}

} // namespace bowright
