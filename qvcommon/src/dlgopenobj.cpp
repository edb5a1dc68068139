// The open and save-as object dialogs.
#include <qvcommon2/dlgopenobj.h>

#include "qvcommon2res.h"
#include "qvwidgets_p.h"

#include <qvcommon2/cprojdlgutils.h>
#include <qvcommon2/qvcommon2.h>

#include <afx/cdataexchange.h>
#include <afx/msgbox.h>
#include <utils/utilfunc.h>

namespace {

// SetHelp ids that OnInitDialog puts into m_nIDHelp after the base call, one for each dialog, in
// place of the id CDialog derives from its template.
constexpr UINT kOpenHelpId = 10030;
constexpr UINT kSaveAsHelpId = 10031;

// The first opening step of both dialogs: without a console connection the
// dialog is told to end as soon as its modal loop starts.
void RequireConsole(CDialog& dialog)
{
    // The login is attempted only when there is no connection yet, because && stops at the first
    // false operand.
    if (!CProjDlgUtils::IsLoggedToSysdesk() && !CProjDlgUtils::LogToSysdesk()) {
        AfxMessageBox(QvLoadString(IDS_QV_NO_CONSOLE), MB_ICONWARNING);
        dialog.EndDialog(IDCANCEL);
    }
}

// Fills the project combo; returns the project chosen (the default when it is
// listed exactly, else the first), empty when there are none.
CString FillProjects(CComboBox& combo, const CImageList& images, const char* pszDefault)
{
    // A failed query and an empty project list are treated alike: the combo stays empty and the
    // caller gets an empty name.
    CStringArray projects;
    if (!CProjDlgUtils::GetSysdeskProjects(projects) || projects.GetSize() == 0)
        return CString();
    const int projectImage = CProjDlgUtils::GetObjImageIndex(QVOBJ_PROJECT);
    int chosen = 0;
    for (INT_PTR i = 0; i < projects.GetSize(); ++i) {
        // The image goes to the index AddString returns, while the choice is kept as an array
        // index and later used on the combo. The combo must therefore keep the order of the array.
        // With projects A, B, C and the default B, chosen becomes 1; the comparison is
        // case-sensitive.
        const int at = combo.AddString(projects[i]);
        qvcommon2::SetComboItemImage(combo, at, images, projectImage);
        if (pszDefault != nullptr && projects[i] == pszDefault)
            chosen = static_cast<int>(i);
    }
    combo.SetCurSel(chosen);
    return projects[chosen];
}

void FillObjects(CListCtrl& list, const CString& project, _E_QvObjType eType)
{
    // Clearing comes before the test, so an empty project leaves an empty list and not the rows of
    // the project shown before.
    list.DeleteAllItems();
    if (!project.IsEmpty()) {
        CStringArray names;
        CProjDlgUtils::GetObjNames(names, project, eType);
        const int image = CProjDlgUtils::GetObjImageIndex(eType);
        for (INT_PTR i = 0; i < names.GetSize(); ++i)
            list.InsertItem(static_cast<int>(i), names[i], image);
    }
}

// Both callers run this after filling the list, so the width measured is the one left once the new
// rows are in place.
void FitColumn(CListCtrl& list)
{
    CRect client;
    list.GetClientRect(&client);
    list.SetColumnWidth(0, client.Width());
}

// Gives an item the states; a single-selection list keeps no other item
// selected, as the list view does when an item is selected.
void SelectItem(CListCtrl& list, int nItem, UINT nState)
{
    // Item -1 addresses all rows, and the mask limits the change to the selection, so the focus
    // mark stays where it is. In a multiple-selection list the earlier selection is kept.
    if ((list.GetStyle() & LVS_SINGLESEL) != 0)
        list.SetItemState(-1, 0, LVIS_SELECTED);
    list.SetItemState(nItem, nState, nState);
}

CString SelectedProject(CComboBox& combo)
{
    CString text;
    const int index = combo.GetCurSel();
    if (index != CB_ERR)
        combo.GetLBText(index, text);
    return text;
}

} // namespace

