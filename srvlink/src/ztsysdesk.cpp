// ztSysdesk: the Java VM of the tool, the console proxy and the connection.
#include <srvlink2/ztsysdesk.h>

#include "ztsysdesk_p.h"

#include <srvlink2/reporter.h>

#include <utils/stdutils.h>
#include <utils/utilfunc.h>

#include <win/codepage.h>
#include <win/registry.h>
#include <win/thread.h>
#include <win/utf.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace srvlink2 {

const char* const ztSysdesk::ZTSYSDESK_DEFAULT_CLASSPATH = "dataloom.jar";
const char* const ztSysdesk::ZTSYSDESK_DEFAULT_SECURITY = "security_policy";
const char* const ztSysdesk::ZTSYSDESK_DEFAULT_LIBPATH = ".";
const char* const ztSysdesk::ZT_ORRISANT_CLASSPATH = "Orrisant.jar";
const char* const ztSysdesk::ZT_VELTRANEJCEFW_CLASSPATH = "veltranejcefw.jar";
const char* const ztSysdesk::ZT_VELTRANEJCEPROVIDER_CLASSPATH = "veltranejceprovider.jar";
const char* const ztSysdesk::ZT_HBX_PROJECT = "HBX_PROJECT";
const char* const ztSysdesk::ZT_HALVEX_PROJECT = "HALVEX_PROJECT";
const char* const ztSysdesk::ZT_INSTALLED = "Installed";
const char* const ztSysdesk::ZT_SYSTEM = "system";
const char* const ztSysdesk::ZT_PRODUCT_VERSION = "ProductVersion";
const char* const ztSysdesk::ZT_TAMBER_VERSION_NO = "4.2";

int ztSysdesk::OBJECTTYPE_MAP = 0;
int ztSysdesk::OBJECTTYPE_COLLAB_TEMPLATE = 0;
int ztSysdesk::OBJECTTYPE_BO = 0;
int ztSysdesk::OBJECTTYPE_CONNECTOR = 0;
int ztSysdesk::OBJECTTYPE_RELATIONSHIP = 0;
int ztSysdesk::OBJECTTYPE_DYNAMICRELATIONSHIP = 0;
int ztSysdesk::OBJECTTYPE_STATICRELATIONSHIP = 0;
int ztSysdesk::OBJECTTYPE_GLOBALRELATIONSHIP = 0;

