// The activity document's editing operations and its navigation between
// the activity and the sub-activities of its blocks.
#include "editorfixture_p.h"

#include <blockwright/cactivitydoc.h>
#include <blockwright/cactivitygraph.h>
#include <blockwright/ceditorprofile.h>
#include <blockwright/cfragment.h>
#include <blockwright/cobjcodeunit.h>
#include <blockwright/cobjfunc.h>
#include <blockwright/cobjlink.h>
#include <blockwright/cobjport.h>
#include <blockwright/csessionprofile.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace blockwright;
using blockwrighttest::EditorTest;

// Each test starts with a new session and one empty code unit opened as fragment op1. Tests build
// their activity through m_pDoc and address everything in it by id.
class NavigationTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        ASSERT_TRUE(CActEditorSession::InitSession(CSessionProfile::HOST_MAPWRIGHT));
        // Must succeed before the next line, which uses the result of FindFragment without a null
        // check. A failed ASSERT in SetUp also keeps the test body from running.
        ASSERT_TRUE(OpenXml("op1", "<snp:codeUnit xmlns:snp=\"urn:blockwright:codeunit\" snp:id=\"_1\"/>"));
        m_pDoc = GetEditorProfile()->FindFragment("op1")->GetDocument();
        ASSERT_NE(m_pDoc, nullptr);
        m_root = m_pDoc->GetRootId();
    }

    // Puts a block into the top-level activity at y = 50 and returns the id the document gave it.
    // The path goes into the failure message. Blocks inside a sub-activity need AddFunctionBlock
    // with that sub-activity's id instead.
    CString Add(const char* pszBlock, LONG x = 100)
    {
        CString id;
        EXPECT_NE(m_pDoc->AddFunctionBlock(m_root, pszBlock, POINT{x, 50}, id), nullptr) << pszBlock;
        return id;
    }

    // Ids are made when the block is added, so tests find a parameter by its name. If the id is
    // not a function block's, or the block has no such parameter, the result is an empty string.
    CString ParamId(const CString& strBlock, const char* pszName)
    {
        auto* pBlock = dynamic_cast<CObjFunc*>(m_pDoc->FindObject(strBlock));
        CObjParam* pParam = pBlock != nullptr ? pBlock->FindParam(pszName) : nullptr;
        return pParam != nullptr ? pParam->GetId() : CString();
    }

    CActivityDoc* m_pDoc = nullptr;
    // The id of the top-level code unit: the parent for added objects and the first entry of the
    // history.
    CString m_root;
};

TEST_F(NavigationTest, TheFirstVisitToASubActivityMakesAPortForEachParameterOfTheBlock)
{
    const CString block = Add("General/Utilities/Condition");
    const CString trueAction = ParamId(block, "True Action");
    // The empty second argument names no parameter; the sub-activity that opens is then the one of
    // True Action, as the checks below show.
    ASSERT_TRUE(m_pDoc->ShowSubActivity(block, "", true));
    auto* pParam = dynamic_cast<CObjParam*>(m_pDoc->FindObject(trueAction));
    ASSERT_NE(pParam, nullptr);
    CObjCodeUnit* pSub = pParam->GetSubGraph();
    ASSERT_NE(pSub, nullptr);
    // The sub-activity belongs to the parameter, not to the block, and it is registered in the
    // document under its own id as well.
    EXPECT_EQ(pSub->GetOwnerId(), trueAction);
    EXPECT_EQ(m_pDoc->FindObject(pSub->GetId()), pSub);

    // Each port is written as name, direction and top left corner, so one comparison covers all
    // three and the order. The ports stand 80 pixels apart: 10, 90, 170.
    std::vector<std::string> ports;
    for (INT_PTR i = 0; i < pSub->GetObjects().GetSize(); ++i) {
        auto* pPort = dynamic_cast<CObjPort*>(pSub->GetObjects()[i]);
        ASSERT_NE(pPort, nullptr);
        const RECT rect = pPort->GetRect();
        ports.push_back(std::string(pPort->GetName().GetString()) + (pPort->IsInput() ? " in " : " out ") +
                        std::to_string(rect.left) + "," + std::to_string(rect.top));
        // The master id ties the port to the block's parameter of the same name.
        EXPECT_EQ(pPort->GetMasterId(), ParamId(block, pPort->GetName()));
        EXPECT_EQ(m_pDoc->FindObject(pPort->GetId()), pPort);
    }
    EXPECT_EQ(ports,
              (std::vector<std::string>{"Condition in 10,10", "True Action in 10,90", "False Action in 10,170"}));
    EXPECT_TRUE(m_pDoc->IsModified());

    // The second visit shows the same sub-activity.
    ASSERT_TRUE(m_pDoc->ShowSubActivity(block, trueAction, true));
    EXPECT_EQ(pParam->GetSubGraph(), pSub);
    // Still three: a repeated visit must not add the ports a second time.
    EXPECT_EQ(pSub->GetObjects().GetSize(), 3);
    // A block without sub-activities has none to show.
    EXPECT_FALSE(m_pDoc->ShowSubActivity(Add("General/Math/Divide", 300), "", true));
}

