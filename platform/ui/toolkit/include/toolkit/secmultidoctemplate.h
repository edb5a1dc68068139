// SECMultiDocTemplate: the toolkit's multiple-document template, the
// programs' template for documents shown in the toolkit's MDI child frames
// (SECMDIChildWnd, SECWorksheet) inside an SECMDIFrameWnd or SECWorkbook.
#pragma once

#include <afx/cdoctemplate.h>
#include <platformui/platformui_export.h>

class PLATFORMUI_EXPORT SECMultiDocTemplate : public CMultiDocTemplate {
    DECLARE_DYNAMIC(SECMultiDocTemplate)
public:
    SECMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                        CRuntimeClass* pViewClass);
    ~SECMultiDocTemplate() override;
};
