// CSessionProfile: the editing session's one object per process, window-free
// part: host kind, the editor settings and their file, the function block
// library, the known types, the user collections and the process-wide
// global variables store. The editor library derives its profile from this
// class and adds the fragments, clipboard formats and host messages.
#pragma once

#include <blockwright/blockwright_export.h>
#include <blockwright/ceditorsettings.h>

#include <afx/cstring.h>
#include <win/wintypes.h>

#include <memory>

class CMapStringToOb;

namespace blockwright {

class CFuncBlock;
class CFuncBlocks;
class CGlobalVariables;
class CKnownTypes;

class BLOCKWRIGHT_EXPORT CSessionProfile {
public:
    static constexpr UINT HOST_MAPWRIGHT = 3;
    static constexpr UINT HOST_FLOWWRIGHT = 7;
    static constexpr const char* SETTINGS_FILE = "ActEditorSettings.xml";

    // Settings with their defaults; makes the global variables store when
    // there is none (the first profile, or the next after ExitSession).
    explicit CSessionProfile(UINT nHostKind);
    CSessionProfile(const CSessionProfile&) = delete;
    CSessionProfile& operator=(const CSessionProfile&) = delete;
    // Deletes the global variables store with the profile.
    virtual ~CSessionProfile();

    // Reads the settings file, then loads the block library while the data
    // manager is connected; answers whether the library loaded.
    virtual bool Initialize();

    UINT GetHostKind() const { return m_nHostKind; }
    bool IsFlowwrightHost() const { return m_nHostKind == HOST_FLOWWRIGHT; }

    // The function block library; loaded on first ask while the data
    // manager is connected, the result remembered.
    CFuncBlocks* GetFuncBlocks() const { return m_pFuncBlocks.get(); }
    bool IsLibraryLoaded();
    CMapStringToOb* GetFuncBlockMap() const;
    CFuncBlock* GetFuncBlock(const CString& strPath) const;
    bool HasFuncBlock(const CString& strPath) const { return GetFuncBlock(strPath) != nullptr; }
    void SaveFuncBlockTranslations(const CString& strPath);

    CKnownTypes* GetKnownTypes() const { return m_pKnownTypes.get(); }
    CString GetDefaultKnownType() const;

    // The user collections ("My Collection"), kept in the settings file.
    CUserGroups& GetUserGroups() { return m_settings.userGroups; }
    const CUserGroups& GetUserGroups() const { return m_settings.userGroups; }
    bool AddUserGroup(const CString& strName, const CString& strDesc, int nImage, const CString& strData);
    bool HasUserGroup(const CString& strName) const;
    bool RemoveUserGroup(const CString& strName);
    bool GetUserGroupData(const CString& strName, CString& strData) const;
    bool GetUserGroupDesc(const CString& strName, CString& strDesc) const;
    // The picture index of a collection, -1 when there is none of that name.
    int GetUserGroupImage(const CString& strName) const;

    // The process-wide global variables store (null after ExitSession until
    // the next profile is made).
    static CGlobalVariables* GetGlobalVariables();
    // Makes the store when there is none.
    static void EnsureGlobalVariables();
    static bool GetSimpleGlobalVar(const CString& strName, CString& strType);
    static bool GetBusObjGlobalVar(const CString& strName, CString& strType);

