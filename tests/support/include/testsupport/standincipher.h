// The tests' stand-in for the security provider's cipher, readable in
// expectations: a text sealed under a key reads "sealed(<key>:<the text
// reversed>)" and opens only under the same key. Generating a key, sealing
// and opening each work, fail or throw as the test chooses. It stands in
// through the console (StandInCipherConsole) or for the encryption of a
// connector's property lists or document (WithStandInCipher).
#pragma once

#include <srvlink2/consolelink.h>
#include <srvlink2/ztcommsexception.h>

#include <afx/cstring.h>

namespace testsupport {

class StandInCipher {
public:
    enum Outcome { Works, Fails, Throws };

    // The sealed form of clear under key.
    static CString Seal(const CString& strClear, const CString& strKey);
    // Opens what Seal made under key; false for any other text or key.
    static bool Unseal(const CString& strSealed, const CString& strKey, CString& strClear);

    // "KEY-<n>", n counting the keys generated.
    bool NewKey(CString& strKey);
    // Seal and Unseal; both fail without a key.
    bool Encrypt(const CString& strClear, const CString& strKey, CString& strSealed);
    bool Decrypt(const CString& strSealed, const CString& strKey, CString& strClear);

    Outcome m_genKey = Works;
    Outcome m_encrypt = Works;
    Outcome m_decrypt = Works;
    int m_nKeysGenerated = 0;
    int m_nEncryptCalls = 0;
};

// The bridge's console with the stand-in cipher in place of the security
// provider; everything else is the console's.
class StandInCipherConsole : public srvlink2::ConsoleLink, public StandInCipher {
public:
    bool GenKey(CString& key) override;
    bool getEncrypt(const CString& text, const CString& key, CString& result) override;
    bool getDecrypt(const CString& text, const CString& key, CString& result) override;
};

// A connector's property lists or document (a class derived from
// CConnectorPropertyLists) that encrypts with the stand-in cipher under its
// own key.
template <class Lists> class WithStandInCipher : public Lists, public StandInCipher {
public:
    using Lists::Lists;

protected:
    bool EncryptValue(const CString& strClear, CString& strResult) override
    {
        return Encrypt(strClear, this->m_strEncryptionKey, strResult);
    }
    bool DecryptValue(const CString& strCipher, CString& strResult) override
    {
        return Decrypt(strCipher, this->m_strEncryptionKey, strResult);
    }
    bool GenerateKey(CString& strKey) override { return NewKey(strKey); }
};

} // namespace testsupport
