// The GUI properties page: the type rules over the values, commit and
// apply, new, rename and delete with the name dialog's refusals, the tree's
// context menu, saving into the template document, the page run as a dialog
// with its closing questions, and its layout.
#include "sheettest_p.h"

#include <flowwrightsheet/ctemplateproppage.h>

#include "flowwrightdiagramres.h"
#include "flowwrightsheetres.h"

#include <flowwrightdiagram/cpropertyvaluesgrid.h>
#include <flowwrightmodel/czttemplatedom.h>
#include <flowwrightmodel/guirecords.h>

#include <utils/zttreectrl.h>

#include <afx/ccombobox.h>
#include <afx/cmodalscript.h>
#include <afx/commctrl.h>
#include <afx/crect.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

#include <gridkit/cgridrange.h>

#include <QPoint>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>

using flowwright::CGUIProperty;
using flowwright::CGUIPropertyArray;
using flowwright::CGUIPropertyValue;
using flowwright::CPropertyValuesGrid;
using flowwright::CTemplatePropPage;

namespace {

// Tests the GUI properties page on a document with four general properties and one probe property.
// Edits pass through three stages: the page's controls, the property objects behind the tree, and
// the document. Applying, or selecting another item, commits the controls to the object; a save
// then writes the objects into the document. The helpers find a property by its name in the tree
// and send the messages a user's action would cause. The page runs inside a sheet or alone after
// Open, and the derived fixture runs it as a modal dialog with scripted steps.
const char kSection[] = "GUITemplateDefinition/GUIProperties";

// Returns a new object that the caller must free; the tests put it into an array and free it with
// DeleteGUIProperties. The two lists are independent, so a default need not be among the possible
// values.
CGUIProperty* MakeProperty(const char* pszName, const char* pszType, std::initializer_list<const char*> values,
                           std::initializer_list<const char*> defaults)
{
    auto* pProperty = new CGUIProperty;
    pProperty->m_strName = pszName;
    pProperty->m_strType = pszType;
    pProperty->m_strDescription = "about " + CString(pszName);
    for (const char* psz : values) {
        CGUIPropertyValue value = CGUIPropertyValue::Value(psz);
        pProperty->m_possibleValues.Add(value);
    }
    for (const char* psz : defaults) {
        CGUIPropertyValue value = CGUIPropertyValue::Value(psz);
        pProperty->m_defaultValues.Add(value);
    }
    return pProperty;
}

// The document is filled before the page has a window. A test calls Open, or runs the dialog,
// before it uses the helpers, since these use the page's controls without checking that they
// exist.
class GUIPropertiesPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.m_dom.NewTemplate("Orders", "Orders of the day"));
        CGUIPropertyArray general;
        // The four properties stand for different cases. Colour mixes integers with text, Count
        // has a range beside a single value, Region has a default that is not among its values,
        // and Amount has a type the type box does not offer.
        general.Add(MakeProperty("Colour", "String", {"1", "2", "x"}, {"2"}));
        CGUIProperty* pCount = MakeProperty("Count", "Integer", {"7"}, {});
        CGUIPropertyValue range = CGUIPropertyValue::Range("1", "5");
        pCount->m_possibleValues.Add(range);
        general.Add(pCount);
        general.Add(MakeProperty("Region", "String", {"North", "South"}, {"west"}));
        general.Add(MakeProperty("Amount", "Currency", {}, {}));
        m_host.m_dom.WriteGUIProperties(kSection, "GeneralProperties", general);
        // The array holds plain pointers, so the objects are freed by this call once they have
        // been written to the document.
        flowwright::DeleteGUIProperties(general);
        CGUIPropertyArray probes;
        probes.Add(MakeProperty("Probe_1", "String", {"a"}, {}));
        m_host.m_dom.WriteGUIProperties(kSection, "BOProbeProperties", probes);
        flowwright::DeleteGUIProperties(probes);
        // Writing the test data counts as a change too. With both flags cleared, whatever a test
        // finds set later was set by the page.
        m_host.m_dom.SetModified(false);
        m_host.m_dom.SetPropertiesChanged(false);
    }
    void TearDown() override
    {
        // There is no window when Open was not called or the dialog has already closed. The page
        // goes before the frame, its parent.
        if (m_page.GetSafeHwnd() != nullptr)
            m_page.DestroyWindow();
        if (m_frame.GetSafeHwnd() != nullptr)
            m_frame.DestroyWindow();
    }

    // The page as a child of a window, as the sheet shows it (bSheet) or
    // standing alone; bProbes: the probe group shown too.
    void Open(bool bSheet, bool bProbes = false)
    {
        // The element path and the groups to show are set before Create, so they are in place when
        // the page builds its tree.
        m_page.SetElementPath(kSection);
        m_page.SetShowProperties(true, bProbes);
        if (bSheet)
            m_page.SetSheet(&m_sheet);
        ASSERT_TRUE(m_frame.CreateEx(0, nullptr, "Template Definitions", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                     CRect(0, 0, 760, 460), nullptr, 0));
        ASSERT_TRUE(m_page.Create(IDD_GUI_PROPERTIES, &m_frame));
        m_page.ShowWindow(SW_SHOW);
        // In a sheet the page is loaded by this call, as the sheet would do it. Standing alone it
        // gets no such call and fills its tree by itself as it is created.
        if (bSheet)
            m_page.TransferData(false);
    }

    // Looks through the children of each root, not at the roots themselves, and gives null when no
    // name matches. The comparison minds the case, so finding "COLOUR" after a rename from
    // "Colour" proves that the tree's text changed.
    HTREEITEM Item(const char* pszName)
    {
        ZTTreeCtrl* pTree = m_page.GetTree();
        for (HTREEITEM hRoot = pTree->GetRootItem(); hRoot != nullptr; hRoot = pTree->GetNextSiblingItem(hRoot))
            for (HTREEITEM h = pTree->GetChildItem(hRoot); h != nullptr; h = pTree->GetNextSiblingItem(h))
                if (pTree->GetItemText(h) == pszName)
                    return h;
        return nullptr;
    }
    // False also when the page refuses to leave the property now selected, because the selection
    // change commits that one first.
    bool Select(const char* pszName) { return m_page.GetTree()->SelectItem(Item(pszName)) != FALSE; }
    CGUIProperty* Property(const char* pszName) { return m_page.GetItemProperty(Item(pszName)); }

    CComboBox* TypeBox() { return static_cast<CComboBox*>(m_page.GetDlgItem(IDC_GUIPROP_TYPE)); }
    std::string ShownType()
    {
        CString strType;
        // Without a selection the index is -1 and the text stays empty; this is how a type outside
        // the list shows.
        if (TypeBox()->GetCurSel() >= 0)
            TypeBox()->GetLBText(TypeBox()->GetCurSel(), strType);
        return strType.GetString();
    }
    // As the user chooses in the type box.
    void ChooseType(const char* pszType)
    {
        // Setting the selection from code sends no notice to the parent, so CBN_SELCHANGE is sent
        // by hand afterwards. Without it the page would not apply its type rules.
        TypeBox()->SetCurSel(TypeBox()->FindStringExact(-1, pszType));
        m_page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GUIPROP_TYPE, CBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(TypeBox()->GetSafeHwnd()));
    }
    // The command goes straight to the page and arrives even if the button is disabled. Tests that
    // care about that state ask Enabled.
    void Press(int nId)
    {
        m_page.SendMessage(WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED),
                           reinterpret_cast<LPARAM>(m_page.GetDlgItem(nId)->GetSafeHwnd()));
    }
    bool Enabled(int nId) { return m_page.GetDlgItem(nId)->IsWindowEnabled() != FALSE; }
    std::string Text(int nId)
    {
        CString strText;
        m_page.GetDlgItemText(nId, strText);
        return strText.GetString();
    }
    // "value:default" per row, joined by "|".
    std::string Rows()
    {
        // Column 1 holds the value and column 2 the default mark, "1" or "0". Colour with the
        // values 1, 2 and x and the default 2 gives "1:0|2:1|x:0".
        auto* pGrid = static_cast<CPropertyValuesGrid*>(m_page.GetDlgItem(IDC_GUIPROP_VALUES));
        std::string rows;
        for (ROWCOL nRow = 1; nRow <= pGrid->GetRowCount(); ++nRow) {
            // The grid gives its texts in one buffer: each is copied first.
            const CString strValue = pGrid->GetValueRowCol(nRow, 1);
            const CString strDefault = pGrid->GetValueRowCol(nRow, 2);
            rows += (rows.empty() ? "" : "|") + std::string(strValue.GetString()) + ":" + strDefault.GetString();
        }
        return rows;
    }
    std::string Document()
    {
        CString strText;
        EXPECT_TRUE(m_host.m_dom.PrintDocumentToString(strText, false));
        return strText.GetString();
    }
    void RightClickTree()
    {
        auto* pView = dynamic_cast<QTreeWidget*>(m_page.GetTree()->GetWidget());
        ASSERT_NE(pView, nullptr);
        // Emits the signal the tree's view sends for a right click, so no mouse event is needed.
        // The tests select an item first, and the menu acts on that selection, not on what lies at
        // this point.
        emit pView->customContextMenuRequested(QPoint(2, 2));
    }

    flowwrighttest::CRecordingHost m_host;
    flowwrighttest::CRecordingSheet m_sheet;
    CWnd m_frame;
    CTemplatePropPage m_page;
};

