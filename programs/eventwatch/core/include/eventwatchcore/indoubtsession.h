// The name of an in-doubt session: the moment it opened as
// "<year>:<month name>:<day>:<hour>:<minute>:<second>", the month named in
// English whatever the desktop's language. The minutes are part of it, so
// two sessions of the same hour differ.
#pragma once

#include <eventwatchcore/eventwatchcore_export.h>

#include <afx/cstring.h>

#include <ctime>

namespace eventwatch {

EVENTWATCHCORE_EXPORT CString InDoubtSessionName(const std::tm& moment);

} // namespace eventwatch
