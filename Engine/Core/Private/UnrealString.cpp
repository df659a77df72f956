/*
 * Implements the UTF-16 string type and the C-string helpers beside it: conversion to and from
 * UTF-8, printf-style formatting, search, slicing, comparison and number parsing. Text lives in a
 * std::u16string, and positions and lengths count UTF-16 units, not characters. Substring search
 * and prefix tests meet in RangeEquals(), and splitting and replacing are built on Find(). The
 * slicing methods clamp their arguments and return new strings. Comparisons that ignore case fold
 * one unit at a time through ToLowerAscii(), and GetTypeHash() folds the same way.
 */
#include "Containers/UnrealString.h"
#include "Containers/StringConv.h"
#include "Misc/CString.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void QWCheckFailed(const char* Expr, const char* File, int Line)
{
	std::fprintf(stderr, "Assertion failed: %s [%s:%d]\n", Expr, File, Line);
	std::fflush(stderr);
	std::abort();
}

namespace QWStringConv
{
	// Both conversions copy runs of ASCII a block at a time (SSE2) and convert any
	// other character on its own, wherever in the text it stands, then go back to
	// the blocks.

	void Utf16ToUtf8(const TCHAR* Src, size_t Len, std::string& Out)
	{
		// Room for ASCII text and some more; text that needs more grows once, to the
		// most that the rest of it can take (three bytes a unit), so that the loop
		// writes through a pointer without a check of capacity per character.
		size_t Room = Len + Len / 8 + 32;
		Out.resize(Room);
		unsigned char* Begin = reinterpret_cast<unsigned char*>(Out.data());
		unsigned char* Dest = Begin;
		unsigned char* Limit = Begin + Room;
		size_t I = 0;
		while (I < Len)
		{
			// Each pass needs some slack for the character or block it writes. Room is rebuilt at
			// three bytes for each unit left plus 32, so the slack cannot fall below 32 again.
			// Begin, Dest and Limit must be recomputed, because resize() may move the buffer.
			if (Limit - Dest < 32)
			{
				const size_t Used = static_cast<size_t>(Dest - Begin);
				Room = Used + 3 * (Len - I) + 32;
				Out.resize(Room);
				Begin = reinterpret_cast<unsigned char*>(Out.data());
				Dest = Begin + Used;
				Limit = Begin + Room;
			}
#if defined(__SSE2__)
			const __m128i HighBits = _mm_set1_epi16(static_cast<short>(0xFF80));
			const __m128i Zero = _mm_setzero_si128();
			while (Len - I >= 8 && Limit - Dest >= 16)
			{
				const __m128i Units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Src + I));
				const int Ascii = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(Units, HighBits), Zero));
				// Stores all eight packed bytes before knowing whether they are ASCII. Only the
				// ASCII run is kept, as Dest moves by Run; what lies past it is overwritten later
				// or cut off by the final resize().
				_mm_storel_epi64(reinterpret_cast<__m128i*>(Dest), _mm_packus_epi16(Units, Units));
				if (Ascii == 0xFFFF)
				{
					Dest += 8;
					I += 8;
					continue;
				}
				// The mask has two bits for each unit, so the bit index is halved: with the first
				// non-ASCII unit at index 2, bits 0 to 3 are set in Ascii, ctz gives 4 and Run is
				// 2.
				const size_t Run = static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(~Ascii))) >> 1;
				Dest += Run;
				I += Run;
				break;
			}
			if (I == Len) break;
