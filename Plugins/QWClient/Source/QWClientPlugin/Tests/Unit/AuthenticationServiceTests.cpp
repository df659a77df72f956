// The authentication service's requests as they leave the pipeline: each test queues a call
// through the service, lets the pump post it to the scripted HTTP double and reads the message
// back out of the packet body, so key order, key spelling and values are those on the wire.

#include "CommsTestSupport.h"
#include "Misc/Base64.h"
#include "QuarrowAuthentication.h"
#include "QuarrowIdentity.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace
{
	using FStrings = std::vector<std::string>;

	// One message of a posted packet.

	const FStrings LoginKeys = { "externalId", "authenticationToken", "authenticationType", "forceCreate", "compressResponses",
		"profileId", "anonymousId", "gameId", "releasePlatform", "gameVersion", "clientLibVersion", "clientLib",
		"countryCode", "languageCode", "timeZoneOffset" };

	// Builds the expected key list for logins that carry optional keys, keeping the order in which
	// they are given.
	FStrings LoginKeysWith(std::initializer_list<std::string> Optional)
	{
		FStrings Keys = LoginKeys;
		// Index 12 is countryCode in LoginKeys, so with externalAuthName and extraJson the list
		// runs clientLib, externalAuthName, extraJson, countryCode. Adding or removing a key ahead
		// of countryCode means changing this number. The iterator must come from the copy, and it
		// is invalid after the insert.
		const auto CountryCode = Keys.begin() + 12;
		Keys.insert(CountryCode, Optional.begin(), Optional.end());
		return Keys;
	}

	// Uses EXPECT because the fatal ASSERT macros need a function that returns void. After a
	// failed decode the test therefore goes on with whatever text was produced, and its own
	// comparison reports the rest.
	FString DecodeBase64(const FString& Text)
	{
		FString Decoded;
		EXPECT_TRUE(FBase64::Decode(Text, Decoded)) << ToUtf8(Text);
		return Decoded;
	}
}

class AuthenticationServiceTest : public CommsTest
{
protected:
	void SetUp() override
	{
		// The base set-up runs before anything touches Client. The fixed country and language then
		// keep the login values independent of the machine that runs the tests.
		CommsTest::SetUp();
		Client->overrideCountryCode(TEXT("CA"));
		Client->overrideLanguageCode(TEXT("fr"));
	}

	QuarrowAuthentication& Auth() { return *Client->getAuthenticationService(); }
	FSentMessage Capture() { return CaptureMessage(); }


	// Gives the pipeline a session, so that calls that need one are sent.
	void StartSession()
	{
		Authenticate(TEXT("{\"sessionId\":\"S1\"}"));
		// Drops whatever the login itself reported, so that later counts cover just the calls of
		// the test.
		Reports.clear();
	}
};

TEST_F(AuthenticationServiceTest, LoginCarriesTheFixedKeysInOrderWithTheClientsValues)
{
	Auth().setProfileId(TEXT("profile-1"));
	Auth().setAnonymousId(TEXT("anon-1"));

	// No callback is needed, as the test looks at the outgoing message and not at the reply.
	Auth().authenticateEmailPassword(TEXT("a@b.c"), TEXT("pw"), true, nullptr);
	const FSentMessage Sent = Capture();

	EXPECT_EQ(Sent.Service, "authenticationV2");
	EXPECT_EQ(Sent.Operation, "AUTHENTICATE");
	EXPECT_EQ(Sent.Keys(), LoginKeys);
	EXPECT_EQ(Sent.Str(TEXT("externalId")), "a@b.c");
	EXPECT_EQ(Sent.Str(TEXT("authenticationToken")), "pw");
	EXPECT_EQ(Sent.Str(TEXT("authenticationType")), "Email");
	EXPECT_TRUE(Sent.Bool(TEXT("forceCreate")));
	EXPECT_TRUE(Sent.Bool(TEXT("compressResponses")));
	EXPECT_EQ(Sent.Str(TEXT("profileId")), "profile-1");
	EXPECT_EQ(Sent.Str(TEXT("anonymousId")), "anon-1");
	EXPECT_EQ(Sent.Str(TEXT("gameId")), ToUtf8(TestAppId));
	EXPECT_EQ(Sent.Str(TEXT("releasePlatform")), ToUtf8(Client->getReleasePlatform()));
	// Without this check the comparison above would also pass if both sides were empty.
	EXPECT_FALSE(Client->getReleasePlatform().IsEmpty());
	EXPECT_EQ(Sent.Str(TEXT("gameVersion")), "1.0.0");
	EXPECT_EQ(Sent.Str(TEXT("clientLibVersion")), "6.1.0");
	EXPECT_EQ(Sent.Str(TEXT("clientLib")), "Unreal");
	EXPECT_EQ(Sent.Str(TEXT("countryCode")), "CA");
	EXPECT_EQ(Sent.Str(TEXT("languageCode")), "fr");
	// No time zone has this offset, in hours or in minutes, so a value that was never filled in
	// cannot match by chance.
	double Offset = -1000.0;
	ASSERT_TRUE(Sent.Data->TryGetNumberField(TEXT("timeZoneOffset"), Offset));
	EXPECT_EQ(Offset, static_cast<double>(Client->getTimezoneOffset()));
	// Logging in changes none of the service's own fields.
	EXPECT_EQ(ToUtf8(Auth().getAnonymousId()), "anon-1");
}

