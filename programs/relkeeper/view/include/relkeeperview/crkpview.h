// CRKPView: Relkeeper's view, the multi-column tree of one relationship's
// instances. Under each instance "[id]" ("???" before the server made it)
// lie the relationship's roles in the definition's map order, under each
// role the instance's participants of that role "[0]", "[1]"... and under a
// participant of a business object role its key attributes, then its
// auxiliary ones. Columns: name, type (the role's business object or
// "Data", the attribute's type), value, date. An instance's roles and
// participants are loaded when it is first expanded.
//
// Edits stay in memory as change states (CRKPEdits) until saved: a value
// cell is edited in place (an attribute that is no key, or any of a new
// participant; a new plain participant's data), new instances and
// participants are added, participants deleted (the following ones
// renumbered) or deactivated. The view never deletes the server object it
// is given: the data manager that made it does.
#pragma once

#include <relkeeperview/relkeeperview_export.h>

#include <relkeepercore/cretrievequery.h>
#include <relkeepercore/crkputils.h>
#include <relkeeperview/crkpprogress.h>

#include <utils/zttreeview.h>

#include <afx/carray.h>
#include <afx/cmapstringtoptr.h>
#include <afx/cstringarray.h>

#include <functional>
#include <memory>
#include <vector>

class CCmdUI;
class CImageList;

class BusinessObject;

namespace srvlink {
struct DateDef;
class CRZParticipant;
class CRZRelationDef;
class CRZRelInst;
class CRZRelService;
class CRZRole;
class CRZRoleBOAttr;
class CRZServer;
} // namespace srvlink

namespace relkeeper {

class CRKPEdits;
struct CRkpPageSetup;
struct CRkpPrintInfo;
struct SaveJob;

// The record every tree item carries as its data.
struct CRelInstItem {
    enum Kind { ITEM_INSTANCE = 0, ITEM_ROLE = 1, ITEM_PARTICIPANT = 2, ITEM_ATTRIBUTE = 3 };
    int kind = ITEM_INSTANCE;
    void* object = nullptr; // instance: the instance; role: the instance; participant and attribute: the participant
    void* detail = nullptr; // instance: itself once loaded; role, participant: the role; attribute: the attribute
};

class RELKEEPERVIEW_EXPORT CRKPView : public ZTTreeView {
    DECLARE_DYNCREATE(CRKPView)
public:
    // Column headings and texts of the view (string ids of RelkeeperRes).
    static constexpr UINT kTextColName = 61207;
    static constexpr UINT kTextColType = 61208;
    static constexpr UINT kTextColValue = 61209;
    static constexpr UINT kTextColDate = 61210;
    static constexpr UINT kTextData = 61224;
    static constexpr UINT kTextIdName = 61233;
    static constexpr UINT kTextIdType = 61234;
    static constexpr UINT kTextNoInstance = 61242;
    static constexpr UINT kTextShowing = 61232;
    static constexpr UINT kTextSaving = 61250;
    static constexpr UINT kTextUnreachable = 61243;
    static constexpr UINT kTextRetrieving = 61244;
    // Printing: the page-setup command and the texts of the printout and
    // of the fitting's questions.
    static constexpr UINT kCmdPageSetup = 57605;
    // The context menus of instance, role and participant items, and the
    // commands the view answers itself.
    static constexpr UINT kMenuInstance = 20004;
    static constexpr UINT kMenuRole = 130;
    static constexpr UINT kMenuParticipant = 20001;
    static constexpr UINT kCmdNewParticipant = 40033;
    static constexpr UINT kCmdDeleteParticipants = 40017;
    static constexpr UINT kCmdDeactivateParticipants = 40008;
    static constexpr UINT kCmdExpand = 32790;
    static constexpr UINT kCmdCollapse = 32791;
    // The commands the frame carries out whose state the view decides (its
    // selection and what it holds): the menus, the tool bar and the keys.
    static constexpr UINT kCmdLogOn = 32771;
    // The log-on offered only while no server is held.
    static constexpr UINT kCmdConnect = 32794;
    static constexpr UINT kCmdOpenRelationship = 32793;
    static constexpr UINT kCmdRetrieve = 32782;
    static constexpr UINT kCmdSaveParticipants = 32775;
    static constexpr UINT kCmdSaveRole = 40009;
    static constexpr UINT kCmdSaveInstances = 40011;
    static constexpr UINT kCmdDeleteInstances = 40020;
    static constexpr UINT kCmdClearValues = 40018;
    static constexpr UINT kCmdRefresh = 40000;
    static constexpr UINT kCmdDisconnect = 32795;
    static constexpr UINT kCmdSaveAll = 32774;
    static constexpr UINT kCmdNewInstance = 40012;
    static constexpr UINT kCmdEditBusinessObject = 40023;
    static constexpr UINT kCmdCopy = 40029;
    static constexpr UINT kCmdPaste = 40028;
    static constexpr UINT kCmdRollback = 40003;
    static constexpr UINT kCmdActivity = 40002;
    static constexpr UINT kCmdDeactivated = 32776;
    static constexpr UINT kCmdFindByValue = 32772;
    static constexpr UINT kCmdFindByBusinessObject = 40022;
    static constexpr UINT kCmdFindById = 32781;
    static constexpr UINT kBitmapImages = 2000; // six images 16 x 15, white transparent
    static constexpr UINT kTextExpand = 61240;
    static constexpr UINT kTextCollapse = 61241;
    static constexpr UINT kTextSettingsKey = 61205;
    static constexpr UINT kTextTimeFormat = 61204;
    static constexpr UINT kTextPrintTitle = 61251;
    static constexpr UINT kTextPrintPage = 61252;
    static constexpr UINT kTextPrintHeader = 61253;
    static constexpr UINT kTextAskFit = 61254;
    static constexpr UINT kTextDontAsk = 61255;
    static constexpr UINT kTextAskFitCaption = 61256;
    static constexpr UINT kTextAskFont = 61257;
    static constexpr UINT kTextAskFontCaption = 61258;
    static constexpr UINT kTextAskReduced = 61259;
    static constexpr UINT kTextDontAskReduced = 61260;
    static constexpr UINT kTextAskReducedCaption = 61261;
    static constexpr UINT kTextAskApply = 61262;
    static constexpr UINT kTextAskApplyCaption = 61263;

