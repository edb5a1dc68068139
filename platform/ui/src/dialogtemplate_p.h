// Dialog templates as the resource compiler stores them (RT_DIALOG), and
// their instantiation into a widget with one child widget per control.
#pragma once

#include <afx/cstring.h>
#include <win/wintypes.h>

#include <QFont>

#include <optional>
#include <vector>

class QWidget;

namespace afxui {

struct DialogItemTemplate {
    UINT id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    DWORD helpId = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    CString className;
    CString text;
};

struct DialogTemplate {
    bool extended = false;
    DWORD style = 0;
    DWORD exStyle = 0;
    DWORD helpId = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    UINT menuId = 0;
    int pointSize = 0;
    int weight = 0;
    bool italic = false;
    CString fontFace;
    CString caption;
    CString className;
    std::vector<DialogItemTemplate> items;
};

// Decodes a template; nothing when the bytes are damaged.
std::optional<DialogTemplate> ParseDialogTemplate(const BYTE* data, DWORD size);
// An in-memory template in the Windows binary layout (DLGTEMPLATE and items).
std::optional<DialogTemplate> ParseMemoryTemplate(const void* data);
// The template of dialog nID from the current resource handle and the chain.
std::optional<DialogTemplate> LoadDialogTemplate(UINT nID);

// The font of a template (the application's font at the template's point size).
QFont DialogFont(const DialogTemplate& t);
// Average character width and height of a font, the dialog base units.
void DialogBaseUnits(const QFont& font, int& baseX, int& baseY);
// Dialog units to pixels.
int DluToPixelsX(int dlu, int baseX);
int DluToPixelsY(int dlu, int baseY);

// Creates the controls of t inside dialog (sized and placed in pixels) and
// sizes the dialog's client area; gives the base units used. False when a
// control's class is unknown (without DS_NOFAILCREATE in the template).
bool BuildDialogControls(const DialogTemplate& t, QWidget* dialog, int& baseX, int& baseY);

} // namespace afxui
