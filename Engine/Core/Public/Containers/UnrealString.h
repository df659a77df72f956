/*
 * Provides an owning UTF-16 string over std::u16string, together with the argument packing behind
 * Printf and a generic value-to-text helper. Inline methods handle storage, appending and the
 * operators, and mostly turn null pointers and non-positive counts into empty text or no change.
 * The in-place variants compute a new string and assign it back. The comparison operators all
 * ignore ASCII case, which makes ==, < and GetTypeHash fit together when strings are sorted or
 * used as map keys.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"

#include <string>
#include <string_view>
#include <type_traits>

// FormatImpl names FString as its return type before the class is defined.
class FString;

namespace QWStringPrivate
{
	// One argument of FString::Printf, captured by value with its kind.
	struct FFormatArg
	{
		// Kind says which union member was written, and only that member may be read.
		enum class EKind : uint8 { Signed, Unsigned, Double, WideString, NarrowString, Pointer };
		EKind Kind;
		union
		{
			int64 Signed;
			uint64 Unsigned;
			double Double;
			// Only the pointer is stored, so the text must outlive the formatting call. A
			// temporary in the argument list does, as it lives until the full expression ends.
			const TCHAR* WideString;
			const char* NarrowString;
			const void* Pointer;
		};

		template <typename T, std::enable_if_t<std::is_integral_v<T> && std::is_signed_v<T>, int> = 0>
		FFormatArg(T V) : Kind(EKind::Signed), Signed(V) {}
		// Also takes bool and TCHAR, which are unsigned integral types, so a single TCHAR arrives
		// as its numeric code.
		template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_signed_v<T>, int> = 0>
		FFormatArg(T V) : Kind(EKind::Unsigned), Unsigned(V) {}
		template <typename T, std::enable_if_t<std::is_enum_v<T>, int> = 0>
		FFormatArg(T V) : Kind(EKind::Signed), Signed(static_cast<int64>(V)) {}
		FFormatArg(double V) : Kind(EKind::Double), Double(V) {}
		FFormatArg(float V) : Kind(EKind::Double), Double(V) {}
		FFormatArg(const TCHAR* V) : Kind(EKind::WideString), WideString(V) {}
		FFormatArg(TCHAR* V) : Kind(EKind::WideString), WideString(V) {}
		FFormatArg(const char* V) : Kind(EKind::NarrowString), NarrowString(V) {}
		FFormatArg(char* V) : Kind(EKind::NarrowString), NarrowString(V) {}
		// Catches other object pointers. An FString itself fits none of these constructors, so
		// callers pass *Str to get its characters.
		FFormatArg(const void* V) : Kind(EKind::Pointer), Pointer(V) {}
		FFormatArg(std::nullptr_t) : Kind(EKind::Pointer), Pointer(nullptr) {}
	};

	FString FormatImpl(const TCHAR* Fmt, const FFormatArg* Args, int32 NumArgs);

	// Only A to Z change, by adding 32: 'A' (65) becomes 'a' (97). Accented letters and other
	// scripts stay as they are.
	inline TCHAR ToLowerAscii(TCHAR C) { return (C >= u'A' && C <= u'Z') ? static_cast<TCHAR>(C + 32) : C; }
	inline TCHAR ToUpperAscii(TCHAR C) { return (C >= u'a' && C <= u'z') ? static_cast<TCHAR>(C - 32) : C; }
}

// The engine's string: UTF-16 code units (TCHAR is char16_t). Comparisons and
// hashing ignore the case of ASCII letters unless asked otherwise.
class FString
{
public:
	using ElementType = TCHAR;

	FString() = default;
	FString(const FString&) = default;
	FString(FString&&) noexcept = default;
	FString& operator=(const FString&) = default;
	FString& operator=(FString&&) noexcept = default;

	FString(const TCHAR* Str) { if (Str) Data = Str; }
	// Takes exactly Count units without looking for a terminator, so Str must have that many
	// readable units.
	FString(const TCHAR* Str, int32 Count) { if (Str && Count > 0) Data.assign(Str, static_cast<size_t>(Count)); }
	FString(int32 Count, const TCHAR* Str) : FString(Str, Count) {}
	// Narrow text is read as UTF-8.
	FString(const char* Utf8);
	// Passes through c_str(), so the text ends at the first zero byte. FromUtf8 takes a length
	// instead.
	FString(const std::string& Utf8) : FString(Utf8.c_str()) {}
	explicit FString(std::u16string Str) : Data(std::move(Str)) {}
	explicit FString(std::u16string_view Str) : Data(Str) {}
	FString& operator=(const TCHAR* Str) { Data = Str ? Str : u""; return *this; }

	// Accessors
	const TCHAR* operator*() const { return Data.c_str(); }
	// Counts code units, not characters: one outside the basic plane takes two.
	int32 Len() const { return static_cast<int32>(Data.size()); }
	bool IsEmpty() const { return Data.empty(); }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Len(); }
	TCHAR& operator[](int32 Index) { check(IsValidIndex(Index)); return Data[static_cast<size_t>(Index)]; }
	// Unlike the mutable overload, this accepts Index == Len() and then reads the terminating
	// zero, so scanning loops may look one unit past the text.
	const TCHAR& operator[](int32 Index) const { check(Index >= 0 && Index <= Len()); return Data.c_str()[Index]; }
	const std::u16string& ToStdU16() const { return Data; }
	std::u16string& GetStdU16() { return Data; }
	std::u16string_view View() const { return Data; }
	// The characters followed by a terminating zero, as the engine exposes them.
	TArray<TCHAR> GetCharArray() const;

	// Clearing does not give memory back, even without slack; Shrink asks for that.
	void Empty(int32 Slack = 0) { Data.clear(); if (Slack > 0) Data.reserve(static_cast<size_t>(Slack)); }
	void Reset(int32 Slack = 0) { Empty(Slack); }
	void Reserve(int32 Count) { if (Count > 0) Data.reserve(static_cast<size_t>(Count)); }
	void Shrink() { Data.shrink_to_fit(); }

	// Appending
	FString& operator+=(const FString& Other) { Data += Other.Data; return *this; }
	FString& operator+=(const TCHAR* Other) { if (Other) Data += Other; return *this; }
	FString& operator+=(TCHAR C) { Data.push_back(C); return *this; }
	FString& Append(const FString& Other) { Data += Other.Data; return *this; }
	FString& Append(const TCHAR* Str, int32 Count) { if (Str && Count > 0) Data.append(Str, static_cast<size_t>(Count)); return *this; }
	FString& AppendChar(TCHAR C) { Data.push_back(C); return *this; }
	FString& AppendInt(int32 Value);
	void InsertAt(int32 Index, TCHAR C) { Data.insert(Data.begin() + Index, C); }
	// Index must lie in 0..Len(), where Len() appends.
	void InsertAt(int32 Index, const FString& Str) { Data.insert(static_cast<size_t>(Index), Str.Data); }
	// Index must lie in 0..Len(). A Count that reaches past the end stops there.
	void RemoveAt(int32 Index, int32 Count = 1) { Data.erase(static_cast<size_t>(Index), static_cast<size_t>(Count)); }
	void RemoveFromStart(const FString& Prefix, ESearchCase Case = ESearchCase::IgnoreCase);
	void RemoveFromEnd(const FString& Suffix, ESearchCase Case = ESearchCase::IgnoreCase);

	// Comparison
	bool Equals(const FString& Other, ESearchCase Case = ESearchCase::CaseSensitive) const;
	int32 Compare(const FString& Other, ESearchCase Case = ESearchCase::CaseSensitive) const;
	// Folding ASCII letters never changes the length, so differing lengths settle the answer
	// without comparing text.
	friend bool operator==(const FString& A, const FString& B) { return A.Len() == B.Len() && A.Equals(B, ESearchCase::IgnoreCase); }
	// A null B becomes an empty string through the constructor. Each comparison builds a temporary
	// FString.
	friend bool operator==(const FString& A, const TCHAR* B) { return A.Equals(FString(B), ESearchCase::IgnoreCase); }
	friend bool operator!=(const FString& A, const FString& B) { return !(A == B); }
	friend bool operator!=(const FString& A, const TCHAR* B) { return !(A == B); }
	// Ignores case as == does, so sorted containers treat spellings that differ only in case as
	// equivalent.
	friend bool operator<(const FString& A, const FString& B) { return A.Compare(B, ESearchCase::IgnoreCase) < 0; }

	// Searching
	int32 Find(const FString& Sub, ESearchCase Case = ESearchCase::IgnoreCase, ESearchDir Dir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const;
	int32 Find(const TCHAR* Sub, ESearchCase Case = ESearchCase::IgnoreCase, ESearchDir Dir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const
	{
		// Wrapping Sub in an FString selects the overload above; passing the raw pointer would
		// call this one again.
		return Find(FString(Sub), Case, Dir, StartPosition);
	}
	bool Contains(const FString& Sub, ESearchCase Case = ESearchCase::IgnoreCase, ESearchDir Dir = ESearchDir::FromStart) const
	{
		return Find(Sub, Case, Dir) != INDEX_NONE;
	}
	bool FindChar(TCHAR C, int32& OutIndex) const;
	bool FindLastChar(TCHAR C, int32& OutIndex) const;
	bool StartsWith(const FString& Prefix, ESearchCase Case = ESearchCase::IgnoreCase) const;
	bool EndsWith(const FString& Suffix, ESearchCase Case = ESearchCase::IgnoreCase) const;
	bool Split(const FString& InS, FString* LeftS, FString* RightS, ESearchCase Case = ESearchCase::IgnoreCase, ESearchDir Dir = ESearchDir::FromStart) const;
	int32 ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delim, bool bCullEmpty = true) const;

	// Pieces
	FString Left(int32 Count) const;
	FString LeftChop(int32 Count) const;
	FString Right(int32 Count) const;
	FString RightChop(int32 Count) const;
	FString Mid(int32 Start, int32 Count = 0x7fffffff) const;
	void LeftInline(int32 Count) { *this = Left(Count); }
	void LeftChopInline(int32 Count) { *this = LeftChop(Count); }
	void RightChopInline(int32 Count) { *this = RightChop(Count); }
	void MidInline(int32 Start, int32 Count = 0x7fffffff) { *this = Mid(Start, Count); }

	// Transformations (ASCII letters only, as the engine's default culture does for these)
	FString ToUpper() const;
	FString ToLower() const;
	void ToUpperInline() { *this = ToUpper(); }
	void ToLowerInline() { *this = ToLower(); }
	FString TrimStart() const;
	FString TrimEnd() const;
	FString TrimStartAndEnd() const;
	void TrimStartInline() { *this = TrimStart(); }
	void TrimEndInline() { *this = TrimEnd(); }
	void TrimStartAndEndInline() { *this = TrimStartAndEnd(); }
	// bQuotesRemoved is optional and may be left null.
	FString TrimQuotes(bool* bQuotesRemoved = nullptr) const;
	FString Replace(const TCHAR* From, const TCHAR* To, ESearchCase Case = ESearchCase::IgnoreCase) const;
	int32 ReplaceInline(const TCHAR* From, const TCHAR* To, ESearchCase Case = ESearchCase::IgnoreCase);
	FString Reverse() const;

	// Conversions
	bool IsNumeric() const;
	bool ToBool() const;
	static FString FromInt(int32 Value);
	static FString FormatAsNumber(int32 Value);
	static FString SanitizeFloat(double Value, int32 MinFractionalDigits = 1);
	// Stores C whatever its value, so a zero unit gives a string of length one and not an empty
	// one.
	static FString Chr(TCHAR C) { FString S; S.Data.push_back(C); return S; }
	static FString ChrN(int32 Count, TCHAR C) { FString S; if (Count > 0) S.Data.assign(static_cast<size_t>(Count), C); return S; }
	static FString Join(const TArray<FString>& Items, const TCHAR* Separator);

	// Arguments are taken by value, so string literals decay to pointers before they are packed.
	template <typename... ArgTypes>
	static FString Printf(const TCHAR* Fmt, ArgTypes... Args)
	{
		// Handled apart because an array of zero elements is not valid C++.
		if constexpr (sizeof...(Args) == 0)
		{
			return QWStringPrivate::FormatImpl(Fmt, nullptr, 0);
		}
		else
		{
			const QWStringPrivate::FFormatArg Packed[] = { QWStringPrivate::FFormatArg(Args)... };
			return QWStringPrivate::FormatImpl(Fmt, Packed, static_cast<int32>(sizeof...(Args)));
		}
	}

	// Path concatenation: joins with exactly one '/'.
	friend FString operator/(const FString& A, const FString& B);
	friend FString operator/(const FString& A, const TCHAR* B) { return A / FString(B); }

	friend FString operator+(const FString& A, const FString& B) { FString R(A); R += B; return R; }
	// Reuses the buffer of a temporary left operand, so in A + B + C the second step appends to
	// the result of the first instead of copying it.
	friend FString operator+(FString&& A, const FString& B) { A += B; return std::move(A); }
	friend FString operator+(const FString& A, const TCHAR* B) { FString R(A); R += B; return R; }
	friend FString operator+(FString&& A, const TCHAR* B) { A += B; return std::move(A); }
	// A null A counts as empty text, because the FString constructor accepts it.
	friend FString operator+(const TCHAR* A, const FString& B) { FString R(A); R += B; return R; }
	friend FString operator+(const FString& A, TCHAR B) { FString R(A); R += B; return R; }

	// Iteration runs over code units and leaves out the terminating zero.
	auto begin() { return Data.begin(); }
	auto end() { return Data.end(); }
	auto begin() const { return Data.begin(); }
	auto end() const { return Data.end(); }

private:
	std::u16string Data;
};

// Hash that agrees with FString's case-blind equality.
uint32 GetTypeHash(const FString& S);

// Conversions between FString and UTF-8 std::string.
std::string ToUtf8(const FString& S);
// Takes the byte count explicitly, so Data need not be described by a terminator.
FString FromUtf8(const char* Data, size_t Len);

using FStringView = FString;

// Picks one conversion at compile time. Branches not taken are discarded for the given T, so a
// type only has to satisfy its own.
template <typename T>
inline FString LexToString(const T& Value)
{
	// bool must be tested before the integral branch, as it is an integral type too and would
	// otherwise print as 1 or 0.
	if constexpr (std::is_same_v<T, bool>)
	{
		return Value ? FString(TEXT("true")) : FString(TEXT("false"));
	}
	else if constexpr (std::is_integral_v<T>)
	{
		// Widening to long long lets one format specifier serve the different integer widths. A
		// TCHAR prints as its code, not as a character.
		return FString::Printf(TEXT("%lld"), static_cast<long long>(Value));
	}
	else if constexpr (std::is_floating_point_v<T>)
	{
		return FString::SanitizeFloat(Value);
	}
	else
	{
		// Remaining types need a matching FString constructor, as FString itself, TCHAR pointers
		// and UTF-8 text have.
		return FString(Value);
	}
}
