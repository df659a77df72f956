/*
 * Turns the command line into an FDemoOptions, or into one error line that names the bad argument.
 * ParseDemoOptions first looks for a help flag, then reads the arguments from left to right, and
 * last checks that the required ones are there and fetches the secret from the environment. The
 * small parsers write their output only when the whole text is acceptable, so a refused value
 * leaves the default in place. Options read before an error stay written, so Options is meant for
 * use only when the outcome is Run or Help is not in question.
 */
#include "DemoOptions.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
	// Below half a second a step could not even wait for one slow answer.
	constexpr double MinTimeoutSeconds = 0.5;
	constexpr double MaxTimeoutSeconds = 300.0;
	constexpr int32 MaxMessages = 50;

	FString Quoted(const std::string& Text)
	{
		return FString(TEXT("\"")) + FString(UTF8_TO_TCHAR(Text.c_str())) + TEXT("\"");
	}

	// Plain decimal seconds: digits, then at most one point and more digits ("10", "2.5"); no sign,
	// blank, exponent or hexadecimal, which strtod would take.
	bool ParseSeconds(const std::string& Text, double& Out)
	{
		// Without a point, find gives npos and substr(0, npos) is the whole text, so "10" splits
		// into "10" and the stand-by fraction "0". "2.5" splits into "2" and "5". "2." and ".5"
		// leave an empty part and are refused, and a second point stays in Fraction, where the
		// digit test refuses it.
		const size_t Point = Text.find('.');
		const std::string Whole = Text.substr(0, Point);
		const std::string Fraction = Point == std::string::npos ? std::string("0") : Text.substr(Point + 1);
		auto Digits = [](const std::string& Part) {
			return !Part.empty() && Part.size() <= 12 && Part.find_first_not_of("0123456789") == std::string::npos;
		};
		if (!Digits(Whole) || !Digits(Fraction)) return false;
		const double Value = std::strtod(Text.c_str(), nullptr);
		// Both bounds are allowed: "0.5" and "300" pass, "0.4" and "300.1" do not. The negated
		// form would also refuse a value that compares false with everything.
		if (!(Value >= MinTimeoutSeconds && Value <= MaxTimeoutSeconds)) return false;
		Out = Value;
		return true;
	}

	bool ParseCount(const std::string& Text, int32& Out)
	{
		// Three digits keep Value at 999 or less, so the sum below cannot overflow. "050" is read
		// as 50, but "0050" is refused for its length.
		if (Text.empty() || Text.size() > 3) return false;
		int32 Value = 0;
		for (const char C : Text)
		{
			if (C < '0' || C > '9') return false;
			Value = Value * 10 + (C - '0');
		}
		if (Value < 1 || Value > MaxMessages) return false;
		Out = Value;
		return true;
	}

	bool ParseTransport(const std::string& Text, QWRelayConnectionType& Out)
	{
		// The name is folded to lower case first, so "UDP" and "WebSocket" work as well as "udp"
		// and "ws".
		const FString Name = FString(UTF8_TO_TCHAR(Text.c_str())).ToLower();
		if (Name == TEXT("udp")) Out = QWRelayConnectionType::UDP;
		else if (Name == TEXT("tcp")) Out = QWRelayConnectionType::TCP;
		else if (Name == TEXT("websocket") || Name == TEXT("ws")) Out = QWRelayConnectionType::WEBSOCKET;
		else return false;
		return true;
	}

	bool IsHttpUrl(const FString& Url)
	{
		const FString Lower = Url.ToLower();
		for (const TCHAR* Scheme : { TEXT("http://"), TEXT("https://") })
		{
			const FString Prefix(Scheme);
			if (Lower.StartsWith(Prefix) && Lower.Len() > Prefix.Len()) return true;
		}
		return false;
	}
}

FString DemoTransportName(QWRelayConnectionType Transport)
{
	switch (Transport)
	{
	case QWRelayConnectionType::UDP: return TEXT("UDP");
	case QWRelayConnectionType::TCP: return TEXT("TCP");
	case QWRelayConnectionType::WEBSOCKET: return TEXT("WebSocket");
	}
	// Reached only by a value outside the three enumerators, since each of them returns above.
	return TEXT("?");
}

