/*
 * Keeps the list of log categories and delivers messages to one replaceable sink, or to stderr
 * when none is set. Categories add themselves from their constructor, and a single lock covers the
 * list, the sink and the output.
 */
#include "Logging/LogMacros.h"
#include "Containers/StringConv.h"
#include "HAL/CriticalSection.h"

#include <cstdio>
#include <vector>

DEFINE_LOG_CATEGORY(LogTemp);
DEFINE_LOG_CATEGORY(LogCore);

namespace
{
	struct FLogState
	{
		FCriticalSection Lock;
		FLog::FSink Sink;
		// Not owned: the list stores bare pointers, so a category must outlive its use through
		// FindCategory.
		std::vector<FLogCategoryBase*> Categories;
	};

	FLogState& State()
	{
		// Built on first use, because category constructors can run during static initialisation,
		// before globals of this source file exist.
		static FLogState Instance;
		return Instance;
	}
}

const TCHAR* ToString(ELogVerbosity::Type Verbosity)
{
	// The mask drops flag bits, so a level combined with flags still gets its name.
	switch (Verbosity & ELogVerbosity::VerbosityMask)
	{
	case ELogVerbosity::NoLogging: return TEXT("NoLogging");
	case ELogVerbosity::Fatal: return TEXT("Fatal");
	case ELogVerbosity::Error: return TEXT("Error");
	case ELogVerbosity::Warning: return TEXT("Warning");
	case ELogVerbosity::Display: return TEXT("Display");
	case ELogVerbosity::Log: return TEXT("Log");
	case ELogVerbosity::Verbose: return TEXT("Verbose");
	case ELogVerbosity::VeryVerbose: return TEXT("VeryVerbose");
	default: return TEXT("Unknown");
	}
}

FLogCategoryBase::FLogCategoryBase(const TCHAR* InName, ELogVerbosity::Type InDefaultVerbosity)
	: Name(InName), DefaultVerbosity(InDefaultVerbosity), Verbosity(InDefaultVerbosity)
{
	FLog::RegisterCategory(this);
}

void FLog::RegisterCategory(FLogCategoryBase* Category)
{
	FLogState& S = State();
	FScopeLock Guard(&S.Lock);
	S.Categories.push_back(Category);
}

FLogCategoryBase* FLog::FindCategory(const FString& Name)
{
	FLogState& S = State();
	FScopeLock Guard(&S.Lock);
	for (FLogCategoryBase* Category : S.Categories)
	{
		if (Category->GetCategoryName() == Name) return Category;
	}
	return nullptr;
}

FLog::FSink FLog::SetSink(FSink Sink)
{
	FLogState& S = State();
	FScopeLock Guard(&S.Lock);
	// The old sink goes back to the caller, who can restore it later; it is empty if none was set.
	FSink Previous = std::move(S.Sink);
	S.Sink = std::move(Sink);
	return Previous;
}

// Applies no verbosity filter; whatever arrives is delivered.
void FLog::Write(const FLogCategoryBase& Category, ELogVerbosity::Type Verbosity, const FString& Message)
{
	FLogState& S = State();
	FScopeLock Guard(&S.Lock);
	if (S.Sink)
	{
		// The sink runs with the lock held, so messages reach it one at a time and a slow sink
		// holds up other logging threads.
		S.Sink(FLogMessage{Category.GetCategoryName(), Verbosity, Message});
		return;
	}
	const FString Line = FString::Printf(TEXT("%s: %s: %s\n"), *Category.GetCategoryName(), ToString(Verbosity), *Message);
	const FTCHARToUTF8 Utf8(Line);
	std::fwrite(Utf8.Get(), 1, static_cast<size_t>(Utf8.Length()), stderr);
}
