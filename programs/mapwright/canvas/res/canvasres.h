// Resource numbers of the mapping canvas, its dialogs and the new-map
// wizard, in Mapwright's resource library MapwrightRes.
#pragma once

// Deleting links, windows and operations on the canvas.
#define IDS_DELETE_AUTO_OPERATION 781
#define IDS_DELETE_LINKS 789
#define IDS_DELETE_WINDOWS 790
#define IDS_DELETE_LINKS_WINDOWS 791
#define IDS_DELETE_WHOLE_OPERATION 793
#define IDS_SAME_ANSWER_FOR_ALL 61467
#define IDS_DELETE_LINKS_CAPTION 61468
