// The request writers every service method is made of: each value kind as the backend receives
// it, key order and replacement, and the call that send() queues.

#include "CommsTestSupport.h"
#include "ConvertUtilities.h"
#include "IAcl.h"
#include "ServiceRequest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{
	const OperationParam KeyA(TEXT("a"));
	const OperationParam KeyB(TEXT("b"));
	const OperationParam KeyC(TEXT("c"));

	// Condensed text keeps the order of the keys, so one string comparison checks names, values
	// and places together.
	std::string Text(const ServiceRequest& Request)
	{
		return ToUtf8(ConvertUtilities::CondenseJson(Request.data()));
	}

	// The two forms differ on purpose: the string form gives {} and the object form {"other":2},
	// so the text of a request shows which one the writer used. Calls counts the uses of the
	// object form.
	class FFixedAcl final : public IAcl
	{
	public:
		int32 Calls = 0;
		FString toJsonString() override { return TEXT("{}"); }
		TSharedRef<FJsonObject> toJsonObject() override
		{
			++Calls;
			TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
			Object->SetNumberField(TEXT("other"), 2);
			return Object;
		}
	};
}

TEST(ServiceRequestWriters, EachValueKindAsSent)
{
	struct FCase
	{
		const char* Name;
		ServiceRequest Request;
		std::string Expected;
	};
	// The numeric rows show that every number passes through a double. 2^53 + 1 has no double of
	// its own and becomes 9007199254740992; UINT64_MAX becomes 2^64, written with 17 significant
	// digits; 0.1f keeps its float value, 0.10000000149011612, and is not tidied to 0.1. Text that
	// does not parse to an accepted kind is written as null rather than left out: object() takes
	// only objects, while value() takes arrays too. The opt writers leave the key out only when
	// the text is empty.
	const FCase Cases[] = {
		{ "plain string, empty kept", ServiceRequest().str(KeyA, TEXT("")).str(KeyB, TEXT("x")), R"({"a":"","b":"x"})" },
		{ "optional string", ServiceRequest().optStr(KeyA, TEXT("")).optStr(KeyB, TEXT("x")), R"({"b":"x"})" },
		{ "object from an object", ServiceRequest().object(KeyA, TEXT("{\"k\": 1}")), R"({"a":{"k":1}})" },
		{ "object from empty, array, bare value, malformed", ServiceRequest().object(KeyA, TEXT("")).object(KeyB, TEXT("[1,2]")).object(KeyC, TEXT("7")), R"({"a":null,"b":null,"c":null})" },
		{ "optional object: empty leaves it out, malformed is null", ServiceRequest().optObject(KeyA, TEXT("")).optObject(KeyB, TEXT("{oops")), R"({"b":null})" },
		{ "value from an array and an object", ServiceRequest().value(KeyA, TEXT("[1,2]")).value(KeyB, TEXT("{\"k\":true}")), R"({"a":[1,2],"b":{"k":true}})" },
		{ "value from empty and a bare number", ServiceRequest().value(KeyA, TEXT("")).value(KeyB, TEXT("7")), R"({"a":null,"b":null})" },
		{ "optional value", ServiceRequest().optValue(KeyA, TEXT("")).optValue(KeyB, TEXT("[]")), R"({"b":[]})" },
		{ "string arrays", ServiceRequest().strings(KeyA, {}).strings(KeyB, { TEXT("a"), TEXT("b") }), R"({"a":[],"b":["a","b"]})" },
		{ "bools", ServiceRequest().flag(KeyA, true).flag(KeyB, false), R"({"a":true,"b":false})" },
		{ "int32 and negative", ServiceRequest().number(KeyA, int32(5)).number(KeyB, int32(-2147483647 - 1)), R"({"a":5,"b":-2147483648})" },
		{ "int64 past 2^53 rounds to the nearest double", ServiceRequest().number(KeyA, (int64(1) << 53) + 1), R"({"a":9007199254740992})" },
		{ "uint64 maximum", ServiceRequest().number(KeyA, UINT64_MAX), R"({"a":1.8446744073709552e+19})" },
		{ "float widened exactly", ServiceRequest().number(KeyA, 0.1f), R"({"a":0.10000000149011612})" },
		{ "replacing keeps the first place", ServiceRequest().str(KeyA, TEXT("1")).str(KeyB, TEXT("2")).str(KeyA, TEXT("3")), R"({"a":"3","b":"2"})" },
		{ "keys differing in case are one key", ServiceRequest().str(KeyA, TEXT("1")).str(OperationParam(TEXT("A")), TEXT("2")), R"({"a":"2"})" },
		{ "nested object", ServiceRequest().nested(KeyA, ServiceRequest().str(KeyB, TEXT("x")).number(KeyC, 1)), R"({"a":{"b":"x","c":1}})" },
		{ "no keys", ServiceRequest(), R"({})" },
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Text(Case.Request), Case.Expected) << Case.Name;
	}
}

TEST(ServiceRequestWriters, AclIsWrittenOnlyWhenGiven)
{
	FFixedAcl Acl;
	// A null ACL adds no key at all, not even a null value, and the chain goes on to the next
	// writer.
	EXPECT_EQ(Text(ServiceRequest().str(KeyA, TEXT("x")).acl(KeyB, nullptr).number(KeyC, 1)), R"({"a":"x","c":1})");
	EXPECT_EQ(Text(ServiceRequest().str(KeyA, TEXT("x")).acl(KeyB, &Acl).number(KeyC, 1)), R"({"a":"x","b":{"other":2},"c":1})");
	// One call over both requests: the object is fetched once when given.
	EXPECT_EQ(Acl.Calls, 1);
}

// send() queues one call of the service and operation with the data written, reported to its
// callback; a request with a null callback is sent all the same.
TEST_F(CommsTest, ServiceRequestSendQueuesOneCallEach)
{
	Authenticate();
	FRecordingCallback& Callback = NewCallback(TEXT("cb"));
	// The request is a temporary that is gone after this statement, so what is queued cannot
	// depend on it when the message is captured below.
	ServiceRequest().str(KeyA, TEXT("one")).send(Client.get(), ServiceName::Entity, ServiceOperation::Read, &Callback);
	const FSentMessage First = CaptureMessage();
	EXPECT_EQ(First.Service, "entity");
	EXPECT_EQ(First.Operation, "READ");
	EXPECT_EQ(ToUtf8(ConvertUtilities::CondenseJson(First.Data.ToSharedRef())), R"({"a":"one"})");
	// The second request differs in service, operation and data, so anything carried over from the
	// first would show.
	ServiceRequest().str(KeyA, TEXT("two")).send(Client.get(), ServiceName::GlobalEntity, ServiceOperation::Create, nullptr);
	const FSentMessage Second = CaptureMessage();
	EXPECT_EQ(Second.Service, "globalEntity");
	EXPECT_EQ(Second.Operation, "CREATE");
	EXPECT_EQ(ToUtf8(ConvertUtilities::CondenseJson(Second.Data.ToSharedRef())), R"({"a":"two"})");
	// Two requests were sent but only one had a callback, so exactly one report is expected.
	ASSERT_EQ(Reports.size(), 1u);
	EXPECT_EQ(Reports[0].Tag, TEXT("cb"));
}
