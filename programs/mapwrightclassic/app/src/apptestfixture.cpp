// Mapwrightclassic's own verbs of the suite's test fixture
// (suiteappfixture/appfixture.h): what an end-to-end test reads of the
// canvas and the output pane, the modal dialog's controls it fills and
// presses, the answers it gives the next boxes, and drags run through the
// real windows (the layer's scripted drag from the server's tree or a row,
// over the canvas's points, into the canvas's own drop handling):
//   map                          "map\t<title>"
//   dlgsettext <id> <text>       the text typed over the modal dialog's control
//   dlgsettextfile <id> <path>   the same with the text of a file (a password
//                                stands in no command line the log keeps)
//   dlgpress <id>                the modal dialog's button pressed (posted)
//   dlgitems <id>                "dlgitem\t<text>" of each item of its list box
//   answers <id>...              the next boxes' answers (IDOK 1, IDCANCEL 2,
//                                IDYES 6, IDNO 7), each box still logged
//   windows                      "window\t<i>\t<caption>\t<source|destination|temporary>"
//   dropbo <name> <left|right>   the server tree's business object dragged
//                                onto the canvas's left or right half
//   droprow <plain|ctrl|alt|shift> <i> <path> <j> <path>
//                                window i's row dragged onto window j's row
//                                with the keys; "droprow\t<effect>"
//   row <i> <path>               "row\t<action text>\t<code>"
//   flows                        "flows\t<count>"
//   clickflow <n>                a click on flow n's line; "clickflow\t<selected 1|0>"
//   output                       "output\t<line>" of each line of the output pane
//   rowat <i> <path>             "rowat\t<x> <y>": the middle of window i's row on
//                                the screen, where a person clicks it ("none")
#include "apptestfixture_p.h"

#include <mapwrightclassicapp/cmainframe.h>
#include <mapwrightclassicapp/cmapwrightclassicdoc.h>
#include <mapwrightclassicapp/cmapwrightclassicview.h>
#include <mapwrightclassicapp/coutputview.h>
#include <mapwrightclassicapp/cservertreeview.h>

#include <mapwrightclassicmodel/cdataflow.h>
#include <mapwrightclassicmodel/cnativemapmodel.h>
#include <mapwrightclassicmodel/cobjmapbodef.h>

#include <suiteappfixture/appfixture.h>

#include <afx/cdragscript.h>
#include <afx/clistbox.h>
#include <afx/cwinapp.h>
#include <afx/cwnd.h>
#include <afx/msgbox.h>

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>
#include <deque>
#include <fstream>
#include <istream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace mapwrightclassic {

namespace {

CMainFrame* Frame()
{
    return dynamic_cast<CMainFrame*>(AfxGetMainWnd());
}

CMapwrightclassicView* Canvas()
{
    CMainFrame* pFrame = Frame();
    return pFrame != nullptr ? pFrame->GetCanvas() : nullptr;
}

CMapwrightclassicDoc* Document()
{
    CMapwrightclassicView* pView = Canvas();
    return pView != nullptr ? pView->GetMapDoc() : nullptr;
}

CWnd* ModalDialog()
{
    QWidget* pModal = QApplication::activeModalWidget();
    return pModal != nullptr ? CWnd::FromHandle(CWnd::GetHandleOf(pModal)) : nullptr;
}

CWnd* ModalItem(std::istream& args)
{
    int nId = 0;
    args >> nId;
    CWnd* pDialog = ModalDialog();
    return pDialog != nullptr ? pDialog->GetDlgItem(nId) : nullptr;
}

// The attribute of window i at the path (as the drag payload names it).
CObjMapBODefAttr* AttrAt(size_t window, const std::string& path)
{
    CMapwrightclassicDoc* pDoc = Document();
    CMapwrightclassicView* pView = Canvas();
    CTreeListItem* pList = pView != nullptr ? pView->ListOf(window) : nullptr;
    if (pDoc == nullptr || pList == nullptr)
        return nullptr;
    for (int r = 0; r < pList->GetRowCount(); ++r) {
        auto* pAttr = reinterpret_cast<CObjMapBODefAttr*>(pList->GetItemData(r));
        if (pAttr != nullptr && pAttr->GetPath(false, false) == path.c_str())
            return pAttr;
    }
    return nullptr;
}

void Map(std::istream&)
{
    CMapwrightclassicDoc* pDoc = Document();
    appfixture::Note("map", pDoc != nullptr ? pDoc->Map().Title() : CString());
}

void SetItemText(CWnd* pItem, const QString& text)
{
    if (auto* pEdit = qobject_cast<QLineEdit*>(pItem->GetWidget())) {
        pEdit->selectAll();
        pEdit->insert(text);
    } else {
        pItem->SetWindowText(text.toUtf8().constData());
    }
}

void DialogSetText(std::istream& args)
{
    CWnd* pItem = ModalItem(args);
    const std::string text = appfixture::RestOfLine(args);
    if (pItem == nullptr) {
        appfixture::Note("dlgsettext", "0");
        return;
    }
    SetItemText(pItem, QString::fromUtf8(text.c_str()));
    appfixture::Note("dlgsettext", "1");
}

void DialogSetTextFile(std::istream& args)
{
    CWnd* pItem = ModalItem(args);
    std::ifstream in(appfixture::RestOfLine(args));
    std::string text;
    std::getline(in, text);
    if (pItem != nullptr && in)
        SetItemText(pItem, QString::fromUtf8(text.c_str()));
    std::fill(text.begin(), text.end(), '\0');
    appfixture::Note("dlgsettextfile", pItem != nullptr && in ? "1" : "0");
}

void DialogPress(std::istream& args)
{
    int nId = 0;
    args >> nId;
    CWnd* pDialog = ModalDialog();
    CWnd* pButton = pDialog != nullptr ? pDialog->GetDlgItem(nId) : nullptr;
    // Posted: the dialog ends in its own loop, after this command.
    if (pDialog != nullptr && (pButton != nullptr || nId == IDOK || nId == IDCANCEL))
        pDialog->PostMessage(WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED),
                             reinterpret_cast<LPARAM>(pButton != nullptr ? pButton->GetSafeHwnd() : nullptr));
    appfixture::Note("dlgpress", pDialog != nullptr ? "1" : "0");
}

