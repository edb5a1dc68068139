// Mapwright's two drag records under libFuzzer. The first byte chooses how
// the rest is handed over:
//   0  an attribute record ("CF_MAP_BOATTR") behind this process's own
//      header, so the identifiers are read;
//   1  an attribute record as given (another process's), which is refused;
//   2  a repository object record ("CF_RZOBJ") as given.
// A record that reads makes the same record again, and the suite's other
// reader of the object record (srvlink2's) reads the same names and type.
// Crashes, leaks and undefined behaviour are failures too.
#include <mapwrightui/busobjdragdrop.h>

#include <srvlink2/objclipboard.h>

#include <afx/cstring.h>
#include <afx/cstringarray.h>
#include <win/globalmem.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace mapwright;

constexpr std::size_t kOwnHeaderSize = 20; // the mark and this process's nonce

void Fail(const char* pszWhy)
{
    std::fprintf(stderr, "%s\n", pszWhy);
    std::abort();
}

HGLOBAL BlockOf(const std::string& bytes)
{
    HGLOBAL hBlock = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (hBlock != nullptr && !bytes.empty()) {
        std::memcpy(GlobalLock(hBlock), bytes.data(), bytes.size());
        GlobalUnlock(hBlock);
    }
    return hBlock;
}

std::string BytesOf(HGLOBAL hBlock)
{
    const auto* p = static_cast<const char*>(GlobalLock(hBlock));
    std::string bytes(p, GlobalSize(hBlock));
    GlobalUnlock(hBlock);
    return bytes;
}

// The mark and nonce every attribute record of this process starts with.
const std::string& OwnHeader()
{
    static const std::string s_header = [] {
        HGLOBAL hEmpty = MakeAttrDragRecord(CStringArray());
        const std::string bytes = BytesOf(hEmpty);
        GlobalFree(hEmpty);
        return bytes.substr(0, kOwnHeaderSize);
    }();
    return s_header;
}

bool ReadAttr(const std::string& bytes, CStringArray& ids)
{
    HGLOBAL hRecord = BlockOf(bytes);
    const bool bRead = ReadAttrDragRecord(hRecord, ids);
    GlobalFree(hRecord);
    return bRead;
}

void CheckAttr(const std::string& bytes)
{
    CStringArray ids;
    if (!ReadAttr(bytes, ids)) {
        if (ids.GetSize() != 0)
            Fail("a refused attribute record left identifiers");
        return;
    }
    if (bytes.compare(0, kOwnHeaderSize, OwnHeader()) != 0)
        Fail("an attribute record of another process was read");
    HGLOBAL hAgain = MakeAttrDragRecord(ids);
    CStringArray again;
    const bool bAgain = ReadAttrDragRecord(hAgain, again);
    GlobalFree(hAgain);
    if (!bAgain || again.GetSize() != ids.GetSize())
        Fail("an attribute record made again reads differently");
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        if (again[i] != ids[i])
            Fail("an identifier made again reads differently");
}

void CheckObject(const std::string& bytes)
{
    HGLOBAL hRecord = BlockOf(bytes);
    RZObjRecord record;
    const bool bRead = ReadRZObjRecord(hRecord, record);
    GlobalFree(hRecord);
    srvlink2::_S_CFRZObj shared;
    const bool bShared = shared.Read(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    if (bRead != (bytes.size() >= kRZObjRecordSize) || bShared != bRead)
        Fail("the readers of the object record disagree on its size");
    if (!bRead)
        return;
    // A name that fills its whole field (no writer makes one) is read to the
    // field's end here and to one character less by srvlink2.
    if (record.strServer.Left(63) != shared.serverName || record.strName.Left(255) != shared.objectName ||
        record.nType != static_cast<UINT>(shared.objType))
        Fail("the readers of the object record disagree on its contents");
    // Made again (names cut to their fields' room) it reads the same names.
    HGLOBAL hAgain = MakeRZObjRecord(record.strServer, record.strName);
    RZObjRecord again;
    const bool bAgain = ReadRZObjRecord(hAgain, again);
    GlobalFree(hAgain);
    if (!bAgain || again.nProducer != kRZObjProducerMapwright || again.nType != kRZObjTypeBusObj ||
        again.strServer != record.strServer.Left(63) || again.strName != record.strName.Left(255))
        Fail("an object record made again reads differently");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    if (nSize == 0 || nSize > (1u << 20))
        return 0;
    const std::string rest(reinterpret_cast<const char*>(pData) + 1, nSize - 1);
    switch (pData[0] % 3) {
    case 0: CheckAttr(OwnHeader() + rest); break;
    case 1: CheckAttr(rest); break;
    default: CheckObject(rest); break;
    }
    return 0;
}
