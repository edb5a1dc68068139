// CPrintInfo: the state of one print job or print preview, handed to the
// view's printing calls. DoPreparePrinting chooses the printer (a QPrinter;
// under CModalScript a PDF file named by the next ChooseFile answer).
#pragma once

#include <afx/crect.h>
#include <afx/cstring.h>
#include <platformui/platformui_export.h>

#include <memory>

class QPrinter;

class PLATFORMUI_EXPORT CPrintInfo {
public:
    CPrintInfo();
    ~CPrintInfo();
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    void SetMinPage(UINT nMinPage) { m_nMinPage = nMinPage; }
    void SetMaxPage(UINT nMaxPage) { m_nMaxPage = nMaxPage; }
    UINT GetMinPage() const { return m_nMinPage; }
    UINT GetMaxPage() const { return m_nMaxPage; }
    // The pages asked for (the whole document unless the print dialog chose a range).
    UINT GetFromPage() const { return m_nFromPage ? m_nFromPage : m_nMinPage; }
    UINT GetToPage() const { return m_nToPage ? m_nToPage : m_nMaxPage; }
    void SetPageRange(UINT nFromPage, UINT nToPage)
    {
        m_nFromPage = nFromPage;
        m_nToPage = nToPage;
    }

    BOOL m_bDirect = FALSE;  // print without the print dialog
    BOOL m_bPreview = FALSE; // the job draws a print preview
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 1;
    CString m_strPageDesc;
    void* m_lpUserData = nullptr;
    CRect m_rectDraw; // the page's printable area, in logical units

    // The printer chosen by DoPreparePrinting (null before); the layer's use.
    QPrinter* GetPrinter() const { return m_printer.get(); }
    void SetPrinter(std::unique_ptr<QPrinter> printer);

private:
    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 0xffff; // not known: one page unless OnPrepareDC says more
    UINT m_nFromPage = 0;
    UINT m_nToPage = 0;
    std::unique_ptr<QPrinter> m_printer;
};

class CWnd;

// The print question of a job, over pParent: the print dialog (its PDF
// choice writes that file; a page range chosen is kept in pInfo); none for a
// direct job or a preview; under CModalScript the next ChooseFile answer
// names the PDF file the job writes ("" cancels). It asks about the printer
// pInfo holds (one set up beforehand: orientation, job name), else a new one
// it gives pInfo. FALSE when the question was cancelled.
PLATFORMUI_EXPORT BOOL AfxAskPrinter(CPrintInfo* pInfo, CWnd* pParent);
