// The social, group and competition services beyond their requests: the wire strings of the
// service enumerations and their fallbacks, the client's accessors, the report of a friend
// platform without a wire string, and the deferred error of a push registration with an empty
// token, with and without a game world (engine frames on the manual clock).

#include "CommsTestSupport.h"
#include "Engine/World.h"
#include "Misc/EngineLoop.h"
#include "QWPlatform.h"
#include "QuarrowAsyncMatch.h"
#include "QuarrowChat.h"
#include "QuarrowFriend.h"
#include "QuarrowGroup.h"
#include "QuarrowGroupFile.h"
#include "QuarrowLeaderboard.h"
#include "QuarrowMatchmaking.h"
#include "QuarrowMessaging.h"
#include "QuarrowOneWayMatch.h"
#include "QuarrowPresence.h"
#include "QuarrowPushNotification.h"
#include "QuarrowTournament.h"
#include "TimerManager.h"
#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	// One row of the name table: what was asked, the string expected and the string received.
	// Enumeration and Value are there to name the row when a comparison fails, since a bare string
	// mismatch would not say which value was converted.
	struct FWireName
	{
		const char* Enumeration;
		int Value;
		const char* Expected;
		FString Actual;
	};

	// Complete body of the push registration's error, compared as text, so field order and spacing
	// count. The message ends with a colon and a space because the rejected token, which follows
	// them, is empty.
	const char* const InvalidTokenError = R"({"status":400,"reason_code":40419,"message":"Invalid device token: "})";
}

TEST(ServiceEnumerationTest, EveryValueHasItsWireStringOrTheFallback)
{
	// The position in this list is the enumeration value, so the order must follow EQWPlatform.
	// Index 0 expects ANG although its entry is called GOOGLE_PLAY_ANDROID, and index 20, the
	// entry NINTENDO, expects the fallback: a declared entry need not have a wire string.
	const char* const Platforms[] = { "ANG", "AMAZON", "BB", "FB", "OCULUS", "IOS", "LINUX", "MAC", "WEB", "WINDOWS", "WINP", "XBOX_360",
		"PS3", "XBOX_ONE", "PS4", "WATCH_OS", "WII", "PS_VITA", "TIZEN", "ROKU", "TYPE_NOT_FOUND", "VISION_OS", "UNKNOWN" };
	std::vector<FWireName> Names;
	for (int Value = 0; Value < 23; ++Value)
	{
		Names.push_back({ "EQWPlatform", Value, Platforms[Value], QWPlatform::EnumToString(static_cast<EQWPlatform>(Value)) });
	}
	// 23 is the first value past the last entry and 255 lies far beyond it. Both must give the
	// fallback text, not an empty string.
	for (int Value : { 23, 255 })
	{
		Names.push_back({ "EQWPlatform", Value, "TYPE_NOT_FOUND", QWPlatform::EnumToString(static_cast<EQWPlatform>(Value)) });
	}
	// Read in step with RoleValues: the last two rows pair 4 and 255 with the fallback. Unlike the
	// platforms, the index is not the value here, so the two arrays must keep the same length and
	// order.
	const char* const Roles[] = { "OWNER", "ADMIN", "MEMBER", "OTHER", "TYPE_NOT_FOUND", "TYPE_NOT_FOUND" };
	const int RoleValues[] = { 0, 1, 2, 3, 4, 255 };
	for (int Index = 0; Index < 6; ++Index)
	{
		Names.push_back({ "ERole", RoleValues[Index], Roles[Index], QWRole::EnumToString(static_cast<ERole>(RoleValues[Index])) });
	}
	// This enumeration has its own fallback, STRATEGY_NOT_FOUND, where the others answer
	// TYPE_NOT_FOUND.
	const char* const Strategies[] = { "JoinFirstGroup", "JoinRandomGroup", "STRATEGY_NOT_FOUND", "STRATEGY_NOT_FOUND" };
	const int StrategyValues[] = { 0, 1, 2, 255 };
	for (int Index = 0; Index < 4; ++Index)
	{
		Names.push_back({ "EAutoJoinStrategy", StrategyValues[Index], Strategies[Index],
			QWAutoJoinStrategy::EnumToString(static_cast<EAutoJoinStrategy>(StrategyValues[Index])) });
	}
	// The index is the value again; 4 is the first value past LOW_VALUE and so expects the
	// fallback.
	const char* const Types[] = { "HIGH_VALUE", "CUMULATIVE", "LAST_VALUE", "LOW_VALUE", "TYPE_NOT_FOUND" };
	for (int Value = 0; Value < 5; ++Value)
	{
		Names.push_back({ "ESocialLeaderboardType", Value, Types[Value],
			QWSocialLeaderboardType::EnumToString(static_cast<ESocialLeaderboardType>(Value)) });
	}
	const char* const Rotations[] = { "NEVER", "DAILY", "WEEKLY", "MONTHLY", "YEARLY", "TYPE_NOT_FOUND" };
	for (int Value = 0; Value < 6; ++Value)
	{
		Names.push_back({ "ERotationType", Value, Rotations[Value], QWRotationType::EnumToString(static_cast<ERotationType>(Value)) });
	}
	const char* const Orders[] = { "HIGH_TO_LOW", "LOW_TO_HIGH", "TYPE_NOT_FOUND", "TYPE_NOT_FOUND" };
	const int OrderValues[] = { 0, 1, 2, 255 };
	for (int Index = 0; Index < 4; ++Index)
	{
		Names.push_back({ "EQWSortOrder", OrderValues[Index], Orders[Index], QWSortOrder::EnumToString(static_cast<EQWSortOrder>(OrderValues[Index])) });
	}

	// Comparing after all rows are collected, with a non-fatal check, lets one run show all the
	// wrong strings together.
	for (const FWireName& Name : Names)
	{
		EXPECT_EQ(ToUtf8(Name.Actual), Name.Expected) << Name.Enumeration << " " << Name.Value;
	}
}

