// Flowconvert's side of the suite's test fixture. "ready" comes once the
// main window has painted, before the conversion of the command line runs
// (so that the window is seen to answer while the run waits for the
// server); "converted\t<1|0>" when that run ended. Its verbs, beside the
// common ones:
//   tree          "tree\t<depth>\t<kind>\t<text>" for each item of the
//                 collaboration tree, depth first, then "tree\tend"
//   documents     "document\t<title>\t<components>\t<selected ids>" for each
//                 open diagram window (the selected ids blank-separated),
//                 "xml\t<path>\t<characters shown>" for each XML window,
//                 then "documents\tend"
//   output        "output\t<line>" for each line of the output bar, then
//                 "output\t<1 shown|0 hidden>"
//   status        "status\t<the status bar's message>"
//   open <path>   opens the diagram at that place of the document
//   outputline <line>  the output bar's double-click on that line
//   components <title>  "component\t<uid>\t<type>\t<label>\t<from uid>\t<to uid>"
//                 for each symbol and link of the diagram window of that title
//                 (a link's ends, 0 for a free one), then "components\t<count>"
//   port <title> <uid> <index>  "point\t<x>\t<y>": the logical point of a port
//   click <title> <x> <y>  a left press and release at that logical point of
//                 the diagram window, through the window layer's mouse events
//   clickport <title> <x> <y> <in|out>  a left press and release at the middle
//                 of the first transition port of that direction of the
//                 symbol at the logical point; "clickport\tnone" when none
//   dblclick <title> <x> <y>  a left double click at that logical point
//   nodeprop      "nodeprop\t<1 shown|0>\t<title>\t<label>\t<description>\t<code>
//                 \t<T transition|E exception|- none>\t<condition>\t<exception>"
//                 of the node-property dialog
//   nodecolors    "nodecolors\t<word>=<colour as hex COLORREF>[b bold]..." for
//                 each word of the node-property dialog's code editor
//   nodeiter      "nodeiter\t<attribute|object>\t<business object>\t<variable>
//                 \t<1 read only|0>\t<1 radios enabled|0>" of an iterator shown
//                 in the node-property dialog, "nodeiter\tnone" else
//   textdump <title> <path>  the diagram's text dump, its file question
//                 answered with the path ("" cancels), a question whether
//                 to overwrite answered yes: each box, then
//                 "textdump\t<open|save>\t<title>\t<proposed name>" and
//                 "textdumpfilters\t<filter>|..." for each question
//   font <title>  the font command of the diagram window, its dialog
//                 cancelled: "font\t<the dialog's caption>"
//   nodecheck <id> <0|1>  the check of a button of the node-property dialog
//   nodeset <id> <text>  the text of a control of the node-property dialog
//   nodebutton <id>  a click on a button of the node-property dialog
//   post <title> <id>  the same command once the verb is done (a command that
//                 waits for the server leaves the fixture answering)
//   findid <title> <entry>  the entry of the find-by-identifier box, as its
//                 OK hands it to the diagram window
//   diagrammenu <title> <uid>  a right click on the middle of that component
//                 of the diagram window (0: on empty space, far from any):
//                 "diagrammenu\t<entry>|<entry>..." ("-" a separator)
//   menuchecks <title> <uid>  the context menu the right click on that
//                 component (0: empty space) shows, as the diagram window makes
//                 it: "menuchecks\t<entry>[*]|..." ("*" a checked entry)
//   menuchoose <title> <uid> <id>  a right click there, that entry chosen
//   linkflag <title> <uid>  "linkflag\t<uid>\t<1 right-angled|0>" of a link
//   dblclickid <title> <uid>  a left double click at the middle of that
//                 component of the diagram window
//   freetexts <title>  "freetext\t<uid>\t<text>" for each free text of the
//                 diagram, then "freetexts\t<1 a text edited in place|0>"
//   textedit <title> <text>  the text typed into the in-place edit of that
//                 window: "textedit\t<1 there was one|0>"
//   complist <title> <id>  that component list command (32836, 32837): its
//                 box's caption as "complist\t<caption>\t<line above>", each
//                 line of its text as "compline\t<line>"
//   outputclick <text>  a double click on the output bar's first line that
//                 holds the text, through its text area's mouse events:
//                 "outputclick\t<the text selected then>" ("none": no such line)
//   send <title> <id>  a command to that diagram window, as its menu item
//                 sends it while the window is active
//   state <title> <id>  "state\t<id>\t<1 enabled|0>\t<check>" of a command
//                 asked as its menu item is, in that diagram window
//   nodegrid      "nodegrid\t<row>\t<cell>..." for each row of a service call's
//                 port and verb grid (column 0 the port), then "nodegrid\tend"
//   nodecell <row> <col>  that cell of the grid made current, as a click does
//   toolbars      "toolbar\t<id>\t<1 shown|0>\t<button commands (0 a separator)>"
//                 for each tool bar of the main window
//   toolbutton <bar> <id>  a click on that button of that tool bar:
//                 "toolbutton\t<1 enabled|0>" ("none" without the button)
//   toolbarplaces  "toolbarplace\t<id>\t<left>\t<top>\t<right>\t<bottom>"
//                 for each tool bar, in the main window's coordinates
//   toplevels     "toplevel\t<title>" for each top-level window shown
//   drop <path>   the file dropped on the main window: "drop\t<1 taken|0>",
//                 its boxes as "box"
//   commandfile <id> <path>  that command to the main window, its file
//                 question answered with the path: its boxes as "box", then
//                 "filequestion\t<open|save>" for each question a file dialog recorded
//   mdi           "mdi\t<title>\t<1 active|0>" for each window of the main
//                 window's window area, then "mdi\tend"
//   nodepage      "nodepage\t<page in front>\t<1 tabs shown|0>\t<1 sheet shown|0>"
//                 of the node-property dialog's sheet
//   commandanswer <id> <yes|no|cancel>  that command to the main window, a
//                 question it asks answered so: its boxes as "box"
//   framemsg <message> <wparam> <lparam> <yes|no|cancel>  that message sent
//                 to the main window, a question it asks answered so: its
//                 boxes as "box"
//   nodeclose <yes|no|cancel>  the node-property dialog's Close, a question
//                 answered so: its boxes as "box", then "nodeclose\t<1 still
//                 shown|0>"
//   nodeget <id>  "nodeget\t<id>\t<text>\t<1 read only|0>\t<1 shown|0>\t
//                 <selection start>-<end>" of a control of the node-property
//                 dialog (the selection "-" but of an edit)
//   nodelayout <width> <height>  the node-property dialog resized so:
//                 "nodelayout\t<client width>\t<client height>", then
//                 "nodectl\t<id>\t<left>\t<top>\t<right>\t<bottom>\t<1 frame|0>"
//                 for each control shown
//   pages <title> <across> <down>  the diagram-size dialog of that window,
//                 the counts typed and OK pressed: "pages\t<dialog result>\t
//                 <across spin low-high>\t<down spin low-high>\t<OK 1 enabled|0>
//                 \t<pages across>x<pages down> after>", its boxes as "box"
//   rtset <id> <text>  the text of a control of the find-and-replace box
//   rtcheck <id> <0|1>  a check box of it
//   rtbutton <id>  a click on one of its buttons
//   newscenario <name>|<description>  File > New Scenario, its box answered
//                 with them and OK: its boxes as "box", then
//                 "newscenario\t<the box's result|-1 not shown>"
//   scenariodef <title|tree> [<description>|<definitions>]  the scenario
//                 definitions of that diagram window's scenario (or the tree's
//                 selected one): "scenariodef\t<caption>\t<description>\t
//                 <definitions>" as it opens; with the texts given they are
//                 typed and Apply pressed, then Close; its boxes as "box"
//   treeselect <path>  the tree's item of the diagram at that place selected
//   treemenu      the tree's context menu of the selected item:
//                 "treemenu\t<entry>|<entry>..." ("-" a separator; none: no menu)
//   dupids        the identifier check of the tree's selected item (32839):
//                 its boxes as "box", "dupids\t<caption>" and "dupline\t<line>"
//                 for each line of the window that shows the table
//   With FLOWCONVERT_DIALOG_PICTURES=<folder> each box these verbs answer is
//   drawn into <folder>/<template>.png as it opens.
//   The template properties' window (View > Template Properties, command 32850):
//   tpgrid <id>   "tprow\t<id>\t<row>\t<cell>..." for each row of that grid of
//                 a page, then "tpgrid\t<id>\t<rows>\t<selected rows>"
//   tpcell <id> <row> <col> <text>  a cell's text, as typed
//   tpselect <id> <row>...  those whole rows selected (Ctrl and a click each)
//   tpbutton <id> a click on a button of the window or of a page
//   tpset <id> <text>  the text of a page's edit or combo box
//   tpget <id>    "tpget\t<id>\t<text>" of a page's control
//   tppage [<index>]  that page brought to the front; "tppage\t<index of the
//                 page in front|-1>"
//   tpcolors <id>  "tpcolors\t<word>=<colour>[b]..." of a code editor of the
//                 declarations page, as nodecolors tells them
//   tpclick <id> <row> <col>  a click on that cell of a grid of the ports
//                 page: "tpclick\t<1 a list shown|0>"
//   tplayout <page> <width> <height>  the template properties' window resized
//                 so that its view has that client size, with that page in
//                 front: "tplayout\t<width laid out>\t<height laid out (the
//                 client, at least the smallest layout)>\t<page left>\t<top>\t<right>\t<bottom>", then
//                 "tpctl\t<id>\t<left>\t<top>\t<right>\t<bottom>\t<1 frame|0>\t
//                 <1 on the page|0 the window's>" for each control shown (the
//                 window's client coordinates)
//   tpaddport <name>  Add Port, its name dialog answered with the name and
//                 OK: "tpaddport\t<1 taken|0>", the dialog's boxes as "box"
#include <flowconvertapp/apptestfixture.h>
#include <flowconvertapp/cdlgcreatescenario.h>
#include <flowconvertapp/cdlgscenariodefinition.h>
#include <flowconvertapp/cdlgtextoutput.h>
#include <flowconvertapp/cdlgdiagramsize.h>
#include <flowconvertapp/ccomppropsheet.h>
#include <flowconvertapp/cdlgnodeproperty.h>
#include <flowconvertapp/cmainframe.h>
#include <flowconvertapp/cscneditcontroller.h>
#include <flowconvertapp/cscneditapp.h>
#include <flowconvertapp/cscneditdoc.h>
#include <flowconvertapp/cscntemplview.h>
#include <flowconvertapp/ctmplpropsheet.h>
#include <flowconvertserver/cyqserver.h>