    // Settings.
    const CEditorSettings& GetSettings() const { return m_settings; }
    const CString& GetDataFolder() const { return m_settings.strDataFolder; }
    bool IsAppDebugMode() const { return m_settings.bAppDebugMode; }
    bool IsDebugMode() const { return m_settings.bAppDebugMode; }
    void SetDebugMode(bool bDebugMode) { m_settings.bAppDebugMode = bDebugMode; }
    bool IsConfirmEditCode() const { return m_settings.bConfirmEditCode; }
    void SetConfirmEditCode(bool b) { m_settings.bConfirmEditCode = b; }
    bool IsConfirmSaveAutoUpgrade() const { return m_settings.bConfirmSaveAutoUpgrade; }
    void SetConfirmSaveAutoUpgrade(bool b) { m_settings.bConfirmSaveAutoUpgrade = b; }
    bool IsLibraryWndShowLeaf() const { return m_settings.bLibraryWndShowLeaf; }
    void SetLibraryWndShowLeaf(bool b) { m_settings.bLibraryWndShowLeaf = b; }
    bool IsShadow() const { return m_settings.bShadow; }
    bool IsAntiAliased() const { return m_settings.bAntiAliased; }
    bool IsShowParamName() const { return m_settings.bShowParamName; }
    void SetShowParamName(bool b) { m_settings.bShowParamName = b; }
    bool IsTextLabelAntiAliased() const { return m_settings.bTextLabelAntiAliased; }
    bool IsFuncLabel() const { return m_settings.bFuncLabel; }
    void SetFuncLabel(bool b) { m_settings.bFuncLabel = b; }
    bool IsFuncLabelAntiAliased() const { return m_settings.bFuncLabelAntiAliased; }
    ARGB GetBmpTransparentColor() const { return m_settings.bmpTransparentColor; }
    ARGB GetCanvasBackground() const { return m_settings.canvasBackground; }
    ARGB GetConstantsBackground() const { return m_settings.constantsBackground; }
    ARGB GetTextLabelBackground() const { return m_settings.textLabelBackground; }
    ARGB GetTextLabelColor() const { return m_settings.textLabelColor; }
    const CEditorPen* GetSelectionPen() const { return &m_settings.selectionPen; }
    const ARGB* GetSelectionBrush() const { return &m_settings.selectionBrush; }
    const ARGB* GetFuncLabelBrush() const { return &m_settings.funcLabelBrush; }
    const CGdipFont* GetTextLabelFont() const { return &m_settings.textLabelFont; }
    const CGdipFont* GetFuncLabelFont() const { return &m_settings.funcLabelFont; }
    const CGdipFont* GetParamLabelFont() const { return &m_settings.paramLabelFont; }
    const CEditorFont* GetJavaCodeFont() const { return &m_settings.javaCodeFont; }
    const CEditorFont* GetCtrlEditFont() const { return &m_settings.ctrlEditFont; }
    CString GetJavaCodeFontFace() const { return m_settings.javaCodeFont.face; }
    CString GetCtrlEditFontFace() const { return m_settings.ctrlEditFont.face; }
    int GetJavaCodeFontSize() const { return m_settings.javaCodeFont.height; }
    int GetCtrlEditFontSize() const { return m_settings.ctrlEditFont.height; }
    const CEditorFont* SetJavaCodeFont(const CString& strFace, int nHeight);
    int GetJavaTabSize() const { return m_settings.nJavaTabSize; }
    void SetJavaTabSize(int nSize) { m_settings.nJavaTabSize = nSize; }

    // The settings file: found through the data-file search (libutils.h);
    // read at Initialize, written at the end of the session. A file that does
    // not parse leaves the defaults, and is kept beside the new one as
    // "ActEditorSettings.xml.bak" when the settings are written.
    void ReadSettings();
    // Writes the file in place of the one there (through a file beside it,
    // under a lock that other editor processes respect). The collections are
    // merged with those the file holds now, so that collections another
    // process added or removed since this one read the file are kept as that
    // process left them. False when the file could not be written.
    bool WriteSettings();
    // The path the settings are written to.
    CString GetSettingsPath() const;

private:
    // The collections of the settings file at the path; false when there is
    // no file or it does not parse.
    static bool ReadUserGroups(const CString& strPath, CUserGroups& groups);

    CEditorSettings m_settings;
    // The collections as this profile last read or wrote them.
    CUserGroups m_savedGroups;
    UINT m_nHostKind;
    bool m_bLibraryLoaded = false;
    bool m_bUnreadableSettings = false;
    std::unique_ptr<CFuncBlocks> m_pFuncBlocks;
    std::unique_ptr<CKnownTypes> m_pKnownTypes;
};

// The session profile of the process, or null when no session runs. It
// answers at once; nothing waits for a session to start.
BLOCKWRIGHT_EXPORT CSessionProfile* GetSessionProfile();
// Publishes the profile (null ends the session); the caller keeps ownership.
BLOCKWRIGHT_EXPORT void SetSessionProfile(CSessionProfile* pProfile);

} // namespace blockwright
