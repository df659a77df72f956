#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "QuarrowWrapper.h"
#include "RelayNetworkInterface.generated.h"

// The relay helpers of the game's Blueprint graphs, called on an actor of this class: relay
// message text to and from bytes, the client library's version, and the profile id carried
// in a relay text. A plain actor otherwise.
UCLASS()
class ORRINDALE_API ARelayNetworkInterface : public AActor
{
	GENERATED_BODY()

public:
	// The bytes decoded as UTF-8; invalid sequences become U+FFFD, zero bytes are kept.
	UFUNCTION(BlueprintCallable, Category = "Orrindale|Relay")
	FString QWBytesToString(TArray<uint8> in_data);

	// The UTF-8 encoding of the text up to its first zero character, the exact inverse of
	// QWBytesToString: text sent this way arrives unchanged.
	UFUNCTION(BlueprintCallable, Category = "Orrindale|Relay")
	TArray<uint8> QWStringToBytes(const FString& in_string);

	// The client library's version ("6.1.0"); the wrapper is not read and may be null.
	UFUNCTION(BlueprintCallable, Category = "Orrindale|Relay")
	FString GetQuarrowVersion(UQuarrowWrapper* wrapper);

	// The profile id the relay link of the wrapper's client has recorded for the member with that
	// net id, or "" when it has none (also before any relay connection, and for a null wrapper
	// or one without a client). There is no fall-back to a default wrapper.
	UFUNCTION(BlueprintCallable, Category = "Orrindale|Relay")
	FString GetProfileIDFromNetID(int32 netId, UQuarrowWrapper* wrapper);

	// The profile id inside a relay text: the text without its first 6 characters and without
	// the (up to) 70 characters that follow the 36 of the id. A text of 41 characters or more
	// gives the id (and what follows past character 112); a shorter one is cut only as far as
	// it reaches, so it gives what stands after its first 6 characters, or "".
	UFUNCTION(BlueprintCallable, Category = "Orrindale|Relay")
	FString GetProfileIdFromString(FString data);
};
