// Logins and identity calls against the local backend over loopback: what each login kind puts on
// the wire (keys and their order, as the backend recorded them), and how the replies of identity
// calls move the client's session, profile id and app.

#include "CommsTestSupport.h"
#include "LocalBackendFixture.h"
#include "Misc/EngineLoop.h"
#include "QuarrowAuthentication.h"
#include "QuarrowIdentity.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
	using FStrings = std::vector<std::string>;

	// The order matters, because the cases compare this list with KeysOf as a vector. Keys whose
	// value may be empty belong here too: the login test clears the stored profile id before each
	// call and still expects "profileId" on the wire.
	const FStrings LoginKeys = { "externalId", "authenticationToken", "authenticationType", "forceCreate", "compressResponses",
		"profileId", "anonymousId", "gameId", "releasePlatform", "gameVersion", "clientLibVersion", "clientLib",
		"countryCode", "languageCode", "timeZoneOffset" };

	// Builds the expected key list for a login that carries extra keys, given in the order in
	// which they should appear.
	FStrings LoginKeysWith(std::initializer_list<std::string> Optional)
	{
		FStrings Keys = LoginKeys;
		// Index 12 is the place of "countryCode", so the extras land between "clientLib" and the
		// locale keys. With externalAuthName and extraJson they take places 12 and 13, countryCode
		// moves to 14 and the list grows from 15 to 17. A key added to LoginKeys before
		// countryCode shifts this place, and the 12 must move with it.
		Keys.insert(Keys.begin() + 12, Optional.begin(), Optional.end());
		return Keys;
	}

	// Returns the keys in the order in which Values iterates them, which is what lets a test check
	// order as well as presence. A null object gives an empty list, so a comparison fails with a
	// readable difference instead of dereferencing null.
	FStrings KeysOf(const TSharedPtr<FJsonObject>& Object)
	{
		FStrings Keys;
		if (Object)
		{
			for (const auto& Pair : Object->Values) Keys.push_back(ToUtf8(Pair.Key));
		}
		return Keys;
	}

	// Returns a marker for a null object or an unreadable field, so that an absent key can be told
	// from one sent as an empty string. Expecting "" therefore means that the key must be there.
	std::string StringOf(const TSharedPtr<FJsonObject>& Object, const TCHAR* Key)
	{
		FString Value;
		if (!Object || !Object->TryGetStringField(Key, Value)) return "<absent>";
		return ToUtf8(Value);
	}

	// One message as the backend recorded it, with its packet and the request's headers.
	struct FRecordedMessage
	{
		// Shared pointers keep these parts of the parsed record alive after LastRecorded returns
		// and its own JSON tree goes out of scope.
		TSharedPtr<FJsonObject> Packet;
		TSharedPtr<FJsonObject> Data;
		std::string AppIdHeader;
		// Stays false when no message matched; Packet and Data are then null and AppIdHeader is
		// empty.
		bool Found = false;
	};
}

class AuthIdentityIntegrationTest : public QWLocalBackend::LocalBackendTest
{
protected:
	void SetUp() override
	{
		// The base set-up comes first because the client below is given the URL of the backend.
		LocalBackendTest::SetUp();
		Client = std::make_unique<QuarrowClient>();
		TMap<FString, FString> Secrets;
		Secrets.Add(TEXT("10001"), TEXT("local-main-secret"));
		Secrets.Add(TEXT("10002"), TEXT("local-child-secret"));
		// App 10001 is the one the client starts in. The secret of 10002 is registered as well
		// because a switch to that child app makes later packets be signed with it.
		Client->initializeWithApps(UTF8_TO_TCHAR(backend().dispatcherUrl().c_str()), TEXT("10001"), Secrets, TEXT("2.3.4"));
		// Fixed country and language make the login expectations independent of the locale of the
		// machine that runs the tests.
		Client->overrideCountryCode(TEXT("CA"));
		Client->overrideLanguageCode(TEXT("fr"));
		Identity = std::make_unique<QuarrowIdentity>(Client.get());
	}

