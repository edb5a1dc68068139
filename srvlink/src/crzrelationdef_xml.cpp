// The relationship document (.ztr): building and reading it, saving it into
// the project folder with the console's notices, and the project's global
// relationship.
#include "crzrelationdef_p.h"
#include "crzserver_p.h"
#include "srvlinkres.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/consolelink.h>
#include <srvlink2/crzexception.h>
#include <srvlink2/crzrelationdef.h>
#include <srvlink2/reporter.h>
#include <srvlink2/ztcommsexception.h>

#include <afx/cfile.h>
#include <afx/msgbox.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace srvlink2 {
namespace {

namespace fs = std::filesystem;

// The namespace of the component schemas that the root declares for "zt:".
constexpr const char kSchemaNamespace[] = "urn:integration:component-schemas";
// The version every document states, whatever the definition's own.
constexpr const char kDocumentVersion[] = "1.0.0";
constexpr const char* kTypeTexts[] = {"oracle", "sqlserver", "varbase"};

// Runs a console notice; a console that cannot be reached gives false.
template <class Call> bool Notify(Call call)
{
    try {
        call();
        return true;
    } catch (ZtCommsException* e) {
        delete e;
        return false;
    }
}

// Whether a relationship name can name a file of the project: not empty,
// no path separator, no "..".
bool IsFileName(const CString& strName)
{
    return !strName.IsEmpty() && strName.Find('/') < 0 && strName.Find('\\') < 0 && strName.Find("..") < 0;
}

// Whether path lies inside folder once both are resolved.
bool LiesInside(const fs::path& path, const fs::path& folder)
{
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(folder, ec);
    if (ec)
        return false;
    const fs::path resolved = fs::weakly_canonical(path, ec);
    if (ec)
        return false;
    auto b = base.begin();
    auto r = resolved.begin();
    for (; b != base.end(); ++b, ++r)
        if (r == resolved.end() || *b != *r)
            return false;
    return r != resolved.end();
}

#if !SUITE_EARLIER_GENERATION
// Writes text to path through a temporary file beside it, so that a failed
// write leaves the earlier document as it was; the folder is made when it is
// missing. A failure gives the system's reason.
bool WriteDocument(const CString& strPath, const CString& strText, CString& strReason)
{
    const fs::path path(std::string(strPath.GetString()));
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
        strReason = ec.message().c_str();
        return false;
    }
    const std::string temporary = path.string() + ".tmp" + std::to_string(getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        strReason = std::strerror(errno);
        return false;
    }
    const char* data = strText.GetString();
    size_t left = static_cast<size_t>(strText.GetLength());
    int error = 0;
    while (left > 0 && error == 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            break;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0) {
        fs::rename(temporary, path, ec);
        if (!ec)
            return true;
        strReason = ec.message().c_str();
    } else {
        strReason = std::strerror(error);
    }
    std::remove(temporary.c_str());
    return false;
}

// The text of a document that could not be written: its path and the reason.
CString WriteFailureText(const CString& strPath, const CString& strReason)
{
    CString text = SrvlinkLoadString(IDS_REL_WRITE_FAILED);
    const int first = text.Find("%s");
    if (first < 0)
        return text;
    text = text.Left(first) + strPath + text.Mid(first + 2);
    const int second = text.Find("%s", first + strPath.GetLength());
    if (second >= 0)
        text = text.Left(second) + strReason + text.Mid(second + 2);
    return text;
}

void ShowExclamation(const CString& strText)
{
    ReportMessage(strText, MB_OK | MB_ICONEXCLAMATION);
}
#endif

} // namespace

CXmlElement ChildOf(const CXmlElement& parent, const char* pszTag)
{
    if (parent.IsNull())
        return CXmlElement(nullptr, parent.GetDocument());
    return CXmlElement(parent.GetFirstElementChild(pszTag), parent.GetDocument());
}

CXmlElement NewElement(const char* pszTag)
{
    return CXmlElement(CString("zt:") + pszTag);
}

CXmlElement TextElement(const char* pszTag, const CString& strText)
{
    CXmlElement element = NewElement(pszTag);
    element.SetElementValue(strText);
    return element;
}

const char* BoolText(bool b)
{
    return b ? "true" : "false";
}

// --- DBMSProperties ---

CXmlElement DBMSProperties::ToXml() const
{
    CXmlElement database = NewElement("database");
    database.AppendChild(TextElement("jdbcUrl", m_strURL));
    database.AppendChild(TextElement("login", m_strLogin));
    CXmlElement password = TextElement("password", m_strPassword);
    password.SetAttribute("encrypted", "true");
    database.AppendChild(password);
    database.AppendChild(TextElement("type", m_nType >= 0 && m_nType <= 2 ? kTypeTexts[m_nType] : ""));
    return database;
}