#endif
			Dest += EncodeUtf8(Src, Len, I, Dest);
		}
		Out.resize(static_cast<size_t>(Dest - Begin));
	}

	void Utf8ToUtf16(const char* SrcChars, size_t Len, std::u16string& Out)
	{
		// A byte never gives more than one unit (four give two), so Len units are room enough.
		const auto* Src = reinterpret_cast<const unsigned char*>(SrcChars);
		Out.resize(Len);
		char16_t* const Begin = Out.data();
		char16_t* Dest = Begin;
		size_t I = 0;
		while (I < Len)
		{
#if defined(__SSE2__)
			const __m128i Zero = _mm_setzero_si128();
			while (Len - I >= 16)
			{
				const __m128i Bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Src + I));
				const int NonAscii = _mm_movemask_epi8(Bytes);
				_mm_storeu_si128(reinterpret_cast<__m128i*>(Dest), _mm_unpacklo_epi8(Bytes, Zero));
				_mm_storeu_si128(reinterpret_cast<__m128i*>(Dest + 8), _mm_unpackhi_epi8(Bytes, Zero));
				if (NonAscii == 0)
				{
					Dest += 16;
					I += 16;
					continue;
				}
				// One mask bit for each byte here, so no halving as in the other direction.
				const size_t Run = static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(NonAscii)));
				Dest += Run;
				I += Run;
				break;
			}
			if (I == Len) break;
#endif
			Dest += DecodeUtf8(Src, Len, I, Dest);
		}
		Out.resize(static_cast<size_t>(Dest - Begin));
	}
}

namespace
{
	using QWStringPrivate::ToLowerAscii;
	using QWStringPrivate::ToUpperAscii;

	// NUL is not blank, so a loop that skips blanks stops at the terminator. Only these six
	// characters count; a no-break space does not.
	bool IsBlank(TCHAR C) { return C == u' ' || C == u'\t' || C == u'\r' || C == u'\n' || C == u'\v' || C == u'\f'; }

	bool CharsEqual(TCHAR A, TCHAR B, ESearchCase Case)
	{
		return Case == ESearchCase::CaseSensitive ? A == B : ToLowerAscii(A) == ToLowerAscii(B);
	}

	bool RangeEquals(const TCHAR* A, const TCHAR* B, size_t Len, ESearchCase Case)
	{
		for (size_t I = 0; I < Len; ++I)
		{
			if (!CharsEqual(A[I], B[I], Case)) return false;
		}
		return true;
	}

	void AppendAscii(std::u16string& Out, const char* Str, size_t Len)
	{
		// The cast through unsigned char prevents sign extension: byte 0xE9 becomes 0x00E9, not
		// 0xFFE9.
		for (size_t I = 0; I < Len; ++I) Out.push_back(static_cast<unsigned char>(Str[I]));
	}

	void AppendPadded(std::u16string& Out, std::u16string_view Text, int Width, bool bLeft)
	{
		const int Pad = Width > static_cast<int>(Text.size()) ? Width - static_cast<int>(Text.size()) : 0;
		if (!bLeft) Out.append(static_cast<size_t>(Pad), u' ');
		Out.append(Text);
		if (bLeft) Out.append(static_cast<size_t>(Pad), u' ');
	}
}

