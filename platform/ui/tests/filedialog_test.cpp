// The open and save-as dialog: answers from the modal test hook, the
// overwrite and missing-file questions, default extensions and filters,
// multi-select, and the Qt dialog itself driven from a timer.
#include "uitestutil.h"
#include "typefilename.h"

#include <afx/cfiledialog.h>
#include <afx/cmodalscript.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Pairs of description and pattern separated by bars, closed by a double bar. Filter indexes count
// the pairs from 1: here 1 is the maps and 2 is all files.
constexpr const char* kMapFilter = "Maps (*.map)|*.map|All Files (*.*)|*.*||";

// Joins the path without touching the disk, so it also names files that must not exist. The text
// is UTF-8, the form in which the tests compare paths.
CString InDir(const QTemporaryDir& dir, const char* name)
{
    return CString(dir.filePath(QString::fromUtf8(name)).toUtf8().constData());
}

// Creates an empty file. The function returns void because ASSERT_TRUE leaves by a plain return,
// which ends this helper and not the calling test.
void Touch(const CString& path)
{
    QFile f(QString::fromUtf8(static_cast<LPCTSTR>(path)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// An open dialog with a template of its own: one check box, set by
// OnInitDialog and followed by its click handler.
class CCopyFileDialog : public CFileDialog {
public:
    // lpTemplateName may be a MAKEINTRESOURCE number, a string or null. It is set here so that it
    // is in place before DoModal, and OFN_ENABLETEMPLATE asks for it to be used.
    explicit CCopyFileDialog(LPCTSTR lpTemplateName)
        : CFileDialog(TRUE, "map", nullptr, OFN_HIDEREADONLY | OFN_ENABLETEMPLATE, kMapFilter)
    {
        m_ofn.lpTemplateName = lpTemplateName;
    }
    // Stays false when a script answers, since then the template's window is not built and
    // OnInitDialog does not run.
    bool m_initialised = false;
    bool m_copy = false;
    int m_clicks = 0;

protected:
    BOOL OnInitDialog() override
    {
        CFileDialog::OnInitDialog();
        m_initialised = true;
        // Set by hand because CheckDlgButton reports no click. Starting from true, the flag can
        // become false only through OnOpenCopy.
        m_copy = true;
        CheckDlgButton(IDC_OPENCOPY, BST_CHECKED);
        return TRUE;
    }
    afx_msg void OnOpenCopy()
    {
        ++m_clicks;
        // By the time the click is reported the box has already toggled, so this reads the new
        // state.
        m_copy = IsDlgButtonChecked(IDC_OPENCOPY) == BST_CHECKED;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCopyFileDialog, CFileDialog)
    ON_BN_CLICKED(IDC_OPENCOPY, OnOpenCopy)
END_MESSAGE_MAP()

} // namespace

TEST(FileDialog, SaveAnsweredByTheScriptReturnsThePath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // While this object lives it answers file dialogs and message boxes from its queues and
    // records what was asked, so nothing waits for a person.
    CModalScript script;
    script.ChooseFile(InDir(dir, "out"));
    // The answer "out" gains the default extension and becomes out.map. No such file exists, so
    // OFN_OVERWRITEPROMPT raises no question and the list of boxes stays empty.
    CFileDialog dlg(FALSE, "map", "suggested", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kMapFilter);
    dlg.m_ofn.lpstrTitle = "Save Map";
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetPathName(), InDir(dir, "out.map"));
    EXPECT_EQ(dlg.GetFileName(), CString("out.map"));
    EXPECT_EQ(dlg.GetFileExt(), CString("map"));
    EXPECT_EQ(dlg.GetFileTitle(), CString("out"));
    EXPECT_EQ(dlg.GetFolderPath(), CString(dir.path().toUtf8().constData()));
    // The structure's file title keeps the extension, unlike GetFileTitle above.
    EXPECT_EQ(CString(dlg.m_ofn.lpstrFileTitle), CString("out.map"));
    // Both offsets index into lpstrFile. For /tmp/x/out.map the name starts at 7 and the
    // extension, after its dot, at 11.
    EXPECT_EQ(CString(dlg.m_ofn.lpstrFile + dlg.m_ofn.nFileOffset), CString("out.map"));
    EXPECT_EQ(CString(dlg.m_ofn.lpstrFile + dlg.m_ofn.nFileExtension), CString("map"));
    EXPECT_TRUE(script.GetBoxes().empty());

    const auto questions = script.GetFileQuestions();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_FALSE(questions[0].open);
    EXPECT_EQ(questions[0].title, CString("Save Map"));
    EXPECT_EQ(questions[0].initialPath, CString("suggested"));
    ASSERT_EQ(questions[0].filters.size(), 2u);
    EXPECT_EQ(questions[0].filters[0], CString("Maps (*.map)"));
    // The pattern *.* is shown as *, because Qt would match *.* literally and leave out names
    // without a dot.
    EXPECT_EQ(questions[0].filters[1], CString("All Files (*)"));
    EXPECT_TRUE(questions[0].answered);

    // No answer queued: the question is cancelled and recorded as such.
    CFileDialog unanswered(TRUE);
    EXPECT_EQ(unanswered.DoModal(), IDCANCEL);
    ASSERT_EQ(script.GetFileQuestions().size(), 2u);
    EXPECT_FALSE(script.GetFileQuestions()[1].answered);
    // The title given when the program sets no lpstrTitle for an open dialog.
    EXPECT_EQ(script.GetFileQuestions()[1].title, CString("Open"));
}

TEST(FileDialog, AnExistingFileAsksTheOverwriteQuestion)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const CString existing = InDir(dir, "existing.map");
    Touch(existing);
    {
        // "No" goes back to the dialog, which takes the next answer.
        CModalScript script;
        // Files and message box replies are queued separately and taken as each is needed:
        // existing.map, then No, then other. The last becomes other.map, which does not exist, so
        // there is one box in all.
        script.ChooseFile(existing);
        script.Answer(IDNO);
        script.ChooseFile(InDir(dir, "other"));
        CFileDialog dlg(FALSE, "map", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kMapFilter);
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.GetPathName(), InDir(dir, "other.map"));
        ASSERT_EQ(script.GetBoxes().size(), 1u);
        EXPECT_EQ(script.GetBoxes()[0].text, existing + " already exists.\nDo you want to replace it?");
        EXPECT_EQ(script.GetBoxes()[0].caption, CString("Confirm Save As"));
        // The mask drops the icon and default button bits, leaving the set of buttons to compare.
        EXPECT_EQ(script.GetBoxes()[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
    }
    {
        CModalScript script;
        script.ChooseFile(existing);
        script.Answer(IDYES);
        CFileDialog dlg(FALSE, "map", nullptr, OFN_OVERWRITEPROMPT, kMapFilter);
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.GetPathName(), existing);
        EXPECT_EQ(script.GetBoxes().size(), 1u);
    }
    {
        // "No" with nothing more queued: the person cancels.
        CModalScript script;
        script.ChooseFile(existing);
        // After the refusal the dialog asks for a file again, finds none queued and counts as
        // cancelled.
        script.Answer(IDNO);
        CFileDialog dlg(FALSE, "map", nullptr, OFN_OVERWRITEPROMPT, kMapFilter);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
    {
        // Without OFN_OVERWRITEPROMPT nothing is asked.
        CModalScript script;
        script.ChooseFile(existing);
        CFileDialog dlg(FALSE, "map", nullptr, OFN_HIDEREADONLY, kMapFilter);
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.GetPathName(), existing);
        EXPECT_TRUE(script.GetBoxes().empty());
    }
}

TEST(FileDialog, DefaultExtensionAndFilterGiveTheNameSaved)
{
    struct Case {
        const char* defExt;
        const char* filter;
        int filterIndex; // chosen by the person; 0 keeps the first
        const char* typed;
        const char* saved;
        // Expected OFN_EXTENSIONDIFFERENT: set when a default extension was given and the saved
        // name's extension is not that one. Case and a leading dot do not count, so .HTM against
        // a.htm is no difference.
        bool extensionDifferent;
    };
    // A typed extension wins, then that of the chosen filter's first pattern, then the default.
    // With default map and filter *.txt, "a" becomes a.txt; with *.* it falls back to a.map.
    // Without a default nothing is added, even if the filter names an extension.
    const Case cases[] = {
        {"map", kMapFilter, 0, "a", "a.map", false},
        {".bo", "All Files (*.*)|*.*||", 0, "a", "a.bo", false}, // a leading dot is not doubled
        {"map", kMapFilter, 0, "a.txt", "a.txt", true},          // a typed extension stays
        {"map", kMapFilter, 0, "a.b.c", "a.b.c", true},
        {nullptr, kMapFilter, 0, "a", "a", false},                                 // no default: nothing added
        {"map", kMapFilter, 0, "a.", "a", true},                                   // a final dot means no extension
        {"map", kMapFilter, 2, "a", "a.map", false},                               // "*.*" names no extension
        {"map", "Maps (*.map)|*.map|Text (*.txt)|*.txt||", 2, "a", "a.txt", true}, // the filter's own
        {".HTM", "Pages (*.htm;*.html)|*.htm;*.html||", 0, "a", "a.htm", false},
        {"txt", nullptr, 0, "notes", "notes.txt", false},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // m_ofn stores a bare pointer to this text, so the array has to live until the last DoModal
    // has returned.
    const QByteArray folder = dir.path().toUtf8();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed << " ext " << (c.defExt ? c.defExt : "(none)") << " filter "
                                        << c.filterIndex);
        // A new script for each row, so an answer left over from one case cannot serve the next.
        CModalScript script;
        script.ChooseFile(c.typed, c.filterIndex);
        CFileDialog dlg(FALSE, c.defExt, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, c.filter);
        dlg.m_ofn.lpstrInitialDir = folder.constData(); // typed names are taken from here
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.GetPathName(), InDir(dir, c.saved));
        EXPECT_EQ((dlg.m_ofn.Flags & OFN_EXTENSIONDIFFERENT) != 0, c.extensionDifferent);
        // The index reported back counts from 1, so a row that keeps the first filter expects 1,
        // not 0.
        EXPECT_EQ(dlg.m_ofn.nFilterIndex, static_cast<DWORD>(c.filterIndex ? c.filterIndex : 1));
    }
}

