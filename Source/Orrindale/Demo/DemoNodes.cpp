/*
 * Turns a class path and a function name into a reflected call and reports a failure as text.
 * CallStatic looks the class up first, while CallOn starts from an object. Both then pass the pins
 * to the call by name, whose result tests false and carries the reason when the call failed. The
 * return value is moved out only after a successful call, so OutReturn keeps its old content on
 * failure.
 */
#include "DemoNodes.h"

#include "UObject/Class.h"
#include "UObject/Object.h"
#include "UObject/Script.h"

#include <utility>

namespace DemoNodes
{
	UClass* FindClass(const TCHAR* ClassPath)
	{
		return FReflectionRegistry::FindClass(FString(ClassPath));
	}

	FString NodeName(const TCHAR* ClassPath, const TCHAR* Function)
	{
		FString Path(ClassPath);
		int32 Dot = INDEX_NONE;
		// FindLastChar writes the position to Dot, so a path ending in ".QWRelayProxy" gives
		// "QWRelayProxy"; a path without a dot is used whole.
		const FString Class = Path.FindLastChar(TEXT('.'), Dot) ? Path.Mid(Dot + 1) : Path;
		return Class + TEXT(".") + Function;
	}

	bool CallStatic(const TCHAR* ClassPath, const TCHAR* Function, TArray<FPinValue> Pins, FPinValue* OutReturn, FString& OutError)
	{
		const UClass* Class = FindClass(ClassPath);
		if (!Class)
		{
			OutError = FString::Printf(TEXT("the node %s is not in this build (no class %s)"), *NodeName(ClassPath, Function), ClassPath);
			return false;
		}
		FBlueprintCallResult Result = CallStaticFunctionByName(Class, FString(Function), Pins);
		if (!Result)
		{
			OutError = FString::Printf(TEXT("the node %s could not be called: %s"), *NodeName(ClassPath, Function), *Result.Error);
			return false;
		}
		if (OutReturn) *OutReturn = std::move(Result.ReturnValue);
		return true;
	}

	bool CallOn(UObject* Target, const TCHAR* Function, TArray<FPinValue> Pins, FPinValue* OutReturn, FString& OutError)
	{
		FBlueprintCallResult Result = CallFunctionByName(Target, FString(Function), Pins);
		if (!Result)
		{
			OutError = FString::Printf(TEXT("the node %s could not be called: %s"), Function, *Result.Error);
			return false;
		}
		if (OutReturn) *OutReturn = std::move(Result.ReturnValue);
		return true;
	}
}
