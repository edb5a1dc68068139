/*
 * Supplies the pages of a toolbar customizing sheet: one with a check box per toolbar, one listing
 * commands by group. Each page builds its dialog template in memory, creates itself from it and
 * fills its controls in OnInitDialog, reading bars and resources through a manager pointer that
 * may be null. Check boxes act on the frame at once, and cancelling restores the visibility noted
 * when the page opened. Command groups have to be defined before the page is created, because the
 * group list is filled just once.
 */
#include <toolkit/sectoolbarsheet.h>

#include <afx/afxres.h>
#include <afx/cbutton.h>
#include <afx/cframewnd.h>
#include <afx/cgdiobject.h>
#include <afx/cimagelist.h>
#include <afx/clistbox.h>
#include <afx/clistctrl.h>
#include <afx/cmenu.h>
#include <toolkit/sectoolbarmanager.h>

#include <QDockWidget>
#include <QString>

#include <map>

IMPLEMENT_DYNAMIC(SECToolBarsPage, CPropertyPage)
IMPLEMENT_DYNAMIC(SECToolBarCmdPage, CPropertyPage)
IMPLEMENT_DYNAMIC(SECToolBarSheet, CPropertySheet)

namespace {

constexpr UINT kMaxToolBars = 0x80; // check box ids SEC_IDC_TOOLBAR_FIRST and on
constexpr auto kToolBarResourceType = static_cast<ResourceType>(241);
constexpr COLORREF kButtonFace = RGB(192, 192, 192);

// A page's dialog template in memory (the binary layout CDialog::CreateIndirect
// reads): a child page in the usual dialog font, then its controls.
class PageTemplate {
public:
    PageTemplate(short cx, short cy)
    {
        DWord(WS_CHILD | WS_CAPTION | DS_SETFONT);
        DWord(0);
        // The number of controls goes here; Control raises it for each one added.
        m_nCountAt = m_words.size();
        Word(0);
        for (short v : {short(0), short(0), cx, cy})
            Word(static_cast<WORD>(v));
        Word(0); // no menu
        Word(0); // the dialog class
        Text("");
        Word(8);
        Text("MS Shell Dlg");
    }
    // A control of a standard class (its atom) or of a named class.
    void Control(WORD nAtom, const char* pszClass, const CString& strText, UINT nID, DWORD dwStyle, short x, short y,
                 short cx, short cy)
    {
        // Each control must start on a 4-byte boundary, that is at an even word index. A check box
        // titled "Main" takes 17 words, so the next control is preceded by one padding word.
        if (m_words.size() % 2 != 0)
            Word(0);
        DWord(dwStyle | WS_CHILD | WS_VISIBLE);
        DWord(0);
        for (short v : {x, y, cx, cy})
            Word(static_cast<WORD>(v));
        Word(static_cast<WORD>(nID));
        if (pszClass == nullptr) {
            // 0xFFFF tells the reader that the next word is a class atom rather than text.
            Word(0xFFFF);
            Word(nAtom);
        } else {
            Text(pszClass);
        }
        Text(strText);
        // No creation data follows.
        Word(0);
        ++m_words[m_nCountAt];
    }
    // Points into m_words, so it holds only until the next Control call or the end of this object.
    LPCDLGTEMPLATE Get() const { return reinterpret_cast<LPCDLGTEMPLATE>(m_words.data()); }

private:
    void Word(WORD w) { m_words.push_back(w); }
    void DWord(DWORD d)
    {
        // Low word first, as a DWORD lies in little-endian memory.
        Word(static_cast<WORD>(d & 0xFFFF));
        Word(static_cast<WORD>(d >> 16));
    }
    void Text(const CString& strText)
    {
        const QString text = QString::fromUtf8(static_cast<LPCTSTR>(strText));
        for (const QChar c : text)
            Word(c.unicode());
        Word(0);
    }

