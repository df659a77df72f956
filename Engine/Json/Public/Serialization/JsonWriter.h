#pragma once

#include "CoreMinimal.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Policies/PrettyJsonPrintPolicy.h"

#include <string>
#include <type_traits>
#include <vector>

namespace QWJsonPrivate
{
	// Appends S as a quoted JSON string: \" \\ \b \f \n \r \t, other code units
	// below U+0020 as \u00xx (lower-case hex), everything else unchanged.
	void AppendQuotedString(std::u16string& Out, const TCHAR* S, size_t Len);
	// Appends a double in the shortest text that reads back as the same value
	// (at most 17 significant digits), laid out as "%.17g" lays numbers out:
	// plain digits when the decimal exponent is in [-4, 17) (so integral values
	// below 1e17 have no point and no exponent), else d.ddde+XX. Non-finite
	// values, which JSON cannot hold, are written as null.
	void AppendNumber(std::u16string& Out, double Value);
	void AppendInteger(std::u16string& Out, int64 Value);
	void AppendUnsigned(std::u16string& Out, uint64 Value);
	FString FormatNumber(double Value);
}

// Writes JSON text into an FString (appending to what it holds). Calls must
// nest properly: one root value; values inside an object carry an identifier
// (or follow WriteIdentifierPrefix), values inside an array carry none.
// A misplaced call is ignored and makes Close report failure.
template <typename CharType = TCHAR, typename PrintPolicy = TPrettyJsonPrintPolicy<CharType>>
class TJsonWriter
{
	static_assert(std::is_same_v<CharType, TCHAR>, "JSON is written as engine text (TCHAR)");

public:
	explicit TJsonWriter(FString* InOutString, int32 InInitialIndentLevel = 0)
		: Out(InOutString ? &InOutString->GetStdU16() : nullptr)
		, InitialIndentLevel(InInitialIndentLevel)
		, bFailed(InOutString == nullptr)
	{
	}

	void WriteObjectStart() { if (BeginValue()) OpenScope(EScope::Object, u'{'); }
	void WriteObjectStart(const FString& Identifier) { if (BeginMember(Identifier)) OpenScope(EScope::Object, u'{'); }
	void WriteObjectEnd() { CloseScope(EScope::Object, u'}'); }
	void WriteArrayStart() { if (BeginValue()) OpenScope(EScope::Array, u'['); }
	void WriteArrayStart(const FString& Identifier) { if (BeginMember(Identifier)) OpenScope(EScope::Array, u'['); }
	void WriteArrayEnd() { CloseScope(EScope::Array, u']'); }

	// Writes the name of the next member; the next value call (without an
	// identifier) becomes its value.
	void WriteIdentifierPrefix(const FString& Identifier)
	{
		if (BeginMember(Identifier)) bIdentifierPending = true;
	}

	void WriteNull() { if (BeginValue()) Out->append(u"null", 4); }
	void WriteNull(const FString& Identifier) { if (BeginMember(Identifier)) Out->append(u"null", 4); }

	void WriteValue(bool Value) { if (BeginValue()) AppendBool(Value); }
	void WriteValue(double Value) { if (BeginValue()) QWJsonPrivate::AppendNumber(*Out, Value); }
	void WriteValue(float Value) { WriteValue(static_cast<double>(Value)); }
	void WriteValue(int32 Value) { if (BeginValue()) QWJsonPrivate::AppendInteger(*Out, Value); }
	void WriteValue(int64 Value) { if (BeginValue()) QWJsonPrivate::AppendInteger(*Out, Value); }
	void WriteValue(uint32 Value) { if (BeginValue()) QWJsonPrivate::AppendUnsigned(*Out, Value); }
	void WriteValue(uint64 Value) { if (BeginValue()) QWJsonPrivate::AppendUnsigned(*Out, Value); }
	void WriteValue(const FString& Value) { if (BeginValue()) QWJsonPrivate::AppendQuotedString(*Out, *Value, static_cast<size_t>(Value.Len())); }
	void WriteValue(const TCHAR* Value) { WriteValue(FString(Value)); }
	void WriteValue(const TArray<FString>& Value)
	{
		WriteArrayStart();
		for (const FString& Item : Value) WriteValue(Item);
		WriteArrayEnd();
	}

