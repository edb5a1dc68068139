// The controller: selection, tools, tracking, edits, transfer and hooks.
#include "odpaint_p.h"

#include <afx/afxole.h>
#include <afx/carchive.h>
#include <afx/ccmdui.h>
#include <afx/cdc.h>
#include <afx/cedit.h>
#include <afx/cexception.h>
#include <afx/clipboard.h>
#include <afx/cmemfile.h>
#include <afx/cmodalscript.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>
#include <diagramkit/odcommand.h>
#include <diagramkit/odcontroller.h>
#include <diagramkit/odmodel.h>
#include <diagramkit/odviewport.h>
#include <win/globalmem.h>

#include <QBuffer>
#include <QByteArray>
#include <QEvent>
#include <QImage>
#include <QFontDialog>
#include <QKeyEvent>
#include <QMetaObject>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cstring>

namespace {

// The transfer form: magic, version, component count, components.
constexpr DWORD kPayloadMagic = 0x50444F44; // "DODP"
// ReadPayload accepts exactly this number; a payload with another version is refused, not
// converted.
constexpr DWORD kPayloadVersion = 1;
// Checked before components are read; a count of exactly 100000 still passes.
constexpr DWORD kMaxPayloadComponents = 100000;
// 64u << 20 is 67108864 bytes. The bound also keeps the size within the UINT that CMemFile takes.
constexpr size_t kMaxPayloadBytes = 64u << 20;
constexpr int kDragThreshold = 4; // pixels before a press becomes a drag

// Enter keeps the edited text, Escape drops it. The edit ends from the event
// loop, not inside the control's own key event (ending it destroys the
// control); the filter is the control's child, so a control that went
// first takes the pending call with it.
class EditKeys : public QObject {
public:
    EditKeys(CODController* c, QObject* parent) : QObject(parent), m_pController(c) {}
    // Consumes the three keys by returning true, so the control does not handle them as well;
    // other events take their normal way. The lambda copies the controller pointer and the choice
    // because it runs after this call has returned.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                CODController* c = m_pController;
                const BOOL keep = key != Qt::Key_Escape;
                QMetaObject::invokeMethod(
                    this, [c, keep] { c->EndTextEdit(keep); }, Qt::QueuedConnection);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    CODController* m_pController;
};

// Copies the bytes into a movable global block, as the clipboard requires, and hands it over. The
// data source owns the handle after CacheGlobalData, so it is not freed here. With no bytes or no
// memory, the format is simply not offered.
void Cache(COleDataSource* src, UINT fmt, const std::vector<BYTE>& bytes)
{
    if (bytes.empty())
        return;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!h)
        return;
    std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
    GlobalUnlock(h);
    src->CacheGlobalData(static_cast<CLIPFORMAT>(fmt), h);
}

// The component format is offered before the picture, so a reader that takes the first format it
// knows prefers the editable form.
void PutOnClipboardOrDrag(COleDataSource* src, const CODComponentSet& set, bool picture)
{
    Cache(src, CODController::GetClipboardFormat(), CODController::MakePayload(set));
    if (picture)
        Cache(src, CODController::GetPictureFormat(), CODController::MakePicture(set));
}

// Returns detached components that the caller owns, or an empty set if the format is absent or the
// data is refused.
CODComponentSet ReadData(COleDataObject* pData)
{
    const auto fmt = static_cast<CLIPFORMAT>(CODController::GetClipboardFormat());
    if (!pData || !pData->IsDataAvailable(fmt))
        return {};
    HGLOBAL h = pData->GetGlobalData(fmt);
    if (!h)
        return {};
    CODComponentSet set;
    // GlobalSize may report more than was asked for at allocation. That does no harm, since the
    // payload carries its own component count and the rest is ignored.
    const size_t n = GlobalSize(h);
    if (const void* p = GlobalLock(h)) {
        set = CODController::ReadPayload(static_cast<const BYTE*>(p), n);
        GlobalUnlock(h);
    }
    // The handle from GetGlobalData belongs to the caller and is released here, whether or not the
    // payload could be read.
    GlobalFree(h);
    return set;
}

} // namespace

CODController::CODController(CODViewport* pViewport) : m_pViewport(pViewport) {}

// An edit still open is closed without a command, so text typed but not confirmed is dropped.
CODController::~CODController()
{
    if (m_pEdit)
        m_pEdit->DestroyWindow();
}

CODModel* CODController::GetModel() const
{
    return m_pViewport ? m_pViewport->GetModel() : nullptr;
}

CWnd* CODController::GetWnd() const
{
    return m_pViewport;
}

// Unlike GetModel and Invalidate, this needs a viewport.
CPoint CODController::ToLogical(CPoint ptClient) const
{
    return m_pViewport->DPtoLP(ptClient);
}

void CODController::Invalidate()
{
    if (m_pViewport)
        m_pViewport->UpdateAll();
}

// Selection

BOOL CODController::IsSelected(const CODComponent* pComp) const
{
    return std::find(m_selection.begin(), m_selection.end(), pComp) != m_selection.end();
}

// Without bAdd the old selection is replaced; a null component then just empties it. IsSelectable
// is not asked here, so code can select what HitTest would pass over. OnSelectionChange runs even
// if the selection stays the same.
void CODController::Select(CODComponent* pComp, BOOL bAdd)
{
    if (!bAdd)
        m_selection.clear();
    if (pComp && !IsSelected(pComp))
        m_selection.push_back(pComp);
    OnSelectionChange();
    Invalidate();
}

// Harmless for a component that is not selected, though the hook still runs.
void CODController::Deselect(CODComponent* pComp)
{
    m_selection.erase(std::remove(m_selection.begin(), m_selection.end(), pComp), m_selection.end());
    OnSelectionChange();
    Invalidate();
}

void CODController::ClearSelection()
{
    // An empty selection returns early, so the hook does not fire for nothing.
    if (m_selection.empty())
        return;
    m_selection.clear();
    OnSelectionChange();
    Invalidate();
}

// Takes the model's direct components, not the parts inside groups. The list is filled first and
// the hook runs once at the end.
void CODController::SelectAll()
{
    m_selection.clear();
    if (CODModel* m = GetModel())
        for (int i = 0; i < m->GetComponentCount(); ++i)
            if (m->GetComponent(i)->IsSelectable())
                m_selection.push_back(m->GetComponent(i));
    OnSelectionChange();
    Invalidate();
}