    std::vector<WORD> m_words;
    std::size_t m_nCountAt = 0;
};

constexpr WORD kButtonAtom = 0x0080;
constexpr WORD kStaticAtom = 0x0082;
constexpr WORD kListBoxAtom = 0x0083;

// A command's text on the page: the tip line of its string ("prompt\ntip"),
// else the whole string, else its number.
CString CommandText(UINT nID)
{
    CString strText;
    // A command without text still gets a readable row: id 4321 with no string shows as "4321".
    if (!AfxLoadString(nID, strText) || strText.IsEmpty()) {
        strText.Format("%u", nID);
        return strText;
    }
    const int nBreak = strText.Find('\n');
    return nBreak >= 0 ? strText.Mid(nBreak + 1) : strText;
}

// A menu's title without its mnemonic mark and accelerator text.
CString MenuTitle(const CString& strItem)
{
    CString strTitle;
    for (int i = 0; i < strItem.GetLength() && strItem[i] != '\t'; ++i) {
        // "&File\tAlt+F" becomes "File": a single mark is skipped and the tab ends the loop. In
        // "Cut && Paste" the first mark is stepped over and the second kept, giving "Cut & Paste".
        if (strItem[i] == '&' && i + 1 < strItem.GetLength() && strItem[i + 1] != '&')
            continue;
        if (strItem[i] == '&')
            ++i;
        strTitle += strItem[i];
    }
    return strTitle;
}

// A TOOLBAR resource: its image size and its ids (0 a separator).
bool ReadToolBarIds(UINT nID, int& cx, int& cy, std::vector<UINT>& ids)
{
    const ResourceEntry* pEntry = AfxFindResource(nullptr, kToolBarResourceType, nID);
    if (pEntry == nullptr || pEntry->size < 8)
        return false;
    const BYTE* p = pEntry->data;
    const auto u16 = [p](std::size_t at) { return static_cast<UINT>(p[at] | (p[at + 1] << 8)); };
    const UINT nCount = u16(6);
    // Four 16-bit header fields, then 4 bytes per id: a count of 3 needs at least 20 bytes.
    // Checking the size first keeps the loop below inside the resource.
    if (u16(0) != 1 || u16(2) == 0 || u16(4) == 0 || pEntry->size < 8 + std::size_t{nCount} * 4)
        return false;
    cx = static_cast<int>(u16(2));
    cy = static_cast<int>(u16(4));
    ids.clear();
    // Ids are 32-bit, low half first; they are put together byte by byte, so the data needs no
    // alignment.
    for (UINT i = 0; i < nCount; ++i)
        ids.push_back(u16(8 + i * 4) | (u16(10 + i * 4) << 16));
    return true;
}

bool IsShown(CControlBar* pBar)
{
    QDockWidget* pDock = pBar != nullptr ? pBar->GetDockWidget() : nullptr;
    // isHidden is false for a bar whose main window is merely not on screen, where a visibility
    // test would call the bar hidden. A null bar counts as not shown.
    return pDock != nullptr ? !pDock->isHidden() : pBar != nullptr && pBar->IsWindowVisible();
}

} // namespace

// ---------------------------------------------------------------------------
// SECToolBarsPage

BEGIN_MESSAGE_MAP(SECToolBarsPage, CPropertyPage)
    ON_CONTROL_RANGE(BN_CLICKED, SEC_IDC_TOOLBAR_FIRST, SEC_IDC_TOOLBAR_FIRST + kMaxToolBars - 1, OnToolBarCheck)
END_MESSAGE_MAP()

SECToolBarsPage::SECToolBarsPage()
{
    m_strCaption = "Toolbars";
}

SECToolBarsPage::~SECToolBarsPage() = default;

BOOL SECToolBarsPage::Create(UINT /*nIDTemplate*/, CWnd* pParentWnd)
{
    m_barIds.clear();
    const int nBars = m_pManager != nullptr ? std::min<int>(m_pManager->GetToolBarCount(), kMaxToolBars) : 0;
    // Rows are 14 units apart, starting at 20: five bars need 100 and get the minimum of 110, six
    // get 114.
    PageTemplate page(220, static_cast<short>(std::max(110, 30 + nBars * 14)));
    page.Control(kStaticAtom, nullptr, "Toolbars:", static_cast<UINT>(-1), SS_LEFT, 7, 7, 200, 9);
    for (int i = 0; i < nBars; ++i) {
        page.Control(kButtonAtom, nullptr, m_pManager->GetToolBarTitle(i), SEC_IDC_TOOLBAR_FIRST + i,
                     BS_AUTOCHECKBOX | WS_TABSTOP, 12, static_cast<short>(20 + i * 14), 200, 10);
        // Entry i belongs to check box SEC_IDC_TOOLBAR_FIRST + i; the other methods rely on this
        // pairing.
        m_barIds.push_back(m_pManager->GetToolBarID(i));
    }
    return CreateIndirect(page.Get(), pParentWnd);
}

BOOL SECToolBarsPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_shownAtStart.clear();
    // Without a manager m_barIds is empty, so m_pManager is not touched. m_shownAtStart is filled
    // in step with m_barIds for OnReset.
    for (std::size_t i = 0; i < m_barIds.size(); ++i) {
        const bool bShown = IsShown(m_pManager->ToolBarFromID(m_barIds[i]));
        m_shownAtStart.push_back(bShown);
        CheckDlgButton(SEC_IDC_TOOLBAR_FIRST + static_cast<int>(i), bShown ? BST_CHECKED : BST_UNCHECKED);
    }
    return TRUE;
}

