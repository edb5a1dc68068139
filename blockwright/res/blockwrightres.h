// Identifiers of Blockwright's resource library. The string numbers are
// fixed: the editor's programs and settings refer to them by number.
#pragma once

#define IDS_DEFAULT_ZOOM 25222
#define IDS_NOTE_LABEL 25227
#define IDS_NOTE_DESCRIPTION 25228
#define IDS_NOTE_COMMENT 25229
#define IDS_NOTE_TO_DO 25230
#define IDS_UNKNOWN_FUNC_BLOCK 25315
#define IDS_DELIMITERS_BALANCED 25316
#define IDS_DELIMITERS_UNBALANCED 25317
#define IDS_VERB_MARKER 25343

// The block library's built-in block images and its translation table.
#define IDB_DEFAULT_BLOCK 25214
#define IDB_ERROR_BLOCK 25239
#define IDR_FUNCBLOCK_TRANSLATION 25259
// Type lists for people.
#define IDS_ANY_TYPE 25252
#define IDS_TYPE_SEPARATOR 25253
// The server access wrapper's messages.
#define IDS_SYSDESK_NOT_CONNECTED 25321
#define IDS_SYSDESK_COMMS_ERROR 25323
// Compile message lines.
#define IDS_COMPILE_LINE 25324
#define IDS_COMPILE_ERROR 25325
#define IDS_COMPILE_WARNING 25326
#define IDS_COMPILE_INFO 25327
#define IDS_COMPILE_MESSAGE_LINE 25328
#define IDS_COMPILE_SUCCESS 25330
#define IDS_COMPILE_FAILED 25331
#define IDS_COMPILE_INTERNAL_ERROR 25366

// ---------------------------------------------------------------------------
// The editing session: session, fragments, document, template, settings and
// preferences.
// ---------------------------------------------------------------------------
// The fragment template's menu, accelerators and document string.
#define IDR_ACTIVITY 25200
#define IDS_BLOCKWRIGHT 25201
// Clipboard format names.
#define IDS_CF_FUNCBLOCK 25231
#define IDS_CF_FUNCLINK 25232
#define IDS_CF_SYSTEMBLOCK 25261
#define IDS_CF_ACTIVITYOBJECTEXPORT 25320
#define IDS_CF_ACTGLOBALVAR 25342
// Saving, opening and editing code.
#define IDS_SAVE_NO_MAIN_APP 25262
#define IDS_SAVE_FAILED 25264
#define IDS_SAVE_NOT_SERIALIZED 25265
#define IDS_SAVE_NO_XML_DOCUMENT 25266
#define IDS_OPEN_UNREADABLE 25267
#define IDS_OPEN_NOT_UNDERSTOOD 25268
#define IDS_EDIT_GENERATED_CODE 25273
#define IDS_EDIT_AUTOUPGRADE_CODE 25274
#define IDS_PREFERENCE_CAPTION 25311
#define IDS_ZOOM_RANGE 25318
#define IDS_SAVE_MODIFIED_PROMPT 25365
// Default fonts of the settings.
#define IDS_FONT_JAVACODE_FACE 25353
#define IDS_FONT_JAVACODE_HEIGHT 25354
#define IDS_FONT_CTRLEDIT_FACE 25355
#define IDS_FONT_CTRLEDIT_HEIGHT 25356
#define IDS_FONT_TEXTLABEL_FAMILY 25357
#define IDS_FONT_TEXTLABEL_SIZE 25358
#define IDS_FONT_FUNCLABEL_FAMILY 25359
#define IDS_FONT_FUNCLABEL_SIZE 25360
#define IDS_FONT_PARAMLABEL_FAMILY 25361
#define IDS_FONT_PARAMLABEL_SIZE 25362
// The Zoom To dialog and the preference pages.
#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
#define IDD_AE_PREF_GENERAL 120
#define IDD_AE_PREF_EDITOR 25246
#define IDC_AE_SHOWPARAMNAME 25012
#define IDC_AE_CONFIRMEDITCODE 25013
#define IDC_AE_CONFIRMSAVEAUTOUPGRADE 25014
#define IDC_AE_SHOWFUNCLABEL 25015
#define IDC_AE_FONTFACE 25016
#define IDC_AE_FONTSIZE 25017
#define IDC_AE_LIBRARYSHOWLEAF 25018
#define IDC_AE_TABSIZE 1061
#define IDC_AE_TABSIZESPIN 1062
// Commands of the fragment's menu (the frame's own are its views' too).
#define ID_AE_BACK 41000
#define ID_AE_FORWARD 41001
#define ID_AE_UPONELEVEL 41002
#define ID_AE_HOME 41003
#define ID_AE_ZOOMIN 41004
#define ID_AE_ZOOMOUT 41005
#define ID_AE_DELETE 41006
#define ID_AE_GOTOLINE 41007
#define ID_AE_DESIGNMODE 41008
#define ID_AE_QUICKVIEWMODE 41009
#define ID_AE_ZOOMTO 41010
#define ID_AE_LIBRARYWND 41011
#define ID_AE_CONTENTWND 41012
#define ID_AE_PROPERTIESWND 41013
#define ID_AE_TOOLBAR_JAVA 41016
#define ID_AE_TOOLBAR_GRAPHICS 41017
#define ID_AE_TOOLBAR_STANDARD 41018
#define ID_AE_PREFERENCES 41019
#define ID_AE_TRANSLATE 41020
#define ID_AE_EDITCODE 41021
#define ID_AE_CHECKDELIMITERS 41022
#define ID_AE_EXPBUILDER 41023
#define ID_AE_DOCUMENTATION 41024
#define ID_AE_DEBUG_1 41031
#define ID_AE_DEBUG_2 41032
#define ID_AE_CLEANDEBUG 41033
#define ID_AE_DEBUG_4 41034
#define ID_AE_DEBUGCONSOLE 41036
// The panes and dialogs beside the frame.
#include "editorpanesres.h"

