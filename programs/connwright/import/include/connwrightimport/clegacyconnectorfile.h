// CLegacyConnectorFile: reads the connector files of older releases into
// connector configuration documents: the INI-like configuration file
// (".cfg" with a "[CONFIGURATION_FILE]" section), the repository files
// (".in", ".out") with one or more connector blocks, single connector files,
// and message set files. One importer serves a program run; it keeps no file
// open between calls.
#pragma once

#include <connwrightimport/connwrightimport_export.h>

#include <srvlink2/connbo.h>

#include <afx/carray.h>
#include <afx/clist.h>
#include <afx/cstring.h>
#include <afx/cstringarray.h>

namespace srvlink2 {
class CRZConnectorXML;
} // namespace srvlink2

namespace connwright {

class CLegacyReader;

class CONNWRIGHTIMPORT_EXPORT CLegacyConnectorFile {
public:
    CLegacyConnectorFile();
    ~CLegacyConnectorFile();
    CLegacyConnectorFile(const CLegacyConnectorFile&) = delete;
    CLegacyConnectorFile& operator=(const CLegacyConnectorFile&) = delete;

    // ---- kinds of file (false, after the file error, when it cannot be opened) ----
    bool IsConfigFile(const CString& strPath);
    bool IsReposFile(const CString& strPath);
    bool IsConnectorFile(const CString& strPath);

    // ---- the configuration file ----
    // Reads the file into the document (the caller's), then upgrades it.
    // False when the file cannot be opened (not upgraded then), cannot be
    // read, or its connector section names no connector.
    bool ReadConfigFile(const CString& strPath, srvlink2::CRZConnectorXML* pDoc);
    // Loads a connector from a file of any kind into the document: XML, a
    // configuration file, or the first connector of a repository or single
    // connector file (into a new document when pDoc is null). False when
    // nothing was read, after a message for a file of no known kind; the
    // caller's document stays the caller's either way.
    bool LoadConnectorFile(const CString& strPath, srvlink2::CRZConnectorXML*& pDoc);
    // "ApplicationName" becomes the connector's name and "BrokerType" the
    // name of its broker kind; always true.
    bool ApplyNameAndBroker(srvlink2::CRZConnectorXML* pDoc);

    // ---- repository files ----
    // Every connector block becomes a new document appended to docs (the
    // caller owns them). False when the file cannot be opened or its header
    // is missing or broken.
    bool ReadReposFile(const CString& strPath, CArray<srvlink2::CRZConnectorXML*>& docs);
    // Reads the first connector block into pDoc, or into a new document
    // stored in pDoc when it is null. A block that fails leaves pDoc null (a
    // document made here is deleted; one handed in stays its owner's). False
    // only when the file cannot be opened.
    bool ReadConnectorFile(const CString& strPath, srvlink2::CRZConnectorXML*& pDoc);
    // Appends one record per line (name, message id, state 0). False when the
    // file cannot be opened or a name holds other than letters, digits, "_";
    // the records appended before stay.
    bool ReadMessageSetFile(const CString& strPath, CList<srvlink2::_S_ConnBO_Brakko*>& list);

    // The header of the last repository file read.
    const CString& GetVersionText() const { return m_strVersion; }
    const CString& GetRepositoryID() const { return m_strRepositoryID; }
    // The warnings of the last import (lines skipped, values that stay
    // encrypted); also shown together in one message at its end.
    const CStringArray& GetWarnings() const { return m_warnings; }

private:
    friend class CLegacyReader;

    // Starts an import: no warnings, no key of an earlier file.
    void BeginImport();
    // Shows the warnings of the import that ends, naming the file.
    void EndImport(const CString& strPath);
    void Warn(const CString& strText) { m_warnings.Add(strText); }
    // The first connector block of a repository or connector file into pDoc
    // (a new document when null); on failure pDoc becomes null and a
    // document made here is deleted.
    enum { FIRST_CANNOT_OPEN, FIRST_NONE, FIRST_FAILED, FIRST_READ };
    int ReadFirstConnector(const CString& strPath, srvlink2::CRZConnectorXML*& pDoc);

    CString m_strVersion;
    CString m_strRepositoryID;
    // The key of the values of the file being read; never shown or logged,
    // and never used for another file.
    CString m_strInstallID;
    CStringArray m_warnings;
};

// A text of the importer's resource library (the messages the open command
// shows about these files too).
CONNWRIGHTIMPORT_EXPORT CString ImportString(unsigned int nId);

} // namespace connwright
