/*
 * Checks the game module from the engine's side: how it is registered, which types its reflection
 * package holds, which flags and pins its functions have, and whether they run when called by
 * name. Expected signatures are written as strings and compared with strings built from the
 * reflected properties. The tests that call functions by name spawn the relay actor in a world of
 * their own, then destroy that world and collect garbage. The last one also feeds a hand-built
 * relay packet to the client, so that a net id can be resolved without a server.
 */
#include "Orrindale.h"
#include "OrrindaleGameModeBase.h"
#include "RelayNetworkInterface.h"
#include "SplatterAnimationLibrary.h"

#include "Engine/World.h"
#include "Modules/ModuleManager.h"
#include "QuarrowClient.h"
#include "QuarrowRelayComms.h"
#include "QuarrowWrapper.h"
#include "RelayTestPeers.h"
#include "UObject/Class.h"
#include "UObject/Script.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{
	std::string Utf8(const FString& Text) { return std::string(TCHAR_TO_UTF8(*Text)); }

	using FNames = std::vector<std::string>;

	// Each parameter of a function as "name:type:flags".
	using FPins = std::vector<std::string>;

	// Flags are compared for equality and not as a mask, so one additional or lost flag on a pin
	// fails the test.
	constexpr EPropertyFlags In = CPF_Parm | CPF_NativeAccessSpecifierPublic;
	constexpr EPropertyFlags Return = CPF_Parm | CPF_OutParm | CPF_ReturnParm | CPF_NativeAccessSpecifierPublic;
	const EFunctionFlags Node = FUNC_Native | FUNC_Final | FUNC_Public | FUNC_BlueprintCallable;

	// Must give the same format as PinsOf, as the two are compared as plain strings. A mismatch
	// then prints the name, type and decimal flags of both sides.
	std::string Pin(const char* Name, const char* Type, EPropertyFlags Flags)
	{
		return std::string(Name) + ":" + Type + ":" + std::to_string(Flags);
	}

	FPins PinsOf(const UFunction* Function)
	{
		FPins Out;
		for (const FProperty* Parameter : Function->GetProperties())
		{
			Out.push_back(Utf8(Parameter->GetName()) + ":" + Utf8(Parameter->GetTypeName()) + ":" + std::to_string(Parameter->GetPropertyFlags()));
		}
		return Out;
	}

	// Compares the full list of names first, so an unexpected function fails as well as a lost
	// one. The order counts too: Expected has to follow the order of GetFunctions.
	void ExpectFunctions(const UClass* Class, EFunctionFlags Flags, const std::vector<std::pair<const char*, FPins>>& Expected)
	{
		FNames Names;
		for (const UFunction* Function : Class->GetFunctions()) Names.push_back(Utf8(Function->GetName()));
		FNames ExpectedNames;
		for (const auto& [Name, Pins] : Expected) ExpectedNames.push_back(Name);
		EXPECT_EQ(Names, ExpectedNames);
		for (const auto& [Name, Pins] : Expected)
		{
			// Adds the function's name to any failure below, which would otherwise not tell which
			// entry was being checked.
			SCOPED_TRACE(Name);
			const UFunction* Function = Class->FindFunctionByName(FName(Name));
			// A fatal assertion in a helper returns from the helper only: the entries after this
			// one go unchecked, but the calling test carries on.
			ASSERT_NE(Function, nullptr);
			EXPECT_EQ(Function->GetFunctionFlags(), Flags);
			EXPECT_EQ(PinsOf(Function), Pins);
		}
	}
}

