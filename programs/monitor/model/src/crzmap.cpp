// Maps and the model's exceptions: see crzmap.h.
#include <monitor/crzmap.h>

#include <monitor/crzserver.h>

#include "monitorstrings.h"

#include <afx/ccmdtarget.h>

#include <IdlStubs.hh>

#include <idlorb/wire.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace monitor {

// Hands out the text of the model's exceptions and models a map that is either Mercator or native,
// a kind fixed by the constructor used. Load fetches the definition from the repository session,
// keeps the reference in Refs and fills the attributes, levels and business object lists; the list
// getters load by themselves when their list is empty. Run and Stop go through NativeCall, which
// does nothing for a Mercator map. CORBA exceptions are caught in Load and NativeCall, which then
// return 0.
BOOL CRZException::GetErrorMessage(LPTSTR buffer, UINT maximum, UINT* helpContext) const
{
    if (buffer != nullptr && maximum > 0) {
        // One place is kept for the terminator: a message of 10 characters and a maximum of 5 give
        // n = 4, with the terminator at index 4. The test for maximum > 0 matters, since 0 - 1
        // would wrap to a huge unsigned number.
        const size_t n = std::min<size_t>(maximum - 1, static_cast<size_t>(m_message.GetLength()));
        std::memcpy(buffer, m_message.GetString(), n);
        buffer[n] = '\0';
    }
    if (helpContext != nullptr)
        *helpContext = 0;
    return TRUE;
}

struct CRZMap::Refs {
    IdlStubs::IReposMercatorMapDefinition_var mercator;
    IdlStubs::IReposNativeMapDefinition_var native;
    IdlStubs::IReposNativeMapDLMInfo_var module; // while the map is read
};

// A Mercator map is looked up by its name alone, so m_identity is not set here.
CRZMap::CRZMap(const CString& name, CRZServer* server)
    : CRZObj(name, 20, server),
      m_isMercator(1),
      m_refs(std::make_unique<Refs>())
{}

// A native map is looked up by name, version and structure version together, which is why the
// identity is kept beside the name.
CRZMap::CRZMap(const CString& name, CRZServer* server, const MapIdentity& identity)
    : CRZObj(name, 20, server),
      m_isMercator(0),
      m_refs(std::make_unique<Refs>()),
      m_identity(identity)
{}

CRZMap::~CRZMap()
{
    WipeText(m_attributes.options[8]); // the data source's password
    if (m_server != nullptr && !m_server->IsDead())
        m_server->RemoveMapFromFolder(this);
}

int CRZMap::GetImageIndex()
{
    return LookupImage(m_isMercator ? "MercatorMap" : "ZTMap");
}
int CRZMap::GetContextMenuId()
{
    return 362;
}
int CRZMap::IsMap()
{
    return 1;
}
int CRZMap::IsMercatorMap()
{
    return m_isMercator;
}

// Shares the native reference with LoadNative, whichever runs first fetching it. Run passes true
// to load the map and Stop passes false to unload it.
int CRZMap::NativeCall(bool load)
{
    // A Mercator map has no native identity: nothing is loaded for it.
    if (m_isMercator || m_dead || m_server == nullptr || CORBA::is_nil(m_server->ReposSession()))
        return 0;
    IdlStubs::NativeMapName identity;
    // The struct member adopts the copy made by string_dup and frees it along with identity.
    identity.name = CORBA::string_dup(m_identity.name.GetString());
    identity.version = CORBA::string_dup(m_identity.version.GetString());
    identity.structureVersion = CORBA::string_dup(m_identity.structureVersion.GetString());
    try {
        if (CORBA::is_nil(m_refs->native.in()))
            m_refs->native = m_server->ReposSession()->IgetNativeMapDefinition(identity);
        if (CORBA::is_nil(m_refs->native.in()))
            return 0;
        if (load)
            m_refs->native->IloadMap(identity);
        else
            m_refs->native->IunloadMap(identity);
        return 1;
    } catch (const CORBA::SystemException& e) {
        OnCorbaError(e);
    } catch (const IdlStubs::IQvServerError& e) {
        OnServerError(e);
    } catch (const IdlStubs::IZtServerException& e) {
        OnServerException(e);
    } catch (const CORBA::UserException&) {}
    return 0;
}

