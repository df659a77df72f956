/*
 * Checks the reflection records of the fixture types and calls their functions by name. The first
 * tests look types up in the registry and compare names, flags, parameters and enumerators with
 * fixed tables, so a change to a fixture declaration usually needs a matching change here. The
 * later ones read and write properties and make calls with FPinValue arguments, then inspect the
 * return value, the pins or the shared FFixtureCallLog. SetUp resets that log for each test.
 * Objects go through Make or Keep so that TearDown can unroot and destroy them.
 */
#include "CoreUObject.h"
#include "ReflectionFixture.h"

#include <gtest/gtest.h>

namespace
{
	// The package name under which the fixture types are registered, used for lookups and for
	// comparison.
	const TCHAR* const Package = TEXT("/Script/ReflectionFixture");

	// Returns null for an unknown package as well as an unknown class, so callers assert on the
	// result before using it.
	UClass* FindFixtureClass(const TCHAR* Name)
	{
		const FScriptPackage* P = FReflectionRegistry::FindPackage(Package);
		return P ? P->FindClass(Name) : nullptr;
	}

	// Passes on the null of a missing class, so a misspelt class and a misspelt function look the
	// same to the caller.
	UFunction* FindFixtureFunction(const TCHAR* Class, const TCHAR* Function)
	{
		UClass* C = FindFixtureClass(Class);
		return C ? C->FindFunctionByName(FName(Function)) : nullptr;
	}

	// Keeps the order of the properties, so comparing the result with a list also checks their
	// order.
	TArray<FString> Names(const TArray<FProperty*>& Properties)
	{
		TArray<FString> Out;
		for (const FProperty* P : Properties) Out.Add(P->GetName());
		return Out;
	}

	constexpr EPropertyFlags Public = CPF_NativeAccessSpecifierPublic;
	constexpr EPropertyFlags In = CPF_Parm | Public;
	// A constant reference carries the out and reference flags as well as the const flag, so the
	// out flag alone does not mark an output.
	constexpr EPropertyFlags ConstRef = CPF_Parm | CPF_ConstParm | CPF_OutParm | CPF_ReferenceParm | Public;
	// Return values carry the out flag too; CPF_ReturnParm is what tells them apart.
	constexpr EPropertyFlags Return = CPF_Parm | CPF_OutParm | CPF_ReturnParm | Public;

	struct FReflectionTest : ::testing::Test
	{
		// Assigns into the shared log and does not replace it, so references to it stay valid.
		// Calls restarts at 0, on which the exact call count in a later test depends.
		void SetUp() override { FFixtureCallLog::Get() = FFixtureCallLog(); }
		void TearDown() override
		{
			// Proxies root themselves on construction, so they must be unrooted here or they would
			// outlive the test and upset later object counts.
			for (const TWeakObjectPtr<UObject>& W : Made) { if (UObject* O = W.Get(true)) { O->RemoveFromRoot(); O->ConditionalBeginDestroy(); } }
			CollectGarbage();
		}
		template <typename T>
		T* Make() { T* O = NewObject<T>(); Made.Add(O); return O; }
		// Registers an object returned by a call for cleanup and hands it back. The pin is checked
		// for being set and for its kind before it is read as an object, so a failed call or a
		// plain value gives null.
		UObject* Keep(const FBlueprintCallResult& R)
		{
			UObject* O = R.ReturnValue.IsSet() && R.ReturnValue.GetKind() == EPropertyKind::Object ? R.ReturnValue.Get<UObject*>() : nullptr;
			if (O) Made.Add(O);
			return O;
		}
		TArray<TWeakObjectPtr<UObject>> Made;
	};
}