TEST(FileDialog, FiltersBecomeQtNameFilters)
{
    struct Case {
        const char* filter;
        std::vector<CString> shown;
    };
    // Semicolons between patterns become spaces. Patterns already in the description are rewritten
    // in place, so "Maps (*.map)" does not show them twice, while plain "Maps" gets them appended.
    const Case cases[] = {
        {"Maps (*.map)|*.map||", {"Maps (*.map)"}},
        {"Maps|*.map;*.mpx||", {"Maps (*.map *.mpx)"}},
        {"All Files (*.*)|*.*||", {"All Files (*)"}},
        {"Pages (*.htm;*.html)|*.htm;*.html|All|*.*||", {"Pages (*.htm *.html)", "All (*)"}},
        // A description whose patterns differ keeps its text and shows the real ones.
        {"Text (*.txt)|*.in||", {"Text (*.txt) (*.in)"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        // A static function, so the conversion is tested without opening a dialog or needing a
        // script.
        EXPECT_EQ(CFileDialog::QtNameFilters(c.filter), c.shown);
    }
}

TEST(FileDialog, OpenChecksTheFileAndTakesSeveralWhenAllowed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const CString first = InDir(dir, "first.map");
    const CString second = InDir(dir, "second.map");
    Touch(first);
    Touch(second);
    {
        // A missing file is refused and the dialog takes the next answer.
        CModalScript script;
        // No reply is queued for the not-found message: it is recorded, and the dialog goes on to
        // the second file.
        script.ChooseFile(InDir(dir, "missing.map"));
        script.ChooseFile(first);
        CFileDialog dlg(TRUE, "map", nullptr, OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY, kMapFilter);
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.GetPathName(), first);
        ASSERT_EQ(script.GetBoxes().size(), 1u);
        EXPECT_EQ(script.GetBoxes()[0].text,
                  InDir(dir, "missing.map") + "\nFile not found.\nCheck the file name and try again.");
        EXPECT_TRUE(script.GetFileQuestions()[0].open);
    }
    {
        // A missing folder is refused even for a save.
        CModalScript script;
        // The folder "nowhere" is never created. With this the sole answer, the refusal leads to a
        // cancel.
        script.ChooseFile(InDir(dir, "nowhere/a.map"));
        CFileDialog dlg(FALSE, "map", nullptr, OFN_PATHMUSTEXIST, kMapFilter);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        ASSERT_EQ(script.GetBoxes().size(), 1u);
        EXPECT_NE(script.GetBoxes()[0].text.Find("Path does not exist."), -1);
    }
    {
        // OFN_CREATEPROMPT asks; "Yes" accepts the new name.
        CModalScript script;
        // The extension is added before the file is looked for, so the question below names
        // new.map.
        script.ChooseFile(InDir(dir, "new"));
        script.Answer(IDYES);
        CFileDialog dlg(TRUE, "map", nullptr, OFN_CREATEPROMPT, kMapFilter);
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.GetPathName(), InDir(dir, "new.map"));
        ASSERT_EQ(script.GetBoxes().size(), 1u);
        EXPECT_EQ(script.GetBoxes()[0].text,
                  InDir(dir, "new.map") + "\nThis file does not exist.\nDo you want to create it?");
    }
    {
        CModalScript script;
        // One answer holding two files; two ChooseFile calls would be two answers, the second used
        // only if the dialog asked again.
        script.ChooseFiles({first, second});
        CFileDialog dlg(TRUE, "map", nullptr, OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST, kMapFilter);
        ASSERT_EQ(dlg.DoModal(), IDOK);
        std::vector<CString> chosen;
        POSITION pos = dlg.GetStartPosition();
        // GetNextPathName moves pos on and sets it to null after the last file. The limit of 10
        // makes a position that never ends fail the comparison instead of looping forever.
        for (int i = 0; pos && i < 10; ++i)
            chosen.push_back(dlg.GetNextPathName(pos));
        EXPECT_EQ(chosen, (std::vector<CString>{first, second}));
        // The buffer: the folder, then each name.
        EXPECT_EQ(CString(dlg.m_ofn.lpstrFile), CString(dir.path().toUtf8().constData()));
    }
    {
        // One file in a multi-select dialog is its full path alone.
        CModalScript script;
        script.ChooseFiles({first});
        CFileDialog dlg(TRUE, "map", nullptr, OFN_ALLOWMULTISELECT, kMapFilter);
        ASSERT_EQ(dlg.DoModal(), IDOK);
        POSITION pos = dlg.GetStartPosition();
        EXPECT_EQ(dlg.GetNextPathName(pos), first);
        EXPECT_EQ(pos, nullptr);
    }
    {
        // A buffer too small for the answer: cancelled with FNERR_BUFFERTOOSMALL.
        CModalScript script;
        script.ChooseFiles({first, second});
        // The two names alone take 9 and 10 characters, 19 without the folder, so they cannot fit
        // in 16 bytes.
        char small[16] = {};
        CFileDialog dlg(TRUE, "map", nullptr, OFN_ALLOWMULTISELECT, kMapFilter);
        // The program's own buffer and its size have to be set together, before DoModal writes the
        // answer there.
        dlg.m_ofn.lpstrFile = small;
        dlg.m_ofn.nMaxFile = sizeof(small);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        // DoModal returns IDCANCEL for a failure as well as for a real cancel; this code tells
        // them apart.
        EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
    }
}

