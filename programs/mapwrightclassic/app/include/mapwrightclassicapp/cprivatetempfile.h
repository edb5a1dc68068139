// CPrivateTempFile: the text views' temporary file, "map<suffix>" in a
// private folder "mapwrightclassic-XXXXXX", made by the platform's
// CUserTempFile (folder 0700, file 0600, no link followed). The file and
// its folder go with the object, or earlier with Remove().
#pragma once

#include <mapwrightclassicapp/mapwrightclassicapp_export.h>

#include <afx/cstring.h>
#include <win/usertempfile.h>

#include <string>

namespace mapwrightclassic {

class MAPWRIGHTCLASSICAPP_EXPORT CPrivateTempFile {
public:
    CPrivateTempFile();
    ~CPrivateTempFile();
    CPrivateTempFile(const CPrivateTempFile&) = delete;
    CPrivateTempFile& operator=(const CPrivateTempFile&) = delete;

    // A new file named "map<suffix>" in a new private folder holding the
    // text; false (nothing left behind) when the folder or the file cannot
    // be made or written.
    bool Create(const char* pszSuffix, const CString& text);
    // The whole file's text; false when it cannot be read.
    bool Read(CString& text) const { return m_file.Read(text); }
    void Remove() { m_file.Remove(); }

    CString GetPath() const { return CString(m_file.GetPath().c_str()); }
    const std::string& GetFolder() const { return m_file.GetFolder(); }

private:
    ::CUserTempFile m_file;
};

} // namespace mapwrightclassic
