// CNameDialog: a dialog that asks for one name (a new property's, or its new
// name): the caption when one is given, the name to start with in an edit of
// at most 80 characters (trailing blanks dropped), OK enabled only while the
// edit holds more than blanks. OK ends the dialog with the name, trailing
// blanks removed, once the program accepts it; an empty name shows the
// program's message and keeps the dialog open. A program's dialog gives its
// template and edit, and sends the edit's EN_CHANGE to OnNameChange.
#pragma once

#include <suitenamedialog/suitenamedialog_export.h>

#include <afx/cdialog.h>
#include <afx/cstring.h>

namespace suite {

class SUITENAMEDIALOG_EXPORT CNameDialog : public CDialog {
public:
    ~CNameDialog() override;

    CString m_strName;    // in and out
    CString m_strCaption; // the window title; empty keeps the template's

protected:
    CNameDialog(UINT nTemplate, UINT nNameEdit, CWnd* pParent, HINSTANCE (*pfnResources)());

    BOOL OnInitDialog() override;
    void OnOK() override;
    // What an empty name shows.
    virtual CString EmptyNameMessage() const = 0;
    // Whether the name may be taken; false after telling the user why.
    virtual bool AcceptName(const CString& strName) = 0;
    afx_msg void OnNameChange();

private:
    CString NameTyped();

    UINT m_nNameEdit;
};

} // namespace suite
