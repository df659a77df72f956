// The identity service's requests as they leave the pipeline: the fixture signs in first (every
// identity call needs a session), then each test queues calls through the service, lets the pump
// post them to the scripted HTTP double and reads each message back out of the packet body.

#include "CommsTestSupport.h"
#include "QuarrowAuthentication.h"
#include "QuarrowIdentity.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
	using FStrings = std::vector<std::string>;

}

class IdentityServiceTest : public CommsTest
{
protected:
	void SetUp() override
	{
		// Comes first because signing in and creating the service both use the client that the
		// base class sets up.
		CommsTest::SetUp();
		Authenticate(TEXT("{\"sessionId\":\"S1\",\"profileId\":\"P1\"}"));
		// Drops whatever the sign-in reported, so that a test which counts reports sees just the
		// results of its own calls.
		Reports.clear();
		Identity = std::make_unique<QuarrowIdentity>(Client.get());
	}

	void TearDown() override
	{
		// The service was built on a raw pointer to the base fixture's client, so it is destroyed
		// before the base class tears down.
		Identity.reset();
		CommsTest::TearDown();
	}


	// A test calls this once after each request it queues, so that one message is matched with one
	// call and nothing is left over for the next check.
	FSentMessage Capture() { return CaptureMessage(); }

	std::unique_ptr<QuarrowIdentity> Identity;
};

// Runs the same checks over the attach, merge and detach forms of each listed platform. These
// forms take no authentication type, so the risk is a form that passes on the type of a neighbour;
// the table ties each method to the text it must send.
TEST_F(IdentityServiceTest, PlatformFormsSendTheirOwnKindToAttachMergeAndDetach)
{
	using FAttach = void (QuarrowIdentity::*)(const FString&, const FString&, IServerCallback*);
	using FDetach = void (QuarrowIdentity::*)(const FString&, bool, IServerCallback*);
	// Attach and merge have the same signature and can share one pointer type. Detach takes a flag
	// in place of the token and needs its own.
	struct FCase
	{
		const char* Type;
		FAttach Attach;
		FAttach Merge;
		FDetach Detach;
	};
	const std::vector<FCase> Cases = {
		{ "Facebook", &QuarrowIdentity::attachFacebookIdentity, &QuarrowIdentity::mergeFacebookIdentity, &QuarrowIdentity::detachFacebookIdentity },
		{ "FacebookLimited", &QuarrowIdentity::attachFacebookLimitedIdentity, &QuarrowIdentity::mergeFacebookLimitedIdentity, &QuarrowIdentity::detachFacebookLimitedIdentity },
		{ "Ultra", &QuarrowIdentity::attachUltraIdentity, &QuarrowIdentity::mergeUltraIdentity, &QuarrowIdentity::detachUltraIdentity },
		{ "TYPE_NOT_FOUND", &QuarrowIdentity::attachNintendoIdentity, &QuarrowIdentity::mergeNintendoIdentity, &QuarrowIdentity::detachNintendoIdentity },
		{ "Oculus", &QuarrowIdentity::attachOculusIdentity, &QuarrowIdentity::mergeOculusIdentity, &QuarrowIdentity::detachOculusIdentity },
		{ "PlaystationNetwork", &QuarrowIdentity::attachPlaystationNetworkIdentity, &QuarrowIdentity::mergePlaystationNetworkIdentity, &QuarrowIdentity::detachPlaystationNetworkIdentity },
		{ "PlaystationNetwork5", &QuarrowIdentity::attachPlaystation5Identity, &QuarrowIdentity::mergePlaystation5Identity, &QuarrowIdentity::detachPlaystation5Identity },
		{ "Email", &QuarrowIdentity::attachEmailIdentity, &QuarrowIdentity::mergeEmailIdentity, &QuarrowIdentity::detachEmailIdentity },
		{ "Universal", &QuarrowIdentity::attachUniversalIdentity, &QuarrowIdentity::mergeUniversalIdentity, &QuarrowIdentity::detachUniversalIdentity },
		{ "Steam", &QuarrowIdentity::attachSteamIdentity, &QuarrowIdentity::mergeSteamIdentity, &QuarrowIdentity::detachSteamIdentity },
		{ "Google", &QuarrowIdentity::attachGoogleIdentity, &QuarrowIdentity::mergeGoogleIdentity, &QuarrowIdentity::detachGoogleIdentity },
		{ "GoogleOpenId", &QuarrowIdentity::attachGoogleOpenIdIdentity, &QuarrowIdentity::mergeGoogleOpenIdIdentity, &QuarrowIdentity::detachGoogleOpenIdIdentity },
		{ "Apple", &QuarrowIdentity::attachAppleIdentity, &QuarrowIdentity::mergeAppleIdentity, &QuarrowIdentity::detachAppleIdentity },
		{ "EpicGames", &QuarrowIdentity::attachEpicGamesIdentity, &QuarrowIdentity::mergeEpicGamesIdentity, &QuarrowIdentity::detachEpicGamesIdentity },
		{ "Parse", &QuarrowIdentity::attachParseIdentity, &QuarrowIdentity::mergeParseIdentity, &QuarrowIdentity::detachParseIdentity },
	};
	// Keys() is compared as a list, so the order in which members are written counts as well.
	// Detach sends the anonymous flag where the other two send the token.
	const FStrings AttachKeys = { "externalId", "authenticationType", "authenticationToken" };
	const FStrings DetachKeys = { "externalId", "authenticationType", "confirmAnonymous" };

	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Type);
		// Both methods get the same arguments and must produce the same data; the operation name
		// alone tells the two messages apart.
		for (const auto& [Method, Operation] : { std::pair{ Case.Attach, "ATTACH" }, std::pair{ Case.Merge, "MERGE" } })
		{
			(Identity.get()->*Method)(TEXT("ext"), TEXT("tok"), nullptr);
			const FSentMessage Sent = Capture();
			EXPECT_EQ(Sent.Service, "identity");
			EXPECT_EQ(Sent.Operation, Operation);
			EXPECT_EQ(Sent.Keys(), AttachKeys);
			EXPECT_EQ(Sent.Str(TEXT("externalId")), "ext");
			EXPECT_EQ(Sent.Str(TEXT("authenticationType")), Case.Type);
			EXPECT_EQ(Sent.Str(TEXT("authenticationToken")), "tok");
		}
		// Sends both values, since a flag fixed at either one would still pass a single check.
		for (bool ContinueAnon : { false, true })
		{
			(Identity.get()->*Case.Detach)(TEXT("ext"), ContinueAnon, nullptr);
			const FSentMessage Sent = Capture();
			EXPECT_EQ(Sent.Operation, "DETACH");
			EXPECT_EQ(Sent.Keys(), DetachKeys);
			EXPECT_EQ(Sent.Str(TEXT("authenticationType")), Case.Type);
			EXPECT_EQ(Sent.Bool(TEXT("confirmAnonymous")), ContinueAnon);
		}
	}
}