TEST_F(GUIPropertiesPageTest, ValuesThatAreNotIntegersKeepTheTypeAndBooleanGivesTrueAndFalse)
{
    Open(true);
    ASSERT_TRUE(Select("Colour"));
    EXPECT_EQ(ShownType(), "String");
    EXPECT_EQ(Rows(), "1:0|2:1|x:0");
    EXPECT_FALSE(m_page.IsDirty());
    EXPECT_FALSE(Enabled(IDC_GUIPROP_APPLY));
    {
        CModalScript script;
        // "x" is not an integer, so the choice is refused with one message. The type box goes back
        // to String, and the rows and the dirty state stay as they were.
        ChooseType("Integer");
        ASSERT_EQ(script.GetBoxes().size(), 1u);
        EXPECT_NE(script.GetBoxes()[0].text.Find("not one the property's type allows"), -1);
    }
    EXPECT_EQ(ShownType(), "String");
    EXPECT_EQ(Rows(), "1:0|2:1|x:0");
    EXPECT_FALSE(m_page.IsDirty());
    EXPECT_TRUE(Enabled(IDC_GUIPROP_MAX_LENGTH));

    ChooseType("Boolean");
    // Boolean replaces the old values altogether: 1, 2 and x go, and true becomes the default
    // whatever the default was.
    EXPECT_EQ(Rows(), "true:1|false:0");
    EXPECT_EQ(Text(IDC_GUIPROP_MAX_VALUES), "1");
    EXPECT_TRUE(m_page.IsDirty());
    EXPECT_TRUE(Enabled(IDC_GUIPROP_APPLY));
    // Boolean fixes its values and limits, so there is nothing left to enter in these controls.
    for (int nId : {IDC_GUIPROP_MAX_LENGTH, IDC_GUIPROP_MAX_VALUES, IDC_GUIPROP_ADD_VALUE, IDC_GUIPROP_DELETE_VALUES})
        EXPECT_FALSE(Enabled(nId)) << nId;
    EXPECT_TRUE(flowwrighttest::SavePicture(m_page, "flowwright-gui-properties-boolean"));
    Press(IDC_GUIPROP_APPLY);
    EXPECT_FALSE(m_page.IsDirty());
    CGUIProperty* pColour = Property("Colour");
    EXPECT_EQ(std::string(pColour->m_strType), "Boolean");
    EXPECT_EQ(pColour->m_nMaxMultipleValues, 1);
    // The length limit belongs to String; a commit under another type stores -1.
    EXPECT_EQ(pColour->m_nMaxStringLength, -1);
    ASSERT_EQ(pColour->m_possibleValues.GetSize(), 2);
    EXPECT_EQ(std::string(pColour->m_possibleValues[0].GetValue()), "true");
    EXPECT_EQ(std::string(pColour->m_possibleValues[1].GetValue()), "false");
    ASSERT_EQ(pColour->m_defaultValues.GetSize(), 1);
    EXPECT_EQ(std::string(pColour->m_defaultValues[0].GetValue()), "true");
    EXPECT_TRUE(m_sheet.m_bModified);

    // A default that matches no value makes the page dirty as it is shown.
    ASSERT_TRUE(Select("Region"));
    EXPECT_TRUE(m_page.IsDirty());
}

