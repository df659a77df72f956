// The wrapper on the scripted HTTP double: identity preparation, logins and their callbacks,
// logout, the smart switch, initialisation from the project's configuration with its log lines,
// and the lifetime of what a wrapper has in flight.

#include "WrapperTestSupport.h"

#include "QWConfigStore.h"
#include "QWIdentityCallback.h"
#include "QuarrowFunctionLibrary.h"
#include "SmartSwitchAuthenticateCallback.h"

#include <gmock/gmock.h>

using namespace QWWrapperTest;

namespace
{
	// Accepts the 36-character GUID form with dashes in groups of 8-4-4-4-12 and upper-case hex
	// digits. Lower-case letters fail, so an id generated in another format would be noticed.
	bool IsGuidText(const FString& Text)
	{
		// The check runs on UTF-8 bytes, so a character outside ASCII takes several bytes and
		// fails either the length or the digit test.
		const std::string S = ToUtf8(Text);
		if (S.size() != 36) return false;
		for (size_t I = 0; I < S.size(); ++I)
		{
			// Indexes 8, 13, 18 and 23 must hold a dash. A dash elsewhere fails the digit test, so
			// text of the right length with shifted groups is refused.
			const bool bDash = I == 8 || I == 13 || I == 18 || I == 23;
			if (bDash ? S[I] != '-' : !((S[I] >= '0' && S[I] <= '9') || (S[I] >= 'A' && S[I] <= 'F'))) return false;
		}
		return true;
	}

	// Gives a marker instead of an empty string when the field cannot be read. The tests can then
	// tell a profile id sent as "" from one left out of the message.
	std::string Field(const TSharedPtr<FJsonObject>& Object, const TCHAR* Key)
	{
		FString Value;
		// The null test comes first, so a request without a data object also ends up as "<absent>"
		// and the test fails with a readable value instead of crashing.
		if (!Object || !Object->TryGetStringField(Key, Value)) return "<absent>";
		return ToUtf8(Value);
	}
}

// The empty subclass gives the tests their suite name; the wrapper under test is inherited.
// GoogleTest builds a new fixture object for each test but not for each row of a table, so tests
// that loop over cases reset the ids and reports themselves.
class WrapperTest : public FScriptedWrapperFixture
{
};

// --- Identity preparation ------------------------------------------------------------------------

TEST_F(WrapperTest, InitializeIdentityPreparesTheIdsOfTheNextLogin)
{
	// One row is the state before initializeIdentity and what must hold after it, in the client
	// and in the save slot. The two are listed apart because they can differ.
	struct FCase
	{
		const char* Name;
		const TCHAR* StoredProfile;
		const TCHAR* StoredAnonymous;
		bool bAnonymous;
		bool bAlwaysAllowSwitch;
		// What the client sends next: the profile id ("" or the stored one) and whether the
		// anonymous id is the stored one or a new one.
		const TCHAR* SentProfile;
		// When true, the id must be a freshly generated GUID that differs from the stored one;
		// when false, the stored id must survive unchanged.
		bool bNewAnonymousId;
		const TCHAR* Type;
		// How often the slot is written during the one call: three times in the rows where the
		// anonymous id is replaced, once in the others.
		int32 Saves;
		// The profile id the slot holds afterwards.
		const TCHAR* SlotProfile;
	};
	// An anonymous identity counts only as a pair. With P1 but no anonymous id, the profile id is
	// dropped and a new anonymous id made; with A1 but no profile id, A1 is replaced too. For
	// another kind of login, allowing the switch empties the profile id the client sends, while
	// the slot still holds P1.
	const FCase Cases[] = {
		{ "anonymous, both stored", TEXT("P1"), TEXT("A1"), true, true, TEXT("P1"), false, TEXT("Anonymous"), 1, TEXT("P1") },
		{ "anonymous, nothing stored", TEXT(""), TEXT(""), true, true, TEXT(""), true, TEXT("Anonymous"), 3, TEXT("") },
		{ "anonymous, no anonymous id", TEXT("P1"), TEXT(""), true, true, TEXT(""), true, TEXT("Anonymous"), 3, TEXT("") },
		{ "anonymous, no profile id", TEXT(""), TEXT("A1"), true, true, TEXT(""), true, TEXT("Anonymous"), 3, TEXT("") },
		{ "other kind, switch allowed", TEXT("P1"), TEXT("A1"), false, true, TEXT(""), false, TEXT(""), 1, TEXT("P1") },
		{ "other kind, switch not allowed", TEXT("P1"), TEXT("A1"), false, false, TEXT("P1"), false, TEXT(""), 1, TEXT("P1") },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Auth().setProfileId(Case.StoredProfile);
		Auth().setAnonymousId(Case.StoredAnonymous);
		Wrapper->setAlwaysAllowProfileSwitch(Case.bAlwaysAllowSwitch);

		// Counting starts after the ids and the switch setting are in place, so the number covers
		// initializeIdentity alone. A new counter per row keeps the rows independent.
		FSaveCounter Saves;
		Wrapper->initializeIdentity(Case.bAnonymous);

		EXPECT_EQ(Utf8(Auth().getProfileId()), Utf8(Case.SentProfile));
		if (Case.bNewAnonymousId)
		{
			EXPECT_TRUE(IsGuidText(Auth().getAnonymousId())) << Utf8(Auth().getAnonymousId());
			// This matters in the row that starts with A1: a GUID check alone would not show that
			// an existing id was really replaced.
			EXPECT_NE(Utf8(Auth().getAnonymousId()), Utf8(Case.StoredAnonymous));
		}
		else
		{
			EXPECT_EQ(Utf8(Auth().getAnonymousId()), Utf8(Case.StoredAnonymous));
		}
		EXPECT_EQ(Utf8(Wrapper->getAuthenticationType()), Utf8(Case.Type));
		EXPECT_EQ(Saves.Count, Case.Saves);

		const FSlot Slot = ReadSlot(TEXT("QuarrowSave"));
		ASSERT_TRUE(Slot.Found);
		// In the row "other kind, switch allowed" the client holds "" here and the slot P1, so the
		// two expectations cannot be merged into one.
		EXPECT_EQ(Utf8(Slot.ProfileId), Utf8(Case.SlotProfile));
		// Compared with the client's id and not with the table, because a generated id is not
		// known beforehand.
		EXPECT_EQ(Utf8(Slot.AnonymousId), Utf8(Auth().getAnonymousId()));
		EXPECT_EQ(Utf8(Slot.AuthenticationType), Utf8(Case.Type));
	}
}

