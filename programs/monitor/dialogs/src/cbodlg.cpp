// The business object dump dialog.
#include <monitordialogs/cbodlg.h>

#include "../res/monitordialogsids.h"
#include "dialogs_p.h"

#include <utils/splitcolumns.h>

#include <afx/ccmdtarget.h>
#include <afx/cdataexchange.h>
#include <afx/cfiledialog.h>
#include <afx/commctrl.h>
#include <afx/msgbox.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace monitor {

namespace {

// Shows a business object dump as a two-column tree or as raw text, and writes it to a file on
// request. OnInitDialog pulls lines with NextLine, has CBOLine::Read classify them, and hands the
// body of an object to ReadObject, which calls itself for nested objects. All of them advance the
// one cursor m_next, so a line taken by an inner call is never seen by its caller. Lines that do
// not fit the tree can set m_rawOnly, which fixes the dialog on the raw text.
CString Trimmed(const CString& s)
{
    CString t(s);
    t.Trim();
    return t;
}

} // namespace

// Skips to the first letter or '<', then collects the name up to the first '=' or ':' and the
// value after it. Later separators belong to the value: "Time=10:30" gives the name "Time" and the
// value "10:30". A line without letters or '<' comes back with m_empty set.
CBOLine CBOLine::Read(const CString& line)
{
    CBOLine out;
    const int n = line.GetLength();
    int i = 0;
    while (i < n && !std::isalpha(static_cast<unsigned char>(line[i])) && line[i] != '<')
        ++i;
    CString name, value;
    bool valueStarted = false;
    for (; i < n; ++i) {
        const char c = line[i];
        if (!valueStarted && (c == '=' || c == ':')) {
            valueStarted = true;
            continue;
        }
        if (c == '>') {
            valueStarted = false;
            continue;
        }
        // An opening bracket throws away what was collected before it, so in "12 a <Verb=Create>"
        // only "Verb" and "Create" remain.
        if (c == '<') {
            name.Empty();
            value.Empty();
            valueStarted = false;
            continue;
        }
        (valueStarted ? value : name) += c;
    }
    out.m_name = Trimmed(name);
    out.m_value = Trimmed(value);
    out.m_empty = out.m_name.IsEmpty() && out.m_value.IsEmpty();
    struct Named {
        const char* text;
        Kind kind;
    };
    static const Named kNames[] = {{"BusinessObject", BusinessObject},
                                   {"Verb", Verb},
                                   {"StartHeader", Header},
                                   {"EndHeader", Header},
                                   {"StartBO", StartBO},
                                   {"EndBO", EndBO},
                                   {"StartChild", StartChild},
                                   {"EndChild", EndChild}};
    // The comparison ignores case and must match the whole trimmed name; a name outside the table
    // keeps the kind Attribute.
    for (const Named& named : kNames)
        if (out.m_name.CompareNoCase(named.text) == 0)
            out.m_kind = named.kind;
    if (out.m_value.CompareNoCase("QvIgnore") == 0)
        out.m_value = "<null>";
    else if (out.m_value.CompareNoCase("QvBlank") == 0)
        out.m_value = "<none>";
    return out;
}

BEGIN_MESSAGE_MAP(CBODlg, CDialog)
    ON_BN_CLICKED(IDC_BO_SWITCH, OnSwitch)
    ON_BN_CLICKED(IDC_BO_SAVE_AS, OnSaveAs)
END_MESSAGE_MAP()

CBODlg::CBODlg(const CString& dump, CWnd* pParent)
    : CDialog(IDD_BO_DUMP, pParent, ResHandle<kMonitorDialogsResources>),
      m_dump(dump)
{}

void CBODlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BO_TREE, m_tree);
    DDX_Text(pDX, IDC_BO_NAME, m_strDefinition);
    DDX_Text(pDX, IDC_BO_VERB, m_strVerb);
}

