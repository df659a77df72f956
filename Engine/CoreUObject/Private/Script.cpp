/*
 * Calls reflected functions with arguments held in pins. The by-name helpers find the function,
 * and UFunction::Invoke checks the target, pin count and pin types, prepares the return storage
 * and runs the native thunk. The thunk takes its arguments in order from an FFrame through
 * NextPin, and Finish confirms that none are left. Bad input from a caller comes back as
 * Result.Error, while a thunk that disagrees with its pins is a fatal error.
 */
#include "UObject/Script.h"

#include "UObject/Class.h"

FFrame::FFrame(const UFunction* InNode, UObject* InObject, TArray<FPinValue>& InPins)
	: Node(InNode)
	, Object(InObject)
	, Pins(&InPins)
{
}

FPinValue& FFrame::NextPin(const std::type_info& Expected)
{
	if (Cursor >= Pins->Num())
	{
		UE_LOG(LogObj, Fatal, TEXT("%s: the thunk read more pins than the call has"), Node ? *Node->GetName() : TEXT("?"));
		QWCheckFailed("FFrame read past its pins", __FILE__, __LINE__);
	}
	FPinValue& Pin = (*Pins)[Cursor++];
	// Invoke has already coerced the pins, so a mismatch here means the thunk and the declared
	// parameters differ.
	if (!Pin.GetOps() || *Pin.GetOps()->StorageType != Expected)
	{
		UE_LOG(LogObj, Fatal, TEXT("%s: pin %d holds %s, not the parameter's type"), Node ? *Node->GetName() : TEXT("?"), Cursor - 1, *Pin.GetTypeName());
		QWCheckFailed("FFrame pin of the wrong type", __FILE__, __LINE__);
	}
	return Pin;
}

void FFrame::Finish()
{
	check(Cursor == Pins->Num());
}

FBlueprintCallResult UFunction::Invoke(UObject* Target, TArray<FPinValue>& Pins) const
{
	FBlueprintCallResult Result;
	if (!NativeFunc)
	{
		Result.Error = FString::Printf(TEXT("%s has no native thunk"), *GetName());
		return Result;
	}
	const bool bStatic = HasAnyFunctionFlags(FUNC_Static);
	if (!bStatic)
	{
		if (!IsValid(Target))
		{
			Result.Error = FString::Printf(TEXT("%s needs a live target object"), *GetName());
			return Result;
		}
		// An interface is accepted through ImplementsInterface as well as through the parent chain
		// that IsA follows.
		if (OwnerClass && !Target->IsA(OwnerClass) && !(OwnerClass->HasAnyClassFlags(CLASS_Interface) && Target->GetClass()->ImplementsInterface(OwnerClass)))
		{
			Result.Error = FString::Printf(TEXT("%s is not a function of %s"), *GetName(), *Target->GetClass()->GetName());
			return Result;
		}
	}
	if (Pins.Num() != GetNumInputPins())
	{
		Result.Error = FString::Printf(TEXT("%s takes %d pins, %d given"), *GetName(), GetNumInputPins(), Pins.Num());
		return Result;
	}
	// Counts pins apart from properties, because the return property has no pin: with A, Return, B
	// the pins 0 and 1 go to A and B.
	int32 PinIndex = 0;
	for (FProperty* Param : PropertyPtrs)
	{
		if (Param == ReturnProperty)
		{
			continue;
		}
		FString Error;
		// Coerce works on the caller's own pins, so those before a failing one may already be
		// converted.
		if (!Param->GetOps().Coerce(Pins[PinIndex], Error))
		{
			Result.Error = FString::Printf(TEXT("%s: pin '%s': %s"), *GetName(), *Param->GetName(), *Error);
			return Result;
		}
		++PinIndex;
	}
	if (ReturnProperty)
	{
		// The result owns the return storage before the thunk writes into it, so it is freed with
		// the result.
		Result.ReturnValue.Adopt(&ReturnProperty->GetOps(), ReturnProperty->GetOps().NewStorage());
	}
	FFrame Stack(this, bStatic ? nullptr : Target, Pins);
	NativeFunc(bStatic ? nullptr : Target, Stack, Result.ReturnValue.GetData());
	Result.bSucceeded = true;
	return Result;
}

FBlueprintCallResult CallFunctionByName(UObject* Target, const FString& FunctionName, TArray<FPinValue>& Pins)
{
	FBlueprintCallResult Result;
	if (!IsValid(Target))
	{
		Result.Error = FString::Printf(TEXT("no live object to call %s on"), *FunctionName);
		return Result;
	}
	UFunction* Function = Target->FindFunction(FName(FunctionName));
	if (!Function)
	{
		Result.Error = FString::Printf(TEXT("%s has no reflected function %s"), *Target->GetClass()->GetName(), *FunctionName);
		return Result;
	}
	return Function->Invoke(Target, Pins);
}

FBlueprintCallResult CallFunctionByName(UObject* Target, const FString& FunctionName, TArray<FPinValue>&& Pins)
{
	// A named rvalue reference is an lvalue, so this calls the overload above and not itself.
	return CallFunctionByName(Target, FunctionName, Pins);
}

FBlueprintCallResult CallStaticFunctionByName(const UClass* Class, const FString& FunctionName, TArray<FPinValue>& Pins)
{
	FBlueprintCallResult Result;
	UFunction* Function = Class ? Class->FindFunctionByName(FName(FunctionName)) : nullptr;
	if (!Function)
	{
		Result.Error = FString::Printf(TEXT("%s has no reflected function %s"), Class ? *Class->GetName() : TEXT("(no class)"), *FunctionName);
		return Result;
	}
	// Checked here because Invoke would otherwise only complain about the null target.
	if (!Function->HasAnyFunctionFlags(FUNC_Static))
	{
		Result.Error = FString::Printf(TEXT("%s is not static; call it on an object"), *FunctionName);
		return Result;
	}
	return Function->Invoke(nullptr, Pins);
}

FBlueprintCallResult CallStaticFunctionByName(const UClass* Class, const FString& FunctionName, TArray<FPinValue>&& Pins)
{
	return CallStaticFunctionByName(Class, FunctionName, Pins);
}
