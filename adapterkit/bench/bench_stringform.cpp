// Throughput of the string form on a large nested object: serialise and
// deserialise, beside a plain memchr scan of the same bytes for scale.
#include <adapterkit/busobjandspecserializer.h>
#include <adapterkit/businessobject.h>
#include <adapterkit/busobjspecdirectory.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

namespace {
// The copy is made with new[] because BusObjSpec::setName takes over the text it gets, and a
// string literal could not be handed over that way.
char* Text(const char* t)
{
    char* copy = new char[std::strlen(t) + 1];
    std::strcpy(copy, t);
    return copy;
}

// Each pair is an attribute name and its type: "String" gives a simple attribute, and any other
// text is taken as the name of a child spec. The attribute listed first becomes the key.
void MakeSpec(const char* name, std::initializer_list<std::pair<const char*, const char*>> attrs)
{
    auto* spec = new BusObjSpec();
    spec->setName(Text(name));
    spec->setMyVer(new QvVersion(1, 0, 0));
    auto* list = new BOAttrType[attrs.size()];
    int i = 0;
    for (const auto& [attr, type] : attrs) {
        // For {"Id", "String"} this is false, giving type number 5 and cardinality "1"; for
        // {"Subs", "BenchSub"} it is true, giving type number 0, cardinality "n" and containment.
        const bool object = std::strcmp(type, "String") != 0;
        list[i].setAttrib(attr, object ? 0 : 5, type, i == 0, false, false, nullptr, 80, nullptr, "1.0.0",
                          object ? "n" : "1", object ? BOAttrType::REL_CONTAIN : nullptr);
        ++i;
    }
    spec->setAttrList(list);
    // The count has to match the array handed over just before, since the spec cannot learn its
    // length from the pointer.
    spec->setAttrCount(static_cast<int>(attrs.size()));
    // BusinessObject::setVerb refuses a verb its spec lacks, so the root's "Create" depends on
    // this entry.
    spec->addVerbsList(new charStr("Create", nullptr));
    // The directory files the spec under its name, so the name must be set by now. It also keeps
    // the spec alive, which is why nothing here deletes it.
    getTheBusObjSpecDirectory()->insert(spec);
}

// A root with 1000 items of eight text attributes, each item holding five sub-items.
std::unique_ptr<BusinessObject> LargeObject()
{
    MakeSpec("BenchSub", {{"Id", "String"}, {"Value", "String"}, {"Note", "String"}});
    MakeSpec("BenchItem", {{"Id", "String"},
                           {"A", "String"},
                           {"B", "String"},
                           {"C", "String"},
                           {"D", "String"},
                           {"E", "String"},
                           {"F", "String"},
                           {"G", "String"},
                           {"Subs", "BenchSub"}});
    // All three specs have to be in the directory before the first BusinessObject is built,
    // because objects find their spec there by name. "Tail" never gets a value and so stays unset.
    MakeSpec("BenchRoot", {{"Id", "String"}, {"Items", "BenchItem"}, {"Tail", "String"}});
    auto root = std::make_unique<BusinessObject>("BenchRoot", "en_US");
    root->setVerb("Create");
    root->setAttrValue("Id", const_cast<char*>("root-1"), 5);
    for (int i = 0; i < 1000; ++i) {
        auto* item = new BusinessObject("BenchItem", "en_US");
        const std::string id = "item-" + std::to_string(i);
        item->setAttrValue(0, const_cast<char*>(id.c_str()), 5);
        // Indexes 1 to 7 are A to G; 0 is the key and 8 holds the sub-items. The space after the
        // last hex escape ends it, as a digit there would be read as part of the escape.
        for (int a = 1; a <= 7; ++a)
            item->setAttrValue(a, const_cast<char*>("some attribute text \xC3\xA4\xC3\xB6\xC3\xBC 12345"), 5);
        for (int s = 0; s < 5; ++s) {
            auto* sub = new BusinessObject("BenchSub", "en_US");
            sub->setAttrValue(0, const_cast<char*>(std::to_string(s).c_str()), 5);
            sub->setAttrValue(1, const_cast<char*>("value"), 5);
            // BlankValue means set to nothing, unlike null, which means not set.
            sub->setAttrValue(2, BusinessObject::BlankValue, 5);
            // The attribute has cardinality "n", so the five calls add five children, which the
            // item then owns. Overall the tree has 1 + 1000 + 5000 = 6001 objects.
            item->setAttrValue(8, sub, 0);
        }
        root->setAttrValue(1, item, 0);
    }
    return root;
}

// Member order matters: text is initialised from object, so object must stay declared first. The
// temporary unique_ptr frees the new[] buffer once the string has copied it.
struct Shared {
    std::unique_ptr<BusinessObject> object = LargeObject();
    std::string text = std::unique_ptr<char[]>(BusObjAndSpecSerializer::serialize(object.get())).get();
};

// The static is built on the first call and reused by every benchmark. Calling this before the
// timing loop keeps the set-up cost out of the measurements.
Shared& Data()
{
    static Shared shared;
    return shared;
}
} // namespace

static void BM_SerialiseDeserialise(benchmark::State& state)
{
    Shared& d = Data();
    for (auto _ : state) {
        // Both results are destroyed at the end of each pass, so the time includes freeing the
        // text and the whole object tree.
        std::unique_ptr<char[]> text(BusObjAndSpecSerializer::serialize(d.object.get()));
        std::unique_ptr<BusinessObject> back(BusObjAndSpecSerializer::deSerialize(text.get()));
        benchmark::DoNotOptimize(back.get());
        if (!back)
            state.SkipWithError("deserialise failed");
    }
    // The text counts once per pass although it is both written and read: 10 passes over 2 MB
    // report 20 MB.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(d.text.size()));
    state.counters["bytes"] = static_cast<double>(d.text.size());
}
BENCHMARK(BM_SerialiseDeserialise)->Unit(benchmark::kMillisecond);

static void BM_Serialise(benchmark::State& state)
{
    Shared& d = Data();
    for (auto _ : state) {
        std::unique_ptr<char[]> text(BusObjAndSpecSerializer::serialize(d.object.get()));
        benchmark::DoNotOptimize(text.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(d.text.size()));
}
BENCHMARK(BM_Serialise)->Unit(benchmark::kMillisecond);

static void BM_Deserialise(benchmark::State& state)
{
    Shared& d = Data();
    for (auto _ : state) {
        // The specs named in the text are already in the directory from LargeObject, so no pass
        // measures the entry of new ones.
        std::unique_ptr<BusinessObject> back(BusObjAndSpecSerializer::deSerialize(d.text.c_str()));
        benchmark::DoNotOptimize(back.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(d.text.size()));
}
BENCHMARK(BM_Deserialise)->Unit(benchmark::kMillisecond);

// Counts the delimiters of the same bytes with memchr: the floor of any scan.
static void BM_MemchrScan(benchmark::State& state)
{
    const std::string& text = Data().text;
    for (auto _ : state) {
        size_t count = 0;
        const char* p = text.data();
        const char* end = p + text.size();
        // Stepping past each match keeps it from being found again. After a match on the last byte
        // p equals end, the length is 0 and memchr returns null, which ends the loop.
        while ((p = static_cast<const char*>(std::memchr(p, '\x03', static_cast<size_t>(end - p))))) {
            ++count;
            ++p;
        }
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
// Times appear in microseconds here but in milliseconds above, so compare the benchmarks by bytes
// per second.
BENCHMARK(BM_MemchrScan)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