namespace {

const char kProxyClass[] = "com/veltrane/ptools/internal/comm/SysdeskCppProxy";
const char kDesignerClass[] = "com/veltrane/ptools/internal/comm/DesignerImpl";
const char kAttrClass[] = "com/veltrane/ptools/qtools/dataloom/objects/ZTBusObjAttribute";
const char kVerbClass[] = "com/veltrane/ptools/qtools/dataloom/objects/ZTBusObjVerb";
const char kLightClass[] = "com/veltrane/ptools/qtools/dataloom/objects/ZTBaseObjectLight";
const char kConstantsClass[] = "com/veltrane/ptools/qtools/dataloom/ZTConstants";
const char kSettingsKey[] = "software\\Orrisant\\Sysdesk\\SysdeskConnection";
// The console call time-out lives beside the server calls' ("CallTimeout")
// among the ORB settings.
const char kOrbSettingsKey[] = "Software\\Orrisant\\ORB";
const char kCallTimeoutValue[] = "ConsoleCallTimeout";
constexpr unsigned long kDefaultCallTimeoutMs = 10000;

const char kNoJvm[] = "JVM not created yet, call ztSysdesk::init() first!";
const char kNoClass[] = "class is not initialized.  call connect() or listen() first!";
const char kConsoleDown[] = "Connection to Sysdesk failed.. please check if Sysdesk is up & running";

// The bridge's process-wide state. The flags are plain, as the design
// keeps them; the references that connect() replaces are guarded so that a
// reconnection on one thread never frees a reference another thread uses.
struct BridgeState {
    CString designer_name = "unknown_designer_0000";
    bool connected = false;
    bool m_bWantRefresh = true;
    bool m_bDebug = false;
    JavaVM* m_jvm = nullptr;
    JNIEnv* m_mainEnv = nullptr;
    DWORD m_mainThreadId = 0;
    jclass m_proxyClass = nullptr;
    jobject m_sysdeskObj = nullptr;
    jclass m_sysdeskClass = nullptr;
    jstring m_designerJString = nullptr;
    CString m_listenName;
    AttrFields attr;
    VerbFields verb;
    LightFields light;
    HWND callbackWindow = nullptr;
    int callbackCookie = 0;
    CString callbackName; // the designer name the window was registered under
    ztSysdesk::CallbackWindowProvider windowProvider;
    ztSysdesk::NoticeHandler noticeHandler;
    std::atomic<bool> consoleLoaded{false};
    std::mutex mutex;
    // The bounded calls: the time-out in force, and how many calls that ran
    // into it have not ended yet (under boundedMutex).
    std::atomic<unsigned long> callTimeoutMs{kDefaultCallTimeoutMs};
    std::mutex boundedMutex;
    std::condition_variable boundedDone;
    int nHanging = 0;
    // A watch found the console silent: calls fail at once (and those under
    // way are given up) until it says the console answers again.
    bool bSilent = false;
};

BridgeState& State()
{
    static BridgeState* state = new BridgeState; // lives as long as the VM
    return *state;
}

// How often the calling thread is inside a bridge call, and whether the
// bridge attached it (a thread that Java already runs is never detached).
thread_local int t_attachDepth = 0;
thread_local bool t_attachedHere = false;
// Set on the thread of a bounded call: what it calls runs inline.
thread_local bool t_inBoundedWork = false;
// Set while the watch's keep-alive probe runs on its thread: it goes through
// to a console taken for silent, so that the watch sees it come back.
thread_local bool t_inProbe = false;

ZtCommsException* Fail(const CString& strMessage)
{
    return new ZtCommsException(strMessage);
}

void ReplaceGlobal(JNIEnv* env, jobject& ref, jobject value)
{
    if (ref != nullptr)
        env->DeleteGlobalRef(ref);
    ref = value != nullptr ? env->NewGlobalRef(value) : nullptr;
}

CString ReadRegistryText(HKEY hKey, const CString& strName)
{
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(hKey, strName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || size == 0)
        return CString();
    std::vector<char> buffer(size + 1, '\0');
    if (RegQueryValueExA(hKey, strName, nullptr, &type, reinterpret_cast<LPBYTE>(buffer.data()), &size) !=
        ERROR_SUCCESS)
        return CString();
    return CString(buffer.data());
}

// The leading decimal digits of a text; 0 when there are none.
int LeadingNumber(const CString& str)
{
    long long value = 0;
    const char* p = str;
    for (; *p >= '0' && *p <= '9' && value < 0x7fffffff; ++p)
        value = value * 10 + (*p - '0');
    return static_cast<int>(value > 0x7fffffff ? 0x7fffffff : value);
}

CString ProcessIdText()
{
    CString str;
    str.Format("%lu", static_cast<unsigned long>(GetCurrentProcessId()));
    return str;
}

void RenewDesignerJString(JNIEnv* env)
{
    BridgeState& s = State();
    jstring str = ztSysdesk::cstring2jstring(env, s.designer_name);
    std::lock_guard<std::mutex> lock(s.mutex);
    jobject ref = s.m_designerJString;
    ReplaceGlobal(env, ref, str);
    s.m_designerJString = static_cast<jstring>(ref);
    if (str != nullptr)
        env->DeleteLocalRef(str);
}

jfieldID Field(JNIEnv* env, jclass cls, const char* pszName, const char* pszSig)
{
    jfieldID id = env->GetFieldID(cls, pszName, pszSig);
    ztSysdesk::checkForException(env);
    return id;
}

// Reads the console call time-out from the settings (the default when the
// value is missing or no number).
void LoadCallTimeout()
{
    unsigned long timeoutMs = kDefaultCallTimeoutMs;
    HKEY hKey = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kOrbSettingsKey, 0, KEY_READ, &hKey) == ERROR_SUCCESS) {
        DWORD type = 0;
        DWORD value = 0;
        DWORD size = sizeof value;
        if (RegQueryValueExA(hKey, kCallTimeoutValue, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size) ==
                ERROR_SUCCESS &&
            type == REG_DWORD && size == sizeof value)
            timeoutMs = value;
        RegCloseKey(hKey);
    }
    State().callTimeoutMs = timeoutMs;
}

// What a call says when the console did not answer in time.
ZtCommsException* NotAnswering()
{
    const unsigned long timeoutMs = State().callTimeoutMs.load();
    CString limit;
    if (timeoutMs % 1000 == 0)
        limit.Format("%lu s", timeoutMs / 1000);
    else
        limit.Format("%lu ms", timeoutMs);
    return Fail("Sysdesk does not answer (no reply within " + limit + "): it may be stopped or too busy. " +
                "Try again once it answers.");
}

// What a call says that fails at once because an earlier one has had no
// reply yet (it did not wait: no time-out is named).
ZtCommsException* StillUnanswered()
{
    return Fail("Sysdesk does not answer: an earlier call to it has had no reply, and calls fail at once until it "
                "responds. Try again once it answers.");
}

// Whether a call from this thread goes to the console now: none is left
// hanging, and no watch found it silent (the watch's probe goes all the same).
bool CallsGoThrough()
{
    BridgeState& s = State();
    std::lock_guard<std::mutex> lock(s.boundedMutex);
    return s.nHanging == 0 && (!s.bSilent || t_inProbe);
}

