// CTrigPorts: a template's ports and their triggering events. Each port is a
// named business-object reference of a business-object type; for each verb
// it lists, it names the scenario an event with that verb starts, or
// "<None>". Each user builds its own from the template document.
#pragma once

#include <flowwrightmodel/flowwrightmodel_export.h>

#include <afx/carray.h>
#include <afx/cstring.h>
#include <afx/cstringlist.h>

namespace flowwright {

// The scenario of a verb that triggers none.
inline constexpr char kNoScenario[] = "<None>";

class FLOWWRIGHTMODEL_EXPORT CTrigPorts {
public:
    class FLOWWRIGHTMODEL_EXPORT CTrigPort {
    public:
        CTrigPort() = default;
        CTrigPort(const CTrigPort& other);
        CTrigPort& operator=(const CTrigPort& other);
        ~CTrigPort() = default;

        CString m_strName;
        CString m_strType;
        CStringList m_verbs;
        CStringList m_scenarios; // parallel to the verbs
    };

    CTrigPorts() = default;
    CTrigPorts(const CTrigPorts&) = delete;
    CTrigPorts& operator=(const CTrigPorts&) = delete;
    virtual ~CTrigPorts();

    void RemoveAll();
    // Appends a port without verbs; its index.
    int AddPort(const CString& strName, const CString& strType);
    // Appends a verb and its scenario to the port; an index out of range adds nothing.
    void AddVerb(int nPort, const CString& strVerb, const CString& strScenario);
    // Copies one port; false (outputs untouched) for an index out of range.
    bool GetPort(int nPort, CString& strName, CString& strType, CStringList& verbs, CStringList& scenarios) const;
    // "" for an index out of range.
    CString GetPortName(int nPort) const;
    CString GetPortType(int nPort) const;
    // The type of the first port of that name (case-sensitive); "" when none.
    CString GetPortTypeByName(const CString& strName) const;
    // Empties verbs; false for an index out of range, else copies the port's verbs.
    bool GetPortVerbs(int nPort, CStringList& verbs) const;
    // The distinct verbs of all ports (exact comparison), in first-seen order; their count.
    int GetAllVerbs(CStringList& verbs) const;
    int GetCount() const { return static_cast<int>(m_ports.GetSize()); }

private:
    bool IsValid(int nPort) const { return nPort >= 0 && nPort < GetCount(); }

    CArray<CTrigPort, CTrigPort&> m_ports;
};

} // namespace flowwright