TEST_F(IdentityServiceTest, GameCenterAndTwitterFormsBuildTheirTokens)
{
	const TArray<uint8> Signature = { 1, 2 };
	const TArray<uint8> Salt = { 3 };
	// The expected token comes from the same helper with the same arguments. The test therefore
	// shows that the identity forms hand on each argument unchanged, and does not fix the token's
	// format.
	const std::string Token = ToUtf8(QuarrowAuthentication::createGameCenterAuthenticationToken(77, TEXT("https://k"), Signature, Salt, TEXT("tp")));
	// An empty token would make the verified cases look just like the plain ones, so they would
	// prove nothing.
	ASSERT_FALSE(Token.empty());

	struct FCase
	{
		const char* Name;
		// A function object and not a member pointer, because the forms in this table take
		// different numbers of arguments.
		std::function<void(QuarrowIdentity&)> Call;
		std::string Operation;
		std::string Type;
		std::string Token;
	};
	// The plain forms send an empty token. In the "incomplete" case the first number is 0 instead
	// of 77, and the request is still sent, with an empty token in place of a partial one. The
	// last two cases join token and secret with ":", so "t" and "s" give "t:s" and two empty
	// strings give ":". The verified cases capture Signature and Salt by reference, which works
	// because both outlive the table.
	const std::vector<FCase> Cases = {
		{ "GC attach plain", [](QuarrowIdentity& I) { I.attachGameCenterIdentity(TEXT("gc"), nullptr); }, "ATTACH", "GameCenter", "" },
		{ "GC merge plain", [](QuarrowIdentity& I) { I.mergeGameCenterIdentity(TEXT("gc"), nullptr); }, "MERGE", "GameCenter", "" },
		{ "GC attach verified", [&](QuarrowIdentity& I) { I.attachGameCenterIdentity(TEXT("gc"), 77, TEXT("https://k"), Signature, Salt, TEXT("tp"), nullptr); }, "ATTACH", "GameCenter", Token },
		{ "GC merge verified", [&](QuarrowIdentity& I) { I.mergeGameCenterIdentity(TEXT("gc"), 77, TEXT("https://k"), Signature, Salt, TEXT("tp"), nullptr); }, "MERGE", "GameCenter", Token },
		{ "GC merge incomplete", [&](QuarrowIdentity& I) { I.mergeGameCenterIdentity(TEXT("gc"), 0, TEXT("https://k"), Signature, Salt, TEXT("tp"), nullptr); }, "MERGE", "GameCenter", "" },
		{ "Twitter attach", [](QuarrowIdentity& I) { I.attachTwitterIdentity(TEXT("gc"), TEXT("t"), TEXT("s"), nullptr); }, "ATTACH", "Twitter", "t:s" },
		{ "Twitter merge empty", [](QuarrowIdentity& I) { I.mergeTwitterIdentity(TEXT("gc"), FString(), FString(), nullptr); }, "MERGE", "Twitter", ":" },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Case.Call(*Identity);
		const FSentMessage Sent = Capture();
		EXPECT_EQ(Sent.Operation, Case.Operation);
		EXPECT_EQ(Sent.Keys(), (FStrings{ "externalId", "authenticationType", "authenticationToken" }));
		EXPECT_EQ(Sent.Str(TEXT("externalId")), "gc");
		EXPECT_EQ(Sent.Str(TEXT("authenticationType")), Case.Type);
		// This separates the overloads: the key list is the same for the plain and the verified
		// form, with the token's value as the difference.
		EXPECT_EQ(Sent.Str(TEXT("authenticationToken")), Case.Token);
	}

	// Detach has no plain and verified variants, so one call for each of the two types is enough.
	for (const auto& Detach : std::vector<std::pair<std::function<void()>, std::string>>{
			 { [&] { Identity->detachGameCenterIdentity(TEXT("gc"), true, nullptr); }, "GameCenter" },
			 { [&] { Identity->detachTwitterIdentity(TEXT("gc"), true, nullptr); }, "Twitter" } })
	{
		Detach.first();
		const FSentMessage Sent = Capture();
		EXPECT_EQ(Sent.Operation, "DETACH");
		EXPECT_EQ(Sent.Str(TEXT("authenticationType")), Detach.second);
		EXPECT_TRUE(Sent.Bool(TEXT("confirmAnonymous")));
	}
}

