// CDlgReplaceText: the modeless find-and-replace box of the diagram windows.
// Find Next (OK) goes to the next occurrence of the text in the diagram's
// labels, descriptions and kind settings and has the main window show it
// in the node-property dialog; Replace replaces that occurrence there and
// goes to the next; Replace All replaces every one
// that may be written and says how many were found and how many replaced
// (a start or service-call node's label is counted, never replaced, as it
// is made from other settings). Opened for finding only, replacing is off.
// The diagram editors' CFindReplaceBox; Replace is on only while an
// occurrence is shown.
#pragma once

#include <flowconvertapp/flowconvertapp_export.h>

#include <suitecomponentdata/cfindreplacebox.h>

namespace flowconvert {

class CScnEditController;
struct FindReplaceParams;

class FLOWCONVERTAPP_EXPORT CDlgReplaceText : public suite::CFindReplaceBox {
public:
    static constexpr UINT kTemplate = 155;
    static constexpr UINT kMatchCase = 1043;
    static constexpr UINT kReplacement = 1044;
    static constexpr UINT kSearch = 1049;
    static constexpr UINT kReplace = 3;
    static constexpr UINT kReplaceAll = 4;
    // Posted to the main window when Find Next found an occurrence: the
    // node-property dialog is brought forward on it.
    static constexpr UINT kShowHitMessage = 1034;

    CDlgReplaceText();
    ~CDlgReplaceText() override;

    BOOL Create(CWnd* pParentWnd);
    // Shows the box for the controller's diagram, with its parameters.
    void Open(CScnEditController* pController, FindReplaceParams* pParams, bool bReadOnly);
    // The controller's diagram goes: the box forgets it.
    void ForgetController(const CScnEditController* pController);
    // The diagram the box searches (none while it is closed).
    CScnEditController* GetController() const { return m_pController; }

protected:
    BOOL OnInitDialog() override;
    bool HasDiagram() const override { return m_pController != nullptr; }
    bool SearchStep(suite::FindReplaceParams& params) override;
    void ResetSearch(suite::FindReplaceParams& params) override;
    void ShowHit() override;
    bool ReplaceShownHit(const CString& strFind, const CString& strWith) override;
    CString MessageText(EMessage nMessage, const CString& strFind, const CString& strWith, int nReplaced,
                        int nHits) const override;
    DECLARE_MESSAGE_MAP()

private:
    CScnEditController* m_pController = nullptr;
};

} // namespace flowconvert
