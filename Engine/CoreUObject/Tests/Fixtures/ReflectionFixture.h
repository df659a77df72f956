#pragma once

// Reflected types for the tests of the object system and the header tool: a record and its
// delegates, an access-list-like object, a call proxy base and proxies with every kind of pin,
// a value library, an interface and an actor-like class with member functions.

#include "CoreMinimal.h"
#include "Misc/DateTime.h"
#include "UObject/Interface.h"
#include "UObject/Object.h"
#include "ReflectionFixture.generated.h"

class UFixtureWrapper;

UENUM(BlueprintType)
enum class EFixtureUpdate : uint8
{
	ALL = 0,
	REST = 1 UMETA(DisplayName = "Rest only"),
	RTT = 2,
	RS = 3
};

UENUM(BlueprintType)
enum class EFixtureAccess : uint8
{
	NONE = 0,
	READ_ONLY = 1,
	READ_WRITE = 2
};

USTRUCT(BlueprintType)
struct FFixtureRecord
{
	GENERATED_BODY()

	FFixtureRecord() = default;
	FFixtureRecord(FString InService, FString InOperation, int32 InStatus, int32 InReason)
		: ServiceName(InService), ServiceOperation(InOperation), StatusCode(InStatus), ReasonCode(InReason) {}

	UPROPERTY(BlueprintReadWrite, Category = "Fixture")
	FString ServiceName;

	UPROPERTY(BlueprintReadWrite, Category = "Fixture")
	FString ServiceOperation;

	UPROPERTY(BlueprintReadWrite, Category = "Fixture")
	int32 StatusCode = 0;

	UPROPERTY(BlueprintReadWrite, Category = "Fixture")
	int32 ReasonCode = 0;
};

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FFixtureCallbackDelegate, FString, JsonData, FFixtureRecord, AdditionalData);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FFixtureRelayDelegate, int32, netId, const TArray<uint8>&, data);
DECLARE_DYNAMIC_DELEGATE_RetVal_OneParam(int32, FFixtureDoubler, int32, Value);

// An object with one enumeration property, like an access list.
UCLASS(BlueprintType)
class UFixtureAccess : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Fixture")
	static UFixtureAccess* CreateAccess(EFixtureAccess access);

	UFUNCTION()
	virtual FString toJsonString();

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Fixture")
	EFixtureAccess Other = EFixtureAccess::NONE;
};

// The object the proxies take as their first pin.
UCLASS()
class UFixtureWrapper : public UObject
{
	GENERATED_BODY()

public:
	FString Label;
};

// A call proxy base: rooted from construction, two Blueprint-assignable delegates.
UCLASS(MinimalAPI)
class UFixtureProxyBase : public UObject
{
	GENERATED_UCLASS_BODY()

public:
	UPROPERTY(BlueprintAssignable)
	FFixtureCallbackDelegate OnSuccess;

	UPROPERTY(BlueprintAssignable)
	FFixtureCallbackDelegate OnFailure;

	void ReportSuccess(const FString& Json, const FFixtureRecord& Record);
};

// The pins a call received, for the tests to look at.
struct FFixtureCallLog
{
	UFixtureWrapper* Wrapper = nullptr;
	FString Text;
	FString TextByValue;
	int32 Count = 0;
	int64 Big = 0;
	const int64* BigAddress = nullptr;
	float Ratio = 0.0f;
	bool bFlag = false;
	EFixtureAccess Access = EFixtureAccess::NONE;
	TArray<FString> Ids;
	const TArray<FString>* IdsAddress = nullptr;
	TArray<FString> IdsByValue;
	FDateTime When;
	FFixtureRecord Record;
	int32 Calls = 0;

	static FFixtureCallLog& Get();
};

UCLASS(MinimalAPI)
class UFixtureEventProxy : public UFixtureProxyBase
{
	GENERATED_UCLASS_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Fixture|Event")
	static UFixtureEventProxy* SendPlain(UFixtureWrapper* quarrowWrapper, const FString& toPlayerId, FString eventType, int32 count,
		float ratio, bool flag, EFixtureAccess access);