TEST_F(FReflectionTest, PackageListsTheFixtureTypesUnderTheirRegisteredNames)
{
	const FScriptPackage* P = FReflectionRegistry::FindPackage(Package);
	ASSERT_NE(P, nullptr);
	TArray<FString> ClassNames;
	for (UClass* C : P->GetClasses()) ClassNames.Add(C->GetName());
	const TArray<FString> ExpectedClasses = {TEXT("FixtureAccess"), TEXT("FixtureActor"), TEXT("FixtureBlockProxy"), TEXT("FixtureEventProxy"), TEXT("FixtureExportedProxy"),
		TEXT("FixtureGreeter"), TEXT("FixtureProxyBase"), TEXT("FixtureTimeUtils"), TEXT("FixtureWrapper")};
	// The comparison is by position: classes are listed alphabetically, without the U prefix.
	// Enumerations keep their E, as the check further down shows.
	EXPECT_EQ(ClassNames, ExpectedClasses);

	ASSERT_EQ(P->GetStructs().Num(), 1);
	EXPECT_EQ(P->GetStructs()[0]->GetName(), TEXT("FixtureRecord"));
	EXPECT_EQ(P->GetStructs()[0]->GetCppName(), TEXT("FFixtureRecord"));
	TArray<FString> EnumNames;
	for (UEnum* E : P->GetEnums()) EnumNames.Add(E->GetName());
	EXPECT_EQ(EnumNames, (TArray<FString>{TEXT("EFixtureAccess"), TEXT("EFixtureUpdate")}));
	TArray<FString> DelegateNames;
	for (UFunction* F : P->GetDelegateSignatures()) DelegateNames.Add(F->GetName());
	EXPECT_EQ(DelegateNames, (TArray<FString>{TEXT("FixtureCallbackDelegate"), TEXT("FixtureDoubler"), TEXT("FixtureRelayDelegate")}));

	UClass* Proxy = UFixtureEventProxy::StaticClass();
	EXPECT_EQ(Proxy->GetPathName(), TEXT("/Script/ReflectionFixture.FixtureEventProxy"));
	EXPECT_EQ(Proxy->GetSuperClass(), UFixtureProxyBase::StaticClass());
	EXPECT_EQ(Proxy->GetClassWithin(), UObject::StaticClass());
	EXPECT_EQ(Proxy->GetConfigName(), TEXT("Engine"));
	EXPECT_EQ(FReflectionRegistry::FindClass(TEXT("/Script/ReflectionFixture.FixtureEventProxy")), Proxy);
	// The C++ name with its prefix works as well as the full path.
	EXPECT_EQ(FReflectionRegistry::FindClass(TEXT("UFixtureEventProxy")), Proxy);
	// A path with the wrong package finds nothing; the lookup does not fall back to the class name
	// alone.
	EXPECT_EQ(FReflectionRegistry::FindClass(TEXT("/Script/Other.FixtureEventProxy")), nullptr);
}

TEST_F(FReflectionTest, ClassFlagsFollowTheDeclaration)
{
	// Expected flags are plain numbers, so a changed flag constant fails the test as well as a
	// changed declaration.
	struct FCase { const TCHAR* Class; uint32 Flags; };
	const FCase Cases[] = {
		{TEXT("FixtureEventProxy"), 0x008800A0u},   // minimal API, inherits the delegates of its base
		{TEXT("FixtureBlockProxy"), 0x008000A0u},   // no minimal API
		{TEXT("FixtureExportedProxy"), 0x008800A0u}, // minimal API and the API macro: minimal API wins
		{TEXT("FixtureTimeUtils"), 0x001000A0u},    // UObject subclass exported with the API macro
		{TEXT("FixtureProxyBase"), 0x008800A0u},    // declares the delegates
		{TEXT("FixtureWrapper"), 0x000000A0u},
	};
	for (const FCase& C : Cases)
	{
		UClass* Class = FindFixtureClass(C.Class);
		// The streamed class name shows which row failed, as all rows share this line.
		ASSERT_NE(Class, nullptr) << ToUtf8(C.Class);
		EXPECT_EQ(static_cast<uint32>(Class->GetClassFlags()), C.Flags) << ToUtf8(C.Class);
	}
	EXPECT_EQ(UFixtureGreeter::StaticClass()->GetClassFlags(),
		CLASS_Native | CLASS_MatchedSerializers | CLASS_Interface | CLASS_Abstract | CLASS_MinimalAPI);
}

