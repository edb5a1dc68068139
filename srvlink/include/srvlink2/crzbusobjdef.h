// Business object definitions: the definition (CRZBusObjDef) with its
// attributes (CBODefAttr) and verbs (CBODefVerb), loaded from the console
// and written back to the server's definition object; and the small value
// classes the maps and connectors use (CRZBusObjAttr, CRZDelimiter,
// NameType).
#pragma once

#include <srvlink2/agentproperty.h>
#include <srvlink2/crzobj.h>
#include <srvlink2/nametype.h>
#include <srvlink2/srvlink2_export.h>

#include <afx/carray.h>
#include <afx/cobject.h>
#include <afx/coblist.h>
#include <afx/cstring.h>

#include <IdlStubsFwd.hh>

#include <map>

namespace srvlink2 {

class CRZProperty;

// Type names in any letter case, as the basic types are compared.
struct TypeNameLess {
    bool operator()(const CString& a, const CString& b) const { return a.CompareNoCase(b) < 0; }
};

// Temporary state word of an as-loaded attribute or verb during a write-back:
// it still exists after the write.
inline constexpr unsigned long RZ_STATE_KEPT = 0x40;
// State bit of a verb that its port deletes on the next save.
inline constexpr unsigned long RZ_STATE_DELETED = 0x10;

class SRVLINK2_EXPORT CBODefAttr : public CRZObj {
    DECLARE_DYNAMIC(CBODefAttr)
public:
    static const char* const ATTR_OBJECT_EVENT_ID; // "ObjectEventId"
    static const char* const ATTR_TYPE_STRING;     // "String"

#if !SUITE_EARLIER_GENERATION
    // No name, state 2, empty texts.
    CBODefAttr();
#endif
    // A new attribute (state 4) with the defaults of Reset().
    CBODefAttr(int position, CString name, CString type);
    // From a server attribute (state 1 after reading it); the reference is
    // kept only when keep is not 0. A null attr gives Reset() defaults.
    CBODefAttr(CString name, CRZObj* parent, IdlStubs::IReposBusObjSpecAttr_ptr attr, int keep);
    ~CBODefAttr() override;

    virtual void IattrType(CString type)
    {
        m_strType = type;
    }
    virtual CString IattrType()
    {
        return m_strType;
    }
    virtual CString IbusObjRefVersion()
    {
        return m_strTypeVersion;
    }

    // The defaults of everything but name, type, position and server attribute.
    void Reset();
    // Copies the values (not the server attribute, not the state).
    void Copy(CBODefAttr* from);
    // Writes the values into attr (not the name, position or relationship).
    void InternalUpdate(IdlStubs::IReposBusObjSpecAttr_ptr attr);

    IdlStubs::IReposBusObjSpecAttr_ptr GetServerAttr() const
    {
        return m_pAttr;
    }

    int m_nPosition = 0; // 1-based
    CString m_strType;
    CString m_strTypeVersion;
    CString m_strCardinality;
    CString m_strRelationship;
    CString m_strMaxLength;
    int m_bKey = 0;
    int m_bRequired = 0;
    int m_bForeignKey = 0;
    CString m_strAppInfo;
    CString m_strDefault;
    CString m_strComments;
    int m_bOpen = 0;
    int m_bSimpleType = 1;
    // The last default value given for each type the attribute had, so that a
    // change back to a type brings its default again (not copied by Copy).
    std::map<CString, CString, TypeNameLess> m_typeDefaults;
    IdlStubs::IReposBusObjSpecAttr_ptr m_pAttr = nullptr; // one reference, owned
    CRZObj* m_pParentDef = nullptr;                       // not owned
};

class SRVLINK2_EXPORT CBODefVerb : public CRZObj {
    DECLARE_DYNAMIC(CBODefVerb)
public:
    CBODefVerb();
    CBODefVerb(CString name, CString appInfo);
    // From a server verb; the reference is kept when keep is not 0.
    CBODefVerb(IdlStubs::IReposBusObjSpecVerb_ptr verb, int keep);
    ~CBODefVerb() override;

    int Refresh(int force) override;
    int Save() override;

    void SetName(CString name) { CRZObj::name(name); }
    void SetAppInfo(const char* info);
    void SetScenario(const char* scenario);
    void SetSubscribtion(int subscribes);
    CString GetAppInfo() const { return m_strAppInfo; }
    CString GetScenario() const { return m_strScenario; }
    int IsSubscribesEvents() const { return m_bSubscribes; }
    // Replaces the server verb (takes over the reference given).
    void AttachIVerb(IdlStubs::IReposBusObjSpecVerb_ptr verb);
    IdlStubs::IReposBusObjSpecVerb_ptr GetServerVerb() const { return m_pVerb; }

