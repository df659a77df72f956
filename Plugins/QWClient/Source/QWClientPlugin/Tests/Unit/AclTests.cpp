// The access control list objects: their JSON forms, through the objects and through the plain
// interface the entity services use, and their reflection records (the names Blueprint graphs and
// scripts find them by, and the calls made through the native thunks). The reflected types of the
// authentication kinds and ids are checked here too.

#include "AuthenticationIds.h"
#include "EAcl.h"
#include "IAcl.h"
#include "QWAuthenticationType.h"
#include "QuarrowACL.h"
#include "QuarrowGroupACL.h"
#include "Templates/Casts.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/PinValue.h"
#include "UObject/Script.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	using FStrings = std::vector<std::string>;

	// Returns the keys in the order the map yields them. Callers compare the result with a whole
	// vector, so a missing, an extra or a reordered key fails the test.
	FStrings KeysOf(const TSharedRef<FJsonObject>& Object)
	{
		FStrings Keys;
		for (const auto& Pair : Object->Values) Keys.push_back(ToUtf8(Pair.Key));
		return Keys;
	}

	// The objects a test made are released again, so that one test's objects never meet another's.
	class AclTest : public ::testing::Test
	{
	protected:
		// Begins destruction of the tracked objects first and collects once afterwards. The list
		// can hold null, because tests call Track before they check the pointer, and IsValid skips
		// such entries.
		void TearDown() override
		{
			for (UObject* Object : Made)
			{
				if (IsValid(Object)) Object->ConditionalBeginDestroy();
			}
			CollectGarbage();
		}

		// Records the object for TearDown and hands the same pointer back with its own type, so
		// that a creation can be wrapped in place.
		template <typename T>
		T* Track(T* Object)
		{
			Made.push_back(Object);
			return Object;
		}

		// Plain pointers outside the reflection system: being listed here does not keep an object
		// alive through a garbage collection.
		std::vector<UObject*> Made;
	};
}

TEST_F(AclTest, FactoriesSetTheAccessAndTheJsonHoldsItsNumbersInOrder)
{
	UQuarrowACL* Acl = Track(UQuarrowACL::CreateNewACL(EAcl::READ_WRITE));
	ASSERT_NE(Acl, nullptr);
	EXPECT_EQ(Acl->GetOuter(), GetTransientPackage());
	TSharedRef<FJsonObject> Json = Acl->toJsonObject();
	EXPECT_EQ(KeysOf(Json), (FStrings{ "other" }));
	EXPECT_EQ(Json->GetNumberField(TEXT("other")), 2.0);

	// The two levels differ so that swapped arguments would show: the first must come out as other
	// (1), the second as member (2).
	UQuarrowGroupACL* Group = Track(UQuarrowGroupACL::CreateNewGroupACL(EAcl::READ_ONLY, EAcl::READ_WRITE));
	ASSERT_NE(Group, nullptr);
	EXPECT_EQ(Group->GetOuter(), GetTransientPackage());
	Json = Group->toJsonObject();
	EXPECT_EQ(KeysOf(Json), (FStrings{ "other", "member" }));
	EXPECT_EQ(Json->GetNumberField(TEXT("other")), 1.0);
	EXPECT_EQ(Json->GetNumberField(TEXT("member")), 2.0);

	// Each call makes a new object; later changes show in the next JSON form.
	Group->Member = EAcl::NONE;
	EXPECT_EQ(Group->toJsonObject()->GetNumberField(TEXT("member")), 0.0);
	// Json was built before Member changed, so it still reads 2 while the form built afterwards
	// reads 0.
	EXPECT_EQ(Json->GetNumberField(TEXT("member")), 2.0);
}

TEST_F(AclTest, FreshObjectsGrantNothingAndPrintAsPrettyJson)
{
	// NewObject goes round the factories, so these values are the defaults of the classes
	// themselves.
	UQuarrowACL* Acl = Track(NewObject<UQuarrowACL>());
	UQuarrowGroupACL* Group = Track(NewObject<UQuarrowGroupACL>());
	EXPECT_EQ(Acl->Other, EAcl::NONE);
	EXPECT_EQ(Group->Other, EAcl::NONE);
	EXPECT_EQ(Group->Member, EAcl::NONE);

	// The whole text is compared, which pins what a number lookup cannot see: tab indentation,
	// bare line feeds and integers written as 0 rather than 0.0.
	EXPECT_EQ(ToUtf8(Acl->toJsonString()), "{\n\t\"other\": 0\n}");
	Group->Other = EAcl::READ_WRITE;
	Group->Member = EAcl::READ_ONLY;
	EXPECT_EQ(ToUtf8(Group->toJsonString()), "{\n\t\"other\": 2,\n\t\"member\": 1\n}");
}

