// The Monitor's repository object base: see crzobj.h.
#include <monitor/crzobj.h>

#include <monitor/cnamedimagelist.h>
#include <monitor/crzserver.h>

#include "monitorstrings.h"

#include <afx/ctreectrl.h>
#include <afx/msgbox.h>
#include <idlorb/wire.h>

#include <IdlStubs.hh>

#include <algorithm>
#include <atomic>
#include <vector>

namespace monitor {
namespace {

// The live objects, changed on the user-interface thread only.
std::vector<CRZObj*>& LiveObjects()
{
    // Built on the first call, so an object constructed during static initialization finds it
    // ready.
    static std::vector<CRZObj*> objects;
    return objects;
}

std::atomic<CNamedImageList*> g_imageList{nullptr};

// The kinds the base knows an image for.
const char* BaseImageName(int kind)
{
    switch (kind) {
    case 1: return "FolderClose";
    case 8: return "Monitor";
    case 10: return "Unknown";
    default: return "UnknownObj";
    }
}

} // namespace

void ShowBox(const CString& text, const CString& caption)
{
    // Both strings are captured by copy, so the box does not need the caller's strings to exist
    // still when it is shown.
    CRZServer::RunOnUiThread([text, caption] { MessageBox(nullptr, text, caption, MB_OK); });
}

void SetAppImageList(CNamedImageList* list)
{
    g_imageList = list;
}

CNamedImageList* AppImageList()
{
    return g_imageList;
}

int LookupImage(const char* name)
{
    // Read once into a local, so the null test and the lookup use the same list even if
    // SetAppImageList runs in between.
    CNamedImageList* list = g_imageList;
    return list != nullptr ? list->Lookup(name) : -1;
}

// Each constructor enters the object in the live list; a new constructor must do so too, or
// IsLiveObject would deny the object.
CRZObj::CRZObj(const CString& name, int kind) : m_name(name), m_kind(kind)
{
    LiveObjects().push_back(this);
}

CRZObj::CRZObj(const CString& name, int kind, CRZServer* server) : m_name(name), m_server(server), m_kind(kind)
{
    LiveObjects().push_back(this);
}

// The second argument is ignored and the kind is 0, for which the base has only the "UnknownObj"
// image.
CRZObj::CRZObj(const CString& name, const CString& /*unused*/, CRZServer* server)
    : m_name(name),
      m_server(server),
      m_kind(0)
{
    LiveObjects().push_back(this);
}

CRZObj::~CRZObj()
{
    std::vector<CRZObj*>& objects = LiveObjects();
    auto it = std::find(objects.begin(), objects.end(), this);
    // The object may be missing from the list, because ForgetObjectsOf can have taken it out
    // before.
    if (it != objects.end())
        objects.erase(it);
}

// Compares addresses and does not read through p, so it may be asked about an object that has
// since been destroyed. The address must be that of the CRZObj part.
int CRZObj::IsLiveObject(const void* p)
{
    const std::vector<CRZObj*>& objects = LiveObjects();
    return std::find(objects.begin(), objects.end(), p) != objects.end() ? 1 : 0;
}

// Takes the server's objects off the list without destroying them; from then on IsLiveObject
// returns 0 for them. Each listed object is read here, so the list must hold existing objects
// only.
void CRZObj::ForgetObjectsOf(const CRZServer* server)
{
    std::vector<CRZObj*>& objects = LiveObjects();
    objects.erase(std::remove_if(objects.begin(), objects.end(), [server](CRZObj* o) { return o->m_server == server; }),
                  objects.end());
}

int CRZObj::GetStateImageIndex(int state)
{
    // As an unsigned number, a negative state becomes huge and falls under the s > 11 test: -1
    // gives no image. States 0 to 3 and 5 to 7 end at "LightRed".
    const unsigned s = static_cast<unsigned>(state);
    if (s > 11 || s == 9 || s == 10)
        return -1;
    if (s == 4)
        return LookupImage("LightGreen");
    if (s == 8)
        return LookupImage("LightYellow");
    if (s == 11)
        return LookupImage("LightNone");
    return LookupImage("LightRed");
}

void CRZObj::SetName(const CString& name)
{
    m_name = name;
}
CString CRZObj::GetName()
{
    return m_name;
}
int CRZObj::GetType()
{
    return m_kind;
}
CString CRZObj::GetDisplayName()
{
    m_label = m_name;
    return m_label;
}

int CRZObj::GetImageIndex()
{
    int index = LookupImage(BaseImageName(m_kind));
    // The result can still be -1, when there is no image list or the fallback image is missing
    // from it.
    return index != -1 ? index : LookupImage("UnknownObj");
}

// A dead object stays silent. Otherwise the loss goes to the connected server or, failing that, to
// the tree that shows the object.
void CRZObj::OnCorbaError(const CORBA::SystemException& /*e*/)
{
    if (m_dead)
        return;
    if (m_server != nullptr && m_server->IsConnected()) {
        // The session tells it, once.
        CString text;
        text.Format(MonitorString(63422).GetString(), m_server->GetName().GetString());
        m_server->ReportLoss(text, MonitorString(63380));
        return;
    }
    // Posted, not sent, so this returns without waiting for the tree to handle it. The window is
    // checked first because the tree object can outlive its window.
    if (m_tree != nullptr && ::IsWindow(m_tree->GetSafeHwnd()))
        m_tree->PostMessage(WM_MONITOR_DISCONNECT, reinterpret_cast<WPARAM>(m_treeItem), 0);
}

int CRZObj::GetContextMenuId()
{
    return 0;
}
int CRZObj::GetAltContextMenuId()
{
    return 0;
}
void CRZObj::ShowDependencies() {}
int CRZObj::Properties()
{
    return 0;
}
CRZObj* CRZObj::ShowStatistics(CMonitorDoc* /*doc*/)
{
    return nullptr;
}
CRZObj* CRZObj::NewChild()
{
    return nullptr;
}
CRZObj* CRZObj::Copy(CRZServer* /*server*/)
{
    return nullptr;
}
int CRZObj::Load(int /*force*/)
{
    return 0;
}
int CRZObj::Run()
{
    return 0;
}
int CRZObj::Stop()
{
    return 0;
}
int CRZObj::ShutDown()
{
    return 0;
}
int CRZObj::Pause()
{
    return 0;
}
int CRZObj::CanRun()
{
    // The tests overlap: state 8 can be both run and stopped, state 4 both stopped and paused, and
    // state 6 only run.
    return m_state == 6 || m_state == 8;
}
int CRZObj::CanStop()
{
    return m_state == 1 || m_state == 4 || m_state == 8;
}
int CRZObj::CanPause()
{
    return m_state == 4;
}
int CRZObj::HasStarted()
{
    return m_state > 0;
}
int CRZObj::IsSystem()
{
    return 0;
}
int CRZObj::IsServer()
{
    return 0;
}
int CRZObj::IsTemplate()
{
    return 0;
}
int CRZObj::IsBODef()
{
    return 0;
}
int CRZObj::IsBORef()
{
    return 0;
}
int CRZObj::IsBODefAttr()
{
    return 0;
}
int CRZObj::IsCollaboration()
{
    return 0;
}
int CRZObj::IsConnector()
{
    return 0;
}
int CRZObj::IsPort()
{
    return 0;
}
int CRZObj::IsMap()
{
    return 0;
}
int CRZObj::IsMercatorMap()
{
    return 0;
}
int CRZObj::IsDummy()
{
    return m_kind == 30;
}
int CRZObj::IsRelationship()
{
    return 0;
}
void CRZObj::LoadContents() {}
int CRZObj::Delete()
{
    return 0;
}
void CRZObj::Rename(const CString& name)
{
    m_name = name;
}
int CRZObj::GetKindCode()
{
    return 5;
}
CString CRZObj::GetVersion()
{
    return "1.0.0";
}
void CRZObj::ActivateView() {}
void CRZObj::CloseView() {}
void CRZObj::OnDisconnected() {}

void CRZObj::SetState(const IdlStubs::DomainMember& record)
{
    m_state = record.status;
    // Called between the two assignments, so it sees the new state together with the previous
    // text.
    OnStateChanged();
    m_stateText = idlorb::toUtf8(record.statusText.in()).c_str();
}

int CRZObj::OnStateChanged()
{
    return 0;
}

// Compares with the direct children in the tree, ignoring case, so "Orders" clashes with "ORDERS".
// An object that is not in a tree has no children to compare with, and any name counts as unique.
int CRZObj::IsChildNameUnique(const CString& name)
{
    if (m_tree == nullptr || m_treeItem == nullptr)
        return 1;
    for (HTREEITEM child = m_tree->GetChildItem(m_treeItem); child != nullptr;
         child = m_tree->GetNextSiblingItem(child)) {
        // The item data of every child must be a CRZObj pointer or null; null items are skipped.
        auto* obj = reinterpret_cast<CRZObj*>(m_tree->GetItemData(child));
        if (obj != nullptr && obj->GetName().CompareNoCase(name) == 0)
            return 0;
    }
    return 1;
}

void OnServerError(const IdlStubs::IQvServerError& e)
{
    ShowBox(idlorb::toUtf8(e.message.in()).c_str(), MonitorString(63423));
}

void OnServerException(const IdlStubs::IZtServerException& e)
{
    ShowBox(idlorb::toUtf8(e.message.in()).c_str(), "Pellagor Server Exception");
}

int ReportServerExceptionAndCheck(const IdlStubs::IZtServerException& e)
{
    OnServerException(e);
    // Only the bit of value 4 decides: severity 3 gives 1, while 4, 6 and 12 give 0. The message
    // is shown in both cases.
    return (e.severity & 4) != 0 ? 0 : 1;
}

} // namespace monitor
