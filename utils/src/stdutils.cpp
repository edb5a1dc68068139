// CStdUtils: browser, wildcard patterns, in-process Java and whole files.
#include <utils/stdutils.h>

#include <utils/ztfuncs.h>

#include <afx/cexception.h>
#include <afx/cfile.h>
#include <win/fileapi.h>
#include <win/process.h>
#include <win/registry.h>

#include <jni.h>

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <dlfcn.h>

// ---- browser --------------------------------------------------------------------

namespace {

// Browser commands registered for pages, tried in this order.
constexpr const char* kBrowserKeys[] = {
    "http\\shell\\open\\command",
    "https\\shell\\open\\command",
    "HtmlDefBrowser\\shell\\open\\command",
    "htmlfile\\shell\\open\\command",
};
constexpr DWORD kCommandBytes = 512;

std::string ProgramFolderWithoutSlash()
{
    std::string folder(AfxGetProgramFolder());
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// The default value of the first registered browser command; empty when none.
std::string RegisteredBrowserCommand()
{
    for (const char* key : kBrowserKeys) {
        HKEY h = nullptr;
        if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key, 0, KEY_READ, &h) != ERROR_SUCCESS)
            continue;
        std::vector<char> buf(kCommandBytes + 1, '\0');
        DWORD size = kCommandBytes;
        DWORD type = 0;
        const LONG rc = RegQueryValueExA(h, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &size);
        RegCloseKey(h);
        return rc == ERROR_SUCCESS ? std::string(buf.data()) : std::string();
    }
    return {};
}

// The browser's argument vector without its page placeholder: arguments
// from the first one holding "%" are dropped, with a "-h" option before it.
std::vector<std::string> BrowserArguments(const std::string& command)
{
    std::vector<std::string> args = CommandLineToArgvA(command.c_str());
    auto placeholder =
        std::find_if(args.begin(), args.end(), [](const std::string& a) { return a.find('%') != std::string::npos; });
    if (placeholder != args.end() && placeholder != args.begin() && *(placeholder - 1) == "-h")
        --placeholder;
    args.erase(placeholder, args.end());
    return args;
}

// A file:// address for an absolute path, with everything but unreserved
// characters and "/" percent-encoded.
std::string FileUrl(const std::string& path)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            url.push_back(static_cast<char>(c));
        } else {
            url.push_back('%');
            url.push_back(kHex[c >> 4]);
            url.push_back(kHex[c & 15]);
        }
    }
    return url;
}

} // namespace

bool CStdUtils::BrowseHtml(const CString& strPage)
{
    const std::string page = ProgramFolderWithoutSlash() + strPage.str();

    // The registered browser gets the page as one argument of its own; no shell
    // ever sees the path.
    const std::string command = RegisteredBrowserCommand();
    if (!command.empty()) {
        std::vector<std::string> argv = BrowserArguments(command);
        if (!argv.empty()) {
            argv.push_back(page);
            if (AfxSpawnProcess(argv, false, nullptr) > 0)
                return true;
        }
    }
    const std::string url = FileUrl(page);
    const auto rc =
        reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return rc > 32;
}

// ---- wildcards ---------------------------------------------------------------------

int CStdUtils::CheckPattern(const char* pszText, const char* pszPattern)
{
    return _checkPattern(pszText ? pszText : "", pszPattern ? pszPattern : "");
}

int CStdUtils::_checkPattern(const char* pszText, const char* pszPattern)
{
    // Greedy match that backtracks only to the most recent "*": linear in
    // practice and never recursive, whatever the pattern.
    const char* t = pszText;
    const char* p = pszPattern;
    const char* starP = nullptr;
    const char* starT = nullptr;
    auto same = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    while (*t) {
        if (*p == '*') {
            starP = p++;
            starT = t;
        } else if (*p == '?' || (*p && same(*p, *t))) {
            ++p;
            ++t;
        } else if (starP) {
            p = starP + 1;
            t = ++starT;
        } else {
            return 0;
        }
    }
    while (*p == '*')
        ++p;
    return *p == '\0' ? 1 : 0;
}

// ---- Java --------------------------------------------------------------------------

