#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/PinValue.h"

#include <type_traits>

// The frame of one call of a reflected function, as a Blueprint graph makes it: the function,
// the object it runs on and the pins, read by the native thunk one after another in
// declaration order. The pins belong to the caller; a thunk reads a by-value parameter as a
// copy and a reference parameter as a reference to the caller's pin.
class COREUOBJECT_API FFrame
{
public:
	FFrame(const UFunction* InNode, UObject* InObject, TArray<FPinValue>& InPins);

	const UFunction* Node;
	UObject* Object;

	template <typename T>
	decltype(auto) ReadValue()
	{
		FPinValue& Pin = NextPin(typeid(typename QWReflection::TStorageOf<T>::Type));
		using S = typename QWReflection::TStorageOf<T>::Type;
		if constexpr (std::is_same_v<S, T>)
		{
			return static_cast<T&>(*static_cast<T*>(Pin.GetData()));
		}
		else
		{
			return QWReflection::FromStorage<T>(*static_cast<S*>(Pin.GetData()));
		}
	}

	template <typename T>
	T& ReadRef()
	{
		static_assert(std::is_same_v<typename QWReflection::TStorageOf<T>::Type, T>, "object references cannot be reference parameters");
		return *static_cast<T*>(NextPin(typeid(T)).GetData());
	}

	// Every pin has been read (P_FINISH).
	void Finish();

private:
	FPinValue& NextPin(const std::type_info& Expected);

	TArray<FPinValue>* Pins;
	int32 Cursor = 0;
};

// The outcome of a call by name: whether it ran, why not, and the function's result (unset
// for functions without one).
struct FBlueprintCallResult
{
	bool bSucceeded = false;
	FString Error;
	FPinValue ReturnValue;

	explicit operator bool() const { return bSucceeded; }
};

// Calls a reflected function by name with pins, through its native thunk. For a member
// function Target is the object; static functions may be called on any object of the class
// or, with the class only, through CallStaticFunctionByName. The name is matched ignoring case.
COREUOBJECT_API FBlueprintCallResult CallFunctionByName(UObject* Target, const FString& FunctionName, TArray<FPinValue>& Pins);
COREUOBJECT_API FBlueprintCallResult CallFunctionByName(UObject* Target, const FString& FunctionName, TArray<FPinValue>&& Pins);
COREUOBJECT_API FBlueprintCallResult CallStaticFunctionByName(const UClass* Class, const FString& FunctionName, TArray<FPinValue>& Pins);
COREUOBJECT_API FBlueprintCallResult CallStaticFunctionByName(const UClass* Class, const FString& FunctionName, TArray<FPinValue>&& Pins);

// The thunk signature, for code that declares its own native functions.
#define DECLARE_FUNCTION(func) static void func(UObject* Context, FFrame& Stack, void* const Z_Param__Result)
#define DEFINE_FUNCTION(func) void func(UObject* Context, FFrame& Stack, void* const Z_Param__Result)
