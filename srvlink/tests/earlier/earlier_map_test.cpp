// The earlier generation's maps against the simulated server: a save reads
// the structure version back from the server, and a map that leaves the
// pre-XML form ("1.0.0") by the save has its method file deleted; one the
// server keeps pre-XML does not.
#include "simharness.h"

#include <srvlink/crzmap.h>
#include <srvlink/crzserver.h>

#include <afx/msgboxscript.h>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kMapUser = "operator";
constexpr const char* kMapPassword = "map-pw";

using simharness::control;

TEST(EarlierMap, ASaveTakesTheServersStructureVersionAndDeletesAnOutgrownMethodFile)
{
    CMessageBoxScript boxes;
    struct Case {
        const char* map;
        const char* document; // what the server keeps for the map (empty: no XML document)
        const char* version;  // its structure version after the save
        int deletes;          // IdeleteDLMFile calls
    };
    const Case cases[] = {
        {"Converted", "<Map/>", "2.0.0", 1},
        {"StillPreXml", "", "1.0.0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        control()->reset();
        control()->setAccount(kMapUser, kMapPassword);
        srvlink::CRZServer server(simharness::servers().serverName().c_str());
        ASSERT_EQ(server.connect(kMapUser, kMapPassword), 1);
        IdlStubs::IReposNativeMapDefinition_var stored =
            server.GetISession()->IcreateEmptyNativeMapDefinition(c.map, "1.0.0");
        stored->IsetStructureVersion("1.0.0");
        srvlink::CRZMap map(&server, stored._retn(), c.map, "1.0.0", "1.0.0");
        EXPECT_TRUE(map.SaveMap(c.document, false));
        EXPECT_EQ(std::string(map.GetStructureVersion()), c.version);
        EXPECT_EQ(simharness::callCount("IdeleteDLMFile"), c.deletes);
        server.disconnect();
    }
    EXPECT_EQ(boxes.GetCount(), 0);
}

} // namespace
