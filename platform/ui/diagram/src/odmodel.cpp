// The model: components, ids, settings, observers, history, scene and archive.
#include "odscene_p.h"

#include <afx/carchive.h>
#include <afx/cexception.h>
#include <afx/cmemfile.h>
#include <diagramkit/odcommand.h>
#include <diagramkit/odmodel.h>

#include <QGraphicsScene>

#include <algorithm>

// Keeps a tree of diagram components with an id index beside it, and draws its direct children as
// items in a scene built on first use. Insertion and removal keep tree, index, port connections
// and scene items in step, then mark the model modified and tell the observers. Commands pass
// through Do, Undo and Redo, which move them between two stacks. In an archive a connection is
// held as a symbol id and a port index, so loading reads the whole tree first, then settles the
// ids, then joins the ports, and only then makes items.
IMPLEMENT_SERIAL(CODModel, CODComponent, 1)

namespace {

// The first word of a model's archive form, "ODKM" in the file.
constexpr DWORD kModelMagic = 0x4D4B444F;
constexpr DWORD kModelVersion = 1;
// Upper bound for sizes and paper measures, whether set by a caller or read from an archive. It
// keeps the sums and products made from them within range.
constexpr LONG kMaxExtent = 10000000;

void Walk(CODComponent* c, const std::function<void(CODComponent*)>& fn)
{
    fn(c);
    for (int i = 0; i < c->GetChildCount(); ++i)
        Walk(c->GetChild(i), fn);
}

// Climbs from c through its parents, so a component counts as containing itself and a null c gives
// false.
bool Contains(const CODComponent* root, const CODComponent* c)
{
    for (; c; c = c->GetParent())
        if (c == root)
            return true;
    return false;
}

} // namespace

CODModel::CODModel()
{
    SetType("Model");
}

CODModel::~CODModel()
{
    // Views let go of the model and its scene first.
    const std::vector<IODModelObserver*> observers = m_observers;
    // Emptied before the calls go out, so an observer that removes itself meanwhile cannot disturb
    // the loop, which runs over the copy.
    m_observers.clear();
    for (IODModelObserver* o : observers)
        o->OnModelChange(this, IODModelObserver::destroyed, nullptr);
    ClearHistory();
    // Items go before the components they draw.
    if (m_scene) {
        // The scene deletes the items it holds, so the components' pointers to them are cleared
        // before it goes.
        for (int i = 0; i < GetChildCount(); ++i)
            GetChild(i)->m_pItem = nullptr;
        m_scene.reset();
    }
}

// Visits children in order until fn returns false. With bIntoGroups a group is not passed to fn
// itself, only what it holds, at any depth; without it just the direct children are visited,
// groups included.
void CODModel::ForEach(const std::function<bool(CODComponent*)>& fn, BOOL bIntoGroups) const
{
    std::function<bool(const CODComponent*)> walk = [&](const CODComponent* parent) {
        for (int i = 0; i < parent->GetChildCount(); ++i) {
            CODComponent* c = parent->GetChild(i);
            if (bIntoGroups && c->IsGroup()) {
                // A false from inside a group has to end the outer levels too, not just this one.
                if (!walk(c))
                    return false;
            } else if (!fn(c)) {
                return false;
            }
        }
        return true;
    };
    walk(this);
}

BOOL CODModel::InsertComponent(CODComponent* pComp, int nIndex)
{
    return InsertComponentIn(this, pComp, nIndex);
}

// Takes a component that has no parent yet and a parent that is this model or lies within it;
// anything else is refused with nothing changed.
BOOL CODModel::InsertComponentIn(CODComponent* pParent, CODComponent* pComp, int nIndex)
{
    if (!pComp || !pParent || pComp->GetParent() || (pParent != this && pParent->GetModel() != this))
        return FALSE;
    pParent->InsertChild(nIndex, pComp);
    // Ids come before connections, because the lookup below finds symbols through the id index,
    // including those that arrive inside pComp itself.
    GiveIDs(pComp);
    ResolveConnections({pComp}, [this](DWORD id) { return FindByID(id); });
    if (pParent == this)
        AddItem(pComp);
    else
        UpdateComponent(pParent);
    m_modified = true;
    Notify(IODModelObserver::inserted, pComp);
    return TRUE;
}

