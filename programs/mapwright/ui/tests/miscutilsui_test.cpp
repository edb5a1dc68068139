// The windows' static helpers: display paths, splitting, the object event
// identifier test, the sort comparisons, the grid font, the palette and the
// arrow heads and arcs of the links.
#include <mapwrightui/cmiscutilsui.h>

#include "mapwrightres.h"

#include <utils/busobj.h>

#include <afx/cdc.h>
#include <afx/cwnd.h>
#include <afx/winstyles.h>
#include <afx/wingdi.h>

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using mapwright::CMiscUtilsUi;

TEST(MiscUtilsUi, SplittingCountingAndDisplayPaths)
{
    struct SplitCase {
        const char* text;
        std::vector<CString> parts;
    };
    // One empty part at the very end is dropped, but empty parts at the start or in the middle are
    // kept: "a,,b," gives "a", "" and "b". At least one part is left, so both "," and "" give a
    // single empty one.
    const SplitCase splits[] = {
        {"a,,b,", {"a", "", "b"}}, {"plain", {"plain"}},       {"", {""}},
        {",a", {"", "a"}},         {"a,b,c", {"a", "b", "c"}}, {",", {""}},
    };
    for (const SplitCase& c : splits) {
        CStringArray parts;
        // SplitString must replace what the array holds; if it appended, each count below would be
        // one too high.
        parts.Add("left over");
        CMiscUtilsUi::SplitString(c.text, ',', parts);
        ASSERT_EQ(static_cast<size_t>(parts.GetSize()), c.parts.size()) << c.text;
        for (size_t i = 0; i < c.parts.size(); ++i)
            EXPECT_EQ(parts[static_cast<INT_PTR>(i)], c.parts[i]) << c.text << " part " << i;
    }
    EXPECT_EQ(CMiscUtilsUi::CountChar("Order.Line.Qty", '.'), 2);
    EXPECT_EQ(CMiscUtilsUi::CountChar("", '.'), 0);

    // The marks come from the resources, so the expected texts follow them. They must not be
    // empty, or the cases with and without a mark could not be told apart.
    const CString verb = CMiscUtilsUi::LoadResString(IDS_DISPLAY_VERB);
    const CString shortForm = CMiscUtilsUi::LoadResString(IDS_DISPLAY_SHORT);
    ASSERT_FALSE(verb.IsEmpty());
    ASSERT_FALSE(shortForm.IsEmpty());
    struct PathCase {
        const char* path;
        bool bVerb;
        bool bShort;
        CString expected;
    };
    // The short form puts its mark in place of everything up to the last dot, so a path without a
    // dot stays as it is. An empty path stays empty even when the verb is asked for.
    const PathCase paths[] = {
        {"", true, true, ""},
        {"Order.Line.Qty", false, false, "Order.Line.Qty"},
        {"Order.Line.Qty", false, true, shortForm + "Qty"},
        {"Order", false, true, "Order"},
        {"Order", true, false, CString("Order") + verb},
        {"Order.Line", true, true, shortForm + "Line" + verb},
    };
    for (const PathCase& c : paths)
        EXPECT_EQ(CMiscUtilsUi::MakeDisplayPath(c.path, c.bVerb, c.bShort), c.expected) << c.path;
    COperationBase::BOAttrPath path;
    path.m_strPath = "Order.Id";
    path.m_bVerb = true;
    // This overload takes the verb from the path object, so the one flag left is the short form.
    EXPECT_EQ(CMiscUtilsUi::MakeDisplayPath(path, false), CString("Order.Id") + verb);

    struct EventIdCase {
        const char* path;
        bool expected;
    };
    // The result is negated: false means that the last part is the event identifier, compared
    // without regard to case, or that the path is empty. A part further up does not count, so
    // Order.ObjectEventId[0].Name gives true.
    for (const EventIdCase& c :
         {EventIdCase{"", false}, EventIdCase{"Order.objecteventid", false}, EventIdCase{"ObjectEventId", false},
          EventIdCase{"Order[0].Line[2].Qty", true}, EventIdCase{"Order.ObjectEventId[0].Name", true}})
        EXPECT_EQ(CMiscUtilsUi::IsNotObjectEventIdAttr(c.path), c.expected) << c.path;
}

// Derives from a known kind to show that the rank goes by the exact class: it gets -1 and not the
// 3 of CBusObjTmp.
struct OtherBusObj : CBusObjTmp {};

