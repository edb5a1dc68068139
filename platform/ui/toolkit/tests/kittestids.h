// Resource ids of the toolkit's tests.
#pragma once

#define IDR_IDLE 300
#define IDR_FIRST 301
#define IDR_SECOND 302
#define IDR_NOMENU 303
#define IDR_UNTITLED 304

#define ID_IDLE_THING 40001
#define ID_FIRST_THING 40002
#define ID_SECOND_THING 40003

// The IDD_ ids name dialog templates; they have to match the ids in the resource library that the
// tests' main loads.
#define IDD_NUMBER_FORM 310
#define IDC_NUMBER 311

#define IDD_RESOURCE_BAR 320
#define IDC_GAUGE 321
#define IDC_GRAPH 322
#define IDC_FIGURE 323

#define IDD_GRAPH_FORM 330
#define IDC_RATE_GRAPH 1206
#define IDC_SCALES 1129
#define IDC_QUEUED 1635