// Selects components that lie wholly inside the rectangle; touching its edge is allowed. In a
// rectangle from 0 to 100, bounds of 10 to 100 are taken and 10 to 101 are not. Bounds include the
// margin for the line width.
void CODController::SelectWithin(const CRect& rectLogical, BOOL bAdd)
{
    if (!bAdd)
        m_selection.clear();
    CRect r = rectLogical;
    // A rectangle dragged up or to the left arrives with swapped edges, which would make the
    // comparisons below fail.
    r.NormalizeRect();
    if (CODModel* m = GetModel())
        for (int i = 0; i < m->GetComponentCount(); ++i) {
            CODComponent* c = m->GetComponent(i);
            const CRect b = c->GetBounds();
            if (c->IsSelectable() && c->IsVisible() && b.left >= r.left && b.right <= r.right && b.top >= r.top &&
                b.bottom <= r.bottom && !IsSelected(c))
                m_selection.push_back(c);
        }
    OnSelectionChange();
    Invalidate();
}

void CODController::OnSelectionChange() {}

// Goes from the highest index down, so where components overlap the later one is found.
CODComponent* CODController::HitTest(CPoint ptLogical) const
{
    CODModel* m = GetModel();
    if (!m)
        return nullptr;
    const int tol = GetTolerance();
    for (int i = m->GetComponentCount() - 1; i >= 0; --i) {
        CODComponent* c = m->GetComponent(i);
        CRect b = c->GetBounds();
        // The bounds are a cheap first test that spares the exact one for distant components. They
        // are widened by the same tolerance, so near misses still reach it.
        b.InflateRect(tol, tol);
        if (c->IsSelectable() && b.PtInRect(ptLogical) && c->HitTest(ptLogical, tol))
            return c;
    }
    return nullptr;
}

// Looks for a port through the symbols that ForEach visits, leaving out pExcept and links. The
// callback returns true to go on and false to stop, so the search ends at the first port found.
CODPortComponent* CODController::HitTestPort(CPoint ptLogical, const CODComponent* pExcept) const
{
    CODModel* m = GetModel();
    if (!m)
        return nullptr;
    CODPortComponent* found = nullptr;
    const int tol = GetTolerance();
    m->ForEach([&](CODComponent* c) {
        auto* s = dynamic_cast<CODSymbolComponent*>(c);
        if (!s || s == pExcept || dynamic_cast<CODLinkComponent*>(s))
            return true;
        found = s->PortAt(ptLogical, tol);
        return found == nullptr;
    });
    return found;
}

// Keeps the catching distance about equal on screen by dividing by the zoom: 3 units at 100, 6 at
// 50. At 400 the division gives 0, and the lower bound makes it 1.
int CODController::GetTolerance() const
{
    const int zoom = m_pViewport ? m_pViewport->GetZoom() : 100;
    return std::max(1, 3 * 100 / zoom);
}

CPoint CODController::Snap(CPoint ptLogical) const
{
    return m_pViewport ? m_pViewport->SnapToGrid(ptLogical) : ptLogical;
}

// Tools

void CODController::BeginPlaceSymbol(CODSymbolComponent* pSymbol)
{
    // CancelTool comes first because it frees the symbol or link of an unfinished tool. From the
    // next line on the controller owns pSymbol, until a click places it or the tool is cancelled.
    CancelTool();
    m_pPlacing.reset(pSymbol);
    m_state = statePlacing;
}

// Takes ownership of pLink. The vertices stay empty until the first click, which is how
// OnLButtonDown tells the start of a link from its later points.
void CODController::BeginDrawLink(CODLinkComponent* pLink)
{
    CancelTool();
    m_pNewLink.reset(pLink);
    m_linkVertices.clear();
    m_pLinkStartPort = m_pLinkEndPort = nullptr;
    m_state = stateDrawingLink;
}

void CODController::CancelTool()
{
    m_pPlacing.reset();
    m_pNewLink.reset();
    m_linkVertices.clear();
    m_pLinkStartPort = m_pLinkEndPort = nullptr;
    // Other states, such as a text edit in progress, are left as they are.
    if (m_state == statePlacing || m_state == stateDrawingLink)
        m_state = stateIdle;
    Invalidate();
}

// Ends the drawing at a port, or at the given point if pPort is null, and offers the link for
// insertion.
void CODController::FinishLink(CPoint ptLogical, CODPortComponent* pPort)
{
    if (!m_pNewLink)
        return;
    m_pLinkEndPort = pPort;
    // At a port, its centre replaces the clicked point.
    m_linkVertices.push_back(pPort ? pPort->GetCenter() : ptLogical);
    CODLinkComponent* link = m_pNewLink.release();
    link->SetVertices(m_linkVertices);
    CODPortComponent* from = m_pLinkStartPort;
    // The tool is reset before InsertLink, whose hook and command may run further code; that code
    // then finds the controller idle. The start port survives in the local variable.
    m_linkVertices.clear();
    m_pLinkStartPort = m_pLinkEndPort = nullptr;
    m_state = stateIdle;
    // The link has left m_pNewLink, so a refused one must be freed here.
    if (!InsertLink(link, from, pPort))
        delete link;
    Invalidate();
}

// Edits

CODComponentSet CODController::SelectionForEdit() const
{
    // Components that do not belong to this controller's model are left out, so commands do not
    // touch them. The selection holds plain pointers, which must still be alive when GetModel is
    // called on them.
    CODComponentSet set;
    for (CODComponent* c : m_selection)
        if (c->GetModel() == GetModel())
            set.push_back(c);
    return set;
}

BOOL CODController::DeleteSelection()
{
    CODComponentSet set = SelectionForEdit();
    if (set.empty())
        return FALSE;
    // Works on the copy, so the selection stays intact if the deletion is refused.
    const BOOL done = DeleteComponents(set);
    if (done)
        ClearSelection();
    return done;
}

BOOL CODController::MoveSelection(int dx, int dy)
{
    CODModel* m = GetModel();
    if (!m || m_selection.empty())
        return FALSE;
    // Sends the whole move as a single command. The command is not kept or freed here; it is
    // handed to Do.
    const BOOL done = m->Do(new CODMoveCommand(m, SelectionForEdit(), CSize(dx, dy)));
    Invalidate();
    return done;
}