TEST_F(GUIPropertiesPageTest, ARangeBecomesOneTextValueWhenTheTypeBecomesString)
{
    Open(true);
    ASSERT_TRUE(Select("Count"));
    // A range takes one row, shown as its two ends with a tilde between them.
    EXPECT_EQ(Rows(), "7:0|1 ~ 5:0");
    EXPECT_FALSE(Enabled(IDC_GUIPROP_MAX_LENGTH));
    ChooseType("String");
    EXPECT_TRUE(Enabled(IDC_GUIPROP_MAX_LENGTH));
    // The blanks around the number are dropped when it is read, so 12 is stored.
    m_page.SetDlgItemText(IDC_GUIPROP_MAX_LENGTH, " 12 ");
    // Commits without the Apply button. The object is changed in place: pCount, fetched once
    // below, is still used after the second commit.
    ASSERT_TRUE(m_page.CommitProperty(Item("Count")));
    CGUIProperty* pCount = Property("Count");
    ASSERT_EQ(pCount->m_possibleValues.GetSize(), 2);
    EXPECT_FALSE(pCount->m_possibleValues[1].IsRange());
    EXPECT_EQ(std::string(pCount->m_possibleValues[1].GetValue()), "1 ~ 5");
    EXPECT_EQ(pCount->m_nMaxStringLength, 12);
    // Kept for Integer, the range stays one.
    ChooseType("Integer");
    ASSERT_TRUE(m_page.CommitProperty(Item("Count")));
    // The stored text "1 ~ 5" is one that Integer accepts, and committing reads it as a range
    // again.
    EXPECT_TRUE(pCount->m_possibleValues[1].IsRange());
    EXPECT_EQ(pCount->m_nMaxStringLength, -1);
}