#include <suiteappfixture/appfixture.h>

#include "flowconvertres.h"

#include <flowconvertmodel/cportattrib.h>
#include <flowconvertmodel/cscneditmodel.h>
#include <flowconvertmodel/cztlink.h>
#include <flowconvertmodel/cztsymbol.h>
#include <flowconvertmodel/iztcomponent.h>

#include <diagramkit/odcontroller.h>
#include <diagramkit/odviewport.h>

#include <afx/ccmdui.h>
#include <afx/ccombobox.h>
#include <afx/ctoolbar.h>
#include <afx/cedit.h>
#include <afx/cmenu.h>
#include <afx/cmodalscript.h>
#include <afx/crect.h>
#include <afx/winstyles.h>

#include <afx/cdoctemplate.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <initializer_list>
#include <istream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace flowconvert::apptest {
namespace {

// The application object while the fixture runs.
CScnEditApp* App()
{
    return appfixture::StartedApp<CScnEditApp>();
}

CMainFrame* Frame()
{
    CScnEditApp* pApp = App();
    return pApp != nullptr ? pApp->GetMainFrame() : nullptr;
}

void Tree(std::istream&)
{
    if (CMainFrame* pFrame = Frame())
        for (const CString& strLine : pFrame->GetTree().DescribeItems())
            appfixture::Note("tree", strLine);
    appfixture::Note("tree", "end");
}

void Documents(std::istream&)
{
    CScnEditApp* pApp = App();
    for (POSITION tpl = pApp != nullptr ? pApp->GetFirstDocTemplatePosition() : nullptr; tpl != nullptr;) {
        CDocTemplate* pTemplate = pApp->GetNextDocTemplate(tpl);
        for (POSITION pos = pTemplate->GetFirstDocPosition(); pos != nullptr;) {
            CDocument* pDoc = pTemplate->GetNextDoc(pos);
            if (auto* pDiagram = dynamic_cast<CScnEditDoc*>(pDoc)) {
                CString strSelected;
                int nCount = 0;
                if (CScnEditModel* pModel = pDiagram->GetModel())
                    nCount = pModel->GetComponentCount();
                POSITION view = pDiagram->GetFirstViewPosition();
                auto* pView = view != nullptr ? dynamic_cast<CScnEditView*>(pDiagram->GetNextView(view)) : nullptr;
                if (CODController* pController = pView != nullptr ? pView->GetController() : nullptr)
                    for (CODComponent* pComponent : pController->GetSelection()) {
                        CString strId;
                        strId.Format("%s%lu", strSelected.IsEmpty() ? "" : " ",
                                     static_cast<unsigned long>(pComponent->GetID()));
                        strSelected += strId;
                    }
                CString strLine;
                strLine.Format("%s\t%d\t%s", pDiagram->GetTitle().GetString(), nCount, strSelected.GetString());
                appfixture::Note("document", strLine);
            } else if (pDoc != nullptr) {
                POSITION view = pDoc->GetFirstViewPosition();
                auto* pView = view != nullptr ? dynamic_cast<CXMLView*>(pDoc->GetNextView(view)) : nullptr;
                CString strLine;
                strLine.Format("%s\t%d", pDoc->GetPathName().GetString(),
                               pView != nullptr ? pView->GetText().GetLength() : -1);
                appfixture::Note("xml", strLine);
            }
        }
    }
    appfixture::Note("documents", "end");
}

void Output(std::istream&)
{
    CMainFrame* pFrame = Frame();
    if (pFrame == nullptr)
        return;
    CString strText = pFrame->GetOutput().GetText();
    strText.Replace("\r\n", "\n");
    int nStart = 0;
    while (nStart < strText.GetLength()) {
        int nEnd = strText.Find('\n', nStart);
        if (nEnd < 0)
            nEnd = strText.GetLength();
        appfixture::Note("output", strText.Mid(nStart, nEnd - nStart));
        nStart = nEnd + 1;
    }
    appfixture::Note("output", pFrame->IsOutputVisible() ? "1" : "0");
}

void Status(std::istream&)
{
    if (CMainFrame* pFrame = Frame())
        appfixture::Note("status", pFrame->GetStatusText());
}

void Open(std::istream& args)
{
    if (CScnEditApp* pApp = App())
        pApp->OpenDiagramByPath(appfixture::RestOfLine(args).c_str(), CString());
}

void OutputLine(std::istream& args)
{
    if (CMainFrame* pFrame = Frame()) {
        CString strResult;
        strResult.Format("%d",
                         static_cast<int>(pFrame->GetOutput().OnOutputLine(appfixture::RestOfLine(args).c_str())));
        appfixture::Note("outputline", strResult);
    }
}

// The diagram window whose document has the title that starts the arguments
// (a title holds no blank), or null.
CScnEditView* DiagramView(std::istream& args, CScnEditDoc** ppDoc = nullptr)
{
    std::string strTitle;
    args >> strTitle;
    CScnEditApp* pApp = App();
    for (POSITION tpl = pApp != nullptr ? pApp->GetFirstDocTemplatePosition() : nullptr; tpl != nullptr;) {
        CDocTemplate* pTemplate = pApp->GetNextDocTemplate(tpl);
        for (POSITION pos = pTemplate->GetFirstDocPosition(); pos != nullptr;) {
            auto* pDoc = dynamic_cast<CScnEditDoc*>(pTemplate->GetNextDoc(pos));
            if (pDoc == nullptr || pDoc->GetBaseTitle() != strTitle.c_str())
                continue;
            if (ppDoc != nullptr)
                *ppDoc = pDoc;
            POSITION view = pDoc->GetFirstViewPosition();
            return view != nullptr ? dynamic_cast<CScnEditView*>(pDoc->GetNextView(view)) : nullptr;
        }
    }
    return nullptr;
}

long LinkEnd(CZTLink* pLink, bool bHead)
{
    CODSymbolComponent* pSymbol = bHead ? pLink->GetTargetSymbol() : pLink->GetSourceSymbol();
    IZTComponent* pZT = pSymbol != nullptr ? GetZTComponent(pSymbol) : nullptr;
    return pZT != nullptr ? pZT->GetUID() : 0;
}

void Components(std::istream& args)
{
    CScnEditDoc* pDoc = nullptr;
    DiagramView(args, &pDoc);
    int nCount = 0;
    CScnEditModel* pModel = pDoc != nullptr ? pDoc->GetModel() : nullptr;
    for (int i = 0; pModel != nullptr && i < pModel->GetComponentCount(); ++i) {
        CODComponent* pComp = pModel->GetComponent(i);
        IZTComponent* pZT = GetZTComponent(pComp);
        if (pZT == nullptr)
            continue;
        auto* pLink = dynamic_cast<CZTLink*>(pComp);
        CString strLine;
        strLine.Format("%ld\t%s\t%s\t%ld\t%ld", pZT->GetUID(), pZT->GetTypeName().GetString(),
                       pZT->GetLabel().GetString(), pLink != nullptr ? LinkEnd(pLink, false) : 0L,
                       pLink != nullptr ? LinkEnd(pLink, true) : 0L);
        appfixture::Note("component", strLine);
        ++nCount;
    }
    appfixture::Note("components", std::to_string(nCount).c_str());
}

void Port(std::istream& args)
{
    CScnEditDoc* pDoc = nullptr;
    CScnEditView* pView = DiagramView(args, &pDoc);
    long nUID = 0;
    int nPort = 0;
    args >> nUID >> nPort;
    auto* pSymbol = pView != nullptr && pDoc->GetModel() != nullptr
                        ? dynamic_cast<CODSymbolComponent*>(pDoc->GetModel()->FindByID(static_cast<DWORD>(nUID)))
                        : nullptr;
    if (pSymbol == nullptr || nPort < 0 || nPort >= pSymbol->GetPortCount()) {
        appfixture::Note("point", "none");
        return;
    }
    const CPoint pt = pSymbol->GetPort(nPort)->GetCenter();
    CString strPoint;
    strPoint.Format("%d\t%d", pt.x, pt.y);
    appfixture::Note("point", strPoint);
}

void ClickAt(CScnEditView* pView, CPoint ptLogical);

void Click(std::istream& args)
{
    CScnEditView* pView = DiagramView(args);
    int x = 0;
    int y = 0;
    args >> x >> y;
    if (pView != nullptr)
        ClickAt(pView, CPoint(x, y));
}

void ClickAt(CScnEditView* pView, CPoint ptLogical)
{
    QWidget* pCanvas = pView->GetCanvas();
    if (pCanvas == nullptr)
        return;
    const CPoint dp = pView->LPtoDP(ptLogical);
    const QPointF local(dp.x, dp.y);
    const QPointF global = pCanvas->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pCanvas, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(pCanvas, &release);
}

void DblClick(std::istream& args)
{
    CScnEditView* pView = DiagramView(args);
    int x = 0;
    int y = 0;
    args >> x >> y;
    QWidget* pCanvas = pView != nullptr ? pView->GetCanvas() : nullptr;
    if (pCanvas == nullptr)
        return;
    const CPoint dp = pView->LPtoDP(CPoint(x, y));
    const QPointF local(dp.x, dp.y);
    const QPointF global = pCanvas->mapToGlobal(local);
    QMouseEvent twice(QEvent::MouseButtonDblClick, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pCanvas, &twice);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(pCanvas, &release);
}

CDlgNodeProperty* NodeDialog()
{
    CMainFrame* pFrame = Frame();
    return pFrame != nullptr && pFrame->GetNodeProperty().GetSafeHwnd() != nullptr ? &pFrame->GetNodeProperty()
                                                                                   : nullptr;
}

CString ControlText(CWnd& dialog, UINT nID)
{
    CString strText;
    if (CWnd* pControl = dialog.GetDlgItem(nID))
        pControl->GetWindowText(strText);
    strText.Replace("\r\n", "\\n");
    strText.Replace("\n", "\\n");
    return strText;
}

void NodeProp(std::istream&)
{
    CDlgNodeProperty* pDialog = NodeDialog();
    if (pDialog == nullptr) {
        appfixture::Note("nodeprop", "none");
        return;
    }
    CString strTitle;
    pDialog->GetWindowText(strTitle);
    CString strLine;
    // A transition's mode: "T" transition, "E" exception, "-" no transition shown.
    CWnd* pRadio = pDialog->FindControl(CDlgNodeProperty::kTransition);
    const char* pszMode = pRadio == nullptr || !pRadio->IsWindowVisible()              ? "-"
                          : pDialog->IsDlgButtonChecked(CDlgNodeProperty::kTransition) ? "T"
                                                                                       : "E";
    CString strException;
    if (auto* pCombo = dynamic_cast<CComboBox*>(pDialog->FindControl(CDlgNodeProperty::kExceptionNames));
        pCombo != nullptr && pCombo->GetCurSel() >= 0)
        pCombo->GetLBText(pCombo->GetCurSel(), strException);
    strLine.Format("%d\t%s\t%s\t%s\t%s\t%s\t%s\t%s", pDialog->IsWindowVisible() ? 1 : 0, strTitle.GetString(),
                   ControlText(*pDialog, CDlgNodeProperty::kLabel).GetString(),
                   ControlText(*pDialog, CDlgNodeProperty::kDescription).GetString(),
                   ControlText(*pDialog, CDlgNodeProperty::kCode).GetString(), pszMode,
                   ControlText(*pDialog, CDlgNodeProperty::kCondition).GetString(), strException.GetString());
    appfixture::Note("nodeprop", strLine);
}

// "<word>=<colour>[b]" of each word of a code editor, tab-separated.
CString WordColours(CCodeEditor& editor)
{
    const CString strText = editor.GetText();
    long nSelStart = 0;
    long nSelEnd = 0;
    editor.GetSel(nSelStart, nSelEnd);
    CString strLine;
    // The colour of each word's first character (the text is plain ASCII here).
    for (int i = 0; i < strText.GetLength();) {
        const auto isWord = [&](int n) { return std::isalnum(static_cast<unsigned char>(strText[n])) != 0; };
        if (!isWord(i)) {
            ++i;
            continue;
        }
        int nEnd = i;
        while (nEnd < strText.GetLength() && isWord(nEnd))
            ++nEnd;
        editor.SetSel(i, i + 1);
        CHARFORMAT cf{};
        cf.cbSize = sizeof(cf);
        editor.GetSelectionCharFormat(cf);
        CString strWord;
        strWord.Format("%s%s=%06lX%s", strLine.IsEmpty() ? "" : "\t", strText.Mid(i, nEnd - i).GetString(),
                       static_cast<unsigned long>(cf.crTextColor), (cf.dwEffects & CFE_BOLD) != 0 ? "b" : "");
        strLine += strWord;
        i = nEnd;
    }
    editor.SetSel(nSelStart, nSelEnd);
    return strLine;
}

void NodeColors(std::istream&)
{
    CDlgNodeProperty* pDialog = NodeDialog();
    if (pDialog == nullptr) {
        appfixture::Note("nodecolors", "none");
        return;
    }
    appfixture::Note("nodecolors", WordColours(pDialog->GetCodeEditor()));
}

void NodeIter(std::istream&)
{
    CDlgNodeProperty* pDialog = NodeDialog();
    CWnd* pBusObj = pDialog != nullptr ? pDialog->FindControl(CDlgNodeProperty::kIterBusObj) : nullptr;
    if (pBusObj == nullptr || !pBusObj->IsWindowVisible()) {
        appfixture::Note("nodeiter", "none");
        return;
    }
    CWnd* pObject = pDialog->FindControl(CDlgNodeProperty::kIterObject);
    CString strLine;
    strLine.Format(
        "%s\t%s\t%s\t%d\t%d", pDialog->IsDlgButtonChecked(CDlgNodeProperty::kIterObject) != 0 ? "object" : "attribute",
        ControlText(*pDialog, CDlgNodeProperty::kIterBusObj).GetString(),
        ControlText(*pDialog, CDlgNodeProperty::kIterVariable).GetString(),
        (pBusObj->GetStyle() & ES_READONLY) != 0 ? 1 : 0, pObject != nullptr && pObject->IsWindowEnabled() ? 1 : 0);
    appfixture::Note("nodeiter", strLine);
}

void TextDump(std::istream& args)
{
    CScnEditView* pView = DiagramView(args);
    const std::string strPath = appfixture::RestOfLine(args);
    if (pView == nullptr)
        return;
    CModalScript script;
    script.ChooseFile(strPath.c_str());
    // A file there already: its overwrite question answered yes.
    script.Answer(IDYES);
    pView->OnCmdMsg(ID_TEXT_DUMP, CN_COMMAND, nullptr, nullptr);
    for (const MessageBoxRequest& box : script.GetBoxes())
        appfixture::Note("box", box.text);
    for (const CModalScript::FileQuestion& question : script.GetFileQuestions())
        appfixture::Note("textdump",
                         CString(question.open ? "open\t" : "save\t") + question.title + "\t" + question.initialPath);
    for (const CModalScript::FileQuestion& question : script.GetFileQuestions()) {
        CString strFilters;
        for (const CString& strFilter : question.filters)
            strFilters += (strFilters.IsEmpty() ? "" : "|") + strFilter;
        appfixture::Note("textdumpfilters", strFilters);
    }
}

void NodeCheck(std::istream& args)
{
    UINT nID = 0;
    int nCheck = 0;
    args >> nID >> nCheck;
    if (CDlgNodeProperty* pDialog = NodeDialog())
        pDialog->CheckDlgButton(nID, nCheck);
}

void NodeSet(std::istream& args)
{
    UINT nID = 0;
    args >> nID;
    std::string strText = appfixture::RestOfLine(args);
    CDlgNodeProperty* pDialog = NodeDialog();
    if (CWnd* pControl = pDialog != nullptr ? pDialog->FindControl(nID) : nullptr)
        pControl->SetWindowText(strText.c_str());
}

void NodeButton(std::istream& args)
{
    UINT nID = 0;
    args >> nID;
    if (CDlgNodeProperty* pDialog = NodeDialog())
        if (CWnd* pButton = pDialog->FindControl(nID))
            if (CWnd* pParent = pButton->GetParent())
                pParent->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED),
                                     reinterpret_cast<LPARAM>(pButton->GetSafeHwnd()));
}