    // Copies name, application information, subscription, scenario and
    // state, and takes a further reference of from's server verb.
    void Copy(CBODefVerb* from);
    // Writes subscription, application information and scenario into verb.
    void InternalUpdate(IdlStubs::IReposBusObjSpecVerb_ptr verb);
    // Writes from's values into this verb's server verb.
    void InternalUpdate(CBODefVerb* from);

private:
    CString m_strAppInfo;
    int m_bSubscribes = 0;
    CString m_strScenario;
    IdlStubs::IReposBusObjSpecVerb_ptr m_pVerb = nullptr; // one reference, owned
};

using CBODefAttrArray = CArray<CBODefAttr*, CBODefAttr*>;
using CBODefVerbArray = CArray<CBODefVerb*, CBODefVerb*>;

class SRVLINK2_EXPORT CRZBusObjDef : public CRZObj {
    DECLARE_DYNAMIC(CRZBusObjDef)
public:
    // State exactly dwState (no 0x80), version "3.0.0".
    CRZBusObjDef(const char* pszName, CRZServer* pServer, int state);
    ~CRZBusObjDef() override;

#if SUITE_EARLIER_GENERATION
    // Writes the definition to the server: creates its spec when it has
    // none there, then its application information, attributes, verbs and
    // properties; 1 only when every part was written.
    int Save() override;
#else
    int Save() override
    {
        return 1;
    }
#endif
    int IsBODef() override
    {
        return 1;
    }
    virtual void ShowDependencies() {}
    // A new attribute read from attr (not kept, not added anywhere).
    virtual CBODefAttr* CreateAttribute(const CString& name, CRZObj* parent, IdlStubs::IReposBusObjSpecAttr_ptr attr);

    // Deletes every attribute, verb and property.
    void CleanBusObjDef();
    // The working attributes / verbs, loaded first when bound or loaded.
    CBODefAttrArray* GetAttrs(int force);
    CBODefVerbArray* GetVerbs(int force);
    int HasAttrs() const
    {
        return m_bAttrsLoaded;
    }
    int HasVerbs() const
    {
        return m_bVerbsLoaded;
    }
    // Marks the arrays as loaded (a definition made by the data manager).
    void SetAttrsLoaded(int loaded)
    {
        m_bAttrsLoaded = loaded;
    }
    void SetVerbsLoaded(int loaded)
    {
        m_bVerbsLoaded = loaded;
    }
    // The as-loaded attribute / verb of that name (exact), else null.
    CBODefAttr* GetAttribute(const char* pszName);
    CBODefVerb* GetVerb(CString name);
    // Appends a verb (no check for an existing one of that name).
    CBODefVerb* AddVerb(CString name, CString appInfo);
    // Create, Retrieve, Update, Delete.
    void SetDefaultVerbs();
#if !SUITE_EARLIER_GENERATION
    // Moves "ObjectEventId" to the end, renumbering the positions.
    void SortObjectEventId();
    bool HasChildOfType(const char* pszType);
#endif
    void CloseAllAttrs();
    void ClearCache();
    void ClearAsIfNew();
#if !SUITE_EARLIER_GENERATION
    bool IsPlaceHolder();
#endif
    void RevertAttrs();
    void Copy(CRZBusObjDef* from);
    void SetName(CString name)
    {
        CRZObj::name(name);
    }
    CString GetAppInfo() const
    {
        return m_strAppInfo;
    }
    void SetAppInfo(CString info)
    {
        m_strAppInfo = info;
    }
#if !SUITE_EARLIER_GENERATION
    IdlStubs::IReposBusObjSpec_ptr GetOrbPtr() const
    {
        return m_pSpec;
    }
    // Takes over one reference (the previous one is released).
    void SetOrbPtr(IdlStubs::IReposBusObjSpec_ptr spec);
#endif

    // The as-loaded baselines (for the write-back and the data manager).
    CBODefAttrArray* GetLoadedAttrs()
    {
        return &m_aLoadedAttrs;
    }
    CBODefVerbArray* GetLoadedVerbs()
    {
        return &m_aLoadedVerbs;
    }

    // Storage: loading from the console and writing back to the server.
    int RefreshAttrs(int force);
    int RefreshVerbs(int force);
    int UpdateBOAttributes();
    int UpdateBOVerbs();
    // The definition's server-side properties: its flow trace level, read
    // once as the property "flowTraceLevel" (value: the level in decimal)
    // and written back from each property's value. 0 without a server, or
    // when the server refused a level.
    int RefreshProperties();
    int UpdateProperties();
    CArray<CRZProperty*, CRZProperty*>* GetProperties()
    {
        return &m_aProperties;
    }
    void DeleteAttribute(CString type);
    // Renames the definition in its project's cache; the second argument
    // is not used; pos is the old name's place in the project's name list.
    void RenameAndReplace(CString newName, CString unused, POSITION pos);

    // Keeps a copy of the properties the discovery agent gave for the
    // message-broker variant (replacing the last one); true when there was none.
    bool SetTornixProperties(const AgentPropArray& props);
    const AgentPropArray* GetTornixProperties() const
    {
        return m_pTornixProps;
    }
    // Whether a schema export writes the message broker's files beside it.
    void SetTornixFlag(bool bSet)
    {
        m_bTornixFlag = bSet;
    }
    bool GetTornixFlag() const
    {
        return m_bTornixFlag;
    }

