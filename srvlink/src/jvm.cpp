// JVM, CJniString, CJniObject: the in-process Java VM launcher.
#include <srvlink2/jvm.h>

#include <srvlink2/reporter.h>

#include <utils/stdutils.h>

#include <afx/cfile.h>
#include <afx/msgbox.h>

#include <cstring>
#include <string>
#include <vector>

namespace srvlink2 {

namespace {

// The fixed Java security policy of the launcher's VM.
const char kPolicyOption[] = "-Djava.security.policy=/usr/share/srvlink2/java/launcher.policy";
const char kCallbacksClass[] = "srvlink2/JVMCallbacks";

struct Outputs {
    JVM::OutputSink status;
    JVM::OutputSink error;
    CFile* results = nullptr;
    jclass stringClass = nullptr;
};

Outputs& Out()
{
    static Outputs outputs;
    return outputs;
}

void AppendLine(const JVM::OutputSink& sink, const CString& strText)
{
    if (sink)
        sink(strText);
}

void RegisterCallbacks(JNIEnv* env)
{
    jclass callbacks = env->FindClass(kCallbacksClass);
    if (callbacks == nullptr) {
        env->ExceptionClear(); // the class is the Java side's choice
        return;
    }
    JNINativeMethod methods[] = {
        {const_cast<char*>("uiMessage"), const_cast<char*>("(JLjava/lang/String;)V"),
         reinterpret_cast<void*>(&JVM::uiMessage)},
        {const_cast<char*>("askUser"), const_cast<char*>("(Ljava/lang/String;)Ljava/lang/String;"),
         reinterpret_cast<void*>(&JVM::askUser)},
        {const_cast<char*>("abortJVM"), const_cast<char*>("(J)J"), reinterpret_cast<void*>(&JVM::abortJVM)},
        {const_cast<char*>("isUI"), const_cast<char*>("()I"), reinterpret_cast<void*>(&JVM::isUI)},
    };
    if (env->RegisterNatives(callbacks, methods, 4) != JNI_OK)
        env->ExceptionClear();
    env->DeleteLocalRef(callbacks);
}

} // namespace

JVM::JVM()
{
    Out().stringClass = nullptr;
}

JVM::~JVM() = default;

int JVM::Init(const CString& strJarPath, bool bShowErrors)
{
    if (m_env != nullptr)
        return 1;
    int sep = strJarPath.ReverseFind('\\');
    if (sep < 0)
        sep = strJarPath.ReverseFind('/');
    const CString folder = sep < 0 ? strJarPath : strJarPath.Left(sep);
    const CString jar = sep < 0 ? strJarPath : strJarPath.Mid(sep + 1);

    JavaVM* vm = static_cast<JavaVM*>(CStdUtils::GetCreatedJavaVM());
    JNIEnv* env = nullptr;
    int result = 0;
    if (vm != nullptr) {
        // One VM per process: the running one is joined on this thread.
        result = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_2);
        if (result == JNI_EDETACHED)
            result = vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
    } else {
        CString classPath;
        classPath.Format("-Djava.class.path=%s/%s:%s/veltranejcefw.jar:%s/US_export_policy.jar:%s/"
                         "veltranejceprovider.jar:%s/local_policy.jar:%s/vbjorb.jar:%s/sslj.jar:%s/certj.jar:%s/"
                         "jsafe.jar",
                         static_cast<const char*>(folder), static_cast<const char*>(jar),
                         static_cast<const char*>(folder), static_cast<const char*>(folder),
                         static_cast<const char*>(folder), static_cast<const char*>(folder),
                         static_cast<const char*>(folder), static_cast<const char*>(folder),
                         static_cast<const char*>(folder), static_cast<const char*>(folder));
        std::string texts[3] = {static_cast<const char*>(classPath), kPolicyOption, "-verbose:jni"};
        JavaVMOption options[3];
        for (int i = 0; i < 3; ++i) {
            options[i].optionString = texts[i].data();
            options[i].extraInfo = nullptr;
        }
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_2;
        args.nOptions = 3;
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        result = CStdUtils::CreateJavaVM(reinterpret_cast<void**>(&vm), reinterpret_cast<void**>(&env), &args);
    }
    if (result < 0 || env == nullptr) {
        CString message;
        message.Format("Error %d creating JVM", result);
        if (Out().error)
            AppendLine(Out().error, message);
        else if (bShowErrors)
            ReportMessage(message, MB_OK);
        m_vm = nullptr;
        m_env = nullptr;
        return 0;
    }
    m_vm = vm;
    m_env = env;
    if (Out().stringClass == nullptr) {
        jclass local = env->FindClass("java/lang/String");
        Out().stringClass = static_cast<jclass>(env->NewGlobalRef(local));
        env->DeleteLocalRef(local);
    }
    RegisterCallbacks(env);
    return 1;
}

