// CPrivateFolder: a temporary folder only the user may enter
// ("<TMPDIR>/flowwright-XXXXXX", mode 0700), in which the program makes the
// files it hands to the converter or shows (each created exclusively, mode
// 0600, no link followed). The folder and everything in it go with the
// object.
#pragma once

#include <flowwrightapp/flowwrightapp_export.h>

#include <afx/cstring.h>

#include <string>

namespace flowwright {

class FLOWWRIGHTAPP_EXPORT CPrivateFolder {
public:
    CPrivateFolder();
    ~CPrivateFolder();
    CPrivateFolder(const CPrivateFolder&) = delete;
    CPrivateFolder& operator=(const CPrivateFolder&) = delete;

    // Whether the folder was made.
    bool IsValid() const { return !m_strFolder.empty(); }
    const std::string& GetFolder() const { return m_strFolder; }
    // The path of a name in the folder, the file created empty and
    // exclusively; empty when the name has a folder part or cannot be made.
    CString NewFile(const CString& strName);
    // The path of a name in the folder, nothing created (for a program that
    // writes the file itself); empty when the name has a folder part.
    CString PathOf(const CString& strName) const;

private:
    std::string m_strFolder;
};

} // namespace flowwright
