// The console's projects and objects for the library's dialogs.
#include <qvcommon2/cprojdlgutils.h>

#include "qvcommon2res.h"

#include <qvcommon2/qvcommon2.h>

#include <afx/cgdiobject.h>
#include <afx/cimagelist.h>
#include <afx/msgbox.h>
#include <srvlink2/cdatamanager.h>
#include <srvlink2/ztcommsexception.h>
#include <srvlink2/ztsysdesk.h>

#include <algorithm>
#include <memory>
#include <strings.h>
#include <vector>

using srvlink2::CDataManager;
using srvlink2::ZtCommsException;

namespace {

constexpr ResourceType kBitmapResource = static_cast<ResourceType>(2);

void SortNames(CStringArray& names)
{
    std::vector<CString> sorted;
    sorted.reserve(static_cast<size_t>(names.GetSize()));
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        sorted.push_back(names[i]);
    std::sort(sorted.begin(), sorted.end(),
              [](const CString& a, const CString& b) { return CProjDlgUtils::CompareStringA(&a, &b) < 0; });
    for (size_t i = 0; i < sorted.size(); ++i)
        names[static_cast<INT_PTR>(i)] = sorted[i];
}

void AppendList(CStringArray& names, const CStringList* list)
{
    for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos != nullptr;)
        names.Add(list->GetNext(pos));
}

// The steps every listing shares: connect on demand, ask the project's data
// manager, sort. A console failure is reported and gives false.
template <class Fill> bool ListNames(CStringArray& names, const CString& project, Fill fill)
{
    names.RemoveAll();
    CQvResourceSpan span;
    if (!CProjDlgUtils::IsLoggedToSysdesk() && !CProjDlgUtils::LogToSysdesk()) {
        AfxMessageBox(QvLoadString(IDS_QV_NO_CONSOLE), MB_ICONWARNING);
        return false;
    }
    try {
        CDataManager* manager = CDataManager::InitInstance(project);
        fill(*manager);
    } catch (ZtCommsException* e) {
        std::unique_ptr<ZtCommsException> owned(e);
        names.RemoveAll();
        CProjDlgUtils::OnSysdeskCommException(e);
        return false;
    }
    SortNames(names);
    return true;
}

} // namespace

CString CProjDlgUtils::GetObjTypeName(_E_QvObjType eType)
{
    UINT id = IDS_QV_TYPE_OTHER;
    switch (eType) {
    case QVOBJ_BUSINESS_OBJECT: id = IDS_QV_TYPE_BUSINESS_OBJECT; break;
    case QVOBJ_COLLAB_TEMPLATE: id = IDS_QV_TYPE_COLLAB_TEMPLATE; break;
    case QVOBJ_CONNECTOR: id = IDS_QV_TYPE_CONNECTOR; break;
    case QVOBJ_MAP: id = IDS_QV_TYPE_MAP; break;
    case QVOBJ_RELATIONSHIP: id = IDS_QV_TYPE_RELATIONSHIP; break;
    default: break;
    }
    return QvLoadString(id);
}

int CProjDlgUtils::GetObjImageIndex(_E_QvObjType eType)
{
    switch (eType) {
    case QVOBJ_BUSINESS_OBJECT: return 1;
    case QVOBJ_COLLAB_TEMPLATE: return 2;
    case QVOBJ_CONNECTOR: return 3;
    case QVOBJ_MAP: return 4;
    case QVOBJ_RELATIONSHIP: return 5;
    default: return 0;
    }
}

HINSTANCE CProjDlgUtils::FindResHandle(UINT nID, ResourceType type)
{
    return AfxFindResourceHandle(type, nID);
}

void CProjDlgUtils::LoadImageList(CImageList& imageList)
{
    CQvResourceSpan span;
    if (FindResHandle(IDB_QV_OBJECT_IMAGES, kBitmapResource) == nullptr)
        return;
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(IDB_QV_OBJECT_IMAGES))
        return;
    imageList.Add(&bitmap, RGB(0, 255, 0));
}

bool CProjDlgUtils::IsLoggedToSysdesk()
{
    return CDataManager::IsConnected() != 0;
}

bool CProjDlgUtils::LogToSysdesk()
{
    if (IsLoggedToSysdesk())
        return true;
    try {
        return CDataManager::LogToSysdesk() != 0;
    } catch (ZtCommsException* e) {
        std::unique_ptr<ZtCommsException> owned(e);
        OnSysdeskCommException(e);
        return false;
    }
}

