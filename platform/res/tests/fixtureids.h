// Identifiers of fixture.rc. The C text below the defines is there to show
// that the resource compiler reads only the directives of a header.
#pragma once
#ifndef FIXTUREIDS_H
#define FIXTUREIDS_H

#define IDS_HELLO 100
#define IDS_QUOTES 101
#define IDS_ESCAPES 0x66 /* 102 */
#define IDS_JOINED 103
#define IDS_UTF8 104
#define IDS_FORMAT 105
#define IDS_INSERTS 106
#define IDS_NEXT (IDS_HELLO + 10)

#ifndef RC_INVOKED
int FixtureOnlyForCompilers(const char* text, char quote = '"');
#endif
struct NotForTheResourceCompiler {
    int x;
};

#endif // FIXTUREIDS_H
