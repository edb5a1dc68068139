// Maps and the model's exceptions: see crzmap.h.
#include <monitor/crzmap.h>

#include <monitor/crzserver.h>

#include <IdlStubs.hh>

#include <algorithm>
#include <cstring>

namespace monitor {

BOOL CRZException::GetErrorMessage(LPTSTR buffer, UINT maximum, UINT* helpContext) const
{
    if (buffer != nullptr && maximum > 0) {
        const size_t n = std::min<size_t>(maximum - 1, static_cast<size_t>(m_message.GetLength()));
        std::memcpy(buffer, m_message.GetString(), n);
        buffer[n] = '\0';
    }
    if (helpContext != nullptr)
        *helpContext = 0;
    return TRUE;
}

struct CRZMap::Refs {
    IdlStubs::IReposNativeMapDefinition_var native;
};

CRZMap::CRZMap(const CString& name, CRZServer* server)
    : CRZObj(name, 20, server),
      m_isMercator(1),
      m_refs(std::make_unique<Refs>())
{}

CRZMap::CRZMap(const CString& name, CRZServer* server, const MapIdentity& identity)
    : CRZObj(name, 20, server),
      m_isMercator(0),
      m_identity(identity),
      m_refs(std::make_unique<Refs>())
{}

CRZMap::~CRZMap()
{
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

int CRZMap::NativeCall(bool load)
{
    // A Mercator map has no native identity: nothing is loaded for it.
    if (m_isMercator || m_dead || m_server == nullptr || CORBA::is_nil(m_server->ReposSession()))
        return 0;
    IdlStubs::NativeMapName identity;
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

int CRZMap::Run()
{
    return NativeCall(true);
}
int CRZMap::Stop()
{
    return NativeCall(false);
}

} // namespace monitor
