#pragma once

// A reflected receiver for the listener delegates in the tests: OnCallback binds only to a
// reflected function (UFUNCTION), and test sources are not run through the header tool, so the
// probe describes its one function to the object system by hand, as generated code would.

#include "CoreMinimal.h"
#include "BlueprintProxies/QWReturnData.h"
#include "UObject/GeneratedCppIncludes.h"
#include "UObject/Object.h"
#include "UObject/Package.h"

class UQWListenerProbe : public UObject
{
public:
	using ThisClass = UQWListenerProbe;
	using Super = UObject;
	using Super::Super;

	struct FReceived
	{
		FString JsonData;
		FQW_ReturnData AdditionalData;
	};

	// The handler that OnCallback is bound to.
	void Receive(FString JsonData, FQW_ReturnData AdditionalData)
	{
		Received.Add({ std::move(JsonData), std::move(AdditionalData) });
	}

	static void execReceive(UObject* Context, FFrame& Stack, void* const /*Result*/)
	{
		FString JsonData = Stack.ReadValue<FString>();
		FQW_ReturnData AdditionalData = Stack.ReadValue<FQW_ReturnData>();
		Stack.Finish();
		static_cast<UQWListenerProbe*>(Context)->Receive(std::move(JsonData), std::move(AdditionalData));
	}

	static UClass* StaticClass()
	{
		static const QWReflection::FParamDesc Params[] = {
			QWReflection::MakeParam<FString>(TEXT("JsonData"), CPF_Parm, TEXT("FString")),
			QWReflection::MakeParam<FQW_ReturnData>(TEXT("AdditionalData"), CPF_Parm, TEXT("FQW_ReturnData")),
		};
		static const QWReflection::FFunctionDesc Functions[] = {
			{ TEXT("Receive"), FUNC_Native | FUNC_Public, &execReceive, Params, 2, nullptr, 0 },
		};
		static const QWReflection::FClassDesc Desc = QWReflection::MakeClassDesc<UQWListenerProbe>(TEXT("QWListenerProbe"),
			TEXT("UQWListenerProbe"), TEXT("/Script/QWClientPluginTests"), CLASS_Native, &UObject::StaticClass, Functions, 1, nullptr, 0,
			nullptr, 0, nullptr, 0, TEXT(""));
		static UClass* Class = QWReflection::ConstructClass(Desc);
		return Class;
	}

	// A rooted probe; Release lets the garbage collector take it.
	static UQWListenerProbe* Make()
	{
		UQWListenerProbe* Probe = NewObject<UQWListenerProbe>(GetTransientPackage());
		Probe->AddToRoot();
		return Probe;
	}
	void Release()
	{
		RemoveFromRoot();
		ConditionalBeginDestroy();
	}

	TArray<FReceived> Received;
};

// The same for the delegates with one text (the RTT listeners' OnRTTCallback, the relay's
// connect results and system messages).
class UQWTextProbe : public UObject
{
public:
	using ThisClass = UQWTextProbe;
	using Super = UObject;
	using Super::Super;

	void Receive(FString Text) { Received.Add(std::move(Text)); }

	static void execReceive(UObject* Context, FFrame& Stack, void* const /*Result*/)
	{
		FString Text = Stack.ReadValue<FString>();
		Stack.Finish();
		static_cast<UQWTextProbe*>(Context)->Receive(std::move(Text));
	}

	static UClass* StaticClass()
	{
		static const QWReflection::FParamDesc Params[] = {
			QWReflection::MakeParam<FString>(TEXT("Text"), CPF_Parm, TEXT("FString")),
		};
		static const QWReflection::FFunctionDesc Functions[] = {
			{ TEXT("Receive"), FUNC_Native | FUNC_Public, &execReceive, Params, 1, nullptr, 0 },
		};
		static const QWReflection::FClassDesc Desc = QWReflection::MakeClassDesc<UQWTextProbe>(TEXT("QWTextProbe"), TEXT("UQWTextProbe"),
			TEXT("/Script/QWClientPluginTests"), CLASS_Native, &UObject::StaticClass, Functions, 1, nullptr, 0, nullptr, 0, nullptr, 0,
			TEXT(""));
		static UClass* Class = QWReflection::ConstructClass(Desc);
		return Class;
	}

	static UQWTextProbe* Make()
	{
		UQWTextProbe* Probe = NewObject<UQWTextProbe>(GetTransientPackage());
		Probe->AddToRoot();
		return Probe;
	}
	void Release()
	{
		RemoveFromRoot();
		ConditionalBeginDestroy();
	}

	TArray<FString> Received;
};
