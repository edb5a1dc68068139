// CFindReplaceBox: the diagram editors' modeless find-and-replace box over
// one diagram's texts, with the diagram's search record. Find Next (OK)
// goes to the next occurrence and has the program show it; the find text
// stays as it is while its occurrences are gone through. Replace replaces
// the occurrence shown and goes to the next; Replace All replaces every one
// and says how many were found and how many replaced. Escape and Close hide
// the box. Without a diagram, or on a read-only one, nothing is replaced.
// A box made for it turns Replace off whenever a search ends, so that it is
// on only while an occurrence is shown. The program's box names
// the controls of its template, routes Replace and Replace All to the
// handlers here in its message map and does the diagram's part.
#pragma once

#include <suitecomponentdata/suitecomponentdata_export.h>

#include <afx/cdialog.h>
#include <afx/cstring.h>

namespace suite {

struct FindReplaceParams;

class SUITECOMPONENTDATA_EXPORT CFindReplaceBox : public CDialog {
public:
    // The template's controls.
    struct Controls {
        int nFind;
        int nReplaceWith;
        int nMatchCase;
        int nReplace;
        int nReplaceAll;
    };
    // The boxes the program words.
    enum EMessage { kNotFound, kNoMore, kReplacedOne, kReplacedMany };

    ~CFindReplaceBox() override;
    CFindReplaceBox(const CFindReplaceBox&) = delete;
    CFindReplaceBox& operator=(const CFindReplaceBox&) = delete;

    bool IsReadOnly() const { return m_bReadOnly; }

    // Find Next.
    void OnOK() override;
    // Escape and Close hide the box; it lives as long as the main frame.
    void OnCancel() override;

protected:
    CFindReplaceBox(const Controls& controls, bool bReplaceOnlyOnHit);

    // The diagram's search record (null: none) and whether it may be written.
    void Bind(FindReplaceParams* pParams, bool bReadOnly);
    FindReplaceParams* GetParams() const { return m_pParams; }

    // Whether the box searches a diagram.
    virtual bool HasDiagram() const = 0;
    // One find step, or the replace-all pass the record's mode asks for;
    // true on an occurrence found.
    virtual bool SearchStep(FindReplaceParams& params) = 0;
    virtual void ResetSearch(FindReplaceParams& params) = 0;
    // Has the occurrence found shown (the node-property dialog).
    virtual void ShowHit() = 0;
    // Replaces the occurrence shown; false when it was not replaced.
    virtual bool ReplaceShownHit(const CString& strFind, const CString& strWith) = 0;
    // After a replace-all pass, before its box.
    virtual void OnReplacedAll() {}
    // The text of a box: the find text, the replacement, the counts.
    virtual CString MessageText(EMessage nMessage, const CString& strFind, const CString& strWith, int nReplaced,
                                int nHits) const = 0;

    // The search ends: the record reset, the find text free (and Replace off
    // when the box was made so).
    void EndSearch();
    void EnableControl(int nID, bool bEnable);
    CString ControlText(int nID) const;

    afx_msg void OnReplace();
    afx_msg void OnReplaceAll();

    Controls m_controls;

private:
    void Tell(EMessage nMessage, const CString& strFind, const CString& strWith = CString());

    FindReplaceParams* m_pParams = nullptr;
    bool m_bReadOnly = true;
    bool m_bReplaceOnlyOnHit;
};

} // namespace suite
