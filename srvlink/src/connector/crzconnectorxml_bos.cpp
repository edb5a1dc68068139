// The connector configuration's supported business objects (three lists by
// broker kind, the conversions between them), the delta-support list, the
// transaction level and the map associations, with their file sections.
#include <srvlink2/cdatamanager.h>
#include <srvlink2/consolelink.h>
#include <srvlink2/crzconnectorxml.h>
#include <srvlink2/reporter.h>
#include <srvlink2/ztcommsexception.h>

#include "connectorxml_p.h"

#include <utils/utilfunc.h>

#include <afx/cexception.h>
#include <afx/cstringarray.h>

#include <xercesc/dom/DOM.hpp>

#include <exception>
#include <map>
#include <memory>
#include <string>

using namespace xercesc;

namespace srvlink2 {

using connectorxml::IsElement;

namespace {

bool IsEmptyName(const char* pszName)
{
    return pszName == nullptr || *pszName == '\0';
}

// Removes and deletes the first record whose name equals pszName exactly.
template <class Record> int DeleteNamed(CList<Record*>& list, const char* pszName)
{
    if (pszName == nullptr)
        return 0;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        const POSITION here = pos;
        Record* r = list.GetNext(pos);
        if (r != nullptr && r->name == pszName) {
            list.RemoveAt(here);
            delete r;
            return 1;
        }
    }
    return 0;
}

template <class Record> void DeleteRecords(CList<Record*>& list)
{
    while (!list.IsEmpty())
        delete list.RemoveHead();
}

// The first record whose name equals pszName ignoring case.
template <class Record> Record* FindNoCase(CList<Record*>& list, const char* pszName)
{
    if (pszName == nullptr)
        return nullptr;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        Record* r = list.GetNext(pos);
        if (r != nullptr && r->name.CompareNoCase(pszName) == 0)
            return r;
    }
    return nullptr;
}

_S_ConnBO* FindExact(CList<_S_ConnBO*>& list, const char* pszName)
{
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        _S_ConnBO* r = list.GetNext(pos);
        if (r != nullptr && r->name == pszName)
            return r;
    }
    return nullptr;
}

} // namespace

// ---- server broker ----

int CRZConnectorXML::AddBO(const char* pszName, int noMapping)
{
    if (IsEmptyName(pszName))
        return 0;
    if (_S_ConnBO* r = FindExact(m_hbxBOs, pszName)) {
        if (r->state & CONNBO_REMOVED) {
            r->state &= ~CONNBO_REMOVED;
            if (r->noMapping != noMapping) {
                r->noMapping = noMapping;
                r->state |= CONNBO_MODIFIED;
            }
        }
        return 1;
    }
    auto* r = new _S_ConnBO;
    r->name = pszName;
    r->noMapping = noMapping;
    r->state = CONNBO_NEW;
    m_hbxBOs.AddTail(r);
    return 1;
}

int CRZConnectorXML::AddBO(_S_ConnBO* pRecord)
{
    if (pRecord == nullptr)
        return 1;
    if (_S_ConnBO* r = FindExact(m_hbxBOs, pRecord->name)) {
        if (r->state & CONNBO_REMOVED) {
            r->state &= ~CONNBO_REMOVED;
            if (r->noMapping != pRecord->noMapping) {
                r->noMapping = pRecord->noMapping;
                r->state |= CONNBO_MODIFIED;
            }
        }
        return 1; // the given record stays the caller's
    }
    m_hbxBOs.AddTail(pRecord);
    return 1;
}

int CRZConnectorXML::DeleteBO(const char* pszName)
{
    return DeleteNamed(m_hbxBOs, pszName);
}

void CRZConnectorXML::DeleteAllBOs()
{
    DeleteRecords(m_hbxBOs);
}

_S_ConnBO* CRZConnectorXML::FindSupportedBo(const char* pszName)
{
    return FindNoCase(m_hbxBOs, pszName);
}

// ---- message broker ----

int CRZConnectorXML::AddBObjBrakko(const char* pszName, const char* pszMsgId)
{
    if (IsEmptyName(pszName))
        return 0;
    if (_S_ConnBO_Brakko* r = FindNoCase(m_brakkoBOs, pszName)) {
        r->msgId = pszMsgId != nullptr ? pszMsgId : "";
        r->state |= CONNBO_MODIFIED;
        AddState(RZ_STATE_MODIFIED);
        return 1;
    }
    auto* r = new _S_ConnBO_Brakko;
    r->name = pszName;
    r->msgId = pszMsgId != nullptr ? pszMsgId : "";
    r->state = CONNBO_NEW;
    m_brakkoBOs.AddTail(r);
    return 1;
}

