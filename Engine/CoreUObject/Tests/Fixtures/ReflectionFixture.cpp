/*
 * Implements the reflected fixture types so that tests can see exactly what a call delivered. The
 * static proxy functions copy their arguments into the one shared FFixtureCallLog, count the call
 * and return a new proxy, which its base constructor roots. UFixtureActor records what its
 * handlers receive in its own members instead, and can edit a delegate while that delegate is
 * broadcasting. The value functions return results that are easy to work out by hand.
 */
#include "ReflectionFixture.h"

#include "UObject/Class.h"
#include "UObject/Package.h"

// The log is a function-local static, built on first use and shared by all callers, so values stay
// until they are overwritten or a test assigns a fresh log.
FFixtureCallLog& FFixtureCallLog::Get()
{
	static FFixtureCallLog Log;
	return Log;
}

UFixtureAccess* UFixtureAccess::CreateAccess(EFixtureAccess access)
{
	UFixtureAccess* Result = NewObject<UFixtureAccess>(GetTransientPackage());
	Result->Other = access;
	return Result;
}

FString UFixtureAccess::toJsonString()
{
	// Writes the enumerator's number and not its name: READ_WRITE gives {"other": 2}.
	return FString::Printf(TEXT("{\"other\": %d}"), static_cast<int32>(Other));
}

UFixtureProxyBase::UFixtureProxyBase(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	// The root flag keeps a proxy alive through collections although nothing else refers to it.
	// ReportSuccess takes it off again.
	AddToRoot();
}

// The broadcast comes first, while the proxy is still valid. Unrooting must accompany the
// destruction, or the collector would keep the destroyed proxy. After the next collection the
// caller's pointer dangles.
void UFixtureProxyBase::ReportSuccess(const FString& Json, const FFixtureRecord& Record)
{
	OnSuccess.Broadcast(Json, Record);
	RemoveFromRoot();
	ConditionalBeginDestroy();
}

UFixtureEventProxy::UFixtureEventProxy(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
}

// Fields that a send function does not set keep the values of the call before it.
UFixtureEventProxy* UFixtureEventProxy::SendPlain(UFixtureWrapper* quarrowWrapper, const FString& toPlayerId, FString eventType, int32 count,
	float ratio, bool flag, EFixtureAccess access)
{
	FFixtureCallLog& Log = FFixtureCallLog::Get();
	Log.Wrapper = quarrowWrapper;
	Log.Text = toPlayerId;
	Log.TextByValue = eventType;
	Log.Count = count;
	Log.Ratio = ratio;
	Log.bFlag = flag;
	Log.Access = access;
	++Log.Calls;
	return NewObject<UFixtureEventProxy>();
}

UFixtureEventProxy* UFixtureEventProxy::SendToProfiles(UFixtureWrapper* quarrowWrapper, const TArray<FString>& toIds, const int64& maxReturn,
	const TArray<FString> byValueIds)
{
	FFixtureCallLog& Log = FFixtureCallLog::Get();
	Log.Wrapper = quarrowWrapper;
	Log.Ids = toIds;
	// The address is kept only for comparison with the caller's argument; it may dangle once that
	// argument is gone.
	Log.IdsAddress = &toIds;
	Log.Big = maxReturn;
	Log.BigAddress = &maxReturn;
	Log.IdsByValue = byValueIds;
	++Log.Calls;
	return NewObject<UFixtureEventProxy>();
}

UFixtureEventProxy* UFixtureEventProxy::DeleteOlderThan(UFixtureWrapper* quarrowWrapper, FDateTime when, const int32 limit)
{
	FFixtureCallLog& Log = FFixtureCallLog::Get();
	Log.Wrapper = quarrowWrapper;
	Log.When = when;
	Log.Count = limit;
	++Log.Calls;
	return NewObject<UFixtureEventProxy>();
}

UFixtureEventProxy* UFixtureEventProxy::AttachRecord(UFixtureWrapper* quarrowWrapper, FFixtureRecord record)
{
	FFixtureCallLog& Log = FFixtureCallLog::Get();
	Log.Wrapper = quarrowWrapper;
	Log.Record = record;
	++Log.Calls;
	return NewObject<UFixtureEventProxy>();
}

