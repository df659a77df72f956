#pragma once

#include "CoreMinimal.h"

namespace QWHttp
{
	// Decodes a gzip body (RFC 1952, one or more members). False when the data
	// is not a complete gzip stream; Out is then unspecified.
	bool GunzipBody(const uint8* Data, size_t Size, TArray<uint8>& Out);

	// Whether a Content-Encoding value names gzip alone ("gzip" or "x-gzip").
	bool IsGzipEncoding(const std::string& Value);
}
