// Checks that no secret (nor app id) is left in heap blocks the library frees.
//
// This executable replaces the global operator new and delete: while the
// detector is armed, every block is searched for the watched byte strings just
// before it is released.

#include <gtest/gtest.h>
#include <malloc.h>
#include <string.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "NativeCrypto.h"
#include "NativeWriterHarness.h"
#include "QuarrowNativeConfig.h"

namespace {

constexpr std::size_t kMaxWatched = 8;
// Holds pointers, not copies, so the watched strings must outlive the detector. Plain static
// storage also means the check inside delete needs no allocation of its own.
const std::string* g_watched[kMaxWatched] = {};
std::atomic<std::size_t> g_watched_count{0};
std::atomic<bool> g_armed{false};
std::atomic<int> g_hits{0};

// Must run before the block goes back to malloc, while its contents may still be read. It searches
// the usable size, which can exceed the requested one, so leftovers in the slack count too.
void InspectBeforeRelease(void* block) noexcept {
  if (block == nullptr || !g_armed.load()) {
    return;
  }
  const std::size_t size = malloc_usable_size(block);
  for (std::size_t i = 0; i < g_watched_count.load(); ++i) {
    // A block adds one hit for each watched string it contains, however often that string occurs
    // in it. Watched strings must not be empty, as an empty pattern matches everywhere.
    if (memmem(block, size, g_watched[i]->data(), g_watched[i]->size()) != nullptr) {
      g_hits.fetch_add(1);
    }
  }
}

// malloc(0) may return null, which operator new would take for exhausted memory, so a request for
// zero bytes becomes one byte.
void* Allocate(std::size_t size) noexcept { return std::malloc(size == 0 ? 1 : size); }

void Release(void* block) noexcept {
  InspectBeforeRelease(block);
  std::free(block);
}

}  // namespace

// The replaced forms of new all end in malloc and those of delete in Release, so any pairing of
// them is inspected and freed the same way.
void* operator new(std::size_t size) {
  if (void* block = Allocate(size)) {
    return block;
  }
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, std::size_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t) noexcept { Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Release(block); }

namespace quarrow {
namespace {

// Long enough to live on the heap, never in a string's inline buffer.
const std::string kMainId = "wipe-main-app-id-0123456789";
const std::string kChildId = "wipe-child-app-id-0123456789";
const std::string kMainSecret = "main-secret-that-must-not-linger-0123456789abcdef";
// The length is required because of the NUL at index 6. Without it the constructor would keep only
// "child-", which also occurs in kChildId.
const std::string kChildSecret("child-\x00\xff-secret-that-must-not-linger-too", 40);

// Arms the global check for the length of a scope. The state is shared, so only one detector may
// exist at a time, with at most kMaxWatched strings.
class Detector {
 public:
  explicit Detector(std::initializer_list<const std::string*> watched) {
    std::size_t count = 0;
    for (const std::string* text : watched) {
      g_watched[count++] = text;
    }
    g_watched_count = count;
    g_hits = 0;
    // Armed last, so that no release is checked against a half-filled list or counted before the
    // reset.
    g_armed = true;
  }
  ~Detector() { g_armed = false; }
  int Hits() const { return g_hits.load(); }
};

TEST(QuarrowNativeWipe, DetectorFindsAPlainCopyButNotAZeroingOne) {
  Detector detector({&kMainSecret});
  { std::string plain(kMainSecret); }
  // This shows that a count of zero in the next test means something: an ordinary string frees its
  // heap block with the text still in it.
  EXPECT_EQ(detector.Hits(), 1);
  {
    native_detail::SecureBytes zeroing(kMainSecret.begin(), kMainSecret.end());
    // Growing past the capacity moves the bytes to a new block, so both reallocation and the
    // destructor at the closing brace are covered.
    zeroing.resize(4 * kMainSecret.size());  // the first block is released here
  }
  EXPECT_EQ(detector.Hits(), 1);
}

TEST(QuarrowNativeWipe, ResolveSignReplaceAndDestroyLeaveNoSecretInFreedMemory) {
  // Written before the detector is armed, because the harness handles ids and secrets in ordinary
  // strings whose release would count as hits.
  const auto files = test::WriteNativeFiles({
      {"base", {kMainId, "Wipe", kMainSecret, ""}, {{kChildId, "Wipe child", kChildSecret, ""}}},
      {"wrong_marker", {kMainId, "Wipe", kMainSecret, "wrong_marker"}, {}},
      {"bad_child", {kMainId, "Wipe", kMainSecret, ""}, {{kChildId, "", kChildSecret, "short_share:2"}}},
      {"other", {"99001", "Other", "other-secret", ""}, {}},
  });
  ASSERT_EQ(files.size(), 4u);
  const std::string& base = files.at("base");
  const std::string& wrong_marker = files.at("wrong_marker");
  const std::string& bad_child = files.at("bad_child");
  const std::string& other = files.at("other");
  const std::string body(300, 'p');
  char out[NativeConfig::kSignatureSize];

  Detector detector({&kMainSecret, &kChildSecret, &kMainId, &kChildId});
  {
    // Lives in an inner scope so that its destructor, too, frees its memory while the detector is
    // armed and before the hits are read.
    NativeConfig config;
    ASSERT_TRUE(config.ResolveContents(base.data(), base.size()));
    for (int round = 0; round < 3; ++round) {
      ASSERT_TRUE(config.Sign(kMainId.c_str(), reinterpret_cast<const unsigned char*>(body.data()), body.size(), out));
      ASSERT_TRUE(config.Sign(kChildId.c_str(), nullptr, 0, out));
    }
    // Rejected input leaves ResolveContents by another path, and whatever was built up to that
    // point is released under the same check.
    EXPECT_FALSE(config.ResolveContents(wrong_marker.data(), wrong_marker.size()));
    EXPECT_FALSE(config.ResolveContents(bad_child.data(), bad_child.size()));
    ASSERT_TRUE(config.ResolveContents(other.data(), other.size()));  // releases the first record
    // Resolved again so that a record with the watched secrets is loaded when the object is
    // destroyed.
    ASSERT_TRUE(config.ResolveContents(base.data(), base.size()));
    ASSERT_TRUE(config.Sign(kChildId.c_str(), nullptr, 0, out));
  }
  EXPECT_EQ(detector.Hits(), 0);
}

}  // namespace
}  // namespace quarrow
