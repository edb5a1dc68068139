// One run of the outside converter (mapconvert) on a map file of the first
// format, without a document. The run works in a private folder of its own
// (mode 0700, files created exclusively) holding the copy of the file, the
// converted file and the converter's messages; the folder goes with the
// object, so a caller loads the converted file before letting it go and
// never keeps its path.
#pragma once

#include <mapwrightdoc/mapwrightdoc_export.h>

#include <afx/cstring.h>

#include <functional>
#include <string>

namespace mapwright {

class MAPWRIGHTDOC_EXPORT CMapConversion {
public:
    // The converter's file name in the program folder.
    static const char g_szProgram[]; // "mapconvert"
    // The longest wait for the converter before it is stopped.
    static constexpr int kTimeoutMs = 120000;

    CMapConversion() = default;
    CMapConversion(const CMapConversion&) = delete;
    CMapConversion& operator=(const CMapConversion&) = delete;
    ~CMapConversion();

    // Runs <program folder>mapconvert -ztm4 <copy> <output> by its absolute
    // path with an argument vector (no shell, no search path), waiting in
    // steps of 100 ms and calling pump between them. True when it ended with
    // exit code 0 and wrote a non-empty output; otherwise GetError says why.
    bool Run(const CString& strProgramFolder, const CString& strSource, const std::function<void()>& pump = {});

    // The converted file (in the private folder); empty unless Run succeeded.
    const CString& GetOutputPath() const { return m_strOutput; }
    // Why the run failed, with the converter's own message when it gave one.
    const CString& GetError() const { return m_strError; }
    // The command the run started, for trace lines.
    const CString& GetCommandText() const { return m_strCommand; }
    // The private folder (empty before Run or when none could be made).
    const std::string& GetFolder() const { return m_folder; }
    // Removes the private folder and everything in it.
    void Cleanup();

private:
    bool Fail(const CString& strError);

    std::string m_folder;
    CString m_strOutput;
    CString m_strError;
    CString m_strCommand;
};

} // namespace mapwright
