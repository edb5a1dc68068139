#include <mapwrightclassicapp/cmapwrightclassicdoc.h>

#include <mapwrightclassicapp/cmainframe.h>

#include <mapwrightclassicmodel/cnativemapmodel.h>
#include <mapwrightclassicmodel/cobjmapbodef.h>
#include <mapwrightclassicmodel/modelstrings.h>

#include <srvlink/chbxdatamanager.h>
#include <srvlink/crzobj.h>
#include <srvlink/crzorrisantmap.h>

#include <afx/msgbox.h>

#include <cstdio>
#include <vector>

namespace mapwrightclassic {

IMPLEMENT_DYNCREATE(CMapwrightclassicDoc, CDocument)

CMapwrightclassicDoc::CMapwrightclassicDoc() : m_pMap(std::make_shared<CNativeMapDocument>()) {}
CMapwrightclassicDoc::~CMapwrightclassicDoc() = default;

void CMapwrightclassicDoc::Tell(const CString& text)
{
    if (m_output)
        m_output(text);
    AfxMessageBox(text, MB_OK | MB_ICONSTOP);
}

void CMapwrightclassicDoc::TakeServer(srvlink::CRZServer* pServer)
{
    // Only the objects of the map as it is now are touched: one removed
    // while logged off is never reached through the record.
    std::vector<srvlink::CRZObj*> objects;
    if (srvlink::CRZOrrisantMap* pNative = m_pMap->NativeMap())
        objects.push_back(pNative);
    for (CBusObjWindowData* pWindow : Model().m_windows) {
        if (pWindow->m_pDef == nullptr)
            continue;
        objects.push_back(pWindow->m_pDef);
        pWindow->m_pDef->VisitAttrs([&objects](CObjMapBODefAttr* pAttr) {
            if (pAttr->m_pChildDef != nullptr)
                objects.push_back(pAttr->m_pChildDef);
        });
    }
    for (srvlink::CRZObj* pObj : objects) {
        if (pServer == nullptr) {
            if (pObj->GetServer() != nullptr)
                m_readThroughServer.insert(pObj);
            pObj->SetServer(nullptr);
        } else if (m_readThroughServer.count(pObj) != 0) {
            pObj->SetServer(pServer);
        }
    }
    if (pServer != nullptr)
        m_readThroughServer.clear();
}

int CMapwrightclassicDoc::OpenMap(const CString& strNameOrPath, bool bFromFile, const ServerCallRunner& run)
{
    srvlink::CDataManager* pDm = srvlink::CDataManager::InitInstance();
    DocumentResult result;
    if (run) {
        // Read into a document of its own; the call owns it until it ends. A
        // map file's reading asks the server too (the definitions of its
        // business objects, the empty native map of its name).
        auto pFresh = std::make_shared<CNativeMapDocument>();
        auto pResult = std::make_shared<DocumentResult>();
        if (!run([pFresh, pResult, pDm, bFromFile, name = strNameOrPath] {
                *pResult = bFromFile ? pFresh->OpenFromFile(pDm, name) : pFresh->OpenFromServer(*pDm, name);
            }))
            return 0;                      // given up (told): the map as it was
        CMainFrame::CloseRowWindows(this); // they show rows of the map that goes
        m_pMap = pFresh;
        result = *pResult;
    } else {
        CMainFrame::CloseRowWindows(this);
        result = bFromFile ? m_pMap->OpenFromFile(pDm, strNameOrPath) : m_pMap->OpenFromServer(*pDm, strNameOrPath);
    }
    for (const CString& note : result.notes)
        Tell(note);
    if (!result.ok) {
        // Message 0: the server access library has told it already.
        if (result.nMessageId != 0 || !result.text.IsEmpty())
            Tell(result.text);
        SetTitle(m_pMap->Title());
        return 0;
    }
    if (result.nMessageId != 0)
        Tell(result.text); // a note of the opening (no message file)
    SetTitle(m_pMap->Title());
    UpdateAllViews(nullptr);
    return 1;
}

CString CMapwrightclassicDoc::ExportName(const CString& strMapName)
{
    CString name = strMapName;
    name.Replace("..", "");
    name.Replace("/", "");
    name.Replace("\\", "");
    if (name.IsEmpty())
        name = "map";
    return CNativeMapDocument::ExportFileName(name);
}

bool CMapwrightclassicDoc::CheckMappingActions()
{
    std::vector<UINT> messages;
    const bool ok = Model().CheckMappingActions(true, true, nullptr, &messages) == CheckOk;
    for (UINT id : messages) {
        if (id == kIdsCheckPassed) {
            if (m_output)
                m_output(MessageText(id));
        } else {
            Tell(MessageText(id));
        }
    }
    return ok;
}

bool CMapwrightclassicDoc::ConvertShownMap()
{
    if (!HoldsNativeMap())
        return false;
    ConversionInput in;
    in.title = m_pMap->Title();
    in.TakeNativeMap(*m_pMap->NativeMap());
    in.pModel = &Model();
    in.windowRect = m_windowRect;
    in.reportCheck = [this](const std::vector<UINT>& ids) {
        for (UINT id : ids)
            Tell(MessageText(id));
    };
    m_cnv.ConvertMap(in);
    // A failed check (its message told) leaves the diagram without its
    // nodes and links, which the map DTD requires.
    return m_cnv.DiagramComplete();
}

bool CMapwrightclassicDoc::ExportXML(const CString& strPath)
{
    if (!ConvertShownMap())
        return false; // nothing is written
    const CString path = strPath.IsEmpty() ? ExportName(m_pMap->Title()) : strPath;
    // SaveToFile writes beside the file and replaces it only when whole.
    if (!m_cnv.SaveToFile(path, true))
        return false; // the writer has told why
    // Read back and validated without building its document again.
    bool bParsed = false, bValid = false;
    if (!utilsprior::ZTDOMDocBase::CheckFileWithSilentValidation(path, bParsed, bValid)) {
        CString text;
        text.Format("The XML map document written to \"%s\" does not read back valid.", path.GetString());
        Tell(text);
        return false;
    }
    if (m_output) {
        CString text;
        text.Format("The map was written to \"%s\".", path.GetString());
        m_output(text);
    }
    return true;
}

bool CMapwrightclassicDoc::XmlDocumentText(CString& text)
{
    text.Empty();
    return ConvertShownMap() && m_cnv.PrintDocumentToString(text, true);
}

} // namespace mapwrightclassic
