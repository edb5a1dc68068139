// A header whose conditional block never ends.
#define IDS_FROM_BROKEN 7
#ifdef SOMETHING
#define IDS_NEVER 8
