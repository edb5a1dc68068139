// Repository files (a header and connector blocks), single connector files
// and message set files, read into connector documents.
#include "connwrightimportres.h"
#include "import_p.h"

#include <srvlink2/connbo.h>
#include <srvlink2/crzconnectorxml.h>
#include <srvlink2/crzobj.h>
#include <srvlink2/qvproperty.h>

#include <utils/utilfunc.h>

#include <afx/cexception.h>

#include <memory>

using srvlink2::CRZConnectorXML;
using srvlink2::QvProperty;
using srvlink2::QvPropertyValue;

namespace connwright {
namespace {

// A document for one connector block: new and modified.
CRZConnectorXML* NewRepositoryDocument()
{
    return new CRZConnectorXML("", "", srvlink2::HBX_BROKER, srvlink2::RZ_STATE_NEW | srvlink2::RZ_STATE_MODIFIED);
}

bool IsLegacyEnd(const CString& strLine)
{
    return LegacyIs(LegacySectionToken(strLine), "End");
}

} // namespace

// ---- the importer's entries ----

bool CLegacyConnectorFile::ReadReposFile(const CString& strPath, CArray<CRZConnectorXML*>& docs)
{
    m_strVersion.Empty();
    m_strRepositoryID.Empty();
    BeginImport();
    CLegacyReader reader(*this, strPath);
    if (!reader.Open())
        return false;
    bool bResult = true;
    try {
        if (!reader.ReadReposHeader()) {
            bResult = false;
        } else {
            while (reader.SeekConnector()) {
                std::unique_ptr<CRZConnectorXML> pDoc(NewRepositoryDocument());
                if (reader.ReadConnectorBlock(pDoc.get())) {
                    pDoc->UpgradeTo42();
                    docs.Add(pDoc.release());
                }
            }
        }
    } catch (CFileException* e) {
        e->ReportError();
        e->Delete();
        bResult = false;
    }
    EndImport(strPath);
    return bResult;
}

int CLegacyConnectorFile::ReadFirstConnector(const CString& strPath, CRZConnectorXML*& pDoc)
{
    BeginImport();
    CLegacyReader reader(*this, strPath);
    if (!reader.Open())
        return FIRST_CANNOT_OPEN;
    int nResult = FIRST_NONE;
    try {
        if (reader.SeekConnector()) {
            std::unique_ptr<CRZConnectorXML> pMade(pDoc == nullptr ? NewRepositoryDocument() : nullptr);
            CRZConnectorXML* pTarget = pMade != nullptr ? pMade.get() : pDoc;
            if (reader.ReadConnectorBlock(pTarget)) {
                pDoc = pTarget;
                pMade.release();
                nResult = FIRST_READ;
            } else {
                pDoc = nullptr;
                nResult = FIRST_FAILED;
            }
        }
    } catch (CFileException* e) {
        e->ReportError();
        e->Delete();
        nResult = FIRST_FAILED;
    }
    EndImport(strPath);
    return nResult;
}

bool CLegacyConnectorFile::ReadConnectorFile(const CString& strPath, CRZConnectorXML*& pDoc)
{
    return ReadFirstConnector(strPath, pDoc) != FIRST_CANNOT_OPEN;
}

bool CLegacyConnectorFile::ReadMessageSetFile(const CString& strPath, CList<srvlink2::_S_ConnBO_Brakko*>& list)
{
    CLegacyReader reader(*this, strPath);
    if (!reader.Open())
        return false;
    try {
        CString line, name, id;
        while (reader.Next(line, false)) {
            SplitLegacyKeyLine(line, name, id);
            if (!CUtilFunc::is_name_alphanumeric(name))
                return false;
            auto* pRecord = new srvlink2::_S_ConnBO_Brakko;
            pRecord->name = name;
            pRecord->msgId = id;
            pRecord->state = 0;
            list.AddTail(pRecord);
        }
    } catch (CFileException* e) {
        e->ReportError();
        e->Delete();
        return false;
    }
    return true;
}

// ---- the reader: header and blocks ----

bool CLegacyReader::ReadReposHeader()
{
    bool bCopy = false;
    CString line, key, value;
    while (Next(line, false)) {
        if (IsLegacyHeader(line)) {
            const CString token = LegacySectionToken(line);
            if (LegacyIs(token, CONN_REPOS_COPY))
                bCopy = true;
            else if (LegacyIs(token, "End"))
                return bCopy;
            continue;
        }
        if (!SplitLegacyKeyLine(line, key, value))
            continue;
        if (LegacyIs(key, "Version"))
            m_importer.m_strVersion = value;
        else if (LegacyIs(key, "RepositoryID"))
            m_importer.m_strRepositoryID = value;
    }
    return false;
}

bool CLegacyReader::SeekConnector()
{
    CString line;
    while (Next(line, false))
        if (LegacyIs(LegacySectionToken(line), CONN_CONNECTOR))
            return true;
    return false;
}

bool CLegacyReader::FindKeyLine(const char* pszKey, CString& strValue)
{
    CString line, key;
    while (Next(line, false))
        if (!IsLegacyHeader(line) && SplitLegacyKeyLine(line, key, strValue) && LegacyIs(key, pszKey))
            return true;
    return false;
}

void CLegacyReader::SkipBlock()
{
    CString line;
    while (Next(line, false))
        if (IsLegacyEnd(line))
            return;
}

bool CLegacyReader::ReadConnectorBlock(CRZConnectorXML* pDoc)
{
    m_pDoc = pDoc;
    // A document read a second time holds what its file holds once.
    pDoc->DeleteAppProperties();
    CString line, key, value;
    while (Next(line, false)) {
        if (IsLegacyHeader(line)) {
            const CString token = LegacySectionToken(line);
            if (LegacyIs(token, "End"))
                return !pDoc->GetConnectorName().IsEmpty();
            if (LegacyIs(token, "SupportedBusObjSpecs"))
                ReadSupportedBOBlock(false);
            else if (LegacyIs(token, "DeltaSupport"))
                ReadSupportedBOBlock(true);
            else if (LegacyIs(token, "Mapping"))
                SkipBlock();
            else if (LegacyIs(token, "Property"))
                ReadPropertyBlock();
            else if (LegacyIs(token, CONN_RESOURCE))
                ReadResourceBlock();
            continue;
        }
        if (!SplitLegacyKeyLine(line, key, value))
            continue;
        if (LegacyIs(key, "Name")) {
            pDoc->SetConnectorName(value);
            pDoc->SetBrokerType(srvlink2::HBX_BROKER);
        } else if (LegacyIs(key, "Version")) {
            pDoc->version(value);
        } else if (LegacyIs(key, "ConfiguredStatus")) {
            pDoc->SetConfiguredStatus(value);
        } else if (LegacyIs(key, "ListenQueue")) {
            pDoc->SetListenQueue(value);
        } else if (LegacyIs(key, "SendQueue")) {
            pDoc->SetSendQueue(value);
        }
    }
    // The file ended inside the block.
    return false;
}

void CLegacyReader::ReadSupportedBOBlock(bool bDeltaSupport)
{
    const char* pszFlagKey = bDeltaSupport ? "DeltaSupport" : "MappingRequired";
    CString pending;
    int nFlag = -1; // 0 off, 1 on, -1 none: an object without a flag is not added
    auto addPending = [&] {
        if (pending.IsEmpty() || nFlag < 0)
            return;
        if (bDeltaSupport)
            m_pDoc->AddDeltaSupportBO(pending, nFlag == 1);
        else
            m_pDoc->AddBO(pending, nFlag == 1 ? 0 : 1);
    };
    CString line, key, value;
    while (Next(line, false)) {
        if (IsLegacyHeader(line)) {
            // "End" adds the pending object; any other header only ends the block.
            if (IsLegacyEnd(line))
                addPending();
            return;
        }
        if (!SplitLegacyKeyLine(line, key, value))
            continue;
        if (LegacyIs(key, "Name")) {
            addPending();
            pending = value;
            nFlag = -1;
        } else if (LegacyIs(key, pszFlagKey)) {
            // Written the other way round from the configuration file:
            // "true" turns the flag off.
            nFlag = LegacyIs(value, "true") ? 0 : LegacyIs(value, "false") ? 1 : -1;
        }
    }
}

void CLegacyReader::ReadPropertyBlock()
{
    CString kind;
    if (!FindKeyLine("Name", kind))
        return;
    const bool bProperties = LegacyIs(kind, "AppEndConfInfo");
    if (!bProperties && !LegacyIs(kind, CONN_ASSOCIATED_MAPS)) {
        // A block of another kind is passed over to its own end.
        SkipBlock();
        return;
    }
    bool bPending = false;
    CString name, value, description;
    int nType = srvlink2::QV_TYPE_NONE;
    auto complete = [&] {
        if (!bPending || name.IsEmpty())
            return;
        if (bProperties) {
            CompletePropertyEntry(name, value, nType, description);
        } else if (!description.IsEmpty()) {
            m_pDoc->SaveAssocMap(name, value, 1, description);
        }
    };
    CString line, key, text;
    while (Next(line, true)) {
        if (IsLegacyHeader(line)) {
            if (IsLegacyEnd(line))
                complete();
            return;
        }
        if (!SplitLegacyKeyLine(line, key, text))
            continue;
        if (LegacyIs(key, "AttrName")) {
            complete();
            bPending = true;
            name = text;
            value.Empty();
            description.Empty();
            nType = srvlink2::QV_TYPE_NONE;
        } else if (LegacyIs(key, "AttrValue")) {
            value = text;
        } else if (LegacyIs(key, "AttrType")) {
            nType = static_cast<int>(LegacyNumber(text));
        } else if (LegacyIs(key, "AttrDescription")) {
            description = text;
        }
    }
}

void CLegacyReader::CompletePropertyEntry(const CString& strName, CString strValue, int nType,
                                          const CString& strDescription)
{
    const bool bPassword = nType == srvlink2::QV_TYPE_PASSWORD;
    bool bSealed = false;
    // A value that cannot be decrypted for want of the service is left out.
    if (bPassword && !DecryptValue(strName, strValue, bSealed))
        return;
    CString name = strName;
    const CString strNewName = CRZConnectorXML::needNameChange(name);
    if (!strNewName.IsEmpty())
        name = strNewName;

    QvProperty* pTarget = nullptr;
    QvProperty* pStd = m_pDoc->FindStdProperty(name);
    QvProperty* pTwin = pStd != nullptr ? pStd->GetStandardRef() : nullptr;
    if (pStd != nullptr && name == CONN_DELIVERY_TRANSPORT) {
        ApplyDeliveryTransport(strValue);
        pTarget = pStd;
    } else if (pStd != nullptr && (pTwin == nullptr || pTwin->GetImplementedByAgent() == 0)) {
        m_pDoc->SetStdProperty(name, strValue, true);
        pTarget = pStd;
    } else {
        const auto type = static_cast<srvlink2::_E_QvPropType>(nType);
        QvProperty* p = m_pDoc->FindAppProperty(name);
        if (p != nullptr) {
            p->SetValue(strValue);
            p->SetType(type);
        } else {
            p = new QvProperty(name, strValue, type, "Agent Restart");
            m_pDoc->GetAppProperties()->AddTail(p);
        }
        p->SetDescription(strDescription);
        p->GetValueTexts().Add(strValue);
        QvPropertyValue entry;
        entry.SetValue(strValue);
        p->GetMultipleValues().Add(entry);
        pTarget = p;
    }
    if (bPassword) {
        // Written encrypted again when the document is saved.
        pTarget->SetEncrypted(1);
        if (bSealed)
            pTarget->GetSealedValues().Add(strValue);
    }
}

void CLegacyReader::ReadResourceBlock()
{
    CString name, value;
    if (!FindKeyLine("Name", name) || !LegacyIs(name, CONN_PARALLEL_PROCESS_DEGREE))
        return;
    if (!FindKeyLine("Value", value))
        return;
    m_pDoc->GetResource()->name = name;
    m_pDoc->setResValue(0, LegacyNumber(value));
    // The collected values carry over from one allocation to the next.
    CString className, tag, minimum, maximum;
    CString line, key, text;
    while (Next(line, false)) {
        if (!IsLegacyHeader(line))
            continue;
        if (IsLegacyEnd(line))
            return;
        if (!LegacyIs(LegacySectionToken(line), "ResourcePoolAllocation"))
            continue;
        while (Next(line, false)) {
            if (IsLegacyEnd(line))
                break;
            if (!SplitLegacyKeyLine(line, key, text))
                continue;
            if (LegacyIs(key, "ResourceClassName"))
                className = text;
            else if (LegacyIs(key, "Tag"))
                tag = text;
            else if (LegacyIs(key, "MinAlloc"))
                minimum = text;
            else if (LegacyIs(key, "MaxAlloc"))
                maximum = text;
        }
        int nAllocation = -1;
        if (className == "Call Triggered Requests")
            nAllocation = 0;
        else if (className == "Event Triggered Requests")
            nAllocation = 1;
        if (nAllocation < 0)
            continue;
        m_pDoc->setResClassName(0, nAllocation, className);
        m_pDoc->GetResource()->allocation[nAllocation].tag = tag;
        m_pDoc->setMinAllocValue(0, nAllocation, LegacyNumber(minimum));
        m_pDoc->setMaxAllocValue(0, nAllocation, LegacyNumber(maximum));
    }
}

} // namespace connwright
