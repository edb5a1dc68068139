// The model as a whole: the archive form, the mirroring into the server
// diagram, identifiers drawn from it, sub-diagrams, loose links, repeated
// identifiers, the printable page and the text dump.
#include "flowconvertmodelres.h"
#include "testsupport_p.h"

#include <flowconvertmodel/cscneditmodel.h>
#include <flowconvertmodel/cztlinks.h>
#include <flowconvertmodel/cztsymbols.h>

#include <afx/msgboxscript.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace flowconvert;
using namespace flowconverttest;

// Reads nCount words of 4 bytes, starting nFromEnd bytes before the end. The caller must see to it
// that there are at least nFromEnd bytes and that nCount * 4 does not exceed nFromEnd. Copying
// with memcpy avoids any demand on the alignment of the bytes.
std::vector<DWORD> Words(const std::vector<BYTE>& bytes, size_t nFromEnd, size_t nCount)
{
    std::vector<DWORD> words(nCount);
    std::memcpy(words.data(), bytes.data() + bytes.size() - nFromEnd, nCount * 4);
    return words;
}

TEST(ModelOpsTest, ANewModelStoresItsSettingsAfterTheKitsPart)
{
    // Takes the message boxes raised during the test, so that their number can be checked at the
    // end.
    CMessageBoxScript boxes;
    CScnEditModel model;
    const std::vector<BYTE> bytes = model.StoreBytes();
    // Stops the test before the reads below, which count back 40 bytes from the end and would
    // otherwise start ahead of the buffer.
    ASSERT_GE(bytes.size(), 40u);
    // The settings take the last 40 bytes: eight words of 4 bytes, then two floats of 4 bytes.
    // Starting 40 from the end and reading 32 bytes leaves the 8 that are read next as spacings.
    EXPECT_EQ(Words(bytes, 40, 8), (std::vector<DWORD>{3, 0, 0, 1, 1, 0, 0, 0}));
    float spacings[2];
    std::memcpy(spacings, bytes.data() + bytes.size() - 8, 8);
    EXPECT_FLOAT_EQ(spacings[0], 0.24f);
    EXPECT_FLOAT_EQ(spacings[1], 0.24f);
    EXPECT_EQ(boxes.GetCount(), 0);
}

TEST(ModelOpsTest, LoadedSpacingsAreClamped)
{
    // Each pair is the spacing set and the one expected after loading. 0.01 is raised to 0.0625
    // and 20 is lowered to 6, but 200 becomes 0.24, the spacing of a new model, and not the upper
    // limit. 0.5 lies within the range and stays.
    const float cases[][2] = {{0.01f, 0.0625f}, {20.0f, 6.0f}, {200.0f, 0.24f}, {0.5f, 0.5f}};
    for (const auto& c : cases) {
        CMessageBoxScript boxes;
        CScnEditModel model;
        // Set directly in the fields, for both directions alike, so that values outside the range
        // can get into the model at all.
        model.m_fGridSpacingX = c[0];
        model.m_fGridSpacingY = c[0];
        const std::vector<BYTE> bytes = model.StoreBytes();
        CScnEditModel loaded;
        ASSERT_TRUE(loaded.LoadBytes(bytes.data(), bytes.size()));
        EXPECT_FLOAT_EQ(loaded.m_fGridSpacingX, c[1]) << c[0];
        EXPECT_FLOAT_EQ(loaded.m_fGridSpacingY, c[1]) << c[0];
    }
}

