// CDocGridHost: the grids' host over an editor's document: the document's
// definition and opened definitions, its modified mark and title, the
// program's other editors (through the document library's host), the
// pending-change paths and the document's view notices.
#pragma once

#include <bowrightgrids/attrgridhost.h>
#include <bowrightgrids/bowrightgrids_export.h>

namespace bowright {

class CBowrightDoc;

class BOWRIGHTGRIDS_EXPORT CDocGridHost : public CAttrGridHost {
public:
    CDocGridHost() = default;
    void Attach(CBowrightDoc* pDoc, HWND hView)
    {
        m_pDoc = pDoc;
        m_hView = hView;
    }
    CBowrightDoc* GetDocument() const { return m_pDoc; }

    srvlink2::CRZBusObjDef* GetDefinition() override;
    CMapStringToOb& OpenedDefinitions() override;
    void SetModifiedFlag(BOOL bModified) override;
    void RefreshTitle() override;
    HWND GetViewWindow() override { return m_hView; }
    void OnDefinitionTakenOver(srvlink2::CRZBusObjDef* def) override;
    void OpenDefinition(srvlink2::CRZBusObjDef* def) override;
    void NotifyNameAdded(const CString& name) override;
    void RegisterPendingPath(srvlink2::CRZBusObjDef* key, srvlink2::CPointerArray& path) override;
    void ReroutePendingPaths(srvlink2::CRZBusObjDef* def, srvlink2::CPointerArray& path) override;
    void UpdatePendingPathsOnOpen(srvlink2::CRZBusObjDef* def) override;

private:
    CBowrightDoc* m_pDoc = nullptr;
    HWND m_hView = nullptr;
    CMapStringToOb m_empty;
};

} // namespace bowright