TEST_F(WrapperTest, CanReconnectOnlyWithBothIdsAndResetsAreSaved)
{
	// Both ids are set on the client without the test saving them, and canReconnect must already
	// say yes.
	Auth().setProfileId(TEXT("P1"));
	Auth().setAnonymousId(TEXT("A1"));
	EXPECT_TRUE(Wrapper->canReconnect());

	// Clearing one half of the pair is enough to rule out a reconnect. The slot is read back from
	// storage to show that the reset was written, and that A1 was not lost with it.
	Wrapper->resetStoredProfileId();
	EXPECT_FALSE(Wrapper->canReconnect());
	EXPECT_EQ(Utf8(ReadSlot(TEXT("QuarrowSave")).ProfileId), "");
	EXPECT_EQ(Utf8(ReadSlot(TEXT("QuarrowSave")).AnonymousId), "A1");

	// The profile id is put back so that the next refusal can come only from the missing anonymous
	// id.
	Auth().setProfileId(TEXT("P1"));
	Wrapper->resetStoredAnonymousId();
	EXPECT_FALSE(Wrapper->canReconnect());
	const FSlot Slot = ReadSlot(TEXT("QuarrowSave"));
	EXPECT_EQ(Utf8(Slot.ProfileId), "P1");
	EXPECT_EQ(Utf8(Slot.AnonymousId), "");
}

TEST_F(WrapperTest, EnableAutoReconnectPreparesAnAnonymousIdentityEitherWay)
{
	// Switching the feature off must prepare the identity just as switching it on does; only the
	// flag in the client differs between the two passes.
	for (const bool bEnabled : { true, false })
	{
		SCOPED_TRACE(bEnabled);
		Auth().setProfileId(TEXT("P1"));
		Auth().setAnonymousId(TEXT("A1"));
		// With switching not allowed, initializeIdentity(false) leaves P1 in the client. With it
		// allowed, the id would already be empty before enableAutoReconnect is called.
		Wrapper->setAlwaysAllowProfileSwitch(false);
		Wrapper->initializeIdentity(false);
		// Makes sure the stored type is empty first. Otherwise "Anonymous" below could be left
		// over from the previous pass and would prove nothing.
		ASSERT_EQ(Utf8(ReadSlot(TEXT("QuarrowSave")).AuthenticationType), "");

		Wrapper->enableAutoReconnect(bEnabled);
		EXPECT_EQ(Peer().IsAutoReconnectEnabled(), bEnabled);
		EXPECT_EQ(Utf8(ReadSlot(TEXT("QuarrowSave")).AuthenticationType), "Anonymous");
		EXPECT_EQ(Utf8(Auth().getProfileId()), "P1");
	}
}

// --- Logins and their callbacks --------------------------------------------------------------------

TEST_F(WrapperTest, LoginSendsNoProfileIdAndStoresTheOneOfItsReply)
{
	// The earlier profile id differs from the one in the reply, so each check below shows which of
	// the two is in use.
	Auth().setProfileId(TEXT("P-old"));
	Auth().setAnonymousId(TEXT("A1"));
	FRecordingCallback& Caller = NewCallback(TEXT("caller"));

	Wrapper->authenticateEmailPassword(TEXT("e@x"), TEXT("pw"), true, &Caller);
	// The login is only queued by the call above; pumping hands it to the HTTP double, where its
	// content can be read.
	Pump();
	ASSERT_EQ(Http.Num(), 1);
	const TSharedPtr<FJsonObject> Sent = LastData();
	// An empty string, not "<absent>": the field travels in the message with no value in it.
	EXPECT_EQ(Field(Sent, TEXT("profileId")), "");
	EXPECT_EQ(Field(Sent, TEXT("anonymousId")), "A1");
	EXPECT_EQ(Field(Sent, TEXT("authenticationType")), "Email");
	// Until the reply comes the slot keeps the earlier profile.
	EXPECT_EQ(Utf8(ReadSlot(TEXT("QuarrowSave")).ProfileId), "P-old");

	// The reply is an array with one entry, matching the single operation in the request.
	Answer(TEXT("[{\"status\":200,\"data\":{\"sessionId\":\"S1\",\"profileId\":\"P-new\"}}]"));
	ASSERT_EQ(Reports.size(), 1u);
	EXPECT_EQ(Utf8(Reports[0].Kind), "success");
	EXPECT_EQ(Utf8(Reports[0].Operation), "AUTHENTICATE");
	// The wrapper looks into the reply for the profile id and still passes the JSON on, so the
	// caller can read the same id from it.
	EXPECT_EQ(Field(ParseObject(Reports[0].Json)->GetObjectField(TEXT("data")), TEXT("profileId")), "P-new");
	EXPECT_EQ(Utf8(Wrapper->getStoredProfileId()), "P-new");
	EXPECT_EQ(Utf8(ReadSlot(TEXT("QuarrowSave")).ProfileId), "P-new");
}

TEST_F(WrapperTest, RepliesWithoutAProfileIdAndErrorsStoreNothingAndAreStillForwarded)
{
	struct FCase
	{
		const char* Name;
		// One entry of the reply array. The loop adds the surrounding brackets.
		const TCHAR* Entry;
		const char* Kind;
	};
	// Three of the rows are successes that carry no usable profile id: no data, no such field, or
	// an empty value. None may overwrite P1, and the caller must still hear "success".
	const FCase Cases[] = {
		{ "no data", TEXT("{\"status\":200}"), "success" },
		{ "no profile id", TEXT("{\"status\":200,\"data\":{\"sessionId\":\"S1\"}}"), "success" },
		{ "empty profile id", TEXT("{\"status\":200,\"data\":{\"sessionId\":\"S1\",\"profileId\":\"\"}}"), "success" },
		{ "error", TEXT("{\"status\":403,\"reason_code\":40307,\"status_message\":\"bad password\"}"), "error" },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Reports.clear();
		Auth().setProfileId(TEXT("P1"));
		Auth().setAnonymousId(TEXT("A1"));
		Wrapper->setAlwaysAllowProfileSwitch(false);
		FRecordingCallback& Caller = NewCallback(TEXT("caller"));
		Wrapper->authenticateUniversal(TEXT("u"), TEXT("pw"), false, &Caller);
		Pump();

		// Starting a login saves the prepared identity, so the counter is created after that. It
		// then sees only what the reply causes, which must be no save at all.
		FSaveCounter Saves;
		Answer(FString(TEXT("[")) + Case.Entry + TEXT("]"));
		ASSERT_EQ(Reports.size(), 1u);
		EXPECT_EQ(Utf8(Reports[0].Kind), Case.Kind);
		EXPECT_EQ(Saves.Count, 0);
		EXPECT_EQ(Utf8(ReadSlot(TEXT("QuarrowSave")).ProfileId), "P1");
	}
	// Reports is cleared at the start of a pass, so after the loop it still holds the last row,
	// the error. These two checks depend on that row staying last.
	EXPECT_EQ(Reports[0].Status, 403);
	EXPECT_EQ(Reports[0].Reason, 40307);
}