TEST_F(AuthenticationServiceTest, EveryLoginFormSendsItsIdentityTokenAndKind)
{
	struct FCase
	{
		const char* Name;
		// Held as a function so that overloads with quite different parameters can share one
		// table.
		std::function<void(QuarrowAuthentication&)> Call;
		std::string ExternalId;
		std::string Token;
		std::string Type;
		bool ForceCreate;
	};
	const TArray<uint8> Signature = { 1, 2, 3 };
	const TArray<uint8> Salt = { 0xff };
	// Built from the same arguments as the GameCenterVerified row, so that row checks that the
	// login passes on exactly what the static function makes. The content of the token has its own
	// tests further down.
	const std::string GameCenterToken = ToUtf8(QuarrowAuthentication::createGameCenterAuthenticationToken(
		1700000000123, TEXT("https://keys.example/k.cer"), Signature, Salt, TEXT("T:1")));
	// An empty token would let the verified row pass with no verification data at all.
	ASSERT_FALSE(GameCenterToken.empty());

	// Rows worth knowing: the anonymous login takes its identity from the stored anonymous id and
	// has no token. Twitter joins token and secret with a colon, so "tok" and "sec" give
	// "tok:sec", and two empty strings still give ":". The settop handoff takes no create flag and
	// sends false. The plain Game Center form sends an empty token, while the ready form passes
	// its text through unchanged.
	const std::vector<FCase> Cases = {
		{ "Anonymous", [](QuarrowAuthentication& A) { A.setAnonymousId(TEXT("anon-9")); A.authenticateAnonymous(true, nullptr); }, "anon-9", "", "Anonymous", true },
		{ "Universal", [](QuarrowAuthentication& A) { A.authenticateUniversal(TEXT("u"), TEXT("p"), false, nullptr); }, "u", "p", "Universal", false },
		{ "Email", [](QuarrowAuthentication& A) { A.authenticateEmailPassword(TEXT("e@x"), TEXT("p"), true, nullptr); }, "e@x", "p", "Email", true },
		{ "Facebook", [](QuarrowAuthentication& A) { A.authenticateFacebook(TEXT("fb"), TEXT("t"), true, nullptr); }, "fb", "t", "Facebook", true },
		{ "FacebookLimited", [](QuarrowAuthentication& A) { A.authenticateFacebookLimited(TEXT("fbl"), TEXT("t"), false, nullptr); }, "fbl", "t", "FacebookLimited", false },
		{ "Oculus", [](QuarrowAuthentication& A) { A.authenticateOculus(TEXT("oc"), TEXT("nonce"), true, nullptr); }, "oc", "nonce", "Oculus", true },
		{ "PSN", [](QuarrowAuthentication& A) { A.authenticatePlaystationNetwork(TEXT("psn"), TEXT("t"), true, nullptr); }, "psn", "t", "PlaystationNetwork", true },
		{ "PS5", [](QuarrowAuthentication& A) { A.authenticatePlaystation5(TEXT("ps5"), TEXT("t"), true, nullptr); }, "ps5", "t", "PlaystationNetwork5", true },
		{ "GameCenterPlain", [](QuarrowAuthentication& A) { A.authenticateGameCenter(TEXT("gc"), true, nullptr); }, "gc", "", "GameCenter", true },
		{ "GameCenterVerified", [&](QuarrowAuthentication& A) { A.authenticateGameCenter(TEXT("gc"), false, 1700000000123, TEXT("https://keys.example/k.cer"), Signature, Salt, TEXT("T:1"), nullptr); }, "gc", GameCenterToken, "GameCenter", false },
		{ "GameCenterReadyToken", [](QuarrowAuthentication& A) { A.authenticateGameCenter(TEXT("gc"), TEXT("ready"), true, nullptr); }, "gc", "ready", "GameCenter", true },
		{ "Steam", [](QuarrowAuthentication& A) { A.authenticateSteam(TEXT("st"), TEXT("ticket"), true, nullptr); }, "st", "ticket", "Steam", true },
		{ "Google", [](QuarrowAuthentication& A) { A.authenticateGoogle(TEXT("g"), TEXT("t"), true, nullptr); }, "g", "t", "Google", true },
		{ "GoogleOpenId", [](QuarrowAuthentication& A) { A.authenticateGoogleOpenId(TEXT("g@x"), TEXT("id"), true, nullptr); }, "g@x", "id", "GoogleOpenId", true },
		{ "Apple", [](QuarrowAuthentication& A) { A.authenticateApple(TEXT("ap"), TEXT("it"), true, nullptr); }, "ap", "it", "Apple", true },
		{ "Twitter", [](QuarrowAuthentication& A) { A.authenticateTwitter(TEXT("tw"), TEXT("tok"), TEXT("sec"), true, nullptr); }, "tw", "tok:sec", "Twitter", true },
		{ "TwitterEmpty", [](QuarrowAuthentication& A) { A.authenticateTwitter(TEXT("tw"), FString(), FString(), true, nullptr); }, "tw", ":", "Twitter", true },
		{ "Parse", [](QuarrowAuthentication& A) { A.authenticateParse(TEXT("pa"), TEXT("t"), true, nullptr); }, "pa", "t", "Parse", true },
		{ "Handoff", [](QuarrowAuthentication& A) { A.authenticateHandoff(TEXT("h"), TEXT("sec"), true, nullptr); }, "h", "sec", "Handoff", true },
		{ "SettopHandoff", [](QuarrowAuthentication& A) { A.authenticateSettopHandoff(TEXT("code"), nullptr); }, "code", "", "SettopHandoff", false },
		{ "Ultra", [](QuarrowAuthentication& A) { A.authenticateUltra(TEXT("ul"), TEXT("t"), true, nullptr); }, "ul", "t", "Ultra", true },
		{ "Nintendo", [](QuarrowAuthentication& A) { A.authenticateNintendo(TEXT("nn"), TEXT("t"), true, nullptr); }, "nn", "t", "TYPE_NOT_FOUND", true },
		{ "EpicGames", [](QuarrowAuthentication& A) { A.authenticateEpicGames(TEXT("ep"), TEXT("t"), true, nullptr); }, "ep", "t", "EpicGames", true },
	};

	// All rows share one service, so the anonymous id set by the first row stays stored for the
	// later ones. They are not affected, because their external id comes from their own arguments.
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Case.Call(Auth());
		const FSentMessage Sent = Capture();
		EXPECT_EQ(Sent.Operation, "AUTHENTICATE");
		// The key list is the same for all the forms in the table: an empty token is written as an
		// empty string and not left out.
		EXPECT_EQ(Sent.Keys(), LoginKeys);
		EXPECT_EQ(Sent.Str(TEXT("externalId")), Case.ExternalId);
		EXPECT_EQ(Sent.Str(TEXT("authenticationToken")), Case.Token);
		EXPECT_EQ(Sent.Str(TEXT("authenticationType")), Case.Type);
		EXPECT_EQ(Sent.Bool(TEXT("forceCreate")), Case.ForceCreate);
	}
}