namespace {

using CreateJavaVMFn = jint(JNICALL*)(JavaVM**, void**, void*);
using GetCreatedJavaVMsFn = jint(JNICALL*)(JavaVM**, jsize, jsize*);

struct JvmEntryPoints {
    CreateJavaVMFn create = nullptr;
    GetCreatedJavaVMsFn getCreated = nullptr;
};

std::string LibJvmIn(const std::string& home)
{
    return home + "/lib/server/libjvm.so";
}

// The JNI invocation entry points: from a VM already in the process (when a
// Java program loaded us), else from the first libjvm.so found. The library
// stays loaded for the life of the process, as a VM cannot be unloaded.
const JvmEntryPoints& Jvm()
{
    static const JvmEntryPoints entry = [] {
        JvmEntryPoints e;
        std::vector<std::string> candidates;
        if (const char* home = std::getenv("JAVA_HOME"); home && *home)
            candidates.push_back(LibJvmIn(home));
        candidates.push_back(LibJvmIn("/usr/lib/jvm/default-java"));
        candidates.push_back(LibJvmIn("/usr/lib/jvm/java-17-openjdk-amd64"));

        void* lib = ::dlopen("libjvm.so", RTLD_NOW | RTLD_GLOBAL | RTLD_NOLOAD);
        for (auto it = candidates.begin(); lib == nullptr && it != candidates.end(); ++it)
            lib = ::dlopen(it->c_str(), RTLD_NOW | RTLD_GLOBAL);
        if (lib == nullptr)
            return e;
        e.create = reinterpret_cast<CreateJavaVMFn>(::dlsym(lib, "JNI_CreateJavaVM"));
        e.getCreated = reinterpret_cast<GetCreatedJavaVMsFn>(::dlsym(lib, "JNI_GetCreatedJavaVMs"));
        if (e.create == nullptr || e.getCreated == nullptr)
            e = JvmEntryPoints{};
        return e;
    }();
    return entry;
}

// The arguments of a java command line, split as the java launcher does.
struct JavaCommand {
    std::vector<std::string> vmOptions;
    std::string classPath;
    bool hasClassPath = false;
    std::string mainClass; // with "/" separators
    std::vector<std::string> args;
};

bool ParseJavaCommand(const std::vector<std::string>& argv, JavaCommand& cmd)
{
    std::size_t i = 0;
    for (; i < argv.size() && !argv[i].empty() && argv[i][0] == '-'; ++i) {
        const std::string& a = argv[i];
        if (a == "-cp" || a == "-classpath" || a == "--class-path") {
            if (++i >= argv.size())
                return false;
            cmd.classPath = argv[i];
            cmd.hasClassPath = true;
        } else if (a.rfind("--class-path=", 0) == 0) {
            cmd.classPath = a.substr(std::strlen("--class-path="));
            cmd.hasClassPath = true;
        } else if (a == "-jar" || a == "-m" || a == "--module" || a.rfind("--module=", 0) == 0) {
            return false; // only main classes are run
        } else {
            cmd.vmOptions.push_back(a); // -D..., -X..., -ea...; the VM rejects unknown ones
        }
    }
    if (i >= argv.size() || argv[i].empty())
        return false;
    cmd.mainClass = argv[i];
    std::replace(cmd.mainClass.begin(), cmd.mainClass.end(), '.', '/');
    cmd.args.assign(argv.begin() + static_cast<std::ptrdiff_t>(i) + 1, argv.end());
    return true;
}

// The process's VM, created with the given options the first time.
JavaVM* ObtainVmWith(std::vector<std::string> options, bool& created)
{
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    created = false;
    const JvmEntryPoints& jvm = Jvm();
    if (jvm.create == nullptr)
        return nullptr;
    JavaVM* vm = nullptr;
    jsize count = 0;
    if (jvm.getCreated(&vm, 1, &count) == JNI_OK && count > 0)
        return vm;

    std::vector<JavaVMOption> vmOptions(options.size());
    for (std::size_t k = 0; k < options.size(); ++k)
        vmOptions[k].optionString = options[k].data();

    JavaVMInitArgs init{};
    init.version = JNI_VERSION_1_8;
    init.nOptions = static_cast<jint>(vmOptions.size());
    init.options = vmOptions.data();
    init.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    if (jvm.create(&vm, reinterpret_cast<void**>(&env), &init) != JNI_OK)
        return nullptr;
    created = true;
    return vm;
}

// The process's VM, created with the command's options the first time.
JavaVM* ObtainVm(const JavaCommand& cmd, bool& created)
{
    std::vector<std::string> options;
    const char* envPath = std::getenv("CLASSPATH");
    options.push_back("-Djava.class.path=" + (cmd.hasClassPath ? cmd.classPath : envPath ? envPath : "."));
    // Leave SIGINT, SIGTERM and SIGHUP to the host program.
    options.push_back("-Xrs");
    options.insert(options.end(), cmd.vmOptions.begin(), cmd.vmOptions.end());
    return ObtainVmWith(std::move(options), created);
}

// Loads a class through a new URLClassLoader over the command's class path;
// used when the VM already existed with another class path.
jclass LoadFromClassPath(JNIEnv* env, const JavaCommand& cmd)
{
    std::vector<std::string> entries;
    for (std::size_t start = 0; start <= cmd.classPath.size();) {
        const std::size_t end = std::min(cmd.classPath.find(':', start), cmd.classPath.size());
        if (end > start)
            entries.push_back(cmd.classPath.substr(start, end - start));
        start = end + 1;
    }
    jclass fileClass = env->FindClass("java/io/File");
    jclass uriClass = env->FindClass("java/net/URI");
    jclass urlClass = env->FindClass("java/net/URL");
    jclass loaderClass = env->FindClass("java/net/URLClassLoader");
    if (!fileClass || !uriClass || !urlClass || !loaderClass)
        return nullptr;
    jmethodID fileInit = env->GetMethodID(fileClass, "<init>", "(Ljava/lang/String;)V");
    jmethodID toUri = env->GetMethodID(fileClass, "toURI", "()Ljava/net/URI;");
    jmethodID toUrl = env->GetMethodID(uriClass, "toURL", "()Ljava/net/URL;");
    jmethodID loaderInit = env->GetMethodID(loaderClass, "<init>", "([Ljava/net/URL;)V");
    jmethodID loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    if (!fileInit || !toUri || !toUrl || !loaderInit || !loadClass)
        return nullptr;
    jobjectArray urls = env->NewObjectArray(static_cast<jsize>(entries.size()), urlClass, nullptr);
    if (urls == nullptr)
        return nullptr;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        jobject file = env->NewObject(fileClass, fileInit, env->NewStringUTF(entries[k].c_str()));
        jobject uri = file ? env->CallObjectMethod(file, toUri) : nullptr;
        jobject url = uri ? env->CallObjectMethod(uri, toUrl) : nullptr;
        if (url == nullptr || env->ExceptionCheck())
            return nullptr;
        env->SetObjectArrayElement(urls, static_cast<jsize>(k), url);
    }
    jobject loader = env->NewObject(loaderClass, loaderInit, urls);
    if (loader == nullptr)
        return nullptr;
    std::string dotted = cmd.mainClass;
    std::replace(dotted.begin(), dotted.end(), '/', '.');
    return static_cast<jclass>(env->CallObjectMethod(loader, loadClass, env->NewStringUTF(dotted.c_str())));
}

