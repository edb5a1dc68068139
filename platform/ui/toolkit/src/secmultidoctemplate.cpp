/*
 * Gives CMultiDocTemplate a class with its own run-time type information; the constructor hands
 * its four arguments to the base unchanged.
 */
#include <toolkit/secmultidoctemplate.h>

IMPLEMENT_DYNAMIC(SECMultiDocTemplate, CMultiDocTemplate)

SECMultiDocTemplate::SECMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                         CRuntimeClass* pViewClass)
    : CMultiDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{}

SECMultiDocTemplate::~SECMultiDocTemplate() = default;
