// Identifiers of the canvas view and its Zoom To dialog (resources in
// editorcanvas.rc).
#pragma once

// The canvas's context menu: creating objects at the point and adding the
// selection to My Collection.
#define IDR_AE_CANVASMENU 25225
#define ID_AE_ADDTOCOLLECTION 41037

// The Zoom To dialog and its magnification box.
#define IDD_AE_ZOOMTO 25248
#define IDC_AE_ZOOMVALUE 25019
