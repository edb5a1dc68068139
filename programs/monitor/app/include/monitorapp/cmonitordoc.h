// The small classes of the Monitor's shell: the one document (the
// collaboration and the connector whose statistics are shown), the idle
// view, and the user's preference
// values shared with the suite's other tools.
#pragma once

#include <monitorapp/monitorapp_export.h>

#include <afx/cdocument.h>
#include <afx/cformview.h>

#include <array>

namespace monitor {

class CCOTree;
class CRZObj;

class MONITORAPP_EXPORT CMonitorDoc : public CDocument {
    DECLARE_DYNCREATE(CMonitorDoc)
public:
    CMonitorDoc();
    ~CMonitorDoc() override;

    BOOL OnNewDocument() override;
    // Only a collaboration (a connector) is taken; anything else clears it.
    void SetCollaboration(CRZObj* pObject);
    CRZObj* GetCollaboration() const;
    void SetConnector(CRZObj* pObject);
    CRZObj* GetConnector() const { return m_pConnector; }
    void SetObjectTree(CCOTree* pTree) { m_pTree = pTree; }

private:
    CRZObj* m_pCollaboration = nullptr;
    CRZObj* m_pConnector = nullptr;
    CCOTree* m_pTree = nullptr;
};

// The idle view shown while no server is connected: an empty form.
class MONITORAPP_EXPORT CMonitorView : public CFormView {
    DECLARE_DYNCREATE(CMonitorView)
public:
    CMonitorView();
    void OnInitialUpdate() override;
};

// The preference values (the key Software/Orrisant/Common/Preferences of
// HKEY_CURRENT_USER), read at start and written at exit: only the values
// this run changed, and the defaults of values still missing then.
class MONITORAPP_EXPORT CUserPref {
public:
    struct Value {
        const char* pszName;
        int nDefault;
    };
    static constexpr int kCount = 10;
    static const std::array<Value, kCount>& Values();

    CUserPref();
    void LoadPreferences();
    // Writes the values this run changed and the defaults of those still
    // missing; true when it wrote.
    bool SavePreferences();
    int Get(const char* pszName) const;
    void Set(const char* pszName, int nValue);

private:
    std::array<int, kCount> m_values{};
    std::array<int, kCount> m_loaded{};
    std::array<bool, kCount> m_present{};
};

} // namespace monitor