void JVM::Execute(const char* pszClass, const char* pszMethod, const char* pszSignature, bool bStatic,
                  unsigned short /*reserved*/, const char* const* ppValues)
{
    if (m_env == nullptr)
        return;
    JNIEnv* env = m_env;
    jclass cls = env->FindClass(pszClass);
    if (cls == nullptr) {
        env->ExceptionClear();
        CString message;
        message.Format("Class '%s' is not found", pszClass);
        AppendLine(Out().error, message);
        return;
    }
    jmethodID method =
        bStatic ? env->GetStaticMethodID(cls, pszMethod, pszSignature) : env->GetMethodID(cls, pszMethod, pszSignature);
    if (method == nullptr) {
        PopException();
        AppendLine(Out().status,
                   CString("Failed to load method '") + pszMethod + " with signature: '" + pszSignature + "'");
        env->DeleteLocalRef(cls);
        return;
    }
    jsize count = 0;
    while (ppValues != nullptr && ppValues[count] != nullptr)
        ++count;
    jobjectArray array = env->NewObjectArray(count, Out().stringClass, nullptr);
    for (jsize i = 0; array != nullptr && i < count; ++i) {
        jstring value = env->NewStringUTF(ppValues[i]);
        env->SetObjectArrayElement(array, i, value);
        env->DeleteLocalRef(value);
    }
    if (bStatic && array != nullptr) {
        env->CallStaticVoidMethod(cls, method, array);
        PopException();
    }
    if (array != nullptr)
        env->DeleteLocalRef(array);
    env->DeleteLocalRef(cls);
}

void JVM::SetOutput(OutputSink status, OutputSink error, CFile* pResults)
{
    Out().status = std::move(status);
    Out().error = std::move(error);
    Out().results = pResults;
}

void JVM::Test(int nValue)
{
    if (m_env == nullptr || m_testMethod == nullptr)
        return;
    m_env->CallStaticVoidMethod(m_testClass, m_testMethod, static_cast<jint>(nValue));
    PopException();
}

bool JVM::PopException()
{
    if (m_env == nullptr || !m_env->ExceptionCheck())
        return false;
    m_env->ExceptionDescribe();
    m_env->ExceptionClear();
    return true;
}

void JNICALL JVM::uiMessage(JNIEnv* env, jclass, jlong kind, jstring text)
{
    if (text == nullptr || Out().stringClass == nullptr || !env->IsInstanceOf(text, Out().stringClass))
        return;
    const CString message = CJniString(env, text);
    switch (kind) {
    case 1: AppendLine(Out().error, message); break;
    case 2: AppendLine(Out().status, message); break;
    case 4:
        if (Out().results != nullptr)
            Out().results->Write(static_cast<const char*>(message), static_cast<UINT>(message.GetLength()));
        else
            AppendLine(Out().status, message);
        break;
    default: break;
    }
}

jstring JNICALL JVM::askUser(JNIEnv* env, jclass, jstring question)
{
    const CString text = CJniString(env, question);
    const int answer = ReportMessage(text, MB_ICONQUESTION | MB_ABORTRETRYIGNORE);
    return env->NewStringUTF(answer == IDABORT ? "n" : answer == IDRETRY ? "y" : "c");
}

jlong JNICALL JVM::abortJVM(JNIEnv*, jclass, jlong)
{
    return 1; // the Java side may not end the tool's process
}