void NodeGrid(std::istream&)
{
    if (CDlgNodeProperty* pDialog = NodeDialog()) {
        CGridPortVerb& grid = pDialog->GetPortVerbGrid();
        for (ROWCOL nRow = 0; grid.GetSafeHwnd() != nullptr && nRow <= grid.GetRowCount(); ++nRow) {
            CString strLine;
            strLine.Format("%lu", static_cast<unsigned long>(nRow));
            for (ROWCOL nCol = 0; nCol <= grid.GetColCount(); ++nCol)
                strLine += "\t" + grid.GetValueRowCol(nRow, nCol);
            appfixture::Note("nodegrid", strLine);
        }
    }
    appfixture::Note("nodegrid", "end");
}

int AnswerOf(const std::string& strAnswer)
{
    return strAnswer == "yes" ? IDYES : strAnswer == "no" ? IDNO : IDCANCEL;
}

void CommandAnswer(std::istream& args)
{
    UINT nID = 0;
    std::string strAnswer;
    args >> nID >> strAnswer;
    CMainFrame* pFrame = Frame();
    if (pFrame == nullptr)
        return;
    CModalScript script;
    script.Answer(AnswerOf(strAnswer));
    pFrame->SendMessage(WM_COMMAND, nID, 0);
    for (const MessageBoxRequest& box : script.GetBoxes())
        appfixture::Note("box", box.text);
}

void FrameMsg(std::istream& args)
{
    UINT nMessage = 0;
    long nWParam = 0;
    long nLParam = 0;
    std::string strAnswer;
    args >> nMessage >> nWParam >> nLParam >> strAnswer;
    CMainFrame* pFrame = Frame();
    if (pFrame == nullptr)
        return;
    CModalScript script;
    script.Answer(AnswerOf(strAnswer));
    pFrame->SendMessage(nMessage, static_cast<WPARAM>(nWParam), static_cast<LPARAM>(nLParam));
    for (const MessageBoxRequest& box : script.GetBoxes())
        appfixture::Note("box", box.text);
}

void NodeClose(std::istream& args)
{
    std::string strAnswer;
    args >> strAnswer;
    CDlgNodeProperty* pDialog = NodeDialog();
    if (pDialog == nullptr)
        return;
    CModalScript script;
    script.Answer(AnswerOf(strAnswer));
    pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgNodeProperty::kClose, BN_CLICKED), 0);
    for (const MessageBoxRequest& box : script.GetBoxes())
        appfixture::Note("box", box.text);
    appfixture::Note("nodeclose", pDialog->IsWindowVisible() ? "1" : "0");
}

void NodeGet(std::istream& args)
{
    UINT nID = 0;
    args >> nID;
    CDlgNodeProperty* pDialog = NodeDialog();
    CWnd* pControl = pDialog != nullptr ? pDialog->FindControl(nID) : nullptr;
    if (pControl == nullptr) {
        appfixture::Note("nodeget", "none");
        return;
    }
    CString strSelection("-");
    if (auto* pEdit = dynamic_cast<CEdit*>(pControl)) {
        int nStart = 0;
        int nEnd = 0;
        pEdit->GetSel(nStart, nEnd);
        strSelection.Format("%d-%d", nStart, nEnd);
    }
    CString strLine;
    strLine.Format("%u\t%s\t%d\t%d\t%s", nID, ControlText(*pDialog, nID).GetString(),
                   (pControl->GetStyle() & ES_READONLY) != 0 ? 1 : 0, pControl->IsWindowVisible() ? 1 : 0,
                   strSelection.GetString());
    appfixture::Note("nodeget", strLine);
}

