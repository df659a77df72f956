// The demo program's two readers of outside input: its command line and the splats another
// player sends over the relay. The program itself is run against the local backend by
// demo_program_test.py.
#include "DemoOptions.h"
#include "DemoSplat.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
	// The converted buffer lives only until the end of the full expression, so the text is copied
	// into a std::string before returning.
	std::string Utf8(const FString& Text) { return std::string(TCHAR_TO_UTF8(*Text)); }

	// What one parse gave. The error is kept as UTF-8 so that it compares directly with plain
	// literals and prints in failure messages.
	struct FParsed
	{
		// Has no default value; Parse sets it before the struct is returned.
		EDemoParse Outcome;
		std::string Error;
		FDemoOptions Options;
	};

	// Runs the parser on a made-up command line and environment. The process environment is not
	// read, so results do not depend on the machine; an empty map stands for a variable that is
	// not set.
	FParsed Parse(std::vector<const char*> Args, const std::map<std::string, std::string>& Env = { { "DEMO_SECRET", "s3cret" } })
	{
		// The parser expects argv as main gets it, with the program name first. Args is a copy, so
		// the caller's list stays as it was.
		Args.insert(Args.begin(), "OrrindaleDemo");
		FParsed Parsed;
		// The lambda may hold Env by reference and hand out pointers into its strings because the
		// map outlives this call.
		const FDemoParseResult Result = ParseDemoOptions(static_cast<int>(Args.size()), Args.data(), Parsed.Options, [&Env](const char* Name) -> const char* {
			// Null means not set and "" means set but empty; the parser refuses the two with
			// different messages, so they must stay apart here.
			const auto Found = Env.find(Name);
			return Found == Env.end() ? nullptr : Found->second.c_str();
		});
		Parsed.Outcome = Result.Outcome;
		Parsed.Error = Utf8(Result.Error);
		return Parsed;
	}

	// The smallest command line that is accepted. The last pair names the environment variable
	// that holds the secret, not the secret itself.
	const std::vector<const char*> Required = { "--server-url", "http://127.0.0.1:1/dispatcherv2", "--app-id", "10001", "--secret-env", "DEMO_SECRET" };

	// Adds arguments behind the required ones: With({ "--messages", "7" }) gives 6 + 2 = 8
	// entries. Required itself is copied and never changed, so tests cannot affect each other
	// through it.
	std::vector<const char*> With(std::vector<const char*> Extra)
	{
		std::vector<const char*> Args = Required;
		Args.insert(Args.end(), Extra.begin(), Extra.end());
		return Args;
	}
}

TEST(DemoOptions, ReadsEveryFlagInBothForms)
{
	// Transport and time-out use the "--flag=value" form, the other values stand in an argument of
	// their own. "TCP" in capitals also shows that the case of a transport name does not matter.
	const FParsed Parsed = Parse(With({ "--project-dir", "/tmp/o", "--transport=TCP", "--ca-file", "/tmp/ca.pem", "--lobby-type", "duel",
		"--messages", "7", "--timeout=2.5", "--version", "2.0", "--verbose" }));
	// ASSERT rather than EXPECT: after a refusal the option fields say nothing useful, so the test
	// stops here and prints the parser's reason.
	ASSERT_EQ(Parsed.Outcome, EDemoParse::Run) << Parsed.Error;
	const FDemoOptions& O = Parsed.Options;
	EXPECT_EQ(Utf8(O.ServerUrl), "http://127.0.0.1:1/dispatcherv2");
	EXPECT_EQ(Utf8(O.AppId), "10001");
	// The value looked up through DEMO_SECRET, not the name given on the command line.
	EXPECT_EQ(Utf8(O.Secret), "s3cret");
	EXPECT_EQ(Utf8(O.ProjectDir), "/tmp/o");
	EXPECT_EQ(O.Transport, QWRelayConnectionType::TCP);
	EXPECT_EQ(Utf8(O.CaFile), "/tmp/ca.pem");
	EXPECT_EQ(Utf8(O.LobbyType), "duel");
	EXPECT_EQ(O.Messages, 7);
	EXPECT_DOUBLE_EQ(O.TimeoutSeconds, 2.5);
	EXPECT_EQ(Utf8(O.Version), "2.0");
	EXPECT_TRUE(O.bVerbose);
}

