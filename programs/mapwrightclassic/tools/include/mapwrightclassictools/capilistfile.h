// The expression builder's function list file "api.txt": sections opened by
// a line "[category]", each entry a line "declaration=description".
#pragma once

#include <mapwrightclassictools/mapwrightclassictools_export.h>

#include <afx/cstring.h>
#include <afx/cstringarray.h>

#include <string>
#include <vector>

namespace mapwrightclassic {

class MAPWRIGHTCLASSICTOOLS_EXPORT CApiListFile {
public:
    // Reads the file whole (CR LF or LF line ends); IsOpen() tells whether
    // it could be read.
    explicit CApiListFile(const CString& path);
    // "api.txt" in the folder of the running program.
    static CString DefaultPath();

    bool IsOpen() const { return m_bOpen; }
    // The entries of the section whose header (trailing blanks removed) is
    // "[" category "]", compared exactly: each entry's name (the declaration
    // without a leading return type) and its line (without an object
    // qualifier such as "busobj."), in file order. Lines without "=" are
    // skipped; the section ends at the next line that begins with "[".
    void ReadCategory(const CString& category, CStringArray& names, CStringArray& lines) const;

private:
    bool m_bOpen = false;
    std::vector<CString> m_lines;
};

} // namespace mapwrightclassic