TEST(ServiceEnumerationTest, EnumerationsAreReflectedWithTheirEntriesInOrder)
{
	// Entry names as reflection must list them. The position of a name is also its expected value,
	// so an inserted, removed or reordered entry fails here even when the wire strings still
	// match.
	const std::vector<std::pair<const char*, std::vector<const char*>>> Enumerations = {
		{ "EQWPlatform", { "GOOGLE_PLAY_ANDROID", "AMAZON_ANDROID", "BLACKBERRY", "FACEBOOK", "OCULUS", "IOS", "LINUX_PLATFORM", "MAC", "WEB",
			"WINDOWS", "WINDOWS_PHONE", "XBOX_360", "PS3", "XBOX_ONE", "PS4", "WATCH_OS", "WII", "PS_VITA", "TIZEN", "ROKU", "NINTENDO",
			"VISION_OS", "UNKNOWN" } },
		{ "EFriendPlatform", { "ALL", "QUARROW", "FACEBOOK" } },
		{ "ERole", { "OWNER", "ADMIN", "MEMBER", "OTHER" } },
		{ "EAutoJoinStrategy", { "JoinFirstGroup", "JoinRandomGroup" } },
		{ "ESocialLeaderboardType", { "HIGH_VALUE", "CUMULATIVE", "LAST_VALUE", "LOW_VALUE" } },
		{ "ERotationType", { "NEVER", "DAILY", "WEEKLY", "MONTHLY", "YEARLY" } },
		{ "EQWSortOrder", { "HIGH_TO_LOW", "LOW_TO_HIGH" } },
	};
	for (const auto& [Name, Entries] : Enumerations)
	{
		SCOPED_TRACE(Name);
		// Reflected types are found by module path and name, for example
		// /Script/QWClientPlugin.ERole.
		UEnum* Enum = FReflectionRegistry::FindEnum(FString(std::string("/Script/QWClientPlugin.") + Name));
		ASSERT_NE(Enum, nullptr);
		EXPECT_EQ(Enum->GetCppForm(), UEnum::ECppForm::EnumClass);
		// ERole has four entries, so five are expected with the hidden one. The fatal check keeps
		// the loop below from asking for an index that does not exist.
		ASSERT_EQ(Enum->NumEnums(), static_cast<int32>(Entries.size()) + 1) << "the entries and the hidden _MAX";
		for (int32 Index = 0; Index < static_cast<int32>(Entries.size()); ++Index)
		{
			EXPECT_EQ(ToUtf8(Enum->GetNameByIndex(Index).ToString()), std::string(Name) + "::" + Entries[Index]);
			EXPECT_EQ(Enum->GetValueByIndex(Index), Index);
			// No entry may carry a display name of its own.
			EXPECT_FALSE(Enum->HasMetaData(TEXT("DisplayName"), Index));
		}
	}
}

