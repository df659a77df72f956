#pragma once

#include "CoreMinimal.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Policies/PrettyJsonPrintPolicy.h"

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace QWJsonPrivate
{
	// The output of a writer: units appended to a buffer (the bytes of a vector, or the UTF-16
	// units of an engine string) through a pointer, without a check of capacity per unit. Ahead
	// of the units written the buffer holds zeroed room for the next ones, which Trim gives back.
	template <typename StorageType>
	class TWriterOutput
	{
	public:
		using UnitType = typename StorageType::value_type;

		TWriterOutput() = default;
		explicit TWriterOutput(StorageType* InStorage);

		// Room for Count more units, at the returned position; Commit says where they end.
		UnitType* Reserve(size_t Count)
		{
			if (static_cast<size_t>(Limit - Cur) < Count) Grow(Count);
			return Cur;
		}
		void Commit(UnitType* End) { Cur = End; }

		// What the print policies use.
		void push_back(UnitType C)
		{
			if (Cur == Limit) Grow(1);
			*Cur++ = C;
		}
		void append(size_t Count, UnitType C)
		{
			UnitType* Dest = Reserve(Count);
			for (UnitType* const End = Dest + Count; Dest < End; ++Dest) *Dest = C;
			Cur = Dest;
		}

		// Cuts the buffer to the units written.
		void Trim();

	private:
		void Grow(size_t Count);

		StorageType* Storage = nullptr;
		UnitType* Cur = nullptr;
		UnitType* Limit = nullptr;
	};

	using FUtf8Output = TWriterOutput<std::vector<uint8>>;
	using FTextOutput = TWriterOutput<std::u16string>;

	// Appends S as a quoted JSON string: \" \\ \b \f \n \r \t, other code units
	// below U+0020 as \u00xx (lower-case hex), everything else unchanged.
	void AppendQuotedString(FTextOutput& Out, const TCHAR* S, size_t Len);
	// Appends a double in the shortest text that reads back as the same value
	// (at most 17 significant digits), laid out as "%.17g" lays numbers out:
	// plain digits when the decimal exponent is in [-4, 17) (so integral values
	// below 1e17 have no point and no exponent), else d.ddde+XX. Non-finite
	// values, which JSON cannot hold, are written as null.
	// (For either output, FTextOutput or FUtf8Output.)
	template <typename OutputType>
	void AppendNumber(OutputType& Out, double Value);
	template <typename OutputType>
	void AppendInteger(OutputType& Out, int64 Value);
	template <typename OutputType>
	void AppendUnsigned(OutputType& Out, uint64 Value);
	FString FormatNumber(double Value);

	// The same forms as UTF-8: the text's UTF-16 units are encoded as ToUtf8
	// encodes them (an unpaired surrogate becomes U+FFFD), so the bytes are those of
	// the UTF-16 text converted.
	void AppendQuotedString(FUtf8Output& Out, const TCHAR* S, size_t Len);
}

// Writes JSON text, appending it to what its output holds: an FString
// (CharType TCHAR), or the UTF-8 bytes of that text in a TArray<uint8>
// (CharType UTF8CHAR), written straight to bytes without a UTF-16 text between.
// The output holds the complete text once the root value is complete (or the
// writer failed, or was destroyed); before that it may hold room for more units
// at its end, and nothing else may change it while the writer writes.
//
// Calls must nest properly: one root value; values inside an object carry an
// identifier (or follow WriteIdentifierPrefix), values inside an array carry
// none. A misplaced call is ignored and makes Close report failure.
template <typename CharType = TCHAR, typename PrintPolicy = TPrettyJsonPrintPolicy<CharType>>
class TJsonWriter
{
	static constexpr bool bUtf8 = std::is_same_v<CharType, UTF8CHAR>;
	static_assert(std::is_same_v<CharType, TCHAR> || bUtf8, "JSON is written as engine text (TCHAR) or as UTF-8 bytes (UTF8CHAR)");
	using FOutput = std::conditional_t<bUtf8, QWJsonPrivate::FUtf8Output, QWJsonPrivate::FTextOutput>;

public:
	// What the writer writes to.
	using FTarget = std::conditional_t<bUtf8, TArray<uint8>, FString>;

	explicit TJsonWriter(FTarget* InOut, int32 InInitialIndentLevel = 0)
		: InitialIndentLevel(InInitialIndentLevel)
		, bFailed(InOut == nullptr)
	{
		if constexpr (bUtf8)
		{
			if (InOut) Out = FOutput(&InOut->GetStdVector());
		}
		else
		{
			if (InOut) Out = FOutput(&InOut->GetStdU16());
		}
	}
	~TJsonWriter() { Out.Trim(); }
	// A writer writes through its own cursor into its output: it is not copied.
	TJsonWriter(const TJsonWriter&) = delete;
	TJsonWriter& operator=(const TJsonWriter&) = delete;

