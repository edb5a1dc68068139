// The session against the simulated server.
#include "simharness.h"

#include <monitor/ccotree.h>
#include <monitor/crzserver.h>

#include <gtest/gtest.h>

namespace {} // namespace
