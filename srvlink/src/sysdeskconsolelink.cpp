// The console bridge's own console link: the console as the object model
// sees it, through ztSysdesk, put in place when the bridge library loads.
// Until the tool starts the bridge it answers as a tool without a console:
// connected (server mode), nothing listed.
#include <srvlink2/cdatamanager.h>
#include <srvlink2/consolelink.h>
#include <srvlink2/crzbusobjdef.h>
#include <srvlink2/ztsysdesk.h>

namespace srvlink2 {
namespace {

// Has no data members: its answers follow the state of ztSysdesk, whose static functions do the
// work. The methods that list things check IsStarted first and give an empty result before the
// start, so callers need no check of their own.
class SysdeskConsoleLink final : public ConsoleLink {
public:
    // Registration is tied to the object's lifetime. The constructor runs while the library's
    // statics are set up, so whatever SetBridgeConsole uses must be ready by then; the destructor
    // withdraws the pointer before the object is gone.
    SysdeskConsoleLink() { SetBridgeConsole(this); }
    ~SysdeskConsoleLink() override { SetBridgeConsole(nullptr); }

    bool isConnected() override;
    bool isConsoleConnected() override;
    void connect() override;
    void connect(const CString& serviceName, int port) override;
    void registerCallback() override;
    void attachNotices(CDataManager* pManager) override;
    void disconnect() override;
    void end() override;
    CStringArray* listBONames(const CString& project) override;
    std::vector<std::unique_ptr<CBODefAttr>> listAttrs(const CString& project, const CString& name) override;
    std::vector<std::unique_ptr<CBODefVerb>> listVerbs(const CString& project, const CString& name) override;
    CString getAppSpecificInfo(const CString& project, const CString& name) override;
    ConsoleTypeCodes typeCodes() override;
    CString getObjectLocation(const CString& project, const CString& name, long type) override;
    void objectNew(const CString& project, const CString& name, long type) override;
    void objectDeleted(const CString& project, const CString& name, long type) override;
    bool GenKey(CString& key) override;
    bool getEncrypt(const CString& text, const CString& key, CString& result) override;
    bool getDecrypt(const CString& text, const CString& key, CString& result) override;
    std::vector<ZTObject> listMaps(const CString& project) override;
    std::vector<ZTObject> listProcessTemplates(const CString& project) override;
    std::vector<ZTObject> listConnectors(const CString& project) override;
    std::vector<ZTObject> listRelationships(const CString& project) override;
    CStringArray* listProjects() override;
    CStringArray* getAssociatedMaps(const CString& project, const CString& bo,
                                    const CStringArray& businessObjects) override;
};

// An attribute as the console listed it: texts the console left null keep
// the attribute's defaults.
std::unique_ptr<CBODefAttr> ToAttr(const ZTBusObjAttrData& data)
{
    auto attr = std::make_unique<CBODefAttr>();
    attr->m_nPosition = data.nPos;
    if (data.strName)
        attr->name(*data.strName);
    // Pairs each optional text with the member it fills, so a further text needs only one more
    // row. The rows hold references into data and attr, which both outlive the table.
    const struct {
        const std::optional<CString>& value;
        CString& target;
    } texts[] = {{data.strDefaultValue, attr->m_strDefault},      {data.strType, attr->m_strType},
                 {data.strTypeVersion, attr->m_strTypeVersion},   {data.strMaxLength, attr->m_strMaxLength},
                 {data.strAppInfo, attr->m_strAppInfo},           {data.strCardinality, attr->m_strCardinality},
                 {data.strRelationship, attr->m_strRelationship}, {data.strComments, attr->m_strComments}};
    for (const auto& text : texts)
        if (text.value)
            text.target = *text.value;
    // Unlike the texts, the flags have no "not given" state: they are written every time and
    // replace the attribute's defaults with 1 or 0.
    attr->m_bKey = data.bKey ? 1 : 0;
    attr->m_bRequired = data.bRequired ? 1 : 0;
    attr->m_bForeignKey = data.bForeignKey ? 1 : 0;
    attr->m_bSimpleType = data.bSimpleType ? 1 : 0;
    return attr;
}

// A verb as the console listed it; what the console gave marks it modified.
std::unique_ptr<CBODefVerb> ToVerb(const ZTBusObjVerbData& data)
{
    auto verb = std::make_unique<CBODefVerb>();
    if (data.strName)
        verb->SetName(*data.strName);
    if (data.strScenario)
        verb->SetScenario(*data.strScenario);
    if (data.strAppInfo)
        verb->SetAppInfo(*data.strAppInfo);
    // Called for each verb, given or not, while the three setters above run only for texts the
    // console supplied. An absent scenario therefore leaves the verb as it was constructed.
    verb->SetSubscribtion(data.bSubscribedEvents ? 1 : 0);
    return verb;
}

} // namespace

// False only when the bridge was started and its console is not connected. Before the start this
// says true, so use isConsoleConnected to learn whether a console is really there.
bool SysdeskConsoleLink::isConnected()
{
    // A tool that never started the bridge works with servers only; its
    // objects are not dead for lack of a console.
    return !ztSysdesk::IsStarted() || ztSysdesk::isConnected();
}

void SysdeskConsoleLink::connect()
{
    ztSysdesk::connect();
}

void SysdeskConsoleLink::connect(const CString& serviceName, int port)
{
    ztSysdesk::connect(serviceName, port);
}

bool SysdeskConsoleLink::isConsoleConnected()
{
    return ztSysdesk::isConnected();
}

// The callback window comes from the provider that attachNotices installs, so attachNotices has to
// come first.
void SysdeskConsoleLink::registerCallback()
{
    ztSysdesk::registerCallback();
}

// The handler keeps the bare pointer, so pManager must live as long as notices can arrive. The
// window argument is ignored because the text goes to the queue instead. The window provider looks
// the window up when asked rather than now, since it may not exist yet.
void SysdeskConsoleLink::attachNotices(CDataManager* pManager)
{
    // The console's notices arrive on a Java thread: straight into the
    // queue, which the update worker empties.
    ztSysdesk::SetNoticeHandler([pManager](HWND, const CString& text) { pManager->QueueNoticeText(text); });
    // The window is made on the windows' thread; a registration from any
    // other thread before then registers nothing.
    ztSysdesk::SetCallbackWindowProvider([] { return CDataManager::GetNoticeWindow(); });
}

void SysdeskConsoleLink::disconnect()
{
    ztSysdesk::disconnect();
}

void SysdeskConsoleLink::end()
{
    ztSysdesk::end();
}

CStringArray* SysdeskConsoleLink::listBONames(const CString& project)
{
    // The caller owns this array and gets one in every case: it is empty, not null, when the
    // bridge is not started or nothing was listed.
    auto* names = new CStringArray;
    if (!ztSysdesk::IsStarted())
        return names;
    int count = 0;
    CString* listed = ztSysdesk::listBONames(project, &count);
    for (int i = 0; listed != nullptr && i < count; ++i)
        names->Add(listed[i]);
    // The names were copied above, so the bridge's array can go. It goes back through the bridge's
    // own free, together with its count, and not through delete[].
    ztSysdesk::free(listed, count);
    return names;
}

std::vector<std::unique_ptr<CBODefAttr>> SysdeskConsoleLink::listAttrs(const CString& project, const CString& name)
{
    std::vector<std::unique_ptr<CBODefAttr>> out;
    if (!ztSysdesk::IsStarted())
        return out;
    int count = 0;
    // This array, unlike the name lists, is released with delete[] by the holder, also when a
    // conversion throws. ToAttr builds a separate object from each entry, so nothing returned
    // points into it.
    std::unique_ptr<ZTBusObjAttrData[]> listed(ztSysdesk::listAttrs(project, name, &count));
    for (int i = 0; listed && i < count; ++i)
        out.push_back(ToAttr(listed[i]));
    return out;
}

std::vector<std::unique_ptr<CBODefVerb>> SysdeskConsoleLink::listVerbs(const CString& project, const CString& name)
{
    std::vector<std::unique_ptr<CBODefVerb>> out;
    if (!ztSysdesk::IsStarted())
        return out;
    int count = 0;
    // Ownership is as in listAttrs: the holder releases the array on return, and the verbs made
    // from it stand alone.
    std::unique_ptr<ZTBusObjVerbData[]> listed(ztSysdesk::listVerbs(project, name, &count));
    for (int i = 0; listed && i < count; ++i)
        out.push_back(ToVerb(listed[i]));
    return out;
}

CString SysdeskConsoleLink::getAppSpecificInfo(const CString& project, const CString& name)
{
    // An empty text can mean that the bridge is not started as well as that there is no
    // information; the caller cannot tell these apart here.
    return ztSysdesk::IsStarted() ? ztSysdesk::getAppSpecificInfo(project, name) : CString();
}

ConsoleTypeCodes SysdeskConsoleLink::typeCodes()
{
    // Filled anew from ztSysdesk at each call and not cached, so that callers can work with the
    // type numbers without naming ztSysdesk themselves.
    ConsoleTypeCodes codes;
    codes.bo = ztSysdesk::OBJECTTYPE_BO;
    codes.map = ztSysdesk::OBJECTTYPE_MAP;
    codes.connector = ztSysdesk::OBJECTTYPE_CONNECTOR;
    codes.collabTemplate = ztSysdesk::OBJECTTYPE_COLLAB_TEMPLATE;
    codes.relationship = ztSysdesk::OBJECTTYPE_RELATIONSHIP;
    codes.dynamicRelationship = ztSysdesk::OBJECTTYPE_DYNAMICRELATIONSHIP;
    codes.staticRelationship = ztSysdesk::OBJECTTYPE_STATICRELATIONSHIP;
    codes.globalRelationship = ztSysdesk::OBJECTTYPE_GLOBALRELATIONSHIP;
    return codes;
}

void SysdeskConsoleLink::objectNew(const CString& project, const CString& name, long type)
{
    ztSysdesk::objectNew(project, name, type);
}

bool SysdeskConsoleLink::GenKey(CString& key)
{
    return ztSysdesk::GenKey(key);
}

bool SysdeskConsoleLink::getEncrypt(const CString& text, const CString& key, CString& result)
{
    return ztSysdesk::getEncrypt(text, key, result);
}

bool SysdeskConsoleLink::getDecrypt(const CString& text, const CString& key, CString& result)
{
    return ztSysdesk::getDecrypt(text, key, result);
}

namespace {

std::vector<ZTObject> TakeObjects(ZTObject* listed, int count)
{
    // Takes the array over before anything else, so it is released even if copying an entry
    // throws. The null test comes before the count: a null list gives an empty result whatever the
    // count says, and a list with count 3 gives three copies.
    std::unique_ptr<ZTObject[]> owned(listed);
    std::vector<ZTObject> out;
    for (int i = 0; owned && i < count; ++i)
        out.push_back(owned[i]);
    return out;
}

} // namespace

std::vector<ZTObject> SysdeskConsoleLink::listMaps(const CString& project)
{
    if (!ztSysdesk::IsStarted())
        return {};
    int count = 0;
    // Kept as a statement of its own so that count is filled before TakeObjects receives it.
    // Nested in that call, the order of evaluating the arguments is not fixed, and count could
    // still be passed as 0.
    ZTObject* listed = ztSysdesk::listMaps(project, &count);
    return TakeObjects(listed, count);
}

std::vector<ZTObject> SysdeskConsoleLink::listProcessTemplates(const CString& project)
{
    if (!ztSysdesk::IsStarted())
        return {};
    int count = 0;
    // Must also finish before count is read on the next line, as in listMaps.
    ZTObject* listed = ztSysdesk::listProcessTemplates(project, &count);
    return TakeObjects(listed, count);
}

std::vector<ZTObject> SysdeskConsoleLink::listConnectors(const CString& project)
{
    if (!ztSysdesk::IsStarted())
        return {};
    int count = 0;
    ZTObject* listed = ztSysdesk::listConnectors(project, &count);
    return TakeObjects(listed, count);
}

std::vector<ZTObject> SysdeskConsoleLink::listRelationships(const CString& project)
{
    if (!ztSysdesk::IsStarted())
        return {};
    int count = 0;
    ZTObject* listed = ztSysdesk::listRelationships(project, &count);
    return TakeObjects(listed, count);
}

CStringArray* SysdeskConsoleLink::listProjects()
{
    // As with listBONames, the caller owns the array, and it is empty rather than null before the
    // bridge is started.
    auto* names = new CStringArray;
    if (!ztSysdesk::IsStarted())
        return names;
    int count = 0;
    CString* listed = ztSysdesk::listProjects(&count);
    for (int i = 0; listed != nullptr && i < count; ++i)
        names->Add(listed[i]);
    // Only after the copying loop, which still reads the listed names.
    ztSysdesk::free(listed, count);
    return names;
}

CString SysdeskConsoleLink::getObjectLocation(const CString& project, const CString& name, long nType)
{
    // Before the start the location is an empty text, and the bridge is not asked.
    return ztSysdesk::IsStarted() ? ztSysdesk::getObjectLocation(project, name, nType) : CString();
}

void SysdeskConsoleLink::objectDeleted(const CString& project, const CString& name, long nType)
{
    // Without a started bridge there is no console to tell, so the notice is dropped silently.
    if (ztSysdesk::IsStarted())
        ztSysdesk::objectDeleted(project, name, nType);
}

CStringArray* SysdeskConsoleLink::getAssociatedMaps(const CString& project, const CString& bo,
                                                    const CStringArray& businessObjects)
{
    // The pointer goes back just as the bridge gave it, a null included; no new array is made here
    // as in listProjects.
    return ztSysdesk::getAssociatedMaps(project, bo, businessObjects);
}

namespace {

// After the object model's statics (the bridge library is loaded after it).
SysdeskConsoleLink g_sysdeskConsole;

} // namespace

} // namespace srvlink2