int CRZConnectorXML::AddBObjBrakko(_S_ConnBO_Brakko* pRecord)
{
    if (pRecord != nullptr)
        m_brakkoBOs.AddTail(pRecord);
    return 1;
}

int CRZConnectorXML::DeleteBObjBrakko(const char* pszName)
{
    return DeleteNamed(m_brakkoBOs, pszName);
}

void CRZConnectorXML::DeleteAllBOsBrakko()
{
    DeleteRecords(m_brakkoBOs);
}

_S_ConnBO_Brakko* CRZConnectorXML::FindSupportedBoBrakko(const char* pszName)
{
    return FindNoCase(m_brakkoBOs, pszName);
}

bool CRZConnectorXML::FindSupportedBOMessageSet(const char* pszName)
{
    return !IsEmptyName(pszName) && FindNoCase(m_brakkoBOs, pszName) != nullptr;
}

bool CRZConnectorXML::RenameBObjBrakko(const char* pszOldName, const char* pszNewName)
{
    if (!FindSupportedBOMessageSet(pszOldName) || FindSupportedBOMessageSet(pszNewName))
        return false;
    FindNoCase(m_brakkoBOs, pszOldName)->name = pszNewName != nullptr ? pszNewName : "";
    return true;
}

// ---- application server ----

bool CRZConnectorXML::AddBObjHalvex(const char* pszName)
{
    if (IsEmptyName(pszName))
        return false;
    if (FindNoCase(m_halvexBOs, pszName) != nullptr)
        return true;
    auto* r = new _S_ConnBO_Brakko;
    r->name = pszName;
    r->state = CONNBO_NEW;
    m_halvexBOs.AddTail(r);
    return true;
}

bool CRZConnectorXML::AddBObjHalvex(_S_ConnBO_Brakko* pRecord)
{
    if (pRecord != nullptr)
        m_halvexBOs.AddTail(pRecord);
    return true;
}

int CRZConnectorXML::DeleteBObjHalvex(const char* pszName)
{
    return DeleteNamed(m_halvexBOs, pszName);
}

void CRZConnectorXML::DeleteAllBOsHalvex()
{
    DeleteRecords(m_halvexBOs);
}

// ---- conversions ----

void CRZConnectorXML::AddBOsFromTornixtoHBX()
{
    DeleteAllBOs();
    for (POSITION pos = m_brakkoBOs.GetHeadPosition(); pos != nullptr;)
        AddBO(m_brakkoBOs.GetNext(pos)->name, 1);
}

void CRZConnectorXML::AddBOsFromHalvextoHBX()
{
    DeleteAllBOs();
    for (POSITION pos = m_halvexBOs.GetHeadPosition(); pos != nullptr;)
        AddBO(m_halvexBOs.GetNext(pos)->name, 1);
}

void CRZConnectorXML::AddBOsFromHBXtoTornix()
{
    DeleteAllBOsBrakko();
    for (POSITION pos = m_hbxBOs.GetHeadPosition(); pos != nullptr;) {
        const _S_ConnBO* r = m_hbxBOs.GetNext(pos);
        AddBObjBrakko(r->name, r->msgId);
    }
}

void CRZConnectorXML::AddBOsFromHalvextoTornix()
{
    DeleteAllBOsBrakko();
    for (POSITION pos = m_halvexBOs.GetHeadPosition(); pos != nullptr;) {
        const _S_ConnBO_Brakko* r = m_halvexBOs.GetNext(pos);
        AddBObjBrakko(r->name, r->msgId);
    }
}

void CRZConnectorXML::AddBOsFromHBXtoHalvex()
{
    DeleteAllBOsHalvex();
    for (POSITION pos = m_hbxBOs.GetHeadPosition(); pos != nullptr;)
        AddBObjHalvex(m_hbxBOs.GetNext(pos)->name);
}

void CRZConnectorXML::AddBOsFromTornixtoHalvex()
{
    DeleteAllBOsHalvex();
    for (POSITION pos = m_brakkoBOs.GetHeadPosition(); pos != nullptr;)
        AddBObjHalvex(m_brakkoBOs.GetNext(pos)->name);
}

// ---- delta support, transaction level ----

bool CRZConnectorXML::AddDeltaSupportBO(const CString& strName, bool bFlag)
{
    if (strName.IsEmpty())
        return false;
    auto* r = new _S_ConnDeltaSupport;
    r->name = strName;
    r->flag = bFlag;
    m_deltaSupport.AddTail(r);
    return true;
}

int CRZConnectorXML::SetTransLevel(CString strLevel)
{
    m_nMaxTranLevel = CUtilFunc::isolation_str2int(strLevel);
    AddState(RZ_STATE_MODIFIED);
    return 1;
}

