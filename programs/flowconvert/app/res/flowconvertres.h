// Identifiers of the program's resource library FlowconvertRes: the main
// frame's menu, icon and texts, the bars' captions, the editor's messages.
#pragma once

#define IDR_MAINFRAME 128
#define IDR_DIAGRAM_TEMPLATE 128
#define IDR_XML_TEMPLATE 163

#define IDS_APP_TITLE 33449
#define IDS_TREE_BAR_TITLE 33499
#define IDS_OUTPUT_BAR_TITLE 33500
#define IDS_RUN_TITLE 33520
#define IDS_LOADED 33524
#define IDS_UID_NOT_FOUND 33545
#define IDS_READ_ONLY_TITLE 33568
#define IDS_NO_SERVER 33587
#define IDS_NO_XML 33619
#define IDS_UNCONNECTED 33620
#define IDS_WAITING 33621
#define IDS_GIVEN_UP 33622
#define IDS_SAVE_NOT_CONNECTED 33624
#define IDS_SAVE_LOOSE_LINK 33625
#define IDS_SAVE_FAILED 33626
#define IDS_SAVED 33627
#define IDS_SAVING 33628
#define IDS_WAITING_TITLE 33623
#define IDS_IDLE 57345

#define ID_VIEW_OUTPUT 32816
#define ID_VIEW_TREE 32818
#define ID_WINDOW_CLOSE_ACTIVE 32828
#define ID_OPEN_DIAGRAM 32826
#define ID_OPEN_ALL 32824
#define ID_CLOSE_ALL 32825
#define ID_SHOW_SUBDIAGRAM_ID 32842
#define ID_VIEW_XML 32844
