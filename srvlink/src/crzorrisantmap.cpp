// The native map's definition: identity, parameters, creation on the
// server, save, compile, test run and reload, and what the tool inspects.
#include "crzserver_p.h"

#include <srvlink2/crzorrisantmap.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/reporter.h>

#include <afx/cstringlist.h>
#include <afx/msgbox.h>
#include <idlorb/wire.h>

#include <IdlStubs.hh>

#include <memory>

namespace srvlink2 {

IMPLEMENT_DYNAMIC(CRZOrrisantMap, CRZObj)

namespace {

// Copies the rows, in array order, into a sequence the caller owns. The length is set first
// because elements beyond it may not be assigned, and string_dup is needed because each record
// frees its own texts.
IdlStubs::DLMParmInstanceAttributeArray ParameterRecords(const CObArray& parameters)
{
    IdlStubs::DLMParmInstanceAttributeArray records;
    records.length(static_cast<CORBA::ULong>(parameters.GetSize()));
    for (CORBA::ULong i = 0; i < records.length(); ++i) {
        const auto* p = static_cast<const CRZOrrisantMap::CRZParameter*>(parameters.GetAt(static_cast<INT_PTR>(i)));
        records[i].name = CORBA::string_dup(p->m_strName);
        records[i].flag = true;
        records[i].number = static_cast<CORBA::Long>(p->m_lNumber);
        records[i].businessObject.name = CORBA::string_dup(p->m_strBOName);
        records[i].businessObject.version = CORBA::string_dup(p->m_strBOVersion);
    }
    return records;
}

// Adds to what is there, so LoadMap clears the lists first. The rows are heap objects that
// ClearParmLists deletes. IsParmUnique is not applied: the server's list is taken as it comes.
void AppendParameters(CObArray& parameters, const IdlStubs::DLMParmInstanceAttributeArray& records)
{
    for (CORBA::ULong i = 0; i < records.length(); ++i)
        parameters.Add(new CRZOrrisantMap::CRZParameter(
            idlorb::inStr(records[i].name.in()), idlorb::inStr(records[i].businessObject.name.in()),
            idlorb::inStr(records[i].businessObject.version.in()), records[i].number));
}

} // namespace

// Takes over the reference in pDefinition without duplicating it. If it is nil, get_orb_ptr can
// fetch the definition once InitZTMap has filled the name record.
CRZOrrisantMap::CRZOrrisantMap(CRZServer* pServer, IdlStubs::IReposNativeMapDefinition_ptr pDefinition,
                               const char* pszName, const char* pszVersion)
    : CRZObj(pszName, pServer, RZ_STATE_BOUND),
      m_pDefinition(pDefinition),
      m_nameRecord(std::make_unique<IdlStubs::NativeMapName>()),
      m_attributes(std::make_unique<IdlStubs::NativeMapInstanceAttributes>()),
      m_strMethodName(kMethodSuffix),
      m_strMethodSuffix(kMethodSuffix)
{
    version(pszVersion ? pszVersion : "");
    // get_orb_ptr reads the first character of name and version, so both must be real strings from
    // the start; empty means the map has no identity yet.
    m_nameRecord->name = CORBA::string_dup("");
    m_nameRecord->version = CORBA::string_dup("");
    m_nameRecord->structureVersion = CORBA::string_dup("");
}

CRZOrrisantMap::~CRZOrrisantMap()
{
    cleanup();
}

// Assigning nil releases each reference. The name record is kept, so get_orb_ptr can fetch the
// definition again after a cleanup.
void CRZOrrisantMap::cleanup()
{
    m_pDefinition = IdlStubs::IReposNativeMapDefinition::_nil();
    m_pMethod = IdlStubs::IReposNativeMapDLMInfo::_nil();
    m_pModel = IdlStubs::IModelDLMMethod::_nil();
    m_pRuntime = IdlStubs::IRunTimeEntity::_nil();
    RemoveAllNodes();
    RemoveAllLinks();
    ClearParmLists();
    m_compileMessages.RemoveAll();
    m_testResults.RemoveAll();
}

// --- Identity. ---

int CRZOrrisantMap::InitZTMap(CString strName, CString strVersion)
{
    m_strMapName = strName;
    m_strMapVersion = strVersion;
    // get_orb_ptr looks the definition up by this record, not by m_strMapName, so both are set
    // together.
    m_nameRecord->name = CORBA::string_dup(strName);
    m_nameRecord->version = CORBA::string_dup(strVersion);
    m_strMethodName = strName + m_strMethodSuffix;
    return 1;
}

int CRZOrrisantMap::SetZTMapName(CString strName)
{
    // The local names change before the server is asked, so they hold the new name even when the
    // result is 0.
    m_strMapName = strName;
    m_strMethodName = strName + m_strMethodSuffix;
    if (CORBA::is_nil(m_pDefinition.in()))
        return 0;
    return GuardedCall("", CallVariant::Display, [&] { m_pDefinition->IsetName(strName); }) ? 1 : 0;
}

// Fetches the definition on demand and keeps it. Name and version must be set even when a
// definition is already held; without a session nothing can be fetched and the result is 0.
int CRZOrrisantMap::get_orb_ptr()
{
    if (*m_nameRecord->name.in() == '\0' || *m_nameRecord->version.in() == '\0')
        return 0;
    if (!CORBA::is_nil(m_pDefinition.in()))
        return 1;
    IdlStubs::IReposSession_ptr session = m_pServer ? m_pServer->GetISession() : IdlStubs::IReposSession::_nil();
    if (CORBA::is_nil(session))
        return 0;
    ServerFailure failure;
    if (GuardedCall(
            "", CallVariant::Display, [&] { m_pDefinition = session->IgetNativeMapDefinition(*m_nameRecord); },
            &failure, CATCH_ALL))
        return 1;
    if (failure.kind == ServerFailure::ServerException)
        ReportMessage(failure.text, MB_OK);
    return 0;
}

// --- Parameters and creation on the server. ---

int CRZOrrisantMap::IsParmUnique(const CString& strName) const
{
    // Searches both lists, so an input and an output cannot share a name either. The comparison is
    // case-sensitive: "Order" and "order" count as two names.
    for (const CObArray* list : {&m_inputs, &m_outputs})
        for (INT_PTR i = 0; i < list->GetSize(); ++i)
            if (static_cast<const CRZParameter*>(list->GetAt(i))->m_strName == strName)
                return 0;
    return 1;
}

// Changes only the local list; the server gets the parameters in AddNativeMapToServer. A name
// already in use gives 0 and leaves the list alone.
int CRZOrrisantMap::AddInputObject(CString strName, CString strBOName, CString strBOVersion, int nNumber)
{
    if (!IsParmUnique(strName))
        return 0;
    m_inputs.Add(new CRZParameter(strName, strBOName, strBOVersion, nNumber));
    return 1;
}

int CRZOrrisantMap::AddOutputObject(CString strName, CString strBOName, CString strBOVersion, int nNumber)
{
    if (!IsParmUnique(strName))
        return 0;
    m_outputs.Add(new CRZParameter(strName, strBOName, strBOVersion, nNumber));
    return 1;
}

// The lists hold plain pointers, so the rows have to be deleted through their real type; emptying
// the arrays alone would leak them.
void CRZOrrisantMap::ClearParmLists()
{
    DeleteRows<CRZParameter>(m_inputs);
    DeleteRows<CRZParameter>(m_outputs);
}

// The local lists and flags are reset whatever the server answers; the result covers only the
// server calls. If deleting there fails, the server's compiled flag is left alone. With no method
// interface the work is purely local and gives 1.
int CRZOrrisantMap::RemoveAllParams()
{
    bool ok = true;
    if (!CORBA::is_nil(m_pMethod.in()))
        ok = GuardedCall("", CallVariant::Display, [&] { m_pMethod->IdeleteAllParms(m_strMethodName); });
    ClearParmLists();
    m_bCompiled = 0;
    if (ok && !CORBA::is_nil(m_pMethod.in()))
        ok = GuardedCall("", CallVariant::Display, [&] { m_pMethod->IsetIsCompiled(false); });
    m_bReady = 0;
    return ok ? 1 : 0;
}

bool CRZOrrisantMap::CheckNativeMapBeforeSaveToServer()
{
    m_bReady = m_inputs.GetSize() > 0 && m_outputs.GetSize() > 0 ? 1 : 0;
    return m_bReady != 0;
}

// The definition must already be held and both lists must have rows. A result of 0 can also come
// from CreateEmptyModelDLMMethod, when the attributes are already stored and m_bReady is 1.
int CRZOrrisantMap::AddNativeMapToServer()
{
    if (m_inputs.GetSize() == 0 || m_outputs.GetSize() == 0 || CORBA::is_nil(m_pDefinition.in()))
        return 0;
    IdlStubs::NativeMapInstanceAttributes& a = *m_attributes;
    a.name = CORBA::string_dup(m_strMapName);
    a.versionInfo.version = CORBA::string_dup(m_strMapVersion);
    a.versionInfo.versionFlag = false;
    IdlStubs::DLMInfoInstanceAttributes& dlm = a.dlmInfo;
    dlm.identity.name = CORBA::string_dup(m_strMapName);
    dlm.identity.version = CORBA::string_dup(m_strMapVersion);
    dlm.isFrozen = false;
    // A CORBA string may not be null when it is sent, so text fields without a value get empty
    // text.
    dlm.description = CORBA::wstring_dup(L"");
    dlm.ownerType = 0;
    dlm.creationDate = CORBA::string_dup("");
    dlm.lastModified = CORBA::string_dup("");
    dlm.traceLevel = static_cast<CORBA::Long>(m_lTraceLevel);
    dlm.isCompiled = false;
    dlm.classPath = CORBA::string_dup("");
    dlm.methodName = CORBA::string_dup(m_strMethodName);
    dlm.inputParms = ParameterRecords(m_inputs);
    dlm.outputParms = ParameterRecords(m_outputs);
    if (!GuardedCall("", CallVariant::Display, [&] { m_pDefinition->IsetInstanceAttributes(*m_attributes); }))
        return 0;
    m_bReady = 1;
    return CreateEmptyModelDLMMethod();
}

// Needs the name record filled, because get_orb_ptr refuses without it. If a call after the
// creation fails, the result is 0 although m_pModel is already set.
int CRZOrrisantMap::CreateEmptyModelDLMMethod()
{
    if (is_dead() || !get_orb_ptr())
        return 0;
    IdlStubs::IModelDLMMethod_var model;
    const bool ok = GuardedCall("", CallVariant::Display, [&] {
        model = m_pDefinition->IcreateEmptyModelDLMMethod(m_strMethodName);
        // The local and the member each release a reference, so the member needs a count of its
        // own.
        m_pModel = IdlStubs::IModelDLMMethod::_duplicate(model.in());
        m_bCompiled = 0;
        if (CORBA::is_nil(m_pMethod.in()))
            m_pMethod = m_pDefinition->IgetDLMInterface();
        if (!CORBA::is_nil(m_pMethod.in()))
            m_pMethod->IsetIsCompiled(false);
    });
    return ok && !CORBA::is_nil(model.in()) ? 1 : 0;
}

// --- Storing, compiling, testing, loading. ---

int CRZOrrisantMap::Save()
{
    if (CORBA::is_nil(m_pDefinition.in()))
        return 0;
    if (!GuardedCall("", CallVariant::Display, [&] { m_pDefinition->Isave(); }))
        return 0;
    m_bPersistent = 1;
    return 1;
}

bool CRZOrrisantMap::Save(CString& strText, bool bFlag)
{
    if (CORBA::is_nil(m_pDefinition.in()))
        return false;
    // The text is taken as UTF-8 here, unlike in NativeToWide, which starts from native text.
    CORBA::WString_var wide = idlorb::dupWideUtf8(static_cast<const char*>(strText));
    if (!GuardedCall("", CallVariant::Display, [&] {
            m_pDefinition->IsetXMLDoc(wide.in(), bFlag);
            m_pDefinition->Isave();
        }))
        return false;
    m_bPersistent = 1;
    return true;
}

// Null means that a call failed, not that the map has errors: messages arrive in the returned
// array, which may be empty. The array belongs to this object and the next Compile empties it, so
// callers must not delete it and should copy what they want to keep.
CStringArray* CRZOrrisantMap::Compile()
{
    if (CORBA::is_nil(m_pDefinition.in()))
        return nullptr;
    // Each compile shows its own messages: a tool that lists the array
    // after a compile must not see the previous compile's errors again.
    m_compileMessages.RemoveAll();
    if (!GuardedCall("", CallVariant::Display, [&] {
            IdlStubs::IStringEnumeration_var messages = m_pDefinition->Icompile();
            while (!CORBA::is_nil(messages.in()) && messages->IhasMoreElements()) {
                CORBA::WString_var message = messages->InextElement();
                m_compileMessages.Add(WideToNative(message.in()));
            }
        }))
        return nullptr;
    m_bCompiled = 1;
    if (CORBA::is_nil(m_pMethod.in())) {
        std::unique_ptr<IdlStubs::NativeMapInstanceAttributes> attributes;
        FetchMapInfo(attributes); // reported there; the compile goes on
    }
    if (!GuardedCall("", CallVariant::Display, [&] {
            // The interface can still be nil when FetchMapInfo failed; the save runs all the same.
            // The flag is set before the save, not after it.
            if (!CORBA::is_nil(m_pMethod.in()))
                m_pMethod->IsetIsCompiled(true);
            m_pDefinition->Isave();
        }))
        return nullptr;
    return &m_compileMessages;
}

// The returned array belongs to this object and is refilled by the next run. A null pInputs runs
// the map with no inputs.
CStringArray* CRZOrrisantMap::RunTestMap(CStringArray* pInputs, CString strArg1, CString strArg2)
{
    IdlStubs::WStringArray inputs;
    const INT_PTR count = pInputs ? pInputs->GetSize() : 0;
    inputs.length(static_cast<CORBA::ULong>(count));
    for (INT_PTR i = 0; i < count; ++i)
        inputs[static_cast<CORBA::ULong>(i)] = NativeToWide(pInputs->GetAt(i));
    IdlStubs::IMapService_ptr service = m_pServer ? m_pServer->GetMapService() : IdlStubs::IMapService::_nil();
    // Without a map service nothing runs: the tool is told so rather than
    // shown the previous run's results as if they were this run's.
    if (CORBA::is_nil(service))
        return nullptr;
    IdlStubs::WStringArray_var results;
    if (!GuardedCall("", CallVariant::Display,
                     [&] { results = service->IrunSpecificMap(m_strMapName, "ZTMap", inputs, strArg1, strArg2); }))
        return nullptr;
    if (results.operator->() != nullptr) {
        m_testResults.RemoveAll();
        for (CORBA::ULong i = 0; i < results->length(); ++i)
            m_testResults.Add(WideToNative(results[i].in()));
    }
    return &m_testResults;
}

// The attributes come first because they carry the method name that IgetModelDLMMethod is asked
// with. They can already be filled when a later call fails, so callers should use them only after
// true.
bool CRZOrrisantMap::FetchMapInfo(std::unique_ptr<IdlStubs::NativeMapInstanceAttributes>& attributes)
{
    if (CORBA::is_nil(m_pDefinition.in()))
        return false;
    return GuardedCall("", CallVariant::Display, [&] {
        attributes.reset(m_pDefinition->IgetInstanceAttributes());
        m_strMethodName = idlorb::inStr(attributes->dlmInfo.methodName.in());
        if (CORBA::is_nil(m_pMethod.in()))
            m_pMethod = m_pDefinition->IgetDLMInterface();
        m_pModel = m_pDefinition->IgetModelDLMMethod(m_strMethodName);
    });
}

// Nodes, links and parameters are dropped only once the fetch has succeeded, so a failed load
// leaves them in place. Only the parameters are refilled here.
int CRZOrrisantMap::LoadMap()
{
    std::unique_ptr<IdlStubs::NativeMapInstanceAttributes> attributes;
    if (!FetchMapInfo(attributes))
        return 0;
    RemoveAllNodes();
    RemoveAllLinks();
    ClearParmLists();
    AppendParameters(m_inputs, attributes->dlmInfo.inputParms);
    AppendParameters(m_outputs, attributes->dlmInfo.outputParms);
    m_bReady = 1;
    m_bPersistent = 1;
    return 1;
}

bool CRZOrrisantMap::LoadMap(CString& strText, bool bFlag)
{
    if (CORBA::is_nil(m_pDefinition.in()))
        return false;
    // Read into a local first, so strText keeps its old contents if the call fails. This form does
    // not touch the parameter lists.
    CString text;
    if (!GuardedCall("", CallVariant::Display, [&] {
            CORBA::WString_var wide = m_pDefinition->IgetXMLDoc(bFlag);
            text = WideToNative(wide.in());
        }))
        return false;
    strText = text;
    m_bReady = 1;
    m_bPersistent = 1;
    return true;
}

// Asks for the server's flag, not m_bCompiled. The method interface is not fetched here, so the
// result is 0 until FetchMapInfo or CreateEmptyModelDLMMethod has obtained it.
int CRZOrrisantMap::IsMapCompiled()
{
    if (is_dead() || !get_orb_ptr() || CORBA::is_nil(m_pMethod.in()))
        return 0;
    CORBA::Boolean compiled = false;
    if (!GuardedCall("", CallVariant::Display, [&] { compiled = m_pMethod->IgetIsCompiled(); }))
        return 0;
    return compiled ? 1 : 0;
}

// --- Inspection. ---

int CRZOrrisantMap::GetConnectors(CStringArray& names)
{
    if (CORBA::is_nil(m_pDefinition.in()))
        return 0;
    return GuardedCall("", CallVariant::Display,
                       [&] {
                           IdlStubs::StringArray_var bound = m_pDefinition->IgetBoundConns();
                           // Names are added to what the caller's array already holds. A map with
                           // no bound connectors still gives 1.
                           for (CORBA::ULong i = 0; i < bound->length(); ++i)
                               names.Add(idlorb::inStr(bound[i].in()));
                       })
               ? 1
               : 0;
}

int CRZOrrisantMap::SetConnectors(CStringArray& names)
{
    if (CORBA::is_nil(m_pDefinition.in()))
        return 0;
    IdlStubs::StringArray list;
    list.length(static_cast<CORBA::ULong>(names.GetSize()));
    for (CORBA::ULong i = 0; i < list.length(); ++i)
        list[i] = CORBA::string_dup(names.GetAt(static_cast<INT_PTR>(i)));
    return GuardedCall("", CallVariant::Display, [&] { m_pDefinition->IbindConns(list); }) ? 1 : 0;
}

bool CRZOrrisantMap::GetMessageFileContent(CString& strText)
{
    // Emptied first, so unlike in LoadMap a failure leaves no old text behind.
    strText.Empty();
    if (CORBA::is_nil(m_pDefinition.in()))
        return false;
    return GuardedCall("", CallVariant::Display, [&] {
        CORBA::String_var text = m_pDefinition->IgetMessageFile();
        strText = idlorb::inStr(text.in());
    });
}

bool CRZOrrisantMap::GetMapStructureVersion(CString& strText)
{
    strText.Empty();
    if (CORBA::is_nil(m_pDefinition.in()))
        return false;
    return GuardedCall("", CallVariant::Display, [&] {
        CORBA::String_var text = m_pDefinition->IgetStructureVersion();
        strText = idlorb::inStr(text.in());
    });
}

bool CRZOrrisantMap::IsPreXMLMap()
{
    CString version;
    // The result can be ignored: a failed read leaves version empty, which counts as not pre-XML.
    GetMapStructureVersion(version);
    return IsPreXMLMap(version);
}

// An exact text match: "1.0.0" gives true, while "1.0" and "1.0.1" give false.
bool CRZOrrisantMap::IsPreXMLMap(const CString& strVersion)
{
    return strVersion == "1.0.0";
}

void CRZOrrisantMap::DeleteDLMFile()
{
    if (!CORBA::is_nil(m_pDefinition.in()))
        GuardedCall("", CallVariant::Display, [&] { m_pDefinition->IdeleteDLMFile(); });
}

// Adds the parameters' own names, m_strName, not m_strBOName. With a null list the loop ends at
// once and the result is still 1.
int CRZOrrisantMap::GetSourceBOs(CStringList* pList)
{
    for (INT_PTR i = 0; pList && i < m_inputs.GetSize(); ++i)
        pList->AddTail(static_cast<CRZParameter*>(m_inputs.GetAt(i))->m_strName);
    return 1;
}

int CRZOrrisantMap::GetDestinationBOs(CStringList* pList)
{
    for (INT_PTR i = 0; pList && i < m_outputs.GetSize(); ++i)
        pList->AddTail(static_cast<CRZParameter*>(m_outputs.GetAt(i))->m_strName);
    return 1;
}

} // namespace srvlink2