TEST_F(AclTest, ServicesReachBothClassesThroughThePlainInterface)
{
	UQuarrowACL* Acl = Track(UQuarrowACL::CreateNewACL(EAcl::READ_ONLY));
	UQuarrowGroupACL* Group = Track(UQuarrowGroupACL::CreateNewGroupACL(EAcl::NONE, EAcl::READ_WRITE));
	// The implicit conversions compile only while both classes derive from IAcl. They also let the
	// compiler adjust the pointer to the interface part of the object, which a cast through void
	// would not do.
	IAcl* AsInterface[] = { Acl, Group };

	EXPECT_EQ(ToUtf8(AsInterface[0]->toJsonString()), "{\n\t\"other\": 1\n}");
	EXPECT_EQ(KeysOf(AsInterface[1]->toJsonObject()), (FStrings{ "other", "member" }));
	EXPECT_EQ(AsInterface[1]->toJsonObject()->GetNumberField(TEXT("member")), 2.0);
	EXPECT_EQ(ToUtf8(AsInterface[1]->toJsonString()), ToUtf8(Group->toJsonString()));
}

TEST_F(AclTest, AclTypesAreRegisteredForBlueprintGraphs)
{
	const FScriptPackage* Package = FReflectionRegistry::FindPackage(TEXT("/Script/QWClientPlugin"));
	ASSERT_NE(Package, nullptr);

	UEnum* Access = Package->FindEnum(TEXT("EAcl"));
	ASSERT_NE(Access, nullptr);
	// The lookup by name must give the very same object as the native accessor, not merely an
	// equal one.
	EXPECT_EQ(Access, StaticEnum<EAcl>());
	EXPECT_EQ(Access->GetCppForm(), UEnum::ECppForm::EnumClass);
	EXPECT_EQ(Access->GetValueByName(TEXT("EAcl::READ_ONLY")), 1);
	EXPECT_EQ(Access->GetValueByName(TEXT("EAcl::READ_WRITE")), 2);

	struct FClassCase
	{
		const char* Name;
		UClass* Native;
		FStrings Properties;
	};
	// Property names are listed in declaration order, since they are compared as a vector below.
	for (const FClassCase& Case : { FClassCase{ "QuarrowACL", UQuarrowACL::StaticClass(), { "Other" } },
			 FClassCase{ "QuarrowGroupACL", UQuarrowGroupACL::StaticClass(), { "Other", "Member" } } })
	{
		SCOPED_TRACE(Case.Name);
		UClass* Class = Package->FindClass(UTF8_TO_TCHAR(Case.Name));
		ASSERT_EQ(Class, Case.Native);
		// UObject is the direct parent of both, so the group class is no subclass of the plain one
		// and a cast from one to the other gives null.
		EXPECT_EQ(Class->GetSuperClass(), UObject::StaticClass());
		FStrings Names;
		for (FProperty* Property : Class->GetProperties())
		{
			Names.push_back(ToUtf8(Property->GetName()));
			EXPECT_EQ(Property->GetKind(), EPropertyKind::Enum);
			EXPECT_TRUE(Property->HasAllPropertyFlags(CPF_Edit | CPF_BlueprintVisible));
			// Together with the flags above, this means that graphs can write the property as well
			// as read it.
			EXPECT_FALSE(Property->HasAnyPropertyFlags(CPF_BlueprintReadOnly));
		}
		EXPECT_EQ(Names, Case.Properties);

		// toJsonString is reflected but not a Blueprint node.
		UFunction* ToJson = Class->FindFunctionByName(TEXT("toJsonString"));
		ASSERT_NE(ToJson, nullptr);
		EXPECT_FALSE(ToJson->HasAnyFunctionFlags(FUNC_BlueprintCallable));
		EXPECT_EQ(Class->FindFunctionByName(TEXT("toJsonObject")), nullptr);
	}
}

