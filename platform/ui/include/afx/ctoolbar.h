// CToolBar: a bar of command buttons in a frame. A button sends its command
// id to the frame like a menu item; the application's idle time enables,
// disables and checks the buttons through ON_UPDATE_COMMAND_UI.
#pragma once

#include <afx/ccontrolbar.h>

// Button styles and states (GetButtonStyle/SetButtonStyle).
#define TBBS_BUTTON 0x00000000
#define TBBS_SEPARATOR 0x00000001
#define TBBS_CHECKBOX 0x00000002
#define TBBS_GROUP 0x00000004
#define TBBS_CHECKGROUP (TBBS_GROUP | TBBS_CHECKBOX)
#define TBBS_CHECKED 0x00010000
#define TBBS_DISABLED 0x00040000
#define TBBS_INDETERMINATE 0x00100000

#include <memory>

class QToolBar;

class PLATFORMUI_EXPORT CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar();
    ~CToolBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);
    // One button per id (ID_SEPARATOR for a gap); the buttons' texts are empty.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);
    // The buttons of a TOOLBAR resource with their images, cut from the
    // BITMAP of the same id (light gray, the button face, is transparent).
    BOOL LoadToolBar(UINT nIDResource);
    // Images for the buttons from a BITMAP resource, SetSizes' image size
    // each (16 by 15 unless set); the n-th button that is no separator shows
    // the n-th image until SetButtonInfo gives it another.
    BOOL LoadBitmap(UINT nIDResource);
    void SetSizes(SIZE sizeButton, SIZE sizeImage);
    // A button's id, style and image index (-1: none).
    void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);
    void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
    int GetCount() const;
    UINT GetItemID(int nIndex) const;
    // The index of the button with that id, or -1.
    int CommandToIndex(UINT nIDFind) const;
    BOOL SetButtonText(int nIndex, LPCTSTR lpszText);
    CString GetButtonText(int nIndex) const;
    UINT GetButtonStyle(int nIndex) const;
    void SetButtonStyle(int nIndex, UINT nStyle);

    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

protected:
    // Gives each button the image of its command id in the TOOLBAR resource
    // nIDResource (buttons it does not list keep theirs); FALSE when the
    // resource or its bitmap is missing.
    BOOL SetImagesByCommand(UINT nIDResource);

private:
    struct Images;
    void ShowImage(int nIndex);

    QToolBar* m_pBar = nullptr;
    std::unique_ptr<Images> m_pImages;
};
