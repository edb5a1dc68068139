// The discovery agent client: the remote calls on the agent's core object,
// the properties and tree documents it answers with, and the listener it announces.
#include <srvlink2/crzpxkagent.h>

#include <srvlink2/srvlink2.h>

#include "crzserver_p.h"
#include "discovery_p.h"
#include "srvlinkres.h"

#include <utils/textconv.h>

#include <idlorb/naming.h>
#include <rzmi/discoveryservice.h>
#include <rzmi/framework.h>
#include <rzmi/rzmidxaexception.h>
#include <rzmi/xmlcall.h>

#include <afx/cmapstringtoptr.h>
#include <afx/cuintarray.h>
#include <win/fileapi.h>

#include <xercesc/dom/DOM.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace srvlink2 {

using namespace discovery;

namespace {

// The object name that goes with every call to the agent; CRZPXKListener registers under the same
// name for calls in the other direction.
constexpr const char kTarget[] = "core";
constexpr const char kStringClass[] = "java.lang.String";
constexpr UINT kListenerFirstPort = 0xC0DE;
constexpr UINT kListenerOption = 20;
constexpr UINT kListenerCallers = 1;

CXmlParameter StringParameter(const char* name, const char* value, BOOL bAsCData = FALSE)
{
    CXmlObject object(kStringClass);
    object.SetElementValue(value, bAsCData);
    return CXmlParameter(name, object);
}

CXmlParameter PrimitiveParameter(const char* name, int type, const char* value)
{
    return CXmlParameter(name, CXmlPrimitive(type, value));
}

// Wraps the enum number as an object whose constructor takes one integer: parameter, object,
// constructor, parameter, primitive. The listener's ContentTypeOf walks the same nesting to read a
// type back.
CXmlParameter ContentTypeParameter(_ContentType type)
{
    CXmlMethod ctor("constructor");
    ctor.AddParameter(PrimitiveParameter("_vis_value", PT_INT, CXmlPrimitive::ValueOf(static_cast<long>(type))));
    CXmlObject object("com.orrisant.YLM.ContentType");
    object.SetConstructor(ctor);
    return CXmlParameter("contentType", object);
}

// The text of the reply value's first child element.
CString ReplyText(const CXmlResponse& response)
{
    // A reply without a value gives an empty text, so callers cannot tell it from a value that is
    // empty.
    const CXmlParameter* value = response.GetValue();
    if (value == nullptr)
        return CString();
    return CXmlElement(value->GetFirstElementChild(), value->GetDocument()).GetElementValue();
}

#if SUITE_EARLIER_GENERATION
// A debug copy of received content: the decoded bytes as text (up to their
// first zero byte), then the encoded text as it came, in "teo1.txt" of the
// current folder. The file is the user's own (mode 0600); a name that is a
// link, or anything but a regular file of this user, is left alone, and a
// file that cannot be written costs the request nothing.
void KeepContentCopy(const unsigned char* pBytes, unsigned nLength, const CString& strEncoded)
{
    // There is no O_TRUNC here: the file must not be emptied until the checks on the open
    // descriptor have passed. O_NONBLOCK keeps the open from hanging on a named pipe that has no
    // reader.
    const int fd = ::open("teo1.txt", O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    // Checks the opened descriptor, not the name, so the answer holds for the very file written
    // to. The mode given to open applies only to a file it creates; fchmod brings an existing one
    // to 0600 as well.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || ::fchmod(fd, 0600) != 0 ||
        ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return;
    }
    std::string text;
    // The decoded bytes need not end in a zero, so the length bounds the search for one.
    if (pBytes != nullptr)
        text.assign(reinterpret_cast<const char*>(pBytes), ::strnlen(reinterpret_cast<const char*>(pBytes), nLength));
    text += strEncoded.GetString();
    // write may take only part of the text, so the loop continues from what was accepted. An error
    // ends it and leaves a shorter copy.
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
}
#endif

// The address the listener announces: the one it listens on, or this
// machine's when it listens on every interface.
CString AnnouncedAddress(const CFrameWork& server)
{
    const CString bound = server.GetBindAddress();
    if (bound == "0.0.0.0" || bound.IsEmpty())
        return CFrameWork::GetHost();
    return bound;
}

} // namespace

