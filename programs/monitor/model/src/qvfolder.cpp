// The folders under a server session: see qvfolder.h.
#include <monitor/qvfolder.h>

#include <monitor/ccotree.h>
#include <monitor/crzserver.h>

namespace monitor {

QVFolder::QVFolder(const CString& name, int kind, CRZServer* server) : CRZObj(name, kind, server) {}

// Only the name index goes here. The children themselves are not deleted, because their tree items
// own them.
QVFolder::~QVFolder()
{
    m_children.clear();
}

// True only when a placeholder was there and has now been removed. That makes it the guard of a
// first load: a second call finds no placeholder and answers false, as does a folder outside a
// CCOTree.
bool QVFolder::BeginLoad()
{
    auto* tree = dynamic_cast<CCOTree*>(m_tree);
    return tree != nullptr && tree->RemoveDummyChild(m_treeItem);
}

// May read the folder's contents first. Use FindChildLoaded where a lookup must not start a load.
CRZObj* QVFolder::FindChild(const CString& name)
{
    LoadContents();
    return FindChildLoaded(name);
}

int QVFolder::ContainsChild(const CString& name)
{
    return FindChild(name) != nullptr ? 1 : 0;
}

CRZObj* QVFolder::FindChildLoaded(const CString& name) const
{
    auto it = m_children.find(name.GetString());
    return it != m_children.end() ? it->second : nullptr;
}

// The key is the name at this moment. A second object of the same name takes over the entry, and
// the first is not deleted.
void QVFolder::AddChild(CRZObj* object)
{
    if (object != nullptr)
        m_children[object->GetName().GetString()] = object;
}

// Drops the index entry only; the object lives on.
void QVFolder::RemoveChild(const CString& name)
{
    m_children.erase(name.GetString());
}

void QVFolder::DeleteAllChildren()
{
    std::map<std::string, CRZObj*> children;
    // The index is emptied before the first delete, so whatever a child's destructor does to
    // m_children cannot upset the loop.
    children.swap(m_children);
    for (auto& entry : children)
        delete entry.second;
}

// Walks the tree items instead of m_children, so the result is in tree order and also holds a
// placeholder or a second object of the same name.
void QVFolder::GetChildObjects(std::vector<CRZObj*>& objects) const
{
    objects.clear();
    if (m_tree == nullptr || m_treeItem == nullptr)
        return;
    for (HTREEITEM child = m_tree->GetChildItem(m_treeItem); child != nullptr;
         child = m_tree->GetNextSiblingItem(child))
        objects.push_back(reinterpret_cast<CRZObj*>(m_tree->GetItemData(child)));
}

QVFolderCollaborationObjects::QVFolderCollaborationObjects(CRZServer* server)
    : QVFolder("Collaboration Objects", 6, server)
{}
// The session must drop its pointer before the folder is gone. A folder built without a server has
// nobody to tell.
QVFolderCollaborationObjects::~QVFolderCollaborationObjects()
{
    if (m_server != nullptr)
        m_server->ForgetCollaborationObjectsFolder();
}
int QVFolderCollaborationObjects::GetImageIndex()
{
    return LookupImage("FolderClose");
}
// BeginLoad lets the read through once. A folder that still has its placeholder needs a server by
// then.
void QVFolderCollaborationObjects::LoadContents()
{
    if (BeginLoad())
        m_server->LoadCollaborations();
}

QVFolderBusinessObjects::QVFolderBusinessObjects(CRZServer* server) : QVFolder("Business Objects", 13, server) {}
QVFolderBusinessObjects::~QVFolderBusinessObjects()
{
    if (m_server != nullptr)
        m_server->ForgetBusinessObjectsFolder();
}
int QVFolderBusinessObjects::GetImageIndex()
{
    return LookupImage("FolderClose");
}

QVFolderConnectors::QVFolderConnectors(CRZServer* server) : QVFolder("Connectors", 11, server) {}
QVFolderConnectors::~QVFolderConnectors()
{
    if (m_server != nullptr)
        m_server->ForgetConnectorsFolder();
}
int QVFolderConnectors::GetImageIndex()
{
    return LookupImage("FolderClose");
}
void QVFolderConnectors::LoadContents()
{
    if (BeginLoad())
        m_server->LoadConnectors();
}

QVFolderTemplates::QVFolderTemplates(CRZServer* server) : QVFolder("Collaboration Templates", 4, server) {}
QVFolderTemplates::~QVFolderTemplates()
{
    if (m_server != nullptr)
        m_server->ForgetTemplatesFolder();
}
int QVFolderTemplates::GetImageIndex()
{
    return LookupImage("FolderClose");
}

QVFolderMaps::QVFolderMaps(CRZServer* server) : QVFolder("Maps", 21, server) {}
// The session forgets this folder too, so that it never keeps a pointer
// to a folder its tree has deleted.
QVFolderMaps::~QVFolderMaps()
{
    if (m_server != nullptr)
        m_server->ForgetMapsFolder();
}
int QVFolderMaps::GetImageIndex()
{
    return LookupImage("FolderClose");
}
void QVFolderMaps::LoadContents()
{
    if (BeginLoad())
        m_server->LoadMaps();
}

CRZObj* QVFolderMaps::FindMap(const CString& name, int mercator)
{
    LoadContents();
    if (!mercator)
        return FindChildLoaded(name);
    // The index holds one object per name, which may be a map of the other kind, so a Mercator map
    // is searched for among the tree items.
    std::vector<CRZObj*> objects;
    GetChildObjects(objects);
    for (CRZObj* object : objects)
        if (object != nullptr && object->GetName() == name.GetString() && object->IsMercatorMap())
            return object;
    return nullptr;
}

QVFolderRelationships::QVFolderRelationships(CRZServer* server) : QVFolder("Relationships", 22, server) {}
QVFolderRelationships::~QVFolderRelationships()
{
    if (m_server != nullptr)
        m_server->ForgetRelationshipsFolder();
}
int QVFolderRelationships::GetImageIndex()
{
    return LookupImage("FolderClose");
}
void QVFolderRelationships::LoadContents()
{
    if (BeginLoad())
        m_server->LoadRelationships();
}

QVFolderWebGateways::QVFolderWebGateways(CRZServer* server) : QVFolder("Web Gateways", 34, server) {}

} // namespace monitor