	void TearDown() override
	{
		// Identity was built on a raw pointer to the client, so it is released before the client
		// it points to.
		Identity.reset();
		Client.reset();
	}

	// The reference belongs to Client and is valid only between SetUp and TearDown.
	QuarrowAuthentication& Auth() { return *Client->getAuthenticationService(); }

	// Starts one call with a fresh recording callback and pumps frames until it is answered.
	FReport Call(const std::function<void(IServerCallback*)>& Start)
	{
		// Each call has its own log, so the first entry can only be the answer to this call and
		// not one left from an earlier step.
		FReportLog Log;
		FRecordingCallback Callback(Log, TEXT("call"));
		Start(&Callback);
		// The client is pumped before the log is looked at, so an answer delivered by runCallbacks
		// ends the wait in the same pass.
		const bool bAnswered = FEngineLoop::TickUntil([&] { Client->runCallbacks(); return !Log.empty(); }, 20.0);
		EXPECT_TRUE(bAnswered) << "no answer";
		if (!bAnswered)
		{
			// A timeout yields a report of kind "none", which matches neither "success" nor
			// "error", so the caller's own expectations fail too.
			FReport None;
			None.Kind = TEXT("none");
			return None;
		}
		return Log.front();
	}

	// Uses EXPECT and not ASSERT, so a failed call is noted with its status, reason and JSON and
	// the test goes on with the report it got.
	FReport Succeeds(const std::function<void(IServerCallback*)>& Start)
	{
		FReport Report = Call(Start);
		EXPECT_EQ(ToUtf8(Report.Kind), "success") << Report.Status << " " << Report.Reason << " " << ToUtf8(Report.Json);
		return Report;
	}

	// Unwraps the "data" object of a reply. A report whose JSON does not parse gives null, which
	// StringOf turns into its marker; callers that use the result with -> rely on a parsed reply.
	static TSharedPtr<FJsonObject> DataOf(const FReport& Report)
	{
		const TSharedPtr<FJsonObject> Entry = ParseObject(Report.Json);
		return Entry ? Entry->GetObjectField(TEXT("data")) : nullptr;
	}

	// The newest message of the operation that the backend received.
	FRecordedMessage LastRecorded(const FString& Operation)
	{
		// The search goes by operation name, so a test may make other calls before it asks for an
		// earlier message, as the merge test does with MERGE after GET_IDENTITIES.
		FRecordedMessage Result;
		const TSharedPtr<FJsonObject> Record = ParseObject(UTF8_TO_TCHAR(backend().requests(0).c_str()));
		if (!Record) return Result;
		const TArray<TSharedPtr<FJsonValue>> Requests = Record->GetArrayField(TEXT("requests"));
		// Walks from the newest request to the oldest and stops at the first one with a match, so
		// repeated logins give the latest.
		for (int32 Index = Requests.Num() - 1; Index >= 0 && !Result.Found; --Index)
		{
			const TSharedPtr<FJsonObject> Request = Requests[Index]->AsObject();
			const TSharedPtr<FJsonObject>* Packet = nullptr;
			// Requests recorded without a packet object are passed over.
			if (!Request || !Request->TryGetObjectField(TEXT("packet"), Packet)) continue;
			for (const TSharedPtr<FJsonValue>& Message : (*Packet)->GetArrayField(TEXT("messages")))
			{
				const TSharedPtr<FJsonObject> Object = Message->AsObject();
				if (Object && Object->GetStringField(TEXT("operation")).Equals(Operation, ESearchCase::CaseSensitive))
				{
					// The loop over the messages does not stop here, so if one packet holds the
					// operation twice, the later message wins.
					Result.Packet = *Packet;
					Result.Data = Object->GetObjectField(TEXT("data"));
					Result.Found = true;
				}
			}
			if (Result.Found)
			{
				// Headers are recorded as arrays of name and value. They are read from the request
				// that held the match, so the app id and the packet belong together.
				for (const TSharedPtr<FJsonValue>& Header : Request->GetArrayField(TEXT("headers")))
				{
					const TArray<TSharedPtr<FJsonValue>> Pair = Header->AsArray();
					if (Pair.Num() == 2 && Pair[0]->AsString().Equals(TEXT("X-APPID"))) Result.AppIdHeader = ToUtf8(Pair[1]->AsString());
				}
			}
		}
		EXPECT_TRUE(Result.Found) << "the backend saw no " << ToUtf8(Operation);
		return Result;
	}

