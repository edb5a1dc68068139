// Stored-password codec shared by CUtilFunc::encode_string/decode_string and
// the registry profile. Private to the Utils library, except for the
// exported test hooks at the end.
//
// Current form: "00" followed by three decimal digits per byte of
// nonce || crypto_secretbox_easy(password) under a per-user random key kept in
// $XDG_CONFIG_HOME/Orrisant/secret.key. Digits only, so the registry value
// stays a plain string of digits.
//
// Older forms that are still read (and never written again):
//  - a text of fewer than 12 characters is the plain password;
//  - the legacy scramble: two digits 10..99 (the lead L), then three digits
//    per scrambled byte of header (marker, length, checksum) + password,
//    then one to nine filler digits.
#pragma once

#include <afx/cstring.h>
#include <utilscore/utilscore_export.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace passwordcodec {

// How a stored text was recognised by Decode.
enum class StoredForm {
    Empty,   // nothing stored
    Current, // sealed with the per-user key
    Plain,   // short text taken as the password itself
    Legacy,  // legacy scramble
    Invalid, // not a password in any known form
};

struct DecodeResult {
    StoredForm form = StoredForm::Invalid;
    std::string password; // valid when ok
    bool ok = false;
};

// Texts of fewer characters than this are plain passwords.
inline constexpr int kPlainLimit = 12;
// Prefix of the current form; the legacy lead is always 10..99.
inline constexpr const char kCurrentPrefix[] = "00";

// Legacy scramble tables: a 16-entry additive key and the header marker.
inline constexpr std::uint8_t kLegacyKey[16] = {
    0x5a, 0xc3, 0x17, 0x8e, 0x41, 0xf0, 0x2b, 0x9d, 0x66, 0x0c, 0xb7, 0x38, 0xe5, 0x72, 0x19, 0xa4,
};
inline constexpr std::uint8_t kLegacyMarker = 0x5e;
inline constexpr std::size_t kLegacyHeader = 3; // marker, length, checksum
inline constexpr int kLegacyMaxFiller = 9;

// Seals a password in the current form; empty when no key is available.
CString Encode(const char* password);
// Recognises and opens a stored text in any known form.
DecodeResult Decode(const char* stored);

// Legacy scramble: decodes a legacy text; nullopt when it is not one.
std::optional<std::string> DecodeLegacy(const std::string& text);

// Path of the per-user key file.
std::string KeyFilePath();

} // namespace passwordcodec

// Test hooks: produce a legacy-form text (lead and filler chosen by the
// caller so tests are repeatable) and run the legacy decoder alone.
extern "C" {
UTILSCORE_EXPORT char* UtilsTestLegacyPasswordEncode(const char* password, int lead, int filler);
UTILSCORE_EXPORT char* UtilsTestLegacyPasswordDecode(const char* text);
UTILSCORE_EXPORT void UtilsTestFreeText(char* text);
}
