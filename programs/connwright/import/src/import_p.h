// What the importer's sources share: the line syntax of the older files and
// the reader that walks one open file. The names of their sections and of
// the properties it inspects are the program's vocabulary (connvocab.h).
#pragma once

#include <connwrightimport/clegacyconnectorfile.h>

#include <connwrightcore/connvocab.h>

#include <utils/resmodule.h>

#include <afx/cstdiofile.h>
#include <afx/cstring.h>

namespace srvlink2 {
class CRZConnectorXML;
class QvProperty;
} // namespace srvlink2

namespace connwright {

// ---- line syntax ----

// Trimmed of spaces, tabs and line ends at both ends.
CString LegacyTrim(const CString& strText);
// The section token of a line: the first run of characters that are neither
// "[" nor "]", leading brackets skipped ("[LOGGING]" gives "LOGGING"; a line
// without brackets gives itself).
CString LegacySectionToken(const CString& strLine);
// A line that begins with "[".
inline bool IsLegacyHeader(const CString& strLine)
{
    return !strLine.IsEmpty() && strLine[0] == '[';
}
// Key and value of a key line, split at the first "=" and trimmed; false
// (both empty) for a line without "=".
bool SplitLegacyKeyLine(const CString& strLine, CString& strKey, CString& strValue);
// The C library's decimal reading: leading digits after an optional sign.
long LegacyNumber(const CString& strText);
// Keywords and keys compare without regard to case.
inline bool LegacyIs(const CString& strText, const char* pszWord)
{
    return strText.CompareNoCase(pszWord) == 0;
}

// The importer's resource library.
inline constexpr CResModule kImportResources("ConnwrightImportRes.dll");

// A text of the importer's resource library with the inserts %1 and %2.
inline CString LegacyFormat(unsigned int nId, const CString& strInsert1, const CString& strInsert2 = CString())
{
    return kImportResources.Format(nId, {strInsert1, strInsert2});
}

// ---- one open file ----

// Reads one older file for the importer: lines, trimmed, empty ones
// skipped; counts the lines for the warnings.
class CLegacyReader {
public:
    CLegacyReader(CLegacyConnectorFile& importer, const CString& strPath);
    CLegacyReader(const CLegacyReader&) = delete;
    CLegacyReader& operator=(const CLegacyReader&) = delete;

    // Opens the file; false after the file error.
    bool Open();
    // The next non-empty line, trimmed; with bUtf8 converted from UTF-8
    // first; pRaw receives the converted line before trimming. False at the
    // end of the file. Throws CFileException* when the file cannot be read.
    bool Next(CString& strLine, bool bUtf8, CString* pRaw = nullptr);
    // The next raw line, untrimmed (empty lines too); false at the end.
    bool NextRaw(CString& strLine);
    // The warning "line n has no '='".
    void WarnNoEquals();

    // ---- the configuration file (legacyconfig.cpp) ----
    bool ReadConfig(srvlink2::CRZConnectorXML* pDoc);

    // ---- repository and connector files (legacyrepository.cpp) ----
    // Reads the header up to its "End"; false when it is missing or broken.
    bool ReadReposHeader();
    // Reads lines up to one whose token is "Connector"; false at the end.
    bool SeekConnector();
    // Reads one connector block into the document; true when its closing
    // header was reached and it has a name.
    bool ReadConnectorBlock(srvlink2::CRZConnectorXML* pDoc);

private:
    // Each section reader stops at the next header, left in strHeader
    // (empty at the end of the file).
    bool ReadConfigurationSection(CString& strHeader);
    // False when the section names no connector (the import ends).
    bool ReadConnectorSection(const CString& strToken, CString& strHeader);
    void ReadLogTraceSection(bool bTracing, CString& strHeader);
    void ReadMessagingSection(CString& strHeader);
    void ReadDataHandlerSection(CString& strHeader);
    void SkipSection(CString& strHeader);
    void ReadConnectorProperty(const CString& strKey, const CString& strValue, bool bEncrypted);
    void ReadListValue(const CString& strKey, CString strValue);
    // Decrypts with the file's key; a value that cannot be decrypted stays
    // as written and is kept sealed on the property that receives it.
    bool DecryptValue(const CString& strName, CString& strValue, bool& bSealed);
    // The broker settings of "DeliveryTransport".
    void ApplyDeliveryTransport(const CString& strValue);
    // Completes one entry of a repository property block.
    void CompletePropertyEntry(const CString& strName, CString strValue, int nType, const CString& strDescription);
    void ReadSupportedBOBlock(bool bDeltaSupport);
    void SkipBlock();
    void ReadPropertyBlock();
    void ReadResourceBlock();
    // Reads on to the first key line of that key; false at the end.
    bool FindKeyLine(const char* pszKey, CString& strValue);

    CLegacyConnectorFile& m_importer;
    CString m_strPath;
    CStdioFile m_file;
    int m_nLine = 0;
    srvlink2::CRZConnectorXML* m_pDoc = nullptr;
};

} // namespace connwright
