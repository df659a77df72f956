// The library's own SHA-256, HMAC-SHA-256 and MD5 against published vectors
// and against OpenSSL over every length around the block boundaries.

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstdint>
#include <string>
#include <vector>

#include "NativeCrypto.h"

namespace quarrow::native_detail {
namespace {

using Bytes = std::vector<unsigned char>;

Bytes FromText(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes Repeat(unsigned char value, std::size_t count) { return Bytes(count, value); }

// Digits come out in lowercase with the high half of each byte first, so 0xba gives "ba" and
// results compare directly with the expected strings.
std::string Hex(const unsigned char* bytes, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (std::size_t i = 0; i < size; ++i) {
    hex += kDigits[bytes[i] >> 4];
    hex += kDigits[bytes[i] & 0x0f];
  }
  return hex;
}

// Hashes data in chunks of the given size, to exercise the block buffering.
template <typename Context, typename... Args>
std::string Digest(const Bytes& data, std::size_t chunk, std::size_t digest_size, Args&&... args) {
  // The extra arguments go straight to the constructor: none for the plain hashes, key pointer and
  // key length for HMAC.
  Context context(std::forward<Args>(args)...);
  // The chunk must not be zero, or the position would never advance. Empty data skips the loop, so
  // Final then runs without any Update. With SIZE_MAX the first step takes the whole input and
  // moves the position past its end, which leaves a single Update.
  for (std::size_t at = 0; at < data.size(); at += chunk) {
    const std::size_t size = std::min(chunk, data.size() - at);
    context.Update(data.data() + at, size);
  }
  // Sized for the longest digest used here. MD5 fills only 16 of these bytes, and digest_size
  // keeps Hex from reading the rest, which is never set.
  unsigned char digest[32];
  context.Final(digest);
  return Hex(digest, digest_size);
}

std::string Sha256Hex(const Bytes& data, std::size_t chunk = SIZE_MAX) {
  return Digest<Sha256>(data, chunk, 32);
}

std::string Md5Hex(const Bytes& data, std::size_t chunk = SIZE_MAX) { return Digest<Md5>(data, chunk, 16); }

std::string HmacHex(const Bytes& key, const Bytes& data, std::size_t chunk = SIZE_MAX) {
  return Digest<HmacSha256>(data, chunk, 32, key.data(), key.size());
}

struct DigestVector {
  const char* name;
  Bytes data;
  const char* expected;
};

// The inputs are 0, 3, 56, 112 and 1000000 bytes long. At 56 bytes the padding no longer fits
// beside the message in one 64-byte block, so a second block has to be processed.
TEST(QuarrowNativeCrypto, Sha256MatchesPublishedVectors) {
  const DigestVector vectors[] = {
      {"empty", {}, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", FromText("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"448 bits", FromText("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"896 bits",
       FromText("abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrs"
                "tnopqrstu"),
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      {"million a", Repeat('a', 1000000), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const DigestVector& v : vectors) {
    SCOPED_TRACE(v.name);
    EXPECT_EQ(Sha256Hex(v.data), v.expected);
    // Seven does not divide the 64-byte block: nine updates fill 63 bytes, and the tenth puts one
    // byte in the first block and six in the next.
    EXPECT_EQ(Sha256Hex(v.data, 7), v.expected);
  }
}

TEST(QuarrowNativeCrypto, Md5MatchesRfc1321Suite) {
  const DigestVector vectors[] = {
      {"empty", {}, "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", FromText("a"), "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", FromText("abc"), "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", FromText("message digest"), "f96b697d7cb7938d525a2f31aaf161d0"},
      {"alphabet", FromText("abcdefghijklmnopqrstuvwxyz"), "c3fcd3d76192e4007dfb496cca67e13b"},
      {"alphanumeric", FromText("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"),
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"digits",
       FromText("12345678901234567890123456789012345678901234567890123456789012345678901234567890"),
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const DigestVector& v : vectors) {
    SCOPED_TRACE(v.name);
    EXPECT_EQ(Md5Hex(v.data), v.expected);
    // With chunks of five, twelve updates give 60 bytes and the thirteenth is split four to one
    // across the block border. Only inputs longer than a block get that far, here the 80 digits.
    EXPECT_EQ(Md5Hex(v.data, 5), v.expected);
  }
}

TEST(QuarrowNativeCrypto, HmacSha256MatchesRfc4231) {
  Bytes key4;
  for (unsigned char b = 1; b <= 25; ++b) {
    key4.push_back(b);
  }
  const struct {
    const char* name;
    Bytes key;
    Bytes data;
    const char* expected;  // case 5 is published truncated to 128 bits
  } vectors[] = {
      {"case 1", Repeat(0x0b, 20), FromText("Hi There"),
       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"case 2", FromText("Jefe"), FromText("what do ya want for nothing?"),
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {"case 3", Repeat(0xaa, 20), Repeat(0xdd, 50),
       "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
      {"case 4", key4, Repeat(0xcd, 50), "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
      {"case 5", Repeat(0x0c, 20), FromText("Test With Truncation"), "a3b6167473100ee06e0c796c2955552b"},
      {"case 6", Repeat(0xaa, 131), FromText("Test Using Larger Than Block-Size Key - Hash Key First"),
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {"case 7", Repeat(0xaa, 131),
       FromText("This is a test using a larger than block-size key and a larger than block-size data. The key needs "
                "to be hashed before being used by the HMAC algorithm."),
       "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
  };
  for (const auto& v : vectors) {
    SCOPED_TRACE(v.name);
    const std::string expected = v.expected;
    // Comparing only as many digits as were published lets case 5 check its 32 digits, or 16
    // bytes, while the other cases still compare all 64.
    EXPECT_EQ(HmacHex(v.key, v.data).substr(0, expected.size()), expected);
    EXPECT_EQ(HmacHex(v.key, v.data, 3).substr(0, expected.size()), expected);
  }
}

std::string OpenSslDigest(const EVP_MD* md, const Bytes& data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  // OpenSSL reports the digest length through size, so one helper serves both the 16-byte and the
  // 32-byte hash. A failed call marks the test as failed but does not stop it.
  EXPECT_EQ(EVP_Digest(data.data(), data.size(), digest, &size, md, nullptr), 1);
  return Hex(digest, size);
}

std::string OpenSslHmac(const Bytes& key, const Bytes& data) {
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  // data() of an empty vector may be null, so an empty key is passed as a real address with length
  // zero rather than as a null key pointer.
  static const unsigned char kNoKey = 0;
  HMAC(EVP_sha256(), key.empty() ? &kNoKey : key.data(), static_cast<int>(key.size()), data.data(), data.size(), mac,
       &size);
  return Hex(mac, size);
}

TEST(QuarrowNativeCrypto, MatchesOpenSslAroundBlockBoundaries) {
  Bytes data;
  // The fixed start value makes every run use the same 300 bytes, so a failing length can be
  // reproduced.
  std::uint32_t state = 0x2545f491;
  for (int i = 0; i < 300; ++i) {
    state = state * 1664525u + 1013904223u;
    // The top byte is taken because the low bits of such a generator repeat quickly: with an odd
    // multiplier and an odd increment, the lowest bit just alternates.
    data.push_back(static_cast<unsigned char>(state >> 24));
  }
  // Key lengths 0, 32, 64 and 65: empty, shorter than a block, exactly one block, and the first
  // length that HMAC must hash down before use.
  const Bytes keys[] = {{}, Bytes(data.begin(), data.begin() + 32), Bytes(data.begin(), data.begin() + 64),
                        Bytes(data.begin(), data.begin() + 65)};
  for (std::size_t length = 0; length <= data.size(); ++length) {
    SCOPED_TRACE("length " + std::to_string(length));
    const Bytes message(data.begin(), data.begin() + length);
    // Runs from 1 to 70, so it is never zero and sometimes exceeds a block. Length 64 is fed in
    // one chunk of 65 at most, length 70 one byte at a time.
    const std::size_t chunk = 1 + length % 70;
    EXPECT_EQ(Md5Hex(message), OpenSslDigest(EVP_md5(), message));
    EXPECT_EQ(Md5Hex(message, chunk), OpenSslDigest(EVP_md5(), message));
    EXPECT_EQ(Sha256Hex(message, chunk), OpenSslDigest(EVP_sha256(), message));
    // Keys rotate with the length, so each length is tried with one key only: 64 gets the empty
    // key, 65 the 32-byte one.
    const Bytes& key = keys[length % std::size(keys)];
    EXPECT_EQ(HmacHex(key, message, chunk), OpenSslHmac(key, message));
  }
}

TEST(QuarrowNativeCrypto, WipeStringZeroesInlineBytes) {
  // A short string lives inside the object, where no allocator sees it.
  SecureString text = "app-1";
  // Taken before the wipe, because the test must look at the storage the text occupied and not
  // just at the string's new state.
  const char* inline_bytes = text.data();
  WipeString(text);
  EXPECT_TRUE(text.empty());
  // An empty string alone proves little: clearing usually writes one terminator, which would leave
  // "pp-1" behind. The explicit length 5 is needed because the expected bytes are all NUL.
  EXPECT_EQ(std::string(inline_bytes, 5), std::string(5, '\0'));
}

}  // namespace
}  // namespace quarrow::native_detail
