// Flowwright's template document under libFuzzer: the bytes read as XML
// text through the suite's parser policy (no outside DTD or entity is
// fetched). A document that reads is read by the document's readers
// (definition, ports, messages), printed, and the printed text must read
// again and print the same. With SUITE_FUZZ_WRITE_SEEDS=<folder> the target
// first writes a new template's document there.
#include <flowwrightmodel/ctrigports.h>
#include <flowwrightmodel/czttemplatedom.h>

#include <utils/usermsg.h>
#include <utils/ztdomdocbase.h>
#include <utils/ztxmlparser.h>

#include <afx/msgbox.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using flowwright::CZTTemplateDOM;

[[noreturn]] void Fail(const char* pszWhy, const CString& strText)
{
    std::fprintf(stderr, "template document: %s\n--- printed ---\n%s\n", pszWhy, strText.GetString());
    std::abort();
}

bool Init()
{
    // Boxes are answered at once and shown nowhere.
    AfxSetMessageBoxHandler(
        [](const MessageBoxRequest& request) { return AfxGetDefaultMessageBoxAnswer(request.type); });
    return InitXML();
}

void WriteSeeds(const std::string& folder)
{
    CZTTemplateDOM doc;
    if (!doc.NewTemplate("Orders", "Takes orders"))
        Fail("the new template was refused", CString());
    doc.AddScenario("Retail");
    CString strText;
    doc.PrintDocumentToString(strText, false);
    std::ofstream out(folder + "/new.ztt", std::ios::binary | std::ios::trunc);
    out << strText.GetString();
}

} // namespace

// xerces-c 3.2 itself leaks a few small objects when it gives up on some
// malformed internal DTD subsets; only allocations made through a memory
// manager are exempt from the leak check.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:xercesc_3_2::MemoryManagerImpl::allocate\n"
           "leak:ZTXmlMemoryManager::allocate\n";
}

// xerces-c is started once for the whole run: starting and stopping it around
// every input would take most of each run's time.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ZTXmlPlatform::HoldForProcess();
    if (const char* pszFolder = std::getenv("SUITE_FUZZ_WRITE_SEEDS")) {
        Init();
        WriteSeeds(pszFolder);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool bReady = Init();
    if (!bReady || size > (1u << 20))
        return 0;
    CZTTemplateDOM first;
    if (!first.SetDOMDocumentFromBuffer(data, static_cast<int>(size), false) || !first.GetDocument())
        return 0;
    CString strName, strDescription, strLevel, strPackage, strLongLived;
    first.ReadTemplateDefinition(strName, strDescription, strLevel, strPackage, strLongLived);
    flowwright::CTrigPorts ports;
    first.ReadPorts(ports);
    CUserMsgs msgs;
    first.ReadMessages(msgs);
    (void)first.IsLongLived();
    CString strPrinted;
    if (!first.PrintDocumentToString(strPrinted, false))
        return 0;
    CZTTemplateDOM second;
    const auto* pText = reinterpret_cast<const unsigned char*>(strPrinted.GetString());
    if (!second.SetDOMDocumentFromBuffer(pText, strPrinted.GetLength(), false) || !second.GetDocument())
        Fail("the printed document was refused", strPrinted);
    CString strAgain;
    if (!second.PrintDocumentToString(strAgain, false))
        Fail("the document read again does not print", strPrinted);
    if (strAgain != strPrinted)
        Fail("the printed document changed on the way round", strAgain);
    return 0;
}
