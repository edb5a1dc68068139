// CProjectManager: one data manager per console project, handed out from a
// process-wide registry; used through its arrow operator it first makes its
// project the current project of the default data manager. (CSortArray, once
// declared here, is in csortarray.h.)
#pragma once

#include <srvlink2/cdatamanager.h>
#include <srvlink2/csortarray.h>
#include <srvlink2/srvlink2_export.h>

#include <afx/cmapstringtoptr.h>
#include <afx/cobject.h>
#include <afx/cstring.h>

namespace srvlink2 {

class SRVLINK2_EXPORT CProjectManager : public CDataManager { // a CObject through CDataManager
public:
    // The manager of a project, made (and its project loaded) on first use.
    // Asks the console for its project list first; a ZtCommsException* from
    // it reaches the caller.
    static CProjectManager& InitInstance(const CString& strProject);

    // Makes this manager's project current in the default data manager
    // (without reloading) and gives the target.
    CDataManager* operator->();
    // Makes the other manager the target; returns it.
    CDataManager* operator=(CProjectManager& other);
    ~CProjectManager() override;

    CString GetProjectName() const { return m_strProjectName; }

    // Project name to its manager (not owned: a manager leaves it when deleted).
    static CMapStringToPtr m_mapDMs;
    // The manager of no project; never handed out.
    static CProjectManager Null;

private:
    CProjectManager() = default;

    CDataManager* m_pTarget = nullptr;
    CString m_strProjectName;
};

} // namespace srvlink2
