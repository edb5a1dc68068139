// Image lists shown by item views: a delegate draws each item's image from
// the list (kept weakly, so a list deleted first draws nothing).
#pragma once

#include <afx/cimagelist.h>

class QAbstractItemView;
class QImage;
class QString;

namespace afxui {

// Sets the list item views draw column 0's image from: the index in
// imageRole (selImageRole when selected, if not 0), the overlay from the
// bits 8..11 of stateRole. Returns the list set before (alive) or null.
CImageList* SetViewImageList(QAbstractItemView* view, CImageList* pImageList, int imageRole, int selImageRole,
                             int stateRole);
CImageList* GetViewImageList(QAbstractItemView* view);
// The state images (a tree's TVSIL_STATE): image n of the list, n from the
// bits 12..15 of stateRole (0: none), drawn before column 0's image.
CImageList* SetViewStateImageList(QAbstractItemView* view, CImageList* pImageList, int imageRole, int selImageRole,
                                  int stateRole);
CImageList* GetViewStateImageList(QAbstractItemView* view);

// A new list (the caller's) of one image showing an item as a drag shows it:
// its image (when not null) and its text beside it, in the view's font on
// the view's base colour.
CImageList* MakeItemDragImage(QAbstractItemView* view, const QImage& icon, const QString& text);

} // namespace afxui
