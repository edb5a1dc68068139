// The tools' online help: a folder of HTML pages opened in the desktop's
// browser, a topic map (<app>Help.data) from window captions and tabs to
// pages, and the authoring of new topics (a skeleton page with a picture of
// the window).
#pragma once

#include <afx/cbytearray.h>
#include <afx/cdialog.h>
#include <afx/coblist.h>
#include <afx/cobject.h>
#include <afx/cstring.h>
#include <qvcommon2/qvcommon2_export.h>

class QvHelp;
class CPropertySheet;

// One entry of the topic map; serialised with schema 1 as "HTopic".
class QVCOMMON2_EXPORT HTopic : public CObject {
    DECLARE_SERIAL(HTopic)
public:
    HTopic();
    ~HTopic() override;
    HTopic(const HTopic&) = delete;
    HTopic& operator=(const HTopic&) = delete;

    void Serialize(CArchive& ar) override;

    CString m_strWindow;   // the window's caption made file-name safe
    CString m_strTab;      // the active tab or page, file-name safe; may be empty
    CString m_strSubTopic; // stored and shown, never set by the library
    CString m_strFileURL;  // the page, relative to the help folder, "/" separators
    BOOL m_bNew = FALSE;   // made by authoring and not confirmed yet (not stored)
    // The window's picture taken for authoring, as PNG bytes, or null (not stored).
    CByteArray* m_pImage = nullptr;
};

class QVCOMMON2_EXPORT QvHelp {
public:
    // The marker GetActiveTopic returns while the authoring dialog is active.
    static HTopic* const kAuthoringMarker;

    // Stores the name and the help folder (made canonical, case kept); the
    // documentation folder is the given one, else the help folder without its
    // last two path elements plus "/documentation". Then Load.
    QvHelp(LPCTSTR pszAppName, LPCTSTR pszHelpDir, LPCTSTR pszDocDir = nullptr);
    // Flush, then frees the topics.
    ~QvHelp();
    QvHelp(const QvHelp&) = delete;
    QvHelp& operator=(const QvHelp&) = delete;

    void SetActiveWindow(HWND hWnd) { m_hActiveWnd = hWnd; }

    // Reads the topic map; a map that could not be read whole is never written back.
    void Load();
    // Writes the topic map unless it is read-only.
    void Flush();

    void ShowHelp();
    void ShowHelpProperty();
    void ShowDocumentation();

    void AuthorHelp();
    void AuthorHelpProperty();

    HTopic* GetActiveTopic(BOOL bCreate);
    HTopic* GetActiveTopicProperty(BOOL bCreate);
    CString GetTabName(CWnd* pWnd);
    CString GetTabNameProperty(CWnd* pWnd);

    // Path of the topic map file.
    CString GetMapPath() const;
    // The canonical path of the page help folder + "/" + strPage when it lies
    // inside the help folder and ends in .htm or .html; else empty.
    CString ResolvePage(const CString& strPage) const;

    CString m_strAppName;
    CString m_strHelpDir;
    CString m_strDocDir;
    HWND m_hActiveWnd = nullptr;
    CObList m_topics;
    BOOL m_bReadOnly = FALSE;

private:
    enum class KeyKind { Plain, Property };
    HTopic* FindTopic(BOOL bCreate, KeyKind kind);
    void Author(KeyKind kind);
    CString TabSearch(CWnd* pWnd, bool bProperty);
    // Opens a page by its full path in the desktop's browser; true on success.
    bool OpenPage(const CString& strPath);
    // Opens a page under the help folder after checking it lies inside.
    bool OpenHelpPage(const CString& strRelative, CString& strTried);
};

// Authoring of one topic (template 2005).
class QVCOMMON2_EXPORT CAddHTopic : public CDialog {
    DECLARE_DYNAMIC(CAddHTopic)
public:
    CAddHTopic(HTopic* pTopic, QvHelp* pHelp, CWnd* pParent = nullptr);

    int m_bCreatePage = TRUE;
    HTopic* m_pTopic;
    QvHelp* m_pHelp;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnBrowse();
    afx_msg void OnAllTopics();
    DECLARE_MESSAGE_MAP()

private:
    bool WritePage();
};

// The whole topic map in a read-only grid (template 2007).
class QVCOMMON2_EXPORT CAllHTopics : public CDialog {
public:
    CAllHTopics(CObList* pTopics, CWnd* pParent = nullptr);

protected:
    BOOL OnInitDialog() override;

private:
    CObList* m_pTopics;
};
