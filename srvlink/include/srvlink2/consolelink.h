// What the repository object model asks of the console that keeps the
// projects: the console bridge's operations that it calls, behind one
// replaceable object. Every member of this class forwards to the console
// bridge's own link (ztSysdesk), which the bridge library puts in place
// when it loads; a program without the bridge, and one that has not started
// it, gets the answers of a tool without a console (nothing listed,
// connected for server mode). Tests put their own console in place and
// override what they stand in for.
#pragma once

#include <srvlink2/srvlink2_export.h>
#include <srvlink2/ztobject.h>

#include <afx/cstring.h>
#include <afx/cstringarray.h>

#include <memory>
#include <vector>

namespace srvlink2 {

class CBODefAttr;
class CBODefVerb;
class CDataManager;

// The console's own object type codes of the change notices ("-t").
struct ConsoleTypeCodes {
    int bo = 0;
    int map = 0;
    int connector = 0;
    int collabTemplate = 0;
    int relationship = 0;
    int dynamicRelationship = 0;
    int staticRelationship = 0;
    int globalRelationship = 0;
};

class SRVLINK2_EXPORT ConsoleLink {
public:
    virtual ~ConsoleLink();

    // Whether the console connection is up (always, before the bridge is started).
    virtual bool isConnected();
    // Whether the bridge is started and its connection up (never before
    // the bridge is started).
    virtual bool isConsoleConnected();
    // Connects with the registry's settings, or the given ones, and registers
    // the default data manager for notices. Throw ZtCommsException* on failure.
    virtual void connect();
    virtual void connect(const CString& serviceName, int port);
    virtual void registerCallback();
    // Hands the console's notices to the data manager's queue; the bridge
    // registers the process under the reporter's notice window.
    virtual void attachNotices(CDataManager* pManager);
    virtual void disconnect();
    virtual void end();

    // The business object names of a project, in the console's order.
    virtual CStringArray* listBONames(const CString& project);
    // The attributes and verbs of a definition in a project (the caller owns them).
    virtual std::vector<std::unique_ptr<CBODefAttr>> listAttrs(const CString& project, const CString& name);
    virtual std::vector<std::unique_ptr<CBODefVerb>> listVerbs(const CString& project, const CString& name);
    virtual CString getAppSpecificInfo(const CString& project, const CString& name);
    virtual ConsoleTypeCodes typeCodes();

    // Where the console keeps an object's file, and the notices that this
    // tool created or deleted one (ZtCommsException* on failure).
    virtual CString getObjectLocation(const CString& project, const CString& name, long type);
    virtual void objectNew(const CString& project, const CString& name, long type);
    virtual void objectDeleted(const CString& project, const CString& name, long type);
    // The encryption services: a new key, encryption and decryption with a
    // key; false (the out text untouched) on failure.
    virtual bool GenKey(CString& key);
    virtual bool getEncrypt(const CString& text, const CString& key, CString& result);
    virtual bool getDecrypt(const CString& text, const CString& key, CString& result);
    // The maps, the collaboration templates and the connectors of a project
    // (name and file location), in the console's order.
    virtual std::vector<ZTObject> listMaps(const CString& project);
    virtual std::vector<ZTObject> listProcessTemplates(const CString& project);
    virtual std::vector<ZTObject> listConnectors(const CString& project);
    // The relationship definitions of a project (name and file location).
    virtual std::vector<ZTObject> listRelationships(const CString& project);
    // The console's projects (ZtCommsException* on failure).
    virtual CStringArray* listProjects();
    // The maps the console associates with a business object of a project
    // (businessObjects: the project's definition names); null for none. The
    // caller owns the array; ZtCommsException* on failure.
    virtual CStringArray* getAssociatedMaps(const CString& project, const CString& bo,
                                            const CStringArray& businessObjects);
};

// The console in use (never null).
SRVLINK2_EXPORT ConsoleLink& Console();
// Puts a console in place (not owned; null restores the default); returns
// the previous one, null when it was the default.
SRVLINK2_EXPORT ConsoleLink* SetConsole(ConsoleLink* pConsole);
// Puts the console bridge's own link in place, the one every link forwards
// to (not owned; null: no bridge). The bridge library calls it.
SRVLINK2_EXPORT void SetBridgeConsole(ConsoleLink* pBridge);

} // namespace srvlink2