// A signed-in client on the manual clock whose packets go to a scripted HTTP double.
class SocialServiceTest : public CommsTest
{
protected:
	// The base fixture goes first because signing in needs its client. The check on GWorld matters
	// to the tests below: an empty device token is reported by the pump without a world and by a
	// world timer with one, so a world left by an earlier test would change the path taken.
	void SetUp() override
	{
		CommsTest::SetUp();
		Authenticate();
		ASSERT_TRUE(Client->isAuthenticated());
		ASSERT_EQ(GWorld, nullptr);
	}

	// Two registrations with an empty token and a callback ("first" by platform, "second" by
	// text), and one without a callback.
	void RegisterEmptyTokens()
	{
		// The third call has nobody to report to. It must be harmless and must not add to the two
		// reports, or to the two world timers, that the tests count.
		QuarrowPushNotification* Push = Client->getPushNotificationService();
		Push->registerPushNotificationDeviceToken(EQWPlatform::IOS, TEXT(""), &NewCallback(TEXT("first")));
		Push->registerPushNotificationDeviceToken(TEXT("WEB"), TEXT(""), &NewCallback(TEXT("second")));
		Push->registerPushNotificationDeviceToken(TEXT("WEB"), TEXT(""), nullptr);
	}

	void ExpectInvalidTokenErrors() const
	{
		// Stops before the indexed reads if the count is wrong. The order is checked too: the
		// reports arrive in the order in which the registrations were made.
		ASSERT_EQ(Reports.size(), 2u);
		for (size_t Index = 0; Index < 2; ++Index)
		{
			EXPECT_EQ(ToUtf8(Reports[Index].Tag), Index == 0 ? "first" : "second");
			EXPECT_EQ(ToUtf8(Reports[Index].Service), "pushNotification");
			EXPECT_EQ(ToUtf8(Reports[Index].Operation), "REGISTER");
			EXPECT_EQ(Reports[Index].Status, 400);
			EXPECT_EQ(Reports[Index].Reason, 40419);
			EXPECT_EQ(ToUtf8(Reports[Index].Json), InvalidTokenError);
		}
	}
};

