// Inside the server session: what its parts in several files share (the
// repository objects, the data managers and the session itself).
#pragma once

#include <srvlink2/crzobj.h>
#include <srvlink2/srvlink2.h>

#include <afx/cobarray.h>
#include <afx/cstring.h>

#include <omniORB4/CORBA.h>

namespace srvlink2 {

// Fills the process-wide time-zone table's display names once per process
// (later calls do nothing); called by every session's constructor.
void FillTimeZoneTable();

// A wide text of the protocol in the native code page (null: empty).
CString WideToNative(const CORBA::WChar* pText);
// A native text as a new wide text for the ORB (CORBA::wstring_free).
CORBA::WChar* NativeToWide(const CString& strText);

// A native text as a wide text for one call to the ORB; freed with it.
class WideText {
public:
    explicit WideText(const CString& strText) : m_value(NativeToWide(strText)) {}
    const CORBA::WChar* get() const { return m_value.in(); }

private:
    CORBA::WString_var m_value;
};

// The session of pOwner, the object a new object is created under; none
// without an owner.
inline CRZServer* ServerOf(CRZObj* pOwner)
{
    return pOwner ? pOwner->GetServer() : nullptr;
}

// Whether a repository object stands for a stored object: loaded or bound.
inline bool LoadedOrBound(const CRZObj* object)
{
    return (object->GetState() & (RZ_STATE_LOADED | RZ_STATE_BOUND)) != 0;
}

// A flag stored as text: "true" in any letter case.
inline bool IsTrueText(const CString& strText)
{
    return strText.CompareNoCase("true") == 0;
}

// A number as decimal text.
inline CString Decimal(int nValue)
{
    CString strText;
    strText.Format("%d", nValue);
    return strText;
}

// The record at i of an array of records of class T.
template <class T> T* RowAt(const CObArray& rows, INT_PTR i)
{
    return static_cast<T*>(rows.GetAt(i));
}

// Deletes every record (of class T) of the array and empties it.
template <class T> void DeleteRows(CObArray& rows)
{
    for (INT_PTR i = 0; i < rows.GetSize(); ++i)
        delete RowAt<T>(rows, i);
    rows.RemoveAll();
}

// Repository properties that several objects read and write.
inline constexpr char kPropertyValues[] = "PropertyValues";
inline constexpr char kSystemProperty[] = "SystemProperty";
// A connector's configuration, and the standard properties that tell an
// agent connector: a transport other than TORNIX-JMS, or an agent address.
inline constexpr char kConfigProperty[] = "AppEndConfInfo";
inline constexpr char kTransport[] = "DeliveryTransport";
inline constexpr char kTornixJms[] = "TORNIX-JMS";
inline constexpr char kAgentUrl[] = "Agent URL";
// The version of a definition created anew.
inline constexpr char kNewVersion[] = "1.0.0";

} // namespace srvlink2
