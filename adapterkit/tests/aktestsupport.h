// Helpers of the Adapterkit tests: fixtures, a spec builder and a recorder
// of the numbered messages the kit logs.
#pragma once

#include <adapterkit/busobjspec.h>

#include <string>
#include <utility>
#include <vector>

namespace aktest {

// A text for the kit's setters that take char* but only read it.
inline char* chars(const char* text)
{
    return const_cast<char*>(text);
}

// The bytes of a fixture file beside the tests.
std::string readFixture(const std::string& name);

// Enters the fixture specs Order, OrderLine and Address into the process-wide directory.
void enterFixtureSpecs();

struct AttrDef {
    const char* name;
    int type;
    const char* typeName;
    bool key = false;
    const char* cardinality = "1";
    bool required = false;
    const char* defaultValue = nullptr;
};

// Builds a spec through the builder setters and enters it into the process-wide directory.
BusObjSpec* makeSpec(const char* name, const std::vector<AttrDef>& attrs,
                     const std::vector<const char*>& verbs = {"Create", "Update", "Delete", "Retrieve"});

// Records the numbered messages logged while it lives.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    bool saw(int number) const;
    std::string paramsOf(int number) const; // the last message of that number
    int levelOf(int number) const;
    void clear();
    struct Entry {
        int number;
        int level;
        std::string params;
    };
    std::vector<Entry> entries() const;
};

} // namespace aktest
