#pragma once

// The fixture of the service node tests against the local backend: a signed-in wrapper, a row of
// a call table run through its thunk with a given wrapper pin, its one message on the wire and its
// one report, and the rows whose wrapper pin is left unset.

#include "BlueprintNodeFixture.h"
#include "QuarrowComms.h"
#include "RecordedRequests.h"
#include "ServiceProxyCalls.h"

#include <set>
#include <string>
#include <vector>

class ServiceProxyNodeFixture : public BlueprintNodeFixture
{
protected:
	using FProxyCall = QWServiceProxyCalls::FProxyCall;

	// A wrapper signed in through the wrapper node, without heartbeats that would mix with the
	// requests under test.
	UQuarrowWrapper* SignedInWrapper()
	{
		UQuarrowWrapper* Wrapper = NewWrapper();
		ExpectRecord(Run(Wrapper, UQWWrapperProxy::StaticClass(), TEXT("AuthenticateAnonymous"), { FPinValue(Pin(Wrapper)) }), "success",
			"authenticationV2", "AUTHENTICATE", 200, 0);
		Wrapper->getClient()->getComms()->SetHeartbeatInterval(1000000);
		return Wrapper;
	}

	// Runs the call with that wrapper pin and returns what it reported.
	FNodeOutcome RunCall(UQuarrowWrapper* Wrapper, UObject* WrapperPin, const FProxyCall& Call)
	{
		return Run(Wrapper, Call.Class, *Call.Function, QWServiceProxyCalls::PinsWithWrapper(Call, WrapperPin));
	}

	// Runs the call and expects its message on the wire and one success with its record.
	void ExpectSentAndAnswered(UQuarrowWrapper* Wrapper, UObject* WrapperPin, const FProxyCall& Call)
	{
		SCOPED_TRACE(Call.Name());
		ASSERT_TRUE(backend().clearRequests());
		ExpectRecord(RunCall(Wrapper, WrapperPin, Call), "success", Call.Service.c_str(), Call.Operation.c_str(), 200, 0);
		QWRecordedRequests::ExpectOneMessage(backend(), Call.Service, Call.Operation, Call.Data);
	}

	static std::string WrapperPinName(const FProxyCall& Call)
	{
		const UFunction* Function = Call.Class->FindFunctionByName(FName(*Call.Function), EIncludeSuperFlag::ExcludeSuper);
		const int32 Index = QWServiceProxyCalls::WrapperPinIndex(Call);
		return Function && Function->GetProperties().Num() > Index ? Utf8(Function->GetProperties()[Index]->GetName()) : std::string();
	}

	// With Wrapper as the default wrapper instance, runs with an unset wrapper pin the first row of
	// each class and every row whose wrapper pin is named or placed otherwise; expects each to send
	// and answer, and returns the names of the wrapper pins it ran. Classes is the number of classes
	// the rows cover.
	std::set<std::string> ExpectUnsetWrapperPinsUseTheDefault(UQuarrowWrapper* Wrapper, const std::vector<FProxyCall>& Calls, size_t Classes)
	{
		UQWWrapperProxy::SetDefaultQuarrowInstance(Wrapper);
		std::set<UClass*> Seen;
		std::set<std::string> PinNames;
		for (const FProxyCall& Call : Calls)
		{
			const std::string PinName = WrapperPinName(Call);
			if (Seen.insert(Call.Class).second || PinName != "quarrowWrapper" || QWServiceProxyCalls::WrapperPinIndex(Call) != 0)
			{
				ExpectSentAndAnswered(Wrapper, nullptr, Call);
				PinNames.insert(PinName);
			}
		}
		EXPECT_EQ(Seen.size(), Classes);
		UQWWrapperProxy::ClearDefaultQuarrowInstance();
		return PinNames;
	}
};
