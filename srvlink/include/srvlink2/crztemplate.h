// CRZTemplate: one collaboration template of the repository. In server mode
// it holds the template's server object and caches what the design and
// conversion programs read and change: the descriptive texts, the ports
// (CRZBORef), the scenarios (CRZScenario), the property values, the
// declaration and import blocks and the triggering events; it moves the
// template's XML text, saves it through the repository session, compiles it
// and reaches its message file. In project mode it carries only its name
// and file location and never calls a server.
#pragma once

#include <srvlink2/cbodefverb.h>
#include <srvlink2/crzobj.h>
#include <srvlink2/srvlink2_export.h>

#include <afx/cmap.h>
#include <afx/cmapstringtoptr.h>
#include <afx/cmapstringtostring.h>
#include <afx/cstring.h>
#include <afx/cstringarray.h>
#include <afx/cstringlist.h>

#include <IdlStubsFwd.hh>

#include <functional>

namespace srvlink2 {

class CRZBORef;
class CRZScenario;

// One property value of a template: its value and its description.
struct SRVLINK2_EXPORT ValueDesc {
    ValueDesc() = default;
    ValueDesc(CString strValue, CString strDescription) : m_strValue(strValue), m_strDescription(strDescription) {}

    CString m_strValue;
    CString m_strDescription;
};

// The longest line a declaration or import block keeps; the rest of a
// longer line is dropped (and reported, see update_declaration).
inline constexpr int RZ_BLOCK_LINE_LIMIT = 255;

class SRVLINK2_EXPORT CRZTemplate : public CRZObj {
    DECLARE_DYNAMIC(CRZTemplate)
public:
    using PortMap = CMap<CString, const char*, CRZBORef*, CRZBORef*>;
    using PropertyMap = CMap<CString, const char*, ValueDesc, ValueDesc&>;

    // Server mode: bound to ref, which the template takes over (no
    // reference is added) and releases when destroyed.
    CRZTemplate(const CString& strName, CRZObj* pParent, IdlStubs::IReposCollaborationTemplate_ptr ref);
    // Project mode: the name and file location only.
    CRZTemplate(const CString& strName, const CString& strLocation);
    CRZTemplate();
    ~CRZTemplate() override;

    int Refresh(int force) override;
    // Writes the cached texts and the changed ports (RZ_STATE_NEW, _MODIFIED
    // and _DELETED of a port); always 1.
    int Save() override;
    virtual CString get_display_name();

    // --- The object (texts, caches, attribute wrappers). ---
    IdlStubs::IReposCollaborationTemplate_ptr get_ptr() const { return m_pTemplate; }
    PortMap& GetPorts() { return m_ports; }
    int get_state_seqid() { return ++m_nStateSeqId; }
    void clear_cache_properties() { m_bPropertiesLoaded = 0; }
    void clear_cache_scenarios() { m_bScenariosLoaded = 0; }
    void clear_cache_declaration() { m_bDeclarationLoaded = 0; }
    void clear_cache_import() { m_bImportLoaded = 0; }
    void clear_cache_triggering_events() { m_bEventsLoaded = 0; }
    // Sets the structure version, description, maximum transaction level,
    // package name and the caller's extra text (kept, never read here);
    // no server call; 1.
    int update_template(const CString& strStructureVersion, const CString& strDescription,
                        const CString& strMaxTranLevel, const CString& strPackageName, const CString& strExtraInfo);
    // Asks the default data manager to delete the named template, also on
    // the server; this object plays no part.
    bool DeleteTemplate(CString strName);
    // The description as the repository session lists it.
    CString GetDescription();

    CString Iversion();
    CString Idescription();
    CString IpackageName();
    CString Iparent();
    CString IparentVersion();
    CString IinstallDate();
    CString ImaxTranLevel();
    CString IcreationTime();
    CString IlastModified();
    CString IstartExecutionTime();
    CString IendExecutionTime();
    CString IrecurrenceFactor();
    void Iversion(CString strText);
    void Idescription(CString strText);
    // Keeps the description a listing gave; the server is not told.
    void SetListedDescription(const CString& strText) { m_strDescription = strText; }
    void IpackageName(CString strText);
    void Iparent(CString strText);
    void IparentVersion(CString strText);
    void ImaxTranLevel(CString strText);
    void IcreationTime(CString strText);
    void IlastModified(CString strText);
    void IstartExecutionTime(CString strText);
    void IendExecutionTime(CString strText);
    void IrecurrenceFactor(CString strText);

