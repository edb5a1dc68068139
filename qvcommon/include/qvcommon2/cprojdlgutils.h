// Shared access for dialogs to the projects of the console and the objects of
// one type in a project: connecting on demand, sorted name lists, the types'
// display names and images (CProjDlgUtils), and a combo box of the console's
// projects that programs put into their own dialogs (CProjectBox).
#pragma once

#include <qvcommon2/qvcommon2_export.h>

#include <afx/afxres.h>
#include <afx/ccombobox.h>
#include <afx/cstringarray.h>
#include <afx/cstringlist.h>
#include <afx/cstring.h>
#include <srvlink/qvobjtype.h>

class CImageList;

namespace srvlink2 {
class ZtCommsException;
}

class QVCOMMON2_EXPORT CProjDlgUtils {
public:
    CProjDlgUtils() = delete;

    // Display name of an object type (strings 43788 to 43793).
    static CString GetObjTypeName(_E_QvObjType eType);
    // Index of the type's image in the list LoadImageList fills.
    static int GetObjImageIndex(_E_QvObjType eType);
    // The module that holds the resource, or null.
    static HINSTANCE FindResHandle(UINT nID, ResourceType type);
    // Adds the object images to a list the caller created with 16 by 16 images.
    static void LoadImageList(CImageList& imageList);

    static bool IsLoggedToSysdesk();
    // True when connected or a connection could be made; a console error is reported.
    static bool LogToSysdesk();

    // The console's projects, sorted without regard to case.
    static bool GetSysdeskProjects(CStringArray& names);
    // The names of the objects of a type in a project, sorted; false for a
    // type that is not listed (the array is then left as it was).
    static bool GetObjNames(CStringArray& names, const CString& project, _E_QvObjType eType);
    static bool GetBusObjNames(CStringArray& names, const CString& project);
    static bool GetCollabTemplateNames(CStringArray& names, const CString& project);
    static bool GetConnectorNames(CStringArray& names, const CString& project);
    static bool GetMapNames(CStringArray& names, const CString& project);
    static bool GetRelNames(CStringArray& names, const CString& project);

    // Sort order of the lists: case-insensitive; negative, zero or positive.
    static int CompareStringA(const CString* a, const CString* b);
    // Reports a console failure (string 43796 with the exception's text).
    static void OnSysdeskCommException(srvlink2::ZtCommsException* e);
};

// A combo box of the console's projects.
class QVCOMMON2_EXPORT CProjectBox : public CComboBox {
public:
    CProjectBox();

    // Whether the combo stays enabled after a default project was selected.
    bool m_bEnableWithDefault;

    // Remembers the project to select at the next LoadProjects; the caller
    // keeps the text alive.
    void SetDefaultProject(const char* pszProject) { m_pszDefaultProject = pszProject; }
    // Fills the combo from the console (nothing without a window or a connection).
    void LoadProjects();
    int SetCurSel(int nSelect);
    CString GetSelectedValue() const { return m_strSelected; }

protected:
    afx_msg void OnSelChange();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CString m_strSelected;
    const char* m_pszDefaultProject;
};
