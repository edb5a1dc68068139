/*
 * Answers modal dialogs, message boxes, popup menus and file questions from queues filled
 * beforehand, and keeps records of what was asked. The static hooks reach the script through one
 * global pointer to the newest live instance; scripts nest as a linked stack, so a hook can run
 * inside a loop that an older script started. A dialog step is a list of deferred actions: it is
 * built up front, taken off the queue when a modal loop starts and run later from that loop's own
 * event processing. Nothing here locks, so scripts and hooks belong on one thread.
 */
#include <afx/cmodalscript.h>

#include <afx/cdialog.h>
#include <afx/cmenu.h>
#include <afx/msgboxscript.h>

#include "cwnd_p.h"
#include "wndhandle_p.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabBar>
#include <QTreeWidget>

#include <deque>

// The deques are consumed from the front as questions arrive, while the fileQuestions, menus and
// dialogs vectors only grow. That growth rule is what keeps the indexes stored in running valid.
struct CModalScript::State {
    // Held by pointer, so the reference NextDialog hands out stays good while more steps are
    // queued and ownership can pass to the loop that runs the step.
    std::deque<std::unique_ptr<Step>> steps;
    std::deque<UINT> menuChoices;
    struct FileAnswer {
        std::vector<CString> paths; // empty: cancel
        int filterIndex;
    };
    std::deque<FileAnswer> files;
    std::vector<FileQuestion> fileQuestions;
    std::vector<std::vector<CString>> menus;
    std::vector<Record> dialogs;
    CMessageBoxScript boxes;
    State* previous = nullptr;
    // Records of loops still running, by window, so the end can fill in the result.
    std::vector<std::pair<CWnd*, std::size_t>> running;
};

namespace {

CModalScript::State*& Active()
{
    static CModalScript::State* active = nullptr;
    return active;
}

// Null when the dialog has no such control. The qobject_casts in the steps pass null through, so
// most actions on a missing id simply do nothing.
QWidget* Item(CWnd& dialog, int nID)
{
    CWnd* item = dialog.GetDlgItem(nID);
    return item ? item->GetWidget() : nullptr;
}

} // namespace

CModalScript::CModalScript() : m_state(std::make_shared<State>())
{
    m_state->previous = Active();
    Active() = m_state.get();
}

CModalScript::~CModalScript()
{
    // Puts back the predecessor without checking that this script is the active one, so nested
    // scripts must be destroyed in reverse order of construction.
    Active() = m_state->previous;
}

// The caller fills the step through the returned reference. It must be done before a dialog takes
// the step, which is destroyed after its run.
CModalScript::Step& CModalScript::NextDialog()
{
    m_state->steps.push_back(std::make_unique<Step>());
    return *m_state->steps.back();
}

void CModalScript::Answer(int nResult)
{
    m_state->boxes.Answer(nResult);
}

void CModalScript::ChooseMenuItem(UINT nID)
{
    m_state->menuChoices.push_back(nID);
}

void CModalScript::ChooseFile(const char* path, int nFilterIndex)
{
    State::FileAnswer answer{{}, nFilterIndex};
    // A null or empty path leaves the list empty, which the hooks below read as cancel.
    if (path && *path)
        answer.paths.emplace_back(path);
    m_state->files.push_back(std::move(answer));
}

void CModalScript::ChooseFiles(const std::vector<CString>& paths, int nFilterIndex)
{
    m_state->files.push_back(State::FileAnswer{paths, nFilterIndex});
}

// Single-path form: it uses up one queued answer, even a cancel, and takes only its first path.
// This form adds nothing to GetFileQuestions.
BOOL CModalScript::OnFileQuestion(CString& path)
{
    State* state = Active();
    path.Empty();
    if (!state || state->files.empty())
        return FALSE;
    const State::FileAnswer answer = std::move(state->files.front());
    state->files.pop_front();
    if (answer.paths.empty())
        return FALSE;
    path = answer.paths.front();
    return !path.IsEmpty();
}

BOOL CModalScript::OnFileQuestion(const FileQuestion& question, std::vector<CString>& files, int& nFilterIndex)
{
    State* state = Active();
    files.clear();
    nFilterIndex = 0;
    if (!state)
        return FALSE;
    state->fileQuestions.push_back(question);
    // Answered means that an answer was queued, not that a file was chosen: a queued cancel is
    // recorded as answered although the call returns FALSE.
    state->fileQuestions.back().answered = !state->files.empty();
    if (state->files.empty())
        return FALSE;
    State::FileAnswer answer = std::move(state->files.front());
    state->files.pop_front();
    files = std::move(answer.paths);
    nFilterIndex = answer.filterIndex;
    return !files.empty();
}

