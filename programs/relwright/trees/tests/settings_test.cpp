// The storage settings dialog against the stand-in console, project P: a
// 27-character table is refused with its message while the page's other
// values are taken (26 is taken); Cancel after edits on several nodes
// changes nothing; unchecking static unchecks and disables cached, and
// cached is 0 after OK; a value changed, left and set back ends as it was;
// the global defaults are saved at once; the dialog's picture.
#include <relwrighttrees/cnodeinfo.h>
#include <relwrighttrees/csettingsdialog.h>

#include "relwrightids.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/consolelink.h>
#include <srvlink2/crzrelationdef.h>
#include <srvlink2/crzrole.h>
#include <testsupport/consoletest.h>
#include <testsupport/standincipher.h>

#include <afx/cmodalscript.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace relwright;
using namespace srvlink2;
using namespace testsupport;

// Runs the storage settings dialog modally against a small model built afresh for each test: one
// relationship with a role, its business object and one attribute. Each test queues its steps in
// the modal script before the dialog opens, since DoModal returns only when the dialog has closed.
// The steps edit the pages and select tree nodes, then a scripted button ends the dialog. After
// that the test reads the model objects to see which edits were taken.
class SettingsTest : public ConsoleTest {
protected:
    void SetUp() override
    {
        ASSERT_NE(s_console, nullptr);
        RestoreProject("P");
        for (const char* folder : {"relationships", "StaticRelationships", "DynamicRelationships"})
            fs::create_directories(s_root / "P" / folder);
        // SetConnectionProbe and SetConsole both return what they replace. TearDown needs both
        // values to put the process-wide state back for the next test.
        m_previousProbe = CDataManager::SetConnectionProbe(nullptr);
        m_previousConsole = SetConsole(&m_cipher);
        m_manager = CDataManager::InitInstance();
        m_manager->SetCurrentProjectName("P", false);
        m_pDef = m_manager->AddRelationshipDef("Rel");
        // isStatic() and isCached() can be assigned to as well as read. Both start at 1, so a 0
        // after OK can only come from the dialog.
        m_pDef->isStatic() = 1;
        m_pDef->isCached() = 1;
        m_pRole = m_pDef->createRole("Buyer");
        m_pRole->setStorageSpecification("BUYERS", "dbo", "INST", "STAT");
        m_pRole->setStoredProcedureSpecification("spo", "SP_BUYER");
        m_pBO = m_pRole->setRoleBOType("Customer", "1.0.0");
        m_pAttr = m_pBO->addBOAttr("Id", 1);
        m_pAttr->setColumnInfo("CUST_ID", "VARCHAR", 10);
    }
    void TearDown() override
    {
        m_manager->ReleaseDefs();
        SetConsole(m_previousConsole);
        CDataManager::SetConnectionProbe(m_previousProbe);
    }
    // Runs the dialog on the object's node with the steps, ended by the button.
    INT_PTR Run(CObject* pObject, std::function<void(CSettingsDialog&)> steps, int nButton)
    {
        // The cast holds only if the next dialog to open is the settings dialog, so nothing may
        // open another one before DoModal below. Steps may capture a test's locals by reference,
        // because Run returns only after they have run.
        m_script.NextDialog().Do([steps](CWnd& w) { steps(static_cast<CSettingsDialog&>(w)); }).Press(nButton);
        CSettingsDialog dlg(nullptr, nullptr, pObject);
        return dlg.DoModal();
    }
    static void SelectNodeOf(CSettingsDialog& dlg, CObject* pObject)
    {
        // Selecting a node also changes the page shown, so the tests use this both to reach a page
        // and to leave an edited one.
        dlg.m_wndTree.SelectItem(dlg.m_wndTree.FindObject(pObject));
    }
    static CString RoleTable(CRZRole* pRole)
    {
        CString t, o, i, s;
        pRole->getStorageSpecification(t, o, i, s);
        return t;
    }

    CDataManager* m_manager = nullptr;
    // SetConsole is given this member's address, so TearDown must put the previous console back
    // before the fixture is destroyed.
    StandInCipherConsole m_cipher;
    std::function<bool()> m_previousProbe;
    ConsoleLink* m_previousConsole = nullptr;
    CModalScript m_script;
    // These point into the model that the manager and its definitions created; the fixture deletes
    // none of them.
    CRZRelationDef* m_pDef = nullptr;
    CRZRole* m_pRole = nullptr;
    CRZRoleBO* m_pBO = nullptr;
    CRZRoleBOAttr* m_pAttr = nullptr;
};