TEST_F(FReflectionTest, FunctionsAreListedInNameOrderWithTheirFlags)
{
	TArray<FString> Listed;
	for (UFunction* F : UFixtureEventProxy::StaticClass()->GetFunctions()) Listed.Add(F->GetName());
	// The order is alphabetical and not that of the header, where SendPlain is declared first.
	EXPECT_EQ(Listed, (TArray<FString>{TEXT("AdvancedRecord"), TEXT("AttachRecord"), TEXT("DeleteOlderThan"), TEXT("SendPlain"), TEXT("SendToProfiles")}));

	struct FCase { const TCHAR* Class; const TCHAR* Function; uint32 Flags; };
	// Comparing rows shows how declarations matter. SendToProfiles, AdvancedRecord and SplitWords
	// have the bit 0x00400000, and each takes an array, number or record by reference. SendPlain
	// lacks it although it takes a constant FString reference, because that parameter is recorded
	// as a plain input.
	const FCase Cases[] = {
		{TEXT("FixtureEventProxy"), TEXT("SendPlain"), 0x04022401u},
		{TEXT("FixtureEventProxy"), TEXT("SendToProfiles"), 0x04422401u},
		{TEXT("FixtureEventProxy"), TEXT("AdvancedRecord"), 0x04422401u},
		{TEXT("FixtureEventProxy"), TEXT("DeleteOlderThan"), 0x04822401u},
		{TEXT("FixtureEventProxy"), TEXT("AttachRecord"), 0x04022401u},
		{TEXT("FixtureBlockProxy"), TEXT("GetItems"), 0x04022401u},
		{TEXT("FixtureTimeUtils"), TEXT("ToMillis"), 0x04822401u},
		{TEXT("FixtureTimeUtils"), TEXT("FromMillis"), 0x04822401u},
		{TEXT("FixtureTimeUtils"), TEXT("Twice"), 0x14022401u},
		{TEXT("FixtureActor"), TEXT("Describe"), 0x04020401u},
		{TEXT("FixtureActor"), TEXT("GetPacketTimeouts"), 0x44020401u},
		{TEXT("FixtureActor"), TEXT("SplitWords"), 0x04420401u},
		{TEXT("FixtureAccess"), TEXT("toJsonString"), 0x00020401u},
		{TEXT("FixtureAccess"), TEXT("CreateAccess"), 0x04022401u},
	};
	for (const FCase& C : Cases)
	{
		UFunction* F = FindFixtureFunction(C.Class, C.Function);
		ASSERT_NE(F, nullptr) << ToUtf8(C.Function);
		EXPECT_EQ(static_cast<uint32>(F->GetFunctionFlags()), C.Flags) << ToUtf8(C.Function);
		EXPECT_NE(F->GetNativeFunc(), nullptr);
		// The owner is the class that declares the function.
		EXPECT_EQ(F->GetOwnerClass(), FindFixtureClass(C.Class));
	}
}

