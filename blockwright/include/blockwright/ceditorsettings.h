// CEditorSettings: the editor's drawing options, colours, pens, brushes,
// fonts and switches, kept in the session profile and in the settings file
// "ActEditorSettings.xml". The record is window-free: colours are ARGB
// numbers, pens, brushes and fonts the values they are made from; the
// editor's windows make their pens, brushes and fonts from them.
#pragma once

#include <blockwright/blockwright_export.h>
#include <blockwright/cusergroups.h>

#include <afx/cstring.h>

#include <cstdint>

namespace blockwright {

// A colour as alpha, red, green and blue bytes, alpha in the top byte.
using ARGB = std::uint32_t;

constexpr ARGB MakeARGB(unsigned a, unsigned r, unsigned g, unsigned b)
{
    return (ARGB(a & 0xFF) << 24) | (ARGB(r & 0xFF) << 16) | (ARGB(g & 0xFF) << 8) | ARGB(b & 0xFF);
}

// A pen: its colour and width (world units).
struct CEditorPen {
    ARGB color = 0xFF000000;
    float width = 1.0f;
    bool operator==(const CEditorPen&) const = default;
};

// A drawing font: the family name and the size in points it is made from.
struct CGdipFont {
    CString family;
    int size = 0;
    bool operator==(const CGdipFont&) const = default;
};

// A text font of the editor's edit windows: its face name and its height
// in pixels.
struct CEditorFont {
    CString face;
    int height = 0;
    bool operator==(const CEditorFont&) const = default;
};

struct BLOCKWRIGHT_EXPORT CEditorSettings {
    CString strDataFolder; // the folder of the settings file (not stored in it)
    bool bAppDebugMode = false;
    bool bConfirmEditCode = false;
    bool bConfirmSaveAutoUpgrade = true;
    bool bLibraryWndShowLeaf = true;
    bool bShadow = true;
    bool bAntiAliased = true;
    bool bShowParamName = true;
    bool bTextLabelAntiAliased = true;
    bool bFuncLabel = true;
    bool bFuncLabelAntiAliased = true;
    ARGB bmpTransparentColor = 0xFF00FFFF;
    ARGB canvasBackground = 0xFFFFFFFF;
    ARGB constantsBackground = 0xFFF6F4CE;
    ARGB text = 0xFF000000;
    ARGB paramBackground = 0xFF171062;
    ARGB textLabelBackground = 0xFFF6F4CE;
    ARGB textLabelColor = 0xFF000000;
    CEditorPen selectionPen{0x940000FF, 2.0f};
    ARGB selectionBrush = 0x320000FF;
    ARGB funcLabelBrush = 0xFF000000;
    int nJavaTabSize = 4;
    CGdipFont textLabelFont;
    CGdipFont funcLabelFont;
    CGdipFont paramLabelFont;
    CEditorFont javaCodeFont;
    CEditorFont ctrlEditFont;
    CUserGroups userGroups;

    // The defaults, fonts from the library's string table.
    static CEditorSettings Defaults();
    bool operator==(const CEditorSettings&) const = default;
};

// A Java tab size given as text: its leading digits, signed; a text that is
// no number gives 0 (the Java view keeps its tab stops within 1-20 whatever
// is stored).
BLOCKWRIGHT_EXPORT int ParseTabSize(const CString& strText);

} // namespace blockwright
