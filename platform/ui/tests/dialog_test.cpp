// Dialogs from templates: creation, OnInitDialog, DDX/DDV through UpdateData,
// DoModal driven by CModalScript (buttons, typing, message boxes, nesting),
// dialog units following the font.
#include "uitestutil.h"

#include <afx/afxres.h>
#include <afx/cbutton.h>
#include <afx/ccombobox.h>
#include <afx/cdataexchange.h>
#include <afx/cdialog.h>
#include <afx/cedit.h>
#include <afx/clistbox.h>
#include <afx/cmodalscript.h>
#include <afx/cwinapp.h>
#include <afx/msgboxscript.h>
#include <afx/wingdi.h>

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives dialogs made from resource templates and from templates built in memory, then checks
// members, boxes, sizes and focus. CSettingsDlg is shared by many of the tests: OnInitDialog fills
// its lists, DoDataExchange moves the members to and from the controls, and OnApply hands control
// to a callback a test may set. In the modal tests the CModalScript and its steps come before
// DoModal, which returns only when the dialog has ended; what the script recorded is read after
// that. The modeless tests call Create, look at the live window and destroy it themselves. The
// last test clicks real message boxes from a timer.
class CSettingsDlg : public CDialog {
public:
    CSettingsDlg() : CDialog(IDD_SETTINGS) {}

    CString m_name = "initial";
    // Lies within the 1 to 99 that DoDataExchange accepts, so a test that leaves the count alone
    // can still close with OK.
    int m_count = 3;
    int m_enabled = BST_CHECKED;
    // Index within the radio group, counted from 0: 1 is the second button, and checking
    // IDC_MODE_A makes it 0.
    int m_mode = 1;
    int m_kind = 0;
    // Selected by its text, so it must be one of the strings OnInitDialog adds to the list.
    CString m_item = "beta";
    int applied = 0;
    int initCalls = 0;
    // Empty unless a test sets it; the Apply button then only raises the counter.
    std::function<void(CSettingsDlg&)> onApply;
    CComboBox m_kindCtl;

protected:
    BOOL OnInitDialog() override
    {
        ++initCalls;
        // Controls exist before the data goes in: fill the lists first.
        DDX_Control_Once();
        // The cast is unchecked: IDC_ITEMS has to be a list box in the template.
        auto* items = static_cast<CListBox*>(GetDlgItem(IDC_ITEMS));
        items->AddString("alpha");
        items->AddString("beta");
        items->AddString("gamma");
        // Comes last because the base class runs the exchange that loads the controls, and
        // selecting m_kind and m_item needs the list entries to be there.
        return CDialog::OnInitDialog();
    }
    // Runs in both directions: members to controls when the dialog opens, controls to members on
    // OK. The order of the lines counts, since a failure ends the exchange and the members further
    // down keep their old values.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_NAME, m_name);
        // A DDV line follows the DDX line of its own control, because a failed check puts the
        // focus back on the control exchanged last.
        DDV_MaxChars(pDX, m_name, 10);
        DDX_Text(pDX, IDC_COUNT, m_count);
        // DDX_Text has already stored the number when this check runs, so a refused 150 stays in
        // m_count.
        DDV_MinMaxInt(pDX, m_count, 1, 99);
        DDX_Check(pDX, IDC_ENABLED, m_enabled);
        DDX_Radio(pDX, IDC_MODE_A, m_mode);
        DDX_CBIndex(pDX, IDC_KIND, m_kind);
        DDX_LBString(pDX, IDC_ITEMS, m_item);
    }
    afx_msg void OnApply()
    {
        ++applied;
        // Calling an empty std::function throws, hence the test first.
        if (onApply)
            onApply(*this);
    }
    DECLARE_MESSAGE_MAP()

private:
    // Attaches m_kindCtl with an exchange object of its own, before the base OnInitDialog runs the
    // normal exchange. The member needs its window before AddString can fill the list.
    void DDX_Control_Once()
    {
        CDataExchange dx(this, FALSE);
        DDX_Control(&dx, IDC_KIND, m_kindCtl);
        m_kindCtl.AddString("first");
        m_kindCtl.AddString("second");
        m_kindCtl.AddString("third");
    }
};

BEGIN_MESSAGE_MAP(CSettingsDlg, CDialog)
    ON_BN_CLICKED(IDC_APPLY, OnApply)