namespace QWStringPrivate
{
	// Rebuilds each numeric conversion as a narrow snprintf spec, going by the kind stored with
	// the argument rather than the length modifier. Text and single characters are padded here
	// instead. Arguments are taken in order, a '*' taking one before the value does; when they run
	// out, numbers read as 0 and %s as "(null)".
	FString FormatImpl(const TCHAR* Fmt, const FFormatArg* Args, int32 NumArgs)
	{
		std::u16string Out;
		if (!Fmt) return FString();
		int32 ArgIndex = 0;
		auto NextArg = [&]() -> const FFormatArg* { return ArgIndex < NumArgs ? &Args[ArgIndex++] : nullptr; };
		auto ArgAsInt = [](const FFormatArg* A) -> int64 {
			if (!A) return 0;
			switch (A->Kind)
			{
			case FFormatArg::EKind::Signed: return A->Signed;
			case FFormatArg::EKind::Unsigned: return static_cast<int64>(A->Unsigned);
			case FFormatArg::EKind::Double: return static_cast<int64>(A->Double);
			default: return 0;
			}
		};
		for (const TCHAR* P = Fmt; *P; ++P)
		{
			if (*P != u'%')
			{
				Out.push_back(*P);
				continue;
			}
			const TCHAR* SpecStart = P;
			++P;
			if (*P == u'%')
			{
				Out.push_back(u'%');
				continue;
			}
			std::string Spec = "%";
			bool bLeft = false;
			while (*P == u'-' || *P == u'+' || *P == u' ' || *P == u'#' || *P == u'0')
			{
				if (*P == u'-') bLeft = true;
				Spec.push_back(static_cast<char>(*P++));
			}
			int Width = 0;
			if (*P == u'*')
			{
				Width = static_cast<int>(ArgAsInt(NextArg()));
				// A negative '*' width means left alignment, as in printf: -6 becomes the flag '-'
				// and width 6.
				if (Width < 0) { bLeft = true; Width = -Width; Spec.push_back('-'); }
				Spec += std::to_string(Width);
				++P;
			}
			else
			{
				while (*P >= u'0' && *P <= u'9') { Width = Width * 10 + (*P - u'0'); Spec.push_back(static_cast<char>(*P++)); }
			}
			int Precision = -1;
			if (*P == u'.')
			{
				Spec.push_back('.');
				++P;
				Precision = 0;
				if (*P == u'*')
				{
					Precision = static_cast<int>(ArgAsInt(NextArg()));
					if (Precision < 0) Precision = 0;
					Spec += std::to_string(Precision);
					++P;
				}
				else
				{
					while (*P >= u'0' && *P <= u'9') { Precision = Precision * 10 + (*P - u'0'); Spec.push_back(static_cast<char>(*P++)); }
				}
			}
			// Length modifiers are dropped, since integers are passed on as 64 bits with "ll". For
			// I64 the digits must be skipped too, or the '6' would be taken for the conversion.
			while (*P == u'h' || *P == u'l' || *P == u'L' || *P == u'z' || *P == u'j' || *P == u't' || *P == u'q' || *P == u'I')
			{
				if (*P == u'I' && P[1] == u'6' && P[2] == u'4') P += 2;
				++P;
			}
			const TCHAR Conv = *P;
			if (Conv == 0)
			{
				// A lone '%' at the end: keep the text as written.
				for (const TCHAR* Q = SpecStart; *Q; ++Q) Out.push_back(*Q);
				// P is on the terminator, so the loop has to end here; continuing would step past
				// it.
				break;
			}
			// Taken before the conversion is looked at, so an unknown one uses up an argument too.
			const FFormatArg* Arg = NextArg();
			char Buffer[512];
			int Written = 0;
			// Cases that break leave narrow text in Buffer for the append below the switch; cases
			// that continue have written to Out themselves.
			switch (Conv)
			{
			case u'd': case u'i':
				Spec += "lld";
				Written = std::snprintf(Buffer, sizeof(Buffer), Spec.c_str(), static_cast<long long>(ArgAsInt(Arg)));
				break;
			case u'u': case u'x': case u'X': case u'o':
				Spec += "ll";
				Spec.push_back(static_cast<char>(Conv));
				Written = std::snprintf(Buffer, sizeof(Buffer), Spec.c_str(),
					static_cast<unsigned long long>(Arg && Arg->Kind == FFormatArg::EKind::Unsigned ? Arg->Unsigned : static_cast<uint64>(ArgAsInt(Arg))));
				break;
			case u'c':
			{
				const TCHAR C = static_cast<TCHAR>(ArgAsInt(Arg));
				AppendPadded(Out, std::u16string_view(&C, 1), Width, bLeft);
				continue;
			}
			case u'f': case u'F': case u'e': case u'E': case u'g': case u'G': case u'a': case u'A':
			{
				double V = 0.0;
				if (Arg && Arg->Kind == FFormatArg::EKind::Double) V = Arg->Double;
				else V = static_cast<double>(ArgAsInt(Arg));
				Spec.push_back(static_cast<char>(Conv));
				Written = std::snprintf(Buffer, sizeof(Buffer), Spec.c_str(), V);
				break;
			}
			case u'p':
				Written = std::snprintf(Buffer, sizeof(Buffer), "%p", Arg && Arg->Kind == FFormatArg::EKind::Pointer ? Arg->Pointer : nullptr);
				break;
			case u's': case u'S':
			{
				std::u16string Text;
				if (Arg && Arg->Kind == FFormatArg::EKind::WideString && Arg->WideString)
				{
					Text = Arg->WideString;
				}
				else if (Arg && Arg->Kind == FFormatArg::EKind::NarrowString && Arg->NarrowString)
				{
					QWStringConv::Utf8ToUtf16(Arg->NarrowString, std::strlen(Arg->NarrowString), Text);
				}
				else if (!Arg || Arg->Kind == FFormatArg::EKind::Pointer)
				{
					Text = u"(null)";
				}
				// The cut comes before the padding: "%-6.3s" with "hello" gives "hel" and three
				// spaces.
				if (Precision >= 0 && static_cast<int>(Text.size()) > Precision) Text.resize(static_cast<size_t>(Precision));
				AppendPadded(Out, Text, Width, bLeft);
				continue;
			}
			default:
				// Unknown conversion: keep it as written.
				for (const TCHAR* Q = SpecStart; Q <= P; ++Q) Out.push_back(*Q);
				continue;
			}
			// snprintf returns the length it would have needed, so the count is held to the 511
			// characters that Buffer can contain.
			if (Written > 0) AppendAscii(Out, Buffer, std::min(static_cast<size_t>(Written), sizeof(Buffer) - 1));
		}
		return FString(std::move(Out));
	}
}