UFixtureEventProxy* UFixtureEventProxy::AdvancedRecord(UFixtureWrapper* quarrowWrapper, const FFixtureRecord& in_ids)
{
	FFixtureCallLog& Log = FFixtureCallLog::Get();
	Log.Wrapper = quarrowWrapper;
	Log.Record = in_ids;
	++Log.Calls;
	return NewObject<UFixtureEventProxy>();
}

UFixtureBlockProxy::UFixtureBlockProxy(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
}

UFixtureExportedProxy::UFixtureExportedProxy(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
}

UFixtureBlockProxy* UFixtureBlockProxy::GetItems(UFixtureWrapper* in_quarrowWrapper, FString in_context)
{
	FFixtureCallLog& Log = FFixtureCallLog::Get();
	Log.Wrapper = in_quarrowWrapper;
	Log.Text = in_context;
	++Log.Calls;
	return NewObject<UFixtureBlockProxy>();
}

int64 UFixtureTimeUtils::ToMillis(FDateTime when)
{
	// A tick is 100 nanoseconds, so 10000 make a millisecond. 1970-01-02 gives 86400000, and a
	// remainder below one millisecond is dropped.
	return (when.GetTicks() - FDateTime::UnixEpochTicks) / 10000;
}

FDateTime UFixtureTimeUtils::FromMillis(int64 millis)
{
	return FDateTime(millis * 10000 + FDateTime::UnixEpochTicks);
}

FFixtureRecord UFixtureTimeUtils::MakeRecord(FString service, int32 status)
{
	// MakeRecord("svc", 200) gives the operation "svc_OP", status 200 and reason 201.
	return FFixtureRecord(service, service + TEXT("_OP"), status, status + 1);
}

int32 UFixtureTimeUtils::Twice(int32 value)
{
	return value * 2;
}

FString UFixtureActor::Describe(int32 netId, UFixtureWrapper* wrapper)
{
	// A null wrapper prints as "none". With netId 5 and the label "w" the result is "actor:5:w".
	return FString::Printf(TEXT("%s:%d:%s"), *Prefix, netId, wrapper ? *wrapper->Label : TEXT("none"));
}

TArray<int32> UFixtureActor::GetPacketTimeouts() const
{
	return Timeouts;
}

void UFixtureActor::SplitWords(const FString& in_string, TArray<FString>& OutWords)
{
	in_string.ParseIntoArray(OutWords, TEXT(" "));
}

void UFixtureActor::HandleCallback(FString JsonData, FFixtureRecord AdditionalData)
{
	// Changing the copies must not reach the broadcaster or the other handlers.
	ReceivedJson.Add(JsonData);
	ReceivedRecords.Add(AdditionalData);
	// The values were stored above, so these writes touch nothing but the parameters.
	JsonData = TEXT("changed");
	AdditionalData.StatusCode = -1;
}

void UFixtureActor::HandleRelay(int32 netId, const TArray<uint8>& data)
{
	ReceivedBytes = data;
	// Lets a test tell a reference to the broadcaster's array from an equal copy.
	ReceivedBytesAddress = &data;
	ReceivedJson.Add(FString::FromInt(netId));
}

int32 UFixtureActor::Double(int32 Value)
{
	return Value * 2;
}

void UFixtureActor::HandleAndEdit(FString JsonData, FFixtureRecord AdditionalData)
{
	ReceivedJson.Add(JsonData);
	(void)AdditionalData;
	// The three edits are independent and run in the order remove, add, remove self; a null
	// pointer or unset flag skips its edit.
	if (EditTarget && RemoveOnCall)
	{
		EditTarget->RemoveDynamic(RemoveOnCall, &UFixtureActor::HandleCallback);
	}
	if (EditTarget && AddOnCall)
	{
		EditTarget->AddDynamic(AddOnCall, &UFixtureActor::HandleCallback);
	}
	if (EditTarget && bRemoveSelfOnCall)
	{
		// Drops all bindings of this object, so no function needs to be named.
		EditTarget->RemoveAll(this);
	}
}

void UFixtureActor::NotReflected(FString JsonData, FFixtureRecord AdditionalData)
{
	ReceivedJson.Add(JsonData);
	(void)AdditionalData;
}

void UFixtureActor::BeginDestroy()
{
	// Counted before the base call, so a test can check that repeated destruction requests run
	// this once.
	++BeginDestroyCalls;
	Super::BeginDestroy();
}
