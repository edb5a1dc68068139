// Mapwright's small static helpers.
#include <mapwrightdoc/cmiscutils.h>
#include <mapwrightdoc/cmapwrighthost.h>

#include "mapwrightdoc_p.h"
#include "mapwrightdocres.h"

#include <adapterkit/boattrtype.h>
#include <adapterkit/busobjspec.h>
#include <adapterkit/busobjspecdirectory.h>
#include <adapterkit/qvversion.h>
#include <srvlink2/crzbusobjdef.h>

#include <afx/afxres.h>
#include <afx/cwnd.h>
#include <afx/msgbox.h>
#include <win/fileapi.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>

namespace mapwright {

int CMiscUtils::MessageBox(CWnd* pWnd, UINT nId, UINT nStyle)
{
    return MessageBoxText(pWnd, LoadResString(nId), nStyle);
}

int CMiscUtils::MessageBox(UINT nId, UINT nStyle)
{
    CMapwrightHost* pHost = GetMapwrightHost();
    CWnd* pWnd = pHost != nullptr ? pHost->GetMainWnd() : nullptr;
    // Headless (no host, no window) the box still goes to the platform's
    // handler, which tests script.
    return MessageBoxText(pWnd, LoadResString(nId), nStyle);
}

int CMiscUtils::MessageBoxF(CWnd* pWnd, UINT nId, const CString& strArg, UINT nStyle)
{
    return MessageBoxText(pWnd, FormatResString(nId, strArg), nStyle);
}

int CMiscUtils::MessageBoxText(CWnd* pWnd, const CString& strText, UINT nStyle)
{
    const CString strCaption = LoadResString(IDS_APP_TITLE);
    HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : HWND{};
    return ::MessageBox(hWnd, strText, strCaption, nStyle);
}

CString CMiscUtils::LoadResString(UINT nId)
{
    return kDocResources.LoadString(nId);
}

CString CMiscUtils::FormatResString(UINT nId, const CString& strArg)
{
    return kDocResources.Format(nId, {strArg});
}

CString CMiscUtils::IntToString(int nValue)
{
    CString strText;
    strText.Format("%d", nValue);
    return strText;
}

CString CMiscUtils::GetProgramFolder()
{
    const std::string folder = AfxGetProgramFolder();
    if (folder.empty())
        return CString();
    return CString(folder.c_str()) + "/";
}

CString CMiscUtils::StripIndexes(const CString& strPath)
{
    CString strResult;
    bool bInIndex = false;
    for (int i = 0; i < strPath.GetLength(); ++i) {
        const char c = strPath[i];
        if (bInIndex) {
            if (c == ']')
                bInIndex = false;
        } else if (c == '[') {
            bInIndex = true;
        } else {
            strResult += c;
        }
    }
    return strResult;
}

bool CMiscUtils::IsObjectEventIdAttr(const CString& strPath)
{
    if (strPath.IsEmpty())
        return false;
    const CString strStripped = StripIndexes(strPath);
    const int nDot = strStripped.ReverseFind('.');
    const CString strLast = nDot >= 0 ? strStripped.Mid(nDot + 1) : strStripped;
    return strLast.CompareNoCase("ObjectEventId") != 0;
}

bool CMiscUtils::Tokenize(const CString& strText, const CString& strSeparators, CString& strToken)
{
    // The text being split and the position reached, kept between calls.
    thread_local CString s_strText;
    thread_local int s_nPos = 0;
    if (!strText.IsEmpty()) {
        s_strText = strText;
        s_nPos = 0;
    }
    auto isSeparator = [&](char c) { return strSeparators.Find(c) >= 0; };
    const int nLength = s_strText.GetLength();
    while (s_nPos < nLength && isSeparator(s_strText[s_nPos]))
        ++s_nPos;
    const int nStart = s_nPos;
    while (s_nPos < nLength && !isSeparator(s_strText[s_nPos]))
        ++s_nPos;
    strToken = s_strText.Mid(nStart, s_nPos - nStart);
    int nNext = s_nPos;
    while (nNext < nLength && isSeparator(s_strText[nNext]))
        ++nNext;
    return nNext < nLength;
}

// ---- the Adapterkit spec of a definition ----

namespace {

// The type number of an attribute's type text: the simple types by name
// (any case), 0 (a child business object) for every other text.
int SpecTypeNumber(const CString& strType)
{
    static const char* const s_simple[] = {"Boolean", "Integer", "Float", "Double", "String", "Date", "Longtext"};
    for (int i = 0; i < 7; ++i)
        if (strType.CompareNoCase(s_simple[i]) == 0)
            return i + 1;
    return 0;
}

} // namespace

void CMiscUtils::AddBOSpecToDirectory(srvlink2::CRZBusObjDef* pDef, const char* pszVersion)
{
    if (pDef == nullptr)
        return;
    try {
        auto spec = std::make_unique<BusObjSpec>();
        if (pszVersion != nullptr) {
            spec->setMyVer(new QvVersion(pszVersion));
        } else {
            const int nLatest = QvVersion::getLATEST();
            spec->setMyVer(new QvVersion(nLatest, nLatest, nLatest));
        }

        // Names are held in a 512-byte buffer: 511 characters at most.
        constexpr size_t kNameSize = 512;
        char* pszName = new char[kNameSize];
        std::strncpy(pszName, pDef->name(srvlink2::RZ_NAME_FORM).GetString(), kNameSize - 1);
        pszName[kNameSize - 1] = '\0';
        spec->setName(pszName);

        if (srvlink2::CBODefVerbArray* pVerbs = pDef->GetVerbs(0)) {
            for (INT_PTR i = 0; i < pVerbs->GetSize(); ++i)
                if (pVerbs->GetAt(i) != nullptr)
                    spec->addVerbsList(new charStr(pVerbs->GetAt(i)->name(srvlink2::RZ_NAME_FORM), nullptr));
        }
        spec->setAppText(nullptr);

        srvlink2::CBODefAttrArray* pAttrs = pDef->GetAttrs(0);
        const int nAttrs = pAttrs != nullptr ? static_cast<int>(pAttrs->GetSize()) : 0;
        auto* pList = new BOAttrType[static_cast<size_t>(nAttrs > 0 ? nAttrs : 0)];
        for (int i = 0; i < nAttrs; ++i) {
            srvlink2::CBODefAttr* pAttr = pAttrs->GetAt(i);
            if (pAttr == nullptr)
                continue;
            const CString strType = pAttr->IattrType();
            pList[i].setAttrib(pAttr->name(srvlink2::RZ_NAME_FORM), SpecTypeNumber(strType), strType,
                               pAttr->m_bKey != 0, pAttr->m_bForeignKey != 0, pAttr->m_bRequired != 0,
                               pAttr->m_strAppInfo, std::atoi(pAttr->m_strMaxLength), pAttr->m_strDefault,
                               pAttr->IbusObjRefVersion(), pAttr->m_strCardinality, pAttr->m_strRelationship);
        }
        spec->setAttrList(pList);
        spec->setAttrCount(nAttrs);

        // By name alone: a spec already there stays, the new one goes.
        BusObjSpecDirectory* pDirectory = getTheBusObjSpecDirectory();
        if (pDirectory != nullptr && pDirectory->find(spec->getName()) == nullptr)
            pDirectory->insert(spec.release());
    } catch (const std::exception&) {
        // Nothing entered, nothing shown.
    }
}

} // namespace mapwright