// Every control of the node-property dialog's template; the frames last.
constexpr UINT kNodeControls[] = {1097, 1002, 1098, 1003, 1014, 1011, 1012, 1013, 1016, 1033, 1022, 1034, 1023,
                                  1025, 1024, 1026, 1028, 1031, 1029, 1032, 1030, 1090, 1095, 1091, 1092, 1035,
                                  1036, 1093, 1038, 1094, 1039, 1069, 1070, 1071, 1021, 1027, 1017};
constexpr UINT kNodeFrames[] = {1021, 1027, 1017};

void NodeLayout(std::istream& args)
{
    int cx = 0;
    int cy = 0;
    args >> cx >> cy;
    CDlgNodeProperty* pDialog = NodeDialog();
    QWidget* pWidget = pDialog != nullptr ? pDialog->GetWidget() : nullptr;
    if (pWidget == nullptr) {
        appfixture::Note("nodelayout", "none");
        return;
    }
    pWidget->resize(cx, cy);
    QApplication::processEvents();
    CRect client;
    pDialog->GetClientRect(&client);
    if (const char* pszFolder = std::getenv("FLOWCONVERT_DIALOG_PICTURES"))
        pWidget->grab().save(QString::fromStdString(std::string(pszFolder) + "/146-" + std::to_string(cx) + "x" +
                                                    std::to_string(cy) + ".png"),
                             "PNG");
    CString strLine;
    strLine.Format("%d\t%d", client.Width(), client.Height());
    appfixture::Note("nodelayout", strLine);
    for (UINT nID : kNodeControls) {
        CWnd* pControl = pDialog->FindControl(nID);
        if (pControl == nullptr || !pControl->IsWindowVisible())
            continue;
        CRect rect;
        pControl->GetWindowRect(&rect);
        pDialog->ScreenToClient(&rect);
        const bool bFrame = std::find(std::begin(kNodeFrames), std::end(kNodeFrames), nID) != std::end(kNodeFrames);
        strLine.Format("%u\t%ld\t%ld\t%ld\t%ld\t%d", nID, static_cast<long>(rect.left), static_cast<long>(rect.top),
                       static_cast<long>(rect.right), static_cast<long>(rect.bottom), bFrame ? 1 : 0);
        appfixture::Note("nodectl", strLine);
    }
}

void NodeCell(std::istream& args)
{
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    args >> nRow >> nCol;
    if (CDlgNodeProperty* pDialog = NodeDialog())
        pDialog->GetPortVerbGrid().SetCurrentCell(nRow, nCol);
}

// "toolbar\t<id>\t<1 shown|0>\t<its buttons' commands, blank-separated (0
// a separator)>" for each tool bar of the main window.
void ToolBars(std::istream&)
{
    CMainFrame* pFrame = Frame();
    if (pFrame == nullptr)
        return;
    for (UINT nID : {CMainFrame::kMainToolBarId, UINT{ID_VIEW_EDIT_BAR}, UINT{ID_VIEW_SYMBOLS_BAR},
                     UINT{ID_VIEW_TEMPLATE_BAR}, UINT{ID_VIEW_VIEW_BAR}}) {
        CToolBar* pBar = pFrame->GetToolBar(nID);
        if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr)
            continue;
        CString strLine;
        strLine.Format("%u\t%d\t", nID, pBar->IsWindowVisible() ? 1 : 0);
        for (int i = 0; i < pBar->GetCount(); ++i) {
            CString strButton;
            strButton.Format(i == 0 ? "%u" : " %u", pBar->GetItemID(i));
            strLine += strButton;
        }
        appfixture::Note("toolbar", strLine);
    }
}

// "toolbarplace\t<id>\t<left>\t<top>\t<right>\t<bottom>" for each tool bar,
// in the main window's coordinates.
void ToolBarPlaces(std::istream&)
{
    CMainFrame* pFrame = Frame();
    QMainWindow* pMain = pFrame != nullptr ? pFrame->GetMainWindow() : nullptr;
    if (pMain == nullptr)
        return;
    for (UINT nID : {CMainFrame::kMainToolBarId, UINT{ID_VIEW_EDIT_BAR}, UINT{ID_VIEW_SYMBOLS_BAR},
                     UINT{ID_VIEW_TEMPLATE_BAR}, UINT{ID_VIEW_VIEW_BAR}}) {
        CToolBar* pBar = pFrame->GetToolBar(nID);
        QDockWidget* pDock = pBar != nullptr ? pBar->GetDockWidget() : nullptr;
        if (pDock == nullptr)
            continue;
        const QPoint at = pDock->mapTo(pMain, QPoint(0, 0));
        CString strLine;
        strLine.Format("%u\t%d\t%d\t%d\t%d", nID, at.x(), at.y(), at.x() + pDock->width(), at.y() + pDock->height());
        appfixture::Note("toolbarplace", strLine);
    }
}

// A click on a tool bar's button: "toolbutton\t<1 enabled|0>", the button
// pressed when it is enabled; "toolbutton\tnone" without such a button.
void ToolButton(std::istream& args)
{
    UINT nBar = 0;
    UINT nID = 0;
    args >> nBar >> nID;
    CMainFrame* pFrame = Frame();
    CToolBar* pBar = pFrame != nullptr ? pFrame->GetToolBar(nBar) : nullptr;
    QDockWidget* pDock = pBar != nullptr ? pBar->GetDockWidget() : nullptr;
    auto* pTools = pDock != nullptr ? qobject_cast<QToolBar*>(pDock->widget()) : nullptr;
    const int nIndex = pBar != nullptr ? pBar->CommandToIndex(nID) : -1;
    if (pTools == nullptr || nIndex < 0 || nIndex >= pTools->actions().size()) {
        appfixture::Note("toolbutton", "none");
        return;
    }
    // The buttons' states as the idle time sets them.
    pBar->OnUpdateCmdUI(pFrame, TRUE);
    QAction* pAction = pTools->actions().at(nIndex);
    appfixture::Note("toolbutton", pAction->isEnabled() ? "1" : "0");
    if (pAction->isEnabled())
        pAction->trigger();
}

// "toplevel\t<title>" for each top-level window shown.
void TopLevels(std::istream&)
{
    for (QWidget* pWidget : QApplication::topLevelWidgets())
        if (pWidget->isVisible())
            appfixture::Note("toplevel", pWidget->windowTitle().toStdString().c_str());
}

// Files dropped on the main window, as a file manager drops them.
void Drop(std::istream& args)
{
    const std::string strPath = appfixture::RestOfLine(args);
    CMainFrame* pFrame = Frame();
    QMainWindow* pMain = pFrame != nullptr ? pFrame->GetMainWindow() : nullptr;
    if (pMain == nullptr)
        return;
    CModalScript script;
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(strPath))});
    const QPointF at(pMain->width() / 2.0, pMain->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pMain, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pMain, &drop);
    appfixture::Note("drop", drop.isAccepted() ? "1" : "0");
    // The files open once the drop is over.
    QApplication::processEvents();
    QApplication::processEvents();
    for (const MessageBoxRequest& box : script.GetBoxes())
        appfixture::Note("box", box.text);
}

// A command to the main window whose file question is answered with the
// path ("" cancels): its boxes as "box", then "filequestion\t<open|save>"
// for each question asked.
void CommandFile(std::istream& args)
{
    UINT nID = 0;
    args >> nID;
    const std::string strPath = appfixture::RestOfLine(args);
    CMainFrame* pFrame = Frame();
    if (pFrame == nullptr)
        return;
    CModalScript script;
    script.ChooseFile(strPath.c_str());
    pFrame->SendMessage(WM_COMMAND, nID, 0);
    for (const MessageBoxRequest& box : script.GetBoxes())
        appfixture::Note("box", box.text);
    for (const CModalScript::FileQuestion& question : script.GetFileQuestions())
        appfixture::Note("filequestion", question.open ? "open" : "save");
}

// "mdi\t<title>\t<1 the active one|0>" for each window in the main window's
// window area, in the area's order, then "mdi\tend".
void Mdi(std::istream&)
{
    CMainFrame* pFrame = Frame();
    QMainWindow* pMain = pFrame != nullptr ? pFrame->GetMainWindow() : nullptr;
    if (auto* pArea = pMain != nullptr ? pMain->findChild<QMdiArea*>() : nullptr)
        for (QMdiSubWindow* pChild : pArea->subWindowList())
            appfixture::Note(
                "mdi", (pChild->windowTitle().toStdString() + "\t" + (pChild == pArea->activeSubWindow() ? "1" : "0"))
                           .c_str());
    appfixture::Note("mdi", "end");
}

// "nodepage\t<page in front>\t<1 tabs shown|0>\t<1 sheet shown|0>" of the
// node-property dialog's sheet.
void NodePage(std::istream&)
{
    CDlgNodeProperty* pDialog = NodeDialog();
    CCompPropSheet* pSheet = pDialog != nullptr ? pDialog->GetSheet() : nullptr;
    QWidget* pWidget = pSheet != nullptr ? pSheet->GetWidget() : nullptr;
    if (pWidget == nullptr) {
        appfixture::Note("nodepage", "none");
        return;
    }
    const auto* pTabs = pWidget->findChild<QTabBar*>();
    CString strLine;
    strLine.Format("%d\t%d\t%d", pDialog->GetActivePage(), pTabs != nullptr && pTabs->isVisible() ? 1 : 0,
                   pWidget->isVisible() ? 1 : 0);
    appfixture::Note("nodepage", strLine);
}

