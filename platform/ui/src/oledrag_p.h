// Drop effects as Qt drop actions, and drag key states as Qt's buttons and
// modifiers.
#pragma once

#include <afx/afxole.h>

#include <Qt>

class QDrag;

namespace afxui {

// A screen drag image of CImageList (BeginDrag, DragEnter without a window)
// shown by the platform's drag loop for the drag's length instead: an image
// window of ours under the pointer would be the window the drop goes to.
// Nothing without such an image.
void HandDragImageTo(QDrag& drag);
void TakeDragImageBack();

// DROPEFFECT_COPY, _MOVE and _LINK are Qt's CopyAction, MoveAction and
// LinkAction bit for bit; other bits (DROPEFFECT_SCROLL) are not actions.
inline Qt::DropActions ActionsOf(DWORD effects)
{
    return Qt::DropActions(static_cast<int>(effects & (DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK)));
}

inline DROPEFFECT EffectsOf(Qt::DropActions actions)
{
    return static_cast<DROPEFFECT>(actions.toInt()) & (DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK);
}

// The one action of an effect the drag allows: the effect's move, copy or
// link, in that order; IgnoreAction when it names none of the allowed ones.
inline Qt::DropAction ActionOf(DWORD effect, Qt::DropActions allowed)
{
    const Qt::DropActions wanted = ActionsOf(effect) & allowed;
    for (Qt::DropAction action : {Qt::MoveAction, Qt::CopyAction, Qt::LinkAction}) {
        if (wanted & action)
            return action;
    }
    return Qt::IgnoreAction;
}

DWORD KeyStateOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
Qt::MouseButtons ButtonsOf(DWORD keyState);
Qt::KeyboardModifiers ModifiersOf(DWORD keyState);

} // namespace afxui
