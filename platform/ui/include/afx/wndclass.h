// Window classes by name. CWnd::Create and dialog templates resolve the class
// a window names here: the layer's own controls ("BUTTON", "EDIT", the common
// controls...), classes registered with RegisterClass/AfxRegisterClass or made
// by AfxRegisterWndClass (plain windows an object paints), and library
// controls registered with AfxRegisterControlClass (the grid kit, the toolkit
// stand-ins, Utils). A name nobody registered makes no window: creation fails
// and the layer reports the name.
#pragma once

#include <afx/cwnd.h>

using ATOM = WORD;
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

struct WNDCLASS {
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr; // kept for GetClassInfo; objects of the layer handle the messages
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance = nullptr;
    HICON hIcon = nullptr;
    HCURSOR hCursor = nullptr;
    HBRUSH hbrBackground = nullptr; // a CBrush handle fills the window's background
    LPCTSTR lpszMenuName = nullptr;
    LPCTSTR lpszClassName = nullptr;
};
using LPWNDCLASS = WNDCLASS*;

// Registers a class of plain windows; 0 when the name is missing or already registered.
PLATFORMUI_EXPORT ATOM RegisterClass(const WNDCLASS* lpWndClass);
PLATFORMUI_EXPORT BOOL UnregisterClass(LPCTSTR lpszClassName, HINSTANCE hInstance);
// TRUE when the name is a class (the layer's own, or registered); fills lpWndClass.
PLATFORMUI_EXPORT BOOL GetClassInfo(HINSTANCE hInstance, LPCTSTR lpszClassName, WNDCLASS* lpWndClass);
// RegisterClass that also succeeds when the class is registered already.
PLATFORMUI_EXPORT BOOL AfxRegisterClass(WNDCLASS* lpWndClass);
// The name of a plain window class with these attributes, registered on first use.
PLATFORMUI_EXPORT LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr,
                                              HBRUSH hbrBackground = nullptr, HICON hIcon = nullptr);

// A library's control. A window of lpszClassName that a dialog template
// names is made as a window of lpszBaseClass (null: a plain window) and gets
// an object from pfnCreateObject, owned by the window, whose PreSubclassWindow
// builds the control. A program's object that later takes the window over
// (SubclassDlgItem, DDX_Control) replaces that object and builds its own.
// FALSE when the name is taken by another class.
PLATFORMUI_EXPORT BOOL AfxRegisterControlClass(LPCTSTR lpszClassName, CWnd* (*pfnCreateObject)(),
                                               LPCTSTR lpszBaseClass = nullptr);
