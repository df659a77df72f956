#pragma once

#include "CoreMinimal.h"
#include "QWRelayConnectionType.h"
#include "Templates/Function.h"

// The demo program's command line.
struct FDemoOptions
{
	FString ServerUrl;
	FString AppId;
	// The name of the environment variable, and the secret read from it.
	FString SecretEnv;
	FString Secret;
	FString Version = TEXT("1.0.0");
	// Where the save slots live (DIR/Saved/SaveGames); empty: the engine's default.
	FString ProjectDir;
	// The authority file for the backend's TLS peers (the dispatcher over https and the RTT server);
	// empty: the system's authorities.
	FString CaFile;
	FString LobbyType = TEXT("orrindale");
	QWRelayConnectionType Transport = QWRelayConnectionType::UDP;
	// Splats each player sends of each kind (reliable ordered, unreliable).
	int32 Messages = 3;
	// The longest wait of any one step.
	double TimeoutSeconds = 10.0;
	bool bVerbose = false;
	// Only check the arguments (what scripts/demo.sh does before it starts a backend).
	bool bCheckArguments = false;
};

enum class EDemoParse : uint8
{
	Run,
	Help,
	Error,
};

struct FDemoParseResult
{
	EDemoParse Outcome = EDemoParse::Error;
	// One line naming the argument that is wrong (Error only).
	FString Error;
};

// Reads the arguments (both "--flag value" and "--flag=value"). GetEnv reads the variable named
// by --secret-env; it returns null for an unset variable. "--help" anywhere wins over every error.
FDemoParseResult ParseDemoOptions(int Argc, const char* const* Argv, FDemoOptions& Options,
	const TFunction<const char*(const char*)>& GetEnv);

// The text of --help.
FString DemoUsage();

// "UDP", "TCP" or "WebSocket".
FString DemoTransportName(QWRelayConnectionType Transport);
