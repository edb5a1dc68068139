// Reads arbitrary bytes as a test-data file (".bo") against a few
// business-object types. An object that was read is written back; the file
// written must read again to the same lines, but that an ignored value
// reads back blank. Crashes, leaks and undefined behaviour are failures too.
#include <mapwrightdoc/busobjspecs.h>
#include <mapwrightdoc/cbodumpfile.h>

#include <adapterkit/boattrtype.h>
#include <adapterkit/businessobject.h>

#include <afx/cstring.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using mapwright::BoSpecAttr;
using mapwright::CBoDumpFile;

// The defaults describe a single string attribute. A child attribute passes BOAttrType::OBJECT
// with the child's type name, and "n" as cardinality for a list.
BoSpecAttr FuzzAttr(const char* pszName, int nType = BOAttrType::STRING, const char* pszTypeName = "String",
                    const char* pszCard = "1")
{
    BoSpecAttr attr;
    attr.m_strName = pszName;
    attr.m_nTypeNum = nType;
    attr.m_strTypeName = pszTypeName;
    attr.m_strCardinality = pszCard;
    return attr;
}

// Both paths are set once at start-up and reused, so each input overwrites the files of the one
// before.
std::string g_input;
std::string g_written;

void WriteFile(const std::string& path, const char* pData, std::size_t nSize)
{
    // The temporary stream is closed at the end of this statement, so the bytes are on file before
    // the reader opens it. Truncating keeps the tail of a longer earlier input out.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(pData, static_cast<std::streamsize>(nSize));
}

// The types of the tests' fixture, one of them holding itself.
bool KnownType(const CString& strType)
{
    // Only answers whether a type is known and registers nothing, so the names must match the
    // specs entered in LLVMFuzzerInitialize. A type added in one place belongs in the other too.
    static const std::set<std::string> known{"Order", "OrderLine", "Customer", "Empty", "Node"};
    return known.count(strType.GetString()) > 0;
}

} // namespace

// libFuzzer calls this once before the first input, so the specs are in the directory for every
// run.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    mapwright::AddBusObjSpec("OrderLine", "", {FuzzAttr("Sku"), FuzzAttr("Qty", BOAttrType::INTEGER, "Integer")},
                             {"Create"});
    mapwright::AddBusObjSpec("Customer", "", {FuzzAttr("Name")}, {"Create"});
    mapwright::AddBusObjSpec("Order", "",
                             {FuzzAttr("Id"), FuzzAttr("Note"), FuzzAttr("Status"),
                              FuzzAttr("Lines", BOAttrType::OBJECT, "OrderLine", "n"),
                              FuzzAttr("Customer", BOAttrType::OBJECT, "Customer", "1")},
                             {"Create", "Update"});
    mapwright::AddBusObjSpec("Empty", "", {}, {"Create"});
    // Node refers to itself both as a single child and as a list, so the input alone decides how
    // deep and how wide the objects nest.
    mapwright::AddBusObjSpec("Node", "",
                             {FuzzAttr("Label"), FuzzAttr("Next", BOAttrType::OBJECT, "Node", "1"),
                              FuzzAttr("Kids", BOAttrType::OBJECT, "Node", "n")},
                             {"Create"});
    const char* pszTmp = std::getenv("TMPDIR");
    const std::string folder = pszTmp != nullptr && *pszTmp != '\0' ? pszTmp : "/tmp";
    // The process id keeps fuzzers running side by side out of each other's files: process 42 in
    // /tmp reads /tmp/bodump42.in.bo.
    const std::string stem = folder + "/bodump" + std::to_string(getpid());
    g_input = stem + ".in.bo";
    g_written = stem + ".out.bo";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    // Inputs above 1 MiB (1,048,576 bytes) are passed over, which bounds the work of one run.
    if (nSize > (1u << 20))
        return 0;
    WriteFile(g_input, reinterpret_cast<const char*>(pData), nSize);
    const CBoDumpFile::RegisterSpec registerSpec = KnownType;
    CString strError;
    std::unique_ptr<BusinessObject> pObject =
        CBoDumpFile::LoadBoDumpFromFile(CString(g_input.c_str()), registerSpec, strError);
    if (pObject == nullptr) {
        if (strError.IsEmpty())
            std::abort(); // a refusal always says why
        return 0;
    }
    std::vector<CString> lines;
    if (!CBoDumpFile::FormatLines(pObject.get(), lines, strError))
        return 0; // a value with a line break inside: not writable, refused
    // The lines could be formatted just now, so a line break is no longer a reason to refuse, and
    // a failed write counts as a finding. The temporary folder therefore has to be writable.
    if (!CBoDumpFile::WriteBoDumpToFile(pObject.get(), CString(g_written.c_str()), strError))
        std::abort();
    std::unique_ptr<BusinessObject> pAgain =
        CBoDumpFile::LoadBoDumpFromFile(CString(g_written.c_str()), registerSpec, strError);
    if (pAgain == nullptr) {
        std::fprintf(stderr, "the written file does not read: %s\n", strError.GetString());
        std::abort();
    }
    // Ignored and blank values both read back blank.
    for (CString& strLine : lines) {
        // Splits at the first equals sign. For "Note = QvIgnore" it is at 5, so Left(5) keeps
        // "Note " and the line becomes "Note = QvBlank". A line without the sign gives an empty
        // value, never matches, and so never reaches Left with -1.
        const int nEquals = strLine.Find('=');
        CString strValue = nEquals >= 0 ? strLine.Mid(nEquals + 1) : CString();
        strValue.Trim();
        if (strValue == "QvIgnore")
            strLine = strLine.Left(nEquals) + "= QvBlank";
    }
    std::vector<CString> again;
    // The comparison is exact in number, order and text of the lines.
    if (!CBoDumpFile::FormatLines(pAgain.get(), again, strError) || again != lines) {
        std::fprintf(stderr, "the written file reads differently:\n");
        // Prints the expected lines on the left and the reread ones on the right. Running to the
        // longer list, with blanks for the shorter, makes missing or extra lines visible.
        for (std::size_t i = 0; i < std::max(lines.size(), again.size()); ++i)
            std::fprintf(stderr, "%s | %s\n", i < lines.size() ? lines[i].GetString() : "",
                         i < again.size() ? again[i].GetString() : "");
        std::abort();
    }
    return 0;
}