TEST(FileDialog, WithoutAScriptTheQtDialogAsksWithTheFilters)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList filtersShown;
    bool saving = false;
    QElapsedTimer clock;
    clock.start();
    // DoModal blocks this function but runs an event loop, and the timer's slot is called from
    // that loop to act as the person. It must be started first.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Looked up among the visible top-level windows rather than as the
        // active modal widget, which another window may hold; past the time
        // limit the dialog is cancelled so that the test fails, not hangs.
        QFileDialog* fd = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* candidate = qobject_cast<QFileDialog*>(w); candidate && candidate->isVisible())
                fd = candidate;
        }
        if (!fd)
            return;
        if (clock.elapsed() > 60000) {
            static_cast<QDialog*>(fd)->reject();
            poll.stop();
            return;
        }
        filtersShown = fd->nameFilters();
        saving = fd->acceptMode() == QFileDialog::AcceptSave;
        // value(0) gives an empty string for an empty list, so missing filters fail the comparison
        // below and do not stop the run here.
        fd->selectNameFilter(filtersShown.value(0));
        // Typed without an extension; the expected picked.map shows that the default one is added
        // to the Qt dialog's answer too.
        TypeFileName(fd, dir.filePath(QStringLiteral("picked")));
        // Polling goes on: should the answer not close the dialog, the
        // time limit above still does.
        static_cast<QDialog*>(fd)->accept();
    });
    poll.start();
    CFileDialog dlg(FALSE, "map", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kMapFilter);
    const INT_PTR result = dlg.DoModal();
    // The slot refers to local variables, so polling ends as soon as the dialog is done.
    poll.stop();
    ASSERT_EQ(result, IDOK);
    EXPECT_TRUE(saving);
    EXPECT_EQ(filtersShown, (QStringList{QStringLiteral("Maps (*.map)"), QStringLiteral("All Files (*)")}));
    EXPECT_EQ(dlg.GetPathName(), InDir(dir, "picked.map"));
}

