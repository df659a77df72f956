// Internals of quarrow::NativeConfig: the record, the INI reader and the
// masking. Declared here so that the library's tests can reach them.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "NativeCrypto.h"

namespace quarrow {

inline constexpr std::size_t kShareCount = 32;
inline constexpr std::size_t kSelectedShareCount = 7;
inline constexpr std::size_t kMaskKeySize = 32;
inline constexpr std::size_t kSecretMarkerSize = 4;

struct NativeAppRecord {
  native_detail::SecureString app_id;
  native_detail::SecureString app_name;
  // Masked share bytes and their salts, in share-name table order.
  std::array<native_detail::SecureBytes, kShareCount> share_data;
  std::array<native_detail::SecureBytes, kShareCount> share_salt;
};

struct NativeConfigRecord {
  NativeAppRecord main_app;
  std::vector<NativeAppRecord> child_apps;
  std::string server_url;
  std::string app_version;
  bool resolved = false;
};

namespace native_detail {

// Section name -> (key -> value); names and keys compare exactly. A section
// appears only once an entry has been stored in it.
struct ParsedIni {
  std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> sections;
};

ParsedIni ParseIniText(std::string_view text);

// The value of key in section, or an empty view when either is missing.
std::string_view FindIniValue(const ParsedIni& ini, std::string_view section, std::string_view key);

// Two hex digits per byte, either letter case. An odd digit count or any other
// character gives no bytes.
SecureBytes HexDecode(std::string_view hex);

// Splits "<data hex>:<salt hex>" at the first ':'. False (and both outputs
// empty) unless the text is non-empty, has a ':' and both parts decode to the
// same number of bytes.
bool SplitMaskedValue(std::string_view value, SecureBytes& data, SecureBytes& salt);

// n bytes of HMAC-SHA-256(key, salt || counter as uint32 little-endian),
// counter 0, 1, 2, ...
SecureBytes MakeKeystream(const unsigned char (&key)[kMaskKeySize], const SecureBytes& salt, std::size_t size);

SecureString UnmaskValue(const unsigned char (&key)[kMaskKeySize], const SecureBytes& data, const SecureBytes& salt);

// Unmasks the app's shares and combines the selected ones. Returns the secret
// (without the marker), or empty when the shares do not open: a selected share
// shorter than the first, fewer than 4 bytes, or a marker mismatch.
SecureBytes AssembleSecret(const NativeAppRecord& app);

bool ReadApp(const ParsedIni& ini, std::string_view id_section, std::string_view share_section, NativeAppRecord& app);
bool BuildRecord(const ParsedIni& ini, NativeConfigRecord& record);
void WipeRecord(NativeConfigRecord& record) noexcept;
const NativeAppRecord* FindApp(const NativeConfigRecord& record, const char* app_id) noexcept;

// Upper-case hex MD5(data || secret) plus a NUL into out (33 bytes).
bool SignWithApp(const NativeAppRecord& app, const unsigned char* data, std::size_t size, char* out);

}  // namespace native_detail
}  // namespace quarrow
