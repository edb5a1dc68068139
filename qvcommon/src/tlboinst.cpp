// The business object instance tree: rows from the attributes of a run-time
// business object, edits and context-menu commands written back into it.
#include <qvcommon2/qvcommon2.h>
#include <qvcommon2/tlboinst.h>

#include "qvcommon2res.h"

#include <adapterkit/businessobject.h>
#include <adapterkit/busobjcontainer.h>
#include <adapterkit/busobjspecdirectory.h>
#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzbusobjdef.h>

#include <afx/cgdiobject.h>
#include <afx/cmenu.h>
#include <afx/cwinapp.h>
#include <afx/wingdi.h>

#include <QApplication>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

using srvlink2::CBODefVerbArray;
using srvlink2::CDataManager;
using srvlink2::CRZBusObjDef;

namespace {

// The verb text of a row: "<none>" for no verb and for the verb "null".
CString VerbText(const BusinessObject* pBO)
{
    const char* verb = pBO != nullptr ? pBO->getVerb() : nullptr;
    if (verb == nullptr || *verb == '\0' || std::strcmp(verb, "null") == 0)
        return "<none>";
    return verb;
}

// An object attribute's value, when it holds one (not null, not blank).
bool HoldsObject(const CBOInstItem* pRec)
{
    // BlankValue is a marker compared by address. This test has to pass before m_pValue is cast to
    // an object and used.
    return pRec->m_pValue != nullptr && pRec->m_pValue != BusinessObject::BlankValue;
}

// m_pValue has no type of its own; m_bMultiple decides what it is cast to. Element rows also store
// the container, so this works for them as well as for the attribute's row.
BusObjContainer* ContainerOf(const CBOInstItem* pRec)
{
    return pRec->m_bMultiple && HoldsObject(pRec) ? static_cast<BusObjContainer*>(pRec->m_pValue) : nullptr;
}

// Covers single-cardinality attributes. It returns null for a multiple one, so a row never yields
// both a container and a child.
BusinessObject* ChildOf(const CBOInstItem* pRec)
{
    return !pRec->m_bMultiple && HoldsObject(pRec) ? static_cast<BusinessObject*>(pRec->m_pValue) : nullptr;
}

CString Text(const char* psz)
{
    return psz != nullptr ? CString(psz) : CString();
}

// Index 2 with the verb Create gives "[2].Create".
CString ElementText(int nIndex, const CString& strVerb)
{
    CString text;
    text.Format("[%d].%s", nIndex, static_cast<const char*>(strVerb));
    return text;
}

// An attribute Address whose object has the verb Update gives "Address.Update".
CString ChildText(const CString& strName, const CString& strVerb)
{
    CString text;
    text.Format("%s.%s", static_cast<const char*>(strName), static_cast<const char*>(strVerb));
    return text;
}

} // namespace

BEGIN_MESSAGE_MAP(CTLBOInst, CTLBase)
    ON_WM_CONTEXTMENU()
    ON_COMMAND(CTLBOInst::kAddInstance, OnAddInstance)
    ON_COMMAND(CTLBOInst::kRemoveInstance, OnRemoveInstance)
    ON_COMMAND(CTLBOInst::kRemoveAllInstances, OnRemoveAllInstances)
    ON_COMMAND(CTLBOInst::kVerbRetrieve, OnVerbRetrieve)
    ON_COMMAND(CTLBOInst::kVerbCreate, OnVerbCreate)
    ON_COMMAND(CTLBOInst::kVerbUpdate, OnVerbUpdate)
    ON_COMMAND(CTLBOInst::kVerbDelete, OnVerbDelete)
    ON_COMMAND(CTLBOInst::kVerbClear, OnVerbClear)
END_MESSAGE_MAP()

CTLBOInst::~CTLBOInst()
{
    // Frees the records that OnDeleteItem has not already freed; the rows hold bare pointers and
    // do not own them.
    for (INT_PTR i = 0; i < m_records.GetSize(); ++i)
        delete static_cast<CBOInstItem*>(m_records[i]);
    m_records.RemoveAll();
    delete m_pFont;
    m_pFont = nullptr;
}

