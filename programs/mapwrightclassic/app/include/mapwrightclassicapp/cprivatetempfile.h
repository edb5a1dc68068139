// CPrivateTempFile: a temporary file only its user may read: a folder of
// its own made with mode 0700 under TMPDIR (or /tmp), the file in it created
// exclusively with mode 0600 (no link followed). The file and its folder go
// with the object, or earlier with Remove().
#pragma once

#include <mapwrightclassicapp/mapwrightclassicapp_export.h>

#include <afx/cstring.h>

#include <string>

namespace mapwrightclassic {

class MAPWRIGHTCLASSICAPP_EXPORT CPrivateTempFile {
public:
    CPrivateTempFile() = default;
    ~CPrivateTempFile();
    CPrivateTempFile(const CPrivateTempFile&) = delete;
    CPrivateTempFile& operator=(const CPrivateTempFile&) = delete;

    // A new file named "map<suffix>" in a new private folder holding the
    // text; false (nothing left behind) when the folder or the file cannot
    // be made or written.
    bool Create(const char* pszSuffix, const CString& text);
    // The whole file's text; false when it cannot be read.
    bool Read(CString& text) const;
    void Remove();

    CString GetPath() const { return CString(m_strPath.c_str()); }
    const std::string& GetFolder() const { return m_strFolder; }

private:
    std::string m_strFolder;
    std::string m_strPath;
};

} // namespace mapwrightclassic
