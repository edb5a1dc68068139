// Running Java code inside the tool's process: JVM starts (or joins) the
// process's Java VM with a class path around one application jar and calls
// static methods with a String[]; the Java side reports text through the
// natives of the class srvlink2.JVMCallbacks, which go to two line outputs
// (a tool's two edit controls) and a results file. CJniString and CJniObject
// wrap a Java string and a Java class with one object of it.
#pragma once

#include <srvlink2/srvlink2_export.h>

#include <afx/cmapstringtoptr.h>
#include <afx/cstring.h>

#include <jni.h>

#include <functional>

class CFile;

namespace srvlink2 {

class SRVLINK2_EXPORT JVM {
public:
    JVM();
    JVM(const JVM&) = default;
    JVM& operator=(const JVM&) = default;
    virtual ~JVM();

    // Starts the VM with the class path of the jar's folder; a process holds
    // one VM, so one running already is joined. 1 on success (or when this
    // object is started already), 0 on failure (reported to the error edit,
    // else in a message box when bShowErrors is set).
    int Init(const CString& strJarPath, bool bShowErrors);
    // Calls the static void method (signature "([Ljava/lang/String;)V") of
    // the class with the texts, a null-terminated array, as its String[].
    void Execute(const char* pszClass, const char* pszMethod, const char* pszSignature, bool bStatic,
                 unsigned short reserved, const char* const* ppValues);
    // Where the Java side's reports go: the status and error lines (either
    // may be empty) and the results file (may be null; not owned).
    using OutputSink = std::function<void(const CString& strLine)>;
    static void SetOutput(OutputSink status, OutputSink error, CFile* pResults);
    // The same into two edit controls (either may be null; not owned), each
    // line appended at the selection.
    template <class Edit> static void SetOutput(Edit* pStatus, Edit* pError, CFile* pResults)
    {
        SetOutput(EditSink(pStatus), EditSink(pError), pResults);
    }
    void SetVBrokerPort(unsigned long nPort) { m_nVBrokerPort = nPort; }
    void Test(int nValue);
    // Prints, clears and reports a pending Java exception.
    bool PopException();

    // The natives of srvlink2.JVMCallbacks.
    static void JNICALL uiMessage(JNIEnv* env, jclass, jlong kind, jstring text);
    static jstring JNICALL askUser(JNIEnv* env, jclass, jstring question);
    static jlong JNICALL abortJVM(JNIEnv* env, jclass, jlong code);
    static jint JNICALL isUI(JNIEnv* env, jclass);

private:
    template <class Edit> static OutputSink EditSink(Edit* pEdit)
    {
        if (pEdit == nullptr)
            return {};
        return [pEdit](const CString& strLine) { pEdit->ReplaceSel(strLine + "\r\n"); };
    }

    JNIEnv* m_env = nullptr;
    JavaVM* m_vm = nullptr;
    jmethodID m_testMethod = nullptr;
    jclass m_testClass = nullptr;
    unsigned long m_nVBrokerPort = 0;
};

class CJniObject;

class SRVLINK2_EXPORT CJniString {
public:
    CJniString() = default;
    explicit CJniString(JNIEnv* env) : m_env(env) {}
    CJniString(JNIEnv* env, const char* pszText);
    explicit CJniString(const CJniObject& object);
    CJniString(const CJniObject& object, const char* pszText);
    CJniString(JNIEnv* env, jstring str) : m_env(env), m_str(str) {}
    explicit CJniString(jstring str) : m_str(str) {}

    CJniString& operator=(jstring str);
    CJniString& operator=(const char* pszText);
    // A heap copy of the string's modified UTF-8 bytes (the caller frees it
    // with delete[]); null when no string is wrapped.
    char* ToHeapString() const;
    operator CString() const;
    operator jstring() const { return m_str; }

private:
    JNIEnv* m_env = nullptr;
    jstring m_str = nullptr;
};

class SRVLINK2_EXPORT CJniObject {
public:
    CJniObject() = default;
    CJniObject(JNIEnv* env, jobject obj);
    ~CJniObject();
    CJniObject(const CJniObject&) = delete;
    CJniObject& operator=(const CJniObject&) = delete;

    CJniObject& GetClass(const char* pszClass, bool bCreate);
    CJniObject& GetMethod(const char* pszName, const char* pszSignature, bool bStatic);
    CJniObject& GetField(const char* pszName, const char* pszSignature);
    // 1 for a new name, 2 when it replaced an entry, 0 when there is no such method.
    unsigned LoadMethod(const char* pszName, const char* pszSignature);
    CJniObject& CreateObjForClass(const char* pszClass);
    bool PopException();

    operator jobject() const { return m_obj; }
    operator jclass() const { return m_class; }
    operator JNIEnv*() const { return m_env; }
    CJniObject& operator=(JNIEnv* env);
    jmethodID method() const { return m_method; }
    jfieldID field() const { return m_field; }

private:
    jclass m_class = nullptr;
    jmethodID m_method = nullptr;
    jfieldID m_field = nullptr;
    jobject m_obj = nullptr;
    JNIEnv* m_env = nullptr;
    CMapStringToPtr m_names{10};
    CMapStringToPtr m_methods{10};
};

} // namespace srvlink2
