// The declarations page: the grids loaded and saved (always one empty last
// row, stored as an empty entry), their change notices, a business-object
// variable read only with its constructor call (the stand-in console's
// project Shop has the business object Customer), and the page on the
// fixture template: the regions it shows, the Apply Tables button, the
// hide settings, the ports region, and what saving writes to the template
// document compared with the expected sections.
#include "sheettest_p.h"

#include "flowwrightsheetres.h"

#include <flowwrightsheet/ctmplproppagedeclaration.h>

#include <flowwrightserver/cflowwrightregistry.h>
#include <flowwrightserver/cztserver.h>

#include <testsupport/consoletest.h>
#include <utils/resmodule.h>

#include <afx/cpropertysheet.h>
#include <afx/crect.h>
#include <afx/msgboxscript.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

#include <gridkit/cgridcore.h>
#include <gridkit/cgridrange.h>
#include <gridkit/cgridstyle.h>

#include <gtest/gtest.h>
#include <testsupport/files.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using flowwright::CFlowwrightRegistry;
using flowwright::CImportsGrid;
using flowwright::CTabularImport;
using flowwright::CTabularImportArray;
using flowwright::CTabularVariableArray;
using flowwright::CTextRegionData;
using flowwright::CTmplPropPageDeclaration;
using flowwright::CVariablesGrid;
using flowwright::CZTServer;
using flowwrighttest::CRecordingHost;
using flowwrighttest::CRecordingSheet;

// Drives the declarations page through its own windows: edits, menu commands and button presses
// reach it as calls and messages, and the tests read back the grids, the editor text and the
// document. One fixture works without a server on a new template and covers the grids and the
// layout. The other connects to the console and loads a fixture template, so business-object types
// and the saved sections can be checked. The template, and the hide settings where a test uses
// them, must be in place before the window opens, because the page loads as it is created. Both
// fixtures clean the registry before and after a test.
inline constexpr CResModule kSheetResources("FlowwrightSheetRes.dll");

using testsupport::ReadFile;

std::string Fixture(const char* pszName)
{
    return std::string(FLOWWRIGHT_SHEET_FIXTURES) + "/" + pszName;
}

// The element of the saved document, start tag to end tag.
std::string Section(const std::string& text, const std::string& name)
{
    // The leading angle bracket is part of the search, so "TemplateDefinition" does not match
    // inside "<GUITemplateDefinition>". A start tag with attributes is not found.
    const std::size_t at = text.find("<" + name + ">");
    const std::string end = "</" + name + ">";
    // With no start tag, at is npos and this search finds nothing either, so both failures can be
    // checked together afterwards.
    const std::size_t to = text.find(end, at);
    if (at == std::string::npos || to == std::string::npos)
        return std::string();
    // The length takes in the end tag. For "<a>x</a>" at is 0, to is 4 and the end tag has 4
    // characters, which gives 8.
    return text.substr(at, to + end.size() - at);
}

// Goes through the current cell and the cell editor, so the grid's handling of a finished edit
// runs as it does for a user. A failed assertion leaves this helper only; the calling test is
// marked failed but goes on.
void EditCell(CGridCore& grid, ROWCOL nRow, ROWCOL nCol, const char* pszText)
{
    ASSERT_TRUE(grid.SetCurrentCell(nRow, nCol));
    ASSERT_TRUE(grid.StartEditing());
    grid.SetEditText(pszText);
    ASSERT_TRUE(grid.EndEditing());
}

