/*
 * Keeps the state of an editor session: settings read from and saved to an XML file, the block
 * library, the known types and the user groups. Initialize reads the settings and then tries the
 * library, which IsLibraryLoaded tries again later if the console was not ready. WriteSettings
 * merges in groups saved by other processes, with the snapshot of the last read or save as the
 * common base, and then replaces the file in one step. Global variables live in one store per
 * process, made at loading and again by a constructor after a session has deleted it.
 */
#include <blockwright/cfuncblocks.h>
#include <blockwright/cglobalvariables.h>
#include <blockwright/cknowntypes.h>
#include <blockwright/csessionprofile.h>
#include <blockwright/libutils.h>
#include <blockwright/serveraccess.h>
#include <blockwright/xmlhelpers.h>
#include <blockwright/xmlutils.h>

#include "sessionhelpers_p.h"

#include <srvlink2/ztsysdesk.h>

#include <xercesc/dom/DOM.hpp>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace blockwright {

namespace {

// Not owned: SetSessionProfile stores the pointer, and the destructor clears it only when it names
// the session being destroyed.
CSessionProfile* g_pProfile = nullptr;
// Reached through static methods, so lookups need no session object. The null initializer is a
// constant and takes effect before any constructor runs, so the object below finds null and
// creates the store.
CGlobalVariables* g_pGlobalVars = nullptr;

// The store exists from the library's loading on, before any session.
struct GlobalVariablesAtLoad {
    GlobalVariablesAtLoad() { CSessionProfile::EnsureGlobalVariables(); }
} g_globalVariablesAtLoad;

using xercesc::DOMDocument;
using xercesc::DOMElement;
using xercesc::DOMNodeList;

// Every element of that name in the document, in document order.
template <class Fn> void ForEachElement(const DOMDocument* pDoc, const char* pszName, Fn fn)
{
    // The DOM list is live and its length is asked again on each pass, so fn must not add or
    // remove elements of this name. Calls follow document order, so a callback that simply assigns
    // lets the last duplicate win.
    DOMNodeList* pList = pDoc->getElementsByTagName(Str2X(pszName).unicodeForm());
    for (XMLSize_t i = 0; pList != nullptr && i < pList->getLength(); ++i)
        fn(static_cast<const DOMElement*>(pList->item(i)));
}

// An empty attribute counts as missing. Callers test this before converting numbers, so an element
// with only some channels is skipped as a whole and the present value stays.
bool AllPresent(const DOMElement* pElement, std::initializer_list<const char*> names)
{
    for (const char* pszName : names) {
        if (GetXmlAttr(pElement, pszName).IsEmpty())
            return false;
    }
    return true;
}

ARGB ReadColor(const DOMElement* pElement)
{
    return MakeARGB(static_cast<unsigned>(GetXmlIntAttr(pElement, "color_a")),
                    static_cast<unsigned>(GetXmlIntAttr(pElement, "color_r")),
                    static_cast<unsigned>(GetXmlIntAttr(pElement, "color_g")),
                    static_cast<unsigned>(GetXmlIntAttr(pElement, "color_b")));
}

// Splits the packed value into the four decimal attributes that ReadColor takes: 0xFF102030 gives
// a=255, r=16, g=32, b=48.
void WriteColor(DOMElement* pElement, ARGB color)
{
    SetXmlAttr(pElement, "color_a", IntToString(static_cast<int>((color >> 24) & 0xFF)));
    SetXmlAttr(pElement, "color_r", IntToString(static_cast<int>((color >> 16) & 0xFF)));
    SetXmlAttr(pElement, "color_g", IntToString(static_cast<int>((color >> 8) & 0xFF)));
    SetXmlAttr(pElement, "color_b", IntToString(static_cast<int>(color & 0xFF)));
}

// Every user_group element of the document, wherever it stands; a
// duplicate name keeps the first.
void ReadGroupElements(const DOMDocument* pDoc, CUserGroups& groups)
{
    ForEachElement(pDoc, "user_group", [&groups](const DOMElement* pElement) {
        groups.AddGroup(GetXmlAttr(pElement, "name"), GetXmlElementText(pElement, "desc"),
                        GetXmlIntAttr(pElement, "image"), GetXmlElementText(pElement, "data"));
    });
}

// An exclusive lock on a file beside the settings, held while they are
// merged and written; given up after about two seconds (the settings are
// then written without it).
class SettingsLock {
public:
    explicit SettingsLock(const CString& strPath)
    {
        // The lock sits on a separate file because saving renames a new file over the settings,
        // and a lock on the old file would not hold back a process that opens the new one. If the
        // open fails, the loop is skipped.
        m_fd = open((strPath + ".lock").GetString(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // 100 tries with a pause of 20000 microseconds make the two seconds. LOCK_NB lets flock
        // return at once while another process holds the lock; without it the wait would have no
        // limit.
        for (int i = 0; m_fd >= 0 && i < 100; ++i) {
            if (flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
                m_bLocked = true;
                return;
            }
            usleep(20000);
        }
    }
    ~SettingsLock()
    {
        // The lock file stays on disk: deleting it would let one process hold the removed file
        // while another locks a fresh one of the same name.
        if (m_bLocked)
            flock(m_fd, LOCK_UN);
        if (m_fd >= 0)
            close(m_fd);
    }
    SettingsLock(const SettingsLock&) = delete;
    SettingsLock& operator=(const SettingsLock&) = delete;

private:
    int m_fd = -1;
    bool m_bLocked = false;
};

DOMElement* AppendElement(DOMDocument* pDoc, DOMElement* pParent, const char* pszName)
{
    DOMElement* pElement = pDoc->createElement(Str2X(pszName).unicodeForm());
    pParent->appendChild(pElement);
    return pElement;
}

// The flags of the settings file by their keys, in the order they are written.
struct FlagKey {
    const char* pszKey;
    bool CEditorSettings::*pFlag;
};
// ReadSettings and WriteSettings both walk this table, so a new row is both read and saved. The
// keys are part of the file format: after a renaming, values stored under the old key match no row
// and are ignored.
const FlagKey FLAGS[] = {
    {"appDebugMode", &CEditorSettings::bAppDebugMode},
    {"confirmEditCode", &CEditorSettings::bConfirmEditCode},
    {"confirmSaveAutoUpgrade", &CEditorSettings::bConfirmSaveAutoUpgrade},
    {"libraryWndShowLeaf", &CEditorSettings::bLibraryWndShowLeaf},
    {"shadow", &CEditorSettings::bShadow},
    {"antiAliased", &CEditorSettings::bAntiAliased},
    {"showParamName", &CEditorSettings::bShowParamName},
    {"textLabelAntiAliased", &CEditorSettings::bTextLabelAntiAliased},
    {"funcLabel", &CEditorSettings::bFuncLabel},
    {"funcLabelAntiAliased", &CEditorSettings::bFuncLabelAntiAliased},
};

struct ColorKey {
    const char* pszKey;
    ARGB CEditorSettings::*pColor;
};
const ColorKey COLORS[] = {
    {"canvasBackground", &CEditorSettings::canvasBackground},
    {"text", &CEditorSettings::text},
    {"bmpTransparentColor", &CEditorSettings::bmpTransparentColor},
    {"constantsBackground", &CEditorSettings::constantsBackground},
    {"textLabelBackground", &CEditorSettings::textLabelBackground},
    {"textLabelColor", &CEditorSettings::textLabelColor},
    {"paramBackground", &CEditorSettings::paramBackground},
};

} // namespace

CSessionProfile::CSessionProfile(UINT nHostKind)
    : m_settings(CEditorSettings::Defaults()),
      m_nHostKind(nHostKind),
      m_pFuncBlocks(std::make_unique<CFuncBlocks>()),
      m_pKnownTypes(std::make_unique<CKnownTypes>())
{
    // A starting value until ReadSettings looks for the settings file. The constructor does not
    // make this the current session; that takes SetSessionProfile.
    m_settings.strDataFolder = GetModuleFolder() + "Data/";
    EnsureGlobalVariables();
}

CSessionProfile::~CSessionProfile()
{
    // The null pointer afterwards makes the static lookups answer false and lets
    // EnsureGlobalVariables build a new, separate store for the next session.
    delete g_pGlobalVars;
    g_pGlobalVars = nullptr;
    if (g_pProfile == this)
        g_pProfile = nullptr;
}

namespace {

// The block library comes from the console: only once the bridge to it is
// started (before that every call to it fails, with a message box, and a
// program that starts its session first would show one at each start) and
// the console is connected.
bool CanLoadLibrary()
{
    return srvlink2::ztSysdesk::IsStarted() && IsServerConnected();
}

} // namespace

// The result tells only about the library; settings that are absent or unreadable do not show in
// it.
bool CSessionProfile::Initialize()
{
    ReadSettings();
    m_bLibraryLoaded = CanLoadLibrary() && m_pFuncBlocks->Load();
    return m_bLibraryLoaded;
}

// Loads on demand: while the flag is false each call checks the console and may try again, and
// after one success the flag answers alone. A program that connects late gets its blocks this way.
bool CSessionProfile::IsLibraryLoaded()
{
    if (!m_bLibraryLoaded && CanLoadLibrary())
        m_bLibraryLoaded = m_pFuncBlocks->Load();
    return m_bLibraryLoaded;
}

CMapStringToOb* CSessionProfile::GetFuncBlockMap() const
{
    return m_pFuncBlocks->GetBlocks();
}

// The cast is unchecked, so the map must hold nothing but CFuncBlock objects.
CFuncBlock* CSessionProfile::GetFuncBlock(const CString& strPath) const
{
    CObject* pBlock = nullptr;
    return m_pFuncBlocks->GetBlocks()->Lookup(strPath, pBlock) ? static_cast<CFuncBlock*>(pBlock) : nullptr;
}

void CSessionProfile::SaveFuncBlockTranslations(const CString& strPath)
{
    m_pFuncBlocks->SaveTranslations(strPath);
}

CString CSessionProfile::GetDefaultKnownType() const
{
    return m_pKnownTypes->GetFirstType();
}

bool CSessionProfile::AddUserGroup(const CString& strName, const CString& strDesc, int nImage, const CString& strData)
{
    return m_settings.userGroups.AddGroup(strName, strDesc, nImage, strData);
}

bool CSessionProfile::HasUserGroup(const CString& strName) const
{
    return m_settings.userGroups.HasGroup(strName);
}

bool CSessionProfile::RemoveUserGroup(const CString& strName)
{
    return m_settings.userGroups.RemoveGroup(strName);
}

bool CSessionProfile::GetUserGroupData(const CString& strName, CString& strData) const
{
    return m_settings.userGroups.GetGroupData(strName, strData);
}

bool CSessionProfile::GetUserGroupDesc(const CString& strName, CString& strDesc) const
{
    return m_settings.userGroups.GetGroupDesc(strName, strDesc);
}

int CSessionProfile::GetUserGroupImage(const CString& strName) const
{
    return m_settings.userGroups.GetGroupImage(strName);
}

// The pointer leads into m_settings, so it is valid as long as this profile and shows later font
// changes too.
const CEditorFont* CSessionProfile::SetJavaCodeFont(const CString& strFace, int nHeight)
{
    m_settings.javaCodeFont = {strFace, nHeight};
    return &m_settings.javaCodeFont;
}

CGlobalVariables* CSessionProfile::GetGlobalVariables()
{
    return g_pGlobalVars;
}

void CSessionProfile::EnsureGlobalVariables()
{
    if (g_pGlobalVars == nullptr)
        g_pGlobalVars = new CGlobalVariables;
}

bool CSessionProfile::GetSimpleGlobalVar(const CString& strName, CString& strType)
{
    return g_pGlobalVars != nullptr && g_pGlobalVars->GetSimpleVarType(strName, strType);
}

bool CSessionProfile::GetBusObjGlobalVar(const CString& strName, CString& strType)
{
    return g_pGlobalVars != nullptr && g_pGlobalVars->GetBusObjVarType(strName, strType);
}

// A folder without a final slash gets one, so "/a/b" and "/a/b/" name the same file. An empty
// folder gives the bare file name, relative to the working directory.
CString CSessionProfile::GetSettingsPath() const
{
    CString folder = m_settings.strDataFolder;
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '/')
        folder += '/';
    return folder + SETTINGS_FILE;
}

void CSessionProfile::ReadSettings()
{
    m_bUnreadableSettings = false;
    CString path;
    CString folder;
    if (!FindDataFileAndFolder(SETTINGS_FILE, path, folder)) {
        m_settings.strDataFolder = GetModuleFolder() + "Data/";
        return;
    }
    // Taken before parsing, so a later save goes to the folder of the file that was found even
    // when that file does not parse.
    m_settings.strDataFolder = folder;
    XmlUtils xml;
    const DOMDocument* pDoc = xml.GetDocumentFromFile(path);
    if (pDoc == nullptr) {
        // The other settings keep their present values; the flag makes WriteSettings copy the file
        // aside before replacing it.
        m_bUnreadableSettings = true;
        return;
    }
    CEditorSettings& s = m_settings;
    ForEachElement(pDoc, "drawing", [&s](const DOMElement* pElement) {
        const CString name = GetXmlAttr(pElement, "name");
        // An unknown name matches no row and is ignored. A value other than "true", a missing one
        // included, turns the flag off; a flag without an element keeps its value.
        for (const FlagKey& flag : FLAGS) {
            if (name == flag.pszKey)
                s.*flag.pFlag = GetXmlAttr(pElement, "value") == "true";
        }
    });
    ForEachElement(pDoc, "color", [&s](const DOMElement* pElement) {
        if (!AllPresent(pElement, {"color_a", "color_r", "color_g", "color_b"}))
            return;
        const CString name = GetXmlAttr(pElement, "name");
        for (const ColorKey& color : COLORS) {
            if (name == color.pszKey)
                s.*color.pColor = ReadColor(pElement);
        }
    });
    ForEachElement(pDoc, "pen", [&s](const DOMElement* pElement) {
        // The width is required as well: a pen with a full colour but no width is skipped
        // entirely.
        if (!AllPresent(pElement, {"color_a", "color_r", "color_g", "color_b", "width"}))
            return;
        if (GetXmlAttr(pElement, "name") == "selection")
            s.selectionPen = {ReadColor(pElement), static_cast<float>(GetXmlIntAttr(pElement, "width"))};
    });
    ForEachElement(pDoc, "brush", [&s](const DOMElement* pElement) {
        if (!AllPresent(pElement, {"color_a", "color_r", "color_g", "color_b"}))
            return;
        const CString name = GetXmlAttr(pElement, "name");
        if (name == "selection")
            s.selectionBrush = ReadColor(pElement);
        else if (name == "funcLabel")
            s.funcLabelBrush = ReadColor(pElement);
    });
    ForEachElement(pDoc, "font", [this](const DOMElement* pElement) {
        if (!AllPresent(pElement, {"family", "size"}))
            return;
        if (GetXmlAttr(pElement, "name") == "javaCode")
            SetJavaCodeFont(GetXmlAttr(pElement, "family"), GetXmlIntAttr(pElement, "size"));
    });
    ForEachElement(pDoc, "size", [&s](const DOMElement* pElement) {
        const CString value = GetXmlAttr(pElement, "value");
        if (!value.IsEmpty() && GetXmlAttr(pElement, "name") == "javaTab")
            s.nJavaTabSize = ParseTabSize(value);
    });
    m_pKnownTypes->ReadXml(pDoc);
    ReadGroupElements(pDoc, m_settings.userGroups);
    // The base for the merge at the next save. A group that is in the file but not in the session
    // was removed here if the snapshot has it, and added by another process if not.
    m_savedGroups = m_settings.userGroups;
}

// Adds to the groups passed in without emptying them, so a caller that wants the file's groups
// alone passes an empty object. They stay untouched when the result is false.
bool CSessionProfile::ReadUserGroups(const CString& strPath, CUserGroups& groups)
{
    XmlUtils xml;
    const DOMDocument* pDoc = FileExists(strPath) ? xml.GetDocumentFromFile(strPath) : nullptr;
    if (pDoc == nullptr)
        return false;
    ReadGroupElements(pDoc, groups);
    return true;
}

bool CSessionProfile::WriteSettings()
{
    std::error_code error;
    std::filesystem::create_directories(m_settings.strDataFolder.GetString(), error);
    const CString path = GetSettingsPath();
    // Held until the method returns, so reading the other groups, merging and renaming are one
    // step for processes that hold the same lock. Locking only after the read would let a group
    // saved in between be lost.
    const SettingsLock lock(path);
    // Collections another editor process saved since this one read the file.
    CUserGroups theirs;
    if (ReadUserGroups(path, theirs))
        m_settings.userGroups.MergeWith(m_savedGroups, theirs);

    XmlUtils xml;
    DOMDocument* pDoc = xml.CreateDocument("blockwright");
    if (pDoc == nullptr)
        return false;
    DOMElement* pRoot = pDoc->getDocumentElement();
    DOMElement* pSettings = AppendElement(pDoc, pRoot, "settings");
    for (const FlagKey& flag : FLAGS) {
        // The debug flag is written only while it is on; the other flags are written either way.
        if (flag.pFlag == &CEditorSettings::bAppDebugMode && !m_settings.bAppDebugMode)
            continue;
        DOMElement* pDrawing = AppendElement(pDoc, pSettings, "drawing");
        SetXmlAttr(pDrawing, "name", flag.pszKey);
        SetXmlAttr(pDrawing, "value", m_settings.*flag.pFlag ? "true" : "false");
    }
    for (const ColorKey& color : COLORS) {
        DOMElement* pColor = AppendElement(pDoc, pSettings, "color");
        SetXmlAttr(pColor, "name", color.pszKey);
        WriteColor(pColor, m_settings.*color.pColor);
    }
    DOMElement* pPen = AppendElement(pDoc, pSettings, "pen");
    SetXmlAttr(pPen, "name", "selection");
    WriteColor(pPen, m_settings.selectionPen.color);
    // The cast cuts fractions: a width of 2.5 is written as 2. ReadSettings reads the attribute as
    // a whole number too.
    SetXmlAttr(pPen, "width", IntToString(static_cast<int>(m_settings.selectionPen.width)));
    for (const auto& [pszName, color] : {std::pair<const char*, ARGB>{"selection", m_settings.selectionBrush},
                                         std::pair<const char*, ARGB>{"funcLabel", m_settings.funcLabelBrush}}) {
        DOMElement* pBrush = AppendElement(pDoc, pSettings, "brush");
        SetXmlAttr(pBrush, "name", pszName);
        WriteColor(pBrush, color);
    }
    const auto writeFont = [&](const char* pszName, const CString& family, int nSize) {
        DOMElement* pFont = AppendElement(pDoc, pSettings, "font");
        SetXmlAttr(pFont, "name", pszName);
        SetXmlAttr(pFont, "family", family);
        SetXmlAttr(pFont, "size", IntToString(nSize));
    };
    writeFont("textLabel", m_settings.textLabelFont.family, m_settings.textLabelFont.size);
    writeFont("funcLabel", m_settings.funcLabelFont.family, m_settings.funcLabelFont.size);
    writeFont("javaCode", m_settings.javaCodeFont.face, m_settings.javaCodeFont.height);
    writeFont("ctrlEdit", m_settings.ctrlEditFont.face, m_settings.ctrlEditFont.height);
    writeFont("paramLabel", m_settings.paramLabelFont.family, m_settings.paramLabelFont.size);
    DOMElement* pSize = AppendElement(pDoc, pSettings, "size");
    SetXmlAttr(pSize, "name", "javaTab");
    SetXmlAttr(pSize, "value", IntToString(m_settings.nJavaTabSize));

    DOMElement* pConstants = AppendElement(pDoc, pRoot, "constants");
    m_pKnownTypes->WriteXml(pDoc, AppendElement(pDoc, pConstants, "typeChoices"));
    DOMElement* pGroups = AppendElement(pDoc, pRoot, "groups");
    for (const CUserGroups::CGroup& group : m_settings.userGroups.GetGroups()) {
        DOMElement* pGroup = AppendElement(pDoc, pGroups, "user_group");
        SetXmlAttr(pGroup, "name", group.name);
        SetXmlAttr(pGroup, "image", IntToString(group.picture));
        AddXmlTextElement(pDoc, pGroup, "desc", group.description);
        AddXmlTextElement(pDoc, pGroup, "data", group.data);
    }

    // A file that did not parse is kept beside the new one, not lost.
    if (m_bUnreadableSettings && FileExists(path)) {
        // The copy must succeed before the original is replaced; otherwise the save is given up
        // with the original in place. Clearing the flag afterwards keeps the next save from
        // overwriting the backup with a file written here.
        std::filesystem::copy_file(path.GetString(), (path + ".bak").GetString(),
                                   std::filesystem::copy_options::overwrite_existing, error);
        if (error)
            return false;
        m_bUnreadableSettings = false;
    }
    // Written beside and then put in place, so that no reader finds half a file.
    const CString temporary = path + ".new";
    if (!XmlUtils::PrintToFile(pRoot, temporary))
        return false;
    // Both names lie in the same folder, so the rename can replace the target in one step instead
    // of copying.
    std::filesystem::rename(temporary.GetString(), path.GetString(), error);
    if (error) {
        std::filesystem::remove(temporary.GetString(), error);
        return false;
    }
    // Only now does the file hold these groups. A failed save returns earlier and keeps the older
    // snapshot as the merge base.
    m_savedGroups = m_settings.userGroups;
    return true;
}

CSessionProfile* GetSessionProfile()
{
    return g_pProfile;
}

void SetSessionProfile(CSessionProfile* pProfile)
{
    g_pProfile = pProfile;
}

bool SplitAtFirstDot(const CString& strText, CString& strFirst, CString& strSecond)
{
    return SplitAtDot(strText, strFirst, strSecond);
}

CString GetDiagnosticFolder()
{
    std::string base;
    // Only absolute paths count: an empty or relative XDG_STATE_HOME is passed over in favour of
    // HOME. HOME=/home/u gives /home/u/.local/state/blockwright; with neither usable the result is
    // empty.
    if (const char* pszState = std::getenv("XDG_STATE_HOME"); pszState != nullptr && *pszState == '/')
        base = pszState;
    else if (const char* pszHome = std::getenv("HOME"); pszHome != nullptr && *pszHome == '/')
        base = std::string(pszHome) + "/.local/state";
    else
        return CString();
    // The editor's own folder is private to the user and must be a real
    // folder of the user's, never a link.
    std::error_code error;
    std::filesystem::create_directories(base, error);
    const std::string path = base + "/blockwright";
    // mkdir sets the mode as the folder is made. EEXIST is accepted because later runs find the
    // folder there, and the checks below then decide whether what exists will do.
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return CString();
    struct stat info {};
    // lstat looks at the entry itself, so a link to a folder fails the S_ISDIR test; stat would
    // follow the link and pass it.
    if (lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid())
        return CString();
    return CString(path.c_str());
}

void LogLine(const CString& strText)
{
    WriteLog(strText);
}

} // namespace blockwright
