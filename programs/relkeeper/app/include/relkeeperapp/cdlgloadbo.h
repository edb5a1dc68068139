// CDlgLoadBO: a participant's business object as a list of its attributes
// (keys first) with their types and values. In edit mode the person changes
// the values of a working copy in place (a key only of a participant not yet
// stored), loads them from a business object file or saves the copy to one;
// in search mode every value may be typed and the rows selected name the
// attributes a search compares. The file is the server formatter's text:
// loading asks the formatter for the object's string form, and saving asks
// it for the text first and only then replaces the file (a new file renamed
// over the old one), so a failed call leaves the old file whole.
#pragma once

#include <relkeeperapp/relkeeperapp_export.h>

#include <afx/cdialog.h>
#include <utils/zttreectrl.h>

#include <afx/cstringarray.h>

class BusinessObject;

namespace srvlink {
class CRZParticipant;
class CRZServer;
} // namespace srvlink

namespace relkeeper {

class CRKPView;

class RELKEEPERAPP_EXPORT CDlgLoadBO : public CDialog {
public:
    CDlgLoadBO(CRKPView* pView, srvlink::CRZServer* pServer, int bSearchMode, CWnd* pParent = nullptr);
    ~CDlgLoadBO() override;

    // Loads the values of the formatter's text in the file into the working
    // copy (keys only of a new participant, or in search mode); false, told
    // in one box, when the file, the server or the object's type refuse.
    bool LoadFile(const CString& strPath);
    // Writes the working copy's formatter text to the file; false, told in
    // one box, when the server or the file refuse (the file then as it was).
    bool SaveFile(const CString& strPath);
    ZTTreeCtrl& GetAttributes() { return m_attributes; }

    // Set by the caller before DoModal; not owned.
    srvlink::CRZParticipant* m_pParticipant = nullptr;
    // The working copy, the caller's to delete after DoModal.
    BusinessObject* m_pWorkBO = nullptr;
    // Search mode, after OK: the names of the rows selected (the caller's to delete).
    CStringArray* m_pSelectedNames = nullptr;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnLoadFile();
    afx_msg void OnSaveFile();
    afx_msg void OnClose();
    afx_msg void OnBeginCellEdit(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnEndCellEdit(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void FillAttributes();
    bool IsKey(const CString& strName) const;
    bool KeysEditable() const;
    void Tell(const CString& strText);

    CRKPView* m_pView;
    srvlink::CRZServer* m_pServer;
    int m_bSearchMode;
    ZTTreeCtrl m_attributes;
};

} // namespace relkeeper