	void WriteObjectStart() { if (BeginValue()) OpenScope(EScope::Object, '{'); }
	void WriteObjectStart(const FString& Identifier) { if (BeginMember(Identifier)) OpenScope(EScope::Object, '{'); }
	void WriteObjectEnd() { CloseScope(EScope::Object, '}'); }
	void WriteArrayStart() { if (BeginValue()) OpenScope(EScope::Array, '['); }
	void WriteArrayStart(const FString& Identifier) { if (BeginMember(Identifier)) OpenScope(EScope::Array, '['); }
	void WriteArrayEnd() { CloseScope(EScope::Array, ']'); }

	// Writes the name of the next member; the next value call (without an
	// identifier) becomes its value.
	void WriteIdentifierPrefix(const FString& Identifier)
	{
		if (BeginMember(Identifier)) bIdentifierPending = true;
	}

	void WriteNull() { if (BeginValue()) { AppendNull(); EndValue(); } }
	void WriteNull(const FString& Identifier) { if (BeginMember(Identifier)) AppendNull(); }

	void WriteValue(bool Value) { if (BeginValue()) { AppendBool(Value); EndValue(); } }
	void WriteValue(double Value) { if (BeginValue()) { QWJsonPrivate::AppendNumber(Output(), Value); EndValue(); } }
	void WriteValue(float Value) { WriteValue(static_cast<double>(Value)); }
	void WriteValue(int32 Value) { if (BeginValue()) { QWJsonPrivate::AppendInteger(Output(), Value); EndValue(); } }
	void WriteValue(int64 Value) { if (BeginValue()) { QWJsonPrivate::AppendInteger(Output(), Value); EndValue(); } }
	void WriteValue(uint32 Value) { if (BeginValue()) { QWJsonPrivate::AppendUnsigned(Output(), Value); EndValue(); } }
	void WriteValue(uint64 Value) { if (BeginValue()) { QWJsonPrivate::AppendUnsigned(Output(), Value); EndValue(); } }
	void WriteValue(const FString& Value)
	{
		if (BeginValue())
		{
			QWJsonPrivate::AppendQuotedString(Output(), *Value, static_cast<size_t>(Value.Len()));
			EndValue();
		}
	}
	void WriteValue(const TCHAR* Value) { WriteValue(FString(Value)); }
	void WriteValue(const TArray<FString>& Value)
	{
		WriteArrayStart();
		for (const FString& Item : Value) WriteValue(Item);
		WriteArrayEnd();
	}

	void WriteValue(const FString& Identifier, bool Value) { if (BeginMember(Identifier)) AppendBool(Value); }
	void WriteValue(const FString& Identifier, double Value) { if (BeginMember(Identifier)) QWJsonPrivate::AppendNumber(Output(), Value); }
	void WriteValue(const FString& Identifier, float Value) { WriteValue(Identifier, static_cast<double>(Value)); }
	void WriteValue(const FString& Identifier, int32 Value) { if (BeginMember(Identifier)) QWJsonPrivate::AppendInteger(Output(), Value); }
	void WriteValue(const FString& Identifier, int64 Value) { if (BeginMember(Identifier)) QWJsonPrivate::AppendInteger(Output(), Value); }
	void WriteValue(const FString& Identifier, uint32 Value) { if (BeginMember(Identifier)) QWJsonPrivate::AppendUnsigned(Output(), Value); }
	void WriteValue(const FString& Identifier, uint64 Value) { if (BeginMember(Identifier)) QWJsonPrivate::AppendUnsigned(Output(), Value); }
	void WriteValue(const FString& Identifier, const FString& Value)
	{
		if (BeginMember(Identifier)) QWJsonPrivate::AppendQuotedString(Output(), *Value, static_cast<size_t>(Value.Len()));
	}
	void WriteValue(const FString& Identifier, const TCHAR* Value) { WriteValue(Identifier, FString(Value)); }
	void WriteValue(const FString& Identifier, const TArray<FString>& Value)
	{
		WriteArrayStart(Identifier);
		for (const FString& Item : Value) WriteValue(Item);
		WriteArrayEnd();
	}

	// True when exactly one complete root value was written without a misplaced call.
	bool Close() const { return !bFailed && Scopes.empty() && bRootWritten && !bIdentifierPending; }
	bool HasFailed() const { return bFailed; }
	// The deepest nesting of objects and arrays written so far (the root object is 1).
	int32 GetDeepestNesting() const { return DeepestNesting; }

private:
	enum class EScope : uint8 { Object, Array };
	struct FScope
	{
		EScope Kind;
		bool bHasElements;
	};

	// The open objects and arrays, innermost last: the first levels in the writer itself, deeper
	// ones on the heap.
	class FScopes
	{
	public:
		bool empty() const { return Num == 0; }
		size_t size() const { return Num; }
		FScope& back() { return Num <= InlineCount ? Inline[Num - 1] : More[Num - 1 - InlineCount]; }
		void push_back(FScope Scope)
		{
			if (Num < InlineCount) Inline[Num] = Scope;
			else More.push_back(Scope);
			++Num;
		}
		void pop_back()
		{
			--Num;
			if (Num >= InlineCount) More.pop_back();
		}