// The page alone in a modeless property sheet, with the recording sheet as
// its owner.
class CPageWindow {
public:
    // Expects the template to be in the host's document already. False means that the sheet or the
    // page has no window, and the accessors below must not be used then.
    bool Open(CRecordingSheet& sheet)
    {
        m_page.SetSheet(&sheet);
        m_sheet.AddPage(&m_page);
        // Lives until Open returns, so the sheet's resource module is in force while Create builds
        // the windows.
        CResScopeOf<kSheetResources> resources;
        // Create makes the sheet modeless and returns at once, which lets a test call into the
        // page. DoModal would block until the sheet closed.
        if (!m_sheet.Create(nullptr))
            return false;
        m_sheet.MoveWindow(0, 0, 720, 640);
        m_sheet.ShowWindow(SW_SHOWNORMAL);
        // The sheet's own success does not prove that its page got a window, so the page's handle
        // is checked separately.
        return m_page.GetSafeHwnd() != nullptr;
    }
    // The windows go while m_sheet and m_page are still whole objects, since members are destroyed
    // after this body. After a failed Open there may be no handle to destroy.
    ~CPageWindow()
    {
        if (m_sheet.GetSafeHwnd() != nullptr)
            m_sheet.DestroyWindow();
    }

    std::string EditorText() const { return std::string(m_page.m_editor.GetEditorText()); }
    bool ApplyEnabled() { return m_page.GetDlgItem(IDC_APPLY_BUTTON)->IsWindowEnabled() != FALSE; }
    void PressApply()
    {
        CWnd* pButton = m_page.GetDlgItem(IDC_APPLY_BUTTON);
        // The same message the button sends its parent when clicked: id and notification code in
        // WPARAM, the button's handle in LPARAM. It reaches the page even while the button is
        // disabled, so tests check ApplyEnabled for themselves.
        m_page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_APPLY_BUTTON, BN_CLICKED),
                           reinterpret_cast<LPARAM>(pButton->GetSafeHwnd()));
    }

    static constexpr UINT IDC_APPLY_BUTTON = 1065;
    CPropertySheet m_sheet{"Template Definitions"};
    CTmplPropPageDeclaration m_page;
};

class DeclarationGridsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Cleaned here as well as in TearDown, so that settings left by an interrupted run cannot
        // change which regions the page shows.
        CFlowwrightRegistry().CleanUp();
        ASSERT_TRUE(m_host.m_dom.NewTemplate("Orders", ""));
        ASSERT_TRUE(m_window.Open(m_sheet));
    }
    void TearDown() override { CFlowwrightRegistry().CleanUp(); }

    CMessageBoxScript m_boxes;
    CRecordingHost m_host;
    CRecordingSheet m_sheet;
    // Declared last and so destroyed first, while the sheet and the host that the page works with
    // still exist.
    CPageWindow m_window;
};

TEST_F(DeclarationGridsTest, AnEmptyTableGivesOneEmptyRowAndSavingKeepsTheLastEmptyRow)
{
    CImportsGrid& imports = m_window.m_page.m_importsGrid;
    CVariablesGrid& variables = m_window.m_page.m_variablesGrid;
    // The count leaves out the header row: data rows and columns are numbered from 1, and row 0
    // and column 0 are the headers.
    EXPECT_EQ(imports.GetRowCount(), 1u);
    EXPECT_EQ(variables.GetRowCount(), 1u);
    EXPECT_EQ(imports.GetColCount(), 2u);
    EXPECT_EQ(variables.GetColCount(), 7u);
    EXPECT_FALSE(m_window.ApplyEnabled());

    // An entry that is already empty at the end serves as the empty last row. Two named imports
    // give 2 + 1 = 3 rows, two with the last one empty give 2, and a single empty one gives 1, the
    // same as no import at all.
    const struct {
        int nImports;
        bool bLastEmpty;
        ROWCOL nRows;
    } cases[] = {{0, false, 1}, {2, false, 3}, {2, true, 2}, {1, true, 1}};
    for (const auto& c : cases) {
        CTabularImportArray table;
        for (int i = 0; i < c.nImports; ++i) {
            CTabularImport import;
            // With two imports and bLastEmpty set, entry 0 becomes "pkg0.*" and entry 1 keeps its
            // empty name.
            if (!(c.bLastEmpty && i == c.nImports - 1))
                import.m_strImportName.Format("pkg%d.*", i);
            table.Add(import);
        }
        imports.LoadImports(table);
        EXPECT_EQ(imports.GetRowCount(), c.nRows) << c.nImports << (c.bLastEmpty ? " ending empty" : "");
        CTabularImportArray saved;
        imports.SaveImports(saved);
        // An assertion rather than an expectation, because the next line indexes the last entry
        // and an empty array would give index -1.
        ASSERT_EQ(saved.GetSize(), static_cast<INT_PTR>(c.nRows));
        EXPECT_TRUE(saved[saved.GetSize() - 1].m_strImportName.IsEmpty());
    }

    // Two imports load as their lines; the trailing empty row saves as an
    // empty entry, its empty line still taking a line end.
    CTabularImportArray table;
    CTabularImport import;
    import.m_strImportName = "java.io.File";
    import.m_strComment = "Files";
    table.Add(import);
    import.m_strImportName = "import java.math.*";
    import.m_strComment.Empty();
    table.Add(import);
    // A bare name gains "import " and a semicolon, while a name that already begins with "import"
    // gains just the semicolon. The comment becomes a line of its own above the import, and an
    // empty comment gives no line.
    EXPECT_EQ(std::string(imports.LoadImports(table)), "//Files\r\nimport java.io.File;\r\nimport java.math.*;");
    CTabularImportArray saved;
    EXPECT_EQ(std::string(imports.SaveImports(saved)), "//Files\r\nimport java.io.File;\r\nimport java.math.*;\r\n");
    ASSERT_EQ(saved.GetSize(), 3);
    // The array keeps the name as it was entered; the semicolon belongs to the generated text.
    EXPECT_EQ(std::string(saved[1].m_strImportName), "import java.math.*");
}

