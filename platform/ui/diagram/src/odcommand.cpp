// The undoable commands.
#include <diagramkit/odcommand.h>
#include <diagramkit/odmodel.h>

#include <algorithm>

namespace {

// The set without components whose ancestor is in it too.
CODComponentSet Outermost(const CODComponentSet& set)
{
    CODComponentSet out;
    for (CODComponent* c : set) {
        bool inner = false;
        // The walk covers the whole parent chain, so a component is dropped even when only a group
        // several levels up is in the set. Given {A, G, B} with A inside group G and B loose, A
        // meets G and the result is {G, B}.
        for (CODComponent* p = c ? c->GetParent() : nullptr; p && !inner; p = p->GetParent())
            inner = std::find(set.begin(), set.end(), p) != set.end();
        // Nulls and repeats are dropped as well, and the given order is kept. The insert and
        // delete commands free their sets with delete, so a component must not be listed twice.
        if (c && !inner && std::find(out.begin(), out.end(), c) == out.end())
            out.push_back(c);
    }
    return out;
}

// Joins link ends to their ports again from the pairs RemoveComponent recorded. Call it only once
// every component of the set is back in the model, since one pair may name ports of two components
// of the same set.
void Reconnect(const ODConnectionList& pairs)
{
    for (const auto& [end, port] : pairs)
        CODPortComponent::Connect(end, port);
}

} // namespace

CODCommand::CODCommand(CODModel* pModel) : m_pModel(pModel) {}

CODCommand::~CODCommand() = default;

ULONG CODCommand::AddRef()
{
    return ++m_refs;
}

ULONG CODCommand::Release()
{
    // The count is copied because m_refs can't be read after delete this. Commands must therefore
    // be allocated with new.
    const ULONG n = --m_refs;
    if (n == 0)
        delete this;
    return n;
}

// Insert

CODInsertCommand::CODInsertCommand(CODModel* pModel, const CODComponentSet& set) : CODCommand(pModel)
{
    m_set = Outermost(set);
}

// The command owns the components only while they are out of the model, that is before the first
// Execute and after an undo. Otherwise the model owns them and they are left alone.
CODInsertCommand::~CODInsertCommand()
{
    if (!m_inModel)
        for (CODComponent* c : m_set)
            delete c;
}

BOOL CODInsertCommand::Execute()
{
    if (m_inModel)
        return FALSE;
    BOOL any = FALSE;
    for (CODComponent* c : m_set)
        any |= m_pModel->InsertComponent(c);
    m_inModel = true;
    // On the first run m_broken is empty and nothing happens; on a redo it holds the connections
    // the undo parted.
    Reconnect(m_broken);
    m_broken.clear();
    return any;
}

BOOL CODInsertCommand::Unexecute()
{
    if (!m_inModel)
        return FALSE;
    m_broken.clear();
    for (auto it = m_set.rbegin(); it != m_set.rend(); ++it)
        m_pModel->RemoveComponent(*it, &m_broken);
    m_inModel = false;
    return TRUE;
}

// Delete

CODDeleteCommand::CODDeleteCommand(CODModel* pModel, const CODComponentSet& set) : CODCommand(pModel)
{
    // The set is settled here and Execute doesn't ask IsDeletable again. If nothing passes,
    // Execute gives FALSE and the model's Do doesn't keep the command.
    for (CODComponent* c : Outermost(set))
        if (c->GetModel() == pModel && c != pModel && c->IsDeletable())
            m_set.push_back(c);
}

CODDeleteCommand::~CODDeleteCommand()
{
    if (!m_inModel)
        for (CODComponent* c : m_set)
            delete c;
}

BOOL CODDeleteCommand::Execute()
{
    if (!m_inModel || m_set.empty())
        return FALSE;
    m_places.clear();
    // All places are noted before the first removal, because a removal shifts the later siblings.
    // Deleting B and D from A, B, C, D notes 1 and 3; noted after B had gone, D would give 2.
    for (CODComponent* c : m_set)
        m_places.emplace_back(c->GetParent(), c->GetParent()->IndexOfChild(c));
    m_broken.clear();
    for (auto it = m_set.rbegin(); it != m_set.rend(); ++it)
        m_pModel->RemoveComponent(*it, &m_broken);
    m_inModel = false;
    return TRUE;
}