std::vector<CModalScript::FileQuestion> CModalScript::GetFileQuestions() const
{
    return m_state->fileQuestions;
}

std::vector<std::vector<CString>> CModalScript::GetMenus() const
{
    return m_state->menus;
}

// Records the item texts, then takes one queued choice. The choice is used up even if its item is
// absent or disabled; the result is then 0, the same as for no choice.
UINT CModalScript::OnPopupMenu(CMenu* pMenu)
{
    State* state = Active();
    if (!state)
        return 0;
    std::vector<CString> texts;
    for (int i = 0; pMenu && i < pMenu->GetMenuItemCount(); ++i) {
        CString text;
        pMenu->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        texts.push_back(text);
    }
    state->menus.push_back(std::move(texts));
    if (state->menuChoices.empty())
        return 0;
    const UINT id = state->menuChoices.front();
    state->menuChoices.pop_front();
    // Only an enabled item of the menu can be chosen.
    QAction* action = pMenu ? pMenu->FindAction(id, MF_BYCOMMAND) : nullptr;
    return action && action->isEnabled() ? id : 0;
}

std::vector<CModalScript::Record> CModalScript::GetDialogs() const
{
    return m_state->dialogs;
}

std::vector<MessageBoxRequest> CModalScript::GetBoxes() const
{
    return m_state->boxes.GetBoxes();
}

int CModalScript::GetPendingSteps() const
{
    return static_cast<int>(m_state->steps.size());
}

int CModalScript::GetPendingAnswers() const
{
    return m_state->boxes.GetPendingAnswers();
}

bool CModalScript::IsActive()
{
    return Active() != nullptr;
}

// Records the dialog, binds the next step to it and queues the run. A loop without a step gets the
// queued call too, so that it is closed instead of waiting for a user.
void CModalScript::OnModalLoopStart(CWnd* pWnd)
{
    State* state = Active();
    if (!state || !pWnd)
        return;
    Record record;
    record.className = pWnd->GetRuntimeClass()->m_lpszClassName;
    pWnd->GetWindowText(record.caption);
    record.templateId = pWnd->IsKindOf(RUNTIME_CLASS(CDialog)) ? static_cast<CDialog*>(pWnd)->m_nIDTemplate : 0;
    // Stands until OnModalLoopEnd fills in the real result, so -1 in GetDialogs marks a loop still
    // running.
    record.result = -1;
    record.scripted = !state->steps.empty();
    state->dialogs.push_back(record);
    // An index and not a pointer, because a nested dialog can make the dialogs vector reallocate.
    state->running.emplace_back(pWnd, state->dialogs.size() - 1);
    std::shared_ptr<Step> step;
    if (!state->steps.empty()) {
        // The queued call shares the step, which therefore outlives a script destroyed before the
        // call runs.
        step = std::move(state->steps.front());
        state->steps.pop_front();
    }
    // The step runs from the loop, after what the dialog queued while initialising.
    const HWND h = pWnd->m_hWnd;
    QMetaObject::invokeMethod(
        pWnd->GetWidget(),
        [h, step] {
            // The handle is looked up again, here and after the step, because the window may be
            // gone by then.
            CWnd* wnd = CWnd::FromHandlePermanent(h);
            if (!wnd)
                return;
            if (step)
                step->Run(*wnd);
            // Catches a missing step and a step that left the dialog open: a loop still modal at
            // this point ends with IDCANCEL.
            if ((wnd = CWnd::FromHandlePermanent(h)) && wnd->ContinueModal())
                wnd->EndModalLoop(IDCANCEL);
        },
        Qt::QueuedConnection);
}

