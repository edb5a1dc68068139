// The file names "save all to files" proposes for the open connectors: a
// connector's own file, else <folder>/<name>.cfg. Where two connectors would
// share a name, one of them gets its broker kind's suffix before the
// extension ("_HBX", "_Tornix", "_Halvex"): the one without a file of its
// own, or the one listed first when the later one has its own file. A name
// still taken gets a number as well, so no connector is left out.
#pragma once

#include <connwrightcore/connwrightcore_export.h>

#include <afx/cstring.h>

#include <vector>

namespace connwright {

struct SaveFileEntry {
    CString m_strName;     // the connector's name
    int m_nBrokerType = 0; // 0 server broker, 1 message broker, 2 application server
    CString m_strFilePath; // its own file, or empty
};

// One file name per entry, in the entries' order; folder without a trailing slash.
CONNWRIGHTCORE_EXPORT std::vector<CString> ProposeSaveFileNames(const std::vector<SaveFileEntry>& entries,
                                                                const CString& strFolder);
// The name with the broker kind's suffix before its last "." (appended when
// there is none in the file's own name).
CONNWRIGHTCORE_EXPORT CString WithBrokerSuffix(const CString& strPath, int nBrokerType);

} // namespace connwright
