#pragma once

// Reads the Blueprint interface tables that are written down by hand (BlueprintLayerTable.h,
// SocialServiceProxyTable.h, ...) and compares the reflection registry with them: classes with
// their flags and base, functions in name order with their flags, and every pin with its name,
// type, kind and flags. Flags are compared whole, so a stray has-out or has-defaults bit fails.
//
//   class <name> <class flags> <super>       a reflected class; its functions follow, one a line
//   <function> <flags> <pin>... [-> <type>]  a Blueprint function, its pins in order, its result
//   <pin> = <name>:<type>[:cref|:const]      a plain input (Parm and public); with :cref a constant
//                                            reference (plus Const, Out, Reference); with :const a
//                                            constant taken by value (plus Const)
//   delegate <name> <flags> <pin>...         a delegate signature of the package
//   property <class> <name>:<signature>      a Blueprint-assignable delegate property
//   struct <name> <field>:<type>...          a structure whose fields Blueprint reads and writes
//
// Types are written without spaces ("TMap<FString,FString>").
//
// Name order is the engine's: letters compared without regard to case, and only names that differ
// in case alone ordered by case ("reconnect" sits between "LogoutOnApplicationQuit" and
// "ResetEmailPassword"; "ReadFriendsEntities" before "ReadFriendUserState"), not the byte order
// that puts every upper-case letter first.

