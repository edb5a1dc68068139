// Reads arbitrary bytes as a repository text, as the file import does. A
// refused text names its error; every definition read is written, and what
// was written reads again, without an error, to definitions that write the
// same bytes. The revert reads each written definition back into one of its
// name. Crashes, leaks and undefined behaviour are failures too.
#include <bowrightdoc/cboimpexp.h>

#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzbusobjdef.h>

#include <utils/resourcedll.h>

#include <afx/afxres.h>
#include <afx/cstring.h>
#include <afx/fuzzwidgets.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using bowright::CBOImpExp;
using srvlink2::CRZBusObjDef;

[[noreturn]] void Fail(const char* pszWhat, const CString& strDetail = CString())
{
    std::fprintf(stderr, "%s\n%s\n", pszWhat, strDetail.GetString());
    std::abort();
}

// The definitions a reader read, deleted with it.
struct Read {
    std::vector<std::unique_ptr<CRZBusObjDef>> defs;
    unsigned code = 0;
    CString error;
};

Read ReadText(const CString& strText)
{
    Read read;
    CBOImpExp reader;
    reader.SetDataManager(&srvlink2::CDataManager::LocalManager);
    try {
        reader.ParseText(strText, 0);
    } catch (unsigned nCode) {
        read.code = nCode;
        read.error = reader.GetErrorText(nCode);
    }
    for (INT_PTR i = 0; i < reader.GetDefinitionsRead().GetSize(); ++i)
        read.defs.emplace_back(reader.GetDefinitionsRead()[i]);
    return read;
}

// The text the writer makes of the definitions, its header first.
CString WriteText(const std::vector<CRZBusObjDef*>& defs)
{
    CBOImpExp writer;
    writer.SetDataManager(&srvlink2::CDataManager::LocalManager);
    for (CRZBusObjDef* def : defs)
        writer.WriteDefinition(def);
    return CString(CBOImpExp::HEADER_BLOCK) + writer.GetOutputText();
}

std::vector<CRZBusObjDef*> All(const std::vector<std::unique_ptr<CRZBusObjDef>>& defs)
{
    std::vector<CRZBusObjDef*> all;
    for (const auto& def : defs)
        all.push_back(def.get());
    return all;
}

bool g_bTexts = false;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    afxfuzz::StartWidgets(argc, argv);
    // The error texts, when the program's resource library is there.
    if (HINSTANCE resources = LoadResourceDll("BowrightRes.dll")) {
        AfxSetResourceHandle(resources);
        g_bTexts = true;
    }
    srvlink2::CDataManager::SetConnectionProbe([] { return false; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    if (nSize > (1u << 20))
        return 0;
    const CString text(reinterpret_cast<const char*>(pData), static_cast<int>(nSize));
    const Read first = ReadText(text);
    if (first.code != 0 && g_bTexts && first.error.IsEmpty())
        Fail("a refused text names no error");
    if (first.defs.empty())
        return 0;

    const CString written = WriteText(All(first.defs));
    const Read again = ReadText(written);
    if (again.code != 0)
        Fail("what was written does not read:", again.error + "\n" + written);
    if (again.defs.size() != first.defs.size())
        Fail("what was written reads to another number of definitions:", written);
    const CString rewritten = WriteText(All(again.defs));
    if (rewritten != written)
        Fail("what was written reads differently:", written + "\n----\n" + rewritten);

    // The revert: each definition read back from the written text into one
    // of its name, as the first definition of that name in the text reads.
    for (const auto& def : again.defs) {
        CRZBusObjDef reverted(def->m_strName, nullptr, srvlink2::RZ_STATE_MODIFIED);
        CBOImpExp reverter;
        reverter.SetDataManager(&srvlink2::CDataManager::LocalManager);
        int result = 0;
        try {
            result = reverter.ReloadText(written, &reverted);
        } catch (unsigned nCode) {
            Fail("the revert of a written definition raised an error:", reverter.GetErrorText(nCode));
        }
        if (result != 1)
            Fail("a written definition does not revert:", def->m_strName + "\n" + written);
        std::size_t first = 0;
        while (again.defs[first]->m_strName.CompareNoCase(def->m_strName) != 0)
            ++first;
        // The revert takes the first block of the name in any letter case;
        // the definition keeps its own name.
        reverted.m_strName = again.defs[first]->m_strName;
        const CString readText = WriteText({again.defs[first].get()});
        const CString revertedText = WriteText({&reverted});
        if (revertedText != readText)
            Fail("a reverted definition differs from the one read:", readText + "\n----\n" + revertedText);
    }
    return 0;
}