BOOL CODModel::InsertComponents(const CODComponentSet& set)
{
    BOOL any = FALSE;
    for (CODComponent* c : set)
        any |= InsertComponent(c);
    return any;
}

// Takes pComp out with its whole subtree and hands it to the caller, who then owns it. Connections
// between two ports inside the subtree stay joined; those that cross its border are cut and, if
// pBroken is given, listed there so that they can be joined again.
CODComponent* CODModel::RemoveComponent(CODComponent* pComp,
                                        std::vector<std::pair<CODPortComponent*, CODPortComponent*>>* pBroken)
{
    if (!pComp || pComp == this || pComp->GetModel() != this)
        return nullptr;
    // Connections with the rest of the model part.
    std::vector<CODComponent*> ports;
    pComp->CollectDescendants(ports, RUNTIME_CLASS(CODPortComponent));
    for (CODComponent* c : ports) {
        auto* port = static_cast<CODPortComponent*>(c);
        // A copy, since Disconnect changes the connections while the loop runs.
        const std::vector<CODPortComponent*> conns = port->GetConnections();
        for (CODPortComponent* other : conns) {
            if (Contains(pComp, other))
                continue;
            // Each pair is put in the same order, link end first, whichever of the two sides is
            // being removed.
            CODPortComponent* end = port->IsLinkEnd() ? port : other;
            CODPortComponent* sym = port->IsLinkEnd() ? other : port;
            if (pBroken)
                pBroken->emplace_back(end, sym);
            CODPortComponent::Disconnect(end, sym);
        }
    }
    CODComponent* parent = pComp->GetParent();
    if (parent == this)
        RemoveItem(pComp);
    // Only the index entries go. The components keep their id values, so putting them back
    // restores the same ids unless another component has taken one by then.
    DropIDs(pComp);
    parent->DetachChild(pComp);
    if (parent != this)
        UpdateComponent(parent);
    m_modified = true;
    Notify(IODModelObserver::removed, pComp);
    return pComp;
}

BOOL CODModel::DeleteComponents(const CODComponentSet& set)
{
    BOOL any = FALSE;
    for (CODComponent* c : set)
        if (CODComponent* p = RemoveComponent(c)) {
            delete p;
            any = TRUE;
        }
    return any;
}

BOOL CODModel::Reorder(CODComponent* pComp, int nIndex)
{
    const int from = IndexOfChild(pComp);
    if (from < 0)
        return FALSE;
    // Taken out and put back without parting connections or ids.
    QGraphicsItem* item = pComp->m_pItem;
    // With the pointer cleared, the detach and insert see a component without an item, and the
    // item itself stays in the scene throughout.
    pComp->m_pItem = nullptr;
    DetachChild(pComp);
    InsertChild(nIndex, pComp);
    pComp->m_pItem = item;
    // Only children from the lower of the two positions onward can have shifted. Moving a child
    // from 4 to 1 renumbers from 1 up and leaves 0 alone.
    for (int i = std::min(from, IndexOfChild(pComp)); i < GetChildCount(); ++i)
        if (QGraphicsItem* it = GetChild(i)->m_pItem)
            it->setZValue(i);
    m_modified = true;
    Redraw();
    return TRUE;
}

void CODModel::Clear()
{
    // Commands may refer to components, so they are released while those still exist.
    ClearHistory();
    while (GetChildCount() > 0) {
        CODComponent* c = GetChild(GetChildCount() - 1);
        RemoveItem(c);
        DropIDs(c);
        delete DetachChild(c);
    }
    m_ids.clear();
    m_nextId = 1;
    Redraw();
}

// Skips ids in the index and 0, which means no id. The counter moves on even if the id is never
// registered, so two calls in a row give different ids.
DWORD CODModel::GenerateID()
{
    while (m_ids.count(m_nextId) || m_nextId == 0)
        ++m_nextId;
    return m_nextId++;
}

void CODModel::RegisterID(CODComponent* pComp)
{
    m_ids[pComp->GetID()] = pComp;
    // Keeps the counter past every registered id: after 40 is registered, the next one generated
    // is at least 41.
    if (pComp->GetID() >= m_nextId)
        m_nextId = pComp->GetID() + 1;
}