TEST_F(SettingsTest, ATableOfTwentySevenCharactersIsRefusedAndThePagesOtherValuesTaken)
{
    const struct {
        const char* name;
        std::string table;
        const char* expected;
        size_t boxes;
    } cases[] = {
        {"27", std::string(27, 'T'), "BUYERS", 1},
        {"26", std::string(26, 'T'), "TTTTTTTTTTTTTTTTTTTTTTTTTT", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets what the previous pass stored. Without it the owner would already be "sales" in
        // the second pass, and the check on it would prove nothing.
        m_pRole->setStorageSpecification("BUYERS", "dbo", "INST", "STAT");
        // The script keeps its boxes across passes, so each pass counts from here. If the first
        // starts at 0, the refusal makes it 1, and the 26-character pass must stay at 1.
        const size_t nBoxes = m_script.GetBoxes().size();
        bool bRolePage = false;
        CString strName;
        ASSERT_EQ(Run(
                      m_pRole,
                      [&](CSettingsDialog& dlg) {
                          // Visibility has to be read while the dialog is up; the result is kept
                          // in a local and checked after it closes.
                          bRolePage = dlg.m_pRolePage->IsWindowVisible() && !dlg.m_pRelPage->IsWindowVisible();
                          dlg.GetDlgItemText(IDC_NODE_NAME, strName);
                          dlg.m_pRolePage->SetDlgItemText(IDC_TABLE, c.table.c_str());
                          dlg.m_pRolePage->SetDlgItemText(IDC_OWNER, "sales");
                      },
                      IDOK),
                  IDOK);
        EXPECT_TRUE(bRolePage);
        EXPECT_STREQ(strName, "Buyer");
        EXPECT_STREQ(RoleTable(m_pRole), c.expected);
        CString t, owner, i, s;
        m_pRole->getStorageSpecification(t, owner, i, s);
        EXPECT_STREQ(owner, "sales");
        // An ASSERT, because back() below needs at least one box to exist.
        ASSERT_EQ(m_script.GetBoxes().size(), nBoxes + c.boxes);
        if (c.boxes != 0) {
            EXPECT_NE(m_script.GetBoxes().back().text.Find("26 characters"), -1);
        }
    }
}

TEST_F(SettingsTest, CancelAfterEditsOnSeveralNodesChangesNothing)
{
    ASSERT_EQ(Run(
                  nullptr,
                  [&](CSettingsDialog& dlg) {
                      // The first relationship's page shows without an object.
                      dlg.m_pRelPage->SetDlgItemText(IDC_DB_URL, "jdbc:changed");
                      SelectNodeOf(dlg, m_pRole);
                      dlg.m_pRolePage->SetDlgItemText(IDC_TABLE, "OTHER");
                      SelectNodeOf(dlg, m_pAttr);
                      dlg.m_pAttrPage->SetDlgItemText(IDC_COLUMN_NAME, "OTHER_COL");
                      SelectNodeOf(dlg, m_pBO);
                      dlg.m_pRoleBOPage->CheckDlgButton(IDC_MANAGED, BST_UNCHECKED);
                      // Leaves the last edited page too, so every edit has been through a change
                      // of node before Cancel discards it.
                      SelectNodeOf(dlg, m_pDef);
                  },
                  IDCANCEL),
              IDCANCEL);
    // SetUp gives the relationship no URL, so unchanged means empty here.
    EXPECT_EQ(m_pDef->getDBMSUrl(), CString());
    EXPECT_STREQ(RoleTable(m_pRole), "BUYERS");
    EXPECT_EQ(m_pAttr->getColumnName(), "CUST_ID");
    EXPECT_EQ(m_pBO->isZTManaged(), 0);
}

TEST_F(SettingsTest, UncheckingStaticUnchecksAndDisablesCachedAndAValueSetBackStays)
{
    // These start at the opposite of the expected values, so the checks fail if the steps never
    // run.
    bool bCachedEnabled = true;
    bool bCachedChecked = true;
    bool bPicture = false;
    ASSERT_EQ(Run(
                  m_pDef,
                  [&](CSettingsDialog& dlg) {
                      CWnd* pStatic = dlg.m_pRelPage->GetDlgItem(IDC_STATIC_REL);
                      dlg.m_pRelPage->CheckDlgButton(IDC_STATIC_REL, BST_UNCHECKED);
                      // CheckDlgButton only sets the mark and sends no click notification, so
                      // BN_CLICKED is sent by hand for the page to react. SendMessage returns
                      // after the handling, so the cached box can be read straight away.
                      dlg.m_pRelPage->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_STATIC_REL, BN_CLICKED),
                                                  reinterpret_cast<LPARAM>(pStatic->GetSafeHwnd()));
                      bCachedEnabled = dlg.m_pRelPage->GetDlgItem(IDC_CACHED)->IsWindowEnabled();
                      bCachedChecked = dlg.m_pRelPage->IsDlgButtonChecked(IDC_CACHED) == BST_CHECKED;
                      // A column changed, left, shown again, and set back.
                      SelectNodeOf(dlg, m_pAttr);
                      dlg.m_pAttrPage->SetDlgItemText(IDC_COLUMN_NAME, "NEW_COL");
                      SelectNodeOf(dlg, m_pDef);
                      SelectNodeOf(dlg, m_pAttr);
                      CString strShown;
                      dlg.m_pAttrPage->GetDlgItemText(IDC_COLUMN_NAME, strShown);
                      EXPECT_STREQ(strShown, "NEW_COL");
                      // The column goes from CUST_ID to NEW_COL and back. Seeing NEW_COL on return
                      // shows that the dialog held the edit between visits, so OK must store this
                      // later value, not the earlier one.
                      dlg.m_pAttrPage->SetDlgItemText(IDC_COLUMN_NAME, "CUST_ID");
                      SelectNodeOf(dlg, m_pDef);
                      dlg.m_pRelPage->SetDlgItemText(IDC_DB_URL, "jdbc:varbase://127.0.0.1/x");
                      // The picture is taken while the dialog is still up. save() returns false
                      // when the file can't be written, which fails the test at the end.
                      bPicture = dlg.GetWidget()->grab().save(
                          QString::fromStdString(std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                                                 "/relwright-storage-settings.png"));
                  },
                  IDOK),
              IDOK);
    EXPECT_FALSE(bCachedEnabled);
    EXPECT_FALSE(bCachedChecked);
    EXPECT_EQ(m_pDef->isStatic(), 0);
    EXPECT_EQ(m_pDef->isCached(), 0);
    EXPECT_EQ(m_pDef->getDBMSUrl(), "jdbc:varbase://127.0.0.1/x");
    EXPECT_EQ(m_pAttr->getColumnName(), "CUST_ID");
    EXPECT_TRUE(bPicture);
}

