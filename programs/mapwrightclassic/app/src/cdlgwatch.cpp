/*
 * Shows business objects in a tree that is filled once, when the dialog opens: a root for each
 * group, its entries below, and under an entry its object's verb and string form. The dialog owns
 * the list of roots but reads the objects through plain pointers, so they must still exist when it
 * opens.
 */
#include <mapwrightclassicapp/cdlgwatch.h>

#include "mapwrightclassicres.h"

#include <mapwrightclassicdebug/testbusobj.h>

#include <utilsprior/resourcedll.h>

#include <adapterkit/businessobject.h>

#include <afx/cdataexchange.h>

#include <utility>

namespace mapwrightclassic {

CDlgWatch::CDlgWatch(int nMode, std::vector<WatchRoot> roots, const CString& callingContext, const CString& verb,
                     CWnd* pParent)
    : CDialog(IDD_WATCH, pParent),
      m_nMode(nMode),
      m_roots(std::move(roots)),
      m_strContext(callingContext),
      m_strVerb(verb)
{}

void CDlgWatch::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_WATCH_TREE, m_tree);
}

BOOL CDlgWatch::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (const WatchRoot& root : m_roots) {
        const HTREEITEM hRoot = m_tree.InsertItem(root.caption);
        for (const WatchEntry& entry : root.entries) {
            CString text = entry.name;
            // An entry named A of type B reads "A: B"; without a type it is just "A".
            if (!entry.type.IsEmpty())
                text += ": " + entry.type;
            const HTREEITEM hEntry = m_tree.InsertItem(text, hRoot);
            // An entry without an object stays a single line with no children.
            if (entry.pObject == nullptr)
                continue;
            m_tree.InsertItem(CString("Verb: ") + entry.pObject->getVerb(), hEntry);
            m_tree.InsertItem(StringFormOf(*entry.pObject), hEntry);
            m_tree.Expand(hEntry, TVE_EXPAND);
        }
        // Expanding comes after the entries are in, since an item without children does not
        // expand.
        m_tree.Expand(hRoot, TVE_EXPAND);
    }
    SetDlgItemText(IDC_WATCH_CONTEXT, m_strContext);
    SetDlgItemText(IDC_WATCH_VERB, m_strVerb);
    // Mode 1 gets the map caption and any other value the returned one.
    SetWindowText(DllLoadString(m_nMode == 1 ? IDS_WATCH_MAP_CAPTION : IDS_WATCH_RETURNED_CAPTION));
    return TRUE;
}

} // namespace mapwrightclassic
