// Test hook for modal loops: while a CModalScript lives, every modal loop
// (CDialog::DoModal, property sheets, anything that calls RunModalLoop) runs
// the next queued step instead of waiting for a person, and every message box
// is answered from the queue of box answers (as CMessageBoxScript does). A
// step fills controls and presses buttons through the real controls, so the
// dialog's own handlers, DDX and DDV run; a dialog still open after its step
// ends with IDCANCEL. A modal loop without a queued step ends at once with
// IDCANCEL and is recorded as unscripted. Nothing needs a display.
#pragma once

#include <afx/cstring.h>
#include <afx/msgbox.h>
#include <platformui/platformui_export.h>

#include <functional>
#include <memory>
#include <vector>

class CWnd;
class CMenu;

class PLATFORMUI_EXPORT CModalScript {
public:
    CModalScript();
    ~CModalScript();
    CModalScript(const CModalScript&) = delete;
    CModalScript& operator=(const CModalScript&) = delete;

    // What one modal dialog does, in order.
    class PLATFORMUI_EXPORT Step {
    public:
        Step& SetText(int nID, const char* text); // types into an edit or combo box
        Step& Check(int nID, int nCheck = 1);     // sets a check box or radio button (with BN_CLICKED)
        Step& Select(int nID, int nIndex);        // selects a combo/list box item (with its notification)
        Step& SelectString(int nID, const char* text);
        Step& Press(int nID);                        // clicks a button (IDOK, IDCANCEL or any)
        Step& Do(std::function<void(CWnd&)> action); // anything else, given the dialog
        Step& End(int nResult);                      // EndModalLoop(nResult) directly
        // Runs the actions on a dialog (the script does this).
        void Run(CWnd& dialog) const;

    private:
        std::vector<std::function<void(CWnd&)>> m_actions;
    };

    // Queues the step for the next modal loop.
    Step& NextDialog();
    // Queues the answer for the next message box.
    void Answer(int nResult);
    // Queues the command the next pop-up menu (TrackPopupMenu) chooses; 0 dismisses it.
    void ChooseMenuItem(UINT nID);
    // Queues the file the next file question (open or save as) answers; "" cancels it.
    // A file dialog also takes the filter chosen (1-based; 0 keeps the dialog's).
    void ChooseFile(const char* path, int nFilterIndex = 0);
    // Queues several files for the next multi-select open question.
    void ChooseFiles(const std::vector<CString>& paths, int nFilterIndex = 0);

    struct Record {
        CString className; // the run-time class of the window
        CString caption;
        UINT templateId; // the dialog template, 0 for other windows
        int result;      // what the loop returned
        bool scripted;   // false: no step was queued
    };
    std::vector<Record> GetDialogs() const;
    std::vector<MessageBoxRequest> GetBoxes() const;
    // A file question a CFileDialog asked (each showing of the dialog).
    struct FileQuestion {
        bool open;                    // open, else save as
        CString title;                // the dialog's title
        CString initialPath;          // the file name (or folder) it started with
        std::vector<CString> filters; // the Qt name filters shown
        int filterIndex;              // the 1-based filter selected at the start
        bool answered;                // false: nothing was queued, the dialog cancelled
        CString folder;               // the folder it starts in
    };
    std::vector<FileQuestion> GetFileQuestions() const;
    int GetPendingSteps() const;
    int GetPendingAnswers() const;
    // The pop-up menus shown, as the texts of their items.
    std::vector<std::vector<CString>> GetMenus() const;

    // The layer calls these around each modal loop.
    static void OnModalLoopStart(CWnd* pWnd);
    static void OnModalLoopEnd(CWnd* pWnd, int nResult);
    static bool IsActive();
    // The command a pop-up menu chooses under the script.
    static UINT OnPopupMenu(CMenu* pMenu);
    // Under a script: the queued file (FALSE when cancelled or none is queued).
    static BOOL OnFileQuestion(CString& path);
    // The same for a file dialog: records the question and gives the queued
    // files and filter index (0 when none was given).
    static BOOL OnFileQuestion(const FileQuestion& question, std::vector<CString>& files, int& nFilterIndex);

    struct State;

private:
    std::shared_ptr<State> m_state;
};