TEST_F(WrapperTest, LoginWithoutCallbackStillStoresItsProfileId)
{
	// With no caller to answer, the profile id must still be picked out of the reply, so the
	// storing cannot depend on a callback being given.
	Wrapper->authenticateAnonymous(nullptr, true);
	Pump();
	Answer(TEXT("[{\"status\":200,\"data\":{\"sessionId\":\"S1\",\"profileId\":\"P9\"}}]"));
	EXPECT_EQ(Utf8(ReadSlot(TEXT("QuarrowSave")).ProfileId), "P9");
	EXPECT_EQ(Utf8(ReadSlot(TEXT("QuarrowSave")).AuthenticationType), "Anonymous");
}

// Two logins in flight through one wrapper: each reply reaches the caller of its own login, once.
TEST_F(WrapperTest, EachLoginAnswersItsOwnCaller)
{
	FRecordingCallback& First = NewCallback(TEXT("first"));
	FRecordingCallback& Second = NewCallback(TEXT("second"));
	Wrapper->authenticateAnonymous(&First, true);
	Wrapper->authenticateUniversal(TEXT("u"), TEXT("pw"), true, &Second);

	Pump();
	ASSERT_EQ(Http.Num(), 1);
	// The second login is already queued but may not share the request. It waits until the first
	// is answered, which is why the second request needs another Pump.
	ASSERT_EQ(Operations(0).Num(), 1);
	EXPECT_EQ(Field(LastData(), TEXT("authenticationType")), "Anonymous");
	Answer(TEXT("[{\"status\":200,\"data\":{\"sessionId\":\"S1\",\"profileId\":\"P-first\"}}]"));
	ASSERT_EQ(Reports.size(), 1u);
	EXPECT_EQ(Utf8(Reports[0].Tag), "first");
	EXPECT_THAT(Utf8(Reports[0].Json), ::testing::HasSubstr("P-first"));

	Pump();
	ASSERT_EQ(Http.Num(), 2);
	EXPECT_EQ(Field(LastData(), TEXT("authenticationType")), "Universal");
	Answer(TEXT("[{\"status\":403,\"reason_code\":40307,\"status_message\":\"bad password\"}]"));
	ASSERT_EQ(Reports.size(), 2u);
	EXPECT_EQ(Utf8(Reports[1].Tag), "second");
	EXPECT_EQ(Utf8(Reports[1].Kind), "error");
	EXPECT_EQ(Reports[1].Reason, 40307);

	// Extra frames give a repeated or late callback the chance to show up; the count must stay at
	// two.
	for (int32 Frame = 0; Frame < 3; ++Frame) Pump();
	EXPECT_EQ(Reports.size(), 2u);
	// The refused second login leaves the profile of the first in the slot.
	EXPECT_EQ(Utf8(ReadSlot(TEXT("QuarrowSave")).ProfileId), "P-first");
}

TEST_F(WrapperTest, EveryLoginSendsItsKindThroughTheWrapper)
{
	struct FCase
	{
		const char* Type;
		// Starts one login through the wrapper. The signatures differ in number and order of
		// arguments, so each row wraps its call in a lambda of one common shape.
		std::function<void(UQuarrowWrapper*, IServerCallback*)> Start;
		// Null for the anonymous login, which takes no external id from its caller and sends the
		// stored anonymous id in that field.
		const char* ExternalId;
	};
	const TArray<uint8> Signature = { 1, 2, 3 };
	const TArray<uint8> Salt = { 4 };
	// The expected type is the text that goes to the server, which is not always the method's
	// name: authenticatePlaystation5 sends "PlaystationNetwork5". Game Center has two rows, one
	// per overload. The longer one captures Signature and Salt by reference, so both arrays are
	// declared before this table and outlive it.
	const std::vector<FCase> Cases = {
		{ "Anonymous", [](UQuarrowWrapper* W, IServerCallback* C) { W->authenticateAnonymous(C, false); }, nullptr },
		{ "Email", [](UQuarrowWrapper* W, IServerCallback* C) { W->authenticateEmailPassword(TEXT("e"), TEXT("t"), true, C); }, "e" },
		{ "Universal", [](UQuarrowWrapper* W, IServerCallback* C) { W->authenticateUniversal(TEXT("u"), TEXT("t"), true, C); }, "u" },
		{ "External", [](UQuarrowWrapper* W, IServerCallback* C) { W->authenticateExternal(TEXT("x"), TEXT("t"), TEXT("n"), true, C); }, "x" },
		{ "Facebook", [](UQuarrowWrapper* W, IServerCallback* C) { W->authenticateFacebook(TEXT("f"), TEXT("t"), true, C); }, "f" },
		{ "FacebookLimited", [](UQuarrowWrapper* W, IServerCallback* C) { W->authenticateFacebookLimited(TEXT("fl"), TEXT("t"), true, C); }, "fl" },
		{ "Oculus", [](UQuarrowWrapper* W, IServerCallback* C) { W->authenticateOculus(TEXT("o"), TEXT("t"), true, C); }, "o" },
		{ "PlaystationNetwork", [](UQuarrowWrapper* W, IServerCallback* C) { W->authenticatePlaystationNetwork(TEXT("p"), TEXT("t"), true, C); }, "p" },
		{ "PlaystationNetwork5", [](UQuarrowWrapper* W, IServerCallback* C) { W->authenticatePlaystation5(TEXT("p5"), TEXT("t"), true, C); }, "p5" },
		{ "GameCenter", [](UQuarrowWrapper* W, IServerCallback* C) { W->authenticateGameCenter(TEXT("g"), true, C); }, "g" },
		{ "GameCenter", [&](UQuarrowWrapper* W, IServerCallback* C) { W->authenticateGameCenter(TEXT("g2"), true, 1700000000000, TEXT("https://k"), Signature, Salt, TEXT("T"), C); }, "g2" },
		{ "Google", [](UQuarrowWrapper* W, IServerCallback* C) { W->authenticateGoogle(TEXT("go"), TEXT("t"), true, C); }, "go" },
		{ "GoogleOpenId", [](UQuarrowWrapper* W, IServerCallback* C) { W->authenticateGoogleOpenId(TEXT("goi"), TEXT("t"), true, C); }, "goi" },
		{ "Apple", [](UQuarrowWrapper* W, IServerCallback* C) { W->authenticateApple(TEXT("a"), TEXT("t"), true, C); }, "a" },
		{ "EpicGames", [](UQuarrowWrapper* W, IServerCallback* C) { W->authenticateEpicGames(TEXT("ep"), TEXT("t"), true, C); }, "ep" },
		{ "Steam", [](UQuarrowWrapper* W, IServerCallback* C) { W->authenticateSteam(TEXT("s"), TEXT("t"), true, C); }, "s" },
		{ "Twitter", [](UQuarrowWrapper* W, IServerCallback* C) { W->authenticateTwitter(TEXT("tw"), TEXT("t"), TEXT("s"), true, C); }, "tw" },
		{ "Handoff", [](UQuarrowWrapper* W, IServerCallback* C) { W->authenticateHandoff(TEXT("h"), TEXT("t"), true, C); }, "h" },
		{ "SettopHandoff", [](UQuarrowWrapper* W, IServerCallback* C) { W->authenticateSettopHandoff(TEXT("sh"), C); }, "sh" },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Type);
		Reports.clear();
		// The previous row's reply left P2 behind, so the ids are set again. Otherwise the
		// anonymous row would give a different result if it were moved down the table.
		Auth().setProfileId(TEXT("P1"));
		Auth().setAnonymousId(TEXT("A1"));
		FRecordingCallback& Caller = NewCallback(TEXT("caller"));
		Case.Start(Wrapper, &Caller);
		// Converted to std::string so that the text is compared and not two pointers. The wrapper
		// keeps a type only for an anonymous login; for the other kinds it is empty, although the
		// message names the kind.
		const bool bAnonymous = std::string(Case.Type) == "Anonymous";
		EXPECT_EQ(Utf8(Wrapper->getAuthenticationType()), bAnonymous ? "Anonymous" : "");

		Pump();
		const TSharedPtr<FJsonObject> Sent = LastData();
		EXPECT_EQ(Field(Sent, TEXT("authenticationType")), Case.Type);
		EXPECT_EQ(Field(Sent, TEXT("externalId")), Case.ExternalId ? Case.ExternalId : "A1");
		// Only the anonymous login sends the stored P1. The others send an empty id, and the
		// server's reply decides the profile.
		EXPECT_EQ(Field(Sent, TEXT("profileId")), bAnonymous ? "P1" : "");

		Answer(TEXT("[{\"status\":200,\"data\":{\"sessionId\":\"S1\",\"profileId\":\"P2\"}}]"));
		ASSERT_EQ(Reports.size(), 1u);
		EXPECT_EQ(Utf8(ReadSlot(TEXT("QuarrowSave")).ProfileId), "P2");
	}
}

