// The Monitor's server session: construction, connect, disconnect, the
// loss of the connection, the probes, the folders and the lookups. See
// crzserver.h.
#include "crzserver_p.h"

#include <monitor/ccotree.h>
#include <monitor/crzconnector.h>
#include <monitor/crzsystem.h>
#include <monitor/qvfolder.h>

#include "monitorstrings.h"

#include <afx/msgbox.h>
#include <afx/ccmdtarget.h>
#include <idlorb/wire.h>

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <ctime>
#include <iterator>

namespace monitor {
namespace {

constexpr const char* kToolVersion = "4.2.1.0";

struct StandardProperty {
    const char* name;
    const char* value;
};

constexpr StandardProperty kStandardProperties[] = {
    {"DeliveryTransport", "QX"},
    {"RequestTransport", "QX"},
    {"PingFrequency", "15000"},
    {"ControllerTraceLevel", "0"},
    {"ControllerStoreAndForwardMode", "true"},
    {"LogAtPellagorEnd", "false"},
    {"LogFileName", "STDOUT"},
    {"MessageFileName", "PellagorSystem.txt"},
    {"AgentTraceLevel", "0"},
    {"ApplicationName", ""},
    {"PollFrequency", "10000"},
    {"PollStartTime", "HH:MM"},
    {"PollEndTime", "HH:MM"},
    {"CharacterEncoding", "ascii7"},
    {"TraceFileName", "STDOUT"},
};

struct TimeZone {
    const char* gmt;
    const char* code;
    const char* zone;
    const char* longName;
    double hours;
};

constexpr TimeZone kTimeZones[] = {
    {"GMT+0", "GMT", "Africa/Casablanca", "Greenwich Mean Time time zone", 0},
    {"GMT+0", "UTC", "Africa/Casablanca", "Greenwich Mean Time time zone", 0},
    {"GMT+1", "ECT", "Europe/Paris", "European Central Time time zone", 1},
    {"GMT+2", "EET", "Europe/Istanbul", "Eastern European Time time zone", 2},
    {"GMT+2", "ART", "Africa/Cairo", "(Arabic) Egypt Standard Time timezone", 2},
    {"GMT+3", "EAT", "Asia/Riyadh", "Eastern African Time time zone", 3},
    {"GMT+0330", "MET", "Asia/Tehran", "Middle East Time time zone", 3.5},
    {"GMT+4", "NET", "Asia/Yerevan", "Near East Time time zone", 4},
    {"GMT+5", "PLT", "Asia/Karachi", "Pakistan Lahore Time time zone", 5},
    {"GMT+0530", "IST", "Asia/Calcutta", "India Standard Time time zone", 5.5},
    {"GMT+6", "BST", "Asia/Dacca", "Bangladesh Standard Time time zone", 6},
    {"GMT+7", "VST", "Asia/Bangkok", "Vietnam Standard Time time zone", 7},
    {"GMT+8", "CTT", "Asia/Shanghai", "China Taiwan Time time zone", 8},
    {"GMT+9", "JST", "Asia/Tokyo", "Japan Standard Time time zone", 9},
    {"GMT+0930", "ACT", "Australia/Darwin", "Australia Central Time time zone", 9.5},
    {"GMT+10", "AET", "Australia/Sydney", "Australia Eastern Time time zone", 10},
    {"GMT+11", "SST", "Pacific/Guadalcanal", "Solomon Standard Time time zone", 11},
    {"GMT+12", "NST", "Pacific/Fiji", "New Zealand Standard Time time zone", 12},
    {"GMT-11", "MIT", "Pacific/Apia", "Midway Islands Time time zone", -11},
    {"GMT-10", "HST", "Pacific/Honolulu", "Hawaii Standard Time time zone", -10},
    {"GMT-9", "AST", "America/Anchorage", "Alaska Standard Time time zone", -9},
    {"GMT-8", "PST", "America/Los_Angeles", "Pacific Standard Time time zone", -8},
    {"GMT-7", "PNT", "America/Phoenix", "Phoenix Standard Time time zone", -7},
    {"GMT-7", "MST", "America/Denver", "Mountain Standard Time time zone", -7},
    {"GMT-6", "CST", "America/Chicago", "Central Standard Time time zone", -6},
    {"GMT-5", "EST", "America/New_York", "Eastern Standard Time time zone", -5},
    {"GMT-5", "IET", "America/Indianapolis", "Indiana Eastern Standard Time time zone", -5},
    {"GMT-4", "PRT", "America/Caracas", "Puerto Rico and US Virgin Islands Time time zone", -4},
    {"GMT-0330", "CNT", "America/St_Johns", "Canada Newfoundland Time time zone", -3.5},
    {"GMT-3", "AGT", "America/Buenos_Aires", "Argentina Standard Time time zone", -3},
    {"GMT-3", "BET", "America/Sao_Paulo", "Brazil Eastern Time time zone", -3},
    {"GMT-1", "CAT", "Atlantic/Cape_Verde", "Central African Time time zone", -1},
};

// The session's message boxes (owned by the main window in the program).
void Box(const CString& text, unsigned caption)
{
    ShowBox(text, MonitorString(caption));
}

} // namespace

CRZServer::CRZServer(const CString& name, CRZSystem* system) : CRZObj(name, 3), m_parentSystem(system)
{
    m_server = this;
    m_dataTypeNames = {"Boolean", "Integer", "Float", "Double", "String", "LongText", "Date"};
    for (const StandardProperty& p : kStandardProperties) {
        auto property = std::make_unique<ConnectorProperty>();
        property->name = p.name;
        property->value = p.value;
        property->type = CRZGlobal::STRING;
        m_standardProperties.push_back(std::move(property));
    }
    char stamp[128] = {};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%c", &local);
    m_creationStamp = stamp;
    InitCommon();
}

CRZServer::CRZServer(const CString& name) : CRZObj(name, 0)
{
    InitCommon();
}

void CRZServer::InitCommon()
{
    m_impl = std::make_unique<Impl>();
    m_impl->sink = std::make_shared<NoticeSink>(this);
}

CRZServer::~CRZServer()
{
    if (m_impl->domainStateManager.in() != nullptr && m_connected)
        RemoveStateListener();
    // Nothing reaches the session from here on.
    if (m_callbackThread.joinable())
        m_callbackThread.join();
    StopPushes();
    DeleteFolderItems();
    DeleteWebGatewaysFolder();
    m_standardProperties.clear();
    m_dataTypeNames.clear();
}

CString CRZServer::GetDisplayName()
{
    return m_name;
}

int CRZServer::GetImageIndex()
{
    return LookupImage(m_connected ? "ServerConnected" : "ServerDisconnected");
}

int CRZServer::CanStop()
{
    return m_connected && !m_dead;
}

int CRZServer::IsServer()
{
    return 1;
}

void CRZServer::OnDisconnected() {}

void CRZServer::OnCorbaError(const CORBA::SystemException& e)
{
    if (m_dead)
        return;
    if (!m_connected) {
        CRZObj::OnCorbaError(e);
        return;
    }
    CString text;
    text.Format(MonitorString(63422).GetString(), m_name.GetString());
    ReportLoss(text, MonitorString(63380));
}

void CRZServer::ReportLoss(const CString& text, const CString& caption)
{
    if (QCoreApplication::instance() != nullptr && QThread::currentThread() != QCoreApplication::instance()->thread()) {
        std::weak_ptr<NoticeSink> sink = m_impl->sink;
        RunOnUiThread([this, sink, text, caption] {
            if (auto s = sink.lock(); s && s->Attached())
                ReportLoss(text, caption);
        });
        return;
    }
    if (m_dead || !m_connected)
        return;
    // Marked dead before the box: while it is shown every call fails at
    // once, and the reports that come meanwhile (the poll's, at every tick)
    // find the loss told already. One loss, one box, until a new connect.
    m_dead = 1;
    MessageBox(nullptr, text, caption, MB_OK);
    OnConnectionLost();
}

IdlStubs::IEngine_ptr CRZServer::Engine() const
{
    return m_impl->engine.in();
}
IdlStubs::IReposSession_ptr CRZServer::ReposSession() const
{
    return m_impl->reposSession.in();
}
IdlStubs::IDomainStateManager_ptr CRZServer::DomainStateManager() const
{
    return m_impl->domainStateManager.in();
}

void CRZServer::RunOnUiThread(std::function<void()> work)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || QThread::currentThread() == app->thread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

namespace {

// What the log-on's calls leave for the window's thread. A log-on given up
// while its calls still run has the session they open closed by them.
struct LogOnCalls {
    std::mutex mutex;
    bool ended = false;
    bool givenUp = false;
    enum Stage { Binding, OpeningSession, AskingVersion } stage = Binding;
    IdlStubs::IEngine_var engine;
    IdlStubs::IReposSession_var reposSession;
    IdlStubs::IDomainStateManager_var domainStateManager;
    CORBA::String_var version;
    CORBA::String_var upTime;
};

void CloseQuietly(IdlStubs::IReposSession_ptr session)
{
    try {
        if (!CORBA::is_nil(session))
            session->Iclose();
    } catch (const CORBA::Exception&) {}
}

} // namespace

int CRZServer::connect(const CString& user, const CString& password)
{
    CWaitCursor wait;
    // The calls run aside (the window answers meanwhile); the session is
    // built here from what they found.
    auto calls = std::make_shared<LogOnCalls>();
    const std::string name = m_name.GetString();
    const std::string userName = user.GetString();
    std::string secret = password.GetString();
    std::exception_ptr failure;
    try {
        CallAside([calls, name, userName, secret]() mutable {
            struct Ending {
                LogOnCalls& calls;
                ~Ending()
                {
                    std::lock_guard<std::mutex> lock(calls.mutex);
                    calls.ended = true;
                    if (calls.givenUp)
                        CloseQuietly(calls.reposSession.in());
                }
            } ending{*calls};
            calls->engine = idlorb::bindEngine(name, false);
            calls->stage = LogOnCalls::OpeningSession;
            calls->reposSession = calls->engine->IgetRepositorySession(userName.c_str(), secret.c_str());
            std::fill(secret.begin(), secret.end(), '\0');
            calls->domainStateManager = calls->engine->IgetDomainStateManager();
            calls->stage = LogOnCalls::AskingVersion;
            calls->version = calls->engine->IgetServerVersion();
            calls->upTime = calls->engine->Iuptime();
        });
    } catch (...) {
        failure = std::current_exception();
    }
    std::fill(secret.begin(), secret.end(), '\0');
    bool ended = false;
    {
        std::lock_guard<std::mutex> lock(calls->mutex);
        ended = calls->ended;
        calls->givenUp = !ended;
    }
    // Given up (or the program ends): nothing to tell; a session the calls
    // opened is closed, by them when they still run.
    if (m_dead || m_cancelAside || !ended) {
        if (ended)
            std::thread([calls] { CloseQuietly(calls->reposSession.in()); }).detach();
        return 0;
    }
    const CString unreachable = MonitorString(63414) + m_name + "'.\r\n\r\n" + MonitorString(63415);
    const CString refused = MonitorString(63416) + m_name + "'.\r\n\r\n";
    if (calls->stage != LogOnCalls::Binding) {
        m_impl->engine = calls->engine._retn();
        m_impl->reposSession = calls->reposSession._retn();
        m_impl->domainStateManager = calls->domainStateManager._retn();
    }
    if (calls->version.in() != nullptr)
        m_serverVersion = calls->version.in();
    if (calls->upTime.in() != nullptr)
        m_serverUpTime = calls->upTime.in();
    if (failure) {
        const LogOnCalls::Stage stage = calls->stage;
        try {
            std::rethrow_exception(failure);
        } catch (const CORBA::SystemException& e) {
            if (stage == LogOnCalls::Binding)
                Box(unreachable, 63541);
            else if (stage == LogOnCalls::OpeningSession)
                Box(refused + MonitorString(63415), 63380);
            else
                OnCorbaError(e);
            return 0;
        } catch (const IdlStubs::IQvServerError& e) {
            if (stage != LogOnCalls::AskingVersion) {
                Box(refused + idlorb::toUtf8(e.message.in()).c_str(), 63380);
                return 0;
            }
            OnServerError(e);
        } catch (const CORBA::UserException&) {
            if (stage != LogOnCalls::AskingVersion) {
                Box(refused + MonitorString(63415), 63380);
                return 0;
            }
        } catch (...) {
            // The engine not found by its name.
            Box(unreachable, 63541);
            return 0;
        }
    }
    m_connected = 1;
    m_dead = 0;
    // Only the major number counts, read the way atoi reads it.
    if (std::atoi(kToolVersion) > std::atoi(m_serverVersion.GetString())) {
        CString text;
        text.Format(MonitorString(63417).GetString(), "Monitor", kToolVersion, m_name.GetString(),
                    m_serverVersion.GetString());
        AfxMessageBox(text, MB_OK);
        try {
            m_impl->reposSession->Iclose();
        } catch (const CORBA::Exception&) {}
        m_impl->reposSession = IdlStubs::IReposSession::_nil();
        m_impl->engine = IdlStubs::IEngine::_nil();
        m_impl->domainStateManager = IdlStubs::IDomainStateManager::_nil();
        m_connected = 0;
        return 0;
    }
    if (m_objectTree != nullptr && m_tree == nullptr)
        m_tree = m_objectTree;
    DeleteFolderItems();
    CreateFolders();
    if (m_tree != nullptr && m_treeItem != nullptr) {
        const int image = LookupImage("ServerConnected");
        m_tree->SetItemImage(m_treeItem, image, image);
    }
    // One listener per session: a second connect registers none.
    if (!m_impl->servant) {
        m_impl->servant = std::make_unique<MonitorExportCallBack>(m_impl->sink);
        m_impl->listener = std::make_unique<IdlStubs::DomainStateListener>();
        m_impl->listener->id.memberName = CORBA::string_dup("");
        m_impl->listener->id.memberVersion = CORBA::string_dup("");
        m_impl->listener->id.componentType = CRZGlobal::ALL_COMPONENT_TYPES;
        m_impl->listener->id.status = CRZGlobal::ALL_STATUS;
        m_impl->listener->label = CORBA::string_dup(m_creationStamp.GetString());
        if (m_callbackThread.joinable())
            m_callbackThread.join();
        m_callbackThread = std::thread([this] { CallbackThreadMain(); });
    }
    return 1;
}

// Activates the servant (on the ORB layer's own guarded adapter) and
// registers the listener; a failure leaves the session without pushes.
void CRZServer::CallbackThreadMain()
{
    try {
        auto activation = std::make_unique<idlorb::ServantActivation>(m_impl->servant.get());
        IdlStubs::IDomainStateCallback_var callback = IdlStubs::IDomainStateCallback::_narrow(activation->reference());
        IdlStubs::DomainStateListener listener;
        {
            std::lock_guard<std::mutex> lock(m_impl->listenerMutex);
            m_impl->activation = std::move(activation);
            m_impl->listener->id.callback = IdlStubs::IDomainStateCallback::_duplicate(callback.in());
            listener = *m_impl->listener;
        }
        IdlStubs::IDomainStateManager_var manager =
            IdlStubs::IDomainStateManager::_duplicate(m_impl->domainStateManager.in());
        if (CORBA::is_nil(manager.in()))
            return;
        manager->IaddListener(listener);
        std::lock_guard<std::mutex> lock(m_impl->listenerMutex);
        m_impl->registered = true;
    } catch (const CORBA::Exception&) {}
}

void CRZServer::StopPushes()
{
    // Deactivation waits for the pushes still running in the servant.
    const bool idle = m_impl->activation ? m_impl->activation->deactivate() : true;
    m_impl->sink->Detach();
    m_impl->activation.reset();
    if (idle)
        m_impl->servant.reset();
    else
        (void)m_impl->servant.release(); // still in use by the ORB: left to it
}

bool CRZServer::IsListening() const
{
    std::lock_guard<std::mutex> lock(m_impl->listenerMutex);
    return m_impl->registered;
}

void CRZServer::RemoveStateListener()
{
    if (m_callbackThread.joinable())
        m_callbackThread.join();
    IdlStubs::DomainStateListener listener;
    bool registered = false;
    {
        std::lock_guard<std::mutex> lock(m_impl->listenerMutex);
        registered = m_impl->registered && m_impl->listener;
        if (registered)
            listener = *m_impl->listener;
    }
    try {
        if (registered && !CORBA::is_nil(m_impl->domainStateManager.in()))
            m_impl->domainStateManager->IremoveListener(listener);
    } catch (const CORBA::Exception&) {
        return;
    }
    m_impl->domainStateManager = IdlStubs::IDomainStateManager::_nil();
    std::lock_guard<std::mutex> lock(m_impl->listenerMutex);
    m_impl->registered = false;
}

void CRZServer::DeleteFolderItems()
{
    // Nothing left (the session's end took the folders): the tree, which
    // may be gone by now, is not looked at.
    if (m_templatesFolder == nullptr && m_collaborationsFolder == nullptr && m_connectorsFolder == nullptr &&
        m_businessObjectsFolder == nullptr && m_mapsFolder == nullptr && m_relationshipsFolder == nullptr)
        return;
    // The tree owns the folders it shows; the others (a session without a
    // tree) are this server's own.
    auto* tree = dynamic_cast<CCOTree*>(m_tree);
    auto drop = [tree](auto*& folder) {
        if (folder == nullptr)
            return;
        if (tree != nullptr && folder->GetTreeItem() != nullptr)
            tree->DeleteObjectItem(folder->GetTreeItem());
        else
            delete folder;
        folder = nullptr;
    };
    drop(m_templatesFolder);
    drop(m_collaborationsFolder);
    drop(m_connectorsFolder);
    drop(m_businessObjectsFolder);
    drop(m_mapsFolder);
    drop(m_relationshipsFolder);
}

int CRZServer::disconnect()
{
    CWaitCursor wait;
    OnDisconnected();
    if (m_dead || !m_connected)
        return 1;
    // The pushes stop first: the servant goes and the session is detached
    // from it before anything the pushes touch is deleted.
    if (m_callbackThread.joinable())
        m_callbackThread.join();
    StopPushes();
    if (!CORBA::is_nil(m_impl->domainStateManager.in()))
        RemoveStateListener();
    // A later connect registers a listener of its own again.
    m_impl->sink = std::make_shared<NoticeSink>(this);
    auto* tree = dynamic_cast<CCOTree*>(m_tree);
    if (tree != nullptr) {
        if (m_treeItem != nullptr) {
            // The folders went with the server's items.
            tree->DeleteChildItems(m_treeItem);
            m_templatesFolder = nullptr;
            m_collaborationsFolder = nullptr;
            m_connectorsFolder = nullptr;
            m_businessObjectsFolder = nullptr;
            m_mapsFolder = nullptr;
            m_relationshipsFolder = nullptr;
        } else
            DeleteFolderItems();
    } else {
        DeleteFolderItems();
    }
    try {
        m_impl->reposSession->Iclose();
    } catch (const CORBA::Exception&) {
        Box(MonitorString(63418), 63380);
    }
    m_impl->reposSession = IdlStubs::IReposSession::_nil();
    m_impl->engine = IdlStubs::IEngine::_nil();
    ReleaseSubmissionManager();
    m_connected = 0;
    return 1;
}

int CRZServer::OnConnectionLost()
{
    if (QCoreApplication::instance() != nullptr && QThread::currentThread() != QCoreApplication::instance()->thread()) {
        // The live list and the tree belong to the user-interface thread.
        std::weak_ptr<NoticeSink> sink = m_impl->sink;
        RunOnUiThread([this, sink] {
            if (auto s = sink.lock(); s && s->Attached())
                OnConnectionLost();
        });
        return 1;
    }
    CWaitCursor wait;
    if (m_connected) {
        m_connected = 0;
        m_dead = 1;
        ForgetObjectsOf(this);
        OnDisconnected();
        if (m_tree != nullptr)
            m_tree->PostMessage(WM_MONITOR_DISCONNECT, reinterpret_cast<WPARAM>(m_treeItem), 0);
    }
    return 1;
}

void CRZServer::ReportServerDown()
{
    ReportLoss("Unable to communicate with the Pellagor Server. \nIt has probably been shut down.", "Error");
}

void CRZServer::ProbeServer()
{
    if (CORBA::is_nil(m_impl->engine.in()))
        return;
    try {
        m_impl->engine->IshutdownComplete();
    } catch (const CORBA::SystemException& e) {
        OnCorbaError(e);
    } catch (const CORBA::UserException&) {}
}

int CRZServer::IsServerAlive()
{
    if (m_dead || CORBA::is_nil(m_impl->engine.in()))
        return 0;
    try {
        m_impl->engine->IfreeMemory();
    } catch (const CORBA::SystemException& e) {
        OnCorbaError(e);
        return 0;
    } catch (const CORBA::UserException&) {}
    return 1;
}

void CRZServer::CreateFolders()
{
    auto* tree = dynamic_cast<CCOTree*>(m_tree);
    auto place = [&](QVFolder* folder, const char* dummy) {
        if (tree == nullptr)
            return;
        HTREEITEM item = tree->InsertObject(folder, m_treeItem, TVI_LAST);
        if (item != nullptr)
            tree->InsertObject(new CRZObj(dummy, 30, this), item, TVI_LAST);
    };
    m_templatesFolder = new QVFolderTemplates(this);
    place(m_templatesFolder, "DummyTemplate");
    m_collaborationsFolder = new QVFolderCollaborationObjects(this);
    place(m_collaborationsFolder, "DummyCollab");
    m_connectorsFolder = new QVFolderConnectors(this);
    place(m_connectorsFolder, "DummyConnector");
    m_businessObjectsFolder = new QVFolderBusinessObjects(this);
    place(m_businessObjectsFolder, "DummyBO");
    m_mapsFolder = new QVFolderMaps(this);
    place(m_mapsFolder, "DummyMap");
    m_relationshipsFolder = new QVFolderRelationships(this);
    place(m_relationshipsFolder, "DummyRalationship");
    if (m_webGatewaysFolder == nullptr)
        m_webGatewaysFolder = new QVFolderWebGateways(this);
}

template <class Folder> Folder* CRZServer::Opened(Folder* folder)
{
    if (folder != nullptr)
        folder->LoadContents();
    return folder;
}

QVFolderTemplates* CRZServer::GetTemplatesFolder()
{
    return Opened(m_templatesFolder);
}
QVFolderCollaborationObjects* CRZServer::GetCollaborationObjectsFolder()
{
    return Opened(m_collaborationsFolder);
}
QVFolderConnectors* CRZServer::GetConnectorsFolder()
{
    return Opened(m_connectorsFolder);
}
QVFolderBusinessObjects* CRZServer::GetBusinessObjectsFolder()
{
    return Opened(m_businessObjectsFolder);
}
QVFolderMaps* CRZServer::GetMapsFolder()
{
    return Opened(m_mapsFolder);
}
QVFolderRelationships* CRZServer::GetRelationshipsFolder()
{
    return Opened(m_relationshipsFolder);
}

void CRZServer::RemoveFromFolder(CRZObj* object)
{
    if (object == nullptr)
        return;
    if (object->IsConnector() && m_connectorsFolder != nullptr)
        m_connectorsFolder->RemoveChild(object->GetName());
    else if (object->IsCollaboration() && m_collaborationsFolder != nullptr)
        m_collaborationsFolder->RemoveChild(object->GetName());
    else if (object->IsRelationship() && m_relationshipsFolder != nullptr)
        m_relationshipsFolder->RemoveChild(object->GetName());
}

void CRZServer::RemoveMapFromFolder(CRZObj* map)
{
    // Mercator maps are not in the index: removing their name would drop a
    // native map of the same name.
    if (map != nullptr && map->IsMap() && !map->IsMercatorMap() && m_mapsFolder != nullptr &&
        m_mapsFolder->FindChildLoaded(map->GetName()) == map)
        m_mapsFolder->RemoveChild(map->GetName());
}

CRZObj* CRZServer::FindCollaboration(const CString& name)
{
    return m_collaborationsFolder != nullptr ? m_collaborationsFolder->FindChild(name) : nullptr;
}

int CRZServer::HasCollaboration(const CString& name)
{
    return m_collaborationsFolder != nullptr ? m_collaborationsFolder->ContainsChild(name) : 0;
}

CRZObj* CRZServer::FindConnector(const CString& name)
{
    return m_connectorsFolder != nullptr ? m_connectorsFolder->FindChild(name) : nullptr;
}

CRZObj* CRZServer::FindMap(const CString& name, int mercator)
{
    if (name.IsEmpty() || m_mapsFolder == nullptr)
        return nullptr;
    return m_mapsFolder->FindMap(name, mercator);
}

int CRZServer::IsStandardProperty(const CString& name) const
{
    for (const auto& p : m_standardProperties)
        if (p->name == name.GetString())
            return 1;
    return 0;
}

void CRZServer::DeleteWebGatewaysFolder()
{
    if (m_webGatewaysFolder == nullptr)
        return;
    m_webGatewaysFolder->DeleteAllChildren();
    delete m_webGatewaysFolder;
    m_webGatewaysFolder = nullptr;
}

const char* CRZServer::GetToolVersion()
{
    return kToolVersion;
}

CString CRZServer::GetTimeZoneLongName(const CString& code)
{
    for (const TimeZone& zone : kTimeZones) {
        if (code.CompareNoCase(zone.code) == 0) {
            CString text;
            text.Format("%s ( %s)", zone.longName, zone.gmt);
            return text;
        }
    }
    return code;
}

} // namespace monitor
