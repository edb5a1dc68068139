// The connector configuration document: construction, reading the file and
// dispatching its sections, writing it in its fixed section order, the
// console map associations (Refresh) and the upgrade of older values.
#include <srvlink2/cdatamanager.h>
#include <srvlink2/consolelink.h>
#include <srvlink2/crzconnectorxml.h>
#include <srvlink2/reporter.h>
#include <srvlink2/ztcommsexception.h>

#include "connectorxml_p.h"
#include "crzserver_p.h"
#include "srvlinkres.h"

#include <utils/ztxmlmemorymanager.h>
#include <utils/ztxmlparser.h>

#include <afx/cexception.h>
#include <afx/cstringarray.h>
#include <afx/msgbox.h>
#include <win/fileapi.h>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/util/XMLException.hpp>

#include <exception>
#include <memory>
#include <sys/stat.h>

using namespace xercesc;

namespace srvlink2 {

IMPLEMENT_DYNAMIC(CRZConnectorXML, CRZObj)

const CString CRZConnectorXML::NONE_MAP_NAME = "<None>";
const CString CRZConnectorXML::NONE_MAP_DELIM = "&";
const CString CRZConnectorXML::ZT_MAP_TYPE = "ZtMap";

const char* const CConnectorDOM::COMPONENT_SCHEMA_URI = "http://www.example.org/integration/ComponentSchema";
const char* const CConnectorDOM::PROPERTIES_SCHEMA_URI = "http://www.example.org/integration/HierarchicalProperties";

using connectorxml::IsElement;

namespace {

// The standard property "BrokerType" of a broker kind.
const char* BrokerTypeText(_E_BROKER_TYPE broker)
{
    return broker == HBX_BROKER ? "HBX" : broker == TORNIX_BROKER ? "TORNIX" : "HALVEX";
}

bool IsBrokerTypeElement(DOM_Node property)
{
    for (DOM_Node c = property->getFirstChild(); c != nullptr; c = c->getNextSibling())
        if (IsElement(c, "tns:name"))
            return GetElementText(c).CompareNoCase("BrokerType") == 0;
    return false;
}

} // namespace

// ---- CConnectorDOM ----

CConnectorDOM::~CConnectorDOM() = default;

DOM_Element CConnectorDOM::CreateNewDocument(const char* pszRootName)
{
    ZTXmlPlatform::HoldForProcess();
    DOMImplementation* impl = DOMImplementationRegistry::getDOMImplementation(u"Core");
    const DOMString uri = CStringToDOMString(COMPONENT_SCHEMA_URI);
    const DOMString root = CStringToDOMString(pszRootName);
    DOM_Document doc(
        ZTXmlHoldDocument(impl->createDocument(uri.c_str(), root.c_str(), nullptr, &ZTXmlMemoryManager::Instance())));
    SetDOMDocument(&doc);
    DOM_Element element = m_doc->getDocumentElement();
    SetAttribute(element, "xmlns:zt", COMPONENT_SCHEMA_URI);
    SetAttribute(element, "xmlns:tns", PROPERTIES_SCHEMA_URI);
    return element;
}

// ---- construction ----

CRZConnectorXML::CRZConnectorXML(const char* pszName, const char* pszTemplateName, _E_BROKER_TYPE broker,
                                 unsigned long state)
    : CRZObj(nullptr, nullptr, state)
{
    m_brokerType = broker;
    SetConnectorName(pszName != nullptr ? pszName : "");
    SetAppTemplatePath(pszTemplateName != nullptr ? pszTemplateName : "");
    m_strHeaderVersion = SrvlinkLoadString(IDS_CONNECTOR_HEADER_VERSION).Left(511);
    // "BrokerType" keeps the template's value: a loaded standard section sets
    // it from the kind, and a new connector's creator names its broker.
    InitialConnectorProperties();
}

CRZConnectorXML::~CRZConnectorXML()
{
    DeleteAllBOs();
    DeleteAllBOsBrakko();
    DeleteAllBOsHalvex();
    while (!m_deltaSupport.IsEmpty())
        delete m_deltaSupport.RemoveHead();
    m_assocMaps.RemoveAll();
    m_consoleAssocMaps.RemoveAll();
    ClearProperties();
}

void CRZConnectorXML::SetPropertiesModified()
{
    if (m_bReading)
        return;
    AddState(RZ_STATE_MODIFIED);
    CConnectorPropertyLists::SetPropertiesModified();
}

CString CRZConnectorXML::SetConnFileName(CString& strBaseName, bool bAlternative)
{
    m_strConfigFileName = strBaseName + (bAlternative ? ".con" : ".cfg");
    return m_strConfigFileName;
}

// ---- reading ----

bool CRZConnectorXML::LoadConnectorXML(CString& strPath)
{
    struct stat st {};
    if (::stat(strPath.GetString(), &st) != 0)
        return false;
    bool bParsed = false;
    DOM_Document doc;
    try {
        const DOMString path = ZTDOMDocBase::CStringToDOMString(strPath);
        LocalFileInputSource source(path.c_str());
        doc = ZTDOMDocBase::GetDOMDocument(source, false, bParsed);
    } catch (const XMLException&) {
        bParsed = false;
    }
    // The parser has shown why a file does not parse.
    if (!doc || !bParsed)
        return false;

    // Only a root with a configuration section is a configuration: anything
    // else is refused before a member changes.
    DOM_Element root = doc->getDocumentElement();
    bool bHasConfig = false;
    for (DOM_Node child = root != nullptr ? root->getFirstChild() : nullptr; child != nullptr && !bHasConfig;
         child = child->getNextSibling())
        bHasConfig = IsElement(child, "zt:ConnectorConfig");
    if (!bHasConfig) {
        ReportMessageF(MB_OK, SrvlinkLoadString(IDS_CONNECTOR_NOT_CONFIGURATION).GetString(), strPath.GetString());
        return false;
    }

    // Reading sets values through the editor's operations; the document's
    // state word stays as it was.
    const unsigned long state = GetState();
    m_bReading = true;
    // The key first, so that encrypted values are decrypted with the key of
    // this file, wherever its section stands.
    for (DOM_Node config = root->getFirstChild(); config != nullptr; config = config->getNextSibling()) {
        if (!IsElement(config, "zt:ConnectorConfig"))
            continue;
        for (DOM_Node info = config->getFirstChild(); info != nullptr; info = info->getNextSibling()) {
            if (!IsElement(info, "zt:ConfigurationInfo"))
                continue;
            for (DOM_Node c = info->getFirstChild(); c != nullptr; c = c->getNextSibling())
                if (IsElement(c, "zt:installID"))
                    SetEncryptionKey(GetElementText(c));
        }
    }
    for (DOM_Node config = root->getFirstChild(); config != nullptr; config = config->getNextSibling())
        if (IsElement(config, "zt:ConnectorConfig"))
            ReadConfig(config);
    m_bReading = false;
    SetState(state);
    return true;
}

void CRZConnectorXML::ReadConfig(DOM_Node config)
{
    for (DOM_Node section = config->getFirstChild(); section != nullptr; section = section->getNextSibling()) {
        if (section->getNodeType() != DOMNode::ELEMENT_NODE)
            continue;
        if (IsElement(section, "zt:ConfigurationInfo")) {
            for (DOM_Node c = section->getFirstChild(); c != nullptr; c = c->getNextSibling()) {
                if (IsElement(c, "zt:name"))
                    m_strConfigFileName = GetElementText(c);
                else if (IsElement(c, "zt:installID"))
                    SetEncryptionKey(GetElementText(c));
            }
        } else if (IsElement(section, "zt:header")) {
            for (DOM_Node c = section->getFirstChild(); c != nullptr; c = c->getNextSibling()) {
                if (IsElement(c, "zt:name"))
                    SetConnectorName(GetElementText(c));
                else if (IsElement(c, "zt:version"))
                    m_strHeaderVersion = GetElementText(c);
            }
        } else if (IsElement(section, "zt:properties")) {
            for (DOM_Node list = section->getFirstChild(); list != nullptr; list = list->getNextSibling()) {
                if (IsElement(list, "zt:std_properties")) {
                    // "BrokerType" first: reading "RepositoryDirectory" looks
                    // at it to find the broker kind, and a save writes the
                    // properties in the template's order, which need not
                    // put it first.
                    for (int pass = 0; pass < 2; ++pass)
                        for (DOM_Node p = list->getFirstChild(); p != nullptr; p = p->getNextSibling())
                            if (IsElement(p, "tns:property") && IsBrokerTypeElement(p) == (pass == 0))
                                _LoadProperty(p, m_stdProperties, true);
                    SetStdProperty("BrokerType", BrokerTypeText(m_brokerType), true);
                    UpgradeTo42();
                } else if (IsElement(list, "zt:user_properties")) {
                    QvProperty::DeleteProperties(m_appProperties);
                    for (DOM_Node p = list->getFirstChild(); p != nullptr; p = p->getNextSibling())
                        if (IsElement(p, "tns:property"))
                            _LoadProperty(p, m_appProperties, false);
                }
            }
        } else if (IsElement(section, "zt:supportedBusinessObjects")) {
            ReadSupportedBOs(section);
        } else if (IsElement(section, "zt:associatedMaps")) {
            ReadAssociatedMaps(section);
        } else if (IsElement(section, "zt:resources")) {
            ReadResources(section);
        } else if (IsElement(section, "zt:LOGGING")) {
            ReadLogTrace(section, m_logging, false);
        } else if (IsElement(section, "zt:TRACING")) {
            ReadLogTrace(section, m_tracing, true);
        } else if (IsElement(section, "zt:MESSAGING")) {
            ReadMessaging(section);
        } else if (IsElement(section, "zt:DATAHANDLERS")) {
            ReadDataHandlers(section);
        } else if (IsElement(section, "zt:ConfigurationState")) {
            ReadConfigurationState(section);
        }
    }
}

// ---- writing ----

void CRZConnectorXML::ReportFileError(int nErrno, const CString& strPath)
{
    CFileException error(CFileException::ErrnoToException(nErrno), nErrno, strPath.GetString());
    error.ReportError();
}

bool CRZConnectorXML::SaveConnectorXML(CString& strPath, bool bServerSections)
{
    // Without a key no encrypted value could be read back: no file then.
    if (!EnsureEncryptionKey())
        return false;

    if (m_root == nullptr)
        m_root = m_dom.CreateNewDocument("zt:ContainerConfig");
    else
        m_dom.RemoveAllChildren(m_root);
    DOM_Element config = m_dom.AddElement(m_root, "zt:ConnectorConfig");
    DOM_Element info = m_dom.AddElement(config, "zt:ConfigurationInfo");
    m_dom.AddElement(info, "zt:name", m_strConfigFileName);
    m_dom.AddElement(info, "zt:installID", m_strEncryptionKey);

    DOM_Element header = m_dom.AddElement(config, "zt:header");
    m_dom.AddElement(header, "zt:name", m_strConnectorName);
    m_strHeaderVersion = "4.2.0";
    m_dom.AddElement(header, "zt:version", m_strHeaderVersion);

    DOM_Element properties = m_dom.AddElement(config, "zt:properties");
    bool bValuesOk = SaveStdProperties(m_dom.AddElement(properties, "zt:std_properties"));
    bValuesOk &= SaveAppProperties(m_dom.AddElement(properties, "zt:user_properties"));

    if (bServerSections) {
        if (m_brokerType == HBX_BROKER) {
            SaveSupportBO_HBX(config);
            SaveResources(config);
            SaveAssociatedMaps(config);
        } else if (m_brokerType == HALVEX_BROKER) {
            SaveSupportBO_Halvex(config);
        }
    } else if (m_brokerType == TORNIX_BROKER) {
        SaveSupportBO_Tornix(config);
    } else {
        SaveSupportBO_Halvex(config);
    }

    SaveLogTrace(config);
    SaveMessaging(config);
    bool bWritten = false;
    bValuesOk &= WriteDataHandlers(config, bWritten);
    SaveConfigurationState(config);
    // A value that could not be encrypted has been reported; the file keeps
    // what it held rather than a clear or broken value.
    if (!bValuesOk)
        return false;

    // Printed straight into the member and written from it: a second copy of
    // a text of a megabyte costs more in fresh pages than in copying.
    if (!m_dom.PrintDocumentToString(m_strPrintedText, true))
        return false;
    const int nError = AfxReplaceFile(strPath.GetString(), m_strPrintedText.str());
    if (nError != 0) {
        ReportFileError(nError, strPath);
        return false;
    }
    return true;
}

// ---- console map associations ----

int CRZConnectorXML::Refresh(int force)
{
    const unsigned long state = GetState();
    const bool bBound = (state & RZ_STATE_BOUND) != 0;
    const bool bUnloadedOld = (state & (RZ_STATE_NEW | RZ_STATE_LOADED)) == 0;
    const bool bLoadedForced = (state & RZ_STATE_LOADED) != 0 && (state & RZ_STATE_NEW) == 0 && force != 0;
    if (!bBound && !bUnloadedOld && !bLoadedForced)
        return 1;
    if (!Console().isConsoleConnected() || m_strProjectName.IsEmpty())
        return 0;

    // What a failed refresh puts back.
    CConnAssocMaps before;
    for (POSITION pos = m_consoleAssocMaps.GetStartPosition(); pos != nullptr;) {
        CString key;
        NameType value;
        m_consoleAssocMaps.GetNextAssoc(pos, key, value);
        before.SetAt(key, value);
    }
    auto restore = [&] {
        m_consoleAssocMaps.RemoveAll();
        for (POSITION pos = before.GetStartPosition(); pos != nullptr;) {
            CString key;
            NameType value;
            before.GetNextAssoc(pos, key, value);
            m_consoleAssocMaps.SetAt(key, value);
        }
    };

    try {
        CDataManager* pManager = CDataManager::InitInstance(m_strProjectName);
        CStringList* pNames = pManager != nullptr ? pManager->RefreshBONames(force) : nullptr;
        if (pNames == nullptr)
            return 0;
        CStringArray names;
        for (POSITION pos = pNames->GetHeadPosition(); pos != nullptr;)
            names.Add(pNames->GetNext(pos));
        m_consoleAssocMaps.RemoveAll();
        for (INT_PTR i = 0; i < names.GetSize(); ++i) {
            const CString bo = names[i];
            std::unique_ptr<CStringArray> maps(Console().getAssociatedMaps(m_strProjectName, bo, names));
            if (maps == nullptr) {
                NameType none(NONE_MAP_NAME, "", 0);
                m_consoleAssocMaps.SetAt(bo, none);
                continue;
            }
            for (INT_PTR m = 0; m < maps->GetSize(); ++m) {
                CString map = maps->GetAt(m);
                map.TrimRight();
                NameType entry(map, ZT_MAP_TYPE, 1);
                m_consoleAssocMaps.SetAt(bo, entry);
            }
        }
    } catch (ZtCommsException* e) {
        restore();
        onCommsError(0, "CRZConnectorXML::Refresh", *e);
        delete e;
        return 0;
    } catch (CException* e) {
        restore();
        e->ReportError();
        e->Delete();
        return 0;
    } catch (const std::exception&) {
        restore();
        return 0;
    }
    return 1;
}

// ---- upgrade ----

void CRZConnectorXML::UpgradeTo42()
{
    struct Rule {
        const char* name;
        const char* match; // null: the rule applies to an empty value
        bool twin;
    };
    static const Rule kRules[] = {
        {"PollEndTime", "None", false},
        {"PollStartTime", "None", false},
        {"Locale", nullptr, false},
        {"SynchronousRequestQueue", nullptr, true},
        {"SynchronousResponseQueue", nullptr, true},
        {"DeliveryTransport", "HTTP", false},
    };
    for (const Rule& rule : kRules) {
        QvProperty* p = FindStdProperty(rule.name);
        if (p == nullptr)
            continue;
        const bool bApplies =
            rule.match != nullptr ? p->GetValue().CompareNoCase(rule.match) == 0 : p->GetValue().IsEmpty();
        if (!bApplies)
            continue;
        if (rule.twin) {
            if (p->GetStandardRef() != nullptr)
                SetDefaultValue(p, p->GetStandardRef());
        } else {
            const CString strDefault = p->GetDefaultValue();
            SetStdProperty(rule.name, strDefault, true);
        }
    }
}

} // namespace srvlink2