// ---- CDlgOpenObj ----

BEGIN_MESSAGE_MAP(CDlgOpenObj, CDialog)
    ON_EN_CHANGE(IDC_QV_OBJ_FIND, OnChangeFind)
    ON_BN_CLICKED(IDC_QV_OBJ_DOWN, OnButtonDown)
    ON_BN_CLICKED(IDC_QV_OBJ_UP, OnButtonUp)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_QV_OBJ_LIST, OnItemchangedListObj)
    ON_NOTIFY(NM_DBLCLK, IDC_QV_OBJ_LIST, OnDblclkListObj)
    // The window layer's combo box reports a completed choice as CBN_SELCHANGE.
    ON_CBN_SELCHANGE(IDC_QV_PROJECTS, OnSelendokComboProject)
END_MESSAGE_MAP()

CDlgOpenObj::CDlgOpenObj(_E_QvObjType eType, CWnd* pParent) : CDialog(IDD_QV_OPEN_OBJECT, pParent), m_objType(eType) {}

// The span keeps the library's resources current through the whole modal loop, so the template is
// looked up there; the host's handle returns when the span ends.
INT_PTR CDlgOpenObj::DoModal()
{
    CQvResourceSpan span;
    return CDialog::DoModal();
}

void CDlgOpenObj::DoDataExchange(CDataExchange* pDX)
{
    // The first exchange, run from CDialog::OnInitDialog, attaches the control members to their
    // windows. Code that uses m_listObjects or m_comboProjects must come after it.
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_QV_OBJ_DOWN, m_btnDown);
    DDX_Control(pDX, IDC_QV_OBJ_UP, m_btnUp);
    DDX_Control(pDX, IDC_QV_OBJ_LIST, m_listObjects);
    DDX_Control(pDX, IDC_QV_PROJECTS, m_comboProjects);
    DDX_Text(pDX, IDC_QV_OBJ_FIND, m_strFind);
}

