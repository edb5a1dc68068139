// CRZScenario, one scenario of a collaboration template on the server (its
// version, description, content, declaration block and diagram tree), and
// CRZDiagram, one diagram of that tree: the scenario's main diagram and,
// below it, one sub-diagram per composite node. A diagram adds nodes and
// links to the server's model of the scenario, stores the calling tool's
// drawing as an opaque client-data block, and hands out unique ids from a
// counter that the main diagram keeps in the header of its client data.
#pragma once

#include <srvlink2/crzobj.h>
#include <srvlink2/objref.h>
#include <srvlink2/srvlink2_export.h>

#include <afx/carray.h>
#include <afx/cstring.h>

#include <IdlStubsFwd.hh>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace srvlink2 {

class CRZDiagram;
class CRZTemplate;

// The header kept in the main diagram's client data: bytes 0-3 the
// unique-id counter (signed 32-bit, little-endian), the rest reserved and
// written back as read.
struct SRVLINK2_EXPORT _tClientHeader {
    static constexpr size_t kSize = 128;
    unsigned char bytes[kSize] = {};

    int32_t Counter() const;
    void SetCounter(int32_t value);
};

// The main diagram's client-data block: the text, the header length, the
// header, then the tool's bytes.
inline constexpr char kClientDataText[] = "CLIENT DATA, VERSION:000.002.100"; // 32 bytes, no terminator
inline constexpr size_t kClientDataTextSize = 32;
inline constexpr size_t kClientDataCompared = 20; // "CLIENT DATA, VERSION"
inline constexpr size_t kClientDataPrefixSize = kClientDataTextSize + 4 + _tClientHeader::kSize; // 164
// The counter of a scenario never starts below this.
inline constexpr long kFirstUniqIDFloor = 32700;

using CRZDiagramArray = CArray<CRZDiagram*, CRZDiagram*>;

class SRVLINK2_EXPORT CRZScenario : public CRZObj {
    DECLARE_DYNAMIC(CRZScenario)
public:
    // The scenario pScenario (taken over, not duplicated) of pParent; builds
    // the diagram tree. bNew: a scenario just added, whose main diagram has
    // no counterpart in the model yet.
    CRZScenario(const char* pszName, CRZTemplate* pParent, IdlStubs::IReposScenario_ptr pScenario, bool bNew);
    ~CRZScenario() override;

    CRZDiagram* GetDiagram() const { return m_pMainDiagram.get(); }
    // The first diagram of that name, parents before children; null when none.
    CRZDiagram* GetDiagram(const char* pszName) const;
    CRZTemplate* GetTemplate() const { return m_pTemplate; }

    // The scenario's texts; empty when not connected or after a failure.
    CString Iversion();
    CString Idescription();
    CString Icontent();
    // 0 when not connected or without a server scenario, else 1.
    int Iversion(const char* pszVersion);
    int Idescription(const char* pszDescription);
    int Icontent(const char* pszContent);

    // The declaration block, cached; read from the model when forced or
    // not cached.
    CString GetDefinitions(bool bForce);
    bool SetDefinitions(const char* pszDefinitions);

    // Copies another scenario's description, content and model into this
    // one: 0 when not connected or without a server scenario, else 1.
    int copy(CRZScenario& other);

    IdlStubs::IModelScenario_ptr GetModelScenario() const { return m_pModel.in(); }

private:
    void PopulateDiagrams(bool bNew);
    // The server scenario, fetched from the template when none is held.
    bool EnsureServerScenario();
    // The model scenario, fetched when none is held; false after a report.
    bool EnsureModelScenario();
    void cleanup();

    ObjRef<IdlStubs::IReposScenario_ptr> m_pScenario;
    ObjRef<IdlStubs::IModelScenario_ptr> m_pModel;
    std::unique_ptr<CRZDiagram> m_pMainDiagram;
    CString m_strDefinitions;
    CRZTemplate* m_pTemplate = nullptr;
};

class SRVLINK2_EXPORT CRZDiagram : public CRZObj {
    DECLARE_DYNAMIC(CRZDiagram)
public:
    // Node kinds that own a sub-diagram.
    static constexpr long kCompositeKindFirst = 9;
    static constexpr long kCompositeKindSecond = 10;
    // What GetUniqID answers when the counter cannot go further.
    static constexpr long kNoUniqID = 0;