// What a call says when a watch found the console silent.
ZtCommsException* Silent()
{
    return Fail("Sysdesk does not answer: calls to it fail at once until it responds. Try again once it answers.");
}

// What a call says that another one, still under way, keeps from starting.
ZtCommsException* Refused()
{
    return Fail("Another call to Sysdesk is under way. Try again once it has ended.");
}

// What a call says that the person cancelled.
ZtCommsException* Cancelled()
{
    return Fail("The call to Sysdesk was cancelled. Try again once Sysdesk answers.");
}

// One bounded call between the caller and the thread that runs it.
struct BoundedJob {
    std::function<void()> work;
    std::exception_ptr failure;
    bool bDone = false;
    bool bGivenUp = false;
};

// The thread of a bounded call: attached as a daemon for the time of the
// work. A call the caller gave up drops its failure and counts itself out.
void RunBoundedJob(const std::shared_ptr<BoundedJob>& job)
{
    BridgeState& s = State();
    JavaVM* vm = s.m_jvm;
    JNIEnv* env = nullptr;
    const bool bAttached =
        vm != nullptr && vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) == JNI_OK;
    t_inBoundedWork = true;
    std::exception_ptr failure;
    try {
        job->work();
    } catch (...) {
        failure = std::current_exception();
    }
    job->work = nullptr; // what the work owns goes with this thread, not the caller's
    t_inBoundedWork = false;
    if (bAttached)
        vm->DetachCurrentThread();
    bool bGivenUp = false;
    {
        std::lock_guard<std::mutex> lock(s.boundedMutex);
        job->bDone = true;
        bGivenUp = job->bGivenUp;
        if (bGivenUp)
            --s.nHanging;
        else
            job->failure = failure;
        s.boundedDone.notify_all();
    }
    if (bGivenUp && failure) {
        try {
            std::rethrow_exception(failure);
        } catch (ZtCommsException* e) {
            delete e;
        } catch (...) {}
    }
}

jclass GlobalClass(JNIEnv* env, const char* pszName)
{
    jclass local = env->FindClass(pszName);
    ztSysdesk::checkForException(env);
    jclass global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return global;
}

} // namespace

void RunBounded(std::function<void()> work)
{
    if (t_inBoundedWork) {
        work();
        return;
    }
    BridgeState& s = State();
    const unsigned long timeoutMs = s.callTimeoutMs.load();
    const bool bProbe = t_inProbe;
    {
        std::lock_guard<std::mutex> lock(s.boundedMutex);
        if (s.nHanging > 0)
            throw StillUnanswered();
        if (s.bSilent && !bProbe)
            throw Silent();
    }
    Reporter& reporter = GetReporter();
    // A call begun from the events that a waiting call serves would run
    // into the first one's work (a second save): it is refused.
    if (reporter.IsWaitingForCall())
        throw Refused();
    auto job = std::make_shared<BoundedJob>();
    job->work = std::move(work);
    try {
        std::thread(RunBoundedJob, job).detach();
    } catch (const std::system_error&) {
        throw Fail("Sysdesk cannot be called: no thread for the call");
    }
    // The wait ends when the work ends, or (except for the probe) when a
    // watch finds the console silent meanwhile. On the window thread the
    // reporter serves the window's events while it lasts.
    const CallWait end = reporter.WaitForCall(
        [&s, &job, bProbe](unsigned long nMs) {
            std::unique_lock<std::mutex> lock(s.boundedMutex);
            return s.boundedDone.wait_for(lock, std::chrono::milliseconds(nMs),
                                          [&] { return job->bDone || (s.bSilent && !bProbe); });
        },
        timeoutMs, "the console", nullptr, nullptr);
    std::unique_lock<std::mutex> lock(s.boundedMutex);
    if (!job->bDone) {
        job->bGivenUp = true;
        ++s.nHanging;
        if (end == CallWait::Cancelled)
            throw Cancelled();
        if (end == CallWait::Refused)
            throw Refused();
        if (s.bSilent && !bProbe)
            throw Silent();
        throw NotAnswering();
    }
    if (job->failure)
        std::rethrow_exception(job->failure);
}

CString CodebaseOf(const CString& strFolder)
{
    CString url = "file:";
    if (strFolder.IsEmpty() || strFolder[0] != '/')
        url += "/";
    url += strFolder;
    url += "/";
    url += ztSysdesk::ZTSYSDESK_DEFAULT_CLASSPATH;
    return url;
}

void SetDesignerName(const CString& strDesigner)
{
    BridgeState& s = State();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.designer_name = strDesigner + "_" + ProcessIdText();
    }
    if (s.m_jvm == nullptr)
        return;
    JniCall call;
    RenewDesignerJString(call.env());
}

// ---- scope of one call ----

JniCall::JniCall() : m_env(ztSysdesk::attachCurrentThread())
{
    if (m_env->PushLocalFrame(64) != JNI_OK) {
        m_env->ExceptionClear();
        ztSysdesk::detachCurrentThread(m_env);
        throw Fail("Attaching current thread to JVM failed");
    }
}