TEST_F(DeclarationGridsTest, EditingTheLastRowAddsOneAndEveryEditIsTold)
{
    CImportsGrid& imports = m_window.m_page.m_importsGrid;
    ASSERT_EQ(imports.GetRowCount(), 1u);
    EditCell(imports, 1, 1, "java.net.URL");
    EXPECT_EQ(imports.GetRowCount(), 2u) << "an empty row below the one edited";
    EXPECT_TRUE(m_sheet.m_bModified);
    EXPECT_TRUE(m_window.m_page.m_bImportsChanged);
    // The two grids have separate change flags, so an imports edit must leave the variables flag
    // alone.
    EXPECT_FALSE(m_window.m_page.m_bVariablesChanged);
    EXPECT_TRUE(m_window.ApplyEnabled());

    // Apply Tables puts the line into the editor and clears the flag.
    m_window.PressApply();
    // The blank line before the region's end mark comes from the empty last row, whose empty line
    // is written with its line end.
    EXPECT_NE(m_window.EditorText().find("import java.net.URL;\r\n\r\n//}}}"), std::string::npos)
        << m_window.EditorText();
    EXPECT_FALSE(m_window.m_page.m_bImportsChanged);
    EXPECT_FALSE(m_window.ApplyEnabled());

    // Without a server no type is a business object: the value stays editable.
    CVariablesGrid& variables = m_window.m_page.m_variablesGrid;
    EditCell(variables, 1, 1, "Customer");
    EXPECT_FALSE(variables.IsCellProtected(1, 3));
    EXPECT_TRUE(m_window.m_page.m_bVariablesChanged);
}

