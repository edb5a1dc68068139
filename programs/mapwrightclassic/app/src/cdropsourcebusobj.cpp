/*
 * Draws an image that follows the cursor during an OLE drag. OnBeginDrag starts it,
 * QueryContinueDrag moves it, and EndImage takes it down when the drag ends or the object goes.
 * m_bShowing keeps these in step.
 */
#include <mapwrightclassicapp/cdropsourcebusobj.h>

#include <afx/cimagelist.h>
#include <afx/cwinapp.h>

namespace mapwrightclassic {

CDropSourceBusObj::CDropSourceBusObj(CImageList* pImages) : m_pImages(pImages) {}

CDropSourceBusObj::~CDropSourceBusObj()
{
    // A drag that ended without asking once more ends its image too.
    EndImage();
}

BOOL CDropSourceBusObj::OnBeginDrag(CWnd* pWnd)
{
    if (!COleDropSource::OnBeginDrag(pWnd))
        return FALSE;
    // Without an image the drag still goes on, only with no picture.
    if (m_pImages != nullptr && m_pImages->GetImageCount() > 0 && m_pImages->BeginDrag(0, CPoint(0, 0))) {
        POINT cursor{};
        GetCursorPos(&cursor);
        // With a null window the position is in screen coordinates, as GetCursorPos gives it.
        CImageList::DragEnter(nullptr, CPoint(cursor));
        m_bShowing = true;
    }
    return TRUE;
}

SCODE CDropSourceBusObj::QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState)
{
    const SCODE answer = COleDropSource::QueryContinueDrag(bEscapePressed, dwKeyState);
    // A right button held down cancels the drag when the base class would continue; the base's own
    // drop or cancel is passed on unchanged.
    if (answer != 0 || (dwKeyState & MK_RBUTTON)) {
        EndImage();
        return answer != 0 ? answer : DRAGDROP_S_CANCEL;
    }
    if (m_bShowing) {
        POINT cursor{};
        GetCursorPos(&cursor);
        CImageList::DragMove(CPoint(cursor));
    }
    return answer;
}

void CDropSourceBusObj::EndImage()
{
    if (!m_bShowing)
        return;
    m_bShowing = false;
    CImageList::DragLeave(nullptr);
    CImageList::EndDrag();
}

} // namespace mapwrightclassic