TEST_F(AuthenticationServiceTest, ExternalAndAdvancedFormsPlaceTheirOptionalKeysBeforeTheDeviceValues)
{
	Auth().authenticateExternal(TEXT("user"), TEXT("tok"), TEXT("myAuth"), true, nullptr);
	FSentMessage Sent = Capture();
	// The name of the external service travels in its own key, while authenticationType stays
	// "External".
	EXPECT_EQ(Sent.Keys(), LoginKeysWith({ "externalAuthName" }));
	EXPECT_EQ(Sent.Str(TEXT("authenticationType")), "External");
	EXPECT_EQ(Sent.Str(TEXT("externalAuthName")), "myAuth");

	FAuthenticationIds Ids;
	Ids.externalId = TEXT("id");
	Ids.authenticationToken = TEXT("tok");
	Ids.authenticationSubType = TEXT("sub");
	// The sub-type leaves under the key externalAuthName, the same one that authenticateExternal
	// fills, whatever the kind is. Here the kind is Steam and "sub" is still sent.
	Auth().authenticateAdvanced(EQWAuthType::Steam, Ids, false, TEXT("{\"level\":3}"), nullptr);
	Sent = Capture();
	EXPECT_EQ(Sent.Keys(), LoginKeysWith({ "externalAuthName", "extraJson" }));
	EXPECT_EQ(Sent.Str(TEXT("externalId")), "id");
	EXPECT_EQ(Sent.Str(TEXT("authenticationToken")), "tok");
	EXPECT_EQ(Sent.Str(TEXT("authenticationType")), "Steam");
	EXPECT_EQ(Sent.Str(TEXT("externalAuthName")), "sub");
	// The extra data is handed in as text but must arrive as a nested object. The check is fatal
	// because the lines below read into that object.
	ASSERT_EQ(Sent.Kind(TEXT("extraJson")), EJson::Object);
	const TSharedPtr<FJsonObject> Extra = Sent.Data->GetObjectField(TEXT("extraJson"));
	EXPECT_EQ(Extra->Values.Num(), 1);
	EXPECT_EQ(Extra->GetNumberField(TEXT("level")), 3.0);
}

