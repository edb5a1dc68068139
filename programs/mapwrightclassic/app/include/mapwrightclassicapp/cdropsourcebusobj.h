// CDropSourceBusObj: the drag source of business object attributes. While
// the drag lasts it shows the first image of its image list at the pointer
// (the names of the rows dragged); when the drag ends (Escape, the right
// button, the left button released) it hides and ends the image. Without
// an image list the drag shows no image.
#pragma once

#include <mapwrightclassicapp/mapwrightclassicapp_export.h>

#include <afx/afxole.h>

class CImageList;

namespace mapwrightclassic {

class MAPWRIGHTCLASSICAPP_EXPORT CDropSourceBusObj : public COleDropSource {
public:
    // The image list is not owned; null drags without an image.
    explicit CDropSourceBusObj(CImageList* pImages);
    ~CDropSourceBusObj() override;

    BOOL OnBeginDrag(CWnd* pWnd) override;
    SCODE QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState) override;
    // Whether the image is shown now.
    bool IsShowing() const { return m_bShowing; }

private:
    void EndImage();

    CImageList* m_pImages;
    bool m_bShowing = false;
};

} // namespace mapwrightclassic