TEST_F(NavigationTest, BackForwardAndUpWalkTheHistory)
{
    const CString loop = Add("General/Utilities/Loop");
    const CString action = ParamId(loop, "Action");
    ASSERT_TRUE(m_pDoc->ShowSubActivity(loop, "", true));
    // Valid because ShowSubActivity has just made the sub-graph. The cast is not checked, so this
    // line cannot move above that call.
    const CString sub = dynamic_cast<CObjParam*>(m_pDoc->FindObject(action))->GetSubGraph()->GetId();
    // A loop inside the loop's body.
    CString inner;
    // The inner loop goes into the body by the id of its code unit, which is why the Add helper,
    // bound to the top level, is not used.
    ASSERT_NE(m_pDoc->AddFunctionBlock(sub, "General/Utilities/Loop", POINT{200, 20}, inner), nullptr);
    const CString innerAction = ParamId(inner, "Action");
    ASSERT_TRUE(m_pDoc->ShowSubActivity(inner, "", true));
    // The history holds the ids of the parameters whose sub-activities were shown, not those of
    // the code units.
    EXPECT_EQ(m_pDoc->GetHistory(), (std::vector<CString>{m_root, action, innerAction}));

    m_pDoc->GoBack();
    EXPECT_EQ(m_pDoc->GetCurrentEntry(), action);
    m_pDoc->GoBack();
    EXPECT_EQ(m_pDoc->GetCurrentEntry(), m_root);
    m_pDoc->GoBack(); // at the first entry nothing happens
    EXPECT_EQ(m_pDoc->GetCurrentEntry(), m_root);
    // The top-level activity has no parent, whatever lies ahead in the history.
    EXPECT_FALSE(m_pDoc->CanGoUp());
    m_pDoc->GoForward();
    m_pDoc->GoForward();
    EXPECT_EQ(m_pDoc->GetCurrentEntry(), innerAction);
    EXPECT_FALSE(m_pDoc->CanGoForward());

    // Up from the inner body is the outer body, then the activity.
    m_pDoc->GoUp();
    EXPECT_EQ(m_pDoc->GetCurrentEntry(), action);
    m_pDoc->GoUp();
    EXPECT_EQ(m_pDoc->GetCurrentEntry(), m_root);
    // Going up is a new visit, not a step back: it appends the parent. After two of them the three
    // entries have become five, with the current one at the end.
    EXPECT_EQ(m_pDoc->GetHistory(), (std::vector<CString>{m_root, action, innerAction, action, m_root}));

    // Showing something new after going back drops the later entries.
    m_pDoc->GoBack();
    m_pDoc->GoBack();
    ASSERT_TRUE(m_pDoc->ShowHome());
    EXPECT_FALSE(m_pDoc->CanGoForward());
    // Two steps back led from the fifth entry to the third, innerAction. ShowHome cut off the two
    // entries after it and appended the root, which leaves four.
    EXPECT_EQ(m_pDoc->GetHistory(), (std::vector<CString>{m_root, action, innerAction, m_root}));
}