TEST(MiscUtilsUi, SortComparisonsForQsort)
{
    CBusObjIn source;
    source.m_strVarName = "beta";
    source.m_nIndex = 3;
    CBusObjOut destination;
    destination.m_strVarName = "Alpha";
    destination.m_nIndex = 1;
    CBusObjTmp temporary;
    temporary.m_strVarName = "aaa";
    temporary.m_nIndex = 2;
    CBusObjIn source2;
    source2.m_strVarName = "ALPHA";
    source2.m_nIndex = 0;
    CBusObjBase plain;
    plain.m_strVarName = "zeta";
    plain.m_nIndex = 9;
    OtherBusObj other;

    EXPECT_EQ(CMiscUtilsUi::GetBusObjKindRank(&plain), 0);
    EXPECT_EQ(CMiscUtilsUi::GetBusObjKindRank(&source), 1);
    EXPECT_EQ(CMiscUtilsUi::GetBusObjKindRank(&destination), 2);
    EXPECT_EQ(CMiscUtilsUi::GetBusObjKindRank(&temporary), 3);
    EXPECT_EQ(CMiscUtilsUi::GetBusObjKindRank(&other), -1);

    std::vector<CBusObjBase*> vars = {&temporary, &source, &destination, &source2, &plain};
    // The elements are plain pointers, which qsort may move as bytes; the comparison receives
    // pointers to them. Rank decides first, then the name without regard to case, so "ALPHA" comes
    // before "beta" among the two sources.
    std::qsort(vars.data(), vars.size(), sizeof(CBusObjBase*), CMiscUtilsUi::CompareBusObjKindAndName);
    EXPECT_EQ(vars, (std::vector<CBusObjBase*>{&plain, &source2, &source, &destination, &temporary}));
    std::qsort(vars.data(), vars.size(), sizeof(CBusObjBase*), CMiscUtilsUi::CompareBusObjIndex);
    EXPECT_EQ(vars, (std::vector<CBusObjBase*>{&source2, &destination, &temporary, &source, &plain}));
    std::qsort(vars.data(), vars.size(), sizeof(CBusObjBase*), CMiscUtilsUi::CompareBusObjVarName);
    // Just the ends are checked: "Alpha" and "ALPHA" are equal to this comparison, and qsort
    // promises no order between equal elements.
    EXPECT_EQ(vars.front(), &temporary);
    EXPECT_EQ(vars.back(), &plain);

    // The key has to be the first member, because CompareInts is handed the address of the record
    // and reads an int there.
    struct Record {
        int nKey;
        const char* text;
    };
    // The extreme keys rule out comparing by subtraction: 2147483647 minus -2147483647 is
    // 4294967294, which does not fit an int.
    Record records[] = {{5, "e"}, {-2147483647, "min"}, {2147483647, "max"}, {0, "zero"}};
    std::qsort(records, 4, sizeof(Record), CMiscUtilsUi::CompareInts);
    EXPECT_STREQ(records[0].text, "min");
    EXPECT_STREQ(records[3].text, "max");

    // CString objects are not moved byte-wise here: sorted through the comparison.
    std::vector<CString> names = {"beta", "Alpha", "alpha2", "ALPHA"};
    // The stable sort keeps equal names in their input order, so "Alpha" stays before "ALPHA" and
    // the result can be checked exactly.
    std::stable_sort(names.begin(), names.end(),
                     [](const CString& a, const CString& b) { return CMiscUtilsUi::CompareStringsNoCase(&a, &b) < 0; });
    EXPECT_EQ(names[0], "Alpha");
    EXPECT_EQ(names[1], "ALPHA");
    EXPECT_EQ(names[2], "alpha2");
    EXPECT_EQ(names[3], "beta");
}

