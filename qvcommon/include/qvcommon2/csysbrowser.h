// The system browser: a tree of projects, each with its objects (entities),
// whose context menus open, save, export, delete, create and import objects,
// alone or for many selected items at once. The library gives the framework;
// a program derives its own browser, project and entity classes and fills in
// the hooks, which do nothing (or fail) here.
#pragma once

#include <qvcommon2/qvcommon2_export.h>

#include <afx/carray.h>
#include <afx/ccmdtarget.h>
#include <afx/cimagelist.h>
#include <afx/cmenu.h>
#include <afx/cstring.h>
#include <afx/cstringarray.h>
#include <utils/zttreectrl.h>

class CCmdUI;
class CSysBrowser;
class CSysEntity;
class CSysProject;

// The browser's commands (menu 2009 of the library's resources).
enum : UINT {
    kSysCmdRefreshAllProjects = 42775, // the browser's menu: Refresh of every project
    kSysCmdSaveAllProjects = 42776,    // the browser's menu: Save all of every project
    kSysCmdNewEntity = 42777,
    kSysCmdSaveAll = 42778,
    kSysCmdRefresh = 42779,
    kSysCmdOpen = 42780,
    kSysCmdSave = 42781,
    kSysCmdExport = 42782,
    kSysCmdImport = 42789,
    kSysCmdDelete = 43784,
    kSysCmdSaveAs = 43785,
    kSysCmdExportAll = 43786,
    kSysCmdDeleteAll = 43787,
};

// Arrays of pointers; a copy shares the objects.
class QVCOMMON2_EXPORT CSysEntityArray : public CArray<CSysEntity*, CSysEntity*> {
public:
    CSysEntityArray() = default;
    CSysEntityArray(const CSysEntityArray& other) : CArray() { Copy(other); }
    CSysEntityArray& operator=(const CSysEntityArray& other)
    {
        if (this != &other)
            Copy(other);
        return *this;
    }
};

class QVCOMMON2_EXPORT CSysProjectArray : public CArray<CSysProject*, CSysProject*> {
public:
    CSysProjectArray() = default;
    CSysProjectArray(const CSysProjectArray& other) : CArray() { Copy(other); }
    CSysProjectArray& operator=(const CSysProjectArray& other)
    {
        if (this != &other)
            Copy(other);
        return *this;
    }
};

// An object in the tree: a command target whose commands are virtual hooks.
// Option bits (m_dwOptions) enable its menu's items: 1 Open, 2 Save, 4 Save as,
// 8 Export, 16 Delete. A hook must not delete its own object; a command that
// takes the entity out of its project (RemoveEntity) leaves it to the browser,
// which deletes it when the command has returned.
class QVCOMMON2_EXPORT CSysEntity : public CCmdTarget {
    DECLARE_DYNAMIC(CSysEntity)
public:
    CSysEntity();
    // Copies the options, browser and item.
    CSysEntity(const CSysEntity& other);
    CSysEntity& operator=(const CSysEntity&) = delete;
    // A new last child item of the project's item, text name, image 0, whose data is this entity.
    CSysEntity(CSysProject* pProject, const CString& name);
    ~CSysEntity() override;

    BOOL Attach(CSysBrowser* pBrowser, HTREEITEM hItem);
    // The text of its tree item.
    CString GetName() const;

    // The option bits of a menu for several selected entities of this class.
    virtual DWORD GetGroupContextMenu();
    // Submenu 2 of pMenu with the items the option bits enable (the group bits when bGroup).
    virtual CMenu* GetContextMenu(CMenu* pMenu, bool bGroup);
    virtual void OnUpdateSave(CCmdUI* pCmdUI);
    virtual void Open();
    virtual bool Save();
    virtual void SaveAs();
    virtual bool Export();
    virtual bool Delete();

    CSysBrowser* m_pBrowser = nullptr;
    HTREEITEM m_hItem = nullptr;
    DWORD m_dwOptions = 0;
    // A value passed from entity to entity while one command runs over a selection.
    int m_nBatch = 0;
    CSysProject* m_pProject = nullptr;

protected:
    // Submenu nPos with all items enabled, then those whose option bit (nBits
    // pairs of id and bit) is off greyed.
    static CMenu* PrepareMenu(CMenu* pMenu, int nPos, DWORD dwOptions, const UINT (*pItems)[2], int nItems);

    afx_msg void OnOpen();
    afx_msg void OnSave();
    afx_msg void OnSaveAs();
    afx_msg void OnExport();
    afx_msg void OnDelete();
    DECLARE_MESSAGE_MAP()
};