JniCall::~JniCall()
{
    m_env->PopLocalFrame(nullptr);
    try {
        ztSysdesk::detachCurrentThread(m_env);
    } catch (ZtCommsException* e) {
        delete e; // a destructor cannot report; the thread stays attached
    }
}

void JniCall::Console(jobject& obj, jclass& cls) const
{
    BridgeState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    obj = s.m_sysdeskObj != nullptr ? m_env->NewLocalRef(s.m_sysdeskObj) : nullptr;
    cls = s.m_sysdeskClass != nullptr ? static_cast<jclass>(m_env->NewLocalRef(s.m_sysdeskClass)) : nullptr;
}

const AttrFields& BridgeAttrFields()
{
    return State().attr;
}

const VerbFields& BridgeVerbFields()
{
    return State().verb;
}

const LightFields& BridgeLightFields()
{
    return State().light;
}

// ---- VM start-up ----

void ztSysdesk::init(const CString& strDesigner)
{
    const CString folder = GetSysdeskSetting("RMI_DATALOOM_INSTALL_DIR");
    init(strDesigner, folder + "/" + ZTSYSDESK_DEFAULT_SECURITY, folder + "/" + ZTSYSDESK_DEFAULT_CLASSPATH,
         ZTSYSDESK_DEFAULT_LIBPATH);
}

void ztSysdesk::init(const CString& strDesigner, const CString& strPolicy, const CString& strClassPath,
                     const CString& strLibPath)
{
    const CString folder = GetSysdeskSetting("RMI_DATALOOM_INSTALL_DIR");
    const CString options[4] = {"-Djava.security.policy=" + strPolicy, "-Djava.class.path=" + strClassPath,
                                "-Djava.library.path=" + strLibPath,
                                "-Djava.rmi.server.codebase=" + CodebaseOf(folder)};
    createJVM(options, 4);
    SetDesignerName(strDesigner);
}

void ztSysdesk::createJVM(const CString* pOptions, int nCount, bool bLoadClasses)
{
    // An option that does not fit is refused, never cut: a cut class path
    // would start a VM that silently lacks classes.
    for (int i = 0; i < nCount; ++i) {
        if (pOptions[i].GetLength() > MAX_VM_OPTION)
            throw Fail("Creating JVM Failed! Option longer than 511 characters: " + pOptions[i].Left(40) + "...");
    }
    BridgeState& s = State();
    if (s.m_jvm != nullptr)
        return;
    LoadCallTimeout();
    // A process holds one VM: one that another part of the tool started is
    // used as it is.
    if (void* running = CStdUtils::GetCreatedJavaVM()) {
        s.m_jvm = static_cast<JavaVM*>(running);
        if (bLoadClasses)
            loadClasses();
        return;
    }
    std::vector<std::string> texts;
    for (int i = 0; i < nCount; ++i)
        texts.emplace_back(static_cast<const char*>(pOptions[i]));
    std::vector<JavaVMOption> options(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
        options[i].optionString = texts[i].data();
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_2;
    args.nOptions = nCount;
    args.options = options.data();
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    const int result = CStdUtils::CreateJavaVM(reinterpret_cast<void**>(&vm), reinterpret_cast<void**>(&env), &args);
    if (result != 0) {
        CString message;
        message.Format("Creating JVM Failed! Reason code %d", result);
        throw Fail(message);
    }
    s.m_jvm = vm;
    s.m_mainEnv = env;
    s.m_mainThreadId = GetCurrentThreadId();
    if (bLoadClasses)
        loadClasses();
}

void ztSysdesk::loadClasses()
{
    BridgeState& s = State();
    JniCall call;
    JNIEnv* env = call.env();

    jclass proxy = env->FindClass(kProxyClass);
    if (proxy == nullptr) {
        env->ExceptionClear();
        throw Fail("can not find class com.veltrane.ptools.internal.comm.SysdeskCppProxy!  Please check classpath");
    }
    checkForException(env);
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        jobject ref = s.m_proxyClass;
        ReplaceGlobal(env, ref, proxy);
        s.m_proxyClass = static_cast<jclass>(ref);
    }

    // The console calls the tool back through the designer class's natives.
    if (jclass designer = env->FindClass(kDesignerClass)) {
        RegisterDesignerNatives(env, designer);
        env->ExceptionClear();
    } else {
        env->ExceptionClear(); // without it the console cannot call back
    }

    const char str[] = "Ljava/lang/String;";
    AttrFields& a = s.attr;
    a.cls = GlobalClass(env, kAttrClass);
    a.pos = Field(env, a.cls, "m_intPos", "I");
    a.name = Field(env, a.cls, "m_strName", str);
    a.defaultValue = Field(env, a.cls, "m_strDefaultValue", str);
    a.type = Field(env, a.cls, "m_strType", str);
    a.typeVersion = Field(env, a.cls, "m_strTypeVersion", str);
    a.maxLength = Field(env, a.cls, "m_strMaxLength", str);
    a.appInfo = Field(env, a.cls, "m_strAppInfo", str);
    a.cardinality = Field(env, a.cls, "m_strCardinality", str);
    a.rel = Field(env, a.cls, "m_strRel", str);
    a.comments = Field(env, a.cls, "m_strComments", str);
    a.isKey = Field(env, a.cls, "m_isKey", "Z");
    a.isForeignKey = Field(env, a.cls, "m_isForeignKey", "Z");
    a.isRequired = Field(env, a.cls, "m_isRequired", "Z");
    a.isSimpleType = Field(env, a.cls, "m_isSimpleType", "Z");

    VerbFields& v = s.verb;
    v.cls = GlobalClass(env, kVerbClass);
    v.name = Field(env, v.cls, "m_strName", str);
    v.scenario = Field(env, v.cls, "m_strScenario", str);
    v.appInfo = Field(env, v.cls, "m_strAppInfo", str);
    v.subscribed = Field(env, v.cls, "m_bSubscribedEvents", "Z");

    LightFields& l = s.light;
    l.cls = GlobalClass(env, kLightClass);
    l.name = Field(env, l.cls, "name", str);
    l.fileLoc = Field(env, l.cls, "file_loc", str);

    jclass constants = env->FindClass(kConstantsClass);
    checkForException(env);
    const struct {
        const char* name;
        int* target;
    } codes[] = {{"MAP_TYPE", &OBJECTTYPE_MAP},
                 {"TEMPLATE_TYPE", &OBJECTTYPE_COLLAB_TEMPLATE},
                 {"BUSOBJ_TYPE", &OBJECTTYPE_BO},
                 {"CONNECTOR_TYPE", &OBJECTTYPE_CONNECTOR},
                 {"RELATIONSHIP_TYPE", &OBJECTTYPE_RELATIONSHIP},
                 {"DYNAMICRELATIONSHIP_TYPE", &OBJECTTYPE_DYNAMICRELATIONSHIP},
                 {"STATICRELATIONSHIP_TYPE", &OBJECTTYPE_STATICRELATIONSHIP},
                 {"GLOBALRELATIONSHIP_TYPE", &OBJECTTYPE_GLOBALRELATIONSHIP}};
    for (const auto& code : codes) {
        jfieldID id = env->GetStaticFieldID(constants, code.name, "I");
        checkForException(env);
        const jint value = env->GetStaticIntField(constants, id);
        checkForException(env);
        *code.target = value;
    }
    s.consoleLoaded = true;
}