// --- Logout ------------------------------------------------------------------------------------------

TEST_F(WrapperTest, LogoutForgetsTheProfileOnlyWhenAsked)
{
	SignIn(TEXT("P1"));
	// Copied before the logouts so that it can be shown to outlive them: forgetting the profile
	// must not touch the anonymous id.
	const FString AnonymousId = Wrapper->getStoredAnonymousId();

	Wrapper->logout(false, nullptr);
	EXPECT_EQ(Utf8(Wrapper->getStoredProfileId()), "P1");
	EXPECT_EQ(Utf8(ReadSlot(TEXT("QuarrowSave")).ProfileId), "P1");
	EXPECT_TRUE(Wrapper->canReconnect());

	// No Pump or Answer follows, so the profile is forgotten when logout is called and not when
	// the server confirms it.
	Wrapper->logout(true, nullptr);
	EXPECT_EQ(Utf8(Wrapper->getStoredProfileId()), "");
	EXPECT_EQ(Utf8(Wrapper->getStoredAnonymousId()), Utf8(AnonymousId));
	EXPECT_EQ(Utf8(ReadSlot(TEXT("QuarrowSave")).ProfileId), "");
	EXPECT_FALSE(Wrapper->canReconnect());
	// Both logouts are still waiting in the queue, which confirms that the checks above did not
	// depend on a reply.
	EXPECT_EQ(Peer().QueuedOperations(), (TArray<FString>{ TEXT("LOGOUT"), TEXT("LOGOUT") }));
}

TEST_F(WrapperTest, LogoutOnApplicationQuitDropsEverythingElseAndSendsAtOnce)
{
	SignIn(TEXT("P1"));
	FRecordingCallback& InFlight = NewCallback(TEXT("in flight"));
	FRecordingCallback& Queued = NewCallback(TEXT("queued"));
	FRecordingCallback& Logout = NewCallback(TEXT("logout"));
	// This call is put on the wire by the Pump below, while the one made after it stays in the
	// queue. The quit logout has to displace both kinds.
	Wrapper->getClient()->sendRequest(new ServerCall(ServiceName::PlayerState, ServiceOperation::Read, MakeShared<FJsonObject>(), &InFlight));
	Pump();
	// Taken while the first call is unanswered, so the logout must show up as exactly one more
	// request.
	const int32 Sent = Http.Num();
	Wrapper->getClient()->sendRequest(new ServerCall(ServiceName::PlayerState, ServiceOperation::Read, MakeShared<FJsonObject>(), &Queued));

	Wrapper->logoutOnApplicationQuit(true, &Logout);
	ASSERT_EQ(Http.Num(), Sent + 1) << "the logout must leave within the call";
	// The queued READ must not share the request with the logout.
	EXPECT_EQ(Operations(Http.Num() - 1), (TArray<FString>{ TEXT("LOGOUT") }));
	EXPECT_EQ(Utf8(ReadSlot(TEXT("QuarrowSave")).ProfileId), "");

	Answer(TEXT("[{\"status\":200,\"data\":{}}]"));
	// After the reply and three more frames only the logout's caller has heard anything; the
	// callers of the dropped calls get neither success nor error.
	for (int32 Frame = 0; Frame < 3; ++Frame) Pump();
	ASSERT_EQ(Reports.size(), 1u);
	EXPECT_EQ(Utf8(Reports[0].Tag), "logout");
}

// --- Smart switch ---------------------------------------------------------------------------------