FString::FString(const char* Utf8)
{
	if (Utf8) QWStringConv::Utf8ToUtf16(Utf8, std::strlen(Utf8), Data);
}

TArray<TCHAR> FString::GetCharArray() const
{
	// The count includes the terminator, so an empty string gives an array of one zero.
	TArray<TCHAR> Result(Data.c_str(), Len() + 1);
	return Result;
}

FString& FString::AppendInt(int32 Value)
{
	return *this += FromInt(Value);
}

void FString::RemoveFromStart(const FString& Prefix, ESearchCase Case)
{
	if (!Prefix.IsEmpty() && StartsWith(Prefix, Case)) Data.erase(0, Prefix.Data.size());
}

void FString::RemoveFromEnd(const FString& Suffix, ESearchCase Case)
{
	if (!Suffix.IsEmpty() && EndsWith(Suffix, Case)) Data.resize(Data.size() - Suffix.Data.size());
}

bool FString::Equals(const FString& Other, ESearchCase Case) const
{
	return Data.size() == Other.Data.size() && RangeEquals(Data.data(), Other.Data.data(), Data.size(), Case);
}

// Orders by unit value; when one string is a prefix of the other, the shorter comes first.
// Ignoring case compares the lower-case forms, which puts '_' (0x5F) before the letters, though by
// exact case it follows 'Z' (0x5A).
int32 FString::Compare(const FString& Other, ESearchCase Case) const
{
	const size_t N = std::min(Data.size(), Other.Data.size());
	for (size_t I = 0; I < N; ++I)
	{
		TCHAR A = Data[I];
		TCHAR B = Other.Data[I];
		if (Case == ESearchCase::IgnoreCase) { A = ToLowerAscii(A); B = ToLowerAscii(B); }
		if (A != B) return A < B ? -1 : 1;
	}
	if (Data.size() == Other.Data.size()) return 0;
	return Data.size() < Other.Data.size() ? -1 : 1;
}

int32 FString::Find(const FString& Sub, ESearchCase Case, ESearchDir Dir, int32 StartPosition) const
{
	const int32 N = Len();
	const int32 M = Sub.Len();
	// Empty text is found at the start position, held within 0 to N, but not when searching from
	// the end.
	if (M == 0) return Dir == ESearchDir::FromStart ? (StartPosition == INDEX_NONE ? 0 : std::min(std::max(StartPosition, 0), N)) : INDEX_NONE;
	if (M > N) return INDEX_NONE;
	if (Dir == ESearchDir::FromStart)
	{
		const int32 Begin = StartPosition == INDEX_NONE ? 0 : std::max(StartPosition, 0);
		for (int32 I = Begin; I + M <= N; ++I)
		{
			if (RangeEquals(Data.data() + I, Sub.Data.data(), static_cast<size_t>(M), Case)) return I;
		}
	}
	else
	{
		// StartPosition, when given, is the index one past the last character searched.
		int32 Begin = N - M;
		// The whole match must lie before StartPosition. In "abcabc", "bc" is found at 4; with
		// StartPosition 4, Begin is min(4, 2) = 2 and the match is at 1.
		if (StartPosition != INDEX_NONE) Begin = std::min(Begin, StartPosition - M);
		for (int32 I = Begin; I >= 0; --I)
		{
			if (RangeEquals(Data.data() + I, Sub.Data.data(), static_cast<size_t>(M), Case)) return I;
		}
	}
	return INDEX_NONE;
}

