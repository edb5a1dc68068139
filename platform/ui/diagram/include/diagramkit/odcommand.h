// The undoable commands of a model, reference counted (AddRef/Release; a
// command frees itself when the count drops to zero). Each has a type code:
// 14 insert, 15 delete, 16 move, 17 properties, 18 group, 19 ungroup,
// 20 link shape, 21 move port, 22 order. Commands are run through CODModel::Do.
#pragma once

#include <diagramkit/odcomponent.h>

#include <utility>
#include <vector>

class CODModel;

class DIAGRAMKIT_EXPORT CODCommand {
public:
    enum Type {
        insert = 14,
        remove = 15,
        move = 16,
        properties = 17,
        group = 18,
        ungroup = 19,
        shape = 20,
        movePort = 21,
        order = 22
    };
    explicit CODCommand(CODModel* pModel);
    CODCommand(const CODCommand&) = delete;
    CODCommand& operator=(const CODCommand&) = delete;

    ULONG AddRef();
    ULONG Release();
    virtual int GetTypeCode() const = 0;
    virtual BOOL Execute() = 0;
    virtual BOOL Unexecute() = 0;
    CODModel* GetModel() const { return m_pModel; }
    // The components the command acts on.
    const CODComponentSet& GetComponents() const { return m_set; }

protected:
    virtual ~CODCommand();
    CODModel* m_pModel;
    CODComponentSet m_set;

private:
    ULONG m_refs = 1;
};

using ODConnectionList = std::vector<std::pair<CODPortComponent*, CODPortComponent*>>;

// Inserts components into the model; undone, they leave it (the command keeps them).
class DIAGRAMKIT_EXPORT CODInsertCommand : public CODCommand {
public:
    CODInsertCommand(CODModel* pModel, const CODComponentSet& set);
    int GetTypeCode() const override { return insert; }
    BOOL Execute() override;
    BOOL Unexecute() override;

protected:
    ~CODInsertCommand() override;

private:
    bool m_inModel = false;
    ODConnectionList m_broken;
};

// Deletes components; undone, they come back at their places with their connections.
class DIAGRAMKIT_EXPORT CODDeleteCommand : public CODCommand {
public:
    CODDeleteCommand(CODModel* pModel, const CODComponentSet& set);
    int GetTypeCode() const override { return remove; }
    BOOL Execute() override;
    BOOL Unexecute() override;

protected:
    ~CODDeleteCommand() override;

private:
    bool m_inModel = true;
    std::vector<std::pair<CODComponent*, int>> m_places; // parent and index
    std::vector<CODComponent*> m_parents;
    ODConnectionList m_broken;
};

// Moves components by an offset; their links follow.
class DIAGRAMKIT_EXPORT CODMoveCommand : public CODCommand {
public:
    CODMoveCommand(CODModel* pModel, const CODComponentSet& set, CSize offset);
    int GetTypeCode() const override { return move; }
    BOOL Execute() override;
    BOOL Unexecute() override;

private:
    void MoveBy(int dx, int dy);
    CSize m_offset;
};

// Sets a number, a text or the font of components (texts: also the text itself).
class DIAGRAMKIT_EXPORT CODPropertyCommand : public CODCommand {
public:
    // A number (nProp) for each component of the set.
    CODPropertyCommand(CODModel* pModel, const CODComponentSet& set, int nProp, LONG nValue);
    // A font for each component of the set.
    CODPropertyCommand(CODModel* pModel, const CODComponentSet& set, const CODFont& font);
    // A new text for one text component.
    CODPropertyCommand(CODModel* pModel, CODTextComponent* pText, const CString& text);
    int GetTypeCode() const override { return properties; }
    BOOL Execute() override;
    BOOL Unexecute() override;

private:
    enum Kind { number, font, text } m_kind;
    int m_prop = 0;
    LONG m_value = 0;
    CODFont m_font;
    CString m_text;
    struct Old {
        bool had;
        LONG value;
        CODFont font;
        bool hadFont;
        CString text;
    };
    std::vector<Old> m_old;
};

// Groups top-level components into a new group at the place of the first;
// ungrouping is the reverse.
class DIAGRAMKIT_EXPORT CODGroupCommand : public CODCommand {
public:
    CODGroupCommand(CODModel* pModel, const CODComponentSet& set);
    int GetTypeCode() const override { return group; }
    BOOL Execute() override;
    BOOL Unexecute() override;
    CODComponent* GetGroup() const { return m_pGroup; }

protected:
    ~CODGroupCommand() override;

private:
    CODComponent* m_pGroup = nullptr;
    bool m_inModel = false;
    std::vector<int> m_indexes;
};

class DIAGRAMKIT_EXPORT CODUngroupCommand : public CODCommand {
public:
    CODUngroupCommand(CODModel* pModel, CODComponent* pGroup);
    int GetTypeCode() const override { return ungroup; }
    BOOL Execute() override;
    BOOL Unexecute() override;

protected:
    ~CODUngroupCommand() override;

private:
    CODComponent* m_pGroup;
    int m_index = -1;
    bool m_grouped = true;
};

// Moves one link end to a point and attaches it to a port there (or leaves
// it free); undone, the end goes back to its old point and port.
class DIAGRAMKIT_EXPORT CODMovePortCommand : public CODCommand {
public:
    CODMovePortCommand(CODModel* pModel, CODPortComponent* pEnd, CPoint pt, CODPortComponent* pTarget);
    int GetTypeCode() const override { return movePort; }
    BOOL Execute() override;
    BOOL Unexecute() override;
    CODPortComponent* GetPort() const { return m_pEnd; }
    CPoint GetPoint() const { return m_newPoint; }
    CODPortComponent* GetTarget() const { return m_pNewTarget; }
    // Sets one of the request's values before the command runs: the point, the target.
    void SetPoint(CPoint pt) { m_newPoint = pt; }
    void SetTarget(CODPortComponent* p) { m_pNewTarget = p; }

private:
    BOOL Place(CPoint pt, CODPortComponent* pTarget);
    CODPortComponent* m_pEnd;
    CPoint m_newPoint;
    CODPortComponent* m_pNewTarget;
    CPoint m_oldPoint;
    CODPortComponent* m_pOldTarget = nullptr;
};

// Changes a link's vertices (moving a vertex, switching routing).
class DIAGRAMKIT_EXPORT CODLinkShapeCommand : public CODCommand {
public:
    CODLinkShapeCommand(CODModel* pModel, CODLinkComponent* pLink, const std::vector<CPoint>& vertices,
                        BOOL bOrthogonal);
    int GetTypeCode() const override { return shape; }
    BOOL Execute() override;
    BOOL Unexecute() override;

private:
    CODLinkComponent* m_pLink;
    std::vector<CPoint> m_new, m_old;
    BOOL m_newOrtho, m_oldOrtho;
};

// Brings top-level components to the front (the end of the model's order),
// keeping their order among themselves; undone, each returns to its index.
class DIAGRAMKIT_EXPORT CODOrderCommand : public CODCommand {
public:
    CODOrderCommand(CODModel* pModel, const CODComponentSet& set);
    int GetTypeCode() const override { return order; }
    BOOL Execute() override;
    BOOL Unexecute() override;

private:
    std::vector<int> m_indexes;
};
