// The Blueprint layer's reflected interface against the table written down in BlueprintLayerTable.h
// (the reading and the comparison are BlueprintTableCheck.h's): every class with its flags and
// base, every function in name order with its flags, and every pin with its name, type, kind and
// flags; the delegate signatures, the delegate properties of the bases and the fields of the result
// record.

#include "BlueprintLayerTable.h"
#include "BlueprintTableCheck.h"

namespace
{
	using namespace QWBlueprintTable;

	TEST(BlueprintReflection, ClassesFunctionsAndPinsAreAsDefined)
	{
		const FTable Table = ParseTable(BlueprintLayerTable);
		ASSERT_EQ(Table.Classes.size(), 26u);
		const size_t FunctionCount = ExpectClassesAsTabled(Table);
		// 39 authentication, 63 wrapper, 74 identity, 12 request-pipeline listener, 38 client, 7 RTT,
		// 10 RTT listener, 15 relay, 2 relay listener and 22 lobby functions.
		EXPECT_EQ(FunctionCount, 282u);
	}

	TEST(BlueprintReflection, DelegateSignaturesAndTheResultRecordAreAsDefined)
	{
		const FTable Table = ParseTable(BlueprintLayerTable);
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
