// CJavaView: the Java tab's text view, a rich edit view showing the
// activity's Java code: read-only (grey) while the code is generated,
// editable after Edit Code; find and replace for the session.
#pragma once

#include <blockwrighteditor/blockwrighteditor_export.h>

#include <blockwright/cacteditorsession.h>

#include <afx/crichedit.h>

namespace blockwright {

class CActivityDoc;

class BLOCKWRIGHTEDITOR_EXPORT CJavaView : public CRichEditView {
    DECLARE_DYNCREATE(CJavaView)
public:
    CJavaView();
    ~CJavaView() override;

    // Empties the text, sets read-only, clears undo and the modified flag.
    void Clear();
    void SetCode(const CString& strCode);
    void GetCode(CString& strCode) const;
    void SetReadOnly(bool bReadOnly);
    bool IsReadOnly() const { return m_bReadOnly; }
    void ApplyCodeFont();
    void ApplyTabSize();
    void GotoLine(int nLine);
    bool FindReplace(const tagCAEFRAGFINDREPLACE& record);
    CActivityDoc* GetActivityDoc() const;

protected:
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;

private:
    bool m_bReadOnly = true;
};

} // namespace blockwright
