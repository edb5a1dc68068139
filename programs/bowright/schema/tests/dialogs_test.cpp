// The broker properties dialog (the fourteen defaults with their editors
// and lengths; OK with DB_User empty names it and stays open; the values
// confirmed are shown next time; Reset shows the defaults but keeps the
// confirmed values until OK) and the business object properties dialog
// (its caption, a required value missing keeps it open, the values typed
// land in the properties, resizing). Pictures go to the test's temporary
// folder.
#include <bowrightschema/cbopropdlg.h>
#include <bowrightschema/ctornixprofiledlg.h>

#include <bowrightschemares.h>

#include <srvlink2/agentproperty.h>

#include <gridkit/cgridrange.h>
#include <gridkit/cgridstyle.h>

#include <afx/cmodalscript.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>

#include "schematestenv.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using bowright::CBOPropDlg;
using bowright::CPropGrid;
using bowright::CTornixProfileDlg;

// The dialogs keep their profile book and its registry entry in the user's
// configuration folder: the tests use one of their own.
class PrivateConfig : public testing::Environment {
public:
    // Runs before the first test, so every dialog opened by the tests finds the variable already
    // set.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
    }

private:
    // Deletes the folder when the environment object is destroyed, which is after the last test.
    QTemporaryDir m_dir;
};
// Registered while static objects are initialised, before the tests start. The test framework
// takes ownership of the object, so it is not deleted here.
testing::Environment* const g_privateConfig = testing::AddGlobalTestEnvironment(new PrivateConfig);

void SavePicture(CWnd& dialog, const char* name)
{
    QWidget* widget = dialog.GetWidget();
    ASSERT_NE(widget, nullptr);
    // Lets pending layout and paint events run, so that the picture shows the dialog as a user
    // would see it.
    QApplication::processEvents();
    const QString path = QString::fromStdString(testing::TempDir()) + name;
    EXPECT_TRUE(widget->grab().save(path, "PNG")) << path.toStdString();
}

// Column 2 holds the values; column 1 holds the names and column 3 the types.
void SetCell(CPropGrid& grid, ROWCOL nRow, const char* value)
{
    grid.SetValueRange(CGridRange(nRow, 2), value);
}