// Skips the whole run of line breaks before a line, so "A\r\n\r\nB" yields "A" and then "B", and
// empty lines are never returned. The cursor is left on the break that ended the line, for the
// next call to skip. False means the end of the dump.
bool CBODlg::NextLine(CString& line)
{
    const int n = m_dump.GetLength();
    while (m_next < n && (m_dump[m_next] == '\r' || m_dump[m_next] == '\n'))
        ++m_next;
    if (m_next >= n)
        return false;
    int end = m_next;
    while (end < n && m_dump[end] != '\r' && m_dump[end] != '\n')
        ++end;
    line = m_dump.Mid(m_next, end - m_next);
    m_next = end;
    return true;
}

HTREEITEM CBODlg::InsertRow(const CString& name, const CString& value, HTREEITEM parent)
{
    HTREEITEM item = m_tree.InsertItem(name, parent == nullptr ? TVI_ROOT : parent, TVI_LAST);
    m_tree.SetItemText(item, 1, value);
    return item;
}

void CBODlg::SetRow(HTREEITEM item, const CString& name, const CString& value)
{
    m_tree.SetItemText(item, 0, name);
    m_tree.SetItemText(item, 1, value);
}

// Returns at the "EndBO" of its own object, since a nested call consumes the nested one, or at the
// end of the dump. The definition and verb are written only when their lines occur; otherwise the
// caller's values stay as they were.
void CBODlg::ReadObject(HTREEITEM node, CString& definition, CString& verb)
{
    HTREEITEM lastAttribute = nullptr;
    CString text;
    while (NextLine(text)) {
        const CBOLine line = CBOLine::Read(text);
        if (line.m_empty)
            continue;
        switch (line.m_kind) {
        case CBOLine::EndBO: return;
        case CBOLine::BusinessObject: definition = line.m_value; break;
        case CBOLine::Verb: verb = line.m_value; break;
        case CBOLine::Attribute: lastAttribute = InsertRow(line.m_name, line.m_value, node); break;
        case CBOLine::StartBO: {
            // A child object belongs to the attribute read just before it; with no attribute yet
            // it goes directly under the object's own row.
            HTREEITEM holder = lastAttribute != nullptr ? lastAttribute : node;
            int position = 0;
            // The children are counted before the new row is inserted, which makes the position
            // zero-based: the third child gets 2.
            for (HTREEITEM c = m_tree.GetChildItem(holder); c != nullptr; c = m_tree.GetNextSiblingItem(c))
                ++position;
            HTREEITEM child = InsertRow(line.m_value, CString(), holder);
            CString childDefinition, childVerb;
            ReadObject(child, childDefinition, childVerb);
            if (!childDefinition.IsEmpty()) {
                // Each child object is numbered by its place under the
                // attribute; the attribute reads as its first child.
                CString label;
                // A second child with the definition "Item" and the verb "Create" reads
                // "Item[1].Create".
                label.Format("%s[%d].%s", childDefinition.GetString(), position, childVerb.GetString());
                SetRow(child, label, CString());
                if (lastAttribute != nullptr && position == 0)
                    SetRow(lastAttribute, label, m_tree.GetItemString(lastAttribute, 1));
            } else if (lastAttribute != nullptr && position == 0) {
                // Without a definition there is no label to build: the attribute takes the name
                // from the "StartBO" line and "<null>" as its value, and the child's row stays as
                // inserted.
                SetRow(lastAttribute, line.m_value, "<null>");
            }
            break;
        }
        default: break;
        }
    }
}