void Pages(std::istream& args)
{
    CScnEditView* pView = DiagramView(args);
    std::string strAcross;
    std::string strDown;
    args >> strAcross >> strDown;
    auto* pController = pView != nullptr ? dynamic_cast<CScnEditController*>(pView->GetController()) : nullptr;
    if (pController == nullptr)
        return;
    CString strSpins;
    int nOK = 0;
    CModalScript script;
    script.NextDialog()
        .Do([&](CWnd& dialog) {
            for (UINT nID : {CDlgDiagramSize::kAcrossSpin, CDlgDiagramSize::kDownSpin}) {
                int nLow = 0;
                int nHigh = 0;
                if (auto* pSpin = dynamic_cast<CSpinButtonCtrl*>(dialog.GetDlgItem(nID)))
                    pSpin->GetRange32(nLow, nHigh);
                CString strRange;
                strRange.Format("\t%d-%d", nLow, nHigh);
                strSpins += strRange;
            }
            CWnd* pOK = dialog.GetDlgItem(IDOK);
            nOK = pOK != nullptr && pOK->IsWindowEnabled() ? 1 : 0;
        })
        .SetText(CDlgDiagramSize::kAcross, strAcross.c_str())
        .SetText(CDlgDiagramSize::kDown, strDown.c_str())
        .Press(IDOK);
    pView->OnCmdMsg(ID_DIAGRAM_SIZE, CN_COMMAND, nullptr, nullptr);
    for (const MessageBoxRequest& box : script.GetBoxes())
        appfixture::Note("box", box.text);
    const std::vector<CModalScript::Record> dialogs = script.GetDialogs();
    int nAcross = 0;
    int nDown = 0;
    pController->GetDiagramPages(nAcross, nDown);
    CString strLine;
    strLine.Format("%d%s\t%d\t%dx%d", dialogs.empty() ? -1 : dialogs.front().result, strSpins.GetString(), nOK, nAcross,
                   nDown);
    appfixture::Note("pages", strLine);
}

void RtSet(std::istream& args)
{
    UINT nID = 0;
    args >> nID;
    const std::string strText = appfixture::RestOfLine(args);
    if (CMainFrame* pFrame = Frame())
        if (CWnd* pControl = pFrame->GetReplaceText().GetDlgItem(nID))
            pControl->SetWindowText(strText.c_str());
}

void RtCheck(std::istream& args)
{
    UINT nID = 0;
    int nCheck = 0;
    args >> nID >> nCheck;
    if (CMainFrame* pFrame = Frame())
        pFrame->GetReplaceText().CheckDlgButton(nID, nCheck);
}

void RtButton(std::istream& args)
{
    UINT nID = 0;
    args >> nID;
    CMainFrame* pFrame = Frame();
    CWnd* pButton = pFrame != nullptr ? pFrame->GetReplaceText().GetDlgItem(nID) : nullptr;
    if (pButton != nullptr && pButton->IsWindowEnabled())
        pFrame->GetReplaceText().SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED),
                                             reinterpret_cast<LPARAM>(pButton->GetSafeHwnd()));
}

void ClickPort(std::istream& args)
{
    CScnEditView* pView = DiagramView(args);
    int x = 0;
    int y = 0;
    std::string strDirection;
    args >> x >> y >> strDirection;
    CODController* pController = pView != nullptr ? pView->GetController() : nullptr;
    auto* pSymbol =
        pController != nullptr ? dynamic_cast<CODSymbolComponent*>(pController->HitTest(CPoint(x, y))) : nullptr;
    for (int i = 0; pSymbol != nullptr && i < pSymbol->GetPortCount(); ++i) {
        CODPortComponent* pPort = pSymbol->GetPort(i);
        const CPortAttrib* pAttrib = GetPortAttrib(pPort);
        if (pAttrib != nullptr && !pAttrib->m_bIsServicePort && pAttrib->m_bIsInput == (strDirection == "in")) {
            ClickAt(pView, pPort->GetCenter());
            return;
        }
    }
    appfixture::Note("clickport", "none");
}

void DiagramMenu(std::istream& args)
{
    CScnEditView* pView = DiagramView(args);
    long nUID = 0;
    args >> nUID;
    auto* pController = pView != nullptr ? dynamic_cast<CScnEditController*>(pView->GetController()) : nullptr;
    if (pController == nullptr)
        return;
    CPoint ptLogical(-5000, -5000);
    if (nUID != 0) {
        CScnEditModel* pModel = pController->GetScnModel();
        CODComponent* pComponent = pModel != nullptr ? pModel->FindByID(static_cast<DWORD>(nUID)) : nullptr;
        if (pComponent == nullptr) {
            appfixture::Note("diagrammenu", "none");
            return;
        }
        ptLogical = pComponent->GetBounds().CenterPoint();
    }
    const CPoint ptDevice = pView->LPtoDP(ptLogical);
    CModalScript script;
    script.ChooseMenuItem(0);
    pController->OnRButtonDown(0, ptDevice);
    pController->OnRButtonUp(0, ptDevice);
    const std::vector<std::vector<CString>> menus = script.GetMenus();
    CString strLine;
    for (const CString& strEntry : menus.empty() ? std::vector<CString>() : menus.front())
        strLine += (strLine.IsEmpty() ? "" : "|") + (strEntry.IsEmpty() ? CString("-") : strEntry);
    appfixture::Note("diagrammenu", menus.empty() ? CString("none") : strLine);
}

CScnEditController* DiagramController(CScnEditView* pView)
{
    return pView != nullptr ? dynamic_cast<CScnEditController*>(pView->GetController()) : nullptr;
}

void Font(std::istream& args)
{
    CScnEditView* pView = DiagramView(args);
    CScnEditController* pController = DiagramController(pView);
    if (pController == nullptr)
        return;
    CModalScript script;
    pView->OnCmdMsg(ID_LABEL_FONT, CN_COMMAND, nullptr, nullptr);
    appfixture::Note("font", pController->GetFontCaption());
}

// The logical middle of a component (0: a point far from any), or false.
bool ComponentPoint(CScnEditController& controller, long nUID, CPoint& ptLogical)
{
    ptLogical = CPoint(-5000, -5000);
    if (nUID == 0)
        return true;
    CScnEditModel* pModel = controller.GetScnModel();
    CODComponent* pComponent = pModel != nullptr ? pModel->FindByID(static_cast<DWORD>(nUID)) : nullptr;
    if (pComponent == nullptr)
        return false;
    ptLogical = pComponent->GetBounds().CenterPoint();
    return true;
}

void MenuChecks(std::istream& args)
{
    CScnEditView* pView = DiagramView(args);
    long nUID = 0;
    args >> nUID;
    CScnEditController* pController = DiagramController(pView);
    CPoint ptLogical;
    CMenu menu;
    CMenu* pPopup = nullptr;
    if (pController != nullptr && ComponentPoint(*pController, nUID, ptLogical))
        pPopup = pController->MakeContextMenu(menu, pController->HitTest(ptLogical));
    if (pPopup == nullptr) {
        appfixture::Note("menuchecks", "none");
        return;
    }
    CString strLine;
    for (int i = 0; i < pPopup->GetMenuItemCount(); ++i) {
        CString strEntry;
        pPopup->GetMenuString(static_cast<UINT>(i), strEntry, MF_BYPOSITION);
        const UINT nID = pPopup->GetMenuItemID(i);
        const bool bChecked = nID != 0 && (pPopup->GetMenuState(nID, MF_BYCOMMAND) & MF_CHECKED) != 0;
        strLine += (i == 0 ? "" : "|") + (strEntry.IsEmpty() ? CString("-") : strEntry) + (bChecked ? "*" : "");
    }
    appfixture::Note("menuchecks", strLine);
}

void MenuChoose(std::istream& args)
{
    CScnEditView* pView = DiagramView(args);
    long nUID = 0;
    UINT nID = 0;
    args >> nUID >> nID;
    CScnEditController* pController = DiagramController(pView);
    CPoint ptLogical;
    if (pController == nullptr || !ComponentPoint(*pController, nUID, ptLogical))
        return;
    const CPoint ptDevice = pView->LPtoDP(ptLogical);
    CModalScript script;
    script.ChooseMenuItem(nID);
    pController->OnRButtonDown(0, ptDevice);
    pController->OnRButtonUp(0, ptDevice);
}

void DblClickId(std::istream& args)
{
    std::string strTitle;
    long nUID = 0;
    args >> strTitle >> nUID;
    std::istringstream title(strTitle);
    CScnEditController* pController = DiagramController(DiagramView(title));
    CPoint ptLogical;
    if (pController == nullptr || nUID == 0 || !ComponentPoint(*pController, nUID, ptLogical))
        return;
    std::ostringstream line;
    line << strTitle << ' ' << ptLogical.x << ' ' << ptLogical.y;
    std::istringstream at(line.str());
    DblClick(at);
}

void LinkFlag(std::istream& args)
{
    CScnEditDoc* pDoc = nullptr;
    DiagramView(args, &pDoc);
    long nUID = 0;
    args >> nUID;
    CScnEditModel* pModel = pDoc != nullptr ? pDoc->GetModel() : nullptr;
    auto* pLink = pModel != nullptr ? dynamic_cast<CZTLink*>(pModel->FindByID(static_cast<DWORD>(nUID))) : nullptr;
    CString strLine;
    strLine.Format("%ld\t%s", nUID, pLink == nullptr ? "none" : pLink->IsOrthogonal() ? "1" : "0");
    appfixture::Note("linkflag", strLine);
}

void FreeTexts(std::istream& args)
{
    CScnEditDoc* pDoc = nullptr;
    CScnEditView* pView = DiagramView(args, &pDoc);
    CScnEditModel* pModel = pDoc != nullptr ? pDoc->GetModel() : nullptr;
    for (int i = 0; pModel != nullptr && i < pModel->GetComponentCount(); ++i)
        if (auto* pText = dynamic_cast<CODTextComponent*>(pModel->GetComponent(i));
            pText != nullptr && !pText->IsLabel()) {
            CString strText = pText->GetText();
            strText.Replace("\r\n", "\\n");
            strText.Replace("\n", "\\n");
            CString strLine;
            strLine.Format("%lu\t%s", static_cast<unsigned long>(pText->GetID()), strText.GetString());
            appfixture::Note("freetext", strLine);
        }
    CScnEditController* pController = DiagramController(pView);
    appfixture::Note("freetexts", pController != nullptr && pController->GetTextEdit() != nullptr ? "1" : "0");
}

