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
#include <flowconvertapp/apptestfixture.h>
#include <flowconvertapp/cmainframe.h>
#include <flowconvertapp/cscneditapp.h>
#include <flowconvertapp/cscneditdoc.h>

#include <suiteappfixture/appfixture.h>

#include <diagramkit/odcontroller.h>

#include <afx/cdoctemplate.h>

#include <istream>
#include <string>

namespace flowconvert::apptest {
namespace {

appfixture::ProgramSide<CScnEditApp> g_side("FLOWCONVERT");

CMainFrame* Frame()
{
    CScnEditApp* pApp = g_side.GetApp();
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
    CScnEditApp* pApp = g_side.GetApp();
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
    if (CScnEditApp* pApp = g_side.GetApp())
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

const appfixture::Verb kVerbs[] = {{"tree", Tree},     {"documents", Documents}, {"output", Output},
                                   {"status", Status}, {"open", Open},           {"outputline", OutputLine}};

} // namespace

void Install()
{
    g_side.Install();
}

void Start(CScnEditApp& app)
{
    g_side.Start(app, kVerbs);
}

void Stop()
{
    g_side.Stop();
}

} // namespace flowconvert::apptest
