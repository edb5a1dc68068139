// The attribute grid's rows and editing rules, offscreen.
#include "gridtestenv.h"

#include <bowrightdoc/cboimpexp.h>
#include <bowrightgrids/attrrows.h>
#include <bowrightgrids/bocellcontrols.h>

#include <utils/textconv.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <QDir>

#include <fstream>
#include <iterator>
#include <string>

using namespace bowright;
using namespace gridtest;
using srvlink2::CBODefAttr;
using srvlink2::CRZBusObjDef;

namespace {

class AttrGrid : public GridFixture {};

TEST_F(AttrGrid, RowsAreNumberedWithEventIdLastThenThePlaceholder)
{
    CRZBusObjDef* order = Define("RowsOrder", {{"OrderId", "String"}, {"Total", "Float", ""}, {"ObjectEventId"}});
    Open(order);
    EXPECT_EQ(Column(0), "1|2|3|4");
    EXPECT_EQ(Column(1), "1|2|3|4");
    EXPECT_EQ(Column(2), "OrderId|Total|ObjectEventId|");
    // The placeholder offers maximum length 255; a Float has no maximum length.
    EXPECT_EQ(Column(8), "255|||255");
    EXPECT_TRUE(m_grid->IsCellProtected(2, 8));
    // ObjectEventId takes edits in the information and comments columns only.
    for (ROWCOL col = 1; col <= 11; ++col)
        EXPECT_EQ(m_grid->IsCellProtected(3, col) != FALSE, col <= 9) << "column " << col;

    // A name typed into the placeholder adds an attribute and a new placeholder.
    Type(4, 2, "Customer");
    ASSERT_EQ(order->GetAttrs(0)->GetSize(), 4);
    CBODefAttr* added = order->GetAttrs(0)->GetAt(3);
    EXPECT_EQ(added->name(srvlink2::RZ_NAME_FORM), "Customer");
    EXPECT_EQ(added->m_nPosition, 4);
    EXPECT_EQ(added->m_strType, "");
    EXPECT_EQ(added->m_strMaxLength, "255");
    EXPECT_EQ(Column(0), "1|2|3|4|5");
    EXPECT_TRUE(m_host.m_bModified);
    EXPECT_NE(order->GetState() & 0x8, 0u);
}

TEST_F(AttrGrid, CellsFollowTheAttributeType)
{
    CRZBusObjDef* def =
        Define("TypesDef", {{"Flag", "Boolean", ""}, {"Count", "Integer", ""}, {"Text", "String", "40"}});
    Open(def);
    const CGridStyle flagDefault = m_grid->ComposeStyleRowCol(1, kColDefault);
    EXPECT_EQ(flagDefault.GetControl(), kCtrlBOCombo);
    EXPECT_EQ(flagDefault.GetChoiceList(), "true\nfalse");
    EXPECT_TRUE(m_grid->IsCellProtected(2, kColMaxLength));
    EXPECT_EQ(m_grid->CGridCore::GetValueRowCol(3, kColMaxLength), "40");
    EXPECT_FALSE(m_grid->IsCellProtected(3, kColMaxLength));
    EXPECT_EQ(m_grid->ComposeStyleRowCol(1, kColName).GetControl(), kCtrlPlainName);
    EXPECT_EQ(m_grid->ComposeStyleRowCol(1, kColKey).GetControl(), 52523);
}

TEST_F(AttrGrid, TypeChangesKeepTheirRules)
{
    Define("TypeAddress", {{"Street"}, {"ObjectEventId"}});
    CRZBusObjDef* def =
        Define("TypeChanges", {{"Count", "Integer", ""}, {"Ship", "TypeAddress", ""}, {"ObjectEventId"}});
    Open(def);
    CBODefAttr* count = def->GetAttrs(0)->GetAt(0);
    // Integer to String leaves the maximum length empty; a contained attribute
    // turned String gets 255.
    Type(1, kColType, "String");
    EXPECT_EQ(count->m_strType, "String");
    EXPECT_EQ(count->m_strMaxLength, "");
    Type(2, kColType, "String");
    CBODefAttr* ship = def->GetAttrs(0)->GetAt(1);
    EXPECT_EQ(ship->m_strMaxLength, "255");
    EXPECT_EQ(ship->m_bSimpleType, 1);

    // The default value entered for a type comes back with that type.
    Type(1, kColType, "Integer");
    Type(1, kColDefault, "7");
    Type(1, kColType, "Float");
    EXPECT_EQ(count->m_strDefault, "");
    Type(1, kColType, "Integer");
    EXPECT_EQ(count->m_strDefault, "7");

    // Choosing a definition makes the attribute contained.
    Type(1, kColType, "TypeAddress");
    EXPECT_EQ(count->m_bSimpleType, 0);
    EXPECT_EQ(count->m_strTypeVersion, "3.0.0");
    EXPECT_EQ(m_grid->ComposeStyleRowCol(1, kColName).GetControl(), kCtrlCollapsedName);

    // The new-definition entry cancelled shows the old type again; taken, it
    // makes the definition and tells every editor.
    Type(1, kColType, m_grid->GetTypeList()[0]);
    EXPECT_EQ(count->m_strType, "TypeAddress");
    EXPECT_EQ(m_grid->CGridCore::GetValueRowCol(1, kColType), "TypeAddress");
    m_host.m_strNewName = "TypeFresh";
    Type(1, kColType, m_grid->GetTypeList()[0]);
    EXPECT_EQ(count->m_strType, "TypeFresh");
    ASSERT_NE(Manager()->GetBO("TypeFresh", 0, 0), nullptr);
    EXPECT_EQ(Manager()->GetBO("TypeFresh", 0, 0)->GetAppInfo(), "new info");
    ASSERT_EQ(m_host.m_added.size(), 1u);
}

// A default value read from a file is the default of its type: switched
// away and back, the type brings it again.
TEST_F(AttrGrid, ADefaultReadFromAFileComesBackWithItsType)
{
    std::ifstream in(std::string(BOWRIGHT_GRID_FIXTURES) + "/readdefault.in", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    CBOImpExp engine;
    engine.SetDataManager(Manager());
    engine.ParseText(UTF8ToNative(bytes.c_str()), 0);
    ASSERT_EQ(engine.GetDefinitionsRead().GetSize(), 1);
    CRZBusObjDef* def = engine.GetDefinitionsRead()[0];
    // The project's data manager owns it from here, as after an import.
    Manager()->GetBODefs(0)->SetAt(def->m_strName, def);
    Open(def);
    CBODefAttr* count = def->GetAttrs(0)->GetAt(0);
    ASSERT_EQ(count->m_strDefault, "7");
    Type(1, kColType, "Float");
    EXPECT_EQ(count->m_strDefault, "");
    Type(1, kColType, "Integer");
    EXPECT_EQ(count->m_strDefault, "7");
    EXPECT_EQ(m_grid->CGridCore::GetValueRowCol(1, kColDefault), "7");
}

TEST_F(AttrGrid, LongTextsAreCutAtTheirByteLimits)
{
    CRZBusObjDef* def = Define("LimitsDef", {{"Note"}, {"ObjectEventId"}});
    Open(def);
    CBODefAttr* note = def->GetAttrs(0)->GetAt(0);
    struct Case {
        ROWCOL col;
        int limit;
        CString CBODefAttr::*field;
    };
    const Case cases[] = {
        {kColComments, 2000, &CBODefAttr::m_strComments},
        {kColAppInfo, 4000, &CBODefAttr::m_strAppInfo},
        {kColDefault, 255, &CBODefAttr::m_strDefault},
    };
    for (const Case& c : cases) {
        // The limit and one byte more are typed straight into the stored value.
        const std::string text(static_cast<size_t>(c.limit) + 1, 'x');
        m_grid->SetStyleRange(CGridRange(1, c.col), CGridStyle().SetMaxLength(c.limit + 10).SetValue(text.c_str()));
        m_grid->OnModifyCell(1, c.col);
        EXPECT_EQ((note->*c.field).GetLength(), c.limit) << "column " << c.col;
    }
    // A character of two UTF-8 bytes cut in the middle by the limit is dropped.
    const CString accent = UTF8ToNative("\xc3\xa9");
    ASSERT_EQ(NativeToUTF8(accent).GetLength(), 2);
    const CString comment = CString(std::string(1999, 'y').c_str()) + accent;
    m_grid->SetStyleRange(CGridRange(1, kColComments), CGridStyle().SetMaxLength(2100).SetValue(comment));
    m_grid->OnModifyCell(1, kColComments);
    EXPECT_EQ(note->m_strComments, CString(std::string(1999, 'y').c_str()));
    // Flags: "1" sets, anything else clears.
    m_grid->SetValueRange(CGridRange(1, kColKey), "1");
    m_grid->OnModifyCell(1, kColKey);
    EXPECT_EQ(note->m_bKey, 1);
    m_grid->SetValueRange(CGridRange(1, kColKey), "yes");
    m_grid->OnModifyCell(1, kColKey);
    EXPECT_EQ(note->m_bKey, 0);
}

TEST_F(AttrGrid, GridRendersToAPicture)
{
    Define("PictureAddress", {{"Street"}, {"City"}, {"ObjectEventId"}});
    CRZBusObjDef* def = Define(
        "PictureOrder", {{"OrderId"}, {"ShipTo", "PictureAddress", ""}, {"Paid", "Boolean", ""}, {"ObjectEventId"}});
    Open(def);
    m_grid->SetCurrentCell(2, kColName);
    ASSERT_EQ(m_grid->ToggleExpand(), 1);
    QApplication::processEvents();
    QWidget* widget = m_grid->GetGridWidget();
    ASSERT_NE(widget, nullptr);
    const QImage image = widget->grab().toImage();
    const QString path = QDir::temp().filePath("bowright-attrgrid.png");
    EXPECT_TRUE(image.save(path));
    EXPECT_GT(image.width(), 500);
}

// Every column's title fits its header: the resources' widths are widened
// where the font needs more ("Required", "Max Length"); the row numbers of
// an expanded contained definition ("12.1") fit theirs, which narrows again
// once it is collapsed.
TEST_F(AttrGrid, TitlesAndRowNumbersFitTheirColumns)
{
    Define("FitAddress", {{"Street"}, {"City"}, {"ObjectEventId"}});
    Open(Define("FitOrder", {{"A1"},
                             {"A2"},
                             {"A3"},
                             {"A4"},
                             {"A5"},
                             {"A6"},
                             {"A7"},
                             {"A8"},
                             {"A9"},
                             {"A10"},
                             {"A11"},
                             {"ShipTo", "FitAddress", ""},
                             {"ObjectEventId"}}));
    const QFontMetrics metrics(m_grid->GetGridWidget()->font());
    auto fits = [&metrics](const CString& text) {
        return metrics.horizontalAdvance(QString::fromUtf8(text.GetString()));
    };
    for (int i = 1; i < kColumnCount; ++i) {
        const auto col = static_cast<ROWCOL>(ColumnIndex(i));
        const CString title = m_grid->CGridCore::GetValueRowCol(0, col);
        ASSERT_FALSE(title.IsEmpty()) << "column " << i;
        EXPECT_GE(m_grid->GetColWidth(col), fits(title) + 16) << title.GetString();
    }
    const auto numbers = static_cast<ROWCOL>(ColumnIndex(kColRowNumber));
    const int nCollapsed = m_grid->GetColWidth(numbers);
    EXPECT_GE(nCollapsed, fits("14"));
    m_grid->SetCurrentCell(12, kColName);
    ASSERT_EQ(m_grid->ToggleExpand(), 1);
    ASSERT_EQ(m_grid->CGridCore::GetValueRowCol(13, numbers), "12.1");
    EXPECT_GE(m_grid->GetColWidth(numbers), fits("12.1") + 4);
    m_grid->SetCurrentCell(12, kColName);
    ASSERT_EQ(m_grid->ToggleExpand(), 1);
    EXPECT_EQ(m_grid->GetColWidth(numbers), nCollapsed);
}

} // namespace