TEST_F(GUIPropertiesPageTest, TheValueButtonsAddAndDeleteThroughTheGrid)
{
    Open(true);
    ASSERT_TRUE(Select("Colour"));
    {
        CModalScript script;
        // The answers are queued before the button is pressed, because Press does not return until
        // the dialog has closed.
        script.NextDialog().SetText(IDC_VALUE_TEXT, "y").Press(IDOK);
        Press(IDC_GUIPROP_ADD_VALUE);
    }
    EXPECT_EQ(Rows(), "1:0|2:1|x:0|y:0");
    EXPECT_TRUE(m_page.IsDirty());
    auto* pGrid = static_cast<CPropertyValuesGrid*>(m_page.GetDlgItem(IDC_GUIPROP_VALUES));
    // Columns 0 to 2 take the rows whole. Rows 2 and 3 are "2" and "x", so the default value is
    // deleted together with its mark.
    pGrid->SelectRange(CGridRange(2, 0, 3, 2));
    Press(IDC_GUIPROP_DELETE_VALUES);
    EXPECT_EQ(Rows(), "1:0|y:0");
    // Inside the sheet the page's own OK and Cancel are hidden.
    EXPECT_FALSE(m_page.GetDlgItem(IDOK)->IsWindowVisible());
    EXPECT_FALSE(Enabled(IDCANCEL));
}

TEST_F(GUIPropertiesPageTest, ACommitWithoutATypeIsRefusedAndKeepsTheSelection)
{
    Open(true);
    ASSERT_TRUE(Select("Amount")); // a type the box does not offer
    EXPECT_EQ(ShownType(), "");
    EXPECT_FALSE(Enabled(IDC_GUIPROP_ADD_VALUE));
    m_page.SetDlgItemText(IDC_GUIPROP_DESCRIPTION, "changed");
    EXPECT_TRUE(m_page.IsDirty());
    // One script covers both refusals below, Apply and the change of selection, hence the two
    // boxes.
    CModalScript script;
    Press(IDC_GUIPROP_APPLY);
    EXPECT_FALSE(Select("Colour")); // leaving commits first, and that fails
    ASSERT_EQ(script.GetBoxes().size(), 2u);
    EXPECT_NE(script.GetBoxes()[0].text.Find("has no type"), -1);
    EXPECT_EQ(m_page.GetTree()->GetSelectedItem(), Item("Amount"));
    // A refused commit stores nothing: the new description stays in the control and the object
    // keeps the old one.
    EXPECT_EQ(std::string(Property("Amount")->m_strDescription), "about Amount");
    EXPECT_TRUE(m_page.IsDirty());
    // Revert shows the property as it is.
    Press(IDC_GUIPROP_CANCEL);
    EXPECT_EQ(Text(IDC_GUIPROP_DESCRIPTION), "about Amount");
    EXPECT_FALSE(m_page.IsDirty());
    // The type is still not one the box offers, but after the revert nothing is waiting to be
    // committed, so the selection may leave.
    EXPECT_TRUE(Select("Colour"));
    EXPECT_FALSE(m_sheet.m_bModified);
}

