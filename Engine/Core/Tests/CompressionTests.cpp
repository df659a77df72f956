/*
 * Checks FCompression against zlib called directly, so that a mistake shared by its encoder and
 * decoder would still show. Data goes through Compress and is read back both by InflateWithZlib
 * and by FCompression; in the other direction DeflateWithZlib writes streams that FCompression
 * must read. Further tests cover buffer bounds, unknown formats and damaged input.
 */
#include "CoreMinimal.h"
#include "Misc/Compression.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>

namespace
{
	// zlib's own decoder, set up independently of FCompression.
	bool InflateWithZlib(const TArray<uint8>& Stream, int WindowBits, std::string& Out)
	{
		z_stream S{};
		// WindowBits picks the container: 15 expects a zlib header, 31 (15 + 16) a gzip one.
		if (inflateInit2(&S, WindowBits) != Z_OK) return false;
		S.next_in = const_cast<Bytef*>(Stream.GetData());
		S.avail_in = static_cast<uInt>(Stream.Num());
		char Buffer[16384];
		int Result = Z_OK;
		Out.clear();
		// Each pass drains up to 16384 bytes. Truncated input ends the loop too, because inflate
		// returns Z_BUF_ERROR once it can make no progress.
		while (Result == Z_OK)
		{
			S.next_out = reinterpret_cast<Bytef*>(Buffer);
			S.avail_out = sizeof(Buffer);
			Result = inflate(&S, Z_NO_FLUSH);
			Out.append(Buffer, sizeof(Buffer) - S.avail_out);
		}
		const bool bAllConsumed = S.avail_in == 0;
		inflateEnd(&S);
		// Reaching the end is not enough: bytes left over after the stream also count as failure.
		return Result == Z_STREAM_END && bAllConsumed;
	}

	// A gzip stream written by zlib's own encoder.
	TArray<uint8> DeflateWithZlib(const std::string& Data)
	{
		z_stream S{};
		deflateInit2(&S, 9, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
		TArray<uint8> Out;
		// deflateBound gives room for the whole stream, so the single Z_FINISH call must end with
		// Z_STREAM_END.
		Out.SetNum(static_cast<int32>(deflateBound(&S, Data.size())));
		S.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Data.data()));
		S.avail_in = static_cast<uInt>(Data.size());
		S.next_out = Out.GetData();
		S.avail_out = static_cast<uInt>(Out.Num());
		EXPECT_EQ(deflate(&S, Z_FINISH), Z_STREAM_END);
		Out.SetNum(static_cast<int32>(S.total_out));
		deflateEnd(&S);
		return Out;
	}

	TArray<uint8> Compress(FName Format, const std::string& Data)
	{
		TArray<uint8> Out;
		// Size goes in as the buffer's capacity and comes back as the number of bytes written, to
		// which Out is then cut.
		int32 Size = FCompression::CompressMemoryBound(Format, static_cast<int32>(Data.size()));
		Out.SetNum(Size);
		EXPECT_TRUE(FCompression::CompressMemory(Format, Out.GetData(), Size, Data.data(), static_cast<int32>(Data.size())));
		EXPECT_LE(Size, Out.Num());
		Out.SetNum(Size);
		return Out;
	}

	std::string Sample(const char* Kind)
	{
		const std::string K(Kind);
		if (K == "empty") return std::string();
		if (K == "one byte") return std::string("x");
		if (K == "text") return std::string("{\"packetId\":1,\"messages\":[{\"service\":\"authenticationV2\",\"operation\":\"AUTHENTICATE\"}]}");
		// The fixed seed makes the standard generator yield the same bytes on every run.
		std::mt19937 Random(11);
		std::string Data;
		if (K == "random 100 KB")
		{
			for (int I = 0; I < 100 * 1024; ++I) Data.push_back(static_cast<char>(Random()));
		}
		else // "repetitive 1 MB"
		{
			while (Data.size() < 1024 * 1024) Data += "abcabcabd";
		}
		return Data;
	}
}

TEST(CompressionTests, GzipRoundTripsThroughZlibsOwnDecoder)
{
	for (const char* Kind : {"empty", "one byte", "text", "random 100 KB", "repetitive 1 MB"})
	{
		const std::string Data = Sample(Kind);
		const TArray<uint8> Gzip = Compress(NAME_Gzip, Data);
		// A gzip stream has at least a 10-byte header and an 8-byte trailer. ASSERT leaves the
		// test before the indexing below could read past a short array.
		ASSERT_GE(Gzip.Num(), 18) << Kind;
		EXPECT_EQ(Gzip[0], 0x1F) << Kind;
		EXPECT_EQ(Gzip[1], 0x8B) << Kind;
		EXPECT_EQ(Gzip[2], 0x08) << Kind; // deflate
		std::string Restored;
		EXPECT_TRUE(InflateWithZlib(Gzip, 31, Restored)) << Kind; // also: nothing behind the stream
		EXPECT_EQ(Restored, Data) << Kind;

		TArray<uint8> Back;
		// UncompressMemory is given the exact size beforehand; UncompressMemoryToArray has to find
		// it itself, and both must agree.
		Back.SetNum(static_cast<int32>(Data.size()));
		EXPECT_TRUE(FCompression::UncompressMemory(NAME_Gzip, Back.GetData(), Back.Num(), Gzip.GetData(), Gzip.Num())) << Kind;
		EXPECT_EQ(std::string(reinterpret_cast<const char*>(Back.GetData()), Back.Num()), Data) << Kind;
		TArray<uint8> Unsized;
		EXPECT_TRUE(FCompression::UncompressMemoryToArray(NAME_Gzip, Unsized, Gzip.GetData(), Gzip.Num())) << Kind;
		EXPECT_TRUE(Unsized == Back) << Kind;

		const TArray<uint8> Zlib = Compress(NAME_Zlib, Data);
		// In a zlib header 0x78 means deflate with a 32 KB window.
		EXPECT_EQ(Zlib[0], 0x78) << Kind;
		EXPECT_TRUE(InflateWithZlib(Zlib, 15, Restored)) << Kind;
		EXPECT_EQ(Restored, Data) << Kind;
	}
	// The name is matched without regard to case, as engine names are.
	EXPECT_TRUE(FCompression::IsFormatValid(FName(TEXT("gzip"))));
	EXPECT_FALSE(FCompression::IsFormatValid(FName(TEXT("Brotli"))));
}

