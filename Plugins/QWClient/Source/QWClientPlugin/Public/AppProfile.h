#pragma once

#include "CoreMinimal.h"

// The request signer of one app: turns the UTF-8 bytes of a request body into the text of the
// "X-SIG" header. The pipeline never sees a secret; it keeps one signer per app id and calls the
// one of the current app for each packet. A signer may be empty (holding no function); copies of
// a signer share what it holds.
using AppProfile = TFunction<FString(const TArray<uint8>&)>;
