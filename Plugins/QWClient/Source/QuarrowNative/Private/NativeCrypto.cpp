/*
 * Computes SHA-256, HMAC-SHA-256 and MD5 over input that may arrive in pieces of whatever size. In
 * both hash classes Update counts the bytes and sends them through FeedBlocks, which hands whole
 * 64-byte blocks to that class's Compress; Final sends its padding and the message length down the
 * same path, then writes the state out as the digest. The HMAC feeds one SHA-256 context from
 * construction onwards and makes a second one in Final. Final also zeroes the state, so a context
 * gives one digest and is then spent.
 */
#include "NativeCrypto.h"

#include <cstring>

namespace quarrow::native_detail {

void SecureZero(void* data, std::size_t size) noexcept {
  volatile unsigned char* bytes = static_cast<volatile unsigned char*>(data);
  // With size 0 nothing is dereferenced, so the null data() of an empty vector may be passed.
  for (std::size_t i = 0; i < size; ++i) {
    bytes[i] = 0;
  }
}

void WipeBytes(SecureBytes& bytes) noexcept {
  // Must come before clear(), which sets size() to 0 and would leave nothing to overwrite.
  SecureZero(bytes.data(), bytes.size());
  bytes.clear();
}

void WipeString(SecureString& text) noexcept {
  SecureZero(text.data(), text.size());
  text.clear();
}

namespace {

// bits must be 1 to 31: with 0 the other shift would be by 32, which is undefined for a 32-bit
// value. The callers pass constants from 2 to 25.
inline std::uint32_t RotateRight(std::uint32_t value, unsigned bits) noexcept {
  return (value >> bits) | (value << (32 - bits));
}

// Same range rule as RotateRight; the amounts come from kMd5Shifts and lie between 4 and 23.
inline std::uint32_t RotateLeft(std::uint32_t value, unsigned bits) noexcept {
  return (value << bits) | (value >> (32 - bits));
}

// Built from single bytes, so neither the alignment of p nor the host's byte order matters: 01 02
// 03 04 gives 0x01020304.
inline std::uint32_t LoadBigEndian32(const unsigned char* p) noexcept {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

inline void StoreBigEndian32(unsigned char* p, std::uint32_t value) noexcept {
  p[0] = static_cast<unsigned char>(value >> 24);
  p[1] = static_cast<unsigned char>(value >> 16);
  p[2] = static_cast<unsigned char>(value >> 8);
  p[3] = static_cast<unsigned char>(value);
}

// The same bytes 01 02 03 04 give 0x04030201 here, the word order of MD5.
inline std::uint32_t LoadLittleEndian32(const unsigned char* p) noexcept {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
         (std::uint32_t{p[3]} << 24);
}

inline void StoreLittleEndian32(unsigned char* p, std::uint32_t value) noexcept {
  p[0] = static_cast<unsigned char>(value);
  p[1] = static_cast<unsigned char>(value >> 8);
  p[2] = static_cast<unsigned char>(value >> 16);
  p[3] = static_cast<unsigned char>(value >> 24);
}

// Buffers input into 64-byte blocks for a compression function.
template <typename Compress>
void FeedBlocks(unsigned char* buffer, std::size_t& buffered, const unsigned char* data,
                std::size_t size, Compress&& compress) noexcept {
  // Leaves early so that memcpy is not handed a null data pointer when the input is empty.
  if (size == 0) {
    return;
  }
  // A partly filled buffer is completed first, since its bytes come before the new ones. With 60
  // bytes buffered and 70 arriving, 4 complete the block, 64 are compressed straight from data and
  // 2 are kept.
  if (buffered > 0) {
    const std::size_t take = size < 64 - buffered ? size : 64 - buffered;
    std::memcpy(buffer + buffered, data, take);
    buffered += take;
    data += take;
    size -= take;
    if (buffered < 64) {
      return;
    }
    compress(buffer);
    buffered = 0;
  }
  while (size >= 64) {
    compress(data);
    data += 64;
    size -= 64;
  }
  // The buffer is empty by now and at most 63 bytes are left. A full block is not kept waiting,
  // and the padding sizes in both Final methods depend on that.
  if (size > 0) {
    std::memcpy(buffer, data, size);
    buffered = size;
  }
}

constexpr std::uint32_t kSha256RoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// T[i] = floor(2^32 * |sin(i + 1)|).
constexpr std::uint32_t kMd5SineTable[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// One row per round of 16 steps, with its four amounts repeating: step 21 is in row 1 and takes
// column 21 % 4 = 1, a rotation by 9.
constexpr unsigned kMd5Shifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

}  // namespace

// ---------------------------------------------------------------- SHA-256

Sha256::Sha256() noexcept
    : state_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19},
      total_bytes_(0),
      buffer_{},
      buffered_(0) {}

Sha256::~Sha256() {
  SecureZero(state_, sizeof(state_));
  SecureZero(buffer_, sizeof(buffer_));
}

void Sha256::Compress(const unsigned char block[kBlockSize]) noexcept {
  std::uint32_t w[64];
  for (int i = 0; i < 16; ++i) {
    w[i] = LoadBigEndian32(block + 4 * i);
  }
  // Each new word is made from those 2, 7, 15 and 16 places back, so the loop has to run upwards.
  for (int i = 16; i < 64; ++i) {
    const std::uint32_t s0 = RotateRight(w[i - 15], 7) ^ RotateRight(w[i - 15], 18) ^ (w[i - 15] >> 3);
    const std::uint32_t s1 = RotateRight(w[i - 2], 17) ^ RotateRight(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
  std::uint32_t e = state_[4], f = state_[5], g = state_[6], h = state_[7];
  for (int i = 0; i < 64; ++i) {
    const std::uint32_t sum1 = RotateRight(e, 6) ^ RotateRight(e, 11) ^ RotateRight(e, 25);
    const std::uint32_t choose = (e & f) ^ (~e & g);
    const std::uint32_t t1 = h + sum1 + choose + kSha256RoundConstants[i] + w[i];
    const std::uint32_t sum0 = RotateRight(a, 2) ^ RotateRight(a, 13) ^ RotateRight(a, 22);
    const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
    const std::uint32_t t2 = sum0 + majority;
    // Moves the values along from h to a so that each one is read before it is overwritten; e
    // takes the old d, and a comes last.
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  // Added to the state instead of replacing it, which chains this block to those before it.
  state_[0] += a;
  state_[1] += b;
  state_[2] += c;
  state_[3] += d;
  state_[4] += e;
  state_[5] += f;
  state_[6] += g;
  state_[7] += h;
  // The first 16 words are a copy of the block, which can hold key or secret bytes.
  SecureZero(w, sizeof(w));
}

void Sha256::Update(const unsigned char* data, std::size_t size) noexcept {
  total_bytes_ += size;
  FeedBlocks(buffer_, buffered_, data, size, [this](const unsigned char* block) { Compress(block); });
}

void Sha256::Final(unsigned char digest[kDigestSize]) noexcept {
  // Taken before padding, because Update adds the padding bytes to total_bytes_ as well.
  const std::uint64_t total_bits = total_bytes_ * 8;
  unsigned char padding[kBlockSize + 8] = {0x80};
  // Fills up to 56 bytes of a block, leaving 8 for the length. With 3 bytes buffered this is 53;
  // with 60 it is 60 and runs into a second block. The result lies between 1 (55 buffered) and 64
  // (56 buffered), so the 0x80 byte is included and the array is long enough.
  const std::size_t pad_size = (buffered_ < 56 ? 56 : 120) - buffered_;
  unsigned char length[8];
  for (int i = 0; i < 8; ++i) {
    length[i] = static_cast<unsigned char>(total_bits >> (56 - 8 * i));
  }
  Update(padding, pad_size);
  Update(length, sizeof(length));
  for (int i = 0; i < 8; ++i) {
    StoreBigEndian32(digest + 4 * i, state_[i]);
  }
  SecureZero(state_, sizeof(state_));
  SecureZero(buffer_, sizeof(buffer_));
}

// ----------------------------------------------------------- HMAC-SHA-256

HmacSha256::HmacSha256(const unsigned char* key, std::size_t key_size) noexcept : outer_pad_{} {
  unsigned char block_key[Sha256::kBlockSize] = {};
  // A key over 64 bytes is replaced by its 32-byte digest; a shorter one keeps the zeros behind
  // it, and one of exactly 64 is used as it is.
  if (key_size > Sha256::kBlockSize) {
    Sha256 key_hash;
    key_hash.Update(key, key_size);
    key_hash.Final(block_key);
  } else if (key_size > 0) {
    std::memcpy(block_key, key, key_size);
  }
  unsigned char inner_pad[Sha256::kBlockSize];
  for (std::size_t i = 0; i < Sha256::kBlockSize; ++i) {
    inner_pad[i] = static_cast<unsigned char>(block_key[i] ^ 0x36);
    outer_pad_[i] = static_cast<unsigned char>(block_key[i] ^ 0x5c);
  }
  // The inner hash starts with the padded key, so Update only has to append message bytes. The
  // outer pad is kept until Final.
  inner_.Update(inner_pad, sizeof(inner_pad));
  SecureZero(inner_pad, sizeof(inner_pad));
  SecureZero(block_key, sizeof(block_key));
}

HmacSha256::~HmacSha256() { SecureZero(outer_pad_, sizeof(outer_pad_)); }

void HmacSha256::Update(const unsigned char* data, std::size_t size) noexcept { inner_.Update(data, size); }

// Hashes the outer pad followed by the inner digest. The pad and the inner context are wiped
// afterwards, so another MAC needs a new object.
void HmacSha256::Final(unsigned char mac[kMacSize]) noexcept {
  unsigned char inner_digest[Sha256::kDigestSize];
  inner_.Final(inner_digest);
  Sha256 outer;
  outer.Update(outer_pad_, sizeof(outer_pad_));
  outer.Update(inner_digest, sizeof(inner_digest));
  outer.Final(mac);
  SecureZero(inner_digest, sizeof(inner_digest));
  SecureZero(outer_pad_, sizeof(outer_pad_));
}

// -------------------------------------------------------------------- MD5

Md5::Md5() noexcept
    : state_{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476}, total_bytes_(0), buffer_{}, buffered_(0) {}

Md5::~Md5() {
  SecureZero(state_, sizeof(state_));
  SecureZero(buffer_, sizeof(buffer_));
}

void Md5::Compress(const unsigned char block[kBlockSize]) noexcept {
  std::uint32_t x[16];
  for (int i = 0; i < 16; ++i) {
    x[i] = LoadLittleEndian32(block + 4 * i);
  }
  std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
  for (unsigned i = 0; i < 64; ++i) {
    // Each round reads all 16 words once in its own order: steps 16, 17 and 18 take words 1, 6 and
    // 11, steps 32 and 33 take 5 and 8, steps 48 and 49 take 0 and 7.
    const unsigned round = i / 16;
    std::uint32_t mixed;
    unsigned word;
    switch (round) {
      case 0:
        mixed = (b & c) | (~b & d);
        word = i;
        break;
      case 1:
        mixed = (b & d) | (c & ~d);
        word = (5 * i + 1) % 16;
        break;
      case 2:
        mixed = b ^ c ^ d;
        word = (3 * i + 5) % 16;
        break;
      default:
        mixed = c ^ (b | ~d);
        word = (7 * i) % 16;
        break;
    }
    // Worked out before the values move along, since it reads all four of them. The unsigned sums
    // wrap modulo 2^32, as the algorithm expects.
    const std::uint32_t next = b + RotateLeft(a + mixed + x[word] + kMd5SineTable[i], kMd5Shifts[round][i % 4]);
    a = d;
    d = c;
    c = b;
    b = next;
  }
  state_[0] += a;
  state_[1] += b;
  state_[2] += c;
  state_[3] += d;
  SecureZero(x, sizeof(x));
}

void Md5::Update(const unsigned char* data, std::size_t size) noexcept {
  total_bytes_ += size;
  FeedBlocks(buffer_, buffered_, data, size, [this](const unsigned char* block) { Compress(block); });
}

void Md5::Final(unsigned char digest[kDigestSize]) noexcept {
  const std::uint64_t total_bits = total_bytes_ * 8;
  unsigned char padding[kBlockSize + 8] = {0x80};
  const std::size_t pad_size = (buffered_ < 56 ? 56 : 120) - buffered_;
  unsigned char length[8];
  for (int i = 0; i < 8; ++i) {
    // Low byte first, unlike SHA-256: for a 3-byte message (24 bits) the first length byte is 0x18
    // and the other seven are 0.
    length[i] = static_cast<unsigned char>(total_bits >> (8 * i));
  }
  Update(padding, pad_size);
  Update(length, sizeof(length));
  for (int i = 0; i < 4; ++i) {
    StoreLittleEndian32(digest + 4 * i, state_[i]);
  }
  SecureZero(state_, sizeof(state_));
  SecureZero(buffer_, sizeof(buffer_));
}

}  // namespace quarrow::native_detail
