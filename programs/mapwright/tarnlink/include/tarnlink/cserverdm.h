// Tarnlink: the native-map library Mapwright reaches maps kept natively in
// the integration server through. CServerDM is the process's one server
// connection with its caches (business object names and definitions, the
// native maps), over srvlink2's server-only data manager; CTarnMap
// (ctarnmap.h) is one natively stored map.
#pragma once

#include <tarnlink/tarnlink_export.h>

#include <srvlink/qvobjtype.h>
#include <srvlink2/idatamanager.h>

#include <afx/cmapstringtoptr.h>
#include <afx/cstring.h>
#include <afx/cstringlist.h>

namespace srvlink2 {
class CHbxDataManager;
class CRZBusObjDef;
} // namespace srvlink2

namespace tarnlink {

class CTarnMap;

class TARNLINK_EXPORT CServerDM {
public:
    CServerDM(const CServerDM&) = delete;
    CServerDM& operator=(const CServerDM&) = delete;

    // The process's one instance, never null.
    static CServerDM* GetServerDM();

    // True while the session with the server is open.
    bool IsConnected();
    // Whether the server of that name answers a question within the time
    // (through a reference of its own, the session untouched); any thread.
    static bool ServerAnswers(const CString& strServer, unsigned long nTimeoutMs);
    // Opens the session (closing an open one first); true on success.
    bool LogToServer(const CString& strServer, const CString& strUser, const CString& strPassword);
    // Closes the session; the maps handed out are gone with it.
    bool Disconnect();
    // Closes the session of a server that does not answer: the log-off's
    // calls (and connections) time out after nCallTimeoutMs instead of the
    // ORB's call time-out, so the log-off ends within seconds. Other
    // threads' calls that start meanwhile get the short time-out as well.
    bool DisconnectSilent(unsigned long nCallTimeoutMs);
    // Renews the caches: business object names and definitions, the map list.
    bool Refresh();

    // All business object names of the server (listed again when bRefresh
    // or nothing was listed yet); kept by the library, null without a session.
    CStringList* RefreshBONames(bool bRefresh);
    // The definition of that business object, its attributes and verbs
    // read from the server's own definition (once; again on Refresh);
    // null when unknown or without a session.
    srvlink2::CRZBusObjDef* GetBO(const CString& strName);
    // True when no object of that kind (business object 17, map 21) has the name.
    bool IsUnique(_E_QvObjType kind, const CString& strName);
    // What the library holds already, without asking the server: whether
    // the business object was listed, and its definition when its
    // attributes and verbs were read (else null).
    bool IsListedBO(const CString& strName);
    srvlink2::CRZBusObjDef* GetLoadedBO(const CString& strName);
    // The map of that name, kept by the library; null when unknown.
    CTarnMap* GetMap(const CString& strName);
    // The identities of the server's native maps (listed anew), kept by the
    // library; null without a session or after a failed listing.
    srvlink2::MapIdentityArray* GetAllNativeMapNames();

private:
    CServerDM();
    ~CServerDM();
    srvlink2::CHbxDataManager* DataManager();
    void ForgetMaps();

    srvlink2::CHbxDataManager* m_pDataManager = nullptr;
    CMapStringToPtr m_maps; // map name -> CTarnMap*, owned
};

} // namespace tarnlink