FString DemoUsage()
{
	return TEXT(
		"usage: OrrindaleDemo --server-url URL --app-id ID --secret-env VARIABLE [options]\n"
		"\n"
		"Plays one two-player relay session against a backend. Each player has its own wrapper and\n"
		"save slot: it signs in (anonymously; a player whose ids are in its save slot reconnects as\n"
		"that profile), enables RTT, measures the lobby regions' pings, finds or creates a lobby and\n"
		"gets ready; when the room is ready both connect to the relay, send each other splats\n"
		"(reliable ordered and unreliable), the owner ends the match, and both log out.\n"
		"The two meet only each other: the lobby they create carries a key of this run in its\n"
		"settings, and they find it with that key as the filter, so other runs against the same\n"
		"backend never join it.\n"
		"Exits with 0 only when every step succeeded; otherwise it names the step that failed.\n"
		"\n"
		"  --server-url URL       the dispatcher URL, e.g. https://<host>/dispatcherv2\n"
		"  --app-id ID            the app id\n"
		"  --secret-env VARIABLE  the environment variable that holds the app secret (the secret\n"
		"                         itself is never given on the command line)\n"
		"  --project-dir DIR      where the players' save slots are kept (DIR/Saved/SaveGames);\n"
		"                         default: the working directory. One demo at a time uses it\n"
		"  --transport T          the relay transport: udp (default), tcp or websocket\n"
		"  --ca-file PEM          the authority that signed the backend's certificates, for the\n"
		"                         dispatcher over https and the RTT server (a local backend's);\n"
		"                         default: the system's authorities\n"
		"  --lobby-type NAME      the lobby type both players look for (default: orrindale)\n"
		"  --messages N           splats each player sends of each kind, 1 to 50 (default: 3)\n"
		"  --timeout SECONDS      the longest wait for any one step, 0.5 to 300 (default: 10); over\n"
		"                         UDP the relay connection gets 2 s more, since its first CONNECT\n"
		"                         leaves after 2 s\n"
		"  --version V            the app version sent at sign-in (default: 1.0.0)\n"
		"  --verbose              turn on the client's logging and show the engine's and the\n"
		"                         client's log lines as they come (on standard error)\n"
		"  --check-arguments      check the arguments and exit: 0 when the demo would run\n"
		"  --help                 this text\n");
}

