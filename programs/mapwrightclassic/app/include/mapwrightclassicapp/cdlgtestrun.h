// CDlgTestRun: the input of a test run: the type of the test business
// object (the server's definitions, "(none)" first), the object itself in
// an editable tree list (a new one has verb "Create" and its default
// values), the calling context; Save writes the object's plain string form
// to a ".bo" file, Load reads one back when it holds an object of the type
// chosen (else message 381, the object kept). OK hands over the string
// form (empty without an object) and the calling context. The server is
// asked off the window thread; one that does not answer leaves the list
// or the object empty after one box.
#pragma once

#include <mapwrightclassicapp/mapwrightclassicapp_export.h>

#include <qvcommon/tlboinst.h>

#include <afx/cdialog.h>

#include <memory>
#include <vector>

class BusinessObject;

namespace mapwrightclassic {

class CServerWait;

class MAPWRIGHTCLASSICAPP_EXPORT CDlgTestRun : public CDialog {
public:
    // typeNames: the definitions offered; without them the data manager's.
    explicit CDlgTestRun(CWnd* pParent = nullptr, std::vector<CString> typeNames = {});
    ~CDlgTestRun() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The object of the chosen type made anew (none for entry 0).
    afx_msg void BuildTestObject();
    afx_msg void OnSaveObject();
    afx_msg void OnLoadObject();
    // The same, with the file given (what the buttons run after their
    // question); 0 or an errno value, respectively whether it was taken.
    int SaveObjectTo(const CString& path);
    bool LoadObjectFrom(const CString& path);

    const BusinessObject* TestObject() const { return m_pObject.get(); }

    CString m_strContext;   // out: the calling context chosen
    CString m_strType;      // in: a type to preselect (prefix); out: the entry chosen
    CString m_strInputForm; // out: the object's string form

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()

private:
    CString SelectedType() const;
    void ShowObject();
    // The dialog's one wait for the server: the type list and the chosen
    // type's definition are read aside through it, and a server that does
    // not answer is told once for the dialog.
    CServerWait& Wait();

    std::vector<CString> m_typeNames;
    CString m_strNoType;
    std::unique_ptr<BusinessObject> m_pObject;
    qvcommon::CTLBOInst m_instance;
    std::unique_ptr<CServerWait> m_pWait;
};

} // namespace mapwrightclassic
