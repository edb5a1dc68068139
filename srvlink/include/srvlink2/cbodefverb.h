// CBODefVerb, one verb of a business object definition or of a port, and
// the part of CRZBusObjDef that hands a definition's verbs out.
#pragma once

#include <srvlink2/crzobj.h>
#include <srvlink2/srvlink2_export.h>

#include <afx/carray.h>
#include <afx/cstring.h>

#include <IdlStubs.hh>

namespace srvlink2 {

class CRZServer;

// State bit of a verb that its port deletes on the next save.
inline constexpr unsigned long RZ_STATE_DELETED = 0x10;

class SRVLINK2_EXPORT CBODefVerb : public CRZObj {
    DECLARE_DYNAMIC(CBODefVerb)
public:
    // A verb of the server: reads name, subscribed flag, application
    // information and scenario name from pVerb (server exceptions reach the
    // caller); keeps the reference when keep is non-zero. State: bound.
    CBODefVerb(IdlStubs::IReposBusObjSpecVerb_ptr pVerb, int keep);
    // A verb that lives only in memory (state new).
    CBODefVerb(const char* pszName, const char* pszAppInfo);
    ~CBODefVerb() override;

    // Writes name, subscribed flag, application information and scenario
    // name to the server verb (server exceptions reach the caller) and
    // clears the modified bit: 1; 0 without a server verb.
    int Save() override;
    // With force 0 and a name: 1 at once. Otherwise rereads the four values
    // from the server verb: 1; 0 without one.
    int Refresh(int force) override;

    // The server verb (nil for a local verb); SetVerbRef takes a new
    // reference over (the old one is released).
    IdlStubs::IReposBusObjSpecVerb_ptr GetVerbRef() const { return m_pVerb.in(); }
    void SetVerbRef(IdlStubs::IReposBusObjSpecVerb_ptr pVerb);

    CString m_strAppInfo;
    int m_bSubscribed = 0;
    CString m_strScenario;

private:
    void ReadFromServer();

    IdlStubs::IReposBusObjSpecVerb_var m_pVerb;
};

using CBODefVerbArray = CArray<CBODefVerb*, CBODefVerb*>;

// A business object definition as far as its verbs go. The definition owns
// its verbs.
class SRVLINK2_EXPORT CRZBusObjDef : public CRZObj {
    DECLARE_DYNAMIC(CRZBusObjDef)
public:
    // A definition of the server when pSpec is not nil (bound), else a new one.
    CRZBusObjDef(const char* pszName, CRZServer* pServer, IdlStubs::IReposBusObjSpec_ptr pSpec);
    ~CRZBusObjDef() override;

    // The verbs in the definition's order; with load non-zero they are read
    // from the server first (a failed read is reported and leaves the verbs
    // as they were). The array stays owned by the definition.
    CBODefVerbArray* GetVerbs(int load);
    // Appends a verb; the definition takes it over.
    void AddVerb(CBODefVerb* pVerb);

private:
    void DeleteVerbs(CBODefVerbArray& verbs);

    IdlStubs::IReposBusObjSpec_var m_pSpec;
    CBODefVerbArray m_verbs;
};

} // namespace srvlink2
