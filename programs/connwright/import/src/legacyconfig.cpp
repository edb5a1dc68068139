// The older configuration file: its sections read into a connector
// document, with renamed properties, decrypted values and the broker
// settings moved into the standard properties.
#include "connwrightimportres.h"
#include "import_p.h"

#include <srvlink2/consolelink.h>
#include <srvlink2/crzconnectorxml.h>
#include <srvlink2/qvproperty.h>
#include <srvlink2/reporter.h>
#include <srvlink2/ztcommsexception.h>

#include <afx/cexception.h>
#include <afx/msgbox.h>

#include <vector>

using srvlink2::CRZConnectorXML;
using srvlink2::QvProperty;
using srvlink2::QvPropertyValue;

namespace connwright {
namespace {

// The items of a list value: "key=field,field;key=field...". An item
// without "=" has an empty key.
struct LegacyListItem {
    // The trimmed text before the first "=" of the item.
    CString key;
    // The trimmed texts between the commas, empty ones included, so that positions keep their
    // meaning: "A=x,,y" gives "x", "" and "y".
    std::vector<CString> fields;
};

// Cuts at ";" and then at ",": "A=1,2;B=3" gives A with the fields 1 and 2, and B with 3. Items
// are appended to what the vector already holds.
void SplitLegacyList(CString strValue, std::vector<LegacyListItem>& items)
{
    strValue.Remove('\r');
    strValue.Remove('\n');
    int nStart = 0;
    while (nStart <= strValue.GetLength()) {
        int nEnd = strValue.Find(';', nStart);
        if (nEnd < 0)
            nEnd = strValue.GetLength();
        const CString item = LegacyTrim(strValue.Mid(nStart, nEnd - nStart));
        LegacyListItem entry;
        const int nEquals = item.Find('=');
        if (nEquals >= 0) {
            entry.key = LegacyTrim(item.Left(nEquals));
            const CString rest = item.Mid(nEquals + 1);
            int nField = 0;
            // The "<=" lets the text after the last comma count even when it is empty: "A=" gives
            // one empty field and "A=1," gives two.
            while (nField <= rest.GetLength()) {
                int nComma = rest.Find(',', nField);
                if (nComma < 0)
                    nComma = rest.GetLength();
                entry.fields.push_back(LegacyTrim(rest.Mid(nField, nComma - nField)));
                nField = nComma + 1;
            }
        }
        // Drops items without a key, among them the empty one that a closing ";" leaves.
        if (!entry.key.IsEmpty())
            items.push_back(entry);
        nStart = nEnd + 1;
    }
}

// A field the item does not have reads as empty, so callers can ask for optional positions without
// counting. nIndex must not be negative.
CString LegacyField(const LegacyListItem& item, int nIndex)
{
    return nIndex < static_cast<int>(item.fields.size()) ? item.fields[nIndex] : CString();
}

} // namespace

// The reader is local and holds the file for this one call. After a successful open the steps at
// the end run whether or not the sections were read completely, so a false result can still come
// with a partly filled document.
bool CLegacyConnectorFile::ReadConfigFile(const CString& strPath, CRZConnectorXML* pDoc)
{
    if (pDoc == nullptr)
        return false;
    BeginImport();
    CLegacyReader reader(*this, strPath);
    if (!reader.Open())
        return false;
    bool bResult = false;
    // Next throws when the file cannot be read. The exception arrives as a pointer and is released
    // with Delete; what was read before it stays in the document.
    try {
        bResult = reader.ReadConfig(pDoc);
    } catch (CFileException* e) {
        e->ReportError();
        e->Delete();
        bResult = false;
    }
    // The document keeps the key its values were written with, so that a
    // save writes them under it again.
    if (!m_strInstallID.IsEmpty())
        pDoc->SetEncryptionKey(m_strInstallID);
    pDoc->UpgradeTo42();
    EndImport(strPath);
    return bResult;
}

// Dispatches on section headers: each section reader consumes lines up to the next header and
// hands that header back, which picks the next reader. Sections may come in any order, but
// encrypted values need the configuration section with its key to come before them.
bool CLegacyReader::ReadConfig(CRZConnectorXML* pDoc)
{
    m_pDoc = pDoc;
    // What the file appends to starts empty: a document read a second time
    // (a project's cached connector) holds what it read only once.
    pDoc->DeleteAppProperties();
    pDoc->GetConnectorComments().RemoveAll();
    pDoc->GetLoggingComments().RemoveAll();
    pDoc->GetTracingComments().RemoveAll();
    pDoc->GetMessagingText().Empty();

    CString header;
    // Lines before the first header are ignored.
    while (header.IsEmpty()) {
        CString line;
        // A file that ends before any header counts as read, and the document stays cleared.
        if (!Next(line, false))
            return true;
        if (IsLegacyHeader(line))
            header = line;
    }
    while (!header.IsEmpty()) {
        const CString token = LegacySectionToken(header);
        // A section reader leaves the header alone at the end of the file, so without this the
        // loop would take the old header again and never end.
        header.Empty();
        if (LegacyIs(token, CONN_CONFIGURATION_FILE)) {
            // Unlike the other names, the agent's is looked for anywhere in the token and with
            // regard to case, because the connector's name follows it in the same header.
            ReadConfigurationSection(header);
        } else if (token.Find(CONN_CONNECTOR_AGENT) >= 0) {
            if (!ReadConnectorSection(token, header))
                return false;
        } else if (LegacyIs(token, CONN_LOGGING)) {
            ReadLogTraceSection(false, header);
        } else if (LegacyIs(token, CONN_TRACING)) {
            ReadLogTraceSection(true, header);
        } else if (LegacyIs(token, CONN_MESSAGING)) {
            ReadMessagingSection(header);
        } else if (LegacyIs(token, CONN_DATAHANDLERS)) {
            ReadDataHandlerSection(header);
        } else {
            SkipSection(header);
        }
    }
    return true;
}

// Passes over a section of an unknown name without warnings, stopping at the next header so that
// the sections after it are still read.
void CLegacyReader::SkipSection(CString& strHeader)
{
    CString line;
    while (Next(line, false)) {
        if (IsLegacyHeader(line)) {
            strHeader = line;
            return;
        }
    }
}

// Takes the version and the key that later sections decrypt with. The key is emptied first, so a
// section without INSTALLID leaves none.
bool CLegacyReader::ReadConfigurationSection(CString& strHeader)
{
    m_importer.m_strInstallID.Empty();
    CString line, key, value;
    while (Next(line, true)) {
        if (IsLegacyHeader(line)) {
            strHeader = line;
            break;
        }
        if (!SplitLegacyKeyLine(line, key, value)) {
            WarnNoEquals();
            continue;
        }
        if (LegacyIs(key, "Version"))
            m_pDoc->version(value);
        else if (LegacyIs(key, "INSTALLID"))
            m_importer.m_strInstallID = value;
    }
    return true;
}

// The connector's name is what follows the first blank of the token: "AGENT Order One" gives
// "Order One". A token without a blank is the name as a whole.
bool CLegacyReader::ReadConnectorSection(const CString& strToken, CString& strHeader)
{
    const int nBlank = strToken.Find(' ');
    const CString strName = nBlank >= 0 ? LegacyTrim(strToken.Mid(nBlank + 1)) : strToken;
    m_pDoc->SetConnectorName(strName);
    if (strName.IsEmpty())
        return false;

    CString line;
    while (Next(line, true)) {
        if (IsLegacyHeader(line)) {
            strHeader = line;
            break;
        }
        // Comment lines are kept on the document, and tested before the split so that one
        // containing "=" is not taken for a property.
        if (line[0] == '#') {
            m_pDoc->GetConnectorComments().Add(line);
            continue;
        }
        CString key, value;
        if (!SplitLegacyKeyLine(line, key, value) || key.IsEmpty()) {
            // Only this line: the rest of the section is still read.
            WarnNoEquals();
            continue;
        }
        // "name*=value" marks an encrypted value: the "*" just before the
        // first "=", with a name before it.
        bool bEncrypted = false;
        // "Password*=abc" arrives here with the key "Password*" and goes on as "Password", marked
        // encrypted. A key that is just "*" has no name before the mark and stays as it is.
        if (key.GetLength() > 1 && key[key.GetLength() - 1] == '*') {
            const CString bare = LegacyTrim(key.Left(key.GetLength() - 1));
            if (!bare.IsEmpty()) {
                key = bare;
                bEncrypted = true;
            }
        }
        // These three keys hold whole lists and go to the list reader, which takes no encryption
        // mark.
        if (LegacyIs(key, CONN_SUPPORTED_BOS) || LegacyIs(key, CONN_ASSOCIATED_MAPS) || LegacyIs(key, CONN_RESOURCE))
            ReadListValue(key, value);
        else
            ReadConnectorProperty(key, value, bEncrypted);
    }

    // Done after all lines are read, so that a name given by the section itself wins over the one
    // in the header.
    QvProperty* pName = m_pDoc->FindStdProperty(CONN_APPLICATION_NAME);
    if (pName != nullptr && pName->GetValue().IsEmpty())
        m_pDoc->SetStdProperty(CONN_APPLICATION_NAME, strName, true);
    return true;
}

// Replaces strValue with the clear text on success and leaves it unchanged otherwise. The result
// is false for a communication error alone; a value that merely did not decrypt returns true.
// bSealed is what tells the caller whether the value is still encrypted.
bool CLegacyReader::DecryptValue(const CString& strName, CString& strValue, bool& bSealed)
{
    bSealed = false;
    const CString& key = m_importer.m_strInstallID;
    CString clear;
    bool bDecrypted = false;
    try {
        bDecrypted = srvlink2::Console().getDecrypt(strValue, key, clear);
    } catch (srvlink2::ZtCommsException* e) {
        // Thrown as a pointer, so it is deleted here once its message has been taken. This case is
        // reported at once and adds no warning to the import.
        const CString text = ImportString(IDS_LEGACY_DECRYPT_COMMS) + "\r\n" + e->GetMessage();
        delete e;
        srvlink2::ReportMessage(text, MB_OK | MB_ICONERROR);
        bSealed = true;
        return false;
    }
    if (bDecrypted) {
        strValue = clear;
        return true;
    }
    // Kept as written, and written back as written: never encrypted twice.
    m_importer.Warn(LegacyFormat(key.IsEmpty() ? IDS_LEGACY_NO_INSTALL_ID : IDS_LEGACY_NOT_DECRYPTED, strName));
    bSealed = true;
    return true;
}

// The older file has one setting where the document has a broker kind and a transport. The Tornix
// value becomes the Tornix broker with the plain JMS transport; any other value means the HBX
// broker and is kept as the transport. The standard property and the document's own broker type
// are set together so that they agree.
void CLegacyReader::ApplyDeliveryTransport(const CString& strValue)
{
    if (LegacyIs(strValue, CONN_TRANSPORT_TORNIX_JMS)) {
        m_pDoc->SetStdProperty(CONN_BROKER_TYPE, CONN_BROKER_TORNIX, true);
        m_pDoc->SetBrokerType(srvlink2::TORNIX_BROKER);
        m_pDoc->SetStdProperty(CONN_DELIVERY_TRANSPORT, CONN_TRANSPORT_JMS, true);
    } else {
        m_pDoc->SetStdProperty(CONN_BROKER_TYPE, CONN_BROKER_HBX, true);
        m_pDoc->SetBrokerType(srvlink2::HBX_BROKER);
        m_pDoc->SetStdProperty(CONN_DELIVERY_TRANSPORT, strValue, true);
    }
}

// Puts one value where it belongs: the broker settings, a standard property, or a new
// connector-specific one. Decryption comes first, so the stored value is already clear or known to
// be sealed.
void CLegacyReader::ReadConnectorProperty(const CString& strKey, const CString& strValue, bool bEncrypted)
{
    CString key = strKey;
    CString value = strValue;
    bool bSealed = false;
    if (bEncrypted) {
        if (m_importer.m_strInstallID.IsEmpty()) {
            // No key to decrypt with: the value stays as written.
            m_importer.Warn(LegacyFormat(IDS_LEGACY_NO_INSTALL_ID, key));
            bSealed = true;
        } else {
            DecryptValue(key, value, bSealed);
        }
    }
    // Follows the decryption, so that warnings name the key as the file writes it. An empty answer
    // means the key keeps its name; the lookup below uses the new one.
    const CString strNewName = CRZConnectorXML::needNameChange(key);
    if (!strNewName.IsEmpty())
        key = strNewName;

    QvProperty* pStd = m_pDoc->FindStdProperty(key);
    QvProperty* pTwin = pStd != nullptr ? pStd->GetStandardRef() : nullptr;
    if (pStd != nullptr && key == CONN_DELIVERY_TRANSPORT) {
        ApplyDeliveryTransport(value);
        pStd->SetEncrypted(bEncrypted ? 1 : 0);
        // Read back from the property, because ApplyDeliveryTransport may have stored another text
        // than the one in the file, and the sealed entry has to match what is stored.
        if (bSealed)
            pStd->GetSealedValues().Add(pStd->GetValue());
        return;
    }
    // A standard property whose reference is marked as implemented by the agent is not set here;
    // it falls through and becomes connector-specific.
    if (pStd != nullptr && (pTwin == nullptr || pTwin->GetImplementedByAgent() == 0)) {
        m_pDoc->SetStdProperty(key, value, true);
        pStd->SetEncrypted(bEncrypted ? 1 : 0);
        if (bSealed)
            pStd->GetSealedValues().Add(value);
        return;
    }
    // A connector-specific property; a key written twice gives two.
    auto* p = new QvProperty(key, value, srvlink2::QV_TYPE_STRING, "agent restart", srvlink2::QV_STATE_NEW);
    p->SetEncrypted(bEncrypted ? 1 : 0);
    p->SetState(1);
    p->GetValueTexts().Add(value);
    QvPropertyValue entry;
    entry.SetValue(value);
    p->GetMultipleValues().Add(entry);
    if (bSealed)
        p->GetSealedValues().Add(value);
    m_pDoc->GetAppProperties()->AddTail(p);
}

// Replaces the document's list with the one in the file. Which lists are taken, and how, depends
// on the broker type at the moment the line is read, so a DeliveryTransport line affects the lists
// after it.
void CLegacyReader::ReadListValue(const CString& strKey, CString strValue)
{
    std::vector<LegacyListItem> items;
    SplitLegacyList(strValue, items);
    const srvlink2::_E_BROKER_TYPE broker = m_pDoc->GetBrokerType();
    if (LegacyIs(strKey, CONN_SUPPORTED_BOS)) {
        if (broker != srvlink2::HBX_BROKER)
            m_pDoc->DeleteAllBOsBrakko();
        else
            m_pDoc->DeleteAllBOs();
        for (size_t i = 0; i < items.size(); ++i) {
            // The first field has two meanings: for the Tornix broker it is the message id,
            // otherwise a flag, where "true" in any case is passed as 0 and everything else, a
            // missing field included, as 1.
            const CString text = LegacyField(items[i], 0);
            if (broker == srvlink2::TORNIX_BROKER)
                m_pDoc->AddBObjBrakko(items[i].key, text);
            else
                m_pDoc->AddBO(items[i].key, LegacyIs(text, "true") ? 0 : 1);
        }
        return;
    }
    // Maps and resources are taken for the HBX broker alone; for the others the line is passed
    // over without a warning.
    if (broker != srvlink2::HBX_BROKER)
        return;
    if (LegacyIs(strKey, CONN_ASSOCIATED_MAPS)) {
        m_pDoc->ClearMaps();
        for (size_t i = 0; i < items.size(); ++i) {
            // The map comes first in the fields and the item's key is passed last: "K=M,V,true"
            // saves map M with V, 1 and K. An item without a map is left out.
            const CString map = LegacyField(items[i], 0);
            if (map.IsEmpty())
                continue;
            m_pDoc->SaveAssocMap(map, LegacyField(items[i], 1), LegacyIs(LegacyField(items[i], 2), "TRUE") ? 1 : 0,
                                 items[i].key);
        }
        return;
    }
    for (size_t i = 0; i < items.size(); ++i) {
        const LegacyListItem& item = items[i];
        if (LegacyIs(item.key, CONN_PARALLEL_PROCESS_DEGREE)) {
            m_pDoc->setResValue(0, LegacyNumber(LegacyField(item, 0)));
        } else if (LegacyIs(item.key, "CTR") || LegacyIs(item.key, "ETR")) {
            // CTR selects allocation 0 and ETR allocation 1. "CTR=2,8" sets the minimum to 2 and
            // the maximum to 8; with "CTR=2" the missing field reads as 0.
            const int nAllocation = LegacyIs(item.key, "CTR") ? 0 : 1;
            m_pDoc->setMinAllocValue(0, nAllocation, LegacyNumber(LegacyField(item, 0)));
            m_pDoc->setMaxAllocValue(0, nAllocation, LegacyNumber(LegacyField(item, 1)));
        }
    }
}

// Serves both sections, whose lines differ in their key names; bTracing picks the record, the
// comment list and the names together so that they cannot be mixed.
void CLegacyReader::ReadLogTraceSection(bool bTracing, CString& strHeader)
{
    srvlink2::_S_ConnLogTrace& record = bTracing ? *m_pDoc->GetTracing() : *m_pDoc->GetLogging();
    CStringArray& comments = bTracing ? m_pDoc->GetTracingComments() : m_pDoc->GetLoggingComments();
    const char* pszFile = bTracing ? "TRACE_FILE" : "LOG_FILE";
    const char* pszMirror = bTracing ? "MIRROR_TRACE_TO_STDOUT" : "MIRROR_LOG_TO_STDOUT";
    const char* pszSize = bTracing ? "MAX_TRACE_FILE_SIZE" : "MAX_LOG_FILE_SIZE";
    const char* pszArchives = bTracing ? "NUMBER_OF_ARCHIVE_TRACES" : "NUMBER_OF_ARCHIVE_LOGS";
    CString line, key, value;
    while (Next(line, true)) {
        if (IsLegacyHeader(line)) {
            strHeader = line;
            break;
        }
        if (line[0] == '#') {
            comments.Add(line);
            continue;
        }
        if (!SplitLegacyKeyLine(line, key, value)) {
            WarnNoEquals();
            continue;
        }
        if (LegacyIs(key, pszFile)) {
            // Exactly one target or none results: "STDOUT" sets toStdout, "a.log" sets toFile and
            // the name, and an empty value clears both flags and the name.
            record.toStdout = LegacyIs(value, "STDOUT") ? 1 : 0;
            record.toFile = !value.IsEmpty() && !record.toStdout ? 1 : 0;
            record.fileName = record.toFile ? value : CString();
        } else if (LegacyIs(key, pszMirror)) {
            // Can switch the output on but not off, so that FALSE does not undo a log file given
            // as STDOUT.
            if (LegacyIs(value, "TRUE"))
                record.toStdout = 1;
        } else if (LegacyIs(key, pszSize)) {
            // Sets the flag alone; maxSize and sizeUnit keep what they held.
            if (LegacyIs(value, "UNLIMITED")) {
                record.unlimited = 1;
                continue;
            }
            record.unlimited = 0;
            // "5 MB" gives size 5 and unit "MB"; a bare "5" gives size 5 and an empty unit.
            const int nBlank = value.Find(' ');
            record.maxSize = static_cast<int>(LegacyNumber(nBlank >= 0 ? value.Left(nBlank) : value));
            record.sizeUnit = nBlank >= 0 ? LegacyTrim(value.Mid(nBlank + 1)) : CString();
        } else if (LegacyIs(key, pszArchives)) {
            record.archives = static_cast<int>(LegacyNumber(value));
        }
    }
}

// Keeps the section twice: as text, beginning with its header, and as the separate settings of the
// messaging record. The text is appended to, which relies on ReadConfig having emptied it.
void CLegacyReader::ReadMessagingSection(CString& strHeader)
{
    CString& text = m_pDoc->GetMessagingText();
    text += CONN_MESSAGING_HEADER;
    text += "\r\n";
    srvlink2::_S_ConnMessaging& messaging = *m_pDoc->GetMessaging();
    CString line, raw, key, value;
    while (Next(line, true, &raw)) {
        if (IsLegacyHeader(line)) {
            strHeader = line;
            break;
        }
        if (line[0] == '#')
            continue;
        // Every other line is kept in the text, as written.
        text += raw + "\r\n";
        // The result can be ignored: a line without "=" leaves key and value empty, so no name
        // below matches, and the line is still in the text.
        SplitLegacyKeyLine(line, key, value);
        if (LegacyIs(key, "MESSAGING_TYPE"))
            messaging.type = value;
        else if (LegacyIs(key, "HOST_NAME"))
            messaging.hostName = value;
        else if (LegacyIs(key, "QUEUE_MANAGER"))
            messaging.queueManager = value;
        else if (LegacyIs(key, "CLIENT_CHANNEL"))
            messaging.clientChannel = value;
        else if (LegacyIs(key, "PORT"))
            messaging.port = value;
    }
}

// Lines are read without the UTF-8 conversion that the connector and log sections ask for.
void CLegacyReader::ReadDataHandlerSection(CString& strHeader)
{
    static const char* const kHandlerKeys[] = {"MimeType", "DHClass", "DataHandlerConfigMOName"};
    CString line, key, value;
    while (Next(line, false)) {
        if (IsLegacyHeader(line)) {
            strHeader = line;
            break;
        }
        if (!SplitLegacyKeyLine(line, key, value)) {
            // A comment without "=" is no mistake and gets no warning. One with "=" splits into a
            // key beginning with "#", which matches none of the handler keys.
            if (line[0] != '#')
                WarnNoEquals();
            continue;
        }
        // The property is added under the table's spelling, so "mimetype" in the file is stored as
        // "MimeType"; other keys are ignored.
        for (const char* pszKey : kHandlerKeys)
            if (LegacyIs(key, pszKey))
                m_pDoc->AddDataHandlerProp(pszKey, value);
    }
}

} // namespace connwright