TEST_F(GUIPropertiesPageTest, TheNameDialogRefusesEmptyBadAndUsedNames)
{
    Open(false, true);
    struct Case {
        const char* pszProperty; // renamed; null: a new property
        const char* pszName;
        bool bAccepted;
        const char* pszBox; // part of the refusal's text
    };
    // Names are compared without regard to case across both groups, and the property being renamed
    // is left out of the comparison. The rows build on each other: an accepted name stays in the
    // tree for the rows after it.
    const Case cases[] = {
        {"Colour", "COLOUR", true, nullptr},           // its own name in another case
        {"Count", "region", false, "region exists"},   // another general property's, other case
        {nullptr, "probe_1", false, "probe_1 exists"}, // a probe property's
        {nullptr, "Size-2", false, ""},                // the naming rule tells why
        {nullptr, "2nd_Size  ", true, nullptr},        // a digit may lead; trailing blanks go
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Rename acts on the selected property. For a new one the general root is selected, which
        // commits nothing.
        ASSERT_TRUE(
            m_page.GetTree()->SelectItem(c.pszProperty != nullptr ? Item(c.pszProperty) : m_page.GetGeneralRoot()));
        CModalScript script;
        // A refused OK leaves the dialog open, so the added step cancels it; otherwise Press would
        // not return. The recorded result tells the two apart, IDOK for an accepted name and
        // IDCANCEL for a refused one.
        script.NextDialog().SetText(IDC_GUIPROP_NAME, c.pszName).Press(IDOK).Do([](CWnd& wnd) {
            wnd.SendMessage(WM_COMMAND, IDCANCEL, 0);
        });
        Press(c.pszProperty != nullptr ? IDC_GUIPROP_RENAME : IDC_GUIPROP_NEW);
        ASSERT_EQ(script.GetDialogs().size(), 1u);
        EXPECT_EQ(script.GetDialogs()[0].result, c.bAccepted ? IDOK : IDCANCEL);
        EXPECT_EQ(script.GetBoxes().size(), c.bAccepted ? 0u : 1u);
        if (!c.bAccepted && script.GetBoxes().size() == 1u) {
            EXPECT_NE(script.GetBoxes()[0].text.Find(c.pszBox), -1) << script.GetBoxes()[0].text.GetString();
        }
    }
    EXPECT_NE(Item("COLOUR"), nullptr);
    EXPECT_EQ(std::string(Property("COLOUR")->m_strName), "COLOUR");
    // Found without the trailing blanks, so the name was trimmed before it was stored and shown.
    ASSERT_NE(Item("2nd_Size"), nullptr);
    EXPECT_EQ(m_page.GetTree()->GetSelectedItem(), Item("2nd_Size"));

    // An empty name (blanks only) leaves OK disabled; the dialog's caption
    // is its title.
    CModalScript script;
    bool bOkEnabled = true;
    CString strCaption;
    // The button's state and the caption are read inside the step, while the dialog exists, and
    // checked after it has closed.
    script.NextDialog().SetText(IDC_GUIPROP_NAME, "   ").Do([&](CWnd& wnd) {
        bOkEnabled = wnd.GetDlgItem(IDOK)->IsWindowEnabled() != FALSE;
        wnd.GetWindowText(strCaption);
        EXPECT_TRUE(flowwrighttest::SavePicture(wnd, "flowwright-property-name"));
    });
    Press(IDC_GUIPROP_NEW);
    EXPECT_FALSE(bOkEnabled);
    EXPECT_EQ(std::string(strCaption), "New Property");
}

TEST_F(GUIPropertiesPageTest, ANewPropertyHasTheDefaultsAndACancelledOneStillMarksChanged)
{
    Open(false);
    ASSERT_TRUE(m_page.GetTree()->SelectItem(m_page.GetGeneralRoot()));
    {
        CModalScript script;
        script.NextDialog().Press(IDCANCEL);
        Press(IDC_GUIPROP_NEW);
    }
    // The page counts as changed although the cancelled property was not added and the group still
    // holds four.
    EXPECT_TRUE(m_page.IsChanged());
    EXPECT_EQ(m_page.GetGeneralProperties().GetSize(), 4);
    EXPECT_EQ(m_host.m_dom.IsModified(), false); // nothing is written before a save
}

