// The test path view: the type lists and the map's name from the map
// document (a type two variables use listed twice, no inputs giving an
// empty text of height 0), the labels hidden once the name is wider than
// 300, the pictures and texts laid out around the centred map picture, and
// the hints that refresh it.
#include <mapwrightui/ctestpathview.h>

#include <mapwrightdoc/cmapwrightdoc.h>

#include <utils/busobj.h>

#include <mapwrightres.h>

#include <QFontMetrics>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using mapwright::CMapwrightDoc;
using mapwright::CTestPathView;

template <class Var> void AddPathVariable(CMapwrightDoc& doc, const char* pszName, const char* pszType)
{
    auto* pVar = new Var;
    pVar->m_strVarName = pszName;
    pVar->m_strBOType = pszType;
    doc.GetBusObjs().Add(pVar);
}

class TestPathViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_doc = std::make_unique<CMapwrightDoc>();
        m_doc->m_bAutoDelete = FALSE;
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "path", WS_OVERLAPPEDWINDOW, 0, 0, 700, 160, nullptr, nullptr));
        m_pView = new CTestPathView; // deletes itself with its window
        ASSERT_TRUE(m_pView->Create(nullptr, "path view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 160), &m_parent, 1001,
                                    nullptr));
        m_doc->AddView(m_pView);
        m_pView->OnInitialUpdate();
        m_parent.ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        m_parent.DestroyWindow();
        m_doc.reset();
    }

    CString Text(UINT nID)
    {
        CString strText;
        m_pView->GetDlgItemText(nID, strText);
        return strText;
    }
    CRect Place(UINT nID)
    {
        CRect rect;
        m_pView->GetDlgItem(nID)->GetWindowRect(&rect);
        m_pView->ScreenToClient(&rect);
        return rect;
    }
    bool Shown(UINT nID) { return (m_pView->GetDlgItem(nID)->GetStyle() & WS_VISIBLE) != 0; }

    std::unique_ptr<CMapwrightDoc> m_doc;
    CWnd m_parent;
    CTestPathView* m_pView = nullptr;
};

TEST_F(TestPathViewTest, ATypeTwoVariablesUseIsListedTwiceAndTheTextsFramePictures)
{
    m_doc->GetMapProperties().m_strName = "OrdersToInvoices";
    AddPathVariable<CBusObjIn>(*m_doc, "first", "Order");
    AddPathVariable<CBusObjTmp>(*m_doc, "scratch", "Scratch");
    AddPathVariable<CBusObjIn>(*m_doc, "second", "Order");
    AddPathVariable<CBusObjOut>(*m_doc, "result", "Invoice");
    m_pView->OnUpdate(nullptr, mapwright::HINT_MAP_LOADED, nullptr);

    EXPECT_STREQ(Text(IDC_PATH_MAP_NAME), "OrdersToInvoices");
    EXPECT_STREQ(Text(IDC_PATH_IN_TYPES), "Order\nOrder\n");
    EXPECT_STREQ(Text(IDC_PATH_OUT_TYPES), "Invoice\n");
    const int nCharWidth = m_pView->m_nCharWidth;
    const int nLineHeight = m_pView->m_nLineHeight;
    ASSERT_GT(nCharWidth, 1);
    ASSERT_GT(nLineHeight, 1);
    EXPECT_EQ(Place(IDC_PATH_IN_TYPES).Size(), CSize(nCharWidth * 12, nLineHeight * 2));
    EXPECT_EQ(Place(IDC_PATH_OUT_TYPES).Size(), CSize(nCharWidth * 8, nLineHeight));
    // At least the name's length in average characters, and the whole name.
    EXPECT_GE(Place(IDC_PATH_MAP_NAME).Width(), nCharWidth * 16);
    EXPECT_GE(Place(IDC_PATH_MAP_NAME).Width(),
              QFontMetrics(m_pView->GetDlgItem(IDC_PATH_MAP_NAME)->GetWidget()->font())
                  .horizontalAdvance("OrdersToInvoices"));

    // The map centred; the pictures 10 apart in one row; the texts 5 from
    // their pictures and centred on them.
    CRect client;
    m_pView->GetClientRect(&client);
    const CRect map = Place(IDC_PATH_MAP);
    EXPECT_NEAR(map.CenterPoint().x, client.CenterPoint().x, 1);
    EXPECT_NEAR(map.CenterPoint().y, client.CenterPoint().y, 1);
    const UINT row[] = {IDC_PATH_INPUT, IDC_PATH_BUSOBJS_IN, IDC_PATH_MAP, IDC_PATH_BUSOBJS_OUT, IDC_PATH_RESULT};
    for (size_t i = 0; i + 1 < std::size(row); ++i) {
        EXPECT_EQ(Place(row[i + 1]).left - Place(row[i]).right, 10) << row[i];
        EXPECT_NEAR(Place(row[i]).CenterPoint().y, map.CenterPoint().y, 1) << row[i];
    }
    const struct {
        UINT nText, nPicture;
        bool bAbove;
    } texts[] = {{IDC_PATH_MAP_NAME, IDC_PATH_MAP, false},
                 {IDC_PATH_IN_TYPES, IDC_PATH_BUSOBJS_IN, true},
                 {IDC_PATH_OUT_TYPES, IDC_PATH_BUSOBJS_OUT, true},
                 {IDC_PATH_INPUT_LABEL, IDC_PATH_INPUT, false},
                 {IDC_PATH_RESULT_LABEL, IDC_PATH_RESULT, false}};
    for (const auto& text : texts) {
        const CRect place = Place(text.nText);
        const CRect picture = Place(text.nPicture);
        if (text.bAbove)
            EXPECT_EQ(picture.top - place.bottom, 5) << text.nText;
        else
            EXPECT_EQ(place.top - picture.bottom, 5) << text.nText;
        EXPECT_NEAR(place.CenterPoint().x, picture.CenterPoint().x, 1) << text.nText;
    }
    m_parent.GetWidget()->grab().save(QString::fromStdString(testing::TempDir() + "testpathview.png"));

    // A resized form keeps the map in its middle.
    m_parent.MoveWindow(0, 0, 900, 200);
    m_pView->MoveWindow(0, 0, 900, 200);
    m_pView->GetClientRect(&client);
    EXPECT_NEAR(Place(IDC_PATH_MAP).CenterPoint().x, client.CenterPoint().x, 1);
}