// --- Building ---

CXmlElement CRZRelationDef::ToXml()
{
    // The password goes into the document only encrypted: without a key or
    // an encryption there is no document.
    if (m_strInstallId.IsEmpty()) {
        CString key;
        if (!Console().GenKey(key) || key.IsEmpty())
            return CXmlElement(nullptr, nullptr);
        m_strInstallId = key;
    }
    DBMSProperties stored = m_dbms;
    if (!Console().getEncrypt(m_dbms.m_strPassword, m_strInstallId, stored.m_strPassword))
        return CXmlElement(nullptr, nullptr);

    CXmlElement root = NewElement("Relationship");
    root.SetAttribute("xmlns:zt", kSchemaNamespace);
    CXmlElement header = NewElement("header");
    header.AppendChild(TextElement("name", m_strName));
    header.AppendChild(TextElement("version", kDocumentVersion));
    header.AppendChild(TextElement("installID", m_strInstallId));
    root.AppendChild(header);

    CXmlElement configuration = NewElement("configuration");
    configuration.SetAttribute("isCached", BoolText(m_bCached != 0));
    configuration.SetAttribute("isIdentity", BoolText(m_bIdentity != 0));
    configuration.SetAttribute("isStatic", BoolText(m_bStatic != 0));
    configuration.SetAttribute("isConfigured", BoolText(m_bConfigured));
    configuration.SetAttribute("state", m_strConfigState);
    configuration.AppendChild(stored.ToXml());
    root.AppendChild(configuration);

    for (POSITION pos = m_roles.GetStartPosition(); pos != nullptr;) {
        CString key;
        void* value = nullptr;
        m_roles.GetNextAssoc(pos, key, value);
        root.AppendChild(static_cast<CRZRole*>(value)->ToXml());
    }
    return root;
}

std::list<CRZRelationDef*>& UnannouncedList()
{
    // Never destroyed: definitions a data manager deletes at exit still
    // leave it.
    static auto* unannounced = new std::list<CRZRelationDef*>;
    return *unannounced;
}

// --- Reading ---

int CRZRelationDef::FromXml(const CString& strPath)
{
    std::vector<char> text;
    {
        CFile file(strPath, CFile::modeRead | CFile::shareDenyWrite);
        const ULONGLONG length = file.GetLength();
        text.assign(static_cast<size_t>(length) + 1, '\0');
        UINT read = 0;
        while (read < length) {
            const UINT n = file.Read(text.data() + read, static_cast<UINT>(length - read));
            if (n == 0)
                break;
            read += n;
        }
        text.resize(read);
    }
    CXmlElement root(nullptr, nullptr);
    if (!root.Parse(text.data(), text.size()))
        throw CRZException(RelationText(IDS_REL_NOT_XML, strPath));

    // The location: the global relationship's own path; for any other
    // definition the folder two levels up (the project folder).
    if (isGlobal()) {
        m_strLocation = strPath;
    } else {
        const int slash = strPath.ReverseFind('/');
        if (slash >= 0) {
            m_strLocation = strPath.Left(slash);
            const int parent = m_strLocation.ReverseFind('/');
            if (parent >= 0)
                m_strLocation = m_strLocation.Left(parent);
        }
    }
    ReadDocument(root);
    MakeSaved();
    return 0;
}

void CRZRelationDef::ReadDocument(const CXmlElement& root)
{
    const CXmlElement header = ChildOf(root, "header");
    const CXmlElement configuration = ChildOf(root, "configuration");
    const CXmlElement database = ChildOf(configuration, "database");

    if (!header.IsNull()) {
        const struct {
            const char* tag;
            CString& field;
        } texts[] = {{"name", m_strName}, {"version", m_strVersion}, {"installID", m_strInstallId}};
        for (const auto& text : texts) {
            const CXmlElement child = ChildOf(header, text.tag);
            if (!child.IsNull())
                text.field = child.GetElementValue();
        }
        m_bCached = IsTrueText(configuration.GetAttribute("isCached")) ? 1 : 0;
        m_bStatic = IsTrueText(configuration.GetAttribute("isStatic")) ? 1 : 0;
        m_bIdentity = IsTrueText(configuration.GetAttribute("isIdentity")) ? 1 : 0;
        m_bConfigured = IsTrueText(configuration.GetAttribute("isConfigured"));
        m_strConfigState = configuration.GetAttribute("state");
    }

    m_dbms.m_bEncrypted = false;
    const CXmlElement type = ChildOf(database, "type");
    if (!type.IsNull()) {
        const CString name = type.GetElementValue();
        m_dbms.m_nType = name == "oracle" ? 0 : name == "varbase" ? 2 : 1;
    }
    if (!database.IsNull()) {
        const struct {
            const char* tag;
            CString& field;
        } texts[] = {{"jdbcUrl", m_dbms.m_strURL}, {"login", m_dbms.m_strLogin}, {"password", m_dbms.m_strPassword}};
        for (const auto& text : texts) {
            const CXmlElement child = ChildOf(database, text.tag);
            if (!child.IsNull())
                text.field = child.GetElementValue();
        }
        const CXmlElement password = ChildOf(database, "password");
        if (!password.IsNull())
            m_dbms.m_bEncrypted = IsTrueText(password.GetAttribute("encrypted"));
    }
    if (m_dbms.m_bEncrypted) {
        // What cannot be decrypted is no password: the field never holds the
        // encrypted form as if it were plain text.
        CString plain;
        if (Console().getDecrypt(m_dbms.m_strPassword, m_strInstallId, plain))
            m_dbms.m_strPassword = plain;
        else
            m_dbms.m_strPassword.Empty();
    }

    for (RZmiDOMElement* child = root.GetFirstElementChild("role"); child != nullptr;
         child = root.GetNextElementChild(child, "role"))
        createRole(CXmlElement(child, root.GetDocument()));
}

