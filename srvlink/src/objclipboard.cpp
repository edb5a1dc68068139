// The object clipboard record and the process's token table.
#include <srvlink2/crzobj.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/objclipboard.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <random>
#include <unordered_map>

namespace srvlink2 {
namespace {

void putU16(unsigned char* p, std::uint16_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

void putU32(unsigned char* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

std::uint16_t getU16(const unsigned char* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t getU32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Copies at most size-1 bytes of a NUL-terminated UTF-8 text, never ending
// inside a multi-byte character; the rest of the field is zero.
void copyName(char* field, std::size_t size, const char* pszName)
{
    std::memset(field, 0, size);
    if (pszName == nullptr)
        return;
    std::size_t length = std::strlen(pszName);
    if (length >= size) {
        length = size - 1;
        // Step back over continuation bytes to the start of the cut character.
        while (length > 0 && (static_cast<unsigned char>(pszName[length]) & 0xC0) == 0x80)
            --length;
    }
    std::memcpy(field, pszName, length);
}

void readName(char* field, std::size_t size, const unsigned char* from)
{
    std::memcpy(field, from, size);
    field[size - 1] = '\0';
}

struct TokenTable {
    std::mutex mutex;
    std::unordered_map<std::uint32_t, CRZObj*> byToken;
    std::unordered_map<CRZObj*, std::uint32_t> byObject;
    // The size of byObject, read without the lock: every object destroyed
    // asks to be forgotten, and nearly always no object has a token (a
    // loaded map destroys thousands at once).
    std::atomic<std::size_t> nTokens{0};
    std::uint32_t next;
    // Tokens start at a random point, so a token from another process's
    // record rarely names an object here (and Resolve checks the names).
    TokenTable() : next(std::random_device{}() | 1u) {}
};

TokenTable& tokenTable()
{
    static auto* t = new TokenTable; // objects may be destroyed at exit
    return *t;
}

} // namespace

void _S_CFRZObj::SetServerName(const char* pszName)
{
    copyName(serverName, kServerNameSize, pszName);
}

void _S_CFRZObj::SetObjectName(const char* pszName)
{
    copyName(objectName, kObjectNameSize, pszName);
}

void _S_CFRZObj::Write(unsigned char* p) const
{
    std::memset(p, 0, kSize);
    putU16(p, kind);
    putU32(p + 4, token);
    std::memcpy(p + 8, serverName, kServerNameSize);
    std::memcpy(p + 72, objectName, kObjectNameSize);
    putU32(p + 328, static_cast<std::uint32_t>(objType));
    putU16(p + 332, closing);
}

bool _S_CFRZObj::Read(const unsigned char* p, std::size_t size)
{
    if (p == nullptr || size < kSize)
        return false;
    kind = getU16(p);
    token = getU32(p + 4);
    readName(serverName, kServerNameSize, p + 8);
    readName(objectName, kObjectNameSize, p + 72);
    objType = static_cast<std::int32_t>(getU32(p + 328));
    closing = getU16(p + 332);
    return true;
}

std::uint32_t ClipboardTokens::TokenOf(CRZObj* pObj)
{
    TokenTable& t = tokenTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.byObject.find(pObj);
    if (it != t.byObject.end())
        return it->second;
    std::uint32_t token;
    do {
        token = t.next++;
    } while (token == 0 || t.byToken.count(token));
    t.byObject.emplace(pObj, token);
    t.byToken.emplace(token, pObj);
    t.nTokens.store(t.byObject.size(), std::memory_order_release);
    return token;
}

CRZObj* ClipboardTokens::Resolve(const _S_CFRZObj& record)
{
    if (record.token == 0)
        return nullptr;
    TokenTable& t = tokenTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.byToken.find(record.token);
    if (it == t.byToken.end())
        return nullptr;
    CRZObj* pObj = it->second;
    _S_CFRZObj own;
    own.SetObjectName(pObj->name(RZ_NAME_FORM));
    if (pObj->GetServer() != nullptr)
        own.SetServerName(pObj->GetServer()->name(RZ_NAME_FORM));
    if (std::strcmp(own.objectName, record.objectName) != 0 || std::strcmp(own.serverName, record.serverName) != 0)
        return nullptr;
    return pObj;
}

void ClipboardTokens::Forget(CRZObj* pObj) noexcept
{
    TokenTable& t = tokenTable();
    // An object given a token was given it before its destruction began,
    // which the destroying thread sees.
    if (t.nTokens.load(std::memory_order_acquire) == 0)
        return;
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.byObject.find(pObj);
    if (it == t.byObject.end())
        return;
    t.byToken.erase(it->second);
    t.byObject.erase(it);
    t.nTokens.store(t.byObject.size(), std::memory_order_release);
}

} // namespace srvlink2
