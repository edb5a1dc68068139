// The Sysdesk bridge's encryption services: key generation, encryption and
// decryption of property values through the security provider (the Vindel
// local server). ztSysdesk::GenKey, getEncrypt and getDecrypt hand their
// requests here. A missing provider class is registered once per process by
// running the suite's own vindel (by its absolute path) with --RegServer.
// Texts are in the native code page; keys are the provider's opaque text.
#pragma once

#include <srvlink2/srvlink2_export.h>

#include <afx/cstring.h>

class SRVLINK2_EXPORT ZtSysdeskSecurity {
public:
    // A new key from the provider; false (key untouched) when none is had.
    static bool GenKey(CString& key);
    // Encrypts text with key; false (result untouched) on any failure,
    // an empty key among them.
    static bool getEncrypt(const char* text, const char* key, CString& result);
    // Decrypts what getEncrypt made; false (result untouched) for a wrong
    // key or a changed value.
    static bool getDecrypt(const char* text, const char* key, CString& result);
    // The program that serves the provider: vindel in the suite's program
    // folder (the folder of this library).
    static CString VindelPath();
};
