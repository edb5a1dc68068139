// The console as the data managers and definitions see it: the console
// bridge (ztSysdesk). Until the tool starts the bridge, the default answers
// as a tool without a console: connected (server mode), nothing listed.
#include <srvlink2/consolelink.h>
#include <srvlink2/crzbusobjdef.h>
#include <srvlink2/ztsysdesk.h>

#include <atomic>

namespace srvlink2 {
namespace {

ConsoleLink g_bridgeConsole;
std::atomic<ConsoleLink*> g_console{nullptr};

// An attribute as the console listed it: texts the console left null keep
// the attribute's defaults.
std::unique_ptr<CBODefAttr> ToAttr(const ZTBusObjAttrData& data)
{
    auto attr = std::make_unique<CBODefAttr>();
    attr->m_nPosition = data.nPos;
    if (data.strName)
        attr->name(*data.strName);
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
    verb->SetSubscribtion(data.bSubscribedEvents ? 1 : 0);
    return verb;
}

} // namespace

ConsoleLink::~ConsoleLink() = default;

bool ConsoleLink::isConnected()
{
    // A tool that never started the bridge works with servers only; its
    // objects are not dead for lack of a console.
    return !ztSysdesk::IsStarted() || ztSysdesk::isConnected();
}

void ConsoleLink::connect()
{
    ztSysdesk::connect();
}

void ConsoleLink::connect(const CString& serviceName, int port)
{
    ztSysdesk::connect(serviceName, port);
}

void ConsoleLink::registerCallback()
{
    ztSysdesk::registerCallback();
}

void ConsoleLink::disconnect()
{
    ztSysdesk::disconnect();
}

void ConsoleLink::end()
{
    ztSysdesk::end();
}

CStringArray* ConsoleLink::listBONames(const CString& project)
{
    auto* names = new CStringArray;
    if (!ztSysdesk::IsStarted())
        return names;
    int count = 0;
    CString* listed = ztSysdesk::listBONames(project, &count);
    for (int i = 0; listed != nullptr && i < count; ++i)
        names->Add(listed[i]);
    ztSysdesk::free(listed, count);
    return names;
}

std::vector<std::unique_ptr<CBODefAttr>> ConsoleLink::listAttrs(const CString& project, const CString& name)
{
    std::vector<std::unique_ptr<CBODefAttr>> out;
    if (!ztSysdesk::IsStarted())
        return out;
    int count = 0;
    std::unique_ptr<ZTBusObjAttrData[]> listed(ztSysdesk::listAttrs(project, name, &count));
    for (int i = 0; listed && i < count; ++i)
        out.push_back(ToAttr(listed[i]));
    return out;
}

std::vector<std::unique_ptr<CBODefVerb>> ConsoleLink::listVerbs(const CString& project, const CString& name)
{
    std::vector<std::unique_ptr<CBODefVerb>> out;
    if (!ztSysdesk::IsStarted())
        return out;
    int count = 0;
    std::unique_ptr<ZTBusObjVerbData[]> listed(ztSysdesk::listVerbs(project, name, &count));
    for (int i = 0; listed && i < count; ++i)
        out.push_back(ToVerb(listed[i]));
    return out;
}

CString ConsoleLink::getAppSpecificInfo(const CString& project, const CString& name)
{
    return ztSysdesk::IsStarted() ? ztSysdesk::getAppSpecificInfo(project, name) : CString();
}

ConsoleTypeCodes ConsoleLink::typeCodes()
{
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

void ConsoleLink::objectNew(const CString& project, const CString& name, long type)
{
    ztSysdesk::objectNew(project, name, type);
}

bool ConsoleLink::GenKey(CString& key)
{
    return ztSysdesk::GenKey(key);
}

bool ConsoleLink::getEncrypt(const CString& text, const CString& key, CString& result)
{
    return ztSysdesk::getEncrypt(text, key, result);
}

bool ConsoleLink::getDecrypt(const CString& text, const CString& key, CString& result)
{
    return ztSysdesk::getDecrypt(text, key, result);
}

namespace {

std::vector<ZTObject> TakeObjects(ZTObject* listed, int count)
{
    std::unique_ptr<ZTObject[]> owned(listed);
    std::vector<ZTObject> out;
    for (int i = 0; owned && i < count; ++i)
        out.push_back(owned[i]);
    return out;
}

} // namespace

std::vector<ZTObject> ConsoleLink::listMaps(const CString& project)
{
    if (!ztSysdesk::IsStarted())
        return {};
    int count = 0;
    ZTObject* listed = ztSysdesk::listMaps(project, &count);
    return TakeObjects(listed, count);
}

std::vector<ZTObject> ConsoleLink::listProcessTemplates(const CString& project)
{
    if (!ztSysdesk::IsStarted())
        return {};
    int count = 0;
    ZTObject* listed = ztSysdesk::listProcessTemplates(project, &count);
    return TakeObjects(listed, count);
}

std::vector<ZTObject> ConsoleLink::listConnectors(const CString& project)
{
    if (!ztSysdesk::IsStarted())
        return {};
    int count = 0;
    ZTObject* listed = ztSysdesk::listConnectors(project, &count);
    return TakeObjects(listed, count);
}

std::vector<ZTObject> ConsoleLink::listRelationships(const CString& project)
{
    if (!ztSysdesk::IsStarted())
        return {};
    int count = 0;
    ZTObject* listed = ztSysdesk::listRelationships(project, &count);
    return TakeObjects(listed, count);
}

CStringArray* ConsoleLink::listProjects()
{
    auto* names = new CStringArray;
    if (!ztSysdesk::IsStarted())
        return names;
    int count = 0;
    CString* listed = ztSysdesk::listProjects(&count);
    for (int i = 0; listed != nullptr && i < count; ++i)
        names->Add(listed[i]);
    ztSysdesk::free(listed, count);
    return names;
}

CString ConsoleLink::getObjectLocation(const CString& project, const CString& name, long nType)
{
    return ztSysdesk::IsStarted() ? ztSysdesk::getObjectLocation(project, name, nType) : CString();
}

void ConsoleLink::objectDeleted(const CString& project, const CString& name, long nType)
{
    if (ztSysdesk::IsStarted())
        ztSysdesk::objectDeleted(project, name, nType);
}

ConsoleLink& Console()
{
    ConsoleLink* console = g_console.load();
    return console ? *console : g_bridgeConsole;
}

ConsoleLink* SetConsole(ConsoleLink* pConsole)
{
    return g_console.exchange(pConsole);
}

} // namespace srvlink2
