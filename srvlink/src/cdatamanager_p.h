// Inside the data managers: what their parts in several files share.
#pragma once

#include <afx/clist.h>
#include <afx/cstring.h>

#include <functional>
#include <mutex>

namespace srvlink2 {

class CDataManager;
class CRZServer;
class QvProperty;
struct _S_ConnBO;

// The data managers alive, each known by the number it was made with, so
// that a call queued for the windows' thread reaches its manager only if
// that very manager still lives when the thread comes to it (a manager made
// later at the same address has another number). Made and ended on any
// thread; the table has a lock of its own.
void NoteDataManagerMade(const CDataManager* manager);
void NoteDataManagerEnded(const CDataManager* manager);
// The number the living manager was made with; 0 for none.
unsigned long long DataManagerSerial(const CDataManager* manager);

// Guards the instance tables (project instances, per-server instances).
std::recursive_mutex& InstanceTableLock();
// Keeps the text of a console failure, or of the reason a server log-on
// failed (CRZServer::connect), for CDataManager::GetLastErrorMsg.
void SetLastCommsError(const CString& text);
// Runs f on every project instance (the table locked).
void ForEachProjectManager(const std::function<void(CDataManager*)>& f);
// Stops the update workers of every instance (at library unload).
void StopAllDataManagerWorkers();
// Hands the console bridge the default data manager's hooks: its notice
// queue for the console's notices, its notice window for registration.
void InstallConsoleHooks(CDataManager* manager);
// Creates and saves a connector in the server's repository with these
// settings (the queues in the server's forms, the properties as the
// configuration property, passwords marked as such); false without a live
// session and after a reported server error.
bool CreateConnectorOnServer(CRZServer* pServer, const CString& strName, const CString& strVersion, int nMaxTranLevel,
                             const CList<_S_ConnBO*>* pSupportedBOs, const CList<QvProperty*>* pStdProperties,
                             const CList<QvProperty*>* pAppProperties);

} // namespace srvlink2