TEST_F(FReflectionTest, ParameterRecordsCarryNamesAndFlags)
{
	struct FParam { const TCHAR* Name; EPropertyFlags Flags; EPropertyKind Kind; };
	struct FCase { const TCHAR* Class; const TCHAR* Function; TArray<FParam> Params; };
	// The less obvious rows: a constant FString reference is recorded as a plain input, a constant
	// array by value keeps only the const flag, and OutWords has the out flag without the
	// reference flag. The return value, where there is one, comes last under the name ReturnValue.
	const FCase Cases[] = {
		{TEXT("FixtureEventProxy"), TEXT("SendPlain"), {
			{TEXT("quarrowWrapper"), In, EPropertyKind::Object}, {TEXT("toPlayerId"), In, EPropertyKind::Str},
			{TEXT("eventType"), In, EPropertyKind::Str}, {TEXT("count"), In, EPropertyKind::Int}, {TEXT("ratio"), In, EPropertyKind::Float},
			{TEXT("flag"), In, EPropertyKind::Bool}, {TEXT("access"), In, EPropertyKind::Enum}, {TEXT("ReturnValue"), Return, EPropertyKind::Object}}},
		{TEXT("FixtureEventProxy"), TEXT("SendToProfiles"), {
			{TEXT("quarrowWrapper"), In, EPropertyKind::Object}, {TEXT("toIds"), ConstRef, EPropertyKind::Array},
			{TEXT("maxReturn"), ConstRef, EPropertyKind::Int64}, {TEXT("byValueIds"), In | CPF_ConstParm, EPropertyKind::Array},
			{TEXT("ReturnValue"), Return, EPropertyKind::Object}}},
		{TEXT("FixtureEventProxy"), TEXT("DeleteOlderThan"), {
			{TEXT("quarrowWrapper"), In, EPropertyKind::Object}, {TEXT("when"), In, EPropertyKind::Struct},
			{TEXT("limit"), In | CPF_ConstParm, EPropertyKind::Int}, {TEXT("ReturnValue"), Return, EPropertyKind::Object}}},
		{TEXT("FixtureEventProxy"), TEXT("AdvancedRecord"), {
			{TEXT("quarrowWrapper"), In, EPropertyKind::Object}, {TEXT("in_ids"), ConstRef, EPropertyKind::Struct},
			{TEXT("ReturnValue"), Return, EPropertyKind::Object}}},
		{TEXT("FixtureBlockProxy"), TEXT("GetItems"), {
			{TEXT("in_quarrowWrapper"), In, EPropertyKind::Object}, {TEXT("in_context"), In, EPropertyKind::Str},
			{TEXT("ReturnValue"), Return, EPropertyKind::Object}}},
		{TEXT("FixtureActor"), TEXT("SplitWords"), {
			{TEXT("in_string"), In, EPropertyKind::Str}, {TEXT("OutWords"), In | CPF_OutParm, EPropertyKind::Array}}},
		{TEXT("FixtureTimeUtils"), TEXT("FromMillis"), {
			{TEXT("millis"), In, EPropertyKind::Int64}, {TEXT("ReturnValue"), Return, EPropertyKind::Struct}}},
	};
	for (const FCase& C : Cases)
	{
		UFunction* F = FindFixtureFunction(C.Class, C.Function);
		ASSERT_NE(F, nullptr);
		const TArray<FProperty*>& Params = F->GetProperties();
		// Stops the test on a different count, because the loop below indexes both lists with the
		// same number.
		ASSERT_EQ(Params.Num(), C.Params.Num()) << ToUtf8(C.Function);
		for (int32 I = 0; I < Params.Num(); ++I)
		{
			EXPECT_EQ(Params[I]->GetName(), C.Params[I].Name) << ToUtf8(C.Function);
			EXPECT_EQ(Params[I]->GetPropertyFlags(), C.Params[I].Flags) << ToUtf8(C.Function) << " " << ToUtf8(C.Params[I].Name);
			EXPECT_EQ(Params[I]->GetKind(), C.Params[I].Kind) << ToUtf8(C.Function) << " " << ToUtf8(C.Params[I].Name);
		}
	}
	UFunction* SendPlain = FindFixtureFunction(TEXT("FixtureEventProxy"), TEXT("SendPlain"));
	// The kind says only that a pin is an object; the class it accepts is stored separately, as is
	// the enumeration for an enum pin.
	EXPECT_EQ(SendPlain->GetProperties()[0]->GetPropertyClass(), UFixtureWrapper::StaticClass());
	EXPECT_EQ(SendPlain->GetProperties()[6]->GetEnum(), StaticEnum<EFixtureAccess>());
	EXPECT_EQ(SendPlain->GetReturnProperty()->GetPropertyClass(), UFixtureEventProxy::StaticClass());
	EXPECT_EQ(SendPlain->GetReturnProperty()->GetTypeName(), TEXT("UFixtureEventProxy*"));
	// SendPlain has eight properties, and the return value is not an input pin, which leaves
	// seven.
	EXPECT_EQ(SendPlain->GetNumInputPins(), 7);
	EXPECT_EQ(SendPlain->GetMetaData(TEXT("Category")), TEXT("Fixture|Event"));
	// The type name leaves out const and the reference; those are found only in the flags.
	EXPECT_EQ(FindFixtureFunction(TEXT("FixtureEventProxy"), TEXT("SendToProfiles"))->GetProperties()[1]->GetTypeName(), TEXT("TArray<FString>"));
}