void TextEdit(std::istream& args)
{
    CScnEditController* pController = DiagramController(DiagramView(args));
    const std::string strText = appfixture::RestOfLine(args);
    CEdit* pEdit = pController != nullptr ? pController->GetTextEdit() : nullptr;
    if (pEdit != nullptr)
        pEdit->SetWindowText(strText.c_str());
    appfixture::Note("textedit", pEdit != nullptr ? "1" : "0");
}

void CompList(std::istream& args)
{
    CScnEditView* pView = DiagramView(args);
    UINT nID = 0;
    args >> nID;
    if (pView == nullptr)
        return;
    CModalScript script;
    script.NextDialog().Do([](CWnd& dialog) {
        CString strCaption;
        dialog.GetWindowText(strCaption);
        CString strLine;
        dialog.GetDlgItemText(CDlgTextOutput::kLine, strLine);
        appfixture::Note("complist", strCaption + "\t" + strLine);
        CString strText;
        dialog.GetDlgItemText(CDlgTextOutput::kText, strText);
        std::istringstream lines(std::string(strText.GetString()));
        for (std::string strEntry; std::getline(lines, strEntry);) {
            if (!strEntry.empty() && strEntry.back() == '\r')
                strEntry.pop_back();
            appfixture::Note("compline", strEntry.c_str());
        }
    });
    pView->OnCmdMsg(nID, CN_COMMAND, nullptr, nullptr);
}

void OutputClick(std::istream& args)
{
    const QString wanted = QString::fromUtf8(appfixture::RestOfLine(args).c_str());
    CMainFrame* pFrame = Frame();
    auto* pEdit =
        pFrame != nullptr ? qobject_cast<QPlainTextEdit*>(pFrame->GetOutput().GetEdit().GetWidget()) : nullptr;
    QTextBlock block = pEdit != nullptr ? pEdit->document()->firstBlock() : QTextBlock();
    while (block.isValid() && !block.text().contains(wanted))
        block = block.next();
    if (!block.isValid() || wanted.isEmpty()) {
        appfixture::Note("outputclick", "none");
        return;
    }
    // The line scrolled into sight, then a double click on its first characters.
    QTextCursor cursor(block);
    pEdit->setTextCursor(cursor);
    pEdit->ensureCursorVisible();
    const QRect place = pEdit->cursorRect(cursor);
    const QPointF local(place.left() + 3, place.center().y());
    QWidget* pViewport = pEdit->viewport();
    const QPointF global = pViewport->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pViewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(pViewport, &release);
    QMouseEvent twice(QEvent::MouseButtonDblClick, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pViewport, &twice);
    QApplication::sendEvent(pViewport, &release);
    appfixture::Note("outputclick", CString(pEdit->textCursor().selectedText().toUtf8().constData()));
}

void Send(std::istream& args)
{
    CScnEditView* pView = DiagramView(args);
    UINT nID = 0;
    args >> nID;
    if (pView != nullptr)
        pView->OnCmdMsg(nID, CN_COMMAND, nullptr, nullptr);
}

void Post(std::istream& args)
{
    std::string strTitle;
    UINT nID = 0;
    args >> strTitle >> nID;
    QTimer::singleShot(0, [strTitle, nID] {
        std::istringstream title(strTitle);
        if (CScnEditView* pView = DiagramView(title))
            pView->OnCmdMsg(nID, CN_COMMAND, nullptr, nullptr);
    });
}

void FindId(std::istream& args)
{
    CScnEditView* pView = DiagramView(args);
    // The entry as typed, its blanks kept: the verb's one blank goes.
    std::string strEntry;
    std::getline(args, strEntry);
    if (!strEntry.empty() && strEntry.front() == ' ')
        strEntry.erase(0, 1);
    if (auto* pController = pView != nullptr ? dynamic_cast<CScnEditController*>(pView->GetController()) : nullptr)
        pController->FindByEntry(strEntry.c_str());
}

void State(std::istream& args)
{
    CScnEditView* pView = DiagramView(args);
    UINT nID = 0;
    args >> nID;
    struct Probe : CCmdUI {
        BOOL m_bOn = TRUE;
        int m_nCheck = 0;
        void Enable(BOOL bOn) override { m_bOn = bOn; }
        void SetCheck(int nCheck) override { m_nCheck = nCheck; }
    } probe;
    probe.m_nID = nID;
    const BOOL bHandled = pView != nullptr && probe.DoUpdate(pView, FALSE);
    CString strLine;
    strLine.Format("%u\t%d\t%d", nID, bHandled && probe.m_bOn ? 1 : 0, probe.m_nCheck);
    appfixture::Note("state", strLine);
}

// The general page's rows as "name=value=description" separated by ";"
// saved through the application; notes 1 or 0.
std::vector<TemplateProperty> PropertyRows(const std::string& strRows)
{
    std::vector<TemplateProperty> rows;
    std::istringstream in(strRows);
    for (std::string strRow; std::getline(in, strRow, ';');) {
        if (strRow.find_first_not_of(' ') == std::string::npos)
            continue;
        const size_t nStart = strRow.find_first_not_of(' ');
        const size_t nFirst = strRow.find('=', nStart);
        const size_t nSecond = nFirst == std::string::npos ? nFirst : strRow.find('=', nFirst + 1);
        TemplateProperty row;
        row.strName = strRow.substr(nStart, nFirst - nStart).c_str();
        if (nFirst != std::string::npos)
            row.strValue = strRow.substr(nFirst + 1, nSecond - nFirst - 1).c_str();
        if (nSecond != std::string::npos)
            row.strDescription = strRow.substr(nSecond + 1).c_str();
        rows.push_back(row);
    }
    return rows;
}

void Props(std::istream& args)
{
    std::string strRows;
    std::getline(args, strRows);
    CScnEditApp* pApp = CScnEditApp::GetApp();
    appfixture::Note("props", pApp != nullptr && pApp->SaveTemplateProperties(PropertyRows(strRows)) ? "1" : "0");
}

// The ports page's rows as "name=type=verb:scenario,verb:scenario"
// separated by ";" saved through the application; notes 1 or 0.
std::vector<PortRow> PortRows(const std::string& strRows)
{
    std::vector<PortRow> rows;
    std::istringstream in(strRows);
    for (std::string strRow; std::getline(in, strRow, ';');) {
        const size_t nStart = strRow.find_first_not_of(' ');
        if (nStart == std::string::npos)
            continue;
        std::istringstream fields(strRow.substr(nStart));
        std::string strName;
        std::string strType;
        std::string strVerbs;
        std::getline(fields, strName, '=');
        std::getline(fields, strType, '=');
        std::getline(fields, strVerbs);
        PortRow row;
        row.strName = strName.c_str();
        row.strType = strType.c_str();
        std::istringstream verbs(strVerbs);
        for (std::string strVerb; std::getline(verbs, strVerb, ',');) {
            const size_t nColon = strVerb.find(':');
            if (nColon != std::string::npos)
                row.verbs.emplace_back(strVerb.substr(0, nColon).c_str(), strVerb.substr(nColon + 1).c_str());
        }
        rows.push_back(row);
    }
    return rows;
}

void Ports(std::istream& args)
{
    std::string strRows;
    std::getline(args, strRows);
    CScnEditApp* pApp = CScnEditApp::GetApp();
    appfixture::Note("ports", pApp != nullptr && pApp->SaveTemplatePorts(PortRows(strRows)) ? "1" : "0");
}

// The sheet's save: the property rows, "|", the port rows; notes 1 or 0.
void Sheet(std::istream& args)
{
    std::string strRows;
    std::getline(args, strRows);
    const size_t nBar = strRows.find('|');
    const std::string strPorts = nBar == std::string::npos ? std::string() : strRows.substr(nBar + 1);
    CScnEditApp* pApp = CScnEditApp::GetApp();
    appfixture::Note("sheet", pApp != nullptr &&
                                      pApp->SaveTemplateSheet(PropertyRows(strRows.substr(0, nBar)), PortRows(strPorts))
                                  ? "1"
                                  : "0");
}

CTmplPropSheet* TemplateSheet()
{
    CScnEditApp* pApp = CScnEditApp::GetApp();
    CScnTemplView* pWindow = pApp != nullptr ? pApp->GetTemplateProperties() : nullptr;
    return pWindow != nullptr ? pWindow->GetSheet() : nullptr;
}

// The page (or else the sheet's host) that holds a control. The pages'
// identifiers overlap (1084 and 1085 on the declarations and the ports
// page): a button is looked for on the ports page first, any other control
// on the general and declarations pages first. The host is asked last, as
// its controls include the pages'.
CWnd* HolderOf(UINT nID, bool bButton)
{
    CTmplPropSheet* pSheet = TemplateSheet();
    if (pSheet == nullptr)
        return nullptr;
    CWnd* pHost = CScnEditApp::GetApp()->GetTemplateProperties();
    const std::initializer_list<CWnd*> buttonsFirst{&pSheet->GetPortsPage(), &pSheet->GetGeneralPage(),
                                                    &pSheet->GetDeclarationPage(), pHost};
    const std::initializer_list<CWnd*> editsFirst{&pSheet->GetGeneralPage(), &pSheet->GetDeclarationPage(),
                                                  &pSheet->GetPortsPage(), pHost};
    for (CWnd* pWnd : bButton ? buttonsFirst : editsFirst)
        if (pWnd->GetSafeHwnd() != nullptr && pWnd->GetDlgItem(nID) != nullptr)
            return pWnd;
    return nullptr;
}