bool FString::FindChar(TCHAR C, int32& OutIndex) const
{
	const size_t Pos = Data.find(C);
	OutIndex = Pos == std::u16string::npos ? INDEX_NONE : static_cast<int32>(Pos);
	return OutIndex != INDEX_NONE;
}

bool FString::FindLastChar(TCHAR C, int32& OutIndex) const
{
	const size_t Pos = Data.rfind(C);
	OutIndex = Pos == std::u16string::npos ? INDEX_NONE : static_cast<int32>(Pos);
	return OutIndex != INDEX_NONE;
}

bool FString::StartsWith(const FString& Prefix, ESearchCase Case) const
{
	return Prefix.Data.size() <= Data.size() && RangeEquals(Data.data(), Prefix.Data.data(), Prefix.Data.size(), Case);
}

bool FString::EndsWith(const FString& Suffix, ESearchCase Case) const
{
	// The size test has to come first, as the subtraction below would wrap for a longer suffix.
	return Suffix.Data.size() <= Data.size() &&
		RangeEquals(Data.data() + (Data.size() - Suffix.Data.size()), Suffix.Data.data(), Suffix.Data.size(), Case);
}

bool FString::Split(const FString& InS, FString* LeftS, FString* RightS, ESearchCase Case, ESearchDir Dir) const
{
	const int32 Index = Find(InS, Case, Dir);
	// On failure neither output is touched. An empty separator has to be ruled out separately,
	// since Find() reports it at 0.
	if (Index == INDEX_NONE || InS.IsEmpty()) return false;
	// Take the pieces before writing, so that *this may be one of the outputs.
	FString L = Left(Index);
	FString R = Mid(Index + InS.Len());
	if (LeftS) *LeftS = std::move(L);
	if (RightS) *RightS = std::move(R);
	return true;
}

int32 FString::ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delim, bool bCullEmpty) const
{
	OutArray.Reset();
	const FString Delimiter(Delim);
	// An empty delimiter would be found at Start each time, and the loop below would not advance.
	if (Delimiter.IsEmpty())
	{
		if (!IsEmpty() || !bCullEmpty) OutArray.Add(*this);
		return OutArray.Num();
	}
	int32 Start = 0;
	while (true)
	{
		const int32 Index = Find(Delimiter, ESearchCase::CaseSensitive, ESearchDir::FromStart, Start);
		const int32 End = Index == INDEX_NONE ? Len() : Index;
		// A delimiter at the end leaves one more, empty piece: "a," gives "a" and "", or just "a"
		// when culling.
		FString Piece = Mid(Start, End - Start);
		if (!bCullEmpty || !Piece.IsEmpty()) OutArray.Add(std::move(Piece));
		if (Index == INDEX_NONE) break;
		Start = Index + Delimiter.Len();
	}
	return OutArray.Num();
}

FString FString::Left(int32 Count) const
{
	return FString(Data.substr(0, static_cast<size_t>(std::clamp(Count, 0, Len()))));
}

FString FString::LeftChop(int32 Count) const
{
	return Left(Len() - std::clamp(Count, 0, Len()));
}

FString FString::Right(int32 Count) const
{
	const int32 N = std::clamp(Count, 0, Len());
	return FString(Data.substr(static_cast<size_t>(Len() - N)));
}

FString FString::RightChop(int32 Count) const
{
	const int32 N = std::clamp(Count, 0, Len());
	return FString(Data.substr(static_cast<size_t>(N)));
}