// Searches outward from the newest script. If a loop starts under script A and script B is created
// inside it, the loop may end while B is active, yet its record is in A.
void CModalScript::OnModalLoopEnd(CWnd* pWnd, int nResult)
{
    for (State* state = Active(); state; state = state->previous) {
        for (auto it = state->running.begin(); it != state->running.end(); ++it) {
            if (it->first == pWnd) {
                state->dialogs[it->second].result = nResult;
                state->running.erase(it);
                return;
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Step

CModalScript::Step& CModalScript::Step::SetText(int nID, const char* text)
{
    // Copied now, since the action runs later, when the caller's buffer may no longer exist.
    const QString value = QString::fromUtf8(text ? text : "");
    m_actions.push_back([nID, value](CWnd& dialog) {
        QWidget* w = Item(dialog, nID);
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // Replacing the selection with insert goes through the edit's validator, which setText
            // would bypass; a digits-only edit thus refuses letters here as well.
            edit->selectAll();
            edit->insert(value);
        } else if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit()) {
            combo->lineEdit()->selectAll();
            combo->lineEdit()->insert(value);
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
            plain->setPlainText(value);
        } else if (CWnd* item = dialog.GetDlgItem(nID)) {
            item->SetWindowText(value.toUtf8().constData());
        }
    });
    return *this;
}

CModalScript::Step& CModalScript::Step::Check(int nID, int nCheck)
{
    m_actions.push_back([nID, nCheck](CWnd& dialog) {
        auto* button = qobject_cast<QAbstractButton*>(Item(dialog, nID));
        // Clicks only when the state differs, so the button's usual notices go out and a box
        // already in the wanted state stays silent. Values other than BST_CHECKED count as
        // unchecked.
        if (button && button->isChecked() != (nCheck == BST_CHECKED))
            button->click();
    });
    return *this;
}

CModalScript::Step& CModalScript::Step::Select(int nID, int nIndex)
{
    m_actions.push_back([nID, nIndex](CWnd& dialog) {
        QWidget* w = Item(dialog, nID);
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            combo->setCurrentIndex(nIndex);
            // The combo boxes made by the control factory report only the activated signal, which
            // setCurrentIndex does not emit, so the notice is sent by hand.
            afxui::NotifyCommand(combo, CBN_SELCHANGE);
        } else if (auto* list = qobject_cast<QListWidget*>(w)) {
            list->setCurrentRow(nIndex, QItemSelectionModel::ClearAndSelect);
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            tabs->setCurrentIndex(nIndex);
        } else if (auto* tree = qobject_cast<QTreeWidget*>(w); tree && nIndex < tree->topLevelItemCount()) {
            tree->setCurrentItem(tree->topLevelItem(nIndex));
        }
    });
    return *this;
}

CModalScript::Step& CModalScript::Step::SelectString(int nID, const char* text)
{
    const QString value = QString::fromUtf8(text ? text : "");
    m_actions.push_back([nID, value](CWnd& dialog) {
        QWidget* w = Item(dialog, nID);
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // MatchFixedString compares the whole text and ignores case. Without a match the
            // selection stays as it was and no notice goes out.
            const int i = combo->findText(value, Qt::MatchFixedString);
            if (i >= 0) {
                combo->setCurrentIndex(i);
                afxui::NotifyCommand(combo, CBN_SELCHANGE);
            }
        } else if (auto* list = qobject_cast<QListWidget*>(w)) {
            const auto found = list->findItems(value, Qt::MatchFixedString);
            if (!found.isEmpty())
                list->setCurrentItem(found.front(), QItemSelectionModel::ClearAndSelect);
        }
    });
    return *this;
}

CModalScript::Step& CModalScript::Step::Press(int nID)
{
    m_actions.push_back([nID](CWnd& dialog) {
        if (auto* button = qobject_cast<QAbstractButton*>(Item(dialog, nID))) {
            // A disabled button ignores click, and the return keeps the IDOK/IDCANCEL fallback
            // from getting round that.
            button->click();
            return;
        }
        // IDOK/IDCANCEL work without a button, as the keyboard does.
        if (nID == IDOK || nID == IDCANCEL)
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0);
    });
    return *this;
}

CModalScript::Step& CModalScript::Step::Do(std::function<void(CWnd&)> action)
{
    m_actions.push_back(std::move(action));
    return *this;
}

CModalScript::Step& CModalScript::Step::End(int nResult)
{
    m_actions.push_back([nResult](CWnd& dialog) { dialog.EndModalLoop(nResult); });
    return *this;
}

// Looks the window up before each action, because the previous one may have ended the loop or
// destroyed the window; the remaining actions are then dropped.
void CModalScript::Step::Run(CWnd& dialog) const
{
    const HWND h = dialog.m_hWnd;
    for (const auto& action : m_actions) {
        CWnd* wnd = CWnd::FromHandlePermanent(h);
        if (!wnd || !wnd->ContinueModal())
            return;
        action(*wnd);
    }
}