END_MESSAGE_MAP()

TEST(Dialog, ModalRunLoadsControlsAndOkSavesThem)
{
    CModalScript script;
    CString seenName;
    // The steps run in this order inside DoModal. The name is read before SetText replaces it, so
    // seenName holds what OnInitDialog loaded.
    script.NextDialog()
        .Do([&](CWnd& dlg) { dlg.GetDlgItemText(IDC_NAME, seenName); })
        .SetText(IDC_NAME, "Ada")
        .SetText(IDC_COUNT, "42")
        .Check(IDC_ENABLED, BST_UNCHECKED)
        .Check(IDC_MODE_A)
        .Select(IDC_KIND, 2)
        .SelectString(IDC_ITEMS, "gamma")
        .Press(IDOK);
    CSettingsDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_STREQ(seenName, "initial") << "OnInitDialog put the member into the control";
    EXPECT_EQ(dlg.initCalls, 1);
    EXPECT_STREQ(dlg.m_name, "Ada");
    EXPECT_EQ(dlg.m_count, 42);
    EXPECT_EQ(dlg.m_enabled, BST_UNCHECKED);
    EXPECT_EQ(dlg.m_mode, 0);
    EXPECT_EQ(dlg.m_kind, 2);
    EXPECT_STREQ(dlg.m_item, "gamma");
    EXPECT_EQ(dlg.GetSafeHwnd(), nullptr) << "DoModal destroys the window";
    ASSERT_EQ(script.GetDialogs().size(), 1u);
    EXPECT_EQ(script.GetDialogs()[0].templateId, static_cast<UINT>(IDD_SETTINGS));
    EXPECT_STREQ(script.GetDialogs()[0].caption, "Settings");
    EXPECT_EQ(script.GetDialogs()[0].result, IDOK);
}

TEST(Dialog, ValidationFailuresShowABoxAndKeepTheDialogOpen)
{
    struct Case {
        const char* name;
        const char* count;
        const char* box;
        int storedCount; // a range check fails after the exchange stored the value
    };
    // The first count does not fit an int and the last is empty, so neither converts and m_count
    // keeps its initial 3. 150 converts, is stored, and only then fails the range check.
    const Case cases[] = {
        {"ok", "99999999999", "Please enter an integer.", 3},
        {"ok", "150", "Please enter an integer between 1 and 99.", 150},
        {"ok", "", "Please enter an integer.", 3},
    };
    for (const Case& c : cases) {
        // A new script for each case, so the box count starts from zero.
        CModalScript script;
        bool stillOpen = false;
        // The first press fails validation and must leave the modal loop running, which
        // ContinueModal reports. Cancel then ends the dialog without another exchange, so the
        // members still show what the failed OK stored.
        script.NextDialog()
            .SetText(IDC_NAME, c.name)
            .SetText(IDC_COUNT, c.count)
            .Press(IDOK)
            .Do([&](CWnd& dlg) { stillOpen = dlg.ContinueModal() != FALSE; })
            .Press(IDCANCEL);
        CSettingsDlg dlg;
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << c.count;
        EXPECT_TRUE(stillOpen) << c.count;
        const auto boxes = script.GetBoxes();
        ASSERT_EQ(boxes.size(), 1u) << c.count;
        EXPECT_STREQ(boxes[0].text, c.box);
        // The exchange stops at the failing control: earlier members hold their new values.
        EXPECT_STREQ(dlg.m_name, c.name);
        EXPECT_EQ(dlg.m_count, c.storedCount);
    }
}

TEST(Dialog, DdvMaxCharsLimitsTyping)
{
    CModalScript script;
    script.NextDialog().SetText(IDC_NAME, "much too long").Press(IDOK);
    CSettingsDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The limit of 10 from DDV_MaxChars already applies when the text is entered: "much too l" is
    // exactly 10 characters with its two spaces. OK therefore finds nothing to complain about and
    // no box appears.
    EXPECT_STREQ(dlg.m_name, "much too l");
    EXPECT_TRUE(script.GetBoxes().empty());
}