FString FString::Mid(int32 Start, int32 Count) const
{
	if (Count <= 0) return FString();
	// 64-bit, so that Start plus a very large Count cannot overflow. A negative Start uses up part
	// of Count: on "abcdef", Mid(-2, 5) covers -2 to 3 and gives "abc".
	int64 Begin = std::max(Start, 0);
	int64 End = static_cast<int64>(Start) + Count;
	End = std::min<int64>(End, Len());
	if (Begin >= End) return FString();
	return FString(Data.substr(static_cast<size_t>(Begin), static_cast<size_t>(End - Begin)));
}

FString FString::ToUpper() const
{
	FString R(*this);
	for (TCHAR& C : R.Data) C = ToUpperAscii(C);
	return R;
}

FString FString::ToLower() const
{
	FString R(*this);
	for (TCHAR& C : R.Data) C = ToLowerAscii(C);
	return R;
}

FString FString::TrimStart() const
{
	size_t I = 0;
	while (I < Data.size() && IsBlank(Data[I])) ++I;
	return FString(Data.substr(I));
}

FString FString::TrimEnd() const
{
	size_t N = Data.size();
	while (N > 0 && IsBlank(Data[N - 1])) --N;
	return FString(Data.substr(0, N));
}

FString FString::TrimStartAndEnd() const
{
	return TrimStart().TrimEnd();
}

FString FString::TrimQuotes(bool* bQuotesRemoved) const
{
	bool bRemoved = false;
	FString R(*this);
	// Each end loses at most one quote, whether or not the other has one. A lone quote is taken by
	// the first test; the length check keeps the second from reading an empty string.
	if (R.Len() >= 1 && R.Data.front() == u'"') { R.Data.erase(0, 1); bRemoved = true; }
	if (R.Len() >= 1 && R.Data.back() == u'"') { R.Data.pop_back(); bRemoved = true; }
	if (bQuotesRemoved) *bQuotesRemoved = bRemoved;
	return R;
}

FString FString::Replace(const TCHAR* From, const TCHAR* To, ESearchCase Case) const
{
	FString R(*this);
	R.ReplaceInline(From, To, Case);
	return R;
}

int32 FString::ReplaceInline(const TCHAR* From, const TCHAR* To, ESearchCase Case)
{
	const FString F(From);
	const FString T(To);
	if (F.IsEmpty() || IsEmpty()) return 0;
	std::u16string Out;
	Out.reserve(Data.size());
	int32 Count = 0;
	int32 Start = 0;
	while (true)
	{
		// Matches are sought in the unchanged Data while the result grows in Out, so inserted text
		// is not searched again and replacing "a" with "aa" ends. Matches do not overlap: "aaa"
		// with "aa" replaced by "b" gives "ba".
		const int32 Index = Find(F, Case, ESearchDir::FromStart, Start);
		if (Index == INDEX_NONE) break;
		Out.append(Data, static_cast<size_t>(Start), static_cast<size_t>(Index - Start));
		Out.append(T.Data);
		Start = Index + F.Len();
		++Count;
	}
	if (Count == 0) return 0;
	Out.append(Data, static_cast<size_t>(Start), std::u16string::npos);
	Data = std::move(Out);
	return Count;
}

FString FString::Reverse() const
{
	return FString(std::u16string(Data.rbegin(), Data.rend()));
}

bool FString::IsNumeric() const
{
	return FCString::IsNumeric(**this);
}

bool FString::ToBool() const
{
	const FString T = TrimStartAndEnd();
	if (T == TEXT("true") || T == TEXT("yes") || T == TEXT("on")) return true;
	if (T == TEXT("false") || T == TEXT("no") || T == TEXT("off") || T.IsEmpty()) return false;
	// Other text counts by its leading integer: "2" is true, "0.5" and "abc" are false.
	return FCString::Atoi(*T) != 0;
}

FString FString::FromInt(int32 Value)
{
	return Printf(TEXT("%d"), Value);
}