FDemoParseResult ParseDemoOptions(int Argc, const char* const* Argv, FDemoOptions& Options,
	const TFunction<const char*(const char*)>& GetEnv)
{
	FDemoParseResult Result;
	// Help has a pass of its own so that an earlier wrong argument cannot hide it. This pass does
	// not pair flags with values, so "--app-id --help" also shows the help.
	for (int I = 1; I < Argc; ++I)
	{
		if (Argv[I] && (std::strcmp(Argv[I], "--help") == 0 || std::strcmp(Argv[I], "-h") == 0))
		{
			Result.Outcome = EDemoParse::Help;
			return Result;
		}
	}

	// Returns the filled result, so a caller can report and leave in one statement.
	auto Fail = [&Result](const FString& Error) {
		Result.Outcome = EDemoParse::Error;
		Result.Error = Error;
		return Result;
	};

	for (int I = 1; I < Argc; ++I)
	{
		const std::string Arg = Argv[I] ? Argv[I] : "";
		std::string Name = Arg;
		std::string Value;
		bool bHasValue = false;
		// The first "=" splits, so "--version=a=b" gives the name "--version" and the value "a=b".
		// An argument that does not begin with "--" is left whole and ends as unknown below.
		if (const size_t Equals = Arg.find('='); Arg.rfind("--", 0) == 0 && Equals != std::string::npos)
		{
			Name = Arg.substr(0, Equals);
			Value = Arg.substr(Equals + 1);
			bHasValue = true;
		}
		const FString Flag(UTF8_TO_TCHAR(Name.c_str()));

		if (Name == "--verbose" || Name == "--check-arguments")
		{
			if (bHasValue) return Fail(Flag + TEXT(" takes no value"));
			(Name == "--verbose" ? Options.bVerbose : Options.bCheckArguments) = true;
			continue;
		}

		static const char* const ValueFlags[] = { "--server-url", "--app-id", "--secret-env", "--project-dir", "--transport",
			"--ca-file", "--lobby-type", "--messages", "--timeout", "--version" };
		bool bKnown = false;
		for (const char* Known : ValueFlags) bKnown = bKnown || Name == Known;
		if (!bKnown)
		{
			return Fail(FString(TEXT("unknown argument ")) + Quoted(Arg) + TEXT(" (see --help)"));
		}
		if (!bHasValue)
		{
			// A following flag is no value: "--app-id --secret-env X" lacks the app id.
			if (I + 1 >= Argc || !Argv[I + 1] || std::strncmp(Argv[I + 1], "--", 2) == 0)
			{
				return Fail(Flag + TEXT(" needs a value"));
			}
			Value = Argv[++I];
		}
		// Catches both "--app-id=" and an empty argument after the flag, such as an unset shell
		// variable in quotes.
		if (Value.empty())
		{
			return Fail(Flag + TEXT(" needs a value"));
		}
		const FString Text(UTF8_TO_TCHAR(Value.c_str()));

		// A flag given twice overwrites its first value, so the last one counts.
		if (Name == "--server-url") Options.ServerUrl = Text;
		else if (Name == "--app-id") Options.AppId = Text;
		else if (Name == "--secret-env") Options.SecretEnv = Text;
		else if (Name == "--project-dir") Options.ProjectDir = Text;
		else if (Name == "--ca-file") Options.CaFile = Text;
		else if (Name == "--lobby-type") Options.LobbyType = Text;
		else if (Name == "--version") Options.Version = Text;
		else if (Name == "--transport")
		{
			if (!ParseTransport(Value, Options.Transport))
				return Fail(FString(TEXT("--transport must be udp, tcp or websocket, not ")) + Quoted(Value));
		}
		else if (Name == "--messages")
		{
			if (!ParseCount(Value, Options.Messages))
				return Fail(FString(TEXT("--messages must be a whole number from 1 to 50, not ")) + Quoted(Value));
		}
		else if (Name == "--timeout")
		{
			if (!ParseSeconds(Value, Options.TimeoutSeconds))
				return Fail(FString(TEXT("--timeout must be plain decimal seconds from 0.5 to 300 (such as 10 or 2.5), not ")) + Quoted(Value));
		}
	}

	// Required options are checked after the loop, so their order on the command line does not
	// matter. When several are missing, the first in this order is named.
	if (Options.ServerUrl.IsEmpty()) return Fail(TEXT("--server-url is missing (see --help)"));
	if (!IsHttpUrl(Options.ServerUrl))
		return Fail(FString(TEXT("--server-url must be an http:// or https:// URL, not \"")) + Options.ServerUrl + TEXT("\""));
	if (Options.AppId.IsEmpty()) return Fail(TEXT("--app-id is missing (see --help)"));
	if (Options.SecretEnv.IsEmpty()) return Fail(TEXT("--secret-env is missing (see --help)"));

	// The converter owns the UTF-8 bytes, so it is a named local that outlives the GetEnv call.
	const FTCHARToUTF8 Variable(Options.SecretEnv);
	// An empty GetEnv function counts as an unset variable. The error texts below name the
	// variable and leave out its value.
	const char* Secret = GetEnv ? GetEnv(Variable.Get()) : nullptr;
	if (!Secret)
	{
		return Fail(FString(TEXT("the environment variable ")) + Options.SecretEnv + TEXT(" named by --secret-env is not set"));
	}
	if (!*Secret)
	{
		return Fail(FString(TEXT("the environment variable ")) + Options.SecretEnv + TEXT(" named by --secret-env is empty"));
	}
	Options.Secret = FString(UTF8_TO_TCHAR(Secret));
	Result.Outcome = EDemoParse::Run;
	return Result;
}
