// CODModel: the diagram. Its children are the top-level components in
// drawing order (groups, type text "Group", hold further components); it
// keeps the id table, the size and page set-up, the background, the read-only,
// interaction and modified switches, the command history (undo and redo of
// CODCommand), the observers that redraw, the one graphics scene its views
// show, and the archive form (see the README).
#pragma once

#include <diagramkit/odcomponent.h>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class CODCommand;
class CODModel;
class QGraphicsScene;
struct CODSceneData;

// Told of every change of a model: hint 0 a full redraw, the others below;
// destroyed comes last, from the model's destructor (forget the model).
class DIAGRAMKIT_EXPORT IODModelObserver {
public:
    enum Hint { redraw = 0, inserted = 1, removed = 2, changed = 3, history = 4, destroyed = 5 };
    virtual ~IODModelObserver() = default;
    virtual void OnModelChange(CODModel* pModel, int nHint, CODComponent* pComp) = 0;
};

class DIAGRAMKIT_EXPORT CODModel : public CODComponent {
    DECLARE_SERIAL(CODModel)
public:
    CODModel();
    ~CODModel() override;

    CODModel* GetModel() const override { return const_cast<CODModel*>(this); }

    // Top-level components in order.
    int GetComponentCount() const { return GetChildCount(); }
    CODComponent* GetComponent(int i) const { return GetChild(i); }
    // Every component, walking into groups (members in place of the group
    // when bIntoGroups); the callback stops the walk by returning false.
    void ForEach(const std::function<bool(CODComponent*)>& fn, BOOL bIntoGroups = TRUE) const;

    // Insertion and deletion without history. InsertComponent gives the
    // component (and its descendants without one) an id, enters it into the
    // id table and the scene, and joins link ends that name their ports.
    // RemoveComponent takes it out (the caller owns it) and parts its
    // connections with components outside it, adding the parted pairs
    // (link end, symbol port) to pBroken when given.
    virtual BOOL InsertComponent(CODComponent* pComp, int nIndex = -1);
    // The same into a group (or the model) at an index.
    BOOL InsertComponentIn(CODComponent* pParent, CODComponent* pComp, int nIndex);
    virtual BOOL InsertComponents(const CODComponentSet& set);
    virtual CODComponent*
    RemoveComponent(CODComponent* pComp,
                    std::vector<std::pair<CODPortComponent*, CODPortComponent*>>* pBroken = nullptr);
    virtual BOOL DeleteComponents(const CODComponentSet& set);
    // Moves a top-level component to another index of the order; its
    // connections and id stay.
    BOOL Reorder(CODComponent* pComp, int nIndex);
    // Removes and deletes everything; empties the history.
    void Clear();

    // The id table: new ids, and components by id (walking into groups).
    virtual DWORD GenerateID();
    virtual void RegisterID(CODComponent* pComp);
    virtual void UnregisterID(CODComponent* pComp);
    virtual CODComponent* FindByID(DWORD id) const;
    // Every entry of the id table, in the table's own (hash) order.
    void ForEachID(const std::function<void(DWORD, CODComponent*)>& fn) const;
    // Enters a subtree that joined the model into the id table (new ids for
    // those without a free one), or takes one that left it out.
    void GiveIDs(CODComponent* pComp);
    void DropIDs(CODComponent* pComp);

    // Size and page set-up, in logical units; the page count follows.
    CSize GetSize() const { return m_size; }
    void SetSize(CSize size);
    // The printable part of a page, in logical units.
    CSize GetPageSize() const { return m_pageSize; }
    void SetPageSize(CSize size);
    // The paper and its margins in thousandths of an inch; the page size
    // becomes the paper less the margins, in logical units.
    struct PageSetup {
        LONG paperWidth = 8500, paperHeight = 11000;
        LONG left = 0, top = 0, right = 0, bottom = 0;
    };
    PageSetup GetPageSetup() const { return m_pageSetup; }
    BOOL SetPageSetup(const PageSetup& setup);
    int GetPagesAcross() const;
    int GetPagesDown() const;
    // The logical units of one inch (100 unless set).
    int GetUnitsPerInch() const { return m_unitsPerInch; }
    void SetUnitsPerInch(int n);
    COLORREF GetBackgroundColor() const { return m_background; }
    void SetBackgroundColor(COLORREF cr);

