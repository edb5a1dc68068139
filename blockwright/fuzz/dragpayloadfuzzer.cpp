// The editor's drag payload (library and content items dragged onto the
// canvas) under libFuzzer: the bytes as the block a drop hands over. A
// payload that reads makes the same payload again; the collection of a
// user group it carries is imported as a fragment as the canvas imports a
// drop. Crashes, leaks and undefined behaviour are failures too.
#include <utils/ztxmlparser.h>
#include "fuzzhost_p.h"

#include <blockwright/cactivitygraph.h>
#include <blockwright/cactivityobjimporter.h>
#include <blockwright/cobjcodeunit.h>
#include <blockwright/cobjectidregistry.h>
#include <blockwright/dragpayload.h>
#include <blockwright/objecttypes.h>
#include <blockwright/xmlutils.h>

#include <afx/cstring.h>
#include <afx/msgboxscript.h>
#include <win/globalmem.h>

#include <xercesc/dom/DOM.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using namespace blockwright;

// A movable block holding the bytes, as the drop's data object gives it.
HGLOBAL BlockOf(const std::uint8_t* pData, std::size_t nSize)
{
    HGLOBAL hBlock = GlobalAlloc(GMEM_MOVEABLE, nSize);
    if (hBlock == nullptr)
        return nullptr;
    if (nSize > 0) {
        void* pBytes = GlobalLock(hBlock);
        std::memcpy(pBytes, pData, nSize);
        GlobalUnlock(hBlock);
    }
    return hBlock;
}

void ImportGroup(const CString& strXml)
{
    XmlUtils xml;
    const xercesc::DOMDocument* pDoc = xml.GetDocumentFromStr(strXml);
    if (pDoc == nullptr || pDoc->getDocumentElement() == nullptr)
        return;
    CActivityGraph graph;
    CActivityObjImporter importer(graph);
    // One code unit takes every drop, as the canvas's does.
    static const CString s_strCodeUnitId = GenerateObjectId();
    std::unique_ptr<CObjCodeUnit> pHolder(importer.ImportFragment(pDoc->getDocumentElement(), s_strCodeUnitId));
}

} // namespace

// xerces-c is started once for the whole run: starting and stopping it around
// every input would take most of each run's time.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ZTXmlPlatform::HoldForProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    if (nSize > (1u << 20))
        return 0;
    static blockwrightfuzz::FuzzHost host;
    SetActivityModelHost(&host);
    CMessageBoxScript boxes; // unknown blocks are reported in boxes: recorded, not shown
    HGLOBAL hPayload = BlockOf(pData, nSize);
    int nType = 0, nSubCode = 0;
    CString strText;
    const bool bRead = ReadDragPayload(hPayload, nType, nSubCode, strText);
    GlobalFree(hPayload);
    if (!bRead)
        return 0;
    HGLOBAL hAgain = MakeDragPayload(nType, nSubCode, strText);
    int nTypeAgain = -1, nSubCodeAgain = -1;
    CString strAgain;
    if (!ReadDragPayload(hAgain, nTypeAgain, nSubCodeAgain, strAgain) || nTypeAgain != nType ||
        nSubCodeAgain != nSubCode || strAgain != strText) {
        std::fprintf(stderr, "a payload made again reads differently\n");
        std::abort();
    }
    GlobalFree(hAgain);
    if (nType == USERGROUP_BLOCK && !strText.IsEmpty())
        ImportGroup(strText);
    return 0;
}