TEST(MiscUtilsUi, GridFontAndPalette)
{
    LOGFONT lf;
    // Italic and the face name are set beforehand to show that FillLogFont overwrites them and
    // leaves no old value.
    lf.lfItalic = TRUE;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "Face");
    CMiscUtilsUi::FillLogFont(lf, 14);
    EXPECT_EQ(lf.lfHeight, 14);
    EXPECT_EQ(lf.lfWeight, 400);
    EXPECT_EQ(lf.lfItalic, 0);
    EXPECT_EQ(lf.lfCharSet, 1);
    EXPECT_EQ(lf.lfQuality, 2);
    EXPECT_EQ(lf.lfPitchAndFamily, 0x22);
    EXPECT_STREQ(lf.lfFaceName, "");
    // A string that is no number (the program title) gives the default.
    CMiscUtilsUi::InitGridLogFont(lf, 57344, 12);
    EXPECT_EQ(lf.lfHeight, 12);
    CMiscUtilsUi::InitGridLogFont(lf, 1, 11); // no such string
    EXPECT_EQ(lf.lfHeight, 11);

    // Without a device context the answer is 0, both before the palette exists and after it has
    // been created.
    EXPECT_EQ(CMiscUtilsUi::RealizePalette(nullptr, TRUE), 0);
    CMiscUtilsUi::CreateAppPalette();
    ASSERT_TRUE(CMiscUtilsUi::HasAppPalette());
    const auto& palette = CMiscUtilsUi::GetAppPalette();
    EXPECT_EQ(palette[0], RGB(0, 0, 0));
    EXPECT_EQ(palette[16], RGB(231, 231, 231));
    EXPECT_EQ(palette[26], RGB(0, 0, 160));
    EXPECT_EQ(CMiscUtilsUi::RealizePalette(nullptr, FALSE), 0);
}

// Paints a thick arrow to the right and a thin arc on white.
class CLinkWnd : public CWnd {
protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        // The background is painted first, so that the pixels checked later are either white or
        // drawn by the two helpers.
        dc.FillSolidRect(0, 0, 200, 120, RGB(255, 255, 255));
        CMiscUtilsUi::DrawArrow(&dc, true, 10, 30, 110, 30, true);
        CMiscUtilsUi::DrawArc(&dc, false, 150, 20, 150, 100);
    }
    DECLARE_MESSAGE_MAP()
};

// Without this entry the paint message would not reach OnPaint and the picture would stay white.
BEGIN_MESSAGE_MAP(CLinkWnd, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(MiscUtilsUi, ArrowHeadsAndArcsOfTheLinks)
{
    struct HeadCase {
        int x1, y1, x2, y2;
        POINT corners[3];
    };
    // 14 units back from the tip, 10 degrees either side, cut towards zero.
    const HeadCase heads[] = {
        {0, 0, 100, 0, {{100, 0}, {86, -2}, {86, 2}}},
        {100, 0, 0, 0, {{0, 0}, {13, 2}, {13, -2}}},
        {0, 0, 0, 100, {{0, 100}, {2, 86}, {-2, 86}}},
    };
    // For the first case 14 * cos 10 is about 13.79 and 14 * sin 10 about 2.43, so the back
    // corners lie at x = 86.21 and y = -2.43 and 2.43, cut to 86, -2 and 2. The cut is made on the
    // finished coordinate and not on the offset, which is why the reversed arrow ends at 13 and
    // not 14.
    for (const HeadCase& c : heads) {
        POINT corners[3];
        CMiscUtilsUi::GetArrowHead(c.x1, c.y1, c.x2, c.y2, corners);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(corners[i].x, c.corners[i].x) << c.x2 << "," << c.y2 << " corner " << i;
            EXPECT_EQ(corners[i].y, c.corners[i].y) << c.x2 << "," << c.y2 << " corner " << i;
        }
    }

    CLinkWnd wnd;
    // A popup has no caption or frame, so the client area is the full 200 by 120 that OnPaint
    // fills.
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "links", WS_POPUP, 0, 0, 200, 120, nullptr, nullptr));
    QImage image(200, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Rendering into the image runs the paint code without the window ever being shown.
    wnd.GetWidget()->render(&image);
    image.save(QString::fromStdString(testing::TempDir() + "mapwright-links.png"));
    const QColor blue(0, 0, 255);
    EXPECT_EQ(image.pixelColor(60, 30), blue) << "the line";
    EXPECT_EQ(image.pixelColor(104, 30), blue) << "the filled head";
    // Ten pixels below the line the picture must still be white, which limits how thick the line
    // may get.
    EXPECT_EQ(image.pixelColor(60, 40), QColor(Qt::white));
    // From the lower point counter-clockwise to the upper one: the arc
    // bulges 25 units to the right of the two points, and not to the left.
    bool bLeft = false;
    // Row 60 is halfway between the end points at 20 and 100, where the arc is farthest from x =
    // 150: at about 175, or at 125 if it were drawn the wrong way round. The columns close to 150
    // are left out of both scans.
    for (int x = 120; x < 140; ++x)
        bLeft = bLeft || image.pixelColor(x, 60) == blue;
    bool bRight = false;
    for (int x = 155; x < 200; ++x)
        bRight = bRight || image.pixelColor(x, 60) == blue;
    EXPECT_FALSE(bLeft);
    EXPECT_TRUE(bRight);
    wnd.DestroyWindow();
}

} // namespace
