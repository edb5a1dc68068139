/*
 * Loads and saves the user's preferences in two registry sections under HKEY_CURRENT_USER, and
 * maps a key state during a drag to a drop action. The read helpers change their target only on
 * success, so a member keeps its present value when the registry has none of the right type. The
 * password is held decoded in memory and encoded again on writing. Reading may also write, when
 * the stored password is in an older form.
 */
#include <mapwrightclassicmodel/classicpreferences.h>

#include <utilsprior/utilfunc.h>

#include <win/registry.h>

#include <string>

namespace mapwrightclassic {

namespace {

// The position in this array is the index into m_keys, so both must keep the same order. Only the
// key is stored, not the drop action that belongs to it.
constexpr const char* kKeyNames[3] = {"MoveKey", "CopyJoinKey", "SplitKey"};

std::string SectionKey(const char* section)
{
    std::string key(CClassicPreferences::kProfileKey);
    key.append(1, '\\').append(section);
    return key;
}

bool ReadString(const char* section, const char* name, CString& value)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, SectionKey(section).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    char buffer[4096] = {};
    // One byte is held back because registry text may come without its closing NUL; the zeroed
    // buffer then supplies it. A value longer than 4095 bytes makes the query fail and counts as
    // not there.
    DWORD size = sizeof buffer - 1;
    DWORD type = 0;
    const bool ok =
        RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) == ERROR_SUCCESS &&
        type == REG_SZ;
    RegCloseKey(key);
    if (ok)
        value = buffer;
    return ok;
}

void ReadInt(const char* section, const char* name, int& value)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, SectionKey(section).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    DWORD data = 0;
    DWORD size = sizeof data;
    DWORD type = 0;
    // The type is checked as well as the result, since a short value of another type could also
    // fit into the four bytes.
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) == ERROR_SUCCESS &&
        type == REG_DWORD)
        value = static_cast<int>(data);
    RegCloseKey(key);
}

// Creates the section when it does not exist yet. The caller closes the returned key; null means
// it could not be opened.
HKEY OpenForWriting(const char* section)
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, SectionKey(section).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

void WriteString(HKEY key, const char* name, const CString& value)
{
    // The size of a REG_SZ value includes the closing NUL, hence the one added.
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.GetString()),
                   static_cast<DWORD>(value.GetLength() + 1));
}

void WriteInt(HKEY key, const char* name, int value)
{
    const DWORD data = static_cast<DWORD>(value);
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
}

// The sealed form: "00" then digits (an older form never starts so, and a
// plain password is shorter than 12 characters).
bool IsSealed(const CString& stored)
{
    return stored.GetLength() >= 12 && stored.Left(2) == "00";
}

} // namespace

CString CClassicPreferences::DecodeStoredPassword(const CString& stored)
{
    CString clear;
    // A failed decoding gives an empty password, whatever the decoder may have left in the text.
    if (!utilsprior::CUtilFunc::decode_string(stored, clear))
        clear.Empty();
    return clear;
}

void CClassicPreferences::Read()
{
    ReadString("Settings", "Server", m_strServer);
    m_strUser = "admin";
    CString stored;
    ReadString("Settings", "Password", stored);
    // Must be read before the conversion at the end, which uses it to decide whether the password
    // is kept.
    ReadInt("Settings", "SavePassword", m_bSavePassword);
    m_strPassword = stored.IsEmpty() ? CString() : DecodeStoredPassword(stored);
    for (int i = 0; i < 3; ++i)
        ReadInt("Preferences", kKeyNames[i], m_keys[i].nKey);
    ReadInt("Preferences", "ShareCodeEditor", m_bShareCodeEditor);
    ReadInt("Preferences", "ReposCodeEditor", m_bReposCodeEditor);
    ReadInt("Preferences", "Optimized", m_bOptimized);
    ReadInt("Preferences", "CompileTmpBoFirst", m_bCompileTmpBoFirst);
    ReadInt("Preferences", "MultiSource", m_bMultiSource);
    // An older form is read this once: kept sealed from now on, or dropped.
    if (!stored.IsEmpty() && !IsSealed(stored)) {
        if (HKEY key = OpenForWriting("Settings")) {
            CString sealed;
            if (m_bSavePassword && !m_strPassword.IsEmpty())
                sealed = utilsprior::CUtilFunc::encode_string(m_strPassword);
            // An empty text here means that saving is off, the password is empty or encoding gave
            // nothing. In each case the old value is removed rather than left in its older form.
            if (!sealed.IsEmpty())
                WriteString(key, "Password", sealed);
            else
                RegDeleteValueA(key, "Password");
            RegCloseKey(key);
        }
    }
}

// Writes the two sections independently: if one cannot be opened, it is skipped without notice and
// the other is still written. The user name is not stored, as Read sets it to a fixed one.
void CClassicPreferences::Write() const
{
    if (HKEY key = OpenForWriting("Settings")) {
        WriteString(key, "Server", m_strServer);
        CString sealed;
        if (m_bSavePassword && !m_strPassword.IsEmpty())
            sealed = utilsprior::CUtilFunc::encode_string(m_strPassword);
        // Deleting the value ensures that a password saved earlier does not remain after saving is
        // turned off.
        if (!sealed.IsEmpty())
            WriteString(key, "Password", sealed);
        else
            RegDeleteValueA(key, "Password");
        WriteInt(key, "SavePassword", m_bSavePassword);
        RegCloseKey(key);
    }
    if (HKEY key = OpenForWriting("Preferences")) {
        for (int i = 0; i < 3; ++i)
            WriteInt(key, kKeyNames[i], m_keys[i].nKey);
        WriteInt(key, "ShareCodeEditor", m_bShareCodeEditor);
        WriteInt(key, "ReposCodeEditor", m_bReposCodeEditor);
        WriteInt(key, "Optimized", m_bOptimized);
        WriteInt(key, "CompileTmpBoFirst", m_bCompileTmpBoFirst);
        WriteInt(key, "MultiSource", m_bMultiSource);
        RegCloseKey(key);
    }
}

int CClassicPreferences::GetDropAction(int nKeyState) const
{
    int nAction = 0;
    // Runs from last to first so that the lowest index wins when two entries share a key. Setting
    // bit 0, the left mouse button in Windows key states, lets a key of 8 match both 8 and 9.
    // Other combinations do not match, and 0 is returned when no entry does.
    for (int i = 2; i >= 0; --i)
        if (m_keys[i].nKey == nKeyState || (m_keys[i].nKey | 1) == nKeyState)
            nAction = m_keys[i].nDropAction;
    return nAction;
}

} // namespace mapwrightclassic
