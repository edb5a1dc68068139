// What travels in Mapwright's two drags: attribute rows of the business
// object grids ("CF_MAP_BOATTR") and business objects from the business
// object tree view ("CF_RZOBJ", the repository object record the suite's
// programs share), and the drop source that shows the drag image.
//
// An attribute drag record carries this process's nonce and the dragged
// identifiers; a receiver takes it only with the same nonce, so a record
// from another process is never read as ours. A repository object record
// is 340 bytes; its address field is never read.
#pragma once

#include <mapwrightui/mapwrightui_export.h>

#include <afx/afxole.h>
#include <afx/cstring.h>
#include <afx/cstringarray.h>

class CImageList;

namespace mapwright {

// The registered clipboard formats.
MAPWRIGHTUI_EXPORT CLIPFORMAT GetAttrDragFormat();
MAPWRIGHTUI_EXPORT CLIPFORMAT GetRZObjFormat();

// A movable global memory block holding the identifiers; the caller frees it.
MAPWRIGHTUI_EXPORT HGLOBAL MakeAttrDragRecord(const CStringArray& ids);
// The identifiers of a record of this process; false for a missing,
// malformed or foreign record (ids then empty).
MAPWRIGHTUI_EXPORT bool ReadAttrDragRecord(HGLOBAL hRecord, CStringArray& ids);
MAPWRIGHTUI_EXPORT bool ReadAttrDragRecord(const COleDataObject* pDataObject, CStringArray& ids);

// The repository object record.
inline constexpr size_t kRZObjRecordSize = 340;
inline constexpr UINT kRZObjProducerMapwright = 3;
inline constexpr UINT kRZObjTypeBusObj = 17;
struct RZObjRecord {
    UINT nProducer = 0;
    CString strServer;
    CString strName;
    UINT nType = 0;
};
// A zero-initialised 340-byte block: producer 3, the server name (at most
// 63 characters), the object name (at most 255), type 17; the caller frees it.
MAPWRIGHTUI_EXPORT HGLOBAL MakeRZObjRecord(const CString& strServer, const CString& strName);
// Reads a record of any producer: false for a block shorter than 340
// bytes. Each name ends at its first zero or at the end of its field.
MAPWRIGHTUI_EXPORT bool ReadRZObjRecord(HGLOBAL hRecord, RZObjRecord& record);

// The drop source of both drags: shows the drag image (not owned; may be
// null) at the cursor while the drag lasts.
class MAPWRIGHTUI_EXPORT CDropSourceBusObj : public COleDropSource {
public:
    explicit CDropSourceBusObj(CImageList* pImages);
    ~CDropSourceBusObj() override;

    BOOL OnBeginDrag(CWnd* pWnd) override;
    SCODE GiveFeedback(DROPEFFECT dropEffect) override;
    SCODE QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState) override;

private:
    CImageList* m_pImages = nullptr;
    bool m_bShowing = false;
};

} // namespace mapwright
