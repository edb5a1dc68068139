// Loading message set files into a message-broker connector: the names that
// are new are added, a name listed with another id is a conflict the user
// settles in a dialog. Nothing of a load that fails or is cancelled stays.
#include <connwrightpages/csuppboviewbrakko.h>

#include "connwrightpagesres.h"
#include "pages_p.h"

#include <connwrightdoc/cconnwrightdoc.h>
#include <connwrightdoc/cconnwrighthost.h>
#include <connwrightimport/clegacyconnectorfile.h>

#include <qvcommon2/dlgimportresults.h>
#include <srvlink2/connbo.h>
#include <srvlink2/crzconnectorxml.h>
#include <utils/afxmessageboxf.h>

#include <afx/cfiledialog.h>
#include <afx/clist.h>
#include <afx/msgbox.h>

#include <memory>
#include <vector>

using srvlink2::_S_ConnBO_Brakko;
using srvlink2::CRZConnectorXML;

namespace connwright {

namespace {

// Room for the chosen paths of one load (the dialog refuses more).
constexpr DWORD kChosenPathsSize = 64 * 1024;

// The records read from the files; freed with the command.
class ReadMessageSets {
public:
    ReadMessageSets() = default;
    ~ReadMessageSets()
    {
        while (!m_records.IsEmpty())
            delete m_records.RemoveHead();
    }
    ReadMessageSets(const ReadMessageSets&) = delete;
    ReadMessageSets& operator=(const ReadMessageSets&) = delete;

    CList<_S_ConnBO_Brakko*> m_records;
};

// A file refused: the path is text put into the message, never a format.
void RefuseMessageSetFile(const CString& strPath)
{
    AfxMessageBoxF(MB_OK, "%s", PageStringWith(IDS_MSGSET_FILE_REFUSED, strPath).GetString());
}

SetEntity* FindConflict(std::vector<std::unique_ptr<SetEntity>>& conflicts, const CString& strName)
{
    for (const auto& pConflict : conflicts)
        if (pConflict->m_strName.CompareNoCase(strName) == 0)
            return pConflict.get();
    return nullptr;
}

bool HasChoice(const SetEntity& conflict, const CString& strId)
{
    for (INT_PTR i = 0; i < conflict.m_aChoices.GetSize(); ++i)
        if (conflict.m_aChoices[i] == strId)
            return true;
    return false;
}

} // namespace

void CSuppBOViewBrakko::OnLoadMessageSets()
{
    CConnwrightDoc* pDoc = GetConnwrightDoc();
    CRZConnectorXML* pConnector = pDoc != nullptr ? pDoc->GetConnector() : nullptr;
    if (pConnector == nullptr || m_wndGridBrakko.GetSafeHwnd() == nullptr)
        return;

    const CString strFilter = PageString(IDS_MSGSET_FILTER);
    const CString strTitle = PageString(IDS_MSGSET_OPEN_TITLE);
    CFileDialog dlgOpen(TRUE, ".set", nullptr,
                        OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER |
                            OFN_SHOWHELP,
                        strFilter, this);
    std::vector<char> chosen(kChosenPathsSize, '\0');
    dlgOpen.m_ofn.lpstrFile = chosen.data();
    dlgOpen.m_ofn.nMaxFile = kChosenPathsSize;
    dlgOpen.m_ofn.lpstrTitle = strTitle;
    if (dlgOpen.DoModal() != IDOK)
        return;

    // Every file is read before anything is merged: one that fails stops
    // the load with the connector as it was.
    const CString strExtension = PageString(IDS_MSGSET_EXTENSION);
    connwright::CLegacyConnectorFile importer;
    ReadMessageSets read;
    for (POSITION pos = dlgOpen.GetStartPosition(); pos != nullptr;) {
        const CString strPath = dlgOpen.GetNextPathName(pos);
        if (strPath.GetLength() < strExtension.GetLength() ||
            strPath.Right(strExtension.GetLength()).CompareNoCase(strExtension) != 0) {
            RefuseMessageSetFile(strPath);
            continue;
        }
        if (!importer.ReadMessageSetFile(strPath, read.m_records)) {
            RefuseMessageSetFile(strPath);
            return;
        }
    }

    // New names are added; a listed name with another id is a conflict
    // with the listed id and every id read for it as candidates.
    std::vector<std::unique_ptr<SetEntity>> conflicts;
    std::vector<_S_ConnBO_Brakko*> added;
    for (POSITION pos = read.m_records.GetHeadPosition(); pos != nullptr;) {
        const _S_ConnBO_Brakko* pRead = read.m_records.GetNext(pos);
        if (pRead->name.IsEmpty())
            continue;
        _S_ConnBO_Brakko* pListed = pConnector->FindSupportedBoBrakko(pRead->name);
        if (pListed == nullptr) {
            pConnector->AddBObjBrakko(pRead->name, pRead->msgId);
            if (_S_ConnBO_Brakko* pAdded = pConnector->FindSupportedBoBrakko(pRead->name))
                added.push_back(pAdded);
            continue;
        }
        if (pListed->msgId == pRead->msgId)
            continue;
        if (SetEntity* pConflict = FindConflict(conflicts, pRead->name)) {
            if (!HasChoice(*pConflict, pRead->msgId))
                pConflict->m_aChoices.Add(pRead->msgId);
            continue;
        }
        auto pConflict = std::make_unique<SetEntity>(pRead->name, pRead->msgId);
        pConflict->m_aChoices.Add(pListed->msgId);
        pConflict->m_aChoices.Add(pRead->msgId);
        conflicts.push_back(std::move(pConflict));
    }

    if (conflicts.empty()) {
        if (!added.empty())
            pDoc->SetModifiedFlag(TRUE);
        m_wndGridBrakko.Populate();
        return;
    }

    CConnwrightHost* pHost = GetConnwrightHost();
    CDlgLoadResults dlgConflicts(pHost != nullptr ? pHost->GetMainWnd() : nullptr);
    for (const auto& pConflict : conflicts)
        dlgConflicts.m_aEntities.Add(pConflict.get());
    if (dlgConflicts.DoModal() == IDOK) {
        for (const auto& pConflict : conflicts)
            pConnector->AddBObjBrakko(pConflict->m_strName, pConflict->m_strValue);
        pDoc->SetModifiedFlag(TRUE);
        m_wndGridBrakko.Populate();
        return;
    }
    // Cancelled: the names this load added go again, so the list, the grid
    // and the document are as they were.
    CList<_S_ConnBO_Brakko*>* pList = pConnector->GetSupportedBOsBrakko();
    for (_S_ConnBO_Brakko* pAdded : added) {
        if (POSITION at = pList->Find(pAdded)) {
            pList->RemoveAt(at);
            delete pAdded;
        }
    }
}

} // namespace connwright
