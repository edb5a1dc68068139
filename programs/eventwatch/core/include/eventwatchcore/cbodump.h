// The business object formatter's dump text read as a tree: one line a
// token (name, value, kind): "BusinessObject" and "Verb" name the object,
// "StartBO"/"EndBO" open and close an object, "StartChild"/"EndChild" a
// list of contained objects, "StartHeader"/"EndHeader" a header, any other
// name an attribute. A line reads as "name = value", "name: value",
// "<name>" or "<name value>"; "QvIgnore" shows as "<null>", "QvBlank" as
// "<none>" (letter case ignored).
#pragma once

#include <eventwatchcore/eventwatchcore_export.h>

#include <afx/cstring.h>

#include <vector>

namespace eventwatch {

struct EVENTWATCHCORE_EXPORT BODumpLine {
    enum Kind {
        kNone = 0,
        kName = 1,
        kVerb = 2,
        kAttribute = 3,
        kStartHeader = 4,
        kEndHeader = 5,
        kStartBO = 6,
        kEndBO = 7,
        kStartChild = 8,
        kEndChild = 9
    };
    CString strValue;
    CString strName;
    int nKind = kNone;

    // Reads the line that starts at or after nPos; returns where the next
    // one starts (the text's length at its end).
    static int Read(const CString& strText, int nPos, BODumpLine& line);
};

// One item of the tree: its label, its value column, its children.
struct EVENTWATCHCORE_EXPORT BODumpItem {
    CString strLabel;
    CString strValue;
    std::vector<BODumpItem> children;
};

struct EVENTWATCHCORE_EXPORT BODumpTree {
    CString strName;
    CString strVerb;
    // The items under the tree's root.
    std::vector<BODumpItem> items;

    // The tree of a dump. A contained object hangs under the attribute item
    // before it, which is then labelled "<attribute>[<index>].<verb>" (its
    // index in its list of contained objects, from 0), or keeps the StartBO
    // line's value with "<null>" when the object has no name; one met before
    // any attribute of its object hangs under that object itself.
    static BODumpTree Parse(const CString& strText);
};

} // namespace eventwatch
