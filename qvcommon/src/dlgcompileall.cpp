// The compile-all dialog and its tree.
#include <qvcommon2/dlgcompileall.h>

#include "qvcommon2res.h"

#include <qvcommon2/cprojdlgutils.h>
#include <qvcommon2/qvcommon2.h>

#include <afx/cdataexchange.h>
#include <afx/msgbox.h>

namespace {

// Lets the user tick objects of one type in a tree of projects and confirm the count before the
// dialog ends with IDOK. OnInitDialog fills the tree, and OnOK reads the ticks back into
// m_aCompile, with one heap entry for each project that has ticked objects. The dialog owns these
// entries and frees them at the next rebuild or in its destructor, so a caller has to read them
// while the dialog object still exists.
constexpr UINT kCompileAllHelpId = 10032;

// Reaches two levels below the parent, which from the root covers projects and their objects. The
// parent's own check is left alone.
void SetSubtreeCheck(CTreeCtrl& tree, HTREEITEM parent, BOOL bCheck)
{
    for (HTREEITEM child = tree.GetChildItem(parent); child != nullptr; child = tree.GetNextSiblingItem(child)) {
        tree.SetCheck(child, bCheck);
        for (HTREEITEM grandchild = tree.GetChildItem(child); grandchild != nullptr;
             grandchild = tree.GetNextSiblingItem(grandchild))
            tree.SetCheck(grandchild, bCheck);
    }
}

} // namespace

// ---- CTreeCompileAll ----

BEGIN_MESSAGE_MAP(CTreeCompileAll, CTreeCtrl)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

void CTreeCompileAll::OnLButtonDown(UINT nFlags, CPoint point)
{
    UINT flags = 0;
    HTREEITEM item = HitTest(point, &flags);
    if (item != nullptr && (flags & TVHT_ONITEM) != 0) {
        SelectItem(item);
        // GetCheck still gives the state before the click, since the base handler that toggles a
        // clicked check box runs last. Its negation is therefore the state the box is about to
        // take, and the children get that.
        if (ItemHasChildren(item))
            SetSubtreeCheck(*this, item, !GetCheck(item));
    }
    CTreeCtrl::OnLButtonDown(nFlags, point);
}

// ---- CDlgCompileAll ----

CDlgCompileAll::CDlgCompileAll(_E_QvObjType eType, CWnd* pParent)
    : CDialog(IDD_QV_COMPILE_ALL, pParent),
      m_objType(eType)
{}

CDlgCompileAll::~CDlgCompileAll()
{
    ClearCompileArray();
}

INT_PTR CDlgCompileAll::DoModal()
{
    CQvResourceSpan span;
    return CDialog::DoModal();
}

void CDlgCompileAll::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_QV_COMPILE_TREE, m_tree);
}

BOOL CDlgCompileAll::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_nIDHelp = kCompileAllHelpId;
    // Needs the tree attached, which the base call does through DoDataExchange.
    Populate();
    return TRUE;
}

void CDlgCompileAll::Populate()
{
    const HTREEITEM root = m_tree.InsertItem(QvLoadString(IDS_QV_COMPILE_ROOT));
    CStringArray projects;
    CProjDlgUtils::GetSysdeskProjects(projects);
    for (INT_PTR p = 0; p < projects.GetSize(); ++p) {
        const HTREEITEM project = m_tree.InsertItem(projects[p], root, TVI_LAST);
        CStringArray names;
        CProjDlgUtils::GetObjNames(names, projects[p], m_objType);
        for (INT_PTR n = 0; n < names.GetSize(); ++n)
            m_tree.EnsureVisible(m_tree.InsertItem(names[n], project, TVI_SORT));
        // Expands the root even for a project without objects, whose inner loop never ran.
        m_tree.EnsureVisible(project);
    }
}

void CDlgCompileAll::ClearCompileArray()
{
    // The array does not know the element type, so the cast is needed for delete to run the
    // CCompileArray destructor.
    for (INT_PTR i = 0; i < m_aCompile.GetSize(); ++i)
        delete static_cast<CCompileArray*>(m_aCompile[i]);
    m_aCompile.RemoveAll();
}

void CDlgCompileAll::PopulateCompileArray()
{
    ClearCompileArray();
    const HTREEITEM root = m_tree.GetRootItem();
    for (HTREEITEM project = root ? m_tree.GetChildItem(root) : nullptr; project != nullptr;
         project = m_tree.GetNextSiblingItem(project)) {
        auto* entry = new CCompileArray;
        entry->m_strProject = m_tree.GetItemText(project);
        for (HTREEITEM object = m_tree.GetChildItem(project); object != nullptr;
             object = m_tree.GetNextSiblingItem(object))
            if (m_tree.GetCheck(object))
                entry->m_aNames.Add(m_tree.GetItemText(object));
        // Projects without a tick yield no entry, so m_aNames is never empty in a stored one.
        if (entry->m_aNames.GetSize() > 0)
            m_aCompile.Add(entry);
        else
            delete entry;
    }
}

int CDlgCompileAll::CountTicked() const
{
    int count = 0;
    const HTREEITEM root = m_tree.GetRootItem();
    for (HTREEITEM project = root ? m_tree.GetChildItem(root) : nullptr; project != nullptr;
         project = m_tree.GetNextSiblingItem(project))
        for (HTREEITEM object = m_tree.GetChildItem(project); object != nullptr;
             object = m_tree.GetNextSiblingItem(object))
            if (m_tree.GetCheck(object))
                ++count;
    return count;
}

void CDlgCompileAll::OnOK()
{
    CQvResourceSpan span;
    PopulateCompileArray();
    const int count = CountTicked();
    if (count == 0) {
        AfxMessageBox(QvLoadString(IDS_QV_COMPILE_NONE), MB_OK);
        return;
    }
    CString question;
    question.Format(QvLoadString(count == 1 ? IDS_QV_COMPILE_ONE : IDS_QV_COMPILE_MANY), count);
    // Any answer but Yes keeps the dialog open with m_aCompile filled; the next OK rebuilds it
    // from the ticks.
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES)
        EndDialog(IDOK);
}
