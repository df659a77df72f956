// quarrow::NativeConfig reads a native configuration file ("QuarrowNative.ini")
// and signs request bodies for the apps it names.
//
// The file names one main app (sections "credentials" and "client_tuning") and
// child apps ("child_0", "child_1", ...), each with a masked app id and name
// and a signing secret stored as 32 masked shares; section "config" holds the
// plain server URL and app version. The masking keys and the share tables are
// compiled in from the native key file chosen at build time
// (QW_NATIVE_KEY_FILE).
//
// Strings are UTF-8 byte strings. Nothing is logged; every failure, running out
// of memory included, is a false result. An app secret exists in the clear only
// inside ResolveContents (to check it) and Sign (to use it), in buffers that
// are zeroed before they are released.
//
// Threads: ResolveContents must not overlap any other call on the object. Once
// resolved, the getters and Sign may run concurrently.
#pragma once

#include <cstddef>
#include <memory>

namespace quarrow {

struct NativeConfigRecord;

class NativeConfig {
 public:
  // Size of Sign's output: 32 upper-case hex digits and a NUL.
  static constexpr std::size_t kSignatureSize = 33;

  // Throws std::bad_alloc when the empty record cannot be allocated.
  NativeConfig();
  // Zeroes the held app ids, names and shares before releasing them.
  ~NativeConfig();

  NativeConfig(const NativeConfig&) = delete;
  NativeConfig& operator=(const NativeConfig&) = delete;
  NativeConfig(NativeConfig&&) = delete;
  NativeConfig& operator=(NativeConfig&&) = delete;

  // Parses length bytes of text (NUL bytes included). On success replaces the
  // held record and returns true; on failure (null text, a missing or
  // malformed app, shares that do not open) returns false and keeps the
  // record that was held before.
  bool ResolveContents(const char* text, std::size_t length);

  // The main app id; "" before the first successful resolve.
  const char* GetAppId() const;
  std::size_t GetChildAppCount() const;
  // The id of child app index, or "" when index >= GetChildAppCount().
  const char* GetChildAppId(std::size_t index) const;
  const char* GetServerUrl() const;
  const char* GetAppVersion() const;
  // The returned pointers stay valid until the next successful
  // ResolveContents or the destruction of the object.

  // Writes MD5(data || secret of app_id) as 32 upper-case hex digits and a
  // NUL into out (kSignatureSize bytes). app_id must equal the main or a child
  // app id byte for byte. False, with out untouched, for a null or unknown id,
  // an unresolved object, a null out, or a null data with a non-zero size.
  bool Sign(const char* app_id, const unsigned char* data, std::size_t size, char* out) const;

 private:
  std::unique_ptr<NativeConfigRecord> record_;
};

}  // namespace quarrow