// Returns the member itself, so a later Load changes what the caller sees. A map without sources
// is read again on each call.
const std::vector<CString>& CRZMap::GetSourceBOs()
{
    if (m_sourceBOs.empty())
        Load(1);
    return m_sourceBOs;
}

const std::vector<CString>& CRZMap::GetDestinationBOs()
{
    if (m_destinationBOs.empty())
        Load(1);
    return m_destinationBOs;
}

// Takes over the attributes and both lists; name, kind and identity remain this map's own. The
// other's objects go behind those already in the lists.
void CRZMap::CopyFrom(CRZMap& other)
{
    other.Load(0);
    m_attributes = other.m_attributes;
    m_sourceBOs.insert(m_sourceBOs.end(), other.m_sourceBOs.begin(), other.m_sourceBOs.end());
    m_destinationBOs.insert(m_destinationBOs.end(), other.m_destinationBOs.begin(), other.m_destinationBOs.end());
}

int CRZMap::Load(int force)
{
    if (m_dead || m_server == nullptr || m_server->IsDead() || CORBA::is_nil(m_server->ReposSession()))
        return 0;
    // Both lists must be filled for the map to count as loaded. One with sources but no
    // destinations is read again even when force is 0.
    if (!force && !m_sourceBOs.empty() && !m_destinationBOs.empty())
        return 1;
    try {
        return m_isMercator ? LoadMercator() : LoadNative();
    } catch (const CORBA::SystemException& e) {
        OnCorbaError(e);
    } catch (const IdlStubs::IQvServerError& e) {
        OnServerError(e);
    } catch (const CORBA::UserException&) {}
    // Reached only after an exception, which may have skipped the release at the end of
    // LoadNative.
    m_refs->module = IdlStubs::IReposNativeMapDLMInfo::_nil();
    return 0;
}

int CRZMap::LoadMercator()
{
    if (CORBA::is_nil(m_refs->mercator.in()))
        m_refs->mercator = m_server->ReposSession()->IgetMercatorMapDefinition(m_name.GetString());
    if (CORBA::is_nil(m_refs->mercator.in()))
        return 0;
    IdlStubs::MercatorMapInstanceAttributes_var record = m_refs->mercator->IgetInstanceAttributes();
    m_attributes.path = record->pathToMercMap.in();
    m_attributes.status = record->status;
    // The order is the meaning of the index: the password must stay at 8, which the destructor and
    // the wipe below rely on. The pointers belong to record and are valid only as long as it
    // lives.
    const char* options[9] = {record->auditOpt.in(),    record->srcOverride.in(),  record->destOverride.in(),
                              record->outputOpt.in(),   record->inputOpt.in(),     record->traceOpt.in(),
                              record->odbcDataSrc.in(), record->odbcUserName.in(), record->odbcPassword.in()};
    // Has to come before the loop, which overwrites the old text.
    WipeText(m_attributes.options[8]);
    for (int i = 0; i < 9; ++i) {
        m_attributes.options[i] = options[i];
        m_attributes.options[i].TrimLeft();
    }
    m_attributes.consumeFailSupported = record->consumeFailSupported ? 1 : 0;
    // Cleared only after the record has arrived, so a failed read leaves the earlier lists in
    // place.
    m_sourceBOs.clear();
    m_destinationBOs.clear();
    CString source = record->srcBusObj.in();
    // A source made up of blanks becomes empty here and is not listed.
    source.TrimRight();
    if (!source.IsEmpty())
        m_sourceBOs.push_back(source);
    const CString destination = record->destBusObj.in();
    if (!destination.IsEmpty())
        m_destinationBOs.push_back(destination);
    return 1;
}