    // A diagram of pScenario's model; the path is the parent path, ":" and
    // the name. Unless client-only it reads its sub-diagrams from the model;
    // the main diagram (UID -1) loads the unique-id counter.
    CRZDiagram(const char* pszName, const char* pszParentPath, long uid, long parentUid, CRZTemplate* pTemplate,
               CRZScenario* pScenario, CRZDiagram* pParent, IdlStubs::IModelScenario_ptr pModel, bool bClientOnly);
    ~CRZDiagram() override;

    CString GetPath() const { return m_strPath; }
    void SetPath(const char* pszPath) { m_strPath = pszPath ? pszPath : ""; }
    CString GetLabel() const { return m_strLabel; }
    void SetLabel(const char* pszLabel) { m_strLabel = pszLabel ? pszLabel : ""; }
    long GetUID() const { return m_uid; }
    long GetParentUID() const { return m_parentUid; }
    bool IsMainDiagram() const { return m_uid == -1; }
    bool IsRemoved() const { return m_bRemoved; }
    void SetRemoved(bool bRemoved) { m_bRemoved = bRemoved; }
    bool IsClientOnly() const { return m_bClientOnly; }
    void SetClientOnly(bool bClientOnly) { m_bClientOnly = bClientOnly; }
    CRZDiagramArray& GetSubdiagrams() { return m_subdiagrams; }
    int GetSubdiagramCount() const { return static_cast<int>(m_subdiagrams.GetSize()); }
    CRZScenario* GetScenario() const { return m_pScenario; }
    CString GetScenarioName() const;
    CRZDiagram* GetParentDiagram() const { return m_pParent; }
    // The path after its first "::", with ":" replaced by ".".
    CString GetXMLPath() const;

    // Model operations: true on success, false after a reported failure.
    bool ClearDiagram();
    bool AddNode(long kind, long nodeUid);
    bool AddLink(long kind, long linkUid, long firstNodeUid, long secondNodeUid);
    bool SetNodeLabelDesc(long nodeUid, const char* pszLabel, const char* pszDescription);
    bool SetLinkLabelDesc(long linkUid, const char* pszLabel, const char* pszDescription);
    bool SetNodeAction(long nodeUid, const char* pszCode);
    bool SetNodeIterator(long nodeUid, const char* pszVariable, const char* pszBusObj, int type);
    bool SetNodeServiceCall(long nodeUid, const char* pszRegName, const char* pszRegVerb, const char* pszCompName,
                            const char* pszCompVerb, const char* pszRegRefName, const char* pszCompRefName);
    bool SetLinkTransition(long linkUid, bool bGuard, const char* pszText);

    // Sub-diagrams (no server call).
    CRZDiagram* AddRZSubdiagram(long uid, const char* pszName);
    void RemoveRZSubdiagram(long uid, bool unused = false);

    // Client data. ClientDataExists lets server exceptions through.
    bool ClientDataExists();
    // The tool's bytes in a new buffer (*ppData, freed by the caller with
    // delete[]); their count, 0 (and no buffer) when there are none.
    int GetClientData(unsigned char** ppData);
    bool SetClientData(const unsigned char* pData, int count);

    // The scenario's unique-id counter (kept by the main diagram).
    long GetUniqID();
    long PeekUniqID() const;
    void SetUniqID(long value);

    // Stores the template on the server.
    bool SaveServerData();

    const _tClientHeader& GetClientHeader() const { return m_header; }

private:
    void PopulateDiagrams();
    CRZDiagram* MainDiagram();
    const CRZDiagram* MainDiagram() const;
    CRZDiagram* FindSubdiagram(long uid) const;
    // Reads the stored block into the header and out (the tool's bytes).
    bool ReadClientData(std::unique_ptr<unsigned char[]>& out, size_t& count);
    bool StoreClientData(const unsigned char* pData, size_t count);

    CRZTemplate* m_pTemplate = nullptr;
    CRZScenario* m_pScenario = nullptr;
    CRZDiagram* m_pParent = nullptr;
    IdlStubs::IModelScenario_ptr m_pModel = nullptr; // not owned
    long m_parentUid = -1;
    long m_uid = -1;
    CString m_strLabel;
    CString m_strPath;
    CRZDiagramArray m_subdiagrams;
    bool m_bClientOnly = false;
    bool m_bRemoved = false;
    _tClientHeader m_header;
};

} // namespace srvlink2
