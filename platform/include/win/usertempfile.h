// CUserTempFile: a temporary file only its user may read: a folder of its
// own, "<TMPDIR or /tmp>/<program>-XXXXXX", made with mode 0700, and the file
// in it created exclusively with mode 0600 (no link followed). The file and
// its folder go with the object, or earlier with Remove().
#pragma once

#include <platform/platform_export.h>

#include <afx/cstring.h>

#include <string>

class PLATFORM_EXPORT CUserTempFile {
public:
    // pszProgram begins the folder's name.
    explicit CUserTempFile(const char* pszProgram);
    ~CUserTempFile();
    CUserTempFile(const CUserTempFile&) = delete;
    CUserTempFile& operator=(const CUserTempFile&) = delete;

    // Writes the text to a new file of the name (no folder part, not "." or
    // "..") in a new private folder, the object's earlier file removed
    // first; false when the name is refused or the folder or the file cannot
    // be made or written (nothing is left behind).
    bool Create(const CString& strFileName, const CString& strText);
    // The whole file's text; false when there is none or it cannot be read.
    bool Read(CString& strText) const;
    void Remove();

    // Empty while there is no file.
    const std::string& GetPath() const { return m_strPath; }
    const std::string& GetFolder() const { return m_strFolder; }

private:
    std::string m_strProgram;
    std::string m_strFolder;
    std::string m_strPath;
};