TEST_F(IdentityServiceTest, GenericFormsWriteEmptyStringsAndTakeAnyKind)
{
	// Empty arguments are sent as empty strings and their keys stay in the message. The advanced
	// forms differ here, as they leave out an empty optional value.
	Identity->attachIdentity(FString(), FString(), EQWAuthType::External, nullptr);
	FSentMessage Sent = Capture();
	EXPECT_EQ(Sent.Operation, "ATTACH");
	EXPECT_EQ(Sent.Keys(), (FStrings{ "externalId", "authenticationType", "authenticationToken" }));
	EXPECT_EQ(Sent.Str(TEXT("externalId")), "");
	EXPECT_EQ(Sent.Str(TEXT("authenticationToken")), "");
	EXPECT_EQ(Sent.Str(TEXT("authenticationType")), "External");

	// The generic forms send whatever type the caller names, including ones that have no form of
	// their own in the table above, such as Handoff here and Unknown below.
	Identity->mergeIdentity(TEXT("h"), TEXT("t"), EQWAuthType::Handoff, nullptr);
	Sent = Capture();
	EXPECT_EQ(Sent.Operation, "MERGE");
	EXPECT_EQ(Sent.Str(TEXT("authenticationType")), "Handoff");

	Identity->detachIdentity(TEXT("x"), EQWAuthType::Unknown, false, nullptr);
	Sent = Capture();
	EXPECT_EQ(Sent.Operation, "DETACH");
	EXPECT_EQ(Sent.Str(TEXT("authenticationType")), "Unknown");
	EXPECT_FALSE(Sent.Bool(TEXT("confirmAnonymous")));
}

