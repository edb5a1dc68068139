// ztSysdesk's encryption services: the security provider first (vindel,
// through ZtSysdeskSecurity), the Java encryption class in the tool's own VM
// when no provider answers.
#include <srvlink2/ztsysdesk.h>
#include <srvlink2/ztsysdesksecurity.h>

#include "ztsysdesk_p.h"

#include <utils/utilfunc.h>

#include <mutex>

namespace srvlink2 {
namespace {

const char kSecurityClass[] = "QvCommon/QvEncryptJavaInterface";
const char kTransformSignature[] = "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;";

// The Java fallback: the encryption class and its one instance (global
// references), and the key it generated first, kept for the process.
struct JavaSecurity {
    std::mutex mutex;
    jclass m_javaSecurityClass = nullptr;
    jobject m_javaSecurityObj = nullptr;
    std::mutex keyMutex; // held while the first key is made, so there is one
    CString m_sJavaSecurityKey;
};

JavaSecurity& Security()
{
    static auto* security = new JavaSecurity; // lives as long as the VM
    return *security;
}

// The fallback's class and instance as local references of this call; false
// before init_Security succeeded.
bool FallbackObjects(JNIEnv* env, jclass& cls, jobject& obj)
{
    JavaSecurity& sec = Security();
    std::lock_guard<std::mutex> lock(sec.mutex);
    if (sec.m_javaSecurityClass == nullptr || sec.m_javaSecurityObj == nullptr)
        return false;
    cls = static_cast<jclass>(env->NewLocalRef(sec.m_javaSecurityClass));
    obj = env->NewLocalRef(sec.m_javaSecurityObj);
    return cls != nullptr && obj != nullptr;
}

bool FallbackReady()
{
    JavaSecurity& sec = Security();
    std::lock_guard<std::mutex> lock(sec.mutex);
    return sec.m_javaSecurityClass != nullptr && sec.m_javaSecurityObj != nullptr;
}

// encrypt or decrypt through the Java class; the encrypted form comes back
// as its UTF-8 bytes, the decrypted text in the native code page.
bool JavaTransform(const char* pszMethod, bool bDecrypt, const CString& strText, const CString& strKey,
                   CString& strResult)
{
    if (!FallbackReady() || strKey.IsEmpty())
        return false;
    JniCall call;
    JNIEnv* env = call.env();
    jclass cls = nullptr;
    jobject obj = nullptr;
    if (!FallbackObjects(env, cls, obj))
        return false;
    jmethodID method = env->GetMethodID(cls, pszMethod, kTransformSignature);
    ztSysdesk::checkForException(env);
    if (method == nullptr)
        return false;
    jstring text = ztSysdesk::cstring2jstring(env, strText);
    env->ExceptionClear();
    jstring key = ztSysdesk::cstring2jstring(env, strKey);
    env->ExceptionClear();
    if (text == nullptr || key == nullptr)
        return false;
    auto result = static_cast<jstring>(env->CallObjectMethod(obj, method, text, key));
    ztSysdesk::checkForException(env);
    if (result == nullptr)
        return false;
    strResult = bDecrypt ? ztSysdesk::jstring2cstring(env, result) : JStringToUtf8(env, result);
    return true;
}

bool JavaGenKey(CString& strKey)
{
    JavaSecurity& sec = Security();
    std::lock_guard<std::mutex> keyLock(sec.keyMutex);
    if (!sec.m_sJavaSecurityKey.IsEmpty()) {
        strKey = sec.m_sJavaSecurityKey;
        return true;
    }
    if (!FallbackReady())
        return false;
    JniCall call;
    JNIEnv* env = call.env();
    jclass cls = nullptr;
    jobject obj = nullptr;
    if (!FallbackObjects(env, cls, obj))
        return false;
    jmethodID method = env->GetMethodID(cls, "genkey", "()Ljava/lang/String;");
    ztSysdesk::checkForException(env);
    if (method == nullptr)
        return false;
    auto result = static_cast<jstring>(env->CallObjectMethod(obj, method));
    ztSysdesk::checkForException(env);
    if (result == nullptr)
        return false;
    const CString key = JStringToUtf8(env, result);
    if (key.IsEmpty())
        return false;
    sec.m_sJavaSecurityKey = key;
    strKey = key;
    return true;
}

} // namespace

bool ztSysdesk::init_Security(const CString& strDesigner)
{
    SetDesignerName(strDesigner);

    // The jars of the encryption class, from the tools configuration file;
    // a missing entry starts nothing.
    CString classPath;
    for (const char* key : {ZT_ORRISANT_CLASSPATH, ZT_VELTRANEJCEFW_CLASSPATH, ZT_VELTRANEJCEPROVIDER_CLASSPATH}) {
        CString value;
        if (CUtilFunc::GetToolsCfgProperty("jarpath", key, "", value) == 0)
            return false;
        classPath += value + ":";
    }

    if (isSysdeskMode()) {
        // A project installation: the VM also serves the tool's console calls.
        const CString folder = GetSysdeskSetting("RMI_DATALOOM_INSTALL_DIR");
        const CString options[4] = {"-Djava.security.policy=" + folder + "/" + ZTSYSDESK_DEFAULT_SECURITY,
                                    "-Djava.class.path=" + folder + "/" + ZTSYSDESK_DEFAULT_CLASSPATH + ":" + classPath,
                                    CString("-Djava.library.path=") + ZTSYSDESK_DEFAULT_LIBPATH,
                                    "-Djava.rmi.server.codebase=" + CodebaseOf(folder)};
        createJVM(options, 4);
    } else {
        const CString option = "-Djava.class.path=" + classPath;
        createJVM(&option, 1, false); // a running VM is kept
    }
    // The name's Java string, now that a VM runs.
    SetDesignerName(strDesigner);

    JniCall call;
    JNIEnv* env = call.env();
    jclass cls = env->FindClass(kSecurityClass);
    checkForException(env);
    if (cls == nullptr)
        return false;
    jmethodID constructor = env->GetMethodID(cls, "<init>", "()V");
    checkForException(env);
    if (constructor == nullptr)
        return false;
    jobject obj = env->NewObject(cls, constructor);
    checkForException(env);
    if (obj == nullptr)
        return false;

    JavaSecurity& sec = Security();
    std::lock_guard<std::mutex> lock(sec.mutex);
    if (sec.m_javaSecurityClass != nullptr)
        env->DeleteGlobalRef(sec.m_javaSecurityClass);
    if (sec.m_javaSecurityObj != nullptr)
        env->DeleteGlobalRef(sec.m_javaSecurityObj);
    sec.m_javaSecurityClass = static_cast<jclass>(env->NewGlobalRef(cls));
    sec.m_javaSecurityObj = env->NewGlobalRef(obj);
    return sec.m_javaSecurityClass != nullptr && sec.m_javaSecurityObj != nullptr;
}

bool ztSysdesk::GenKey(CString& strKey)
{
    if (ZtSysdeskSecurity::GenKey(strKey))
        return true;
    return JavaGenKey(strKey);
}

bool ztSysdesk::getEncrypt(const CString& strText, const CString& strKey, CString& strResult)
{
    if (ZtSysdeskSecurity::getEncrypt(strText, strKey, strResult))
        return true;
    return JavaTransform("encrypt", false, strText, strKey, strResult);
}

bool ztSysdesk::getDecrypt(const CString& strText, const CString& strKey, CString& strResult)
{
    if (ZtSysdeskSecurity::getDecrypt(strText, strKey, strResult))
        return true;
    return JavaTransform("decrypt", true, strText, strKey, strResult);
}

} // namespace srvlink2
