// CRZBORef: one port (business object reference) of a collaboration
// template or of a collaboration. It mirrors the server's
// IReposBusObjReference: the attributes are read once and cached, the
// caller changes them in memory, and Save writes everything back, with the
// port's verbs (each routed to a scenario) and its associated maps.
#pragma once

#include <srvlink2/cbodefverb.h>
#include <srvlink2/crzobj.h>
#include <srvlink2/objref.h>
#include <srvlink2/srvlink2_export.h>

#include <afx/carray.h>
#include <afx/clist.h>
#include <afx/cmap.h>
#include <afx/cmapstringtostring.h>
#include <afx/cstring.h>

#include <IdlStubsFwd.hh>

namespace srvlink2 {

class NameType;

// Bit of a port that has not been loaded from its server object yet.
inline constexpr unsigned long RZ_STATE_NOT_LOADED = 0x80;

// The port's verbs by name; the port owns them.
using CBODefVerbMap = CMap<CString, const char*, CBODefVerb*, CBODefVerb*>;
// The port's associated map records; the port owns them.
using MapsAssociatedPtrArray = CArray<IdlStubs::MapsAssociated*, IdlStubs::MapsAssociated*>;

class SRVLINK2_EXPORT CRZBORef : public CRZObj {
    DECLARE_DYNAMIC(CRZBORef)
public:
    enum Binding { BINDING_UNKNOWN = 0, BINDING_OTHER = 1, BINDING_ACCESS_INBOUND = 2 };

    // The port of an existing server reference (taken over, not
    // duplicated): state "not loaded" alone. The port's server is that of
    // pOwner.
    CRZBORef(const char* pszName, CRZObj* pOwner, IdlStubs::IReposBusObjReference_ptr pRef);
    // A port without a server reference: new and not loaded.
    CRZBORef(const char* pszName, CRZObj* pOwner);
    ~CRZBORef() override;

    // While connected: lets go of the held reference and takes pRef over.
    void attach_remote_object(IdlStubs::IReposBusObjReference_ptr pRef);
    // While connected: releases the held reference.
    void detach_remote_object();
    int is_remote_object_attached() const;

    // Attributes.
    CString GetBOType(); // refreshes (force 1) first when the type is empty
    void SetBOType(const char* pszType);
    CString GetConnectorName() const { return m_strConnector; }
    int IsRequired() const { return m_bRequired; }
    int IsConfigured() const { return m_bConfigured; }
    // Binds the port to a connector (null: as ClearConnector); state exactly
    // modified.
    void AttachConnector(const char* pszConnector);
    void ClearConnector();
    void SetRequired(int bRequired);
    void SetConfigured(int bConfigured); // sets required to the same value
    CString GetBindingRule(int unused = 0) const;
    CString GetRemotePortName(int unused = 0) const;
    void SetRemotePortName(const char* pszPort);
    Binding GetBindingType();
    void SetBindingType(Binding type);
    int SetBindingRule(const char* pszRule);
    // "(Port)" when not configured, else "Connector - Port" (the part of the
    // port name after its last "/").
    CString get_display_name();

    // Verbs.
    CBODefVerbMap& GetVerbs(int force);
    void RefreshVerbs(int force);
    void ClearVerbs();
    // Routes the verb to the scenario and subscribes it (added when missing).
    void SetVerb(const char* pszVerb, const char* pszScenario);
    // Marks the verb for deletion by the next Save.
    void RemoveVerb(const char* pszVerb);
    // Read from the server, not the cache: verb name to scenario name for
    // every verb routed to a scenario.
    void get_subscribed_verbs(CMapStringToString& out);
    // Creates the verb on the server at once, subscribed and routed to the
    // scenario; the cached verbs are not touched.
    void add_subscribed_verbs(const char* pszVerb, const char* pszScenario);

    // Maps.
    MapsAssociatedPtrArray& GetMaps() { return m_maps; }
    // Appends {a, b, port name, d, c, e}; only while connected with a
    // server reference.
    void AddMap(const char* a, int b, const char* c, int d, int e);
    void DeleteAssociatedMaps();
    // 1 when a record has direction kind: out.name is its map name when
    // there is exactly one, empty when there are several.
    int AreThereExternalMaps(NameType& out, long kind);
    // Appends a new NameType (map name) per record of direction kind; the
    // list's owner owns them. 0 for a null list or a port without records.
    int GetExternalMaps(CList<NameType*, NameType*>* pOut, long kind);

    int Refresh(int force) override;
    int Save() override;
    // Copies another port's binding and subscribed verbs into this port's
    // server object.
    int copy(CRZBORef& other);

protected:
    int LoadMaps();
    int SaveMaps();
    void DeleteMaps();

private:
    bool ReadAttributes();
    bool WriteAttributes();
    bool SaveVerbs();

    ObjRef<IdlStubs::IReposBusObjReference_ptr> m_pRef;
    MapsAssociatedPtrArray m_maps;
    CString m_strBOType;
    CBODefVerbMap m_verbs;
    CString m_strConnector;
    int m_bRequired = 0;
    int m_bConfigured = 0;
    CString m_strBindingRule;
    Binding m_eBindingType = BINDING_UNKNOWN;
    CString m_strRemotePort;
    INT_PTR m_nStoredMaps = 0; // the first records of m_maps, which the server holds
};

} // namespace srvlink2