// Each entry packs the content type in the upper 16 bits and the protocol in the lower 16: type 2
// with protocol 3 is 0x00020003. The first entry of the type wins. A result of 0 means either an
// unlisted type or a listed one whose protocol is 0.
unsigned CRZPXKAgentMetaData::GetContentProtocol(_ContentType type) const
{
    for (INT_PTR i = 0; i < m_supportedContent.GetSize(); ++i)
        if ((m_supportedContent[i] >> 16) == static_cast<DWORD>(type))
            return m_supportedContent[i] & 0xFFFF;
    return 0;
}

// Takes over the server description despite the const: the destructor deletes it and Init may
// replace it. The caller must pass an object made with new and not delete it afterwards.
CRZPXKAgent::CRZPXKAgent(const CXmlServer* pServer) : m_pServer(const_cast<CXmlServer*>(pServer))
{
    m_props.m_bOwner = true;
}

// The server goes before the listener, because its connection threads call into the listener
// through a plain pointer.
CRZPXKAgent::~CRZPXKAgent()
{
    if (m_pListenerServer) {
        m_pListenerServer->Terminate();
        m_pListenerServer.reset(); // waits for the connection threads that use the listener
    }
    delete m_pListener;
    delete m_pServer;
}

// Runs a remote step and turns its exceptions into the returned status. A remote exception leaves
// its text in m_strLastError and gives PXK_REMOTE_ERROR; a thrown unsigned long becomes the status
// itself. Other exception types pass through. Success does not clear m_strLastError, so read it
// only after PXK_REMOTE_ERROR.
template <class Body> unsigned CRZPXKAgent::Guarded(Body body)
{
    try {
        return body();
    } catch (const CRZmiDXAException& e) {
        m_strLastError = e.m_strDescription;
        return PXK_REMOTE_ERROR;
    } catch (unsigned long code) {
        return static_cast<unsigned>(code);
    }
}

// All calls to the agent go out here over the one m_client, which Init connects; Init therefore
// has to come before the other remote methods.
CXmlResponse CRZPXKAgent::CallAgent(const CXmlMethod& method)
{
    return m_client.Call(CXmlCall(method, kTarget));
}

// Connects, reads the version, and then starts the listener and tells the agent where it is. The
// listener and its server are made only once, so a repeated Init keeps them, together with the
// files already allowed, but runs InitializeListener again.
unsigned CRZPXKAgent::Init()
{
    return Guarded([&]() -> unsigned {
        m_client.Connect(m_pServer->m_pszHost, m_pServer->m_nPort);
#if !SUITE_EARLIER_GENERATION
        if (SrvlinkLoadString(IDS_AGENT_FIND_AGAIN)
                .Compare(m_pServer->m_pszCoreObjectName ? m_pServer->m_pszCoreObjectName : "") == 0) {
            // Find the agent again on its own host and port.
            CStringArray hosts;
            hosts.Add(m_pServer->m_pszHost);
            CUIntArray ports;
            ports.Add(m_pServer->m_nPort);
            CDiscoveryService discovery;
            std::unique_ptr<CMapStringToPtr> found(
                discovery.Discover(hosts, ports, m_pServer->m_pszCoreObjectType, nullptr, nullptr));
            CXmlServer* first = nullptr;
            CString key;
            void* value = nullptr;
            // The map stores untyped pointers, so deleting it frees none of the descriptions. The
            // loop keeps the first one met and deletes the rest.
            for (POSITION pos = found ? found->GetStartPosition() : nullptr; pos != nullptr;) {
                found->GetNextAssoc(pos, key, value);
                if (first == nullptr)
                    first = static_cast<CXmlServer*>(value);
                else
                    delete static_cast<CXmlServer*>(value);
            }
            // When discovery finds nothing, the present description stays in use.
            if (first != nullptr) {
                delete m_pServer;
                m_pServer = first;
            }
        }
#endif
        m_metaData.m_strVersion = ReplyText(CallAgent(CXmlMethod("getVersion")));
        if (m_pListener == nullptr)
            m_pListener = new CRZPXKListener(nullptr);
        if (!m_pListenerServer) {
            m_pListenerServer =
                std::make_unique<CFrameWork>(m_pListener, kListenerFirstPort, kListenerOption, kListenerCallers);
            // The listener faces the agent: loopback unless a setting names another address.
            const CString address = SettingText("ListenerAddress");
            m_pListenerServer->SetBindAddress(address.IsEmpty() ? "127.0.0.1" : address.GetString());
        }
        InitializeListener();
        return 0;
    });
}

