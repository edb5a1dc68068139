// Owner-drawn buttons: on every paint the button's parent is sent
// WM_DRAWITEM with a DC on the button (the parent's default lets the
// button's own object draw it through DrawItem).
#pragma once

class QAbstractButton;
class QObject;

namespace afxui {

// Installs the painter once per button; returns it (the button's child).
QObject* InstallOwnerDraw(QAbstractButton* button);

} // namespace afxui