// ---- map associations ----

bool CRZConnectorXML::SaveAssocMap(const CString& strMapName, const CString& strType, int nSet,
                                   const CString& strDescription)
{
    if (strMapName.IsEmpty() || strDescription.IsEmpty())
        return false;
    NameType entry(strMapName, strType, nSet);
    m_assocMaps.SetAt(strDescription, entry);
    return true;
}

bool CRZConnectorXML::SaveAssocMap(const CString& strMapName, const CString& strType, const _E_QvPropType&,
                                   const CString& strDescription)
{
    return SaveAssocMap(strMapName, strType, 1, strDescription);
}

bool CRZConnectorXML::DeleteMapEntry(const char* pszDescription)
{
    return pszDescription != nullptr && m_assocMaps.RemoveKey(pszDescription);
}

int CRZConnectorXML::DeleteMap(const char* pszDescription)
{
    NameType found;
    return pszDescription != nullptr && m_assocMaps.Lookup(pszDescription, found) ? 1 : 0;
}

int CRZConnectorXML::UpdateMaps(CConnAssocMaps* pNewMaps)
{
    WaitCursor wait;
    int changed = 0;
    CConnAssocMaps empty;
    CConnAssocMaps& newMaps = pNewMaps != nullptr ? *pNewMaps : empty;
    for (POSITION pos = m_assocMaps.GetStartPosition(); pos != nullptr;) {
        CString key;
        NameType old;
        m_assocMaps.GetNextAssoc(pos, key, old);
        NameType now;
        if (newMaps.Lookup(key, now)) {
            if (old.number != 0) {
                if (now.number == 0)
                    changed = DeleteMap(key);
                else if (old.name != now.name || old.type != now.type)
                    changed = 1;
            } else if (now.number != 0) {
                changed = 1;
            }
        } else if (old.number != 0) {
            changed = DeleteMap(key);
        }
    }
    for (POSITION pos = newMaps.GetStartPosition(); pos != nullptr;) {
        CString key;
        NameType now;
        newMaps.GetNextAssoc(pos, key, now);
        NameType old;
        if (!m_assocMaps.Lookup(key, old) && now.number != 0)
            changed = 1;
    }
    m_assocMaps.RemoveAll();
    for (POSITION pos = newMaps.GetStartPosition(); pos != nullptr;) {
        CString key;
        NameType now;
        newMaps.GetNextAssoc(pos, key, now);
        m_assocMaps.SetAt(key, now);
    }
    return changed;
}

int CRZConnectorXML::IgetSameSrcBOsMaps(CString& strBusinessObject, CList<NameType*>* pResult)
{
    if (pResult == nullptr)
        return 0;
    // What was appended here goes again when the console fails midway.
    const INT_PTR nBefore = pResult->GetCount();
    auto undo = [&] {
        while (pResult->GetCount() > nBefore)
            delete pResult->RemoveTail();
    };
    try {
        if (!Console().isConsoleConnected() || m_strProjectName.IsEmpty())
            return 0;
        CDataManager* pManager = CDataManager::InitInstance(m_strProjectName);
        CStringList* pNames = pManager != nullptr ? pManager->RefreshBONames(1) : nullptr;
        if (pNames == nullptr)
            return 0;
        CStringArray names;
        for (POSITION pos = pNames->GetHeadPosition(); pos != nullptr;)
            names.Add(pNames->GetNext(pos));
        std::unique_ptr<CStringArray> maps(Console().getAssociatedMaps(m_strProjectName, strBusinessObject, names));
        if (maps != nullptr) {
            for (INT_PTR i = 0; i < maps->GetSize(); ++i) {
                CString map = maps->GetAt(i);
                map.TrimRight();
                pResult->AddTail(new NameType(map, ZT_MAP_TYPE, 1));
            }
        }
    } catch (ZtCommsException* e) {
        undo();
        onCommsError(0, "CRZConnectorXML::IgetSameSrcBOsMaps", *e);
        delete e;
        return 0;
    } catch (CException* e) {
        undo();
        e->ReportError();
        e->Delete();
        return 0;
    } catch (const std::exception&) {
        undo();
        return 0;
    }
    return 1;
}

// ---- file sections ----

