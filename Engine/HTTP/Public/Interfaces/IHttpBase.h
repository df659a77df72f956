#pragma once

#include "CoreMinimal.h"
#include "HttpFwd.h"

// What requests and responses have in common: a URL, headers and a body.
class IHttpBase
{
public:
	virtual ~IHttpBase() = default;

	virtual FString GetURL() const = 0;
	// The value of a header, matched without regard to case; empty when absent.
	virtual FString GetHeader(const FString& HeaderName) const = 0;
	// Every header as "Name: Value", in order.
	virtual TArray<FString> GetAllHeaders() const = 0;
	virtual FString GetContentType() const = 0;
	virtual uint64 GetContentLength() const = 0;
	virtual const TArray<uint8>& GetContent() const = 0;
};
