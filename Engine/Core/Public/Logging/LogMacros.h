#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Logging/LogVerbosity.h"
#include "Templates/Function.h"

// A log category: a name, the verbosity it was declared with and the verbosity in
// force now, which can be changed at run time.
class FLogCategoryBase
{
public:
	FLogCategoryBase(const TCHAR* InName, ELogVerbosity::Type InDefaultVerbosity);
	const FString& GetCategoryName() const { return Name; }
	ELogVerbosity::Type GetVerbosity() const { return Verbosity; }
	ELogVerbosity::Type GetDefaultVerbosity() const { return DefaultVerbosity; }
	void SetVerbosity(ELogVerbosity::Type InVerbosity) { Verbosity = InVerbosity; }
	void ResetVerbosity() { Verbosity = DefaultVerbosity; }
	bool IsSuppressed(ELogVerbosity::Type Level) const { return Level > Verbosity; }

private:
	FString Name;
	ELogVerbosity::Type DefaultVerbosity;
	ELogVerbosity::Type Verbosity;
};

using FLogCategory = FLogCategoryBase;

// Where log lines go. By default one line per message on stderr:
// "<Category>: <Verbosity>: <Message>". Tests install a capturing sink.
struct FLogMessage
{
	FString Category;
	ELogVerbosity::Type Verbosity;
	FString Message;
};

class FLog
{
public:
	using FSink = TFunction<void(const FLogMessage&)>;
	// Installs a sink; returns the previous one. An unset sink restores stderr.
	static FSink SetSink(FSink Sink);
	static void Write(const FLogCategoryBase& Category, ELogVerbosity::Type Verbosity, const FString& Message);
	// Finds a category by name (case-blind), or null.
	static FLogCategoryBase* FindCategory(const FString& Name);
	static void RegisterCategory(FLogCategoryBase* Category);
};

// The declaration carries the default verbosity; the definition takes it from there.
#define DECLARE_LOG_CATEGORY_EXTERN(CategoryName, DefaultVerbosity, CompileTimeVerbosity) \
	extern FLogCategoryBase CategoryName; \
	inline constexpr ELogVerbosity::Type QWLogDefaultVerbosity_##CategoryName = ELogVerbosity::DefaultVerbosity;
#define DEFINE_LOG_CATEGORY(CategoryName) \
	FLogCategoryBase CategoryName(TEXT(#CategoryName), QWLogDefaultVerbosity_##CategoryName);
#define DEFINE_LOG_CATEGORY_VERBOSITY(CategoryName, DefaultVerbosity) \
	FLogCategoryBase CategoryName(TEXT(#CategoryName), ELogVerbosity::DefaultVerbosity);
#define DEFINE_LOG_CATEGORY_STATIC(CategoryName, DefaultVerbosity, CompileTimeVerbosity) \
	static FLogCategoryBase CategoryName(TEXT(#CategoryName), ELogVerbosity::DefaultVerbosity);

#define UE_LOG_ACTIVE(CategoryName, Verbosity) (!(CategoryName).IsSuppressed(ELogVerbosity::Verbosity))
#define UE_GET_LOG_VERBOSITY(CategoryName) ((CategoryName).GetVerbosity())
#define UE_SET_LOG_VERBOSITY(CategoryName, Verbosity) ((CategoryName).SetVerbosity(ELogVerbosity::Verbosity))

#define UE_LOG(CategoryName, Verbosity, Format, ...) \
	do \
	{ \
		if (UE_LOG_ACTIVE(CategoryName, Verbosity)) \
		{ \
			FLog::Write(CategoryName, ELogVerbosity::Verbosity, FString::Printf(Format, ##__VA_ARGS__)); \
		} \
	} while (0)

// The engine's general categories.
DECLARE_LOG_CATEGORY_EXTERN(LogTemp, Log, All);
DECLARE_LOG_CATEGORY_EXTERN(LogCore, Log, All);