TEST(Dialog, UnscriptedLoopsEndWithCancelAndStepsNestInOrder)
{
    CModalScript script;
    int innerResult = 0;
    script.NextDialog()
        .Do([&](CWnd& dlg) {
            // The cast holds because the first dialog to open is the CSettingsDlg named outer
            // below. Pressing Apply runs this callback within the click, so the inner DoModal
            // starts and ends before the outer dialog gets its IDOK.
            static_cast<CSettingsDlg&>(dlg).onApply = [&](CSettingsDlg&) {
                CSettingsDlg inner;
                innerResult = static_cast<int>(inner.DoModal());
            };
        })
        .Press(IDC_APPLY)
        .Press(IDOK);
    script.NextDialog().SetText(IDC_COUNT, "7").Press(IDOK); // the nested dialog
    CSettingsDlg outer;
    EXPECT_EQ(outer.DoModal(), IDOK);
    EXPECT_EQ(innerResult, IDOK);
    EXPECT_EQ(outer.applied, 1);

    // No steps are left for this one. The script cancels it instead of leaving the loop waiting
    // for a person.
    CSettingsDlg unscripted;
    EXPECT_EQ(unscripted.DoModal(), IDCANCEL);
    const auto dialogs = script.GetDialogs();
    ASSERT_EQ(dialogs.size(), 3u);
    EXPECT_TRUE(dialogs[0].scripted);
    EXPECT_TRUE(dialogs[1].scripted);
    EXPECT_FALSE(dialogs[2].scripted);
    EXPECT_EQ(script.GetPendingSteps(), 0);
}

TEST(Dialog, MessageBoxAnswersComeFromTheScript)
{
    CModalScript script;
    // Answers are used up in the order they were queued.
    script.Answer(IDNO);
    script.Answer(IDRETRY);
    EXPECT_EQ(AfxMessageBox("Save?", MB_YESNO), IDNO);
    EXPECT_EQ(AfxMessageBox("Again?", MB_RETRYCANCEL), IDRETRY);
    EXPECT_EQ(AfxMessageBox("Default", MB_YESNO | MB_DEFBUTTON2), IDNO) << "the default button once the queue is empty";
    EXPECT_EQ(script.GetBoxes().size(), 3u);
}

TEST(Dialog, MissingTemplateFailsDoModal)
{
    CModalScript script;
    CDialog dlg(4242);
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_TRUE(script.GetDialogs().empty());
}

