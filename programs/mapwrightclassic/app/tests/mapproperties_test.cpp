// The map's property sheet and the constant dialog through their controls,
// offscreen, on the sample map opened from the simulated server: the page
// starts from the map (the name not editable while the map is stored in the
// server, the fail flag as one of two texts), a built expression goes in
// place of the edit's selection, levels outside 0 to 10 keep the page open,
// OK writes everything back and retitles the document. The constant goes to
// the selected destination and temporary rows in row order through the
// translator; a row holding a business object is told and left, a source
// row is not touched, Cancel changes nothing.
#include "mainframefixture.h"

#include <mapwrightclassicapp/cmapsheets.h>

#include <mapwrightclassicmodel/modelstrings.h>

#include "mapwrightclassicres.h"

#include <srvlink/crzorrisantmap.h>

#include <afx/ccmdui.h>
#include <afx/ccombobox.h>
#include <afx/cedit.h>
#include <afx/cmodalscript.h>
#include <afx/cpropertysheet.h>

#include <QImage>
#include <QWidget>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace mapwrightclassic;

namespace {

class MapPropertiesTest : public apptests::MainFrameTest {
protected:
    void SetUp() override
    {
        apptests::MainFrameTest::SetUp();
        m_view = m_frame->GetCanvas();
        ASSERT_NE(m_view, nullptr);
        OpenSampleMap();
        AfxPumpMessages();
    }
    void TearDown() override
    {
        CMapwrightclassicView::SetExpressionBuilder({});
        apptests::MainFrameTest::TearDown();
    }
    CObjMapBODefAttr* Attr(size_t window, INT_PTR i) { return m_doc->Model().m_windows[window]->m_pDef->GetAttr(i); }
    static CPoint Middle(const CRect& r) { return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
    void Click(CObjMapBODefAttr* pAttr, UINT keys = 0)
    {
        const CPoint p = m_view->CanvasToClient(Middle(m_view->RowRect(pAttr)));
        m_view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(p.x, p.y));
        m_view->SendMessage(WM_LBUTTONUP, keys, MAKELPARAM(p.x, p.y));
    }
    CMapwrightclassicView* m_view = nullptr;
};

// Runs the action on the sheet's first page, where its controls are.
std::function<void(CWnd&)> OnPage(std::function<void(CPropertyPage&)> action)
{
    return [action](CWnd& wnd) {
        auto& sheet = static_cast<CPropertySheet&>(wnd);
        sheet.SetActivePage(0);
        ASSERT_NE(sheet.GetActivePage(), nullptr);
        action(*sheet.GetActivePage());
    };
}

CString Text(CWnd& page, int nId)
{
    CString text;
    page.GetDlgItemText(nId, text);
    return text;
}

} // namespace

TEST_F(MapPropertiesTest, ThePageShowsTheMapAndOkWritesItBack)
{
    CNativeMapModel& map = m_doc->Model();
    ASSERT_NE(m_doc->Map().NativeMap(), nullptr);
    const bool bStored = m_doc->Map().NativeMap()->IsPersistent() != 0;
    // The builder inserts "javax" where "java" was selected.
    CMapwrightclassicView::SetExpressionBuilder([](CWnd*, CString& expression) {
        expression = "javax";
        return true;
    });
    struct Case {
        const char* validation;
        const char* trace;
        const char* fail; // the combo's entry chosen
        int nResult;      // IDCANCEL once the page stayed open
    };
    const Case cases[] = {
        {"11", "2", "Yes", IDCANCEL},
        {"3", "-1", "Yes", IDCANCEL},
        {"3", "10", "Yes", IDOK},
    };
    for (const Case& c : cases) {
        m_doc->SetModifiedFlag(FALSE);
        CModalScript script;
        std::vector<CString> shown, entries;
        bool bNameEnabled = false;
        int nCaret = -1;
        script.NextDialog()
            .Do(OnPage([&](CPropertyPage& page) {
                for (int nId : {IDC_MAP_NAME, IDC_MAP_IMPORTS, IDC_MAP_DECLARATIONS, IDC_MAP_VALIDATION_LEVEL,
                                IDC_MAP_TRACE_LEVEL, IDC_MAP_FAIL_ON_INVALID})
                    shown.push_back(Text(page, nId));
                auto* pChoice = static_cast<CComboBox*>(page.GetDlgItem(IDC_MAP_FAIL_ON_INVALID));
                for (int i = 0; i < pChoice->GetCount(); ++i) {
                    CString entry;
                    pChoice->GetLBText(i, entry);
                    entries.push_back(entry);
                }
                bNameEnabled = page.GetDlgItem(IDC_MAP_NAME)->IsWindowEnabled() != FALSE;
                auto* pImports = static_cast<CEdit*>(page.GetDlgItem(IDC_MAP_IMPORTS));
                pImports->SetSel(7, 11); // "java"
                page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MAP_IMPORTS_BUILD, BN_CLICKED), 0);
                int nEnd = 0;
                pImports->GetSel(nCaret, nEnd);
                page.SetDlgItemText(IDC_MAP_DECLARATIONS, "int nLines = 1;");
                page.SetDlgItemText(IDC_MAP_VALIDATION_LEVEL, c.validation);
                page.SetDlgItemText(IDC_MAP_TRACE_LEVEL, c.trace);
                pChoice->SelectString(-1, c.fail);
            }))
            .Press(IDOK);
        script.Answer(IDOK); // the range's message, when it comes
        EXPECT_EQ(m_view->ShowMapProperties(), c.nResult == IDOK) << c.validation << " " << c.trace;
        EXPECT_EQ(shown,
                  (std::vector<CString>{"OrderToInvoice", "import java.util.*;", "int nLines = 0;", "1", "1", "No"}));
        EXPECT_EQ(entries, (std::vector<CString>{"Yes", "No"}));
        EXPECT_EQ(bNameEnabled, !bStored) << "the name of a stored map is not edited";
        EXPECT_EQ(nCaret, 12) << "the caret after the inserted expression";
        EXPECT_EQ(static_cast<int>(script.GetBoxes().size()), c.nResult == IDOK ? 0 : 1);
        EXPECT_EQ(m_doc->IsModified() != FALSE, c.nResult == IDOK);
        if (c.nResult != IDOK) {
            EXPECT_EQ(map.m_strImports, "import java.util.*;") << "nothing taken";
            EXPECT_EQ(map.m_nValidationLevel, 1);
        }
    }
    EXPECT_EQ(map.m_strImports, "import javax.util.*;");
    EXPECT_EQ(map.m_strDeclarations, "int nLines = 1;");
    EXPECT_EQ(map.m_nValidationLevel, 3);
    EXPECT_EQ(map.m_nTraceLevel, 10);
    EXPECT_EQ(map.m_bFailOnInvalid, 1);
    EXPECT_EQ(m_doc->GetTitle(), "OrderToInvoice");

    // The map command's state: on with a native map.
    struct : CCmdUI {
        void Enable(BOOL bOn) override { m_bOn = bOn; }
        BOOL m_bOn = FALSE;
    } state;
    state.m_nID = CMapwrightclassicView::kIdMapProperties;
    state.DoUpdate(m_view, FALSE);
    EXPECT_TRUE(state.m_bOn);
}