TEST_F(DeclarationGridsTest, TheRowsMenuAppendsInsertsAndDeletesRows)
{
    CImportsGrid& imports = m_window.m_page.m_importsGrid;
    CTabularImportArray table;
    for (const char* pszName : {"a.*", "b.*", "c.*"}) {
        CTabularImport import;
        import.m_strImportName = pszName;
        table.Add(import);
    }
    imports.LoadImports(table);
    ASSERT_EQ(imports.GetRowCount(), 4u);
    // The grid handles the commands of its rows menu itself, so they are sent to the grid and not
    // to the page.
    const auto command = [&](UINT nId) { imports.SendMessage(WM_COMMAND, nId, 0); };

    // Insert and delete need a row header; append does not.
    command(ID_GRID_APPEND_ROW);
    EXPECT_EQ(imports.GetRowCount(), 5u);
    EXPECT_TRUE(m_window.m_page.m_bImportsChanged);
    // Column 1 is a data cell, so no row header is the target. The insert command sent below must
    // then do nothing, even though it arrives without the menu.
    imports.OnLButtonClickedRowCol(2, 1, 0, CPoint(0, 0));
    EXPECT_FALSE(imports.CanInsertRow());
    command(ID_GRID_INSERT_ROW);
    EXPECT_EQ(imports.GetRowCount(), 5u);

    // Column 0 is the header of row 2. The new row goes in above it, which moves "b.*" from row 2
    // to row 3.
    imports.OnLButtonClickedRowCol(2, 0, 0, CPoint(0, 0));
    command(ID_GRID_INSERT_ROW);
    ASSERT_EQ(imports.GetRowCount(), 6u);
    EXPECT_TRUE(imports.GetValueRowCol(2, 1).IsEmpty());
    EXPECT_EQ(std::string(imports.GetValueRowCol(3, 1)), "b.*");

    // Rows 3 and 4 selected, deleted from the header of row 3; row 2 is selected after.
    imports.SelectRange(CGridRange(3, 0, 4, 2));
    imports.OnLButtonClickedRowCol(3, 0, 0, CPoint(0, 0));
    command(ID_GRID_DELETE_ROWS);
    ASSERT_EQ(imports.GetRowCount(), 4u);
    EXPECT_EQ(std::string(imports.GetValueRowCol(1, 1)), "a.*");
    EXPECT_TRUE(imports.GetValueRowCol(2, 1).IsEmpty());
    EXPECT_TRUE(imports.IsCellSelected(2, 1));
    EXPECT_FALSE(imports.IsCellSelected(3, 1));
}

TEST_F(DeclarationGridsTest, ThePageLaysItsWindowsOutAndNamesItsHelp)
{
    CTmplPropPageDeclaration& page = m_window.m_page;
    page.OnSetActive();
    ASSERT_FALSE(m_host.m_helpIds.empty());
    EXPECT_EQ(m_host.m_helpIds.back(), 60038u);

    page.MoveWindow(0, 0, 600, 500);
    CRect client;
    page.GetClientRect(&client);
    // GetWindowRect gives screen coordinates; they are turned into the page's client coordinates
    // so that they compare with the client rectangle.
    const auto place = [&](CWnd& wnd) {
        CRect rect;
        wnd.GetWindowRect(&rect);
        page.ScreenToClient(&rect);
        return rect;
    };
    CWnd& button = *page.GetDlgItem(CPageWindow::IDC_APPLY_BUTTON);
    const CRect editor = place(page.m_editor);
    const CRect imports = place(page.m_importsGrid);
    const CRect variables = place(page.m_variablesGrid);
    const CRect apply = place(button);
    // The height shared by editor and grids in the ratio 5:2:3. The 64 are 8 above the editor,
    // three gaps of 16 and 8 below the button. Shares round down: 399 gives 199, 79 and 119, two
    // less than the whole.
    const int a = client.Height() - apply.Height() - 64;
    // The side margin is read from the editor, so the test does not depend on its width.
    const int m = editor.left;
    EXPECT_EQ(editor.top, 8);
    EXPECT_EQ(editor.Height(), a * 5 / 10);
    EXPECT_EQ(editor.Width(), client.Width() - 2 * m);
    EXPECT_EQ(imports.top, editor.bottom + 16);
    EXPECT_EQ(imports.Height(), a * 2 / 10);
    EXPECT_EQ(variables.top, imports.bottom + 16);
    EXPECT_EQ(variables.Height(), a * 3 / 10);
    EXPECT_EQ(variables.left, m);
    EXPECT_EQ(apply.top, variables.bottom + 16);
    // Half the width between the margins, counted from the client's edge. A client 600 wide with a
    // margin of 10 and a button 80 wide gives 290 - 40 = 250.
    EXPECT_EQ(apply.left, (client.Width() - 2 * m) / 2 - apply.Width() / 2);
}

// ---- with the stand-in console ----

