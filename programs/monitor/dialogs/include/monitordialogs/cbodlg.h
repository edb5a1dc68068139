// The business object dump of a failed event: the definition name, the verb
// and the attributes as a two-column tree list, attribute and value (child
// objects nested under the attribute holding them), the raw text, and saving
// it as a ".bo" file.
#pragma once

#include <monitordialogs/monitordialogs_export.h>

#include <afx/cdialog.h>
#include <afx/cstring.h>
#include <toolkit/sectreectrl.h>

namespace monitor {

// One line of a dump as the dialog reads it.
struct MONITORDIALOGS_EXPORT CBOLine {
    enum Kind { Attribute, BusinessObject, Verb, Header, StartBO, EndBO, StartChild, EndChild };
    Kind m_kind = Attribute;
    CString m_name;
    CString m_value;
    bool m_empty = true; // nothing but blanks

    // Reads the line; "QvIgnore" reads "<null>" and "QvBlank" "<none>".
    static CBOLine Read(const CString& line);
};

class MONITORDIALOGS_EXPORT CBODlg : public CDialog {
public:
    CBODlg(const CString& dump, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // The name Save As proposes: the definition name without path
    // separators, then ".bo".
    CString ProposedFileName() const;
    // Writes exactly the dump's bytes; false (and said) when it cannot.
    bool SaveTo(const CString& path);

    const CString m_dump;
    SECTreeCtrl m_tree; // the attribute in column 0, its value in column 1
    CString m_strDefinition;
    CString m_strVerb;
    bool m_rawView = false;
    bool m_rawOnly = false;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnSwitch();
    afx_msg void OnSaveAs();

private:
    // Reads lines from m_next into the object under node up to its "EndBO".
    void ReadObject(HTREEITEM node, CString& definition, CString& verb);
    bool NextLine(CString& line);
    HTREEITEM InsertRow(const CString& name, const CString& value, HTREEITEM parent);
    void SetRow(HTREEITEM item, const CString& name, const CString& value);
    void ShowView();

    int m_next = 0;
};

} // namespace monitor
