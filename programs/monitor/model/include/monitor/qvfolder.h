// The folders under a server session: each indexes its objects by name
// (case-sensitive) and reads them from the server the first time it is
// opened (while its placeholder child is still there).
#pragma once

#include <monitormodel/monitormodel_export.h>

#include <monitor/crzobj.h>

#include <map>
#include <string>
#include <vector>

namespace monitor {

class MONITORMODEL_EXPORT QVFolder : public CRZObj {
public:
    QVFolder(const CString& name, int kind, CRZServer* server);
    ~QVFolder() override;

    // LoadContents, then the object stored under name (null when absent).
    CRZObj* FindChild(const CString& name);
    int ContainsChild(const CString& name);
    // The index alone, without reading the folder.
    CRZObj* FindChildLoaded(const CString& name) const;
    // Stores object under its name, replacing what was stored there; null does nothing.
    void AddChild(CRZObj* object);
    void RemoveChild(const CString& name);
    // Deletes every object of the index and empties it.
    void DeleteAllChildren();
    // The objects of the folder's child items, in tree order.
    void GetChildObjects(std::vector<CRZObj*>& objects) const;
    size_t GetChildCount() const { return m_children.size(); }

protected:
    // Removes the placeholder and asks the session to read the folder:
    // true when it had to be read now.
    bool BeginLoad();

    std::map<std::string, CRZObj*> m_children;
};

class MONITORMODEL_EXPORT QVFolderCollaborationObjects : public QVFolder {
public:
    explicit QVFolderCollaborationObjects(CRZServer* server);
    ~QVFolderCollaborationObjects() override;
    int GetImageIndex() override;
    void LoadContents() override;
};

class MONITORMODEL_EXPORT QVFolderBusinessObjects : public QVFolder {
public:
    explicit QVFolderBusinessObjects(CRZServer* server);
    ~QVFolderBusinessObjects() override;
    int GetImageIndex() override;
};

class MONITORMODEL_EXPORT QVFolderConnectors : public QVFolder {
public:
    explicit QVFolderConnectors(CRZServer* server);
    ~QVFolderConnectors() override;
    int GetImageIndex() override;
    void LoadContents() override;
};

class MONITORMODEL_EXPORT QVFolderTemplates : public QVFolder {
public:
    explicit QVFolderTemplates(CRZServer* server);
    ~QVFolderTemplates() override;
    int GetImageIndex() override;
};

class MONITORMODEL_EXPORT QVFolderMaps : public QVFolder {
public:
    explicit QVFolderMaps(CRZServer* server);
    ~QVFolderMaps() override;
    int GetImageIndex() override;
    void LoadContents() override;
    // With mercator: the first child item of that exact name that is a
    // Mercator map (only through the tree); otherwise the index.
    CRZObj* FindMap(const CString& name, int mercator);
};

class MONITORMODEL_EXPORT QVFolderRelationships : public QVFolder {
public:
    explicit QVFolderRelationships(CRZServer* server);
    ~QVFolderRelationships() override;
    int GetImageIndex() override;
    void LoadContents() override;
};

class MONITORMODEL_EXPORT QVFolderWebGateways : public QVFolder {
public:
    explicit QVFolderWebGateways(CRZServer* server);
};

} // namespace monitor
