// Feeds arbitrary text to NativeConfig::ResolveContents and checks that the
// object stays consistent: a failed resolve leaves it empty (or as it was),
// and signatures are 32 upper-case hex digits and a NUL.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "QuarrowNativeConfig.h"

namespace {

void Check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

bool IsSignature(const char* out) {
  for (std::size_t i = 0; i < 32; ++i) {
    const char c = out[i];
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) {
      return false;
    }
  }
  return out[32] == '\0';
}

void CheckSigns(const quarrow::NativeConfig& config, const char* app_id, const uint8_t* data, size_t size) {
  // An id that holds a NUL byte cannot be named through a C string, so a
  // failure is possible; a success must write a whole signature.
  char out[quarrow::NativeConfig::kSignatureSize];
  if (config.Sign(app_id, data, size, out)) {
    Check(IsSignature(out));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quarrow::NativeConfig config;
  const char* text = reinterpret_cast<const char*>(data);
  const bool resolved = config.ResolveContents(text, size);
  if (!resolved) {
    Check(std::strcmp(config.GetAppId(), "") == 0);
    Check(config.GetChildAppCount() == 0);
    Check(std::strcmp(config.GetServerUrl(), "") == 0);
    char out[quarrow::NativeConfig::kSignatureSize];
    Check(!config.Sign("", data, size, out));
    return 0;
  }
  CheckSigns(config, config.GetAppId(), data, size);
  for (std::size_t i = 0; i < config.GetChildAppCount(); ++i) {
    CheckSigns(config, config.GetChildAppId(i), data, size);
  }
  Check(std::strcmp(config.GetChildAppId(config.GetChildAppCount()), "") == 0);
  // Resolving a prefix either replaces the record or keeps it whole.
  const std::size_t children = config.GetChildAppCount();
  if (!config.ResolveContents(text, size / 2)) {
    Check(config.GetChildAppCount() == children);
    CheckSigns(config, config.GetAppId(), data, size);
  }
  return 0;
}
