// ztSysdesk: the tools' road to the console that keeps the projects. It
// starts a Java VM inside the tool's process, loads the console's proxy
// class from the data-manager library jar, has the proxy connect over RMI,
// and calls the console's interface through JNI. Every member is static.
//
// Every failing call throws a ZtCommsException* (the catcher deletes it).
// Before each console call the bridge pings the console; when the ping
// fails it reconnects once and registers the notice window again.
//
// Every call that reaches the console (the ping, connecting, the window
// registration, listening and every console operation) runs on a thread of
// its own and is waited for at most the console call time-out (the value
// "ConsoleCallTimeout" in milliseconds beside the ORB's "CallTimeout", 10 s
// by default, 0: no limit), whatever blocks it: the console's socket in
// the VM or a lock of the proxy. A call without an answer in that time
// fails with a message that the console does not answer; until that call
// has ended in the background (the console answered it after all), every
// other call fails at once with the same message instead of waiting again.
// A watch that finds the console silent says so (SetConsoleSilent): from
// then on every call fails at once, and those under way stop waiting, until
// the watch says it answers again; only the watch's own probe
// (ProbeConnection) still goes to the console. A call made on the window
// thread waits through the reporter, which serves the window's events
// meanwhile (reporter.h, WaitForCall): a call begun from those events is
// refused, and the person may cancel the wait.
#pragma once

#include <srvlink2/srvlink2_export.h>
#include <srvlink2/ztcommsexception.h>
#include <srvlink2/ztobject.h>

#include <afx/cstring.h>
#include <afx/cstringarray.h>
#include <win/wintypes.h>

#include <jni.h>

#include <functional>
#include <optional>

namespace srvlink2 {

// One attribute of a business object definition as the console lists it.
// Texts that the console left null are absent; the definition's own
// attribute class takes these over.
struct SRVLINK2_EXPORT ZTBusObjAttrData {
    int nPos = 0; // the console's position; the index in the list when it gave -1
    std::optional<CString> strName;
    std::optional<CString> strDefaultValue;
    std::optional<CString> strType;
    std::optional<CString> strTypeVersion;
    std::optional<CString> strMaxLength;
    std::optional<CString> strAppInfo;
    std::optional<CString> strCardinality;
    std::optional<CString> strRelationship;
    std::optional<CString> strComments;
    bool bKey = false;
    bool bRequired = false;
    bool bForeignKey = false;
    bool bSimpleType = false;
};

// One verb of a business object definition as the console lists it.
struct SRVLINK2_EXPORT ZTBusObjVerbData {
    std::optional<CString> strName;
    std::optional<CString> strScenario;
    std::optional<CString> strAppInfo;
    bool bSubscribedEvents = false;
};

class SRVLINK2_EXPORT ztSysdesk {
public:
    ztSysdesk() = delete;

    // ---- the Java VM and the connection ----

    // Starts the VM with the settings of the registry key SysdeskConnection
    // (the data-manager library folder RMI_DATALOOM_INSTALL_DIR).
    static void init(const CString& strDesigner);
    // Starts the VM with the given policy file, class path and library path.
    // A second call keeps the running VM and only renews the tool's name.
    static void init(const CString& strDesigner, const CString& strPolicy, const CString& strClassPath,
                     const CString& strLibPath);
    // Connects with the registry's service name and port, or the given ones.
    static void connect();
    static void connect(const CString& strService, int nPort);
    // True once the console's classes are loaded in the VM (init, or
    // init_Security in a project installation): from then on the tool
    // works with the console.
    static bool IsStarted();
    // Keep-alive ping; never throws.
    static bool isConnected();
    // Keep-alive ping with one reconnection (and window registration).
    static void refreshConnection();
    static void setRefresh(bool bRefresh);
    static void setDebug(bool bDebug);
    static bool isDebugEnabled();
    // The tool's name towards the console: name, "_", process id.
    static CString getName();
    // The console call time-out in force, in milliseconds (0: no limit):
    // read from the settings when the VM starts and at every connect.
    static unsigned long GetConsoleCallTimeout();
    // False while a console call that ran into the time-out has not ended,
    // or while a watch takes the console for silent: calls fail at once.
    static bool IsConsoleAnswering();
    // The console watch's verdict: silent (true) or answering again. Told
    // silent, calls under way are given up and new ones fail at once.
    static void SetConsoleSilent(bool bSilent);
    static bool IsConsoleSilent();
    // The console watch's keep-alive: isConnected, which goes through to a
    // console taken for silent (never throws).
    static bool ProbeConnection();
    // Ends listening (best effort: a console that does not answer is not
    // waited for).
    static void disconnect();
    // Ends listening, then destroys the VM.
    static void end();

