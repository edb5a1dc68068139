// CView's printing: the print dialog (or the script's file), the page loop
// onto a QPrinter, and print preview in a QPrintPreviewDialog run as a modal
// loop of the layer (so CModalScript drives it).
#include <afx/cdc.h>
#include <afx/cframewnd.h>
#include <afx/cmodalscript.h>
#include <afx/cprintinfo.h>
#include <afx/cview.h>

#include "cwnd_p.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

CPrintInfo::CPrintInfo() = default;
CPrintInfo::~CPrintInfo() = default;

void CPrintInfo::SetPrinter(std::unique_ptr<QPrinter> printer)
{
    m_printer = std::move(printer);
}

void CView::OnPrepareDC(CDC*, CPrintInfo* pInfo)
{
    // Without a known page count only the first page prints.
    if (pInfo)
        pInfo->m_bContinuePrinting = pInfo->GetMaxPage() != 0xffff || pInfo->m_nCurPage == 1;
}

BOOL CView::OnPreparePrinting(CPrintInfo* pInfo)
{
    return DoPreparePrinting(pInfo);
}

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CView::OnPrint(CDC* pDC, CPrintInfo*)
{
    OnDraw(pDC);
}

void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

BOOL AfxAskPrinter(CPrintInfo* pInfo, CWnd* pParent)
{
    if (!pInfo)
        return FALSE;
    std::unique_ptr<QPrinter> made;
    QPrinter* printer = pInfo->GetPrinter();
    if (printer == nullptr) {
        made = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer = made.get();
    }
    if (pInfo->m_bPreview) {
        // The preview draws its own pages; no question.
    } else if (CModalScript::IsActive()) {
        // Under the script the print question is a file question: the job
        // goes to that PDF file; no answer cancels it.
        CString path;
        if (!CModalScript::OnFileQuestion(path))
            return FALSE;
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QString::fromUtf8(static_cast<LPCTSTR>(path)));
    } else if (!pInfo->m_bDirect) {
        QPrintDialog dialog(printer, pParent != nullptr ? pParent->GetWidget() : nullptr);
        dialog.setMinMax(static_cast<int>(pInfo->GetMinPage()), static_cast<int>(pInfo->GetMaxPage()));
        if (dialog.exec() != QDialog::Accepted)
            return FALSE;
        if (printer->printRange() == QPrinter::PageRange)
            pInfo->SetPageRange(static_cast<UINT>(printer->fromPage()), static_cast<UINT>(printer->toPage()));
    }
    if (made)
        pInfo->SetPrinter(std::move(made));
    return TRUE;
}

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    if (!pInfo)
        return FALSE;
    if (pInfo->GetPrinter())
        return TRUE;
    return AfxAskPrinter(pInfo, this);
}

BOOL CView::PrintPages(CPrintInfo* pInfo)
{
    QPrinter* printer = pInfo->GetPrinter();
    CDC dc;
    dc.m_bPrinting = TRUE;
    if (!printer || !dc.BeginPaintOn(printer))
        return FALSE;
    pInfo->m_bContinuePrinting = TRUE;
    OnBeginPrinting(&dc, pInfo);
    bool first = true;
    for (pInfo->m_nCurPage = pInfo->GetFromPage(); pInfo->m_nCurPage <= pInfo->GetToPage(); ++pInfo->m_nCurPage) {
        OnPrepareDC(&dc, pInfo);
        if (!pInfo->m_bContinuePrinting)
            break;
        if (!first)
            printer->newPage();
        first = false;
        pInfo->m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
        dc.DPtoLP(&pInfo->m_rectDraw);
        OnPrint(&dc, pInfo);
        if (pInfo->m_nCurPage == 0xffff)
            break; // the counter would wrap
    }
    OnEndPrinting(&dc, pInfo);
    dc.ReleasePainter(); // ends the document
    return TRUE;
}

void CView::OnFilePrint()
{
    CPrintInfo info;
    const MSG* msg = GetCurrentMessage();
    if (msg && msg->message == WM_COMMAND && LOWORD(msg->wParam) == ID_FILE_PRINT_DIRECT)
        info.m_bDirect = TRUE;
    if (!OnPreparePrinting(&info))
        return;
    // A view whose OnPreparePrinting forgot DoPreparePrinting still gets a printer.
    if (!info.GetPrinter() && !DoPreparePrinting(&info))
        return;
    if (!PrintPages(&info))
        AfxMessageBox("The document could not be printed.", MB_OK | MB_ICONEXCLAMATION);
}

// The print preview window: a QPrintPreviewDialog whose pages the view
// draws, shown as the layer's modal loop.
class CPrintPreviewWnd : public CWnd {
public:
    CPrintPreviewWnd(CView* view, CPrintInfo* info) : m_view(view), m_info(info) {}

    int Run()
    {
        CWnd* frame = m_view->GetTopLevelParent();
        auto* dialog = new QPrintPreviewDialog(m_info->GetPrinter(), frame ? frame->GetWidget() : nullptr);
        dialog->setWindowTitle(QStringLiteral("Print Preview"));
        const HWND view = m_view->m_hWnd;
        QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog, [this, view](QPrinter*) {
            if (CWnd::FromHandlePermanent(view) == m_view) // the view may have gone meanwhile
                m_view->PrintPages(m_info);
        });
        QObject::connect(dialog, &QDialog::finished, dialog,
                         [this](int result) { EndModalLoop(result == QDialog::Accepted ? IDOK : IDCANCEL); });
        AttachWidget(dialog, TRUE);
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->show();
        const int result = RunModalLoop();
        DestroyWindow();
        return result;
    }

private:
    CView* m_view;
    CPrintInfo* m_info;
};

void CView::OnFilePrintPreview()
{
    CPrintInfo info;
    info.m_bPreview = TRUE;
    if (!OnPreparePrinting(&info))
        return;
    if (!info.GetPrinter() && !DoPreparePrinting(&info))
        return;
    CPrintPreviewWnd preview(this, &info);
    preview.Run();
}
