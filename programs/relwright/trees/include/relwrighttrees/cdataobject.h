// What travels with a drag from the palette, or of a role attribute inside
// the relationship tree: the drag record (CDataObject), the payload that
// names it, and the drop sources and target. The payload holds a token of
// the running drag and this process's id, never the record's address: the
// target takes the record of the drag running here when both match, and
// data from another process, or from a drag that has ended, is no payload.
#pragma once

#include <relwrighttrees/relwrighttrees_export.h>

#include <afx/afxole.h>
#include <afx/cobject.h>
#include <afx/commctrl.h>
#include <afx/cstring.h>

#include <cstdint>

class CImageList;
class CWnd;

namespace relwright {

class RELWRIGHTTREES_EXPORT CDataObject : public CObject {
public:
    CDataObject() = default;
    ~CDataObject() override;

    // The palette: the top-level definition that holds the node; the
    // relationship tree: the text of the dragged node's parent.
    CString m_strBOName;
    int m_nType = -1;
    CString m_strPath = "temp";
    CString m_strVersion;
    HTREEITEM m_hItem = nullptr;
    // The palette record's index mark (a contained definition with
    // cardinality text cannot become a role's type).
    int m_nIndex = -1;
};

// The drag of one record: while it lives its record is the running drag's,
// and its payload (a new global memory block under PayloadFormat) names it.
class RELWRIGHTTREES_EXPORT CRunningDrag {
public:
    explicit CRunningDrag(CDataObject* pRecord);
    ~CRunningDrag();
    CRunningDrag(const CRunningDrag&) = delete;
    CRunningDrag& operator=(const CRunningDrag&) = delete;

    // A new block for a data source (the source frees it).
    HGLOBAL MakePayload() const;

    // The program's private format, registered by name once.
    static CLIPFORMAT PayloadFormat();
    // The record of the running drag that the data names, or null.
    static CDataObject* RecordOf(COleDataObject* pDataObject);

private:
    std::uint64_t m_nToken;
    CDataObject* m_pPrevious;
    std::uint64_t m_nPreviousToken;
};

// The payload's layout: the drag's token and the process that runs it.
struct DragPayload {
    std::uint64_t token;
    std::int64_t process;
};

// Shows the drag image while the drag runs.
class RELWRIGHTTREES_EXPORT CDropSourceBusObj : public COleDropSource {
public:
    explicit CDropSourceBusObj(CImageList* pDragImage) : m_pDragImage(pDragImage) {}
    SCODE QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState) override;
    SCODE GiveFeedback(DROPEFFECT dropEffect) override;
    BOOL OnBeginDrag(CWnd* pWnd) override;

    CImageList* m_pDragImage = nullptr; // not owned
};

// The same for role attributes dragged inside the relationship tree.
class RELWRIGHTTREES_EXPORT CDropSrcRelTreeItem : public CDropSourceBusObj {
public:
    using CDropSourceBusObj::CDropSourceBusObj;
};

// The relationship tree's drop target: which drops a node takes, and the
// tree's operation that a drop runs.
class RELWRIGHTTREES_EXPORT CDropTargetDestBusObj : public COleDropTarget {
public:
    DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
};

} // namespace relwright