// Runs main(String[]) of the command's class on an attached thread.
bool RunMain(JNIEnv* env, const JavaCommand& cmd, bool vmIsNew)
{
    jclass mainClass = env->FindClass(cmd.mainClass.c_str());
    if (mainClass == nullptr && !vmIsNew && cmd.hasClassPath) {
        env->ExceptionClear();
        mainClass = LoadFromClassPath(env, cmd);
    }
    if (mainClass == nullptr || env->ExceptionCheck())
        return false;
    jmethodID mainMethod = env->GetStaticMethodID(mainClass, "main", "([Ljava/lang/String;)V");
    if (mainMethod == nullptr)
        return false;
    jclass stringClass = env->FindClass("java/lang/String");
    if (stringClass == nullptr)
        return false;
    jobjectArray args = env->NewObjectArray(static_cast<jsize>(cmd.args.size()), stringClass, nullptr);
    if (args == nullptr)
        return false;
    for (std::size_t k = 0; k < cmd.args.size(); ++k) {
        jstring s = env->NewStringUTF(cmd.args[k].c_str());
        if (s == nullptr)
            return false;
        env->SetObjectArrayElement(args, static_cast<jsize>(k), s);
        env->DeleteLocalRef(s);
    }
    env->CallStaticVoidMethod(mainClass, mainMethod, args);
    return !env->ExceptionCheck();
}

} // namespace

