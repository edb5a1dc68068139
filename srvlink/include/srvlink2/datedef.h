// DateDef: the library's plain date record, which job schedules and
// relationship activity queries take.
#pragma once

#include <srvlink2/srvlink2_export.h>

#include <cstdint>

namespace srvlink2 {

// The library's plain date record, laid out like the protocol's DateDef
// (month counted from 0); the eighth member is a number, never an address.
struct SRVLINK2_EXPORT DateDef {
    DateDef() = default;
    // Year, month (from 0), day, hour, minute, second and millisecond; the
    // eighth member stays 0.
    DateDef(long year, long month, long day, long hour, long minute, long second, long millisecond);

    int32_t m_year = 0;
    int32_t m_month = 0;
    int32_t m_day = 0;
    int32_t m_hour = 0;
    int32_t m_minute = 0;
    int32_t m_second = 0;
    int32_t m_millisecond = 0;
    int32_t m_zone = 0;
};
static_assert(sizeof(DateDef) == 32, "eight 32-bit members");

} // namespace srvlink2
