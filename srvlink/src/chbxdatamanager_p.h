// Inside the server-only data manager: its core, the data manager's own
// implementation made without a project or console, whose listings and
// creations ask the server session where the data manager asks the console.
#pragma once

#include <srvlink2/cdatamanager.h>

namespace srvlink2 {

class HbxCore : public CDataManager {
public:
    using CDataManager::AddRelationshipDef;
    using CDataManager::AddTemplate;

    HbxCore() = default;
    ~HbxCore() override;

    // The server's notices are answered and dropped: this manager's worker
    // would otherwise make objects in the cache from its own thread,
    // beside the caller's listings.
    void OnServerNotice(const IdlStubs::ObjectUpdateInfo&) override {}

    // The server's native maps, each bound to its definition; null after a
    // failed listing.
    CStringList* RefreshMaps(int force) override;
    // A new empty native map definition on the server, cached by name.
    CRZMap* NewRZMap(CString strName, CString strVersion) override;
    // The server's templates; listings only add and set descriptions.
    BOOL RefreshTemplates(int force) override;
    // A template created in the repository with the five texts.
    CRZTemplate* AddTemplate(const CString& strName, const CString& strVersion, const CString& strDescription,
                             const CString& strTranLevel, const CString& strPackageName,
                             const CString& strParent) override;
    // The server's collaborations (never "EmailCollaboration"); null while
    // the session is dead.
    CStringList* RefreshCollaborations(int force) override;
    // The server's relationship definitions with their roles; null while
    // the session is dead or after a failed listing.
    CStringList* RefreshRelationshipDefinitions(int force) override;
    // A new definition created empty on the server; a cached name:
    // CRZDuplicateEntityException.
    CRZRelationDef* AddRelationshipDef(const CString& strName) override;
    // The connector cache holds server connectors here.
    void ReleaseConnectors() override;

    // True while the server session is alive.
    bool ConnectionUp() const override;
};

} // namespace srvlink2
