// A template's ports and their triggering events.
#include <flowwrightmodel/ctrigports.h>

namespace flowwright {
namespace {

// The target is emptied first, so it must not be the same list as the source: the entries would be
// gone before they were copied.
void CopyList(CStringList& to, const CStringList& from)
{
    to.RemoveAll();
    for (POSITION pos = from.GetHeadPosition(); pos != nullptr;)
        to.AddTail(from.GetNext(pos));
}

} // namespace

// The lists are copied entry by entry, as MFC's string lists cannot be copied as a whole.
CTrigPorts::CTrigPort::CTrigPort(const CTrigPort& other) : m_strName(other.m_strName), m_strType(other.m_strType)
{
    CopyList(m_verbs, other.m_verbs);
    CopyList(m_scenarios, other.m_scenarios);
}

CTrigPorts::CTrigPort& CTrigPorts::CTrigPort::operator=(const CTrigPort& other)
{
    // Needed because CopyList empties its target first; assigning a port to itself would lose its
    // verbs and scenarios.
    if (this != &other) {
        m_strName = other.m_strName;
        m_strType = other.m_strType;
        CopyList(m_verbs, other.m_verbs);
        CopyList(m_scenarios, other.m_scenarios);
    }
    return *this;
}

CTrigPorts::~CTrigPorts() = default;

void CTrigPorts::RemoveAll()
{
    m_ports.RemoveAll();
}

// Returns the new port's index, which AddVerb and the getters take. Names are not checked, so
// equal ones may stand side by side.
int CTrigPorts::AddPort(const CString& strName, const CString& strType)
{
    CTrigPort port;
    port.m_strName = strName;
    port.m_strType = strType;
    return static_cast<int>(m_ports.Add(port));
}

void CTrigPorts::AddVerb(int nPort, const CString& strVerb, const CString& strScenario)
{
    if (!IsValid(nPort))
        return;
    // The two lists run in step: the scenario at a position belongs to the verb at the same
    // position, so entries must be added in pairs.
    m_ports[nPort].m_verbs.AddTail(strVerb);
    m_ports[nPort].m_scenarios.AddTail(strScenario);
}

// An invalid index leaves the four outputs as they were, whereas GetPortVerbs empties its list.
bool CTrigPorts::GetPort(int nPort, CString& strName, CString& strType, CStringList& verbs,
                         CStringList& scenarios) const
{
    if (!IsValid(nPort))
        return false;
    const CTrigPort& port = m_ports[nPort];
    strName = port.m_strName;
    strType = port.m_strType;
    CopyList(verbs, port.m_verbs);
    CopyList(scenarios, port.m_scenarios);
    return true;
}

CString CTrigPorts::GetPortName(int nPort) const
{
    return IsValid(nPort) ? m_ports[nPort].m_strName : CString();
}

CString CTrigPorts::GetPortType(int nPort) const
{
    return IsValid(nPort) ? m_ports[nPort].m_strType : CString();
}

// Matches the case exactly, and the first of several equal names wins. An empty result may also
// mean a port without a type.
CString CTrigPorts::GetPortTypeByName(const CString& strName) const
{
    for (INT_PTR i = 0; i < m_ports.GetSize(); ++i)
        if (m_ports[i].m_strName == strName)
            return m_ports[i].m_strType;
    return CString();
}

bool CTrigPorts::GetPortVerbs(int nPort, CStringList& verbs) const
{
    verbs.RemoveAll();
    if (!IsValid(nPort))
        return false;
    CopyList(verbs, m_ports[nPort].m_verbs);
    return true;
}

// Collects each verb once, in the order first met: ports with Create, Update and Update, Delete
// give three. Scenarios are not considered.
int CTrigPorts::GetAllVerbs(CStringList& verbs) const
{
    verbs.RemoveAll();
    for (INT_PTR i = 0; i < m_ports.GetSize(); ++i) {
        const CStringList& portVerbs = m_ports[i].m_verbs;
        for (POSITION pos = portVerbs.GetHeadPosition(); pos != nullptr;) {
            const CString& strVerb = portVerbs.GetNext(pos);
            if (verbs.Find(strVerb) == nullptr)
                verbs.AddTail(strVerb);
        }
    }
    return static_cast<int>(verbs.GetCount());
}

} // namespace flowwright
