// CDlgFindUID: the modal box that asks for the identifier of a component to
// find in the diagram; its text as entered.
#pragma once

#include <flowconvertapp/flowconvertapp_export.h>

#include <afx/cdialog.h>
#include <afx/cstring.h>

namespace flowconvert {

class FLOWCONVERTAPP_EXPORT CDlgFindUID : public CDialog {
public:
    static constexpr UINT kTemplate = 152;
    static constexpr UINT kText = 1041;

    explicit CDlgFindUID(CWnd* pParentWnd);
    ~CDlgFindUID() override;

    const CString& GetText() const { return m_strText; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CString m_strText;
};

} // namespace flowconvert