TEST_F(WrapperTest, SmartSwitchWithoutSessionSendsTheLoginAtOnce)
{
	Auth().setProfileId(TEXT("P-saved"));
	Auth().setAnonymousId(TEXT("A1"));
	// Puts P-saved into the slot on purpose, so that the final check can show the switch left the
	// slot alone.
	Wrapper->saveData();
	FRecordingCallback& Caller = NewCallback(TEXT("caller"));

	Wrapper->smartSwitchAuthenticateEmailPassword(TEXT("e@x"), TEXT("pw"), true, &Caller);
	// Without a session there is no current profile to delete or leave, so neither an identity
	// query nor a logout comes before the login.
	EXPECT_EQ(Peer().QueuedOperations(), (TArray<FString>{ TEXT("AUTHENTICATE") }));

	Pump();
	EXPECT_EQ(Field(LastData(), TEXT("authenticationType")), "Email");
	Answer(TEXT("[{\"status\":200,\"data\":{\"sessionId\":\"S2\",\"profileId\":\"P-switched\"}}]"));
	ASSERT_EQ(Reports.size(), 1u);
	EXPECT_EQ(Utf8(Reports[0].Kind), "success");
	// The pipeline took the new profile; the wrapper saved nothing of the switch.
	EXPECT_EQ(Utf8(Auth().getProfileId()), "P-switched");
	EXPECT_EQ(Utf8(ReadSlot(TEXT("QuarrowSave")).ProfileId), "P-saved");
}

TEST_F(WrapperTest, SmartSwitchDeletesAProfileWithoutIdentitiesAndLogsOutOneWithIdentities)
{
	struct FCase
	{
		const char* Name;
		const TCHAR* Identities;
		// The operation that must follow the identity query. With "identities":{} the profile is
		// deleted by FULL_PLAYER_RESET; with an Email entry it could be signed in to again, so the
		// switch only logs out.
		const TCHAR* Step;
	};
	const FCase Cases[] = {
		{ "no identities", TEXT("{}"), TEXT("FULL_PLAYER_RESET") },
		{ "an identity", TEXT("{\"Email\":\"e@x\"}"), TEXT("LOGOUT") },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Reports.clear();
		SignIn(TEXT("P1"));
		FRecordingCallback& Caller = NewCallback(TEXT("caller"));
		Wrapper->smartSwitchAuthenticateUniversal(TEXT("u"), TEXT("pw"), true, &Caller);
		Pump();
		// The HTTP double keeps its requests across rows, so the newest one is found by counting
		// from the end.
		EXPECT_EQ(Operations(Http.Num() - 1), (TArray<FString>{ TEXT("GET_IDENTITIES") }));
		Answer(FString::Printf(TEXT("[{\"status\":200,\"data\":{\"identities\":%s}}]"), Case.Identities));
		// The query is an inner step of the switch, and its success must not reach the caller as
		// if the login had finished.
		EXPECT_TRUE(Reports.empty());

		// Whatever the game queues next does not travel with the delete or the logout.
		Wrapper->getClient()->sendRequest(new ServerCall(ServiceName::PlayerState, ServiceOperation::Read, MakeShared<FJsonObject>(), nullptr));
		Pump();
		EXPECT_EQ(Operations(Http.Num() - 1), (TArray<FString>{ Case.Step }));
		Answer(TEXT("[{\"status\":200,\"data\":{}}]"));

		// The reply to the delete or logout ends the old session before the new login is sent.
		EXPECT_FALSE(Wrapper->getClient()->isAuthenticated());

		// The new login goes first and alone; the game's call follows with the new session.
		Pump();
		EXPECT_EQ(Operations(Http.Num() - 1), (TArray<FString>{ TEXT("AUTHENTICATE") }));
		EXPECT_EQ(Field(LastData(), TEXT("authenticationType")), "Universal");
		Answer(TEXT("[{\"status\":200,\"data\":{\"sessionId\":\"S2\",\"profileId\":\"P2\"}}]"));
		// Three requests were answered, but the caller gets one report, and it is the one for the
		// login.
		ASSERT_EQ(Reports.size(), 1u);
		EXPECT_EQ(Utf8(Reports[0].Kind), "success");
		EXPECT_EQ(Utf8(Reports[0].Operation), "AUTHENTICATE");

		Pump();
		EXPECT_EQ(Operations(Http.Num() - 1), (TArray<FString>{ TEXT("READ") }));
		// Answering the READ leaves nothing in flight when the next row signs in.
		Answer(TEXT("[{\"status\":200,\"data\":{}}]"));
	}
}

// Only a present and empty "identities" object lets the switch delete the profile; an answer it
// cannot read reaches the caller as an error and nothing is sent.
TEST_F(WrapperTest, SmartSwitchRefusesIdentityAnswersItCannotRead)
{
	// Ways in which the identities can be missing or of the wrong type: no data, data that is a
	// number, no such field, null, an array, a string, and a field under another name. Taking one
	// of these for "no identities" would delete a player's profile.
	const TCHAR* const Entries[] = {
		TEXT("{\"status\":200}"),
		TEXT("{\"status\":200,\"data\":5}"),
		TEXT("{\"status\":200,\"data\":{}}"),
		TEXT("{\"status\":200,\"data\":{\"identities\":null}}"),
		TEXT("{\"status\":200,\"data\":{\"identities\":[]}}"),
		TEXT("{\"status\":200,\"data\":{\"identities\":\"\"}}"),
		TEXT("{\"status\":200,\"data\":{\"Identity\":{}}}"),
	};
	// Signing in once is enough, because a refused answer leaves the session open, as the last
	// check of each pass confirms.
	SignIn(TEXT("P1"));
	for (const TCHAR* Entry : Entries)
	{
		SCOPED_TRACE(Utf8(Entry));
		Reports.clear();
		FRecordingCallback& Caller = NewCallback(TEXT("caller"));
		Wrapper->smartSwitchAuthenticateSteam(TEXT("s"), TEXT("t"), true, &Caller);
		Pump();
		Answer(FString(TEXT("[")) + Entry + TEXT("]"));

		ASSERT_EQ(Reports.size(), 1u);
		EXPECT_EQ(Utf8(Reports[0].Kind), "error");
		EXPECT_EQ(Utf8(Reports[0].Service), "identity");
		EXPECT_EQ(Utf8(Reports[0].Operation), "GET_IDENTITIES");
		EXPECT_EQ(Reports[0].Status, 900);
		EXPECT_EQ(Reports[0].Reason, 40408);
		EXPECT_EQ(Field(ParseObject(Reports[0].Json), TEXT("statusMessage")), "Unable to parse response");
		// Counted after the refused answer. Three frames must add no request and the queue must be
		// empty, so no delete, logout or login is waiting either.
		const int32 Sent = Http.Num();
		for (int32 Frame = 0; Frame < 3; ++Frame) Pump();
		EXPECT_EQ(Http.Num(), Sent);
		EXPECT_EQ(Peer().QueuedOperations().Num(), 0);
		EXPECT_TRUE(Wrapper->getClient()->isAuthenticated());
	}
}

