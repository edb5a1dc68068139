// One entry of the repository's blob and text store over IReposBlob.
#include "crzserver_p.h"

#include <srvlink2/crzreposblob.h>

#include <IdlStubs.hh>

namespace srvlink2 {

// Reads and writes one entry through its server object, as bytes or as text. A write sets the
// content and then calls Iupdate; a read calls Iretrieve before it takes the content. With a nil
// reference the calls return 0, null or an empty text, and setFlag does nothing.
IMPLEMENT_DYNAMIC(CRZReposBlob, CRZObj)

CRZReposBlob::CRZReposBlob(const CString& strName, IdlStubs::IReposBlob_ptr blob, const CString& strComponentType,
                           const CString& strId)
    : CRZObj(strName, nullptr, RZ_STATE_BOUND),
      m_pBlob(IdlStubs::IReposBlob::_duplicate(blob)),
      m_strComponentType(strComponentType),
      m_strId(strId)
{}

CRZReposBlob::~CRZReposBlob() = default;

int CRZReposBlob::setBlob(const IdlStubs::byteArray& bytes)
{
    if (CORBA::is_nil(m_pBlob.in()))
        return 0;
    m_pBlob->IsetBlob(bytes);
    return GuardedCall("CRZReposBlob::setBlob", CallVariant::Pattern, [&] { m_pBlob->Iupdate(); }) ? 1 : 0;
}

// Null means a nil reference or a failed Iretrieve. Otherwise the caller owns the returned array
// and must delete it, as is the CORBA rule for returned sequences.
IdlStubs::byteArray* CRZReposBlob::getBlob()
{
    if (CORBA::is_nil(m_pBlob.in()))
        return nullptr;
    if (!GuardedCall("CRZReposBlob::getBlob", CallVariant::Pattern, [&] { m_pBlob->Iretrieve(); }))
        return nullptr;
    return m_pBlob->IgetBlob();
}

int CRZReposBlob::setText(const CString& strText)
{
    if (CORBA::is_nil(m_pBlob.in()))
        return 0;
    CORBA::WString_var wide = NativeToWide(strText);
    m_pBlob->IsetText(wide.in());
    return GuardedCall("CRZReposBlob::setText", CallVariant::Pattern, [&] { m_pBlob->Iupdate(); }) ? 1 : 0;
}

CString CRZReposBlob::getText()
{
    if (CORBA::is_nil(m_pBlob.in()))
        return CString();
    if (!GuardedCall("CRZReposBlob::getText", CallVariant::Pattern, [&] { m_pBlob->Iretrieve(); }))
        return CString();
    // The _var frees the returned text once WideToNative has made its copy.
    CORBA::WString_var text = m_pBlob->IgetText();
    return WideToNative(text.in());
}

void CRZReposBlob::setFlag(long lFlags)
{
    // Unlike setBlob and setText, no Iupdate follows here.
    if (!CORBA::is_nil(m_pBlob.in()))
        m_pBlob->IsetFlags(static_cast<CORBA::Long>(lFlags));
}

long CRZReposBlob::getFlag()
{
    return CORBA::is_nil(m_pBlob.in()) ? 0 : m_pBlob->IgetFlags();
}

int CRZReposBlob::deleteBlobText()
{
    if (CORBA::is_nil(m_pBlob.in()))
        return 0;
    return GuardedCall("CRZReposBlob::deleteBlobText", CallVariant::Pattern, [&] { m_pBlob->Idelete(); }) ? 1 : 0;
}

} // namespace srvlink2