TEST(FileDialog, TemplateControlsAreShownInTheQtDialogAndReachTheirHandlers)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The open dialog is answered with this name, so the file has to be there.
    Touch(InDir(dir, "orders.map"));
    CCopyFileDialog dlg(MAKEINTRESOURCE(IDD_FILEEXTRA));
    // "asked" makes the slot act once; the other flags keep what was seen while the dialog was up,
    // because the template's window is gone when DoModal returns.
    bool asked = false, inside = false, shown = false, checkedAtFirst = false;
    QString label;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!fd) {
            // Bounded: a dialog not seen in time is closed, so the test fails
            // instead of waiting (a loaded machine may take seconds to show it).
            if (clock.elapsed() > 60000) {
                poll.stop();
                // Whatever modal dialog is in front is closed, such as a message box that keeps
                // the file dialog from being the active one.
                if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                    modal->reject();
            }
            return;
        }
        if (asked) {
            // Answered once already: a dialog still open is closed in time.
            if (clock.elapsed() > 60000) {
                poll.stop();
                static_cast<QDialog*>(fd)->reject();
            }
            return;
        }
        asked = true;
        // The dialog object stands for the template's window, so its controls are found by id just
        // as in an ordinary dialog.
        CWnd* box = dlg.GetDlgItem(IDC_OPENCOPY);
        auto* button = box ? qobject_cast<QAbstractButton*>(box->GetWidget()) : nullptr;
        if (button) {
            // The ancestor check comes first because mapTo needs a parent of the button; it then
            // gives the button's corner in the dialog's coordinates.
            inside =
                fd->isAncestorOf(button) && fd->rect().contains(QRect(button->mapTo(fd, QPoint(0, 0)), button->size()));
            shown = button->isVisible();
            label = button->text();
            // Read before the click below, which clears the box.
            checkedAtFirst = dlg.IsDlgButtonChecked(IDC_OPENCOPY) == BST_CHECKED;
            // click() toggles the box and runs its handler before it returns, so OnOpenCopy is
            // through before the dialog is accepted.
            button->click();
        }
        TypeFileName(fd, dir.filePath(QStringLiteral("orders.map")));
        // Called through QDialog because QFileDialog declares accept() protected; being virtual,
        // it still runs QFileDialog's version.
        static_cast<QDialog*>(fd)->accept();
    });
    poll.start();
    const INT_PTR result = dlg.DoModal();
    poll.stop();
    ASSERT_TRUE(asked);
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(dlg.m_initialised);
    EXPECT_TRUE(inside) << "the template's controls lie inside the Qt dialog";
    EXPECT_TRUE(shown);
    EXPECT_EQ(label, QStringLiteral("Open as a copy"));
    EXPECT_TRUE(checkedAtFirst) << "OnInitDialog ran on the template's window";
    EXPECT_EQ(dlg.m_clicks, 1);
    EXPECT_FALSE(dlg.m_copy) << "the click unchecked the box";
    EXPECT_EQ(dlg.GetSafeHwnd(), nullptr) << "the template's window goes with the dialog";
    EXPECT_EQ(dlg.GetPathName(), InDir(dir, "orders.map"));
}