void CRZPXKAgent::InitializeListener()
{
    // The same id starts the server and is announced as "dedicatedclientid", so both sides must
    // get this one value.
    const CString id = CFrameWork::NextSequence();
    // The server has to run before it is announced: the agent may call back at once, and the port
    // sent below is the one the server reports after starting.
    if (!m_pListenerServer->RunServer(id))
        throw RZMI_ERR_CONNECT;
    CXmlMethod method("setRemoteDesigner");
    method.AddParameter(StringParameter("host", AnnouncedAddress(*m_pListenerServer)))
        .AddParameter(PrimitiveParameter("port", PT_INT, CXmlPrimitive::ValueOf(m_pListenerServer->GetPort())))
        .AddParameter(StringParameter("dedicatedclientid", id));
    CallAgent(method);
}

// Hands out a pointer to the member array, so the caller may edit the properties but must not
// delete the array. Without bRefresh, a loaded array is returned with no remote call. A refresh
// deletes the old properties, so pointers to single ones end there. On failure pProps is not set.
unsigned CRZPXKAgent::GetAgentProperties(int bRefresh, AgentPropArray*& pProps)
{
    if (!bRefresh && m_bPropsLoaded) {
        pProps = &m_props;
        return 0;
    }
    return Guarded([&]() -> unsigned {
        // The text is parsed before the old properties are deleted, so a reply that does not parse
        // leaves the earlier array and document in place, still matching each other.
        const CString text = ReplyText(CallAgent(CXmlMethod("getAgentProperties")));
        // The earlier generation parses the text as it came.
#if SUITE_EARLIER_GENERATION
        if (!ParsePropData(text))
#else
        if (!ParsePropData(NativeToUTF8(text)))
#endif
            return PXK_BAD_PROPERTIES;
        // A new reading replaces the properties of the last one.
        m_props.DeleteRecursive();
        // A document without an "AgentProperties" element still counts as loaded and gives an
        // empty array.
        if (DOM_Element list = FirstDescendant(m_propRoot, "AgentProperties"))
            m_propDoc.Populate(list, &m_props);
        m_bPropsLoaded = 1;
        pProps = &m_props;
        PopulateAgentMetaData();
        return 0;
    });
}

