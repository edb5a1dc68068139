// CRZObj, the base of every repository object the tools see (business object
// definitions, templates, collaborations, connectors, maps, relationships,
// projects, configuration objects and the server session itself): name,
// version, project, location, owning session, state bits and run state,
// the common virtual interface, the error reports every server call ends
// in, and the guarded server call that leads there.
#pragma once

#include <srvlink2/crzglobal.h>
#include <srvlink2/srvlink2_export.h>

#include <srvlink/qvobjtype.h>

#include <afx/cobject.h>
#include <afx/cstring.h>
#include <win/wintypes.h>

#include <IdlStubsFwd.hh>

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

class CFile;

namespace srvlink2 {

class CRZServer;
class ZtCommsException;

// State bits of CRZObj::m_dwState.
inline constexpr unsigned long RZ_STATE_LOADED = 0x01;
inline constexpr unsigned long RZ_STATE_BOUND = 0x02;
inline constexpr unsigned long RZ_STATE_NEW = 0x04;
inline constexpr unsigned long RZ_STATE_MODIFIED = 0x08;
// Set while an object (a server connector, the database connections)
// refreshes itself from the server.
inline constexpr unsigned long RZ_STATE_REFRESHING = 0x20;
inline constexpr unsigned long RZ_STATE_SERVER_BOUND = 0x80;

// The form of name() that gives the object's plain name.
inline constexpr unsigned short RZ_NAME_FORM = 0;

// How a guarded server call handles what it catches.
enum class CallVariant {
    Pattern,    // report (kind 0); the operation fails, unless the server answered with an information
    ReportOnly, // report (kind 0); the caller goes on with what it had
    Display,    // display_corba_error / display_qvserver_error; server exceptions pass on
    Quiet,      // report with kind 1: no box for system exceptions and server errors
    Silent,     // catch and report nothing
    IntoText,   // catch and report nothing; the caller words the failure (see ServerFailure)
};

// Which exceptions a guarded call catches; the rest pass to the caller.
enum CatchMask : unsigned {
    CATCH_SYSTEM = 0x1,           // CORBA::SystemException
    CATCH_SERVER_ERROR = 0x2,     // IdlStubs::IQvServerError
    CATCH_SERVER_EXCEPTION = 0x4, // IdlStubs::IZtServerException
    CATCH_ALL = 0x7,
    CATCH_VARIANT_DEFAULT = 0x80, // the variant's own set (all three; Display: the first two)
};

// What a guarded call caught, for callers that word the failure themselves.
// A call the server did not answer in time has the words for that as text.
struct SRVLINK2_EXPORT ServerFailure {
    enum Kind { None, System, ServerError, ServerException };
    Kind kind = None;
    CString text;             // the server's text in the native code page; the exception's name for System
    long number = 0;          // the error code (server error and server exception)
    long severity = 0;        // second number of a server exception (bit value 1: information)
    bool information = false; // a server exception that keeps the success value
    std::shared_ptr<CORBA::Exception> exception; // a copy of what was caught

    // The caught system exception, or null.
    CORBA::SystemException* AsSystem() const;
};

// A borrowed callable (no allocation): what a guarded call runs.
class CallBody {
public:
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, CallBody>>>
    CallBody(F&& f) noexcept // NOLINT: implicit by design
        : m_object(const_cast<void*>(static_cast<const void*>(&f))),
          m_invoke([](void* o) { (*static_cast<std::remove_reference_t<F>*>(o))(); })
    {}
    void operator()() const { m_invoke(m_object); }

private:
    void* m_object;
    void (*m_invoke)(void*);
};

class SRVLINK2_EXPORT CRZObj : public CObject {
    DECLARE_DYNAMIC(CRZObj)
public:
    // Server mode: version "1.0.0"; bit 0x80 is added when 0x02 is given.
    CRZObj(const char* pszName, CRZServer* pServer, unsigned long dwState);
    // Project mode: state exactly 0x02, no version, no server.
    CRZObj(const CString& strName, const CString& strLocation);
    ~CRZObj() override;

    CRZObj(const CRZObj&) = delete;
    CRZObj& operator=(const CRZObj&) = delete;

