// Both generations of the three libraries in one program and one source
// file: srvlink's map, whose document is Utils' current one, beside
// Utilsprior's map document, and both message box libraries.
#include <qvcommon/defmessagebox.h>
#include <qvcommon2/defmessagebox.h>
#include <srvlink/crzmap.h>
#include <srvlink2/crzmap.h>
#include <utilsprior/ztmapdom.h>

#include <afx/cmodalscript.h>
#include <afx/msgboxscript.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

static_assert(!std::is_same_v<srvlink::CRZMap, srvlink2::CRZMap>);
static_assert(std::is_same_v<decltype(std::declval<srvlink::CRZMap&>().GetMapDOM()), ::CZTMapDOM&>,
              "srvlink's maps keep their document in Utils' current class");
static_assert(!std::is_same_v<utilsprior::CZTMapDOM, ::CZTMapDOM>);
static_assert(!std::is_same_v<qvcommon::CDefMessageBox, ::CDefMessageBox>);
static_assert(qvcommon::CDefMessageBox::kButtonSetCount == 9 && ::CDefMessageBox::kButtonSetCount == 13);

class GenerationsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(InitXML());
        ASSERT_TRUE(utilsprior::InitXML());
    }
    static void TearDownTestSuite()
    {
        utilsprior::TermXML();
        TermXML();
    }
};

// srvlink's map writes the current document; Utilsprior's document the
// earlier one, indented.
TEST_F(GenerationsTest, SrvlinkMapDocumentBesideTheEarlierMapDocument)
{
    CMessageBoxScript boxes;
    srvlink::CRZMap map;
    map.GetMapDOM().CreateNewDocument("Orders");
    utilsprior::CZTMapDOM prior;
    prior.CreateNewDocument("Orders");
    CString strCurrent;
    CString strPrior;
    ASSERT_TRUE(map.GetMapDOM().PrintDocumentToString(strCurrent, false));
    ASSERT_TRUE(prior.PrintDocumentToString(strPrior, false));
    EXPECT_NE(strCurrent.str().find("FormatVersion=\"4.2.0\""), std::string::npos);
    EXPECT_NE(strPrior.str().find("FormatVersion=\"1.0.0\""), std::string::npos);
    EXPECT_EQ(strCurrent.str().find('\t'), std::string::npos);
    EXPECT_NE(strPrior.str().find("\n\t<Header>\n"), std::string::npos);
    EXPECT_NE(strPrior.str().find("\t<Messages>\n\t\t<CommonMessages></CommonMessages>\n"), std::string::npos);
    EXPECT_EQ(boxes.GetCount(), 0);
}

std::vector<int> ButtonIds(CWnd& box)
{
    std::vector<std::pair<int, int>> found;
    for (int id = 1025; id <= 1042; ++id) {
        if (CWnd* button = box.GetDlgItem(id)) {
            CRect rect;
            button->GetWindowRect(&rect);
            found.emplace_back(rect.left, id);
        }
    }
    std::sort(found.begin(), found.end());
    std::vector<int> ids;
    for (const auto& f : found)
        ids.push_back(f.second);
    return ids;
}

// Each message box library answers from its own tables and resources.
TEST_F(GenerationsTest, BothMessageBoxesInOneProcess)
{
    std::vector<int> current;
    std::vector<int> earlier;
    CModalScript script;
    script.NextDialog().Do([&](CWnd& box) {
        current = ButtonIds(box);
        box.SendMessage(WM_COMMAND, IDOK, 0);
    });
    script.NextDialog().Do([&](CWnd& box) {
        earlier = ButtonIds(box);
        box.SendMessage(WM_COMMAND, IDOK, 0);
    });
    ::DMessageBox("Go on?", nullptr, "Question", nullptr, 12);
    qvcommon::DMessageBox("Go on?", nullptr, "Question", nullptr, 8);
    EXPECT_EQ(current, (std::vector<int>{1030, 1036, 1031, 1026}));
    EXPECT_EQ(earlier, (std::vector<int>{1038, 1039, 1031, 1026}));
}

} // namespace
