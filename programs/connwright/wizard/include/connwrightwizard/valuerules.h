// The typed value rules and range texts of the template wizard: the suite's
// shared rules (suitevaluerules/valuerules.h), by their names in the
// wizard's namespace.
#pragma once

#include <suitevaluerules/valuerules.h>

namespace connwright {

using suite::CheckTypedValue;
using suite::IsOrderedType;
using suite::IsUrlValue;
using suite::kRangeSeparator;
using suite::MakeRangeText;
using suite::NormalizeDateValue;
using suite::NormalizeTimeValue;
using suite::ParseDecimalValue;
using suite::ParseIntegerValue;
using suite::SplitRangeText;

} // namespace connwright