TEST_F(NavigationTest, LinksReplaceOneAnotherAndDeletingABlockTakesItsDependantsAlong)
{
    const CString loop = Add("General/Utilities/Loop");
    const CString condition = ParamId(loop, "Condition");
    CString first;
    CString second;
    CString link;
    ASSERT_NE(m_pDoc->AddConstant(m_root, POINT{10, 10}, first), nullptr);
    ASSERT_NE(m_pDoc->AddConstant(m_root, POINT{10, 60}, second), nullptr);
    ASSERT_NE(m_pDoc->AddLink(m_root, first, condition, link), nullptr);
    // Takes the id from calls that are expected to fail, so that the ids of the real links are not
    // overwritten.
    CString again;
    EXPECT_EQ(m_pDoc->AddLink(m_root, first, condition, again), nullptr); // the same source once
    CString replacing;
    ASSERT_NE(m_pDoc->AddLink(m_root, second, condition, replacing), nullptr);
    // The Condition parameter takes one incoming link: the second constant's link pushed the first
    // one out of the document.
    EXPECT_EQ(m_pDoc->FindObject(link), nullptr);
    // Given a link and one of its ends, this returns the other end; an id that is not an end of
    // the link gives an empty string.
    EXPECT_EQ(m_pDoc->GetLinkPeer(replacing, condition), second);
    EXPECT_EQ(m_pDoc->GetLinkPeer(replacing, "_none"), "");
    EXPECT_TRUE(m_pDoc->HasOutLink(second));
    EXPECT_FALSE(m_pDoc->HasOutLink(first));
    // A link ends at a port or a parameter only.
    EXPECT_EQ(m_pDoc->AddLink(m_root, second, first, again), nullptr);

    ASSERT_TRUE(m_pDoc->ShowSubActivity(loop, "", true));
    const CString action = ParamId(loop, "Action");
    const CString sub = dynamic_cast<CObjParam*>(m_pDoc->FindObject(action))->GetSubGraph()->GetId();
    EXPECT_FALSE(m_pDoc->DeleteObject(condition)); // a parameter goes with its block only
    const CObjCodeUnit* pSub = dynamic_cast<CObjCodeUnit*>(m_pDoc->FindObject(sub));
    EXPECT_FALSE(m_pDoc->DeleteObject(pSub->GetObjects()[0]->GetId())); // a permanent port stays

    // Counted after the sub-activity was shown, since that visit adds the body and its ports,
    // which are among the seven objects that go.
    const std::size_t before = m_pDoc->GetGraph()->GetCount();
    ASSERT_TRUE(m_pDoc->DeleteObject(loop));
    // The block, its two parameters, the body with its two ports and the link.
    EXPECT_EQ(m_pDoc->GetGraph()->GetCount(), before - 7);
    for (const CString& id : {loop, condition, action, sub, replacing})
        EXPECT_EQ(m_pDoc->FindObject(id), nullptr) << id.GetString();
    // Deleting the block takes the link but not the constant the link came from.
    EXPECT_NE(m_pDoc->FindObject(second), nullptr);
    // The two constants are what remains at the top level.
    EXPECT_EQ(m_pDoc->GetRootCodeUnit()->GetObjects().GetSize(), 2);
    // The entry shown stays in the history; showing it again finds nothing.
    EXPECT_EQ(m_pDoc->GetHistory(), (std::vector<CString>{m_root, action}));
    m_pDoc->GoBack();
    m_pDoc->GoForward();
    EXPECT_EQ(m_pDoc->GetCurrentEntry(), action);
}

TEST_F(NavigationTest, CopiedObjectsPasteBackAtTheirPlaces)
{
    const CString divide = Add("General/Math/Divide", 140);
    CString constant;
    ASSERT_NE(m_pDoc->AddConstant(m_root, POINT{40, 30}, constant), nullptr);
    CStringArray ids;
    ids.Add(divide);
    ids.Add(constant);
    CString xml;
    {
        // The copy is also left in the current folder as exportedObjects.xml.
        QTemporaryDir folder;
        const QString before = QDir::currentPath();
        // ExportObjects writes to the current folder, which belongs to the whole process. It is
        // put back before the result is asserted: a failing ASSERT leaves the function at once,
        // and later tests would otherwise run in a folder that QTemporaryDir has removed.
        ASSERT_TRUE(QDir::setCurrent(folder.path()));
        const bool exported = m_pDoc->ExportObjects(ids, xml);
        QDir::setCurrent(before);
        ASSERT_TRUE(exported);
        QFile file(folder.filePath("exportedObjects.xml"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        EXPECT_TRUE(written.contains("<exportUnit")) << written.constData();
        EXPECT_TRUE(written.contains("General/Math/Divide")) << written.constData();
    }
    EXPECT_NE(xml.Find("exportUnit"), -1) << xml.GetString();

    const std::size_t before = m_pDoc->GetRootCodeUnit()->GetObjects().GetSize();
    ASSERT_TRUE(m_pDoc->ImportObjects(xml, m_root, POINT{0, 0}));
    const CActivityObjects& objects = m_pDoc->GetRootCodeUnit()->GetObjects();
    // Exact, because the loop below takes whatever follows the old objects to be the pasted ones.
    ASSERT_EQ(static_cast<std::size_t>(objects.GetSize()), before + 2);
    // The copy starts at the top left of the copied objects.
    std::vector<std::pair<LONG, LONG>> places;
    for (INT_PTR i = static_cast<INT_PTR>(before); i < objects.GetSize(); ++i)
        places.emplace_back(objects[i]->GetRect().left, objects[i]->GetRect().top);
    // Sorted because the order in which the objects are pasted is not part of what is tested.
    std::sort(places.begin(), places.end());
    // The originals stood at (140, 50) and (40, 30), so their common top left is (40, 30). Pasted
    // at (0, 0), they keep their distance and land at (100, 20) and (0, 0).
    EXPECT_EQ(places, (std::vector<std::pair<LONG, LONG>>{{0, 0}, {100, 20}}));
    // Text that is not XML is turned down with false.
    EXPECT_FALSE(m_pDoc->ImportObjects("<not xml", m_root, POINT{0, 0}));
}

} // namespace
