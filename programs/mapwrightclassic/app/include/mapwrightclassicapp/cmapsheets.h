// The editor's property sheets:
// - CPSMapBO: a slot's variable name and number (0 to 1024; a number
//   outside is refused and the page stays open); the type name is shown,
//   never applied.
// - CPSOptions: the program's options on two pages. CPPOptGeneral: the five
//   switches; the repository code editor can be turned off only while the
//   code editor is shared (unsharing turns it on). CPPOptKey: which keys held
//   during a drag make a link, a copy or join, and a split; two of them on
//   the same keys keep the page open with its message; the defaults come
//   back after an OK to the question.
// - CPSMap: the map's properties on one page, CPPMapGeneral: its name (not
//   edited while the map is stored in the server), the imports and the
//   declarations (each with a button that inserts an expression built for
//   it at the edit's selection), the data validation and trace levels (0 to
//   10) and whether invalid data fails the map (one of two texts).
// The sheets edit what they are given; the caller stores it.
#pragma once

#include <mapwrightclassicapp/mapwrightclassicapp_export.h>

#include <afx/ccombobox.h>
#include <afx/cedit.h>
#include <afx/cpropertysheet.h>

#include <functional>

class CDocument;

namespace mapwrightclassic {

class CClassicPreferences;
class CObjMapBODef;

class MAPWRIGHTCLASSICAPP_EXPORT CPPMapBOGeneral : public CPropertyPage {
public:
    static constexpr int kNumberMax = 1024;
    CPPMapBOGeneral(CObjMapBODef& def, CDocument* pDoc);
    BOOL OnInitDialog() override;
    void OnOK() override;

    CString m_strVarName;
    CString m_strTypeName;
    int m_nNumber = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CObjMapBODef& m_def;
    CDocument* m_pDoc;
};

class MAPWRIGHTCLASSICAPP_EXPORT CPSMapBO : public CPropertySheet {
public:
    CPSMapBO(CObjMapBODef& def, CDocument* pDoc, CWnd* pParent = nullptr);
    CPPMapBOGeneral m_general;
};

class MAPWRIGHTCLASSICAPP_EXPORT CPPOptGeneral : public CPropertyPage {
public:
    explicit CPPOptGeneral(CClassicPreferences& prefs);
    BOOL OnInitDialog() override;
    void OnOK() override;

    int m_bOptimized;
    int m_bShareCodeEditor;
    int m_bReposCodeEditor;
    int m_bMultiSource;
    int m_bCompileTmpBoFirst;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnShareCodeEditor();
    DECLARE_MESSAGE_MAP()

private:
    CClassicPreferences& m_prefs;
};

class MAPWRIGHTCLASSICAPP_EXPORT CPPOptKey : public CPropertyPage {
public:
    // The key names offered, in list order, with their key states.
    struct KeyName {
        const char* pszName;
        int nKeyState;
    };
    static const KeyName kKeyNames[7];
    static constexpr int kFirstList = 1115; // to 1121; the first three edit
    static constexpr int kLists = 7;
    static constexpr int kEditedLists = 3;

    explicit CPPOptKey(CClassicPreferences& prefs);
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    void OnOK() override;

    int m_nSelected[kEditedLists] = {-1, -1, -1};

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnDefaults();
    DECLARE_MESSAGE_MAP()

private:
    void SelectKeys(bool bDefaults);
    CClassicPreferences& m_prefs;
};

class MAPWRIGHTCLASSICAPP_EXPORT CPPMapGeneral : public CPropertyPage {
public:
    static constexpr int kLevelMax = 10;
    CPPMapGeneral();
    BOOL OnInitDialog() override;

    // Non-zero: the name is not edited (the map is stored in the server).
    int m_nFlag = 0;
    CString m_strName;
    CString m_strImports;      // the first expression text
    CString m_strDeclarations; // the second
    int m_nValidationLevel = 0;
    int m_nTraceLevel = 0;
    // The chosen entry's text: string 33746 (fail) or 33747.
    CString m_strFailOnInvalid;
    CEdit m_imports;
    CEdit m_declarations;
    CComboBox m_failOnInvalid;
    // The expression builder the buttons run: false when cancelled, else
    // the expression built. Without one the buttons do nothing.
    std::function<bool(CString& expression)> m_buildExpression;
    // The expression in place of the edit's selection, the caret after it.
    static void InsertExpression(CEdit& edit, const CString& expression);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnBuildImports();
    afx_msg void OnBuildDeclarations();
    DECLARE_MESSAGE_MAP()
};

class MAPWRIGHTCLASSICAPP_EXPORT CPSMap : public CPropertySheet {
public:
    explicit CPSMap(CWnd* pParent = nullptr);
    CPPMapGeneral m_general;
};

class MAPWRIGHTCLASSICAPP_EXPORT CPSOptions : public CPropertySheet {
public:
    explicit CPSOptions(CClassicPreferences& prefs, CWnd* pParent = nullptr);
    CPPOptGeneral m_general;
    CPPOptKey m_keys;
};

} // namespace mapwrightclassic