// Gives the required flags alone, so each value checked here must come from the parser's defaults.
// The empty CA file matters to main, which looks for the file on disk only when a path was given.
TEST(DemoOptions, DefaultsToUdpAndTheLocalLobbyType)
{
	const FParsed Parsed = Parse(Required);
	ASSERT_EQ(Parsed.Outcome, EDemoParse::Run) << Parsed.Error;
	EXPECT_EQ(Parsed.Options.Transport, QWRelayConnectionType::UDP);
	EXPECT_EQ(Utf8(Parsed.Options.LobbyType), "orrindale");
	EXPECT_EQ(Parsed.Options.Messages, 3);
	EXPECT_TRUE(Parsed.Options.CaFile.IsEmpty());
}

TEST(DemoOptions, TransportNames)
{
	// "ws" is a second name for websocket, and "WebSocket" checks mixed case; both must end at the
	// same enum value as the plain spelling.
	for (const auto& [Name, Type] : std::vector<std::pair<const char*, QWRelayConnectionType>>{
			 { "udp", QWRelayConnectionType::UDP }, { "tcp", QWRelayConnectionType::TCP }, { "websocket", QWRelayConnectionType::WEBSOCKET },
			 { "ws", QWRelayConnectionType::WEBSOCKET }, { "WebSocket", QWRelayConnectionType::WEBSOCKET } })
	{
		const FParsed Parsed = Parse(With({ "--transport", Name }));
		ASSERT_EQ(Parsed.Outcome, EDemoParse::Run) << Name << ": " << Parsed.Error;
		EXPECT_EQ(Parsed.Options.Transport, Type) << Name;
	}
}