bool CProjDlgUtils::GetSysdeskProjects(CStringArray& names)
{
    names.RemoveAll();
    CQvResourceSpan span;
    if (!IsLoggedToSysdesk() && !LogToSysdesk()) {
        AfxMessageBox(QvLoadString(IDS_QV_NO_CONSOLE), MB_ICONWARNING);
        return false;
    }
    if (!CDataManager::GetAllSysdeskProjectNames(names, false))
        return false;
    SortNames(names);
    return true;
}

bool CProjDlgUtils::GetObjNames(CStringArray& names, const CString& project, _E_QvObjType eType)
{
    switch (eType) {
    case QVOBJ_BUSINESS_OBJECT: return GetBusObjNames(names, project);
    case QVOBJ_COLLAB_TEMPLATE: return GetCollabTemplateNames(names, project);
    case QVOBJ_CONNECTOR: return GetConnectorNames(names, project);
    case QVOBJ_MAP: return GetMapNames(names, project);
    case QVOBJ_RELATIONSHIP: return GetRelNames(names, project);
    default: return false;
    }
}

bool CProjDlgUtils::GetBusObjNames(CStringArray& names, const CString& project)
{
    return ListNames(names, project, [&](CDataManager& m) { AppendList(names, m.RefreshBONames(0)); });
}

bool CProjDlgUtils::GetCollabTemplateNames(CStringArray& names, const CString& project)
{
    return ListNames(names, project, [&](CDataManager& m) {
        if (!m.GetAllTemplateNames(names, false))
            names.RemoveAll();
    });
}

bool CProjDlgUtils::GetConnectorNames(CStringArray& names, const CString& project)
{
    return ListNames(names, project, [&](CDataManager& m) { AppendList(names, m.RefreshConnectors(1)); });
}

bool CProjDlgUtils::GetMapNames(CStringArray& names, const CString& project)
{
    return ListNames(names, project, [&](CDataManager& m) { AppendList(names, m.RefreshMaps(0)); });
}

bool CProjDlgUtils::GetRelNames(CStringArray& names, const CString& project)
{
    return ListNames(names, project, [&](CDataManager& m) { AppendList(names, m.RefreshRelationshipDefinitions(0)); });
}

int CProjDlgUtils::CompareStringA(const CString* a, const CString* b)
{
    return strcasecmp(static_cast<const char*>(*a), static_cast<const char*>(*b));
}

void CProjDlgUtils::OnSysdeskCommException(ZtCommsException* e)
{
    CQvResourceSpan span;
    CString text;
    text.Format(QvLoadString(IDS_QV_CONSOLE_ERROR), static_cast<const char*>(e->getMessage()));
    AfxMessageBox(text, MB_ICONERROR);
}

// ---- CProjectBox ----

BEGIN_MESSAGE_MAP(CProjectBox, CComboBox)
    ON_CONTROL_REFLECT(CBN_SELCHANGE, OnSelChange)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CProjectBox::CProjectBox()
    : m_bEnableWithDefault(false),
      m_strSelected(CDataManager::GetLPWord()),
      m_pszDefaultProject(nullptr)
{}

void CProjectBox::LoadProjects()
{
    if (GetSafeHwnd() == nullptr || !srvlink2::ztSysdesk::isConnected())
        return;
    int count = 0;
    std::unique_ptr<CString[]> projects;
    try {
        projects.reset(srvlink2::ztSysdesk::listProjects(&count));
    } catch (ZtCommsException* e) {
        std::unique_ptr<ZtCommsException> owned(e);
        return;
    }
    for (int i = 0; projects && i < count; ++i)
        AddString(projects[i]);
    if (m_pszDefaultProject != nullptr) {
        CComboBox::SelectString(-1, m_pszDefaultProject);
        EnableWindow(m_bEnableWithDefault ? TRUE : FALSE);
    } else {
        CComboBox::SetCurSel(0);
    }
    OnSelChange();
}

int CProjectBox::SetCurSel(int nSelect)
{
    const int result = CComboBox::SetCurSel(nSelect);
    OnSelChange();
    return result;
}

void CProjectBox::OnSelChange()
{
    const int index = GetCurSel();
    if (index != CB_ERR)
        GetLBText(index, m_strSelected);
}

void CProjectBox::OnDestroy()
{
    CComboBox::OnDestroy();
}