TEST_F(GUIPropertiesPageTest, ACancelledNewPropertyInTheSheetMarksTheSheetModified)
{
    Open(true);
    ASSERT_TRUE(Select("Colour"));
    {
        CModalScript script;
        script.NextDialog().Press(IDCANCEL);
        Press(IDC_GUIPROP_NEW);
    }
    // The cancelled dialog has already told the sheet of a change, before the accepted one below
    // could.
    EXPECT_TRUE(m_sheet.m_bModified);
    {
        CModalScript script;
        script.NextDialog().SetText(IDC_GUIPROP_NAME, "Weight").Press(IDOK);
        Press(IDC_GUIPROP_NEW);
    }
    CGUIProperty* pWeight = Property("Weight");
    ASSERT_NE(pWeight, nullptr);
    // A new property starts as String with both limits at -1, and it is selected at once so that
    // its fields can be filled in.
    EXPECT_EQ(std::string(pWeight->m_strType), "String");
    EXPECT_EQ(pWeight->m_nMaxStringLength, -1);
    EXPECT_EQ(pWeight->m_nMaxMultipleValues, -1);
    EXPECT_EQ(m_page.GetGeneralProperties().GetSize(), 5);
    EXPECT_EQ(m_page.GetTree()->GetSelectedItem(), Item("Weight"));
    EXPECT_EQ(ShownType(), "String");

    // Delete asks nothing and shows the next selection.
    CModalScript script;
    Press(IDC_GUIPROP_DELETE);
    EXPECT_EQ(Item("Weight"), nullptr);
    EXPECT_EQ(m_page.GetGeneralProperties().GetSize(), 4);
    EXPECT_TRUE(script.GetBoxes().empty());
    EXPECT_EQ(script.GetDialogs().size(), 0u);
}

TEST_F(GUIPropertiesPageTest, TheTreesMenuActsOnGeneralPropertiesOnly)
{
    Open(true, true);
    ASSERT_TRUE(Select("Probe_1"));
    // For a probe property the page allows the description to be edited, but neither its type nor
    // its values, and it offers no new property there.
    EXPECT_FALSE(Enabled(IDC_GUIPROP_NEW));
    EXPECT_FALSE(Enabled(IDC_GUIPROP_TYPE));
    EXPECT_TRUE(Enabled(IDC_GUIPROP_DESCRIPTION));
    EXPECT_FALSE(Enabled(IDC_GUIPROP_VALUES));
    {
        CModalScript script;
        script.ChooseMenuItem(ID_GUIPROP_DELETE); // greyed: chooses nothing
        RightClickTree();
        ASSERT_EQ(script.GetMenus().size(), 1u);
        ASSERT_EQ(script.GetMenus()[0].size(), 3u);
        EXPECT_EQ(std::string(script.GetMenus()[0][0]), "New Property");
        EXPECT_EQ(std::string(script.GetMenus()[0][2]), "Rename Property");
    }
    EXPECT_NE(Item("Probe_1"), nullptr);
    ASSERT_TRUE(m_page.GetTree()->SelectItem(m_page.GetGeneralRoot()));
    {
        CModalScript script;
        // The same script serves two right clicks. The first chooses a greyed entry and opens no
        // dialog, so the one dialog counted at the end comes from the second.
        script.ChooseMenuItem(ID_GUIPROP_RENAME); // greyed on a root
        RightClickTree();
        EXPECT_TRUE(script.GetDialogs().empty());
        script.ChooseMenuItem(ID_GUIPROP_NEW);
        script.NextDialog().SetText(IDC_GUIPROP_NAME, "Weight").Press(IDOK);
        RightClickTree();
        EXPECT_EQ(script.GetDialogs().size(), 1u);
    }
    ASSERT_NE(Item("Weight"), nullptr);
    ASSERT_TRUE(Select("Region"));
    {
        CModalScript script;
        script.ChooseMenuItem(ID_GUIPROP_DELETE);
        RightClickTree();
    }
    EXPECT_EQ(Item("Region"), nullptr);
    // After the deletion another item is selected, so the page does not go on showing the fields
    // of a property that is gone.
    EXPECT_NE(m_page.GetTree()->GetSelectedItem(), nullptr);
}

