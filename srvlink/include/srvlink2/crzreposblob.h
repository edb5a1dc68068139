// CRZReposBlob: one entry of the repository's blob and text store,
// identified by a component type and an identifier; it holds bytes, or a
// text and a flags word. Iupdate stores what was set on the entry,
// Iretrieve loads what is stored.
#pragma once

#include <srvlink2/crzobj.h>
#include <srvlink2/objref.h>
#include <srvlink2/srvlink2_export.h>

#include <afx/cstring.h>

#include <IdlStubsFwd.hh>

namespace srvlink2 {

class SRVLINK2_EXPORT CRZReposBlob : public CRZObj {
    DECLARE_DYNAMIC(CRZReposBlob)
public:
    // Bound, no owning server; keeps its own reference to the entry.
    CRZReposBlob(const CString& strName, IdlStubs::IReposBlob_ptr blob, const CString& strComponentType,
                 const CString& strId);
    ~CRZReposBlob() override;

    CString& getComponentType() { return m_strComponentType; }
    CString& getID() { return m_strId; }

    // Sets the bytes (IsetBlob passes its failures to the caller) and
    // stores them; 1, or 0 after a reported failure.
    int setBlob(const IdlStubs::byteArray& bytes);
    // The stored bytes (the caller owns them), or null after a reported
    // failure.
    IdlStubs::byteArray* getBlob();
    // Sets the text (IsetText passes its failures on) and stores it; 1 or 0.
    int setText(const CString& strText);
    // The stored text, or empty after a reported failure.
    CString getText();
    // The flags word; failures pass to the caller.
    void setFlag(long lFlags);
    long getFlag();
    // Removes the entry from the store; 1 or 0.
    int deleteBlobText();

private:
    ObjRef<IdlStubs::IReposBlob_ptr> m_pBlob;
    CString m_strComponentType;
    CString m_strId;
};

} // namespace srvlink2