TEST_F(MapPropertiesTest, TheConstantGoesToTheSelectedDestinationRows)
{
    CObjMapBODefAttr* orderId = Attr(0, 0);   // a source row
    CObjMapBODefAttr* invoiceId = Attr(2, 0); // mapped already
    CObjMapBODefAttr* street = Attr(2, 2);
    CObjMapBODefAttr* lines = Attr(2, 4); // holds a business object
    const CString sourceCode = orderId->GetCode();
    const CString linesCode = lines->GetCode();
    // Cancel: nothing changes.
    Click(invoiceId);
    {
        CModalScript script;
        script.NextDialog().Press(IDCANCEL);
        EXPECT_EQ(m_view->SetConstantOfSelectedRows(), 0);
    }
    EXPECT_EQ(invoiceId->GetActionText(true), "=ObjOrder.OrderId");

    Click(lines, MK_CONTROL);
    Click(street, MK_CONTROL);
    Click(orderId, MK_CONTROL);
    m_doc->SetModifiedFlag(FALSE);
    CModalScript script;
    script.NextDialog().SetText(IDC_CONSTANT_VALUE, "N/A").Press(IDOK);
    script.Answer(IDOK); // the business object's row is told
    EXPECT_EQ(m_view->SetConstantOfSelectedRows(), 2);
    for (CObjMapBODefAttr* pAttr : {invoiceId, street}) {
        const CString name = pAttr->GetName();
        EXPECT_EQ(pAttr->GetActionText(true), "=N/A") << name.GetString();
        EXPECT_EQ(pAttr->GetCode(), "ObjInvoice.set(\"" + name + "\", \"N/A\");") << name.GetString();
    }
    ASSERT_EQ(script.GetBoxes().size(), 1u);
    EXPECT_EQ(script.GetBoxes()[0].text, MessageText(kIdsNotSimpleValue));
    EXPECT_EQ(lines->GetCode(), linesCode);
    EXPECT_EQ(orderId->GetCode(), sourceCode) << "a source row takes no constant";
    EXPECT_TRUE(m_doc->IsModified());
    const std::vector<CModalScript::Record> dialogs = script.GetDialogs();
    ASSERT_FALSE(dialogs.empty());
    EXPECT_EQ(dialogs[0].templateId, static_cast<UINT>(IDD_SET_CONSTANT));
}

// The two windows as a person sees them (kept beside the test's output).
TEST_F(MapPropertiesTest, PicturesOfTheSheetAndTheDialog)
{
    const char* pDir = std::getenv("SUITE_SCREENSHOT_DIR");
    if (pDir == nullptr)
        GTEST_SKIP() << "SUITE_SCREENSHOT_DIR not set";
    const auto save = [pDir](CWnd& wnd, const char* name) {
        wnd.GetWidget()->grab().toImage().save(QString::fromUtf8(pDir) + "/" + name);
    };
    {
        CModalScript script;
        script.NextDialog().Do([&save](CWnd& wnd) { save(wnd, "mapproperties.png"); }).Press(IDCANCEL);
        m_view->ShowMapProperties();
    }
    // The canvas scrolled some way down and right, its bars showing where.
    m_view->ScrollToPosition(CPoint(150, 120));
    m_view->Invalidate();
    AfxPumpMessages();
    save(*m_frame, "canvas-scrolled.png");
    CModalScript script;
    script.NextDialog()
        .SetText(IDC_CONSTANT_VALUE, "N/A")
        .Do([&save](CWnd& wnd) { save(wnd, "constant.png"); })
        .Press(IDCANCEL);
    m_view->SetConstantOfSelectedRows();
}