TEST_F(SocialServiceTest, EveryServiceIsMadeOnceAndBelongsToItsClient)
{
	// Both clients live until the end of the test, so different addresses really mean different
	// services and not memory that was used again.
	QuarrowClient Other;
	const std::vector<std::pair<const void*, const void*>> Pairs = {
		{ Client->getLeaderboardService(), Other.getLeaderboardService() },
		{ Client->getAsyncMatchService(), Other.getAsyncMatchService() },
		{ Client->getFriendService(), Other.getFriendService() },
		{ Client->getMatchmakingService(), Other.getMatchmakingService() },
		{ Client->getOneWayMatchService(), Other.getOneWayMatchService() },
		{ Client->getPushNotificationService(), Other.getPushNotificationService() },
		{ Client->getGroupService(), Other.getGroupService() },
		{ Client->getTournamentService(), Other.getTournamentService() },
		{ Client->getPresenceService(), Other.getPresenceService() },
		{ Client->getChatService(), Other.getChatService() },
		{ Client->getMessagingService(), Other.getMessagingService() },
		{ Client->getGroupFileService(), Other.getGroupFileService() },
	};
	// A second round of the same getters, in the same order as Pairs, because the loop matches the
	// two lists by index.
	const std::vector<const void*> Again = { Client->getLeaderboardService(), Client->getAsyncMatchService(), Client->getFriendService(),
		Client->getMatchmakingService(), Client->getOneWayMatchService(), Client->getPushNotificationService(), Client->getGroupService(),
		Client->getTournamentService(), Client->getPresenceService(), Client->getChatService(), Client->getMessagingService(),
		Client->getGroupFileService() };
	for (size_t Index = 0; Index < Pairs.size(); ++Index)
	{
		SCOPED_TRACE(Index);
		ASSERT_NE(Pairs[Index].first, nullptr);
		EXPECT_EQ(Again[Index], Pairs[Index].first);
		EXPECT_NE(Pairs[Index].second, Pairs[Index].first);
	}
}

TEST_F(SocialServiceTest, FriendPlatformWithoutAWireStringSendsNothingAndReportsOnceAtTheNextPump)
{
	QuarrowFriend* Friend = Client->getFriendService();
	FRecordingCallback& List = NewCallback(TEXT("list"));
	FRecordingCallback& Info = NewCallback(TEXT("info"));
	FRecordingCallback& Add = NewCallback(TEXT("add"));
	// A baseline taken after sign-in, so that packets the fixture itself caused are not counted.
	const int32 PacketsBefore = Http.Num();
	// EFriendPlatform has the values 0 to 2, so 3, 255 and 7 name no platform. The fourth call
	// repeats the first without a callback, which is why three reports are expected from four
	// calls.
	Friend->listFriends(static_cast<EFriendPlatform>(3), true, &List);
	Friend->getMySocialInfo(static_cast<EFriendPlatform>(255), false, &Info);
	Friend->addFriendsFromPlatform(static_cast<EFriendPlatform>(7), TEXT("ADD"), { TEXT("x") }, &Add);
	Friend->listFriends(static_cast<EFriendPlatform>(3), true, nullptr);
	EXPECT_TRUE(Reports.empty()) << "nothing is reported inside the call";

	Pump();
	EXPECT_EQ(Http.Num(), PacketsBefore) << "no request went out";
	ASSERT_EQ(Reports.size(), 3u);
	const char* const Tags[] = { "list", "info", "add" };
	const char* const Operations[] = { "LIST_FRIENDS", "GET_MY_SOCIAL_INFO", "ADD_FRIENDS_FROM_PLATFORM" };
	for (size_t Index = 0; Index < 3; ++Index)
	{
		SCOPED_TRACE(Tags[Index]);
		const FReport& Report = Reports[Index];
		EXPECT_EQ(ToUtf8(Report.Kind), "error");
		EXPECT_EQ(ToUtf8(Report.Tag), Tags[Index]);
		EXPECT_EQ(ToUtf8(Report.Service), "friend");
		EXPECT_EQ(ToUtf8(Report.Operation), Operations[Index]);
		EXPECT_EQ(Report.Status, 900);
		// The status and the reason reach the callback twice, as arguments and inside the JSON
		// text, and the two must agree.
		EXPECT_EQ(Report.Reason, QuarrowFriend::InvalidFriendPlatformReason);
		const TSharedRef<FJsonObject> Error = ObjectOf(Report.Json);
		EXPECT_EQ(Error->GetIntegerField(TEXT("status")), 900);
		EXPECT_EQ(Error->GetIntegerField(TEXT("reason_code")), QuarrowFriend::InvalidFriendPlatformReason);
		EXPECT_TRUE(Error->GetStringField(TEXT("statusMessage")).StartsWith(TEXT("Invalid friend platform")));
	}

	// Two more chances to deliver: a report left in the queue after the first pump would show up
	// here as a fourth.
	Pump();
	Client->runCallbacks();
	EXPECT_EQ(Reports.size(), 3u) << "each is reported once";

	// A valid platform still goes out.
	Friend->listFriends(EFriendPlatform::ALL, false, &List);
	// The wire string differs from the entry name: ALL is sent as "All". The callback that already
	// received an error is used again for this request.
	const FSentMessage Sent = CaptureMessage();
	EXPECT_EQ(Sent.Operation, "LIST_FRIENDS");
	EXPECT_EQ(Sent.Str(TEXT("friendPlatform")), "All");
}