TEST_F(FReflectionTest, EnumerationsUseQualifiedNamesAndDisplayNames)
{
	UEnum* E = StaticEnum<EFixtureUpdate>();
	ASSERT_NE(E, nullptr);
	EXPECT_EQ(E->GetName(), TEXT("EFixtureUpdate"));
	EXPECT_EQ(E->GetPackageName(), Package);
	EXPECT_EQ(E->GetCppForm(), UEnum::ECppForm::EnumClass);
	// Four enumerators are declared and a closing _MAX entry is added, which makes five.
	ASSERT_EQ(E->NumEnums(), 5);
	struct FCase { int32 Index; const TCHAR* Name; int64 Value; const TCHAR* Display; };
	// The display column repeats the qualified name unless the declaration gives a DisplayName, as
	// REST does.
	const FCase Cases[] = {
		{0, TEXT("EFixtureUpdate::ALL"), 0, TEXT("EFixtureUpdate::ALL")},
		{1, TEXT("EFixtureUpdate::REST"), 1, TEXT("Rest only")},
		{2, TEXT("EFixtureUpdate::RTT"), 2, TEXT("EFixtureUpdate::RTT")},
		{3, TEXT("EFixtureUpdate::RS"), 3, TEXT("EFixtureUpdate::RS")},
		{4, TEXT("EFixtureUpdate::EFixtureUpdate_MAX"), 4, TEXT("EFixtureUpdate::EFixtureUpdate_MAX")},
	};
	for (const FCase& C : Cases)
	{
		EXPECT_EQ(E->GetNameByIndex(C.Index).ToString(), C.Name);
		EXPECT_EQ(E->GetValueByIndex(C.Index), C.Value);
		EXPECT_EQ(E->GetDisplayNameStringByIndex(C.Index), C.Display);
	}
	// This gives the short name, while GetNameByIndex above gives the qualified one. Lookups by
	// name take either form.
	EXPECT_EQ(E->GetNameStringByValue(2), TEXT("RTT"));
	EXPECT_EQ(E->GetValueByNameString(TEXT("EFixtureUpdate::RS")), 3);
	EXPECT_EQ(E->GetValueByNameString(TEXT("RS")), 3);
	EXPECT_EQ(E->GetValueByNameString(TEXT("Nope")), INDEX_NONE);
	// A value without an enumerator gives an empty string.
	EXPECT_EQ(E->GetDisplayNameStringByValue(9), TEXT(""));
	// Index 4 is the added _MAX entry, which is marked hidden.
	EXPECT_TRUE(E->HasMetaData(TEXT("Hidden"), 4));
	EXPECT_EQ(UEnum::GetValueAsString(EFixtureUpdate::REST), TEXT("EFixtureUpdate::REST"));
	EXPECT_EQ(UEnum::GetDisplayValueAsString(EFixtureUpdate::REST), TEXT("Rest only"));
	// The added entry counts here, so the result is 4 although the highest declared value is 3.
	EXPECT_EQ(E->GetMaxEnumValue(), 4);
}

TEST_F(FReflectionTest, StructuresAndPropertiesAreReadAndWrittenThroughTheirRecords)
{
	UScriptStruct* S = FFixtureRecord::StaticStruct();
	// Properties keep their declaration order, unlike functions, which are sorted by name.
	EXPECT_EQ(Names(S->GetProperties()), (TArray<FString>{TEXT("ServiceName"), TEXT("ServiceOperation"), TEXT("StatusCode"), TEXT("ReasonCode")}));
	EXPECT_EQ(S->GetProperties()[0]->GetPropertyFlags(), CPF_BlueprintVisible | Public);
	// A size that differs from the compiler's would mean the record does not describe the real
	// layout.
	EXPECT_EQ(S->GetStructureSize(), static_cast<int32>(sizeof(FFixtureRecord)));

	FFixtureRecord Record(TEXT("svc"), TEXT("op"), 200, 0);
	FProperty* Status = S->FindPropertyByName(FName(TEXT("StatusCode")));
	ASSERT_NE(Status, nullptr);
	// A property holds no value itself; the address of the containing structure or object is
	// passed to each read and write.
	EXPECT_EQ(Status->GetValueAsPin(&Record).Get<int32>(), 200);
	EXPECT_TRUE(Status->SetValueFromPin(&Record, FPinValue(int32(403))));
	EXPECT_EQ(Record.StatusCode, 403);
	FString Error;
	// A pin of the wrong type is refused with false, and the optional last argument receives the
	// reason.
	EXPECT_FALSE(Status->SetValueFromPin(&Record, FPinValue(TEXT("x")), &Error));
	EXPECT_FALSE(Error.IsEmpty());

	UFixtureAccess* Access = Make<UFixtureAccess>();
	FProperty* Other = Access->GetClass()->FindPropertyByName(FName(TEXT("Other")));
	ASSERT_NE(Other, nullptr);
	EXPECT_EQ(Other->GetPropertyFlags(), CPF_Edit | CPF_BlueprintVisible | Public);
	// An enum property accepts its underlying byte, here 2 for READ_WRITE, and can be read back as
	// the enumeration type.
	EXPECT_TRUE(Other->SetValueFromPin(Access, FPinValue(uint8(2))));
	EXPECT_EQ(Access->Other, EFixtureAccess::READ_WRITE);
	EXPECT_EQ(Other->GetValueAsPin(Access).Get<EFixtureAccess>(), EFixtureAccess::READ_WRITE);

	// OnSuccess is declared in the proxy base, so finding it here shows that the lookup also
	// searches parent classes.
	FProperty* OnSuccess = UFixtureEventProxy::StaticClass()->FindPropertyByName(FName(TEXT("OnSuccess")));
	ASSERT_NE(OnSuccess, nullptr);
	EXPECT_EQ(OnSuccess->GetKind(), EPropertyKind::MulticastDelegate);
	EXPECT_TRUE(OnSuccess->HasAnyPropertyFlags(CPF_BlueprintAssignable));
	// The property and the delegate type must share one signature object; an equal copy would fail
	// this check.
	EXPECT_EQ(OnSuccess->GetSignatureFunction(), FFixtureCallbackDelegate::GetSignature());
}