TEST_F(AuthenticationServiceTest, AdvancedLoginExtraJsonThatIsNotOneObjectGoesAsNull)
{
	for (const TCHAR* Text : { TEXT("[1,2]"), TEXT("plain words"), TEXT("42"), TEXT("{\"a\":") })
	{
		SCOPED_TRACE(ToUtf8(Text));
		Auth().authenticateAdvanced(EQWAuthType::Universal, FAuthenticationIds(), true, Text, nullptr);
		const FSentMessage Sent = Capture();
		EXPECT_EQ(Sent.Keys(), LoginKeysWith({ "extraJson" }));
		// Kind tells a key that holds null from one that is absent, which would be None.
		EXPECT_EQ(Sent.Kind(TEXT("extraJson")), EJson::Null);
		// A default set of ids: empty identity and token, no sub-type key.
		EXPECT_EQ(Sent.Str(TEXT("externalId")), "");
		EXPECT_EQ(Sent.Str(TEXT("authenticationToken")), "");
	}
}

TEST_F(AuthenticationServiceTest, StoredIdsAreSentEvenWhenEmptyAndCompressionFollowsTheFlag)
{
	// Nothing stored yet: an anonymous login carries empty ids, not missing ones.
	Auth().authenticateAnonymous(false, nullptr);
	FSentMessage Sent = Capture();
	EXPECT_EQ(Sent.Keys(), LoginKeys);
	EXPECT_EQ(Sent.Str(TEXT("externalId")), "");
	EXPECT_EQ(Sent.Str(TEXT("anonymousId")), "");
	EXPECT_EQ(Sent.Str(TEXT("authenticationToken")), "");
	EXPECT_EQ(Sent.Str(TEXT("profileId")), "");

	// Setting a value and then clearing it must give the same message as never having set it: the
	// key is present and its value is empty.
	Auth().setProfileId(TEXT("p"));
	Auth().setProfileId(FString());
	Auth().setCompressResponses(false);
	Auth().authenticateAnonymous(false, nullptr);
	Sent = Capture();
	EXPECT_EQ(Sent.Keys(), LoginKeys);
	EXPECT_EQ(Sent.Str(TEXT("profileId")), "");
	// The flag is written as false and not dropped, as the unchanged key list above shows.
	EXPECT_FALSE(Sent.Bool(TEXT("compressResponses")));
}

TEST_F(AuthenticationServiceTest, LoginSendsTheInitialisedAppIdAfterAReplySwitchedApps)
{
	// Switching profiles needs a session, so one has to exist before the identity call is queued.
	StartSession();
	QuarrowIdentity Identity(Client.get());
	Identity.switchToChildProfile(FString(), TEXT("20002"), true, nullptr);
	// Three steps in this order: this pump posts the request, the double then answers it, and the
	// second pump lets the client process the answer. Without the second pump the profile id would
	// still be the old one.
	Pump();
	Http.Last().Answer(200, AnswerOf(TEXT("[{\"status\":200,\"data\":{\"sessionId\":\"S2\",\"profileId\":\"child\",\"switchToAppId\":\"20002\"}}]")));
	Pump();
	// Proves that the reply was applied. If it was not, the checks below would say nothing about a
	// switched app, so the test stops here.
	ASSERT_EQ(ToUtf8(Auth().getProfileId()), "child");

	Auth().authenticateAnonymous(false, nullptr);
	const FSentMessage Sent = Capture();
	// The body holds gameId twice, once for the packet and once in the data of the login message.
	// This search finds the packet's value, and the next line reads the message's own, which keeps
	// the id the client was initialised with. The test depends on the two ids being different.
	EXPECT_NE(Sent.Body.find("\"gameId\":\"20002\""), std::string::npos) << "the packet goes out under the switched app";
	EXPECT_EQ(Sent.Str(TEXT("gameId")), ToUtf8(TestAppId));
	EXPECT_EQ(Sent.Str(TEXT("profileId")), "child");
}

