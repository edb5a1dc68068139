// ZTPasswordControl and CHeaderBtnControl.
#include <utils/cheaderbtncontrol.h>
#include <utils/ztgrid.h>
#include <utils/ztpasswordcontrol.h>

#include <afx/cdc.h>
#include <afx/winmsg.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// The same id has to be used for the control's constructor, for RegisterControl and for the
// style's SetControl. The id in the style is how a cell finds its control.
constexpr WORD kPassword = 7200;
constexpr WORD kHeader = 7130;

struct PasswordCase {
    const char* value;
    char mask;
    const char* shown;
};

class PasswordCell : public testing::TestWithParam<PasswordCase> {};

TEST_P(PasswordCell, ShowsEightAsterisksWhileMasking)
{
    const PasswordCase& c = GetParam();
    ZTGrid grid;
    grid.SetRowCount(1);
    grid.SetColCount(1);
    // The control is registered before the cell's style names its id, and the mask character is
    // set before anything is displayed.
    auto* control = new ZTPasswordControl(&grid, kPassword);
    control->SetPasswordChar(c.mask);
    grid.RegisterControl(kPassword, control);
    grid.SetStyleRange(CGridRange(1, 1), CGridStyle().SetControl(kPassword).SetValue(c.value));
    EXPECT_EQ(grid.GetDisplayTextRowCol(1, 1), c.shown);
    EXPECT_EQ(grid.CGridCore::GetValueRowCol(1, 1), c.value); // the stored value never changes
    EXPECT_STREQ(control->GetControlClass(), "ZTPasswordControl");
}

// The mask has a fixed width, so neither a 20-character value nor an empty one shows its length.
// The character only switches masking on or off: '#' still gives asterisks, and 0 shows the plain
// value.
INSTANTIATE_TEST_SUITE_P(Values, PasswordCell,
                         testing::Values(PasswordCase{"ab", '*', "********"},
                                         PasswordCase{"abcdefghijklmnopqrst", '*', "********"},
                                         PasswordCase{"", '*', "********"}, PasswordCase{"ab", '#', "********"},
                                         PasswordCase{"ab", 0, "ab"}));

TEST(PasswordCellCopy, CopyingNeverRevealsTheSecret)
{
    ZTGrid grid;
    grid.SetRowCount(1);
    grid.SetColCount(1);
    // No mask character is set here, so the test also relies on a new control masking by default.
    grid.RegisterControl(kPassword, new ZTPasswordControl(&grid, kPassword));
    grid.SetStyleRange(CGridRange(1, 1), CGridStyle().SetControl(kPassword).SetValue("topsecret"));
    // Copying takes the displayed text, not the stored one: eight asterisks, then the newline that
    // ends a row.
    EXPECT_EQ(grid.GetCopyText(CGridRange(1, 1)), "********\n");
}

// A grid whose header cells are buttons; clicks are counted per cell.
struct ButtonGrid : ZTGrid {
    // Each click is kept as a (row, column) pair, so tests can check which cell was clicked as
    // well as how often.
    std::vector<std::pair<ROWCOL, ROWCOL>> clicks;
    BOOL OnClickedButtonRowCol(ROWCOL r, ROWCOL c) override
    {
        clicks.emplace_back(r, c);
        return TRUE;
    }
};

class HeaderButton : public testing::Test {
protected:
    void SetUp() override
    {
        host.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr);
        grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &host, 100);
        host.ShowWindow(SW_SHOW);
        grid.SetRowCount(3);
        grid.SetColCount(3);
        button = new CHeaderBtnControl(&grid, true);
        grid.RegisterControl(kHeader, button);
        grid.SetStyleRange(CGridRange().SetRows(0), CGridStyle().SetControl(kHeader));
        QApplication::processEvents();
        // The two points are taken after the event loop has run, as the rectangles depend on the
        // finished layout. The outside point is in the same column but two rows below the header.
        inside = grid.CalcRectFromRowCol(0, 2).CenterPoint();
        outside = grid.CalcRectFromRowCol(2, 2).CenterPoint();
        // One control object serves the whole header row, so it has to be told which cell it acts
        // for before it gets mouse or key calls.
        button->SetRowCol(0, 2);
    }
    CWnd host;
    ButtonGrid grid;
    CHeaderBtnControl* button = nullptr;
    CPoint inside;
    CPoint outside;
};

