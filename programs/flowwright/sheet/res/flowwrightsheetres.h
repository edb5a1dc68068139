// Resource ids of the template definition's windows (FlowwrightSheetRes).
#pragma once

// The sheet's caption and its tabs' titles.
#define IDS_TEMPLATE_SHEET_CAPTION 33497
#define IDS_TAB_GENERAL 33546
#define IDS_TAB_DECLARATIONS 33637
#define IDS_TAB_PORTS 33638
#define IDS_TAB_GUI_PROPERTIES 33676