TEST_F(WrapperTest, SmartSwitchStopsAtAFailedStep)
{
	struct FCase
	{
		const char* Name;
		// Answers before the failing one.
		std::vector<const TCHAR*> Before;
		// The step that receives the error reply, and the operation the caller must see in its
		// report.
		const char* FailedOperation;
	};
	const FCase Cases[] = {
		{ "identity query", {}, "GET_IDENTITIES" },
		{ "logout", { TEXT("[{\"status\":200,\"data\":{\"identities\":{\"Email\":\"e\"}}}]") }, "LOGOUT" },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Reports.clear();
		SignIn(TEXT("P1"));
		FRecordingCallback& Caller = NewCallback(TEXT("caller"));
		Wrapper->smartSwitchAuthenticateGoogle(TEXT("g"), TEXT("t"), true, &Caller);
		// Replays the good answers that lead up to the failing step. With none, the loop does
		// nothing and the identity query itself gets the error.
		for (const TCHAR* Answered : Case.Before)
		{
			Pump();
			Answer(Answered);
		}
		Pump();
		Answer(TEXT("[{\"status\":500,\"reason_code\":50001,\"status_message\":\"broken\"}]"));

		ASSERT_EQ(Reports.size(), 1u);
		EXPECT_EQ(Utf8(Reports[0].Kind), "error");
		EXPECT_EQ(Utf8(Reports[0].Operation), Case.FailedOperation);
		EXPECT_EQ(Reports[0].Status, 500);
		EXPECT_EQ(Reports[0].Reason, 50001);
		// The caller already has its error, so a login sent after this point would change the
		// player behind its back.
		const int32 Sent = Http.Num();
		for (int32 Frame = 0; Frame < 3; ++Frame) Pump();
		EXPECT_EQ(Http.Num(), Sent) << "no login after a failed step";
	}
}

TEST_F(WrapperTest, SmartSwitchGameCenterAndAdvancedSendTheRightLogin)
{
	// Verification data without a signature gives an empty token: the plain Game Center login.
	Wrapper->smartSwitchAuthenticateGameCenter(TEXT("gc"), true, 1700000000000, TEXT("https://k"), TArray<uint8>(), TArray<uint8>{ 1 },
		TEXT("T"), nullptr);
	// This test never signs in, so both switches go straight to the login and the first request is
	// already the one to inspect.
	Pump();
	TSharedPtr<FJsonObject> Sent = LastData();
	EXPECT_EQ(Field(Sent, TEXT("authenticationType")), "GameCenter");
	EXPECT_EQ(Field(Sent, TEXT("externalId")), "gc");
	EXPECT_EQ(Field(Sent, TEXT("authenticationToken")), "");
	// The login has to be answered before the next can leave. This reply opens no session, so the
	// second switch again starts with its login.
	Answer(TEXT("[{\"status\":202,\"reason_code\":40206,\"status_message\":\"missing\"}]"));

	FAuthenticationIds Ids;
	Ids.externalId = TEXT("adv");
	Ids.authenticationToken = TEXT("tok");
	Ids.authenticationSubType = TEXT("sub");
	Wrapper->smartSwitchAuthenticateAdvanced(EQWAuthType::Steam, Ids, false, TEXT("{\"k\":1}"), nullptr);
	Pump();
	Sent = LastData();
	EXPECT_EQ(Field(Sent, TEXT("authenticationType")), "Steam");
	EXPECT_EQ(Field(Sent, TEXT("externalId")), "adv");
	EXPECT_EQ(Field(Sent, TEXT("authenticationToken")), "tok");
	// The sub type of the ids travels under the name externalAuthName.
	EXPECT_EQ(Field(Sent, TEXT("externalAuthName")), "sub");
	// Checks only that the extra JSON is present in the message, not its content.
	ASSERT_TRUE(Sent->HasField(TEXT("extraJson")));
	Answer(TEXT("[{\"status\":202,\"reason_code\":40206,\"status_message\":\"missing\"}]"));
}

TEST_F(WrapperTest, SmartSwitchOfAKindWithoutLoginAnswersTheCaller)
{
	FRecordingCallback& Caller = NewCallback(TEXT("caller"));
	// Hands the switch's callback directly to the step that would query the identities. The kind
	// Unknown has no login to send, so the caller must get an error within this call: nothing is
	// pumped, and nothing may be queued.
	Wrapper->getIdentitiesCallback(
		new SmartSwitchAuthenticateCallback(Wrapper, EQWAuthType::Unknown, TEXT("u"), TEXT("t"), true, &Caller));
	ASSERT_EQ(Reports.size(), 1u);
	EXPECT_EQ(Utf8(Reports[0].Kind), "error");
	EXPECT_EQ(Utf8(Reports[0].Operation), "AUTHENTICATE");
	EXPECT_EQ(Peer().QueuedOperations().Num(), 0);
}

// --- Lifetime ----------------------------------------------------------------------------------------

// Logins and switches whose calls never get an answer are freed with the wrapper (the sanitizer
// build finds any that leak), and their callers hear nothing.
TEST_F(WrapperTest, WhatIsInFlightGoesWithTheWrapper)
{
	// A session is needed for the switch below to begin with an identity query, which then stays
	// unanswered.
	SignIn(TEXT("P1"));
	FRecordingCallback& Caller = NewCallback(TEXT("caller"));
	Wrapper->smartSwitchAuthenticateApple(TEXT("a"), TEXT("t"), true, &Caller);
	Pump();
	ASSERT_EQ(Operations(Http.Num() - 1), (TArray<FString>{ TEXT("GET_IDENTITIES") }));
	// These two pile up behind the query in flight, one plain login and one switch, each with its
	// own wrapper callback waiting for an answer.
	Wrapper->authenticateAnonymous(&Caller, false);
	Wrapper->smartSwitchAuthenticateTwitter(TEXT("t"), TEXT("k"), TEXT("s"), true, &Caller);
	// A login discarded unanswered.
	Wrapper->getClient()->flushCachedMessages(false);
	// Queued after the flush, so the wrapper is destroyed with a fresh login pending as well as
	// with discarded ones behind it.
	Wrapper->authenticateNintendo(TEXT("n"), TEXT("t"), true, &Caller);

	DestroyWrapper(Wrapper);
	// Cleared so that nothing goes on to use the destroyed wrapper through this pointer.
	Wrapper = nullptr;
	EXPECT_TRUE(Reports.empty());
}

