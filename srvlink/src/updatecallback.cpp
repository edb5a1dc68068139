/*
 * Makes random client ids and answers the server's calls through the owner given at construction;
 * with a null owner the id is empty and notices are dropped.
 */
#include <srvlink2/updatecallback.h>

#include <IdlStubs.hh>

#include <random>

namespace srvlink2 {

CString NewClientId()
{
    std::random_device device;
    std::uniform_int_distribution<unsigned int> word;
    const unsigned int data1 = word(device);
    const unsigned int data23 = word(device);
    const unsigned int data4a = word(device);
    const unsigned int data4b = word(device);
    auto byteOf = [](unsigned int w, int i) { return static_cast<int>((w >> (8 * i)) & 0xFF); };
    CString id;
    // Fields print in decimal without padding, so the length varies; data23 = 0x00020001 gives
    // "1-2", low half first.
    id.Format("%u-%i-%i-%i%i%i%i-%i%i%i%i", data1, static_cast<int>(data23 & 0xFFFF), static_cast<int>(data23 >> 16),
              byteOf(data4a, 0), byteOf(data4a, 1), byteOf(data4a, 2), byteOf(data4a, 3), byteOf(data4b, 0),
              byteOf(data4b, 1), byteOf(data4b, 2), byteOf(data4b, 3));
    return id;
}

UpdateCallback::UpdateCallback(UpdateCallbackOwner* pDataManager) : m_pDataManager(pDataManager) {}

UpdateCallback::~UpdateCallback() = default;

char* UpdateCallback::IgetClientID()
{
    // The receiver of a CORBA string result frees it, so even the empty id must be a fresh copy.
    return CORBA::string_dup(m_pDataManager ? static_cast<const char*>(m_pDataManager->GetClientId()) : "");
}

void UpdateCallback::InotifyCallback(const IdlStubs::ObjectUpdateInfo& info)
{
    if (m_pDataManager)
        m_pDataManager->OnServerNotice(info);
}

} // namespace srvlink2