	// Signs in anonymously as a new player and returns the profile id.
	std::string SignInAnonymously(const TCHAR* AnonymousId)
	{
		// Both ids have to change. The stored profile id goes out with a login, so leaving the
		// last player's id in place would send it along with the new anonymous id. Clearing it and
		// forcing creation gives a separate player for an id not used before.
		Auth().setAnonymousId(AnonymousId);
		Auth().setProfileId(FString());
		const FReport Report = Succeeds([&](IServerCallback* Callback) { Auth().authenticateAnonymous(true, Callback); });
		return StringOf(DataOf(Report), TEXT("profileId"));
	}

	std::unique_ptr<QuarrowClient> Client;
	std::unique_ptr<QuarrowIdentity> Identity;
};

// Runs each login kind through the same steps: clear the stored profile id, log in, then compare
// the recorded AUTHENTICATE message with the case's row and the client's state with the reply.
TEST_F(AuthIdentityIntegrationTest, EveryLoginKindReachesTheBackendWithItsKeysInOrder)
{
	struct FCase
	{
		const char* Name;
		std::function<void(QuarrowAuthentication&, IServerCallback*)> Call;
		std::string ExternalId;
		std::string Token;
		std::string Type;
		// Expected keys in wire order: LoginKeys, or LoginKeysWith for the kinds that add some.
		FStrings Keys;
	};
	FAuthenticationIds AdvancedIds;
	AdvancedIds.externalId = TEXT("adv-user");
	AdvancedIds.authenticationToken = TEXT("adv-token");
	// The subtype is what makes the Advanced row expect an "externalAuthName" key.
	AdvancedIds.authenticationSubType = TEXT("advAuth");
	const TArray<uint8> Signature = { 10, 20, 30 };
	const TArray<uint8> Salt = { 40 };
	// The expected token comes from the client's own helper with the same inputs as the login
	// below. The case thus proves that the login sends the helper's result unchanged, and says
	// nothing of the token's inner format.
	const std::string GameCenterToken = ToUtf8(QuarrowAuthentication::createGameCenterAuthenticationToken(
		1700000000000, TEXT("https://keys.local/k.cer"), Signature, Salt, TEXT("T:abc")));

	// Some rows differ from their method's name or arguments. Playstation5 goes out as
	// "PlaystationNetwork5", Nintendo as "TYPE_NOT_FOUND", and Twitter joins token and secret into
	// "tok:sec". Anonymous and plain GameCenter expect an empty token with its key still present.
	// The rows that capture by reference use locals declared above, which outlive the loop.
	const std::vector<FCase> Cases = {
		{ "Anonymous", [](QuarrowAuthentication& A, IServerCallback* C) { A.setAnonymousId(TEXT("anon-wire")); A.authenticateAnonymous(true, C); }, "anon-wire", "", "Anonymous", LoginKeys },
		{ "Universal", [](QuarrowAuthentication& A, IServerCallback* C) { A.authenticateUniversal(TEXT("uni"), TEXT("pw1"), true, C); }, "uni", "pw1", "Universal", LoginKeys },
		{ "Email", [](QuarrowAuthentication& A, IServerCallback* C) { A.authenticateEmailPassword(TEXT("e@local"), TEXT("pw2"), true, C); }, "e@local", "pw2", "Email", LoginKeys },
		{ "Facebook", [](QuarrowAuthentication& A, IServerCallback* C) { A.authenticateFacebook(TEXT("fb"), TEXT("t"), true, C); }, "fb", "t", "Facebook", LoginKeys },
		{ "FacebookLimited", [](QuarrowAuthentication& A, IServerCallback* C) { A.authenticateFacebookLimited(TEXT("fbl"), TEXT("t"), true, C); }, "fbl", "t", "FacebookLimited", LoginKeys },
		{ "Oculus", [](QuarrowAuthentication& A, IServerCallback* C) { A.authenticateOculus(TEXT("oc"), TEXT("n"), true, C); }, "oc", "n", "Oculus", LoginKeys },
		{ "PlaystationNetwork", [](QuarrowAuthentication& A, IServerCallback* C) { A.authenticatePlaystationNetwork(TEXT("psn"), TEXT("t"), true, C); }, "psn", "t", "PlaystationNetwork", LoginKeys },
		{ "Playstation5", [](QuarrowAuthentication& A, IServerCallback* C) { A.authenticatePlaystation5(TEXT("ps5"), TEXT("t"), true, C); }, "ps5", "t", "PlaystationNetwork5", LoginKeys },
		{ "GameCenter", [](QuarrowAuthentication& A, IServerCallback* C) { A.authenticateGameCenter(TEXT("gc1"), true, C); }, "gc1", "", "GameCenter", LoginKeys },
		{ "GameCenterVerified", [&](QuarrowAuthentication& A, IServerCallback* C) { A.authenticateGameCenter(TEXT("gc2"), true, 1700000000000, TEXT("https://keys.local/k.cer"), Signature, Salt, TEXT("T:abc"), C); }, "gc2", GameCenterToken, "GameCenter", LoginKeys },
		{ "Steam", [](QuarrowAuthentication& A, IServerCallback* C) { A.authenticateSteam(TEXT("st"), TEXT("ticket"), true, C); }, "st", "ticket", "Steam", LoginKeys },
		{ "Google", [](QuarrowAuthentication& A, IServerCallback* C) { A.authenticateGoogle(TEXT("go"), TEXT("t"), true, C); }, "go", "t", "Google", LoginKeys },
		{ "GoogleOpenId", [](QuarrowAuthentication& A, IServerCallback* C) { A.authenticateGoogleOpenId(TEXT("go@x"), TEXT("id"), true, C); }, "go@x", "id", "GoogleOpenId", LoginKeys },
		{ "Apple", [](QuarrowAuthentication& A, IServerCallback* C) { A.authenticateApple(TEXT("ap"), TEXT("it"), true, C); }, "ap", "it", "Apple", LoginKeys },
		{ "Twitter", [](QuarrowAuthentication& A, IServerCallback* C) { A.authenticateTwitter(TEXT("tw"), TEXT("tok"), TEXT("sec"), true, C); }, "tw", "tok:sec", "Twitter", LoginKeys },
		{ "Parse", [](QuarrowAuthentication& A, IServerCallback* C) { A.authenticateParse(TEXT("pa"), TEXT("t"), true, C); }, "pa", "t", "Parse", LoginKeys },
		{ "Handoff", [](QuarrowAuthentication& A, IServerCallback* C) { A.authenticateHandoff(TEXT("ho"), TEXT("s"), true, C); }, "ho", "s", "Handoff", LoginKeys },
		{ "External", [](QuarrowAuthentication& A, IServerCallback* C) { A.authenticateExternal(TEXT("ex"), TEXT("t"), TEXT("extAuth"), true, C); }, "ex", "t", "External", LoginKeysWith({ "externalAuthName" }) },
		{ "Advanced", [&](QuarrowAuthentication& A, IServerCallback* C) { A.authenticateAdvanced(EQWAuthType::External, AdvancedIds, true, TEXT("{\"tier\":2}"), C); }, "adv-user", "adv-token", "External", LoginKeysWith({ "externalAuthName", "extraJson" }) },
		{ "Ultra", [](QuarrowAuthentication& A, IServerCallback* C) { A.authenticateUltra(TEXT("ul"), TEXT("t"), true, C); }, "ul", "t", "Ultra", LoginKeys },
		{ "Nintendo", [](QuarrowAuthentication& A, IServerCallback* C) { A.authenticateNintendo(TEXT("nn"), TEXT("t"), true, C); }, "nn", "t", "TYPE_NOT_FOUND", LoginKeys },
		{ "EpicGames", [](QuarrowAuthentication& A, IServerCallback* C) { A.authenticateEpicGames(TEXT("ep"), TEXT("t"), true, C); }, "ep", "t", "EpicGames", LoginKeys },
	};

	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Without this the profile id stored by the previous case would be sent with the next
		// identity, which belongs to a different player.
		Auth().setProfileId(FString());
		const FReport Report = Succeeds([&](IServerCallback* Callback) { Case.Call(Auth(), Callback); });
		const std::string ProfileId = StringOf(DataOf(Report), TEXT("profileId"));
		EXPECT_NE(ProfileId, "<absent>");

		const FRecordedMessage Sent = LastRecorded(TEXT("AUTHENTICATE"));
		// Vector equality fails on a missing, extra or reordered key.
		EXPECT_EQ(KeysOf(Sent.Data), Case.Keys);
		EXPECT_EQ(StringOf(Sent.Data, TEXT("externalId")), Case.ExternalId);
		EXPECT_EQ(StringOf(Sent.Data, TEXT("authenticationToken")), Case.Token);
		EXPECT_EQ(StringOf(Sent.Data, TEXT("authenticationType")), Case.Type);
		EXPECT_EQ(StringOf(Sent.Data, TEXT("gameId")), "10001");
		EXPECT_EQ(StringOf(Sent.Data, TEXT("gameVersion")), "2.3.4");
		EXPECT_EQ(StringOf(Sent.Data, TEXT("clientLib")), "Unreal");
		EXPECT_EQ(StringOf(Sent.Data, TEXT("countryCode")), "CA");
		EXPECT_EQ(StringOf(Sent.Data, TEXT("languageCode")), "fr");

		// The reply is applied before the caller hears of it.
		EXPECT_TRUE(Client->isAuthenticated());
		EXPECT_EQ(ToUtf8(Auth().getProfileId()), ProfileId);
	}
}