TEST(OrrindaleModule, IsThePrimaryGameModuleWithTheDefaultImplementation)
{
	FModuleManager& Manager = FModuleManager::Get();
	ASSERT_TRUE(Manager.ModuleExists(TEXT("Orrindale")));
	EXPECT_TRUE(Manager.GetPrimaryGameName().Equals(TEXT("Orrindale"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Manager.GetBuildTargetName().Equals(TEXT("Orrindale"), ESearchCase::CaseSensitive));

	// Modules are started here because the checks below need the loaded instance, and are shut
	// down again at the end of the test.
	Manager.StartupAll();
	IModuleInterface* Module = Manager.GetModule(TEXT("Orrindale"));
	ASSERT_NE(Module, nullptr);
	// The cast also accepts a class derived from the default implementation.
	EXPECT_NE(dynamic_cast<FDefaultGameModuleImpl*>(Module), nullptr);
	EXPECT_TRUE(Module->IsGameModule());
	EXPECT_TRUE(Manager.IsModuleLoaded(TEXT("QWClientPlugin")));
	Manager.ShutdownAll();
	EXPECT_FALSE(Manager.IsModuleLoaded(TEXT("Orrindale")));
}

TEST(OrrindaleModule, PackageHoldsTheGamesFourTypes)
{
	const FScriptPackage* Package = FReflectionRegistry::FindPackage(TEXT("/Script/Orrindale"));
	ASSERT_NE(Package, nullptr);

	FNames Classes;
	for (const UClass* Class : Package->GetClasses()) Classes.push_back(Utf8(Class->GetName()));
	// Names are reflected without their C++ prefix: ARelayNetworkInterface appears as
	// RelayNetworkInterface.
	EXPECT_EQ(Classes, (FNames{ "OrrindaleGameModeBase", "RelayNetworkInterface", "SplatterAnimationLibrary" }));
	FNames Structs;
	for (const UScriptStruct* Struct : Package->GetStructs()) Structs.push_back(Utf8(Struct->GetName()));
	EXPECT_EQ(Structs, FNames{ "AppIds" });
	EXPECT_TRUE(Package->GetEnums().IsEmpty());
	EXPECT_TRUE(Package->GetDelegateSignatures().IsEmpty());

	struct FClassCase { UClass* Class; UClass* Super; EClassFlags Flags; };
	const EClassFlags Native = CLASS_Native | CLASS_MatchedSerializers;
	// The two actor classes carry CLASS_RequiredAPI and the function library does not; as flags
	// are compared exactly, adding it there would fail.
	for (const FClassCase& Case : { FClassCase{ ARelayNetworkInterface::StaticClass(), AActor::StaticClass(), Native | CLASS_RequiredAPI },
			 FClassCase{ AOrrindaleGameModeBase::StaticClass(), AGameModeBase::StaticClass(), Native | CLASS_RequiredAPI },
			 FClassCase{ USplatterAnimationLibrary::StaticClass(), UBlueprintFunctionLibrary::StaticClass(), Native } })
	{
		SCOPED_TRACE(Utf8(Case.Class->GetName()));
		EXPECT_EQ(Package->FindClass(Case.Class->GetName()), Case.Class);
		EXPECT_EQ(Case.Class->GetPackageName(), FString(TEXT("/Script/Orrindale")));
		EXPECT_EQ(Case.Class->GetSuperClass(), Case.Super);
		EXPECT_EQ(Case.Class->GetClassFlags(), Case.Flags);
		EXPECT_TRUE(Case.Class->GetProperties().IsEmpty());
	}
	EXPECT_TRUE(AOrrindaleGameModeBase::StaticClass()->GetFunctions().IsEmpty());

	UScriptStruct* AppIds = FReflectionRegistry::FindStruct(TEXT("/Script/Orrindale.AppIds"));
	ASSERT_NE(AppIds, nullptr);
	// The lookup by path has to end at the very object that StaticStruct returns, not at an equal
	// copy.
	EXPECT_EQ(AppIds, FAppIds::StaticStruct());
	FNames Fields;
	for (const FProperty* Field : AppIds->GetProperties())
	{
		Fields.push_back(Utf8(Field->GetName()));
		EXPECT_EQ(Field->GetKind(), EPropertyKind::Str);
		EXPECT_EQ(Field->GetPropertyFlags(), CPF_BlueprintVisible | CPF_NativeAccessSpecifierPublic);
	}
	EXPECT_EQ(Fields, (FNames{ "serverUrl", "secretKey", "appId" }));
	FAppIds Ids;
	// Index 2 is appId by the field order checked above. Writing through the reflected property
	// and finding the two neighbours still empty shows that it addresses the right member.
	EXPECT_TRUE(AppIds->GetProperties()[2]->SetValueFromPin(&Ids, FPinValue(FString(TEXT("12345")))));
	EXPECT_EQ(Utf8(Ids.appId), "12345");
	EXPECT_TRUE(Ids.serverUrl.IsEmpty() && Ids.secretKey.IsEmpty());
}

TEST(OrrindaleModule, FunctionsAreBlueprintNodesWithTheirPinNames)
{
	// Entries are in the order of the reflected list, and the return value comes last among the
	// pins.
	ExpectFunctions(ARelayNetworkInterface::StaticClass(), Node, {
		{ "GetProfileIDFromNetID", { Pin("netId", "int32", In), Pin("wrapper", "UQuarrowWrapper*", In), Pin("ReturnValue", "FString", Return) } },
		{ "GetProfileIdFromString", { Pin("data", "FString", In), Pin("ReturnValue", "FString", Return) } },
		{ "GetQuarrowVersion", { Pin("wrapper", "UQuarrowWrapper*", In), Pin("ReturnValue", "FString", Return) } },
		{ "QWBytesToString", { Pin("in_data", "TArray<uint8>", In), Pin("ReturnValue", "FString", Return) } },
		{ "QWStringToBytes", { Pin("in_string", "FString", In), Pin("ReturnValue", "TArray<uint8>", Return) } },
	});
	// The library's functions differ from the actor's only by FUNC_Static, which lets them be
	// called without an object.
	ExpectFunctions(USplatterAnimationLibrary::StaticClass(), Node | FUNC_Static, {
		{ "FadeOpacityOverTime", { Pin("t", "float", In), Pin("a", "float", In), Pin("ReturnValue", "float", Return) } },
		{ "HexToColor", { Pin("HexString", "FString", In), Pin("ReturnValue", "FColor", Return) } },
		{ "SplatOpacityOverTime", { Pin("t", "float", In), Pin("a", "float", In), Pin("ReturnValue", "float", Return) } },
		{ "SplatSizeOverTime", { Pin("t", "float", In), Pin("a", "float", In), Pin("b", "float", In), Pin("ReturnValue", "float", Return) } },
	});
	const UFunction* HexToColor = USplatterAnimationLibrary::StaticClass()->FindFunctionByName(FName(TEXT("HexToColor")));
	ASSERT_NE(HexToColor, nullptr);
	// The pin string holds only the type's name, so the struct object behind the return value is
	// checked separately.
	EXPECT_EQ(HexToColor->GetReturnProperty()->GetStruct(), TBaseStructure<FColor>::Get());
}

TEST(OrrindaleModule, FunctionsRunThroughTheirThunksByName)
{
	UWorld* World = UWorld::CreateWorld(EWorldType::Game, false);
	ARelayNetworkInterface* Relay = World->SpawnActor<ARelayNetworkInterface>();
	ASSERT_NE(Relay, nullptr);
	// The actor has begun play as soon as it is spawned, with no tick of the world in between.
	EXPECT_TRUE(Relay->HasActorBegunPlay());

	FBlueprintCallResult Result = CallFunctionByName(Relay, TEXT("QWStringToBytes"), { FPinValue(FString(TEXT("\u00E9!"))) });
	ASSERT_TRUE(Result) << Utf8(Result.Error);
	// Kept for the next call, so the encoded bytes go back in through a pin and have to give the
	// same text.
	const TArray<uint8> Bytes = Result.ReturnValue.Get<TArray<uint8>>();
	EXPECT_EQ(std::vector<uint8>(Bytes.GetData(), Bytes.GetData() + Bytes.Num()), (std::vector<uint8>{ 0xC3, 0xA9, '!' }));

	Result = CallFunctionByName(Relay, TEXT("QWBytesToString"), { FPinValue(Bytes) });
	ASSERT_TRUE(Result) << Utf8(Result.Error);
	EXPECT_EQ(Utf8(Result.ReturnValue.Get<FString>()), "\u00E9!");

	// A null object is a valid value for the wrapper pin; the call must succeed and not be
	// refused.
	Result = CallFunctionByName(Relay, TEXT("GetQuarrowVersion"), { FPinValue(nullptr) });
	ASSERT_TRUE(Result) << Utf8(Result.Error);
	EXPECT_EQ(Utf8(Result.ReturnValue.Get<FString>()), "6.1.0");

	// The text has 9 characters; the first 6 are cut off and positions 7 to 9 remain.
	Result = CallFunctionByName(Relay, TEXT("GetProfileIdFromString"), { FPinValue(FString(TEXT("prefixABC"))) });
	ASSERT_TRUE(Result) << Utf8(Result.Error);
	EXPECT_EQ(Utf8(Result.ReturnValue.Get<FString>()), "ABC");

	// A pin of another type is refused, not converted.
	Result = CallFunctionByName(Relay, TEXT("GetQuarrowVersion"), { FPinValue(int32(1)) });
	EXPECT_FALSE(Result);

	UClass* Library = USplatterAnimationLibrary::StaticClass();
	Result = CallStaticFunctionByName(Library, TEXT("SplatSizeOverTime"), { FPinValue(2.0f), FPinValue(1.0f), FPinValue(0.0f) });
	ASSERT_TRUE(Result) << Utf8(Result.Error);
	const float Size = Result.ReturnValue.Get<float>();
	// -0 equals 0 in this comparison, so the sign is checked on the next line.
	EXPECT_EQ(Size, 0.0f);
	EXPECT_TRUE(std::signbit(Size));

	Result = CallStaticFunctionByName(Library, TEXT("SplatOpacityOverTime"), { FPinValue(0.0f), FPinValue(1.0f) });
	ASSERT_TRUE(Result) << Utf8(Result.Error);
	EXPECT_EQ(Result.ReturnValue.Get<float>(), 0.25f);

	Result = CallStaticFunctionByName(Library, TEXT("FadeOpacityOverTime"), { FPinValue(1.0f), FPinValue(2.0f) });
	ASSERT_TRUE(Result) << Utf8(Result.Error);
	EXPECT_EQ(Result.ReturnValue.Get<float>(), 0.75f);

	Result = CallStaticFunctionByName(Library, TEXT("HexToColor"), { FPinValue(FString(TEXT("#F80"))) });
	ASSERT_TRUE(Result) << Utf8(Result.Error);
	EXPECT_EQ(Result.ReturnValue.Get<FColor>(), FColor(255, 136, 0, 255));

	// Blueprint floats are single precision: a double pin is refused.
	EXPECT_FALSE(CallStaticFunctionByName(Library, TEXT("FadeOpacityOverTime"), { FPinValue(1.0), FPinValue(2.0f) }));

	World->DestroyWorld(false);
	CollectGarbage();
}

// The net id of a member maps to the profile id inside its connection id once the relay server
// has announced the member; anything else gives "" and touches no client.
TEST(OrrindaleModule, ProfileIdOfANetIdComesFromTheWrappersRelayLink)
{
	UWorld* World = UWorld::CreateWorld(EWorldType::Game, false);
	ARelayNetworkInterface* Relay = World->SpawnActor<ARelayNetworkInterface>();
	UQuarrowWrapper* Wrapper = NewObject<UQuarrowWrapper>();
	// Nothing else here holds the wrapper, so it is rooted to survive any collection while the
	// test uses it.
	Wrapper->AddToRoot();

	EXPECT_EQ(Utf8(Relay->GetProfileIDFromNetID(3, Wrapper)), "") << "before any relay connection";
	EXPECT_EQ(Utf8(Relay->GetProfileIDFromNetID(3, nullptr)), "");

	// An RSMG system message: length, control byte 0, message id, then the JSON text.
	const std::string Json = R"({"op":"CONNECT","netId":3,"cxId":"10001:profile-of-three:7"})";
	// Starts with five header bytes: two for the length, the control byte and a two-byte message
	// id of 1. The length stays 0 until the text has been added.
	std::vector<uint8> Packet = { 0, 0, 0, 0, 1 };
	Packet.insert(Packet.end(), Json.begin(), Json.end());
	// The length counts the header too and is stored high byte first. With 60 characters of JSON
	// the packet has 65 bytes, so these become 0x00 and 0x41.
	Packet[0] = static_cast<uint8>(Packet.size() >> 8);
	Packet[1] = static_cast<uint8>(Packet.size() & 0xFF);
	// Hands the packet straight to the relay code, so the member is announced without a socket.
	FRelayCommsTestPeer(*Wrapper->getClient()->getRelayComms()).Feed(Packet.data(), static_cast<int>(Packet.size()));

	// The profile id is the part of cxId between the two colons.
	EXPECT_EQ(Utf8(Relay->GetProfileIDFromNetID(3, Wrapper)), "profile-of-three");
	EXPECT_EQ(Utf8(Relay->GetProfileIDFromNetID(4, Wrapper)), "") << "a net id with no member";
	const FBlueprintCallResult Result = CallFunctionByName(Relay, TEXT("GetProfileIDFromNetID"), { FPinValue(int32(3)), FPinValue(Wrapper) });
	ASSERT_TRUE(Result) << Utf8(Result.Error);
	EXPECT_EQ(Utf8(Result.ReturnValue.Get<FString>()), "profile-of-three");

	// A wrapper whose destruction has begun has no client to ask.
	Wrapper->RemoveFromRoot();
	Wrapper->ConditionalBeginDestroy();
	// The pointer can still be passed because no garbage has been collected since destruction
	// began.
	EXPECT_EQ(Utf8(Relay->GetProfileIDFromNetID(3, Wrapper)), "");

	World->DestroyWorld(false);
	// Frees the wrapper as well, which is no longer rooted.
	CollectGarbage();
}