TEST_F(IdentityServiceTest, AdvancedFormsWriteOptionalKeysOnlyWhenGiven)
{
	struct FCase
	{
		const char* ExtraJson;
		const char* SubType;
		FStrings Keys;
		// None stands for a key that is not in the message, Null for a key that is written with a
		// null value.
		EJson ExtraKind;
	};
	// Empty extra text leaves the key out, and an object is sent as an object. Other text still
	// writes the key but with null: "[1]" is valid JSON yet not an object, and "words" is not JSON
	// at all. The sub type is independent of this and, when given, follows as the last key.
	const std::vector<FCase> Cases = {
		{ "", "", { "externalId", "authenticationType", "authenticationToken" }, EJson::None },
		{ "{\"k\":true}", "", { "externalId", "authenticationType", "authenticationToken", "extraJson" }, EJson::Object },
		{ "[1]", "", { "externalId", "authenticationType", "authenticationToken", "extraJson" }, EJson::Null },
		{ "words", "sub", { "externalId", "authenticationType", "authenticationToken", "extraJson", "externalAuthName" }, EJson::Null },
		{ "", "sub", { "externalId", "authenticationType", "authenticationToken", "externalAuthName" }, EJson::None },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(std::string(Case.ExtraJson) + " / " + Case.SubType);
		FAuthenticationIds Ids;
		Ids.externalId = TEXT("ext");
		Ids.authenticationToken = TEXT("tok");
		Ids.authenticationSubType = FString(UTF8_TO_TCHAR(Case.SubType));
		const FString Extra = UTF8_TO_TCHAR(Case.ExtraJson);

		// The expectations are the same for both operations, so attach and merge cannot drift
		// apart in how they treat the optional keys.
		for (const std::string Operation : { "ATTACH", "MERGE" })
		{
			if (Operation == "ATTACH") Identity->attachAdvancedIdentity(EQWAuthType::External, Ids, Extra, nullptr);
			else Identity->mergeAdvancedIdentity(EQWAuthType::External, Ids, Extra, nullptr);
			const FSentMessage Sent = Capture();
			EXPECT_EQ(Sent.Operation, Operation);
			EXPECT_EQ(Sent.Keys(), Case.Keys);
			EXPECT_EQ(Sent.Str(TEXT("externalId")), "ext");
			EXPECT_EQ(Sent.Str(TEXT("authenticationToken")), "tok");
			EXPECT_EQ(Sent.Str(TEXT("authenticationType")), "External");
			// An absent key has a kind of its own, so this one check covers the cases with and
			// without extraJson.
			EXPECT_EQ(Sent.Kind(TEXT("extraJson")), Case.ExtraKind);
			// Looks inside only when an object is expected; the kind alone would not show that its
			// content survived.
			if (Case.ExtraKind == EJson::Object) { EXPECT_TRUE(Sent.Data->GetObjectField(TEXT("extraJson"))->GetBoolField(TEXT("k"))); }
			// For an empty sub type the key list above has already shown that the key is absent.
			if (*Case.SubType) { EXPECT_EQ(Sent.Str(TEXT("externalAuthName")), Case.SubType); }
		}
	}

	// Detach follows the same rule for the extra JSON: no key for empty text, and an object as the
	// last key otherwise. It takes no sub type, so externalAuthName does not appear.
	Identity->detachAdvancedIdentity(EQWAuthType::Steam, TEXT("ext"), true, FString(), nullptr);
	FSentMessage Sent = Capture();
	EXPECT_EQ(Sent.Keys(), (FStrings{ "externalId", "authenticationType", "confirmAnonymous" }));
	Identity->detachAdvancedIdentity(EQWAuthType::Steam, TEXT("ext"), false, TEXT("{\"a\":1}"), nullptr);
	Sent = Capture();
	EXPECT_EQ(Sent.Operation, "DETACH");
	EXPECT_EQ(Sent.Keys(), (FStrings{ "externalId", "authenticationType", "confirmAnonymous", "extraJson" }));
	EXPECT_EQ(Sent.Str(TEXT("authenticationType")), "Steam");
	EXPECT_FALSE(Sent.Bool(TEXT("confirmAnonymous")));
	EXPECT_EQ(Sent.Kind(TEXT("extraJson")), EJson::Object);
}

