// CBowrightDoc: the document of one editor window. It shows one business
// object definition, which the project's data manager owns, and keeps the
// definitions opened in that window (its own and contained ones expanded in
// the attribute grid). Its title is "<name>:<project>", with " *" while the
// definition, an open contained one or a pending change the window owns is
// modified. Views reach the document's hooks through CBowrightViewHooks.
#pragma once

#include <bowrightdoc/bowrightdoc_export.h>

#include <afx/cdocument.h>
#include <afx/cmapstringtoob.h>
#include <afx/cstring.h>

namespace srvlink2 {
class CRZBusObjDef;
}

class CView;

namespace bowright {

// What the document asks of its views; an editor view derives from CView
// and from this.
class BOWRIGHTDOC_EXPORT CBowrightViewHooks {
public:
    virtual ~CBowrightViewHooks();
    // A definition name was added to, removed from, or the names of the
    // project were reloaded.
    virtual void OnBONameAdded(const CString& strName);
    virtual void OnBONameRemoved(const CString& strName);
    virtual void OnBONamesReset();
    // Shows the definition again as it now stands.
    virtual void RefreshFromDefinition();
    // True for a view that shows the print preview.
    virtual bool IsPrintPreview() const;
};

// The kinds of CBowrightDoc::NotifyViews.
inline constexpr int BR_NOTIFY_NAME_REMOVED = 7;
inline constexpr int BR_NOTIFY_NAME_ADDED = 8;
inline constexpr int BR_NOTIFY_NAMES_RESET = 9;

class BOWRIGHTDOC_EXPORT CBowrightDoc : public CDocument {
    DECLARE_DYNCREATE(CBowrightDoc)
public:
    CBowrightDoc();
    ~CBowrightDoc() override;

    // With a definition: "<name>:<project>" and " *" when modified; the
    // text given is used only without a definition.
    void SetTitle(LPCTSTR lpszTitle) override;
    // The definition lies on a pending-change path, or it or an open
    // contained definition is modified.
    BOOL IsModified() override;
    // Rebuilds the title, then keeps the flag.
    void SetModifiedFlag(BOOL bModified = TRUE) override;
    // Nothing is serialised: definitions are saved as repository text.
    void Serialize(CArchive& ar) override;

    srvlink2::CRZBusObjDef* GetDefinition() const { return m_pDefinition; }
    void SetDefinition(srvlink2::CRZBusObjDef* pDef) { m_pDefinition = pDef; }
    // Name to definition of every definition opened in this window.
    CMapStringToOb& GetOpenedDefinitions() { return m_mapOpened; }

    // For every view of every editor document: kind 8 OnBONameAdded(name),
    // 7 OnBONameRemoved(name), 9 OnBONamesReset().
    void NotifyViews(int nKind, const CString& strName);
    // RefreshFromDefinition on each view of this document.
    void RefreshViews();
    // Whether an editor document holds the name among its opened definitions.
    static bool IsNameInAnyDocument(const CString& strName);
    // Every editor document alive, in the order they were made.
    static int GetDocumentCount();
    static CBowrightDoc* GetDocumentAt(int nIndex);
    bool IsPrintPreviewActive() const;
    CView* GetFirstView() const;
    CView* GetSecondView() const;

    // While set, the attributes view marks the attributes of the opened
    // definitions closed when it goes; cleared when another window expands
    // this document's definition.
    bool m_bCloseAttributes = true;

private:
    srvlink2::CRZBusObjDef* m_pDefinition = nullptr; // not owned
    CMapStringToOb m_mapOpened{10};
};

} // namespace bowright