TEST_F(AuthIdentityIntegrationTest, StoredIdsFindTheSameProfileAndAnUnknownOneIsRefusedWithoutForceCreate)
{
	const std::string First = SignInAnonymously(TEXT("anon-same"));

	// A second login sends the stored profile id and finds the same player.
	const FReport Again = Succeeds([&](IServerCallback* Callback) { Auth().authenticateAnonymous(false, Callback); });
	EXPECT_EQ(StringOf(DataOf(Again), TEXT("profileId")), First);
	// The test never set this id itself: it came from the first reply and was sent back by the
	// second login.
	EXPECT_EQ(StringOf(LastRecorded(TEXT("AUTHENTICATE")).Data, TEXT("profileId")), First);

	Auth().setAnonymousId(TEXT("anon-unknown"));
	const FReport Refused = Call([&](IServerCallback* Callback) { Auth().authenticateAnonymous(false, Callback); });
	EXPECT_EQ(ToUtf8(Refused.Kind), "error");
	// The call ends as an error although 202 is a 2xx code, so callers have to go by the kind of
	// callback and the reason, not by the status range.
	EXPECT_EQ(Refused.Status, 202);
	EXPECT_EQ(Refused.Reason, 40206);

	// A wrong password is the backend's refusal, reported to the caller.
	Succeeds([&](IServerCallback* Callback) { Auth().authenticateEmailPassword(TEXT("pw@local"), TEXT("right"), true, Callback); });
	const FReport Wrong = Call([&](IServerCallback* Callback) { Auth().authenticateEmailPassword(TEXT("pw@local"), TEXT("wrong"), false, Callback); });
	EXPECT_EQ(Wrong.Status, 403);
	EXPECT_EQ(Wrong.Reason, 40307);
}