// Reads the agent's description of itself from the document just parsed, then takes that element
// out, so SetAgentProperties prints the document without it. With no such element, the metadata of
// an earlier reading stays.
void CRZPXKAgent::PopulateAgentMetaData()
{
    DOM_Element meta = FirstDescendant(m_propRoot, "AgentMetaData");
    if (meta == nullptr)
        return;
    AgentPropArray props;
    props.m_bOwner = true;
    m_propDoc.Populate(meta, &props);
    // Cleared first, or every refresh would add the same content types again.
    m_metaData.m_supportedContent.RemoveAll();
    for (INT_PTR i = 0; i < props.GetSize(); ++i) {
        const AgentProperty& p = *props[i];
        // Only the first actual value counts; a property without one reads as an empty text.
        const CString value = p.m_actualValues.IsEmpty() ? CString() : p.m_actualValues[0];
        if (p.m_strName.CompareNoCase("AgentVersion") == 0) {
            m_metaData.m_strAgentVersion = value;
        } else if (p.m_strName.CompareNoCase("SearchableNodes") == 0) {
            m_metaData.m_bSearchable = value.CompareNoCase("true") == 0;
        } else if (p.m_strName.CompareNoCase("SearchPatternDesc") == 0) {
            m_metaData.m_strSearchPatternDesc = value;
        } else if (p.m_strName.CompareNoCase("SupportedContent") == 0) {
            // For this property the cardinality carries the protocol number. For "BinaryFile" with
            // cardinality "2", the entry is (CT_BINARY_FILE << 16) | 2. Text that is no number
            // gives 0, and the mask keeps the low eight bits: 300 becomes 44.
            const DWORD protocol = static_cast<DWORD>(std::atoi(p.m_strCardinality)) & 0xFF;
            // Unlike the property names, these values are matched with their exact case; other
            // values add nothing.
            if (value == "BusinessObject")
                m_metaData.m_supportedContent.Add((static_cast<DWORD>(CT_BUSINESS_OBJECT) << 16) | protocol);
            else if (value == "BinaryFile")
                m_metaData.m_supportedContent.Add((static_cast<DWORD>(CT_BINARY_FILE) << 16) | protocol);
        }
    }
    // A working copy: CompleteOnAddContent removes entries from it, while the supported list stays
    // whole for GetContentProtocol.
    m_expectedContent.Copy(m_metaData.m_supportedContent);
    // The metadata is the agent's own: it is not sent back.
    meta->getParentNode()->removeChild(meta)->release();
}

// Writes the current values of m_props into the document last read and sends the whole of it.
// GetAgentProperties must have succeeded before, since m_propRoot comes from its parse.
unsigned CRZPXKAgent::SetAgentProperties()
{
    return Guarded([&]() -> unsigned {
#if SUITE_EARLIER_GENERATION
        const CString text = m_propDoc.AddValues(m_propRoot, m_props);
#else
        // Undoes the conversion made when the properties were read, so the agent gets its text
        // back in the native encoding.
        const CString text = UTF8ToNative(m_propDoc.AddValues(m_propRoot, m_props));
#endif
        // A character-data section cannot hold "]]>": such a document goes as
        // ordinary (escaped) text, which reads back the same.
        const BOOL bAsCData = text.Find("]]>") < 0;
        CXmlMethod method("setAgentProperties");
        method.AddParameter(StringParameter("xmlProperties", text, bAsCData));
        CallAgent(method);
        return 0;
    });
}

// Returns the member array, never null; it is empty when the reply does not parse. The next call
// refills the same array, so a caller who needs the earlier nodes must take what it wants first.
// This method does not go through Guarded: exceptions from the remote call reach the caller.
CArray<TreeNode*, TreeNode*>* CRZPXKAgent::GetBOTree(CString& path, CString& filter, int level, int)
{
    // Emptied before the remote call, so a call that fails does not leave the previous tree on
    // show.
    CleanupNodes();
    CXmlMethod method("getTreeNodes");
    method.AddParameter(StringParameter("path", path))
        .AddParameter(StringParameter("filter", filter))
        .AddParameter(PrimitiveParameter("level", PT_LONG, CXmlPrimitive::ValueOf(level)));
    const CString text = ReplyText(CallAgent(method));
#if SUITE_EARLIER_GENERATION
    if (ParseTreeData(text) && m_treeRoot != nullptr)
#else
    if (ParseTreeData(NativeToUTF8(text)) && m_treeRoot != nullptr)
#endif
        m_treeDoc.Populate(m_treeRoot->getFirstChild(), &m_nodes);
    return &m_nodes;
}

void CRZPXKAgent::CleanupNodes()
{
    m_nodes.RemoveAll();
    m_nodes.FreeExtra();
}