class DeclarationPageConsole : public testsupport::ConsoleTest {
protected:
    // The project is chosen once the server is connected, and the host gets the server before a
    // page exists. Opening the window is left to the tests, so that one of them can set the hide
    // settings first.
    void SetUp() override
    {
        CFlowwrightRegistry().CleanUp();
        ASSERT_TRUE(m_server.EnsureConnected(false));
        ASSERT_TRUE(m_server.SetCurrentProjectName("Shop"));
        m_host.m_pServer = &m_server;
        ASSERT_TRUE(m_host.m_dom.SetDOMDocumentFromFile(Fixture("declarations.ztt").c_str(), false));
    }
    void TearDown() override { CFlowwrightRegistry().CleanUp(); }

    CMessageBoxScript m_boxes;
    CZTServer m_server;
    CRecordingHost m_host;
    CRecordingSheet m_sheet;
};

TEST_F(DeclarationPageConsole, ABusinessObjectVariableShowsItsConstructorReadOnly)
{
    CPageWindow window;
    ASSERT_TRUE(window.Open(m_sheet));
    CVariablesGrid& variables = window.m_page.m_variablesGrid;
    EXPECT_TRUE(variables.IsBusObjName("Customer"));
    EXPECT_TRUE(variables.IsBusObjName("Order"));
    EXPECT_FALSE(variables.IsBusObjName("String"));
    ASSERT_EQ(variables.GetRowCount(), 3u);
    EXPECT_EQ(std::string(variables.GetValueRowCol(1, 1)), "Customer");
    EXPECT_EQ(std::string(variables.GetValueRowCol(1, 3)), "new BusObj(\"Customer\")");
    EXPECT_TRUE(variables.IsCellProtected(1, 3));
    EXPECT_FALSE(variables.IsCellProtected(2, 3));
    // The type offers the Java types and then the project's business objects;
    // the modifiers are a list of their own.
    const CGridStyle type = variables.ComposeStyleRowCol(3, 1);
    EXPECT_EQ(type.GetControl(), CVariablesGrid::kTypeControl);
    EXPECT_NE(std::string(type.GetChoiceList()).find("\nBusObj\nBusObjArray\nCustomer\nNote\nOrder"),
              std::string::npos);
    const CGridStyle modifier = variables.ComposeStyleRowCol(3, 6);
    EXPECT_EQ(modifier.GetControl(), CVariablesGrid::kModifierControl);
    // The list begins with a line end, so its first choice is empty and a variable can go without
    // a modifier.
    EXPECT_EQ(std::string(modifier.GetChoiceList()), "\nprivate\nprotected\npublic\nfinal\ntransient\nvolatile");
    // The grid shows the type "Customer", but the generated line declares a BusObj and names the
    // business object in the constructor call.
    EXPECT_NE(window.EditorText().find("//The customer\r\nBusObj order = new BusObj(\"Customer\");\r\n"
                                       "private final int count = 5;"),
              std::string::npos)
        << window.EditorText();

    // The type changed to a business object and back.
    EditCell(variables, 2, 1, "Customer");
    EXPECT_EQ(std::string(variables.GetValueRowCol(2, 3)), "new BusObj(\"Customer\")");
    EXPECT_TRUE(variables.IsCellProtected(2, 3));
    EditCell(variables, 2, 1, "int");
    EXPECT_FALSE(variables.IsCellProtected(2, 3));
    EXPECT_EQ(m_boxes.GetCount(), 0);
    EXPECT_TRUE(flowwrighttest::SavePicture(window.m_page, "declarations_page"));
}