TEST(CompressionTests, BoundIsEnoughAndTooSmallBufferFails)
{
	const std::string Data = Sample("random 100 KB");
	const int32 Bound = FCompression::CompressMemoryBound(NAME_Gzip, static_cast<int32>(Data.size()));
	EXPECT_GT(Bound, static_cast<int32>(Data.size())); // random data does not shrink
	TArray<uint8> Out;
	Out.SetNum(Bound);
	// Far below what 102400 random bytes need, so compression must report failure.
	int32 Size = 64;
	EXPECT_FALSE(FCompression::CompressMemory(NAME_Gzip, Out.GetData(), Size, Data.data(), static_cast<int32>(Data.size())));
	EXPECT_EQ(FCompression::CompressMemoryBound(FName(TEXT("Brotli")), 100), 0);
	EXPECT_EQ(FCompression::CompressMemoryBound(NAME_Gzip, -1), 0);
	// Restores a sufficient capacity, so only the unknown format can cause the failure.
	Size = Bound;
	EXPECT_FALSE(FCompression::CompressMemory(FName(TEXT("Brotli")), Out.GetData(), Size, Data.data(), static_cast<int32>(Data.size())));
}

TEST(CompressionTests, DecodesForeignStreamsAndMemberSeries)
{
	const std::string First = "first member ";
	const std::string Second = Sample("text");
	// Two complete gzip members back to back form a valid gzip file, and the decoder must go on
	// past the first trailer to yield both texts.
	TArray<uint8> Series = DeflateWithZlib(First);
	Series.Append(DeflateWithZlib(Second));
	TArray<uint8> Out;
	ASSERT_TRUE(FCompression::UncompressMemoryToArray(NAME_Gzip, Out, Series.GetData(), Series.Num()));
	EXPECT_EQ(std::string(reinterpret_cast<const char*>(Out.GetData()), Out.Num()), First + Second);
}

TEST(CompressionTests, RejectsDamagedStreams)
{
	const std::string Data = Sample("repetitive 1 MB");
	const TArray<uint8> Good = Compress(NAME_Gzip, Data);
	struct FCase
	{
		const char* Name;
		TArray<uint8> Stream;
		int32 ExpectedSize;
		// Cap for the unsized call, which takes no expected size. The case with a too large
		// expected size sets it to Size - 1, because the undamaged stream would otherwise decode
		// there.
		int64 Limit;
	};
	TArray<uint8> Truncated = Good;
	// Cuts into the 8-byte trailer, leaving the compressed data whole.
	Truncated.SetNum(Good.Num() - 5);
	TArray<uint8> BadCrc = Good;
	ASSERT_GT(BadCrc.Num(), 18); // a gzip header and trailer at least
	if (uint8* Bytes = BadCrc.GetData())
	{
		// The trailer is four CRC bytes and then four length bytes, so Num() - 6 is the third CRC
		// byte.
		Bytes[BadCrc.Num() - 6] ^= 0x01; // inside the CRC-32 of the trailer
	}
	TArray<uint8> Trailing = Good;
	Trailing.Add(0x00);
	const TArray<uint8> ZlibStream = Compress(NAME_Zlib, Data);
	const int32 Size = static_cast<int32>(Data.size());
	const FCase Cases[] = {
		{"truncated", Truncated, Size, Size},
		{"bad crc", BadCrc, Size, Size},
		{"trailing byte", Trailing, Size, Size},
		{"zlib stream read as gzip", ZlibStream, Size, Size},
		{"expected size too small", Good, Size - 1, Size - 1},
		{"expected size too large", Good, Size + 1, Size - 1},
		{"not a stream", TArray<uint8>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}), Size, Size - 1},
	};
	for (const FCase& C : Cases)
	{
		TArray<uint8> Out;
		Out.SetNum(C.ExpectedSize);
		EXPECT_FALSE(FCompression::UncompressMemory(NAME_Gzip, Out.GetData(), C.ExpectedSize, C.Stream.GetData(), C.Stream.Num())) << C.Name;
		// Starts non-empty to prove that a failed call clears the array.
		TArray<uint8> Unsized = {1};
		EXPECT_FALSE(FCompression::UncompressMemoryToArray(NAME_Gzip, Unsized, C.Stream.GetData(), C.Stream.Num(), C.Limit)) << C.Name;
		EXPECT_TRUE(Unsized.IsEmpty()) << C.Name;
	}
	TArray<uint8> Out;
	EXPECT_TRUE(FCompression::UncompressMemoryToArray(NAME_Gzip, Out, Good.GetData(), Good.Num(), Size)); // the limit itself is allowed
	EXPECT_FALSE(FCompression::UncompressMemoryToArray(FName(TEXT("Brotli")), Out, Good.GetData(), Good.Num()));
}
