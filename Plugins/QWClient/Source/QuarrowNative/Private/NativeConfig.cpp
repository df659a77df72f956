/*
 * Turns ini text into a record of one main app plus numbered child apps, and signs data with the
 * secret of whichever app the caller names. A resolve parses the text into a fresh record, which
 * replaces the held one only when every app in it could be read. The record keeps masked shares
 * and their salts rather than the joined secrets, so each signature rebuilds the secret, uses it
 * and wipes it. Signing fails until a resolve has succeeded.
 */
#include "QuarrowNativeConfig.h"

#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "NativeConfigInternal.h"
#include "QuarrowNativeKeys.h"

namespace quarrow {

namespace native_detail {

namespace {

constexpr std::string_view kMainIdSection = "credentials";
constexpr std::string_view kMainShareSection = "client_tuning";
constexpr std::string_view kChildSectionPrefix = "child_";
constexpr std::string_view kConfigSection = "config";
constexpr std::string_view kAppIdKey = "app_id";
constexpr std::string_view kAppNameKey = "app_name";
constexpr std::string_view kServerUrlKey = "server_url";
constexpr std::string_view kAppVersionKey = "app_version";

// The loops below index these tables by the constants, so a table of another size has to stop the
// build.
static_assert(sizeof(keys::kIdKey) == kMaskKeySize && sizeof(keys::kShareKey) == kMaskKeySize);
static_assert(sizeof(keys::kSecretMarker) == kSecretMarkerSize);
static_assert(std::size(keys::kShareNames) == kShareCount);
static_assert(std::size(keys::kShareIndexes) == kSelectedShareCount);

// A value that cannot be split comes back empty, just like one with no data. ReadApp rejects that
// for the id but accepts it for the name.
SecureString ReadMaskedValue(const ParsedIni& ini, std::string_view section, std::string_view key) {
  SecureBytes data;
  SecureBytes salt;
  if (!SplitMaskedValue(FindIniValue(ini, section, key), data, salt)) {
    return {};
  }
  return UnmaskValue(keys::kIdKey, data, salt);
}

// Differences are gathered with OR and there is no early exit, so the time taken does not tell
// where the first mismatch lies.
bool EqualsConstantTime(const unsigned char* a, const unsigned char* b, std::size_t size) noexcept {
  unsigned char difference = 0;
  for (std::size_t i = 0; i < size; ++i) {
    difference = static_cast<unsigned char>(difference | (a[i] ^ b[i]));
  }
  return difference == 0;
}

void WipeApp(NativeAppRecord& app) noexcept {
  WipeString(app.app_id);
  WipeString(app.app_name);
  for (std::size_t k = 0; k < kShareCount; ++k) {
    WipeBytes(app.share_data[k]);
    WipeBytes(app.share_salt[k]);
  }
}

}  // namespace

// Each block is the HMAC of the salt followed by a block counter, and the last block is cut to
// fit. For size 40 with 32-byte MACs, counter 0 gives 32 bytes and counter 1 gives the other 8.
// Size 0 gives an empty stream.
SecureBytes MakeKeystream(const unsigned char (&key)[kMaskKeySize], const SecureBytes& salt, std::size_t size) {
  SecureBytes stream;
  // Reserving the full size keeps the inserts from reallocating and moving key bytes between
  // buffers.
  stream.reserve(size);
  unsigned char block[HmacSha256::kMacSize];
  for (std::uint32_t counter = 0; stream.size() < size; ++counter) {
    // Lowest byte first on every platform: counter 258 becomes 02 01 00 00. Another order would
    // change every block after the first.
    const unsigned char counter_bytes[4] = {
        static_cast<unsigned char>(counter), static_cast<unsigned char>(counter >> 8),
        static_cast<unsigned char>(counter >> 16), static_cast<unsigned char>(counter >> 24)};
    HmacSha256 mac(key, kMaskKeySize);
    mac.Update(salt.data(), salt.size());
    mac.Update(counter_bytes, sizeof(counter_bytes));
    mac.Final(block);
    const std::size_t remaining = size - stream.size();
    const std::size_t take = remaining < sizeof(block) ? remaining : sizeof(block);
    stream.insert(stream.end(), block, block + take);
    SecureZero(block, sizeof(block));
  }
  return stream;
}

SecureString UnmaskValue(const unsigned char (&key)[kMaskKeySize], const SecureBytes& data, const SecureBytes& salt) {
  SecureBytes stream = MakeKeystream(key, salt, data.size());
  SecureString value(data.size(), '\0');
  for (std::size_t i = 0; i < data.size(); ++i) {
    value[i] = static_cast<char>(data[i] ^ stream[i]);
  }
  WipeBytes(stream);
  return value;
}

// Opens all shares, joins the selected ones with XOR and strips the leading marker. The marker is
// what shows that the shares fit together. Callers take an empty result as failure, which includes
// a secret with nothing after the marker.
SecureBytes AssembleSecret(const NativeAppRecord& app) {
  std::array<SecureBytes, kShareCount> shares;
  // Every share is opened, selected or not, so the work does not depend on
  // the selection.
  for (std::size_t k = 0; k < kShareCount; ++k) {
    shares[k] = MakeKeystream(keys::kShareKey, app.share_salt[k], app.share_data[k].size());
    for (std::size_t i = 0; i < shares[k].size(); ++i) {
      shares[k][i] ^= app.share_data[k][i];
    }
  }

  // The first selected share sets the length. If it has 40 bytes, a later one of 48 has its last 8
  // ignored, and one of 36 ends the join.
  SecureBytes combined = shares[keys::kShareIndexes[0]];
  bool complete = true;
  for (std::size_t s = 1; s < kSelectedShareCount; ++s) {
    const SecureBytes& share = shares[keys::kShareIndexes[s]];
    if (share.size() < combined.size()) {
      // A shorter share cannot cover the secret; never read past its end.
      complete = false;
      break;
    }
    for (std::size_t i = 0; i < combined.size(); ++i) {
      combined[i] ^= share[i];
    }
  }
  // Reached after the early break too, so the opened shares are wiped on failure as well.
  for (SecureBytes& share : shares) {
    WipeBytes(share);
  }

  // The size test must come first, because the comparison reads kSecretMarkerSize bytes.
  if (!complete || combined.size() < kSecretMarkerSize ||
      !EqualsConstantTime(combined.data(), keys::kSecretMarker, kSecretMarkerSize)) {
    WipeBytes(combined);
    return combined;
  }
  // Drop the marker in place; the allocator zeroes the vacated tail on release.
  combined.erase(combined.begin(), combined.begin() + kSecretMarkerSize);
  return combined;
}

// Needs an id and every share, even those not selected; the name may be empty. On false the app
// may be partly filled, and the caller has to discard it.
bool ReadApp(const ParsedIni& ini, std::string_view id_section, std::string_view share_section, NativeAppRecord& app) {
  app.app_id = ReadMaskedValue(ini, id_section, kAppIdKey);
  app.app_name = ReadMaskedValue(ini, id_section, kAppNameKey);
  if (app.app_id.empty()) {
    return false;
  }
  for (std::size_t k = 0; k < kShareCount; ++k) {
    if (!SplitMaskedValue(FindIniValue(ini, share_section, keys::kShareNames[k]), app.share_data[k],
                          app.share_salt[k])) {
      return false;
    }
  }
  // A trial assembly, so that a resolve fails now instead of each later signature.
  SecureBytes secret = AssembleSecret(app);
  const bool opened = !secret.empty();
  WipeBytes(secret);
  return opened;
}

bool BuildRecord(const ParsedIni& ini, NativeConfigRecord& record) {
  if (!ReadApp(ini, kMainIdSection, kMainShareSection, record.main_app)) {
    return false;
  }
  // Numbering starts at 0 and stops at the first gap: with child_0, child_1 and child_3, only the
  // first two are read. A section that exists but cannot be read fails the whole record.
  for (std::size_t n = 0;; ++n) {
    std::string section(kChildSectionPrefix);
    section += std::to_string(n);
    if (ini.sections.find(section) == ini.sections.end()) {
      break;
    }
    // Added before it is read, so that WipeRecord also covers a child that fails halfway.
    record.child_apps.emplace_back();
    if (!ReadApp(ini, section, section, record.child_apps.back())) {
      return false;
    }
  }
  record.server_url.assign(FindIniValue(ini, kConfigSection, kServerUrlKey));
  record.app_version.assign(FindIniValue(ini, kConfigSection, kAppVersionKey));
  return true;
}

void WipeRecord(NativeConfigRecord& record) noexcept {
  WipeApp(record.main_app);
  for (NativeAppRecord& child : record.child_apps) {
    WipeApp(child);
  }
  record.child_apps.clear();
}

// The main app is tried first, then children in order, so the earliest wins if ids repeat. The
// pointer refers into the record and ends with it.
const NativeAppRecord* FindApp(const NativeConfigRecord& record, const char* app_id) noexcept {
  if (app_id == nullptr || app_id[0] == '\0' || !record.resolved) {
    return nullptr;
  }
  const std::size_t length = std::strlen(app_id);
  // Comparing lengths first keeps memcmp within both ids. An id with a NUL inside never matches,
  // since strlen stops at that byte.
  const auto matches = [&](const NativeAppRecord& app) {
    return app.app_id.size() == length && std::memcmp(app.app_id.data(), app_id, length) == 0;
  };
  if (matches(record.main_app)) {
    return &record.main_app;
  }
  for (const NativeAppRecord& child : record.child_apps) {
    if (matches(child)) {
      return &child;
    }
  }
  return nullptr;
}

// Needs room in out for 33 characters: two for each of the 16 digest bytes, and the NUL. Nothing
// is written there unless the secret could be assembled.
bool SignWithApp(const NativeAppRecord& app, const unsigned char* data, std::size_t size, char* out) {
  SecureBytes secret = AssembleSecret(app);
  if (secret.empty()) {
    return false;
  }
  // Hashing the body and then the secret digests the same bytes as one buffer
  // of both, without copying the body; the context wipes itself.
  unsigned char digest[Md5::kDigestSize];
  {
    Md5 md5;
    md5.Update(data, size);
    md5.Update(secret.data(), secret.size());
    WipeBytes(secret);
    md5.Final(digest);
  }
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  // High half first, so byte 0xA7 becomes "A7".
  for (std::size_t i = 0; i < Md5::kDigestSize; ++i) {
    out[2 * i] = kHexDigits[digest[i] >> 4];
    out[2 * i + 1] = kHexDigits[digest[i] & 0x0f];
  }
  out[2 * Md5::kDigestSize] = '\0';
  return true;
}

}  // namespace native_detail

NativeConfig::NativeConfig() : record_(std::make_unique<NativeConfigRecord>()) {}

NativeConfig::~NativeConfig() { native_detail::WipeRecord(*record_); }

// On false the record held before stays in use, unchanged.
bool NativeConfig::ResolveContents(const char* text, std::size_t length) {
  if (text == nullptr) {
    return false;
  }
  // Wipes whichever record it holds when it goes, on every way out.
  struct WipedRecord {
    std::unique_ptr<NativeConfigRecord> record;
    ~WipedRecord() {
      if (record) {
        native_detail::WipeRecord(*record);
      }
    }
  };
  try {
    WipedRecord fresh{std::make_unique<NativeConfigRecord>()};
    const native_detail::ParsedIni ini = native_detail::ParseIniText(std::string_view(text, length));
    if (!native_detail::BuildRecord(ini, *fresh.record)) {
      return false;
    }
    // Nothing below allocates, so the held record is replaced whole or not at
    // all; the old one leaves with the guard.
    record_.swap(fresh.record);
    // Set only on a complete record; FindApp finds nothing without it.
    record_->resolved = true;
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
}

// The pointer lasts until the next successful resolve or the end of this object; the same holds
// for the other text getters.
const char* NativeConfig::GetAppId() const { return record_->main_app.app_id.c_str(); }

std::size_t NativeConfig::GetChildAppCount() const { return record_->child_apps.size(); }

const char* NativeConfig::GetChildAppId(std::size_t index) const {
  if (index >= record_->child_apps.size()) {
    return "";
  }
  return record_->child_apps[index].app_id.c_str();
}

const char* NativeConfig::GetServerUrl() const { return record_->server_url.c_str(); }

const char* NativeConfig::GetAppVersion() const { return record_->app_version.c_str(); }

// Null data is accepted when size is 0. A null, empty or unknown id gives false.
bool NativeConfig::Sign(const char* app_id, const unsigned char* data, std::size_t size, char* out) const {
  const NativeAppRecord* app = native_detail::FindApp(*record_, app_id);
  if (app == nullptr || out == nullptr || (data == nullptr && size != 0)) {
    return false;
  }
  // Assembling the secret allocates, so running out of memory is reported as a failed signature.
  try {
    return native_detail::SignWithApp(*app, data, size, out);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace quarrow
