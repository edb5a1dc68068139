/*
 * Passes changed options on to windows that are already open, by walking the host's open documents
 * and picking out the type each notice concerns. ApplyOption serves diagram documents,
 * RefreshTemplateView the views of template-definition documents; with no host set, both walk an
 * empty list.
 */
#include <flowwrightoptions/optionnotices.h>

#include <flowwrightdiagram/cflowwrightdiagramhost.h>
#include <flowwrightdiagram/cflowwrightdoc.h>
#include <flowwrightsheet/cflowwrighttemplview.h>

#include <afx/cdocument.h>
#include <afx/cview.h>

#include <vector>

namespace flowwright {
namespace {

std::vector<CDocument*> OpenDocuments()
{
    CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost();
    return pHost != nullptr ? pHost->GetOpenDocuments() : std::vector<CDocument*>();
}

} // namespace

void ApplyOption(int nIndex, bool bValue)
{
    // Other indexes return before the host is asked for its documents, so they cause no query.
    if (nIndex != kOptionShowSymbolPorts && nIndex != kOptionColors && nIndex != kOptionShowUnusedBranchPorts)
        return;
    for (CDocument* pDocument : OpenDocuments()) {
        auto* pDoc = dynamic_cast<CFlowwrightDoc*>(pDocument);
        if (pDoc == nullptr)
            continue;
        if (nIndex == kOptionShowSymbolPorts)
            pDoc->ShowSymbolPorts(bValue);
        else if (nIndex == kOptionColors)
            pDoc->ApplyColors();
        else
            pDoc->ShowUnusedBranchPorts(bValue);
    }
}

void RefreshTemplateView()
{
    for (CDocument* pDocument : OpenDocuments()) {
        if (dynamic_cast<CFlowwrightTemplDoc*>(pDocument) == nullptr)
            continue;
        POSITION pos = pDocument->GetFirstViewPosition();
        // GetNextView moves pos on, so it turns null after the last view.
        while (pos != nullptr) {
            if (auto* pView = dynamic_cast<CFlowwrightTemplView*>(pDocument->GetNextView(pos)))
                pView->RefreshCodeEditor();
        }
    }
}

} // namespace flowwright
