// What the program's polls of the server's counters share: the list of
// counter names one poll asks for.
#pragma once

#include <IdlStubs.hh>

#include <initializer_list>

namespace monitor {

IdlStubs::MonitorNameList StatNames(std::initializer_list<const char*> list);

} // namespace monitor