TEST(BrokerProfileDialog, FourteenDefaultsAndARequiredValueMissingKeepsItOpen)
{
    srvlink2::AgentPropArray props;
    bowright::BuildBrokerDefaults(&props);
    CTornixProfileDlg dialog(nullptr, &props);
    CModalScript script;
    bool openAfterFirstOk = false;
    // The steps are queued before DoModal, which does not return until the dialog closes, and are
    // carried out while it is open.
    script.NextDialog()
        .Do([&](CWnd& w) {
            CPropGrid& grid = dialog.GetGrid();
            // The header in row 0 is not counted. The property with index i is therefore in row i
            // + 1: xsiPrefix, index 3, is read from row 4.
            ASSERT_EQ(grid.GetRowCount(), 14u);
            ASSERT_EQ(grid.GetColCount(), 4u);
            EXPECT_STREQ(grid.GetValueRowCol(0, 1), "Name");
            EXPECT_STREQ(grid.GetValueRowCol(1, 1), "WVT_DB");
            EXPECT_STREQ(grid.GetValueRowCol(14, 1), "ShowSchema");
            EXPECT_STREQ(grid.GetValueRowCol(4, 2), "xsi");
            EXPECT_STREQ(grid.GetValueRowCol(8, 2), "ZtXML");
            EXPECT_STREQ(grid.GetValueRowCol(9, 3), "String");
            EXPECT_EQ(grid.ComposeStyleRowCol(3, 2).GetControl(), bowright::kPropPassword) << "DB_PW is masked";
            EXPECT_EQ(grid.ComposeStyleRowCol(1, 2).GetControl(), bowright::kPropEdit);
            EXPECT_EQ(grid.ComposeStyleRowCol(9, 2).GetControl(), bowright::kPropChoice) << "Y or N only";
            EXPECT_STREQ(grid.ComposeStyleRowCol(9, 2).GetChoiceList(), "Y\nN\n");
            EXPECT_EQ(grid.ComposeStyleRowCol(8, 2).GetControl(), bowright::kPropChoice) << "XMLTabName";
            // Rows 4 and 5 show that the limits went to the right rows: xsiPrefix takes 31
            // characters, FilePath 511.
            EXPECT_EQ(grid.ComposeStyleRowCol(4, 2).GetMaxLength(), 31);
            EXPECT_EQ(grid.ComposeStyleRowCol(5, 2).GetMaxLength(), 511);
            EXPECT_TRUE(grid.ComposeStyleRowCol(1, 1).GetReadOnly()) << "names are not edited";
            // Row 2, DB_User, is left empty on purpose. It is then the one required value missing
            // at the first OK.
            SetCell(grid, 1, "BROKERDB");
            SetCell(grid, 3, "s3cret");
            SavePicture(w, "bowright-broker-profile.png");
        })
        .Press(IDOK)
        .Do([&](CWnd& w) { openAfterFirstOk = w.IsWindowVisible() != FALSE; })
        .Do([&](CWnd&) { SetCell(dialog.GetGrid(), 2, "broker"); })
        .Press(IDOK);
    // The reply to the message box that the first OK brings up.
    script.Answer(IDOK);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(openAfterFirstOk) << "it stays open";
    const auto boxes = script.GetBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    // The text is the heading followed by one line for each missing property. DB_User alone shows
    // that WVT_DB was collected from the grid before the check.
    EXPECT_EQ(boxes[0].text, CString("Please enter values for:\nDB_User\n")) << "DB_PW may stay empty";
    EXPECT_EQ(boxes[0].caption, CString("Missing Values"));
    EXPECT_STREQ(props.FindProperty("WVT_DB")->m_actualValues[0], "BROKERDB");
    EXPECT_STREQ(props.FindProperty("DB_User")->m_actualValues[0], "broker");
    EXPECT_STREQ(props.FindProperty("DB_PW")->m_actualValues[0], "s3cret");
    EXPECT_STREQ(props.FindProperty("ReportOnly")->m_actualValues[0], "N");

    // The next opening shows them; Reset shows the defaults, Cancel keeps
    // what was confirmed.
    CTornixProfileDlg again(nullptr, &props);
    // The values are captured while the dialog is open and compared after it has closed.
    CString shown;
    CString reset;
    script.NextDialog()
        .Do([&](CWnd&) { shown = again.GetGrid().GetValueRowCol(2, 2); })
        .Press(IDC_PROFILE_DEFAULTS)
        .Do([&](CWnd&) { reset = again.GetGrid().GetValueRowCol(2, 2); })
        .Press(IDCANCEL);
    EXPECT_EQ(again.DoModal(), IDCANCEL);
    EXPECT_STREQ(shown, "broker");
    // The first dialog's OK had made "broker" the property's default value too. An empty cell
    // therefore shows that the defaults button takes its values from the table and not from the
    // properties.
    EXPECT_STREQ(reset, "");
    EXPECT_STREQ(props.FindProperty("DB_User")->m_actualValues[0], "broker");
}

