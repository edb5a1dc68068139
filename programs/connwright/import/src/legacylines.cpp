// The importer's frame: its texts, the line syntax of the older
// files, the reader's line access, the kind tests and the entries that
// start and end an import.
#include "connwrightimportres.h"
#include "import_p.h"

#include <srvlink2/crzconnectorxml.h>
#include <srvlink2/reporter.h>

#include <utils/textconv.h>
#include <utils/ztdomdocbase.h>

#include <afx/cexception.h>
#include <afx/msgbox.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

using srvlink2::CRZConnectorXML;

namespace connwright {
namespace {

const char kLegacyBlanks[] = " \t\r\n";

// The first line whose section token is the word; false at the end or when
// the file cannot be opened (after the file error).
bool HasSectionToken(CLegacyConnectorFile& importer, const CString& strPath, const char* pszWord)
{
    CLegacyReader reader(importer, strPath);
    if (!reader.Open())
        return false;
    try {
        CString line;
        while (reader.NextRaw(line))
            if (LegacyIs(LegacySectionToken(line), pszWord))
                return true;
    } catch (CFileException* e) {
        e->ReportError();
        e->Delete();
    }
    return false;
}

} // namespace

CString ImportString(unsigned int nId)
{
    return kImportResources.LoadString(nId);
}

// ---- line syntax ----

CString LegacyTrim(const CString& strText)
{
    CString strResult = strText;
    strResult.Trim(kLegacyBlanks);
    return strResult;
}

CString LegacySectionToken(const CString& strLine)
{
    int nStart = 0;
    while (nStart < strLine.GetLength() && strLine[nStart] == '[')
        ++nStart;
    int nEnd = nStart;
    while (nEnd < strLine.GetLength() && strLine[nEnd] != '[' && strLine[nEnd] != ']')
        ++nEnd;
    return strLine.Mid(nStart, nEnd - nStart);
}

bool SplitLegacyKeyLine(const CString& strLine, CString& strKey, CString& strValue)
{
    const int nEquals = strLine.Find('=');
    if (nEquals < 0) {
        strKey.Empty();
        strValue.Empty();
        return false;
    }
    strKey = LegacyTrim(strLine.Left(nEquals));
    strValue = LegacyTrim(strLine.Mid(nEquals + 1));
    return true;
}

long LegacyNumber(const CString& strText)
{
    return std::strtol(strText.GetString(), nullptr, 10);
}

// ---- the reader's lines ----

CLegacyReader::CLegacyReader(CLegacyConnectorFile& importer, const CString& strPath)
    : m_importer(importer),
      m_strPath(strPath)
{}

bool CLegacyReader::Open()
{
    CFileException error;
    if (!m_file.Open(m_strPath, CFile::modeRead | CFile::typeText, &error)) {
        error.ReportError();
        return false;
    }
    return true;
}

bool CLegacyReader::NextRaw(CString& strLine)
{
    // A line holding a control character (a zero byte among them) is no
    // text of these files, and the connector document could not keep it:
    // it is skipped with a warning.
    while (m_file.ReadString(strLine)) {
        ++m_nLine;
        const std::string& text = strLine.str();
        const bool bControl = std::any_of(text.begin(), text.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r';
        });
        if (!bControl)
            return true;
        CString strNumber;
        strNumber.Format("%d", m_nLine);
        m_importer.Warn(LegacyFormat(IDS_LEGACY_LINE_CONTROL, strNumber));
    }
    return false;
}

bool CLegacyReader::Next(CString& strLine, bool bUtf8, CString* pRaw)
{
    CString raw;
    while (NextRaw(raw)) {
        if (bUtf8)
            raw = UTF8ToNative(raw);
        strLine = LegacyTrim(raw);
        if (strLine.IsEmpty())
            continue;
        if (pRaw != nullptr)
            *pRaw = raw;
        return true;
    }
    strLine.Empty();
    return false;
}

void CLegacyReader::WarnNoEquals()
{
    CString strNumber;
    strNumber.Format("%d", m_nLine);
    m_importer.Warn(LegacyFormat(IDS_LEGACY_LINE_NO_EQUALS, strNumber));
}

// ---- the importer ----

CLegacyConnectorFile::CLegacyConnectorFile() : m_strVersion(CONN_OLD_CONFIG_VERSION) {}

CLegacyConnectorFile::~CLegacyConnectorFile()
{
    // The key is wiped, not only released.
    m_strInstallID.Empty();
}

void CLegacyConnectorFile::BeginImport()
{
    m_warnings.RemoveAll();
    m_strInstallID.Empty();
}

void CLegacyConnectorFile::EndImport(const CString& strPath)
{
    // The file's key goes with the file.
    m_strInstallID.Empty();
    if (m_warnings.IsEmpty())
        return;
    CString strText = LegacyFormat(IDS_LEGACY_WARNINGS, strPath);
    for (INT_PTR i = 0; i < m_warnings.GetSize(); ++i)
        strText += "\r\n" + m_warnings[i];
    srvlink2::ReportMessage(strText, MB_OK | MB_ICONWARNING);
}

bool CLegacyConnectorFile::IsConfigFile(const CString& strPath)
{
    return HasSectionToken(*this, strPath, CONN_CONFIGURATION_FILE);
}

bool CLegacyConnectorFile::IsReposFile(const CString& strPath)
{
    return HasSectionToken(*this, strPath, CONN_REPOS_COPY);
}

bool CLegacyConnectorFile::IsConnectorFile(const CString& strPath)
{
    return HasSectionToken(*this, strPath, CONN_CONNECTOR);
}

bool CLegacyConnectorFile::LoadConnectorFile(const CString& strPath, CRZConnectorXML*& pDoc)
{
    bool bIsXML = false;
    ZTDOMDocBase::IsXMLFile(strPath, bIsXML, false);
    if (bIsXML) {
        CString strFile = strPath;
        return pDoc != nullptr && pDoc->LoadConnectorXML(strFile);
    }
    if (IsConfigFile(strPath))
        return ReadConfigFile(strPath, pDoc);
    if (IsReposFile(strPath) || IsConnectorFile(strPath)) {
        // Read through a copy: a block that fails must not take the
        // caller's document from it.
        CRZConnectorXML* pTarget = pDoc;
        if (ReadFirstConnector(strPath, pTarget) != FIRST_READ)
            return false;
        pDoc = pTarget;
        return true;
    }
    srvlink2::ReportMessage(ImportString(IDS_LEGACY_UNKNOWN_KIND), MB_OK);
    return false;
}

bool CLegacyConnectorFile::ApplyNameAndBroker(CRZConnectorXML* pDoc)
{
    if (pDoc == nullptr)
        return true;
    pDoc->SetStdProperty(CONN_APPLICATION_NAME, pDoc->GetConnectorName(), true);
    // Only the three broker kinds have a name.
    if (const char* pszBroker = BrokerName(pDoc->GetBrokerType()); *pszBroker != '\0')
        pDoc->SetStdProperty(CONN_BROKER_TYPE, pszBroker, true);
    return true;
}

} // namespace connwright
