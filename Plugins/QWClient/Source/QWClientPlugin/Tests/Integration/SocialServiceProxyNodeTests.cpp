// The social, group, competition and messaging nodes against the local backend, called by name
// through their thunks as a graph calls them: every row of the call table sends exactly its
// message and reports once on OnSuccess; nodes whose wrapper pin is unset use the default wrapper;
// the date nodes report their UTC twins' outcome once, also a refusal; a friend platform without
// a wire text and an empty device token report one failure without sending; and no proxy is left
// in the root set.

#include "Engine/World.h"
#include "QuarrowGroupACL.h"
#include "ServiceProxyNodeFixture.h"
#include "SocialServiceProxyCalls.h"

#include <map>
#include <set>

using namespace QWSocialProxyCalls;

class SocialServiceProxyNodeTest : public ServiceProxyNodeFixture
{
protected:
	void SetUp() override
	{
		ServiceProxyNodeFixture::SetUp();
		Acl = UQuarrowGroupACL::CreateNewGroupACL(EAcl::READ_ONLY, EAcl::READ_WRITE);
	}

	void TearDown() override
	{
		UQWWrapperProxy::ClearDefaultQuarrowInstance();
		Acl->ConditionalBeginDestroy();
		ServiceProxyNodeFixture::TearDown();
	}

	UQuarrowGroupACL* Acl = nullptr;
};

TEST_F(SocialServiceProxyNodeTest, EveryNodeSendsItsRequestAndReportsOnce)
{
	UQuarrowWrapper* Wrapper = SignedInWrapper();
	const std::vector<FProxyCall> Table = Calls(Acl);
	for (const FProxyCall& Call : Table)
	{
		ExpectSentAndAnswered(Wrapper, Pin(Wrapper), Call);
	}
	// Every proxy of the table is released.
	EXPECT_EQ(GetRootedObjectCount(), RootedBefore);
}

TEST_F(SocialServiceProxyNodeTest, NodesWithAnUnsetWrapperPinUseTheDefaultWrapper)
{
	// The nodes whose wrapper pin has another name ("quarrow", "in_quarrowWrapper"), and the first
	// node of each class.
	EXPECT_EQ(ExpectUnsetWrapperPinsUseTheDefault(SignedInWrapper(), Calls(Acl), Classes().size()),
		(std::set<std::string>{ "in_quarrowWrapper", "quarrow", "quarrowWrapper" }));
}

TEST_F(SocialServiceProxyNodeTest, DateNodesReportTheRefusalOfTheirTwinsCallBeforeSignIn)
{
	UQuarrowWrapper* Wrapper = NewWrapper();
	const std::map<std::string, std::string> Twins = {
		{ "PostTournamentScore", "POST_TOURNAMENT_SCORE" },
		{ "PostTournamentScoreWithResults", "POST_TOURNAMENT_SCORE_WITH_RESULTS" },
		{ "PostScoreToDynamicLeaderboard", "POST_SCORE_DYNAMIC" },
		{ "PostScoreToDynamicGroupLeaderboard", "POST_GROUP_SCORE_DYNAMIC" },
		{ "PostScoreToDynamicLeaderboardDays", "POST_SCORE_DYNAMIC" },
	};
	ASSERT_TRUE(backend().clearRequests());
	size_t Found = 0;
	for (const FProxyCall& Call : Calls(Acl))
	{
		const auto Twin = Twins.find(Utf8(Call.Function));
		if (Twin == Twins.end()) continue;
		SCOPED_TRACE(Call.Name());
		++Found;
		ExpectRecord(RunCall(Wrapper, Pin(Wrapper), Call), "failure", Call.Service.c_str(), Twin->second.c_str(), 403, 40304);
	}
	EXPECT_EQ(Found, Twins.size());
	EXPECT_TRUE(QWRecordedRequests::DispatcherBodies(backend()).empty());
}

TEST_F(SocialServiceProxyNodeTest, AFriendPlatformWithoutAWireTextReportsOneFailureAndIsReleased)
{
	UQuarrowWrapper* Wrapper = SignedInWrapper();
	const EFriendPlatform Unmapped = static_cast<EFriendPlatform>(7);
	const TArray<FString> Ids = QWSocialProxyCalls::Ids({ "x1" });
	const std::vector<FProxyCall> Nodes = {
		{ UQWFriendProxy::StaticClass(), TEXT("ListFriends"), Pins(Unmapped, true), "friend", "LIST_FRIENDS", "" },
		{ UQWFriendProxy::StaticClass(), TEXT("GetMySocialInfo"), Pins(static_cast<EFriendPlatform>(3), false), "friend", "GET_MY_SOCIAL_INFO", "" },
		{ UQWFriendProxy::StaticClass(), TEXT("AddFriendsFromPlatform"), Pins(static_cast<EFriendPlatform>(255), "ADD", Ids), "friend",
			"ADD_FRIENDS_FROM_PLATFORM", "" },
	};
	ASSERT_TRUE(backend().clearRequests());
	for (const FProxyCall& Node : Nodes)
	{
		SCOPED_TRACE(Node.Name());
		const FNodeOutcome Outcome = RunCall(Wrapper, Pin(Wrapper), Node);
		ExpectRecord(Outcome, "failure", "friend", Node.Operation.c_str(), 900, QuarrowFriend::InvalidFriendPlatformReason);
		const TSharedPtr<FJsonObject> Error = ParseObject(Outcome.Json);
		ASSERT_TRUE(Error.IsValid()) << Utf8(Outcome.Json);
		EXPECT_EQ(Error->GetIntegerField(TEXT("reason_code")), QuarrowFriend::InvalidFriendPlatformReason);
	}
	EXPECT_TRUE(QWRecordedRequests::DispatcherBodies(backend()).empty()) << "a request without a platform text was sent";
	EXPECT_EQ(GetRootedObjectCount(), RootedBefore);
}

TEST_F(SocialServiceProxyNodeTest, AnEmptyDeviceTokenReportsOneFailureWithAndWithoutAWorld)
{
	UQuarrowWrapper* Wrapper = SignedInWrapper();
	const FProxyCall Register = { UQWPushNotificationProxy::StaticClass(), TEXT("RegisterPushNotificationDeviceToken"), Pins(EQWPlatform::IOS, ""),
		"pushNotification", "REGISTER", "" };
	for (const bool bWithWorld : { false, true })
	{
		SCOPED_TRACE(bWithWorld ? "a world: its one-shot timer" : "no world: the next pump");
		UWorld* World = bWithWorld ? UWorld::CreateWorld() : nullptr;
		ASSERT_TRUE(backend().clearRequests());
		ExpectRecord(RunCall(Wrapper, Pin(Wrapper), Register), "failure", "pushNotification", "REGISTER", 400, 40419);
		EXPECT_TRUE(QWRecordedRequests::DispatcherBodies(backend()).empty());
		if (World) World->DestroyWorld(true);
	}
}