TEST_F(AclTest, FactoriesAndPrintingWorkThroughTheirThunks)
{
	// Pins are matched to parameters by position: READ_WRITE becomes Other and READ_ONLY becomes
	// Member. This local result hides the fixture's list of the same name, but Track still adds to
	// the list.
	FBlueprintCallResult Made = CallStaticFunctionByName(UQuarrowGroupACL::StaticClass(), TEXT("CreateNewGroupACL"),
		TArray<FPinValue>{ FPinValue::Make(EAcl::READ_WRITE), FPinValue::Make(EAcl::READ_ONLY) });
	ASSERT_TRUE(Made) << ToUtf8(Made.Error);
	// The pin carries a plain UObject pointer. Cast gives null if the factory made another class,
	// and the check below then stops the test.
	UQuarrowGroupACL* Group = Track(Cast<UQuarrowGroupACL>(Made.ReturnValue.Get<UObject*>()));
	ASSERT_NE(Group, nullptr);
	EXPECT_EQ(Group->Other, EAcl::READ_WRITE);
	EXPECT_EQ(Group->Member, EAcl::READ_ONLY);

	// A call by name works here although the function lacks the BlueprintCallable flag.
	FBlueprintCallResult Printed = CallFunctionByName(Group, TEXT("toJsonString"), TArray<FPinValue>{});
	ASSERT_TRUE(Printed) << ToUtf8(Printed.Error);
	EXPECT_EQ(ToUtf8(Printed.ReturnValue.Get<FString>()), "{\n\t\"other\": 2,\n\t\"member\": 1\n}");

	Made = CallStaticFunctionByName(UQuarrowACL::StaticClass(), TEXT("CreateNewACL"), TArray<FPinValue>{ FPinValue::Make(EAcl::READ_ONLY) });
	ASSERT_TRUE(Made) << ToUtf8(Made.Error);
	UQuarrowACL* Acl = Track(Cast<UQuarrowACL>(Made.ReturnValue.Get<UObject*>()));
	ASSERT_NE(Acl, nullptr);
	EXPECT_EQ(Acl->Other, EAcl::READ_ONLY);
}

TEST(AuthenticationReflectionTest, KindAndIdsAreRegisteredUnderTheirNames)
{
	UEnum* Kind = FReflectionRegistry::FindEnum(TEXT("/Script/QWClientPlugin.EQWAuthType"));
	ASSERT_NE(Kind, nullptr);
	EXPECT_EQ(Kind, StaticEnum<EQWAuthType>());
	EXPECT_EQ(Kind->GetCppForm(), UEnum::ECppForm::EnumClass);
	EXPECT_EQ(ToUtf8(Kind->GetNameByIndex(0).ToString()), "EQWAuthType::Anonymous");
	EXPECT_EQ(Kind->GetValueByName(TEXT("EQWAuthType::Nintendo")), 19);
	EXPECT_EQ(Kind->GetValueByName(TEXT("EQWAuthType::Unknown")), 21);
	// Lookup by value, unlike the lookup by index above; the two agree only while the values run
	// from 0 without gaps.
	EXPECT_EQ(ToUtf8(Kind->GetNameByValue(20).ToString()), "EQWAuthType::EpicGames");

	UScriptStruct* Ids = FReflectionRegistry::FindStruct(TEXT("/Script/QWClientPlugin.AuthenticationIds"));
	ASSERT_NE(Ids, nullptr);
	EXPECT_EQ(Ids, FAuthenticationIds::StaticStruct());
	// The reflected name drops the F prefix of the C++ type.
	EXPECT_EQ(ToUtf8(Ids->GetName()), "AuthenticationIds");
	FStrings Names;
	for (FProperty* Property : Ids->GetProperties())
	{
		Names.push_back(ToUtf8(Property->GetName()));
		EXPECT_EQ(Property->GetKind(), EPropertyKind::Str);
		EXPECT_TRUE(Property->HasAnyPropertyFlags(CPF_BlueprintVisible));
		// With a combined mask, false means that neither flag is set: graphs can write the fields,
		// but property panels do not offer them.
		EXPECT_FALSE(Property->HasAnyPropertyFlags(CPF_BlueprintReadOnly | CPF_Edit));
	}
	EXPECT_EQ(Names, (FStrings{ "externalId", "authenticationToken", "authenticationSubType" }));

	// The property records address the structure's own fields.
	FAuthenticationIds Value;
	Value.authenticationSubType = TEXT("sub");
	// Only the third field was filled, so a record with the offset of another field would read an
	// empty string instead of "sub".
	EXPECT_EQ(ToUtf8(*Ids->GetProperties()[2]->ContainerPtrToValuePtr<FString>(&Value)), "sub");
}