// --- Initialisation ------------------------------------------------------------------------------------

class WrapperInitTest : public FWrapperFixture
{
protected:
	// Builds a native configuration with the fixed main app 20001 and the given children, then
	// stores it as the project's file. An ASSERT that fails here leaves only this helper; the
	// calling test goes on.
	void WriteNativeFile(const std::vector<QWConfigTest::FWriterApp>& Children, const std::string& ServerUrl, const std::string& Version)
	{
		QWConfigTest::FWriterFile File;
		File.Main = { "20001", "Main", "main-secret", "" };
		File.Children = Children;
		File.ServerUrl = ServerUrl;
		File.AppVersion = Version;
		const std::vector<std::string> Texts = QWConfigTest::WriteNativeFiles(WorkDir(), { File });
		// One input file must give one text, which is checked before the first element is used.
		ASSERT_EQ(Texts.size(), 1u);
		WriteNative(Texts[0]);
	}

	// Initialises a wrapper from the project and sends one login, to see the URL it goes to.
	UQuarrowWrapper* InitAndSend(bool& bInitialized)
	{
		UQuarrowWrapper* Wrapper = NewWrapper();
		// Set before init so that no request can go out through another factory; the login's URL
		// is then read from Http.
		Wrapper->getClient()->getComms()->SetHttpRequestFactory(Http.Factory());
		bInitialized = Wrapper->init();
		// A client that failed to initialise is sent nothing. The caller learns of it through the
		// flag and still gets the wrapper.
		if (bInitialized)
		{
			Wrapper->authenticateAnonymous(nullptr, true);
			// Sends the queued login, so that its URL can be read when this helper returns.
			Wrapper->runCallbacks();
		}
		return Wrapper;
	}

	FManualClock Clock{ 1000.0 };
	FScriptedHttp Http;
};

TEST_F(WrapperInitTest, InitFromTheNativeConfigurationLogsWhatItDid)
{
	struct FCase
	{
		const char* Name;
		std::vector<QWConfigTest::FWriterApp> Children;
		std::string ServerUrl;
		std::string Version;
		// The version in the project's own settings, which is used when the native file has none:
		// the last row expects 7.7 from here.
		std::string ProjectVersion;
		std::string ExpectedUrl;
		std::string ExpectedVersion;
		std::string ExpectedLine;
	};
	// Taken from the library instead of written out, so the row without a server URL follows the
	// default wherever it points.
	const std::string DefaultUrl = Utf8(UQuarrowFunctionLibrary::GetDefaultDispatcherUrl());
	const std::string DefaultEnvironment = Utf8(UQuarrowFunctionLibrary::GetEnvironmentFromUrl(UQuarrowFunctionLibrary::GetDefaultDispatcherUrl()));
	// With its own server URL the log line shows that URL; with the default it shows the name of
	// the environment. Children are listed by id, separated by commas, or as "none".
	const std::vector<FCase> Cases = {
		{ "no children", {}, "http://127.0.0.1:9/dispatcherv2", "2.0.0", "", "http://127.0.0.1:9/dispatcherv2", "2.0.0",
			"quarrow: initialized app 20001 on http://127.0.0.1:9/dispatcherv2, version 2.0.0. Child apps for switchToChildProfile: none" },
		{ "two children", { { "20002", "Kid", "kid-secret", "" }, { "20003", "Kid2", "kid2-secret", "" } }, "http://127.0.0.1:9/dispatcherv2",
			"2.0.0", "", "http://127.0.0.1:9/dispatcherv2", "2.0.0",
			"quarrow: initialized app 20001 on http://127.0.0.1:9/dispatcherv2, version 2.0.0. Child apps for switchToChildProfile: 20002, 20003" },
		{ "no server URL, project version", {}, "", "", "7.7", DefaultUrl, "7.7",
			"quarrow: initialized app 20001 on " + DefaultEnvironment + ", version 7.7. Child apps for switchToChildProfile: none" },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		WriteNativeFile(Case.Children, Case.ServerUrl, Case.Version);
		WriteProjectVersion(Case.ProjectVersion);
		WriteSettings("[Credentials]\nDebugLogging=True\n");
		// The config system is started again after the files are written, so that it reads this
		// row's settings and not those of the row before.
		FConfigCacheIni::InitializeConfigSystem();

		// Capturing starts after the setup, so the lines checked below come from init and the
		// login.
		QWConfigTest::FLogCapture Log;
		bool bInitialized = false;
		UQuarrowWrapper* Wrapper = InitAndSend(bInitialized);
		ASSERT_TRUE(bInitialized);
		EXPECT_TRUE(Wrapper->getClient()->isLoggingEnabled());
		EXPECT_EQ(Utf8(Wrapper->getClient()->getAppId()), "20001");
		EXPECT_EQ(Utf8(Wrapper->getClient()->getAppVersion()), Case.ExpectedVersion);
		// Http is shared by the rows, so the newest request is the one that belongs to this
		// wrapper.
		EXPECT_EQ(Utf8(Http.Last().GetURL()), Case.ExpectedUrl);

		std::vector<std::string> Lines;
		for (const FString& Line : Log.Messages(TEXT("LogQuarrow"), ELogVerbosity::Log))
		{
			// Other lines in the same category are left out; among those with this prefix there
			// must be exactly one, in the exact wording.
			if (Line.StartsWith(TEXT("quarrow: "))) Lines.push_back(Utf8(Line));
		}
		EXPECT_THAT(Lines, ::testing::ElementsAre(Case.ExpectedLine));
		EXPECT_TRUE(ReadSlot(TEXT("QuarrowSave")).Found) << "init loads (and so writes) the slot";
		DestroyWrapper(Wrapper);
	}
}

// Without any version the client refuses to initialise: init says so and claims no success.
TEST_F(WrapperInitTest, InitWithoutAnyVersionFails)
{
	WriteNativeFile({}, "http://127.0.0.1:9/dispatcherv2", "");
	WriteProjectVersion("");
	// Logging is on, so the missing success line below means that init claimed no success, not
	// that logging was silent.
	WriteSettings("[Credentials]\nDebugLogging=True\n");
	FConfigCacheIni::InitializeConfigSystem();

	QWConfigTest::FLogCapture Log;
	UQuarrowWrapper* Wrapper = NewWrapper();
	EXPECT_FALSE(Wrapper->init());
	EXPECT_FALSE(Wrapper->getClient()->getComms()->IsInitialized());
	EXPECT_THAT(Log.Messages(TEXT("LogTemp"), ELogVerbosity::Error),
		::testing::ElementsAre(FString(TEXT("ERROR | Failed to initialize quarrow - appVersion was null or empty"))));
	EXPECT_FALSE(Log.AnyContains(TEXT("quarrow: initialized")));
}