ZTGrid* SheetGrid(UINT nID)
{
    CTmplPropSheet* pSheet = TemplateSheet();
    if (pSheet == nullptr)
        return nullptr;
    switch (nID) {
    case CTmplPropPageGeneral::kGrid: return &pSheet->GetGeneralPage().GetGrid();
    case CTmplPropPagePorts::kPortsGrid: return &pSheet->GetPortsPage().GetPortsGrid();
    case CTmplPropPagePorts::kEventsGrid: return &pSheet->GetPortsPage().GetEventsGrid();
    default: return nullptr;
    }
}

// Each scripted box drawn as it opens, when the pictures are asked for.
void DrawDialog(CWnd& dialog, UINT nTemplate)
{
    const char* pszFolder = std::getenv("FLOWCONVERT_DIALOG_PICTURES");
    if (pszFolder == nullptr || dialog.GetWidget() == nullptr)
        return;
    dialog.GetWidget()->grab().save(
        QString::fromStdString(std::string(pszFolder) + "/" + std::to_string(nTemplate) + ".png"), "PNG");
}

CString OneLine(CString strText)
{
    strText.Replace("\r\n", "\\n");
    strText.Replace("\n", "\\n");
    return strText;
}

void NewScenario(std::istream& args)
{
    const std::string strEntry = appfixture::RestOfLine(args);
    const size_t nBar = strEntry.find('|');
    const std::string strName = strEntry.substr(0, nBar);
    const std::string strDescription = nBar == std::string::npos ? std::string() : strEntry.substr(nBar + 1);
    CMainFrame* pFrame = Frame();
    if (pFrame == nullptr)
        return;
    CModalScript script;
    script.NextDialog()
        .Do([](CWnd& dialog) { DrawDialog(dialog, CDlgCreateScenario::kTemplate); })
        .SetText(CDlgCreateScenario::kName, strName.c_str())
        .SetText(CDlgCreateScenario::kDescription, strDescription.c_str())
        .Press(IDOK);
    pFrame->SendMessage(WM_COMMAND, ID_NEW_SCENARIO, 0);
    for (const MessageBoxRequest& box : script.GetBoxes())
        appfixture::Note("box", box.text);
    const std::vector<CModalScript::Record> dialogs = script.GetDialogs();
    appfixture::Note("newscenario", std::to_string(dialogs.empty() ? -1 : dialogs.front().result).c_str());
}

void ScenarioDef(std::istream& args)
{
    std::string strWhere;
    args >> strWhere;
    const std::string strEntry = appfixture::RestOfLine(args);
    const size_t nBar = strEntry.find('|');
    CModalScript script;
    CModalScript::Step& step = script.NextDialog().Do([](CWnd& dialog) {
        DrawDialog(dialog, CDlgScenarioDefinition::kTemplate);
        auto& definition = dynamic_cast<CDlgScenarioDefinition&>(dialog);
        CString strCaption;
        dialog.GetWindowText(strCaption);
        CString strDescription;
        dialog.GetDlgItemText(CDlgScenarioDefinition::kDescription, strDescription);
        appfixture::Note("scenariodef", strCaption + "\t" + OneLine(strDescription) + "\t" +
                                            OneLine(definition.GetEditor().GetText()));
    });
    if (nBar != std::string::npos) {
        std::string strDefinitions = strEntry.substr(nBar + 1);
        for (size_t n = strDefinitions.find("\\n"); n != std::string::npos; n = strDefinitions.find("\\n", n))
            strDefinitions.replace(n, 2, "\n");
        step.SetText(CDlgScenarioDefinition::kDescription, strEntry.substr(0, nBar).c_str())
            .Do([strDefinitions](CWnd& dialog) {
                dynamic_cast<CDlgScenarioDefinition&>(dialog).GetEditor().SetWindowText(strDefinitions.c_str());
            })
            .Press(CDlgScenarioDefinition::kApply);
    }
    step.Press(CDlgScenarioDefinition::kClose);
    if (strWhere == "tree") {
        if (CMainFrame* pFrame = Frame())
            pFrame->SendMessage(WM_COMMAND, ID_SCENARIO_DEFINITION, 0);
    } else {
        std::istringstream title(strWhere);
        if (CScnEditView* pView = DiagramView(title))
            pView->OnCmdMsg(ID_SCENARIO_DEFINITION, CN_COMMAND, nullptr, nullptr);
    }
    for (const MessageBoxRequest& box : script.GetBoxes())
        appfixture::Note("box", box.text);
}

void TreeSelect(std::istream& args)
{
    const std::string strPath = appfixture::RestOfLine(args);
    if (CMainFrame* pFrame = Frame())
        pFrame->GetTree().SelectPath(strPath.c_str());
}

void TreeMenu(std::istream&)
{
    CMainFrame* pFrame = Frame();
    if (pFrame == nullptr)
        return;
    CModalScript script;
    script.ChooseMenuItem(0);
    pFrame->GetTree().ShowContextMenu(CPoint(0, 0));
    const std::vector<std::vector<CString>> menus = script.GetMenus();
    if (menus.empty()) {
        appfixture::Note("treemenu", "none");
        return;
    }
    CString strLine;
    for (const CString& strEntry : menus.front())
        strLine += (strLine.IsEmpty() ? "" : "|") + (strEntry.IsEmpty() ? CString("-") : strEntry);
    appfixture::Note("treemenu", strLine);
}

void DupIds(std::istream&)
{
    CMainFrame* pFrame = Frame();
    if (pFrame == nullptr)
        return;
    CModalScript script;
    script.NextDialog()
        .Do([](CWnd& dialog) {
            DrawDialog(dialog, CDlgTextOutput::kTemplate);
            CString strCaption;
            dialog.GetWindowText(strCaption);
            appfixture::Note("dupids", strCaption);
            CString strText;
            dialog.GetDlgItemText(CDlgTextOutput::kText, strText);
            std::istringstream lines(std::string(strText.GetString()));
            for (std::string strLine; std::getline(lines, strLine);) {
                if (!strLine.empty() && strLine.back() == '\r')
                    strLine.pop_back();
                appfixture::Note("dupline", strLine.c_str());
            }
        })
        .Press(IDOK);
    pFrame->SendMessage(WM_COMMAND, ID_CHECK_DUPLICATE_IDS, 0);
    for (const MessageBoxRequest& box : script.GetBoxes())
        appfixture::Note("box", box.text);
}

void TpLayout(std::istream& args)
{
    int nPage = 0;
    int cx = 0;
    int cy = 0;
    args >> nPage >> cx >> cy;
    CScnEditApp* pApp = CScnEditApp::GetApp();
    CScnTemplView* pWindow = pApp != nullptr ? pApp->GetTemplateProperties() : nullptr;
    CTmplPropSheet* pSheet = pWindow != nullptr ? pWindow->GetSheet() : nullptr;
    QWidget* pView = pWindow != nullptr ? pWindow->GetWidget() : nullptr;
    QMdiSubWindow* pChild = nullptr;
    for (QWidget* pAt = pView; pAt != nullptr && pChild == nullptr; pAt = pAt->parentWidget())
        pChild = qobject_cast<QMdiSubWindow*>(pAt);
    if (pSheet == nullptr || pChild == nullptr) {
        appfixture::Note("tplayout", "none");
        return;
    }
    pSheet->SetActivePage(nPage);
    // The window among the diagram windows made of a size that gives its
    // view that client size.
    pChild->showNormal();
    QApplication::processEvents();
    pChild->resize(cx + pChild->width() - pView->width(), cy + pChild->height() - pView->height());
    QApplication::processEvents();
    QApplication::processEvents();
    struct Controls {
        CWnd* pHolder;
        std::vector<UINT> ids;
        std::vector<UINT> frames;
    };
    CWnd* pPage = pSheet->GetActivePage();
    const Controls pages[] = {
        {&pSheet->GetGeneralPage(), {1053, 1054, 1057, 1062, 1063, 1078, 1055, 1077, 1056, 1075}, {1075}},
        {&pSheet->GetDeclarationPage(), {1082, 1083, 1080, 1084, 1081, 1085}, {}},
        {&pSheet->GetPortsPage(), {1064, 1085, 1086, 1061, 1076, 1084}, {1076, 1084}}};
    const Controls window{pWindow, {CScnTemplView::kSave, CScnTemplView::kReload}, {}};
    // The area laid out: the view's client area, at least its smallest layout.
    const CSize layout = pWindow->GetLayoutSize();
    const CRect client(0, 0, layout.cx, layout.cy);
    CRect page;
    if (pPage != nullptr) {
        pPage->GetWindowRect(&page);
        pWindow->ScreenToClient(&page);
    }
    CString strLine;
    strLine.Format("%ld\t%ld\t%ld\t%ld\t%ld\t%ld", static_cast<long>(client.Width()),
                   static_cast<long>(client.Height()), static_cast<long>(page.left), static_cast<long>(page.top),
                   static_cast<long>(page.right), static_cast<long>(page.bottom));
    appfixture::Note("tplayout", strLine);
    for (const Controls* pControls : {&pages[0], &pages[1], &pages[2], &window}) {
        const bool bOnPage = pControls != &window;
        if (bOnPage && pControls->pHolder != pPage)
            continue;
        for (UINT nID : pControls->ids) {
            CWnd* pControl = pControls->pHolder->GetDlgItem(nID);
            if (pControl == nullptr || !pControl->IsWindowVisible())
                continue;
            CRect rect;
            pControl->GetWindowRect(&rect);
            pWindow->ScreenToClient(&rect);
            const bool bFrame =
                std::find(pControls->frames.begin(), pControls->frames.end(), nID) != pControls->frames.end();
            strLine.Format("%u\t%ld\t%ld\t%ld\t%ld\t%d\t%d", nID, static_cast<long>(rect.left),
                           static_cast<long>(rect.top), static_cast<long>(rect.right), static_cast<long>(rect.bottom),
                           bFrame ? 1 : 0, bOnPage ? 1 : 0);
            appfixture::Note("tpctl", strLine);
        }
    }
    if (const char* pszFolder = std::getenv("FLOWCONVERT_DIALOG_PICTURES"))
        pWindow->GetWidget()->grab().save(QString::fromStdString(std::string(pszFolder) + "/101-" +
                                                                 std::to_string(nPage) + "-" + std::to_string(cx) +
                                                                 "x" + std::to_string(cy) + ".png"),
                                          "PNG");
}