    // --- Ports, scenarios and triggering events. ---
    CRZBORef* AddBOPort(const char* pszName, const char* pszType, int required);
    int RefreshPorts(int force);
    bool GenerateBusObjReference(CString strFirst, CString strSecond, CString& strOut);
    CString get_BusObjs();
    CMapStringToPtr* get_scenarios(bool force);
    int refresh_scenarios(int force);
    CRZScenario* add_scenario(const CString& strName, const CString& strVersion, const CString& strDescription);
    bool delete_scenario(CRZScenario* pScenario, bool bAlsoEvents);
    // The caller owns and releases the reference; null on failure.
    IdlStubs::IReposScenario_ptr IgetScenario(CString& strName);
    int get_all_possible_events(CMapStringToString* pOut);
    int get_triggering_events(CMapStringToString* pOut, int force);
    int refresh_triggering_events(int force);
    int update_triggering_events(const CMapStringToString& events);
    // The verbs of all ports, the standard four first; the caller owns the list.
    CStringList* GetAllVerbs();

    // --- Property values, declaration and import blocks. ---
    const PropertyMap* get_properties(int force);
    int refresh_properties(int force);
    int update_property(CString strName, ValueDesc& value);
    int update_property(CString strName, ValueDesc& value, int save);
    int delete_property(const CString& strName);
    int IsCompensationMissing();
    CString get_declaration(int force);
    int refresh_declaration(int force);
    int update_declaration(const CString& strText);
    CString get_import(int force);
    int refresh_import(int force);
    int update_import(const CString& strText);
    // The line number (from 1) of the first line the last block write cut
    // at RZ_BLOCK_LINE_LIMIT; 0 when no line was cut.
    int GetLastCutLine() const { return m_nLastCutLine; }

    // --- XML text, server save, compiling and the message file. ---
    bool IsetXMLTemplate(const CString& strXml, bool flag);
    bool IgetXMLTemplate(CString& strOut, bool flag);
    bool GetTemplateStructureVersion(CString& strOut);
    bool IsPreXMLTemplate(const CString& strVersion);
    int Isave();
    bool Icompile(CStringArray* pMessages);
    bool GetMessageFileContent(CString& strOut);
    bool DeleteCLMFile();

    // --- The whole template. ---
    int copy(CRZTemplate* pSource);

protected:
    int get_orb_ptr() override;

private:
    // is_dead, then the guard: true when the template may call its server.
    bool MayCall();
    void cleanup_borefs();
    void cleanup_scenarios();
    void recreate_boref_with_no_event(CRZBORef* pPort);
    CString GetText(const char* pszContext, const std::function<char*()>& get);
    void SetText(const char* pszContext, const std::function<void()>& set);
    int RefreshBlock(const char* pszProperty, CString& strBlock, int& bLoaded, int force);
    int UpdateBlock(const char* pszProperty, CString& strBlock, int& bLoaded, const CString& strText);

public:
    CString m_strDescription;
    CString m_strPackageName;
    CString m_strMaxTranLevel;
    CString m_strStructureVersion;
    CString m_strExtraInfo;
    IdlStubs::IReposCollaborationTemplate_ptr m_pTemplate; // one reference, owned; nil when unbound
    PortMap m_ports;
    CMapStringToPtr m_scenarios;
    PropertyMap m_properties;
    CMapStringToString m_events;
    CString m_strDeclaration;
    CString m_strImport;
    int m_bScenariosLoaded = 0;
    int m_bPropertiesLoaded = 0;
    int m_bDeclarationLoaded = 0;
    int m_bImportLoaded = 0;
    int m_bEventsLoaded = 0;
    CString m_strCompensationName;
    CString m_strCompensationValue;
    int m_nStateSeqId = 0;

private:
    int m_nLastCutLine = 0;
};

} // namespace srvlink2