BOOL CODController::GroupSelection()
{
    CODModel* m = GetModel();
    if (!m || m_selection.size() < 2)
        return FALSE;
    auto* cmd = new CODGroupCommand(m, SelectionForEdit());
    // An extra reference keeps the command alive after Do, so that the new group can be read from
    // it. Release below gives the reference back on success and failure alike.
    cmd->AddRef();
    const BOOL done = m->Do(cmd);
    if (done)
        Select(cmd->GetGroup());
    cmd->Release();
    return done;
}

BOOL CODController::UngroupSelection()
{
    CODModel* m = GetModel();
    if (!m || m_selection.size() != 1 || !m_selection[0]->IsGroup())
        return FALSE;
    CODComponent* g = m_selection[0];
    auto* cmd = new CODUngroupCommand(m, g);
    // Copied before Do, because no reference is held here and the command may not be used
    // afterwards.
    const CODComponentSet members = cmd->GetComponents();
    if (!m->Do(cmd))
        return FALSE;
    // Assigned in one go, so the hook runs once for the whole set and not once for each member.
    m_selection = members;
    OnSelectionChange();
    Invalidate();
    return TRUE;
}

BOOL CODController::BringToFront()
{
    CODModel* m = GetModel();
    if (!m || m_selection.empty())
        return FALSE;
    return m->Do(new CODOrderCommand(m, SelectionForEdit()));
}

BOOL CODController::Undo()
{
    CODModel* m = GetModel();
    if (!m || !m->Undo())
        return FALSE;
    // Undoing may take components out of the model, so the old selection is dropped and not
    // carried over. Redo does the same.
    m_selection.clear();
    OnSelectionChange();
    Invalidate();
    return TRUE;
}

BOOL CODController::Redo()
{
    CODModel* m = GetModel();
    if (!m || !m->Redo())
        return FALSE;
    m_selection.clear();
    OnSelectionChange();
    Invalidate();
    return TRUE;
}

UINT CODController::GetClipboardFormat()
{
    // Registered on the first call and kept. Programs that exchange components must register the
    // same name to get the same format.
    static const UINT fmt = RegisterClipboardFormat("Diagram Components");
    return fmt;
}

UINT CODController::GetPictureFormat()
{
    static const UINT fmt = RegisterClipboardFormat("PNG");
    return fmt;
}

