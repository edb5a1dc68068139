// A map of the server as the Monitor sees it: a native map (known by its
// identity) or a Mercator map (by name), and the model's two exceptions.
#pragma once

#include <monitormodel/monitormodel_export.h>

#include <monitor/crzobj.h>

#include <afx/cexception.h>

#include <memory>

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

class MONITORMODEL_EXPORT CRZMap : public CRZObj {
public:
    // A Mercator map.
    CRZMap(const CString& name, CRZServer* server);
    // A native map.
    CRZMap(const CString& name, CRZServer* server, const MapIdentity& identity);
    ~CRZMap() override;

    int GetImageIndex() override;
    int GetContextMenuId() override;
    int Run() override;
    int Stop() override;
    int IsMap() override;
    int IsMercatorMap() override;
    const MapIdentity& GetIdentity() const { return m_identity; }

    struct Refs;

private:
    int NativeCall(bool load);

    int m_isMercator = 0;
    MapIdentity m_identity;
    std::unique_ptr<Refs> m_refs;
};

} // namespace monitor
