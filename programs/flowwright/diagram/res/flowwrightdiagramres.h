// Resource ids of the diagram editor's windows (FlowwrightDiagramRes).
#pragma once

// Dialog templates.
#define IDD_DIAGRAM_SIZE 154
#define IDD_TEXT_OUTPUT 165

// The output edit's context menu.
#define IDR_OUTPUT_MENU 161

// Controls.
#define IDC_TEXT_OUTPUT 1042
#define IDC_PAGES_ACROSS 1045
#define IDC_PAGES_ACROSS_SPIN 1046
#define IDC_PAGES_DOWN 1047
#define IDC_PAGES_DOWN_SPIN 1048
#define IDC_TEXT_OUTPUT_TITLE 1073

// Commands.
#define ID_OUTPUT_SELECT_ALL 32790

// Strings.
#define IDS_OUTPUT_BAR_TITLE 33680