// ---------------------------------------------------------------------------
// The frame and its views (Graphical and Java tabs, panes, status bar):
// identifiers follow below this line.
// ---------------------------------------------------------------------------
// The frame's toolbars: images by command (TOOLBAR and BITMAP 25203) and names.
#define IDR_AE_TOOLBAR 25203
#define IDS_AE_TOOLBAR_STANDARD 25217
#define IDS_AE_TOOLBAR_GRAPHICS 25218
#define IDS_AE_TOOLBAR_JAVA 25219
#define ID_AE_TOOLBAR_STANDARD_BAR 59392
#define ID_AE_TOOLBAR_GRAPHICS_BAR 59399
#define ID_AE_TOOLBAR_JAVA_BAR 59400
// The tab window: its font (face, size in tenths of a point) and tab labels.
#define IDS_AE_TABFONT_FACE 25221
#define IDS_AE_TABFONT_SIZE 25222
#define IDS_AE_TAB_GRAPHICAL 25225
#define IDS_AE_TAB_JAVA 25226
// Keys of the remembered bar layouts (display mode and tab).
#define IDS_AE_LAYOUT_DESIGN_GRAPHICAL 25269
#define IDS_AE_LAYOUT_DESIGN_JAVA 25270
#define IDS_AE_LAYOUT_QUICKVIEW_GRAPHICAL 25271
#define IDS_AE_LAYOUT_QUICKVIEW_JAVA 25272
// The Java view's line and column ("%1 : %2").
#define IDS_AE_LINECOLUMN 25275
// The panes: titles and caption pictures.
#define IDS_AE_PANE_LIBRARY 25350
#define IDS_AE_PANE_CONTENT 25351
#define IDS_AE_PANE_PROPERTIES 25352
#define IDB_AE_CAPTION_CONTENT 25232
#define IDB_AE_CAPTION_PROPERTIES 25233
#define IDB_AE_CAPTION_LIBRARY 25234
#define ID_AE_PANE_BAR 3857
// The status bar's panes and controls.
#define ID_INDICATOR_AE_ZOOMLABEL 25001
#define ID_INDICATOR_AE_ZOOM 25002
#define ID_INDICATOR_AE_LINECOL 25003
#define ID_INDICATOR_AE_MODE 25004
#define ID_INDICATOR_AE_SEPARATOR 25005
#define ID_INDICATOR_AE_SPACER 25006
// The display mode button's pictures: normal, pressed, focus, disabled.
#define IDB_AE_TODESIGN_NORMAL 25213
#define IDB_AE_TODESIGN_PRESSED 25211
#define IDB_AE_TODESIGN_FOCUS 25212
#define IDB_AE_TODESIGN_DISABLED 25210
#define IDB_AE_TOQUICKVIEW_NORMAL 25206
#define IDB_AE_TOQUICKVIEW_PRESSED 25207
#define IDB_AE_TOQUICKVIEW_FOCUS 25208
#define IDB_AE_TOQUICKVIEW_DISABLED 25209
// The object tree's images: a strip of seven 18 by 18 pictures, cyan transparent.
#define IDB_AE_OBJECTTREE 25215
// The Go to Line dialog.
#define IDD_AE_GOTOLINE 25245
#define IDC_AE_GOTOLINE 25010
// The debug console.
#define IDD_AE_DEBUGCONSOLE 25251
#define IDC_AE_DEBUG_COMMAND 25020
#define IDC_AE_DEBUG_COMMANDS 25024
#define IDC_AE_DEBUG_SHORTCUTS 25025
#define IDC_AE_DEBUG_STATUS 25026
// The debug console's "Save Data" command (sent as the message 0xA04B).
#define ID_AE_SAVEDATA 41035