// Draws the set into a PNG at one pixel per logical unit. Components are painted in the order of
// the set, later ones on top.
std::vector<BYTE> CODController::MakePicture(const CODComponentSet& set)
{
    if (set.empty())
        return {};
    CRect b = set[0]->GetBounds();
    for (const CODComponent* c : set) {
        const CRect r = c->GetBounds();
        b.UnionRect(&b, &r);
    }
    // The product is formed in 64 bits, since two large int sides could overflow. 4000 by 4000 is
    // exactly the limit and passes; 5000 by 4000 gives no picture, and Cache then leaves the
    // format out.
    if (b.Width() <= 0 || b.Height() <= 0 || static_cast<long long>(b.Width()) * b.Height() > 16000000LL)
        return {};
    QImage image(b.Width(), b.Height(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        // Shifts the drawing so that the top left of the joined bounds falls on the image's
        // origin.
        painter.translate(-b.left, -b.top);
        CDC dc;
        dc.AttachPainter(&painter);
        for (CODComponent* c : set)
            c->Draw(&dc);
        // The painter is detached from the CDC while both exist. The block then ends the painter
        // before the image is saved.
        dc.ReleasePainter();
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return std::vector<BYTE>(png.begin(), png.end());
}

// Writes three DWORDs, 12 bytes, and then the components in the form LoadComponent reads.
std::vector<BYTE> CODController::MakePayload(const CODComponentSet& set)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << kPayloadMagic << kPayloadVersion << static_cast<DWORD>(set.size());
        for (const CODComponent* c : set)
            CODComponent::StoreComponent(ar, c);
        // The length is taken after Close, which flushes the archive's buffer into the file.
        ar.Close();
    }
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// All or nothing: returns the complete set, owned by the caller, or an empty one. Fewer than 12
// bytes cannot hold the header. An empty set also stands for a payload with a count of 0.
CODComponentSet CODController::ReadPayload(const BYTE* pData, size_t nSize)
{
    if (!pData || nSize < 12 || nSize > kMaxPayloadBytes)
        return {};
    // The file works directly on the caller's memory without a copy, so pData must stay valid
    // until this returns. The cast is there for CMemFile's parameter; the archive is opened for
    // loading.
    CMemFile file(const_cast<BYTE*>(pData), static_cast<UINT>(nSize));
    CArchive ar(&file, CArchive::load);
    CODComponentSet set;
    try {
        DWORD magic = 0, version = 0, count = 0;
        ar >> magic >> version >> count;
        if (magic != kPayloadMagic || version != kPayloadVersion || count == 0 || count > kMaxPayloadComponents)
            AfxThrowArchiveException(CArchiveException::badClass);
        for (DWORD i = 0; i < count; ++i)
            set.push_back(CODComponent::LoadComponent(ar));
    } catch (CException* e) {
        e->Delete();
        // Components read before the failure belong to the set and are freed here. The one being
        // read when it failed was already freed by LoadComponent.
        for (CODComponent* c : set)
            delete c;
        set.clear();
    }
    // Reached on success and failure; drops the archive without closing work that could throw.
    ar.Abort();
    return set;
}

BOOL CODController::Copy()
{
    CODComponentSet set = SelectionForEdit();
    if (set.empty())
        return FALSE;
    // Allocated on the heap because SetClipboard takes the data source over, and it outlives this
    // call.
    auto* src = new COleDataSource;
    PutOnClipboardOrDrag(src, set, m_offerPicture);
    src->SetClipboard();
    // The next paste starts again at the first step from the originals.
    m_pasteCount = 0;
    return TRUE;
}

BOOL CODController::Cut()
{
    // Nothing is deleted unless the copy was made first.
    return Copy() && DeleteSelection();
}

BOOL CODController::CanPaste() const
{
    return IsClipboardFormatAvailable(GetClipboardFormat());
}

BOOL CODController::Paste()
{
    CODModel* m = GetModel();
    if (!m || m->IsReadOnly())
        return FALSE;
    COleDataObject data;
    if (!data.AttachClipboard())
        return FALSE;
    CODComponentSet set = ReadData(&data);
    if (set.empty())
        return FALSE;
    // Each paste lands a step further from the originals.
    const int step = 10 * ++m_pasteCount;
    // The first paste moves by 10 units, the second by 20, the third by 30, until Copy resets the
    // count.
    for (CODComponent* c : set)
        c->Translate(step, step);
    // The loaded components still carry the IDs of their originals, which may be in this same
    // model, so they get new ones before insertion.
    m->AssignNewIDs(set);
    // After a refusal the components still belong to this method.
    if (!InsertComponents(set)) {
        for (CODComponent* c : set)
            delete c;
        return FALSE;
    }
    // The whole set is selected before OnComponentPlaced runs, so the hook sees the final
    // selection.
    m_selection = set;
    for (CODComponent* c : set)
        OnComponentPlaced(c);
    OnSelectionChange();
    Invalidate();
    return TRUE;
}

// Collects the selected texts and the labels of selected symbols and changes them in one command.
// Other components are skipped; with no text at all the result is FALSE.
BOOL CODController::SetSelectionFont(const CODFont& font)
{
    CODModel* m = GetModel();
    CODComponentSet texts;
    for (CODComponent* c : SelectionForEdit()) {
        if (dynamic_cast<CODTextComponent*>(c))
            texts.push_back(c);
        else if (auto* s = dynamic_cast<CODSymbolComponent*>(c); s && s->GetLabel())
            texts.push_back(s->GetLabel());
    }
    if (!m || texts.empty())
        return FALSE;
    return m->Do(new CODPropertyCommand(m, texts, font));
}

CString CODController::FontDialogCaption()
{
    return CString();
}

// Takes the starting font in and gives the chosen one back through the same parameter, which is
// left unchanged on cancel.
BOOL CODController::RunFontDialog(CODFont& font)
{
    const CString strCaption = FontDialogCaption();
    // Under the modal test script no dialog waits for a person: cancelled.
    if (CModalScript::IsActive())
        return FALSE;
    bool ok = false;
    QFont initial(QString::fromUtf8(font.m_face.GetString()), font.m_pointSize,
                  font.m_weight >= 600 ? QFont::Bold : QFont::Normal, font.m_italic);
    initial.setUnderline(font.m_underline);
    initial.setStrikeOut(font.m_strikeOut);
    const QFont chosen = QFontDialog::getFont(&ok, initial, m_pViewport ? m_pViewport->GetWidget() : nullptr,
                                              QString::fromUtf8(strCaption.GetString()));
    if (!ok)
        return FALSE;
    // A height given for another size is no longer the font's; its colour stays.
    if (font.m_pointSize != std::max(1, chosen.pointSize()))
        font.m_height = 0;
    font.m_face = chosen.family().toUtf8().constData();
    // Qt reports a point size of -1 for a font that was set in pixels, so the result is held to at
    // least 1.
    font.m_pointSize = std::max(1, chosen.pointSize());
    // The dialog's result is reduced to bold or not. A weight of 500 goes in as normal and comes
    // back as 400.
    font.m_weight = chosen.bold() ? 700 : 400;
    font.m_italic = chosen.italic();
    font.m_underline = chosen.underline();
    font.m_strikeOut = chosen.strikeOut();
    return TRUE;
}

// In-place text editing

BOOL CODController::BeginTextEdit(CODTextComponent* pText)
{
    CODModel* m = GetModel();
    if (!pText || !m || m->IsReadOnly() || !m_pViewport)
        return FALSE;
    // Commits an edit already open before the rectangle is read, since that commit may change the
    // size of this very text.
    EndTextEdit(TRUE);
    const CRect r = pText->GetRect();
    // The control is a window in client pixels, so the logical corners are converted at the
    // current zoom.
    const CPoint a = m_pViewport->LPtoDP(CPoint(r.left, r.top)), b = m_pViewport->LPtoDP(CPoint(r.right, r.bottom));
    m_pEdit = std::make_unique<CEdit>();
    // The box is at least 40 by 18 pixels, so a short text stays usable: with a.x = 100 and b.x =
    // 120 the right edge becomes 140.
    if (!m_pEdit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                         CRect(a.x, a.y, std::max(b.x, a.x + 40), std::max(b.y, a.y + 18)), m_pViewport, 1)) {
        m_pEdit.reset();
        return FALSE;
    }
    // Set after the control exists, so a failed Create leaves no text marked as being edited.
    m_pEditText = pText;
    m_pEdit->SetWindowText(pText->GetText());
    // Selects the whole text, so typing replaces it.
    m_pEdit->SetSel(0, -1);
    if (QWidget* w = m_pEdit->GetWidget()) {
        w->raise();
        // The widget is the filter's parent and deletes it, so no pointer is kept here.
        w->installEventFilter(new EditKeys(this, w));
    }
    m_pEdit->SetFocus();
    m_state = stateEditingText;
    return TRUE;
}

// Takes the typed text out, removes the control and then, if bKeep is set, changes the text by
// command. m_pEdit is emptied before the control is hidden and destroyed, so a nested call, for
// instance from a loss of focus, returns at the first test.
void CODController::EndTextEdit(BOOL bKeep)
{
    if (!m_pEdit)
        return;
    CString text;
    m_pEdit->GetWindowText(text);
    CODTextComponent* t = m_pEditText;
    // The control goes first: the edit may end from inside its own key event.
    std::unique_ptr<CEdit> edit = std::move(m_pEdit);
    m_pEditText = nullptr;
    if (QWidget* w = edit->GetWidget())
        w->hide();
    edit->DestroyWindow();
    m_state = stateIdle;
    // Unchanged text makes no command, so confirming without typing leaves nothing to undo.
    if (bKeep && t && text != t->GetText())
        if (CODModel* m = GetModel())
            m->Do(new CODPropertyCommand(m, t, text));
    // The keyboard focus goes back to the canvas now that the edit control is gone.
    if (m_pViewport && m_pViewport->GetCanvas())
        m_pViewport->GetCanvas()->setFocus();
    Invalidate();
}

