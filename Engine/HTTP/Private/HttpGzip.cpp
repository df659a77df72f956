/*
 * Unpacks a gzip body fully into memory with zlib and recognises the Content-Encoding values that
 * mean gzip alone. The decoder accepts members placed back to back and succeeds only if the input
 * ends exactly where a member ends.
 */
#include "HttpGzip.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>

namespace QWHttp
{
	bool GunzipBody(const uint8* Data, size_t Size, TArray<uint8>& Out)
	{
		Out.Reset();
		// The whole input is handed to zlib once through a 32-bit count, so a larger size would be
		// cut short by the cast below.
		if (Size == 0 || Size > 0xFFFFFFFFu) return false;

		z_stream Stream{};
		// 16 + MAX_WBITS: the gzip wrapper only.
		if (inflateInit2(&Stream, 16 + MAX_WBITS) != Z_OK) return false;
		Stream.next_in = const_cast<Bytef*>(Data);
		Stream.avail_in = static_cast<uInt>(Size);

		std::vector<uint8>& Buffer = Out.GetStdVector();
		bool bOk = false;
		while (true)
		{
			uint8 Chunk[64 * 1024];
			Stream.next_out = Chunk;
			Stream.avail_out = sizeof(Chunk);
			const int Ret = inflate(&Stream, Z_NO_FLUSH);
			Buffer.insert(Buffer.end(), Chunk, Chunk + (sizeof(Chunk) - Stream.avail_out));
			if (Ret == Z_STREAM_END)
			{
				if (Stream.avail_in == 0) { bOk = true; break; }
				// Another member follows.
				if (inflateReset(&Stream) != Z_OK) break;
				continue;
			}
			// Z_OK made progress; Z_BUF_ERROR means the input ended inside a
			// member; anything else is corrupt data.
			if (Ret != Z_OK) break;
		}
		inflateEnd(&Stream);
		return bOk;
	}

	bool IsGzipEncoding(const std::string& Value)
	{
		size_t Begin = 0;
		size_t End = Value.size();
		while (Begin < End && std::isspace(static_cast<unsigned char>(Value[Begin]))) ++Begin;
		while (End > Begin && std::isspace(static_cast<unsigned char>(Value[End - 1]))) --End;
		std::string Token = Value.substr(Begin, End - Begin);
		std::transform(Token.begin(), Token.end(), Token.begin(), [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
		// The whole trimmed value must match: " GZip " passes, while "gzip, br" does not.
		return Token == "gzip" || Token == "x-gzip";
	}
}