// Every refusal names the argument that is wrong, in one line.
TEST(DemoOptions, RefusalsNameTheWrongArgument)
{
	struct FCase
	{
		// The whole command line after the program name, not an addition to Required, so that a
		// case can leave a required flag out.
		std::vector<const char*> Args;
		std::map<std::string, std::string> Env;
		std::string Error;
	};
	const std::map<std::string, std::string> Secret = { { "DEMO_SECRET", "s3cret" } };
	// The rows go from missing flags and values to unknown arguments and bad values. With nothing
	// given, --server-url is the flag reported. In the fifth row --app-id is followed by
	// --secret-env, which must not be swallowed as its value. Some time-outs are refused for their
	// form alone: "1e1" would be 10 and "0000000000001" would be 1, both within the range, while
	// "0.4" and "300.5" are well formed but just outside it.
	const std::vector<FCase> Cases = {
		{ {}, Secret, "--server-url is missing (see --help)" },
		{ { "--server-url", "http://h/d", "--secret-env", "DEMO_SECRET" }, Secret, "--app-id is missing (see --help)" },
		{ { "--server-url", "http://h/d", "--app-id", "1" }, Secret, "--secret-env is missing (see --help)" },
		{ { "--server-url", "http://h/d", "--app-id" }, Secret, "--app-id needs a value" },
		{ { "--server-url", "http://h/d", "--app-id", "--secret-env", "DEMO_SECRET" }, Secret, "--app-id needs a value" },
		{ { "--server-url", "http://h/d", "--app-id=", "--secret-env", "DEMO_SECRET" }, Secret, "--app-id needs a value" },
		{ Required, {}, "the environment variable DEMO_SECRET named by --secret-env is not set" },
		{ Required, { { "DEMO_SECRET", "" } }, "the environment variable DEMO_SECRET named by --secret-env is empty" },
		{ With({ "--colour", "red" }), Secret, "unknown argument \"--colour\" (see --help)" },
		{ With({ "stray" }), Secret, "unknown argument \"stray\" (see --help)" },
		{ With({ "--transport", "carrier-pigeon" }), Secret, "--transport must be udp, tcp or websocket, not \"carrier-pigeon\"" },
		{ With({ "--messages", "0" }), Secret, "--messages must be a whole number from 1 to 50, not \"0\"" },
		{ With({ "--messages", "51" }), Secret, "--messages must be a whole number from 1 to 50, not \"51\"" },
		{ With({ "--messages", "3x" }), Secret, "--messages must be a whole number from 1 to 50, not \"3x\"" },
		{ With({ "--verbose=yes" }), Secret, "--verbose takes no value" },
		{ With({ "--check-arguments=1" }), Secret, "--check-arguments takes no value" },
		{ With({ "--timeout", "0" }), Secret, "--timeout must be plain decimal seconds from 0.5 to 300 (such as 10 or 2.5), not \"0\"" },
		{ With({ "--timeout", "0.4" }), Secret, "--timeout must be plain decimal seconds from 0.5 to 300 (such as 10 or 2.5), not \"0.4\"" },
		{ With({ "--timeout", "nan" }), Secret, "--timeout must be plain decimal seconds from 0.5 to 300 (such as 10 or 2.5), not \"nan\"" },
		{ With({ "--timeout", "301" }), Secret, "--timeout must be plain decimal seconds from 0.5 to 300 (such as 10 or 2.5), not \"301\"" },
		{ With({ "--timeout", "300.5" }), Secret, "--timeout must be plain decimal seconds from 0.5 to 300 (such as 10 or 2.5), not \"300.5\"" },
		{ With({ "--timeout", "0x10" }), Secret, "--timeout must be plain decimal seconds from 0.5 to 300 (such as 10 or 2.5), not \"0x10\"" },
		{ With({ "--timeout", " 5" }), Secret, "--timeout must be plain decimal seconds from 0.5 to 300 (such as 10 or 2.5), not \" 5\"" },
		{ With({ "--timeout", "5 " }), Secret, "--timeout must be plain decimal seconds from 0.5 to 300 (such as 10 or 2.5), not \"5 \"" },
		{ With({ "--timeout", "1e-300" }), Secret, "--timeout must be plain decimal seconds from 0.5 to 300 (such as 10 or 2.5), not \"1e-300\"" },
		{ With({ "--timeout", "1e1" }), Secret, "--timeout must be plain decimal seconds from 0.5 to 300 (such as 10 or 2.5), not \"1e1\"" },
		{ With({ "--timeout", "+5" }), Secret, "--timeout must be plain decimal seconds from 0.5 to 300 (such as 10 or 2.5), not \"+5\"" },
		{ With({ "--timeout", "-1" }), Secret, "--timeout must be plain decimal seconds from 0.5 to 300 (such as 10 or 2.5), not \"-1\"" },
		{ With({ "--timeout", "5." }), Secret, "--timeout must be plain decimal seconds from 0.5 to 300 (such as 10 or 2.5), not \"5.\"" },
		{ With({ "--timeout", ".5" }), Secret, "--timeout must be plain decimal seconds from 0.5 to 300 (such as 10 or 2.5), not \".5\"" },
		{ With({ "--timeout", "1..2" }), Secret, "--timeout must be plain decimal seconds from 0.5 to 300 (such as 10 or 2.5), not \"1..2\"" },
		{ With({ "--timeout", "inf" }), Secret, "--timeout must be plain decimal seconds from 0.5 to 300 (such as 10 or 2.5), not \"inf\"" },
		{ With({ "--timeout", "10s" }), Secret, "--timeout must be plain decimal seconds from 0.5 to 300 (such as 10 or 2.5), not \"10s\"" },
		{ With({ "--timeout", "0000000000001" }), Secret, "--timeout must be plain decimal seconds from 0.5 to 300 (such as 10 or 2.5), not \"0000000000001\"" },
		{ { "--server-url", "127.0.0.1:8080/dispatcherv2", "--app-id", "1", "--secret-env", "DEMO_SECRET" }, Secret,
			"--server-url must be an http:// or https:// URL, not \"127.0.0.1:8080/dispatcherv2\"" },
	};
	for (const FCase& Case : Cases)
	{
		const FParsed Parsed = Parse(Case.Args, Case.Env);
		// EXPECT lets the remaining rows run after a mismatch; the expected message is printed to
		// tell which row it was.
		EXPECT_EQ(Parsed.Outcome, EDemoParse::Error) << Case.Error;
		// The full text is compared, so a change to a message's wording or to a limit quoted in it
		// needs the same change in the table.
		EXPECT_EQ(Parsed.Error, Case.Error);
	}
}

