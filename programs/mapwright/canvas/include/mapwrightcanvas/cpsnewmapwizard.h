// CPSNewMapWizard: the four pages that collect what a new map needs: the
// project (made the current project at once), the source and destination
// business objects, the map's name and its direction. It creates nothing:
// after Finish the map document reads the pages' results.
#pragma once

#include <mapwrightcanvas/mapwrightcanvas_export.h>

#include <utils/emapdirection.h>

#include <afx/clistctrl.h>
#include <afx/cpropertysheet.h>
#include <afx/cstringarray.h>

namespace mapwright {

class CPSNewMapWizard;

class MAPWRIGHTCANVAS_EXPORT CPPNewMapProj : public CPropertyPage {
public:
    CPPNewMapProj();
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;

    CString m_strProject;
    CListCtrl m_list;

protected:
    afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    CPSNewMapWizard* Wizard() const;
};

class MAPWRIGHTCANVAS_EXPORT CPPNewMapBo : public CPropertyPage {
public:
    explicit CPPNewMapBo(bool bSource);
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;

    // Fills the list with the current project's business objects (none
    // without a server connection).
    void Fill();
    bool IsChecked(int nRow) const;
    void ToggleCheck(int nRow);
    // Rows after (downwards) or before nFrom whose name starts with
    // m_strFind in any case; the row found (highlighted) or -1.
    int Search(int nFrom, bool bDown);

    CStringArray m_boNames;
    CListCtrl m_list;
    bool m_bSource;
    CString m_strFind;
    int m_nSearchPos = -1;
    int m_nHighlight = -1;
    CString m_strFilledProject;

protected:
    afx_msg void OnClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnFindChanged();
    afx_msg void OnSearchDown();
    afx_msg void OnSearchUp();
    DECLARE_MESSAGE_MAP()

private:
    void ClearHighlight();
    void Highlight(int nRow);
    CPSNewMapWizard* Wizard() const;
};

class MAPWRIGHTCANVAS_EXPORT CPPNewMapName : public CPropertyPage {
public:
    CPPNewMapName();
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnWizardFinish() override;

    EMapDirection m_direction = EMapDirection::APP_TO_GEN;
    CString m_strMapName;

private:
    CPSNewMapWizard* Wizard() const;
};

class MAPWRIGHTCANVAS_EXPORT CPSNewMapWizard : public CPropertySheet {
public:
    explicit CPSNewMapWizard(CWnd* pParent);

    // What the pages ask of the server; the tests answer without one.
    virtual bool QueryProjects(CStringArray& names);
    virtual bool SetProject(const CString& strProject);
    virtual CString GetProject();
    virtual bool IsServerReachable();
    virtual bool QueryBusObjNames(CStringArray& names);
    virtual bool MapExists(const CString& strName);

    CPPNewMapProj m_projectPage;
    CPPNewMapBo m_sourcePage;
    CPPNewMapBo m_destPage;
    CPPNewMapName m_namePage;
};

} // namespace mapwright