    BOOL IsReadOnly() const { return (GetEditFlags() & OD_EDIT_READONLY) != 0; }
    void SetReadOnly(BOOL b);
    // Property 360: whether the model answers the mouse; on when missing.
    BOOL IsInteractive() const { return GetValue(OD_PROP_INTERACTIVE, TRUE) != 0; }
    void SetInteractive(BOOL b) { SetValue(OD_PROP_INTERACTIVE, b ? 1 : 0); }
    BOOL IsModified() const { return m_modified; }
    void SetModified(BOOL b = TRUE) { m_modified = b != FALSE; }

    // Observers and redrawing.
    void AddObserver(IODModelObserver* p);
    void RemoveObserver(IODModelObserver* p);
    void Notify(int nHint, CODComponent* pComp = nullptr);
    void Redraw() { Notify(IODModelObserver::redraw); }
    // A component's geometry or looks changed: its item is updated.
    void UpdateComponent(CODComponent* pComp);

    // The command history. Do executes a command and keeps it (the model
    // holds a reference); FALSE when it did nothing (then it is not kept).
    BOOL Do(CODCommand* pCmd);
    BOOL Undo();
    BOOL Redo();
    BOOL CanUndo() const { return !m_undo.empty(); }
    BOOL CanRedo() const { return !m_redo.empty(); }
    CODCommand* GetUndoCommand() const { return m_undo.empty() ? nullptr : m_undo.back(); }
    CODCommand* GetRedoCommand() const { return m_redo.empty() ? nullptr : m_redo.back(); }
    void SetUndoLimit(int n) { m_undoLimit = n > 0 ? n : 1; }
    // With recording off, Do runs commands without keeping them (no undo);
    // a deletion run so empties the history (what it frees may be named there).
    BOOL IsRecording() const { return m_recording; }
    void SetRecording(BOOL b) { m_recording = b != FALSE; }
    void ClearHistory();

    // The scene the views draw, one item per top-level component; made on first use.
    QGraphicsScene* GetScene();

    // Archive form. Load gives FALSE, with the model left empty, for any
    // stream it cannot read; it never throws.
    void Serialize(CArchive& ar) override;
    BOOL Store(CArchive& ar);
    BOOL Load(CArchive& ar);
    std::vector<BYTE> SaveToBytes();
    BOOL LoadFromBytes(const BYTE* pData, size_t nSize);

    // Joins the link ends of the components that name their ports by id
    // (m_attachSymbolId), looking ids up through lookup.
    void ResolveConnections(const CODComponentSet& set, const std::function<CODComponent*(DWORD)>& lookup);
    // Records in each link end of the set the id and port index it is attached to.
    static void RecordConnections(const CODComponentSet& set);
    // Gives the components of a set (a copy about to be inserted) ids that
    // are new in this model, and points the link ends that named a symbol of
    // the set at its new id; ends that named anything else become free.
    void AssignNewIDs(const CODComponentSet& set);

private:
    friend class CODGroupCommand;
    friend class CODUngroupCommand;
    // nIndex: the component's index when the caller knows it, else -1.
    void AddItem(CODComponent* pComp, int nIndex = -1);
    void RemoveItem(CODComponent* pComp);
    CSize m_size{1000, 1000};
    CSize m_pageSize{850, 1100};
    PageSetup m_pageSetup;
    int m_unitsPerInch = 100;
    COLORREF m_background = 0xFFFFFF;
    bool m_modified = false;
    DWORD m_nextId = 1;
    std::unordered_map<DWORD, CODComponent*> m_ids;
    std::vector<IODModelObserver*> m_observers;
    std::vector<CODCommand*> m_undo;
    std::vector<CODCommand*> m_redo;
    int m_undoLimit = 100;
    bool m_recording = true;
    std::unique_ptr<QGraphicsScene> m_scene;
};
