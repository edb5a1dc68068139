// Model scenarios of the simulated repository (IModelScenario): nodes and
// links by graphics id, client data per diagram, the byte-array form of the
// whole model; and the model's elements (IModelNode, IModelLink). Model
// scenarios have a servant of their own (below), which answers by the same
// tables as every other repository object.

#include "repository_p.h"

#include <SimControl.hh>
#include <idlorb/orb.h>
#include <idlorb/wire.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>

namespace simrepo::detail {
namespace {

// A call on a model scenario enters a typed servant method, which packs its arguments into Anys
// and passes them to run. There the call meets the optional journal and fault hooks, takes the
// repository lock and is dispatched by operation name to one of the free functions here, which
// read and change the object held in allObjects. The result travels back as an Any that the
// servant method unpacks; a ServerError becomes the IDL exception. The tables filled by
// addModelRules tie names to functions and serve a second kind of object too, so the functions
// know nothing of the servant. Elements are separate repository objects that a model lists by name
// under "elements".
constexpr const char* kModelMagic = "SIMREPO-MODEL-1";

// --- A model's byte-array form: the object tree as a CDR-encoded Any. ---

template <class T> void appendValue(SimControl::AnySeq& seq, const T& v)
{
    // Inserting by const reference makes the Any copy the value, so callers may pass a temporary
    // or a c_str() that dies soon after.
    CORBA::Any a;
    a <<= v;
    append(seq, a);
}

// Encodes one object as a sequence of four: repository id, values, lists, client data. The last
// three are flat sequences of alternating keys and values, so two values take indexes 0 to 3.
// decodeInto reads the same layout, and the two must change together.
CORBA::Any encodeObj(const std::string& name, int depth)
{
    // The root has depth 0, so depth 8 still passes and nine levels fit. The limit also ends the
    // recursion if objects list each other in a circle.
    if (depth > 8)
        throw ServerError{"the model is nested too deeply", 5};
    const Obj& o = allObjects().at(name);
    SimControl::AnySeq seq, values, lists, data;
    appendValue(seq, o.repoId.c_str());
    for (const auto& [k, v] : o.values) {
        appendValue(values, k.c_str());
        append(values, v);
    }
    for (const auto& [k, children] : o.lists) {
        SimControl::AnySeq list;
        for (const std::string& c : children) {
            // A list entry naming an existing object is embedded whole, as a nested sequence;
            // another string is written as it is. The reader tells the two apart by the type
            // inside the Any, so no marker is stored.
            if (allObjects().count(c))
                append(list, encodeObj(c, depth + 1));
            else
                appendValue(list, c.c_str());
        }
        appendValue(lists, k.c_str());
        appendValue(lists, list);
    }
    for (const auto& [diagram, bytes] : o.clientData) {
        appendValue(data, diagram);
        appendValue(data, bytes);
    }
    appendValue(seq, values);
    appendValue(seq, lists);
    appendValue(seq, data);
    CORBA::Any a;
    a <<= seq;
    return a;
}

// The returned reference points into storage owned by the Any and lives only as long as that Any
// does. An Any of another type ends in error 6, so callers need no check of their own.
const SimControl::AnySeq& seqOf(const CORBA::Any& a)
{
    const SimControl::AnySeq* seq = nullptr;
    if (!(a >>= seq) || !seq)
        throw ServerError{"the bytes are not a model of this server", 6};
    return *seq;
}

// Fills o from an encoding; new child objects are made for its children.
void decodeInto(Obj& o, const CORBA::Any& encoded, int depth)
{
    if (depth > 8)
        throw ServerError{"the model is nested too deeply", 5};
    // Element 0, the repository id, is not read here: for a child the caller has already used it
    // to create the object, and the root keeps the id it has.
    const SimControl::AnySeq& seq = seqOf(encoded);
    if (seq.length() != 4)
        throw ServerError{"the bytes are not a model of this server", 6};
    const SimControl::AnySeq& values = seqOf(seq[1]);
    const SimControl::AnySeq& lists = seqOf(seq[2]);
    const SimControl::AnySeq& data = seqOf(seq[3]);
    // The encoding replaces the object's state instead of merging with it; keys absent from the
    // bytes are gone afterwards.
    o.values.clear();
    o.lists.clear();
    o.clientData.clear();
    // Testing i + 1 keeps the read of the pair's second half in range and avoids an unsigned
    // underflow at length 0. With length 5 the pairs at 0 and 2 are read and the lone entry at 4
    // is ignored.
    for (CORBA::ULong i = 0; i + 1 < values.length(); i += 2) {
        const char* k = nullptr;
        if (!(values[i] >>= k) || !k)
            throw ServerError{"the bytes are not a model of this server", 6};
        o.values[k] = values[i + 1];
    }
    for (CORBA::ULong i = 0; i + 1 < lists.length(); i += 2) {
        const char* k = nullptr;
        if (!(lists[i] >>= k) || !k)
            throw ServerError{"the bytes are not a model of this server", 6};
        std::string key(k);
        const SimControl::AnySeq& list = seqOf(lists[i + 1]);
        // A list without entries never reaches o.lists[key], so an empty list is not recreated.
        // Code that looks up "elements" uses operator[], which makes it again on demand.
        for (CORBA::ULong j = 0; j < list.length(); ++j) {
            const char* plain = nullptr;
            // The extraction succeeds only for a string, which marks a plain entry; whatever else
            // is here must be a nested object.
            if (list[j] >>= plain) {
                o.lists[key].push_back(idlorb::toStr(plain));
                continue;
            }
            const SimControl::AnySeq& child = seqOf(list[j]);
            const char* repoId = nullptr;
            if (child.length() != 4 || !(child[0] >>= repoId) || !repoId)
                throw ServerError{"the bytes are not a model of this server", 6};
            // The child gets a fresh name, so decoding a model beside its original does not make
            // the two share elements. o is itself an entry of allObjects, or reached through one,
            // and is used again after this insertion, so the container must keep references valid
            // while it grows.
            std::string name = newObject(repoId);
            decodeInto(allObjects()[name], list[j], depth + 1);
            o.lists[key].push_back(name);
        }
    }
    for (CORBA::ULong i = 0; i + 1 < data.length(); i += 2) {
        CORBA::Long diagram = 0;
        const IdlStubs::IByteArray* bytes = nullptr;
        if (!(data[i] >>= diagram) || !(data[i + 1] >>= bytes) || !bytes)
            throw ServerError{"the bytes are not a model of this server", 6};
        o.clientData[diagram] = *bytes;
    }
}

// Wraps the encoded object in an outer pair of magic string and tree, then marshals that Any, type
// code included, into memory. The caller owns the returned sequence.
IdlStubs::IByteArray* serialize(const std::string& name)
{
    SimControl::AnySeq outer;
    appendValue(outer, kModelMagic);
    append(outer, encodeObj(name, 0));
    CORBA::Any a;
    a <<= outer;
    cdrMemoryStream stream;
    a >>= stream;
    auto* bytes = new IdlStubs::IByteArray(stream.bufSize());
    // The constructor argument only reserves capacity; without setting the length the sequence
    // would still count as empty.
    bytes->length(stream.bufSize());
    if (stream.bufSize() > 0)
        std::memcpy(bytes->get_buffer(), stream.bufPtr(), stream.bufSize());
    return bytes;
}

// Undoes serialize on an existing object: unmarshal, check the outer pair, then decode. The magic
// is compared before decodeInto runs, so bytes of another kind are refused while the object still
// has its old content.
void deserialize(Obj& o, const IdlStubs::IByteArray& bytes)
{
    // An aligned copy: the CDR reader expects 8-byte alignment.
    std::unique_ptr<CORBA::Octet[]> buffer(new CORBA::Octet[bytes.length() + 8]);
    if (bytes.length() > 0)
        std::memcpy(buffer.get(), bytes.get_buffer(), bytes.length());
    CORBA::Any a;
    try {
        cdrMemoryStream stream(buffer.get(), bytes.length());
        // Truncated or garbled bytes make the unmarshalling raise a CORBA system exception; it is
        // turned into the same error 6 that a wrong structure gives, so clients see one kind of
        // failure.
        a <<= stream;
    } catch (const CORBA::SystemException&) {
        throw ServerError{"the bytes are not a model of this server", 6};
    }
    const SimControl::AnySeq& outer = seqOf(a);
    const char* magic = nullptr;
    if (outer.length() != 2 || !(outer[0] >>= magic) || !magic || std::string(magic) != kModelMagic)
        throw ServerError{"the bytes are not a model of this server", 6};
    std::string repoId = o.repoId;
    decodeInto(o, outer[1], 0);
    o.repoId = repoId;
}

// --- The model's elements, by graphics id. ---

std::string elementOf(Obj& model, CORBA::Long gid)
{
    for (const std::string& e : model.lists["elements"])
        if (longValue(allObjects().at(e), "Id") == gid)
            return e;
    return std::string();
}

// Creates a node or link, stores its three numbers as Anys and enters it in the model's list. The
// id is tested before the object is made, so a duplicate leaves nothing behind. If node 7 exists,
// adding link 7 fails with error 4.
std::string addElement(Obj& model, const char* repoId, CORBA::Long type, CORBA::Long gid, CORBA::Long diagram)
{
    if (!elementOf(model, gid).empty())
        throw ServerError{"graphics id " + std::to_string(gid) + " is in use", 4};
    std::string e = newObject(repoId);
    Obj& el = allObjects().at(e);
    CORBA::Any a;
    a <<= type;
    el.values["Type"] = a;
    a <<= gid;
    el.values["Id"] = a;
    a <<= diagram;
    el.values["Diagram"] = a;
    model.lists["elements"].push_back(e);
    return e;
}

CORBA::Any addNode(Request& r)
{
    // This operation carries no diagram, so -1 is stored; clearing diagram 0, for example, leaves
    // such a node in place.
    addElement(r.obj, kNode, longArg(r.args, 0), longArg(r.args, 1), -1);
    return CORBA::Any();
}

CORBA::Any addNodeUnder(Request& r)
{
    addElement(r.obj, kNode, longArg(r.args, 0), longArg(r.args, 1), longArg(r.args, 2));
    return CORBA::Any();
}

CORBA::Any addLink(Request& r)
{
    std::string e = addElement(r.obj, kLink, longArg(r.args, 0), longArg(r.args, 1), longArg(r.args, 2));
    // The end nodes are kept as the ids given, without a lookup, so a link can be added before its
    // nodes. As ids and not object names, they still fit after decodeInto has given the elements
    // new names.
    allObjects().at(e).values["From"] = arg(r.args, 3);
    allObjects().at(e).values["To"] = arg(r.args, 4);
    return CORBA::Any();
}

// IgetNode, IgetLink, IremoveNode and IremoveLink: the element of the
// graphics id, which must be of the kind the operation names.
CORBA::Any nodeOrLink(Request& r)
{
    const std::string& op = r.op;
    CORBA::Long gid = longArg(r.args, 0);
    std::string e = elementOf(r.obj, gid);
    const char* want = op == "IgetNode" || op == "IremoveNode" ? kNode : kLink;
    // An id of the other kind counts as missing: with node 7 present, IgetLink(7) fails with "no
    // link 7" and error 3.
    if (e.empty() || allObjects().at(e).repoId != want)
        throw ServerError{std::string("no ") + (want == kNode ? "node" : "link") + " " + std::to_string(gid), 3};
    if (op == "IgetNode" || op == "IgetLink")
        return refAny(r.poa, r.resultType, e);
    auto& l = r.obj.lists["elements"];
    // find cannot return end here, because elementOf took e from this same list. Only the list
    // entry goes; the object stays in allObjects.
    l.erase(std::find(l.begin(), l.end(), e));
    return CORBA::Any();
}

CORBA::Any isUniqueId(Request& r)
{
    return boolAny(elementOf(r.obj, longArg(r.args, 0)).empty());
}

// Derives the uid from the number instead of storing it: 42 becomes "uid-42". An id without an
// element is error 3, whereas the reverse lookup reports a miss by returning 0.
CORBA::Any uidFromGraphicsId(Request& r)
{
    CORBA::Long gid = longArg(r.args, 0);
    if (elementOf(r.obj, gid).empty())
        throw ServerError{"no element " + std::to_string(gid), 3};
    CORBA::Any a;
    a <<= ("uid-" + std::to_string(gid)).c_str();
    return a;
}

CORBA::Any graphicsIdFromUid(Request& r)
{
    std::string uid = strArg(r.args, 0);
    CORBA::Long gid = 0;
    // Builds each element's uid and compares text, so the argument needs no parsing and a
    // malformed uid simply matches nothing, leaving gid at 0.
    for (const std::string& e : r.obj.lists["elements"])
        if ("uid-" + std::to_string(longValue(allObjects().at(e), "Id")) == uid)
            gid = longValue(allObjects().at(e), "Id");
    CORBA::Any a;
    a <<= gid;
    return a;
}

// The uids of the composite nodes (types 9 and 10) of a diagram.
CORBA::Any composites(Request& r)
{
    CORBA::Long diagram = longArg(r.args, 0);
    std::vector<CORBA::Any> items;
    for (const std::string& e : r.obj.lists["elements"]) {
        const Obj& el = allObjects().at(e);
        CORBA::Long type = longValue(el, "Type");
        if (el.repoId == kNode && (type == 9 || type == 10) && longValue(el, "Diagram") == diagram) {
            // The enumeration's items are wide strings, unlike the narrow uid that
            // uidFromGraphicsId returns. The Any copies the text, so uid may free its own at the
            // end of the iteration.
            CORBA::WString_var uid = idlorb::dupWideUtf8("uid-" + std::to_string(longValue(el, "Id")));
            CORBA::Any a;
            a <<= uid.in();
            items.push_back(a);
        }
    }
    return makeEnum(r.poa, r.resultType, std::move(items), false);
}

CORBA::Any clearDiagram(Request& r)
{
    CORBA::Long diagram = longArg(r.args, 0);
    auto& l = r.obj.lists["elements"];
    // Nodes and links go alike, chosen by their stored diagram. remove_if moves the survivors
    // forward in their old order, and erase then cuts the tail.
    l.erase(std::remove_if(l.begin(), l.end(),
                           [&](const std::string& e) { return longValue(allObjects().at(e), "Diagram") == diagram; }),
            l.end());
    return CORBA::Any();
}

// A native map's model method: nodes carry a label from the start, and a
// link keeps the nodes it leaves and enters.
CORBA::Any addNodeWithLabel(Request& r)
{
    std::string e = addElement(r.obj, kNode, longArg(r.args, 0), longArg(r.args, 1), -1);
    allObjects().at(e).values["#Label"] = arg(r.args, 2);
    return CORBA::Any();
}

// IsetOutgoingLink and IsetIncomingLink (link, node): both must exist.
CORBA::Any setLinkEnd(Request& r)
{
    CORBA::Long link = longArg(r.args, 0);
    CORBA::Long node = longArg(r.args, 1);
    std::string l = elementOf(r.obj, link);
    if (l.empty() || allObjects().at(l).repoId != kLink)
        throw ServerError{"no link " + std::to_string(link), 3};
    std::string n = elementOf(r.obj, node);
    if (n.empty() || allObjects().at(n).repoId != kNode)
        throw ServerError{"no node " + std::to_string(node), 3};
    // The argument's Any is stored as received, replacing an earlier end of the same direction.
    // Both lookups come first, so a failed call changes nothing.
    allObjects().at(l).values[r.op == "IsetOutgoingLink" ? "Outgoing" : "Incoming"] = arg(r.args, 1);
    return CORBA::Any();
}

// --- Client data per diagram, and the byte-array form. ---

CORBA::Any setClientData(Request& r)
{
    const IdlStubs::IByteArray* bytes = nullptr;
    if (!(arg(r.args, 1) >>= bytes) || !bytes)
        throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
    // The extracted pointer still belongs to the argument's Any, so the map takes a copy,
    // replacing the diagram's earlier data.
    r.obj.clientData[longArg(r.args, 0)] = *bytes;
    return CORBA::Any();
}

CORBA::Any getClientData(Request& r)
{
    auto d = r.obj.clientData.find(longArg(r.args, 0));
    CORBA::Any a;
    // A diagram without data yields an empty sequence, not an error; clientDataExists tells that
    // case from data stored with length 0.
    a <<= d != r.obj.clientData.end() ? d->second : IdlStubs::IByteArray();
    return a;
}

CORBA::Any clientDataExists(Request& r)
{
    return boolAny(r.obj.clientData.count(longArg(r.args, 0)) > 0);
}

CORBA::Any serializeToByteArray(Request& r)
{
    CORBA::Any a;
    a <<= serialize(r.self); // the Any adopts the sequence
    return a;
}

CORBA::Any deserializeFromByteArray(Request& r)
{
    const IdlStubs::IByteArray* bytes = nullptr;
    if (!(arg(r.args, 0) >>= bytes) || !bytes)
        throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
    deserialize(r.obj, *bytes);
    return CORBA::Any();
}

// --- Elements: type and id as added. ---

CORBA::Any elementType(Request& r)
{
    // Answers with the Any that addElement stored, so the reply has the type the value was
    // inserted with.
    return r.obj.values["Type"];
}

CORBA::Any elementId(Request& r)
{
    return r.obj.values["Id"];
}

// The model scenario's servant: a static skeleton, because omniORB 4.2's
// dynamic skeleton refuses octet sequences that span more than one
// receive buffer (MARSHAL_PassEndOfMessage), and client data are large.
// Each operation is answered by the same rules as every other repository
// object.
ModelCallHooks& modelHooks()
{
    static ModelCallHooks hooks;
    return hooks;
}

// Holds no state of its own: run asks the POA which object is being called, so one instance can
// answer for many model scenarios. The order of the Anys in each call matters, since the rule
// functions fetch arguments by position.
class ModelScenarioServant : public POA_IdlStubs::IModelScenario {
public:
    CORBA::Boolean IisUniqueId(CORBA::Long graphicsId) override
    {
        return boolOf(run("IisUniqueId", {anyOf(graphicsId)}, CORBA::_tc_boolean));
    }
    CORBA::Long IgetGraphicsIdFromUid(const char* uid) override
    {
        return longOf(run("IgetGraphicsIdFromUid", {anyOf(uid)}, CORBA::_tc_long));
    }
    char* IgetUidFromGraphicsId(CORBA::Long graphicsId) override
    {
        return stringOf(run("IgetUidFromGraphicsId", {anyOf(graphicsId)}, CORBA::_tc_string));
    }
    IdlStubs::IModelNode_ptr IgetNode(CORBA::Long graphicsId) override
    {
        CORBA::Any r = run("IgetNode", {anyOf(graphicsId)}, IdlStubs::_tc_IModelNode);
        IdlStubs::IModelNode_ptr node = IdlStubs::IModelNode::_nil();
        r >>= node;
        // The Any keeps ownership of the reference it yields and dies with this method, so the
        // caller, who must release the result, gets a duplicate. The link and enumeration getters
        // do the same.
        return IdlStubs::IModelNode::_duplicate(node);
    }
    IdlStubs::IModelLink_ptr IgetLink(CORBA::Long graphicsId) override
    {
        CORBA::Any r = run("IgetLink", {anyOf(graphicsId)}, IdlStubs::_tc_IModelLink);
        IdlStubs::IModelLink_ptr link = IdlStubs::IModelLink::_nil();
        r >>= link;
        return IdlStubs::IModelLink::_duplicate(link);
    }
    void IaddNode(CORBA::Long type, CORBA::Long graphicsId) override
    {
        run("IaddNode", {anyOf(type), anyOf(graphicsId)}, CORBA::_tc_void);
    }
    void IaddNodeUnder(CORBA::Long type, CORBA::Long graphicsId, CORBA::Long diagramId) override
    {
        run("IaddNodeUnder", {anyOf(type), anyOf(graphicsId), anyOf(diagramId)}, CORBA::_tc_void);
    }
    void IremoveNode(CORBA::Long graphicsId) override { run("IremoveNode", {anyOf(graphicsId)}, CORBA::_tc_void); }
    void IaddLink(CORBA::Long type, CORBA::Long graphicsId, CORBA::Long diagramId, CORBA::Long fromNode,
                  CORBA::Long toNode) override
    {
        run("IaddLink", {anyOf(type), anyOf(graphicsId), anyOf(diagramId), anyOf(fromNode), anyOf(toNode)},
            CORBA::_tc_void);
    }
    void IremoveLink(CORBA::Long graphicsId) override { run("IremoveLink", {anyOf(graphicsId)}, CORBA::_tc_void); }
    void IsetOutgoingLink(CORBA::Long nodeId, CORBA::Long linkId) override
    {
        run("IsetOutgoingLink", {anyOf(nodeId), anyOf(linkId)}, CORBA::_tc_void);
    }
    void IsetIncomingLink(CORBA::Long nodeId, CORBA::Long linkId) override
    {
        run("IsetIncomingLink", {anyOf(nodeId), anyOf(linkId)}, CORBA::_tc_void);
    }
    void IsetClientData(CORBA::Long diagramId, const IdlStubs::IByteArray& data) override
    {
        run("IsetClientData", {anyOf(diagramId), anyOf(data)}, CORBA::_tc_void);
    }
    IdlStubs::IByteArray* IgetClientData(CORBA::Long diagramId) override
    {
        return bytesOf(run("IgetClientData", {anyOf(diagramId)}, IdlStubs::_tc_IByteArray));
    }
    CORBA::Boolean IClientDataExists(CORBA::Long diagramId) override
    {
        return boolOf(run("IClientDataExists", {anyOf(diagramId)}, CORBA::_tc_boolean));
    }
    IdlStubs::IStringEnumeration_ptr IgetComposites(CORBA::Long diagramId) override
    {
        CORBA::Any r = run("IgetComposites", {anyOf(diagramId)}, IdlStubs::_tc_IStringEnumeration);
        IdlStubs::IStringEnumeration_ptr e = IdlStubs::IStringEnumeration::_nil();
        r >>= e;
        return IdlStubs::IStringEnumeration::_duplicate(e);
    }
    void IsetDeclarationBlock(const CORBA::WChar* text) override
    {
        run("IsetDeclarationBlock", {anyOf(text)}, CORBA::_tc_void);
    }
    CORBA::WChar* IgetDeclarationBlock() override
    {
        CORBA::Any r = run("IgetDeclarationBlock", {}, CORBA::_tc_wstring);
        const CORBA::WChar* w = nullptr;
        r >>= w;
        return CORBA::wstring_dup(w ? w : L"");
    }
    IdlStubs::IByteArray* IserializeToByteArray() override
    {
        return bytesOf(run("IserializeToByteArray", {}, IdlStubs::_tc_IByteArray));
    }
    void IdeserializeFromByteArray(const IdlStubs::IByteArray& data) override
    {
        run("IdeserializeFromByteArray", {anyOf(data)}, CORBA::_tc_void);
    }
    void IclearDiagram(CORBA::Long diagramId) override { run("IclearDiagram", {anyOf(diagramId)}, CORBA::_tc_void); }

private:
    template <class T> static CORBA::Any anyOf(const T& v)
    {
        CORBA::Any a;
        a <<= v;
        return a;
    }
    // Chosen over the template for narrow strings, so they pass through inStr before insertion;
    // the wide overload below maps null to an empty string.
    static CORBA::Any anyOf(const char* s)
    {
        CORBA::Any a;
        a <<= idlorb::inStr(s);
        return a;
    }
    static CORBA::Any anyOf(const CORBA::WChar* w)
    {
        CORBA::Any a;
        a <<= w ? w : L"";
        return a;
    }
    static CORBA::Boolean boolOf(const CORBA::Any& a)
    {
        CORBA::Boolean b = 0;
        // CORBA lets Boolean share its C++ type with Octet or Char, so extraction needs the
        // to_boolean wrapper. If the Any holds something else, the preset 0 is returned.
        a >>= CORBA::Any::to_boolean(b);
        return b;
    }
    static CORBA::Long longOf(const CORBA::Any& a)
    {
        CORBA::Long l = 0;
        a >>= l;
        return l;
    }
    static char* stringOf(const CORBA::Any& a)
    {
        const char* s = nullptr;
        a >>= s;
        return CORBA::string_dup(idlorb::inStr(s));
    }
    static IdlStubs::IByteArray* bytesOf(const CORBA::Any& a)
    {
        const IdlStubs::IByteArray* b = nullptr;
        // The sequence inside the Any stays the Any's, while a servant must return one the ORB can
        // delete, hence the copy. A result of another type gives an empty sequence, not null.
        if (a >>= b)
            return new IdlStubs::IByteArray(*b);
        return new IdlStubs::IByteArray;
    }