TEST_F(AuthenticationServiceTest, ResetAndVersionRequestsWriteTheirKeysInOrder)
{
	// Some of these requests are refused without a session; the test on calls before a login shows
	// which are not.
	StartSession();
	struct FCase
	{
		std::function<void(QuarrowAuthentication&)> Call;
		std::string Operation;
		FStrings Keys;
	};
	// The position and name of the keys differ between requests. The plain email reset sends the
	// address as externalId ahead of gameId, while the advanced one sends it as emailAddress after
	// gameId. Where there is both an expiry and a parameter object, the expiry comes first.
	const std::vector<FCase> Cases = {
		{ [](QuarrowAuthentication& A) { A.getServerVersion(nullptr); }, "GET_SERVER_VERSION", { "gameId" } },
		{ [](QuarrowAuthentication& A) { A.resetEmailPassword(TEXT("m@x"), nullptr); }, "RESET_EMAIL_PASSWORD", { "externalId", "gameId" } },
		{ [](QuarrowAuthentication& A) { A.resetEmailPasswordAdvanced(TEXT("m@x"), TEXT("{\"a\":1}"), nullptr); }, "RESET_EMAIL_PASSWORD_ADVANCED", { "gameId", "emailAddress", "serviceParams" } },
		{ [](QuarrowAuthentication& A) { A.resetEmailPasswordWithExpiry(TEXT("m@x"), 60, nullptr); }, "RESET_EMAIL_PASSWORD_WITH_EXPIRY", { "externalId", "tokenTtlInMinutes", "gameId" } },
		{ [](QuarrowAuthentication& A) { A.resetEmailPasswordAdvancedWithExpiry(TEXT("m@x"), TEXT("{\"a\":1}"), 60, nullptr); }, "RESET_EMAIL_PASSWORD_ADVANCED_WITH_EXPIRY", { "gameId", "emailAddress", "tokenTtlInMinutes", "serviceParams" } },
		{ [](QuarrowAuthentication& A) { A.resetUniversalIdPassword(TEXT("uid"), nullptr); }, "RESET_UNIVERSAL_ID_PASSWORD", { "gameId", "universalId" } },
		{ [](QuarrowAuthentication& A) { A.resetUniversalIdPasswordAdvanced(TEXT("uid"), TEXT("{\"a\":1}"), nullptr); }, "RESET_UNIVERSAL_ID_PASSWORD_ADVANCED", { "gameId", "universalId", "serviceParams" } },
		{ [](QuarrowAuthentication& A) { A.resetUniversalIdPasswordWithExpiry(TEXT("uid"), 60, nullptr); }, "RESET_UNIVERSAL_ID_PASSWORD_WITH_EXPIRY", { "gameId", "universalId", "tokenTtlInMinutes" } },
		{ [](QuarrowAuthentication& A) { A.resetUniversalIdPasswordAdvancedWithExpiry(TEXT("uid"), TEXT("{\"a\":1}"), 60, nullptr); }, "RESET_UNiVERSAL_ID_PASSWORD_ADVANCED_WITH_EXPIRY", { "gameId", "universalId", "tokenTtlInMinutes", "serviceParams" } },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Operation);
		Case.Call(Auth());
		const FSentMessage Sent = Capture();
		EXPECT_EQ(Sent.Service, "authenticationV2");
		EXPECT_EQ(Sent.Operation, Case.Operation);
		EXPECT_EQ(Sent.Keys(), Case.Keys);
		EXPECT_EQ(Sent.Str(TEXT("gameId")), ToUtf8(TestAppId));
		// The kind is None when the key is absent, so the value checks are skipped for requests
		// without it. A key that is wrongly missing has already failed the comparison of the key
		// lists.
		if (Sent.Kind(TEXT("externalId")) != EJson::None) { EXPECT_EQ(Sent.Str(TEXT("externalId")), "m@x"); }
		if (Sent.Kind(TEXT("emailAddress")) != EJson::None) { EXPECT_EQ(Sent.Str(TEXT("emailAddress")), "m@x"); }
		if (Sent.Kind(TEXT("universalId")) != EJson::None) { EXPECT_EQ(Sent.Str(TEXT("universalId")), "uid"); }
		// This looks at the raw body because a parsed number is a double and would hide the
		// spelling. The closing comma or brace in the pattern rejects both 60.0 and 600.
		if (Sent.Kind(TEXT("tokenTtlInMinutes")) != EJson::None)
		{
			// A whole number on the wire, without a fraction.
			EXPECT_TRUE(std::regex_search(Sent.Body, std::regex("\"tokenTtlInMinutes\":60[,}]"))) << Sent.Body;
		}
		// The caller passes these parameters as text, but they are embedded as an object and not
		// as a quoted string.
		if (Sent.Kind(TEXT("serviceParams")) != EJson::None)
		{
			ASSERT_EQ(Sent.Kind(TEXT("serviceParams")), EJson::Object);
			EXPECT_EQ(Sent.Data->GetObjectField(TEXT("serviceParams"))->GetNumberField(TEXT("a")), 1.0);
		}
	}
}

