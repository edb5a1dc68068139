#include "aktestsupport.h"

#include <adapterkit/busobjandspecserializer.h>
#include <adapterkit/businessobject.h>
#include <adapterkit/busobjspecdirectory.h>
#include <adapterkit/qvmsgformat.h>
#include <adapterkit/stringmessage.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>

namespace aktest {

std::string readFixture(const std::string& name)
{
    std::ifstream in(std::string(ADAPTERKIT_FIXTURE_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void enterFixtureSpecs()
{
    BusObjSpecDirectory* directory = getTheBusObjSpecDirectory();
    if (directory->find("Order") && directory->find("OrderLine") && directory->find("Address"))
        return;
    // The combined record carries all three specs.
    const std::string all = readFixture("busobjandspec.bin");
    delete BusObjAndSpecSerializer::deSerialize(all.c_str());
    ASSERT_NE(directory->find("Order"), nullptr);
}

BusObjSpec* makeSpec(const char* name, const std::vector<AttrDef>& attrs, const std::vector<const char*>& verbs)
{
    auto* spec = new BusObjSpec();
    char* copy = new char[std::strlen(name) + 1];
    std::strcpy(copy, name);
    spec->setName(copy);
    spec->setMyVer(new QvVersion(1, 0, 0));
    auto* list = new BOAttrType[attrs.size()];
    for (size_t i = 0; i < attrs.size(); ++i) {
        const AttrDef& a = attrs[i];
        list[i].setAttrib(a.name, a.type, a.typeName, a.key, false, a.required, nullptr, 40, a.defaultValue, "1.0.0",
                          a.cardinality, a.type == 0 ? BOAttrType::REL_CONTAIN : nullptr);
    }
    spec->setAttrList(list);
    spec->setAttrCount(static_cast<int>(attrs.size()));
    for (const char* verb : verbs)
        spec->addVerbsList(new charStr(verb, nullptr));
    getTheBusObjSpecDirectory()->insert(spec);
    return spec;
}

namespace {
std::mutex g_mutex;
std::vector<MessageRecorder::Entry> g_entries;

void Listen(int number, int level, const char* params)
{
    std::lock_guard lock(g_mutex);
    g_entries.push_back({number, level, params ? params : ""});
}
} // namespace

MessageRecorder::MessageRecorder()
{
    clear();
    QvMsgFormat::setListener(&Listen);
}

MessageRecorder::~MessageRecorder()
{
    QvMsgFormat::setListener(nullptr);
}

void MessageRecorder::clear()
{
    std::lock_guard lock(g_mutex);
    g_entries.clear();
}

std::vector<MessageRecorder::Entry> MessageRecorder::entries() const
{
    std::lock_guard lock(g_mutex);
    return g_entries;
}

bool MessageRecorder::saw(int number) const
{
    for (const Entry& e : entries())
        if (e.number == number)
            return true;
    return false;
}

std::string MessageRecorder::paramsOf(int number) const
{
    std::string params;
    for (const Entry& e : entries())
        if (e.number == number)
            params = e.params;
    return params;
}

int MessageRecorder::levelOf(int number) const
{
    int level = -100;
    for (const Entry& e : entries())
        if (e.number == number)
            level = e.level;
    return level;
}

} // namespace aktest
