// CAgentProfileBook: named sets of property values, kept in an XML file
// whose path the registry remembers ("Serialization" under the program's
// key and the book's own key). The default file lies in the user's
// configuration folder (never a machine-wide one) and is written with mode
// 0600; the actual values of hidden properties stand in it only sealed by
// the suite's password encryption and are plain in memory.
//
// The file: <AgentProfiles Name="ProfileBook"> with one <AgentProfile
// Name="..."> per profile holding its Property elements with their values,
// written without declaration, line breaks or indentation.
#pragma once

#include <bowrightschema/bowrightschema_export.h>

#include <afx/cstring.h>
#include <afx/cstringarray.h>

#include <memory>
#include <vector>

namespace srvlink2 {
class AgentPropArray;
}

namespace bowright {

class BOWRIGHTSCHEMA_EXPORT CAgentProfileBook {
public:
    // strKey: the book's registry key below the program's ("Tornix
    // Profiles\"); strFileName: the default file's name.
    CAgentProfileBook(const CString& strKey, const CString& strFileName);
    ~CAgentProfileBook();
    CAgentProfileBook(const CAgentProfileBook&) = delete;
    CAgentProfileBook& operator=(const CAgentProfileBook&) = delete;

    // The first profile of the name, or null.
    srvlink2::AgentPropArray* FindProfile(const CString& strName) const;
    // A deep copy under the name: 1 when it replaced a profile, 0 when appended.
    int StoreProfile(const CString& strName, const srvlink2::AgentPropArray& props);
    bool RemoveProfile(const CString& strName);
    void GetProfileNames(CStringArray& names) const;

    // The book's file: the registry's, else the default (remembered then).
    CString GetPath();
    // Reads the book (profiles of a name read later replace earlier ones);
    // false when there is none or it does not parse.
    bool Load();
    // 0 written, 2 the registry key could not be opened, 3 the file not.
    int Save();

    bool m_bChanged = false;

private:
    CString m_strKey;
    CString m_strFileName;
    std::vector<std::pair<CString, std::unique_ptr<srvlink2::AgentPropArray>>> m_profiles;
};

} // namespace bowright