TEST_F(AuthenticationServiceTest, ServiceParamsAreAlwaysWrittenAndNullWhenNotOneObject)
{
	StartSession();
	// An empty text counts as no object too, as do an array and text that is not JSON.
	for (const TCHAR* Text : { TEXT(""), TEXT("[]"), TEXT("nope") })
	{
		SCOPED_TRACE(ToUtf8(Text));
		Auth().resetEmailPasswordAdvanced(TEXT("m@x"), Text, nullptr);
		FSentMessage Sent = Capture();
		EXPECT_EQ(Sent.Keys(), (FStrings{ "gameId", "emailAddress", "serviceParams" }));
		EXPECT_EQ(Sent.Kind(TEXT("serviceParams")), EJson::Null);

		// Repeats the check through a request with an expiry, so that both the email and the
		// universal id family are covered.
		Auth().resetUniversalIdPasswordAdvancedWithExpiry(TEXT("uid"), Text, 5, nullptr);
		Sent = Capture();
		EXPECT_EQ(Sent.Kind(TEXT("serviceParams")), EJson::Null);
	}
}

TEST_F(AuthenticationServiceTest, OnlyTheVersionAndPlainEmailResetsGoOutBeforeALogin)
{
	FRecordingCallback& Callback = NewCallback(TEXT("reset"));
	// The temporary vector lives until the loop ends, and the captured references stay valid
	// because the calls run inside it.
	for (auto Call : std::vector<std::function<void()>>{
			 [&] { Auth().getServerVersion(&Callback); },
			 [&] { Auth().resetEmailPassword(TEXT("m@x"), &Callback); },
			 [&] { Auth().resetEmailPasswordAdvanced(TEXT("m@x"), TEXT("{}"), &Callback); } })
	{
		Call();
		// The message itself is not looked at. Capturing drives the request through the pipeline,
		// which is what leads to the success reports counted below.
		Capture();
	}
	ASSERT_EQ(Reports.size(), 3u);
	for (const FReport& Report : Reports) EXPECT_EQ(ToUtf8(Report.Kind), "success");

	Reports.clear();
	// Taken after the earlier calls, so that any new post raises the count.
	const int32 Before = Http.Num();
	// Neither call is posted, yet the callback gets an error for both of them. A caller therefore
	// hears of the refusal in the same way as of an error from the server.
	Auth().resetEmailPasswordWithExpiry(TEXT("m@x"), 10, &Callback);
	Auth().resetUniversalIdPassword(TEXT("uid"), &Callback);
	Pump();
	EXPECT_EQ(Http.Num(), Before);
	ASSERT_EQ(Reports.size(), 2u);
	for (const FReport& Report : Reports)
	{
		EXPECT_EQ(ToUtf8(Report.Kind), "error");
		// The status and reason come from the client itself, since the request count did not
		// change.
		EXPECT_EQ(Report.Status, 403);
		EXPECT_EQ(Report.Reason, 40304);
	}
}

