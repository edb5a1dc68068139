/*
 * Limits text and lists that come with a separate element count to what both the count and the
 * received data cover.
 */
#include <idlorb/counted.h>
#include <idlorb/wire.h>

#include <algorithm>

namespace idlorb {

std::size_t countWithin(CORBA::Long count, std::size_t received) noexcept
{
    if (count <= 0)
        return 0;
    // Negative counts returned above, so the cast cannot yield a huge size. Count 5 with 3
    // received gives 3.
    return std::min(static_cast<std::size_t>(count), received);
}

std::u16string countedText(const CORBA::WChar* text, CORBA::Long length)
{
    std::u16string units = toU16(text);
    units.resize(countWithin(length, units.size()));
    return units;
}

std::u16string busObjText(const IdlStubs::ReturnBusObjOfEventDef& record)
{
    return countedText(record.busObj.in(), record.length);
}

// The pointers refer into record and must not outlive it.
std::vector<const IdlStubs::NameValue*> shownKeyValues(const IdlStubs::FailedEventDef& record)
{
    std::vector<const IdlStubs::NameValue*> out;
    std::size_t n = countWithin(record.keyValueCount, record.keyValues.length());
    for (std::size_t i = 0; i < n; ++i)
        out.push_back(&record.keyValues[static_cast<CORBA::ULong>(i)]);
    return out;
}

} // namespace idlorb