    // The earlier generation works with the server only: its objects have no
    // project and meet no console failures.
#if !SUITE_EARLIER_GENERATION
    virtual const char* GetParentProject() const;
    virtual void SetParentProject(const char* pszProject);
    virtual void onCommsError(int kind, const char* pszCommand, const ZtCommsException& e);
#endif
    virtual void onCorbaError(int kind, const char* pszCommand, CORBA::SystemException& e);
    virtual void onHBXError(int kind, const char* pszCommand, IdlStubs::IZtServerException& e);
    virtual void onHBXError(int kind, const char* pszCommand, IdlStubs::IQvServerError& e);
    virtual void name(const char* pszName);
    virtual CString name(unsigned short form);
    virtual void version(const char* pszVersion);
    virtual CString version() const;
    virtual int is_dead();
    virtual int Refresh(int force);
    virtual int Save();
    virtual int Export(CFile& file);
    virtual int Import(CFile& file);
    virtual int isXML();
    virtual int IsBODef();
    virtual int IsMap();
    virtual int Run();
    virtual int Stop();
    virtual int Pause();
    virtual int ShutDown();
    virtual int Resume();
    virtual int CanRun();
    virtual int CanStop();
    virtual int CanPause();
    virtual int CanShutDown();
    virtual int CanResume();

    CRZServer* GetServer() const
    {
        return m_pServer;
    }
    CRZServer* GetParent() const
    {
        return m_pServer;
    }
    void SetServer(CRZServer* pServer)
    {
        m_pServer = pServer;
    }
    void SetParent(CRZServer* pServer)
    {
        m_pServer = pServer;
    }

    _E_QvObjState GetObjectState() const
    {
        return m_eObjState;
    }
    void SetObjectState(_E_QvObjState eState)
    {
        m_eObjState = eState;
    }

    unsigned long GetState() const
    {
        return m_dwState;
    }
    void AddState(unsigned long dwMask)
    {
        m_dwState |= dwMask;
    }
    void RemoveState(unsigned long dwMask)
    {
        m_dwState &= ~dwMask;
    }
    void SetState(unsigned long dwState)
    {
        m_dwState = dwState;
    }
    void MakeModified()
    {
        AddState(RZ_STATE_MODIFIED);
    }
    void MakeSaved()
    {
        RemoveState(RZ_STATE_MODIFIED);
    }
    bool IsModified() const
    {
        return (m_dwState & RZ_STATE_MODIFIED) != 0;
    }
    void MakeNew()
    {
        AddState(RZ_STATE_NEW);
    }
    void MakeLocal()
    {
        RemoveState(RZ_STATE_NEW);
    }
    bool IsNew() const
    {
        return (m_dwState & RZ_STATE_NEW) != 0;
    }

    CString GetLocation() const
    {
        return m_strLocation;
    }
    void SetLocation(const CString& strLocation)
    {
        m_strLocation = strLocation;
    }

    void display_corba_error(CORBA::SystemException& e);
    void display_qvserver_error(IdlStubs::IQvServerError& e);

    // The object clipboard record (_S_CFRZObj) in new global memory; null
    // when the memory cannot be had. The caller owns the handle.
    HGLOBAL PrepareClipboardData(unsigned short kind);

    static CString GetTypeName(_E_QvObjType eType);

    // The guarded server call: runs body; a CORBA system exception, a
    // server error or a server exception (those of catchMask) is reported
    // as variant says with kind 0 (Quiet: 1) and the context text. True
    // when the operation keeps its success value: the call returned, or
    // the server answered with an information (bit value 1 of its second
    // number). What was caught is copied into *failure when given.
    bool GuardedCall(const char* pszContext, CallVariant variant, CallBody body, ServerFailure* failure = nullptr,
                     unsigned catchMask = CATCH_VARIANT_DEFAULT);

protected:
    virtual int get_orb_ptr();

    // The head of three error reports: string 37 (with a server) or 38.
    // False when the server no longer answers: the session is marked dead,
    // the disconnection announced, and the report ends without a box.
    bool ReportHead(const char* pszCommand, CString& strMessage);
    // Pings the owning server and records the result in its m_bDead; on a
    // failed ping of a connected session announces the disconnection.
    bool PingOwner();

public:
#if !SUITE_EARLIER_GENERATION
    CString m_strParentProject;
#endif
    CString m_strName;
    CString m_strVersion;
    int m_bDead = 0;
    CString m_strLocation;
    CRZServer* m_pServer = nullptr;
    unsigned long m_dwState = 0;
    _E_QvObjState m_eObjState = static_cast<_E_QvObjState>(0);
};

// The guarded server call of a caller that is no repository object and so
// has no error reports: CRZObj::GuardedCall's catching, for the variants
// that report nothing (Silent, IntoText).
SRVLINK2_EXPORT bool GuardedCall(const char* pszContext, CallVariant variant, CallBody body,
                                 ServerFailure* failure = nullptr, unsigned catchMask = CATCH_VARIANT_DEFAULT);

} // namespace srvlink2
