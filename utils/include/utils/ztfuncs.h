// Plain helper functions of the utilities library: number texts, temporary
// files, name checks and a formatted message buffer.
#pragma once

#include <utilscore/utilscore_export.h>

extern "C" {

// Decimal text of n in the next of ten per-thread buffers; valid for the
// next nine calls on the same thread.
UTILSCORE_EXPORT const char* i2a(int n);
// f formatted with "%f" in the next of a separate ring of ten per-thread buffers.
UTILSCORE_EXPORT const char* f2a(float f);
// Writes d (as float, "%f") to dest (at least 64 chars) without trailing zeros
// and point; returns a pointer to the last kept character (or the removed point).
UTILSCORE_EXPORT char* ftoa(double d, char* const& dest);
// Optional blanks and sign, then decimal digits; throws the C string
// "Overflow" as soon as the magnitude exceeds 2147483647. No digits gives 0.
UTILSCORE_EXPORT int qv_atoi(const char* psz);

// Creates a new unique file "zt*" in the temporary folder and returns its
// path in a per-thread buffer (overwritten by the next call); null on failure
// after a message box.
UTILSCORE_EXPORT const char* GetTemporaryFileName();
// Creates a new private (0600) temporary file whose name ends in pszExt
// (which carries its own "."); returns its path, freed by the caller with free().
UTILSCORE_EXPORT char* GetTemporaryFileNameEx(const char* pszExt);

// 1 when every character is a letter, digit or "_", the first is not "_",
// and (unless bLeadingDigit) not a digit; an empty text passes.
UTILSCORE_EXPORT int IsAlphaNumericUnderscoreOnly(const char* psz, bool bLeadingDigit);

// printf-style text in a new 2048-byte buffer (cut at 2047 characters);
// the caller frees it with free().
UTILSCORE_EXPORT char* FormatEfMessage(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));
}