// ---- threads ----

JNIEnv* ztSysdesk::attachCurrentThread()
{
    BridgeState& s = State();
    if (s.m_jvm == nullptr)
        throw Fail(kNoJvm);
    if (s.m_mainEnv != nullptr && GetCurrentThreadId() == s.m_mainThreadId) {
        ++t_attachDepth;
        return s.m_mainEnv;
    }
    JNIEnv* env = nullptr;
    if (t_attachDepth == 0) {
        const jint state = s.m_jvm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_2);
        if (state == JNI_EDETACHED) {
            if (s.m_jvm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK)
                throw Fail("Attaching current thread to JVM failed");
            t_attachedHere = true;
        } else if (state != JNI_OK) {
            throw Fail("Attaching current thread to JVM failed");
        } else {
            t_attachedHere = false; // a Java thread (a callback): never detached here
        }
    } else if (s.m_jvm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_2) != JNI_OK) {
        throw Fail("Attaching current thread to JVM failed");
    }
    ++t_attachDepth;
    return env;
}

void ztSysdesk::detachCurrentThread(JNIEnv* /*env*/)
{
    BridgeState& s = State();
    if (t_attachDepth > 0)
        --t_attachDepth;
    if (s.m_jvm == nullptr || t_attachDepth > 0)
        return;
    if (s.m_mainEnv != nullptr && GetCurrentThreadId() == s.m_mainThreadId)
        return;
    if (!t_attachedHere)
        return;
    t_attachedHere = false;
    if (s.m_jvm->DetachCurrentThread() != JNI_OK)
        throw Fail("Detaching current thread from JVM failed");
}

CString ztSysdesk::getExceptionMsg(JNIEnv* env)
{
    jthrowable exception = env->ExceptionOccurred();
    if (exception == nullptr)
        return CString();
    env->ExceptionClear();
    CString message = "Unknown Exception Occured";
    if (jclass cls = env->GetObjectClass(exception)) {
        jmethodID toString = env->GetMethodID(cls, "toString", "()Ljava/lang/String;");
        if (toString != nullptr) {
            jstring text = static_cast<jstring>(env->CallObjectMethod(exception, toString));
            if (env->ExceptionCheck())
                env->ExceptionClear();
            else if (text != nullptr)
                message = jstring2cstring(env, text);
            if (text != nullptr)
                env->DeleteLocalRef(text);
        } else {
            env->ExceptionClear();
        }
        env->DeleteLocalRef(cls);
    }
    env->DeleteLocalRef(exception);
    return message;
}