TEST_F(TestPathViewTest, WithoutInputsTheInputTextIsEmptyAndZeroHigh)
{
    m_doc->GetMapProperties().m_strName = "Outputs";
    AddPathVariable<CBusObjOut>(*m_doc, "result", "Invoice");
    m_pView->OnUpdate(nullptr, mapwright::HINT_VARIABLE_TYPES, nullptr);
    EXPECT_STREQ(Text(IDC_PATH_IN_TYPES), "");
    EXPECT_EQ(Place(IDC_PATH_IN_TYPES).Height(), 0);
    EXPECT_EQ(Place(IDC_PATH_IN_TYPES).Width(), 0);
    EXPECT_STREQ(Text(IDC_PATH_OUT_TYPES), "Invoice\n");
}

TEST_F(TestPathViewTest, TheLabelsHideOnceTheMapNameIsWiderThan300)
{
    const struct {
        int nLength;
        bool bLabels;
    } cases[] = {{0, true}, {30, true}, {31, false}, {29, true}};
    m_pView->m_nCharWidth = 10;
    for (const auto& c : cases) {
        m_doc->GetMapProperties().m_strName = CString(QString(c.nLength, 'm').toUtf8().constData());
        m_pView->RefreshPath();
        EXPECT_EQ(Shown(IDC_PATH_INPUT_LABEL), c.bLabels) << c.nLength;
        EXPECT_EQ(Shown(IDC_PATH_RESULT_LABEL), c.bLabels) << c.nLength;
        EXPECT_GE(Place(IDC_PATH_MAP_NAME).Width(), 10 * c.nLength) << c.nLength;
    }
}

TEST_F(TestPathViewTest, OnlyTheMapAndVariableHintsRefreshThePath)
{
    m_doc->GetMapProperties().m_strName = "First";
    m_pView->OnUpdate(nullptr, mapwright::HINT_MAP_LOADED, nullptr);
    m_doc->GetMapProperties().m_strName = "Second";
    AddPathVariable<CBusObjIn>(*m_doc, "input", "Order");
    // Closing the map and other hints leave the last map's texts.
    for (const LPARAM nHint : {LPARAM{1}, LPARAM{2}, LPARAM{4}, LPARAM{5}, LPARAM{7}, LPARAM{9}, LPARAM{10}}) {
        m_pView->OnUpdate(nullptr, nHint, nullptr);
        EXPECT_STREQ(Text(IDC_PATH_MAP_NAME), "First") << nHint;
    }
    m_pView->OnUpdate(nullptr, mapwright::HINT_VARIABLE, nullptr);
    EXPECT_STREQ(Text(IDC_PATH_MAP_NAME), "Second");
    EXPECT_STREQ(Text(IDC_PATH_IN_TYPES), "Order\n");
}

TEST_F(TestPathViewTest, ThePicturesShowTheirBitmapsWithTheWindowColourForGreen)
{
    CColorReplaceBitmapButton* pictures[] = {&m_pView->m_inputPicture, &m_pView->m_inBusObjsPicture,
                                             &m_pView->m_mapPicture, &m_pView->m_outBusObjsPicture,
                                             &m_pView->m_resultPicture};
    for (CColorReplaceBitmapButton* pPicture : pictures) {
        ASSERT_NE(pPicture->GetSafeHwnd(), nullptr);
        EXPECT_EQ(pPicture->GetReplaceTo(), ::GetSysColor(COLOR_WINDOW));
        ASSERT_NE(pPicture->m_bitmap.GetQPixmap(), nullptr);
        ASSERT_NE(pPicture->m_bitmapDisabled.GetQPixmap(), nullptr);
        const QImage image = pPicture->m_bitmap.GetQPixmap()->toImage();
        const COLORREF crWindow = ::GetSysColor(COLOR_WINDOW);
        EXPECT_EQ(QColor(image.pixel(0, 0)), QColor(GetRValue(crWindow), GetGValue(crWindow), GetBValue(crWindow)));
    }
}

} // namespace
