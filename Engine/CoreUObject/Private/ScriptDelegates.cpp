/*
 * Binds an object and a function name together, alone or in a list, and calls the function with
 * pins. A single delegate resolves its target and function at the moment of use, so a binding can
 * go dead without being removed. The multicast list tags each entry with an id; a broadcast walks
 * a snapshot and checks each id against the live list, so a handler may add or remove bindings
 * while it runs.
 */
#include "UObject/ScriptDelegates.h"

#include "UObject/Class.h"
#include "UObject/Script.h"

namespace QWReflection
{
	FName FunctionNameFromQualified(const TCHAR* QualifiedName)
	{
		// For "&UFoo::OnDone" the last "::" is found and "OnDone" is kept. Without a qualifier, as
		// in "& OnDone", the ampersand is stripped instead, and the second trim removes the space
		// that followed it.
		FString Name(QualifiedName);
		const int32 Colons = Name.Find(TEXT("::"), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
		if (Colons != INDEX_NONE)
		{
			Name = Name.Mid(Colons + 2);
		}
		Name = Name.TrimStartAndEnd();
		Name.RemoveFromStart(TEXT("&"));
		return FName(Name.TrimStartAndEnd());
	}

	bool CheckDynamicBinding(const UObject* Object, FName FunctionName)
	{
		// Tested first because the message further down reads the object's class.
		if (!Object)
		{
			UE_LOG(LogObj, Error, TEXT("Unable to bind a delegate to %s: no object"), *FunctionName.ToString());
			return false;
		}
		if (!Object->FindFunction(FunctionName))
		{
			UE_LOG(LogObj, Error, TEXT("Unable to bind a delegate to %s::%s: it is not a reflected function (UFUNCTION)"),
				*Object->GetClass()->GetName(), *FunctionName.ToString());
			return false;
		}
		return true;
	}
}

void FScriptDelegate::BindUFunction(UObject* InObject, const FName& InFunctionName)
{
	// Clears bFunctionFound and Invoker from the previous binding; a stale bFunctionFound would
	// let IsBound skip the lookup on the new target.
	Unbind();
	Object = InObject;
	FunctionName = InFunctionName;
}

bool FScriptDelegate::IsBound() const
{
	UObject* Target = Object.Get();
	return Target && !FunctionName.IsNone() && (bFunctionFound || Target->FindFunction(FunctionName) != nullptr);
}

bool FScriptDelegate::IsBoundToObject(const void* InObject) const
{
	// A null argument is refused, since an empty delegate also yields null and would otherwise
	// match it.
	return InObject && Object.Get(true) == InObject;
}

void FScriptDelegate::Unbind()
{
	Object.Reset();
	FunctionName = FName();
	Invoker.reset();
	bFunctionFound = false;
}

FBlueprintCallResult FScriptDelegate::ProcessDelegate(TArray<FPinValue>& Pins) const
{
	UObject* Target = Object.Get();
	if (!Target)
	{
		FBlueprintCallResult Result;
		Result.Error = TEXT("the delegate is not bound to a live object");
		return Result;
	}
	return CallFunctionByName(Target, FunctionName.ToString(), Pins);
}

void FMulticastScriptDelegate::Add(const FScriptDelegate& Delegate)
{
	for (const FEntry& E : InvocationList)
	{
		// A duplicate is dropped, and the first entry keeps its id and place in the order.
		if (E.Delegate == Delegate)
		{
			return;
		}
	}
	FEntry Entry;
	// Ids are not restarted by Clear, so a binding removed and added again during a broadcast has
	// a new id and its snapshot entry is skipped.
	Entry.Id = NextId++;
	Entry.Delegate = Delegate;
	InvocationList.Add(Entry);
}

void FMulticastScriptDelegate::Remove(const FScriptDelegate& Delegate)
{
	InvocationList.RemoveAll([&](const FEntry& E) { return E.Delegate == Delegate; });
}

void FMulticastScriptDelegate::Remove(const UObject* InObject, FName InFunctionName)
{
	InvocationList.RemoveAll([&](const FEntry& E) {
		return E.Delegate.Object.Get(true) == InObject && E.Delegate.FunctionName == InFunctionName;
	});
}

void FMulticastScriptDelegate::RemoveAll(const void* InObject)
{
	// IsBoundToObject rejects null, so a null argument removes nothing.
	InvocationList.RemoveAll([&](const FEntry& E) { return E.Delegate.IsBoundToObject(InObject); });
}

void FMulticastScriptDelegate::Clear()
{
	InvocationList.Empty();
}

bool FMulticastScriptDelegate::IsBound() const
{
	for (const FEntry& E : InvocationList)
	{
		if (E.Delegate.IsBound())
		{
			return true;
		}
	}
	return false;
}

bool FMulticastScriptDelegate::Contains(const UObject* InObject, FName InFunctionName) const
{
	for (const FEntry& E : InvocationList)
	{
		if (E.Delegate.Object.Get(true) == InObject && E.Delegate.FunctionName == InFunctionName)
		{
			return true;
		}
	}
	return false;
}

TArray<UObject*> FMulticastScriptDelegate::GetAllObjects() const
{
	TArray<UObject*> Objects;
	for (const FEntry& E : InvocationList)
	{
		if (UObject* O = E.Delegate.GetUObject())
		{
			Objects.AddUnique(O);
		}
	}
	return Objects;
}

bool FMulticastScriptDelegate::StillBound(uint64 Id) const
{
	for (const FEntry& E : InvocationList)
	{
		if (E.Id == Id)
		{
			return true;
		}
	}
	return false;
}

void FMulticastScriptDelegate::ProcessMulticastDelegate(const TArray<FPinValue>& Pins) const
{
	const TArray<FEntry> Snapshot = SnapshotForBroadcast();
	for (const FEntry& E : Snapshot)
	{
		if (!StillBound(E.Id) || !E.Delegate.IsBound())
		{
			continue;
		}
		// Reference parameters write back into their pins, so every handler starts from a fresh
		// copy and the caller's pins stay unchanged.
		TArray<FPinValue> Copy = Pins;
		E.Delegate.ProcessDelegate(Copy);
	}
}
