#pragma once

#include "CoreMinimal.h"
#include "UObject/PinValue.h"

#include <utility>

class UClass;
class UObject;

// Calls Blueprint nodes by name through the reflection, as a graph does: the node's class is
// found by its script path and the function by its name, and the pins are checked against the
// function's parameters. A node that is not in the build, or pins that do not fit, give an error
// text instead of a call.
namespace DemoNodes
{
	// Script paths of the node classes the demo uses.
	inline constexpr const TCHAR* WrapperProxy = TEXT("/Script/QWClientPlugin.QWWrapperProxy");
	inline constexpr const TCHAR* ClientProxy = TEXT("/Script/QWClientPlugin.QWClientProxy");
	inline constexpr const TCHAR* RTTProxy = TEXT("/Script/QWClientPlugin.QWRTTProxy");
	inline constexpr const TCHAR* RTTLobbyCallbackProxy = TEXT("/Script/QWClientPlugin.QWRTTLobbyCallbackProxy");
	inline constexpr const TCHAR* LobbyProxy = TEXT("/Script/QWClientPlugin.QWLobbyProxy");
	inline constexpr const TCHAR* RelayProxy = TEXT("/Script/QWClientPlugin.QWRelayProxy");
	inline constexpr const TCHAR* RelayCallbackProxy = TEXT("/Script/QWClientPlugin.QWRelayCallbackProxy");
	inline constexpr const TCHAR* RelaySystemCallbackProxy = TEXT("/Script/QWClientPlugin.QWRelaySystemCallbackProxy");
	inline constexpr const TCHAR* RelayNetworkInterface = TEXT("/Script/Orrindale.RelayNetworkInterface");
	inline constexpr const TCHAR* SplatterAnimationLibrary = TEXT("/Script/Orrindale.SplatterAnimationLibrary");
	inline constexpr const TCHAR* GameplayStatics = TEXT("/Script/Engine.GameplayStatics");

	UClass* FindClass(const TCHAR* ClassPath);

	// A static node. True when it ran; OutReturn (may be null) then holds its result pin.
	bool CallStatic(const TCHAR* ClassPath, const TCHAR* Function, TArray<FPinValue> Pins, FPinValue* OutReturn, FString& OutError);

	// A member node on an object (an actor of the game module, say).
	bool CallOn(UObject* Target, const TCHAR* Function, TArray<FPinValue> Pins, FPinValue* OutReturn, FString& OutError);

	// "QWRelayProxy.Connect" for messages.
	FString NodeName(const TCHAR* ClassPath, const TCHAR* Function);

	// The result of a static node as a T; false (with the reason) when the node did not run or
	// returned something else.
	template <typename T>
	bool CallStaticFor(const TCHAR* ClassPath, const TCHAR* Function, TArray<FPinValue> Pins, T& Out, FString& OutError)
	{
		FPinValue Return;
		if (!CallStatic(ClassPath, Function, std::move(Pins), &Return, OutError)) return false;
		if (!Return.Holds<T>())
		{
			OutError = NodeName(ClassPath, Function) + TEXT(" returned ") + Return.GetTypeName();
			return false;
		}
		Out = Return.Get<T>();
		return true;
	}

	template <typename T>
	bool CallOnFor(UObject* Target, const TCHAR* Function, TArray<FPinValue> Pins, T& Out, FString& OutError)
	{
		FPinValue Return;
		if (!CallOn(Target, Function, std::move(Pins), &Return, OutError)) return false;
		if (!Return.Holds<T>())
		{
			OutError = FString(Function) + TEXT(" returned ") + Return.GetTypeName();
			return false;
		}
		Out = Return.Get<T>();
		return true;
	}
}