// Sends the names as one list parameter, each wrapped in a string object. An empty array still
// makes the call, with an empty list.
unsigned CRZPXKAgent::GenerateSpecs(CArray<CString, CString>& names)
{
    return Guarded([&]() -> unsigned {
        CXmlParameter list("names", TRUE);
        for (INT_PTR i = 0; i < names.GetSize(); ++i) {
            CXmlObject object(kStringClass);
            object.SetElementValue(names[i]);
            list.AddVariable(object);
        }
        CXmlMethod method("generateSpecs");
        method.AddParameter(list);
        CallAgent(method);
        return 0;
    });
}

// Asks the agent to prepare the chosen items, described in a small XML document of its own; the
// content itself is fetched later with GetContent. Any type other than CT_BINARY_FILE is sent as
// business objects.
unsigned CRZPXKAgent::RequestContent(_ContentType type, const CStringArray& items)
{
    return Guarded([&]() -> unsigned {
        const bool bFiles = type == CT_BINARY_FILE;
        const char* itemTag = bFiles ? "FileName" : "ObjectNode";
        CPXKAgentDOM request;
        DOM_Document doc = NewDocument("ContentRequest");
        request.SetDOMDocument(&doc);
        DOM_Element root = doc->getDocumentElement();
        SetAttr(root, "Type", bFiles ? "BinaryFile" : "BusinessObject");
        // Files are allowed while the request is being built, before the call goes out, because
        // the agent may ask the listener for them before this call returns.
        for (INT_PTR i = 0; i < items.GetSize(); ++i) {
            DOM_Element item = request.AddElement(root, itemTag);
            request.AddElement(item, "Path", items[i]);
            // The user chose these files: the agent may fetch them, and no other.
            if (bFiles && m_pListener != nullptr)
                m_pListener->AllowFile(items[i]);
        }
        CString text;
        request.PrintDocumentToString(text, true);
        CXmlMethod method("requestContent");
        method.AddParameter(ContentTypeParameter(type)).AddParameter(StringParameter("requestDescription", text));
        CallAgent(method);
        return 0;
    });
}

// Fetches one piece of content by index. Status 0 does not promise bytes: a reply without a value
// also returns 0, with pBytes null and name unchanged, so check pBytes as well. The decoded buffer
// is not kept here; it passes to the caller.
unsigned CRZPXKAgent::GetContent(_ContentType type, long index, CString& name, unsigned char*& pBytes,
                                 unsigned& nLength)
{
    // Reset before anything can throw, so a failed call never leaves the caller with an old
    // pointer or length.
    pBytes = nullptr;
    nLength = 0;
    return Guarded([&]() -> unsigned {
        CXmlMethod method("getContent");
        method.AddParameter(ContentTypeParameter(type))
            .AddParameter(PrimitiveParameter("index", PT_LONG, CXmlPrimitive::ValueOf(index)));
        const CXmlResponse response = CallAgent(method);
        const CXmlParameter* value = response.GetValue();
        if (value == nullptr)
            return 0;
        // The content object has two fields, "name" and "value", and each wraps its data in one
        // typed child element; hence the extra step down before the text or the bytes are read.
        CXmlElement content(value->GetFirstElementChild(), value->GetDocument());
        CXmlElement nameField(content.GetFirstElementChild("field", "name"), value->GetDocument());
        name = CXmlElement(nameField.GetFirstElementChild(), value->GetDocument()).GetElementValue();
        CXmlElement valueField(content.GetFirstElementChild("field", "value"), value->GetDocument());
        CXmlElement bytes(valueField.GetFirstElementChild(), value->GetDocument());
        BYTE* decoded = nullptr;
        nLength = bytes.GetDecodedValue(decoded);
        pBytes = decoded;
#if SUITE_EARLIER_GENERATION
        if (SettingNumber("KeepContentCopy") != 0)
            KeepContentCopy(decoded, nLength, bytes.GetElementValue());
#endif
        return 0;
    });
}