BOOL CODDeleteCommand::Unexecute()
{
    if (m_inModel)
        return FALSE;
    // Back at their indexes, lowest first, so each lands where it was.
    std::vector<size_t> order(m_set.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Positions are sorted rather than m_set, so m_places[i] stays paired with m_set[i]. B goes
    // back at 1, giving A, B, C, then D at 3; D first would ask for index 3 in a list of two. Only
    // the order within one parent matters, so mixing parents does no harm.
    std::sort(order.begin(), order.end(),
              [this](size_t a, size_t b) { return m_places[a].second < m_places[b].second; });
    for (size_t i : order)
        m_pModel->InsertComponentIn(m_places[i].first, m_set[i], m_places[i].second);
    Reconnect(m_broken);
    m_broken.clear();
    m_inModel = true;
    return TRUE;
}

// Move

CODMoveCommand::CODMoveCommand(CODModel* pModel, const CODComponentSet& set, CSize offset)
    : CODCommand(pModel),
      m_offset(offset)
{
    for (CODComponent* c : Outermost(set))
        if (c->IsMovable())
            m_set.push_back(c);
}

void CODMoveCommand::MoveBy(int dx, int dy)
{
    for (CODComponent* c : m_set) {
        c->Translate(dx, dy);
        m_pModel->UpdateComponent(c);
    }
}

BOOL CODMoveCommand::Execute()
{
    // A zero offset counts as nothing done, so a drag that ends where it began adds no undo step.
    if (m_set.empty() || (m_offset.cx == 0 && m_offset.cy == 0))
        return FALSE;
    MoveBy(m_offset.cx, m_offset.cy);
    return TRUE;
}

BOOL CODMoveCommand::Unexecute()
{
    MoveBy(-m_offset.cx, -m_offset.cy);
    return TRUE;
}

// Properties

CODPropertyCommand::CODPropertyCommand(CODModel* pModel, const CODComponentSet& set, int nProp, LONG nValue)
    : CODCommand(pModel),
      m_kind(number),
      m_prop(nProp),
      m_value(nValue)
{
    m_set = set;
}

CODPropertyCommand::CODPropertyCommand(CODModel* pModel, const CODComponentSet& set, const CODFont& font)
    : CODCommand(pModel),
      m_kind(Kind::font),
      m_prop(OD_PROP_FONT),
      m_font(font)
{
    m_set = set;
}

CODPropertyCommand::CODPropertyCommand(CODModel* pModel, CODTextComponent* pText, const CString& text)
    : CODCommand(pModel),
      m_kind(Kind::text),
      m_text(text)
{
    m_set = {pText};
}

BOOL CODPropertyCommand::Execute()
{
    if (m_set.empty())
        return FALSE;
    // The old values are taken anew on each run, redo included. Entry i of m_old belongs to entry
    // i of m_set, which Unexecute relies on.
    m_old.clear();
    for (CODComponent* c : m_set) {
        Old old{c->HasValue(m_prop) != 0, c->GetValue(m_prop), c->GetFont(), c->HasFont() != 0, CString()};
        switch (m_kind) {
        case number: c->SetValue(m_prop, m_value); break;
        case Kind::font: c->SetFont(m_font); break;
        case Kind::text:
            if (auto* t = dynamic_cast<CODTextComponent*>(c)) {
                old.text = t->GetText();
                t->SetText(m_text);
            }
            break;
        }
        if (auto* t = dynamic_cast<CODTextComponent*>(c); t && m_kind == Kind::font)
            t->FitToText();
        m_old.push_back(old);
        m_pModel->UpdateComponent(c);
    }
    return TRUE;
}

BOOL CODPropertyCommand::Unexecute()
{
    for (size_t i = 0; i < m_set.size() && i < m_old.size(); ++i) {
        CODComponent* c = m_set[i];
        const Old& old = m_old[i];
        switch (m_kind) {
        case number:
            // A component that had no value of its own gets it cleared, not set to what GetValue
            // answered; otherwise the undo would leave an explicit value where there was none. The
            // font case below follows the same rule.
            if (old.had)
                c->SetValue(m_prop, old.value);
            else
                c->ClearValue(m_prop);
            break;
        case Kind::font:
            if (old.hadFont)
                c->SetFont(old.font);
            else
                c->ClearValue(OD_PROP_FONT);
            break;
        case Kind::text:
            if (auto* t = dynamic_cast<CODTextComponent*>(c))
                t->SetText(old.text);
            break;
        }
        m_pModel->UpdateComponent(c);
    }
    return TRUE;
}

// Group and ungroup

CODGroupCommand::CODGroupCommand(CODModel* pModel, const CODComponentSet& set) : CODCommand(pModel)
{
    for (CODComponent* c : set)
        if (c && c->GetParent() == pModel && std::find(m_set.begin(), m_set.end(), c) == m_set.end())
            m_set.push_back(c);
    // Drawing order, not selection order, decides the order inside the group, and it makes
    // m_indexes ascend.
    std::sort(m_set.begin(), m_set.end(),
              [pModel](CODComponent* a, CODComponent* b) { return pModel->IndexOfChild(a) < pModel->IndexOfChild(b); });
}

CODGroupCommand::~CODGroupCommand()
{
    // Ungrouped, the group is empty and only the command holds it.
    if (!m_inModel && m_pGroup && m_pGroup->GetChildCount() == 0)
        delete m_pGroup;
}

BOOL CODGroupCommand::Execute()
{
    if (m_inModel || m_set.size() < 2)
        return FALSE;
    // The group object is made once and reused on redo, so later commands in the history that
    // point to it stay valid.
    if (!m_pGroup) {
        m_pGroup = new CODComponent;
        m_pGroup->SetType("Group");
    }
    m_indexes.clear();
    for (CODComponent* c : m_set)
        m_indexes.push_back(m_pModel->IndexOfChild(c));
    // The members are moved with RemoveItem and DetachChild, not RemoveComponent, which would part
    // their links to components outside the group.
    for (CODComponent* c : m_set) {
        m_pModel->RemoveItem(c);
        m_pModel->DetachChild(c);
        m_pGroup->AppendChild(c);
    }
    // The lowest index is still right after the detaching, as no member stood below it. Grouping B
    // and D of A, B, C, D leaves A, C and puts the group at 1.
    m_pModel->InsertComponent(m_pGroup, m_indexes.front());
    m_inModel = true;
    return TRUE;
}

BOOL CODGroupCommand::Unexecute()
{
    if (!m_inModel)
        return FALSE;
    m_pModel->RemoveItem(m_pGroup);
    // Only the group leaves the id table; its members keep their entries. A stale entry would let
    // FindByID return a group the command may later delete.
    m_pModel->UnregisterID(m_pGroup);
    m_pModel->DetachChild(m_pGroup);
    // Ascending indexes put each member back where it was: from A, C, B goes in at 1 and D at 3.
    for (size_t i = 0; i < m_set.size(); ++i) {
        m_pGroup->DetachChild(m_set[i]);
        m_pModel->InsertChild(m_indexes[i], m_set[i]);
        m_pModel->AddItem(m_set[i]);
    }
    m_inModel = false;
    m_pModel->Redraw();
    return TRUE;
}

CODUngroupCommand::CODUngroupCommand(CODModel* pModel, CODComponent* pGroup) : CODCommand(pModel), m_pGroup(pGroup)
{
    if (pGroup && pGroup->IsGroup() && pGroup->GetParent() == pModel)
        for (int i = 0; i < pGroup->GetChildCount(); ++i)
            m_set.push_back(pGroup->GetChild(i));
}

CODUngroupCommand::~CODUngroupCommand()
{
    // After an ungroup the empty group belongs to the command; once regrouped it is the model's
    // again.
    if (!m_grouped && m_pGroup && m_pGroup->GetChildCount() == 0)
        delete m_pGroup;
}

BOOL CODUngroupCommand::Execute()
{
    if (!m_grouped || m_set.empty())
        return FALSE;
    m_index = m_pModel->IndexOfChild(m_pGroup);
    m_pModel->RemoveItem(m_pGroup);
    m_pModel->UnregisterID(m_pGroup);
    m_pModel->DetachChild(m_pGroup);
    // The members take the group's place in their own order. A group at 2 with three members
    // leaves them at 2, 3 and 4, and what stood at 3 moves to 5.
    int at = m_index;
    for (CODComponent* c : m_set) {
        m_pGroup->DetachChild(c);
        m_pModel->InsertChild(at++, c);
        m_pModel->AddItem(c);
    }
    m_grouped = false;
    m_pModel->Redraw();
    return TRUE;
}

BOOL CODUngroupCommand::Unexecute()
{
    if (m_grouped)
        return FALSE;
    for (CODComponent* c : m_set) {
        m_pModel->RemoveItem(c);
        m_pModel->DetachChild(c);
        // Appending in m_set order restores the group's inner order, since m_set was filled from
        // its children in sequence.
        m_pGroup->AppendChild(c);
    }
    m_pModel->InsertComponent(m_pGroup, m_index);
    m_grouped = true;
    return TRUE;
}

// Move port

CODMovePortCommand::CODMovePortCommand(CODModel* pModel, CODPortComponent* pEnd, CPoint pt, CODPortComponent* pTarget)
    : CODCommand(pModel),
      m_pEnd(pEnd),
      m_newPoint(pt),
      m_pNewTarget(pTarget)
{
    if (pEnd) {
        m_set.push_back(pEnd);
        m_oldPoint = pEnd->GetCenter();
        m_pOldTarget = pEnd->GetAttached();
    }
}

BOOL CODMovePortCommand::Place(CPoint pt, CODPortComponent* pTarget)
{
    auto* link = m_pEnd ? dynamic_cast<CODLinkComponent*>(m_pEnd->GetParent()) : nullptr;
    if (!link)
        return FALSE;
    // Any end that isn't the link's tail is taken as its head.
    const auto end = link->GetEnd(CODLinkComponent::tail) == m_pEnd ? CODLinkComponent::tail : CODLinkComponent::head;
    link->BeginMoveEnd(end);
    link->MoveEnd(end, pt);
    if (pTarget)
        link->AttachEnd(end, pTarget);
    m_pModel->UpdateComponent(link);
    return TRUE;
}

BOOL CODMovePortCommand::Execute()
{
    if (!m_pEnd)
        return FALSE;
    // The point and port are read again just before the move, replacing those from the
    // constructor, so undo returns to the state this run found.
    m_oldPoint = m_pEnd->GetCenter();
    m_pOldTarget = m_pEnd->GetAttached();
    return Place(m_newPoint, m_pNewTarget);
}

BOOL CODMovePortCommand::Unexecute()
{
    return Place(m_oldPoint, m_pOldTarget);
}

// Link shape

CODLinkShapeCommand::CODLinkShapeCommand(CODModel* pModel, CODLinkComponent* pLink, const std::vector<CPoint>& vertices,
                                         BOOL bOrthogonal)
    : CODCommand(pModel),
      m_pLink(pLink),
      m_new(vertices),
      m_newOrtho(bOrthogonal)
{
    m_set.push_back(pLink);
    // Unlike a port move, the old shape is read only here, so build the command before changing
    // the link. pLink must not be null.
    m_old = pLink->GetVertices();
    m_oldOrtho = pLink->IsOrthogonal();
}

BOOL CODLinkShapeCommand::Execute()
{
    // A link needs at least a start and an end point; with fewer the link is left untouched.
    if (m_new.size() < 2)
        return FALSE;
    m_pLink->SetVertices(m_new);
    m_pLink->SetOrthogonal(m_newOrtho);
    return TRUE;
}

BOOL CODLinkShapeCommand::Unexecute()
{
    m_pLink->SetVertices(m_old);
    m_pLink->SetOrthogonal(m_oldOrtho);
    return TRUE;
}
