/*
 * Checks the value types that name a service and its operation, and the call object that pairs
 * them with JSON data and a callback. Compile-time assertions keep the name types apart, and a
 * table of spellings fixes how they compare. The remaining tests build calls and look at both the
 * getters and the payload, which wraps the caller's own data object and is compared as condensed
 * text. That data object is shared with the call by reference, so pointer identity and the
 * reference count are checked as well.
 */
#include "IServerCallback.h"
#include "OperationParam.h"
#include "ServerCall.h"
#include "ServiceName.h"
#include "ServiceOperation.h"

#include "Dom/JsonObject.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <concepts>
#include <type_traits>

namespace
{
	class MockServerCallback : public IServerCallback
	{
	public:
		MOCK_METHOD(void, serverCallback, (ServiceName, ServiceOperation, const FString&), (override));
		MOCK_METHOD(void, serverError, (ServiceName, ServiceOperation, int, int, const FString&), (override));
	};

	// The condensed policy writes no spaces or line breaks, so a payload can be compared with a
	// one-line literal.
	FString Condensed(const TSharedRef<FJsonObject>& Object)
	{
		FString Text;
		auto Writer = TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text);
		FJsonSerializer::Serialize(Object, Writer);
		return Text;
	}

	// Lists the keys in the order the map yields them, so comparing the result with an array
	// checks order as well as presence.
	TArray<FString> Keys(const FJsonObject& Object)
	{
		TArray<FString> Result;
		for (const auto& Pair : Object.Values) Result.Add(Pair.Key);
		return Result;
	}
}

// Names and operations are separate vocabularies: neither converts into the other, and a bare
// string does not silently become either.
static_assert(!std::is_convertible_v<ServiceName, ServiceOperation>);
// is_convertible_v looks only at implicit conversion. Explicit construction from an FString stays
// possible, and the tests below rely on it.
static_assert(!std::is_convertible_v<ServiceOperation, ServiceName>);
static_assert(!std::is_convertible_v<FString, ServiceName>);
static_assert(!std::is_convertible_v<FString, ServiceOperation>);
static_assert(!std::equality_comparable_with<ServiceName, ServiceOperation>);
// Both types can be deleted through a base pointer, which is undefined behaviour unless the
// destructor is virtual.
static_assert(std::has_virtual_destructor_v<ServerCall>);
static_assert(std::has_virtual_destructor_v<IServerCallback>);

TEST(NameTypes, CompareIgnoringOnlyAsciiLetterCase)
{
	struct FCase { const TCHAR* A; const TCHAR* B; bool bEqual; };
	// The pairs marked false probe the edges of letter folding: "@" is 0x40 and "`" is 0x60, and
	// "[_]" becomes "{", 0x7F, "}" when 0x20 is added to each character. A comparison that merely
	// masked that bit would call them equal.
	const FCase Cases[] = {
		{ TEXT("AUTHENTICATE"), TEXT("authenticate"), true },
		{ TEXT("entity"), TEXT("Entity"), true },
		{ TEXT("\u00C9"), TEXT("\u00E9"), false },      // only ASCII letters fold
		{ TEXT(""), TEXT(""), true },
		{ TEXT(""), TEXT("READ"), false },
		{ TEXT("READ"), TEXT("READ_"), false },
		{ TEXT("@"), TEXT("`"), false },                 // differ by 0x20 but are not letters
		{ TEXT("[_]"), TEXT("{\x7F}"), false },
		{ TEXT("GET_PAGE_1"), TEXT("get_page_1"), true },
	};
	for (const FCase& Case : Cases)
	{
		const ServiceName NameA{FString(Case.A)}, NameB{FString(Case.B)};
		const ServiceOperation OpA{FString(Case.A)}, OpB{FString(Case.B)};
		const std::string Label = ToUtf8(FString(Case.A)) + " vs " + ToUtf8(FString(Case.B));
		EXPECT_EQ(NameA == NameB, Case.bEqual) << Label;
		// The swapped comparison catches folding applied to only one operand.
		EXPECT_EQ(NameB == NameA, Case.bEqual) << Label;
		EXPECT_EQ(OpA == OpB, Case.bEqual) << Label;
		EXPECT_EQ(OpA != OpB, !Case.bEqual) << Label;
		// The original spelling is kept, whatever the comparison says.
		EXPECT_TRUE(NameA.getValue().Equals(FString(Case.A), ESearchCase::CaseSensitive));
	}
}