// --- Saving ---

CString CRZRelationDef::DocumentPath() const
{
    if (isGlobal())
        return m_strLocation;
    if (!IsFileName(m_strName) || m_strLocation.IsEmpty())
        return CString();
    const CString path =
        m_strLocation + "/" + (m_bStatic ? "Static" : "Dynamic") + "Relationships/" + m_strName + ".ztr";
    if (!LiesInside(fs::path(std::string(path)), fs::path(std::string(m_strLocation))))
        return CString();
    return path;
}

#if !SUITE_EARLIER_GENERATION
// (The earlier generation saves on the server: crzrelationdef.cpp.)
int CRZRelationDef::Save()
{
    WaitCursor wait;
    const CString project = CDataManager::InitInstance()->GetCurrentProjectName();
    const CString path = DocumentPath();
    if (path.IsEmpty()) {
        ShowExclamation(RelationText(IDS_REL_BAD_FILE_NAME, m_strName));
        return 0;
    }
    const CXmlElement root = ToXml();
    if (root.IsNull()) {
        ShowExclamation(RelationText(IDS_REL_ENCRYPT_FAILED, m_strName));
        return 0;
    }
    CString strReason;
    if (!WriteDocument(path, root.ToString(), strReason)) {
        ShowExclamation(WriteFailureText(path, strReason));
        return 0;
    }

    // The file stands: it is saved whatever the console hears of it.
    RemoveState(RZ_STATE_NEW | RZ_STATE_MODIFIED);
    m_strSavedProject = project;
    m_bUnannounced = true;
    UnannouncedList().remove(this);
    UnannouncedList().push_back(this);
    return Announce() ? 1 : 0;
}

bool CRZRelationDef::Announce()
{
    if (!m_bUnannounced)
        return true;
    // The console hears that the old document went and the new one came;
    // every notice is made, and the document counts as announced once all
    // reached it.
    const ConsoleTypeCodes codes = Console().typeCodes();
    const CString& project = m_strSavedProject;
    bool told = true;
    if (isGlobal()) {
        told = Notify([&] { Console().objectDeleted(project, m_strName, codes.globalRelationship); }) && told;
    } else {
        told = Notify([&] { Console().objectDeleted(project, m_strName, codes.dynamicRelationship); }) && told;
        told = Notify([&] { Console().objectDeleted(project, m_strName, codes.staticRelationship); }) && told;
    }
    const long kind = isGlobal()  ? codes.globalRelationship
                      : m_bStatic ? codes.staticRelationship
                                  : codes.dynamicRelationship;
    told = Notify([&] { Console().objectNew(project, m_strName, kind); }) && told;
    if (told) {
        m_bUnannounced = false;
        UnannouncedList().remove(this);
    }
    return told;
}

std::vector<CRZRelationDef*> CRZRelationDef::Unannounced()
{
    return {UnannouncedList().begin(), UnannouncedList().end()};
}
#endif

// --- The global relationship ---

CRZRelationDef* CRZRelationDef::GetGlobalRelationship()
{
    static CRZRelationDef* global = nullptr; // lives for the process
    const CString project = CDataManager::InitInstance()->GetCurrentProjectName();
    const CString location =
        Console().getObjectLocation(project, kGlobalRelationshipName, Console().typeCodes().globalRelationship);
    if (global == nullptr)
        global = new CRZRelationDef(CString(kGlobalRelationshipName), location);
    std::error_code ec;
    if (!location.IsEmpty() && fs::is_regular_file(fs::path(std::string(location)), ec)) {
        // The document is read afresh: its roles replace those of the last read.
        global->DeleteAllRoles();
        global->FromXml(location);
    }
    return global;
}

} // namespace srvlink2
