// The simulated server's business object formatter: the dump text of a
// business object's string form. The string form is a run of fields, each
// its length in UTF-16 units, the delimiter 0x03 and its text; an object's
// record is "BusinessObject", the format, the definition name, its version,
// (the delta flag,) the verb, the locale, the count of values and the
// values, a contained object's value being the count of its objects (a
// multiple one's then its delta flag) followed by their records.
//
// The dump is one line a item: "StartBO: <label>" opens an object, then
// "BusinessObject = <name>", "Verb = <verb>", one "<attribute> = <value>"
// a value; an attribute holding objects is followed by "StartChild", a
// nested "StartBO" ... "EndBO" for each of them and "EndChild"; "EndBO"
// closes the object. The ignore and blank values stay "QvIgnore" and
// "QvBlank".
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace simbodump {

// The dump of record (a business object's string form). Attributes are
// named by the business object definitions that the given texts carry
// ("BusObjAndSpec" forms: the object's record and its definitions' records);
// an object of a definition none of them has gets its attributes named by
// position ("Attribute1", ...), its contained objects found by their
// records. A text that is no object record gives, after the heading, its
// '|'-separated fields one a line.
std::string dumpOf(const std::string& record, const std::vector<std::string>& definitionSources);

// The formatter's load, the other way: the string form of the object a dump
// describes, its values in the dump's order (a contained object's value the
// count of its objects, then their records, an empty value "null"),
// version 1.0.0 and locale en_US; nullopt when the text is no dump of an
// object.
std::optional<std::string> recordOf(const std::string& dump);

} // namespace simbodump
