#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "UObject/NameTypes.h"

enum ECompressionFlags : uint32
{
	COMPRESS_NoFlags = 0,
	// Favour smaller output (zlib level 9) or speed (zlib level 1); the
	// default is zlib's default level.
	COMPRESS_BiasSize = 0x10,
	COMPRESS_BiasSpeed = 0x20,
};

// One-call compression over zlib. Formats: NAME_Gzip (a gzip stream, RFC 1952)
// and NAME_Zlib (a zlib stream, RFC 1950). Any other format fails.
struct FCompression
{
	// The largest compressed size that CompressMemory can produce for an input
	// of UncompressedSize bytes; 0 for an unknown format or a negative size.
	static int32 CompressMemoryBound(FName FormatName, int32 UncompressedSize, ECompressionFlags Flags = COMPRESS_NoFlags, int32 CompressionData = 0);

	// Compresses into CompressedBuffer, whose capacity CompressedSize gives;
	// on success CompressedSize is the length of the stream written. Fails when
	// the stream does not fit.
	static bool CompressMemory(FName FormatName, void* CompressedBuffer, int32& CompressedSize, const void* UncompressedBuffer,
		int32 UncompressedSize, ECompressionFlags Flags = COMPRESS_NoFlags, int32 CompressionData = 0);

	// Decompresses a whole stream whose decompressed size is known exactly. Fails
	// on a damaged or truncated stream, on bytes behind it, and when it does not
	// decompress to exactly UncompressedSize bytes. For gzip, a series of members
	// (RFC 1952 section 2.2) is one stream.
	static bool UncompressMemory(FName FormatName, void* UncompressedBuffer, int32 UncompressedSize, const void* CompressedBuffer,
		int32 CompressedSize, ECompressionFlags Flags = COMPRESS_NoFlags, int32 CompressionData = 0);

	// Decompresses a whole stream of unknown decompressed size into OutData, under
	// the same rules. Fails, leaving OutData empty, when the result would exceed
	// MaxUncompressedSize bytes.
	static bool UncompressMemoryToArray(FName FormatName, TArray<uint8>& OutData, const void* CompressedBuffer, int64 CompressedSize,
		int64 MaxUncompressedSize = 256 * 1024 * 1024);

	static bool IsFormatValid(FName FormatName);
};
