// Loads arbitrary bytes as a benchmark wizard data file into a record
// (CBMWData::Serialize over a CMemFile). A damaged file must be refused with
// the archive's exception and leave the record as it was; a file that loads
// must write back and load again to the same record. Crashes, leaks and
// undefined behaviour are failures.
#include <srvlink2/cbmwdata.h>
#include <srvlink2/reporter.h>

#include <afx/carchive.h>
#include <afx/cexception.h>
#include <afx/cmemfile.h>
#include <afx/msgbox.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace srvlink2 {
// The record's messages are not shown here; the library's string loader and
// reporter are not compiled in.
CString SrvlinkLoadString(unsigned)
{
    return CString();
}
int ReportMessage(const char*, UINT)
{
    return IDOK;
}
} // namespace srvlink2

namespace {

using srvlink2::BusObject;
using srvlink2::CBMWData;
using srvlink2::Component;

// Loads bytes into data; false when the archive refused them.
bool Load(CBMWData& data, BYTE* bytes, UINT size)
{
    CMemFile file(bytes, size);
    CArchive ar(&file, CArchive::load);
    try {
        data.Serialize(ar);
        ar.Close();
        return true;
    } catch (CException* e) {
        e->Delete();
        ar.Abort();
        return false;
    }
}

std::vector<BYTE> Store(CBMWData& data)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        data.Serialize(ar);
        ar.Close();
    }
    const auto size = static_cast<size_t>(file.GetLength());
    std::vector<BYTE> bytes(size);
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(size));
    return bytes;
}

bool SameRecord(const CBMWData& a, const CBMWData& b)
{
    if (a.m_strName != b.m_strName || a.m_nBenchType != b.m_nBenchType || a.m_strText != b.m_strText ||
        a.m_aComponents.GetSize() != b.m_aComponents.GetSize() ||
        a.m_aBusObjects.GetSize() != b.m_aBusObjects.GetSize())
        return false;
    for (INT_PTR i = 0; i < a.m_aComponents.GetSize(); ++i) {
        const auto* x = static_cast<const Component*>(a.m_aComponents.GetAt(i));
        const auto* y = static_cast<const Component*>(b.m_aComponents.GetAt(i));
        if (x->m_strName != y->m_strName || x->m_nKind != y->m_nKind || x->m_strPollFrequency != y->m_strPollFrequency)
            return false;
    }
    for (INT_PTR i = 0; i < a.m_aBusObjects.GetSize(); ++i) {
        const auto* x = static_cast<const BusObject*>(a.m_aBusObjects.GetAt(i));
        const auto* y = static_cast<const BusObject*>(b.m_aBusObjects.GetAt(i));
        if (x->m_strBusObj != y->m_strBusObj || x->m_nNumber != y->m_nNumber || x->m_strComponent != y->m_strComponent)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    std::vector<BYTE> bytes(data, data + size);
    CBMWData record;
    if (!Load(record, bytes.data(), static_cast<UINT>(bytes.size()))) {
        // Refused: the record is still the default one.
        if (!record.m_strName.IsEmpty() || record.m_aComponents.GetSize() != 0 || record.m_aBusObjects.GetSize() != 0)
            std::abort();
        return 0;
    }
    std::vector<BYTE> again = Store(record);
    CBMWData reloaded;
    if (!Load(reloaded, again.data(), static_cast<UINT>(again.size())) || !SameRecord(record, reloaded))
        std::abort();
    return 0;
}