TEST_F(SocialServiceTest, ReportsWaitingForThePumpAreDroppedWithTheirClient)
{
	FRecordingCallback& Callback = NewCallback(TEXT("late"));
	{
		QuarrowClient Doomed;
		Doomed.getFriendService()->listFriends(static_cast<EFriendPlatform>(9), true, &Callback);
		Doomed.getPushNotificationService()->registerPushNotificationDeviceToken(EQWPlatform::IOS, TEXT(""), &Callback);
		// Runs callbacks for RTT updates alone. That must not let out the two errors still
		// waiting, as the empty list at the end shows.
		Doomed.runCallbacks(eQWUpdateType::RTT);
	}
	// The client is destroyed by now. Neither a pump nor an engine frame may bring its reports,
	// although the callback they were meant for still exists.
	Pump();
	FEngineLoop::Tick();
	EXPECT_TRUE(Reports.empty());
}

TEST_F(SocialServiceTest, EmptyDeviceTokenWithoutAWorldIsReportedOnceAtTheNextPump)
{
	const int32 PacketsBefore = Http.Num();
	RegisterEmptyTokens();
	EXPECT_TRUE(Reports.empty());

	Pump();
	EXPECT_EQ(Http.Num(), PacketsBefore);
	ExpectInvalidTokenErrors();
	// Engine frames and pumps alternate, so a second delivery by either route would raise the
	// count above two.
	for (int32 Frame = 0; Frame < 3; ++Frame)
	{
		FEngineLoop::Tick();
		Pump();
	}
	EXPECT_EQ(Reports.size(), 2u);
}

TEST_F(SocialServiceTest, EmptyDeviceTokenIsReportedByAOneShotWorldTimerAfterTenMilliseconds)
{
	UWorld* World = UWorld::CreateWorld(EWorldType::Game, true);
	// Creating the world must also make it the global one, since the registrations are given no
	// world of their own.
	ASSERT_EQ(GWorld, World);
	FEngineLoop::Tick();

	const int32 PacketsBefore = Http.Num();
	RegisterEmptyTokens();
	EXPECT_EQ(World->GetTimerManager().GetNumTimers(), 2) << "one timer per registration with a callback";

	// With a world present the pump has no part in the report, even though it delivers the same
	// error when there is none.
	Pump();
	EXPECT_EQ(Http.Num(), PacketsBefore) << "nothing is queued";
	EXPECT_TRUE(Reports.empty()) << "the error comes from the world's timer, not from the pump";

	// 9 ms have passed, just short of the delay of 10 ms.
	Clock->Advance(0.009);
	FEngineLoop::Tick();
	EXPECT_TRUE(Reports.empty());

	// 11 ms in all, past the delay, so this frame fires both timers.
	Clock->Advance(0.002);
	FEngineLoop::Tick();
	ExpectInvalidTokenErrors();
	// A repeating timer would still be listed here.
	EXPECT_EQ(World->GetTimerManager().GetNumTimers(), 0);

	// A further second is a hundred times the delay, ample for a repeat to show.
	Clock->Advance(1.0);
	FEngineLoop::Tick();
	Pump();
	EXPECT_EQ(Reports.size(), 2u);

	// The world has to go before the test ends, because the fixture's set-up demands that no
	// global world exists.
	World->DestroyWorld(true);
	CollectGarbage();
	EXPECT_EQ(GWorld, nullptr);
}
