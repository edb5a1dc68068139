// Renumbering: identifiers in texts, missing ends and diagram paths, side
// files that cannot be written.
#include "flowconvertwriterres.h"
#include "writertest_p.h"

#include <flowconvertmodel/cztlinks.h>
#include <flowconvertmodel/cztsymbols.h>
#include <flowconvertwriter/czttemplatedom.h>

#include <afx/clock.h>
#include <afx/msgboxscript.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

namespace {

using namespace flowconvert;
using namespace flowconvertwritertest;

// Runs the renumbering of CZTTemplateDOM on documents built in memory and checks the texts it
// changes and the message boxes it raises. Expected box texts come from the writer's own string
// resources through the two Formatted overloads, and Printed turns the document into text that can
// be searched. Tests that expect boxes create their CMessageBoxScript before the document work, so
// that it is there when the boxes come up.
std::string Formatted(unsigned int nID, long n)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, WriterString(nID).c_str(), static_cast<int>(n));
    return buffer;
}

std::string Formatted(unsigned int nID, const char* psz)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, WriterString(nID).c_str(), psz);
    return buffer;
}

std::string Printed(CZTTemplateDOM& dom)
{
    // The printed buffer belongs to the caller: it is copied by its reported length and then
    // released with free.
    int nLength = 0;
    char* pszText = dom.PrintDOMToString(nLength);
    std::string text(pszText, static_cast<size_t>(nLength));
    free(pszText);
    return text;
}

TEST(RenumberTest, NumbersInTextsAreMappedWhole)
{
    const std::map<long, long> table{{12, 3}, {7, 70}};
    struct Case {
        const char* pszText;
        const char* pszResult;
        int nCount;
    };
    // A run of digits is looked up once and as a whole: 120 is not in the table and stays although
    // it begins with 12, and the 70 put in for 7 is not mapped again. Letters do not shield a
    // number, so x12y becomes x3y. The 20-digit run is beyond the range of a long and stays
    // uncounted.
    const Case cases[] = {
        {"see 12 and 120", "see 3 and 120", 1},
        {"ends in 12", "ends in 3", 1},
        {"12,7;x12y", "3,70;x3y", 3},
        {"no numbers", "no numbers", 0},
        {"0012", "3", 1}, // a run is read as a decimal number
        {"99999999999999999999", "99999999999999999999", 0},
    };
    for (const Case& c : cases) {
        // The call edits its argument in place, so each case gets a string of its own.
        CString strText = c.pszText;
        EXPECT_EQ(CZTTemplateDOM::ReplaceIdsInText(strText, table), c.nCount) << c.pszText;
        EXPECT_EQ(std::string(strText), c.pszResult) << c.pszText;
    }
}

TEST(RenumberTest, ALinkWithoutASourceIsReportedWithZero)
{
    CMessageBoxScript boxes;
    CZTTemplateDOM dom;
    dom.CreateTemplateDocument(OrderFlowData());
    dom.AddScenario("Create", "", "");
    StoredDiagram diagram;
    diagram.data.strScenario = diagram.data.strPath = diagram.data.strName = "Create";
    diagram.pModel = std::make_unique<CScnEditModel>();
    std::istringstream in("#CEndSuccessSymbol\n*InstID:2\n");
    diagram.pModel->ReadText(in);
    auto* pLink = new CZTLinkTransition;
    pLink->InitLink();
    pLink->CreateLine(false, CPoint(0, 0), CPoint(20, 0));
    pLink->SetID(3);
    // Only the head is connected, to the one symbol of the model; the tail stays free. After
    // renumbering, symbol 2 is _1 and the missing source is written as _0.
    CODPortComponent::Connect(pLink->GetEnd(CODLinkComponent::head),
                              static_cast<CZTSymbol*>(diagram.pModel->FindByID(2))->GetPort(0));
    diagram.pModel->InsertComponent(pLink);
    dom.StoreDiagram(diagram.data, *diagram.pModel);
    dom.RenumberIds("", "");
    // The suffix in 0L is needed: a plain 0 converts equally well to long and to const char*, so
    // the overload would be ambiguous.
    EXPECT_EQ(BoxTexts(boxes), Formatted(IDS_UNKNOWN_CONNECTION, 0L));
    EXPECT_NE(Printed(dom).find("<Connect From=\"_0\" To=\"_1\"/>"), std::string::npos) << Printed(dom);
}

TEST(RenumberTest, ADiagramOfANodeThatIsGoneLeavesTheDocument)
{
    CMessageBoxScript boxes;
    CZTTemplateDOM dom;
    std::vector<StoredDiagram> diagrams = OrderFlowDiagrams();
    // The iterator's sub-diagram names a node 9 that its parent does not have.
    diagrams[2].data.strPath = "Create.Iterator_9";
    WriteOrderFlow(dom, diagrams);
    // Boxes raised while the document is written are left out by starting at this count.
    const size_t nBoxesBefore = static_cast<size_t>(boxes.GetCount());
    dom.RenumberIds("", "");
    const std::vector<MessageBoxRequest> shown = boxes.GetBoxes();
    std::vector<std::string> later;
    for (size_t i = nBoxesBefore; i < shown.size(); ++i)
        later.emplace_back(shown[i].text.GetString());
    // The repeats of 1 to 3, then the path part and the diagram removed.
    ASSERT_EQ(later.size(), 5u) << BoxTexts(boxes);
    EXPECT_EQ(later[3], Formatted(IDS_UNKNOWN_PATH_PART, 9L));
    EXPECT_EQ(later[4], Formatted(IDS_DIAGRAM_REMOVED, "Create.Iterator_9"));
    const std::string text = Printed(dom);
    EXPECT_EQ(text.find("Iterator_9\""), std::string::npos);
    EXPECT_EQ(text.find("GUI__Create.Iterator_9"), std::string::npos);
    // The iterator node itself keeps its reference as written.
    EXPECT_NE(text.find("DiagramRef=\"Create.Iterator_"), std::string::npos);
}

TEST(RenumberTest, SideFilesThatCannotBeCreatedLeaveTheRenumberingIntact)
{
    CMessageBoxScript boxes;
    CZTTemplateDOM dom;
    std::vector<StoredDiagram> diagrams = OrderFlowDiagrams();
    WriteOrderFlow(dom, diagrams);
    // The subfolder is never created, so neither file can be opened for writing.
    const std::string folder = MakeTempDir() + "/missing";
    dom.RenumberIds((folder + "/ids.txt").c_str(), (folder + "/cmt.txt").c_str());
    const std::string text = BoxTexts(boxes);
    // Position 0 demands that the comment file's message is the first box; the message for the
    // identifier file may stand anywhere after it.
    EXPECT_EQ(text.find(Formatted(IDS_COMMENT_FILE_FAILED, (folder + "/cmt.txt").c_str())), 0u) << text;
    EXPECT_NE(text.find(Formatted(IDS_ID_FILE_FAILED, (folder + "/ids.txt").c_str())), std::string::npos) << text;
    EXPECT_NE(Printed(dom).find("UniqID=\"_1\""), std::string::npos);
}

} // namespace