BOOL CBODlg::OnInitDialog()
{
    // The base class runs DoDataExchange, which binds m_tree to its control; the tree cannot be
    // used before this.
    CDialog::OnInitDialog();
    if (m_tree.GetColumnCount() == 0) {
        // The attribute takes two fifths of the width, the value the rest
        // less the frame.
        InsertSplitColumnsByShare(m_tree, DialogString(IDS_BO_COL_ATTRIBUTE), 2, 5, DialogString(IDS_BO_COL_VALUE), 8);
    }
    m_tree.DeleteAllItems();
    SetDlgItemText(IDC_BO_RAW, m_dump);
    m_next = 0;
    CString remembered;
    CString text;
    while (NextLine(text)) {
        const CBOLine line = CBOLine::Read(text);
        if (line.m_empty)
            continue;
        switch (line.m_kind) {
        case CBOLine::Attribute: remembered = line.m_value; break;
        case CBOLine::StartBO: {
            HTREEITEM root = InsertRow(line.m_value, CString(), nullptr);
            // The outermost object reads straight into the members behind the definition and verb
            // fields, while nested objects use locals, so a child cannot overwrite them.
            ReadObject(root, m_strDefinition, m_strVerb);
            m_tree.Expand(root, TVE_EXPAND);
            break;
        }
        case CBOLine::BusinessObject:
        case CBOLine::Verb:
        case CBOLine::StartChild:
        case CBOLine::EndChild:
            // ReadObject has already consumed the lines inside an object, so these kinds turn up
            // here only outside one. After an attribute that had a value, they mark the dump as
            // one the tree cannot show.
            if (!remembered.IsEmpty())
                m_rawOnly = true;
            break;
        default: break;
        }
    }
    if (m_rawOnly)
        m_rawView = true;
    if (CWnd* sw = GetDlgItem(IDC_BO_SWITCH))
        sw->EnableWindow(!m_rawOnly);
    ShowView();
    // Copies the definition and verb into their fields, so it has to follow the reading loop.
    UpdateData(FALSE);
    if (m_rawView) {
        if (CWnd* raw = GetDlgItem(IDC_BO_RAW))
            raw->SetFocus();
    } else {
        m_tree.SetFocus();
    }
    // FALSE keeps the focus set above; TRUE would let the dialog manager move it to the first
    // control.
    return FALSE;
}

void CBODlg::ShowView()
{
    if (CWnd* raw = GetDlgItem(IDC_BO_RAW))
        raw->ShowWindow(m_rawView ? SW_SHOW : SW_HIDE);
    m_tree.ShowWindow(m_rawView ? SW_HIDE : SW_SHOW);
    SetDlgItemText(IDC_BO_SWITCH, DialogString(m_rawView ? IDS_SHOW_TREE : IDS_SHOW_RAW));
}

void CBODlg::OnSwitch()
{
    if (m_rawOnly)
        return;
    m_rawView = !m_rawView;
    ShowView();
}

// "Sales/Order" becomes "SalesOrder.bo"; with no definition read, the result is just ".bo".
CString CBODlg::ProposedFileName() const
{
    CString name;
    for (int i = 0; i < m_strDefinition.GetLength(); ++i) {
        const char c = m_strDefinition[i];
        if (c != '/' && c != '\\')
            name += c;
    }
    return name + ".bo";
}

bool CBODlg::SaveTo(const CString& path)
{
    // The system's reason of the first step that failed: opening, writing
    // or closing (where the last buffered bytes go).
    int error = 0;
    // Binary mode keeps the C library from translating line ends, which would change the dump's
    // bytes.
    if (FILE* f = std::fopen(path.GetString(), "wb")) {
        const size_t n = static_cast<size_t>(m_dump.GetLength());
        if (std::fwrite(m_dump.GetString(), 1, n, f) != n)
            error = errno != 0 ? errno : EIO;
        // Cleared so that a failing close does not report a stale reason. An earlier write error
        // is kept, because the close sets its own only while error is still 0.
        errno = 0;
        if (std::fclose(f) != 0 && error == 0)
            error = errno != 0 ? errno : EIO;
    } else {
        error = errno != 0 ? errno : EIO;
    }
    if (error != 0) {
        CString text;
        text.Format(DialogString(IDS_SAVE_FAILED).GetString(), path.GetString(), std::strerror(error));
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
    return error == 0;
}

// The result of SaveTo is not needed here, as it shows its own message on failure.
void CBODlg::OnSaveAs()
{
    CFileDialog dialog(FALSE, "*.bo", ProposedFileName(), OFN_OVERWRITEPROMPT, "Business Object | *.bo||", this);
    if (dialog.DoModal() != IDOK)
        return;
    SaveTo(dialog.GetPathName());
}

} // namespace monitor
