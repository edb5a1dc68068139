// The editor's preferences in its registry profile (sections "Settings" and
// "Preferences"), the stored log-on password, and the key map that turns
// the modifier keys of a drop into a drop action.
#pragma once

#include <mapwrightclassicmodel/mapwrightclassicmodel_export.h>

#include <afx/cstring.h>

namespace mapwrightclassic {

// One entry of the key map: the drop action (1 copy, 2 move, 4 link) and
// the modifier state that selects it.
struct KeyMapNode {
    int nDropAction = 0;
    int nDefaultKey = 0;
    int nKey = 0;
};

class MAPWRIGHTCLASSICMODEL_EXPORT CClassicPreferences {
public:
    // Under HKEY_CURRENT_USER.
    static constexpr const char* kProfileKey = "Software\\Orrisant\\Mapwrightclassic";

    // Reads the profile; a value that is missing leaves the member as it
    // is. A stored password is decoded; one stored in an older form (the
    // scrambled form, or plain text under 12 characters) is stored again
    // sealed at once when it is to be kept, or removed when it is not.
    void Read();
    // Writes the profile; the password only sealed, and only when it is to
    // be kept ("SavePassword"); otherwise any stored one is removed.
    void Write() const;

    // The drop action of the modifier keys held during a drop (the left
    // button may be held too); the earliest matching entry wins; 0 for none.
    int GetDropAction(int nKeyState) const;

    // The clear text of a stored password in any known form; empty for a
    // text that is none.
    static CString DecodeStoredPassword(const CString& stored);

    CString m_strServer = "Your_Server_Name";
    CString m_strUser = "admin";
    CString m_strPassword;
    int m_bSavePassword = 0;
    KeyMapNode m_keys[3] = {{4, 0, 0}, {1, 8, 8}, {2, 32, 32}}; // move, copy or join, split
    int m_bOptimized = 0;
    int m_bShareCodeEditor = 0;
    int m_bReposCodeEditor = 1;
    int m_bMultiSource = 1;
    int m_bCompileTmpBoFirst = 0;
};

} // namespace mapwrightclassic
