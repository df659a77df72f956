/*
 * Sets the integer and character types and the assertion macros the other headers build on. Text
 * is UTF-16: TCHAR is char16_t, and TEXT makes a matching literal.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <cassert>

using int8 = std::int8_t;
using int16 = std::int16_t;
using int32 = std::int32_t;
using int64 = std::int64_t;
using uint8 = std::uint8_t;
using uint16 = std::uint16_t;
using uint32 = std::uint32_t;
using uint64 = std::uint64_t;
using SIZE_T = std::size_t;
using SSIZE_T = std::ptrdiff_t;
using UPTRINT = std::uintptr_t;
using PTRINT = std::intptr_t;

using TCHAR = char16_t;
using ANSICHAR = char;
using WIDECHAR = char16_t;
using UTF8CHAR = unsigned char;
using UTF16CHAR = char16_t;
using UTF32CHAR = char32_t;

// The ## operator blocks expansion of its operand, so TEXT expands its argument first: with NAME
// defined as "a", TEXT(NAME) gives u"a", not uNAME.
#define TEXT_PASTE(x) u##x
#define TEXT(x) TEXT_PASTE(x)

#define INDEX_NONE (-1)

#define FORCEINLINE inline
#define FORCENOINLINE __attribute__((noinline))
#define UE_ARRAY_COUNT(Array) (sizeof(Array) / sizeof((Array)[0]))

void QWCheckFailed(const char* Expr, const char* File, int Line);

#define check(expr) do { if (!(expr)) { ::QWCheckFailed(#expr, __FILE__, __LINE__); } } while (0)
// The message arguments are dropped unevaluated, so they must not carry needed side effects.
#define checkf(expr, ...) check(expr)
#define checkNoEntry() ::QWCheckFailed("unreachable", __FILE__, __LINE__)
#define verify(expr) check(expr)
// Only yields the condition as a bool; the caller has to branch on it.
#define ensure(expr) (static_cast<bool>(expr))
#define ensureMsgf(expr, ...) (static_cast<bool>(expr))

// Module API markers: everything links statically here.
#define CORE_API
#define JSON_API
#define HTTP_API
#define COREUOBJECT_API
#define ENGINE_API
#define QWCLIENTPLUGIN_API
#define ORRINDALE_API

enum class ESearchCase : uint8 { CaseSensitive, IgnoreCase };
enum class ESearchDir : uint8 { FromStart, FromEnd };

enum EForceInit { ForceInit, ForceInitToZero };
enum ENoInit { NoInit };