// Mouse and keys

BOOL CODController::OnButtonDownStartsAction(UINT, CPoint)
{
    // A hook for derived controllers: FALSE makes a press or double click do nothing. The point it
    // receives is logical, not in client pixels.
    CODModel* m = GetModel();
    return m && m->IsInteractive();
}

// Returns the first vertex within a square around the point, or -1. The reach is 2 units more than
// for other hits: at zoom 100 it is 5, so a vertex at (50, 50) is caught from 45 to 55 in both
// directions.
int CODController::ChooseTrackedVertex(CODLinkComponent* pLink, CPoint ptLogical)
{
    const int tol = GetTolerance() + 2;
    for (int i = 0; i < pLink->GetVertexCount(); ++i) {
        const CPoint v = pLink->GetVertex(i);
        if (std::abs(v.x - ptLogical.x) <= tol && std::abs(v.y - ptLogical.y) <= tol)
            return i;
    }
    return -1;
}

// Chooses what the following moves and the release will mean, by setting m_state. An active tool
// comes first, then a vertex of a selected link, then the component under the pointer, and last
// the rubber band on empty ground.
void CODController::OnLButtonDown(UINT nFlags, CPoint point)
{
    CODModel* m = GetModel();
    const CPoint lp = ToLogical(point);
    // A click elsewhere confirms an open text edit, even if the press starts nothing further.
    if (m_state == stateEditingText)
        EndTextEdit(TRUE);
    if (!m || !OnButtonDownStartsAction(nFlags, lp))
        return;
    m_ptDown = m_ptLast = lp;
    // The client point is kept beside the logical one because the drag threshold is measured in
    // pixels.
    m_ptDownClient = point;
    if (m_pViewport->GetCanvas())
        m_pViewport->GetCanvas()->setFocus();
    if (m_state == statePlacing) {
        if (m->IsReadOnly())
            return;
        // From here the symbol belongs to this method: either the insertion takes it or it is
        // deleted below.
        CODSymbolComponent* s = m_pPlacing.release();
        const CRect b = s->GetBounds();
        const CPoint to = Snap(lp);
        // Puts the top left of the symbol's bounds on the snapped point, wherever the symbol was
        // before.
        s->Translate(to.x - b.left, to.y - b.top);
        m_state = stateIdle;
        if (InsertSymbol(s)) {
            OnComponentPlaced(s);
            Select(s);
        } else {
            delete s;
        }
        return;
    }
    if (m_state == stateDrawingLink) {
        CODPortComponent* port = HitTestPort(lp);
        // The first click sets the start of the link. Later clicks add bends, until one on a port
        // other than the start port finishes it.
        if (m_linkVertices.empty()) {
            CODPortComponent* tailEnd = m_pNewLink->GetTailPort();
            // A port that refuses leaves the end free at the point.
            if (port && !(tailEnd->AcceptsConnection(port) && port->AcceptsConnection(tailEnd)))
                port = nullptr;
            m_pLinkStartPort = port;
            m_linkVertices.push_back(port ? port->GetCenter() : Snap(lp));
            // The elastic line starts with no length, not at the position left over from the
            // press.
            m_ptLast = m_linkVertices.back();
        } else if (port && port != m_pLinkStartPort) {
            FinishLink(lp, port);
        } else {
            m_linkVertices.push_back(Snap(lp));
        }
        Invalidate();
        return;
    }
    CODComponent* hit = HitTest(lp);
    // Vertices can be grabbed on a link that is already selected, so the first click selects it
    // and the next can reshape it.
    if (auto* link = dynamic_cast<CODLinkComponent*>(hit); link && IsSelected(link) && !m->IsReadOnly()) {
        const int v = ChooseTrackedVertex(link, lp);
        if (v >= 0) {
            m_pTracked = link;
            m_nTrackedVertex = v;
            m_trackedOrigin = link->GetVertex(v);
            // The first and last vertex are ends that may attach to ports; those between are plain
            // bends. The release handles the two differently.
            m_state = (v == 0 || v == link->GetVertexCount() - 1) ? stateMovingEnd : stateMovingVertex;
            return;
        }
    }
    if (hit) {
        // With Shift or Ctrl a press toggles the component. Without them, a press on a selected
        // component keeps the whole selection, so that several can be dragged together.
        if (nFlags & (MK_SHIFT | MK_CONTROL)) {
            if (IsSelected(hit))
                Deselect(hit);
            else
                Select(hit, TRUE);
        } else if (!IsSelected(hit)) {
            Select(hit);
        }
        // Not yet a move: OnMouseMove turns it into one once the pointer has gone far enough.
        m_state = stateReady;
    } else {
        if (!(nFlags & (MK_SHIFT | MK_CONTROL)))
            ClearSelection();
        m_state = stateRubberBand;
    }
}

// Records the pointer for DrawFeedback and asks for a redraw. Components in the model stay where
// they are until the release; the symbol being placed is not in the model yet and is moved
// directly.
void CODController::OnMouseMove(UINT nFlags, CPoint point)
{
    const CPoint lp = ToLogical(point);
    switch (m_state) {
    case statePlacing:
        if (m_pPlacing) {
            // The shift is taken from the present bounds, so the symbol follows the pointer and
            // rounding does not add up over many moves.
            const CRect b = m_pPlacing->GetBounds();
            const CPoint to = Snap(lp);
            m_pPlacing->Translate(to.x - b.left, to.y - b.top);
            Invalidate();
        }
        break;
    case stateDrawingLink:
        m_ptLast = lp;
        Invalidate();
        break;
    case stateReady:
    case stateMoving: {
        if (!(nFlags & MK_LBUTTON))
            break;
        // A shift of 4 pixels still counts as a click, 5 starts the move. Once moving, the
        // threshold no longer applies, so the selection can be brought back near its start.
        if (m_state == stateReady && std::abs(point.x - m_ptDownClient.x) <= kDragThreshold &&
            std::abs(point.y - m_ptDownClient.y) <= kDragThreshold)
            break;
        CODModel* m = GetModel();
        if (m && m->IsReadOnly())
            break;
        // Out of the window: the selection is dragged to another one.
        CRect client;
        m_pViewport->GetClientRect(&client);
        // OnStartDragSelection runs the complete drag and returns after the drop, so the state is
        // idle afterwards. If it returns FALSE, the move inside the window goes on.
        if (!client.PtInRect(point) && OnStartDragSelection(lp)) {
            m_state = stateIdle;
            Invalidate();
            break;
        }
        m_state = stateMoving;
        m_ptLast = lp;
        Invalidate();
        break;
    }
    case stateRubberBand:
        m_ptLast = lp;
        Invalidate();
        break;
    case stateMovingEnd:
    case stateMovingVertex:
        // Snapped while dragging, so the preview shows where the vertex will land.
        m_ptLast = Snap(lp);
        Invalidate();
        break;
    default: break;
    }
}