void ztSysdesk::checkForException(JNIEnv* env)
{
    const CString message = getExceptionMsg(env);
    if (!message.IsEmpty())
        throw Fail(message); // the caller's call scope detaches the thread
}

jmethodID ztSysdesk::getMethodID(JNIEnv* env, jclass cls, const char* pszName, const char* pszSignature, bool bStatic)
{
    if (cls == nullptr)
        throw Fail(kNoClass);
    jmethodID id =
        bStatic ? env->GetStaticMethodID(cls, pszName, pszSignature) : env->GetMethodID(cls, pszName, pszSignature);
    checkForException(env);
    return id;
}

JavaVM* ztSysdesk::GetJavaVM()
{
    return State().m_jvm;
}

jstring ztSysdesk::GetDesignerJString()
{
    return State().m_designerJString;
}

// ---- connection ----

void ztSysdesk::connect()
{
    connect(GetSysdeskSetting("RMI_SYSDESK_SERVICE_NAME"),
            LeadingNumber(GetSysdeskSetting("RMI_SYSDESK_SERVICE_PORT")));
}

void ztSysdesk::connect(const CString& strService, int nPort)
{
    BridgeState& s = State();
    if (s.m_bDebug) {
        std::printf("[ztSysdesk.connect()] port=%d, remote_service=%s)\n", nPort, static_cast<const char*>(strService));
        std::fflush(stdout);
    }
    if (s.m_jvm == nullptr)
        throw Fail(kNoJvm);
    LoadCallTimeout();
    RunBounded([strService, nPort] {
        BridgeState& s = State();
        JniCall call;
        JNIEnv* env = call.env();
        jmethodID connectId = getMethodID(env, s.m_proxyClass, "ztConnect", "(Ljava/lang/String;I)V", true);
        jstring service = cstring2jstring(env, strService);
        env->CallStaticVoidMethod(s.m_proxyClass, connectId, service, static_cast<jint>(nPort));
        checkForException(env);

        jfieldID field =
            env->GetStaticFieldID(s.m_proxyClass, "sysdesk", "Lcom/veltrane/ptools/internal/comm/ISysdesk;");
        checkForException(env);
        jobject console = env->GetStaticObjectField(s.m_proxyClass, field);
        checkForException(env);
        jclass consoleClass = console != nullptr ? env->GetObjectClass(console) : nullptr;
        if (consoleClass == nullptr)
            throw Fail("Can not get class com.veltrane.ptools.internal.comm.ISysdesk");
        std::lock_guard<std::mutex> lock(s.mutex);
        ReplaceGlobal(env, s.m_sysdeskObj, console);
        jobject cls = s.m_sysdeskClass;
        ReplaceGlobal(env, cls, consoleClass);
        s.m_sysdeskClass = static_cast<jclass>(cls);
    });
}

CString ztSysdesk::ping(const CString& strMessage)
{
    return BoundedCall([strMessage] {
        BridgeState& s = State();
        JniCall call;
        JNIEnv* env = call.env();
        jmethodID pingId = getMethodID(env, s.m_proxyClass, "ping", "(Ljava/lang/String;)Ljava/lang/String;", true);
        jstring message = cstring2jstring(env, strMessage);
        jstring reply = static_cast<jstring>(env->CallStaticObjectMethod(s.m_proxyClass, pingId, message));
        checkForException(env);
        return jstring2cstring(env, reply);
    });
}

void ztSysdesk::refreshConnection()
{
    BridgeState& s = State();
    if (!s.m_bWantRefresh)
        return;
    if (s.m_jvm == nullptr)
        throw Fail(kNoJvm);
    for (int attempt = 1; attempt <= 2; ++attempt) {
        try {
            if (attempt == 2) {
                connect();
                registerCallback();
            }
            ping("ping from : " + getName());
            s.connected = true;
            return;
        } catch (ZtCommsException* e) {
            s.connected = false;
            // A console that does not answer is not connected to again:
            // that would wait once more. The caller hears why.
            if (!CallsGoThrough())
                throw e;
            delete e;
        }
    }
    throw Fail(kConsoleDown);
}

bool ztSysdesk::IsStarted()
{
    return State().consoleLoaded.load();
}

unsigned long ztSysdesk::GetConsoleCallTimeout()
{
    return State().callTimeoutMs.load();
}

bool ztSysdesk::IsConsoleAnswering()
{
    BridgeState& s = State();
    std::lock_guard<std::mutex> lock(s.boundedMutex);
    return s.nHanging == 0 && !s.bSilent;
}