TEST_F(GUIPropertiesPageTest, SavingWritesTheGeneralPropertiesIntoTheTemplateDocument)
{
    Open(true);
    ASSERT_TRUE(Select("Colour"));
    // The blanks at both ends are dropped on commit; the document is expected to hold the bare
    // sentence.
    m_page.SetDlgItemText(IDC_GUIPROP_DESCRIPTION, "  The colour of the order  ");
    {
        CModalScript script;
        script.NextDialog().SetText(IDC_GUIPROP_NAME, "Weight").Press(IDOK);
        Press(IDC_GUIPROP_NEW); // leaving Colour commits it
    }
    ASSERT_TRUE(Select("Count"));
    // Float accepts the value 7 and the range from 1 to 5, so no message appears. The change is
    // left uncommitted on purpose, for the save to pick up.
    ChooseType("Float");
    EXPECT_TRUE(m_page.IsDirty());
    // Saving commits the property on show before it writes, so Count arrives in the document as
    // Float without a press on Apply.
    ASSERT_TRUE(m_page.TransferData(true));
    EXPECT_FALSE(m_page.IsDirty());
    EXPECT_TRUE(m_host.m_dom.IsModified());
    EXPECT_TRUE(m_host.m_dom.ArePropertiesChanged());
    const std::string text = Document();
    EXPECT_NE(text.find("<GUIProperty Name=\"Colour\"><GUIPropertyType>String</GUIPropertyType>"
                        "<Desc>The colour of the order</Desc>"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<GUIProperty Name=\"Count\"><GUIPropertyType>Float</GUIPropertyType>"), std::string::npos)
        << text;
    // An empty description is written as an empty element and not left out.
    EXPECT_NE(text.find("<GUIProperty Name=\"Weight\"><GUIPropertyType>String</GUIPropertyType><Desc></Desc>"),
              std::string::npos)
        << text;
    // The probe group, not shown on this page, keeps what it held.
    EXPECT_NE(text.find("<BOProbeProperties><GUIProperty Name=\"Probe_1\">"), std::string::npos) << text;

    // Loaded again, the page shows what the document holds.
    ASSERT_TRUE(m_page.TransferData(false));
    EXPECT_FALSE(m_page.IsDirty());
    ASSERT_TRUE(Select("Weight"));
    ASSERT_TRUE(Select("Colour"));
    EXPECT_EQ(Text(IDC_GUIPROP_DESCRIPTION), "The colour of the order");
    EXPECT_TRUE(flowwrighttest::SavePicture(m_page, "flowwright-gui-properties"));
}

TEST_F(GUIPropertiesPageTest, TheLayoutFollowsTheSize)
{
    Open(true);
    m_page.MoveWindow(0, 0, 900, 560);
    // Rectangles are converted from screen to page coordinates, so they compare directly with the
    // client size.
    auto rectOf = [this](int nId) {
        CRect rect;
        m_page.GetDlgItem(nId)->GetWindowRect(&rect);
        m_page.ScreenToClient(&rect);
        return rect;
    };
    CRect client;
    m_page.GetClientRect(&client);
    const int w = client.Width();
    const int hh = client.Height();
    const int h = rectOf(IDC_GUIPROP_NEW).Height();
    EXPECT_EQ(rectOf(IDC_GUIPROP_PROPERTY_FRAME).right, w - 10);
    // The right side is stacked from the bottom with gaps of 10. For a client 560 high and buttons
    // 23 high, Apply ends at 550, the limits frame at 517, the value buttons inside it at 507, and
    // the grid above them at 474.
    EXPECT_EQ(rectOf(IDC_GUIPROP_APPLY).bottom, hh - 10);
    EXPECT_EQ(rectOf(IDC_GUIPROP_LIMITS_FRAME).bottom, hh - 20 - h);
    EXPECT_EQ(rectOf(IDC_GUIPROP_VALUES).bottom, hh - 40 - 2 * h);
    EXPECT_EQ(rectOf(IDC_GUIPROP_ADD_VALUE).bottom, hh - 30 - h);
    const CRect tree = rectOf(IDC_GUIPROP_TREE);
    // The tree gets the width the property frame leaves over, less three gaps of 10: left, between
    // and right.
    EXPECT_EQ(tree.Width(), w - rectOf(IDC_GUIPROP_PROPERTY_FRAME).Width() - 30);
    EXPECT_EQ(tree.bottom, hh - 20 - h);
    const CRect del = rectOf(IDC_GUIPROP_DELETE);
    // New, Delete and Rename form one row with gaps of 10, and Delete sets its middle. Halving odd
    // widths can lose a pixel, so a difference of one is allowed.
    EXPECT_LE(std::abs((del.left + del.right) / 2 - (tree.left + tree.Width() / 2 + 10)), 1);
    EXPECT_EQ(rectOf(IDC_GUIPROP_NEW).right, del.left - 10);
    EXPECT_EQ(rectOf(IDC_GUIPROP_RENAME).left, del.right + 10);
    EXPECT_EQ(del.bottom, hh - 10);
}

// ---- the page as a dialog ----

