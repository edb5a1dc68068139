// The sandbox's sample native map: an order turned into an invoice, built
// through the map model and written by its own writer.
#pragma once

#include <mapwrightclassicmodel/cnativemapmodel.h>

#include <string>

namespace mapsamples {

// Two sources (Order with its items, Customer), one destination (Invoice),
// a copy, a join, a split, a submap over the items, a temporary variable
// fed from the customer and passed on, and the destination's verb
// description.
void BuildOrderMap(mapwrightclassic::CNativeMapModel& map);

// The parameters of the map's server definition, one line each: "input"
// for every source window, then "output" for every destination window,
// with the window's variable name, type name and version 1.0.0.
std::string ParameterLines(const mapwrightclassic::CNativeMapModel& map);

} // namespace mapsamples