#include "CoreMinimal.h"
#include "UObject/Class.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace QWBlueprintTable
{
	constexpr EPropertyFlags InputPin = CPF_Parm | CPF_NativeAccessSpecifierPublic;
	constexpr EPropertyFlags ConstValuePin = InputPin | CPF_ConstParm;
	constexpr EPropertyFlags ConstRefPin = InputPin | CPF_ConstParm | CPF_OutParm | CPF_ReferenceParm;
	constexpr EPropertyFlags ResultPin = InputPin | CPF_OutParm | CPF_ReturnParm;

	struct FPin
	{
		std::string Name;
		std::string Type;
		EPropertyFlags Flags = InputPin;
	};

	struct FFunction
	{
		std::string Name;
		uint32 Flags = 0;
		std::vector<FPin> Pins;
	};

	struct FClass
	{
		std::string Name;
		uint32 Flags = 0;
		std::string Super;
		std::vector<FFunction> Functions;
		std::vector<FPin> Properties; // name and signature
	};

	struct FTable
	{
		std::vector<FClass> Classes;
		std::vector<FFunction> Delegates;
		std::vector<std::pair<std::string, std::vector<FPin>>> Structs;
	};

	inline FPin ParsePin(const std::string& Text)
	{
		FPin Pin;
		const size_t First = Text.find(':');
		const size_t Second = Text.find(':', First + 1);
		Pin.Name = Text.substr(0, First);
		Pin.Type = Text.substr(First + 1, Second == std::string::npos ? std::string::npos : Second - First - 1);
		if (Second != std::string::npos)
		{
			const std::string Marker = Text.substr(Second + 1);
			EXPECT_TRUE(Marker == "cref" || Marker == "const") << Text;
			Pin.Flags = Marker == "cref" ? ConstRefPin : ConstValuePin;
		}
		return Pin;
	}

	// "<name> <flags> <pin>... [-> <type>]"
	inline FFunction ParseFunction(std::istringstream& Words, const std::string& Name)
	{
		FFunction Function;
		Function.Name = Name;
		std::string Word;
		Words >> Word;
		Function.Flags = static_cast<uint32>(std::stoul(Word, nullptr, 16));
		while (Words >> Word)
		{
			if (Word == "->")
			{
				Words >> Word;
				Function.Pins.push_back({ "ReturnValue", Word, ResultPin });
				break;
			}
			Function.Pins.push_back(ParsePin(Word));
		}
		return Function;
	}

	inline FTable ParseTable(const char* Text)
	{
		FTable Table;
		std::istringstream Lines(Text);
		std::string Line;
		while (std::getline(Lines, Line))
		{
			std::istringstream Words(Line);
			std::string Head;
			if (!(Words >> Head))
			{
				continue;
			}
			if (Head == "class")
			{
				FClass Class;
				std::string Flags;
				Words >> Class.Name >> Flags >> Class.Super;
				Class.Flags = static_cast<uint32>(std::stoul(Flags, nullptr, 16));
				Table.Classes.push_back(Class);
			}
			else if (Head == "delegate")
			{
				std::string Name;
				Words >> Name;
				Table.Delegates.push_back(ParseFunction(Words, Name));
			}
			else if (Head == "struct")
			{
				std::string Name, Field;
				Words >> Name;
				std::vector<FPin> Fields;
				while (Words >> Field) Fields.push_back(ParsePin(Field));
				Table.Structs.emplace_back(Name, Fields);
			}
			else if (Head == "property")
			{
				std::string Owner, Property;
				Words >> Owner >> Property;
				for (FClass& Class : Table.Classes)
				{
					if (Class.Name == Owner) Class.Properties.push_back(ParsePin(Property));
				}
			}
			else
			{
				Table.Classes.back().Functions.push_back(ParseFunction(Words, Head));
			}
		}
		return Table;
	}

	inline std::string Utf8(const FString& Text) { return ToUtf8(Text); }

	inline std::string WithoutSpaces(std::string Text)
	{
		Text.erase(std::remove(Text.begin(), Text.end(), ' '), Text.end());
		return Text;
	}

	inline std::string Lower(std::string Text)
	{
		for (char& C : Text) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
		return Text;
	}

	// The engine's name order (see the top of the file).
	inline bool NameOrderLess(const std::string& A, const std::string& B)
	{
		const std::string LA = Lower(A), LB = Lower(B);
		return LA != LB ? LA < LB : A < B;
	}

	// The kind of a pin of each type the tables name; the enumerations are byte-backed ones.
	inline EPropertyKind KindOf(const std::string& Type)
	{
		static const std::map<std::string, EPropertyKind> Kinds = {
			{ "FString", EPropertyKind::Str }, { "bool", EPropertyKind::Bool }, { "int32", EPropertyKind::Int },
			{ "int64", EPropertyKind::Int64 }, { "float", EPropertyKind::Float }, { "FAuthenticationIds", EPropertyKind::Struct },
			{ "FQW_ReturnData", EPropertyKind::Struct }, { "FDateTime", EPropertyKind::Struct }, { "TArray<uint8>", EPropertyKind::Array },
			{ "TArray<FString>", EPropertyKind::Array }, { "TMap<FString,FString>", EPropertyKind::Map },
			{ "EQWAuthType", EPropertyKind::Enum }, { "EQWPlatform", EPropertyKind::Enum }, { "EQWSortOrder", EPropertyKind::Enum },
			{ "ESocialLeaderboardType", EPropertyKind::Enum }, { "ERotationType", EPropertyKind::Enum }, { "ERole", EPropertyKind::Enum },
			{ "EAutoJoinStrategy", EPropertyKind::Enum }, { "EFriendPlatform", EPropertyKind::Enum },
		};
		const auto Found = Kinds.find(Type);
		if (Found != Kinds.end()) return Found->second;
		EXPECT_EQ(Type.back(), '*') << "the table names a type the test does not know: " << Type;
		return EPropertyKind::Object;
	}

	inline void ExpectPins(const UFunction& Function, const std::vector<FPin>& Pins)
	{
		const TArray<FProperty*>& Params = Function.GetProperties();
		ASSERT_EQ(Params.Num(), static_cast<int32>(Pins.size()));
		for (size_t I = 0; I < Pins.size(); ++I)
		{
			const FProperty& Param = *Params[static_cast<int32>(I)];
			SCOPED_TRACE(Pins[I].Name);
			EXPECT_EQ(Utf8(Param.GetName()), Pins[I].Name);
			EXPECT_EQ(WithoutSpaces(Utf8(Param.GetTypeName())), Pins[I].Type);
			EXPECT_EQ(Param.GetKind(), KindOf(Pins[I].Type));
			if (Param.GetKind() == EPropertyKind::Enum)
			{
				ASSERT_NE(Param.GetEnum(), nullptr);
				EXPECT_EQ(Utf8(Param.GetEnum()->GetName()), Pins[I].Type);
			}
			EXPECT_EQ(Param.GetPropertyFlags(), Pins[I].Flags) << std::hex << Param.GetPropertyFlags();
		}
		EXPECT_EQ(Function.GetReturnProperty() != nullptr, !Pins.empty() && Pins.back().Name == "ReturnValue");
	}

	inline const FScriptPackage& Package()
	{
		const FScriptPackage* Found = FReflectionRegistry::FindPackage(TEXT("/Script/QWClientPlugin"));
		EXPECT_NE(Found, nullptr);
		return *Found;
	}

	// The names of a class's registered functions, in the order the class record lists them.
	inline std::vector<std::string> RegisteredFunctionNames(const UClass& Class)
	{
		std::vector<std::string> Names;
		for (const UFunction* Function : Class.GetFunctions()) Names.push_back(Utf8(Function->GetName()));
		return Names;
	}

	// Compares every class of the table with the registry; returns the number of functions
	// compared.
	inline size_t ExpectClassesAsTabled(const FTable& Table)
	{
		size_t FunctionCount = 0;
		for (const FClass& Expected : Table.Classes)
		{
			SCOPED_TRACE(Expected.Name);
			UClass* Class = Package().FindClass(FString(Expected.Name.c_str()));
			EXPECT_NE(Class, nullptr);
			if (!Class) continue;
			EXPECT_EQ(static_cast<uint32>(Class->GetClassFlags()), Expected.Flags) << std::hex << Class->GetClassFlags();
			EXPECT_NE(Class->GetSuperClass(), nullptr);
			if (Class->GetSuperClass())
			{
				EXPECT_EQ(Utf8(Class->GetSuperClass()->GetName()), Expected.Super);
			}
			EXPECT_EQ(Utf8(Class->GetConfigName()), "Engine");

			std::vector<std::string> ExpectedOrder;
			for (const FFunction& Function : Expected.Functions) ExpectedOrder.push_back(Function.Name);
			std::sort(ExpectedOrder.begin(), ExpectedOrder.end(), NameOrderLess);
			EXPECT_EQ(RegisteredFunctionNames(*Class), ExpectedOrder);

			for (const FFunction& Function : Expected.Functions)
			{
				SCOPED_TRACE(Function.Name);
				const UFunction* Registered = Class->FindFunctionByName(FName(Function.Name.c_str()), EIncludeSuperFlag::ExcludeSuper);
				EXPECT_NE(Registered, nullptr);
				if (!Registered) continue;
				EXPECT_EQ(Utf8(Registered->GetName()), Function.Name);
				EXPECT_EQ(static_cast<uint32>(Registered->GetFunctionFlags()), Function.Flags) << std::hex << Registered->GetFunctionFlags();
				ExpectPins(*Registered, Function.Pins);
				++FunctionCount;
			}

			for (const FPin& Property : Expected.Properties)
			{
				SCOPED_TRACE(Property.Name);
				const FProperty* Found = Class->FindPropertyByName(FName(Property.Name.c_str()), EIncludeSuperFlag::ExcludeSuper);
				EXPECT_NE(Found, nullptr);
				if (!Found) continue;
				EXPECT_EQ(Found->GetKind(), EPropertyKind::MulticastDelegate);
				EXPECT_NE(Found->GetSignatureFunction(), nullptr);
				if (Found->GetSignatureFunction())
				{
					EXPECT_EQ(Utf8(Found->GetSignatureFunction()->GetName()), Property.Type);
				}
				EXPECT_TRUE(Found->HasAnyPropertyFlags(CPF_BlueprintAssignable));
			}
		}
		return FunctionCount;
	}
}