void ztSysdesk::SetConsoleSilent(bool bSilent)
{
    BridgeState& s = State();
    std::lock_guard<std::mutex> lock(s.boundedMutex);
    s.bSilent = bSilent;
    // Calls under way stop waiting for a console found silent.
    s.boundedDone.notify_all();
}

bool ztSysdesk::IsConsoleSilent()
{
    BridgeState& s = State();
    std::lock_guard<std::mutex> lock(s.boundedMutex);
    return s.bSilent;
}

bool ztSysdesk::ProbeConnection()
{
    const bool bWasProbe = t_inProbe;
    t_inProbe = true;
    const bool bConnected = isConnected();
    t_inProbe = bWasProbe;
    return bConnected;
}

bool ztSysdesk::isConnected()
{
    try {
        refreshConnection();
    } catch (ZtCommsException* e) {
        delete e;
        State().connected = false;
    }
    return State().connected;
}

void ztSysdesk::setRefresh(bool bRefresh)
{
    State().m_bWantRefresh = bRefresh;
}

void ztSysdesk::setDebug(bool bDebug)
{
    State().m_bDebug = bDebug;
}

bool ztSysdesk::isDebugEnabled()
{
    return State().m_bDebug;
}

CString ztSysdesk::getName()
{
    BridgeState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.designer_name;
}

void ztSysdesk::listen()
{
    listen(getName(), LeadingNumber(GetSysdeskSetting("RMI_SYSDESK_SERVICE_PORT")));
}

void ztSysdesk::listen(const CString& strName, int nPort)
{
    BridgeState& s = State();
    if (s.m_jvm == nullptr)
        throw Fail(kNoJvm);
    s.m_listenName = strName;
    RunBounded([strName, nPort] {
        BridgeState& s = State();
        JniCall call;
        JNIEnv* env = call.env();
        jmethodID listenId = getMethodID(env, s.m_proxyClass, "ztListen", "(Ljava/lang/String;I)V", true);
        env->CallStaticVoidMethod(s.m_proxyClass, listenId, cstring2jstring(env, strName), static_cast<jint>(nPort));
        checkForException(env);
    });
}

void ztSysdesk::disconnect()
{
    BridgeState& s = State();
    if (s.m_jvm == nullptr)
        return;
    // A window registration has the proxy export this tool's designer object
    // to the console just as listen() does; an exported object keeps the
    // VM's remote-call threads going, and with them DestroyJavaVM waiting at
    // end(). Either is ended here, under the name it was made with.
    CString strName = s.m_listenName;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (strName.IsEmpty() && s.callbackCookie != 0)
            strName = s.callbackName;
        s.callbackCookie = 0;
        s.callbackWindow = nullptr;
        s.callbackName.Empty();
    }
    if (strName.IsEmpty())
        return;
    s.m_listenName.Empty();
    // Ending is best effort: a Java exception, or a console that does not
    // answer, leaves it at that.
    try {
        RunBounded([strName] {
            BridgeState& s = State();
            JniCall call;
            JNIEnv* env = call.env();
            jmethodID endId =
                s.m_proxyClass ? env->GetStaticMethodID(s.m_proxyClass, "endListen", "(Ljava/lang/String;)V") : nullptr;
            if (endId != nullptr)
                env->CallStaticVoidMethod(s.m_proxyClass, endId, cstring2jstring(env, strName));
            getExceptionMsg(env);
        });
    } catch (ZtCommsException* e) {
        delete e;
    }
}

void ztSysdesk::end()
{
    disconnect();
    BridgeState& s = State();
    if (s.m_jvm != nullptr) {
        s.m_jvm->DestroyJavaVM();
        s.m_jvm = nullptr;
        s.m_mainEnv = nullptr;
        s.m_mainThreadId = 0;
    }
}

// ---- settings ----

CString ztSysdesk::GetSysdeskSetting(const CString& strName)
{
    HKEY hKey = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr) !=
        ERROR_SUCCESS)
        return CString();
    const CString value = ReadRegistryText(hKey, strName);
    RegCloseKey(hKey);
    return value;
}

bool ztSysdesk::SetSysdeskSetting(const CString& strName, const CString& strValue)
{
    HKEY hKey = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr) !=
        ERROR_SUCCESS)
        return false;
    const LONG result =
        RegSetValueExA(hKey, strName, 0, REG_SZ, reinterpret_cast<const BYTE*>(static_cast<const char*>(strValue)),
                       static_cast<DWORD>(strValue.GetLength() + 1));
    RegCloseKey(hKey);
    return result == ERROR_SUCCESS;
}

bool ztSysdesk::isSysdeskMode()
{
    CString value;
    CUtilFunc::GetToolsCfgProperty(ZT_HBX_PROJECT, ZT_INSTALLED, "", value);
    if (value.CompareNoCase("true") == 0)
        return true;
    value.Empty();
    CUtilFunc::GetToolsCfgProperty(ZT_HALVEX_PROJECT, ZT_INSTALLED, "", value);
    return value.CompareNoCase("true") == 0;
}