    // Values of the key SysdeskConnection of the current user.
    static CString GetSysdeskSetting(const CString& strName);
    static bool SetSysdeskSetting(const CString& strName, const CString& strValue);
    // True in a project installation (tools configuration file).
    static bool isSysdeskMode();

    static void free(CString& str);
    // Empties nCount strings, then deletes the array; null does nothing.
    static void free(CString* pStrings, int nCount);

    // Native text (ANSI code page) to a Java string and back.
    static jstring cstring2jstring(JNIEnv* env, const CString& str);
    static CString jstring2cstring(JNIEnv* env, jstring str);

    // ---- console operations ----

    static CString* listProjects(int* pCount);
    static CString* listBONames(const CString& strProject, int* pCount);
    static ZTObject* listRelationships(const CString& strProject, int* pCount);
    static ZTObject* listProcessTemplates(const CString& strProject, int* pCount);
    static ZTObject* listMaps(const CString& strProject, int* pCount);
    static ZTObject* listConnectors(const CString& strProject, int* pCount);
    static CString getObjectLocation(CString strProject, CString strName, long nType);
    static ZTBusObjAttrData* listAttrs(const CString& strProject, const CString& strBO, int* pCount);
    static ZTBusObjVerbData* listVerbs(const CString& strProject, const CString& strBO, int* pCount);
    static CString getAppSpecificInfo(const CString& strProject, const CString& strBO);
    static CString compileMap(const CString& strProject, const CString& strMap);
    static CString compileCollabTemplate(const CString& strProject, const CString& strTemplate);
    static bool isMapCompiled(const CString& strProject, const CString& strMap);
    static bool deployMap(const CString& strProject, const CString& strMap, const CString& strServer,
                          const CString& strUser, const CString& strPassword, bool bFlag1, bool bFlag2);
    // Kind 7 (process templates) asks for the Java of a template, any other
    // kind for that of a map.
    static CString translateToJava(const CString& strText, int nKind);
    // The four lists below come back as UTF-8 bytes.
    static CString* getMapSubDependency(const CString& strProject, const CString& strMap, int* pCount);
    static CString* getMapSuperDependency(const CString& strProject, const CString& strMap, int* pCount);
    static CString* getMapNamesByRole(const CString& strProject, const CString& strBO, bool bRole, int* pCount);
    static CString* getMapsWithSignature(const CString& strProject, const CStringArray& sources,
                                         const CStringArray& destinations, int* pCount);
    // A new array (the caller deletes it), null when the console lists none.
    static CStringArray* getAssociatedMaps(const CString& strProject, const CString& strBO,
                                           const CStringArray& businessObjects);
    static CString getActivityTemplateLocation();
    static CString getActivityPluginLocation();
    static CString getCollaborationsInfo(const CString& strText);
    static CString saveCreateComponents(const CString& strText, int nValue);
    // Tells the console that this tool created, changed or deleted an object.
    static void objectNew(CString strProject, CString strName, long nType);
    static void objectModified(CString strProject, CString strName, long nType);
    static void objectDeleted(CString strProject, CString strName, long nType);

    // ---- callbacks from the console ----

    // Registers the default data manager's notice window (see
    // SetCallbackWindowProvider) under the tool's name; nothing when there
    // is no such window.
    static void registerCallback();
    // Registers a window under a name with the console.
    static void registerCallback(HWND hWnd, const CString& strName);

