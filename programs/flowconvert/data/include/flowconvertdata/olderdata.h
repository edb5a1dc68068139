// COlderDataConverter: diagram data kept in the older form, turned into the
// old diagram text by the outside converter Sketchmill and read into a
// diagram model. Each run has a private folder (mode 0700, made with
// mkdtemp) that goes with the converter object; file names are made safe
// from the diagram's path; Sketchmill is started with an argument vector
// and waited for within a bound.
#pragma once

#include <flowconvertdata/flowconvertdata_export.h>

#include <afx/cstring.h>
#include <win/wintypes.h>

#include <cstddef>
#include <functional>
#include <string>

namespace flowconvert {

class CScnEditModel;

class FLOWCONVERTDATA_EXPORT COlderDataConverter {
public:
    enum Result { ok = 0, noConverter, noFolder, writeFailed, converterFailed, timedOut, noOutput };

    // strConverter: the converter's absolute path; nTimeoutMs: how long one
    // conversion may take.
    COlderDataConverter(const CString& strConverter, int nTimeoutMs);
    ~COlderDataConverter();
    COlderDataConverter(const COlderDataConverter&) = delete;
    COlderDataConverter& operator=(const COlderDataConverter&) = delete;

    // Writes the block to "<folder>/<safe name>.OD1", runs the converter on
    // it and reads "<folder>/<safe name>.TXT" into the model.
    Result Convert(const BYTE* pData, size_t nSize, const CString& strDiagramPath, CScnEditModel& model);

    // A file name made of a diagram path: "::", ":" and "/" become "!",
    // anything but letters, digits, "!", "_", "-" and "." becomes "_",
    // a leading "." becomes "_"; never empty, at most 200 bytes.
    static CString SafeBaseName(const CString& strDiagramPath);

    // The private folder (made on first use; empty when it cannot be made).
    CString GetFolder();
    // The last input file written, for the messages.
    CString GetInputPath() const { return m_strInput; }
    CString GetOutputPath() const { return m_strOutput; }
    CString GetConverter() const { return m_strConverter; }

    // Called about every 50 ms while the converter runs (the window's events).
    std::function<void()> m_pump;

private:
    CString m_strConverter;
    int m_nTimeoutMs;
    std::string m_folder;
    CString m_strInput;
    CString m_strOutput;
};

// The side files of an XML path: its folder and its name without the last
// extension (only a dot after the last "/" counts), then "_ids.txt" and
// "_cmt.txt".
FLOWCONVERTDATA_EXPORT void SideFilePaths(const CString& strXmlPath, CString& strIds, CString& strComments);

} // namespace flowconvert