TEST(NameTypes, OptionalParamIsValidWhenItHasAnyCharacter)
{
	EXPECT_FALSE(OperationParam::isOptionalParamValid(FString()));
	// A lone space counts as a value, so the check must not trim its input.
	EXPECT_TRUE(OperationParam::isOptionalParamValid(FString(TEXT(" "))));
	EXPECT_TRUE(OperationParam::isOptionalParamValid(FString(TEXT("x"))));
}

TEST(ServerCall, PayloadHoldsServiceOperationAndTheCallsOwnData)
{
	TSharedRef<FJsonObject> Data = MakeShared<FJsonObject>();
	Data->SetStringField(OperationParam::EntityServiceEntityId.getValue(), TEXT("e-1"));
	ServerCall Call(ServiceName::Entity, ServiceOperation::Read, Data, nullptr);

	TSharedRef<FJsonObject> Payload = Call.getPayload();
	EXPECT_EQ(Keys(*Payload), (TArray<FString>{ TEXT("service"), TEXT("operation"), TEXT("data") }));
	// FString's == ignores case, so Equals with CaseSensitive is needed to tell "READ" from
	// "read".
	EXPECT_TRUE(Condensed(Payload).Equals(FString(TEXT(R"({"service":"entity","operation":"READ","data":{"entityId":"e-1"}})")), ESearchCase::CaseSensitive))
		<< ToUtf8(Condensed(Payload));

	const TSharedPtr<FJsonObject>* PayloadData = nullptr;
	ASSERT_TRUE(Payload->TryGetObjectField(TEXT("data"), PayloadData));
	EXPECT_EQ(PayloadData->Get(), &Data.Get()) << "the payload must refer to the call's data, not a copy";

	// A change made after the call was built shows in a later payload.
	Data->SetBoolField(TEXT("late"), true);
	// getPayload() is called again here; the new field appears because the payload points at the
	// same data object.
	EXPECT_TRUE(Call.getPayload()->GetObjectField(TEXT("data"))->GetBoolField(TEXT("late")));
}

TEST(ServerCall, PayloadOfEmptyDataHasAnEmptyDataObject)
{
	ServerCall Call(ServiceName::Time, ServiceOperation::Read, MakeShared<FJsonObject>(), nullptr);
	EXPECT_TRUE(Condensed(Call.getPayload()).Equals(FString(TEXT(R"({"service":"time","operation":"READ","data":{}})")), ESearchCase::CaseSensitive));
}

TEST(ServerCall, KeepsItsFieldsAndReleasesOnlyItsDataReference)
{
	testing::StrictMock<MockServerCallback> Callback; // any call on it fails the test
	TSharedRef<FJsonObject> Data = MakeShared<FJsonObject>();
	{
		ServiceName Service(TEXT("entity"));
		ServerCall Call(Service, ServiceOperation::Authenticate, Data, &Callback);
		Service = ServiceName(TEXT("changed"));                  // the call holds its own copy
		EXPECT_TRUE(Call.getService().getValue().Equals(FString(TEXT("entity")), ESearchCase::CaseSensitive));
		EXPECT_TRUE(Call.getOperation() == ServiceOperation::Authenticate);
		EXPECT_EQ(Call.getCallback(), &Callback);
		EXPECT_EQ(&Call.getData().Get(), &Data.Get());
		// Two references: the local Data and the one the call holds.
		EXPECT_EQ(Data.GetSharedReferenceCount(), 2);

		EXPECT_FALSE(Call.isEndOfMessageBundle());
		Call.setEndOfMessageBundle(true);
		EXPECT_TRUE(Call.isEndOfMessageBundle());
	}
	// The call has left its scope and given up its reference, while the caller's object lives on.
	// The strict mock also shows that destroying the call reports nothing to the callback.
	EXPECT_EQ(Data.GetSharedReferenceCount(), 1);
}

TEST(ServerCall, NullCallbackCallIsBuiltLikeAnyOther)
{
	TSharedRef<ServerCall> Call = MakeShared<ServerCall>(ServiceName::HeartBeat, ServiceOperation::Read, MakeShared<FJsonObject>(), nullptr);
	// A null callback is stored as given, and building the payload does not depend on it.
	EXPECT_EQ(Call->getCallback(), nullptr);
	EXPECT_TRUE(Call->getPayload()->GetStringField(TEXT("service")).Equals(FString(TEXT("heartbeat")), ESearchCase::CaseSensitive));
}