TEST_F(DeclarationPageConsole, SavingWritesTheCodeAndTheTablesAsExpected)
{
    CPageWindow window;
    ASSERT_TRUE(window.Open(m_sheet));
    CTmplPropPageDeclaration& page = window.m_page;
    ASSERT_EQ(page.m_editor.m_regions.GetSize(), 6);
    EXPECT_EQ(std::string(page.GetPortsSectionText()), "BusObj Source;\r\nBusObj Target;");
    EXPECT_EQ(std::string(page.m_editor.GetRegionText(2, false)),
              "int n = 0;\r\n   import java.net.URL;\r\n\r\n// kept");
    EXPECT_NE(window.EditorText().find(CTmplPropPageDeclaration::kStandardImports), std::string::npos);
    EXPECT_FALSE(window.ApplyEnabled());

    // A variables edit applied, an imports edit left pending (saved all
    // the same), a line typed into the second user section.
    EditCell(page.m_variablesGrid, 2, 3, "7");
    window.PressApply();
    EXPECT_NE(window.EditorText().find("private final int count = 7;"), std::string::npos);
    EditCell(page.m_importsGrid, 3, 1, "java.text.*");
    EXPECT_TRUE(window.ApplyEnabled());
    // One place before the end of the text is still inside the last user region; region 5, read
    // back below, ends with the typed line.
    const long nEnd = page.m_editor.GetTextLength();
    page.m_editor.SetSel(nEnd - 1, nEnd - 1);
    page.m_editor.ReplaceSel("\r\nint last;");
    EXPECT_TRUE(m_sheet.m_bModified);

    // True carries the page into the document, false the document into the page. The pending
    // imports edit goes along without Apply Tables.
    ASSERT_TRUE(page.TransferData(true));
    const std::string path = testing::TempDir() + "declarations_saved.ztt";
    ASSERT_TRUE(m_host.m_dom.SaveToFile(path.c_str(), false));
    const std::string saved = ReadFile(path);
    const std::string expected = ReadFile(Fixture("declarations_saved.txt"));
    // Just these two elements are compared, so the rest of the document may differ from the
    // expected file.
    EXPECT_EQ(Section(saved, "TemplateDefinition") + "\n" + Section(saved, "GUITemplateDefinition") + "\n", expected);
    EXPECT_EQ(saved.find("import java.util.*;"), std::string::npos) << "the standard imports are never stored";
    EXPECT_NE(saved.find("<GUIUserSection3>int kept = 3;</GUIUserSection3>"), std::string::npos);

    // The page reloads from what it wrote: the trailing empty rows are entries now.
    page.TransferData(false);
    // Three named imports and the stored empty entry make four rows; loading adds no fifth,
    // because the last entry is already empty.
    EXPECT_EQ(page.m_importsGrid.GetRowCount(), 4u);
    EXPECT_EQ(std::string(page.m_importsGrid.GetValueRowCol(3, 1)), "java.text.*");
    EXPECT_EQ(std::string(page.m_editor.GetRegionText(5, false)), "  import java.sql.*;\r\nString tail;\r\nint last;");
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(DeclarationPageConsole, WithBothSectionsHiddenSavingKeepsThePortDeclarations)
{
    CFlowwrightRegistry().SetHideStandardImportsSection(true);
    CFlowwrightRegistry().SetHidePortsAndTriggersSection(true);
    CPageWindow window;
    ASSERT_TRUE(window.Open(m_sheet));
    const std::string text = window.EditorText();
    EXPECT_EQ(text.find("java.util"), std::string::npos);
    EXPECT_EQ(text.find("BusObj Source;"), std::string::npos);
    // The first region mark in the text is that of the imports table, so no region is shown before
    // it. The next check proves that such marks are there, as two failed searches would compare
    // equal too.
    EXPECT_EQ(text.find("Start of "), text.find("Start of Tabular Imports"));
    EXPECT_NE(text.find("Start of Tabular variables"), std::string::npos);

    // The sheet keeps the hidden ports region up to date.
    window.m_page.SetPortsSectionText("BusObj Source;\r\nBusObj Target;\r\nBusObj Extra;");
    EXPECT_EQ(std::string(window.m_page.GetPortsSectionText()), "BusObj Source;\r\nBusObj Target;\r\nBusObj Extra;");
    // The new port line is held by the page but does not reach the visible text.
    EXPECT_EQ(window.EditorText(), text);
    ASSERT_TRUE(window.m_page.TransferData(true));
    EXPECT_EQ(std::string(m_host.m_dom.GetGeneratedVars()), "BusObj Source;\r\nBusObj Target;\r\nBusObj Extra;");
    EXPECT_TRUE(flowwrighttest::SavePicture(window.m_page, "declarations_hidden"));
}

} // namespace
