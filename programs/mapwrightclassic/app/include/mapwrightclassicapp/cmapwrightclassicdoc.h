// CMapwrightclassicDoc: the one document, holding the native map with its
// map model (CNativeMapDocument) and the converter to the XML map document.
// Opening tells its one failure in a box and its notes (links dropped while
// reading) each in its own; the export writes the document whole (an old
// file is replaced only by a complete new one) and reads it back validating.
#pragma once

#include <mapwrightclassicapp/mapwrightclassicapp_export.h>

#include <mapwrightclassicconvert/ccnvmapdom.h>
#include <mapwrightclassicmodel/cnativemapdocument.h>
#include <mapwrightclassicmodel/ctranslationrequest.h>

#include <afx/cdocument.h>

#include <functional>
#include <memory>
#include <set>

namespace srvlink {
class CRZObj;
class CRZServer;
} // namespace srvlink

namespace mapwrightclassic {

class MAPWRIGHTCLASSICAPP_EXPORT CMapwrightclassicDoc : public CDocument {
    DECLARE_DYNCREATE(CMapwrightclassicDoc)
public:
    CMapwrightclassicDoc();
    ~CMapwrightclassicDoc() override;

    BOOL SaveModified() override { return TRUE; }

    // The map of that name on the server, or the map file at that path; 1
    // when it is open, 0 (after its message) when not. With a runner the
    // map (of the server or of a file) is read aside into a document of
    // its own, which takes
    // the place of this one's when the reading ended; a reading given up
    // (too long, cancelled) leaves the map as it was.
    int OpenMap(const CString& strNameOrPath, bool bFromFile, const ServerCallRunner& run = {});
    // The XML map document written to strPath (empty: ExportName() in the
    // current folder) and read back validating; false after the message of
    // what failed, a failed check of the mapping actions among them.
    bool ExportXML(const CString& strPath);
    // The map as the XML map document with its document type, as the
    // export writes it (not read back); false after the message of a failed
    // check, or when no native map is open.
    bool XmlDocumentText(CString& text);
    // "<map>.xml" of the map's name with path separators and ".." taken out.
    static CString ExportName(const CString& strMapName);
    // The check of the mapping actions with its messages, 311 on success.
    bool CheckMappingActions();
    // The server the map's definitions read from: null before a log-off
    // frees the server they were read through (or a log-on that may free
    // it), the new server after a log-on. Only what had a server when it
    // was let go is bound again; a definition made without one stays so.
    void TakeServer(srvlink::CRZServer* pServer);

    CNativeMapDocument& Map() { return *m_pMap; }
    CNativeMapModel& Model() { return m_pMap->Model(); }
    bool HoldsNativeMap() const { return m_pMap->NativeMap() != nullptr; }
    // The rectangle of business object window i in the canvas, from the
    // view that shows them; the model's stored one when no view tells.
    std::function<CRect(size_t)> m_windowRect;
    // Every message of the document is told through here as well (the
    // output pane); a box shows it unless m_bQuiet.
    std::function<void(const CString&)> m_output;

private:
    // The shown native map converted into the converter's document; false
    // without a native map or when the check failed (told).
    bool ConvertShownMap();
    void Tell(const CString& text);

    // Shared with a reading given up that still runs.
    std::shared_ptr<CNativeMapDocument> m_pMap;
    CCnvMapDOM m_cnv;
    // What let go of its server (TakeServer(nullptr)), until the next one.
    std::set<const srvlink::CRZObj*> m_readThroughServer;
};

} // namespace mapwrightclassic
