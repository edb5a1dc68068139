// The discovery agent client: connects to one discovery agent over RZmi,
// reads and writes its configuration properties, browses its object tree,
// asks it to generate definitions or content and fetches the content. The
// agent's calls back into the tool go to the listener (CRZPXKListener) that
// Init starts. Every operation blocks until the agent has answered.
#pragma once

#include <srvlink2/agentproperty.h>
#include <srvlink2/crzpxklistener.h>
#include <srvlink2/srvlink2_export.h>

#include <rzmi/clientframework.h>
#include <rzmi/xmlserver.h>

#include <afx/carray.h>
#include <afx/cdwordarray.h>
#include <afx/cstring.h>
#include <afx/cstringarray.h>

#include <memory>

class CFrameWork;
class CXmlMethod;

namespace srvlink2 {

// Result codes of the client's operations besides 0 and the connection's own codes.
inline constexpr unsigned PXK_REMOTE_ERROR = 0x0FFFFFFF;   // the agent answered with an error
inline constexpr unsigned PXK_BAD_PROPERTIES = 0x0FFFFFFE; // the properties document does not parse

class SRVLINK2_EXPORT CRZPXKAgentMetaData {
public:
    virtual ~CRZPXKAgentMetaData() = default;
    // The protocol of the first supported content of that type; 0 when none.
    unsigned GetContentProtocol(_ContentType type) const;

    CString m_strAgentVersion;
    CString m_strVersion;
    bool m_bSearchable = false;
    CString m_strSearchPatternDesc;
    CDWordArray m_supportedContent; // (type << 16) | protocol
};

class SRVLINK2_EXPORT CRZPXKAgent {
public:
    // Takes over the agent's address.
    explicit CRZPXKAgent(const CXmlServer* pServer);
    CRZPXKAgent(const CRZPXKAgent&) = delete;
    CRZPXKAgent& operator=(const CRZPXKAgent&) = delete;
    // Stops the listener server, then deletes it, the listener and the address.
    ~CRZPXKAgent();

    // Connects, asks the agent's version and announces the listener. (The
    // current generation first finds an agent again whose address asks for
    // it; the earlier one connects to the address as it is.)
    unsigned Init();
    unsigned GetAgentProperties(int bRefresh, AgentPropArray*& pProps);
    unsigned SetAgentProperties();
    // The top-level nodes the agent lists below path (the caller deletes the
    // nodes); empty when the agent's tree does not parse. Remote errors and
    // the connection's failure codes are thrown.
    CArray<TreeNode*, TreeNode*>* GetBOTree(CString& path, CString& filter, int level, int bRefresh);
    void CleanupNodes();
    unsigned GenerateSpecs(CArray<CString, CString>& names);
    // Asks for content of the chosen items; binary files named here become
    // files the agent may fetch through the listener.
    unsigned RequestContent(_ContentType type, const CStringArray& items);
    // The earlier generation also leaves a copy of what it received in the
    // file "teo1.txt" of the current folder, private to the user, when the
    // debug setting "KeepContentCopy" asks for it.
    unsigned GetContent(_ContentType type, long index, CString& name, unsigned char*& pBytes, unsigned& nLength);
    unsigned Terminate();
    unsigned Disconnect();
    // Removes the expected content of that type; true when none is left.
    bool CompleteOnAddContent(_ContentType type);
    bool ContentIsExpected(_ContentType) const { return true; }
    CString GetLastErrorMessage() const { return m_strLastError; }

#if !SUITE_EARLIER_GENERATION
    // The agent factories registered with the Naming Service (kind
    // "IAgentFactory"), in its order, without the "OAD" entries; empty when
    // none is registered or the service cannot be reached. The caller
    // deletes the array.
    static CArray<CString, CString>* GetAgentNames();
#endif

    int ParsePropData(const char* xml);
    int ParseTreeData(const char* xml);

    const CXmlServer* GetAgentAddress() const
    {
        return m_pServer;
    }
    // The connection to the agent (its shutdown delegate, whether it is up).
    CClientFrameWork& GetConnection()
    {
        return m_client;
    }
    const CDWordArray& GetExpectedContent() const
    {
        return m_expectedContent;
    }

    bool m_bNoRestart = false;
    CRZPXKListener* m_pListener = nullptr;
    CRZPXKAgentMetaData m_metaData;

protected:
    void InitializeListener();
    void PopulateAgentMetaData();

private:
    CXmlResponse CallAgent(const CXmlMethod& method);
    template <class Body> unsigned Guarded(Body body);

    AgentPropArray m_props; // owned
    CArray<TreeNode*, TreeNode*> m_nodes;
    CDWordArray m_expectedContent;
    CClientFrameWork m_client;
    CString m_strLastError;
    std::unique_ptr<CFrameWork> m_pListenerServer;
    int m_bPropsLoaded = 0;
    CXmlServer* m_pServer = nullptr;
    CPXKAgentDOM m_propDoc;
    CPXKTreeDOM m_treeDoc;
    DOM_Element m_propRoot = nullptr;
    DOM_Element m_treeRoot = nullptr;
};

} // namespace srvlink2
