// The simulated server's translator transformations: the Java text of a
// copy, join, split or submap call, from a table of one statement form per
// operation and one getter per attribute type.
//
// Each destination gets one statement. A source reads as
// "<object>.<getter>(\"<attribute>\")" (the getter by the attribute's type,
// in any case: STRING getString, INTEGER getInt, ... any other get), or for a source of
// no business object (a constant) the quoted attribute text. A source's
// delimiters at position 1 stand before it, the others after it, as quoted
// texts joined by " + ":
//   Icopy   ObjOut.set("Id", ObjIn.getString("Id"));
//   Ijoin   ObjOut.set("Full", ObjIn.getString("First") + ", " + ObjIn.getString("Last"));
//   Isplit  ObjOut.set("Part", ZuvString.split(ObjIn.getString("Name"), " ", 2));
//           (the separators the source's delimiters, the piece the
//           destination's delimiter position)
//   IcallSubMap
//           ZuvMapService.runMap("Sub", "Native", ObjIn.get("Items"), ObjOut, "Lines");
//           (behind "if (<condition>) " when a condition is given)
#pragma once

#include <IdlStubs.hh>

#include <string>

namespace simtrans {

// The Java text of the transformation `operation` ("Icopy", "Ijoin",
// "Isplit", "IcallSubMap"); the submap's name, type and condition only for
// IcallSubMap. Statements of several destinations are separated by "\n".
std::string javaText(const std::string& operation, const IdlStubs::TranslatorBOAttrArray& sources,
                     const IdlStubs::TranslatorBOAttrArray& destinations, const std::string& subMapName = {},
                     const std::string& subMapType = {}, const std::string& condition = {});

} // namespace simtrans
