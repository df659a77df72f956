/*
 * Forward declarations and thread-safe pointer aliases that let other headers name the HTTP types
 * without including their full definitions.
 */
#pragma once

#include "CoreTypes.h"
#include "Templates/SharedPointer.h"

class IHttpBase;
class IHttpRequest;
class IHttpResponse;
class FHttpModule;

using FHttpRequestPtr = TSharedPtr<IHttpRequest, ESPMode::ThreadSafe>;
using FHttpRequestRef = TSharedRef<IHttpRequest, ESPMode::ThreadSafe>;
using FHttpResponsePtr = TSharedPtr<IHttpResponse, ESPMode::ThreadSafe>;
using FHttpResponseRef = TSharedRef<IHttpResponse, ESPMode::ThreadSafe>;
