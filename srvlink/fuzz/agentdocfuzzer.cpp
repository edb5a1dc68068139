// The discovery agents' documents under libFuzzer: the bytes read as an
// agent's properties document (properties, metadata, conditions), as its
// object tree and as a business object's properties document; the values
// are written back and the written document must read again to the same
// properties.
#include <utils/ztxmlparser.h>
#include <srvlink2/agentproperty.h>

#include <xercesc/dom/DOM.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

using srvlink2::AgentPropArray;
using srvlink2::TreeNode;

// Reads the bytes into the document the way the suite reads outside XML,
// without any message; false when they do not parse.
bool Read(ZTDOMDocBase& doc, const unsigned char* data, size_t size)
{
    bool parsed = false;
    bool valid = false;
    DOM_Document parsedDoc =
        ZTDOMDocBase::GetDOMDocumentFromBufferWithSilentValidation(data, static_cast<int>(size), parsed, valid);
    if (!parsed || !parsedDoc || parsedDoc->getDocumentElement() == nullptr)
        return false;
    doc.SetDOMDocument(&parsedDoc);
    return true;
}

DOM_Element FirstElement(DOM_Element root, const char16_t* tag)
{
    xercesc::DOMNodeList* list = root->getElementsByTagName(tag);
    return list->getLength() > 0 ? static_cast<DOM_Element>(list->item(0)) : nullptr;
}

void DeleteNodes(CArray<TreeNode*, TreeNode*>& nodes)
{
    // The tree's depth is the document's: deleted without recursion.
    CArray<TreeNode*, TreeNode*> pending;
    pending.Append(nodes);
    nodes.RemoveAll();
    while (!pending.IsEmpty()) {
        TreeNode* node = pending[pending.GetSize() - 1];
        pending.RemoveAt(pending.GetSize() - 1);
        pending.Append(node->m_children);
        delete node;
    }
}

void ReadAgentProperties(const uint8_t* data, size_t size)
{
    srvlink2::CPXKAgentDOM doc;
    if (!Read(doc, data, size))
        return;
    DOM_Element root = doc.GetDocument()->getDocumentElement();
    AgentPropArray props;
    props.m_bOwner = true;
    DOM_Element list = FirstElement(root, u"AgentProperties");
    doc.Populate(list, &props);
    AgentPropArray meta;
    meta.m_bOwner = true;
    doc.Populate(FirstElement(root, u"AgentMetaData"), &meta);
    std::unique_ptr<CStringArray> incomplete(props.GetIncompleteProperties());
    const AgentPropArray copy(props);
    if (!(copy == props))
        std::abort();

    // The values written back read again; a property that lay inside
    // replaced values goes with them, so there may be fewer, never more.
    const CString written = doc.AddValues(root, props);
    if (list == nullptr || written.IsEmpty())
        return;
    srvlink2::CPXKAgentDOM again;
    if (!Read(again, reinterpret_cast<const unsigned char*>(written.GetString()),
              static_cast<size_t>(written.GetLength())))
        std::abort();
    AgentPropArray reread;
    reread.m_bOwner = true;
    again.Populate(FirstElement(again.GetDocument()->getDocumentElement(), u"AgentProperties"), &reread);
    if (reread.GetSize() > props.GetSize())
        std::abort();
}

void ReadTree(const uint8_t* data, size_t size)
{
    srvlink2::CPXKTreeDOM doc;
    if (!Read(doc, data, size))
        return;
    DOM_Element root = doc.GetDocument()->getDocumentElement();
    CArray<TreeNode*, TreeNode*> nodes;
    doc.Populate(root->getFirstChild(), &nodes);
    DeleteNodes(nodes);
}

void ReadListenerProperties(const uint8_t* data, size_t size)
{
    srvlink2::CPXKListenerDOM doc;
    if (!Read(doc, data, size))
        return;
    DOM_Element root = doc.GetDocument()->getDocumentElement();
    AgentPropArray props;
    props.m_bOwner = true;
    doc.Populate(root, &props);
    doc.Populate(*root->getElementsByTagName(u"Property"), props, 1);
    (void)doc.AddValues(root, props, "AgentProperties");
}

} // namespace

// xerces-c is started once for the whole run: starting and stopping it around
// every input would take most of each run's time.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ZTXmlPlatform::HoldForProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    ReadAgentProperties(data, size);
    ReadTree(data, size);
    ReadListenerProperties(data, size);
    return 0;
}