void CODModel::UnregisterID(CODComponent* pComp)
{
    auto it = m_ids.find(pComp->GetID());
    // The entry may belong to another component with the same id, and that one must stay findable.
    if (it != m_ids.end() && it->second == pComp)
        m_ids.erase(it);
}

CODComponent* CODModel::FindByID(DWORD id) const
{
    auto it = m_ids.find(id);
    return it == m_ids.end() ? nullptr : it->second;
}

void CODModel::ForEachID(const std::function<void(DWORD, CODComponent*)>& fn) const
{
    for (const auto& [id, pComp] : m_ids)
        fn(id, pComp);
}

// Keeps an id that is free or already this component's own, and replaces 0 or one held by another.
// With two components stored as 5, the first one walked keeps 5 and the second gets a fresh id.
void CODModel::GiveIDs(CODComponent* pComp)
{
    Walk(pComp, [this](CODComponent* c) {
        CODComponent* holder = c->GetID() ? FindByID(c->GetID()) : nullptr;
        if (c->GetID() == 0 || (holder && holder != c))
            c->SetID(GenerateID());
        RegisterID(c);
    });
}

void CODModel::DropIDs(CODComponent* pComp)
{
    Walk(pComp, [this](CODComponent* c) { UnregisterID(c); });
}

// Renumbers a set that is not yet in the model, together with the symbol ids its ports have
// recorded. It takes two passes because a port may name a symbol that comes later in the set.
void CODModel::AssignNewIDs(const CODComponentSet& set)
{
    std::unordered_map<DWORD, DWORD> renumbered;
    for (CODComponent* top : set)
        Walk(top, [&](CODComponent* c) {
            const DWORD id = GenerateID();
            if (c->GetID())
                renumbered[c->GetID()] = id;
            c->SetID(id);
            // Reserved until the set is inserted.
            m_nextId = std::max(m_nextId, id + 1);
        });
    for (CODComponent* top : set)
        Walk(top, [&](CODComponent* c) {
            auto* port = dynamic_cast<CODPortComponent*>(c);
            if (!port || !port->m_attachSymbolId)
                return;
            // If symbol 7 became 20, a port that recorded 7 now records 20. A port that recorded a
            // symbol outside the set gets 0 and will not be connected.
            auto it = renumbered.find(port->m_attachSymbolId);
            port->m_attachSymbolId = it == renumbered.end() ? 0 : it->second;
        });
}

// Turns recorded symbol ids and port indexes back into live connections. The lookup is passed in,
// so the caller decides where symbols are searched for.
void CODModel::ResolveConnections(const CODComponentSet& set, const std::function<CODComponent*(DWORD)>& lookup)
{
    for (CODComponent* top : set)
        Walk(top, [&](CODComponent* c) {
            auto* end = dynamic_cast<CODPortComponent*>(c);
            if (!end || !end->m_attachSymbolId || !end->IsLinkEnd())
                return;
            auto* sym = dynamic_cast<CODSymbolComponent*>(lookup(end->m_attachSymbolId));
            CODPortComponent* port = sym ? sym->GetPort(end->m_attachPortIndex) : nullptr;
            // Joins a link end only to a port that is not one itself, and leaves an existing
            // attachment as it is.
            if (port && !port->IsLinkEnd() && !end->GetAttached())
                CODPortComponent::Connect(end, port);
            // The record is used up even when nothing was found, so a later insertion does not act
            // on an outdated id.
            end->m_attachSymbolId = 0;
            end->m_attachPortIndex = -1;
        });
}

// The reverse of ResolveConnections: writes each link end's attachment down as symbol id and port
// index. An end with no attachment, or whose port has no owner, gets 0 and -1.
void CODModel::RecordConnections(const CODComponentSet& set)
{
    for (CODComponent* top : set)
        Walk(top, [](CODComponent* c) {
            auto* end = dynamic_cast<CODPortComponent*>(c);
            if (!end || !end->IsLinkEnd())
                return;
            CODPortComponent* att = end->GetAttached();
            CODSymbolComponent* owner = att ? att->GetOwner() : nullptr;
            end->m_attachSymbolId = owner ? owner->GetID() : 0;
            end->m_attachPortIndex = owner ? owner->IndexOfPort(att) : -1;
        });
}