    CRKPView();
    ~CRKPView() override;

    // Takes the server and the definition (neither owned), gets the
    // relationship's service and runs the last query (all instances the
    // first time). FALSE when the definitions of the roles' business objects
    // cannot be had.
    BOOL OpenRelationship(srvlink::CRZServer* pServer, srvlink::CRZRelationDef* pDef, BOOL bRepeat);
    // The four columns with their widths, multiple selection, and the
    // items' images (bitmap 2000 of the resources, when it is there).
    void SetupColumns();
    // Runs the query: the tree emptied, then filled with what the server
    // found. FALSE when the query could not be run or the retrieval failed
    // (told in one box) or was given up.
    BOOL RunQuery(const CRetrieveQuery& query);
    // The retrieval of the prepared request, added to the service's
    // instances: the call runs off the window thread, which serves its
    // events (after a moment under the busy window, whose Cancel gives the
    // call up); a failure is told in one box. Refused while a retrieval or a
    // save runs.
    BOOL RetrieveInstances();
    bool IsRetrieving() const { return m_bRetrieving; }
    // A save or a retrieval runs: the view changes nothing meanwhile.
    bool IsBusy() const { return IsSaving() || m_bRetrieving; }
    void FillInstanceItems();
    // Empties the tree and the service's instances; FALSE without a service.
    BOOL ClearInstances();
    void LoadInstanceChildren(HTREEITEM hInstance);