void CTLBOInst::Initialize(srvlink2::CRZServer* pServer)
{
    delete m_pFont;
    m_pFont = new CFont;
    m_pFont->CreateFont(12, 0, 0, 0, 200, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                        DEFAULT_QUALITY, DEFAULT_PITCH, nullptr);
    m_pServer = pServer;
    // The order is fixed: column 2 is the value, and DoInplaceEditing and UpdateItem test for that
    // number.
    InsertColumn(0, QvLoadString(IDS_QV_BOINST_COL_ATTRIBUTE), LVCFMT_LEFT, 140);
    InsertColumn(1, QvLoadString(IDS_QV_BOINST_COL_TYPE), LVCFMT_LEFT, 70);
    InsertColumn(2, QvLoadString(IDS_QV_BOINST_COL_VALUE), LVCFMT_LEFT, 120);
}

// Copies the record to the heap and lists it in m_records, which owns it. The pointer also becomes
// a row's item data and stays valid until OnDeleteItem or the destructor frees it.
CBOInstItem* CTLBOInst::NewRecord(const CBOInstItem& from)
{
    auto* pItem = new CBOInstItem(from);
    m_records.Add(pItem);
    return pItem;
}

// Shows a new object in place of the former one. Null is allowed and leaves the tree empty.
void CTLBOInst::Populate(BusinessObject* pBO)
{
    if (m_pBO != nullptr)
        RemoveAllItems();
    // A new object gives the server another chance, even if a call failed while the former one was
    // shown.
    m_bServerGaveUp = false;
    Populate(pBO, TVI_ROOT);
    m_pBO = pBO;
}

// Adds one row per described attribute below hItem and descends into attributes that hold objects.
// Rows are appended to what is there; just the null case clears the item's children.
void CTLBOInst::Populate(BusinessObject* pBO, HTREEITEM hItem)
{
    if (pBO == nullptr) {
        DeleteChildItemsOf(hItem);
        return;
    }
    const int count = pBO->getAttrCount();
    for (int i = 0; i < count; ++i) {
        const BOAttrType* pAttr = pBO->getAttrDesc(i);
        if (pAttr == nullptr)
            continue;
        CBOInstItem rec;
        rec.m_pOwner = pBO;
        rec.m_pValue = pBO->getAttrValue(i);
        rec.m_nAttrIndex = i;
        rec.m_strName = Text(pAttr->getName());
        rec.m_strTypeName = Text(pAttr->getTypeName());
        rec.m_strCardinality = Text(pAttr->getCardinality());
        rec.m_bMultiple = pAttr->isMultipleCard();
        rec.m_nTypeNum = pAttr->getTypeNum();
        // -1 marks the row of an attribute. PopulateContainer gives element rows their index, from
        // 0 up.
        rec.m_nElementIndex = -1;
        CBOInstItem* pRec = NewRecord(rec);
        HTREEITEM hNew = AddItem(hItem, pRec);
        // Type number 0 means the value is an object or a container. Values of other types are
        // handled as text and AddItem has already shown them.
        if (pRec->m_nTypeNum != 0 || !HoldsObject(pRec))
            continue;
        if (pRec->m_bMultiple) {
            PopulateContainer(static_cast<BusObjContainer*>(pRec->m_pValue), hNew);
        } else {
            auto* pChild = static_cast<BusinessObject*>(pRec->m_pValue);
            // The child is written back and then read again, and the row goes on with the pointer
            // the object returns, not the one fetched earlier.
            pBO->setAttrValue(i, pChild, 0);
            pRec->m_pValue = pBO->getAttrValue(i);
            pChild = static_cast<BusinessObject*>(pRec->m_pValue);
            SetItem(hNew, 0, ChildText(pRec->m_strName, VerbText(pChild)));
            // The recursion ends at objects whose attributes hold no further objects.
            Populate(pChild, hNew);
        }
    }
}

