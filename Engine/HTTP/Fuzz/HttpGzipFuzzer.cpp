// Feeds arbitrary bytes to the decoder of gzip-encoded response bodies. Whatever
// it accepts must be what zlib itself decodes from the same bytes.
#include "HttpGzip.h"

#include <zlib.h>

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	TArray<uint8> Out;
	if (!QWHttp::GunzipBody(Data, Size, Out)) return 0;

	// Decode again with zlib's own multi-member handling, member by member.
	z_stream S{};
	if (inflateInit2(&S, 16 + MAX_WBITS) != Z_OK) return 0;
	S.next_in = const_cast<Bytef*>(Data);
	S.avail_in = static_cast<uInt>(Size);
	std::vector<uint8_t> Reference;
	int Ret = Z_OK;
	while (true)
	{
		uint8_t Chunk[4096];
		S.next_out = Chunk;
		S.avail_out = sizeof(Chunk);
		Ret = inflate(&S, Z_NO_FLUSH);
		Reference.insert(Reference.end(), Chunk, Chunk + (sizeof(Chunk) - S.avail_out));
		if (Ret == Z_STREAM_END)
		{
			if (S.avail_in == 0) break;
			inflateReset(&S);
			continue;
		}
		if (Ret != Z_OK) break;
	}
	inflateEnd(&S);
	if (Ret != Z_STREAM_END || Reference != Out.GetStdVector()) std::abort();
	return 0;
}