    // The commands (the menus' handlers call these).
    HTREEITEM NewInstance();
    // A new participant under a role item; null for another item.
    HTREEITEM NewParticipant(HTREEITEM hRole);
    void DeleteParticipant(HTREEITEM hParticipant);
    BOOL DeactivateParticipant(HTREEITEM hParticipant);
    // Saves every pending change and builds the tree again; FALSE when a
    // call failed (told in one box, and still pending). The calls run off the
    // window thread while the window serves its events under the busy
    // window; a save the person gives up goes on in the background, and
    // until it ends the view changes nothing (the tree is built again then).
    BOOL SaveAll();
    // The instances of the selected instance items, the participants of the
    // selected participant items (the first failure ends it), the
    // participants of each selected role item's role in its instance: saved
    // as SaveAll saves (off the window thread, one box for the failures,
    // what failed still pending), the ids and dates of the tree's items shown
    // again in place. FALSE when a call failed or nothing was selected.
    BOOL SaveSelectedInstances();
    BOOL SaveSelectedParticipants();
    BOOL SaveSelectedRoles();
    // The selected instance items leave the tree: a new instance is dropped
    // at once, a stored one is deleted with its participants at the next
    // save. FALSE when no instance item was selected.
    BOOL DeleteSelectedInstances();
    // Empties the values of the attributes that are no keys of each selected
    // participant of a business object; each emptied one becomes modified
    // (unless new). FALSE when nothing was emptied.
    BOOL ClearSelectedValues();
    // The relationship's items and service go, the server stays (a
    // relationship the server no longer knows).
    void CloseRelationship();
    // Shows the definition (the one the server holds now, looked up anew by
    // the caller; null: it has none) with the last query run again: the
    // tree and the service's instances emptied first, the service asked for
    // anew. FALSE when nothing could be shown.
    BOOL Refresh(srvlink::CRZRelationDef* pDef);
    BOOL IsModified() const;
    // Reverses the participant activity of the role back to date on the
    // server, off the window thread under the busy window (a failure told in
    // one box), then runs the last query again and builds the tree anew;
    // FALSE when the call failed or could not be made.
    BOOL Rollback(const CString& strRole, const srvlink::DateDef& date);
    // Selects the instance "[strId]" of the tree (the text as typed); FALSE,
    // told in a box, when the tree shows none.
    BOOL SelectInstanceById(const CString& strId);
    // The participant of the first selected participant item, or null.
    srvlink::CRZParticipant* FirstSelectedParticipant() const;
    // The business object edited for the first selected participant is
    // copied into its own; every selected participant item's values are
    // shown again and its participant becomes modified (unless new).
    void TakeEditedBusinessObject(const BusinessObject& edited);
    srvlink::CRZServer* GetServer() const { return m_pServer; }
    // Where retrievals and saves show their progress (not owned; none: not shown).
    void SetProgress(CRKPProgress* pProgress) { m_pProgress = pProgress; }

    // Copy: a copy of the participant of the selected participant item is
    // kept by the view and named on the clipboard by a "CF_RZOBJ" record of
    // kind 5 (other formats there stay). FALSE for no such item, or one of a
    // server-managed identity role.
    BOOL CopyParticipant(HTREEITEM hItem);
    // The participant a "CF_RZOBJ" record on the clipboard names, taken only
    // when the record names the view's own copy, compared by identity: a
    // record of another process, of an earlier copy or of another kind
    // gives null.
    srvlink::CRZParticipant* ClipboardParticipant() const;
    // Paste onto a role item (a new participant with the copy's values) or
    // a participant item (its values, a stored one keeping its keys; data
    // of another type refused, a stored plain participant's data too);
    // FALSE, told in a box, when refused or there is nothing to paste.
    BOOL PasteParticipant(HTREEITEM hItem);
    // After a log-on again on the same server object: the relationship
    // service takes the new session's references, its instances and their
    // pending edits stay. FALSE when the service could not be had.
    BOOL Reconnect(srvlink::CRZServer* pServer);
    // The server object went (a failed log-on takes it along, and its
    // relationship service with it): the view lets go of both and empties.
    void ForgetServer();
    // Printing. The page-setup record the tree prints with (kept in the
    // registry with the column widths, SerializeSettings), the page-setup
    // command's dialog, and the state of the last printout.
    CRkpPageSetup& GetPageSetup();
    const CRkpPrintInfo& GetPrintInfo() const { return *m_pPrintInfo; }
    // Loads (FALSE) or saves (TRUE) the page-setup record and the column widths.
    BOOL SerializeSettings(BOOL bSave);
    // The rows printed: every row reachable through expanded items, in order.
    std::vector<HTREEITEM> GetPrintableItems() const;
    virtual int GetPrintableRows() const;
    afx_msg void OnFilePageSetup();
    afx_msg void OnPrintPreview();

    // Whether the command may run now, by the selected items and what the
    // view holds: a relationship retrieved, a server, a copy to paste, no
    // call running. Commands it does not decide on are TRUE.
    BOOL IsCommandEnabled(UINT nID) const;

    // A save given up by the person still runs.
    bool IsSaving() const { return m_pSaveJob != nullptr; }

