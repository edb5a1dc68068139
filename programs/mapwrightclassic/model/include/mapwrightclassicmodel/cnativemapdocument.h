// The document side of one native map: the server's map object and the map
// model read from its client data (or from a ".ztm" map file), with its
// message text; opening, starting anew and deleting on the server. It shows
// nothing: each operation answers what happened, and its caller shows the
// one message of a failure.
#pragma once

#include <mapwrightclassicmodel/mapwrightclassicmodel_export.h>

#include <mapwrightclassicmodel/cnativemapmodel.h>

#include <memory>
#include <vector>

namespace srvlink {
class CDataManager;
class CRZOrrisantMap;
} // namespace srvlink

namespace mapwrightclassic {

struct DocumentResult {
    bool ok = true;
    UINT nMessageId = 0;        // the message of a failure, or of a note on success
    CString text;               // its text, formatted
    std::vector<CString> notes; // links and inputs dropped while reading
};

class MAPWRIGHTCLASSICMODEL_EXPORT CNativeMapDocument {
public:
    // The version under which this editor opens and creates native maps,
    // and the one a map file's fresh server definition is created with.
    static constexpr const char* kMapVersion = "2.0.0";
    static constexpr const char* kFileMapVersion = "1.9.9";

    CNativeMapDocument();
    ~CNativeMapDocument();
    CNativeMapDocument(const CNativeMapDocument&) = delete;
    CNativeMapDocument& operator=(const CNativeMapDocument&) = delete;

    // The native map of that name: loaded, checked to be of this editor,
    // its client data read into the model and its message file into the
    // messages (a message file that cannot be read is a note: 33702). A
    // name the server does not have is 319, asked of nothing further.
    DocumentResult OpenFromServer(srvlink::CDataManager& dm, const CString& name);
    // A map file: its bytes become the model; the server is asked for a
    // fresh, empty native map of the stored name with version 1.9.9.
    DocumentResult OpenFromFile(srvlink::CDataManager* pDm, const CString& path);
    // Empties the document; with a data manager a new empty native map of
    // the name (string 313 when none) is made on the server.
    void NewMap(srvlink::CDataManager* pDm, const CString& name = CString());
    // Deletes the map on the server under its own version; only when the
    // server took it, the map's name is written as "MapName" of the shared
    // key Common\Windows and the document starts anew.
    DocumentResult DeleteFromServer(srvlink::CDataManager& dm);

    // The name the XML export offers: the map's name with ".xml" (a ".ztm"
    // name would be taken for a map file, which the export is not).
    static CString ExportFileName(const CString& mapName) { return mapName + ".xml"; }

    CNativeMapModel& Model() { return m_model; }
    srvlink::CRZOrrisantMap* NativeMap() const { return m_pNativeMap.get(); }
    const CString& Title() const { return m_model.m_strName; }

    // Where the shared value of the last deleted map is written (under
    // HKEY_CURRENT_USER).
    static constexpr const char* kCommonWindowsKey = "Software\\Orrisant\\Common\\Windows";

private:
    CNativeMapModel m_model;
    std::unique_ptr<srvlink::CRZOrrisantMap> m_pNativeMap;
};

} // namespace mapwrightclassic
