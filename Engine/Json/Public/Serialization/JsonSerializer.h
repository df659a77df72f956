#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonWriter.h"

#include <memory>

// Moves whole documents between text and the value tree.
class FJsonSerializer
{
public:
	// Reading. Each succeeds only when the whole text is one valid document
	// whose root has the requested kind; on failure the output is reset and the
	// reader's GetErrorMessage tells why.
	static bool Deserialize(const TSharedRef<TJsonReader<TCHAR>>& Reader, TSharedPtr<FJsonObject>& OutObject) { return ReadObject(*Reader, OutObject); }
	static bool Deserialize(const TSharedRef<TJsonReader<TCHAR>>& Reader, TArray<TSharedPtr<FJsonValue>>& OutArray) { return ReadArray(*Reader, OutArray); }
	// Any root: object, array, string, number, boolean or null.
	static bool Deserialize(const TSharedRef<TJsonReader<TCHAR>>& Reader, TSharedPtr<FJsonValue>& OutValue) { return ReadAny(*Reader, OutValue); }

	// The same from UTF-8 bytes.
	static bool Deserialize(const TSharedRef<TJsonReader<UTF8CHAR>>& Reader, TSharedPtr<FJsonObject>& OutObject) { return ReadObject(*Reader, OutObject); }
	static bool Deserialize(const TSharedRef<TJsonReader<UTF8CHAR>>& Reader, TArray<TSharedPtr<FJsonValue>>& OutArray) { return ReadArray(*Reader, OutArray); }
	static bool Deserialize(const TSharedRef<TJsonReader<UTF8CHAR>>& Reader, TSharedPtr<FJsonValue>& OutValue) { return ReadAny(*Reader, OutValue); }

	// Writing. Each returns whether the writer holds one complete document
	// afterwards (when bCloseWriter) or whether the value was written.
	template <typename CharType, typename PrintPolicy>
	static bool Serialize(const TSharedRef<FJsonObject>& Object, const TSharedRef<TJsonWriter<CharType, PrintPolicy>>& Writer, bool bCloseWriter = true)
	{
		WriteObject(*Writer, *Object);
		return Finish(*Writer, bCloseWriter);
	}
	template <typename CharType, typename PrintPolicy>
	static bool Serialize(const TSharedPtr<FJsonObject>& Object, const TSharedRef<TJsonWriter<CharType, PrintPolicy>>& Writer, bool bCloseWriter = true)
	{
		if (!Object) return false;
		WriteObject(*Writer, *Object);
		return Finish(*Writer, bCloseWriter);
	}
	template <typename CharType, typename PrintPolicy>
	static bool Serialize(const TArray<TSharedPtr<FJsonValue>>& Array, const TSharedRef<TJsonWriter<CharType, PrintPolicy>>& Writer, bool bCloseWriter = true)
	{
		WriteArray(*Writer, Array);
		return Finish(*Writer, bCloseWriter);
	}
	// A value with an identifier is written as a member of the object the
	// writer is in; with an empty identifier it is written as the root or as an
	// array element. A null pointer is written as null.
	template <typename CharType, typename PrintPolicy>
	static bool Serialize(const TSharedPtr<FJsonValue>& Value, const FString& Identifier, const TSharedRef<TJsonWriter<CharType, PrintPolicy>>& Writer, bool bCloseWriter = true)
	{
		if (!Identifier.IsEmpty()) Writer->WriteIdentifierPrefix(Identifier);
		WriteValue(*Writer, Value.Get());
		return Finish(*Writer, bCloseWriter);
	}
	template <typename CharType, typename PrintPolicy>
	static bool Serialize(const TSharedPtr<FJsonValue>& Value, const TSharedRef<TJsonWriter<CharType, PrintPolicy>>& Writer, bool bCloseWriter = true)
	{
		return Serialize(Value, FString(), Writer, bCloseWriter);
	}

private:
	template <typename ReaderType>
	static bool ReadObject(ReaderType& Reader, TSharedPtr<FJsonObject>& OutObject)
	{
		OutObject.Reset();
		const TSharedPtr<FJsonValue> Root = Reader.ReadDocument();
		const TSharedPtr<FJsonObject>* Object = nullptr;
		if (!Root || !Root->TryGetObject(Object)) return Fail(Reader, Root, TEXT("The document's root is not an object"));
		OutObject = *Object;
		return true;
	}

	template <typename ReaderType>
	static bool ReadArray(ReaderType& Reader, TArray<TSharedPtr<FJsonValue>>& OutArray)
	{
		OutArray.Reset();
		const TSharedPtr<FJsonValue> Root = Reader.ReadDocument();
		const TArray<TSharedPtr<FJsonValue>>* Array = nullptr;
		if (!Root || !Root->TryGetArray(Array)) return Fail(Reader, Root, TEXT("The document's root is not an array"));
		OutArray = *Array;
		return true;
	}

	template <typename ReaderType>
	static bool ReadAny(ReaderType& Reader, TSharedPtr<FJsonValue>& OutValue)
	{
		OutValue = Reader.ReadDocument();
		return OutValue.IsValid();
	}

