// A map of the server as the Monitor sees it: a native map (known by its
// identity) or a Mercator map (by name), and the model's two exceptions.
#pragma once

#include <monitormodel/monitormodel_export.h>

#include <monitor/crzobj.h>

#include <afx/cexception.h>

#include <memory>
#include <vector>

namespace monitor {

class MONITORMODEL_EXPORT CRZException : public CException {
public:
    explicit CRZException(const CString& message) : m_message(message) {}
    // Copies at most maximum - 1 characters and a terminating zero; 1.
    BOOL GetErrorMessage(LPTSTR buffer, UINT maximum, UINT* helpContext = nullptr) const override;
    const CString& GetMessage() const { return m_message; }

private:
    CString m_message;
};

class MONITORMODEL_EXPORT CRZDuplicateEntityException : public CRZException {
public:
    using CRZException::CRZException;
};

// The identity of a native map: name, version and structure version.
struct MapIdentity {
    CString name;
    CString version;
    CString structureVersion;
};

// What a Mercator map's instance attributes tell (the nine options with
// their left blanks removed).
struct MapAttributes {
    CString path;
    int status = 0;
    CString options[9];
    int consumeFailSupported = 0;
};

class MONITORMODEL_EXPORT CRZMap : public CRZObj {
public:
    // A Mercator map.
    CRZMap(const CString& name, CRZServer* server);
    // A native map.
    CRZMap(const CString& name, CRZServer* server, const MapIdentity& identity);
    ~CRZMap() override;

    int GetImageIndex() override;
    int GetContextMenuId() override;
    // Reads the map's source and destination business objects (and, for a
    // native map, its code module's trace level and properties); without
    // force, a map whose two lists are filled is not read again.
    int Load(int force) override;
    int Run() override;
    int Stop() override;
    int IsMap() override;
    int IsMercatorMap() override;
    const MapIdentity& GetIdentity() const { return m_identity; }

    const std::vector<CString>& GetSourceBOs();
    const std::vector<CString>& GetDestinationBOs();
    // Takes over other's attributes and appends its lists to this map's.
    void CopyFrom(CRZMap& other);
    const MapAttributes& GetAttributes() const { return m_attributes; }
    int GetTraceLevel() const { return m_traceLevel; }
    int GetDataValidationLevel() const { return m_dataValidationLevel; }
    int GetFailOnInvalidData() const { return m_failOnInvalidData; }
    int GetInstanceReuse() const { return m_instanceReuse; }

    struct Refs;

private:
    int NativeCall(bool load);
    int LoadMercator();
    int LoadNative();
    // The value of the code module's property "PropertyValues" attribute
    // name; value stays as it was when there is none.
    int GetCodeModuleProperty(const char* name, CString& value);

    std::vector<CString> m_sourceBOs;
    std::vector<CString> m_destinationBOs;
    int m_isMercator = 0;
    int m_traceLevel = 0;
    MapAttributes m_attributes;
    std::unique_ptr<Refs> m_refs;
    MapIdentity m_identity;
    int m_dataValidationLevel = 0;
    int m_failOnInvalidData = 0;
    int m_instanceReuse = 1;
};

} // namespace monitor
