// Base64 (RFC 4648 standard alphabet, '=' padding, no line breaks) of binary
// values, as carried in texts and XML attributes. Every function returns 0 on
// failure and writes no message.
#pragma once

#include <utilscore/utilscore_export.h>
#include <win/wintypes.h>

// Encodes nCount bytes into pszText, NUL-terminated. nSize is the buffer size in
// bytes and must be at least 4*ceil(nCount/3)+1 (an empty input needs only the
// terminator; with nSize 0 nothing is written). Returns 1, or 0 on null pointers
// or too small a buffer.
UTILSCORE_EXPORT BOOL Base64EncodeA(const BYTE* pData, DWORD nCount, char* pszText, DWORD nSize);

// As Base64EncodeA into a UTF-16 buffer; nSize is still in bytes and must be at
// least twice the narrow form's requirement. Returns nonzero on success.
UTILSCORE_EXPORT BOOL Base64EncodeW(const BYTE* pData, DWORD nCount, WCHAR* pwszText, DWORD nSize);

// Decodes the NUL-terminated pszText into pData. *pnCount holds the capacity on
// entry and the number of decoded bytes on success; it is left unchanged when the
// capacity is too small, and set to 0 for an empty text (which fails).
UTILSCORE_EXPORT BOOL Base64DecodeA(const char* pszText, BYTE* pData, DWORD* pnCount);

// As Base64DecodeA for a NUL-terminated UTF-16 text.
UTILSCORE_EXPORT BOOL Base64DecodeW(const WCHAR* pwszText, BYTE* pData, DWORD* pnCount);