void TpColors(std::istream& args)
{
    UINT nID = 0;
    args >> nID;
    CTmplPropSheet* pSheet = TemplateSheet();
    auto* pEditor = pSheet != nullptr && pSheet->GetDeclarationPage().GetSafeHwnd() != nullptr
                        ? dynamic_cast<CCodeEditor*>(pSheet->GetDeclarationPage().GetDlgItem(nID))
                        : nullptr;
    appfixture::Note("tpcolors", pEditor != nullptr ? WordColours(*pEditor) : CString("none"));
}

void TpClick(std::istream& args)
{
    UINT nID = 0;
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    args >> nID >> nRow >> nCol;
    CTmplPropSheet* pSheet = TemplateSheet();
    CPortsPageGrid* pGrid = pSheet == nullptr                        ? nullptr
                            : nID == CTmplPropPagePorts::kPortsGrid  ? &pSheet->GetPortsPage().GetPortsGrid()
                            : nID == CTmplPropPagePorts::kEventsGrid ? &pSheet->GetPortsPage().GetEventsGrid()
                                                                     : nullptr;
    if (pGrid == nullptr || pGrid->GetSafeHwnd() == nullptr) {
        appfixture::Note("tpclick", "none");
        return;
    }
    pGrid->OnLButtonClickedRowCol(nRow, nCol, 0, CPoint(0, 0));
    QApplication::processEvents();
    bool bShown = false;
    if (QWidget* pTable = pGrid->GetGridWidget())
        for (QComboBox* pCombo : pTable->findChildren<QComboBox*>())
            bShown = bShown || (pCombo->view() != nullptr && pCombo->view()->isVisible());
    appfixture::Note("tpclick", bShown ? "1" : "0");
    // The list closed again, so that the next command finds the window as it was.
    if (QWidget* pTable = pGrid->GetGridWidget())
        for (QComboBox* pCombo : pTable->findChildren<QComboBox*>())
            pCombo->hidePopup();
}

void TpGrid(std::istream& args)
{
    UINT nID = 0;
    args >> nID;
    ZTGrid* pGrid = SheetGrid(nID);
    if (pGrid == nullptr || pGrid->GetSafeHwnd() == nullptr) {
        appfixture::Note("tpgrid", "none");
        return;
    }
    for (ROWCOL nRow = 0; nRow <= pGrid->GetRowCount(); ++nRow) {
        CString strLine;
        strLine.Format("%u\t%lu", nID, static_cast<unsigned long>(nRow));
        for (ROWCOL nCol = 1; nCol <= pGrid->GetColCount(); ++nCol)
            strLine += "\t" + pGrid->GetValueRowCol(nRow, nCol);
        appfixture::Note("tprow", strLine);
    }
    CString strSelected;
    for (ROWCOL nRow : pGrid->GetSelectedRows()) {
        CString strRow;
        strRow.Format("%s%lu", strSelected.IsEmpty() ? "" : " ", static_cast<unsigned long>(nRow));
        strSelected += strRow;
    }
    CString strLine;
    strLine.Format("%u\t%lu\t%s", nID, static_cast<unsigned long>(pGrid->GetRowCount()), strSelected.GetString());
    appfixture::Note("tpgrid", strLine);
}

void TpCell(std::istream& args)
{
    UINT nID = 0;
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    args >> nID >> nRow >> nCol;
    const std::string strText = appfixture::RestOfLine(args);
    if (ZTGrid* pGrid = SheetGrid(nID))
        pGrid->SetValueRange(CGridRange(nRow, nCol), strText.c_str());
}

void TpSelect(std::istream& args)
{
    UINT nID = 0;
    args >> nID;
    ZTGrid* pGrid = SheetGrid(nID);
    if (pGrid == nullptr)
        return;
    pGrid->ClearSelection();
    for (ROWCOL nRow = 0; args >> nRow;)
        pGrid->SelectRange(CGridRange().SetRows(nRow));
}

void TpButton(std::istream& args)
{
    UINT nID = 0;
    args >> nID;
    if (CWnd* pHolder = HolderOf(nID, true))
        if (CWnd* pButton = pHolder->GetDlgItem(nID))
            pHolder->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED),
                                 reinterpret_cast<LPARAM>(pButton->GetSafeHwnd()));
}

void TpSet(std::istream& args)
{
    UINT nID = 0;
    args >> nID;
    const std::string strText = appfixture::RestOfLine(args);
    if (CWnd* pHolder = HolderOf(nID, false)) {
        if (auto* pCombo = dynamic_cast<CComboBox*>(pHolder->GetDlgItem(nID)))
            pCombo->SetCurSel(pCombo->FindStringExact(-1, strText.c_str()));
        else if (CWnd* pControl = pHolder->GetDlgItem(nID))
            pControl->SetWindowText(strText.c_str());
    }
}

void TpGet(std::istream& args)
{
    UINT nID = 0;
    args >> nID;
    CString strText;
    if (CWnd* pHolder = HolderOf(nID, false)) {
        if (auto* pCombo = dynamic_cast<CComboBox*>(pHolder->GetDlgItem(nID))) {
            if (pCombo->GetCurSel() >= 0)
                pCombo->GetLBText(pCombo->GetCurSel(), strText);
        } else {
            strText = ControlText(*pHolder, nID);
        }
    }
    CString strLine;
    strLine.Format("%u\t%s", nID, strText.GetString());
    appfixture::Note("tpget", strLine);
}

void TpPage(std::istream& args)
{
    CTmplPropSheet* pSheet = TemplateSheet();
    int nPage = -1;
    if (pSheet != nullptr && args >> nPage)
        pSheet->SetActivePage(nPage);
    appfixture::Note("tppage", std::to_string(pSheet != nullptr ? pSheet->GetActiveIndex() : -1).c_str());
}

void TpAddPort(std::istream& args)
{
    const std::string strName = appfixture::RestOfLine(args);
    CTmplPropSheet* pSheet = TemplateSheet();
    if (pSheet == nullptr)
        return;
    CModalScript script;
    // The name typed and OK pressed; a name refused keeps the dialog open
    // (the script then cancels it).
    script.NextDialog().SetText(CDlgPortName::kName, strName.c_str()).Press(IDOK);
    CTmplPropPagePorts& page = pSheet->GetPortsPage();
    if (CWnd* pButton = page.GetDlgItem(CTmplPropPagePorts::kAdd))
        page.SendMessage(WM_COMMAND, MAKEWPARAM(CTmplPropPagePorts::kAdd, BN_CLICKED),
                         reinterpret_cast<LPARAM>(pButton->GetSafeHwnd()));
    const std::vector<MessageBoxRequest> boxes = script.GetBoxes();
    for (const MessageBoxRequest& box : boxes)
        appfixture::Note("box", box.text);
    appfixture::Note("tpaddport", boxes.empty() ? "0" : "1");
}

const appfixture::Verb kVerbs[] = {{"nodepage", NodePage},
                                   {"toolbars", ToolBars},
                                   {"drop", Drop},
                                   {"toolbutton", ToolButton},
                                   {"toplevels", TopLevels},
                                   {"commandfile", CommandFile},
                                   {"mdi", Mdi},
                                   {"pages", Pages},
                                   {"rtset", RtSet},
                                   {"rtcheck", RtCheck},
                                   {"rtbutton", RtButton},
                                   {"nodegrid", NodeGrid},
                                   {"nodecell", NodeCell},
                                   {"nodeget", NodeGet},
                                   {"nodeclose", NodeClose},
                                   {"commandanswer", CommandAnswer},
                                   {"framemsg", FrameMsg},
                                   {"toolbarplaces", ToolBarPlaces},
                                   {"nodelayout", NodeLayout},
                                   {"tpgrid", TpGrid},
                                   {"tpcell", TpCell},
                                   {"tpselect", TpSelect},
                                   {"tpbutton", TpButton},
                                   {"tpset", TpSet},
                                   {"tpget", TpGet},
                                   {"tppage", TpPage},
                                   {"tpaddport", TpAddPort},
                                   {"tpclick", TpClick},
                                   {"tpcolors", TpColors},
                                   {"tplayout", TpLayout},
                                   {"newscenario", NewScenario},
                                   {"scenariodef", ScenarioDef},
                                   {"treeselect", TreeSelect},
                                   {"treemenu", TreeMenu},
                                   {"dupids", DupIds},
                                   {"props", Props},
                                   {"ports", Ports},
                                   {"sheet", Sheet},
                                   {"tree", Tree},
                                   {"dblclick", DblClick},
                                   {"nodeprop", NodeProp},
                                   {"nodecolors", NodeColors},
                                   {"nodeiter", NodeIter},
                                   {"nodecheck", NodeCheck},
                                   {"textdump", TextDump},
                                   {"font", Font},
                                   {"nodeset", NodeSet},
                                   {"nodebutton", NodeButton},
                                   {"documents", Documents},
                                   {"output", Output},
                                   {"status", Status},
                                   {"open", Open},
                                   {"outputline", OutputLine},
                                   {"components", Components},
                                   {"port", Port},
                                   {"click", Click},
                                   {"clickport", ClickPort},
                                   {"send", Send},
                                   {"diagrammenu", DiagramMenu},
                                   {"menuchecks", MenuChecks},
                                   {"menuchoose", MenuChoose},
                                   {"linkflag", LinkFlag},
                                   {"dblclickid", DblClickId},
                                   {"freetexts", FreeTexts},
                                   {"textedit", TextEdit},
                                   {"complist", CompList},
                                   {"outputclick", OutputClick},
                                   {"post", Post},
                                   {"findid", FindId},
                                   {"state", State}};

} // namespace

const appfixture::ProgramFixture kFixture{"FLOWCONVERT", kVerbs, std::size(kVerbs)};

} // namespace flowconvert::apptest
