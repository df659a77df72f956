#pragma once

#include "CoreMinimal.h"
#include "Logging/LogMacros.h"

#include <cstdio>

// What the demo prints: one line per step or event, with the time since the start and who it
// is about. The engine's and the client's own log lines go through here too: shown as they come
// with --verbose, else the last warnings and errors are kept and shown only when a step fails.
class FDemoConsole
{
public:
	FDemoConsole(bool bVerbose, FILE* Out = stdout);
	~FDemoConsole();

	FDemoConsole(const FDemoConsole&) = delete;
	FDemoConsole& operator=(const FDemoConsole&) = delete;

	// "  1.234s  P1  text"; Who may be empty.
	void Say(const FString& Who, const FString& Text);
	// A line of its own, without a time.
	void Plain(const FString& Text);
	// "FAILED at <step>: <why>", then the kept log lines that may explain it.
	void Failed(const FString& Who, const FString& Step, const FString& Why);

	double Elapsed() const;

	// The newest of the last log lines (of any verbosity, shown or not) of Category whose message
	// holds Part; empty when none does. The HTTP and WebSocket modules say there why a connection
	// failed or ended.
	FString RecentLog(const FString& Category, const FString& Part) const;

private:
	void Write(const FString& Line);
	void OnLog(const FLogMessage& Message);

	bool bVerbose;
	FILE* Out;
	double StartSeconds;
	TArray<FString> KeptLog;
	TArray<FLogMessage> Recent;
	FLog::FSink PreviousSink;
};