TEST_F(HeaderButton, MouseSequences)
{
    struct Step {
        char what; // d: left down, u: left up, m: move, D/U: right down/up
        bool in;
    };
    struct Case {
        std::vector<Step> steps;
        size_t clicks;
    };
    // A click needs the button to be pressed at the moment of release. Moving out lifts it and
    // moving back presses it again, so down, out, in, up counts one click, while down, out, up
    // counts none wherever the release happens.
    const std::vector<Case> cases{
        {{{'d', true}, {'u', true}}, 1},
        {{{'d', true}, {'m', false}, {'u', false}}, 0},
        {{{'d', true}, {'m', false}, {'m', true}, {'u', true}}, 1},
        {{{'d', true}, {'m', false}, {'u', true}}, 0}, // released inside while not pressed
        {{{'D', true}, {'U', true}}, 1},
        {{{'u', true}}, 0},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // The grid and the button live through all the cases. Only the click list is reset, so the
        // checks at the end of the loop also make sure that no pressed or tracking state runs into
        // the next case.
        grid.clicks.clear();
        for (const Step& s : cases[i].steps) {
            const CPoint pt = s.in ? inside : outside;
            button->SetRowCol(0, 2);
            switch (s.what) {
            case 'd': EXPECT_TRUE(button->LButtonDown(0, pt, 0)); break;
            case 'u': EXPECT_TRUE(button->LButtonUp(0, pt, 0)); break;
            case 'm': EXPECT_TRUE(button->MouseMove(0, pt, 0)); break;
            case 'D': EXPECT_TRUE(button->RButtonDown(0, pt, 0)); break;
            case 'U': EXPECT_TRUE(button->RButtonUp(0, pt, 0)); break;
            }
        }
        EXPECT_EQ(grid.clicks.size(), cases[i].clicks) << "case " << i;
        // The guard keeps the test from reading the first element of an empty list in the cases
        // that expect no click.
        if (!grid.clicks.empty()) {
            EXPECT_EQ(grid.clicks[0], std::make_pair(ROWCOL{0}, ROWCOL{2}));
        }
        EXPECT_FALSE(button->IsPressed());
        EXPECT_FALSE(button->IsTracking());
    }
}

TEST_F(HeaderButton, SpaceBarClicksAndEveryKeyIsHandled)
{
    // The key going down only presses the button. The click comes when it goes up, and only if the
    // button was pressed, so the second key-up adds none.
    EXPECT_TRUE(button->KeyPressed(WM_KEYDOWN, 0x20));
    EXPECT_TRUE(button->IsPressed());
    EXPECT_TRUE(button->KeyPressed(WM_KEYUP, 0x20));
    EXPECT_EQ(grid.clicks.size(), 1u);
    EXPECT_TRUE(button->KeyPressed(WM_KEYUP, 0x20)); // not pressed: no click
    // Other keys are reported as handled too, but they neither press nor click.
    EXPECT_TRUE(button->KeyPressed(WM_KEYDOWN, 'A'));
    EXPECT_EQ(grid.clicks.size(), 1u);
    EXPECT_FALSE(button->IsPressed());
}

// Paints a header cell into an image; returns the image.
QImage Paint(CHeaderBtnControl& control, CGridCore& grid, ROWCOL col, int width, int height)
{
    // The image is two pixels larger than the rectangle drawn, and magenta marks the pixels that
    // no drawing has touched.
    QImage image(width + 2, height + 2, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    CDC dc;
    dc.AttachPainter(&painter);
    control.SetRowCol(0, col);
    const CGridStyle style = grid.ComposeStyleRowCol(0, col);
    control.Draw(&dc, CRect(0, 0, width, height), 0, col, style, &grid.StandardStyle());
    // The device context gives the painter back before the painter ends, because both are locals
    // that refer to the same image.
    dc.ReleasePainter();
    painter.end();
    return image;
}

int CountColour(const QImage& image, QRect area, QRgb colour)
{
    // QRect's right and bottom are the last pixels inside the area, so the loops include them. The
    // area must lie within the image.
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixel(x, y) == colour ? 1 : 0;
    return n;
}

TEST_F(HeaderButton, SortTriangleOnlyOnTheLastSortedColumn)
{
    grid.SetSortState(2, TRUE);
    // The system colour is turned into an opaque QRgb, the form in which pixel() returns the
    // colours of an RGB32 image, so the two compare equal.
    const QRgb shadow = QColor(GetRValue(GetSysColor(COLOR_3DSHADOW)), GetGValue(GetSysColor(COLOR_3DSHADOW)),
                               GetBValue(GetSysColor(COLOR_3DSHADOW)))
                            .rgb();
    // The triangle lies right of the arrow rectangle's right edge (width - 20).
    const QRect arrowArea(100 - 20 + 4, 4, 12, 24 - 8);
    EXPECT_GT(CountColour(Paint(*button, grid, 2, 100, 24), arrowArea, shadow), 3);
    EXPECT_EQ(CountColour(Paint(*button, grid, 1, 100, 24), arrowArea, shadow), 0);
    // Column 0 holds the row headers and shows no triangle even when it is named as the sorted
    // column.
    grid.SetSortState(0, TRUE);
    EXPECT_EQ(CountColour(Paint(*button, grid, 0, 100, 24), arrowArea, shadow), 0);
}

TEST_F(HeaderButton, OnePixelWideHeaderDrawsNothing)
{
    // With width 1 the image is 3 by 26, and all 78 pixels must keep the fill colour.
    const QImage image = Paint(*button, grid, 2, 1, 24);
    EXPECT_EQ(CountColour(image, image.rect(), QColor(Qt::magenta).rgb()), image.width() * image.height());
}

} // namespace