TEST_F(AuthenticationServiceTest, GameCenterTokenIsEmptyWithoutCompleteVerificationData)
{
	const TArray<uint8> Bytes = { 7 };
	const TArray<uint8> None;
	const FString Url = TEXT("https://k");
	// Four lines spoil one required part at a time: a zero timestamp, an empty salt, an empty
	// signature and an empty address. The last line leaves out the player id, which is optional,
	// and still gets a token.
	EXPECT_TRUE(QuarrowAuthentication::createGameCenterAuthenticationToken(0, Url, Bytes, Bytes, TEXT("p")).IsEmpty());
	EXPECT_TRUE(QuarrowAuthentication::createGameCenterAuthenticationToken(5, Url, Bytes, None, TEXT("p")).IsEmpty());
	EXPECT_TRUE(QuarrowAuthentication::createGameCenterAuthenticationToken(5, Url, None, Bytes, TEXT("p")).IsEmpty());
	EXPECT_TRUE(QuarrowAuthentication::createGameCenterAuthenticationToken(5, FString(), Bytes, Bytes, TEXT("p")).IsEmpty());
	EXPECT_FALSE(QuarrowAuthentication::createGameCenterAuthenticationToken(5, Url, Bytes, Bytes, FString()).IsEmpty());
}

TEST_F(AuthenticationServiceTest, GameCenterTokenIsTheBase64OfTheVerificationDocument)
{
	// The bytes 1, 2, 3 regroup into the six-bit values 0, 16, 8, 3, which Base64 writes as "AQID"
	// without padding. The single byte 0xff gives 63 and 48, written "/w==", so the padded form is
	// covered as well.
	const TArray<uint8> Signature = { 1, 2, 3 };
	const TArray<uint8> Salt = { 0xff };

	// The timestamp does not fit in 32 bits and must appear digit for digit, with neither an
	// exponent nor a fraction. The slashes of the address stay unescaped.
	const FString Token = QuarrowAuthentication::createGameCenterAuthenticationToken(
		1700000000123, TEXT("https://keys.example/a/k.cer"), Signature, Salt, TEXT("T:1"));
	EXPECT_EQ(ToUtf8(DecodeBase64(Token)),
		"{\"playerId\":\"T:1\",\"timestamp\":1700000000123,\"publicKeyUrl\":\"https://keys.example/a/k.cer\",\"signature\":\"AQID\",\"salt\":\"/w==\"}");
	// Standard alphabet, padded.
	EXPECT_TRUE(std::regex_match(ToUtf8(Token), std::regex("[A-Za-z0-9+/]+={0,2}")));

	// An empty player id is written as null and not as an empty string. A negative timestamp is
	// accepted, as zero is the value that counts as missing.
	const FString Anonymous = QuarrowAuthentication::createGameCenterAuthenticationToken(-42, TEXT("u"), Signature, Salt, FString());
	// Searching backwards from position 0 can match only at the start, so this is a prefix test;
	// the rest of the document is covered above.
	EXPECT_EQ(ToUtf8(DecodeBase64(Anonymous)).rfind("{\"playerId\":null,\"timestamp\":-42,", 0), 0u);
}

TEST_F(AuthenticationServiceTest, GameCenterTokenEscapesTheStringsItEmbeds)
{
	const TArray<uint8> Bytes = { 9, 9 };
	// Holds a quote, a backslash and a line feed, three characters that JSON does not allow
	// unescaped inside a string.
	const FString PlayerId = TEXT("a\"b\\c\n");
	// Written without escaping, this text would end its own string and add a second signature key
	// to the document.
	const FString Url = TEXT("https://k/\",\"signature\":\"forged");
	const FString Document = DecodeBase64(QuarrowAuthentication::createGameCenterAuthenticationToken(99, Url, Bytes, Bytes, PlayerId));

	// Reads the document back with a parser, so the test does not depend on which of the permitted
	// escape spellings is used.
	const TSharedPtr<FJsonObject> Parsed = ParseObject(Document);
	ASSERT_TRUE(Parsed.IsValid()) << ToUtf8(Document);
	FStrings Keys;
	for (const auto& Pair : Parsed->Values) Keys.push_back(ToUtf8(Pair.Key));
	EXPECT_EQ(Keys, (FStrings{ "playerId", "timestamp", "publicKeyUrl", "signature", "salt" }));
	EXPECT_EQ(ToUtf8(Parsed->GetStringField(TEXT("playerId"))), ToUtf8(PlayerId));
	EXPECT_EQ(ToUtf8(Parsed->GetStringField(TEXT("publicKeyUrl"))), ToUtf8(Url));
	// The bytes 9, 9 give the six-bit values 2, 16 and 36, hence "CQk=". A repeated key would not
	// show in the key list, because the map keeps one entry per name, so the value is checked too.
	EXPECT_EQ(ToUtf8(Parsed->GetStringField(TEXT("signature"))), "CQk=");
}

