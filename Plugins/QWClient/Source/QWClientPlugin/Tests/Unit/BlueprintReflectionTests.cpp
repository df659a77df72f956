// The Blueprint layer's reflected interface against the table written down in BlueprintLayerTable.h:
// every class with its flags and base, every function in name order with its flags, and every pin
// with its name, type, kind and flags; the delegate signatures, the delegate properties of the
// bases and the fields of the result record. Flags are compared whole, so a stray has-out or
// has-defaults bit fails.
//
// Name order is the engine's: letters compared without regard to case, and only names that differ
// in case alone ordered by case ("reconnect" sits between "LogoutOnApplicationQuit" and
// "ResetEmailPassword", not after every upper-case name).

#include "BlueprintLayerTable.h"
#include "CoreMinimal.h"
#include "UObject/Class.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	constexpr EPropertyFlags InputPin = CPF_Parm | CPF_NativeAccessSpecifierPublic;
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

	FPin ParsePin(const std::string& Text)
	{
		FPin Pin;
		const size_t First = Text.find(':');
		const size_t Second = Text.find(':', First + 1);
		Pin.Name = Text.substr(0, First);
		Pin.Type = Text.substr(First + 1, Second == std::string::npos ? std::string::npos : Second - First - 1);
		if (Second != std::string::npos)
		{
			EXPECT_EQ(Text.substr(Second + 1), "cref") << Text;
			Pin.Flags = ConstRefPin;
		}
		return Pin;
	}

	// "<name> <flags> <pin>... [-> <type>]"
	FFunction ParseFunction(std::istringstream& Words, const std::string& Name)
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

	FTable ParseTable()
	{
		FTable Table;
		std::istringstream Lines(BlueprintLayerTable);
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

	std::string Utf8(const FString& Text) { return ToUtf8(Text); }

	std::string WithoutSpaces(std::string Text)
	{
		Text.erase(std::remove(Text.begin(), Text.end(), ' '), Text.end());
		return Text;
	}

	std::string Lower(std::string Text)
	{
		for (char& C : Text) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
		return Text;
	}

	// The engine's name order (see the top of the file).
	bool NameOrderLess(const std::string& A, const std::string& B)
	{
		const std::string LA = Lower(A), LB = Lower(B);
		return LA != LB ? LA < LB : A < B;
	}

	// The kind of a pin of each type the table names.
	EPropertyKind KindOf(const std::string& Type)
	{
		static const std::map<std::string, EPropertyKind> Kinds = {
			{ "FString", EPropertyKind::Str }, { "bool", EPropertyKind::Bool }, { "int32", EPropertyKind::Int },
			{ "int64", EPropertyKind::Int64 }, { "EQWAuthType", EPropertyKind::Enum }, { "FAuthenticationIds", EPropertyKind::Struct },
			{ "FQW_ReturnData", EPropertyKind::Struct }, { "TArray<uint8>", EPropertyKind::Array },
			{ "TMap<FString,FString>", EPropertyKind::Map },
		};
		const auto Found = Kinds.find(Type);
		if (Found != Kinds.end()) return Found->second;
		EXPECT_EQ(Type.back(), '*') << "the table names a type the test does not know: " << Type;
		return EPropertyKind::Object;
	}

	void ExpectPins(const UFunction& Function, const std::vector<FPin>& Pins)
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
			EXPECT_EQ(Param.GetPropertyFlags(), Pins[I].Flags) << std::hex << Param.GetPropertyFlags();
		}
		EXPECT_EQ(Function.GetReturnProperty() != nullptr, !Pins.empty() && Pins.back().Name == "ReturnValue");
	}

	const FScriptPackage& Package()
	{
		const FScriptPackage* Found = FReflectionRegistry::FindPackage(TEXT("/Script/QWClientPlugin"));
		EXPECT_NE(Found, nullptr);
		return *Found;
	}

	TEST(BlueprintReflection, ClassesFunctionsAndPinsAreAsDefined)
	{
		const FTable Table = ParseTable();
		ASSERT_EQ(Table.Classes.size(), 14u);
		size_t FunctionCount = 0;
		for (const FClass& Expected : Table.Classes)
		{
			SCOPED_TRACE(Expected.Name);
			UClass* Class = Package().FindClass(FString(Expected.Name.c_str()));
			ASSERT_NE(Class, nullptr);
			EXPECT_EQ(static_cast<uint32>(Class->GetClassFlags()), Expected.Flags) << std::hex << Class->GetClassFlags();
			ASSERT_NE(Class->GetSuperClass(), nullptr);
			EXPECT_EQ(Utf8(Class->GetSuperClass()->GetName()), Expected.Super);
			EXPECT_EQ(Utf8(Class->GetConfigName()), "Engine");

			std::vector<std::string> ExpectedOrder;
			for (const FFunction& Function : Expected.Functions) ExpectedOrder.push_back(Function.Name);
			std::sort(ExpectedOrder.begin(), ExpectedOrder.end(), NameOrderLess);
			std::vector<std::string> Registered;
			for (const UFunction* Function : Class->GetFunctions()) Registered.push_back(Utf8(Function->GetName()));
			EXPECT_EQ(Registered, ExpectedOrder);

			for (const FFunction& Function : Expected.Functions)
			{
				SCOPED_TRACE(Function.Name);
				const UFunction* Registered = Class->FindFunctionByName(FName(Function.Name.c_str()), EIncludeSuperFlag::ExcludeSuper);
				ASSERT_NE(Registered, nullptr);
				EXPECT_EQ(Utf8(Registered->GetName()), Function.Name);
				EXPECT_EQ(static_cast<uint32>(Registered->GetFunctionFlags()), Function.Flags) << std::hex << Registered->GetFunctionFlags();
				ExpectPins(*Registered, Function.Pins);
				++FunctionCount;
			}

			for (const FPin& Expected : Expected.Properties)
			{
				SCOPED_TRACE(Expected.Name);
				const FProperty* Property = Class->FindPropertyByName(FName(Expected.Name.c_str()), EIncludeSuperFlag::ExcludeSuper);
				ASSERT_NE(Property, nullptr);
				EXPECT_EQ(Property->GetKind(), EPropertyKind::MulticastDelegate);
				ASSERT_NE(Property->GetSignatureFunction(), nullptr);
				EXPECT_EQ(Utf8(Property->GetSignatureFunction()->GetName()), Expected.Type);
				EXPECT_TRUE(Property->HasAnyPropertyFlags(CPF_BlueprintAssignable));
			}
		}
		// 39 authentication, 63 wrapper, 74 identity and 12 listener functions.
		EXPECT_EQ(FunctionCount, 188u);
	}

	TEST(BlueprintReflection, DelegateSignaturesAndTheResultRecordAreAsDefined)
	{
		const FTable Table = ParseTable();
		ASSERT_EQ(Table.Delegates.size(), 6u);
		for (const FFunction& Expected : Table.Delegates)
		{
			SCOPED_TRACE(Expected.Name);
			const UFunction* Signature = Package().FindDelegateSignature(FString(Expected.Name.c_str()));
			ASSERT_NE(Signature, nullptr);
			EXPECT_EQ(static_cast<uint32>(Signature->GetFunctionFlags()), Expected.Flags) << std::hex << Signature->GetFunctionFlags();
			ExpectPins(*Signature, Expected.Pins);
		}

		ASSERT_EQ(Table.Structs.size(), 1u);
		const UScriptStruct* Record = Package().FindStruct(FString(Table.Structs[0].first.c_str()));
		ASSERT_NE(Record, nullptr);
		const std::vector<FPin>& Fields = Table.Structs[0].second;
		ASSERT_EQ(Record->GetProperties().Num(), static_cast<int32>(Fields.size()));
		for (size_t I = 0; I < Fields.size(); ++I)
		{
			const FProperty& Field = *Record->GetProperties()[static_cast<int32>(I)];
			SCOPED_TRACE(Fields[I].Name);
			EXPECT_EQ(Utf8(Field.GetName()), Fields[I].Name);
			EXPECT_EQ(Utf8(Field.GetTypeName()), Fields[I].Type);
			// Read and written by graphs, not edited in property panels.
			EXPECT_TRUE(Field.HasAnyPropertyFlags(CPF_BlueprintVisible));
			EXPECT_FALSE(Field.HasAnyPropertyFlags(CPF_BlueprintReadOnly | CPF_Edit));
		}
	}
}