    // The window that hears the console's change notices: the default data
    // manager's notice window, created when missing; null when there is no
    // default data manager or it takes no notices. Returns the previous one.
    using CallbackWindowProvider = std::function<HWND()>;
    static CallbackWindowProvider SetCallbackWindowProvider(CallbackWindowProvider provider);
    // Receives each change notice the console sends (":A", ":M" or ":D",
    // then " -j<project> -o<object> -t<type>") with the registered window,
    // on the Java thread that delivered it. Returns the previous handler.
    using NoticeHandler = std::function<void(HWND hWnd, const CString& strNotice)>;
    static NoticeHandler SetNoticeHandler(NoticeHandler handler);
    // Hands a notice to the handler (what the console's callbacks do).
    static void DeliverNotice(const CString& strNotice);

    // The console's object type codes, read from its constants at VM start.
    static int OBJECTTYPE_MAP;
    static int OBJECTTYPE_COLLAB_TEMPLATE;
    static int OBJECTTYPE_BO;
    static int OBJECTTYPE_CONNECTOR;
    static int OBJECTTYPE_RELATIONSHIP;
    static int OBJECTTYPE_DYNAMICRELATIONSHIP;
    static int OBJECTTYPE_STATICRELATIONSHIP;
    static int OBJECTTYPE_GLOBALRELATIONSHIP;

    static const char* const ZTSYSDESK_DEFAULT_CLASSPATH;
    static const char* const ZTSYSDESK_DEFAULT_SECURITY;
    static const char* const ZTSYSDESK_DEFAULT_LIBPATH;
    static const char* const ZT_ORRISANT_CLASSPATH;
    static const char* const ZT_VELTRANEJCEFW_CLASSPATH;
    static const char* const ZT_VELTRANEJCEPROVIDER_CLASSPATH;
    static const char* const ZT_HBX_PROJECT;
    static const char* const ZT_HALVEX_PROJECT;
    static const char* const ZT_INSTALLED;
    static const char* const ZT_SYSTEM;
    static const char* const ZT_PRODUCT_VERSION;
    static const char* const ZT_TAMBER_VERSION_NO;

    // The longest VM option; a longer one is refused, never cut.
    static constexpr int MAX_VM_OPTION = 511;

    // ---- encryption services ----

    // Readies the Java fallback of the encryption services in the tool's VM
    // (started here when missing; in a project installation with the
    // console's classes too). The class path is the [jarpath] entries of the
    // tools configuration file (":" between them); false when one is missing
    // (no VM started). The VM start's failures and a Java exception while
    // the encryption class is loaded arrive as ZtCommsException*.
    static bool init_Security(const CString& strDesigner);
    // Key generation, encryption and decryption: through the security
    // provider (vindel), else through the Java fallback once init_Security
    // succeeded. False on failure, the out text untouched; a Java exception
    // of the fallback arrives as ZtCommsException*. The fallback keeps its
    // first key for the process and returns it on every later GenKey.
    static bool GenKey(CString& strKey);
    static bool getEncrypt(const CString& strText, const CString& strKey, CString& strResult);
    static bool getDecrypt(const CString& strText, const CString& strKey, CString& strResult);

    // ---- used by the bridge's own services (encryption) ----

    // Creates the VM with the options unless one is running; loads the
    // console classes when bLoadClasses is set. Throws on failure.
    static void createJVM(const CString* pOptions, int nCount, bool bLoadClasses = true);
    // The environment of the calling thread (attached when needed); throws
    // when there is no VM or the thread cannot attach.
    static JNIEnv* attachCurrentThread();
    // Detaches the calling thread unless it created the VM.
    static void detachCurrentThread(JNIEnv* env);
    // The pending Java exception's text ("" for none); clears it.
    static CString getExceptionMsg(JNIEnv* env);
    // Throws the pending Java exception as a ZtCommsException* after
    // detaching the thread.
    static void checkForException(JNIEnv* env);
    static JavaVM* GetJavaVM();
    // The tool's name as a Java string (global reference), or null.
    static jstring GetDesignerJString();

private:
    static CString ping(const CString& strMessage);
    static void listen();
    static void listen(const CString& strName, int nPort);
    static void loadClasses();
    static jmethodID getMethodID(JNIEnv* env, jclass cls, const char* pszName, const char* pszSignature, bool bStatic);
};

} // namespace srvlink2