// Turns the finished gesture into a command. The state goes back to idle before the command runs,
// so redraws it causes no longer show the preview.
void CODController::OnLButtonUp(UINT, CPoint point)
{
    CODModel* m = GetModel();
    const CPoint lp = ToLogical(point);
    switch (m_state) {
    case stateMoving: {
        CPoint to = lp;
        int dx = to.x - m_ptDown.x, dy = to.y - m_ptDown.y;
        if (m_pViewport->IsSnapToGrid() && !m_selection.empty()) {
            // The corner of the first selected component is snapped, not the distance. With its
            // left at 13 and a drag of 14 the target is 27; if Snap gives 30, dx becomes 17. The
            // others move by the same amount and keep their distances.
            const CRect b = m_selection[0]->GetBounds();
            const CPoint s = Snap(CPoint(b.left + dx, b.top + dy));
            dx = s.x - b.left;
            dy = s.y - b.top;
        }
        m_state = stateIdle;
        MoveSelection(dx, dy);
        break;
    }
    case stateRubberBand:
        m_state = stateIdle;
        // A release at the very point of the press is a click, not a band.
        if (lp != m_ptDown)
            SelectWithin(CRect(m_ptDown.x, m_ptDown.y, lp.x, lp.y), FALSE);
        Invalidate();
        break;
    case stateMovingEnd: {
        m_state = stateIdle;
        CODLinkComponent* link = m_pTracked;
        const auto end = m_nTrackedVertex == 0 ? CODLinkComponent::tail : CODLinkComponent::head;
        CODPortComponent* port = HitTestPort(Snap(lp), nullptr);
        // A port that the link cannot attach to is ignored, and the end lands free at the snapped
        // point.
        if (port && !link->CanAttach(end, port))
            port = nullptr;
        if (m)
            m->Do(CreateMovePortCommand(link->GetEnd(end), port ? port->GetCenter() : Snap(lp), port));
        m_pTracked = nullptr;
        Invalidate();
        break;
    }
    case stateMovingVertex: {
        m_state = stateIdle;
        // Changes a copy and passes it to the command, so the link itself is altered by the
        // command and can be restored by undo.
        std::vector<CPoint> v = m_pTracked->GetVertices();
        v[static_cast<size_t>(m_nTrackedVertex)] = Snap(lp);
        if (m)
            m->Do(new CODLinkShapeCommand(m, m_pTracked, v, m_pTracked->IsOrthogonal()));
        m_pTracked = nullptr;
        Invalidate();
        break;
    }
    // Pressed and released without a real drag; the selection was already made on the press.
    case stateReady: m_state = stateIdle; break;
    default: break;
    }
}

void CODController::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    const CPoint lp = ToLogical(point);
    if (m_state == stateDrawingLink) {
        // Needs the start point and the one added by the press. With fewer, the drawing simply
        // goes on.
        if (m_linkVertices.size() >= 2) {
            m_linkVertices.pop_back(); // the press of the double click added it
            FinishLink(lp, nullptr);
        }
        return;
    }
    CODModel* m = GetModel();
    if (!m || m->IsReadOnly() || !OnButtonDownStartsAction(nFlags, lp))
        return;
    CODComponent* hit = HitTest(lp);
    CODTextComponent* text = dynamic_cast<CODTextComponent*>(hit);
    // For a symbol, its label is edited, but only if the click is on the label and not elsewhere
    // on the symbol.
    if (auto* s = dynamic_cast<CODSymbolComponent*>(hit); s && !text)
        if (CODTextComponent* label = s->GetLabel(); label && label->HitTest(lp, GetTolerance()))
            text = label;
    // Either the text is editable as such, or the property allows the edit on a double click
    // alone.
    if (text && (text->IsEditable() || text->GetValue(OD_PROP_DBLCLK_EDIT, 0)))
        BeginTextEdit(text);
}

void CODController::OnRButtonDown(UINT, CPoint point)
{
    const CPoint lp = ToLogical(point);
    // A right click outside the selection selects what it hits. On a selected component the
    // selection stays, and on empty ground nothing changes.
    if (CODComponent* hit = HitTest(lp); hit && !IsSelected(hit))
        Select(hit);
}

void CODController::OnRButtonUp(UINT, CPoint) {}

// Arrow keys move by one logical unit without snapping, each press as a command of its own. Escape
// first gives up a running tool and otherwise clears the selection.
void CODController::OnKeyDown(UINT nChar, UINT, UINT)
{
    switch (nChar) {
    case VK_ESCAPE:
        if (m_state == statePlacing || m_state == stateDrawingLink)
            CancelTool();
        else
            ClearSelection();
        break;
    case VK_DELETE: DeleteSelection(); break;
    case VK_LEFT: MoveSelection(-1, 0); break;
    case VK_RIGHT: MoveSelection(1, 0); break;
    case VK_UP: MoveSelection(0, -1); break;
    case VK_DOWN: MoveSelection(0, 1); break;
    default: break;
    }
}

void CODController::OnSetFocus()
{
    Invalidate();
}

void CODController::OnKillFocus() {}

// Drag and drop

BOOL CODController::OnStartDragSelection(CPoint)
{
    // Returns TRUE when a drag took place, even if it was cancelled, and FALSE when there was
    // nothing to drag.
    CODModel* m = GetModel();
    CODComponentSet set = SelectionForEdit();
    if (!m || set.empty())
        return FALSE;
    // Can live on the stack, unlike in Copy, because DoDragDrop returns after the drag has ended.
    COleDataSource src;
    PutOnClipboardOrDrag(&src, set, m_offerPicture);
    // While this state holds, OnDragOver and OnDrop refuse the data, so the selection cannot be
    // dropped on its own controller.
    m_state = stateDraggingOut;
    const DROPEFFECT effect = src.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
    m_state = stateIdle;
    if (effect & DROPEFFECT_MOVE) {
        // The data went to another model: the originals go.
        CODComponentSet gone = SelectionForEdit();
        // The set is gathered anew after the drag, since the selection may have changed meanwhile.
        // A copy effect leaves the originals in place.
        DeleteComponents(gone);
        ClearSelection();
    }
    return TRUE;
}