// Stores a diagram read from text, loads it into a second model and compares the two.
TEST(ModelOpsTest, ADiagramComesBackFromItsArchiveWithItsIdsAndEnds)
{
    CMessageBoxScript boxes;
    CScnEditModel model;
    ReadText(model, ReadFile(FixturePath("basic.txt")));
    model.m_bShowID = true;
    model.m_crGridColor = 0x123456;
    const std::vector<BYTE> bytes = model.StoreBytes();

    CScnEditModel loaded;
    ASSERT_TRUE(loaded.LoadBytes(bytes.data(), bytes.size()));
    // The dump compares the two diagrams as a whole; the checks after it cover single settings,
    // link ends and fields.
    EXPECT_EQ(std::string(loaded.DumpText()), std::string(model.DumpText()));
    EXPECT_TRUE(loaded.m_bShowID);
    EXPECT_TRUE(loaded.m_bGridVisible);
    EXPECT_EQ(loaded.m_crGridColor, 0x123456u);
    // A new model has a spacing of 0.24 and this test sets none, so the 0.5 came with the fixture
    // and went through the archive.
    EXPECT_FLOAT_EQ(loaded.m_fGridSpacingY, 0.5f);
    auto* pLink = dynamic_cast<CZTLink*>(loaded.FindByID(12));
    ASSERT_NE(pLink, nullptr);
    // Symbols are compared by pointer within the loaded model, so the link's ends must be attached
    // to the loaded symbols themselves and not merely carry the right ids.
    EXPECT_EQ(pLink->GetSourceSymbol(), loaded.FindByID(2));
    EXPECT_EQ(pLink->GetTargetSymbol(), loaded.FindByID(5));
    // The kinds' own fields and the ids of every component.
    for (DWORD id : {1u, 2u, 3u, 5u, 6u, 7u, 10u, 11u, 12u, 13u, 14u})
        ASSERT_NE(loaded.FindByID(id), nullptr) << id;
    // The static_cast checks nothing at run time; the loop above has only made sure that the
    // component exists, and its class rests on the fixture.
    EXPECT_EQ(std::string(static_cast<CZTSymAction*>(loaded.FindByID(2))->m_strCode), "int n = 1;\r\nn++;");
    EXPECT_FALSE(static_cast<CZTLinkTransition*>(loaded.FindByID(13))->m_bTransition);
    EXPECT_EQ(boxes.GetCount(), 0) << BoxTexts(boxes);

    // What is not an archive leaves the model empty.
    std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2));
    // The model still holds the diagram loaded above, so this also shows that a failed load drops
    // the earlier content instead of keeping it.
    EXPECT_FALSE(loaded.LoadBytes(cut.data(), cut.size()));
    EXPECT_EQ(loaded.GetComponentCount(), 0);
}

// The server diagram writes each call it receives into a journal, and the order of the entries is
// part of what is checked.
TEST(ModelOpsTest, MirroringGivesClearNodesThenLinksWithTheirSetters)
{
    CMessageBoxScript boxes;
    CJournalDocument document;
    CScnEditModel model;
    model.SetDocument(&document);
    ReadText(model, ReadFile(FixturePath("basic.txt")));
    // Sub-diagram and iterator nodes took their sub-diagrams when inserted.
    EXPECT_EQ(document.m_diagram.m_journal,
              (std::vector<std::string>{"subdiagram 5 SubDiagram_5", "subdiagram 6 Iterator_6"}));
    // Drops the entries made while reading, so that the journal below holds the export alone.
    document.m_diagram.m_journal.clear();

    ASSERT_TRUE(model.ExportToServerDiagram());
    // A node entry gives kind and id, so "node 4 2" is the action with id 2; its texts follow,
    // then what its kind adds. A link entry gives kind, id and both ends: "link 12 11 2->3" is
    // service link 11 from node 2 to node 3. Links name their ends by node id and come after all
    // nodes. Only links of kind 11 get a transition entry, with 1 for a transition and 0 for an
    // exception.
    const std::vector<std::string> expected{
        "clear",
        "node 1 1",
        "nodetext 1 [Begin] [Where the order comes in]",
        "node 4 2",
        "nodetext 2 [Check\r\nthe order] [Checks the order]",
        "action 2 [int n = 1;\r\nn++;]",
        "node 5 3",
        "nodetext 3 [Ask stock] []",
        "call 3 Stock.Retrieve Stock.Release StockPort StockPort",
        "node 9 5",
        "nodetext 5 [Lines] [Each line of the order]",
        "subdiagram label 5 [Lines]",
        "node 10 6",
        "nodetext 6 [Every line] []",
        "iterator 6 line OrderLine 0",
        "subdiagram label 6 [Every line]",
        "node 2 7",
        "nodetext 7 [Done] []",
        "link 11 10 1->2",
        "linktext 10 [] []",
        "transition 10 1 []",
        "link 12 11 2->3",
        "linktext 11 [stock] [asks the stock]",
        "link 11 12 2->5",
        "linktext 12 [ok] []",
        "transition 12 1 [order.ok == true]",
        "link 11 13 5->6",
        "linktext 13 [] []",
        "transition 13 0 [Timeout]",
        "link 11 14 6->7",
        "linktext 14 [] []",
        "transition 14 0 [NoLines]",
    };
    EXPECT_EQ(document.m_diagram.m_journal, expected);
    EXPECT_EQ(boxes.GetCount(), 0) << BoxTexts(boxes);
}