jint JNICALL JVM::isUI(JNIEnv*, jclass)
{
    return 1;
}

// ---- CJniString ----

CJniString::CJniString(JNIEnv* env, const char* pszText) : m_env(env)
{
    *this = pszText;
}

CJniString::CJniString(const CJniObject& object) : m_env(object) {}

CJniString::CJniString(const CJniObject& object, const char* pszText) : m_env(object)
{
    *this = pszText;
}

CJniString& CJniString::operator=(jstring str)
{
    m_str = str;
    return *this;
}

CJniString& CJniString::operator=(const char* pszText)
{
    m_str = m_env != nullptr && pszText != nullptr ? m_env->NewStringUTF(pszText) : nullptr;
    return *this;
}

char* CJniString::ToHeapString() const
{
    if (m_env == nullptr || m_str == nullptr)
        return nullptr;
    const char* chars = m_env->GetStringUTFChars(m_str, nullptr);
    if (chars == nullptr)
        return nullptr;
    const std::size_t length = std::strlen(chars);
    char* copy = new char[length + 1];
    std::memcpy(copy, chars, length + 1);
    m_env->ReleaseStringUTFChars(m_str, chars);
    return copy;
}

CJniString::operator CString() const
{
    char* text = ToHeapString();
    CString result(text != nullptr ? text : "");
    delete[] text;
    return result;
}

// ---- CJniObject ----

CJniObject::CJniObject(JNIEnv* env, jobject obj) : m_obj(obj), m_env(env)
{
    if (env != nullptr && obj != nullptr)
        m_class = env->GetObjectClass(obj);
}

CJniObject::~CJniObject()
{
    m_names.RemoveAll();
    m_methods.RemoveAll();
}

CJniObject& CJniObject::operator=(JNIEnv* env)
{
    m_env = env;
    return *this;
}

CJniObject& CJniObject::GetClass(const char* pszClass, bool bCreate)
{
    if (m_class != nullptr)
        m_env->DeleteLocalRef(m_class);
    m_class = m_env->FindClass(pszClass);
    if (m_class == nullptr) {
        PopException();
        return *this;
    }
    if (bCreate) {
        if (m_obj != nullptr)
            m_env->DeleteLocalRef(m_obj);
        m_obj = m_env->AllocObject(m_class);
        if (m_obj == nullptr)
            PopException();
    }
    return *this;
}

CJniObject& CJniObject::GetMethod(const char* pszName, const char* pszSignature, bool bStatic)
{
    jmethodID id = bStatic ? m_env->GetStaticMethodID(m_class, pszName, pszSignature)
                           : m_env->GetMethodID(m_class, pszName, pszSignature);
    if (id == nullptr)
        PopException();
    else
        m_method = id;
    return *this;
}

CJniObject& CJniObject::GetField(const char* pszName, const char* pszSignature)
{
    jfieldID id = m_env->GetFieldID(m_class, pszName, pszSignature);
    if (id == nullptr)
        PopException();
    else
        m_field = id;
    return *this;
}

unsigned CJniObject::LoadMethod(const char* pszName, const char* pszSignature)
{
    jmethodID id = m_class != nullptr ? m_env->GetMethodID(m_class, pszName, pszSignature) : nullptr;
    if (id == nullptr) {
        PopException();
        return 0;
    }
    void* previous = nullptr;
    const bool known = m_methods.Lookup(pszName, previous);
    m_methods.SetAt(pszName, reinterpret_cast<void*>(id));
    return known ? 2 : 1;
}

CJniObject& CJniObject::CreateObjForClass(const char* pszClass)
{
    jclass cls = m_env->FindClass(pszClass);
    if (cls == nullptr) {
        PopException();
        return *this;
    }
    m_class = cls;
    jmethodID init = m_env->GetMethodID(cls, "<init>", "()V");
    if (init != nullptr)
        m_obj = m_env->NewObject(cls, init);
    PopException();
    return *this;
}

bool CJniObject::PopException()
{
    if (m_env == nullptr || !m_env->ExceptionCheck())
        return false;
    m_env->ExceptionDescribe();
    m_env->ExceptionClear();
    return true;
}

} // namespace srvlink2
