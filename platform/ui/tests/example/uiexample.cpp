// Example program of the window layer: an application object whose
// InitInstance opens the settings dialog of the test resource library.
//
//   uiexample                    shows the dialog until the user closes it
//   uiexample --grab out.png     draws the dialog into out.png, writes the
//                                controls' rectangles to out.png.txt
//                                ("id left top right bottom" per line), ends
#include "../uitestids.h"

#include <afx/afxres.h>
#include <afx/ccombobox.h>
#include <afx/cdialog.h>
#include <afx/clistbox.h>
#include <afx/clistctrl.h>
#include <afx/cprogressctrl.h>
#include <afx/ctabctrl.h>
#include <afx/ctreectrl.h>
#include <afx/cwinapp.h>

#include <QPixmap>
#include <QWidget>

#include <cstdio>
#include <cstring>

namespace {

// Posted by OnInitDialog to its own dialog and routed to OnGrab by the message map below.
constexpr UINT WM_GRAB = WM_USER + 1;

// Fills the template's controls with sample content. Given a grab file it also ends itself, and
// the code passed to EndDialog (IDOK or IDABORT) reaches InitInstance as DoModal's result.
class CSettingsDlg : public CDialog {
public:
    // The pointer is kept, not the text, so the string must outlive the dialog; here it comes from
    // argv or is null.
    explicit CSettingsDlg(const char* grabFile) : CDialog(IDD_SETTINGS), m_grabFile(grabFile) {}

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        SetDlgItemText(IDC_NAME, "Ada");
        SetDlgItemInt(IDC_COUNT, 3);
        CheckDlgButton(IDC_ENABLED, BST_CHECKED);
        // Checks the third id and clears the rest of the range from the first id to the second, so
        // exactly one mode is on.
        CheckRadioButton(IDC_MODE_A, IDC_MODE_B, IDC_MODE_A);
        auto* kind = static_cast<CComboBox*>(GetDlgItem(IDC_KIND));
        kind->AddString("Plain");
        kind->AddString("Fancy");
        kind->SetCurSel(0);
        auto* items = static_cast<CListBox*>(GetDlgItem(IDC_ITEMS));
        for (const char* s : {"alpha", "beta", "gamma"})
            items->AddString(s);
        auto* list = static_cast<CListCtrl*>(GetDlgItem(IDC_LIST));
        list->InsertColumn(0, "Name", LVCFMT_LEFT, 90);
        list->InsertColumn(1, "Size", LVCFMT_RIGHT, 60);
        list->InsertItem(0, "first");
        // InsertItem fills column 0, so the Size text goes in separately as subitem 1, once the
        // row exists.
        list->SetItemText(0, 1, "12");
        auto* tree = static_cast<CTreeCtrl*>(GetDlgItem(IDC_TREE));
        const HTREEITEM root = tree->InsertItem("Root");
        tree->InsertItem("Leaf", root);
        // Comes after the leaf is inserted, because an item without children has nothing to
        // expand.
        tree->Expand(root, TVE_EXPAND);
        auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(IDC_TABS));
        tabs->InsertItem(0, "General");
        tabs->InsertItem(1, "More");
        static_cast<CProgressCtrl*>(GetDlgItem(IDC_PROGRESS))->SetPos(40);
        // A posted message waits in the queue, so OnGrab runs from the modal loop and not inside
        // this handler. A null file posts nothing and leaves the closing to the user.
        if (m_grabFile)
            PostMessage(WM_GRAB); // after the dialog is shown and laid out
        return TRUE;
    }

    afx_msg LRESULT OnGrab(WPARAM, LPARAM)
    {
        QWidget* dialog = GetWidget();
        // IDABORT makes InitInstance report 1, and the early return leaves the listing unwritten.
        if (!dialog->grab().save(QString::fromUtf8(m_grabFile), "PNG")) {
            EndDialog(IDABORT);
            return 0;
        }
        const std::string listing = std::string(m_grabFile) + ".txt";
        if (FILE* out = std::fopen(listing.c_str(), "w")) {
            // Direct children are the controls themselves; widgets nested inside a control get no
            // line. Their geometry is relative to the dialog, as are the picture's pixels.
            for (QWidget* child : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                CWnd* wnd = CWnd::FromWidget(child);
                const QRect r = child->geometry();
                // Right and bottom are exclusive: left 10 and width 50 give 60, while
                // QRect::right() would give 59.
                std::fprintf(out, "%d %d %d %d %d\n", wnd->GetDlgCtrlID(), r.left(), r.top(), r.left() + r.width(),
                             r.top() + r.height());
            }
            std::fclose(out);
        }
        EndDialog(IDOK);
        return 0;
    }
    DECLARE_MESSAGE_MAP()

private:
    const char* m_grabFile;
};

BEGIN_MESSAGE_MAP(CSettingsDlg, CDialog)
    ON_MESSAGE(WM_GRAB, OnGrab)
END_MESSAGE_MAP()

class CExampleApp : public CWinApp {
public:
    CExampleApp() : CWinApp("uiexample") {}
    const char* grabFile = nullptr;
    int result = 0;

    // Both paths return FALSE, so the dialog's modal loop is the one that runs; the outcome
    // travels through the result field to ExitInstance.
    BOOL InitInstance() override
    {
        HINSTANCE res = AfxLoadResourceLibrary("ENU_USA/PlatformUiTestRes.dll");
        if (!res) {
            AfxMessageBox("The resource library PlatformUiTestRes is missing.", MB_ICONSTOP);
            result = 2;
            return FALSE;
        }
        // Must precede DoModal, which looks up the dialog template through this handle.
        AfxSetResourceHandle(res);
        CSettingsDlg dlg(grabFile);
        result = dlg.DoModal() == IDOK ? 0 : 1;
        // Cleared before the library is freed, so the handle does not outlast it.
        AfxSetResourceHandle(nullptr);
        AfxFreeResourceLibrary(res);
        return FALSE; // no main window: the program ends here
    }
    int ExitInstance() override { return result; }
};

// Must exist before main runs: main stores the grab file in it, and AfxWinMain works on the one
// application object.
CExampleApp theApp;

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs("Usage: uiexample [--grab out.png]\n"
                   "Shows the settings dialog of the window layer's test resource library until it is closed;\n"
                   "with --grab, draws it into out.png, writes the controls' rectangles to out.png.txt\n"
                   "(\"id left top right bottom\" a line) and ends.\n",
                   stdout);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--grab") == 0)
        theApp.grabFile = argv[2];
    return AfxWinMain(argc, argv);
}