    // Uses between definitions: a definition uses another when one of its
    // attributes that is not of a simple type has the other's name as its
    // type. Definitions are looked up in the data manager of this
    // definition's project; the arrays hold CRZBusObjDef* (not owned).

    // Appends this definition and then, depth first, every definition it
    // uses directly or indirectly, each once; without includeSelf this
    // definition is taken out again. Callers pass an empty array.
    void GetDependentBos(CPointerArray& out, bool includeSelf);
#if !SUITE_EARLIER_GENERATION
    // Appends what the working attributes use directly (once per attribute;
    // a type the project lacks is made there as a new definition).
    void GetImmediateDependentBOs(CPointerArray& out);
    // Appends the project's definitions whose closure holds this one.
    void GetSuperDependentBos(CPointerArray& out, bool includeSelf);
    // This definition's closure (itself included), the modified ones only.
    void GetModifiedDependentBOs(CPointerArray& out);
    // Whether this definition, or one reached through open attributes, is
    // modified.
    bool HasModifiedOpenDependentBOs();
    // Appends the modified definitions reached through open attributes.
    void GetModifiedOpenDependentBOs(CPointerArray& out);
#endif
    // The project's definition with the largest closure (the earlier one
    // on a tie); null for a project without definitions.
#if SUITE_EARLIER_GENERATION
    static CRZBusObjDef* GetBoWithMostChildren();
#else
    static CRZBusObjDef* GetBoWithMostChildren(CString project);
#endif

    int m_nSortColumn = 1;
    int m_bSortDescending = 0;

protected:
    int get_orb_ptr() override;

private:
    // The walks of the dependency queries (visited: the definitions met).
    void WalkDependents(CPointerArray& visited);
#if !SUITE_EARLIER_GENERATION
    bool WalkModifiedOpen(CPointerArray& visited, CPointerArray* pOut);
#endif

    CBODefAttrArray m_aLoadedAttrs;
    CBODefVerbArray m_aLoadedVerbs;
    IdlStubs::IReposBusObjSpec_ptr m_pSpec = nullptr; // one reference, owned
    CBODefAttrArray m_aAttrs;
    CBODefVerbArray m_aVerbs;
    AgentPropArray* m_pTornixProps = nullptr; // owned, with its properties
    bool m_bTornixFlag = false;
    int m_bVerbsLoaded = 0;
    int m_bAttrsLoaded = 0;
    CString m_strAppInfo;
    CArray<CRZProperty*, CRZProperty*> m_aProperties;
    int m_bPropertiesLoaded = 0;
};

class SRVLINK2_EXPORT CRZDelimiter : public CObject {
    DECLARE_DYNAMIC(CRZDelimiter)
public:
    CRZDelimiter() = default;
    CRZDelimiter(const CString& text, int position) : m_strCharacter(text), m_nPosition(position) {}
    CString GetCharacter() const { return m_strCharacter; }
    void SetCharacter(const CString& text) { m_strCharacter = text; }
    int GetPosition() const { return m_nPosition; }
    void SetPosition(int position) { m_nPosition = position; }

private:
    CString m_strCharacter;
    int m_nPosition = 0;
};

// An attribute described by definition name, version, attribute name and
// type, with the delimiters it owns.
class SRVLINK2_EXPORT CRZBusObjAttr : public CObject {
    DECLARE_DYNAMIC(CRZBusObjAttr)
public:
    CRZBusObjAttr();
    ~CRZBusObjAttr() override;
    CRZBusObjAttr(const CRZBusObjAttr&) = delete;
    CRZBusObjAttr& operator=(const CRZBusObjAttr&) = delete;

    void SetBODefName(const CString& s) { m_strBODefName = s; }
    void SetBODefVer(const CString& s) { m_strBODefVer = s; }
    void SetAttrName(const CString& s) { m_strAttrName = s; }
    void SetBOName(const CString& s) { m_strBOName = s; }
    // Stored in upper case.
    void SetType(const CString& s);
    CString GetBOName() const { return m_strBOName; }
    CString GetBODefName() const { return m_strBODefName; }
    CString GetBODefVer() const { return m_strBODefVer; }
    CString GetAttrName() const { return m_strAttrName; }
    CString GetType() const { return m_strType; }
    // Takes over the delimiters of the list (CRZDelimiter*).
    void SetDelimiters(const CObList* pList);
    // Appends its own delimiters to the list (they stay owned here).
    void GetDelimiters(CObList* pList) const;

private:
    CString m_strBOName;
    CString m_strBODefName;
    CString m_strBODefVer;
    CString m_strAttrName;
    CString m_strType;
    CObList m_lstDelimiters;
};

} // namespace srvlink2