DROPEFFECT CODController::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint)
{
    CODModel* m = GetModel();
    if (!m || m->IsReadOnly() || m_state == stateDraggingOut || !pDataObject ||
        !pDataObject->IsDataAvailable(static_cast<CLIPFORMAT>(GetClipboardFormat())))
        return DROPEFFECT_NONE;
    // Move is the default and Ctrl asks for a copy. The answer matters to the source, which
    // deletes its originals after a move.
    return (dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

// Works like Paste, except that the drop point decides the position and the paste count is left
// alone.
BOOL CODController::OnDrop(COleDataObject* pDataObject, DROPEFFECT, CPoint point)
{
    CODModel* m = GetModel();
    if (!m || m->IsReadOnly() || m_state == stateDraggingOut)
        return FALSE;
    CODComponentSet set = ReadData(pDataObject);
    if (set.empty())
        return FALSE;
    // The set's top left corner lands at the drop point.
    CRect b = set[0]->GetBounds();
    for (CODComponent* c : set) {
        const CRect r = c->GetBounds();
        b.UnionRect(&b, &r);
    }
    const CPoint to = Snap(ToLogical(point));
    // One shift for the whole set keeps its layout: with lefts at 40 and 100 and a target of 200,
    // both move by 160, to 200 and 260.
    for (CODComponent* c : set)
        c->Translate(to.x - b.left, to.y - b.top);
    m->AssignNewIDs(set);
    // A refused insertion leaves the components with this method, which frees them.
    if (!InsertComponents(set)) {
        for (CODComponent* c : set)
            delete c;
        return FALSE;
    }
    m_selection = set;
    for (CODComponent* c : set)
        OnComponentPlaced(c);
    OnSelectionChange();
    Invalidate();
    return TRUE;
}

// Commands

BEGIN_MESSAGE_MAP(CODController, CCmdTarget)
    ON_COMMAND(ID_OD_SELECT_ALL, OnSelectAll)
    ON_COMMAND(ID_OD_REDRAW, OnRedraw)
    ON_COMMAND(ID_OD_GROUP, OnGroup)
    ON_COMMAND(ID_OD_UNGROUP, OnUngroup)
    ON_COMMAND(ID_OD_BRING_TO_FRONT, OnBringToFront)
    ON_COMMAND(ID_OD_ZOOM_IN, OnZoomIn)
    ON_COMMAND(ID_OD_ZOOM_OUT, OnZoomOut)
    ON_COMMAND(ID_OD_ZOOM_NORMAL, OnZoomNormal)
    ON_COMMAND(ID_OD_FONT, OnFont)
    ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
    ON_COMMAND(ID_EDIT_REDO, OnEditRedo)
    ON_COMMAND(ID_EDIT_CUT, OnEditCut)
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
    ON_COMMAND(ID_EDIT_CLEAR, OnEditClear)
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, OnUpdateEditRedo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateNeedEditableSelection)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CLEAR, OnUpdateNeedEditableSelection)
    ON_UPDATE_COMMAND_UI(ID_OD_FONT, OnUpdateNeedEditableSelection)
    ON_UPDATE_COMMAND_UI(ID_OD_BRING_TO_FRONT, OnUpdateNeedEditableSelection)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
    ON_UPDATE_COMMAND_UI(ID_OD_GROUP, OnUpdateGroup)
    ON_UPDATE_COMMAND_UI(ID_OD_UNGROUP, OnUpdateUngroup)
END_MESSAGE_MAP()

void CODController::OnSelectAll()
{
    SelectAll();
}

void CODController::OnRedraw()
{
    Invalidate();
}

void CODController::OnGroup()
{
    GroupSelection();
}

void CODController::OnUngroup()
{
    UngroupSelection();
}

void CODController::OnBringToFront()
{
    BringToFront();
}

void CODController::OnZoomIn()
{
    // Doubles the zoom; OnZoomOut halves it in whole numbers. Asking for half of 25 gives 12, so
    // zooming in again from there asks for 24.
    m_pViewport->SetZoom(m_pViewport->GetZoom() * 2);
}

void CODController::OnZoomOut()
{
    m_pViewport->SetZoom(m_pViewport->GetZoom() / 2);
}

void CODController::OnZoomNormal()
{
    m_pViewport->SetZoom(100);
}

void CODController::OnFont()
{
    // The dialog starts with the font of the first selected component, or that of its label if it
    // is a symbol with one. The choice then goes to the whole selection.
    CODFont font;
    if (!m_selection.empty()) {
        auto* s = dynamic_cast<CODSymbolComponent*>(m_selection[0]);
        font = s && s->GetLabel() ? s->GetLabel()->GetFont() : m_selection[0]->GetFont();
    }
    if (RunFontDialog(font))
        SetSelectionFont(font);
}

void CODController::OnEditUndo()
{
    Undo();
}

void CODController::OnEditRedo()
{
    Redo();
}

void CODController::OnEditCut()
{
    Cut();
}

void CODController::OnEditCopy()
{
    Copy();
}

void CODController::OnEditPaste()
{
    Paste();
}

void CODController::OnEditClear()
{
    DeleteSelection();
}

void CODController::OnUpdateEditUndo(CCmdUI* pCmdUI)
{
    CODModel* m = GetModel();
    pCmdUI->Enable(m && !m->IsReadOnly() && m->CanUndo());
}

void CODController::OnUpdateEditRedo(CCmdUI* pCmdUI)
{
    CODModel* m = GetModel();
    pCmdUI->Enable(m && !m->IsReadOnly() && m->CanRedo());
}

void CODController::OnUpdateEditCopy(CCmdUI* pCmdUI)
{
    // Copying does not change the model, so this stays enabled when the model is read-only.
    pCmdUI->Enable(!m_selection.empty());
}