// Adds the verbs in the server's definition of a type to the type's local spec, since SetVerb
// refuses a verb the spec does not support. Without a server, a spec or a data manager the spec
// stays as it is.
void CTLBOInst::AddVerbsOfType(const char* pszType)
{
    if (m_pServer == nullptr || pszType == nullptr)
        return;
    BusObjSpec* pSpec = getTheBusObjSpecDirectory()->find(pszType);
    CDataManager* pManager = CDataManager::InitInstance();
    if (pSpec == nullptr || pManager == nullptr)
        return;
    // The definition's verb names are read where the runner runs the call
    // (the call owns what it writes); the BusObjSpec takes them here.
    auto pNames = std::make_shared<std::vector<CString>>();
    // The type name is copied into the call, so the call does not depend on pszType still being
    // valid when a runner executes it.
    std::function<void()> read = [pManager, type = CString(pszType), pNames] {
        CRZBusObjDef* pDef = pManager->GetBO(type, 1, 1);
        CBODefVerbArray* pVerbs = pDef != nullptr ? pDef->GetVerbs(0) : nullptr;
        for (INT_PTR i = 0; pVerbs != nullptr && i < pVerbs->GetSize(); ++i)
            pNames->push_back(pVerbs->GetAt(i)->name(srvlink2::RZ_NAME_FORM));
    };
    if (m_runServerCall) {
        // After one failed call the remaining types are skipped without asking, so a large tree
        // does not wait once per type. The names are left unread on this path. Populate with a new
        // object, or OnAddInstance, clears the flag.
        if (m_bServerGaveUp || !m_runServerCall(std::move(read))) {
            m_bServerGaveUp = true;
            return;
        }
    } else {
        read();
    }
    for (const CString& name : *pNames) {
        // A verb the type already supports stays once in its list.
        if (name.IsEmpty() || pSpec->isVerbSupported(name))
            continue;
        // Whether the spec supports the name after the add decides who owns the entry: if it does,
        // the spec keeps it; if not, it is freed here.
        auto* pEntry = new charStr(name, "");
        pSpec->addVerbsList(pEntry);
        if (!pSpec->isVerbSupported(name))
            delete pEntry; // the type did not take it
    }
}

// Rebuilds the element rows from nothing, so indexes shown and stored match the container again
// after an insert or removal. The attribute's own row and record stay.
void CTLBOInst::PopulateContainer(BusObjContainer* pContainer, HTREEITEM hItem)
{
    DeleteChildItemsOf(hItem);
    auto* pParentRec = reinterpret_cast<CBOInstItem*>(GetItemData(hItem));
    if (pContainer == nullptr || pParentRec == nullptr)
        return;
    for (int i = 0; i < pContainer->getObjectCount(); ++i) {
        BusinessObject* pElement = pContainer->getObject(i);
        // Starting from the attribute's record gives the element row the same owner, attribute
        // index and cardinality, which the commands need to find their way back to the object.
        // Just the index and the value are then replaced.
        CBOInstItem* pRec = NewRecord(*pParentRec);
        pRec->m_nElementIndex = i;
        pRec->m_pValue = pContainer;
        // Done before the row is shown, so the verb commands can use the server's verbs on it.
        if (pElement != nullptr)
            AddVerbsOfType(pElement->getName());
        HTREEITEM hNew = CTLBase::AddItem(hItem, ElementText(i, VerbText(pElement)), reinterpret_cast<DWORD_PTR>(pRec));
        SetItem(hNew, 1, "");
        SetItem(hNew, 2, "");
        if (pElement != nullptr)
            Populate(pElement, hNew);
    }
}

// Builds the row of an attribute: a multiple one named Items with cardinality n shows as
// "Items[n]". Populate later replaces the first column when a single attribute holds an object.
HTREEITEM CTLBOInst::AddItem(HTREEITEM hParent, CBOInstItem* pItem)
{
    CString first = pItem->m_strName;
    if (pItem->m_bMultiple)
        first += "[" + pItem->m_strCardinality + "]";
    HTREEITEM hItem = CTLBase::AddItem(hParent, first, reinterpret_cast<DWORD_PTR>(pItem));
    SetItem(hItem, 1, pItem->m_strTypeName);
    // Just non-zero types hold text. Casting an object's pointer to characters would read its
    // memory as a string, so object rows show an empty value.
    const char* value = pItem->m_nTypeNum != 0 ? static_cast<const char*>(pItem->m_pValue) : nullptr;
    SetItem(hItem, 2, value != nullptr ? value : "");
    return hItem;
}

// Frees the record of a row that is going away, provided it is still in m_records. Code that
// deletes rows must therefore copy what it needs from their records first.
void CTLBOInst::OnDeleteItem(HTREEITEM hItem)
{
    auto* pRec = reinterpret_cast<CBOInstItem*>(GetItemData(hItem));
    if (pRec == nullptr)
        return;
    for (INT_PTR i = m_records.GetSize() - 1; i >= 0; --i) {
        if (m_records[i] == pRec) {
            m_records.RemoveAt(i);
            delete pRec;
            break;
        }
    }
}

