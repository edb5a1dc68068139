// Reads arbitrary bytes as a map's client data through the model's reader,
// then writes what was read and reads that again: the second read must
// succeed and give the same bytes. A refused map is the reader's answer to
// damaged data; crashes, leaks, unbounded allocations and undefined
// behaviour are not.
#include <mapwrightclassicmodel/cnativemapmodel.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > (1u << 20))
        return 0;
    mapwrightclassic::CNativeMapModel map;
    if (!map.FromBytes(pData, nSize, nullptr).ok)
        return 0;
    const std::vector<BYTE> written = map.ToBytes();
    mapwrightclassic::CNativeMapModel again;
    if (!again.FromBytes(written.data(), written.size(), nullptr).ok || again.ToBytes() != written)
        std::abort();
    return 0;
}
