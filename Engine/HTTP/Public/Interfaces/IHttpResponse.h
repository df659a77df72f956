#pragma once

#include "Interfaces/IHttpBase.h"

namespace EHttpResponseCodes
{
	enum Type : int32
	{
		Unknown = 0,
		Ok = 200,
		Created = 201,
		Accepted = 202,
		NoContent = 204,
		BadRequest = 400,
		Denied = 401,
		Forbidden = 403,
		NotFound = 404,
		ServerError = 500,
		ServiceUnavail = 503,
	};

	inline bool IsOk(int32 Code) { return Code >= 200 && Code <= 206; }
}

// The answer to a request: its status code, headers and body. The body has
// already been decoded when the server sent it gzip-encoded.
class IHttpResponse : public IHttpBase
{
public:
	virtual int32 GetResponseCode() const = 0;
	// The body decoded from UTF-8; invalid bytes become U+FFFD.
	virtual FString GetContentAsString() const = 0;
};
