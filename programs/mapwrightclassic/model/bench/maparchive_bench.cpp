// Reading and writing the client data of a map of 2,000 operations through
// the model, beside a bare loop that reads and writes the same bytes field
// by field with the archive's own primitives (knowing the layout, making
// no objects).
#include <mapwrightclassicmodel/cdataflow.h>
#include <mapwrightclassicmodel/cnativemapmodel.h>
#include <mapwrightclassicmodel/cobjmapbodef.h>

#include <afx/carchive.h>
#include <afx/cmemfile.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace mapwrightclassic;

namespace {

constexpr int kOperations = 2000;

// One source slot of 2,000 attributes and one destination slot whose 2,000
// attributes are each a copy of one of them, with the links.
std::vector<BYTE> MapBytes()
{
    CNativeMapModel map;
    map.m_strName = "Large";
    CObjMapBODef* in = map.AddWindow("In", SlotSource, 0, 0, nullptr)->m_pDef;
    CObjMapBODef* out = map.AddWindow("Out", SlotDestination, 300, 0, nullptr)->m_pDef;
    for (int i = 0; i < kOperations; ++i) {
        const std::string name = "Attribute" + std::to_string(i);
        auto* a = new CObjMapBODefAttr(name.c_str(), "String", in);
        in->AddAttr(a);
        auto* b = new CObjMapBODefAttr(name.c_str(), "String", out);
        out->AddAttr(b);
        b->m_nNumber = i;
        b->SetActionText(("=ObjIn." + name).c_str());
        b->SetCode(("ObjOut.set(\"" + name + "\", ObjIn.getString(\"" + name + "\"));").c_str());
        b->m_bGenerated = 1;
        b->SetOperation(OpCopy, nullptr, nullptr, nullptr, -1);
        b->AddMetaAttr(a, "", "");
        // The link is stored apart from the operation's input added above, so the format carries
        // both: links in their own array, inputs inside each attribute.
        map.AddLink(a, b);
    }
    return map.ToBytes();
}

// Built once, on the first call. Both benchmarks call this before their timed loop, so building
// the map is not measured and both work on the same bytes.
const std::vector<BYTE>& Bytes()
{
    static const std::vector<BYTE> bytes = MapBytes();
    return bytes;
}

// Each pass times the whole life of a model: construction, reading, writing and destruction of its
// objects.
void BM_ModelReadWrite(benchmark::State& state)
{
    const std::vector<BYTE>& bytes = Bytes();
    for (auto _ : state) {
        CNativeMapModel map;
        if (!map.FromBytes(bytes.data(), bytes.size(), nullptr).ok)
            state.SkipWithError("the map was refused");
        std::vector<BYTE> out = map.ToBytes();
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_ModelReadWrite)->Unit(benchmark::kMillisecond);

// The same bytes read field by field into plain records (what a map must
// hold), then written back from them: the cost of the format itself.
struct TagRecord {
    // The value 0xFFFF introduces a class by schema and name; after any other tag those two
    // members keep their defaults and are not written.
    WORD tag = 0;
    WORD schema = 0;
    std::string name;
};

struct InputRecord {
    TagRecord tag;
    CString path, delim1, delim2;
};

// An attribute, its operation and its list of inputs each begin with a tag of their own, hence
// three tags. The member types matter as much as their order: the archive picks the number of
// bytes from the type, so changing a LONG to a WORD would shift everything read after it.
struct AttrRecord {
    TagRecord tag, opTag, inputsTag;
    LONG number = 0, generated = 0, kind = 0, split = 0;
    CString name, type, action, code, refVersion, text1, text2, text3;
    WORD nInputs = 0;
    // Sized from nInputs when read, while the count written back is nInputs itself, so the two
    // must stay equal.
    std::vector<InputRecord> inputs;
};

struct SlotRecord {
    TagRecord windowTag, slotTag;
    LONG rect[4] = {};
    LONG number = 0, nAttrs = 0;
    CString name, version, var;
    BYTE kind = 0;
    std::vector<AttrRecord> attrs;
};

struct LinkRecord {
    TagRecord tag;
    CString source, dest;
};

struct MapRecord {
    WORD schema = 0, nWindows = 0, nLinks = 0, nVerbs = 0;
    CString name, version, imports, declarations;
    LONG reserved[20] = {}, settings[3] = {};
    TagRecord windowsTag, linksTag, verbsTag;
    // Two slots are enough because MapBytes adds exactly two windows; nWindows is carried through
    // but drives no loop.
    SlotRecord slots[2];
    std::vector<LinkRecord> links;
};

void ReadTag(CArchive& ar, TagRecord& t)
{
    ar >> t.tag;
    // A class introduced by a name of 12 characters takes 2 + 2 + 2 + 12 = 18 bytes; any other tag
    // takes 2.
    if (t.tag == 0xFFFF) {
        WORD length = 0;
        ar >> t.schema >> length;
        // Read fills existing storage, so the string needs its full length first.
        t.name.resize(length);
        ar.Read(t.name.data(), length);
    }
}

void WriteTag(CArchive& ar, const TagRecord& t)
{
    ar << t.tag;
    if (t.tag == 0xFFFF) {
        ar << t.schema << static_cast<WORD>(t.name.size());
        ar.Write(t.name.data(), static_cast<UINT>(t.name.size()));
    }
}

// Follows the nesting of the format: the window and its rectangle, the slot inside it, then each
// attribute with its operation and inputs. Nothing marks the field boundaries, so one field
// skipped or swapped misreads all that follow.
void ReadSlot(CArchive& ar, SlotRecord& s)
{
    ReadTag(ar, s.windowTag);
    for (LONG& v : s.rect)
        ar >> v;
    ReadTag(ar, s.slotTag);
    ar >> s.number >> s.name >> s.version >> s.kind >> s.var >> s.nAttrs;
    s.attrs.resize(static_cast<size_t>(s.nAttrs));
    for (AttrRecord& a : s.attrs) {
        ReadTag(ar, a.tag);
        ar >> a.number >> a.name >> a.type >> a.action >> a.code >> a.refVersion >> a.generated;
        ReadTag(ar, a.opTag);
        ar >> a.kind >> a.text1 >> a.text2 >> a.text3 >> a.split;
        ReadTag(ar, a.inputsTag);
        ar >> a.nInputs;
        a.inputs.resize(a.nInputs);
        for (InputRecord& in : a.inputs) {
            ReadTag(ar, in.tag);
            ar >> in.path >> in.delim1 >> in.delim2;
        }
    }
}

// Must mirror ReadSlot field for field; a difference shows up in the byte comparison at the end of
// BM_BareFieldLoop.
void WriteSlot(CArchive& ar, const SlotRecord& s)
{
    WriteTag(ar, s.windowTag);
    for (LONG v : s.rect)
        ar << v;
    WriteTag(ar, s.slotTag);
    ar << s.number << s.name << s.version << s.kind << s.var << s.nAttrs;
    for (const AttrRecord& a : s.attrs) {
        WriteTag(ar, a.tag);
        ar << a.number << a.name << a.type << a.action << a.code << a.refVersion << a.generated;
        WriteTag(ar, a.opTag);
        ar << a.kind << a.text1 << a.text2 << a.text3 << a.split;
        WriteTag(ar, a.inputsTag);
        ar << a.nInputs;
        for (const InputRecord& in : a.inputs) {
            WriteTag(ar, in.tag);
            ar << in.path << in.delim1 << in.delim2;
        }
    }
}

void BM_BareFieldLoop(benchmark::State& state)
{
    const std::vector<BYTE>& bytes = Bytes();
    for (auto _ : state) {
        // The file works directly on the shared bytes without copying them. The cast is needed
        // because CMemFile takes a non-const pointer; the archive on it only loads, so the bytes
        // stay as they are for the next pass.
        CMemFile inFile(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
        MapRecord map;
        {
            CArchive in(&inFile, CArchive::load);
            in >> map.schema >> map.name >> map.version;
            for (LONG& v : map.reserved)
                in >> v;
            in >> map.imports >> map.declarations;
            for (LONG& v : map.settings)
                in >> v;
            ReadTag(in, map.windowsTag);
            in >> map.nWindows;
            ReadSlot(in, map.slots[0]);
            ReadSlot(in, map.slots[1]);
            ReadTag(in, map.linksTag);
            in >> map.nLinks;
            map.links.resize(map.nLinks);
            for (LinkRecord& link : map.links) {
                ReadTag(in, link.tag);
                in >> link.source >> link.dest;
            }
            ReadTag(in, map.verbsTag);
            in >> map.nVerbs;
        }
        // The argument is the growth step: the memory file is enlarged in blocks of 64 KB as the
        // archive writes.
        CMemFile outFile(64 * 1024);
        {
            CArchive out(&outFile, CArchive::store);
            out << map.schema << map.name << map.version;
            for (LONG v : map.reserved)
                out << v;
            out << map.imports << map.declarations;
            for (LONG v : map.settings)
                out << v;
            WriteTag(out, map.windowsTag);
            out << map.nWindows;
            WriteSlot(out, map.slots[0]);
            WriteSlot(out, map.slots[1]);
            WriteTag(out, map.linksTag);
            out << map.nLinks;
            for (const LinkRecord& link : map.links) {
                WriteTag(out, link.tag);
                out << link.source << link.dest;
            }
            WriteTag(out, map.verbsTag);
            out << map.nVerbs;
            // Closing flushes what the archive still buffers; the length taken below has to
            // include it.
            out.Close();
        }
        std::vector<BYTE> written(static_cast<size_t>(outFile.GetLength()));
        // Writing left the position at the end, where Read would return nothing.
        outFile.SeekToBegin();
        outFile.Read(written.data(), static_cast<UINT>(written.size()));
        // Checks in every pass that the hand-written layout still matches what the model writes.
        // The copy and this comparison lie inside the timed loop and count towards its result.
        if (written != bytes)
            state.SkipWithError("the bare loop wrote other bytes");
        benchmark::DoNotOptimize(written.data());
    }
}
BENCHMARK(BM_BareFieldLoop)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
