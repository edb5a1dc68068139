// The define dialogs: the name (and for three of them a description) of a
// new business object, connector (or any object type), map or collaboration
// template. Each checks the name's characters and, with a data manager,
// refuses a name that exists already; the results are public members.
#pragma once

#include <qvcommon2/qvcommon2_export.h>

#include <afx/cdialog.h>
#include <afx/cedit.h>
#include <srvlink/qvobjtype.h>

namespace srvlink2 {
class CDataManager;
}

class QVCOMMON2_EXPORT CDlgBODefine : public CDialog {
public:
    explicit CDlgBODefine(srvlink2::CDataManager* pDataManager = nullptr, CWnd* pParent = nullptr);

    srvlink2::CDataManager* m_pDataManager;
    CEdit m_editName;
    CString m_strDescription;
    CString m_strName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnChangeEdit();
    DECLARE_MESSAGE_MAP()
};

class QVCOMMON2_EXPORT CDlgConnectorDefine : public CDialog {
public:
    explicit CDlgConnectorDefine(srvlink2::CDataManager* pDataManager = nullptr,
                                 _E_QvObjType nObjType = static_cast<_E_QvObjType>(0), CWnd* pParent = nullptr);

    INT_PTR DoModal() override;

    srvlink2::CDataManager* m_pDataManager;
    CEdit m_editName;
    CString m_strName;
    CString m_strCaption;
    _E_QvObjType m_nObjType;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnChangeEdit();
    DECLARE_MESSAGE_MAP()
};

class QVCOMMON2_EXPORT CDlgMapDefine : public CDialog {
public:
    explicit CDlgMapDefine(srvlink2::CDataManager* pDataManager = nullptr, CWnd* pParent = nullptr);

    CString m_strName;
    CString m_strDescription;
    srvlink2::CDataManager* m_pDataManager;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnChangeEditValue();
    DECLARE_MESSAGE_MAP()
};

class QVCOMMON2_EXPORT CDlgTmplDefine : public CDialog {
public:
    explicit CDlgTmplDefine(srvlink2::CDataManager* pDataManager = nullptr, CWnd* pParent = nullptr);

    srvlink2::CDataManager* m_pDataManager;
    CString m_strName;
    CString m_strDescription;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void EnableButtons();
    afx_msg void OnChangeEdit();
    DECLARE_MESSAGE_MAP()
};
