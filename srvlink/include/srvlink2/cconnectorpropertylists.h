// CConnectorPropertyLists: the four property lists of a connector
// configuration document (standard, application template, application or
// user, data handler), built from the property templates, with the
// visibility and value rules of dependants, the reading and writing of the
// "tns:property" element of the configuration file, the renaming of older
// property names and the operations an editor calls to find, set, validate,
// add and remove properties. The configuration document derives from it and
// supplies the file's frame; encrypted values go through the document's key.
#pragma once

#include <srvlink2/qvproperty.h>
#include <srvlink2/srvlink2_export.h>

#include <afx/cstring.h>
#include <utils/ztdomdocbase.h>

#include <set>

namespace srvlink2 {

// The broker kind of a connector, set by reading "RepositoryDirectory".
enum _E_BROKER_TYPE : int { HBX_BROKER = 0, TORNIX_BROKER = 1, HALVEX_BROKER = 2 };

class SRVLINK2_EXPORT CConnectorPropertyLists {
public:
    CConnectorPropertyLists();
    CConnectorPropertyLists(const CConnectorPropertyLists&) = delete;
    CConnectorPropertyLists& operator=(const CConnectorPropertyLists&) = delete;
    virtual ~CConnectorPropertyLists();

    QvPropertyList* GetStandardProperties() { return &m_stdProperties; }
    QvPropertyList* GetAppProperties() { return &m_appProperties; }
    QvPropertyList* GetDataHandlerProperties() { return &m_dataHandlerProperties; }
    QvPropertyList* GetAppTemplateProperties() { return &m_appTmpProperties; }

    // Top-level look-ups, case-sensitive; null for a null or empty name.
    QvProperty* GetStdProperty(const char* pszName);
    QvProperty* FindStdProperty(const char* pszName) { return GetStdProperty(pszName); }
    QvProperty* FindAppTmpProperty(const char* pszName);
    QvProperty* GetAppProperty(const char* pszName);
    QvProperty* FindAppProperty(const char* pszName) { return GetAppProperty(pszName); }

    bool ValidateStdProperty(const char* pszName, const char* pszValue);
    // True when dependants changed, so the display must be refreshed.
    bool SetStdProperty(const char* pszName, const char* pszValue, bool bRecheck);
    bool SetAppProperty(const char* pszName, const char* pszValue, bool bRecheck);
    // Adds a user property at the top level, below anchor (asChild) or
    // beside it; false for a name taken there (ignoring case).
    bool AddUserProperty(QvProperty* pProperty, QvProperty* pAnchor, bool bAsChild);
    bool AddDataHandlerProp(const char* pszName, const CString& strValue);
    void RemoveAppProperty(const char* pszName);
    void DeleteAppProperties();
    void CopyUserProperties(const CConnectorPropertyLists* pOther);
    // Builds the standard and application lists from the templates.
    void InitialConnectorProperties();
    // Write each property of the list below parent; false when a value could
    // not be encrypted (then the document must not be saved).
    bool SaveStdProperties(DOM_Element parent);
    bool SaveAppProperties(DOM_Element parent);
    bool SaveDataHandlerProperties(DOM_Element parent);
    void SetDefaultValue(QvProperty* pProperty, QvProperty* pTwin);
    // The present name of a property that an older name was renamed to; "".
    static CString needNameChange(const CString& strName);

    const CString& GetConnectorName() const { return m_strConnectorName; }
    void SetConnectorName(const char* psz) { m_strConnectorName = psz; }
    const CString& GetAppTemplatePath() const { return m_strAppTemplatePath; }
    void SetAppTemplatePath(const char* psz) { m_strAppTemplatePath = psz; }
    _E_BROKER_TYPE GetBrokerType() const { return m_brokerType; }
    // The document's key is set by the document (read from its file, or
    // generated for a save) and never shown or written to a log.
    void SetEncryptionKey(const CString& strKey) { m_strEncryptionKey = strKey; }
    bool HasEncryptionKey() const { return !m_strEncryptionKey.IsEmpty(); }
    // Generates the key when there is none; false (after a message) when none
    // could be had, so the save must fail.
    bool EnsureEncryptionKey();
    bool IsPropertiesModified() const { return m_bPropertiesModified; }

protected:
    // The document's modified bit.
    virtual void SetPropertiesModified() { m_bPropertiesModified = true; }
    // The encryption services with the document's key (the console's, by
    // default: consolelink.h). Each may throw ZtCommsException*.
    virtual bool EncryptValue(const CString& strClear, CString& strResult);
    virtual bool DecryptValue(const CString& strCipher, CString& strResult);
    virtual bool GenerateKey(CString& strKey);

    void LoadStdProperties(QvPropertyList& source, QvPropertyList& target);
    void LoadAppProperties(QvPropertyList& source, QvPropertyList& target, bool bExisting);
    void _CheckAllVisibility(QvPropertyList& list, bool bStandard);
    int _CheckPropsVisibility(QvProperty* pProperty, bool bStandard);
    // Reads one "tns:property" element into list (the standard list, the
    // application list or a property's children).
    QvProperty* _LoadProperty(DOM_Node element, QvPropertyList& list, bool bStandard);
    QvProperty* _LoadDataHandlerProperty(DOM_Node element, QvPropertyList& list);
    // Writes one property (hidden ones are left out); false when a value
    // could not be encrypted.
    bool _AddToDomProperties(QvProperty* pProperty, DOM_Element parent, bool bStandard);
    bool _ValidateProperty(QvPropertyList& list, const char* pszName, const char* pszValue);
    bool _RemoveProperty(QvPropertyList& list, const char* pszName);
    bool _SetProperty(QvPropertyList& list, const char* pszName, const char* pszValue, bool bRecheck, bool bStandard);
    // Deletes the data-handler, application and standard properties.
    void ClearProperties();

    CString m_strConnectorName;
    CString m_strAppTemplatePath;
    CString m_strEncryptionKey;
    _E_BROKER_TYPE m_brokerType = HBX_BROKER;
    QvPropertyList m_stdProperties;
    QvPropertyList m_appTmpProperties;
    QvPropertyList m_appProperties;
    QvPropertyList m_dataHandlerProperties;

private:
    int CheckVisibility(QvProperty* pProperty, bool bStandard, std::set<QvProperty*>& active);
    // A value element's text, decrypted for an encrypted property; a value
    // that cannot be decrypted stays as read and is remembered as sealed.
    CString ReadValue(DOM_Node element, QvProperty* pProperty);
    bool WriteValue(DOM_Element parent, QvProperty* pProperty, const CString& strValue, bool bStandard);
    void ShowCryptError(const CString& strDetail);

    bool m_bPropertiesModified = false;
};

} // namespace srvlink2