TEST_F(SettingsTest, TheGlobalDefaultsAreSavedAtOnce)
{
    const fs::path document = s_root / "P" / "relationships" / "SystemDefaultRelationship.xml";
    // Dialogs are matched to the script in the order they open: the settings dialog first, then
    // the one its button opens. The second runs inside SendMessage, so Cancel is pressed on the
    // first only after the second has closed.
    m_script.NextDialog()
        .Do([](CWnd& w) {
            // The global defaults' dialog from the storage settings' button.
            w.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GLOBAL_DEFAULTS, BN_CLICKED),
                          reinterpret_cast<LPARAM>(w.GetDlgItem(IDC_GLOBAL_DEFAULTS)->GetSafeHwnd()));
        })
        .Press(IDCANCEL);
    m_script.NextDialog().SetText(IDC_DB_URL, "jdbc:global").Select(IDC_DB_TYPE, 0).Press(IDOK);
    CSettingsDialog dlg(nullptr, nullptr, nullptr);
    // The outer dialog is cancelled, so the values checked below can't depend on its OK.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_TRUE(fs::exists(document));
    CRZRelationDef* pGlobal = CRZRelationDef::GetGlobalRelationship();
    EXPECT_EQ(pGlobal->getDBMSUrl(), "jdbc:global");
    EXPECT_EQ(pGlobal->getDBMSType(), 0);
}

} // namespace