// The export begins with clearing the server diagram. When that fails, it must stop there, return
// false and show one message, so no nodes are added to a diagram that still has its old content.
TEST(ModelOpsTest, AFailedClearMirrorsNothing)
{
    CMessageBoxScript boxes;
    CJournalDocument document;
    document.m_diagram.m_bClearFails = true;
    CScnEditModel model;
    model.SetDocument(&document);
    ReadText(model, "#CStartSymbol\n*InstID:1\n");
    document.m_diagram.m_journal.clear();
    EXPECT_FALSE(model.ExportToServerDiagram());
    EXPECT_EQ(document.m_diagram.m_journal, std::vector<std::string>{"clear"});
    EXPECT_EQ(BoxTexts(boxes), ModelString(IDS_CLEAR_FAILED));
}

// The tail is connected to the start symbol and the head to nothing.
TEST(ModelOpsTest, ALinkWithOneEndIsMirroredWithTargetZeroAndFound)
{
    CMessageBoxScript boxes;
    CJournalDocument document;
    CScnEditModel model;
    model.SetDocument(&document);
    ReadText(model, "#CStartSymbol\n*InstID:1\n");
    auto* pLink = new CZTLinkTransition;
    pLink->InitLink();
    pLink->CreateLine(false, CPoint(20, 40), CPoint(20, 90));
    pLink->SetID(9);
    // Connected before the link is inserted, so the model receives it with its source already
    // known.
    CODPortComponent::Connect(pLink->GetEnd(CODLinkComponent::tail),
                              static_cast<CZTSymbol*>(model.FindByID(1))->GetPort(0));
    ASSERT_TRUE(model.InsertComponent(pLink));
    // The result is the id of the loose link, 9, as set above.
    EXPECT_EQ(model.FindUnconnectedLink(nullptr), 9);
    document.m_diagram.m_journal.clear();
    model.ExportComponents(nullptr, false);
    // The start symbol is in the model too, yet the first entry is the link, so called this way
    // the export puts no node ahead of it. The missing target is written as 0.
    EXPECT_EQ(document.m_diagram.m_journal.front(), "link 11 9 1->0");
}

TEST(ModelOpsTest, NewIdentifiersComeFromTheServerDiagramSkippingThoseInUse)
{
    CMessageBoxScript boxes;
    CJournalDocument document;
    CScnEditModel model;
    model.SetDocument(&document);
    // This id is the first one the counter will offer, which forces the insertion below to skip it
    // and take 32701.
    ReadText(model, "#CActivitySymbol\n*InstID:32700\n");
    auto* pAction = new CZTSymAction;
    ASSERT_TRUE(pAction->CreateShape());
    pAction->InitSymbol();
    ASSERT_TRUE(model.InsertComponents({pAction}));
    EXPECT_EQ(pAction->GetUID(), 32701);
    EXPECT_EQ(document.m_diagram.m_nNextUniq, 32702); // 32700 was tried and used up
    // The parts of a symbol take no identifier of the scenario.
    auto* pSecond = new CZTSymAction;
    pSecond->CreateShape();
    pSecond->InitSymbol();
    model.InsertComponents({pSecond});
    // The first action moved the counter to 32702, and the second gets exactly that number. Had
    // the shapes or ports of either drawn from the counter as well, the id would be higher.
    EXPECT_EQ(pSecond->GetUID(), 32702);
}

// Without a server diagram (none given, or one whose counter gives out) a
// new node takes the lowest free identifier above the diagram's own, never
// one of the range its parts are numbered in.
TEST(ModelOpsTest, WithoutTheScenariosCounterNewIdentifiersFollowTheDiagramsOwn)
{
    struct Case {
        bool bDocument;
        long nCounter; // what the server diagram's counter gives (none when not above 0)
    };
    // The second case starts the counter at -100, far enough below 0 that the few numbers drawn in
    // this test do not bring it above 0.
    for (const Case& c : {Case{false, 0}, Case{true, -100}}) {
        CMessageBoxScript boxes;
        CJournalDocument document;
        document.m_diagram.m_nNextUniq = c.nCounter;
        CScnEditModel model;
        if (c.bDocument)
            model.SetDocument(&document);
        // The ids 7 and 9 leave a gap at 8. New nodes must not fill it but go on above the
        // highest, so 10 and 11 are expected.
        ReadText(model, "#CActivitySymbol\n*InstID:7\n#CEndFailureSymbol\n*InstID:9\n");
        auto* pAction = new CZTSymAction;
        ASSERT_TRUE(pAction->CreateShape());
        pAction->InitSymbol();
        ASSERT_TRUE(model.InsertComponents({pAction}));
        EXPECT_EQ(pAction->GetUID(), 10) << c.bDocument;
        auto* pSecond = new CZTSymAction;
        pSecond->CreateShape();
        pSecond->InitSymbol();
        ASSERT_TRUE(model.InsertComponents({pSecond}));
        EXPECT_EQ(pSecond->GetUID(), 11) << c.bDocument;
    }
}