void SECToolBarsPage::OnToolBarCheck(UINT nID)
{
    // Unsigned: an id below the first one wraps to a huge index and fails the range test.
    const std::size_t nIndex = nID - SEC_IDC_TOOLBAR_FIRST;
    CFrameWnd* pFrame = m_pManager != nullptr ? m_pManager->GetFrameWnd() : nullptr;
    if (pFrame == nullptr || nIndex >= m_barIds.size())
        return;
    // BS_AUTOCHECKBOX has already flipped the box, so its state is the wanted visibility. The
    // final FALSE applies it without delay.
    if (SECToolBar* pBar = m_pManager->ToolBarFromID(m_barIds[nIndex]))
        pFrame->ShowControlBar(pBar, IsDlgButtonChecked(static_cast<int>(nID)) == BST_CHECKED, FALSE);
}

void SECToolBarsPage::OnReset()
{
    // Cancel: every toolbar shown or hidden as it was when the page opened.
    CFrameWnd* pFrame = m_pManager != nullptr ? m_pManager->GetFrameWnd() : nullptr;
    // If the page was never opened, m_shownAtStart is empty and no bar changes.
    for (std::size_t i = 0; pFrame != nullptr && i < m_shownAtStart.size(); ++i)
        if (SECToolBar* pBar = m_pManager->ToolBarFromID(m_barIds[i]))
            pFrame->ShowControlBar(pBar, m_shownAtStart[i] ? TRUE : FALSE, FALSE);
    CPropertyPage::OnReset();
}

// ---------------------------------------------------------------------------
// SECToolBarCmdPage

struct SECToolBarCmdPage::Group {
    CString m_strTitle;
    // A menu group leaves m_ids empty; its rows come from the frame's menu at the time it is
    // selected.
    bool m_bMenus = false;
    std::vector<UINT> m_ids;
};

// The buttons' pictures from the manager's TOOLBAR resources: the first
// resource that lists a command gives its picture.
struct SECToolBarCmdPage::Pictures {
    // Held by the page because the list control draws from this list.
    CImageList m_list;
    std::map<UINT, int> m_imageOf;
};

BEGIN_MESSAGE_MAP(SECToolBarCmdPage, CPropertyPage)
    ON_LBN_SELCHANGE(SEC_IDC_CMD_GROUPS, OnGroupChanged)
END_MESSAGE_MAP()

SECToolBarCmdPage::SECToolBarCmdPage(UINT nIDTemplate, UINT nIDCaption) : CPropertyPage(nIDTemplate, nIDCaption)
{
    if (nIDCaption == 0)
        m_strCaption = "Commands";
}

SECToolBarCmdPage::~SECToolBarCmdPage() = default;

void SECToolBarCmdPage::DefineBtnGroup(LPCTSTR lpszTitle, int nBtnCount, const UINT* lpBtnIds)
{
    auto pGroup = std::make_unique<Group>();
    pGroup->m_strTitle = lpszTitle != nullptr ? lpszTitle : "";
    // A null array gives an empty group, whatever nBtnCount says.
    for (int i = 0; lpBtnIds != nullptr && i < nBtnCount; ++i)
        if (lpBtnIds[i] != ID_SEPARATOR)
            pGroup->m_ids.push_back(lpBtnIds[i]);
    m_groups.push_back(std::move(pGroup));
}

void SECToolBarCmdPage::DefineMenuGroup(LPCTSTR lpszTitle)
{
    auto pGroup = std::make_unique<Group>();
    pGroup->m_strTitle = lpszTitle != nullptr ? lpszTitle : "";
    pGroup->m_bMenus = true;
    m_groups.push_back(std::move(pGroup));
}

BOOL SECToolBarCmdPage::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    PageTemplate page(250, 150);
    page.Control(kStaticAtom, nullptr, "Groups:", static_cast<UINT>(-1), SS_LEFT, 7, 7, 80, 9);
    // LBS_NOTIFY makes selection changes reach OnGroupChanged. There is no LBS_SORT, so a row's
    // index equals its group's index in m_groups, which SelectGroup depends on.
    page.Control(kListBoxAtom, nullptr, "", SEC_IDC_CMD_GROUPS, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 7, 18,
                 80, 125);
    page.Control(kStaticAtom, nullptr, "Buttons:", static_cast<UINT>(-1), SS_LEFT, 95, 7, 148, 9);
    page.Control(0, WC_LISTVIEW, "", SEC_IDC_CMD_BUTTONS,
                 LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 95, 18,
                 148, 125);
    if (!CreateIndirect(page.Get(), pParentWnd))
        return FALSE;
    m_nIDTemplate = nIDTemplate;
    return TRUE;
}