	private:
		static constexpr size_t InlineCount = 16;
		FScope Inline[InlineCount] = {};
		std::vector<FScope> More;
		size_t Num = 0;
	};

	FOutput& Output() { return Out; }

	int32 Level() const { return InitialIndentLevel + static_cast<int32>(Scopes.size()); }

	// Starts a value without identifier: the root, an array element, or the
	// value of a pending identifier.
	bool BeginValue()
	{
		if (bFailed) return false;
		if (bIdentifierPending)
		{
			bIdentifierPending = false;
			return true;
		}
		if (Scopes.empty())
		{
			if (bRootWritten) return Fail();
			bRootWritten = true;
			return true;
		}
		FScope& Top = Scopes.back();
		if (Top.Kind != EScope::Array) return Fail();
		if (Top.bHasElements) Output().push_back(CharType(','));
		Top.bHasElements = true;
		PrintPolicy::WriteLineStart(Output(), Level());
		return true;
	}

	// After a value that BeginValue started: a complete root leaves the output
	// holding exactly its text.
	void EndValue()
	{
		if (Scopes.empty()) Out.Trim();
	}

	bool BeginMember(const FString& Identifier)
	{
		if (bFailed) return false;
		if (bIdentifierPending || Scopes.empty() || Scopes.back().Kind != EScope::Object) return Fail();
		FScope& Top = Scopes.back();
		if (Top.bHasElements) Output().push_back(CharType(','));
		Top.bHasElements = true;
		PrintPolicy::WriteLineStart(Output(), Level());
		QWJsonPrivate::AppendQuotedString(Output(), *Identifier, static_cast<size_t>(Identifier.Len()));
		Output().push_back(CharType(':'));
		PrintPolicy::WriteAfterColon(Output());
		return true;
	}

	void OpenScope(EScope Kind, char Bracket)
	{
		Output().push_back(CharType(Bracket));
		Scopes.push_back(FScope{Kind, false});
		if (static_cast<int32>(Scopes.size()) > DeepestNesting) DeepestNesting = static_cast<int32>(Scopes.size());
	}

	void CloseScope(EScope Kind, char Bracket)
	{
		if (bFailed) return;
		if (bIdentifierPending || Scopes.empty() || Scopes.back().Kind != Kind)
		{
			Fail();
			return;
		}
		const bool bHadElements = Scopes.back().bHasElements;
		Scopes.pop_back();
		if (bHadElements) PrintPolicy::WriteLineStart(Output(), Level());
		Output().push_back(CharType(Bracket));
		EndValue();
	}

	void AppendAscii(const char* Literal, size_t Length)
	{
		auto* Dest = Out.Reserve(Length);
		for (size_t I = 0; I < Length; ++I) Dest[I] = static_cast<CharType>(Literal[I]);
		Out.Commit(Dest + Length);
	}

	void AppendBool(bool Value)
	{
		if (Value) AppendAscii("true", 4);
		else AppendAscii("false", 5);
	}

	void AppendNull() { AppendAscii("null", 4); }

	bool Fail()
	{
		bFailed = true;
		Out.Trim();
		return false;
	}

	FOutput Out;
	FScopes Scopes;
	int32 InitialIndentLevel;
	int32 DeepestNesting = 0;
	bool bFailed;
	bool bRootWritten = false;
	bool bIdentifierPending = false;
};

template <typename CharType = TCHAR, typename PrintPolicy = TPrettyJsonPrintPolicy<CharType>>
class TJsonWriterFactory
{
public:
	// Into an FString for TCHAR, into a TArray<uint8> of UTF-8 bytes for UTF8CHAR.
	static TSharedRef<TJsonWriter<CharType, PrintPolicy>> Create(typename TJsonWriter<CharType, PrintPolicy>::FTarget* const Out, int32 InitialIndentLevel = 0)
	{
		return MakeShared<TJsonWriter<CharType, PrintPolicy>>(Out, InitialIndentLevel);
	}
};

using FCondensedJsonWriter = TJsonWriter<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>;
using FCondensedJsonWriterFactory = TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>;
using FPrettyJsonWriter = TJsonWriter<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>;
using FPrettyJsonWriterFactory = TJsonWriterFactory<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>;
// Condensed UTF-8 bytes, as a request body is sent.
using FCondensedJsonUtf8Writer = TJsonWriter<UTF8CHAR, TCondensedJsonPrintPolicy<UTF8CHAR>>;
using FCondensedJsonUtf8WriterFactory = TJsonWriterFactory<UTF8CHAR, TCondensedJsonPrintPolicy<UTF8CHAR>>;