TEST_F(FReflectionTest, DelegateSignaturesRecordTheirParameters)
{
	UFunction* Relay = FFixtureRelayDelegate::GetSignature();
	EXPECT_EQ(Relay->GetName(), TEXT("FixtureRelayDelegate"));
	// FUNC_HasOutParms comes from the constant array reference, although the handler cannot write
	// through it.
	EXPECT_EQ(static_cast<uint32>(Relay->GetFunctionFlags()), static_cast<uint32>(FUNC_Public | FUNC_Delegate | FUNC_MulticastDelegate | FUNC_HasOutParms));
	EXPECT_EQ(Names(Relay->GetProperties()), (TArray<FString>{TEXT("netId"), TEXT("data")}));
	EXPECT_EQ(Relay->GetProperties()[1]->GetPropertyFlags(), ConstRef);
	UFunction* Callback = FFixtureCallbackDelegate::GetSignature();
	EXPECT_EQ(Names(Callback->GetProperties()), (TArray<FString>{TEXT("JsonData"), TEXT("AdditionalData")}));
	EXPECT_EQ(Callback->GetProperties()[1]->GetStruct(), FFixtureRecord::StaticStruct());
	UFunction* Doubler = FFixtureDoubler::GetSignature();
	// A single delegate lacks the multicast flag and, unlike the two multicast ones here, has a
	// return value.
	EXPECT_FALSE(Doubler->HasAnyFunctionFlags(FUNC_MulticastDelegate));
	ASSERT_NE(Doubler->GetReturnProperty(), nullptr);
}

TEST_F(FReflectionTest, CallingByNamePassesEveryPinKind)
{
	UFixtureWrapper* Wrapper = Make<UFixtureWrapper>();
	// Refers to the shared log itself, so each call below shows up in it at once. Fields that a
	// call does not set still hold older values.
	const FFixtureCallLog& Log = FFixtureCallLog::Get();

	// Object, FString by const reference and by value, int32, float, bool and a byte enum
	// given as its byte.
	FBlueprintCallResult R = CallStaticFunctionByName(UFixtureEventProxy::StaticClass(), TEXT("SendPlain"),
		{FPinValue(Wrapper), FPinValue(TEXT("player-1")), FPinValue(FString(TEXT("evt"))), FPinValue(int32(7)), FPinValue(0.5f),
			FPinValue(true), FPinValue(uint8(1))});
	// The result converts to a truth value, and its error text explains a failed call.
	ASSERT_TRUE(R) << ToUtf8(R.Error);
	// The new proxy is rooted, so it is registered at once, before a later assertion can end the
	// test.
	UObject* Proxy = Keep(R);
	ASSERT_NE(Proxy, nullptr);
	EXPECT_EQ(Proxy->GetClass(), UFixtureEventProxy::StaticClass());
	EXPECT_TRUE(Proxy->IsRooted());
	EXPECT_EQ(Log.Wrapper, Wrapper);
	EXPECT_EQ(Log.Text, TEXT("player-1"));
	EXPECT_EQ(Log.TextByValue, TEXT("evt"));
	EXPECT_EQ(Log.Count, 7);
	EXPECT_EQ(Log.Ratio, 0.5f);
	EXPECT_TRUE(Log.bFlag);
	// The byte 1 passed as the last pin arrives as READ_ONLY.
	EXPECT_EQ(Log.Access, EFixtureAccess::READ_ONLY);

	// TArray<FString> and int64 by const reference refer to the caller's pins; the by-value
	// array is a copy.
	TArray<FPinValue> Pins = {FPinValue(nullptr), FPinValue(TArray<FString>{TEXT("a"), TEXT("b")}), FPinValue(int64(1) << 40),
		FPinValue(TArray<FString>{TEXT("c")})};
	// The pins are in a named array so that their addresses can still be compared after the call.
	// The number 1 shifted by 40 does not fit in 32 bits, so a narrowing on the way would be
	// noticed.
	R = CallStaticFunctionByName(UFixtureEventProxy::StaticClass(), TEXT("SendToProfiles"), Pins);
	ASSERT_TRUE(R) << ToUtf8(R.Error);
	Keep(R);
	// The null pin replaced the wrapper that the first call had logged.
	EXPECT_EQ(Log.Wrapper, nullptr);
	EXPECT_EQ(Log.Ids, (TArray<FString>{TEXT("a"), TEXT("b")}));
	// The logged address is that of the value inside the pin, which proves that the array was
	// passed on without a copy.
	EXPECT_EQ(Log.IdsAddress, Pins[1].GetPtr<TArray<FString>>());
	EXPECT_EQ(Log.Big, int64(1) << 40);
	EXPECT_EQ(Log.BigAddress, Pins[2].GetPtr<int64>());
	EXPECT_EQ(Log.IdsByValue, (TArray<FString>{TEXT("c")}));

	// FDateTime, a const int32 and a structure.
	const FDateTime When(2024, 2, 29, 12, 30);
	R = CallStaticFunctionByName(UFixtureEventProxy::StaticClass(), TEXT("DeleteOlderThan"), {FPinValue(Wrapper), FPinValue(When), FPinValue(int32(3))});
	ASSERT_TRUE(R) << ToUtf8(R.Error);
	Keep(R);
	EXPECT_EQ(Log.When, When);
	// DeleteOlderThan logs its limit in the same field as SendPlain's count, so 7 has become 3.
	EXPECT_EQ(Log.Count, 3);
	R = CallStaticFunctionByName(UFixtureEventProxy::StaticClass(), TEXT("AdvancedRecord"),
		{FPinValue(Wrapper), FPinValue(FFixtureRecord(TEXT("s"), TEXT("o"), 1, 2))});
	ASSERT_TRUE(R) << ToUtf8(R.Error);
	Keep(R);
	EXPECT_EQ(Log.Record.ServiceOperation, TEXT("o"));
	EXPECT_EQ(Log.Record.ReasonCode, 2);
	// Counts SendPlain, SendToProfiles, DeleteOlderThan and AdvancedRecord, each of which must
	// have run exactly once.
	EXPECT_EQ(Log.Calls, 4);
}

