// The four document templates of the diagram editor and their rules for
// claiming a name. None of their documents reads a file: the application
// opens the template definition as "Template Definitions", the messages as
// "Template Messages", the XML text by the name of a temporary ".xml" file,
// and a diagram by its dotted path; a name already open (confidence
// yesAlreadyOpen) activates its window.
#pragma once

#include <flowwrightdiagram/flowwrightdiagram_export.h>

#include <afx/cstring.h>
#include <toolkit/secmultidoctemplate.h>

namespace flowwright {

// A name split as the file system splits it: the file title (the text
// before the last '.', without a folder) and the extension (from the last
// '.', empty without one).
FLOWWRIGHTDIAGRAM_EXPORT void SplitDocumentName(LPCTSTR lpszPathName, CString& strTitle, CString& strExt);

// Diagrams: every name but the other templates' (a title holding
// "Template Definitions" or "Template Messages", an extension holding
// "xml") with yesAttemptNative; those keep the standard answer.
class FLOWWRIGHTDIAGRAM_EXPORT CFlowwrightDocTemplate : public SECMultiDocTemplate {
    DECLARE_DYNAMIC(CFlowwrightDocTemplate)
public:
    CFlowwrightDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass);
    ~CFlowwrightDocTemplate() override;
    Confidence MatchDocType(LPCTSTR lpszPathName, CDocument*& rpDocMatch) override;
};

// The template definition: a title holding "Template Definitions".
class FLOWWRIGHTDIAGRAM_EXPORT CFlowwrightTemplTemplate : public SECMultiDocTemplate {
    DECLARE_DYNAMIC(CFlowwrightTemplTemplate)
public:
    CFlowwrightTemplTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                             CRuntimeClass* pViewClass);
    ~CFlowwrightTemplTemplate() override;
    Confidence MatchDocType(LPCTSTR lpszPathName, CDocument*& rpDocMatch) override;
};

// The messages: a title holding "Template Messages".
class FLOWWRIGHTDIAGRAM_EXPORT CFlowwrightTemplMessage : public SECMultiDocTemplate {
    DECLARE_DYNAMIC(CFlowwrightTemplMessage)
public:
    CFlowwrightTemplMessage(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                            CRuntimeClass* pViewClass);
    ~CFlowwrightTemplMessage() override;
    Confidence MatchDocType(LPCTSTR lpszPathName, CDocument*& rpDocMatch) override;
};

// The XML text: an extension holding "xml".
class FLOWWRIGHTDIAGRAM_EXPORT CXMLTemplate : public SECMultiDocTemplate {
    DECLARE_DYNAMIC(CXMLTemplate)
public:
    CXMLTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass);
    ~CXMLTemplate() override;
    Confidence MatchDocType(LPCTSTR lpszPathName, CDocument*& rpDocMatch) override;
};

} // namespace flowwright
