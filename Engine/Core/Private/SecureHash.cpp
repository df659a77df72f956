/*
 * Computes MD5 digests with OpenSSL's EVP interface and writes them as lower-case hex. Each FMD5
 * owns one digest context: the constructor allocates and starts it, Update() feeds it, and Final()
 * writes 16 bytes and starts it again, so one object can hash several messages in turn.
 * HashBytes() runs that cycle on a local object.
 */
#include "Misc/SecureHash.h"
#include "Containers/StringConv.h"

#include <openssl/evp.h>

#include <climits>

namespace
{
	FString ToLowerHex(const uint8* Bytes, int32 Count)
	{
		static const char16_t Digits[] = u"0123456789abcdef";
		std::u16string Out;
		Out.reserve(static_cast<size_t>(Count) * 2);
		for (int32 I = 0; I < Count; ++I)
		{
			// High half first: 0x3F gives '3', then 'f'.
			Out.push_back(Digits[Bytes[I] >> 4]);
			Out.push_back(Digits[Bytes[I] & 0x0F]);
		}
		return FString(std::move(Out));
	}
}

namespace
{
	// The provider's MD5, fetched once: an implicit fetch by name at every start of a digest
	// costs more than digesting a small message.
	const EVP_MD* Md5Algorithm()
	{
		static const EVP_MD* const Fetched = []() -> const EVP_MD* {
			const EVP_MD* Md = EVP_MD_fetch(nullptr, "MD5", nullptr);
			// EVP_md5() stands in when the fetch fails. A fetched object is kept for the life of
			// the process, so it is not freed.
			return Md ? Md : EVP_md5();
		}();
		return Fetched;
	}
}

FMD5::FMD5()
{
	Context = EVP_MD_CTX_new();
	check(Context != nullptr);
	Reset();
}

FMD5::~FMD5()
{
	EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(Context));
}

void FMD5::Reset()
{
	const int Ok = EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(Context), Md5Algorithm(), nullptr);
	check(Ok == 1);
	(void)Ok;
}

void FMD5::Update(const uint8* Input, uint64 InputLen)
{
	// Empty input changes nothing, so hashing no bytes gives the digest of the empty message.
	if (!Input || InputLen == 0) return;
	const int Ok = EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(Context), Input, static_cast<size_t>(InputLen));
	check(Ok == 1);
	(void)Ok;
}

void FMD5::Final(uint8* Digest)
{
	unsigned int Length = 0;
	const int Ok = EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(Context), Digest, &Length);
	check(Ok == 1 && Length == 16);
	(void)Ok;
	Reset();
}

FString FMD5::HashAnsiString(const TCHAR* String)
{
	// Hashes the UTF-8 bytes, not the UTF-16 units; null counts as empty text.
	const FTCHARToUTF8 Utf8(String ? String : TEXT(""));
	return HashBytes(reinterpret_cast<const uint8*>(Utf8.Get()), static_cast<uint64>(Utf8.Length()));
}

FString FMD5::HashBytes(const uint8* Input, uint64 Size)
{
	FMD5 Md5;
	Md5.Update(Input, Size);
	uint8 Digest[16];
	Md5.Final(Digest);
	return ToLowerHex(Digest, 16);
}

FString FMD5::DigestToString(const uint8* Digest)
{
	return ToLowerHex(Digest, 16);
}
