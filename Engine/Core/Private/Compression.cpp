#include "Misc/Compression.h"
#include "Logging/LogMacros.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>

DEFINE_LOG_CATEGORY_STATIC(LogCompression, Log, All);

namespace
{
	// zlib's window bits: 15 for a zlib wrapper, 15 + 16 for a gzip wrapper.
	bool WindowBitsFor(FName FormatName, int& OutBits)
	{
		if (FormatName == NAME_Gzip) { OutBits = 15 + 16; return true; }
		if (FormatName == NAME_Zlib) { OutBits = 15; return true; }
		return false;
	}

	int LevelFor(ECompressionFlags Flags)
	{
		if (Flags & COMPRESS_BiasSize) return Z_BEST_COMPRESSION;
		if (Flags & COMPRESS_BiasSpeed) return Z_BEST_SPEED;
		return Z_DEFAULT_COMPRESSION;
	}

	// Inflates the whole input into Out, which may grow up to Limit bytes.
	// Returns false on a damaged or truncated stream, on bytes behind it, and
	// when the output would pass Limit.
	bool InflateAll(int WindowBits, bool bAllowMembers, const uint8* Input, int64 InputSize, TArray<uint8>& Out, int64 Limit)
	{
		z_stream Stream{};
		if (inflateInit2(&Stream, WindowBits) != Z_OK) return false;
		struct FEnd { z_stream* S; ~FEnd() { inflateEnd(S); } } End{&Stream};

		int64 InputLeft = InputSize;
		const uint8* NextIn = Input;
		int64 Produced = 0;
		Out.Reset();
		int64 Capacity = InputSize > Limit / 4 ? Limit : std::min<int64>(Limit, std::max<int64>(4096, InputSize * 4));
		Out.SetNumUninitialized(static_cast<int32>(Capacity));

		while (true)
		{
			if (Stream.avail_in == 0 && InputLeft > 0)
			{
				const int64 Count = std::min<int64>(InputLeft, UINT_MAX);
				Stream.next_in = const_cast<Bytef*>(NextIn);
				Stream.avail_in = static_cast<uInt>(Count);
				NextIn += Count;
				InputLeft -= Count;
			}
			if (Produced == Capacity)
			{
				if (Capacity >= Limit) return false;
				Capacity = std::min<int64>(Limit, Capacity * 2);
				Out.SetNumUninitialized(static_cast<int32>(Capacity));
			}
			Stream.next_out = Out.GetData() + Produced;
			Stream.avail_out = static_cast<uInt>(std::min<int64>(Capacity - Produced, UINT_MAX));
			const uInt OutBefore = Stream.avail_out;
			const int Result = inflate(&Stream, Z_NO_FLUSH);
			Produced += OutBefore - Stream.avail_out;
			if (Result == Z_STREAM_END)
			{
				if (Stream.avail_in == 0 && InputLeft == 0) break;
				// More input: the next member of a gzip stream, or garbage.
				if (!bAllowMembers || inflateReset(&Stream) != Z_OK) return false;
				continue;
			}
			if (Result == Z_OK) continue;
			if (Result == Z_BUF_ERROR && Stream.avail_out == 0) continue; // needs room
			return false; // truncated (no input left), damaged, or out of memory
		}
		Out.SetNum(static_cast<int32>(Produced));
		return true;
	}
}

bool FCompression::IsFormatValid(FName FormatName)
{
	int Bits = 0;
	return WindowBitsFor(FormatName, Bits);
}

int32 FCompression::CompressMemoryBound(FName FormatName, int32 UncompressedSize, ECompressionFlags Flags, int32 CompressionData)
{
	(void)CompressionData;
	(void)Flags;
	int WindowBits = 0;
	if (UncompressedSize < 0 || !WindowBitsFor(FormatName, WindowBits)) return 0;
	// CompressMemory always deflates with a 32 KiB window and memory level 8 at a non-zero
	// level; for those settings zlib's own bound is compressBound, which counts a zlib wrapper
	// (2 bytes of header, 4 of Adler-32). A gzip wrapper takes 18 (10 of header, 8 of trailer).
	constexpr uint64 ZlibWrapper = 6;
	constexpr uint64 GzipWrapper = 18;
	uint64 Bound = static_cast<uint64>(compressBound(static_cast<uLong>(UncompressedSize)));
	if (FormatName == NAME_Gzip) Bound += GzipWrapper - ZlibWrapper;
	return Bound > static_cast<uint64>(INT32_MAX) ? INT32_MAX : static_cast<int32>(Bound);
}

