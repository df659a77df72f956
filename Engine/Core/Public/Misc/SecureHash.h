#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

// MD5 (RFC 1321). Feed data with Update, take the 16-byte digest with Final;
// Final leaves the object ready for a new message.
class FMD5
{
public:
	FMD5();
	~FMD5();
	FMD5(const FMD5&) = delete;
	FMD5& operator=(const FMD5&) = delete;

	void Update(const uint8* Input, uint64 InputLen);
	void Final(uint8* Digest);

	// The digest of the text's UTF-8 bytes (up to its terminator), as 32
	// lower-case hexadecimal digits.
	static FString HashAnsiString(const TCHAR* String);
	// The digest of Size bytes, as 32 lower-case hexadecimal digits.
	static FString HashBytes(const uint8* Input, uint64 Size);
	// A digest that Final gave, as 32 lower-case hexadecimal digits.
	static FString DigestToString(const uint8* Digest);

private:
	void Reset();

	void* Context = nullptr;
};