class GUIPropertiesDialogTest : public GUIPropertiesPageTest {
protected:
    // The dialog of the template's probe properties.
    INT_PTR Run(std::function<void(CWnd&)> step, CModalScript& script)
    {
        m_page.SetElementPath(kSection);
        m_page.SetShowProperties(false, true);
        // The step is queued first because DoModal blocks until the dialog closes. The step
        // therefore has to close it, by WM_CLOSE or by OK.
        script.NextDialog().Do(std::move(step));
        return m_page.DoModal();
    }
    void EditProbeDescription(CWnd& wnd, const char* pszText)
    {
        // The window handed to a step is the page itself, since the page is what runs as the
        // dialog.
        auto* pPage = static_cast<CTemplatePropPage*>(&wnd);
        // The document holds one probe property, so the first child of the probe root is Probe_1.
        HTREEITEM hProbe = pPage->GetTree()->GetChildItem(pPage->GetProbeRoot());
        ASSERT_TRUE(pPage->GetTree()->SelectItem(hProbe));
        wnd.SetDlgItemText(IDC_GUIPROP_DESCRIPTION, pszText);
        EXPECT_TRUE(pPage->IsDirty());
    }
};

TEST_F(GUIPropertiesDialogTest, ClosingAsksAboutEditsThenAboutSavingAndCancelStaysOpen)
{
    CModalScript script;
    bool bOpenAfterCancel = false;
    const INT_PTR nResult = Run(
        [&](CWnd& wnd) {
            EXPECT_TRUE(wnd.GetDlgItem(IDOK)->IsWindowVisible());
            EditProbeDescription(wnd, "Watched amount");
            EXPECT_TRUE(flowwrighttest::SavePicture(wnd, "flowwright-gui-properties-dialog"));
            // Answers are used in the order given. The first close asks twice, about the edits and
            // about saving. By the second close the edits have been applied, so it asks about
            // saving alone, and the three boxes below are the sum.
            script.Answer(IDYES);    // apply the edits
            script.Answer(IDCANCEL); // but do not close
            wnd.SendMessage(WM_CLOSE);
            // Read inside the step, as the dialog is gone once Run returns.
            bOpenAfterCancel = wnd.GetSafeHwnd() != nullptr && wnd.IsWindowVisible();
            script.Answer(IDYES); // save
            wnd.SendMessage(WM_CLOSE);
        },
        script);
    EXPECT_TRUE(bOpenAfterCancel);
    // Closing by WM_CLOSE gives IDCANCEL even when the question about saving was answered with
    // yes. The result does not tell a caller whether the document was changed.
    EXPECT_EQ(nResult, IDCANCEL);
    ASSERT_EQ(script.GetBoxes().size(), 3u);
    EXPECT_NE(script.GetBoxes()[0].text.Find("not applied"), -1);
    EXPECT_NE(script.GetBoxes()[1].text.Find("Save the changes"), -1);
    EXPECT_NE(script.GetBoxes()[2].text.Find("Save the changes"), -1);
    const std::string text = Document();
    EXPECT_NE(text.find("<GUIProperty Name=\"Probe_1\"><GUIPropertyType>String</GUIPropertyType>"
                        "<Desc>Watched amount</Desc>"),
              std::string::npos)
        << text;
    EXPECT_TRUE(m_host.m_dom.IsModified());
}

TEST_F(GUIPropertiesDialogTest, NoDiscardsAndOkSaves)
{
    {
        CModalScript script;
        Run(
            [&](CWnd& wnd) {
                EditProbeDescription(wnd, "Lost");
                script.Answer(IDNO); // the edits go, nothing changed: no second question
                wnd.SendMessage(WM_CLOSE);
            },
            script);
        EXPECT_EQ(script.GetBoxes().size(), 1u);
        // A discarded edit must reach neither the text nor the modified flag of the document.
        EXPECT_EQ(Document().find("Lost"), std::string::npos);
        EXPECT_FALSE(m_host.m_dom.IsModified());
    }
    // The same page object runs a second time after its first dialog has closed. A new script
    // starts the count of boxes from zero.
    CModalScript script;
    const INT_PTR nResult = Run(
        [&](CWnd& wnd) {
            EditProbeDescription(wnd, "Kept");
            // OK commits the pending description and saves it without a question, so no answer is
            // queued here.
            wnd.SendMessage(WM_COMMAND, IDOK, 0);
        },
        script);
    EXPECT_EQ(nResult, IDOK);
    EXPECT_TRUE(script.GetBoxes().empty());
    EXPECT_NE(Document().find("<Desc>Kept</Desc>"), std::string::npos);
}

} // namespace