	UFUNCTION(BlueprintCallable, Category = "Fixture|Event")
	static UFixtureEventProxy* SendToProfiles(UFixtureWrapper* quarrowWrapper, const TArray<FString>& toIds, const int64& maxReturn,
		const TArray<FString> byValueIds);

	UFUNCTION(BlueprintCallable, Category = "Fixture|Event")
	static UFixtureEventProxy* DeleteOlderThan(UFixtureWrapper* quarrowWrapper, FDateTime when, const int32 limit);

	UFUNCTION(BlueprintCallable, Category = "Fixture|Event")
	static UFixtureEventProxy* AttachRecord(UFixtureWrapper* quarrowWrapper, FFixtureRecord record);

	UFUNCTION(BlueprintCallable, Category = "Fixture|Event")
	static UFixtureEventProxy* AdvancedRecord(UFixtureWrapper* quarrowWrapper, const FFixtureRecord& in_ids);
};

// Declared without the minimal-API specifier.
UCLASS()
class UFixtureBlockProxy : public UFixtureProxyBase
{
	GENERATED_UCLASS_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Fixture")
	static UFixtureBlockProxy* GetItems(UFixtureWrapper* in_quarrowWrapper, FString in_context);
};

// Declared with the minimal-API specifier and the module's API macro as well.
UCLASS(MinimalAPI)
class ORRINDALE_API UFixtureExportedProxy : public UFixtureProxyBase
{
	GENERATED_UCLASS_BODY()
};

// Exported whole with the module's API macro; values only.
UCLASS()
class ORRINDALE_API UFixtureTimeUtils : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Fixture|Time")
	static int64 ToMillis(FDateTime when);

	UFUNCTION(BlueprintCallable, Category = "Fixture|Time")
	static FDateTime FromMillis(int64 millis);

	UFUNCTION(BlueprintCallable, Category = "Fixture|Time")
	static FFixtureRecord MakeRecord(FString service, int32 status);

	UFUNCTION(BlueprintPure, Category = "Fixture|Time")
	static int32 Twice(int32 value);
};

UINTERFACE(MinimalAPI, Blueprintable)
class UFixtureGreeter : public UInterface
{
	GENERATED_BODY()
};

class IFixtureGreeter
{
	GENERATED_BODY()

public:
	virtual FString Greet() const = 0;
};

// An actor-like class: member Blueprint functions called on an instance, and handlers that
// dynamic delegates bind by name.
UCLASS()
class UFixtureActor : public UObject, public IFixtureGreeter
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Fixture")
	FString Describe(int32 netId, UFixtureWrapper* wrapper);

	UFUNCTION(BlueprintCallable, Category = "Fixture")
	TArray<int32> GetPacketTimeouts() const;

	UFUNCTION(BlueprintCallable, Category = "Fixture")
	void SplitWords(const FString& in_string, TArray<FString>& OutWords);

	UFUNCTION()
	void HandleCallback(FString JsonData, FFixtureRecord AdditionalData);

	UFUNCTION()
	void HandleRelay(int32 netId, const TArray<uint8>& data);

	UFUNCTION()
	int32 Double(int32 Value);

	// Removes RemoveOnCall's and adds AddOnCall's HandleCallback binding on EditTarget, and with
	// bRemoveSelfOnCall its own bindings there.
	UFUNCTION()
	void HandleAndEdit(FString JsonData, FFixtureRecord AdditionalData);

	// Not reflected: binding it dynamically must fail.
	void NotReflected(FString JsonData, FFixtureRecord AdditionalData);

	virtual FString Greet() const override { return TEXT("hello"); }
	virtual void BeginDestroy() override;

	TArray<FString> ReceivedJson;
	TArray<FFixtureRecord> ReceivedRecords;
	TArray<uint8> ReceivedBytes;
	const TArray<uint8>* ReceivedBytesAddress = nullptr;
	int32 BeginDestroyCalls = 0;
	FFixtureCallbackDelegate* EditTarget = nullptr;
	UFixtureActor* RemoveOnCall = nullptr;
	UFixtureActor* AddOnCall = nullptr;
	bool bRemoveSelfOnCall = false;
	FString Prefix = TEXT("actor");
	TArray<int32> Timeouts = {15, 20, 35, 50};
};
