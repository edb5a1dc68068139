// The second start's request texts: what a start hands over, which texts
// the running instance takes (the names checked by the suite's rules, here
// for a connector as Connwright's requests name), and the request table.
#include <suiteprogramcore/cinstancelink.h>

#include <srvlink/qvobjtype.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using suite::CInstanceLink;
using suite::InstanceRequest;

} // namespace

// A request is project, verb and object, parted by line feeds. With "new" the object is empty, but
// the line feed before it is still written, since ParseRequest refuses "P1\nnew" without it.
TEST(InstanceRequest, TextNamesProjectVerbAndConnectorCutTo255)
{
    EXPECT_EQ(CInstanceLink::BuildRequest("P1", true, ""), "P1\nnew\n");
    EXPECT_EQ(CInstanceLink::BuildRequest("P1", false, "Orders"), "P1\nopen\nOrders");
    // Uncut, this text would have 308 characters: 8 for "P1\nopen\n" and 300 for the name. The
    // result must be exactly kMaxRequest long.
    EXPECT_EQ(CInstanceLink::BuildRequest("P1", false, CString('O', 300)).GetLength(), CInstanceLink::kMaxRequest);
}

TEST(InstanceRequest, OnlyWellFormedRequestsWithValidNamesAreTaken)
{
    struct Case {
        const char* pszText;
        bool bTaken;
        const char* pszProject;
        bool bNew;
        const char* pszObject;
    };
    // Exactly two line feeds are needed, so "P1" and a fourth line are both refused. The verb is
    // compared without regard to case, and one other than "new" counts as open, as "other" shows.
    // An empty object is taken, while an empty project with "new" is refused, as is the project
    // name "None".
    const Case cases[] = {
        {"P1\nnew\n", true, "P1", true, ""},
        {"P1\nNEW\n", true, "P1", true, ""},
        {"P1\nopen\nOrders", true, "P1", false, "Orders"},
        {"P1\nother\nOrders", true, "P1", false, "Orders"},
        {"P1", false, "", false, ""},
        {"P1\nnew", false, "", false, ""},
        {"\nnew\n", false, "", false, ""},
        {"P1\nopen\n", true, "P1", false, ""},
        {"../etc\nnew\n", false, "", false, ""},
        {"P1;rm\nnew\n", false, "", false, ""},
        {"P 1\nnew\n", false, "", false, ""},
        {"P1\nopen\nOrders\nmore", false, "", false, ""},
        {"P1\nopen\n../../x", false, "", false, ""},
        {"P1\nopen\nOrd\x01", false, "", false, ""},
        {"None\nnew\n", false, "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszText);
        InstanceRequest request;
        // A marker that shows whether a refused text touched the record: ParseRequest must leave
        // the project as it was when it returns false.
        request.m_strProject = "unchanged";
        EXPECT_EQ(CInstanceLink::ParseRequest(c.pszText, request, QVOBJ_CONNECTOR), c.bTaken);
        if (c.bTaken) {
            EXPECT_EQ(request.m_strProject, c.pszProject);
            EXPECT_EQ(request.m_bNew, c.bNew);
            EXPECT_EQ(request.m_strObject, c.pszObject);
        } else {
            EXPECT_EQ(request.m_strProject, "unchanged");
        }
    }
    // Too long for the rules: a project name of 81 characters.
    InstanceRequest request;
    EXPECT_FALSE(CInstanceLink::ParseRequest(CString('P', 81) + "\nnew\n", request, QVOBJ_CONNECTOR));
}

TEST(InstanceRequest, TableKeepsEachTextUntilItIsTakenOnce)
{
    const unsigned short nFirst = CInstanceLink::AddRequest("P1\nnew\n");
    const unsigned short nSecond = CInstanceLink::AddRequest("P2\nnew\n");
    // Zero is the table's answer for a refused text, so a kept one needs another number.
    ASSERT_NE(nFirst, 0);
    ASSERT_NE(nSecond, 0);
    EXPECT_NE(nFirst, nSecond);
    CString strText;
    // Taken in reverse order, to show that the number picks the text and not its place in the
    // table.
    EXPECT_TRUE(CInstanceLink::TakeRequest(nSecond, strText));
    EXPECT_EQ(strText, "P2\nnew\n");
    // The first take removed the entry, so the same number finds nothing.
    EXPECT_FALSE(CInstanceLink::TakeRequest(nSecond, strText));
    EXPECT_TRUE(CInstanceLink::TakeRequest(nFirst, strText));
    EXPECT_EQ(strText, "P1\nnew\n");
    // Bounded: a flood of requests nobody takes is refused, not kept.
    std::vector<unsigned short> atoms;
    // The table is empty again here, so the zero expected for the last add means that it holds
    // fewer than 100 texts.
    for (int i = 0; i < 100; ++i)
        atoms.push_back(CInstanceLink::AddRequest("P\nnew\n"));
    EXPECT_EQ(atoms.back(), 0);
    // Takes back what was kept, because the table is reached through static calls and outlives
    // this test.
    for (unsigned short nAtom : atoms) {
        if (nAtom != 0) {
            EXPECT_TRUE(CInstanceLink::TakeRequest(nAtom, strText));
        }
    }
}