TEST(FileDialog, TemplateThatCannotBeFoundFailsTheDialogAndAScriptAnswersWithoutIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* what;
        LPCTSTR name;
        INT_PTR result;
        DWORD error;
    };
    // The row that succeeds comes last, so its error of 0 also shows that the failure code of the
    // rows before it does not linger.
    const Case cases[] = {
        {"no such template", MAKEINTRESOURCE(9999), IDCANCEL, CDERR_FINDRESFAILURE},
        {"templates are named by number", "IDD_FILEEXTRA", IDCANCEL, CDERR_FINDRESFAILURE},
        {"no name", nullptr, IDCANCEL, CDERR_FINDRESFAILURE},
        {"the template is there", MAKEINTRESOURCE(IDD_FILEEXTRA), IDOK, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CModalScript script;
        // In the failing rows this answer is never taken: the template is looked up first, so no
        // file question is recorded.
        script.ChooseFile(InDir(dir, "orders"));
        CCopyFileDialog dlg(c.name);
        EXPECT_EQ(dlg.DoModal(), c.result);
        EXPECT_EQ(CommDlgExtendedError(), c.error);
        EXPECT_EQ(script.GetFileQuestions().size(), c.result == IDOK ? 1u : 0u);
        EXPECT_FALSE(dlg.m_initialised) << "a script answers without building the template";
        EXPECT_EQ(dlg.GetSafeHwnd(), nullptr);
        if (c.result == IDOK) {
            EXPECT_EQ(dlg.GetPathName(), InDir(dir, "orders.map"));
        }
    }
}

