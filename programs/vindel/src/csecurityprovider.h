// The security provider object of Vindel: hosts the Java encryption class
// in the process's Java VM and offers it through ISecurityProvider. Every
// call runs on the main thread (the server's apartment), the thread that
// created the VM.
#pragma once

#include <com/comlocalserver.h>

#include <Vindel.hh>

#include <jni.h>

#include <string>

namespace vindel {

class CSecurityProvider : public POA_VINDELLib::ISecurityProvider {
public:
    // Results of Initialize besides S_OK and E_FAIL.
    static constexpr HRESULT kClassNotFound = 8;
    static constexpr HRESULT kMethodNotFound = 9;

    explicit CSecurityProvider(CComLocalServer& server);
    ~CSecurityProvider() override;

    // Initialize on the calling thread (the main thread, before serving);
    // keeps its result as the last error.
    void InitializeHere();

    CORBA::ULong AddRef() override;
    CORBA::ULong Release() override;
    CORBA::Long Initialize() override;
    CORBA::Long GenerateKey(ComTransport::WideText_out bstrKey) override;
    CORBA::Long EncryptValue(const ComTransport::WideText& bstrValue, const ComTransport::WideText& bstrKey,
                             ComTransport::WideText_out bstrEncValue) override;
    CORBA::Long DecryptValue(const ComTransport::WideText& bstrEncValue, const ComTransport::WideText& bstrKey,
                             ComTransport::WideText_out bstrValue) override;
    CORBA::Long GetLastError(CORBA::Long& lLastError) override;

private:
    HRESULT InitializeJava();
    // Calls encrypt or decrypt with text and key (on the main thread).
    HRESULT Transform(jmethodID method, const ComTransport::WideText& text, const ComTransport::WideText& key,
                      ComTransport::WideText_var& result);
    // Runs fn in the apartment; E_FAIL when the server is ending.
    template <typename F> CORBA::Long InApartment(F&& fn);
    // Prints and clears a pending Java exception; true when there was one.
    bool PopException();

    CComLocalServer& m_server;
    CORBA::Long m_lLastError = 0;
    JavaVM* m_vm = nullptr;
    JNIEnv* m_env = nullptr;
    jclass m_class = nullptr; // global references
    jobject m_object = nullptr;
    jmethodID m_genkey = nullptr;
    jmethodID m_encrypt = nullptr;
    jmethodID m_decrypt = nullptr;
};

// The class path of the Java side: the [jarpath] entries of zttools.cfg in
// the program's folder ("Orrisant.jar", "veltranejceprovider.jar",
// "veltranejcefw.jar", each followed by ":"), then the program's own jar
// of the encryption class.
std::string JavaClassPath(const std::string& programFolder);

} // namespace vindel
