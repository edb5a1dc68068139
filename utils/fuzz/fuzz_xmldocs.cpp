// Loads arbitrary bytes as a map document and as a collaboration template,
// reads every section and prints the result.
#include <utils/ztxmlparser.h>
#include <utils/busobj.h>
#include <utils/mapproperties.h>
#include <utils/operation.h>
#include <utils/usermsg.h>
#include <utils/ztmapdom.h>
#include <utils/zttemplatedomdocbase.h>

#include <afx/msgbox.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

class CFuzzTemplate : public CZTTemplateDOMDocBase {};

bool Init()
{
    // Boxes are answered at once and shown nowhere.
    AfxSetMessageBoxHandler(
        [](const MessageBoxRequest& request) { return AfxGetDefaultMessageBoxAnswer(request.type); });
    return InitXML();
}

} // namespace

// xerces-c 3.2 itself leaks a few small objects when it gives up on some
// malformed internal DTD subsets (the same bytes leak with a bare
// XercesDOMParser and no code of ours). Only allocations xerces makes
// through a memory manager (its own, or the suite's that our parsers and
// documents pass it) are exempt from the leak check; every list of ours is
// still checked.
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
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    static const bool bReady = Init();
    if (!bReady || nSize > (1u << 20))
        return 0;
    const auto* pText = reinterpret_cast<const unsigned char*>(pData);
    const int nLength = static_cast<int>(nSize);
    for (const bool bValidate : {false, true}) {
        CZTMapDOM map;
        map.SetDOMDocumentFromBuffer(pText, nLength, bValidate);
        CMapProperties props;
        CBusObjs vars;
        COperations ops;
        CUserMsgs msgs;
        map.GetMapProperties(&props);
        map.GetGUIBusObjs(&vars);
        map.GetGUIOperations(&ops);
        map.GetMessages(msgs);
        CString strText;
        map.PrintDocumentToString(strText, true);
        if (bValidate) {
            // Saving back from the model must work on whatever was read.
            map.SetMapProperties(&props);
            map.GenerateServerDiagram(&props, &vars, &ops);
            map.SetGUIBusObjs(&vars);
            map.SetGUIOperations(&ops);
            map.SetMessages(msgs);
            map.PrintDocumentToString(strText, false);
        }
    }
    CFuzzTemplate tmpl;
    tmpl.SetDOMDocumentFromBuffer(pText, nLength, false);
    tmpl.GetTemplateVersion();
    tmpl.RenameTemplateName("Renamed");
    CString strText;
    tmpl.PrintDocumentToString(strText, false);
    return 0;
}