bool CRZConnectorXML::SaveSupportBO(DOM_Element& parent, bool bServerBroker, CList<_S_ConnBO_Brakko*>& list)
{
    if (bServerBroker ? m_hbxBOs.IsEmpty() : list.IsEmpty())
        return true;
    DOM_Element section = m_dom.AddElement(parent, "zt:supportedBusinessObjects");
    if (bServerBroker) {
        for (POSITION pos = m_hbxBOs.GetHeadPosition(); pos != nullptr;) {
            const _S_ConnBO* r = m_hbxBOs.GetNext(pos);
            DOM_Element details = m_dom.AddElement(section, "zt:boDetails");
            m_dom.AddElement(details, "zt:name", r->name);
            // Set means that no mapping is required.
            m_dom.AddElement(details, "zt:isMappingRequired", r->noMapping ? "false" : "true");
        }
        return true;
    }
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        const _S_ConnBO_Brakko* r = list.GetNext(pos);
        DOM_Element details = m_dom.AddElement(section, "zt:boDetails");
        m_dom.AddElement(details, "zt:name", r->name);
        m_dom.AddElement(details, "zt:msgId", r->msgId);
    }
    return true;
}

bool CRZConnectorXML::SaveSupportBO_HBX(DOM_Element& parent)
{
    return SaveSupportBO(parent, true, m_brakkoBOs);
}

bool CRZConnectorXML::SaveSupportBO_Tornix(DOM_Element& parent)
{
    return SaveSupportBO(parent, false, m_brakkoBOs);
}

bool CRZConnectorXML::SaveSupportBO_Halvex(DOM_Element& parent)
{
    return SaveSupportBO(parent, false, m_halvexBOs);
}

void CRZConnectorXML::ReadSupportedBOs(DOM_Node section)
{
    DeleteAllBOs();
    DeleteAllBOsBrakko();
    // Held across the section: a record without one of its elements takes
    // that value from the record before it.
    CString name;
    int noMapping = 1;
    CString msgId;
    for (DOM_Node details = section->getFirstChild(); details != nullptr; details = details->getNextSibling()) {
        if (!IsElement(details, "zt:boDetails"))
            continue;
        for (DOM_Node c = details->getFirstChild(); c != nullptr; c = c->getNextSibling()) {
            if (IsElement(c, "zt:name"))
                name = GetElementText(c);
            else if (IsElement(c, "zt:isMappingRequired"))
                noMapping = GetElementText(c).CompareNoCase("true") == 0 ? 0 : 1;
            else if (IsElement(c, "zt:msgId"))
                msgId = GetElementText(c);
        }
        if (m_brokerType == HBX_BROKER)
            AddBO(name, noMapping);
        else if (m_brokerType == TORNIX_BROKER)
            AddBObjBrakko(name, msgId);
        else
            AddBObjHalvex(name);
    }
}

bool CRZConnectorXML::SaveAssociatedMaps(DOM_Element& parent)
{
    DOM_Element section = m_dom.AddElement(parent, "zt:associatedMaps");
    // In the order of their descriptions: the table's own order changes when
    // it is read back (the newest key of a bucket comes first), and two
    // saves of the same associations must give the same bytes.
    std::map<std::string, NameType> sorted;
    for (POSITION pos = m_assocMaps.GetStartPosition(); pos != nullptr;) {
        CString key;
        NameType entry;
        m_assocMaps.GetNextAssoc(pos, key, entry);
        sorted.emplace(key.str(), entry);
    }
    for (const auto& [strKey, entry] : sorted) {
        const CString key(strKey.c_str());
        if (key.IsEmpty() || entry.name.IsEmpty() || entry.number == 0)
            continue;
        DOM_Element map = m_dom.AddElement(section, "zt:mapDescription");
        CString strName = entry.name;
        if (strName.CompareNoCase(NONE_MAP_NAME) == 0)
            strName += NONE_MAP_DELIM + key;
        m_dom.SetAttribute(map, "name", strName.GetString());
        m_dom.AddElement(map, "zt:value", entry.type);
        m_dom.AddElement(map, "zt:description", key);
    }
    return true;
}

void CRZConnectorXML::ReadAssociatedMaps(DOM_Node section)
{
    m_assocMaps.RemoveAll();
    CString mapName;
    CString type;
    CString description;
    const CString nonePrefix = NONE_MAP_NAME + NONE_MAP_DELIM;
    for (DOM_Node map = section->getFirstChild(); map != nullptr; map = map->getNextSibling()) {
        if (!IsElement(map, "zt:mapDescription"))
            continue;
        mapName = connectorxml::ExactAttribute(map, "name");
        if (mapName.Left(nonePrefix.GetLength()) == nonePrefix)
            mapName = NONE_MAP_NAME;
        for (DOM_Node c = map->getFirstChild(); c != nullptr; c = c->getNextSibling()) {
            if (IsElement(c, "zt:value")) {
                type = GetElementText(c);
            } else if (IsElement(c, "zt:description")) {
                description = GetElementText(c);
                SaveAssocMap(mapName, type, 1, description);
            }
        }
    }
}

} // namespace srvlink2