void CODModel::SetSize(CSize size)
{
    m_size = CSize(std::clamp<LONG>(size.cx, 1, kMaxExtent), std::clamp<LONG>(size.cy, 1, kMaxExtent));
    if (m_scene)
        m_scene->setSceneRect(0, 0, m_size.cx, m_size.cy);
    Redraw();
}

void CODModel::SetPageSize(CSize size)
{
    m_pageSize = CSize(std::clamp<LONG>(size.cx, 1, kMaxExtent), std::clamp<LONG>(size.cy, 1, kMaxExtent));
    Redraw();
}

// Derives the page size from the paper less its margins. A negative margin, paper over the limit
// or no printable area left is refused, and the old setup stays.
BOOL CODModel::SetPageSetup(const PageSetup& setup)
{
    const LONG w = setup.paperWidth - setup.left - setup.right;
    const LONG h = setup.paperHeight - setup.top - setup.bottom;
    if (setup.left < 0 || setup.top < 0 || setup.right < 0 || setup.bottom < 0 || w <= 0 || h <= 0 ||
        setup.paperWidth > kMaxExtent || setup.paperHeight > kMaxExtent)
        return FALSE;
    m_pageSetup = setup;
    // Paper measures count thousandths of an inch: a width of 8500 with margins of 500 each side
    // leaves 7500, which at 100 units per inch gives 750. The product is formed in 64 bits because
    // 10000000 times 10000 does not fit in 32.
    SetPageSize(CSize(static_cast<LONG>(static_cast<long long>(w) * m_unitsPerInch / 1000),
                      static_cast<LONG>(static_cast<long long>(h) * m_unitsPerInch / 1000)));
    return TRUE;
}

int CODModel::GetPagesAcross() const
{
    // Rounds up, so a partly filled page counts: a width of 1000 on pages of 300 gives 1299 / 300,
    // which is 4. The setters and the archive checks keep the page size at 1 or more, so the
    // divisor is not zero.
    return static_cast<int>((m_size.cx + m_pageSize.cx - 1) / m_pageSize.cx);
}

int CODModel::GetPagesDown() const
{
    return static_cast<int>((m_size.cy + m_pageSize.cy - 1) / m_pageSize.cy);
}

void CODModel::SetUnitsPerInch(int n)
{
    // Affects the next SetPageSetup; a page size already worked out is not converted.
    m_unitsPerInch = std::clamp(n, 1, 10000);
}

void CODModel::SetBackgroundColor(COLORREF cr)
{
    m_background = cr;
    Redraw();
}

void CODModel::SetReadOnly(BOOL b)
{
    SetEditFlags(b ? (GetEditFlags() | OD_EDIT_READONLY) : (GetEditFlags() & ~OD_EDIT_READONLY));
}

void CODModel::AddObserver(IODModelObserver* p)
{
    if (p && std::find(m_observers.begin(), m_observers.end(), p) == m_observers.end())
        m_observers.push_back(p);
}

void CODModel::RemoveObserver(IODModelObserver* p)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), p), m_observers.end());
}

void CODModel::Notify(int nHint, CODComponent* pComp)
{
    if (nHint == IODModelObserver::redraw && m_scene)
        m_scene->update();
    // An observer may add or remove observers during its call. The loop runs over a copy and
    // checks that each one is still registered, so one removed by an earlier call is skipped and
    // one just added waits for the next notice.
    const std::vector<IODModelObserver*> observers = m_observers;
    for (IODModelObserver* o : observers)
        if (std::find(m_observers.begin(), m_observers.end(), o) != m_observers.end())
            o->OnModelChange(this, nHint, pComp);
}

void CODModel::UpdateComponent(CODComponent* pComp)
{
    if (!pComp)
        return;
    // Only top-level components have items, so a change deep in a group refreshes the item of the
    // outermost one.
    CODComponent* top = pComp->GetTopLevel();
    if (top->m_pItem)
        static_cast<CODSceneItem*>(top->m_pItem)->Refresh();
    if (!m_observers.empty())
        Notify(IODModelObserver::changed, pComp);
}

// Builds the scene on the first call, with items for the children already present. Until then
// AddItem does nothing, so a model that is never shown has no items.
QGraphicsScene* CODModel::GetScene()
{
    if (!m_scene) {
        m_scene = std::make_unique<QGraphicsScene>();
        m_scene->setItemIndexMethod(QGraphicsScene::BspTreeIndex);
        m_scene->setSceneRect(0, 0, m_size.cx, m_size.cy);
        for (int i = 0; i < GetChildCount(); ++i)
            AddItem(GetChild(i), i);
    }
    return m_scene.get();
}

