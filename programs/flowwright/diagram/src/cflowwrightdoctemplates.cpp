/*
 * Decides which kind of document a name opens, by ranking the name for each document template. The
 * framework asks its templates through MatchDocType and opens the name with the one that reports
 * the highest confidence. Three templates claim names by a fixed text in the title or extension,
 * and CFlowwrightDocTemplate claims the names none of those texts fit. Its test is therefore the
 * reverse of the other three and has to change together with them.
 */
#include <flowwrightdiagram/cflowwrightdoctemplates.h>

#include <algorithm>

namespace flowwright {

// "a/b\Main.v2.xml" gives the title "Main.v2" and the extension ".xml", dot included. Without a
// dot the extension is empty; a null name gives two empty strings.
void SplitDocumentName(LPCTSTR lpszPathName, CString& strTitle, CString& strExt)
{
    CString strName = lpszPathName != nullptr ? lpszPathName : "";
    // Either slash may come last. A missing one counts as -1, so the larger position wins.
    const int nSlash = std::max(strName.ReverseFind('/'), strName.ReverseFind('\\'));
    if (nSlash >= 0)
        strName = strName.Mid(nSlash + 1);
    const int nDot = strName.ReverseFind('.');
    strTitle = nDot >= 0 ? strName.Left(nDot) : strName;
    strExt = nDot >= 0 ? strName.Mid(nDot) : CString();
}

namespace {

constexpr char kDefinitions[] = "Template Definitions";
constexpr char kMessages[] = "Template Messages";
constexpr char kXml[] = "xml";

// Finds the text anywhere in the title, with case respected: "Old Template Messages" matches,
// "template messages" doesn't.
bool TitleHolds(LPCTSTR lpszPathName, const char* pszText)
{
    CString strTitle;
    CString strExt;
    SplitDocumentName(lpszPathName, strTitle, strExt);
    return strTitle.Find(pszText) >= 0;
}

// The extension keeps its dot, so "xml" is found at position 1 of ".xml". ".XML" doesn't match.
bool ExtensionHolds(LPCTSTR lpszPathName, const char* pszText)
{
    CString strTitle;
    CString strExt;
    SplitDocumentName(lpszPathName, strTitle, strExt);
    return strExt.Find(pszText) >= 0;
}

// A template's own names: yesAttemptNative unless the name is open already.
CDocTemplate::Confidence Claim(CDocTemplate::Confidence standard, bool bOwnName)
{
    // yesAlreadyOpen must pass through unchanged, because the base has then put the open document
    // into rpDocMatch.
    return standard != CDocTemplate::yesAlreadyOpen && bOwnName ? CDocTemplate::yesAttemptNative : standard;
}

} // namespace

IMPLEMENT_DYNAMIC(CFlowwrightDocTemplate, SECMultiDocTemplate)

CFlowwrightDocTemplate::CFlowwrightDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                               CRuntimeClass* pViewClass)
    : SECMultiDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{}

CFlowwrightDocTemplate::~CFlowwrightDocTemplate() = default;

CDocTemplate::Confidence CFlowwrightDocTemplate::MatchDocType(LPCTSTR lpszPathName, CDocument*& rpDocMatch)
{
    const Confidence standard = SECMultiDocTemplate::MatchDocType(lpszPathName, rpDocMatch);
    // Names that belong to the other templates keep the base's confidence, so that their
    // yesAttemptNative can win. A plain "Main" passes all the tests and is claimed below.
    if (standard == yesAlreadyOpen || TitleHolds(lpszPathName, kDefinitions) || TitleHolds(lpszPathName, kMessages) ||
        ExtensionHolds(lpszPathName, kXml))
        return standard;
    return yesAttemptNative;
}

IMPLEMENT_DYNAMIC(CFlowwrightTemplTemplate, SECMultiDocTemplate)

CFlowwrightTemplTemplate::CFlowwrightTemplTemplate(UINT nIDResource, CRuntimeClass* pDocClass,
                                                   CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass)
    : SECMultiDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{}

CFlowwrightTemplTemplate::~CFlowwrightTemplTemplate() = default;

CDocTemplate::Confidence CFlowwrightTemplTemplate::MatchDocType(LPCTSTR lpszPathName, CDocument*& rpDocMatch)
{
    return Claim(SECMultiDocTemplate::MatchDocType(lpszPathName, rpDocMatch), TitleHolds(lpszPathName, kDefinitions));
}

IMPLEMENT_DYNAMIC(CFlowwrightTemplMessage, SECMultiDocTemplate)

CFlowwrightTemplMessage::CFlowwrightTemplMessage(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                                 CRuntimeClass* pViewClass)
    : SECMultiDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{}

CFlowwrightTemplMessage::~CFlowwrightTemplMessage() = default;

CDocTemplate::Confidence CFlowwrightTemplMessage::MatchDocType(LPCTSTR lpszPathName, CDocument*& rpDocMatch)
{
    return Claim(SECMultiDocTemplate::MatchDocType(lpszPathName, rpDocMatch), TitleHolds(lpszPathName, kMessages));
}

IMPLEMENT_DYNAMIC(CXMLTemplate, SECMultiDocTemplate)

CXMLTemplate::CXMLTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : SECMultiDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{}

CXMLTemplate::~CXMLTemplate() = default;

CDocTemplate::Confidence CXMLTemplate::MatchDocType(LPCTSTR lpszPathName, CDocument*& rpDocMatch)
{
    // Tests the extension, not the title, so "Template Messages.xml" is claimed here and by
    // CFlowwrightTemplMessage with equal confidence.
    return Claim(SECMultiDocTemplate::MatchDocType(lpszPathName, rpDocMatch), ExtensionHolds(lpszPathName, kXml));
}

} // namespace flowwright
