// The OLE data source and data object over QMimeData; DoDragDrop on QDrag.
#include "clipformat_p.h"
#include "oledrag_p.h"

#include <afx/cdragscript.h>
#include <afx/cwnd.h>
#include <afx/winmsg.h>
#include <win/globalmem.h>

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QTimer>
#include <QDrag>
#include <QMimeData>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace {

// The data source on the clipboard and the data it put there.
struct ClipboardOwner {
    std::unique_ptr<COleDataSource> source;
    // Only compared against the clipboard's current data, never deleted here: QClipboard takes
    // ownership of what setMimeData is given.
    const QMimeData* data = nullptr;
};

ClipboardOwner& Owner()
{
    static ClipboardOwner owner;
    return owner;
}

} // namespace

namespace afxui {

// Packs Qt's separate button and modifier sets into one MK_ mask; the left button with Ctrl held
// gives MK_LBUTTON | MK_CONTROL. ButtonsOf and ModifiersOf each take their own half back out, and
// bits they do not test are dropped.
DWORD KeyStateOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    DWORD state = 0;
    if (buttons & Qt::LeftButton)
        state |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        state |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        state |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        state |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        state |= MK_CONTROL;
    if (modifiers & Qt::AltModifier)
        state |= MK_ALT;
    return state;
}

Qt::MouseButtons ButtonsOf(DWORD keyState)
{
    Qt::MouseButtons buttons;
    if (keyState & MK_LBUTTON)
        buttons |= Qt::LeftButton;
    if (keyState & MK_RBUTTON)
        buttons |= Qt::RightButton;
    if (keyState & MK_MBUTTON)
        buttons |= Qt::MiddleButton;
    return buttons;
}

Qt::KeyboardModifiers ModifiersOf(DWORD keyState)
{
    Qt::KeyboardModifiers modifiers;
    if (keyState & MK_SHIFT)
        modifiers |= Qt::ShiftModifier;
    if (keyState & MK_CONTROL)
        modifiers |= Qt::ControlModifier;
    if (keyState & MK_ALT)
        modifiers |= Qt::AltModifier;
    return modifiers;
}

} // namespace afxui

COleDataObject::COleDataObject() = default;
COleDataObject::~COleDataObject() = default;

BOOL COleDataObject::AttachClipboard()
{
    // Comes before the application check, so an earlier attachment is gone even when FALSE is
    // returned.
    Release();
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return FALSE;
    // The object owns this data until Release or the next attach, and m_pData is merely a view of
    // it. Without a QGuiApplication there is no clipboard to ask, hence the check above.
    m_pOwned.reset(afxui::CopyMimeData(QGuiApplication::clipboard()->mimeData()));
    m_pData = m_pOwned.get();
    return TRUE;
}

void COleDataObject::Release()
{
    // Cleared together with the owned data, since m_pData may point into it.
    m_pData = nullptr;
    m_pOwned.reset();
}

// Borrows pData without owning it: the caller keeps it alive while this object is in use, as the
// drop filter does for the length of one event.
void COleDataObject::AttachMimeData(const QMimeData* pData)
{
    Release();
    m_pData = pData;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT cfFormat) const
{
    return afxui::MimeHasFormat(m_pData, cfFormat) ? TRUE : FALSE;
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT cfFormat) const
{
    if (!IsDataAvailable(cfFormat))
        return nullptr;
    return afxui::GlobalFromBytes(afxui::MimeBytes(m_pData, cfFormat));
}

COleDataSource::COleDataSource() = default;

COleDataSource::~COleDataSource()
{
    Empty();
}

// Takes over hGlobal: from here on the source frees it, either when another handle replaces it or
// in Empty. There is one handle per format.
void COleDataSource::CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal)
{
    auto it = m_data.find(cfFormat);
    if (it != m_data.end()) {
        // Caching the same handle twice must not free it, as the entry would then hold a dead
        // handle.
        if (it->second != hGlobal)
            GlobalFree(it->second);
        it->second = hGlobal;
        return;
    }
    m_data.emplace(cfFormat, hGlobal);
}

void COleDataSource::Empty()
{
    for (auto& entry : m_data)
        GlobalFree(entry.second);
    m_data.clear();
}

// Builds a new QMimeData from the cached handles, which stay with the source. The caller owns the
// result: DoDragDrop hands it to the drag, SetClipboard to the clipboard.
QMimeData* COleDataSource::MakeMimeData() const
{
    auto* data = new QMimeData;
    for (const auto& entry : m_data)
        afxui::MimeSetBytes(data, entry.first, afxui::BytesOfGlobal(entry.second));
    return data;
}

BOOL COleDropSource::OnBeginDrag(CWnd*)
{
    return TRUE;
}

// Escape wins over the buttons. The drag goes on (0) while the left or right button is down; with
// both up the data is dropped, so a middle button alone does not keep a drag going.
SCODE COleDropSource::QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState)
{
    if (bEscapePressed)
        return DRAGDROP_S_CANCEL;
    if ((dwKeyState & (MK_LBUTTON | MK_RBUTTON)) == 0)
        return DRAGDROP_S_DROP;
    return 0;
}