// Plain decimal seconds from half a second to five minutes; the wait of one step.
TEST(DemoOptions, TimeOutsInPlainSeconds)
{
	// Both limits are included, as 0.5 and 300 show. A leading zero does not mean octal: "010" is
	// 10 seconds, not 8. Trailing zeros are accepted too, so "300.000" is still exactly at the
	// upper limit.
	for (const auto& [Text, Seconds] : std::vector<std::pair<const char*, double>>{
			 { "0.5", 0.5 }, { "1", 1.0 }, { "2.5", 2.5 }, { "010", 10.0 }, { "300", 300.0 }, { "300.000", 300.0 } })
	{
		const FParsed Parsed = Parse(With({ "--timeout", Text }));
		ASSERT_EQ(Parsed.Outcome, EDemoParse::Run) << Text << ": " << Parsed.Error;
		EXPECT_DOUBLE_EQ(Parsed.Options.TimeoutSeconds, Seconds) << Text;
	}
	// Checking the arguments is still a Run outcome with a flag set; main does the early exit. A
	// refused command line therefore reports its error with this flag as without it.
	const FParsed Checked = Parse(With({ "--check-arguments" }));
	ASSERT_EQ(Checked.Outcome, EDemoParse::Run) << Checked.Error;
	EXPECT_TRUE(Checked.Options.bCheckArguments);
	EXPECT_FALSE(Parse(Required).Options.bCheckArguments);
}

// Help must be found even when the rest of the command line is unusable, so the parser cannot
// simply return at the first error it meets.
TEST(DemoOptions, HelpWinsOverEveryError)
{
	// None of the required flags is present, which would otherwise be refused.
	EXPECT_EQ(Parse({ "--help" }).Outcome, EDemoParse::Help);
	// The unknown argument stands before -h and the environment is empty, yet the outcome is Help.
	EXPECT_EQ(Parse({ "--bogus", "-h" }, {}).Outcome, EDemoParse::Help);
	const FString Usage = DemoUsage();
	// This list is kept by hand: a new flag is checked against the usage text only once it is
	// added here.
	for (const char* Flag : { "--server-url", "--app-id", "--secret-env", "--project-dir", "--transport", "--ca-file", "--lobby-type", "--messages",
			 "--timeout", "--version", "--verbose", "--check-arguments", "--help" })
	{
		EXPECT_TRUE(Usage.Contains(FString(UTF8_TO_TCHAR(Flag)))) << Flag << " is not explained";
	}
}

// Sends one splat through the writer and the reader and compares each field. The fractions fit in
// three decimals, so the text loses nothing; a value such as 0.1234 would come back as 0.123.
TEST(DemoSplat, TravelsAsTextAndBack)
{
	FDemoSplat Splat;
	Splat.Index = 4;
	Splat.bReliable = true;
	Splat.X = 0.25f;
	Splat.Y = 0.875f;
	Splat.Colour = TEXT("E0533D");
	Splat.Size = 0.5f;
	// Above 1 on purpose or not, this is accepted: the reader bounds the index and the position,
	// while size and opacity need only be finite as floats.
	Splat.Opacity = 1.25f;
	const FString Text = DemoSplatToText(Splat);
	FDemoSplat Read;
	FString Error;
	ASSERT_TRUE(DemoSplatFromText(Text, Read, Error)) << Utf8(Error) << " in " << Utf8(Text);
	EXPECT_EQ(Read.Index, 4);
	EXPECT_TRUE(Read.bReliable);
	EXPECT_FLOAT_EQ(Read.X, 0.25f);
	EXPECT_FLOAT_EQ(Read.Y, 0.875f);
	EXPECT_EQ(Utf8(Read.Colour), "E0533D");
	EXPECT_FLOAT_EQ(Read.Size, 0.5f);
	EXPECT_FLOAT_EQ(Read.Opacity, 1.25f);
}