TEST(BrokerProfileDialog, AProfileIsSavedWithItsPasswordSealedAndLoadsBack)
{
    // A configuration folder of the test's own (the registry store lies in
    // it too), so that the default book is made there.
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    // A null array means that the variable was not set, which is different from one set to an
    // empty string; the restore step below keeps that difference.
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    const auto restore = [&oldConfig] {
        if (oldConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", oldConfig);
    };
    srvlink2::AgentPropArray props;
    bowright::BuildBrokerDefaults(&props);
    {
        // The inner block destroys this dialog and its profile book before the file is read, so
        // what the second dialog shows can only have come from disk.
        CTornixProfileDlg dialog(nullptr, &props);
        CModalScript script;
        script.NextDialog()
            .Do([&](CWnd&) {
                // Both required values are filled in, so the single OK passes the check, writes
                // the book and closes the dialog.
                SetCell(dialog.GetGrid(), 1, "PRODDB");
                SetCell(dialog.GetGrid(), 2, "ops");
                SetCell(dialog.GetGrid(), 3, "pa55word");
            })
            .SetText(IDC_PROFILE_BOX, "Production")
            .Press(IDC_PROFILE_SAVE)
            .Press(IDOK);
        EXPECT_EQ(dialog.DoModal(), IDOK);
    }
    const std::string book = config.filePath("Orrisant/Bowright/BrokerProfiles.xml").toStdString();
    const std::string text = schematest::FileBytes(book);
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // text begins with these elements.
    EXPECT_EQ(text.rfind("<AgentProfiles Name=\"ProfileBook\"><AgentProfile Name=\"Production\"><Property", 0), 0u)
        << text;
    // The database name is readable in the file, which shows that the values were written and
    // gives the missing password in the next check its meaning.
    EXPECT_NE(text.find("PRODDB"), std::string::npos);
    EXPECT_EQ(text.find("pa55word"), std::string::npos) << "the password stands sealed";
    struct stat st {};
    ASSERT_EQ(::stat(book.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A fresh dialog with the defaults loads it by its name.
    srvlink2::AgentPropArray fresh;
    // These properties start with an empty user and password, so "ops" and "pa55word" must come
    // from the loaded profile.
    bowright::BuildBrokerDefaults(&fresh);
    CTornixProfileDlg again(nullptr, &fresh);
    CString user;
    CString password;
    CModalScript script;
    // The configuration folder is new, so entry 0 of the list is the profile saved above.
    script.NextDialog()
        .Select(IDC_PROFILE_BOX, 0)
        .Do([&](CWnd&) {
            user = again.GetGrid().GetValueRowCol(2, 2);
            password = again.GetGrid().GetValueRowCol(3, 2);
        })
        .Press(IDCANCEL);
    EXPECT_EQ(again.DoModal(), IDCANCEL);
    EXPECT_STREQ(user, "ops");
    EXPECT_STREQ(password, "pa55word") << "plain in the grid, shown masked";
    restore();
}

// Depends on no earlier test having confirmed a dialog on the program-wide array; the dialogs in
// these tests are given arrays of their own.
TEST(BrokerProfileDialog, TheProgramWidePropertiesAreTheDefaultsAtFirst)
{
    srvlink2::AgentPropArray& props = bowright::BrokerExportProperties();
    ASSERT_EQ(props.GetSize(), 14);
    EXPECT_STREQ(props[8]->m_actualValues[0], "N");
    EXPECT_TRUE(props[1]->m_actualValues[0].IsEmpty());
}

// With a null value the property has no default at all, while an empty string adds an empty one.
// No actual value is set. The caller's array has to take ownership of the result.
srvlink2::AgentProperty* NewProperty(const char* name, const char* type, bool required, const char* value)
{
    auto* p = new srvlink2::AgentProperty;
    p->m_strName = name;
    p->m_strValidType = type;
    p->m_bIsRequired = required;
    p->m_strDescription = CString("The ") + name;
    if (value != nullptr)
        p->m_defaultValues.Add(value);
    return p;
}

TEST(BOPropertiesDialog, ARequiredValueMissingKeepsItOpenAndTheValuesLandInTheProperties)
{
    srvlink2::AgentPropArray props;
    // The properties are added by hand here, so the array has to be told that it owns them;
    // BuildBrokerDefaults does this itself.
    props.m_bOwner = true;
    // Table is required and has no default value, which is what makes the first OK fail.
    props.Add(NewProperty("Table", "5", true, nullptr));
    props.Add(NewProperty("Rows", "2", false, "100"));
    props.Add(NewProperty("Audit", "1", false, "true"));
    auto* hidden = NewProperty("Password", "5", false, "");
    hidden->m_bIsHidden = TRUE;
    props.Add(hidden);

    CBOPropDlg dialog;
    // The spaces around the name are there to check that the caption uses it trimmed.
    dialog.m_strName = "  Customer ";
    dialog.m_strMessage = "The agent asks for the table of Customer.";
    dialog.SetProperties(&props);
    CModalScript script;
    CString caption;
    bool openAfterFirstOk = false;
    int widthBefore = 0;
    int widthAfter = 0;
    script.NextDialog()
        .Do([&](CWnd& w) {
            w.GetWindowText(caption);
            CPropGrid& grid = dialog.GetGrid();
            ASSERT_EQ(grid.GetRowCount(), 4u);
            EXPECT_STREQ(grid.GetValueRowCol(2, 3), "Integer");
            EXPECT_STREQ(grid.GetValueRowCol(2, 2), "100") << "the default value is the first value";
            EXPECT_EQ(grid.ComposeStyleRowCol(4, 2).GetControl(), bowright::kPropPassword);
            SavePicture(w, "bowright-bo-properties.png");
        })
        .Press(IDOK)
        .Do([&](CWnd& w) {
            openAfterFirstOk = w.IsWindowVisible() != FALSE;
            // Supplies the missing value, so that the second OK can close the dialog.
            SetCell(dialog.GetGrid(), 1, "CUSTOMERS");
            CRect grid;
            dialog.GetGrid().GetWindowRect(&grid);
            widthBefore = grid.Width();
            // Taken before the resizing, for comparison with the width of the name column
            // afterwards.
            const int nameBefore = dialog.GetGrid().GetColWidth(1);
            CRect rect;
            w.GetWindowRect(&rect);
            // SWP_NOMOVE makes the two zeros for the position irrelevant; only the size changes,
            // by 200 and 100.
            w.SetWindowPos(nullptr, 0, 0, rect.Width() + 200, rect.Height() + 100, SWP_NOMOVE | SWP_NOZORDER);
            QApplication::processEvents();
            dialog.GetGrid().GetWindowRect(&grid);
            widthAfter = grid.Width();
            EXPECT_GT(dialog.GetGrid().GetColWidth(1), nameBefore) << "the columns widen with it";
            // Not below its first size.
            w.SetWindowPos(nullptr, 0, 0, rect.Width() - 100, rect.Height() - 50, SWP_NOMOVE | SWP_NOZORDER);
            QApplication::processEvents();
            // rect still holds the size from before the enlargement. The request was for 100 less
            // in width and 50 less in height than that, so a result no smaller than rect shows
            // that the dialog enforces its first size as the minimum.
            CRect small;
            w.GetWindowRect(&small);
            EXPECT_GE(small.Width(), rect.Width());
            EXPECT_GE(small.Height(), rect.Height());
        })
        .Press(IDOK);
    script.Answer(IDOK);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(caption, CString("Business Object Properties - Customer")) << "the name trimmed";
    EXPECT_TRUE(openAfterFirstOk);
    const auto boxes = script.GetBoxes();
    // One box for two presses of OK: the second found nothing missing.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, CString("Missing Values"));
    EXPECT_GT(widthAfter, widthBefore) << "the grid grows with the dialog";
    EXPECT_STREQ(props[0]->m_actualValues[0], "CUSTOMERS");
    // This cell was never edited, so the default value shown in the grid has become the actual
    // value.
    EXPECT_STREQ(props[1]->m_actualValues[0], "100");
    EXPECT_STREQ(props[2]->m_actualValues[0], "Yes") << "a Boolean reads back as Yes or No";
}

TEST(BOPropertiesDialog, ABlankNameLeavesTheCaption)
{
    CBOPropDlg dialog;
    // Spaces alone count as no name, so the caption gets no dash and no suffix.
    dialog.m_strName = "   ";
    CModalScript script;
    CString caption;
    script.NextDialog().Do([&](CWnd& w) { w.GetWindowText(caption); }).Press(IDCANCEL);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(caption, CString("Business Object Properties"));
}

} // namespace