TEST_F(WrapperInitTest, InitWritesNothingWhileLoggingIsOff)
{
	// No settings file is written here, so debug logging keeps its default, which is off.
	WriteNativeFile({}, "http://127.0.0.1:9/dispatcherv2", "2.0.0");
	QWConfigTest::FLogCapture Log;
	bool bInitialized = false;
	InitAndSend(bInitialized);
	// A failed init would also write no success line, so success is required before the absence of
	// lines means anything.
	ASSERT_TRUE(bInitialized);
	// Looks at the captured lines of all categories and verbosities, unlike the table test, which
	// reads one category.
	for (const FLogMessage& Line : Log.Lines)
	{
		EXPECT_FALSE(Line.Message.StartsWith(TEXT("quarrow: "))) << Utf8(Line.Message);
	}
}

TEST_F(WrapperInitTest, InitWithoutUsableConfigurationLogsOneErrorAndLoadsNothing)
{
	// Native and Settings are file contents. An empty string means that the file does not exist at
	// all, not that it is empty.
	struct FCase
	{
		const char* Name;
		std::string Native;
		std::string Settings;
		std::string Expected;
	};
	const std::string ConfigPath = Utf8(FQWConfigStore::GetConfigPath());
	// The expected message contains this path, so its ending is checked first: the message has to
	// lead the reader to the right file.
	ASSERT_THAT(ConfigPath, ::testing::EndsWith("/Config/QuarrowNative.ini"));
	const std::string NoApp = "quarrow: no app configured in " + ConfigPath
		+ ". Open Tools > quarrow in the editor and sign in to pick your app. The client has NOT been initialized.";
	// A damaged native file is reported like a missing one. Old settings that hold the secret in
	// plain text get their own message, because the user has to update them and not pick an app
	// for the first time.
	const std::vector<FCase> Cases = {
		{ "nothing", "", "", NoApp },
		{ "legacy settings", "", "[Credentials]\nAppId=123\nAppSecret=plain\n",
			"quarrow: Config/QuarrowSettings.ini still holds the app secret in plain text. Open Tools > quarrow in the editor to update it. The client has NOT been initialized." },
		{ "damaged native file", "[Quarrow]\nnonsense\n", "", NoApp },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Removes what the previous row left behind; otherwise the damaged row would still find
		// the legacy settings. Removing a file that does not exist is no error.
		std::filesystem::remove(NativePath());
		std::filesystem::remove(SettingsPath());
		if (!Case.Native.empty()) WriteNative(Case.Native);
		if (!Case.Settings.empty()) WriteSettings(Case.Settings);
		FConfigCacheIni::InitializeConfigSystem();

		QWConfigTest::FLogCapture Log;
		UQuarrowWrapper* Wrapper = NewWrapper();
		EXPECT_FALSE(Wrapper->init());
		std::vector<std::string> Errors;
		for (const FString& Line : Log.Messages(TEXT("LogQuarrow"), ELogVerbosity::Error)) Errors.push_back(Utf8(Line));
		EXPECT_THAT(Errors, ::testing::ElementsAre(Case.Expected));
		EXPECT_TRUE(Log.Messages(TEXT("LogQuarrow"), ELogVerbosity::Log).empty()) << "the slot must not be loaded";
		// Loading the slot also writes it, so a missing save file shows that init stopped before
		// that step.
		EXPECT_FALSE(std::filesystem::exists(Root / "Saved" / "SaveGames" / "QuarrowSave.sav"));
		EXPECT_FALSE(Wrapper->getClient()->getComms()->IsInitialized());
		DestroyWrapper(Wrapper);
	}
}

TEST_F(WrapperInitTest, ExplicitInitialisationLoadsTheSlotAndRemembersNoSecret)
{
	// Seeds the slot before a wrapper exists, so the ids seen below can only have been loaded from
	// it.
	WriteSlot(TEXT("QuarrowSave"), TEXT("P1"), TEXT("A1"), TEXT("Anonymous"));
	UQuarrowWrapper* Explicit = NewWrapper();
	Explicit->initialize(TEXT("http://127.0.0.1:9/dispatcherv2"), TEXT("s3cret"), TEXT("10001"), TEXT("1.0"));
	EXPECT_EQ(Utf8(Explicit->getStoredProfileId()), "P1");
	EXPECT_EQ(Utf8(Explicit->getAuthenticationType()), "Anonymous");

	TMap<FString, FString> Secrets;
	// The map holds the secret of the main app 10001 next to that of its child.
	Secrets.Add(TEXT("10001"), TEXT("s3cret"));
	Secrets.Add(TEXT("10002"), TEXT("kid"));
	UQuarrowWrapper* WithApps = NewWrapper();
	WithApps->initializeWithApps(TEXT("http://127.0.0.1:9/dispatcherv2"), TEXT("10001"), Secrets, TEXT("1.0"), TEXT("Co"), TEXT("Game"));
	EXPECT_TRUE(WithApps->getClient()->getComms()->IsInitialized());
	// The second way of initialising loads the slot as well: A1 was never passed to it.
	EXPECT_EQ(Utf8(WithApps->getStoredAnonymousId()), "A1");
}

TEST(WrapperReflection, WrapperAndSaveRecordAreRegistered)
{
	// Looked up by the path the engine registers, which leaves off the U prefix of the C++ class
	// name.
	UClass* Wrapper = FReflectionRegistry::FindClass(TEXT("/Script/QWClientPlugin.QuarrowWrapper"));
	ASSERT_NE(Wrapper, nullptr);
	EXPECT_EQ(Wrapper->GetSuperClass(), UObject::StaticClass());
	// The wrapper exposes no reflected fields, so the garbage collector sees no object references
	// through it.
	EXPECT_EQ(Wrapper->GetProperties().Num(), 0);

	UClass* Save = FReflectionRegistry::FindClass(TEXT("/Script/QWClientPlugin.QuarrowSave"));
	ASSERT_NE(Save, nullptr);
	EXPECT_EQ(Save->GetSuperClass(), USaveGame::StaticClass());
	std::vector<std::string> Names;
	for (FProperty* Property : Save->GetProperties()) Names.push_back(Utf8(Property->GetName()));
	// Checks names and order together. The engine stores saved properties by name, so renaming one
	// would make existing saves lose that value.
	EXPECT_THAT(Names, ::testing::ElementsAre("ProfileId", "AnonymousId", "AuthenticationType", "SaveSlotName", "UserIndex"));
}
