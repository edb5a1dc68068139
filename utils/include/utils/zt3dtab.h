// ZT3DTab and ZT3DTabControl: a tabbed window whose tab labels shorten
// themselves with "..." when the tabs do not fit.
#pragma once

#include <utils/utils_export.h>

#include <toolkit/sec3dtabcontrol.h>
#include <toolkit/sec3dtabwnd.h>

class CDocTemplate;
class CDocument;
class CFrameWnd;
class CView;
struct CRuntimeClass;

class UTILS_EXPORT ZT3DTabControl : public SEC3DTabControl {
public:
    ZT3DTabControl();
    ~ZT3DTabControl() override;

    // Shortens the widest labels (keeping "..." while it helps) until the
    // tabs fit nAvailWidth; below bare ellipses only when nAvailWidth > nRefWidth.
    void SizeTabs(int nTabsWidth, int nRefWidth, int nAvailWidth) override;

protected:
    BOOL m_bMayCut = FALSE;
};

class UTILS_EXPORT ZT3DTab : public SEC3DTabWnd {
public:
    ZT3DTab();
    ~ZT3DTab() override;

    // A view of pClass made a hidden child of the tabs (id nId) in pFrame,
    // for pDoc of pTemplate, and added as the tab strLabel; null when no view
    // was made (one whose window failed deleted itself).
    CView* AddViewTab(CRuntimeClass* pClass, const CString& strLabel, UINT nId, CFrameWnd* pFrame, CDocument* pDoc,
                      CDocTemplate* pTemplate);

protected:
    // Creates a ZT3DTabControl with the stored tab-control style; FALSE when
    // its window could not be created.
    BOOL CreateTabCtrl(DWORD dwStyle, UINT nID) override;
};