// A dialog of a library with its own resource library: that library is the
// current one while the dialog runs and the one before is back afterwards,
// also when the dialog cannot be made; a library that could not be loaded
// (a null handle) leaves the current one in force.
TEST(Dialog, ItsResourceLibraryIsCurrentWhileItRuns)
{
    // Notes which resource library is current at the moment the dialog initialises. m_bInit tells
    // a dialog that never got that far from one that saw a null handle.
    class CProbeDlg : public CDialog {
    public:
        using CDialog::CDialog;
        HINSTANCE m_hSeen = nullptr;
        bool m_bInit = false;

    protected:
        BOOL OnInitDialog() override
        {
            m_bInit = true;
            m_hSeen = AfxGetResourceHandle();
            return CDialog::OnInitDialog();
        }
    };
    // Static so that the lambda given to SetResourceModule can read it without a capture.
    static HINSTANCE s_hModule = nullptr;
    // Kept to be put back at the end, as the cases replace the current handle for the whole
    // program.
    const HINSTANCE hTests = AfxGetResourceHandle();
    ASSERT_NE(hTests, nullptr);
    // In the first row the current handle is null and the library's is hTests, so the dialog sees
    // hTests and null is back afterwards. In the second the library's handle is null, so the
    // dialog sees the current hTests. The third never reaches OnInitDialog.
    const struct {
        const char* pszName;
        HINSTANCE hCurrent; // before DoModal
        HINSTANCE hModule;  // the library's handle
        UINT nTemplate;
        INT_PTR nResult;
    } cases[] = {
        {"library", nullptr, hTests, IDD_SETTINGS, IDCANCEL},
        {"library not loaded", hTests, nullptr, IDD_SETTINGS, IDCANCEL},
        {"template missing", nullptr, hTests, 4242, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        CModalScript script;
        s_hModule = c.hModule;
        AfxSetResourceHandle(c.hCurrent);
        CProbeDlg dlg(c.nTemplate);
        dlg.SetResourceModule([] { return s_hModule; });
        EXPECT_EQ(dlg.DoModal(), c.nResult);
        EXPECT_EQ(dlg.m_bInit, c.nResult != -1);
        if (dlg.m_bInit) {
            EXPECT_EQ(dlg.m_hSeen, c.hModule != nullptr ? c.hModule : c.hCurrent);
        }
        EXPECT_EQ(AfxGetResourceHandle(), c.hCurrent);
    }
    // The loop uses only EXPECT checks, which do not leave the test early, so the handle is
    // restored after a failed case too.
    AfxSetResourceHandle(hTests);
}

// Writes the Windows layout of a template into a zeroed block, as programs
// that build their dialogs in memory do.
class TemplateWriter {
public:
    // Keeps a reference, so the block must outlive the writer. Writing never enlarges the block;
    // the caller sizes it for the whole template.
    explicit TemplateWriter(std::vector<BYTE>& block) : m_block(block) {}
    // Low byte first, as Windows lays it out: 0x0082 becomes 82 00.
    void Word(WORD w)
    {
        m_block[m_at++] = static_cast<BYTE>(w);
        m_block[m_at++] = static_cast<BYTE>(w >> 8);
    }
    // Low word first, so 0x80C00080 is written as 80 00 C0 80.
    void DWord(DWORD d)
    {
        Word(static_cast<WORD>(d));
        Word(static_cast<WORD>(d >> 16));
    }
    // One 16-bit unit for each character and a zero unit at the end. Widening this way suits plain
    // ASCII text.
    void Text(const char* s)
    {
        for (; *s; ++s)
            Word(static_cast<WORD>(*s));
        Word(0);
    }
    // Moves on to the next multiple of 4 counted from the start of the block. The bytes skipped
    // stay zero because the block was zeroed.
    void Align()
    {
        while (m_at % 4)
            ++m_at;
    }

private:
    std::vector<BYTE>& m_block;
    std::size_t m_at = 0;
};

TEST(Dialog, InMemoryTemplateRunsModally)
{
    std::vector<BYTE> block(1024, 0);
    TemplateWriter w(block);
    w.DWord(0x80C00080); // WS_POPUP | WS_CAPTION | DS_MODALFRAME
    w.DWord(0);
    // Must equal the number of entries in the items array below, since the reader of the template
    // goes by this count.
    w.Word(2); // items
    for (short v : {10, 10, 187, 42})
        w.Word(static_cast<WORD>(v));
    w.Word(0); // no menu
    w.Word(0); // default class
    // The title ends the header here: the style has no DS_SETFONT, so no font size or name may
    // follow.
    w.Text("VUDA_TDT1");
    const struct {
        DWORD style;
        short x, y, cx, cy;
        WORD id;
        WORD atom;
        const char* text;
    } items[] = {
        {WS_CHILD | WS_VISIBLE | SS_LEFT, 5, 5, 170, 10, 0xFFFF, 0x0082, "Working..."},
        {WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 65, 22, 50, 14, IDCANCEL, 0x0080, "Cancel"},
    };
    for (const auto& item : items) {
        // Each item starts on a 4-byte boundary. The header takes 42 bytes with its title, so the
        // first item starts at 44; that one ends at 90 and the second starts at 92.
        w.Align();
        w.DWord(item.style);
        w.DWord(0);
        for (short v : {item.x, item.y, item.cx, item.cy})
            w.Word(static_cast<WORD>(v));
        w.Word(item.id);
        // Says that the class follows as an atom in the next word and not as a string.
        w.Word(0xFFFF);
        w.Word(item.atom);
        w.Text(item.text);
        // No creation data follows the item.
        w.Word(0);
    }
    CModalScript script;
    CString message;
    CString button;
    script.NextDialog()
        .Do([&](CWnd& dlg) {
            // The label has no id of its own to look it up by, so it is reached as the first
            // child, being the first item of the template.
            CWnd* label = dlg.GetWindow(GW_CHILD);
            ASSERT_NE(label, nullptr);
            label->GetWindowText(message);
            dlg.GetDlgItemText(IDCANCEL, button);
        })
        .Press(IDCANCEL);
    CDialog dlg;
    ASSERT_TRUE(dlg.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(block.data())));
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_STREQ(message, "Working...");
    EXPECT_STREQ(button, "Cancel");
    ASSERT_EQ(script.GetDialogs().size(), 1u);
    EXPECT_STREQ(script.GetDialogs()[0].caption, "VUDA_TDT1");

    CDialog modeless;
    ASSERT_TRUE(modeless.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(block.data())));
    CString caption;
    modeless.GetWindowText(caption);
    EXPECT_STREQ(caption, "VUDA_TDT1");
    CRect client;
    modeless.GetClientRect(&client);
    // The template's width and height in dialog units. Mapped to pixels they must give the client
    // area, without the caption.
    CRect mapped(0, 0, 187, 42);
    modeless.MapDialogRect(&mapped);
    EXPECT_EQ(client.Width(), mapped.Width());
    modeless.DestroyWindow();
}