void DialogItems(std::istream& args)
{
    auto* pList = static_cast<CListBox*>(ModalItem(args));
    for (int i = 0; pList != nullptr && i < pList->GetCount(); ++i) {
        CString text;
        pList->GetText(i, text);
        appfixture::Note("dlgitem", text);
    }
}

std::deque<int>& Answers()
{
    static std::deque<int> s_answers;
    return s_answers;
}

void GiveAnswers(std::istream& args)
{
    static bool s_bInstalled = false;
    if (!s_bInstalled) {
        s_bInstalled = true;
        // Before the fixture's own answerer (the log and the default button).
        auto pPrevious = std::make_shared<MessageBoxHandler>();
        *pPrevious = AfxSetMessageBoxHandler([pPrevious](const MessageBoxRequest& request) {
            if (Answers().empty())
                return *pPrevious ? (*pPrevious)(request) : AfxGetDefaultMessageBoxAnswer(request.type);
            const int nAnswer = Answers().front();
            Answers().pop_front();
            appfixture::Note("box", request.text);
            return nAnswer;
        });
    }
    for (int nAnswer = 0; args >> nAnswer;)
        Answers().push_back(nAnswer);
}

void Windows(std::istream&)
{
    CMapwrightclassicDoc* pDoc = Document();
    CMapwrightclassicView* pView = Canvas();
    if (pDoc == nullptr || pView == nullptr)
        return;
    const CNativeMapModel& model = pDoc->Model();
    for (size_t i = 0; i < model.m_windows.size(); ++i) {
        const BYTE role = model.m_windows[i]->m_pDef->GetRole();
        CString line;
        line.Format("%u\t%s\t%s", static_cast<unsigned>(i), pView->CaptionText(i).GetString(),
                    role == SlotSource        ? "source"
                    : role == SlotDestination ? "destination"
                                              : "temporary");
        appfixture::Note("window", line);
    }
}

void DropBusObj(std::istream& args)
{
    std::string name, half;
    args >> name >> half;
    CMainFrame* pFrame = Frame();
    CMapwrightclassicView* pView = Canvas();
    CServerTreeView* pTree = pFrame != nullptr ? pFrame->GetServerTree() : nullptr;
    if (pView == nullptr || pTree == nullptr)
        return;
    CRect client;
    pView->GetClientRect(&client);
    // An empty place in the half: below the windows already there.
    const int x = half == "right" ? client.Width() * 3 / 4 - 60 : 20;
    int y = 20;
    if (CMapwrightclassicDoc* pDoc = Document())
        for (const CBusObjWindowData* w : pDoc->Model().m_windows)
            if ((w->m_left < client.Width() / 2) == (half != "right"))
                y = std::max<int>(y, w->m_bottom + 10);
    CDragScript script;
    script.NextDrag().Over(pView, CPoint(x, y), MK_LBUTTON).Drop();
    appfixture::Note("dropbo", pTree->BeginBusObjDrag(name.c_str()) == DROPEFFECT_COPY ? "1" : "0");
}