// A caller that adds all children in order passes nIndex, which saves the search and the
// renumbering. A negative nIndex means a single insertion whose place is looked up.
void CODModel::AddItem(CODComponent* pComp, int nIndex)
{
    if (!m_scene || pComp->m_pItem)
        return;
    auto* item = new CODSceneItem(pComp);
    pComp->m_pItem = item;
    // Items stack in the model's order; one that comes between others
    // renumbers those after it.
    const int index = nIndex >= 0 ? nIndex : IndexOfChild(pComp);
    item->setZValue(index);
    m_scene->addItem(item);
    if (nIndex < 0 && index != GetChildCount() - 1)
        for (int i = index + 1; i < GetChildCount(); ++i)
            if (QGraphicsItem* it = GetChild(i)->m_pItem)
                it->setZValue(i);
}

void CODModel::RemoveItem(CODComponent* pComp)
{
    if (!pComp->m_pItem)
        return;
    QGraphicsItem* item = pComp->m_pItem;
    pComp->m_pItem = nullptr;
    // removeItem hands ownership back from the scene, which is why the item is deleted here.
    if (m_scene)
        m_scene->removeItem(item);
    delete item;
}

// Takes over the caller's reference to pCmd: it is released on failure or when history is off, and
// otherwise kept on the undo stack.
BOOL CODModel::Do(CODCommand* pCmd)
{
    if (!pCmd)
        return FALSE;
    if (IsReadOnly() || !pCmd->Execute()) {
        pCmd->Release();
        return FALSE;
    }
    m_modified = true;
    if (!m_recording) {
        // A deletion that is not kept frees what it took out, which the
        // steps in the history may still name: they go too.
        if (pCmd->GetTypeCode() == CODCommand::remove)
            ClearHistory();
        pCmd->Release();
        Notify(IODModelObserver::history);
        return TRUE;
    }
    m_undo.push_back(pCmd);
    // A new step makes the undone ones unreachable, so their references are given up.
    for (CODCommand* c : m_redo)
        c->Release();
    m_redo.clear();
    // Drops the oldest steps first: with a limit of 3, the fourth command pushes out the first.
    while (static_cast<int>(m_undo.size()) > m_undoLimit) {
        m_undo.front()->Release();
        m_undo.erase(m_undo.begin());
    }
    m_modified = true;
    Notify(IODModelObserver::history);
    return TRUE;
}

BOOL CODModel::Undo()
{
    if (m_undo.empty() || IsReadOnly())
        return FALSE;
    // The same reference moves from one stack to the other, so no count changes here or in Redo.
    CODCommand* c = m_undo.back();
    m_undo.pop_back();
    c->Unexecute();
    m_redo.push_back(c);
    m_modified = true;
    Notify(IODModelObserver::history);
    return TRUE;
}

BOOL CODModel::Redo()
{
    if (m_redo.empty() || IsReadOnly())
        return FALSE;
    CODCommand* c = m_redo.back();
    m_redo.pop_back();
    c->Execute();
    m_undo.push_back(c);
    m_modified = true;
    Notify(IODModelObserver::history);
    return TRUE;
}

void CODModel::ClearHistory()
{
    // Newest first: a later command may refer to what an earlier one keeps.
    while (!m_redo.empty()) {
        m_redo.back()->Release();
        m_redo.pop_back();
    }
    while (!m_undo.empty()) {
        m_undo.back()->Release();
        m_undo.pop_back();
    }
}