TEST(Dialog, ModelessDialogAndDialogUnitsFollowTheFont)
{
    CSettingsDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_SETTINGS));
    CRect client;
    dlg.GetClientRect(&client);
    CRect mapped(0, 0, 260, 200);
    dlg.MapDialogRect(&mapped);
    EXPECT_EQ(client.Width(), mapped.Width());
    EXPECT_EQ(client.Height(), mapped.Height());
    // A larger font gives a larger layout.
    const LONG units = GetDialogBaseUnits();
    EXPECT_GT(LOWORD(units), 3);
    EXPECT_GT(HIWORD(units), 8);
    // Every control of the template lies inside the client area.
    for (int id : {IDC_NAME, IDC_COUNT, IDC_ENABLED, IDC_KIND, IDC_ITEMS, IDC_LIST, IDOK, IDCANCEL}) {
        CWnd* item = dlg.GetDlgItem(id);
        ASSERT_NE(item, nullptr) << id;
        CRect r;
        item->GetWindowRect(&r);
        // GetWindowRect answers in screen coordinates, which cannot be compared with the client
        // rectangle until converted.
        dlg.ScreenToClient(&r);
        EXPECT_TRUE(client.PtInRect(r.TopLeft())) << id;
        EXPECT_LE(r.right, client.right) << id;
        EXPECT_LE(r.bottom, client.bottom) << id;
    }
    EXPECT_TRUE(dlg.DestroyWindow());
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

// A dialog without a sizing frame takes each size the program gives it, larger
// or smaller than its template's, and stays one a person cannot drag to
// another size.
TEST(Dialog, WithoutASizingFrameTakesTheSizeTheProgramGivesIt)
{
    CSettingsDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_SETTINGS));
    QWidget* w = dlg.GetWidget();
    // Equal minimum and maximum sizes are how Qt keeps a person from resizing a window.
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    CRect client;
    dlg.GetClientRect(&client);
    // All sizes are taken from the first client size, not from the step before. With a client of
    // 400 by 300 the steps ask for 560 by 390, 440 by 600, 200 by 100 and 380 by 290.
    const struct {
        bool moveWindow; // MoveWindow, else SetWindowPos
        int cx, cy;
    } steps[] = {
        {false, client.Width() + 160, client.Height() + 90},
        {true, client.Width() + 40, client.Height() + 300},
        {false, client.Width() / 2, client.Height() / 3},
        {true, client.Width() - 20, client.Height() - 10},
    };
    for (const auto& step : steps) {
        if (step.moveWindow)
            dlg.MoveWindow(30, 40, step.cx, step.cy);
        else
            dlg.SetWindowPos(nullptr, 0, 0, step.cx, step.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        CRect now;
        dlg.GetClientRect(&now);
        // The size asked for is compared with the client area: the frame and caption are not
        // counted in it here.
        EXPECT_EQ(now.Width(), step.cx) << (step.moveWindow ? "MoveWindow" : "SetWindowPos");
        EXPECT_EQ(now.Height(), step.cy) << (step.moveWindow ? "MoveWindow" : "SetWindowPos");
        // The fixed size has to move along with each change, or the old limits would hold the
        // window back.
        EXPECT_EQ(w->minimumSize(), w->maximumSize()) << "a person could drag it to another size";
    }
    EXPECT_TRUE(dlg.DestroyWindow());
}