// Shared by cut, clear, font and bring to front, which change the selected components and so need
// a writable model.
void CODController::OnUpdateNeedEditableSelection(CCmdUI* pCmdUI)
{
    CODModel* m = GetModel();
    pCmdUI->Enable(m && !m->IsReadOnly() && !m_selection.empty());
}

void CODController::OnUpdateEditPaste(CCmdUI* pCmdUI)
{
    CODModel* m = GetModel();
    pCmdUI->Enable(m && !m->IsReadOnly() && CanPaste());
}

void CODController::OnUpdateGroup(CCmdUI* pCmdUI)
{
    CODModel* m = GetModel();
    // Uses the same minimum of two components as GroupSelection and adds the read-only test.
    pCmdUI->Enable(m && !m->IsReadOnly() && m_selection.size() >= 2);
}

void CODController::OnUpdateUngroup(CCmdUI* pCmdUI)
{
    CODModel* m = GetModel();
    pCmdUI->Enable(m && !m->IsReadOnly() && m_selection.size() == 1 && m_selection[0]->IsGroup());
}

// Hooks

BOOL CODController::InsertComponents(CODComponentSet& set)
{
    // This and the other insert and delete hooks let a derived controller refuse an edit or do it
    // another way. FALSE must mean that the components were not taken, since callers then delete
    // them.
    CODModel* m = GetModel();
    return m && m->Do(new CODInsertCommand(m, set));
}

BOOL CODController::InsertSymbol(CODComponent* pComp)
{
    CODModel* m = GetModel();
    return m && m->Do(new CODInsertCommand(m, {pComp}));
}

// Connects the ends before the command is made, so the link enters the model already attached. A
// null source or target leaves that end free. Without a model the link is not touched.
BOOL CODController::InsertLink(CODLinkComponent* pLink, CODPortComponent* pSource, CODPortComponent* pTarget)
{
    CODModel* m = GetModel();
    if (!m)
        return FALSE;
    if (pSource)
        pLink->AttachEnd(CODLinkComponent::tail, pSource);
    if (pTarget)
        pLink->AttachEnd(CODLinkComponent::head, pTarget);
    return m->Do(new CODInsertCommand(m, {pLink}));
}

BOOL CODController::DeleteComponents(CODComponentSet& set)
{
    CODModel* m = GetModel();
    return m && m->Do(new CODDeleteCommand(m, set));
}

// Makes the command without running it; OnLButtonUp passes it to Do. A null pTarget means a free
// end at pt. Derived controllers can return a command of their own.
CODMovePortCommand* CODController::CreateMovePortCommand(CODPortComponent* pEnd, CPoint pt, CODPortComponent* pTarget)
{
    return new CODMovePortCommand(GetModel(), pEnd, pt, pTarget);
}

void CODController::OnComponentPlaced(CODComponent*) {}

// Feedback

void CODController::DrawFeedback(CDC* pDC)
{
    // Draws selection marks and the preview of the current gesture in logical coordinates, from
    // the state that the mouse methods leave behind. It changes neither the model nor the
    // selection.
    QPainter* p = pDC->GetPainter();
    if (!p)
        return;
    // Half the side of a handle, in logical units: 3 at zoom 100 and 6 at 50, so handles look
    // about the same size. From 150 up it stays at 2.
    const int h = std::max(2, 3 * 100 / m_pViewport->GetZoom());
    p->setBrush(Qt::NoBrush);
    QPen sel(QColor(0, 90, 200), 0);
    // Keeps the frame one pixel wide at every zoom.
    sel.setCosmetic(true);
    p->setPen(sel);
    for (CODComponent* c : m_selection) {
        // The selection may hold a component that is not in this model; it gets no marks.
        if (c->GetModel() != GetModel())
            continue;
        // Links show a handle at each vertex and no frame, as the vertices are what can be
        // dragged.
        if (auto* link = dynamic_cast<CODLinkComponent*>(c)) {
            for (const CPoint& v : link->GetVertices())
                p->fillRect(QRect(v.x - h, v.y - h, 2 * h, 2 * h), QColor(0, 90, 200));
            continue;
        }
        const CRect b = c->GetBounds();
        p->drawRect(QRect(b.left, b.top, b.Width(), b.Height()));
        for (const CPoint& v :
             {CPoint(b.left, b.top), CPoint(b.right, b.top), CPoint(b.left, b.bottom), CPoint(b.right, b.bottom)})
            p->fillRect(QRect(v.x - h, v.y - h, 2 * h, 2 * h), QColor(0, 90, 200));
    }
    QPen dash(Qt::black, 0, Qt::DashLine);
    dash.setCosmetic(true);
    p->setPen(dash);
    if (m_state == stateRubberBand)
        p->drawRect(QRect(QPoint(m_ptDown.x, m_ptDown.y), QPoint(m_ptLast.x, m_ptLast.y)).normalized());
    // The outlines follow the raw pointer distance. Snapping is applied on release, so the final
    // place can differ a little.
    if (m_state == stateMoving)
        for (CODComponent* c : m_selection) {
            const CRect b = c->GetBounds();
            p->drawRect(
                QRect(b.left + m_ptLast.x - m_ptDown.x, b.top + m_ptLast.y - m_ptDown.y, b.Width(), b.Height()));
        }
    if (m_state == stateDrawingLink && !m_linkVertices.empty()) {
        QPolygon poly;
        for (const CPoint& v : m_linkVertices)
            poly << QPoint(v.x, v.y);
        // The last stretch runs from the latest fixed vertex to the pointer.
        poly << QPoint(m_ptLast.x, m_ptLast.y);
        p->drawPolyline(poly);
    }
    if ((m_state == stateMovingEnd || m_state == stateMovingVertex) && m_pTracked) {
        // A copy is bent for the preview; the link itself keeps its vertices until the release.
        std::vector<CPoint> v = m_pTracked->GetVertices();
        v[static_cast<size_t>(m_nTrackedVertex)] = m_ptLast;
        QPolygon poly;
        for (const CPoint& pt : v)
            poly << QPoint(pt.x, pt.y);
        p->drawPolyline(poly);
    }
    // The symbol being placed is not in the model, so it has to be drawn here.
    if (m_state == statePlacing && m_pPlacing)
        m_pPlacing->Draw(pDC);
}
