// CTLBOInst: one run-time business object instance as an editable tree list.
// One row per attribute (name, type, value); child instances and the
// elements of multiple attributes as subtrees. Simple values are edited in
// place; child instances are added, removed and given a verb from the
// context menu. Every change goes straight into the business object; the
// control owns only its row records (CBOInstItem).
#pragma once

#include <qvcommon2/tlbase.h>

#include <afx/cptrarray.h>
#include <afx/cstring.h>

#include <functional>

class BusinessObject;
class BusObjContainer;
class CFont;
class CMenu;
namespace srvlink2 {
class CRZServer;
}

// The record behind one row (the row's item data).
class QVCOMMON2_EXPORT CBOInstItem {
public:
    BusinessObject* m_pOwner = nullptr; // the instance that holds the attribute
    // The owner's value: the text of a simple attribute, the child instance,
    // or the container of a multiple attribute (also on its element rows).
    void* m_pValue = nullptr;
    int m_nAttrIndex = 0;
    CString m_strName;
    CString m_strTypeName;
    CString m_strCardinality;
    bool m_bMultiple = false;
    int m_nTypeNum = 0;       // 0 for a business object attribute
    int m_nElementIndex = -1; // the element's place in its container; -1 for other rows
};

class QVCOMMON2_EXPORT CTLBOInst : public CTLBase {
public:
    // Context-menu commands.
    static constexpr UINT kAddInstance = 42817;
    static constexpr UINT kRemoveInstance = 42816;
    static constexpr UINT kRemoveAllInstances = 42815;
    static constexpr UINT kVerbRetrieve = 42822;
    static constexpr UINT kVerbCreate = 42823;
    static constexpr UINT kVerbUpdate = 42824;
    static constexpr UINT kVerbDelete = 42825;
    static constexpr UINT kVerbClear = 42773;
    // The control id of the in-place edit.
    static constexpr UINT kEditId = 1850;

    CTLBOInst() = default;
    // Deletes every record of the record table.
    ~CTLBOInst() override;

    // Makes the editing font, keeps the session (may be null) and inserts
    // the three columns.
    void Initialize(srvlink2::CRZServer* pServer);
    // Replaces the tree by the object's attributes at the top level.
    void Populate(BusinessObject* pBO);
    // Adds the object's attributes under the item; with a null object,
    // deletes the item's children.
    void Populate(BusinessObject* pBO, HTREEITEM hItem);
    // Replaces the item's children by one row per element of the container.
    void PopulateContainer(BusObjContainer* pContainer, HTREEITEM hItem);
    // Adds the row of an attribute record under the parent.
    HTREEITEM AddItem(HTREEITEM hParent, CBOInstItem* pItem);

    void OnDeleteItem(HTREEITEM hItem) override;
    void DoInplaceEditing(HTREEITEM hItem, int nCol) override;
    // Column 2 of a simple attribute stores the text as its value (an empty
    // text stores null); 0 for a business object attribute.
    int UpdateItem(HTREEITEM hItem, int nCol, LPCTSTR lpszText) override;
    BOOL DestroyWindow() override;

    // Enables the items of the context menu (menu 144's first submenu) by
    // position for the selected row.
    void EnableMenuItems(CMenu* pPopup);
    // Whether a command applies to the selected row.
    bool IsCommandEnabled(UINT nID);

    // Runs a question to the server (the verbs of a child type's
    // definition), for instance off the window thread; false when it did
    // not end, and nothing is added then, nor asked again until the next
    // object shown or instance added. Unset, the question runs here.
    std::function<bool(std::function<void()> call)> m_runServerCall;

    BusinessObject* GetBusinessObject() const { return m_pBO; }
    INT_PTR GetRecordCount() const { return m_records.GetSize(); }
    CFont* GetEditFont() const { return m_pFont; }

protected:
    // Sounds the default beep (a verb the instance's spec does not support).
    virtual void SoundBeep();

    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnAddInstance();
    afx_msg void OnRemoveInstance();
    afx_msg void OnRemoveAllInstances();
    afx_msg void OnVerbRetrieve();
    afx_msg void OnVerbCreate();
    afx_msg void OnVerbUpdate();
    afx_msg void OnVerbDelete();
    afx_msg void OnVerbClear();
    DECLARE_MESSAGE_MAP()

private:
    CBOInstItem* SelectedRecord(HTREEITEM* phItem);
    CBOInstItem* NewRecord(const CBOInstItem& from);
    // Adds the verbs of the type's definition (default data manager) to the
    // run-time spec of that name; only with a server session.
    void AddVerbsOfType(const char* pszType);
    void SetVerb(const char* pszVerb);

    BusinessObject* m_pBO = nullptr;
    CPtrArray m_records; // every CBOInstItem this control made (owned)
    srvlink2::CRZServer* m_pServer = nullptr;
    CFont* m_pFont = nullptr;
    bool m_bServerGaveUp = false; // a question to the server did not end
};