TEST_F(IdentityServiceTest, BlockchainFormsWriteTheConfigAndKey)
{
	Identity->attachBlockchainIdentity(TEXT("cfg"), TEXT("pk"), nullptr);
	FSentMessage Sent = Capture();
	// These requests have operation names of their own and carry no externalId or
	// authenticationType, unlike the other attach and detach calls.
	EXPECT_EQ(Sent.Operation, "ATTACH_BLOCKCHAIN_IDENTITY");
	EXPECT_EQ(Sent.Keys(), (FStrings{ "blockchainConfig", "publicKey" }));
	EXPECT_EQ(Sent.Str(TEXT("blockchainConfig")), "cfg");
	EXPECT_EQ(Sent.Str(TEXT("publicKey")), "pk");

	Identity->detachBlockchainIdentity(TEXT("cfg"), nullptr);
	Sent = Capture();
	EXPECT_EQ(Sent.Operation, "DETACH_BLOCKCHAIN_IDENTITY");
	// The configuration alone is sent; the public key belongs to the attach request.
	EXPECT_EQ(Sent.Keys(), (FStrings{ "blockchainConfig" }));
}

TEST_F(IdentityServiceTest, ChildSwitchesSendThePlatformButNoDeviceValues)
{
	// Gives the client a country and a language, so that the empty codes expected below cannot
	// simply mean that the client had none to send.
	Client->overrideCountryCode(TEXT("CA"));
	Client->overrideLanguageCode(TEXT("fr"));
	const std::string Platform = ToUtf8(Client->getReleasePlatform());
	// If the platform were empty, the later comparison would also pass for a message that had lost
	// it.
	ASSERT_FALSE(Platform.empty());
	const FStrings Tail = { "gameId", "forceCreate", "forceSingleton", "releasePlatform", "countryCode", "languageCode", "timeZoneOffset" };
	// The profile id goes in front of the shared keys, and the message has it only when the caller
	// names a profile.
	FStrings WithProfile = { "profileId" };
	WithProfile.insert(WithProfile.end(), Tail.begin(), Tail.end());

	struct FCase
	{
		const char* Name;
		std::function<void(QuarrowIdentity&)> Call;
		FStrings Keys;
		std::string GameId;
		bool ForceCreate;
		bool ForceSingleton;
	};
	// The four-argument form sends forceSingleton as false, and the singleton form sends it as
	// true without a profile id. The "empty ids" case shows that the two ids are treated
	// differently: an empty profile id drops its key, while an empty game id is still written as
	// "".
	const std::vector<FCase> Cases = {
		{ "five arguments", [](QuarrowIdentity& I) { I.switchToChildProfile(TEXT("cp"), TEXT("20002"), true, true, nullptr); }, WithProfile, "20002", true, true },
		{ "four arguments", [](QuarrowIdentity& I) { I.switchToChildProfile(TEXT("cp"), TEXT("20002"), false, nullptr); }, WithProfile, "20002", false, false },
		{ "empty ids", [](QuarrowIdentity& I) { I.switchToChildProfile(FString(), FString(), true, nullptr); }, Tail, "", true, false },
		{ "singleton", [](QuarrowIdentity& I) { I.switchToSingletonChildProfile(TEXT("20002"), false, nullptr); }, Tail, "20002", false, true },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Case.Call(*Identity);
		const FSentMessage Sent = Capture();
		EXPECT_EQ(Sent.Operation, "SWITCH_TO_CHILD_PROFILE");
		EXPECT_EQ(Sent.Keys(), Case.Keys);
		// The first expected key tells which of the two key lists applies, so the value is read
		// just where the key must be present.
		if (Case.Keys.front() == "profileId") { EXPECT_EQ(Sent.Str(TEXT("profileId")), "cp"); }
		EXPECT_EQ(Sent.Str(TEXT("gameId")), Case.GameId);
		EXPECT_EQ(Sent.Bool(TEXT("forceCreate")), Case.ForceCreate);
		EXPECT_EQ(Sent.Bool(TEXT("forceSingleton")), Case.ForceSingleton);
		EXPECT_EQ(Sent.Str(TEXT("releasePlatform")), Platform);
		// The keys for country, language and time zone are part of the message, but with empty or
		// zero values, even though overrides were set on the client above.
		EXPECT_EQ(Sent.Str(TEXT("countryCode")), "");
		EXPECT_EQ(Sent.Str(TEXT("languageCode")), "");
		EXPECT_EQ(Sent.Number(TEXT("timeZoneOffset")), 0.0);
	}
}