BOOL CDlgOpenObj::OnInitDialog()
{
    CQvResourceSpan span;
    // No result comes back from this step, so the setup below runs in full even when the dialog
    // has been told to end.
    RequireConsole(*this);
    CDialog::OnInitDialog();
    m_nIDHelp = kOpenHelpId;
    if (m_pszCaption != nullptr)
        SetWindowText(m_pszCaption);
    if (m_pszOKText != nullptr)
        GetDlgItem(IDOK)->SetWindowText(m_pszOKText);
    qvcommon2::SetButtonArrow(m_btnUp, true);
    qvcommon2::SetButtonArrow(m_btnDown, false);
    m_listObjects.InsertColumn(0, m_pszColumnTitle != nullptr ? CString(m_pszColumnTitle) : GetObjTypeName(),
                               LVCFMT_LEFT);
    // The image list must be filled before Populate, which hands it to the combo's items and gives
    // rows image indexes that refer to it.
    InitImageList();
    m_listObjects.SetImageList(&m_imageList, LVSIL_SMALL);
    m_listObjects.SetExtendedStyle(m_listObjects.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    qvcommon2::SetListSingleSelect(m_listObjects, m_bSingleSelect);
    // Comes last because it needs the column, the images and the selection mode, and because it
    // sets the state of the OK button from the rows found.
    Populate();
    return TRUE;
}

CString CDlgOpenObj::GetObjTypeName() const
{
    return CProjDlgUtils::GetObjTypeName(m_objType);
}

void CDlgOpenObj::InitImageList()
{
    m_imageList.Create(16, 16, ILC_MASK | ILC_COLOR4, 3, 0);
    CProjDlgUtils::LoadImageList(m_imageList);
}

void CDlgOpenObj::Populate()
{
    m_strProject = FillProjects(m_comboProjects, m_imageList, m_pszDefaultProject);
    if (!m_strProject.IsEmpty())
        PopulateObjList(m_strProject);
}

// Shows the project's objects and selects the first, so that OK has something to return. Selecting
// a row also reaches OnItemchangedListObj, which makes it the starting point of the next search.
void CDlgOpenObj::PopulateObjList(const CString& project)
{
    FillObjects(m_listObjects, project, m_objType);
    const int count = m_listObjects.GetItemCount();
    if (count > 0)
        m_listObjects.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    GetDlgItem(IDOK)->EnableWindow(count > 0);
    FitColumn(m_listObjects);
}

void CDlgOpenObj::OnSelendokComboProject()
{
    const CString project = SelectedProject(m_comboProjects);
    // Choosing the project already shown does nothing, which keeps the rows the user has selected.
    if (project != m_strProject) {
        m_strProject = project;
        PopulateObjList(m_strProject);
    }
}

// Looks for a row that begins with the text, strictly after nStart when going down and strictly
// before it when going up, without wrapping round. With the rows Alpha, Beta, Alps and the text
// "Al", down from 0 gives 2 and up from 2 gives 0. Returns -1 on a miss and then leaves the
// selection alone.
int CDlgOpenObj::FindInList(const CString& text, int nStart, bool bDown)
{
    int found = -1;
    if (bDown) {
        LVFINDINFO info{};
        info.flags = LVFI_PARTIAL | LVFI_STRING;
        info.psz = text;
        found = m_listObjects.FindItem(&info, nStart);
    } else {
        const int length = text.GetLength();
        // LVFINDINFO has no upward prefix search, so the rows are compared by hand. A start of -1
        // or 0 gives no rows to visit. An item shorter than the text is compared whole and cannot
        // match.
        for (int i = nStart - 1; i >= 0 && found < 0; --i) {
            if (m_listObjects.GetItemText(i, 0).Left(length).CompareNoCase(text) == 0)
                found = i;
        }
    }
    if (found >= 0) {
        m_listObjects.EnsureVisible(found, FALSE);
        SelectItem(m_listObjects, found, LVIS_SELECTED | LVIS_FOCUSED);
    }
    return found;
}

void CDlgOpenObj::OnChangeFind()
{
    GetDlgItemText(IDC_QV_OBJ_FIND, m_strFind);
    if (m_strFind.IsEmpty())
        return;
    FindInList(m_strFind, -1, true);
    // Selecting the match has let OnItemchangedListObj store its row, so this reset must follow
    // the search. The next press of the down button then searches from the top.
    m_nLastFound = -1;
}

void CDlgOpenObj::OnButtonDown()
{
    if (!m_strFind.IsEmpty()) {
        // A miss leaves m_nLastFound at the last hit, so pressing again repeats the search from
        // the same row.
        const int found = FindInList(m_strFind, m_nLastFound, true);
        if (found >= 0)
            m_nLastFound = found;
    }
    m_listObjects.SetFocus();
}

void CDlgOpenObj::OnButtonUp()
{
    if (!m_strFind.IsEmpty())
        m_nLastFound = FindInList(m_strFind, m_nLastFound, false);
    m_listObjects.SetFocus();
}

void CDlgOpenObj::OnItemchangedListObj(NMHDR*, LRESULT* pResult)
{
    // Clicking a row moves the starting point of the up and down searches. With several rows
    // selected the topmost counts, and with none the value is -1.
    m_nLastFound = m_listObjects.GetNextItem(-1, LVNI_SELECTED);
    if (pResult != nullptr)
        *pResult = 0;
}

void CDlgOpenObj::OnDblclkListObj(NMHDR*, LRESULT* pResult)
{
    // Posted, not called, so the dialog ends only after the list has finished handling its
    // double-click.
    PostMessage(WM_COMMAND, IDOK);
    if (pResult != nullptr)
        *pResult = 0;
}

void CDlgOpenObj::OnOK()
{
    CQvResourceSpan span;
    if (!UpdateData(TRUE))
        return;
    m_strProject = SelectedProject(m_comboProjects);
    // The names are copied out before EndDialog because the list window does not outlive the
    // dialog. The array is emptied first, so it holds this selection alone, in row order.
    m_aSelected.RemoveAll();
    POSITION pos = m_listObjects.GetFirstSelectedItemPosition();
    while (pos != nullptr)
        m_aSelected.Add(m_listObjects.GetItemText(m_listObjects.GetNextSelectedItem(pos), 0));
    EndDialog(IDOK);
}

// ---- CDlgSaveAsObj ----

BEGIN_MESSAGE_MAP(CDlgSaveAsObj, CDialog)
    ON_NOTIFY(NM_DBLCLK, IDC_QV_OBJ_LIST, OnDblclkListObj)
    ON_EN_CHANGE(IDC_QV_SAVEAS_NAME, OnChangeSaveAsName)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_QV_OBJ_LIST, OnItemchangedListObj)
    ON_CBN_SELCHANGE(IDC_QV_PROJECTS, OnSelendokComboProject)
    ON_NOTIFY(NM_SETFOCUS, IDC_QV_OBJ_LIST, OnSetfocusListObj)
