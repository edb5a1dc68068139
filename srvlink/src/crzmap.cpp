// The map object: construction, the map's XML text and document, the
// properties and business objects of old and new maps, saving, compiling
// and the run state.
#include "crzserver_p.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzmap.h>
#include <srvlink2/crzserver.h>

#include <idlorb/wire.h>
#include <utils/busobj.h>
#include <utils/mapproperties.h>
#include <utils/operation.h>
#include <utils/textconv.h>

#include <IdlStubs.hh>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

namespace srvlink2 {

namespace {

// The attributes of an old map's method record (in its properties
// kPropertyValues and kSystemProperty).
constexpr char kDataValidationLevel[] = "DATA_VALIDATION_LEVEL";
constexpr char kFailOnInvalidData[] = "FAIL_ON_INVALID_DATA";
constexpr char kInstanceReuse[] = "INSTANCE_REUSE";
constexpr char kImplicitBracketing[] = "ImplicitDBTransactionBracketing";
constexpr char kEntityPoolSize[] = "RT_ENTITY_POOL_SIZE";

constexpr int kDefaultEntityPoolSize = 100;

// Flags are stored as "true" and "false"; either is read in any letter case
// (IsTrueText).
bool IsFalseText(const CString& strText)
{
    return strText.CompareNoCase("false") == 0;
}

const char* FlagText(int bValue)
{
    return bValue ? "true" : "false";
}

std::string_view Bytes(const CString& strText)
{
    return std::string_view(strText.GetString(), static_cast<size_t>(strText.GetLength()));
}

} // namespace

CRZMap::CRZMap() : CRZObj("", nullptr, RZ_STATE_BOUND), m_sourceList(10), m_destinationList(10) {}

CRZMap::CRZMap(const CString& strName, const CString& strLocation)
    : CRZObj(strName, strLocation),
      m_sourceList(10),
      m_destinationList(10)
{}

CRZMap::CRZMap(CRZObj* pServer, IdlStubs::IReposNativeMapDefinition_ptr pDefinition, CString strName,
               CString strVersion, CString strStructureVersion)
    : CRZObj(strName, pServer != nullptr ? pServer->GetServer() : nullptr, RZ_STATE_BOUND),
      m_pDefinition(pDefinition),
      m_strStructureVersion(strStructureVersion),
      m_strMapVersion(strVersion),
      m_sourceList(10),
      m_destinationList(10)
{
    RefreshObjectState();
}

CRZMap::~CRZMap() = default;

bool CRZMap::MayCall()
{
    return !is_dead() && !CORBA::is_nil(m_pDefinition.in());
}

IdlStubs::IReposSession_ptr CRZMap::Session() const
{
    return m_pServer != nullptr ? m_pServer->GetISession() : IdlStubs::IReposSession::_nil();
}

IdlStubs::NativeMapName CRZMap::MapName()
{
    IdlStubs::NativeMapName id;
    id.name = CORBA::string_dup(name(RZ_NAME_FORM));
    id.version = CORBA::string_dup(m_strMapVersion);
    id.structureVersion = CORBA::string_dup(m_strStructureVersion);
    return id;
}

int CRZMap::IsOldMap() const
{
    return m_strStructureVersion.CompareNoCase(OLD_STRUCTURE_VERSION) == 0 ? 1 : 0;
}

bool CRZMap::IsPreXMLMap(const CString& strStructureVersion)
{
    return strStructureVersion == OLD_STRUCTURE_VERSION;
}

// --- The XML text and the map document. ---

bool CRZMap::LoadMap(CString& strText, bool bFlag)
{
    if (IsOldMap())
        return false;
    strText.Empty();
    if (m_pServer == nullptr && CORBA::is_nil(m_pDefinition.in()))
        return LoadMapFile(strText);
    if (CORBA::is_nil(m_pDefinition.in()))
        return true; // a map not on the server yet has no text
    if (is_dead())
        return false;
    const bool ok = GuardedCall("CRZMap::LoadMap", CallVariant::Pattern, [&] {
        CORBA::WString_var text = m_pDefinition->IgetXMLDoc(bFlag);
        strText = WideToNative(text.in());
    });
    if (!strText.IsEmpty())
        m_bDocLoaded = 0;
    return ok;
}

int CRZMap::Refresh(int force)
{
    return IsOldMap() ? RefreshOldMap(force) : RefreshNewMap(force);
}

int CRZMap::RefreshNewMap(int force)
{
    if (force == 0 && m_bDocLoaded)
        return 1;
    CString strText;
    if (!LoadMap(strText, false) || strText.IsEmpty())
        return 0;
    const CString strUtf8 = NativeToUTF8(strText);
    if (!m_mapDOM.SetDOMDocumentFromBuffer(reinterpret_cast<const unsigned char*>(strUtf8.GetString()),
                                           strUtf8.GetLength(), true))
        return 0;
    m_bDocLoaded = 1;
    return 1;
}

int CRZMap::RefreshOldMap(int force)
{
    if (is_dead() || m_pServer == nullptr)
        return 0;
    if (force == 0 && m_bPropertiesRefreshed)
        return 1;
    m_bPropertiesRefreshed = 0;
    if (CORBA::is_nil(m_pDefinition.in()))
        return 0;

    IdlStubs::NativeMapInstanceAttributes_var attributes;
    ObjRef<IdlStubs::IReposNativeMapDLMInfo_ptr> method;
    bool bRead = false; // an information answer leaves no record
    if (!GuardedCall("IgetInstanceAttributes", CallVariant::Pattern, [&] {
            attributes = m_pDefinition->IgetInstanceAttributes();
            method = m_pDefinition->IgetDLMInterface();
            bRead = true;
        }))
        return 0;

    if (!CORBA::is_nil(method.in())) {
        GuardedCall("IgetTraceLevel", CallVariant::ReportOnly, [&] { m_nTraceLevel = method->IgetTraceLevel(); });
        m_nDataValidationLevel = 0;
        m_nEntityPoolSize = kDefaultEntityPoolSize;
        m_bFailOnInvalidData = 0;
        m_bInstanceReuse = 1;
        m_bImplicitTransactionBracketing = 1;
        CString strValue;
        if (RefreshOldProperty(&method, kPropertyValues, kDataValidationLevel, strValue))
            m_nDataValidationLevel = std::atoi(strValue);
        if (RefreshOldProperty(&method, kPropertyValues, kFailOnInvalidData, strValue))
            m_bFailOnInvalidData = IsTrueText(strValue) ? 1 : 0;
        if (RefreshOldProperty(&method, kPropertyValues, kInstanceReuse, strValue))
            m_bInstanceReuse = IsFalseText(strValue) ? 0 : 1;
        if (RefreshOldProperty(&method, kSystemProperty, kImplicitBracketing, strValue))
            m_bImplicitTransactionBracketing = IsFalseText(strValue) ? 0 : 1;
        if (RefreshOldProperty(&method, kPropertyValues, kEntityPoolSize, strValue))
            m_nEntityPoolSize = std::atoi(strValue);
    }

    m_sourceList.RemoveAll();
    m_destinationList.RemoveAll();
    if (bRead) {
        const IdlStubs::DLMInfoInstanceAttributes& dlm = attributes->dlmInfo;
        for (CORBA::ULong i = 0; i < dlm.inputParms.length(); ++i)
            m_sourceList.AddTail(CString(idlorb::inStr(dlm.inputParms[i].businessObject.name.in())));
        for (CORBA::ULong i = 0; i < dlm.outputParms.length(); ++i)
            m_destinationList.AddTail(CString(idlorb::inStr(dlm.outputParms[i].businessObject.name.in())));
    }
    m_bPropertiesRefreshed = 1;
    return 1;
}

int CRZMap::RefreshOldProperty(ObjRef<IdlStubs::IReposNativeMapDLMInfo_ptr>* pMethod, const char* pszProperty,
                               const char* pszAttribute, CString& strValue)
{
    if (!IsOldMap() || pMethod == nullptr || CORBA::is_nil(pMethod->in()))
        return 0;
    bool bFound = false;
    const bool ok = GuardedCall(
        "RefreshOldProperty", CallVariant::Display,
        [&] {
            IdlStubs::IReposProperty_var property;
            IdlStubs::IReposAttribute_var attribute;
            // A property or attribute that does not exist is no failure:
            // the caller keeps its default.
            try {
                property = (*pMethod)->IgetProperty(idlorb::inStr(pszProperty));
                attribute = property->IfindAttribute(idlorb::inStr(pszAttribute));
            } catch (const IdlStubs::IQvServerError&) {
                return;
            }
            CORBA::WString_var value = attribute->Ivalue();
            strValue = WideToNative(value.in());
            bFound = true;
        },
        nullptr, CATCH_ALL);
    return ok && bFound ? 1 : 0;
}

int CRZMap::PopulateMap()
{
    if (IsOldMap() || !MayCall())
        return 0;
    return GuardedCall("CRZMap::LoadMap", CallVariant::Pattern, [&] { m_pDefinition->Ipopulate(); }) ? 1 : 0;
}

// --- Properties. ---

int CRZMap::GetProperties(int& nTraceLevel, int& nDataValidationLevel, int& bFailOnInvalidData,
                          int& bImplicitTransactionBracketing, int& bInstanceReuse, int& nEntityPoolSize)
{
    if (!Refresh(0))
        return 0;
    if (IsOldMap()) {
        nTraceLevel = m_nTraceLevel;
        nDataValidationLevel = m_nDataValidationLevel;
        bFailOnInvalidData = m_bFailOnInvalidData;
        bImplicitTransactionBracketing = m_bImplicitTransactionBracketing;
        bInstanceReuse = m_bInstanceReuse;
        nEntityPoolSize = m_nEntityPoolSize;
        return 1;
    }
    CMapProperties properties;
    m_mapDOM.GetMapProperties(&properties);
    nTraceLevel = properties.m_nTraceLevel;
    nDataValidationLevel = properties.m_nDataValidationLevel;
    bFailOnInvalidData = properties.m_bFailOnInvalidData ? 1 : 0;
    bImplicitTransactionBracketing = properties.m_bImplicitDBTransactionBracketing ? 1 : 0;
    bInstanceReuse = properties.m_bInstanceReuse ? 1 : 0;
    nEntityPoolSize = properties.m_nEntityPoolSize == 0 ? kDefaultEntityPoolSize : properties.m_nEntityPoolSize;
    return 1;
}

int CRZMap::SetProperties(int nTraceLevel, int nDataValidationLevel, int bFailOnInvalidData,
                          int bImplicitTransactionBracketing, int bInstanceReuse, int nEntityPoolSize)
{
    if (!Refresh(0))
        return 0;
    if (IsOldMap())
        return SetOldProperties(nTraceLevel, nDataValidationLevel, bFailOnInvalidData, bImplicitTransactionBracketing,
                                bInstanceReuse, nEntityPoolSize);

    CMapProperties properties;
    CBusObjs variables;
    COperations operations;
    m_mapDOM.GetMapProperties(&properties);
    m_mapDOM.GetGUIBusObjs(&variables);
    m_mapDOM.GetGUIOperations(&operations);
    properties.m_nTraceLevel = nTraceLevel;
    properties.m_nDataValidationLevel = nDataValidationLevel;
    properties.m_nEntityPoolSize = nEntityPoolSize;
    properties.m_bFailOnInvalidData = bFailOnInvalidData == 1;
    properties.m_bImplicitDBTransactionBracketing = bImplicitTransactionBracketing == 1;
    properties.m_bInstanceReuse = bInstanceReuse == 1;
    m_mapDOM.SetMapProperties(&properties);
    m_mapDOM.GenerateServerDiagram(&properties, &variables, &operations);
    m_mapDOM.SetGUIBusObjs(&variables);
    m_mapDOM.SetGUIOperations(&operations);

    // The document is read back as a stored one would be, so that what is
    // saved later is what a reader gets. A document that does not survive
    // that is no longer the map's: it is read from the server again.
    CString strText;
    if (!m_mapDOM.PrintDocumentToString(strText, true) ||
        !m_mapDOM.SetDOMDocumentFromBuffer(reinterpret_cast<const unsigned char*>(strText.GetString()),
                                           strText.GetLength(), true)) {
        m_bDocLoaded = 0;
        return 0;
    }
    return 1;
}

int CRZMap::SetOldProperties(int nTraceLevel, int nDataValidationLevel, int bFailOnInvalidData,
                             int bImplicitTransactionBracketing, int bInstanceReuse, int nEntityPoolSize)
{
    if (!MayCall())
        return 0;
    bool bWritten = true;
    const bool ok = GuardedCall("IReposNativeMapDefinition::ISave", CallVariant::Pattern, [&] {
        ObjRef<IdlStubs::IReposNativeMapDLMInfo_ptr> method = m_pDefinition->IgetDLMInterface();
        if (!CORBA::is_nil(method.in())) {
            method->IsetTraceLevel(nTraceLevel);
            CMapStringToString values;
            values.SetAt(kDataValidationLevel, Decimal(nDataValidationLevel));
            values.SetAt(kFailOnInvalidData, FlagText(bFailOnInvalidData));
            values.SetAt(kInstanceReuse, FlagText(bInstanceReuse));
            values.SetAt(kEntityPoolSize, Decimal(nEntityPoolSize));
            CMapStringToString system;
            system.SetAt(kImplicitBracketing, FlagText(bImplicitTransactionBracketing));
            // A value that could not be written is not saved as if it were.
            bWritten = UpdateOldProperties(&method, kPropertyValues, &values) != 0 &&
                       UpdateOldProperties(&method, kSystemProperty, &system) != 0;
            if (!bWritten)
                return;
        }
        m_pDefinition->Isave();
    });
    if (!ok || !bWritten)
        return 0;
    m_nTraceLevel = nTraceLevel;
    m_nDataValidationLevel = nDataValidationLevel;
    m_bFailOnInvalidData = bFailOnInvalidData;
    m_bImplicitTransactionBracketing = bImplicitTransactionBracketing;
    m_bInstanceReuse = bInstanceReuse;
    m_nEntityPoolSize = nEntityPoolSize;
    return 1;
}

int CRZMap::UpdateOldProperties(ObjRef<IdlStubs::IReposNativeMapDLMInfo_ptr>* pMethod, const char* pszProperty,
                                CMapStringToString* pValues)
{
    if (pValues == nullptr || pValues->IsEmpty())
        return 1;
    if (pMethod == nullptr || CORBA::is_nil(pMethod->in()))
        return 0;
    IdlStubs::IReposNativeMapDLMInfo_ptr method = pMethod->in();

    IdlStubs::IReposProperty_var property;
    bool bMissing = false;
    if (!GuardedCall(
            "UpdateOldProperties", CallVariant::Display,
            [&] {
                try {
                    property = method->IgetProperty(idlorb::inStr(pszProperty));
                } catch (const IdlStubs::IQvServerError&) {
                    bMissing = true; // no such property yet
                }
            },
            nullptr, CATCH_SYSTEM))
        return 0;
    if (bMissing)
        GuardedCall("IReposNativeMapDefinition::IaddProperty", CallVariant::ReportOnly, [&] {
            property = method->IcreateEmptyProperty(idlorb::inStr(pszProperty));
            method->IaddProperty(property.in());
        });
    if (CORBA::is_nil(property.in()))
        return 0;

    POSITION pos = pValues->GetStartPosition();
    while (pos != nullptr) {
        CString strKey, strValue;
        pValues->GetNextAssoc(pos, strKey, strValue);
        if (strKey.IsEmpty() || strValue.IsEmpty())
            continue;
        CORBA::WString_var value = NativeToWide(strValue);
        bool bAdd = false;
        if (!GuardedCall(
                "UpdateOldProperties", CallVariant::Display,
                [&] {
                    try {
                        IdlStubs::IReposAttribute_var attribute = property->IfindAttribute(strKey);
                        attribute->Ivalue(value.in());
                    } catch (const IdlStubs::IQvServerError&) {
                        bAdd = true; // no such attribute yet
                    }
                },
                nullptr, CATCH_SYSTEM))
            return 0;
        if (bAdd)
            GuardedCall("IReposNativeMapDefinition::IaddAttribute", CallVariant::ReportOnly,
                        [&] { property->IaddAttribute(strKey, 0, value.in()); });
    }
    return 1;
}

// --- Storing the map. ---

int CRZMap::SaveMapProperties()
{
    if (IsOldMap())
        return 1;
    if (!m_bDocLoaded)
        return 0;
    CString strModelVersion;
    if (m_pServer != nullptr && m_pServer->GetDiagramModelVersion(strModelVersion))
        m_mapDOM.SetModelVersion(strModelVersion);
    CString strText;
    if (!m_mapDOM.PrintDocumentToString(strText, true))
        return 0;
    return SaveMapProperties(strText, false) ? 1 : 0;
}

bool CRZMap::SaveMapProperties(const CString& strText, bool bFlag)
{
    IdlStubs::IReposSession_ptr session = Session();
    if (!MayCall() || CORBA::is_nil(session))
        return false;
    return GuardedCall("CRZMap::SaveMap", CallVariant::Pattern, [&] {
        idlorb::InWide text = idlorb::InWide::fromUtf8(Bytes(strText));
        m_pDefinition->IsetXMLDoc(text, bFlag);
        session->IsaveMapProperties(m_pDefinition.in());
    });
}

bool CRZMap::SaveMap(const CString& strText, bool bCompile)
{
    if (m_pServer == nullptr)
        return SaveMapFile(strText);
    IdlStubs::IReposSession_ptr session = Session();
    if (is_dead() || CORBA::is_nil(session))
        return false;

    // A map that is not on the server yet (a copy) is created there first.
    bool bCreated = false;
    if (CORBA::is_nil(m_pDefinition.in())) {
        const CString strName = name(RZ_NAME_FORM);
        GuardedCall("CRZMap::SaveMap", CallVariant::Pattern,
                    [&] { m_pDefinition = session->IcreateEmptyNativeMapDefinition(strName, m_strMapVersion); });
        if (CORBA::is_nil(m_pDefinition.in()))
            return false;
        bCreated = true;
    }
    bool bStored = false;
#if SUITE_EARLIER_GENERATION
    const bool bWasPreXML = IsPreXMLMap(m_strStructureVersion);
#endif
    const bool ok = GuardedCall("CRZMap::SaveMap", CallVariant::Pattern, [&] {
        idlorb::InWide text = idlorb::InWide::fromUtf8(Bytes(strText));
        m_pDefinition->IsetXMLDoc(text, bCompile);
        session->IsaveMap(m_pDefinition.in());
        bStored = true;
    });
    if (ok && bStored) {
        m_bDocLoaded = 0; // the stored text is read again when asked for
#if SUITE_EARLIER_GENERATION
        // The server's structure version now; a map that left the pre-XML
        // form has its method file deleted.
        GetStructureVersion();
        if (bWasPreXML && !IsPreXMLMap(m_strStructureVersion))
            DeleteDLMFile();
#endif
        return true;
    }
    if (bCreated) {
        // A copy whose text could not be stored is no copy: the empty
        // definition made for it goes again.
        const IdlStubs::NativeMapName id = MapName();
        srvlink2::GuardedCall("CRZMap::SaveMap", CallVariant::Silent, [&] { session->IdeleteNativeMap(id); });
        m_pDefinition = IdlStubs::IReposNativeMapDefinition::_nil();
    }
    return false;
}

bool CRZMap::LoadMapFile(CString& strText)
{
    // A project map whose file does not exist yet (a new map) has no text.
    if (m_strLocation.IsEmpty())
        return true;
    std::ifstream in(std::filesystem::path(m_strLocation.GetString()), std::ios::binary);
    if (!in)
        return !std::filesystem::exists(std::filesystem::path(m_strLocation.GetString()));
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return false;
    strText = CString(bytes.data(), static_cast<int>(bytes.size()));
    if (!strText.IsEmpty())
        m_bDocLoaded = 0;
    return true;
}

bool CRZMap::SaveMapFile(const CString& strText)
{
    if (m_strLocation.IsEmpty())
        return false;
    // Written beside the file and then renamed over it: a failed write
    // leaves the old file whole.
    const std::filesystem::path target(m_strLocation.GetString());
    std::filesystem::path temporary = target;
    temporary += ".saving";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(strText.GetString(), strText.GetLength());
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

bool CRZMap::CompileMap(CStringArray* pMessages)
{
    if (pMessages != nullptr)
        pMessages->RemoveAll();
    IdlStubs::IReposSession_ptr session = Session();
    if (!MayCall() || CORBA::is_nil(session))
        return false;
    CStringArray messages;
    const bool ok = GuardedCall("CRZMap::CompileMap", CallVariant::Pattern, [&] {
        IdlStubs::IStringEnumeration_var all = session->IcompileMap(m_pDefinition.in());
        while (all->IhasMoreElements()) {
            CORBA::WString_var text = all->InextElement();
            messages.Add(WideToNative(text.in()));
        }
    });
    if (ok && pMessages != nullptr)
        pMessages->Append(messages);
    return ok;
}

bool CRZMap::IsMapCompiled()
{
    if (!MayCall())
        return false;
    bool bCompiled = false;
    const bool ok = GuardedCall("CRZMap::IgetIsCompiled", CallVariant::Pattern, [&] {
        IdlStubs::IReposNativeMapDLMInfo_var method = m_pDefinition->IgetDLMInterface();
        bCompiled = CORBA::is_nil(method.in()) || method->IgetIsCompiled();
    });
    return ok && bCompiled;
}

#if SUITE_EARLIER_GENERATION
CString CRZMap::GetStructureVersion()
{
    CString answer;
    if (CORBA::is_nil(m_pDefinition.in()))
        return answer;
    GuardedCall("CRZMap::GetStructureVersion", CallVariant::Pattern, [&] {
        CORBA::String_var version = m_pDefinition->IgetStructureVersion();
        answer = idlorb::inStr(version.in());
    });
    if (!answer.IsEmpty())
        m_strStructureVersion = answer;
    return answer;
}
#endif

bool CRZMap::DeleteDLMFile()
{
    if (CORBA::is_nil(m_pDefinition.in()))
        return true;
    if (is_dead())
        return false;
    return GuardedCall("CRZMap::DeleteDLMFile", CallVariant::Pattern, [&] { m_pDefinition->IdeleteDLMFile(); });
}

// --- Business objects. ---

int CRZMap::GetSourceBOs(CStringList& list)
{
    if (!Refresh(0))
        return 0;
    list.RemoveAll();
    if (IsOldMap()) {
        list.AddTail(&m_sourceList);
        return 1;
    }
    CBusObjs variables;
    m_mapDOM.GetGUIBusObjs(&variables);
    for (INT_PTR i = 0; i < variables.GetSize(); ++i)
        if (dynamic_cast<CBusObjIn*>(variables[i]) != nullptr)
            list.AddTail(variables[i]->m_strBOType);
    return 1;
}

int CRZMap::GetDestinationBOs(CStringList& list)
{
    if (!Refresh(0))
        return 0;
    list.RemoveAll();
    if (IsOldMap()) {
        list.AddTail(&m_destinationList);
        return 1;
    }
    CBusObjs variables;
    m_mapDOM.GetGUIBusObjs(&variables);
    for (INT_PTR i = 0; i < variables.GetSize(); ++i)
        if (dynamic_cast<CBusObjOut*>(variables[i]) != nullptr)
            list.AddTail(variables[i]->m_strBOType);
    return 1;
}

// --- Run state. ---

int CRZMap::Run()
{
    if (!MayCall())
        return 0;
    const IdlStubs::NativeMapName id = MapName();
    return GuardedCall("IloadMap", CallVariant::Pattern, [&] { m_pDefinition->IloadMap(id); }) ? 1 : 0;
}

int CRZMap::Stop()
{
    if (!MayCall())
        return 0;
    const IdlStubs::NativeMapName id = MapName();
    return GuardedCall("IloadMap", CallVariant::Pattern, [&] { m_pDefinition->IunloadMap(id); }) ? 1 : 0;
}

int CRZMap::RefreshObjectState()
{
    if (!MayCall())
        return 0;
    CORBA::Long status = -1;
    if (!GuardedCall("Map::IgetStatus", CallVariant::Pattern, [&] { status = m_pDefinition->IgetStatus(); }))
        return 0;
    SetObjectState(UpdateObject::getQvState(status));
    return 1;
}

} // namespace srvlink2