bool FCompression::CompressMemory(FName FormatName, void* CompressedBuffer, int32& CompressedSize, const void* UncompressedBuffer,
	int32 UncompressedSize, ECompressionFlags Flags, int32 CompressionData)
{
	(void)CompressionData;
	int WindowBits = 0;
	if (!WindowBitsFor(FormatName, WindowBits))
	{
		UE_LOG(LogCompression, Error, TEXT("CompressMemory: unknown format %s"), *FormatName.ToString());
		return false;
	}
	if (UncompressedSize < 0 || CompressedSize < 0 || (UncompressedSize > 0 && !UncompressedBuffer) || (CompressedSize > 0 && !CompressedBuffer))
	{
		return false;
	}
	z_stream Stream{};
	if (deflateInit2(&Stream, LevelFor(Flags), Z_DEFLATED, WindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
	Stream.next_in = static_cast<Bytef*>(const_cast<void*>(UncompressedBuffer));
	Stream.avail_in = static_cast<uInt>(UncompressedSize);
	Stream.next_out = static_cast<Bytef*>(CompressedBuffer);
	Stream.avail_out = static_cast<uInt>(CompressedSize);
	const int Result = deflate(&Stream, Z_FINISH);
	const uLong Written = Stream.total_out;
	deflateEnd(&Stream);
	if (Result != Z_STREAM_END) return false; // the output did not fit
	CompressedSize = static_cast<int32>(Written);
	return true;
}

bool FCompression::UncompressMemory(FName FormatName, void* UncompressedBuffer, int32 UncompressedSize, const void* CompressedBuffer,
	int32 CompressedSize, ECompressionFlags Flags, int32 CompressionData)
{
	(void)Flags;
	(void)CompressionData;
	int WindowBits = 0;
	if (!WindowBitsFor(FormatName, WindowBits))
	{
		UE_LOG(LogCompression, Error, TEXT("UncompressMemory: unknown format %s"), *FormatName.ToString());
		return false;
	}
	if (UncompressedSize < 0 || CompressedSize <= 0 || !CompressedBuffer || (UncompressedSize > 0 && !UncompressedBuffer)) return false;
	TArray<uint8> Out;
	// One byte of room beyond the expected size shows a stream that is too long.
	if (!InflateAll(WindowBits, FormatName == NAME_Gzip, static_cast<const uint8*>(CompressedBuffer), CompressedSize, Out, static_cast<int64>(UncompressedSize) + 1))
	{
		return false;
	}
	if (Out.Num() != UncompressedSize) return false;
	if (UncompressedSize > 0) std::memcpy(UncompressedBuffer, Out.GetData(), static_cast<size_t>(UncompressedSize));
	return true;
}

bool FCompression::UncompressMemoryToArray(FName FormatName, TArray<uint8>& OutData, const void* CompressedBuffer, int64 CompressedSize,
	int64 MaxUncompressedSize)
{
	OutData.Reset();
	int WindowBits = 0;
	if (!WindowBitsFor(FormatName, WindowBits))
	{
		UE_LOG(LogCompression, Error, TEXT("UncompressMemoryToArray: unknown format %s"), *FormatName.ToString());
		return false;
	}
	if (CompressedSize <= 0 || !CompressedBuffer || MaxUncompressedSize < 0) return false;
	const int64 Limit = std::min<int64>(MaxUncompressedSize, INT32_MAX - 1);
	TArray<uint8> Out;
	if (!InflateAll(WindowBits, FormatName == NAME_Gzip, static_cast<const uint8*>(CompressedBuffer), CompressedSize, Out, Limit + 1) ||
		Out.Num() > Limit)
	{
		return false;
	}
	OutData = std::move(Out);
	return true;
}