// Opens an editor over the value cell. Other columns, and attributes that hold objects, are not
// edited in place.
void CTLBOInst::DoInplaceEditing(HTREEITEM hItem, int nCol)
{
    auto* pRec = reinterpret_cast<CBOInstItem*>(GetItemData(hItem));
    if (nCol != 2 || pRec == nullptr || pRec->m_nTypeNum == 0)
        return;
    CRect rc;
    if (!GetItemVisibleRect(hItem, &rc))
        return;
    // Sums the widths of the columns to the left. With widths 140, 70 and 120 and a row starting
    // at 0, the cell runs from 210 to 330, and the editor from 212 to 328 after the deflate.
    int left = rc.left;
    for (int c = 0; c < nCol; ++c)
        left += GetColumnWidth(c);
    rc.left = left;
    rc.right = left + GetColumnWidth(nCol);
    rc.DeflateRect(2, 2);
    auto* pEdit = new CEditInplace(this, hItem, nCol);
    if (!pEdit->Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, rc, this, kEditId)) {
        delete pEdit;
        return;
    }
    if (m_pFont != nullptr)
        pEdit->SetFont(m_pFont);
    pEdit->SetWindowText(GetItemText(hItem, nCol));
    // Selects the whole text, so typing replaces it.
    pEdit->SetSel(0, -1);
    pEdit->SetFocus();
}

// Called by CEditInplace::Finish with the new text. It writes the object first and then the cell;
// a row without a record or one of object type is refused with 0.
int CTLBOInst::UpdateItem(HTREEITEM hItem, int nCol, LPCTSTR lpszText)
{
    auto* pRec = reinterpret_cast<CBOInstItem*>(GetItemData(hItem));
    if (pRec == nullptr || pRec->m_nTypeNum == 0)
        return 0;
    if (nCol == 2) {
        const bool empty = lpszText == nullptr || *lpszText == '\0';
        // An emptied cell stores null in the attribute, not an empty string.
        pRec->m_pOwner->setAttrValue(pRec->m_nAttrIndex, empty ? nullptr : const_cast<char*>(lpszText),
                                     pRec->m_nTypeNum);
        // Read back so that the record holds the object's own pointer; lpszText belongs to the
        // editor's local string, which is gone after the call.
        pRec->m_pValue = pRec->m_pOwner->getAttrValue(pRec->m_nAttrIndex);
    }
    return CTLBase::UpdateItem(hItem, nCol, lpszText);
}

BOOL CTLBOInst::DestroyWindow()
{
    delete m_pFont;
    // Cleared because the destructor deletes the font too.
    m_pFont = nullptr;
    return CTLBase::DestroyWindow();
}

// Gives the selected row's record when it stands for an object, a container or an element, and
// null for a text attribute. The item is handed out in either case, so callers test the record and
// not the item.
CBOInstItem* CTLBOInst::SelectedRecord(HTREEITEM* phItem)
{
    HTREEITEM hItem = GetSelectedItem();
    if (phItem != nullptr)
        *phItem = hItem;
    auto* pRec = hItem != nullptr ? reinterpret_cast<CBOInstItem*>(GetItemData(hItem)) : nullptr;
    return pRec != nullptr && pRec->m_nTypeNum == 0 ? pRec : nullptr;
}

// Decides for both the menu and the handlers, so a command that arrives without the menu meets the
// same rules. With a container of three, the attribute's row allows add and remove-all; an
// element's row allows add, remove and the verbs.
bool CTLBOInst::IsCommandEnabled(UINT nID)
{
    const CBOInstItem* pRec = SelectedRecord(nullptr);
    if (pRec == nullptr)
        return false;
    const bool element = pRec->m_nElementIndex >= 0;
    const BusObjContainer* pContainer = ContainerOf(pRec);
    const int elements = pContainer != nullptr ? pContainer->getObjectCount() : 0;
    const bool hasChild = ChildOf(pRec) != nullptr;
    switch (nID) {
    // A multiple attribute can take another instance at any time, a single one just while it holds
    // none.
    case kAddInstance: return pRec->m_bMultiple || !hasChild;
    // hasChild is true for single attributes alone, so the attribute row of a container does not
    // offer a single remove.
    case kRemoveInstance: return (pRec->m_bMultiple && element) || hasChild;
    case kRemoveAllInstances: return pRec->m_bMultiple && !element && elements > 0;
    case kVerbRetrieve:
    case kVerbCreate:
    case kVerbUpdate:
    case kVerbDelete:
    case kVerbClear: return (pRec->m_bMultiple && element && elements > 0) || hasChild;
    default: return false;
    }
}

