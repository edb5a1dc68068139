// The map model a native map keeps as its client data (and a ".ztm" map
// file): business object windows with their slots, mapping links, verb
// descriptions, imports, declarations and settings; its archive form, the
// check of the mapping actions and the upkeep of windows and links.
#pragma once

#include <mapwrightclassicmodel/mapwrightclassicmodel_export.h>

#include <mapwrightclassicmodel/cobjmapbodef.h>

#include <afx/cobarray.h>
#include <afx/cstring.h>
#include <afx/cstringarray.h>

#include <vector>

namespace srvlink {
class CRZServer;
}

namespace mapwrightclassic {

class CDataFlow;
class CVerbDesc;

// The stored part of a business object window (its class in the archive is
// "CWndBusObj"): its rectangle on the map canvas and its slot.
class MAPWRIGHTCLASSICMODEL_EXPORT CBusObjWindowData : public CObject {
    DECLARE_SERIAL(CBusObjWindowData)
public:
    CBusObjWindowData() = default;
    ~CBusObjWindowData() override;
    void Serialize(CArchive& ar) override;

    LONG m_left = 0;
    LONG m_top = 0;
    LONG m_right = 0;
    LONG m_bottom = 0;
    CObjMapBODef* m_pDef = nullptr; // owned
    int m_bMarked = 0;
};

// Results of the check of the mapping actions.
enum MappingCheck { CheckOk = 0, CheckOrderFailed = 1, CheckIndexGap = 2, CheckNameRepeated = 3 };
// What a load came to: ok, or the message id of why not (kIdsUnknownSchema,
// kIdsDamagedMap) with its text (a file's or archive's own text when the
// data ended early or could not be read).
struct MapLoadResult {
    bool ok = true;
    UINT nMessageId = 0;
    CString text;
};

// Results of adding a link.
enum LinkResult { LinkAdded = 0, LinkSameAttribute = 302, LinkExists = 303 };

class MAPWRIGHTCLASSICMODEL_EXPORT CNativeMapModel {
public:
    static constexpr WORD kSchemaWritten = 3;

    CNativeMapModel() = default;
    ~CNativeMapModel();
    CNativeMapModel(const CNativeMapModel&) = delete;
    CNativeMapModel& operator=(const CNativeMapModel&) = delete;

    // Everything back to a new, empty map (settings at their defaults).
    void Clear();

    // The client data: schema, name, version, 20 reserved numbers, imports,
    // declarations, the settings from schema 2, the windows, the links and
    // from schema 3 the verb descriptions. The map is written at schema 3;
    // the older schemas are written only for sample maps and tests.
    void Store(CArchive& ar, WORD nSchema = kSchemaWritten) const;
    // Reads into this model, which is cleared first; on any failure it is
    // left empty (a schema-1 map starts from the defaults, never from what
    // was there). Only the model's own classes are created; a window, link
    // or verb description place holding another class is a damaged map.
    // Links whose attributes are not there are dropped, each with a note.
    MapLoadResult Load(CArchive& ar, srvlink::CRZServer* pServer, CStringArray* pNotes = nullptr);

    std::vector<BYTE> ToBytes(WORD nSchema = kSchemaWritten) const;
    MapLoadResult FromBytes(const BYTE* pData, size_t nSize, srvlink::CRZServer* pServer,
                            CStringArray* pNotes = nullptr);

    // A window with a new slot of that kind (3: temporary) at (x, y), size
    // 200 by 200, numbered with the smallest free number of its kind.
    CBusObjWindowData* AddWindow(const CString& typeName, BYTE kind, int x, int y, srvlink::CRZServer* pServer);
    // A new variable name of the temporary slot: "nTempVar", then
    // "nTempVar1", "nTempVar2"... the first not taken in that slot.
    static CString NewTempVarName(const CObjMapBODef& tmp);

    LinkResult AddLink(CObjMapBODefAttr* pSource, CObjMapBODefAttr* pDest, CDataFlow** ppFlow = nullptr);
    // Deletes the link; an unknown one is ignored.
    void RemoveLink(CDataFlow* pFlow);

    // The check of the mapping actions: the execution order (when bCheck),
    // then the numbers of the source and of the destination windows (0 to
    // n-1 each), then the variable names (distinct). The message ids of
    // what failed, and 311 on success when bReport, go to pMessages.
    MappingCheck CheckMappingActions(bool bCheck, bool bReport, CObArray* pOrdered, std::vector<UINT>* pMessages,
                                     bool bTemporaryFirst = false);
    // The attributes with a mapping action of the non-source slots, each
    // after the ones that feed it; false at a circle.
    bool ExecutionOrder(std::vector<CObjMapBODefAttr*>& ordered, bool bTemporaryFirst) const;

    CString m_strName;
    CString m_strVersion = "2.0.0";
    CString m_strImports;
    CString m_strDeclarations;
    LONG m_nTraceLevel = 0;
    LONG m_nValidationLevel = 0;
    LONG m_bFailOnInvalid = 0;
    std::vector<CBusObjWindowData*> m_windows; // owned
    std::vector<CDataFlow*> m_links;           // owned
    std::vector<CVerbDesc*> m_verbs;           // owned
    CString m_strMessages;
};

} // namespace mapwrightclassic