// What another player sends is outside input: anything but a splat is refused with a reason.
TEST(DemoSplat, RefusesWhatIsNoSplat)
{
	// The members without their braces, which the last check adds. Its "#abc" covers the short
	// colour form with a leading #.
	const char* const Valid = R"("splat":1,"reliable":false,"x":0.5,"y":0.5,"colour":"#abc","size":1,"opacity":0.25)";
	struct FCase
	{
		std::string Text;
		std::string Error;
	};
	// Apart from the texts that are no JSON object, each row spoils one field of a good splat, so
	// the expected reason can come from one check only. A missing "splat" gets the same message as
	// a mistyped one, since both fail in ReadNumber. The size 1e999 is too large even for a double
	// and is refused while the JSON is parsed, before a field is looked at.
	const std::vector<FCase> Cases = {
		{ "", "not a JSON object" },
		{ "splat 1", "not a JSON object" },
		{ "[1, 2]", "not a JSON object" },
		{ R"({"splat":1,"reliable":false,"x":"0.5","y":0.5,"colour":"abc","size":1,"opacity":0.25})", "\"x\" is not a number that fits a float" },
		{ R"({"reliable":false,"x":0.5,"y":0.5,"colour":"abc","size":1,"opacity":0.25})", "\"splat\" is not a number that fits a float" },
		{ R"({"splat":1.5,"reliable":false,"x":0.5,"y":0.5,"colour":"abc","size":1,"opacity":0.25})",
			"\"splat\" is not a whole number from 1 to 1000000" },
		{ R"({"splat":0,"reliable":false,"x":0.5,"y":0.5,"colour":"abc","size":1,"opacity":0.25})",
			"\"splat\" is not a whole number from 1 to 1000000" },
		{ R"({"splat":1,"reliable":false,"x":1.5,"y":0.5,"colour":"abc","size":1,"opacity":0.25})", "the position is off the board" },
		{ R"({"splat":1,"reliable":false,"x":0.5,"y":-0.1,"colour":"abc","size":1,"opacity":0.25})", "the position is off the board" },
		{ R"({"splat":1,"reliable":"no","x":0.5,"y":0.5,"colour":"abc","size":1,"opacity":0.25})", "\"reliable\" is not true or false" },
		{ R"({"splat":1,"reliable":true,"x":0.5,"y":0.5,"colour":"abcd","size":1,"opacity":0.25})", "\"colour\" is not 3, 6 or 8 hex digits" },
		{ R"({"splat":1,"reliable":true,"x":0.5,"y":0.5,"colour":"GGGGGG","size":1,"opacity":0.25})", "\"colour\" is not 3, 6 or 8 hex digits" },
		{ R"({"splat":1,"reliable":true,"x":0.5,"y":0.5,"colour":7,"size":1,"opacity":0.25})", "\"colour\" is not 3, 6 or 8 hex digits" },
		{ R"({"splat":1,"reliable":true,"x":0.5,"y":0.5,"colour":"abc","size":1e999,"opacity":0.25})", "not a JSON object" },
		// Finite as a double but not as the float it is kept in: it could not be written back.
		{ R"({"splat":1,"reliable":true,"x":0.5,"y":0.5,"colour":"abc","size":1,"opacity":8e40})", "\"opacity\" is not a number that fits a float" },
	};
	for (const FCase& Case : Cases)
	{
		// Splat and Error are new for each row, so a reason left from the row before cannot make
		// this one pass.
		FDemoSplat Splat;
		FString Error;
		EXPECT_FALSE(DemoSplatFromText(FString(UTF8_TO_TCHAR(Case.Text.c_str())), Splat, Error)) << Case.Text;
		EXPECT_EQ(Utf8(Error), Case.Error) << Case.Text;
	}
	// The counterpart of the table: a reader that refused everything would pass all the rows above
	// and fail here.
	FDemoSplat Splat;
	FString Error;
	EXPECT_TRUE(DemoSplatFromText(FString(UTF8_TO_TCHAR((std::string("{") + Valid + "}").c_str())), Splat, Error)) << Utf8(Error);
}
