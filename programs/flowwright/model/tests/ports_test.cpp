// A template's ports with their triggering events, and the attributes of a
// symbol's port through an archive.
#include <flowwrightmodel/cportattrib.h>
#include <flowwrightmodel/ctrigports.h>

#include <afx/carchive.h>
#include <afx/cmemfile.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace flowwright;

// GetNext returns the entry at pos and moves pos on, so the strings keep their list order; an
// empty list starts with a null position and gives an empty vector.
std::vector<std::string> Texts(const CStringList& list)
{
    std::vector<std::string> texts;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        texts.emplace_back(list.GetNext(pos).GetString());
    return texts;
}

TEST(TrigPorts, PortsVerbsAndLookups)
{
    CTrigPorts ports;
    // AddPort returns the new port's index, counted from 0; AddVerb takes that index to say which
    // port gets the event.
    EXPECT_EQ(ports.AddPort("From", "Order"), 0);
    EXPECT_EQ(ports.AddPort("To", "Invoice"), 1);
    EXPECT_EQ(ports.AddPort("From", "Customer"), 2); // the grid keeps names unique, the holder does not
    ports.AddVerb(0, "Create", "Orders");
    ports.AddVerb(0, "Delete", kNoScenario);
    ports.AddVerb(1, "Create", kNoScenario);
    ports.AddVerb(1, "Update", "Billing");
    ports.AddVerb(7, "Lost", "Nowhere"); // no such port
    // The event for index 7 made no port, and the verb total of 3 further down shows that "Lost"
    // was not kept elsewhere.
    EXPECT_EQ(ports.GetCount(), 3);

    // One below the first index and one past the last: both getters answer with an empty string.
    for (int nIndex : {-1, 3})
        EXPECT_EQ(std::string(ports.GetPortName(nIndex)) + std::string(ports.GetPortType(nIndex)), "");
    EXPECT_EQ(std::string(ports.GetPortName(1)), "To");
    EXPECT_EQ(std::string(ports.GetPortType(2)), "Customer");
    // Two ports are called From, of types Order and Customer; the lookup takes the first. It
    // compares case, so "from" finds nothing.
    EXPECT_EQ(std::string(ports.GetPortTypeByName("From")), "Order");
    EXPECT_EQ(std::string(ports.GetPortTypeByName("from")), "");

    CString strName;
    CString strType;
    CStringList verbs;
    CStringList scenarios;
    ASSERT_TRUE(ports.GetPort(0, strName, strType, verbs, scenarios));
    EXPECT_EQ(std::string(strName) + "/" + std::string(strType), "From/Order");
    EXPECT_EQ(Texts(verbs), (std::vector<std::string>{"Create", "Delete"}));
    // The lists run in step: the scenario at a position belongs to the verb at the same position.
    // kNoScenario reads back as "<None>".
    EXPECT_EQ(Texts(scenarios), (std::vector<std::string>{"Orders", "<None>"}));
    EXPECT_FALSE(ports.GetPort(3, strName, strType, verbs, scenarios));

    // GetPortVerbs must empty the caller's list even when the index is bad.
    verbs.AddTail("stale");
    EXPECT_FALSE(ports.GetPortVerbs(-1, verbs));
    EXPECT_EQ(verbs.GetCount(), 0);
    ASSERT_TRUE(ports.GetPortVerbs(1, verbs));
    EXPECT_EQ(Texts(verbs), (std::vector<std::string>{"Create", "Update"}));

    // A verb listed by two ports comes once.
    EXPECT_EQ(ports.GetAllVerbs(verbs), 3);
    // Four verbs were kept, Create twice, so 3 remain. Comparing sets leaves their order open.
    const std::vector<std::string> all = Texts(verbs);
    EXPECT_EQ(std::set<std::string>(all.begin(), all.end()), (std::set<std::string>{"Create", "Delete", "Update"}));

    // A port's copy has lists of its own.
    CTrigPorts::CTrigPort port;
    port.m_strName = "P";
    port.m_verbs.AddTail("V");
    CTrigPorts::CTrigPort copy(port);
    port.m_verbs.RemoveAll();
    EXPECT_EQ(Texts(copy.m_verbs), (std::vector<std::string>{"V"}));
    // Assignment must replace the list: the source is empty by now, so V may not stay behind.
    copy = port;
    EXPECT_EQ(copy.m_verbs.GetCount(), 0);

    ports.RemoveAll();
    EXPECT_EQ(ports.GetCount(), 0);
}

TEST(PortAttrib, StoredAndLoadedKeepsBothFlagsAndTheSources)
{
    struct Case {
        bool bInput;
        bool bService;
        const char* pszSources;
    };
    const Case cases[] = {
        {true, false, "Start Action SubDiagram Iterator Decision Join Split"},
        {false, true, ""},
        {false, false, ""},
    };
    for (const Case& c : cases) {
        CPortAttrib stored;
        stored.m_bIsInput = c.bInput;
        stored.m_bIsServicePort = c.bService;
        stored.m_strAcceptedSources = c.pszSources;
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            stored.Serialize(ar);
            // Closing flushes the archive's buffer, so the length taken below counts every byte.
            ar.Close();
        }
        // Two flag bytes and the string: no version word.
        EXPECT_EQ(file.GetLength(), 2u + 1u + std::string(c.pszSources).size());
        file.SeekToBegin();
        CPortAttrib loaded;
        // Starting from the opposite flags, a Serialize that left one unread would fail the
        // comparison.
        loaded.m_bIsInput = !c.bInput;
        loaded.m_bIsServicePort = !c.bService;
        {
            CArchive ar(&file, CArchive::load);
            loaded.Serialize(ar);
        }
        EXPECT_EQ(loaded.m_bIsInput, c.bInput);
        EXPECT_EQ(loaded.m_bIsServicePort, c.bService);
        EXPECT_EQ(std::string(loaded.m_strAcceptedSources), c.pszSources);
    }
    std::unique_ptr<CObject> pMade(CRuntimeClass::CreateObject("CPortAttrib"));
    EXPECT_NE(dynamic_cast<CPortAttrib*>(pMade.get()), nullptr);
}

} // namespace