void CTLBOInst::EnableMenuItems(CMenu* pPopup)
{
    if (pPopup == nullptr)
        return;
    // Items by position; the separators at 3 and 8 are left alone.
    static const struct {
        UINT pos;
        UINT id;
    } kItems[] = {{0, kAddInstance}, {1, kRemoveInstance}, {2, kRemoveAllInstances}, {4, kVerbRetrieve},
                  {5, kVerbCreate},  {6, kVerbCreate},     {7, kVerbCreate},         {9, kVerbClear}};
    for (const auto& item : kItems) {
        // A menu with fewer items than the table is accepted; the extra entries are passed over.
        if (static_cast<int>(item.pos) >= pPopup->GetMenuItemCount())
            continue;
        pPopup->EnableMenuItem(item.pos, MF_BYPOSITION | (IsCommandEnabled(item.id) ? MF_ENABLED : MF_GRAYED));
    }
}

void CTLBOInst::OnContextMenu(CWnd*, CPoint point)
{
    CMenu menu;
    {
        // The span covers just the loading of the menu and ends before the popup is tracked.
        CQvResourceSpan span;
        if (!menu.LoadMenu(IDR_QV_BOINST_MENU))
            return;
    }
    CMenu* pPopup = menu.GetSubMenu(0);
    if (pPopup == nullptr)
        return;
    EnableMenuItems(pPopup);
    // A context menu opened from the keyboard arrives with -1, -1 in place of a position.
    if (point.x == -1 && point.y == -1)
        ::GetCursorPos(&point); // from the keyboard
    // This window is named as the owner, so the chosen command returns through the message map
    // above. The menu object has to live until tracking ends, as the popup belongs to it.
    pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

// Creates an instance of the attribute's type with default values and no verb, attaches it to the
// owner, then rebuilds the rows from what the owner returns.
void CTLBOInst::OnAddInstance()
{
    HTREEITEM hItem = nullptr;
    CBOInstItem* pRec = SelectedRecord(&hItem);
    if (pRec == nullptr || !IsCommandEnabled(kAddInstance))
        return;
    BusinessObject* pOwner = pRec->m_pOwner;
    // A command from the user is worth a new server call, even after an earlier one failed.
    m_bServerGaveUp = false;
    AddVerbsOfType(pRec->m_strTypeName);
    auto* pChild = static_cast<BusinessObject*>(pOwner->makeNewAttrObject(pRec->m_nAttrIndex));
    if (pChild == nullptr || pChild->getSpecFor() == nullptr) {
        // No spec of that type is known: an instance without attributes
        // could not be written back.
        delete pChild;
        SoundBeep();
        return;
    }
    pChild->setDefaultAttrValues();
    pChild->setVerb(nullptr);
    if (pRec->m_bMultiple) {
        const bool element = pRec->m_nElementIndex >= 0;
        // On an element row the attribute's row is the parent; the container's rows are rebuilt
        // below that one.
        HTREEITEM hAttr = element ? GetParentItem(hItem) : hItem;
        auto* pAttrRec = reinterpret_cast<CBOInstItem*>(GetItemData(hAttr));
        BusObjContainer* pContainer = ContainerOf(pRec);
        if (pContainer != nullptr) {
            pChild->setParent(pOwner);
            // The new instance goes directly after the selected element, or first when the
            // attribute's row is selected: with element 1 selected the index is 2, otherwise 0.
            pContainer->insertObjectAt(element ? pRec->m_nElementIndex + 1 : 0, pChild);
        } else {
            // With no container yet, the child is set as the attribute's value, and what the owner
            // then returns is used as the container.
            pOwner->setAttrValue(pRec->m_nAttrIndex, pChild, 0);
            pContainer = static_cast<BusObjContainer*>(pOwner->getAttrValue(pRec->m_nAttrIndex));
            // The attribute's record must know the new container, because IsCommandEnabled reads
            // the element count through it.
            if (pAttrRec != nullptr)
                pAttrRec->m_pValue = pContainer;
        }
        // Deletes the old element rows and their records, possibly the selected one, so pRec must
        // not be used after this.
        PopulateContainer(pContainer, hAttr);
    } else {
        pOwner->setAttrValue(pRec->m_nAttrIndex, pChild, 0);
        pRec->m_pValue = pOwner->getAttrValue(pRec->m_nAttrIndex);
        Populate(static_cast<BusinessObject*>(pRec->m_pValue), hItem);
        // The label can be fixed text because the verb was set to null above.
        SetItem(hItem, 0, ChildText(pRec->m_strName, "<none>"));
    }
}

void CTLBOInst::OnRemoveInstance()
{
    HTREEITEM hItem = nullptr;
    CBOInstItem* pRec = SelectedRecord(&hItem);
    if (pRec == nullptr || !IsCommandEnabled(kRemoveInstance))
        return;
    if (pRec->m_bMultiple) {
        BusObjContainer* pContainer = ContainerOf(pRec);
        if (pContainer == nullptr)
            return;
        // Copied now, because pRec belongs to one of the rows deleted next and is freed with it.
        const int index = pRec->m_nElementIndex;
        HTREEITEM hAttr = GetParentItem(hItem);
        // The rows go before the element they describe.
        DeleteChildItemsOf(hAttr);
        pContainer->removeObjectAt(index);
        PopulateContainer(pContainer, hAttr);
    } else {
        // The rows below hold pointers into the child as their owner, so they go before the
        // attribute is set to null.
        DeleteChildItemsOf(hItem);
        pRec->m_pOwner->setAttrValue(pRec->m_nAttrIndex, nullptr, 0);
        pRec->m_pValue = pRec->m_pOwner->getAttrValue(pRec->m_nAttrIndex);
        // Back to the plain name, since there is no instance left whose verb could follow it.
        SetItem(hItem, 0, pRec->m_strName);
    }
}

void CTLBOInst::OnRemoveAllInstances()
{
    HTREEITEM hItem = nullptr;
    CBOInstItem* pRec = SelectedRecord(&hItem);
    if (pRec == nullptr || !IsCommandEnabled(kRemoveAllInstances))
        return;
    BusObjContainer* pContainer = ContainerOf(pRec);
    if (pContainer == nullptr)
        return;
    // The rows go first here too, while the elements their records refer to still exist.
    DeleteChildItemsOf(hItem);
    pContainer->removeAllObjects();
    PopulateContainer(pContainer, hItem);
}

// Changes the verb of the selected instance and the label of its row together. If nothing suitable
// is selected, or the type does not support the verb, it beeps and changes neither.
void CTLBOInst::SetVerb(const char* pszVerb)
{
    HTREEITEM hItem = nullptr;
    CBOInstItem* pRec = SelectedRecord(&hItem);
    // kVerbClear stands for the whole group, as the verb commands are enabled under one condition.
    if (pRec == nullptr || !IsCommandEnabled(kVerbClear)) {
        SoundBeep();
        return;
    }
    const bool element = pRec->m_bMultiple;
    BusObjContainer* pContainer = ContainerOf(pRec);
    // An element row finds its instance by index in the container; a single attribute holds it
    // directly.
    BusinessObject* pInstance =
        element ? (pContainer != nullptr ? pContainer->getObject(pRec->m_nElementIndex) : nullptr) : ChildOf(pRec);
    // Null and the empty string both clear the verb, which needs no support from the type's spec.
    const bool clear = pszVerb == nullptr || *pszVerb == '\0';
    const BusObjSpec* pSpec = pInstance != nullptr ? pInstance->getSpecFor() : nullptr;
    if (pInstance == nullptr || !(clear || (pSpec != nullptr && pSpec->isVerbSupported(pszVerb)))) {
        SoundBeep();
        return;
    }
    const CString verb = clear ? CString("<none>") : CString(pszVerb);
    SetItem(hItem, 0, element ? ElementText(pRec->m_nElementIndex, verb) : ChildText(pRec->m_strName, verb));
    pInstance->setVerb(clear ? nullptr : pszVerb);
}

void CTLBOInst::OnVerbRetrieve()
{
    SetVerb("Retrieve");
}

void CTLBOInst::OnVerbCreate()
{
    SetVerb("Create");
}

void CTLBOInst::OnVerbUpdate()
{
    SetVerb("Update");
}

void CTLBOInst::OnVerbDelete()
{
    SetVerb("Delete");
}

void CTLBOInst::OnVerbClear()
{
    SetVerb(nullptr);
}

void CTLBOInst::SoundBeep()
{
    QApplication::beep();
}