void DropRow(std::istream& args)
{
    std::string keys, from, to;
    size_t i = 0, j = 0;
    args >> keys >> i >> from >> j >> to;
    CMapwrightclassicView* pView = Canvas();
    CObjMapBODefAttr* pSource = AttrAt(i, from);
    CObjMapBODefAttr* pDest = AttrAt(j, to);
    if (pView == nullptr || pSource == nullptr || pDest == nullptr) {
        appfixture::Note("droprow", "none");
        return;
    }
    const DWORD dwKeys = keys == "ctrl" ? MK_CONTROL : keys == "alt" ? MK_ALT : keys == "shift" ? MK_SHIFT : 0;
    CDragScript script;
    script.NextDrag().Over(pView, pView->RowRect(pDest).CenterPoint(), MK_LBUTTON | dwKeys).Drop();
    CString effect;
    effect.Format("%lu", static_cast<unsigned long>(pView->BeginRowDrag(pSource)));
    appfixture::Note("droprow", effect);
}

void Row(std::istream& args)
{
    size_t i = 0;
    std::string path;
    args >> i >> path;
    CObjMapBODefAttr* pAttr = AttrAt(i, path);
    appfixture::Note("row", pAttr != nullptr ? pAttr->GetActionText(true) + "\t" + pAttr->GetCode() : CString("none"));
}

void Flows(std::istream&)
{
    CMapwrightclassicDoc* pDoc = Document();
    CString text;
    text.Format("%u", pDoc != nullptr ? static_cast<unsigned>(pDoc->Model().m_links.size()) : 0u);
    appfixture::Note("flows", text);
}

void ClickFlow(std::istream& args)
{
    size_t n = 0;
    args >> n;
    CMapwrightclassicDoc* pDoc = Document();
    CMapwrightclassicView* pView = Canvas();
    if (pDoc == nullptr || pView == nullptr || n >= pDoc->Model().m_links.size()) {
        appfixture::Note("clickflow", "0");
        return;
    }
    // A click in the middle of its line, as a person selects it.
    pView->UpdateFlowPositions();
    CDataFlow* pFlow = pDoc->Model().m_links[n];
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    pFlow->GetPosition(x1, y1, x2, y2);
    const CPoint middle((x1 + x2) / 2, (y1 + y2) / 2);
    pView->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(middle.x, middle.y));
    pView->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(middle.x, middle.y));
    appfixture::Note("clickflow", pFlow->m_bSelected ? "1" : "0");
}

void Output(std::istream&)
{
    CMainFrame* pFrame = Frame();
    COutputView* pOutput = pFrame != nullptr ? pFrame->GetOutput() : nullptr;
    for (const CString& line : pOutput != nullptr ? pOutput->GetLines() : std::vector<CString>())
        appfixture::Note("output", line);
}

void RowAt(std::istream& args)
{
    size_t i = 0;
    std::string path;
    args >> i >> path;
    CMapwrightclassicView* pView = Canvas();
    CObjMapBODefAttr* pAttr = AttrAt(i, path);
    if (pView == nullptr || pAttr == nullptr) {
        appfixture::Note("rowat", "none");
        return;
    }
    CPoint at = pView->RowRect(pAttr).CenterPoint();
    pView->ClientToScreen(&at);
    CString text;
    text.Format("%ld %ld", static_cast<long>(at.x), static_cast<long>(at.y));
    appfixture::Note("rowat", text);
}

const appfixture::Verb kVerbs[] = {
    {"map", Map},
    {"dlgsettext", DialogSetText},
    {"dlgsettextfile", DialogSetTextFile},
    {"dlgpress", DialogPress},
    {"dlgitems", DialogItems},
    {"answers", GiveAnswers},
    {"windows", Windows},
    {"dropbo", DropBusObj},
    {"droprow", DropRow},
    {"row", Row},
    {"flows", Flows},
    {"clickflow", ClickFlow},
    {"output", Output},
    {"rowat", RowAt},
};

} // namespace

const appfixture::ProgramFixture kFixture{"MAPWRIGHTCLASSIC", kVerbs, std::size(kVerbs)};

} // namespace mapwrightclassic