TEST_F(AuthIdentityIntegrationTest, AttachAndDetachChangeTheProfilesIdentities)
{
	// Identity calls need a session, and this sign-in provides it.
	SignInAnonymously(TEXT("anon-attach"));

	Succeeds([&](IServerCallback* Callback) { Identity->attachEmailIdentity(TEXT("mine@local"), TEXT("pw"), Callback); });
	const FRecordedMessage Attach = LastRecorded(TEXT("ATTACH"));
	// The type stands before the token here, the reverse of their order in a login.
	EXPECT_EQ(KeysOf(Attach.Data), (FStrings{ "externalId", "authenticationType", "authenticationToken" }));

	FReport Identities = Succeeds([&](IServerCallback* Callback) { Identity->getIdentities(Callback); });
	// The identities reply maps a type name to its external id.
	EXPECT_EQ(StringOf(DataOf(Identities)->GetObjectField(TEXT("identities")), TEXT("Email")), "mine@local");

	// The only login identity besides the anonymous one: the backend wants the detach confirmed.
	const FReport Refused = Call([&](IServerCallback* Callback) { Identity->detachEmailIdentity(TEXT("mine@local"), false, Callback); });
	EXPECT_EQ(Refused.Reason, 40213);
	// The message did reach the backend with the flag false, so the refusal came from there and
	// not from a check in the client.
	EXPECT_FALSE(LastRecorded(TEXT("DETACH")).Data->GetBoolField(TEXT("confirmAnonymous")));

	Succeeds([&](IServerCallback* Callback) { Identity->detachEmailIdentity(TEXT("mine@local"), true, Callback); });
	Identities = Succeeds([&](IServerCallback* Callback) { Identity->getIdentities(Callback); });
	// Zero, although the player still has the anonymous identity: this list does not include it.
	EXPECT_EQ(DataOf(Identities)->GetObjectField(TEXT("identities"))->Values.Num(), 0);

	// The e-mail identity now logs in to nobody.
	const FReport Gone = Call([&](IServerCallback* Callback) { Auth().authenticateEmailPassword(TEXT("mine@local"), TEXT("pw"), false, Callback); });
	// The reason is the one for an unknown identity, not 40307 for a wrong password, which shows
	// that the identity is gone and not merely locked.
	EXPECT_EQ(Gone.Reason, 40206);
}