TEST_F(AuthenticationServiceTest, GeneratedAnonymousIdsAreNewUpperCaseGuidsAndNotStored)
{
	// Stored first, so that the last line can show that generating ids leaves it alone. A caller
	// who wants to use a generated id has to pass it to setAnonymousId.
	Auth().setAnonymousId(TEXT("kept"));
	const std::string First = ToUtf8(Auth().generateAnonymousId());
	const std::string Second = ToUtf8(Auth().generateAnonymousId());
	// Groups of 8, 4, 4, 4 and 12 digits with hyphens and no braces. The match covers the whole
	// string, so lower-case letters or surrounding text fail.
	const std::regex Form("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
	EXPECT_TRUE(std::regex_match(First, Form)) << First;
	EXPECT_TRUE(std::regex_match(Second, Form)) << Second;
	EXPECT_NE(First, Second);
	EXPECT_EQ(ToUtf8(Auth().getAnonymousId()), "kept");
}

TEST(QWAuthTypeTest, EachKindHasItsWireTextAndOthersTheFallback)
{
	// The last two rows use numbers beyond Unknown, which is 21. The casts are well defined
	// because the enum is stored in one byte, and both 22 and 255 fit in it.
	const std::vector<std::pair<EQWAuthType, std::string>> Cases = {
		{ EQWAuthType::Anonymous, "Anonymous" }, { EQWAuthType::Universal, "Universal" }, { EQWAuthType::Email, "Email" },
		{ EQWAuthType::Facebook, "Facebook" }, { EQWAuthType::FacebookLimited, "FacebookLimited" }, { EQWAuthType::Oculus, "Oculus" },
		{ EQWAuthType::PlaystationNetwork, "PlaystationNetwork" }, { EQWAuthType::PlaystationNetwork5, "PlaystationNetwork5" },
		{ EQWAuthType::GameCenter, "GameCenter" }, { EQWAuthType::Steam, "Steam" }, { EQWAuthType::Google, "Google" },
		{ EQWAuthType::GoogleOpenId, "GoogleOpenId" }, { EQWAuthType::Apple, "Apple" }, { EQWAuthType::Twitter, "Twitter" },
		{ EQWAuthType::Parse, "Parse" }, { EQWAuthType::Handoff, "Handoff" }, { EQWAuthType::SettopHandoff, "SettopHandoff" },
		{ EQWAuthType::External, "External" }, { EQWAuthType::Ultra, "Ultra" }, { EQWAuthType::Nintendo, "TYPE_NOT_FOUND" },
		{ EQWAuthType::EpicGames, "EpicGames" }, { EQWAuthType::Unknown, "Unknown" },
		{ static_cast<EQWAuthType>(22), "TYPE_NOT_FOUND" }, { static_cast<EQWAuthType>(255), "TYPE_NOT_FOUND" },
	};
	for (const auto& [Type, Wire] : Cases)
	{
		// The number is printed on failure, since the values without a name could not be told
		// apart otherwise.
		EXPECT_EQ(ToUtf8(QWAuthType::EnumToString(Type)), Wire) << static_cast<int>(Type);
	}
	// The numbers are part of the interface.
	EXPECT_EQ(static_cast<uint8>(EQWAuthType::Nintendo), 19);
	EXPECT_EQ(static_cast<uint8>(EQWAuthType::Unknown), 21);
	// Checked when the test is compiled, so a wider storage type stops the build.
	static_assert(sizeof(EQWAuthType) == 1);
}

TEST(AuthenticationIdsTest, CopiesAreIndependent)
{
	FAuthenticationIds Source;
	EXPECT_TRUE(Source.externalId.IsEmpty() && Source.authenticationToken.IsEmpty() && Source.authenticationSubType.IsEmpty());
	Source.externalId = TEXT("id");
	Source.authenticationToken = TEXT("tok");
	// Made after two fields were set and before the changes below. The copy must therefore hold
	// "tok", while edits on either field of the copy must not reach the source.
	FAuthenticationIds Copy = Source;
	Copy.externalId = TEXT("changed");
	Copy.authenticationSubType = TEXT("sub");
	EXPECT_EQ(ToUtf8(Source.externalId), "id");
	EXPECT_TRUE(Source.authenticationSubType.IsEmpty());
	EXPECT_EQ(ToUtf8(Copy.authenticationToken), "tok");
}