SCODE COleDropSource::GiveFeedback(DROPEFFECT)
{
    return DRAGDROP_S_USEDEFAULTCURSORS;
}

DROPEFFECT COleDataSource::DoDragDrop(DWORD dwEffects, LPCRECT, COleDropSource* pDropSource)
{
    // Held by a unique_ptr so that each early return below frees it, and so that it outlives a
    // scripted run, which only borrows it.
    std::unique_ptr<QMimeData> data(MakeMimeData());
    if (pDropSource != nullptr && !pDropSource->OnBeginDrag(nullptr))
        return DROPEFFECT_NONE;
    // A current script replaces Qt's drag loop entirely, so this path needs neither a QApplication
    // nor an allowed action.
    if (CDragScript* script = CDragScript::Current())
        return script->Run(data.get(), dwEffects, pDropSource);
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    const Qt::DropActions allowed = afxui::ActionsOf(dwEffects);
    if (app == nullptr || allowed == Qt::IgnoreAction)
        return DROPEFFECT_NONE;
    // The drag's source is the widget the user is working in; Qt only needs
    // an object that lives as long as the drag.
    QObject* source = QApplication::focusWidget();
    if (source == nullptr)
        source = app;
    // Qt owns the drag object once it runs (it deletes it when the drag has
    // ended, on X11 only once the drop target has answered, after exec
    // returned): it lives on the heap and is never deleted here.
    auto* pDrag = new QDrag(source);
    pDrag->setMimeData(data.release());
    // Move is proposed whenever it is allowed, so copy and move together start as a move;
    // otherwise IgnoreAction leaves the choice among the allowed actions to Qt.
    const Qt::DropAction preferred = (allowed & Qt::MoveAction) ? Qt::MoveAction : Qt::IgnoreAction;
    if (pDropSource == nullptr)
        return afxui::EffectsOf(pDrag->exec(allowed, preferred));
    // Qt's drag loop tells nobody of the pointer's moves: the drop source is
    // asked from a timer while the loop runs, and once more at the end.
    Qt::DropAction action = Qt::IgnoreAction;
    // The lambda writes to a local of this function, so the connection must not outlive the call;
    // it is cut below if the drag object still exists.
    const QMetaObject::Connection changes =
        QObject::connect(pDrag, &QDrag::actionChanged, [&action](Qt::DropAction changed) { action = changed; });
    QPoint last(-1, -1);
    bool first = true;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const DWORD keyState = afxui::KeyStateOf(QGuiApplication::mouseButtons(), QGuiApplication::keyboardModifiers());
        // Only a cancel is acted on here. A DRAGDROP_S_DROP answer is passed over, because Qt's
        // own loop sees the button release and performs the drop.
        if (pDropSource->QueryContinueDrag(FALSE, keyState) == DRAGDROP_S_CANCEL) {
            poll.stop();
            QDrag::cancel();
            return;
        }
        const QPoint pos = QCursor::pos();
        // Feedback is asked for on the first tick and then only when the pointer has moved, not on
        // every tick.
        if (first || pos != last) {
            first = false;
            last = pos;
            pDropSource->GiveFeedback(afxui::EffectsOf(action));
        }
    });
    poll.start(15);
    // Tells after exec whether Qt has already deleted the drag, in which case its connections are
    // gone too.
    QPointer<QDrag> drag(pDrag);
    afxui::HandDragImageTo(*pDrag);
    const DROPEFFECT result = afxui::EffectsOf(pDrag->exec(allowed, preferred));
    afxui::TakeDragImageBack();
    poll.stop();
    if (drag)
        QObject::disconnect(changes);
    // The closing call reports the outcome: no effect is passed as Escape, anything else as all
    // buttons released. The default drop source thus answers cancel or drop to match, though the
    // answer is not used.
    pDropSource->QueryContinueDrag(result == DROPEFFECT_NONE ? TRUE : FALSE, 0);
    return result;
}

// Ownership of this object passes to the clipboard owner, so it must have been created with new
// and must not be deleted by the caller afterwards.
void COleDataSource::SetClipboard()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    ClipboardOwner& owner = Owner();
    QClipboard* clipboard = QGuiApplication::clipboard();
    static bool watching = false;
    if (!watching) {
        // Other data on the clipboard ends the data source that was there.
        watching = true;
        QObject::connect(clipboard, &QClipboard::dataChanged, clipboard, [clipboard] {
            ClipboardOwner& current = Owner();
            if (current.source && clipboard->mimeData() != current.data) {
                current.data = nullptr;
                current.source.reset();
            }
        });
    }
    QMimeData* data = MakeMimeData();
    // Resetting to the same pointer would delete this object in the middle of its own method; a
    // different earlier source is deleted here.
    if (owner.source.get() != this) {
        owner.source.reset(this);
    }
    // Recorded before setMimeData, because dataChanged may be emitted inside that call and the
    // handler would take our own data for someone else's and delete this source.
    owner.data = data;
    clipboard->setMimeData(data);
}

// Null once other data has replaced ours. The pointer stays owned by the clipboard owner.
COleDataSource* COleDataSource::GetClipboardOwner()
{
    return Owner().source.get();
}