BOOL SECToolBarCmdPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_pPictures = std::make_unique<Pictures>();
    for (UINT nResource : m_pManager != nullptr ? m_pManager->GetToolBarResources() : std::vector<UINT>()) {
        int cx = 0;
        int cy = 0;
        std::vector<UINT> ids;
        CBitmap strip;
        if (!ReadToolBarIds(nResource, cx, cy, ids) || !strip.LoadBitmap(nResource))
            continue;
        // The first usable resource sets the image size for the whole list.
        if (m_pPictures->m_list.GetSafeHandle() == nullptr && !m_pPictures->m_list.Create(cx, cy, ILC_MASK, 16, 16))
            continue;
        const int nFirst = m_pPictures->m_list.Add(&strip, kButtonFace);
        if (nFirst < 0)
            continue;
        // The strip may hold fewer images than the resource has commands; those beyond nAdded get
        // no picture.
        const int nAdded = m_pPictures->m_list.GetImageCount() - nFirst;
        int nImage = 0;
        for (UINT nID : ids) {
            // Separators have no image in the strip. With ids {A, 0, B} and nFirst 4, A gets image
            // 4 and B image 5.
            if (nID == ID_SEPARATOR)
                continue;
            // emplace leaves an existing entry alone, so the earlier resource wins.
            if (nImage < nAdded)
                m_pPictures->m_imageOf.emplace(nID, nFirst + nImage);
            ++nImage;
        }
    }
    auto* pButtons = static_cast<CListCtrl*>(GetDlgItem(SEC_IDC_CMD_BUTTONS));
    auto* pGroups = static_cast<CListBox*>(GetDlgItem(SEC_IDC_CMD_GROUPS));
    if (pButtons == nullptr || pGroups == nullptr)
        return TRUE;
    CRect client;
    pButtons->GetClientRect(&client);
    pButtons->InsertColumn(0, "", LVCFMT_LEFT, std::max(60, client.Width() - 4));
    if (m_pPictures->m_list.GetSafeHandle() != nullptr)
        pButtons->SetImageList(&m_pPictures->m_list, LVSIL_SMALL);
    for (const auto& pGroup : m_groups)
        pGroups->AddString(pGroup->m_strTitle);
    SelectGroup(m_groups.empty() ? -1 : 0);
    return TRUE;
}

BOOL SECToolBarCmdPage::SelectGroup(int nGroup)
{
    auto* pButtons = static_cast<CListCtrl*>(GetDlgItem(SEC_IDC_CMD_BUTTONS));
    auto* pGroups = static_cast<CListBox*>(GetDlgItem(SEC_IDC_CMD_GROUPS));
    if (pButtons == nullptr || pGroups == nullptr || nGroup >= GetGroupCount())
        return FALSE;
    pGroups->SetCurSel(nGroup);
    pButtons->DeleteAllItems();
    // A negative index clears the selection and the button list and still counts as success; an
    // empty m_groups and a list box with no selection both lead here.
    if (nGroup < 0)
        return TRUE;
    const Group& group = *m_groups[static_cast<std::size_t>(nGroup)];
    if (group.m_bMenus) {
        CFrameWnd* pFrame = m_pManager != nullptr ? m_pManager->GetFrameWnd() : nullptr;
        CMenu* pMenu = pFrame != nullptr ? pFrame->GetMenu() : nullptr;
        for (int i = 0; pMenu != nullptr && i < pMenu->GetMenuItemCount(); ++i) {
            CString strItem;
            pMenu->GetMenuString(static_cast<UINT>(i), strItem, MF_BYPOSITION);
            // An item without text, such as a separator, gets no row.
            if (!strItem.IsEmpty())
                pButtons->InsertItem(pButtons->GetItemCount(), MenuTitle(strItem), -1);
        }
        return TRUE;
    }
    for (UINT nID : group.m_ids) {
        int nImage = -1;
        if (m_pPictures != nullptr)
            if (const auto found = m_pPictures->m_imageOf.find(nID); found != m_pPictures->m_imageOf.end())
                nImage = found->second;
        const int nItem = pButtons->InsertItem(pButtons->GetItemCount(), CommandText(nID), nImage);
        // Keeps the command id with its row, as the text alone would not identify it.
        pButtons->SetItemData(nItem, nID);
    }
    return TRUE;
}

void SECToolBarCmdPage::OnGroupChanged()
{
    if (auto* pGroups = static_cast<CListBox*>(GetDlgItem(SEC_IDC_CMD_GROUPS)))
        SelectGroup(pGroups->GetCurSel());
}

// ---------------------------------------------------------------------------
// SECToolBarSheet

SECToolBarSheet::SECToolBarSheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(nIDCaption, pParentWnd, iSelectPage)
{
    CString strCaption;
    // A missing or empty caption string falls back to a fixed title.
    if (!AfxLoadString(nIDCaption, strCaption) || strCaption.IsEmpty())
        SetTitle("Customize");
    // Removes the Apply button; check boxes on the toolbar page take effect as they are clicked.
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
}

SECToolBarSheet::~SECToolBarSheet() = default;