int CStdUtils::CreateJavaVM(void** ppVm, void** ppEnv, void* pInitArgs)
{
    const JvmEntryPoints& jvm = Jvm();
    if (jvm.create == nullptr || pInitArgs == nullptr)
        return JNI_ERR;
    // The VM runs inside a window program: left to itself it would answer
    // SIGTERM, SIGINT and SIGHUP by calling exit() from its own signal thread
    // while the window thread still runs, tearing down the toolkit under it.
    // With -Xrs those signals stay with the host program.
    const auto* given = static_cast<const JavaVMInitArgs*>(pInitArgs);
    std::vector<JavaVMOption> options(given->options, given->options + std::max<jint>(given->nOptions, 0));
    const bool hasXrs = std::any_of(options.begin(), options.end(), [](const JavaVMOption& o) {
        return o.optionString != nullptr && std::strcmp(o.optionString, "-Xrs") == 0;
    });
    static char xrs[] = "-Xrs";
    if (!hasXrs)
        options.push_back(JavaVMOption{xrs, nullptr});
    JavaVMInitArgs args = *given;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    return jvm.create(reinterpret_cast<JavaVM**>(ppVm), ppEnv, &args);
}

void* CStdUtils::GetCreatedJavaVM()
{
    const JvmEntryPoints& jvm = Jvm();
    if (jvm.getCreated == nullptr)
        return nullptr;
    JavaVM* vm = nullptr;
    jsize count = 0;
    if (jvm.getCreated(&vm, 1, &count) != JNI_OK || count < 1)
        return nullptr;
    return vm;
}

bool CStdUtils::RunJava(int argc, ...)
{
    std::vector<std::string> argv;
    va_list list;
    va_start(list, argc);
    for (int i = 0; i < argc; ++i) {
        const char* arg = va_arg(list, const char*);
        argv.emplace_back(arg ? arg : "");
    }
    va_end(list);

    JavaCommand cmd;
    if (!ParseJavaCommand(argv, cmd))
        return false;
    bool created = false;
    JavaVM* vm = ObtainVm(cmd, created);
    if (vm == nullptr)
        return false;

    // The thread that created the VM stays attached; any other thread is
    // attached for this call only.
    JNIEnv* env = nullptr;
    bool attachedHere = false;
    const jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8);
    if (state == JNI_EDETACHED) {
        if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK)
            return false;
        attachedHere = true;
    } else if (state != JNI_OK) {
        return false;
    }

    bool ok = false;
    if (env->PushLocalFrame(static_cast<jint>(32 + cmd.args.size())) == JNI_OK) {
        ok = RunMain(env, cmd, created);
        if (env->ExceptionCheck()) {
            env->ExceptionDescribe(); // the stack trace goes to stderr, as with the launcher
            env->ExceptionClear();
            ok = false;
        }
        env->PopLocalFrame(nullptr);
    } else {
        env->ExceptionClear();
    }
    if (attachedHere)
        vm->DetachCurrentThread();
    return ok;
}

JavaVM_* CStdUtils::ObtainJavaVM(const std::vector<std::string>& vmOptions)
{
    std::vector<std::string> options;
    // Leave SIGINT, SIGTERM and SIGHUP to the host program.
    options.push_back("-Xrs");
    options.insert(options.end(), vmOptions.begin(), vmOptions.end());
    bool created = false;
    return ObtainVmWith(std::move(options), created);
}

// ---- files -------------------------------------------------------------------------

bool CStdUtils::SaveToFile(const void* pBuffer, unsigned long nLength, const char* pszPath)
{
    CFile file;
    if (pszPath == nullptr ||
        !file.Open(pszPath, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive | CFile::typeBinary))
        return false;
    // Write errors reach the caller as CFileException*.
    const auto* bytes = static_cast<const char*>(pBuffer);
    for (unsigned long done = 0; done < nLength;) {
        const UINT chunk = static_cast<UINT>(std::min<unsigned long>(nLength - done, 1u << 30));
        file.Write(bytes + done, chunk);
        done += chunk;
    }
    file.Close();
    return true;
}

CString CStdUtils::SaveToTempFile(const void* pBuffer, unsigned long nLength)
{
    const char* path = GetTemporaryFileName();
    if (path == nullptr)
        return CString();
    const CString strPath(path);
    return SaveToFile(pBuffer, nLength, strPath) ? strPath : CString();
}

bool CStdUtils::LoadFromTextFile(const char* pszPath, CString& strText)
{
    CFile file;
    if (pszPath == nullptr || !file.Open(pszPath, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary))
        return false;
    std::string text;
    char buf[8192];
    for (UINT n; (n = file.Read(buf, sizeof(buf))) > 0;)
        text.append(buf, n);
    file.Close();
    // The text ends at the first zero byte.
    strText = CString(text.c_str());
    return true;
}
