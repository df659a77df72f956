// Hashes and secret-handling helpers of the native configuration library:
// SHA-256 (FIPS 180-4), HMAC-SHA-256 (RFC 2104) and MD5 (RFC 1321), written
// here so that the library needs nothing but the standard library.
//
// Every context wipes its state when it is destroyed, and the containers below
// zero their storage before returning it to the heap, so a secret that passes
// through them is not left behind in freed memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quarrow::native_detail {

// Overwrites n bytes with zeros through a volatile pointer, so the stores are
// kept even when the buffer is released right afterwards.
void SecureZero(void* data, std::size_t size) noexcept;

// An allocator that zeroes every block before releasing it. Reallocation by a
// growing container releases (and therefore zeroes) the old block too.
template <typename T>
struct ZeroingAllocator {
  using value_type = T;

  ZeroingAllocator() noexcept = default;
  template <typename U>
  ZeroingAllocator(const ZeroingAllocator<U>&) noexcept {}

  T* allocate(std::size_t count) { return std::allocator<T>().allocate(count); }
  void deallocate(T* block, std::size_t count) noexcept {
    SecureZero(block, count * sizeof(T));
    std::allocator<T>().deallocate(block, count);
  }

  template <typename U>
  bool operator==(const ZeroingAllocator<U>&) const noexcept { return true; }
};

using SecureBytes = std::vector<unsigned char, ZeroingAllocator<unsigned char>>;
using SecureString = std::basic_string<char, std::char_traits<char>, ZeroingAllocator<char>>;

// Zeroes the bytes in use (the heap block is zeroed again when released; a
// short string's inline buffer is only reached this way) and empties it.
void WipeBytes(SecureBytes& bytes) noexcept;
void WipeString(SecureString& text) noexcept;

class Sha256 {
 public:
  static constexpr std::size_t kDigestSize = 32;
  static constexpr std::size_t kBlockSize = 64;

  Sha256() noexcept;
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void Update(const unsigned char* data, std::size_t size) noexcept;
  // Writes the digest; the context is wiped and must not be updated again.
  void Final(unsigned char digest[kDigestSize]) noexcept;

 private:
  void Compress(const unsigned char block[kBlockSize]) noexcept;

  std::uint32_t state_[8];
  std::uint64_t total_bytes_;
  unsigned char buffer_[kBlockSize];
  std::size_t buffered_;
};

class HmacSha256 {
 public:
  static constexpr std::size_t kMacSize = Sha256::kDigestSize;

  HmacSha256(const unsigned char* key, std::size_t key_size) noexcept;
  ~HmacSha256();
  HmacSha256(const HmacSha256&) = delete;
  HmacSha256& operator=(const HmacSha256&) = delete;

  void Update(const unsigned char* data, std::size_t size) noexcept;
  void Final(unsigned char mac[kMacSize]) noexcept;

 private:
  Sha256 inner_;
  unsigned char outer_pad_[Sha256::kBlockSize];
};

class Md5 {
 public:
  static constexpr std::size_t kDigestSize = 16;
  static constexpr std::size_t kBlockSize = 64;

  Md5() noexcept;
  ~Md5();
  Md5(const Md5&) = delete;
  Md5& operator=(const Md5&) = delete;

  void Update(const unsigned char* data, std::size_t size) noexcept;
  void Final(unsigned char digest[kDigestSize]) noexcept;

 private:
  void Compress(const unsigned char block[kBlockSize]) noexcept;

  std::uint32_t state_[4];
  std::uint64_t total_bytes_;
  unsigned char buffer_[kBlockSize];
  std::size_t buffered_;
};

}  // namespace quarrow::native_detail
