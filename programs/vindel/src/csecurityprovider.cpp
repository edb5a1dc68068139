/*
 * Runs key generation, encryption and decryption on a Java object and returns the results as CORBA
 * wide texts. InitializeJava obtains the VM and a JNIEnv for the current thread, then creates the
 * object; GenerateKey and Transform answer E_FAIL while m_object is null. Calls that use Java go
 * through InApartment, because a JNIEnv is valid only in its own thread. ToJava and FromJava
 * convert the texts, and PopException clears what Java throws, since most JNI functions must not
 * be called with an exception pending.
 */
#include "csecurityprovider.h"

#include <utils/stdutils.h>
#include <win/fileapi.h>
#include <win/profile.h>

namespace vindel {

namespace {
constexpr const char* kJavaClass = "QvCommon/QvEncryptJavaInterface";
constexpr const char* kTextMethodSignature = "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;";

// A Java string of UTF-16 units (a null BSTR counts as empty).
jstring ToJava(JNIEnv* env, const ComTransport::WideText& text)
{
    const CORBA::ULong n = text.length();
    return env->NewString(n == 0 ? nullptr : reinterpret_cast<const jchar*>(text.get_buffer()), static_cast<jsize>(n));
}

// Copies the UTF-16 units unchanged, so a character outside the basic plane stays two units. The
// caller owns the returned sequence; the Java reference remains the caller's to delete.
ComTransport::WideText* FromJava(JNIEnv* env, jstring text)
{
    const jsize n = env->GetStringLength(text);
    auto* out = new ComTransport::WideText(static_cast<CORBA::ULong>(n));
    // The constructor argument only reserves room; the length must be set before the buffer is
    // filled, or the sequence would still count as empty.
    out->length(static_cast<CORBA::ULong>(n));
    if (n > 0)
        env->GetStringRegion(text, 0, n, reinterpret_cast<jchar*>(out->get_buffer()));
    return out;
}
} // namespace

std::string JavaClassPath(const std::string& programFolder)
{
    const std::string cfg = programFolder + "/zttools.cfg";
    std::string path;
    // The order of the names is the search order of the class path. With /a.jar, /b.jar and /c.jar
    // configured and the folder /opt/v, the result is /a.jar:/b.jar:/c.jar:/opt/v/qvencrypt.jar.
    for (const char* key : {"Orrisant.jar", "veltranejceprovider.jar", "veltranejcefw.jar"}) {
        char value[1024] = {};
        GetPrivateProfileStringA("jarpath", key, "", value, sizeof value, cfg.c_str());
        path += value;
        path += ':';
    }
    return path + programFolder + "/qvencrypt.jar";
}

CSecurityProvider::CSecurityProvider(CComLocalServer& server) : m_server(server) {}

CSecurityProvider::~CSecurityProvider()
{
    if (m_env != nullptr) {
        if (m_object)
            m_env->DeleteGlobalRef(m_object);
        if (m_class)
            m_env->DeleteGlobalRef(m_class);
    }
}

// fn and hr are captured by reference, so this relies on RunInApartment returning only once fn is
// done. The E_FAIL set at the start is replaced by whatever fn returns.
template <typename F> CORBA::Long CSecurityProvider::InApartment(F&& fn)
{
    HRESULT hr = E_FAIL;
    if (!m_server.RunInApartment([&] { hr = fn(); }))
        return E_FAIL;
    return hr;
}

bool CSecurityProvider::PopException()
{
    if (!m_env->ExceptionCheck())
        return false;
    m_env->ExceptionDescribe();
    m_env->ExceptionClear();
    return true;
}

// Calls InitializeJava directly, without InApartment, as it already runs on the thread that will
// own the JNIEnv.
void CSecurityProvider::InitializeHere()
{
    m_lLastError = InitializeJava();
}

HRESULT CSecurityProvider::InitializeJava()
{
    // m_object is set last and only when all three methods were found, so a non-null value means
    // that everything is ready and a repeated call has nothing to do.
    if (m_object != nullptr)
        return S_OK;
    // The VM is kept when a later step fails, so another Initialize goes straight to looking up
    // the class.
    if (m_vm == nullptr) {
        char program[MAX_PATH * 4] = {};
        std::string folder = ".";
        if (GetModuleFileNameA(nullptr, program, sizeof program) > 0) {
            folder = program;
            folder.erase(folder.find_last_of('/'));
        }
        m_vm = CStdUtils::ObtainJavaVM({"-Djava.class.path=" + JavaClassPath(folder)});
        if (m_vm == nullptr)
            return E_FAIL;
        if (m_vm->GetEnv(reinterpret_cast<void**>(&m_env), JNI_VERSION_1_8) != JNI_OK &&
            m_vm->AttachCurrentThread(reinterpret_cast<void**>(&m_env), nullptr) != JNI_OK) {
            // Forgetting the VM makes the next attempt come back through here and ask for a JNIEnv
            // again; otherwise it would go on with none.
            m_vm = nullptr;
            return E_FAIL;
        }
    }
    jclass cls = m_env->FindClass(kJavaClass);
    if (PopException() || cls == nullptr)
        return kClassNotFound;
    jmethodID init = m_env->GetMethodID(cls, "<init>", "()V");
    // A failed GetMethodID returns null and leaves an exception pending, so NewObject is not
    // called then; PopException below clears it.
    jobject object = init ? m_env->NewObject(cls, init) : nullptr;
    if (PopException() || object == nullptr) {
        m_env->DeleteLocalRef(cls);
        return kClassNotFound;
    }
    m_genkey = m_env->GetMethodID(cls, "genkey", "()Ljava/lang/String;");
    // A missing method raises an exception, which has to go before the next lookup. Its ID stays
    // null and is caught by the check of all three.
    PopException();
    m_encrypt = m_env->GetMethodID(cls, "encrypt", kTextMethodSignature);
    PopException();
    m_decrypt = m_env->GetMethodID(cls, "decrypt", kTextMethodSignature);
    PopException();
    const bool complete = m_genkey && m_encrypt && m_decrypt;
    if (complete) {
        // Local references are valid only for a limited time and in one thread; the global ones
        // keep class and object alive between calls, and with the class its method IDs.
        m_class = static_cast<jclass>(m_env->NewGlobalRef(cls));
        m_object = m_env->NewGlobalRef(object);
    }
    m_env->DeleteLocalRef(object);
    m_env->DeleteLocalRef(cls);
    return complete ? S_OK : kMethodNotFound;
}

// Counts locks on the server, not references to this object: Release never deletes it, but gives
// back a lock that lets the server end.
CORBA::ULong CSecurityProvider::AddRef()
{
    return static_cast<CORBA::ULong>(m_server.Lock());
}

CORBA::ULong CSecurityProvider::Release()
{
    return static_cast<CORBA::ULong>(m_server.Unlock());
}

CORBA::Long CSecurityProvider::Initialize()
{
    return InApartment([&] { return m_lLastError = InitializeJava(); });
}

CORBA::Long CSecurityProvider::GenerateKey(ComTransport::WideText_out bstrKey)
{
    // A variable-length out parameter must not be null in CORBA, so an empty sequence stands ready
    // and is handed over even on failure.
    ComTransport::WideText_var out = new ComTransport::WideText;
    const CORBA::Long hr = InApartment([&]() -> HRESULT {
        if (m_object == nullptr)
            return E_FAIL;
        auto key = static_cast<jstring>(m_env->CallObjectMethod(m_object, m_genkey));
        if (PopException() || key == nullptr)
            return E_FAIL;
        out = FromJava(m_env, key);
        m_env->DeleteLocalRef(key);
        return S_OK;
    });
    bstrKey = out._retn();
    return hr;
}

CORBA::Long CSecurityProvider::EncryptValue(const ComTransport::WideText& bstrValue,
                                            const ComTransport::WideText& bstrKey,
                                            ComTransport::WideText_out bstrEncValue)
{
    ComTransport::WideText_var out = new ComTransport::WideText;
    const CORBA::Long hr = InApartment([&] { return Transform(m_encrypt, bstrValue, bstrKey, out); });
    bstrEncValue = out._retn();
    return hr;
}

CORBA::Long CSecurityProvider::DecryptValue(const ComTransport::WideText& bstrEncValue,
                                            const ComTransport::WideText& bstrKey, ComTransport::WideText_out bstrValue)
{
    ComTransport::WideText_var out = new ComTransport::WideText;
    const CORBA::Long hr = InApartment([&] { return Transform(m_decrypt, bstrEncValue, bstrKey, out); });
    bstrValue = out._retn();
    return hr;
}

// Leaves result untouched unless Java returned a text. An empty text is passed on to Java; only
// the key must have a length.
HRESULT CSecurityProvider::Transform(jmethodID method, const ComTransport::WideText& text,
                                     const ComTransport::WideText& key, ComTransport::WideText_var& result)
{
    // An empty key never reaches Java.
    if (m_env == nullptr || m_object == nullptr || key.length() == 0)
        return E_FAIL;
    jstring jText = ToJava(m_env, text);
    PopException();
    jstring jKey = ToJava(m_env, key);
    PopException();
    HRESULT hr = E_FAIL;
    if (jText != nullptr && jKey != nullptr) {
        auto out = static_cast<jstring>(m_env->CallObjectMethod(m_object, method, jText, jKey));
        if (!PopException() && out != nullptr) {
            // The assignment takes ownership of the new sequence and frees the empty one that
            // result held.
            result = FromJava(m_env, out);
            hr = S_OK;
        }
        if (out != nullptr)
            m_env->DeleteLocalRef(out);
    }
    // Deleted by hand, since a thread that does not return to Java would otherwise gather local
    // references with each call.
    if (jText != nullptr)
        m_env->DeleteLocalRef(jText);
    if (jKey != nullptr)
        m_env->DeleteLocalRef(jKey);
    return hr;
}

// Reports the last initialization that ran, not the last call: a failed encryption does not change
// it.
CORBA::Long CSecurityProvider::GetLastError(CORBA::Long& lLastError)
{
    lLastError = m_lLastError;
    return S_OK;
}

} // namespace vindel
