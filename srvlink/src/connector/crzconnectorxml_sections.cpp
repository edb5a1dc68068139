// The connector configuration's smaller sections: the resource with its two
// allocations, logging and tracing, messaging, the data-handler properties
// and the configuration state, with their accessors, writers and readers.
#include <srvlink2/crzconnectorxml.h>

#include "connectorxml_p.h"

#include <xercesc/dom/DOM.hpp>

#include <cstdlib>

using namespace xercesc;

namespace srvlink2 {

using connectorxml::IsElement;

namespace {

bool IsAllocation(int r, int a)
{
    return r == 0 && (a == 0 || a == 1);
}

// Decimal; a negative number keeps its sign, so that it reads back as it was.
CString FormatNumber(long n)
{
    CString text;
    text.Format("%ld", n);
    return text;
}

} // namespace

// ---- resource ----

void CRZConnectorXML::SetResource(const CString& strName, long nValue, long nMin0, long nMax0, long nMin1, long nMax1)
{
    m_resource.name = strName;
    m_resource.value = nValue;
    m_resource.allocation[0].minimum = nMin0;
    m_resource.allocation[0].maximum = nMax0;
    m_resource.allocation[1].minimum = nMin1;
    m_resource.allocation[1].maximum = nMax1;
}

CString CRZConnectorXML::getResClass(int r, int a) const
{
    return IsAllocation(r, a) ? m_resource.allocation[a].className : CString();
}

long CRZConnectorXML::getResValue(int r) const
{
    return r == 0 ? m_resource.value : -1;
}

long CRZConnectorXML::getMinAllocValue(int r, int a) const
{
    return IsAllocation(r, a) ? m_resource.allocation[a].minimum : -1;
}

long CRZConnectorXML::getMaxAllocValue(int r, int a) const
{
    return IsAllocation(r, a) ? m_resource.allocation[a].maximum : -1;
}

void CRZConnectorXML::setResClassName(int r, int a, const char* pszName)
{
    if (IsAllocation(r, a))
        m_resource.allocation[a].className = pszName != nullptr ? pszName : "";
}

void CRZConnectorXML::setResValue(int r, long nValue)
{
    if (r == 0)
        m_resource.value = nValue;
}

void CRZConnectorXML::setMinAllocValue(int r, int a, long nValue)
{
    if (IsAllocation(r, a))
        m_resource.allocation[a].minimum = nValue;
}

void CRZConnectorXML::setMaxAllocValue(int r, int a, long nValue)
{
    if (IsAllocation(r, a))
        m_resource.allocation[a].maximum = nValue;
}

bool CRZConnectorXML::SaveResources(DOM_Element& parent)
{
    DOM_Element resources = m_dom.AddElement(parent, "zt:resources");
    DOM_Element resource = m_dom.AddElement(resources, "zt:resource");
    m_dom.SetAttribute(resource, "name", m_resource.name.GetString());
    m_dom.SetAttribute(resource, "count", FormatNumber(m_resource.value).GetString());
    static const char* const kTags[] = {"CTR", "ETR"};
    for (int a = 0; a < 2; ++a) {
        _S_ConnAllocation& allocation = m_resource.allocation[a];
        DOM_Element element = m_dom.AddElement(resource, "zt:allocation");
        m_dom.AddElement(element, "zt:className", allocation.className);
        allocation.tag = kTags[a];
        m_dom.AddElement(element, "zt:tag", allocation.tag);
        m_dom.AddElement(element, "zt:minimum", FormatNumber(allocation.minimum));
        m_dom.AddElement(element, "zt:maximum", FormatNumber(allocation.maximum));
    }
    return true;
}

void CRZConnectorXML::ReadResources(DOM_Node section)
{
    for (DOM_Node resource = section->getFirstChild(); resource != nullptr; resource = resource->getNextSibling()) {
        if (!IsElement(resource, "zt:resource"))
            continue;
        m_resource.name = connectorxml::ExactAttribute(resource, "name");
        m_resource.value = std::atol(connectorxml::ExactAttribute(resource, "count"));
        for (DOM_Node allocation = resource->getFirstChild(); allocation != nullptr;
             allocation = allocation->getNextSibling())
            if (IsElement(allocation, "zt:allocation"))
                _LoadResourceXML(allocation);
    }
}

void CRZConnectorXML::_LoadResourceXML(DOM_Node allocation)
{
    CString className, tag, minimum, maximum;
    for (DOM_Node c = allocation->getFirstChild(); c != nullptr; c = c->getNextSibling()) {
        if (IsElement(c, "zt:className"))
            className = GetElementText(c);
        else if (IsElement(c, "zt:tag"))
            tag = GetElementText(c);
        else if (IsElement(c, "zt:minimum"))
            minimum = GetElementText(c);
        else if (IsElement(c, "zt:maximum"))
            maximum = GetElementText(c);
    }
    int a = -1;
    if (className.CompareNoCase("Call Triggered Requests") == 0)
        a = 0;
    else if (className.CompareNoCase("Event Triggered Requests") == 0)
        a = 1;
    if (a < 0)
        return;
    m_resource.allocation[a].className = className;
    m_resource.allocation[a].tag = tag;
    m_resource.allocation[a].minimum = std::atol(minimum);
    m_resource.allocation[a].maximum = std::atol(maximum);
}

// ---- logging and tracing ----

void CRZConnectorXML::SaveOneLogTrace(DOM_Element& parent, _S_ConnLogTrace& record, bool bTracing)
{
    CString strFile;
    CString strMirror;
    if (record.toStdout) {
        strFile = record.toFile ? record.fileName : CString("STDOUT");
        strMirror = record.toFile ? "TRUE" : "FALSE";
    } else {
        strMirror = "FALSE";
        if (record.toFile)
            strFile = record.fileName;
    }
    DOM_Element section = m_dom.AddElement(parent, bTracing ? "zt:TRACING" : "zt:LOGGING");
    m_dom.AddElement(section, bTracing ? "zt:TRACE_FILE" : "zt:LOG_FILE", strFile);
    m_dom.AddElement(section, bTracing ? "zt:MIRROR_TRACE_TO_STDOUT" : "zt:MIRROR_LOG_TO_STDOUT", strMirror);
    if (!record.toFile)
        return;
    CString strSize;
    if (record.unlimited) {
        strSize = "UNLIMITED";
    } else {
        // The default unit is left out (the text then ends with a blank).
        const CString strUnit = record.sizeUnit == "Bytes" ? CString() : record.sizeUnit;
        strSize.Format("%d %s", record.maxSize, strUnit.GetString());
    }
    m_dom.AddElement(section, bTracing ? "zt:MAX_TRACE_FILE_SIZE" : "zt:MAX_LOG_FILE_SIZE", strSize);
    CString strArchives;
    strArchives.Format("%d", record.archives);
    m_dom.AddElement(section, bTracing ? "zt:NUMBER_OF_ARCHIVE_TRACES" : "zt:NUMBER_OF_ARCHIVE_LOGS", strArchives);
}

bool CRZConnectorXML::SaveLogTrace(DOM_Element& parent)
{
    SaveOneLogTrace(parent, m_logging, false);
    SaveOneLogTrace(parent, m_tracing, true);
    return true;
}

CString CRZConnectorXML::_GetLeftToken(CString strText, char delimiter)
{
    const int i = strText.Find(delimiter);
    if (i < 0)
        return CString();
    CString left = strText.Left(i);
    left.Trim();
    return left;
}

// One character after the delimiter is a whole unit: "10 K" reads as it was
// written.
CString CRZConnectorXML::_GetRightToken(CString strText, char delimiter)
{
    const int i = strText.Find(delimiter);
    if (i < 0 || strText.GetLength() <= i + 1)
        return CString();
    CString right = strText.Mid(i + 1);
    right.Trim();
    return right;
}

void CRZConnectorXML::ReadLogTrace(DOM_Node section, _S_ConnLogTrace& record, bool bTracing)
{
    const char* pszFile = bTracing ? "zt:TRACE_FILE" : "zt:LOG_FILE";
    const char* pszMirror = bTracing ? "zt:MIRROR_TRACE_TO_STDOUT" : "zt:MIRROR_LOG_TO_STDOUT";
    const char* pszSize = bTracing ? "zt:MAX_TRACE_FILE_SIZE" : "zt:MAX_LOG_FILE_SIZE";
    const char* pszArchives = bTracing ? "zt:NUMBER_OF_ARCHIVE_TRACES" : "zt:NUMBER_OF_ARCHIVE_LOGS";
    for (DOM_Node c = section->getFirstChild(); c != nullptr; c = c->getNextSibling()) {
        if (c->getNodeType() != DOMNode::ELEMENT_NODE)
            continue;
        const CString t = GetElementText(c);
        if (IsElement(c, pszFile)) {
            if (t.IsEmpty()) {
                record.fileName.Empty();
                record.toStdout = 0;
                record.toFile = 0;
            } else if (t.CompareNoCase("STDOUT") == 0) {
                record.fileName.Empty();
                record.toStdout = 1;
                record.toFile = 0;
            } else {
                record.fileName = t;
                record.toStdout = 0;
                record.toFile = 1;
            }
        } else if (IsElement(c, pszMirror)) {
            if (t.CompareNoCase("TRUE") == 0)
                record.toStdout = 1;
        } else if (IsElement(c, pszSize)) {
            if (t.CompareNoCase("UNLIMITED") == 0) {
                record.unlimited = 1;
                continue;
            }
            record.unlimited = 0;
            const CString left = _GetLeftToken(t, ' ');
            const CString right = _GetRightToken(t, ' ');
            if (left.IsEmpty()) {
                record.maxSize = std::atoi(t);
                record.sizeUnit.Empty();
            } else {
                record.sizeUnit = right;
                record.maxSize = std::atoi(left);
            }
        } else if (IsElement(c, pszArchives)) {
            record.archives = std::atoi(t);
        }
    }
}

// ---- messaging ----

bool CRZConnectorXML::SaveMessaging(DOM_Element& parent)
{
    DOM_Element section = m_dom.AddElement(parent, "zt:MESSAGING");
    QvProperty* transport = GetStdProperty("DeliveryTransport");
    if (transport == nullptr || transport->GetValue() != "QX")
        return true;
    m_dom.AddElement(section, "zt:MESSAGING_TYPE", m_messaging.type);
    m_dom.AddElement(section, "zt:HOST_NAME", m_messaging.hostName);
    m_dom.AddElement(section, "zt:QUEUE_MANAGER", m_messaging.queueManager);
    m_dom.AddElement(section, "zt:CLIENT_CHANNEL", m_messaging.clientChannel);
    m_dom.AddElement(section, "zt:PORT", m_messaging.port);
    return true;
}

void CRZConnectorXML::ReadMessaging(DOM_Node section)
{
    for (DOM_Node c = section->getFirstChild(); c != nullptr; c = c->getNextSibling()) {
        if (IsElement(c, "zt:MESSAGING_TYPE"))
            m_messaging.type = GetElementText(c);
        else if (IsElement(c, "zt:HOST_NAME"))
            m_messaging.hostName = GetElementText(c);
        else if (IsElement(c, "zt:QUEUE_MANAGER"))
            m_messaging.queueManager = GetElementText(c);
        else if (IsElement(c, "zt:CLIENT_CHANNEL"))
            m_messaging.clientChannel = GetElementText(c);
        else if (IsElement(c, "zt:PORT"))
            m_messaging.port = GetElementText(c);
    }
}

// ---- data handlers ----

bool CRZConnectorXML::_SaveDataHandler(DOM_Element& element)
{
    return SaveDataHandlerProperties(element);
}

bool CRZConnectorXML::WriteDataHandlers(DOM_Element& parent, bool& bWritten)
{
    bWritten = false;
    QvProperty* events = GetStdProperty("ContainerManagedEvents");
    if (events == nullptr || events->GetValue() != "JMS")
        return true;
    DOM_Element section = m_dom.AddElement(parent, "zt:DATAHANDLERS");
    bWritten = true;
    return _SaveDataHandler(section);
}

bool CRZConnectorXML::SaveDataHandlers(DOM_Element& parent)
{
    bool bWritten = false;
    WriteDataHandlers(parent, bWritten);
    return bWritten;
}

void CRZConnectorXML::ReadDataHandlers(DOM_Node section)
{
    QvProperty::DeleteProperties(m_dataHandlerProperties);
    for (DOM_Node p = section->getFirstChild(); p != nullptr; p = p->getNextSibling())
        if (IsElement(p, "tns:property"))
            _LoadDataHandlerProperty(p, m_dataHandlerProperties);
}

// ---- configuration state ----

bool CRZConnectorXML::SaveConfigurationState(DOM_Element& parent)
{
    DOM_Element element = m_dom.AddElement(parent, "zt:ConfigurationState");
    m_dom.SetAttribute(element, "zt:isConfigured", m_bConfigured ? "true" : "false");
    m_dom.SetAttribute(element, "state", m_strConfigState.GetString());
    return true;
}

void CRZConnectorXML::ReadConfigurationState(DOM_Node section)
{
    m_bConfigured = connectorxml::ExactAttribute(section, "zt:isConfigured").CompareNoCase("true") == 0;
    m_strConfigState = connectorxml::ExactAttribute(section, "state");
}

} // namespace srvlink2
