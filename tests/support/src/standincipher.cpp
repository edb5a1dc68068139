// The stand-in cipher and the console that seals with it.
#include <testsupport/standincipher.h>

#include <algorithm>
#include <string>

namespace testsupport {

namespace {

// Throws as the security provider's client does when the provider cannot be
// reached; false for a failure.
bool Allowed(StandInCipher::Outcome outcome, const char* what)
{
    if (outcome == StandInCipher::Throws)
        throw new srvlink2::ZtCommsException(what);
    return outcome == StandInCipher::Works;
}

std::string Reversed(std::string text)
{
    std::reverse(text.begin(), text.end());
    return text;
}

} // namespace

CString StandInCipher::Seal(const CString& strClear, const CString& strKey)
{
    return CString(("sealed(" + strKey.str() + ":" + Reversed(strClear.str()) + ")").c_str());
}

bool StandInCipher::Unseal(const CString& strSealed, const CString& strKey, CString& strClear)
{
    const std::string text = strSealed.str();
    const std::string head = "sealed(" + strKey.str() + ":";
    if (strKey.IsEmpty() || text.rfind(head, 0) != 0 || text.back() != ')')
        return false;
    strClear = CString(Reversed(text.substr(head.size(), text.size() - head.size() - 1)).c_str());
    return true;
}

bool StandInCipher::NewKey(CString& strKey)
{
    if (!Allowed(m_genKey, "no provider"))
        return false;
    strKey.Format("KEY-%d", ++m_nKeysGenerated);
    return true;
}

bool StandInCipher::Encrypt(const CString& strClear, const CString& strKey, CString& strSealed)
{
    ++m_nEncryptCalls;
    if (!Allowed(m_encrypt, "the provider is not running") || strKey.IsEmpty())
        return false;
    strSealed = Seal(strClear, strKey);
    return true;
}

bool StandInCipher::Decrypt(const CString& strSealed, const CString& strKey, CString& strClear)
{
    return Allowed(m_decrypt, "the provider is not running") && Unseal(strSealed, strKey, strClear);
}

bool StandInCipherConsole::GenKey(CString& key)
{
    return NewKey(key);
}

bool StandInCipherConsole::getEncrypt(const CString& text, const CString& key, CString& result)
{
    return Encrypt(text, key, result);
}

bool StandInCipherConsole::getDecrypt(const CString& text, const CString& key, CString& result)
{
    return Decrypt(text, key, result);
}

} // namespace testsupport