void CODModel::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The reading branch takes these fields in the same order and widths; a change to either
        // needs the other changed too, and a new version number.
        ar << kModelVersion << static_cast<LONG>(m_size.cx) << static_cast<LONG>(m_size.cy)
           << static_cast<LONG>(m_pageSize.cx) << static_cast<LONG>(m_pageSize.cy) << static_cast<LONG>(m_unitsPerInch)
           << static_cast<DWORD>(m_background) << m_pageSetup.paperWidth << m_pageSetup.paperHeight << m_pageSetup.left
           << m_pageSetup.top << m_pageSetup.right << m_pageSetup.bottom;
        CODComponent::Serialize(ar);
        return;
    }
    // All header values are read into locals and checked before any member is set, so a bad header
    // leaves the current settings untouched.
    auto bad = [](LONG v) { return v < 1 || v > kMaxExtent; };
    DWORD version = 0, background = 0;
    LONG cx, cy, px, py, upi;
    ar >> version;
    if (version == 0 || version > kModelVersion)
        AfxThrowArchiveException(CArchiveException::badSchema);
    PageSetup setup;
    ar >> cx >> cy >> px >> py >> upi >> background >> setup.paperWidth >> setup.paperHeight >> setup.left >>
        setup.top >> setup.right >> setup.bottom;
    if (bad(setup.paperWidth) || bad(setup.paperHeight) || setup.left < 0 || setup.top < 0 || setup.right < 0 ||
        setup.bottom < 0 || setup.left > kMaxExtent || setup.top > kMaxExtent || setup.right > kMaxExtent ||
        setup.bottom > kMaxExtent)
        AfxThrowArchiveException(CArchiveException::badIndex);
    // The same ranges the setters enforce, but here a value outside them fails the load instead of
    // being clamped.
    if (bad(cx) || bad(cy) || bad(px) || bad(py) || upi < 1 || upi > 10000)
        AfxThrowArchiveException(CArchiveException::badIndex);
    m_size = CSize(cx, cy);
    m_pageSize = CSize(px, py);
    m_unitsPerInch = upi;
    // Keeps the three colour bytes and drops the top one.
    m_background = background & 0xFFFFFF;
    m_pageSetup = setup;
    CODComponent::Serialize(ar);
}

BOOL CODModel::Store(CArchive& ar)
{
    try {
        ar << kModelMagic;
        Serialize(ar);
        return TRUE;
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
}

// Replaces the whole content, history included, since Clear runs before anything is read.
// Exceptions from reading end here and become FALSE.
BOOL CODModel::Load(CArchive& ar)
{
    Clear();
    try {
        DWORD magic = 0;
        ar >> magic;
        if (magic != kModelMagic)
            AfxThrowArchiveException(CArchiveException::badClass);
        Serialize(ar);
    } catch (CException* e) {
        e->Delete();
        // What was read so far goes: the model is empty, not half loaded.
        while (GetChildCount() > 0)
            delete DetachChild(GetChild(GetChildCount() - 1));
        m_ids.clear();
        m_nextId = 1;
        m_modified = false;
        Redraw();
        return FALSE;
    }
    // Ids: the stored ones where they are unique, new ones for the rest.
    for (int i = 0; i < GetChildCount(); ++i)
        GiveIDs(GetChild(i));
    CODComponentSet all;
    for (int i = 0; i < GetChildCount(); ++i)
        all.push_back(GetChild(i));
    // Runs after every child has its id, because a link may be stored ahead of the symbol it
    // attaches to.
    ResolveConnections(all, [this](DWORD id) { return FindByID(id); });
    if (m_scene) {
        m_scene->setSceneRect(0, 0, m_size.cx, m_size.cy);
        for (size_t i = 0; i < all.size(); ++i)
            AddItem(all[i], static_cast<int>(i));
    }
    m_modified = false;
    Redraw();
    return TRUE;
}

std::vector<BYTE> CODModel::SaveToBytes()
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        Store(ar);
        // Closing flushes the archive's buffer into the file; the length taken below would
        // otherwise miss the tail.
        ar.Close();
    }
    const auto n = static_cast<size_t>(file.GetLength());
    std::vector<BYTE> bytes(n);
    file.SeekToBegin();
    if (n)
        file.Read(bytes.data(), static_cast<UINT>(n));
    return bytes;
}

BOOL CODModel::LoadFromBytes(const BYTE* pData, size_t nSize)
{
    // The file reads straight from the caller's buffer, which must stay valid until the call
    // returns. The cast only satisfies the constructor, as loading does not write to it.
    CMemFile file(const_cast<BYTE*>(pData), static_cast<UINT>(nSize));
    CArchive ar(&file, CArchive::load);
    const BOOL ok = Load(ar);
    // Abort closes the archive without throwing, which suits both a finished and a failed load.
    ar.Abort();
    return ok;
}