// Each of the two diagrams is free of repeats in itself; only id 7 occurs in both.
TEST(ModelOpsTest, RepeatedIdentifiersAreReportedAcrossDiagrams)
{
    CMessageBoxScript boxes;
    CJournalDocument main;
    main.m_diagram.m_strName = "Create";
    CScnEditModel first;
    first.SetDocument(&main);
    ReadText(first, "#CActivitySymbol\n*InstID:7\n#CEndFailureSymbol\n*InstID:8\n");
    CJournalDocument sub;
    sub.m_diagram.m_strName = "SubDiagram_3";
    CScnEditModel second;
    second.SetDocument(&sub);
    ReadText(second, "#CActivitySymbol\n*InstID:7\n");
    // One table goes through both calls. It maps an id, as text, to the class names found under
    // it, and the second diagram can be compared with the first only because the entries stay in
    // it.
    std::map<CString, CString> table;
    first.CheckDuplicateIDs(table, nullptr);
    // The first diagram only fills the table with 7 and 8, so nothing is reported yet.
    EXPECT_EQ(boxes.GetCount(), 0);
    second.CheckDuplicateIDs(table, nullptr);
    char expected[512];
    // The expected text is built from the same string resource as the message. It names the
    // diagram in which the repeat came to light, the id and both class names, the earlier one
    // first.
    std::snprintf(expected, sizeof expected, ModelString(IDS_DUPLICATE_ID).c_str(), "SubDiagram_3", "7",
                  "CZTSymAction, CZTSymAction");
    EXPECT_EQ(BoxTexts(boxes), expected);
    // An id met once keeps a single class name, without a comma.
    EXPECT_EQ(std::string(table["8"]), "CZTSymEndFailure");
}

// Checks the printable area of a new model first and then the diagram size that follows from the
// margins.
TEST(ModelOpsTest, ANewDiagramIsOnePrintablePage)
{
    CScnEditModel model;
    float fWidth = 0;
    float fHeight = 0;
    model.GetPrintableArea(fWidth, fHeight);
    // The kit's own paper has no margins.
    EXPECT_FLOAT_EQ(fWidth, 8.5f);
    EXPECT_FLOAT_EQ(fHeight, 11.0f);
    CODModel::PageSetup setup;
    setup.left = setup.top = setup.right = setup.bottom = 500;
    model.SetPageSetup(setup);
    model.SetDiagramPages(true);
    // A margin of 500 stands for 0.5 in the unit of the 8.5 by 11 page, and the size is in
    // hundredths of that unit. The width is 8.5 - 2 * 0.5 = 7.5, giving 750, and the height 11 - 2
    // * 0.5 = 10, giving 1000.
    EXPECT_EQ(model.GetSize(), CSize(750, 1000));
}

TEST(ModelOpsTest, TheStartNodeTakesTheDiagramsName)
{
    struct Case {
        long nParent;
        const char* pszLabel;
    };
    // With parent -1 the label is the name alone, although the diagram's own label is set to
    // "Lines" there too. With parent 3 that label is joined on after "::".
    const Case cases[] = {{-1, "Create"}, {3, "Create::Lines"}};
    for (const Case& c : cases) {
        CJournalDocument document;
        document.m_diagram.m_nParentUID = c.nParent;
        document.m_diagram.m_strLabel = "Lines";
        CZTSymStart start;
        // The document must be set before ApplyDiagramLabel, which takes the names from it; the
        // start symbol needs no model for this.
        start.SetDocument(&document);
        start.ApplyDiagramLabel();
        EXPECT_EQ(std::string(start.GetLabel()), c.pszLabel);
    }
}

TEST(ModelOpsTest, TheTextDumpOfTheFixtureEqualsItsGoldenFile)
{
    CMessageBoxScript boxes;
    CScnEditModel model;
    ReadText(model, ReadFile(FixturePath("basic.txt")));
    // The whole text is compared, so a change to the dump's format or to basic.txt needs the
    // golden file brought up to date as well.
    EXPECT_EQ(std::string(model.DumpText()), ReadFile(FixturePath("basic_dump.txt")));
}

} // namespace