FString FString::FormatAsNumber(int32 Value)
{
	// Groups of three digits separated by commas, as the engine's invariant culture does.
	const bool bNegative = Value < 0;
	// Widened before negating, because the lowest int32 has no positive counterpart in 32 bits.
	uint64 Magnitude = bNegative ? static_cast<uint64>(-static_cast<int64>(Value)) : static_cast<uint64>(Value);
	std::u16string Digits;
	int Group = 0;
	do
	{
		// Digits come out lowest first, and a comma is added only when another digit follows:
		// -123456 builds "654,321-" and is reversed to "-123,456".
		if (Group == 3) { Digits.push_back(u','); Group = 0; }
		Digits.push_back(static_cast<char16_t>(u'0' + Magnitude % 10));
		Magnitude /= 10;
		++Group;
	} while (Magnitude != 0);
	if (bNegative) Digits.push_back(u'-');
	return FString(std::u16string(Digits.rbegin(), Digits.rend()));
}

FString FString::SanitizeFloat(double Value, int32 MinFractionalDigits)
{
	if (std::isnan(Value)) return FString(TEXT("nan"));
	if (std::isinf(Value)) return FString(Value < 0 ? TEXT("-inf") : TEXT("inf"));
	char Buffer[512];
	// %f gives six decimals, so smaller parts are rounded away. The largest double, with 309
	// digits before the point, still fits the buffer.
	std::snprintf(Buffer, sizeof(Buffer), "%f", Value);
	std::string S(Buffer);
	// Trim trailing zeros but keep MinFractionalDigits.
	const size_t Dot = S.find('.');
	if (Dot != std::string::npos)
	{
		size_t End = S.size();
		while (End > Dot + 1 + static_cast<size_t>(std::max(MinFractionalDigits, 0)) && S[End - 1] == '0') --End;
		// With nothing left after the point, the point goes too: 2.0 gives "2" for a minimum of 0
		// and "2.0" for 1. A minimum above six adds no zeros.
		if (End == Dot + 1) --End;
		S.resize(End);
	}
	return FString(S.c_str());
}

FString FString::Join(const TArray<FString>& Items, const TCHAR* Separator)
{
	FString R;
	for (int32 I = 0; I < Items.Num(); ++I)
	{
		if (I > 0) R += Separator;
		R += Items[I];
	}
	return R;
}

FString operator/(const FString& A, const FString& B)
{
	if (A.IsEmpty()) return B;
	if (B.IsEmpty()) return A;
	FString R(A);
	const bool bASlash = R.EndsWith(FString(TEXT("/")));
	const bool bBSlash = B.StartsWith(FString(TEXT("/")));
	// One of the two slashes is dropped, so "a/" and "/b" give "a/b".
	if (bASlash && bBSlash) R += B.RightChop(1);
	else if (bASlash || bBSlash) R += B;
	else { R += TEXT("/"); R += B; }
	return R;
}

uint32 GetTypeHash(const FString& S)
{
	// FNV-1a over the bytes (low, then high) of the case-folded code units. A unit
	// below 0x100 has a zero high byte, whose step only multiplies: its two steps
	// are one multiplication by the square of the prime.
	constexpr uint32 Prime = 16777619u;
	// Wraps modulo 2^32, as the two separate multiplications would, so the result is the same.
	constexpr uint32 PrimeSquared = Prime * Prime;
	uint32 Hash = 2166136261u;
	for (TCHAR C : S.View())
	{
		// Folding before hashing gives strings that differ only in case the same hash, which a map
		// that compares keys without case depends on.
		const TCHAR L = ToLowerAscii(C);
		if (L <= 0xFF)
		{
			Hash = (Hash ^ static_cast<uint32>(L)) * PrimeSquared;
		}
		else
		{
			Hash = (Hash ^ static_cast<uint32>(L & 0xFF)) * Prime;
			Hash = (Hash ^ static_cast<uint32>(L >> 8)) * Prime;
		}
	}
	return Hash;
}

std::string ToUtf8(const FString& S)
{
	std::string Out;
	QWStringConv::Utf16ToUtf8(*S, static_cast<size_t>(S.Len()), Out);
	return Out;
}

FString FromUtf8(const char* Data, size_t Len)
{
	std::u16string Out;
	if (Data) QWStringConv::Utf8ToUtf16(Data, Len, Out);
	return FString(std::move(Out));
}

