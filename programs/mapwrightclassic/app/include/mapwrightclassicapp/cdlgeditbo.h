// CDlgEditBO: the modeless editor of a slot's test business object (what
// the test run sends for a source slot): the object in an instance tree
// whose simple values are typed in place and checked against their type
// (a value that is no Integer, Float, Double or Boolean is refused with
// one box and the attribute keeps its value), the verb chosen from the
// definition's verbs, Save writing the server formatter's text of the
// object to a ".bo" file and Load reading one back (only in the editing
// mode). It deletes itself when its window goes, telling its owner as the
// window goes. In the view mode it shows the slot's current instance: the
// one the debugger read at its halt when there is one (m_currentInstance),
// else the test object as it is.
#pragma once

#include <mapwrightclassicapp/mapwrightclassicapp_export.h>

#include <qvcommon/tlboinst.h>

#include <afx/ccombobox.h>
#include <afx/cdialog.h>

#include <functional>
#include <vector>

class BusinessObject;

namespace mapwrightclassic {

class CObjMapBODef;
class CTestObjects;

// The instance tree of the editor: a typed value is checked before it is
// stored.
class MAPWRIGHTCLASSICAPP_EXPORT CTLTestInstance : public qvcommon::CTLBOInst {
public:
    int UpdateItem(HTREEITEM hItem, int nCol, LPCTSTR lpszText) override;
    // Whether the text is a value of the attribute type number (1 Boolean,
    // 2 Integer, 3 Float, 4 Double; any text of the other types, and the
    // empty text, which stores no value).
    static bool IsValueOfType(const CString& text, int nTypeNum);
};

class MAPWRIGHTCLASSICAPP_EXPORT CDlgEditBO : public CDialog {
public:
    // nMode non-zero: the test object is made when missing and may be
    // loaded; zero: an existing one is only shown.
    CDlgEditBO(int nMode, CObjMapBODef& def, CTestObjects& objects, CWnd* pParent);
    ~CDlgEditBO() override;

    // Reads the definition's verbs (aside, when they are the server's) and
    // registers its test objects' BusObjSpec, then creates and shows the
    // window; false (the object deleted) when the server did not answer or
    // the window could not be made.
    bool Open();
    // Shows the instance (the test object made first in the editing mode).
    void ShowInstance();
    // The instance shown again with its verb (the debugger halted anew).
    void Refresh();
    // The owner is told while the window goes; ForgetOwner when the owner
    // goes first.
    std::function<void(CDlgEditBO*)> m_onClosed;
    void ForgetOwner() { m_onClosed = nullptr; }
    // The debugger's instance of the slot at its halt, null when it has
    // none (the view mode shows it in place of the test object).
    std::function<BusinessObject*(const CObjMapBODef&)> m_currentInstance;
    int Mode() const { return m_nMode; }

    // Save and Load with the file given (what the buttons run after their
    // file dialog); 0 or an errno value, respectively whether it was taken.
    int SaveTo(const CString& path);
    bool LoadFrom(const CString& path);

    // The instance shown: the test object, or in the view mode the
    // debugger's instance at its halt when there is one.
    BusinessObject* TestObject() const;
    CObjMapBODef& Definition() const { return m_def; }
    CTLTestInstance& InstanceTree() { return m_instance; }
    CComboBox& VerbList() { return m_verbs; }

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void PostNcDestroy() override;
    afx_msg void OnVerbChanged();
    afx_msg void OnSaveFile();
    afx_msg void OnLoadFile();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void Layout();
    void SelectVerb();

    int m_nMode;
    CObjMapBODef& m_def;
    CTestObjects& m_objects;
    CComboBox m_verbs;
    CTLTestInstance m_instance;
    // The definition's verbs, read when the editor opens.
    std::vector<CString> m_verbNames;
};

} // namespace mapwrightclassic
