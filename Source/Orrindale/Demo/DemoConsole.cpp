/*
 * Writes the demo's output and receives the log while the console object exists. The constructor
 * installs OnLog as the sink, which feeds two bounded lists: Recent, searched by RecentLog, and
 * KeptLog, printed by Failed. The destructor puts the former sink back, so consoles must be
 * destroyed in reverse order of creation.
 */
#include "DemoConsole.h"

#include "HAL/PlatformTime.h"

#include <utility>

namespace
{
	constexpr int32 KeptLogLines = 12;
	constexpr int32 RecentLogLines = 64;
}

FDemoConsole::FDemoConsole(bool bInVerbose, FILE* InOut)
	: bVerbose(bInVerbose)
	, Out(InOut)
	, StartSeconds(FPlatformTime::Seconds())
{
	PreviousSink = FLog::SetSink([this](const FLogMessage& Message) { OnLog(Message); });
}

FDemoConsole::~FDemoConsole()
{
	// The installed sink captures this, so it must not outlast the object.
	FLog::SetSink(std::move(PreviousSink));
}

double FDemoConsole::Elapsed() const
{
	return FPlatformTime::Seconds() - StartSeconds;
}

void FDemoConsole::Say(const FString& Who, const FString& Text)
{
	Write(FString::Printf(TEXT("%7.3fs  %-3s %s"), Elapsed(), *Who, *Text));
}

void FDemoConsole::Plain(const FString& Text)
{
	Write(Text);
}

void FDemoConsole::Failed(const FString& Who, const FString& Step, const FString& Why)
{
	const FString Prefix = Who.IsEmpty() ? FString() : Who + TEXT(": ");
	Write(FString::Printf(TEXT("FAILED at %s: %s%s"), *Step, *Prefix, *Why));
	if (!bVerbose && KeptLog.Num() > 0)
	{
		Write(TEXT("  the last log lines before it (all of them with --verbose):"));
		for (const FString& Line : KeptLog) Write(FString(TEXT("    ")) + Line);
	}
	// Cleared so that a later failure does not repeat these lines.
	KeptLog.Reset();
}

void FDemoConsole::Write(const FString& Line)
{
	const FTCHARToUTF8 Utf8(Line);
	std::fwrite(Utf8.Get(), 1, static_cast<size_t>(Utf8.Length()), Out);
	std::fputc('\n', Out);
	std::fflush(Out);
}

FString FDemoConsole::RecentLog(const FString& Category, const FString& Part) const
{
	for (int32 I = Recent.Num() - 1; I >= 0; --I)
	{
		if (Recent[I].Category == Category && Recent[I].Message.Contains(Part)) return Recent[I].Message;
	}
	return FString();
}

void FDemoConsole::OnLog(const FLogMessage& Message)
{
	// Dropping the oldest first caps the list at 64 and keeps the newest last, where RecentLog
	// starts.
	if (Recent.Num() >= RecentLogLines) Recent.RemoveAt(0);
	Recent.Add(Message);
	const FString Line = FString::Printf(TEXT("%s: %s: %s"), *Message.Category, ToString(Message.Verbosity), *Message.Message);
	if (bVerbose)
	{
		const FTCHARToUTF8 Utf8(Line);
		std::fprintf(stderr, "    log  %s\n", Utf8.Get());
		return;
	}
	// Higher values are less severe, so only warnings and worse continue.
	if (Message.Verbosity > ELogVerbosity::Warning) return;
	if (KeptLog.Num() >= KeptLogLines) KeptLog.RemoveAt(0);
	KeptLog.Add(Line);
}