	void WriteValue(const FString& Identifier, bool Value) { if (BeginMember(Identifier)) AppendBool(Value); }
	void WriteValue(const FString& Identifier, double Value) { if (BeginMember(Identifier)) QWJsonPrivate::AppendNumber(*Out, Value); }
	void WriteValue(const FString& Identifier, float Value) { WriteValue(Identifier, static_cast<double>(Value)); }
	void WriteValue(const FString& Identifier, int32 Value) { if (BeginMember(Identifier)) QWJsonPrivate::AppendInteger(*Out, Value); }
	void WriteValue(const FString& Identifier, int64 Value) { if (BeginMember(Identifier)) QWJsonPrivate::AppendInteger(*Out, Value); }
	void WriteValue(const FString& Identifier, uint32 Value) { if (BeginMember(Identifier)) QWJsonPrivate::AppendUnsigned(*Out, Value); }
	void WriteValue(const FString& Identifier, uint64 Value) { if (BeginMember(Identifier)) QWJsonPrivate::AppendUnsigned(*Out, Value); }
	void WriteValue(const FString& Identifier, const FString& Value)
	{
		if (BeginMember(Identifier)) QWJsonPrivate::AppendQuotedString(*Out, *Value, static_cast<size_t>(Value.Len()));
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

private:
	enum class EScope : uint8 { Object, Array };
	struct FScope
	{
		EScope Kind;
		bool bHasElements;
	};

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
		if (Top.bHasElements) Out->push_back(u',');
		Top.bHasElements = true;
		PrintPolicy::WriteLineStart(*Out, Level());
		return true;
	}

	bool BeginMember(const FString& Identifier)
	{
		if (bFailed) return false;
		if (bIdentifierPending || Scopes.empty() || Scopes.back().Kind != EScope::Object) return Fail();
		FScope& Top = Scopes.back();
		if (Top.bHasElements) Out->push_back(u',');
		Top.bHasElements = true;
		PrintPolicy::WriteLineStart(*Out, Level());
		QWJsonPrivate::AppendQuotedString(*Out, *Identifier, static_cast<size_t>(Identifier.Len()));
		Out->push_back(u':');
		PrintPolicy::WriteAfterColon(*Out);
		return true;
	}

	void OpenScope(EScope Kind, TCHAR Bracket)
	{
		Out->push_back(Bracket);
		Scopes.push_back(FScope{Kind, false});
	}

	void CloseScope(EScope Kind, TCHAR Bracket)
	{
		if (bFailed) return;
		if (bIdentifierPending || Scopes.empty() || Scopes.back().Kind != Kind)
		{
			Fail();
			return;
		}
		const bool bHadElements = Scopes.back().bHasElements;
		Scopes.pop_back();
		if (bHadElements) PrintPolicy::WriteLineStart(*Out, Level());
		Out->push_back(Bracket);
	}

	void AppendBool(bool Value)
	{
		if (Value) Out->append(u"true", 4);
		else Out->append(u"false", 5);
	}

	bool Fail()
	{
		bFailed = true;
		return false;
	}

	std::u16string* Out;
	std::vector<FScope> Scopes;
	int32 InitialIndentLevel;
	bool bFailed;
	bool bRootWritten = false;
	bool bIdentifierPending = false;
};

template <typename CharType = TCHAR, typename PrintPolicy = TPrettyJsonPrintPolicy<CharType>>
class TJsonWriterFactory
{
public:
	static TSharedRef<TJsonWriter<CharType, PrintPolicy>> Create(FString* const OutString, int32 InitialIndentLevel = 0)
	{
		return MakeShared<TJsonWriter<CharType, PrintPolicy>>(OutString, InitialIndentLevel);
	}
};

using FCondensedJsonWriter = TJsonWriter<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>;
using FCondensedJsonWriterFactory = TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>;
using FPrettyJsonWriter = TJsonWriter<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>;
using FPrettyJsonWriterFactory = TJsonWriterFactory<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>;