TEST_F(FReflectionTest, CallingByNameReturnsValues)
{
	FBlueprintCallResult R = CallStaticFunctionByName(UFixtureTimeUtils::StaticClass(), TEXT("ToMillis"), {FPinValue(FDateTime(1970, 1, 2))});
	ASSERT_TRUE(R) << ToUtf8(R.Error);
	// One day after the epoch is 24 * 60 * 60 * 1000 = 86400000 milliseconds.
	EXPECT_EQ(R.ReturnValue.Get<int64>(), 86400000);
	R = CallStaticFunctionByName(UFixtureTimeUtils::StaticClass(), TEXT("FromMillis"), {FPinValue(int64(86400000))});
	ASSERT_TRUE(R);
	EXPECT_EQ(R.ReturnValue.Get<FDateTime>(), FDateTime(1970, 1, 2));
	// The lower-case spelling still finds MakeRecord, so lookups by name ignore case.
	R = CallStaticFunctionByName(UFixtureTimeUtils::StaticClass(), TEXT("makerecord"), {FPinValue(TEXT("svc")), FPinValue(int32(200))});
	ASSERT_TRUE(R) << ToUtf8(R.Error);
	const FFixtureRecord Record = R.ReturnValue.Get<FFixtureRecord>();
	EXPECT_EQ(Record.ServiceOperation, TEXT("svc_OP"));
	EXPECT_EQ(Record.ReasonCode, 201);

	UFixtureActor* Actor = Make<UFixtureActor>();
	UFixtureWrapper* Wrapper = Make<UFixtureWrapper>();
	Wrapper->Label = TEXT("w");
	R = CallFunctionByName(Actor, TEXT("Describe"), {FPinValue(int32(5)), FPinValue(Wrapper)});
	ASSERT_TRUE(R) << ToUtf8(R.Error);
	EXPECT_EQ(R.ReturnValue.Get<FString>(), TEXT("actor:5:w"));
	R = CallFunctionByName(Actor, TEXT("GetPacketTimeouts"), {});
	ASSERT_TRUE(R);
	EXPECT_EQ(R.ReturnValue.Get<TArray<int32>>(), (TArray<int32>{15, 20, 35, 50}));
	// The type check includes the element type: an array of int32 is not taken for an array of
	// int64.
	EXPECT_FALSE(R.ReturnValue.Holds<TArray<int64>>());

	// An output parameter writes back into its pin.
	TArray<FPinValue> Pins = {FPinValue(TEXT("a bb ccc")), FPinValue(TArray<FString>())};
	// The pins must be a named array here, since the words are read back from Pins[1] after the
	// call.
	R = CallFunctionByName(Actor, TEXT("SplitWords"), Pins);
	ASSERT_TRUE(R) << ToUtf8(R.Error);
	// A function without a return value leaves the pin unset, which differs from an empty or zero
	// value.
	EXPECT_FALSE(R.ReturnValue.IsSet());
	EXPECT_EQ(Pins[1].Get<TArray<FString>>(), (TArray<FString>{TEXT("a"), TEXT("bb"), TEXT("ccc")}));
}