// A project node holding entities in insertion order. Option bits: 1 New,
// 2 Save all, 4 Export all, 8 Delete all, 32 Refresh. It owns its entities.
class QVCOMMON2_EXPORT CSysProject : public CSysEntity {
    DECLARE_DYNAMIC(CSysProject)
public:
    // A new last root item, text name, image 1, whose data is this project.
    CSysProject(CSysBrowser* pBrowser, const CString& name);
    ~CSysProject() override;

    // The entity of that name (compared exactly), else a new one appended.
    CSysEntity* AddEntity(const CString& name);
    // False when an entity of that name exists; else appends it and makes this its project.
    bool AddEntity(CSysEntity* pEntity);
    // Deletes the entity's tree item and hands the entity to the caller; null when absent.
    CSysEntity* RemoveEntity(const CString& name);
    CSysEntity* GetEntity(const CString& name) const;
    // True when the entity is one of this project's.
    bool HasEntity(const CSysEntity* pEntity) const;

    DWORD GetGroupContextMenu() override;
    // Submenu 1 of pMenu; New also needs at most one item selected in the tree.
    CMenu* GetContextMenu(CMenu* pMenu, bool bGroup) override;
    virtual void Import();
    virtual void NewEntity();
    // Save of each entity in order; false at the first that fails.
    virtual bool SaveAll();
    // Export of each entity in order; false at the first that fails.
    virtual bool ExportAll();
    // Delete of each entity, first to last, passing m_nBatch along; each one
    // deleted is taken out of the project and its object deleted. False at the
    // first that fails; true when none remain.
    virtual bool DeleteAll();
    virtual void Refresh();

    CSysEntityArray m_aEntities;

protected:
    afx_msg void OnImport();
    afx_msg void OnNewEntity();
    afx_msg void OnSaveAll();
    afx_msg void OnExportAll();
    afx_msg void OnDeleteAll();
    afx_msg void OnRefresh();
    DECLARE_MESSAGE_MAP()
};

// The tree of projects. It owns its projects (and the recycle bin). Selecting
// several items is allowed; a command chosen from an item's context menu goes
// to every selected entity in the order they were selected.
class QVCOMMON2_EXPORT CSysBrowser : public ZTTreeCtrl {
    DECLARE_DYNAMIC(CSysBrowser)
public:
    // Loads menu 2009 from the library's resources.
    CSysBrowser();
    ~CSysBrowser() override;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // A left double click (posted to the tree) opens the entity under it.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The tree (with multi-selection) and its images (bitmap 2010).
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, void* pContext = nullptr);

    virtual void CreateLocalProject();
    virtual void OnBatchComplete(UINT nID, UINT nCode);
    virtual void RefreshAll();
    virtual void SaveAll();
    // Collects the selected items' objects, in selection order, for the next command.
    virtual void CollectContextEntities();

    // The project of that name (compared exactly), else a new one appended.
    CSysProject* AddProject(const CString& name);
    // Appends the project and makes this its browser unless one of its name exists.
    void AddProject(CSysProject* pProject);
    CSysProjectArray AddProjects(const CStringArray& names);
    // The recycle bin for its name (string 43863), else the project of that name or null.
    CSysProject* GetProject(const CString& name);
    // Submenu 0: Refresh all greyed unless m_dwRootOptions bit 1, Save all unless bit 2.
    CMenu* GetContextMenu();
    // Shows the context menu for a point on the screen (the program calls it
    // from its context-menu handler); a chosen command is posted to the tree.
    void OnContextMenu(CWnd* pWnd, CPoint point);
    // False when the selected items are not all of one class; else collects
    // them and gives their count and whether the first is an entity, not a project.
    bool GetSelectionInfo(UINT& nCount, UINT& bAreEntities);
    CSysEntity* GetFirstSelectedEntity() const;
    static void EnableItems(CMenu* pMenu);
    void CreateRecycleBinProject();
    // Sends Open to the entity (not a project) under a point of the tree's client area.
    bool OnDoubleClick(CPoint point);

    CSysEntityArray m_aEntities;
    CMenu m_menu;
    CImageList m_imageList;
    CSysProjectArray m_aProjects;
    CSysProject* m_pRecycleBin = nullptr;
    // Bit 1 enables Refresh all, bit 2 Save all.
    DWORD m_dwRootOptions = 0;

protected:
    afx_msg void OnDoubleClickNotify(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    // True when the entity is still one of this browser's projects (or theirs).
    bool IsHeld(const CSysEntity* pEntity) const;
    bool ItemExists(HTREEITEM hItem) const;
    CSysEntity* EntityOf(HTREEITEM hItem) const;
    CString m_recycleBinName;
};