TEST_F(AuthIdentityIntegrationTest, MergeMovesTheSessionToTheProfileHoldingTheIdentity)
{
	const std::string Holder = SignInAnonymously(TEXT("anon-holder"));
	Succeeds([&](IServerCallback* Callback) { Identity->attachUniversalIdentity(TEXT("merge-me"), TEXT("pw"), Callback); });

	const std::string Newcomer = SignInAnonymously(TEXT("anon-newcomer"));
	// If both sign-ins gave one profile, the later comparisons with Holder would hold without any
	// merge, so the test stops here.
	ASSERT_NE(Newcomer, Holder);
	// Taken after the newcomer's sign-in, so it is the session in which the merge is sent.
	const FString SessionBefore = Client->getSessionId();

	const FReport Merged = Succeeds([&](IServerCallback* Callback) { Identity->mergeUniversalIdentity(TEXT("merge-me"), TEXT("pw"), Callback); });
	EXPECT_EQ(StringOf(DataOf(Merged), TEXT("profileId")), Holder);
	// The identity reply's profile id is applied to the stored one; the session goes on.
	EXPECT_EQ(ToUtf8(Auth().getProfileId()), Holder);
	EXPECT_EQ(Client->getSessionId(), SessionBefore);

	// Later calls run as the holder, who now has the universal identity.
	const FReport Identities = Succeeds([&](IServerCallback* Callback) { Identity->getIdentities(Callback); });
	EXPECT_EQ(StringOf(DataOf(Identities)->GetObjectField(TEXT("identities")), TEXT("Universal")), "merge-me");
	const FRecordedMessage Merge = LastRecorded(TEXT("MERGE"));
	EXPECT_EQ(KeysOf(Merge.Data), (FStrings{ "externalId", "authenticationType", "authenticationToken" }));
	EXPECT_EQ(StringOf(Merge.Data, TEXT("authenticationType")), "Universal");
}

