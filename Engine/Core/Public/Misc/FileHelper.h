#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"

class IFileManager;

enum EFileWrite : uint32
{
	FILEWRITE_None = 0x00,
	// Append to the file instead of replacing it (not atomic).
	FILEWRITE_Append = 0x02,
};

// Loading and saving whole files. Saves that replace a file are atomic: the
// data goes to a temporary file beside the target, which is flushed and then
// renamed over it, so a crash leaves the old file or the new one, never a part.
// Missing directories are created.
struct FFileHelper
{
	enum class EHashOptions { None = 0, EnableVerify = 1, ErrorMissingHash = 2 };

	enum class EEncodingOptions
	{
		// UTF-8 without a byte order mark.
		AutoDetect,
		// One byte per character; characters above U+007F become '?'.
		ForceAnsi,
		// UTF-16 little-endian with a byte order mark.
		ForceUnicode,
		// UTF-8 with a byte order mark.
		ForceUTF8,
		ForceUTF8WithoutBOM,
	};

	// Reads text: UTF-16 (either byte order) when the file starts with its byte
	// order mark, otherwise UTF-8 with or without a byte order mark; invalid
	// sequences become U+FFFD. False, with Result unchanged, when the file is
	// missing or unreadable.
	static bool LoadFileToString(FString& Result, const TCHAR* Filename, EHashOptions VerifyFlags = EHashOptions::None, uint32 ReadFlags = 0);
	static bool LoadFileToArray(TArray<uint8>& Result, const TCHAR* Filename, uint32 Flags = 0);
	// The file's lines without their line ends (LF or CR LF); a last line
	// without a line end counts, an empty text after the last line end does not.
	static bool LoadFileToStringArray(TArray<FString>& Result, const TCHAR* Filename);

	static bool SaveStringToFile(const FString& String, const TCHAR* Filename, EEncodingOptions EncodingOptions = EEncodingOptions::AutoDetect,
		IFileManager* FileManager = nullptr, uint32 WriteFlags = FILEWRITE_None);
	static bool SaveArrayToFile(const TArray<uint8>& Array, const TCHAR* Filename, IFileManager* FileManager = nullptr, uint32 WriteFlags = FILEWRITE_None);
	static bool SaveStringArrayToFile(const TArray<FString>& Lines, const TCHAR* Filename, EEncodingOptions EncodingOptions = EEncodingOptions::AutoDetect,
		IFileManager* FileManager = nullptr, uint32 WriteFlags = FILEWRITE_None);

	// Decodes the bytes of a text file by the rules of LoadFileToString.
	static FString BufferToString(const uint8* Buffer, int64 Size);

	// Files larger than this are not loaded (the arrays are int32-indexed).
	static constexpr int64 MaxLoadSize = 0x7FFFFFFF;
};