// A label's access key ("&Name:") is drawn underlined, and Alt with the key
// moves the focus to the control after the label in tab order.
TEST(Dialog, LabelAccessKeyIsUnderlinedAndFocusesTheNextControl)
{
    CSettingsDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_SETTINGS));
    QWidget* w = dlg.GetWidget();
    w->show();
    w->activateWindow();
    // Focus and shortcuts need an active window, and activation arrives through the event loop, so
    // the test pumps events until it has happened.
    ASSERT_TRUE(PumpUntil([w] { return QApplication::activeWindow() == w; }));
    auto* label = qobject_cast<QLabel*>(dlg.GetDlgItem(IDC_LABEL)->GetWidget());
    ASSERT_NE(label, nullptr);
    QWidget* name = dlg.GetDlgItem(IDC_NAME)->GetWidget();

    // Drawn with and without the key's mark, the label differs only by a
    // line under the key's letter.
    const QImage marked = label->grab().toImage();
    const QString text = label->text();
    label->setText("Name:");
    const QImage plain = label->grab().toImage();
    // Puts the marked text back, since the Alt+N part below depends on its key.
    label->setText(text);
    const QFontMetrics fm(label->font());
    // The strip from the baseline down, one letter wide. With an ascent of 11 and a descent of 3
    // it starts 11 pixels below the top and is 5 high.
    const QRect letter(label->contentsRect().left(), label->contentsRect().top() + fm.ascent(),
                       fm.horizontalAdvance(QChar('N')) + 1, fm.descent() + 2);
    int under = 0;
    int elsewhere = 0;
    for (int y = 0; y < marked.height(); ++y) {
        for (int x = 0; x < marked.width(); ++x) {
            if (marked.pixel(x, y) != plain.pixel(x, y))
                (letter.contains(x, y) ? under : elsewhere)++;
        }
    }
    EXPECT_GT(under, 2) << "the access key is not underlined";
    // A difference outside the strip would mean that the letters themselves moved or that the "&"
    // was drawn.
    EXPECT_EQ(elsewhere, 0);

    // Takes the focus away from the name first; otherwise the check after Alt+N could pass without
    // the key doing anything.
    dlg.GetDlgItem(IDC_COUNT)->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return QApplication::focusWidget() != name; }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(PumpUntil([&] { return QApplication::focusWidget() == name; })) << "Alt+N did not reach the name";
    // A text set later keeps its key.
    dlg.SetDlgItemText(IDC_LABEL, "&Title:");
    EXPECT_EQ(label->text(), "&Title:");
    EXPECT_TRUE(dlg.DestroyWindow());
}

} // namespace

namespace {

// The real message box: the buttons of each type and the answer of the one clicked.
TEST(QtMessageBox, ButtonsMapToAnswers)
{
    struct Case {
        UINT type;
        QMessageBox::StandardButton click;
        int answer;
    };
    const Case cases[] = {
        {MB_OK, QMessageBox::Ok, IDOK},
        {MB_OKCANCEL, QMessageBox::Cancel, IDCANCEL},
        {MB_YESNOCANCEL | MB_ICONQUESTION, QMessageBox::No, IDNO},
        {MB_YESNO, QMessageBox::Yes, IDYES},
        {MB_RETRYCANCEL, QMessageBox::Retry, IDRETRY},
        {MB_ABORTRETRYIGNORE, QMessageBox::Ignore, IDIGNORE},
    };
    for (const Case& c : cases) {
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        // Queued before the box opens and fired by the box's own event loop, because the handler
        // below does not return until a button is clicked. The captured locals are still alive
        // then for the same reason.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            // Read before the click, which closes the box.
            defaultButton = box->standardButton(box->defaultButton());
            box->button(c.click)->click();
        });
        const MessageBoxRequest request{nullptr, "Text", "Caption", c.type, 0};
        EXPECT_EQ(AfxQtMessageBoxHandler(request), c.answer) << c.type;
        // Types that name no default button must still have one.
        EXPECT_NE(defaultButton, QMessageBox::NoButton) << c.type;
    }
    // MB_DEFBUTTON2 makes the second button the default.
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        defaultButton = box->standardButton(box->defaultButton());
        // Clicks whichever button is the default, so the IDNO answer itself depends on
        // MB_DEFBUTTON2 having picked No.
        box->defaultButton()->click();
    });
    EXPECT_EQ(AfxQtMessageBoxHandler({nullptr, "t", "c", MB_YESNO | MB_DEFBUTTON2, 0}), IDNO);
    EXPECT_EQ(defaultButton, QMessageBox::No);
}

} // namespace