    srvlink::CRZRelService* GetRelService() const { return m_pRelService; }
    srvlink::CRZRelationDef* GetRelDef() const { return m_pRelDef; }
    CRelInstItem* RecordOf(HTREEITEM hItem) const;
    const CRetrieveQuery& GetLastQuery() const { return m_lastQuery; }
    int IsRetrieved() const { return m_bRetrieved; }

protected:
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    afx_msg void OnDestroy();
    // The menu of the selected items' kind (none for mixed kinds or
    // attributes), with Expand and Collapse where they apply; its commands
    // go to the frame, which hands the view's to the view.
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnNewParticipants();
    afx_msg void OnSaveInstances();
    afx_msg void OnSaveParticipants();
    afx_msg void OnSaveRole();
    afx_msg void OnDeleteInstances();
    afx_msg void OnClearValues();
    afx_msg void OnDeleteParticipants();
    afx_msg void OnDeactivateParticipants();
    afx_msg void OnExpand();
    afx_msg void OnCollapse();
    afx_msg void OnUpdateCommand(CCmdUI* pCmdUI);
    afx_msg void OnGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnBeginCellEdit(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnEndCellEdit(NMHDR* pNMHDR, LRESULT* pResult);
    DWORD GetTreeStyle() const override;
    DECLARE_MESSAGE_MAP()

private:
    CRelInstItem* NewRecord(int kind, void* object, void* detail);
    std::vector<HTREEITEM> SelectedItems() const;
    HTREEITEM InsertItemWith(const CString& strText, HTREEITEM hParent, int nImage, CRelInstItem* pRecord);
    void InsertRoleItems(srvlink::CRZRelInst* pInstance, HTREEITEM hInstance, CMapStringToPtr& roleItems);
    void InsertParticipantItem(srvlink::CRZParticipant* pParticipant, HTREEITEM hRole);
    void InsertAttributeItems(srvlink::CRZParticipant* pParticipant, HTREEITEM hParticipant);
    void ShowInstance(srvlink::CRZRelInst* pInstance);
    void RenumberFollowingItems(HTREEITEM hParticipant);
    BOOL LoadBOSpecs(const CStringArray& names);
    static CString InstanceText(int nId);
    BOOL FinishSave(SaveJob& job);
    // Runs the save's calls off the window thread as SaveAll does; a partial
    // save shows the saved ids and dates in place of building the tree anew.
    BOOL RunSave(std::function<bool(CRKPEdits&)> work, bool bRebuild);
    void ShowSavedTexts();
    // The printout: measuring the rows, fitting the columns (1 print, 0
    // cancel), one page, and the fitted widths given to the tree.
    void MeasureColumns(CDC* pDC, const std::vector<HTREEITEM>& rows);
    int FitColumnsToPage(CDC* pDC, const std::vector<HTREEITEM>& rows);
    void SelectPrintFont(CDC* pDC, int nHeight);
    void PrintPage(CDC* pDC, int nPage);
    void ApplyPrintWidths();
    int DepthOf(HTREEITEM hItem) const;
    int ItemImage(HTREEITEM hItem) const;

    srvlink::CRZServer* m_pServer = nullptr;
    srvlink::CRZRelationDef* m_pRelDef = nullptr;
    srvlink::CRZRelService* m_pRelService = nullptr;
    std::unique_ptr<CRKPEdits> m_pEdits;
    int m_bRetrieved = 0;
    CRKPUtils m_utils;
    CArray<CRelInstItem*, CRelInstItem*> m_arrItems;
    int m_nColumnWidth[4] = {140, 140, 140, 140};
    CRetrieveQuery m_lastQuery;
    std::shared_ptr<SaveJob> m_pSaveJob;                         // a given-up save still running
    std::unique_ptr<srvlink::CRZParticipant> m_pClipParticipant; // the copy the clipboard names
    CRKPProgress* m_pProgress = nullptr;
    bool m_bRetrieving = false;
    int m_nCallsWaiting = 0; // a save, roll-back or reconnection the window waits for
    std::unique_ptr<CRkpPrintInfo> m_pPrintInfo;
    std::unique_ptr<CImageList> m_pImageList;
    std::vector<HTREEITEM> m_printRows; // the rows of the printout being made
};

} // namespace relkeeper
