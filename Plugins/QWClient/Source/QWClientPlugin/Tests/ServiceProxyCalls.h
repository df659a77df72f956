#pragma once

// The row of a call table of service nodes (SocialServiceProxyCalls.h, DataServiceProxyCalls.h): a
// Blueprint function, its pins without the wrapper pin, and the message it must send, written from
// the services' wire format. PinsWithWrapper puts the wrapper pin where the function declares it.

#include "CoreMinimal.h"
#include "QuarrowWrapper.h"
#include "UObject/Class.h"
#include "UObject/PinValue.h"

#include <initializer_list>
#include <string>

namespace QWServiceProxyCalls
{
	struct FProxyCall
	{
		UClass* Class;
		FString Function;
		// The pins without the wrapper pin, in order.
		TArray<FPinValue> Pins;
		std::string Service;
		std::string Operation;
		// The request data as it stands in the condensed packet text.
		std::string Data;
		// What the row shows beyond the function's plain call.
		std::string Note = {};

		std::string Name() const { return ToUtf8(Class->GetName()) + "." + ToUtf8(Function) + (Note.empty() ? "" : " (" + Note + ")"); }
	};

	inline FPinValue PinOf(const char* Text) { return FPinValue(FString(Text)); }
	template <typename T>
	FPinValue PinOf(const T& Value) { return FPinValue(Value); }

	template <typename... T>
	TArray<FPinValue> Pins(const T&... Values) { return TArray<FPinValue>{ PinOf(Values)... }; }

	inline TArray<FString> Ids(std::initializer_list<const char*> Values)
	{
		TArray<FString> Out;
		for (const char* Value : Values) Out.Add(FString(Value));
		return Out;
	}

	// The position of the function's wrapper pin: the first pin of most, the second of a few.
	inline int32 WrapperPinIndex(const FProxyCall& Call)
	{
		const UFunction* Function = Call.Class->FindFunctionByName(FName(*Call.Function), EIncludeSuperFlag::ExcludeSuper);
		if (!Function) return 0;
		const TArray<FProperty*>& Params = Function->GetProperties();
		for (int32 I = 0; I < Params.Num(); ++I)
		{
			if (Params[I]->GetPropertyClass() == UQuarrowWrapper::StaticClass()) return I;
		}
		return 0;
	}

	// The row's pins with WrapperPin in the wrapper's place.
	inline TArray<FPinValue> PinsWithWrapper(const FProxyCall& Call, UObject* WrapperPin)
	{
		TArray<FPinValue> Out = Call.Pins;
		Out.Insert(FPinValue(WrapperPin), WrapperPinIndex(Call));
		return Out;
	}
}