// Asks the agent to stop, with a restart unless m_bNoRestart is set, and then closes the
// connection. If the call throws, the connection is not closed here.
unsigned CRZPXKAgent::Terminate()
{
    return Guarded([&]() -> unsigned {
        CXmlMethod method("terminate");
        method.AddParameter(PrimitiveParameter("restart", PT_BOOLEAN, m_bNoRestart ? "false" : "true"));
        CallAgent(method);
        m_client.Disconnect();
        return 0;
    });
}

// Only tells the agent; unlike Terminate, it leaves m_client connected.
unsigned CRZPXKAgent::Disconnect()
{
    return Guarded([&]() -> unsigned {
        CallAgent(CXmlMethod("disconnect"));
        return 0;
    });
}

// Ticks off one content type and returns true once none is awaited. With both types expected, the
// first completion returns false and the second true. It is also true when nothing was expected at
// all.
bool CRZPXKAgent::CompleteOnAddContent(_ContentType type)
{
    // Runs from the end because RemoveAt shifts later entries down; going upwards would skip the
    // entry after each removed one.
    for (INT_PTR i = m_expectedContent.GetSize() - 1; i >= 0; --i)
        if ((m_expectedContent[i] >> 16) == static_cast<DWORD>(type))
            m_expectedContent.RemoveAt(i);
    return m_expectedContent.IsEmpty();
}

#if !SUITE_EARLIER_GENERATION
CArray<CString, CString>* CRZPXKAgent::GetAgentNames()
{
    // The agent factories register with the Naming Service, the suite's
    // location service, under their instance names; the object activation
    // daemons' own entries ("OAD...") are no agents.
    auto* names = new CArray<CString, CString>;
    for (const std::string& name : idlorb::listRegistered(idlorb::kAgentFactoryKind))
        if (name.compare(0, 3, "OAD") != 0)
            names->Add(CString(name.c_str()));
    return names;
}
#endif

// Returns 1 on success. On a parse error it reports the error, returns 0 and leaves the earlier
// root and document alone, which GetAgentProperties relies on. Both are replaced together, because
// the root is a node inside the document.
int CRZPXKAgent::ParsePropData(const char* xml)
{
    CString error;
    DOM_Document doc = ParseText(xml ? xml : "", "MemBuf", error);
    if (!doc) {
        ReportParseError(error);
        return 0;
    }
    m_propRoot = doc->getDocumentElement();
    m_propDoc.SetDOMDocument(&doc);
    return 1;
}

// Unlike ParsePropData, it drops the previous tree before parsing. The optional debug copy is
// written first, so a text that fails to parse is kept too.
int CRZPXKAgent::ParseTreeData(const char* xml)
{
    const char* text = xml ? xml : "";
    if (SettingNumber("DumpTree") != 0) {
        // A debug copy of the tree, in a new file of this user's temporary
        // folder (never the current folder, never an existing file).
        char folder[MAX_PATH] = {};
        if (GetTempPathA(sizeof folder, folder) > 0) {
            // mkstemp overwrites the six X's in place to make a unique name, so it needs a
            // writable string that ends in them.
            std::string name = std::string(folder) + "agenttree-XXXXXX";
            const int fd = mkstemp(name.data());
            if (fd >= 0) {
                const size_t length = std::strlen(text);
                // Repeats until the whole text is out, since one write may accept only a part. A
                // failure ends the copy but not the parse.
                for (size_t done = 0; done < length;) {
                    const ssize_t n = ::write(fd, text + done, length - done);
                    if (n <= 0)
                        break;
                    done += static_cast<size_t>(n);
                }
                ::close(fd);
            }
        }
    }
    // A tree that does not parse leaves no tree, never the previous one.
    m_treeRoot = nullptr;
    m_treeDoc.SetDOMDocument(nullptr);
    CString error;
    DOM_Document doc = ParseText(text, "AgentProperties", error);
    if (!doc) {
        ReportParseError(error);
        return 0;
    }
    m_treeRoot = doc->getDocumentElement();
    m_treeDoc.SetDOMDocument(&doc);
    return 1;
}

} // namespace srvlink2