namespace {

// A save dialog that hears each change of the file type and refuses every
// name that begins with "taken" once, as a program's template does.
class CCheckingFileDialog : public CFileDialog {
public:
    CCheckingFileDialog() : CFileDialog(FALSE, "map", nullptr, OFN_HIDEREADONLY, kMapFilter) {}
    std::vector<int> m_types;     // the filter index at each change
    std::vector<CString> m_asked; // the titles asked about
    std::vector<CString> m_typed; // the name box's text at each question

protected:
    // The index is already the new one when this is called, counted from 1.
    void OnTypeChange() override { m_types.push_back(GetCurrentFilterIndex()); }
    // TRUE refuses the name and keeps the dialog open, FALSE lets it be taken. The test is on the
    // first five letters of the title, so taken1 and taken.map are refused and orders passes.
    BOOL OnFileNameOK() override
    {
        m_asked.push_back(GetFileTitle());
        m_typed.push_back(GetTypedFileName());
        return GetFileTitle().Left(5) == "taken" ? TRUE : FALSE;
    }
};

} // namespace

TEST(FileDialog, TheProgramHearsTypeChangesAndIsAskedBeforeANameIsTaken)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Answer {
        const char* name;
        int filter;
    };
    struct Case {
        const char* what;
        std::vector<Answer> answers;
        INT_PTR result;
        std::vector<int> types;
        std::vector<const char*> asked;
    };
    // The type starts at 1 and a change is told only when the index really differs. Answers 2 and
    // 2 give one call, 2 then 1 then 2 give three, and 0 leaves the type alone.
    const Case cases[] = {
        {"a name taken at once, the type kept", {{"orders", 0}}, IDOK, {}, {"orders"}},
        {"a refused name asks again; the type changed once",
         {{"taken", 2}, {"orders.map", 2}},
         IDOK,
         {2},
         {"taken", "orders"}},
        {"each change is told",
         {{"taken1", 2}, {"taken2", 1}, {"orders", 2}},
         IDOK,
         {2, 1, 2},
         {"taken1", "taken2", "orders"}},
        {"refused until the answers run out", {{"taken", 0}}, IDCANCEL, {}, {"taken"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CModalScript script;
        for (const Answer& a : c.answers)
            script.ChooseFile(InDir(dir, a.name), a.filter);
        CCheckingFileDialog dlg;
        EXPECT_EQ(dlg.DoModal(), c.result);
        EXPECT_EQ(dlg.m_types, c.types);
        // Stops the test on a wrong count, since the loop below uses the same index for both
        // lists.
        ASSERT_EQ(dlg.m_asked.size(), c.asked.size());
        for (std::size_t i = 0; i < c.asked.size(); ++i) {
            EXPECT_EQ(dlg.m_asked[i], CString(c.asked[i]));
            // Compared over the title's length because the typed text may go on with an extension,
            // as in orders.map for the title orders.
            EXPECT_EQ(dlg.m_typed[i].Left(dlg.m_asked[i].GetLength()), dlg.m_asked[i]);
        }
    }
}

TEST(FileDialog, TheQtDialogTellsItsTypeChangeAndAsksAgainAfterARefusal)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CCheckingFileDialog dlg;
    // Counts the ticks that find the dialog visible. Each of the first two accepts it, so the next
    // sighting means that it was brought back.
    int shown = 0;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // Between a refusal and the next showing the dialog may be hidden; such a tick must not be
        // counted.
        if (!fd || !fd->isVisible()) {
            if (clock.elapsed() > 60000) {
                poll.stop();
                if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                    modal->reject();
            }
            return;
        }
        ++shown;
        if (shown == 1) {
            // The person picks the second type, types a name the program refuses.
            auto* combo = fd->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            ASSERT_NE(combo, nullptr);
            combo->setCurrentIndex(1);
            // Setting the index in code does not emit the signals Qt keeps for a person's choice,
            // so they are sent by hand. Index 1 of the box is filter index 2.
            Q_EMIT combo->activated(1);
            Q_EMIT combo->textActivated(combo->itemText(1));
            // Exercises the call on an open dialog. The typing that follows replaces this text, so
            // the first recorded entry is taken.map.
            dlg.SetTypedFileName("typed by the program");
            TypeFileName(fd, dir.filePath(QStringLiteral("taken.map")));
            static_cast<QDialog*>(fd)->accept();
        } else if (shown == 2) {
            // The type is not touched this time, so m_types keeps its single 2 and the index is
            // still 2 at the end.
            TypeFileName(fd, dir.filePath(QStringLiteral("orders.map")));
            static_cast<QDialog*>(fd)->accept();
        } else {
            // A third showing is unexpected: rejecting it gives IDCANCEL and a count of 3, so the
            // test fails without hanging.
            poll.stop();
            static_cast<QDialog*>(fd)->reject();
        }
    });
    poll.start();
    const INT_PTR result = dlg.DoModal();
    poll.stop();
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(shown, 2) << "the refused name brought the dialog back once";
    EXPECT_EQ(dlg.m_types, std::vector<int>{2});
    ASSERT_EQ(dlg.m_asked.size(), 2u);
    EXPECT_EQ(dlg.m_asked[0], CString("taken"));
    EXPECT_EQ(dlg.m_typed[0], CString("taken.map"));
    EXPECT_EQ(dlg.m_asked[1], CString("orders"));
    EXPECT_EQ(dlg.GetPathName(), InDir(dir, "orders.map"));
    EXPECT_EQ(dlg.GetCurrentFilterIndex(), 2);
}

