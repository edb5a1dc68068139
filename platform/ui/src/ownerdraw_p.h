// Owner-drawn buttons: on every paint the button's parent is sent
// WM_DRAWITEM with a DC on the button (the parent's default lets the
// button's own object draw it through DrawItem).
#pragma once

class QAbstractButton;
class QObject;
class QWidget;
struct DRAWITEMSTRUCT;

namespace afxui {

// Installs the painter once per button; returns it (the button's child).
QObject* InstallOwnerDraw(QAbstractButton* button);

// Sends WM_DRAWITEM for control to the nearest window object above it (past
// a scrolled form's viewport); without one, the control's object draws.
void DrawThroughParent(QWidget* control, DRAWITEMSTRUCT& item);

} // namespace afxui
