// CFragment: one named piece of custom code the host edits, an activity
// (code-unit XML) or Java text, with its own document template and so its
// own document, frame and views. The session profile keeps the fragments;
// a closed fragment stays listed and its window is used again.
#pragma once

#include <blockwrighteditor/blockwrighteditor_export.h>

#include <blockwright/cacteditorsession.h>

#include <afx/cstring.h>

class CWnd;

namespace blockwright {

class CActivityDoc;
class CActivityDocTemplate;
class CActivityFrame;

class BLOCKWRIGHTEDITOR_EXPORT CFragment {
public:
    explicit CFragment(const CString& strName);
    CFragment(const CFragment&) = delete;
    CFragment& operator=(const CFragment&) = delete;
    // Destroys the frame and the document with the template.
    virtual ~CFragment();

    // Each creates the fragment and its template, then loads; the fragment
    // is answered whatever the load gave.
    static CFragment* CreateFromOpenRecord(tagCAEFRAGOPENSTRUCT& record);
    static CFragment* CreateNew(const CString& strName, const CString& strLabel, const CString& strDescription);
    static CFragment* CreateFromXml(const CString& strXml, const CString& strName, const CString& strLabel,
                                    const CString& strDescription);
    static CFragment* CreateFromJava(const CString& strJava, const CString& strName, const CString& strLabel,
                                     const CString& strDescription);

    // The template with its empty document, frame and views.
    void CreateTemplate();
    CActivityDoc* GetDocument() const;
    CActivityFrame* GetFrame() const;
    CActivityDocTemplate* GetTemplate() const { return m_pTemplate; }
    // The document holds this fragment's content.
    bool IsOpen() const;

    void SetName(const CString& strName) { m_strName = strName; }
    const CString& GetName() const { return m_strName; }
    // The window told about closing and saving; null: the application's main window.
    void SetParent(CWnd* pParent) { m_pParent = pParent; }
    CWnd* GetParent() const { return m_pParent; }
    void SetFrameFlag(bool bDestroyOnClose);
    void SetJavaReadOnly(bool bGenerated);

    bool NewDocument(const CString& strLabel, const CString& strDescription);
    bool LoadXml(const CString& strXml, const CString& strLabel, const CString& strDescription);
    bool LoadJava(const CString& strJava, const CString& strLabel, const CString& strDescription);
    bool Open(tagCAEFRAGOPENSTRUCT& record);
    bool ShowFrame(int nDisplayMode);
    bool Close(bool bQuick, bool bQuiet);
    bool Save(bool bQuiet);
    bool FindAndReplace(tagCAEFRAGFINDREPLACE& record);

private:
    CString m_strName;
    CActivityDocTemplate* m_pTemplate = nullptr; // owned
    CWnd* m_pParent = nullptr;
};

} // namespace blockwright