	template <typename ReaderType>
	static bool Fail(ReaderType& Reader, const TSharedPtr<FJsonValue>& Root, const TCHAR* WrongRootMessage)
	{
		if (Root) Reader.ErrorMessage = WrongRootMessage;
		return false;
	}

	template <typename WriterType>
	static bool Finish(WriterType& Writer, bool bCloseWriter)
	{
		return bCloseWriter ? Writer.Close() : !Writer.HasFailed();
	}

	// Trees of large documents rarely sit in the cache, and each value is a
	// chain of pointers (value -> object -> members -> value -> text), so
	// walking them is bound by memory latency. The walk therefore fetches
	// ahead in stages: each stage reads only what an earlier stage fetched.
	static void Prefetch(const void* Address)
	{
#if defined(__GNUC__) || defined(__clang__)
		__builtin_prefetch(Address);
#else
		(void)Address;
#endif
	}

	static const FJsonObject* ObjectOf(const FJsonValue* Value)
	{
		const TSharedPtr<FJsonObject>* Object = nullptr;
		return Value && Value->Type == EJson::Object && Value->TryGetObject(Object) ? Object->Get() : nullptr;
	}

	// Stage 2: the value itself is at hand; fetch the container it points to.
	static void PrefetchContainer(const FJsonValue* Value)
	{
		if (!Value) return;
		if (const FJsonObject* Object = ObjectOf(Value)) Prefetch(Object);
		else if (Value->Type == EJson::String) Prefetch(**Value->GetStringStorage());
	}

	// Stage 3: the object is at hand; fetch its member array.
	static void PrefetchMemberArray(const FJsonValue* Value)
	{
		if (const FJsonObject* Object = ObjectOf(Value))
		{
			const char* const Begin = reinterpret_cast<const char*>(std::to_address(Object->Values.begin()));
			const char* const End = reinterpret_cast<const char*>(std::to_address(Object->Values.end()));
			for (const char* Line = Begin; Line < End && Line < Begin + 16 * 64; Line += 64) Prefetch(Line);
		}
	}

	// Stage 4: the member array is at hand; fetch every member's value and name.
	static void PrefetchMembers(const FJsonObject& Object)
	{
		for (const auto& Pair : Object.Values)
		{
			Prefetch(Pair.Value.Get());
			Prefetch(*Pair.Key);
		}
	}

	template <typename WriterType>
	static void WriteObject(WriterType& Writer, const FJsonObject& Object)
	{
		Writer.WriteObjectStart();
		PrefetchMembers(Object);
		const auto Begin = Object.Values.begin();
		const auto End = Object.Values.end();
		for (auto It = Begin; It != End; ++It)
		{
			if (End - It > 2) PrefetchContainer((It + 2)->Value.Get());
			if (End - It > 1) PrefetchMemberArray((It + 1)->Value.Get());
			Writer.WriteIdentifierPrefix(It->Key);
			WriteValue(Writer, It->Value.Get());
		}
		Writer.WriteObjectEnd();
	}

	template <typename WriterType>
	static void WriteArray(WriterType& Writer, const TArray<TSharedPtr<FJsonValue>>& Array)
	{
		Writer.WriteArrayStart();
		const int32 Num = Array.Num();
		const TSharedPtr<FJsonValue>* const Elements = Array.GetData();
		for (int32 I = 0; I < Num; ++I)
		{
			if (I + 8 < Num) Prefetch(Elements[I + 8].Get());
			if (I + 4 < Num) PrefetchContainer(Elements[I + 4].Get());
			if (I + 2 < Num) PrefetchMemberArray(Elements[I + 2].Get());
			if (I + 1 < Num)
			{
				if (const FJsonObject* Next = ObjectOf(Elements[I + 1].Get())) PrefetchMembers(*Next);
			}
			WriteValue(Writer, Elements[I].Get());
		}
		Writer.WriteArrayEnd();
	}

	template <typename WriterType>
	static void WriteValue(WriterType& Writer, const FJsonValue* Value)
	{
		if (!Value)
		{
			Writer.WriteNull();
			return;
		}
		switch (Value->Type)
		{
		case EJson::String:
			if (const FString* Storage = Value->GetStringStorage()) Writer.WriteValue(*Storage);
			else Writer.WriteValue(Value->AsString());
			return;
		case EJson::Number:
			Writer.WriteValue(Value->AsNumber());
			return;
		case EJson::Boolean:
			Writer.WriteValue(Value->AsBool());
			return;
		case EJson::Array:
			WriteArray(Writer, Value->AsArray());
			return;
		case EJson::Object:
		{
			const TSharedPtr<FJsonObject>* Object = nullptr;
			if (Value->TryGetObject(Object)) WriteObject(Writer, **Object);
			else Writer.WriteNull();
			return;
		}
		case EJson::None:
		case EJson::Null:
			break;
		}
		Writer.WriteNull();
	}
};
