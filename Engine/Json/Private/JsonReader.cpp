#include "Serialization/JsonReader.h"

#include "Containers/StringConv.h"
#include "Dom/JsonObject.h"
#include "JsonScan.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdlib>
#include <iterator>
#include <new>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace QWJsonPrivate
{
namespace
{
	constexpr double ExactPowersOfTen[] = {
		1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
		1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
	constexpr uint64 MaxExactMantissa = uint64(1) << 53;
	constexpr int32 MaxMantissaDigits = 19;
	// Exponents are only tracked this far; anything beyond over- or underflows anyway.
	constexpr int32 ExponentLimit = 100000;

	enum class ENumberResult : uint8 { Ok, Invalid, OutOfRange };

	template <typename CharT>
	inline bool IsDigit(CharT C) { return C >= CharT('0') && C <= CharT('9'); }

	// Reads the number at Cur (JSON grammar) and advances Cur past it. A magnitude
	// too large for a double is out of range; one too small rounds to zero.
	template <typename CharT>
	ENumberResult ScanNumber(const CharT*& Cur, const CharT* End, double& OutValue)
	{
		const CharT* const Start = Cur;
		bool bNegative = false;
		if (Cur < End && *Cur == u'-')
		{
			bNegative = true;
			++Cur;
		}
		uint64 Mantissa = 0;
		int32 MantissaDigits = 0;  // significant digits held in Mantissa
		int32 DroppedIntegerDigits = 0;
		int32 FractionDigits = 0;  // fraction digits held in Mantissa (leading zeros included)
		bool bTruncated = false;

		if (Cur >= End) return ENumberResult::Invalid;
		if (*Cur == u'0')
		{
			++Cur;
			if (Cur < End && IsDigit(*Cur)) return ENumberResult::Invalid; // leading zero
		}
		else if (IsDigit(*Cur))
		{
			for (; Cur < End && IsDigit(*Cur); ++Cur)
			{
				if (MantissaDigits < MaxMantissaDigits)
				{
					Mantissa = Mantissa * 10 + static_cast<uint64>(*Cur - u'0');
					++MantissaDigits;
				}
				else
				{
					bTruncated = true;
					if (DroppedIntegerDigits < ExponentLimit) ++DroppedIntegerDigits;
				}
			}
		}
		else
		{
			return ENumberResult::Invalid;
		}

		if (Cur < End && *Cur == u'.')
		{
			++Cur;
			if (Cur >= End || !IsDigit(*Cur)) return ENumberResult::Invalid;
			for (; Cur < End && IsDigit(*Cur); ++Cur)
			{
				const uint64 Digit = static_cast<uint64>(*Cur - u'0');
				if (MantissaDigits == 0 && Digit == 0)
				{
					if (FractionDigits < ExponentLimit) ++FractionDigits; // leading zeros only shift the exponent
				}
				else if (MantissaDigits < MaxMantissaDigits)
				{
					Mantissa = Mantissa * 10 + Digit;
					++MantissaDigits;
					++FractionDigits;
				}
				else
				{
					bTruncated = true;
				}
			}
		}

		int32 Exponent = 0;
		if (Cur < End && (*Cur == u'e' || *Cur == u'E'))
		{
			++Cur;
			bool bNegativeExponent = false;
			if (Cur < End && (*Cur == u'+' || *Cur == u'-'))
			{
				bNegativeExponent = *Cur == u'-';
				++Cur;
			}
			if (Cur >= End || !IsDigit(*Cur)) return ENumberResult::Invalid;
			for (; Cur < End && IsDigit(*Cur); ++Cur)
			{
				if (Exponent < ExponentLimit) Exponent = Exponent * 10 + (*Cur - u'0');
			}
			if (bNegativeExponent) Exponent = -Exponent;
		}

		if (Mantissa == 0)
		{
			OutValue = bNegative ? -0.0 : 0.0;
			return ENumberResult::Ok;
		}
		const int32 Exponent10 = Exponent + DroppedIntegerDigits - FractionDigits;

		// Exact fast path: both operands are exact doubles, so one IEEE operation rounds correctly.
		if (!bTruncated && Mantissa <= MaxExactMantissa && Exponent10 >= -22 && Exponent10 <= 22)
		{
			double Value = static_cast<double>(Mantissa);
			Value = Exponent10 < 0 ? Value / ExactPowersOfTen[-Exponent10] : Value * ExactPowersOfTen[Exponent10];
			OutValue = bNegative ? -Value : Value;
			return ENumberResult::Ok;
		}

		// General case: the text is ASCII by now.
		const size_t Length = static_cast<size_t>(Cur - Start);
		char Small[64];
		std::string Large;
		char* Text = Small;
		if (Length > sizeof(Small))
		{
			Large.resize(Length);
			Text = Large.data();
		}
		for (size_t I = 0; I < Length; ++I) Text[I] = static_cast<char>(Start[I]);
		double Value = 0.0;
		const std::from_chars_result Result = std::from_chars(Text, Text + Length, Value, std::chars_format::general);
		if (Result.ec == std::errc())
		{
			OutValue = Value;
			return ENumberResult::Ok;
		}
		if (Result.ec == std::errc::result_out_of_range)
		{
			// Decimal magnitude of the first significant digit decides overflow or underflow.
			if (Exponent10 + MantissaDigits > 0) return ENumberResult::OutOfRange;
			OutValue = bNegative ? -0.0 : 0.0;
			return ENumberResult::Ok;
		}
		return ENumberResult::Invalid;
	}

	template <typename CharT>
	inline int32 HexValue(CharT C)
	{
		if (C >= CharT('0') && C <= CharT('9')) return C - CharT('0');
		if (C >= CharT('a') && C <= CharT('f')) return C - CharT('a') + 10;
		if (C >= CharT('A') && C <= CharT('F')) return C - CharT('A') + 10;
		return -1;
	}

	// The line and column (in UTF-16 units) of Position in the text.
	void LocateInText(const TCHAR* Begin, const TCHAR* End, const TCHAR* Position, int32& OutLine, int32& OutColumn)
	{
		OutLine = 1;
		OutColumn = 1;
		for (const TCHAR* P = Begin; P < Position && P < End; ++P)
		{
			if (*P == u'\n')
			{
				++OutLine;
				OutColumn = 1;
			}
			else
			{
				++OutColumn;
			}
		}
	}

	// The same for UTF-8 bytes, counted in the units that decoding them gives. The
	// reader reports errors only at the start of a sequence, so the bytes before it
	// decode to the units before it.
	void LocateInText(const UTF8CHAR* Begin, const UTF8CHAR* End, const UTF8CHAR* Position, int32& OutLine, int32& OutColumn)
	{
		std::u16string Units;
		const UTF8CHAR* const Stop = Position < End ? Position : End;
		QWStringConv::Utf8ToUtf16(reinterpret_cast<const char*>(Begin), static_cast<size_t>(Stop - Begin), Units);
		LocateInText(Units.data(), Units.data() + Units.size(), Units.data() + Units.size(), OutLine, OutColumn);
	}

	// The memory of the nodes (values, objects and their reference counts) of one
	// document read: taken from chunks in reading order, without a heap allocation
	// per node, and given back all at once when the last of its nodes has gone. The
	// strings and member and element lists of the nodes are on the heap, as those of
	// any other value. A node lives as long as it is referenced, as any other; only
	// the memory it had stays taken until its whole document has gone.
	class FNodeArena
	{
	public:
		static FNodeArena* Create()
		{
			return new (TakeChunk()) FNodeArena();
		}

		void* Allocate(size_t Size)
		{
			Size = (Size + Alignment - 1) & ~(Alignment - 1);
			if (Size > static_cast<size_t>(Limit - Cur)) NewChunk(Size);
			void* const Block = Cur;
			Cur += Size;
			++Allocated;
			return Block;
		}

		// A node's memory was given back.
		void Release()
		{
			if (Live.fetch_sub(1, std::memory_order_acq_rel) == 1) Destroy();
		}

		// The reader is done with the arena: from now on only its nodes hold it.
		void Seal()
		{
			const uint64 Delta = Allocated - ReaderHold;
			if (Live.fetch_add(Delta, std::memory_order_acq_rel) + Delta == 0) Destroy();
		}

		// Enough for every node (a reference count, a value, an object).
		static constexpr size_t Alignment = alignof(void*);

	private:
		// Every chunk has this size; nodes are far smaller.
		static constexpr size_t ChunkSize = 16384;
		// Stands for the reader while it allocates: far more than any count of nodes.
		static constexpr uint64 ReaderHold = uint64(1) << 62;

		struct FChunk
		{
			FChunk* Next;
		};

		// Chunks given back are kept, a few per thread, for the next documents: most
		// documents then take no memory from the heap for their nodes at all.
		struct FChunkCache
		{
			static constexpr int32 Capacity = 32;
			void* Chunks[Capacity];
			int32 Num = 0;

			~FChunkCache()
			{
				while (Num > 0) std::free(Chunks[--Num]);
			}
		};

		static FChunkCache& ThreadChunks()
		{
			thread_local FChunkCache Cache;
			return Cache;
		}

		static void* TakeChunk()
		{
			FChunkCache& Cache = ThreadChunks();
			if (Cache.Num > 0) return Cache.Chunks[--Cache.Num];
			void* const Chunk = std::malloc(ChunkSize);
			if (!Chunk) throw std::bad_alloc();
			return Chunk;
		}

		static void GiveBackChunk(void* Chunk)
		{
			FChunkCache& Cache = ThreadChunks();
			if (Cache.Num < FChunkCache::Capacity) Cache.Chunks[Cache.Num++] = Chunk;
			else std::free(Chunk);
		}

		FNodeArena()
		{
			uint8* const Base = reinterpret_cast<uint8*>(this);
			Cur = Base + ((sizeof(FNodeArena) + Alignment - 1) & ~(Alignment - 1));
			Limit = Base + ChunkSize;
		}

		void NewChunk(size_t Size)
		{
			const size_t Header = (sizeof(FChunk) + Alignment - 1) & ~(Alignment - 1);
			if (Header + Size > ChunkSize) throw std::bad_alloc();
			FChunk* const Chunk = static_cast<FChunk*>(TakeChunk());
			Chunk->Next = Chunks;
			Chunks = Chunk;
			Cur = reinterpret_cast<uint8*>(Chunk) + Header;
			Limit = reinterpret_cast<uint8*>(Chunk) + ChunkSize;
		}

		void Destroy()
		{
			for (FChunk* Chunk = Chunks; Chunk;)
			{
				FChunk* const Next = Chunk->Next;
				GiveBackChunk(Chunk);
				Chunk = Next;
			}
			this->~FNodeArena();
			GiveBackChunk(this);
		}

		std::atomic<uint64> Live{ReaderHold};
		uint64 Allocated = 0;
		uint8* Cur = nullptr;
		uint8* Limit = nullptr;
		FChunk* Chunks = nullptr;
	};

	// Puts the nodes a reader makes (with std::allocate_shared) into its arena.
	template <typename T>
	struct TNodeAllocator
	{
		using value_type = T;

		explicit TNodeAllocator(FNodeArena* InArena) : Arena(InArena) {}
		template <typename U>
		TNodeAllocator(const TNodeAllocator<U>& Other) : Arena(Other.Arena) {}

		T* allocate(size_t Count)
		{
			static_assert(alignof(T) <= FNodeArena::Alignment, "a node needs more alignment than the arena gives");
			return static_cast<T*>(Arena->Allocate(Count * sizeof(T)));
		}
		void deallocate(T*, size_t) { Arena->Release(); }

		template <typename U>
		bool operator==(const TNodeAllocator<U>& Other) const { return Arena == Other.Arena; }

		FNodeArena* Arena;
	};

	using FMember = std::pair<FString, TSharedPtr<FJsonValue>>;

	// The text of a string that is only checked: what is appended to it goes nowhere.
	struct FDiscardedText
	{
		void clear() {}
		void push_back(char16_t) {}
		void append(const char16_t*, size_t) {}
	};

	// The members and elements of the containers being read, innermost last. Kept
	// per thread so that their room is reused from one document to the next; a
	// read always leaves them empty.
	struct FScratch
	{
		std::vector<FMember> Members;
		std::vector<TSharedPtr<FJsonValue>> Elements;

		void Release()
		{
			Members.clear();
			Elements.clear();
			// A rare huge document does not keep its room for ever.
			constexpr size_t KeptRoom = size_t(1) << 16;
			if (Members.capacity() > KeptRoom) std::vector<FMember>().swap(Members);
			if (Elements.capacity() > KeptRoom) std::vector<TSharedPtr<FJsonValue>>().swap(Elements);
		}
	};

	FScratch& ThreadScratch()
	{
		thread_local FScratch Scratch;
		return Scratch;
	}

	// Copies Count ASCII bytes to as many UTF-16 units.
	inline void WidenAscii(char16_t* Dest, const UTF8CHAR* Src, size_t Count)
	{
		size_t I = 0;
#if defined(__SSE2__)
		const __m128i Zero = _mm_setzero_si128();
		for (; I + 16 <= Count; I += 16)
		{
			const __m128i Bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Src + I));
			_mm_storeu_si128(reinterpret_cast<__m128i*>(Dest + I), _mm_unpacklo_epi8(Bytes, Zero));
			_mm_storeu_si128(reinterpret_cast<__m128i*>(Dest + I + 8), _mm_unpackhi_epi8(Bytes, Zero));
		}
		if (I + 8 <= Count)
		{
			const __m128i Bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(Src + I));
			_mm_storeu_si128(reinterpret_cast<__m128i*>(Dest + I), _mm_unpacklo_epi8(Bytes, Zero));
			I += 8;
		}
#endif
		for (; I < Count; ++I) Dest[I] = Src[I];
	}

	// Parses the text of engine strings (TCHAR, whose units strings keep as they
	// are) or UTF-8 bytes (UTF8CHAR, whose sequences strings decode). Everything
	// outside strings is ASCII in both.
	template <typename CharT>
	class TParser
	{
		static constexpr bool bUtf8 = std::is_same_v<CharT, UTF8CHAR>;

	public:
		TParser(const CharT* InBegin, const CharT* InEnd, FJsonMemberFilter InFilter = nullptr)
			: Begin(InBegin), Cur(InBegin), End(InEnd), Filter(InFilter), Scratch(ThreadScratch()), Arena(FNodeArena::Create())
		{
		}
		~TParser()
		{
			Scratch.Release();
			Arena->Seal();
		}
		TParser(const TParser&) = delete;
		TParser& operator=(const TParser&) = delete;

		TSharedPtr<FJsonValue> ParseDocument(FString& OutError)
		{
			TSharedPtr<FJsonValue> Root;
			SkipWhitespace();
			if (Cur >= End)
			{
				Fail("The text holds no JSON value");
			}
			else if (ParseValue<true>(&Root))
			{
				SkipWhitespace();
				if (Cur < End) Fail("Unexpected text after the JSON value");
			}
			if (Error)
			{
				OutError = DescribeError();
				return nullptr;
			}
			return Root;
		}

	private:
		template <typename ValueType, typename... ArgTypes>
		TSharedPtr<FJsonValue> MakeNode(ArgTypes&&... Args)
		{
			return TSharedPtr<FJsonValue>(std::allocate_shared<ValueType>(TNodeAllocator<ValueType>(Arena), std::forward<ArgTypes>(Args)...));
		}

		bool Fail(const char* Message)
		{
			if (!Error)
			{
				Error = Message;
				ErrorAt = Cur;
			}
			return false;
		}

		FString DescribeError() const
		{
			int32 Line = 1;
			int32 Column = 1;
			LocateInText(Begin, End, ErrorAt, Line, Column);
			return FString::Printf(TEXT("Invalid JSON at line %d, column %d: %s"), Line, Column, Error);
		}

		void SkipWhitespace()
		{
			// Condensed text has none: one test for the common case.
			while (Cur < End && *Cur <= CharT(' ') && (*Cur == CharT(' ') || *Cur == CharT('\n') || *Cur == CharT('\r') || *Cur == CharT('\t'))) ++Cur;
		}

		bool Expect(const char* Literal, size_t Length)
		{
			if (static_cast<size_t>(End - Cur) < Length) return Fail("Invalid literal");
			for (size_t I = 0; I < Length; ++I)
			{
				if (Cur[I] != CharT(Literal[I])) return Fail("Invalid literal");
			}
			Cur += Length;
			return true;
		}

		// Reads the value at Cur into *Out; without bBuild, only checks it (by the same rules, with
		// the same errors) and makes nothing.
		template <bool bBuild>
		bool ParseValue(TSharedPtr<FJsonValue>* Out)
		{
			switch (*Cur)
			{
			case CharT('{'):
				return ParseObject<bBuild>(Out);
			case CharT('['):
				return ParseArray<bBuild>(Out);
			case CharT('"'):
			{
				if constexpr (bBuild)
				{
					FString Text;
					if (!ParseString(Text.GetStdU16())) return false;
					*Out = MakeNode<FJsonValueString>(std::move(Text));
					return true;
				}
				else
				{
					FDiscardedText Text;
					return ParseString(Text);
				}
			}
			case CharT('t'):
				if (!Expect("true", 4)) return false;
				if constexpr (bBuild) *Out = MakeNode<FJsonValueBoolean>(true);
				return true;
			case CharT('f'):
				if (!Expect("false", 5)) return false;
				if constexpr (bBuild) *Out = MakeNode<FJsonValueBoolean>(false);
				return true;
			case CharT('n'):
				if (!Expect("null", 4)) return false;
				if constexpr (bBuild) *Out = MakeNode<FJsonValueNull>();
				return true;
			default:
				if (*Cur == CharT('-') || IsDigit(*Cur))
				{
					double Number = 0.0;
					const CharT* const Start = Cur;
					const ENumberResult Result = ScanNumber(Cur, End, Number);
					if (Result != ENumberResult::Ok)
					{
						Cur = Start;
						return Fail(Result == ENumberResult::OutOfRange ? "Number out of range" : "Invalid number");
					}
					if constexpr (bBuild) *Out = MakeNode<FJsonValueNumber>(Number);
					return true;
				}
				return Fail("Expected a JSON value");
			}
		}

		bool Enter()
		{
			if (++Depth > TJsonReader<>::MaxNestingDepth) return Fail("Nesting too deep");
			return true;
		}

		// Members and elements are collected on scratch stacks shared by all
		// levels, so that each container is built once at its final size (one
		// allocation) instead of growing step by step. A member that the filter
		// leaves out is checked, not built.
		template <bool bBuild>
		bool ParseObject(TSharedPtr<FJsonValue>* Out)
		{
			if (!Enter()) return false;
			++Cur; // '{'
			std::vector<FMember>& Members = Scratch.Members;
			const size_t Mark = Members.size();
			SkipWhitespace();
			if (Cur < End && *Cur == CharT('}'))
			{
				++Cur;
			}
			else
			{
				for (;;)
				{
					if (Cur >= End || *Cur != CharT('"')) return Fail("Expected a member name");
					// The name goes straight into its slot; the value is read before it is put
					// there, since reading it may add slots (and move them).
					const size_t Slot = Members.size();
					bool bKeep = bBuild;
					if constexpr (bBuild)
					{
						if (!ParseString(Members.emplace_back().first.GetStdU16())) return false;
						bKeep = !Filter || Filter(Depth, Members[Slot].first);
						if (!bKeep) Members.pop_back();
					}
					else
					{
						FDiscardedText Name;
						if (!ParseString(Name)) return false;
					}
					SkipWhitespace();
					if (Cur >= End || *Cur != CharT(':')) return Fail("Expected ':' after a member name");
					++Cur;
					SkipWhitespace();
					if (Cur >= End) return Fail("Expected a JSON value");
					if (bKeep)
					{
						TSharedPtr<FJsonValue> Value;
						if (!ParseValue<true>(&Value)) return false;
						Members[Slot].second = std::move(Value);
					}
					else if (!ParseValue<false>(nullptr))
					{
						return false;
					}
					SkipWhitespace();
					if (Cur < End && *Cur == CharT(','))
					{
						++Cur;
						SkipWhitespace();
						continue;
					}
					if (Cur < End && *Cur == CharT('}'))
					{
						++Cur;
						break;
					}
					return Fail("Expected ',' or '}' in an object");
				}
			}
			--Depth;
			if constexpr (bBuild)
			{
				std::shared_ptr<FJsonObject> Object = std::allocate_shared<FJsonObject>(TNodeAllocator<FJsonObject>(Arena));
				Object->Values.Reserve(static_cast<int32>(Members.size() - Mark));
				for (size_t I = Mark; I < Members.size(); ++I)
				{
					Object->Values.Emplace(std::move(Members[I].first), std::move(Members[I].second));
				}
				Members.resize(Mark);
				*Out = MakeNode<FJsonValueObject>(TSharedPtr<FJsonObject>(std::move(Object)));
			}
			return true;
		}

		template <bool bBuild>
		bool ParseArray(TSharedPtr<FJsonValue>* Out)
		{
			if (!Enter()) return false;
			++Cur; // '['
			std::vector<TSharedPtr<FJsonValue>>& Elements = Scratch.Elements;
			const size_t Mark = Elements.size();
			SkipWhitespace();
			if (Cur < End && *Cur == CharT(']'))
			{
				++Cur;
			}
			else
			{
				for (;;)
				{
					if (Cur >= End) return Fail("Expected a JSON value");
					if constexpr (bBuild)
					{
						TSharedPtr<FJsonValue> Element;
						if (!ParseValue<true>(&Element)) return false;
						Elements.push_back(std::move(Element));
					}
					else if (!ParseValue<false>(nullptr))
					{
						return false;
					}
					SkipWhitespace();
					if (Cur < End && *Cur == CharT(','))
					{
						++Cur;
						SkipWhitespace();
						continue;
					}
					if (Cur < End && *Cur == CharT(']'))
					{
						++Cur;
						break;
					}
					return Fail("Expected ',' or ']' in an array");
				}
			}
			--Depth;
			if constexpr (bBuild)
			{
				const auto First = Elements.begin() + static_cast<std::ptrdiff_t>(Mark);
				TArray<TSharedPtr<FJsonValue>> Array(std::make_move_iterator(First), std::make_move_iterator(Elements.end()));
				Elements.erase(First, Elements.end());
				*Out = MakeNode<FJsonValueArray>(std::move(Array));
			}
			return true;
		}

		// Appends the units of [From, To) to Text: as they are from engine text,
		// widened from ASCII bytes.
		template <typename TText>
		static void AppendRun(TText& Text, const CharT* From, const CharT* To)
		{
			if constexpr (std::is_same_v<TText, std::u16string>)
			{
				const size_t Count = static_cast<size_t>(To - From);
				if constexpr (bUtf8)
				{
					const size_t Old = Text.size();
					Text.resize(Old + Count);
					WidenAscii(Text.data() + Old, From, Count);
				}
				else
				{
					Text.append(From, Count);
				}
			}
		}

		// From bytes, a character other than ASCII at Cur: decodes it to Text and moves past it.
		template <typename TText>
		bool DecodeSequence(TText& Text)
		{
			if constexpr (bUtf8)
			{
				if (*Cur >= 0x80)
				{
					char16_t Units[2];
					size_t Read = 0;
					const size_t Count = QWStringConv::DecodeUtf8(Cur, static_cast<size_t>(End - Cur), Read, Units);
					Text.append(Units, Count);
					Cur += Read;
					return true;
				}
			}
			(void)Text;
			return false;
		}

		// Cur is at the opening quotation mark. The text goes to Text: the units of an
		// engine string, or nowhere (FDiscardedText) for a string that is only checked.
		template <typename TText>
		bool ParseString(TText& Text)
		{
			++Cur;
			const CharT* const Start = Cur;
			Cur = FindSpecial(Cur, End);
			Text.clear();
			if (Cur < End && *Cur == CharT('"'))
			{
				// The common case: nothing to escape or decode, one allocation at most.
				AppendRun(Text, Start, Cur);
				++Cur;
				return true;
			}
			// Escapes, other characters than ASCII (from bytes), or an error: build the text
			// piece by piece.
			AppendRun(Text, Start, Cur);
			for (;;)
			{
				if (Cur >= End) return Fail("Unterminated string");
				const CharT C = *Cur;
				if (C == CharT('"'))
				{
					++Cur;
					return true;
				}
				if (DecodeSequence(Text))
				{
				}
				else if (C < 0x20)
				{
					return Fail("Control character in a string");
				}
				else
				{
					// C is a backslash.
					if (End - Cur < 2) return Fail("Unterminated string");
					const CharT Escape = Cur[1];
					if (Escape == CharT('u'))
					{
						if (!ReadUnicodeEscape(Text)) return false;
					}
					else
					{
						TCHAR Decoded = 0;
						switch (Escape)
						{
						case CharT('"'): Decoded = u'"'; break;
						case CharT('\\'): Decoded = u'\\'; break;
						case CharT('/'): Decoded = u'/'; break;
						case CharT('b'): Decoded = u'\b'; break;
						case CharT('f'): Decoded = u'\f'; break;
						case CharT('n'): Decoded = u'\n'; break;
						case CharT('r'): Decoded = u'\r'; break;
						case CharT('t'): Decoded = u'\t'; break;
						default:
							++Cur;
							return Fail("Invalid escape in a string");
						}
						Text.push_back(Decoded);
						Cur += 2;
					}
				}
				const CharT* const RunStart = Cur;
				Cur = FindSpecial(Cur, End);
				AppendRun(Text, RunStart, Cur);
			}
		}

		// Cur is at a backslash followed by 'u'. A surrogate pair written as two
		// escapes decodes to its pair; a lone surrogate decodes to U+FFFD.
		template <typename TText>
		bool ReadUnicodeEscape(TText& Text)
		{
			int32 Unit = 0;
			if (!ReadHex4(Cur + 2, Unit)) return Fail("Invalid \\u escape");
			Cur += 6;
			if (Unit >= 0xD800 && Unit <= 0xDBFF)
			{
				int32 Low = 0;
				if (End - Cur >= 6 && Cur[0] == CharT('\\') && Cur[1] == CharT('u') && ReadHex4(Cur + 2, Low) && Low >= 0xDC00 && Low <= 0xDFFF)
				{
					Text.push_back(static_cast<TCHAR>(Unit));
					Text.push_back(static_cast<TCHAR>(Low));
					Cur += 6;
				}
				else
				{
					Text.push_back(u'\uFFFD');
				}
			}
			else if (Unit >= 0xDC00 && Unit <= 0xDFFF)
			{
				Text.push_back(u'\uFFFD');
			}
			else
			{
				Text.push_back(static_cast<TCHAR>(Unit));
			}
			return true;
		}

		bool ReadHex4(const CharT* P, int32& OutUnit) const
		{
			if (End - P < 4) return false;
			int32 Unit = 0;
			for (int32 I = 0; I < 4; ++I)
			{
				const int32 Digit = HexValue(P[I]);
				if (Digit < 0) return false;
				Unit = (Unit << 4) | Digit;
			}
			OutUnit = Unit;
			return true;
		}

		const CharT* const Begin;
		const CharT* Cur;
		const CharT* const End;
		const FJsonMemberFilter Filter;
		FScratch& Scratch;
		FNodeArena* const Arena;
		int32 Depth = 0;
		const char* Error = nullptr;
		const CharT* ErrorAt = nullptr;
	};
}

	TSharedPtr<FJsonValue> ParseDocument(const TCHAR* Begin, const TCHAR* End, FString& OutError)
	{
		TParser<TCHAR> Parser(Begin, End);
		return Parser.ParseDocument(OutError);
	}

	TSharedPtr<FJsonValue> ParseDocument(const UTF8CHAR* Begin, const UTF8CHAR* End, FString& OutError, FJsonMemberFilter Filter)
	{
		TParser<UTF8CHAR> Parser(Begin, End, Filter);
		return Parser.ParseDocument(OutError);
	}

	bool ParseNumberText(const TCHAR* Begin, const TCHAR* End, double& OutValue)
	{
		const TCHAR* Cur = Begin;
		double Value = 0.0;
		if (Begin == End || ScanNumber(Cur, End, Value) != ENumberResult::Ok || Cur != End) return false;
		OutValue = Value;
		return true;
	}
}