void ztSysdesk::free(CString& str)
{
    str.Empty();
    str = CString(); // releases the storage too
}

void ztSysdesk::free(CString* pStrings, int nCount)
{
    if (pStrings == nullptr)
        return;
    for (int i = 0; i < nCount; ++i)
        pStrings[i].Empty();
    delete[] pStrings;
}

// ---- strings ----

jstring ztSysdesk::cstring2jstring(JNIEnv* env, const CString& str)
{
    if (env == nullptr)
        return nullptr;
    if (str.IsEmpty())
        return env->NewStringUTF("");
    const int length = MultiByteToWideChar(CP_ACP, 0, str, str.GetLength(), nullptr, 0);
    if (length <= 0)
        return nullptr;
    std::vector<WCHAR> wide(static_cast<std::size_t>(length));
    if (MultiByteToWideChar(CP_ACP, 0, str, str.GetLength(), wide.data(), length) != length)
        return nullptr;
    return env->NewString(reinterpret_cast<const jchar*>(wide.data()), length);
}

CString ztSysdesk::jstring2cstring(JNIEnv* env, jstring str)
{
    if (env == nullptr || str == nullptr)
        return CString();
    const jsize length = env->GetStringLength(str);
    if (length == 0)
        return CString();
    const jchar* chars = env->GetStringChars(str, nullptr);
    if (chars == nullptr) {
        env->ExceptionClear();
        return CString();
    }
    const auto* wide = reinterpret_cast<const WCHAR*>(chars);
    // The buffer is sized by the converter: a character may take more than
    // two bytes in the native code page (UTF-8).
    CString result;
    const int size = WideCharToMultiByte(CP_ACP, 0, wide, length, nullptr, 0, nullptr, nullptr);
    if (size > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(size) + 1, '\0');
        if (WideCharToMultiByte(CP_ACP, 0, wide, length, buffer.data(), size, nullptr, nullptr) == size)
            result = CString(buffer.data(), size);
    }
    env->ReleaseStringChars(str, chars);
    return result;
}

CString JStringToUtf8(JNIEnv* env, jstring str)
{
    if (env == nullptr || str == nullptr)
        return CString();
    const jsize length = env->GetStringLength(str);
    const jchar* chars = env->GetStringChars(str, nullptr);
    if (chars == nullptr) {
        env->ExceptionClear();
        return CString();
    }
    std::string utf8;
    const bool ok = utf::Utf16ToUtf8(
        std::u16string_view(reinterpret_cast<const char16_t*>(chars), static_cast<std::size_t>(length)), utf8);
    env->ReleaseStringChars(str, chars);
    return ok ? CString(utf8.c_str(), static_cast<int>(utf8.size())) : CString();
}

// ---- callbacks ----

void ztSysdesk::registerCallback()
{
    BridgeState& s = State();
    CallbackWindowProvider provider;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        provider = s.windowProvider;
    }
    HWND hWnd = provider ? provider() : nullptr;
    if (hWnd == nullptr)
        return;
    registerCallback(hWnd, getName());
}

void ztSysdesk::registerCallback(HWND hWnd, const CString& strName)
{
    BridgeState& s = State();
    // The console gets a number for the window, never its address; notices
    // come back through the designer's natives to the window kept here.
    int cookie = 0;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.callbackWindow != hWnd || s.callbackCookie == 0) {
            static int nextCookie = 0;
            s.callbackCookie = ++nextCookie;
            s.callbackWindow = hWnd;
        }
        s.callbackName = strName;
        cookie = s.callbackCookie;
    }
    RunBounded([cookie, strName] {
        JniCall call;
        JNIEnv* env = call.env();
        jobject console = nullptr;
        jclass consoleClass = nullptr;
        call.Console(console, consoleClass);
        jmethodID id = getMethodID(env, consoleClass, "addCallbackService", "(ILjava/lang/String;)V", false);
        env->CallVoidMethod(console, id, static_cast<jint>(cookie), cstring2jstring(env, strName));
        checkForException(env);
    });
}

ztSysdesk::CallbackWindowProvider ztSysdesk::SetCallbackWindowProvider(CallbackWindowProvider provider)
{
    BridgeState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::swap(s.windowProvider, provider);
    return provider;
}

ztSysdesk::NoticeHandler ztSysdesk::SetNoticeHandler(NoticeHandler handler)
{
    BridgeState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::swap(s.noticeHandler, handler);
    return handler;
}

void ztSysdesk::DeliverNotice(const CString& strNotice)
{
    BridgeState& s = State();
    NoticeHandler handler;
    HWND hWnd = nullptr;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        handler = s.noticeHandler;
        hWnd = s.callbackWindow;
    }
    if (handler)
        handler(hWnd, strNotice);
}

} // namespace srvlink2