TEST_F(FReflectionTest, CallingByNameRefusesPinsThatDoNotFit)
{
	UFixtureActor* Actor = Make<UFixtureActor>();
	UFixtureAccess* NotAWrapper = Make<UFixtureAccess>();
	UClass* Proxy = UFixtureEventProxy::StaticClass();
	// Each call is wrapped in a function so that it runs inside the loop, next to the checks that
	// name it.
	struct FCase { const char* What; TFunction<FBlueprintCallResult()> Call; };
	// The two enum rows use 257 and -255 because both become 1 when cut down to a byte. A
	// conversion that only truncated would pass them as READ_ONLY, so the range has to be checked
	// first.
	const FCase Cases[] = {
		{"too few pins", [&] { return CallStaticFunctionByName(Proxy, TEXT("SendPlain"), {FPinValue(nullptr)}); }},
		{"int for a string", [&] { return CallStaticFunctionByName(Proxy, TEXT("GetItems"), {FPinValue(nullptr), FPinValue(int32(1))}); }},
		{"object of another class", [&] { return CallStaticFunctionByName(UFixtureBlockProxy::StaticClass(), TEXT("GetItems"), {FPinValue(NotAWrapper), FPinValue(TEXT("x"))}); }},
		{"integer beyond the byte enum", [&] { return CallStaticFunctionByName(Proxy, TEXT("SendPlain"), {FPinValue(nullptr), FPinValue(TEXT("p")),
			FPinValue(FString(TEXT("e"))), FPinValue(int32(1)), FPinValue(0.5f), FPinValue(true), FPinValue(int32(257))}); }},
		{"negative integer for the byte enum", [&] { return CallStaticFunctionByName(Proxy, TEXT("SendPlain"), {FPinValue(nullptr), FPinValue(TEXT("p")),
			FPinValue(FString(TEXT("e"))), FPinValue(int32(1)), FPinValue(0.5f), FPinValue(true), FPinValue(int32(-255))}); }},
		{"int32 for an int64", [&] { return CallStaticFunctionByName(UFixtureTimeUtils::StaticClass(), TEXT("FromMillis"), {FPinValue(int32(1))}); }},
		{"unknown function", [&] { return CallStaticFunctionByName(Proxy, TEXT("Nope"), {}); }},
		{"member without target", [&] { return CallStaticFunctionByName(UFixtureActor::StaticClass(), TEXT("Describe"), {FPinValue(int32(1)), FPinValue(nullptr)}); }},
		{"member on a destroyed object", [&] {
			UFixtureActor* Gone = Make<UFixtureActor>();
			// The object is still in memory, so the refusal must come from its begun destruction
			// and not from a null pointer.
			Gone->ConditionalBeginDestroy();
			return CallFunctionByName(Gone, TEXT("Describe"), {FPinValue(int32(1)), FPinValue(nullptr)});
		}},
		{"member of another class", [&] {
			TArray<FPinValue> Pins = {FPinValue(int32(1)), FPinValue(nullptr)};
			// Invoke is called directly on the function, with a target of an unrelated class.
			// Running Describe on it would read members that a UFixtureAccess does not have.
			return UFixtureActor::StaticClass()->FindFunctionByName(FName(TEXT("Describe")))->Invoke(NotAWrapper, Pins);
		}},
	};
	// Taken before the loop so that the check at the end can show that no refused call reached a
	// function that writes to the log.
	const int32 CallsBefore = FFixtureCallLog::Get().Calls;
	for (const FCase& C : Cases)
	{
		const FBlueprintCallResult R = C.Call();
		EXPECT_FALSE(R.bSucceeded) << C.What;
		// A refusal must also carry an error text, since callers have nothing else to explain it.
		EXPECT_FALSE(R.Error.IsEmpty()) << C.What;
	}
	EXPECT_EQ(FFixtureCallLog::Get().Calls, CallsBefore);
	(void)Actor;
}