TEST_F(AuthIdentityIntegrationTest, ChildAndParentSwitchesMoveSessionProfileAndApp)
{
	const std::string Parent = SignInAnonymously(TEXT("anon-parent"));
	const FString ParentSession = Client->getSessionId();

	// A switch to an app that is not a child fails and changes nothing.
	const FReport Refused = Call([&](IServerCallback* Callback) { Identity->switchToChildProfile(FString(), TEXT("99999"), true, Callback); });
	EXPECT_EQ(Refused.Reason, 40214);
	// Session and profile id are compared with the values from before the refused switch, so a
	// partly applied reply would show.
	EXPECT_EQ(Client->getSessionId(), ParentSession);
	EXPECT_EQ(ToUtf8(Auth().getProfileId()), Parent);

	const FReport Child = Succeeds([&](IServerCallback* Callback) { Identity->switchToSingletonChildProfile(TEXT("10002"), true, Callback); });
	const FRecordedMessage Switch = LastRecorded(TEXT("SWITCH_TO_CHILD_PROFILE"));
	// A singleton switch names no profile: there is a forceSingleton key and no profile id key.
	EXPECT_EQ(KeysOf(Switch.Data), (FStrings{ "gameId", "forceCreate", "forceSingleton", "releasePlatform", "countryCode", "languageCode", "timeZoneOffset" }));
	// The key is present but empty, even though SetUp overrides the country with "CA" and logins
	// send that value.
	EXPECT_EQ(StringOf(Switch.Data, TEXT("countryCode")), "");
	const std::string ChildProfile = StringOf(DataOf(Child), TEXT("profileId"));
	// Needed for the checks that follow: with equal ids, the moves to the child and back could not
	// be told apart.
	ASSERT_NE(ChildProfile, Parent);
	EXPECT_EQ(StringOf(DataOf(Child), TEXT("switchToAppId")), "10002");
	EXPECT_EQ(ToUtf8(Auth().getProfileId()), ChildProfile);
	// The client must have taken over the session named in the reply, not kept the parent's.
	EXPECT_EQ(ToUtf8(Client->getSessionId()), StringOf(DataOf(Child), TEXT("sessionId")));

	// Later packets go out in the child's session, under the child app and signed with its secret
	// (the backend checks the signature and the session's app).
	Succeeds([&](IServerCallback* Callback) { Identity->getPeerProfiles(Callback); });
	FRecordedMessage Later = LastRecorded(TEXT("GET_PEER_PROFILES"));
	// The app is named twice, in the packet and in the header, and both must follow the switch.
	EXPECT_EQ(StringOf(Later.Packet, TEXT("gameId")), "10002");
	EXPECT_EQ(Later.AppIdHeader, "10002");
	EXPECT_EQ(StringOf(Later.Packet, TEXT("sessionId")), ToUtf8(Client->getSessionId()));

	const FReport Back = Succeeds([&](IServerCallback* Callback) { Identity->switchToParentProfile(TEXT(""), Callback); });
	EXPECT_EQ(StringOf(DataOf(Back), TEXT("profileId")), Parent);
	EXPECT_EQ(ToUtf8(Auth().getProfileId()), Parent);

	const FReport Children = Succeeds([&](IServerCallback* Callback) { Identity->getChildProfiles(false, Callback); });
	const TArray<TSharedPtr<FJsonValue>> Profiles = DataOf(Children)->GetArrayField(TEXT("profiles"));
	// Guards the index below, and shows that the refused switch to 99999 left no extra child
	// behind.
	ASSERT_EQ(Profiles.Num(), 1);
	EXPECT_EQ(StringOf(Profiles[0]->AsObject(), TEXT("profileId")), ChildProfile);
	Later = LastRecorded(TEXT("GET_CHILD_PROFILES"));
	// The way back must restore the app as well as the profile, in the packet and in the header.
	EXPECT_EQ(StringOf(Later.Packet, TEXT("gameId")), "10001");
	EXPECT_EQ(Later.AppIdHeader, "10001");

	// Switching again finds the same child profile by its id.
	const FReport Again = Succeeds([&](IServerCallback* Callback) { Identity->switchToChildProfile(UTF8_TO_TCHAR(ChildProfile.c_str()), TEXT("10002"), false, Callback); });
	// forceCreate was false, so the id had to name an existing profile; a newly created child
	// would have a different id.
	EXPECT_EQ(StringOf(DataOf(Again), TEXT("profileId")), ChildProfile);
}