    // The one path of all operations. The order is journal, fault, lock, lookup, dispatch: a call
    // that is then made to fail is still journalled, and the hooks run without the repository lock
    // held by this call.
    CORBA::Any run(const char* op, std::initializer_list<CORBA::Any> in, CORBA::TypeCode_ptr resultType)
    {
        CORBA::Object_var obj = idlorb::orb()->resolve_initial_references("POACurrent");
        PortableServer::Current_var current = PortableServer::Current::_narrow(obj.in());
        PortableServer::ObjectId_var oid = current->get_object_id();
        CORBA::String_var text = PortableServer::ObjectId_to_string(oid.in());
        std::string id(text.in());
        // The object's name is what follows the first line feed of the id: "a\nb" gives "b".
        // Without a line feed, npos + 1 wraps to 0 and the whole id is the name.
        std::string name = id.substr(id.find('\n') + 1);
        CORBA::NVList_var args;
        idlorb::orb()->create_list(0, args.out());
        for (const CORBA::Any& a : in)
            args->add_value("", a, CORBA::ARG_IN);
        if (modelHooks().journal)
            modelHooks().journal(name, op, args.in());
        if (modelHooks().fault) {
            std::string kind;
            std::wstring message;
            CORBA::Long code = 0;
            // The hook picks the outcome through kind: left empty, the call goes on;
            // "IQvServerError" raises that exception with the hook's message and code; any other
            // text raises TRANSIENT.
            modelHooks().fault(op, kind, message, code);
            if (kind == "IQvServerError") {
                CORBA::WString_var text = CORBA::wstring_dup(reinterpret_cast<const CORBA::WChar*>(message.c_str()));
                throw IdlStubs::IQvServerError(text.in(), code);
            }
            if (!kind.empty())
                throw CORBA::TRANSIENT(0, CORBA::COMPLETED_NO);
        }
        // Held until the reply is built, since the rule functions work on references into
        // allObjects and would otherwise race with other requests. The mutex is recursive, so code
        // called from here may lock again on the same thread.
        std::lock_guard<std::recursive_mutex> guard(lock());
        auto it = allObjects().find(name);
        // The reference may outlive its object, or name one of another kind; both are reported as
        // nonexistent before a rule runs.
        if (it == allObjects().end() || it->second.repoId != kModel)
            throw CORBA::OBJECT_NOT_EXIST(0, CORBA::COMPLETED_NO);
        try {
            std::optional<CORBA::Any> r = dispatch(objectsPoa(), name, op, args.in(), resultType);
            // An empty optional means no rule answered the operation, which differs from a rule
            // that returned an empty Any as its void result.
            if (!r)
                throw CORBA::NO_IMPLEMENT(0, CORBA::COMPLETED_NO);
            return *r;
        } catch (const ServerError& e) {
            CORBA::WString_var message = idlorb::dupWideUtf8(e.message);
            // ServerError is internal and not declared in the IDL; its code goes through
            // unchanged, so a duplicate graphics id reaches the client as 4.
            throw IdlStubs::IQvServerError(message.in(), e.code);
        }
    }
};

} // namespace

void addModelRules(Rules& rules)
{
    // Names must match the strings the servant passes to run exactly, since dispatch goes by text.
    // nodeOrLink appears four times because it reads the operation name to choose between kinds
    // and between getting and removing.
    rules.add(kModel, {
                          {"IaddNode", addNode},
                          {"IaddNodeUnder", addNodeUnder},
                          {"IaddLink", addLink},
                          {"IgetNode", nodeOrLink},
                          {"IgetLink", nodeOrLink},
                          {"IremoveNode", nodeOrLink},
                          {"IremoveLink", nodeOrLink},
                          {"IisUniqueId", isUniqueId},
                          {"IgetUidFromGraphicsId", uidFromGraphicsId},
                          {"IgetGraphicsIdFromUid", graphicsIdFromUid},
                          {"IgetComposites", composites},
                          {"IclearDiagram", clearDiagram},
                          {"IsetClientData", setClientData},
                          {"IgetClientData", getClientData},
                          {"IClientDataExists", clientDataExists},
                          {"IserializeToByteArray", serializeToByteArray},
                          {"IdeserializeFromByteArray", deserializeFromByteArray},
                      });
    // A native map's model method, served by the generic servant (so its
    // calls are journalled and can be faulted; its client data stay small
    // in the tests).
    rules.add(kModelDlm, {
                             {"IaddNode", addNode},
                             {"IaddNodeWLabel", addNodeWithLabel},
                             {"IaddLink", addLink},
                             {"IgetNode", nodeOrLink},
                             {"IgetLink", nodeOrLink},
                             {"IremoveNode", nodeOrLink},
                             {"IremoveLink", nodeOrLink},
                             {"IsetOutgoingLink", setLinkEnd},
                             {"IsetIncomingLink", setLinkEnd},
                             {"IisUniqueId", isUniqueId},
                             {"IgetUidFromGraphicsId", uidFromGraphicsId},
                             {"IgetGraphicsIdFromUid", graphicsIdFromUid},
                             {"IsetClientData", setClientData},
                             {"IgetClientData", getClientData},
                             {"IClientDataExists", clientDataExists},
                             {"IserializeToByteArray", serializeToByteArray},
                             {"IdeserializeFromByteArray", deserializeFromByteArray},
                         });
    // Nodes and links need just these two, answered from the values addElement stored.
    for (const char* element : {kNode, kLink})
        rules.add(element, {{"IgetType", elementType}, {"IgetId", elementId}});
}

// Allocates on the heap and hands the servant to the caller, returned as the base type so that the
// class can stay in the unnamed namespace.
PortableServer::ServantBase* newModelScenarioServant()
{
    return new ModelScenarioServant;
}

} // namespace simrepo::detail

namespace simrepo {

// Replaces both hooks together; an empty one is skipped by run. The exchange takes no lock, so it
// belongs at a moment when no model call is running.
void setModelCallHooks(ModelCallHooks hooks)
{
    detail::modelHooks() = std::move(hooks);
}

} // namespace simrepo
