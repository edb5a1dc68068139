// Inside the data managers: what their parts in several files share.
#pragma once

#include <afx/cstring.h>

#include <functional>
#include <mutex>

namespace srvlink2 {

class CDataManager;

// Guards the instance tables (project instances, per-server instances).
std::recursive_mutex& InstanceTableLock();
// Keeps a console failure's text for CDataManager::GetLastErrorMsg.
void SetLastCommsError(const CString& text);
// Runs f on every project instance (the table locked).
void ForEachProjectManager(const std::function<void(CDataManager*)>& f);
// Stops the update workers of every instance (at library unload).
void StopAllDataManagerWorkers();
// Hands the console bridge the default data manager's hooks: its notice
// queue for the console's notices, its notice window for registration.
void InstallConsoleHooks(CDataManager* manager);

} // namespace srvlink2