// A dialog starts in the folder the program names, else in the folder of the
// file name it starts with, else in the folder a file was last taken from
// (not the process's current folder); a bare name is taken in that folder.
TEST(FileDialog, ADialogStartsInTheFolderNamedOrTheOneLastUsed)
{
    QTemporaryDir first;
    QTemporaryDir second;
    ASSERT_TRUE(first.isValid() && second.isValid());
    // Were the two the same, the process's current folder could pass for the folder last used.
    ASSERT_NE(QDir::currentPath(), first.path());
    const CString firstFolder(first.path().toUtf8().constData());
    const CString secondFolder(second.path().toUtf8().constData());
    struct Case {
        const char* pszHow;
        CString initialDir;  // the program's m_ofn.lpstrInitialDir
        CString initialName; // the file name it starts with
        CString answer;      // the file the person takes
        CString startsIn;    // the folder the dialog starts in
        CString taken;       // the path the dialog gives
    };
    // The order matters, because each file taken sets the folder last used for the next row,
    // across separate dialog objects. Row two starts in the first folder thanks to row one, and
    // row four in the second thanks to row three.
    const Case cases[] = {
        {"the folder named", firstFolder, "", InDir(first, "a.map"), firstFolder, InDir(first, "a.map")},
        {"nothing named: the folder last used", "", "", InDir(first, "b.map"), firstFolder, InDir(first, "b.map")},
        {"a file name with its folder", "", InDir(second, "c.map"), InDir(second, "c.map"), secondFolder,
         InDir(second, "c.map")},
        {"a bare name, in the folder last used", "", "", "d", secondFolder, InDir(second, "d.map")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszHow);
        CModalScript script;
        // None of these files exists, and the flags ask for no check, so the answer is taken
        // without a message box.
        script.ChooseFile(c.answer);
        CFileDialog dlg(FALSE, "map", c.initialName.IsEmpty() ? nullptr : static_cast<LPCTSTR>(c.initialName),
                        OFN_HIDEREADONLY, kMapFilter);
        // Left unset when empty, so that the start folder comes from the file name or the last
        // use. The pointer refers to the string in the table, which outlives the dialog.
        if (!c.initialDir.IsEmpty())
            dlg.m_ofn.lpstrInitialDir = c.initialDir;
        ASSERT_EQ(dlg.DoModal(), IDOK);
        const std::vector<CModalScript::FileQuestion> questions = script.GetFileQuestions();
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions.front().folder, c.startsIn);
        EXPECT_EQ(dlg.GetPathName(), c.taken);
    }
}