TEST_F(IdentityServiceTest, ProfilePeerAndQueryCallsWriteTheirKeysInOrder)
{
	struct FCase
	{
		const char* Operation;
		std::function<void(QuarrowIdentity&)> Call;
		FStrings Keys;
		// Checks the values that matter for one call, after the loop has compared service,
		// operation and keys.
		std::function<void(const FSentMessage&)> Check;
	};
	// For calls whose operation and key list already say enough.
	const auto None = [](const FSentMessage&) {};
	// Key order differs between calls: attaching a parent or peer writes the token before the
	// type, while REFRESH_IDENTITY writes the type first. Parent and peer calls add
	// externalAuthName only when it is not empty, which is why each appears twice.
	// GET_IDENTITY_STATUS writes that key even when it is empty. Calls without arguments expect an
	// empty key list.
	const std::vector<FCase> Cases = {
		{ "SWITCH_TO_PARENT_PROFILE", [](QuarrowIdentity& I) { I.switchToParentProfile(TEXT("Master"), nullptr); }, { "levelName" },
			[](const FSentMessage& M) { EXPECT_EQ(M.Str(TEXT("levelName")), "Master"); } },
		{ "GET_CHILD_PROFILES", [](QuarrowIdentity& I) { I.getChildProfiles(true, nullptr); }, { "includePlayerSummaryData" },
			[](const FSentMessage& M) { EXPECT_TRUE(M.Bool(TEXT("includePlayerSummaryData"))); } },
		{ "ATTACH_PARENT_WITH_IDENTITY", [](QuarrowIdentity& I) { I.attachParentWithIdentity(TEXT("e"), TEXT("t"), EQWAuthType::Email, FString(), true, nullptr); },
			{ "externalId", "authenticationToken", "authenticationType", "forceCreate" },
			[](const FSentMessage& M) { EXPECT_EQ(M.Str(TEXT("authenticationType")), "Email"); EXPECT_TRUE(M.Bool(TEXT("forceCreate"))); } },
		{ "ATTACH_PARENT_WITH_IDENTITY", [](QuarrowIdentity& I) { I.attachParentWithIdentity(TEXT("e"), TEXT("t"), EQWAuthType::External, TEXT("ext"), false, nullptr); },
			{ "externalId", "authenticationToken", "authenticationType", "forceCreate", "externalAuthName" },
			[](const FSentMessage& M) { EXPECT_EQ(M.Str(TEXT("externalAuthName")), "ext"); EXPECT_FALSE(M.Bool(TEXT("forceCreate"))); } },
		{ "DETACH_PARENT", [](QuarrowIdentity& I) { I.detachParent(nullptr); }, {}, None },
		{ "ATTACH_PEER_PROFILE", [](QuarrowIdentity& I) { I.attachPeerProfile(TEXT("peerApp"), TEXT("e"), TEXT("t"), EQWAuthType::Universal, FString(), true, nullptr); },
			{ "peer", "externalId", "authenticationToken", "authenticationType", "forceCreate" },
			[](const FSentMessage& M) { EXPECT_EQ(M.Str(TEXT("peer")), "peerApp"); EXPECT_EQ(M.Str(TEXT("authenticationType")), "Universal"); } },
		{ "ATTACH_PEER_PROFILE", [](QuarrowIdentity& I) { I.attachPeerProfile(TEXT("peerApp"), TEXT("e"), TEXT("t"), EQWAuthType::External, TEXT("x"), false, nullptr); },
			{ "peer", "externalId", "authenticationToken", "authenticationType", "forceCreate", "externalAuthName" }, None },
		{ "DETACH_PEER", [](QuarrowIdentity& I) { I.detachPeer(TEXT("peerApp"), nullptr); }, { "peer" },
			[](const FSentMessage& M) { EXPECT_EQ(M.Str(TEXT("peer")), "peerApp"); } },
		{ "GET_PEER_PROFILES", [](QuarrowIdentity& I) { I.getPeerProfiles(nullptr); }, {}, None },
		{ "GET_IDENTITIES", [](QuarrowIdentity& I) { I.getIdentities(nullptr); }, {}, None },
		{ "GET_IDENTITY_STATUS", [](QuarrowIdentity& I) { I.getIdentityStatus(EQWAuthType::Steam, FString(), nullptr); }, { "authenticationType", "externalAuthName" },
			[](const FSentMessage& M) { EXPECT_EQ(M.Str(TEXT("authenticationType")), "Steam"); EXPECT_EQ(M.Str(TEXT("externalAuthName")), ""); } },
		{ "GET_EXPIRED_IDENTITIES", [](QuarrowIdentity& I) { I.getExpiredIdentities(nullptr); }, {}, None },
		{ "REFRESH_IDENTITY", [](QuarrowIdentity& I) { I.refreshIdentity(TEXT("e"), TEXT("t"), EQWAuthType::Google, nullptr); },
			{ "externalId", "authenticationType", "authenticationToken" },
			[](const FSentMessage& M) { EXPECT_EQ(M.Str(TEXT("authenticationType")), "Google"); EXPECT_EQ(M.Str(TEXT("authenticationToken")), "t"); } },
		{ "CHANGE_EMAIL_IDENTITY", [](QuarrowIdentity& I) { I.changeEmailIdentity(TEXT("old@x"), TEXT("pw"), TEXT("new@x"), true, nullptr); },
			{ "oldEmailAddress", "authenticationToken", "newEmailAddress", "updateContactEmail" },
			[](const FSentMessage& M) {
				EXPECT_EQ(M.Str(TEXT("oldEmailAddress")), "old@x");
				// The password travels under the token key, between the old and the new address.
				EXPECT_EQ(M.Str(TEXT("authenticationToken")), "pw");
				EXPECT_EQ(M.Str(TEXT("newEmailAddress")), "new@x");
				EXPECT_TRUE(M.Bool(TEXT("updateContactEmail")));
			} },
		{ "ATTACH_NONLOGIN_UNIVERSAL", [](QuarrowIdentity& I) { I.attachNonLoginUniversalId(TEXT("uid"), nullptr); }, { "externalId" },
			[](const FSentMessage& M) { EXPECT_EQ(M.Str(TEXT("externalId")), "uid"); } },
		{ "UPDATE_UNIVERSAL_LOGIN", [](QuarrowIdentity& I) { I.updateUniversalIDLogin(TEXT("uid"), nullptr); }, { "externalId" },
			[](const FSentMessage& M) { EXPECT_EQ(M.Str(TEXT("externalId")), "uid"); } },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Operation);
		Case.Call(*Identity);
		const FSentMessage Sent = Capture();
		EXPECT_EQ(Sent.Service, "identity");
		EXPECT_EQ(Sent.Operation, Case.Operation);
		// Ends the test before Keys and Check read the data, and separates an empty object from
		// data that is missing.
		ASSERT_TRUE(Sent.Data.IsValid()) << "data must be an object, also when empty";
		EXPECT_EQ(Sent.Keys(), Case.Keys);
		Case.Check(Sent);
	}
}

// The tests above pass null callbacks and look at the request alone. This one follows an answer
// back to the caller.
TEST_F(IdentityServiceTest, ResultsReachTheCallerAndANullCallbackStillSends)
{
	FRecordingCallback& Callback = NewCallback(TEXT("caller"));
	Identity->getIdentities(&Callback);
	// The message itself is not needed here; the call is made because it runs the pump, which
	// delivers the scripted answer to the callback.
	Capture();
	// Exactly one report is expected, and the test must stop if there is none, because the next
	// lines index into the list.
	ASSERT_EQ(Reports.size(), 1u);
	EXPECT_EQ(ToUtf8(Reports[0].Kind), "success");
	EXPECT_EQ(ToUtf8(Reports[0].Service), "identity");
	EXPECT_EQ(ToUtf8(Reports[0].Operation), "GET_IDENTITIES");

	Identity->getExpiredIdentities(nullptr);
	EXPECT_EQ(Capture().Operation, "GET_EXPIRED_IDENTITIES");
	// Still the one report from the first call: the second request went out, but without a
	// callback its answer is reported to nobody.
	EXPECT_EQ(Reports.size(), 1u);
}