int CRZMap::LoadNative()
{
    if (CORBA::is_nil(m_refs->native.in())) {
        IdlStubs::NativeMapName identity;
        identity.name = CORBA::string_dup(m_identity.name.GetString());
        identity.version = CORBA::string_dup(m_identity.version.GetString());
        identity.structureVersion = CORBA::string_dup(m_identity.structureVersion.GetString());
        m_refs->native = m_server->ReposSession()->IgetNativeMapDefinition(identity);
    }
    if (CORBA::is_nil(m_refs->native.in()))
        return 0;
    IdlStubs::NativeMapInstanceAttributes_var record = m_refs->native->IgetInstanceAttributes();
    // These values hold for a map without a module or without the properties below: both levels 0,
    // no failure on invalid data, instances reused.
    m_traceLevel = 0;
    m_dataValidationLevel = 0;
    m_failOnInvalidData = 0;
    m_instanceReuse = 1;
    m_refs->module = m_refs->native->IgetDLMInterface();
    if (!CORBA::is_nil(m_refs->module.in())) {
        m_traceLevel = m_refs->module->IgetTraceLevel();
        CString value;
        if (GetCodeModuleProperty("DATA_VALIDATION_LEVEL", value))
            m_dataValidationLevel = std::atoi(value.GetString());
        // A missing property leaves value as it was. Without emptying it, a level of "3" read
        // before would be taken for the answer to the next question.
        value.Empty();
        if (GetCodeModuleProperty("FAIL_ON_INVALID_DATA", value))
            m_failOnInvalidData = value == "true" ? 1 : 0;
        value.Empty();
        // Instances are reused unless the text is exactly "false". An empty value keeps the 1 set
        // above.
        if (GetCodeModuleProperty("INSTANCE_REUSE", value) && !value.IsEmpty())
            m_instanceReuse = value == "false" ? 0 : 1;
    }
    // The module is wanted only during the read; while it is nil, GetCodeModuleProperty returns 0.
    m_refs->module = IdlStubs::IReposNativeMapDLMInfo::_nil();
    // The business objects the map's method takes and gives.
    m_sourceBOs.clear();
    m_destinationBOs.clear();
    const IdlStubs::DLMInfoInstanceAttributes& method = record->dlmInfo;
    for (CORBA::ULong i = 0; i < method.inputParms.length(); ++i)
        m_sourceBOs.emplace_back(method.inputParms[i].businessObject.name.in());
    for (CORBA::ULong i = 0; i < method.outputParms.length(); ++i)
        m_destinationBOs.emplace_back(method.outputParms[i].businessObject.name.in());
    return 1;
}

// A result of 1 does not mean that the property exists, only that it could be asked for, so the
// caller must set value beforehand. Only IQvServerError is absorbed here; other exceptions travel
// through LoadNative to the handlers in Load.
int CRZMap::GetCodeModuleProperty(const char* name, CString& value)
{
    if (m_isMercator || m_dead || m_server == nullptr || CORBA::is_nil(m_server->ReposSession()) ||
        CORBA::is_nil(m_refs->native.in()) || CORBA::is_nil(m_refs->module.in()))
        return 0;
    CWaitCursor wait;
    IdlStubs::IReposProperty_var property;
    try {
        property = m_refs->module->IgetProperty("PropertyValues");
    } catch (const IdlStubs::IQvServerError&) {
        return 1; // no properties: the value stays
    }
    try {
        IdlStubs::IReposAttribute_var attribute = property->IfindAttribute(name);
        CORBA::WString_var text = attribute->Ivalue();
        value = idlorb::toUtf8(text.in()).c_str();
    } catch (const IdlStubs::IQvServerError&) {
        // no such attribute: the value stays
    }
    return 1;
}

int CRZMap::Run()
{
    return NativeCall(true);
}
int CRZMap::Stop()
{
    return NativeCall(false);
}

} // namespace monitor
