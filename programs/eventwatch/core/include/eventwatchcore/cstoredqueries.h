// The stored queries' registry layout: per server the section
// "<server>\FailedEvents" holds "QueryNames" (each name followed by "\n",
// in list order), and per query its record as a binary value under its
// name and the record's length under the name followed by "Len". A record:
// the integer 300, the name as a string, then the selection part, the limit
// and time part and the filter part, each as its length and its bytes.
// Also the event list as the console saves it.
#pragma once

#include <eventwatchcore/eventwatchcore_export.h>

#include <afx/cstring.h>

#include <array>
#include <string>
#include <vector>

namespace eventwatch {

class CMemStream;

struct EVENTWATCHCORE_EXPORT StoredQuery {
    static constexpr int kVersion = 300;
    CString strName;
    // The selection part, the limit and time part, the filter part.
    std::array<std::string, 3> parts;

    static CString Section(const CString& strServer) { return strServer + "\\FailedEvents"; }
    static constexpr const char* kNamesValue = "QueryNames";
    static CString LengthValue(const CString& strName) { return strName + "Len"; }

    // The record's bytes.
    std::string Record() const;
    // The record read back; false when it is cut short or its lengths run
    // past its end (the query is then skipped).
    static bool Parse(const std::string& record, StoredQuery& query);

    // "QueryNames" split at each "\n" (a last name without one counts too).
    static std::vector<CString> SplitNames(const CString& strNames);
    static CString JoinNames(const std::vector<CString>& names);

    // Why a name cannot be stored (empty when it can): empty, holding the
    // separator, the name list's own value name, or a name whose values
    // would fall on those of another stored query (one is the other
    // followed by "Len"; the registry's names ignore letter case).
    enum class NameProblem { None, Empty, Separator, Reserved, Clash };
    static NameProblem CheckName(const CString& strName, const std::vector<CString>& existing);
};

// The event list as saved: each line the seven cells between double quotes
// (a quote in a cell doubled), separated by tabs; lines separated by CR LF,
// none after the last; in the program's text encoding (the console
// writes it converted to UTF-8).
EVENTWATCHCORE_EXPORT std::string FormatEventList(const std::vector<std::array<CString, 7>>& lines);

} // namespace eventwatch