// ---------------------------------------------------------------------------

namespace
{
	// Skips blanks, takes one optional sign and reads digits up to the first other character, so
	// "12abc" gives 12 and text without digits gives 0. Out-of-range values stop at the nearest
	// limit.
	template <typename IntType>
	IntType ParseInteger(const TCHAR* Str)
	{
		if (!Str) return 0;
		while (IsBlank(*Str)) ++Str;
		bool bNegative = false;
		if (*Str == u'+' || *Str == u'-') { bNegative = *Str == u'-'; ++Str; }
		using Unsigned = std::make_unsigned_t<IntType>;
		const Unsigned Limit = bNegative ? static_cast<Unsigned>(std::numeric_limits<IntType>::max()) + 1u
		                                 : static_cast<Unsigned>(std::numeric_limits<IntType>::max());
		Unsigned Value = 0;
		bool bOverflow = false;
		for (; *Str >= u'0' && *Str <= u'9'; ++Str)
		{
			const Unsigned Digit = static_cast<Unsigned>(*Str - u'0');
			// Tests before multiplying, so Value stays within Limit. For int32 "2147483648", Value
			// is 214748364 and the bound (2147483647 - 8) / 10 is 214748363, so it overflows; with
			// a minus sign the bound is 214748364 and the digit is accepted.
			if (Value > (Limit - Digit) / 10u) { bOverflow = true; Value = Limit; }
			else if (!bOverflow) Value = Value * 10u + Digit;
		}
		// The lowest value is returned directly, since its magnitude does not fit IntType and
		// could not be negated there.
		if (bNegative) return Value == Limit ? std::numeric_limits<IntType>::min() : -static_cast<IntType>(Value);
		return static_cast<IntType>(Value);
	}
}

int32 FCString::Atoi(const TCHAR* Str) { return ParseInteger<int32>(Str); }
int64 FCString::Atoi64(const TCHAR* Str) { return ParseInteger<int64>(Str); }

double FCString::Atod(const TCHAR* Str)
{
	if (!Str) return 0.0;
	std::string Narrow;
	for (const TCHAR* P = Str; *P && *P < 0x80; ++P) Narrow.push_back(static_cast<char>(*P));
	return std::strtod(Narrow.c_str(), nullptr);
}

uint64 FCString::Strtoui64(const TCHAR* Str, TCHAR** End, int32 Base)
{
	std::string Narrow;
	const TCHAR* P = Str;
	for (; P && *P && *P < 0x80; ++P) Narrow.push_back(static_cast<char>(*P));
	char* NarrowEnd = nullptr;
	const uint64 Value = std::strtoull(Narrow.c_str(), &NarrowEnd, Base);
	// Narrow has one byte for each unit copied, so the offset where strtoull stopped is the same
	// in Str.
	if (End) *End = const_cast<TCHAR*>(Str + (NarrowEnd - Narrow.c_str()));
	return Value;
}

int32 FCString::Strlen(const TCHAR* Str) { return Str ? static_cast<int32>(std::char_traits<TCHAR>::length(Str)) : 0; }

int32 FCString::Strcmp(const TCHAR* A, const TCHAR* B) { return FString(A).Compare(FString(B), ESearchCase::CaseSensitive); }

int32 FCString::Stricmp(const TCHAR* A, const TCHAR* B) { return FString(A).Compare(FString(B), ESearchCase::IgnoreCase); }

// Stricter than the parsers: the whole text must be an optional sign, digits and at most one
// point. "-.5" and "5." pass; "1e5", " 1", "-" and "." do not.
bool FCString::IsNumeric(const TCHAR* Str)
{
	if (!Str || !*Str) return false;
	if (*Str == u'-' || *Str == u'+') ++Str;
	bool bDot = false;
	bool bDigit = false;
	for (; *Str; ++Str)
	{
		if (*Str == u'.')
		{
			if (bDot) return false;
			bDot = true;
		}
		else if (*Str >= u'0' && *Str <= u'9') bDigit = true;
		else return false;
	}
	return bDigit;
}