END_MESSAGE_MAP()

CDlgSaveAsObj::CDlgSaveAsObj(_E_QvObjType eType, CWnd* pParent)
    : CDialog(IDD_QV_SAVEAS_OBJECT, pParent),
      m_objType(eType)
{}

INT_PTR CDlgSaveAsObj::DoModal()
{
    CQvResourceSpan span;
    return CDialog::DoModal();
}

// m_strName changes only when UpdateData runs. While the user types, OnChangeSaveAsName therefore
// reads the edit box directly.
void CDlgSaveAsObj::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_QV_OBJ_LIST, m_listObjects);
    DDX_Control(pDX, IDC_QV_PROJECTS, m_comboProjects);
    DDX_Text(pDX, IDC_QV_SAVEAS_NAME, m_strName);
}

BOOL CDlgSaveAsObj::OnInitDialog()
{
    CQvResourceSpan span;
    RequireConsole(*this);
    CDialog::OnInitDialog();
    m_nIDHelp = kSaveAsHelpId;
    CenterWindow();
    if (m_pszCaption != nullptr)
        SetWindowText(m_pszCaption);
    if (m_pszOKText != nullptr)
        GetDlgItem(IDOK)->SetWindowText(m_pszOKText);
    m_listObjects.InsertColumn(0, m_pszColumnTitle != nullptr ? CString(m_pszColumnTitle) : GetObjTypeName(),
                               LVCFMT_LEFT);
    InitImageList();
    m_listObjects.SetImageList(&m_imageList, LVSIL_SMALL);
    m_listObjects.SetExtendedStyle(m_listObjects.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    qvcommon2::NotifyFocusGained(m_listObjects);
    Populate();
    // OK depends on the name here, not on the rows: a project without objects can still receive a
    // new one. The state is set after Populate, as the final word for the opening dialog.
    if (m_pszInitialName != nullptr) {
        SetDlgItemText(IDC_QV_SAVEAS_NAME, m_pszInitialName);
        GetDlgItem(IDOK)->EnableWindow(TRUE);
    } else {
        GetDlgItem(IDOK)->EnableWindow(FALSE);
    }
    return TRUE;
}

CString CDlgSaveAsObj::GetObjTypeName() const
{
    return CProjDlgUtils::GetObjTypeName(m_objType);
}

void CDlgSaveAsObj::InitImageList()
{
    m_imageList.Create(16, 16, ILC_MASK | ILC_COLOR4, 3, 0);
    CProjDlgUtils::LoadImageList(m_imageList);
}

void CDlgSaveAsObj::Populate()
{
    m_strProject = FillProjects(m_comboProjects, m_imageList, m_pszDefaultProject);
    if (!m_strProject.IsEmpty())
        PopulateObjList(m_strProject);
}

// Unlike the open dialog this selects no row, since focusing one would make OnItemchangedListObj
// overwrite the name the user has typed.
void CDlgSaveAsObj::PopulateObjList(const CString& project)
{
    FillObjects(m_listObjects, project, m_objType);
    FitColumn(m_listObjects);
}

void CDlgSaveAsObj::OnSelendokComboProject()
{
    const CString project = SelectedProject(m_comboProjects);
    if (project != m_strProject) {
        m_strProject = project;
        PopulateObjList(m_strProject);
    }
}

void CDlgSaveAsObj::FillObjName()
{
    const int selected = m_listObjects.GetNextItem(-1, LVNI_SELECTED);
    if (selected >= 0)
        SetDlgItemText(IDC_QV_SAVEAS_NAME, m_listObjects.GetItemText(selected, 0));
}

void CDlgSaveAsObj::OnItemchangedListObj(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    // Only a row that gains the focus is copied to the name box. OnChangeSaveAsName selects rows
    // without focusing them, so typing "Re" can highlight Report while the box keeps "Re".
    if (change != nullptr && (change->uNewState & LVIS_FOCUSED) != 0)
        FillObjName();
    if (pResult != nullptr)
        *pResult = 0;
}

void CDlgSaveAsObj::OnChangeSaveAsName()
{
    CString name;
    GetDlgItemText(IDC_QV_SAVEAS_NAME, name);
    if (name.IsEmpty()) {
        GetDlgItem(IDOK)->EnableWindow(FALSE);
        return;
    }
    LVFINDINFO info{};
    info.flags = LVFI_PARTIAL | LVFI_STRING;
    info.psz = name;
    // The search covers the whole list from the top and accepts a prefix. A miss is no error,
    // because a new name is allowed, and OK is enabled either way.
    const int found = m_listObjects.FindItem(&info, -1);
    if (found >= 0) {
        SelectItem(m_listObjects, found, LVIS_SELECTED);
        m_listObjects.EnsureVisible(found, FALSE);
    }
    GetDlgItem(IDOK)->EnableWindow(TRUE);
}

void CDlgSaveAsObj::OnSetfocusListObj(NMHDR*, LRESULT* pResult)
{
    // Entering the list with nothing selected picks the first row. It is focused as well, so
    // OnItemchangedListObj copies its name into the box; an existing selection is left alone.
    if (m_listObjects.GetSelectedCount() == 0 && m_listObjects.GetItemCount() > 0)
        m_listObjects.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    if (pResult != nullptr)
        *pResult = 0;
}

void CDlgSaveAsObj::OnDblclkListObj(NMHDR*, LRESULT* pResult)
{
    PostMessage(WM_COMMAND, IDOK);
    if (pResult != nullptr)
        *pResult = 0;
}

void CDlgSaveAsObj::OnOK()
{
    CQvResourceSpan span;
    if (!UpdateData(TRUE))
        return;
    m_strProject = SelectedProject(m_comboProjects);
    // The name is checked before the search for a duplicate; a refused name leaves the dialog
    // open.
    if (!CUtilFunc::ValidateName(m_objType, m_strName, 1, nullptr))
        return;
    LVFINDINFO info{};
    // Without LVFI_PARTIAL the whole name must match: saving as "Rep" asks nothing when only
    // Report exists. The rows are those of the project last filled in.
    info.flags = LVFI_STRING;
    info.psz = m_strName;
    if (m_listObjects.FindItem(&info, -1) >= 0) {
        const CString typeName = GetObjTypeName();
        CString question;
        // The text resource must take three strings in this order: type, name, type. The casts are
        // needed because Format is variadic and must be given plain character pointers.
        question.Format(QvLoadString(IDS_QV_REPLACE_OBJECT), static_cast<const char*>(typeName),
                        static_cast<const char*>(m_strName), static_cast<const char*>(typeName));
        if (AfxMessageBox(question, MB_ICONWARNING | MB_YESNO) != IDYES)
            return;
    }
    EndDialog(IDOK);
}
