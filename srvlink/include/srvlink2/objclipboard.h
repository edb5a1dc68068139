// The object clipboard record: 340 bytes, little-endian, under the clipboard
// format "CF_RZOBJ", and in project object lists. Bytes 4-7 once held the
// object's address; they hold a token of this process's table instead (0
// when the object is not in this process), so no pointer ever crosses a
// process. A reader in another process finds the object by kind, server
// name and name.
#pragma once

#include <srvlink2/srvlink2_export.h>

#include <afx/cstring.h>

#include <cstddef>
#include <cstdint>

namespace srvlink2 {

class CRZObj;

inline constexpr const char* kObjectClipboardFormat = "CF_RZOBJ";

struct SRVLINK2_EXPORT _S_CFRZObj {
    static constexpr std::size_t kSize = 340;
    static constexpr std::size_t kServerNameSize = 64;  // offset 8, NUL-terminated
    static constexpr std::size_t kObjectNameSize = 256; // offset 72, NUL-terminated

    std::uint16_t kind = 0;  // offset 0: chosen by the program that writes the record
    std::uint32_t token = 0; // offset 4
    char serverName[kServerNameSize] = {};
    char objectName[kObjectNameSize] = {};
    std::int32_t objType = 0;  // offset 328: _E_QvObjType
    std::uint16_t closing = 0; // offset 332

    // Names longer than their field are cut at the last whole character
    // that fits (a UTF-8 sequence is never split).
    void SetServerName(const char* pszName);
    void SetObjectName(const char* pszName);

    // Writes the 340 bytes (every other byte zero).
    void Write(unsigned char* pBytes) const;
    // Reads a record; false when fewer than 340 bytes are given. Names are
    // taken up to their NUL or the end of their field.
    bool Read(const unsigned char* pBytes, std::size_t size);
};

// The process's table of objects put on the clipboard.
class SRVLINK2_EXPORT ClipboardTokens {
public:
    // The object's token, made on first use; never 0.
    static std::uint32_t TokenOf(CRZObj* pObj);
    // The live object a record names: its token is in this process's table
    // and the object still has the record's name (and server name). Null
    // otherwise: the record came from another process or the object is gone.
    static CRZObj* Resolve(const _S_CFRZObj& record);
    // Takes a destroyed object out of the table.
    static void Forget(CRZObj* pObj) noexcept;
};

} // namespace srvlink2
