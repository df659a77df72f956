// The client, RTT and lobby proxies called by name through their thunks against the local
// backend: the client initialised, configured and read through its nodes (and what its login then
// sends), the bundle marker splitting two calls into two packets, RTT enabled through its node with
// a lobby event reaching the RTT lobby listener, lobby requests with region pings, and a relay
// connect and send between two members. Every node
// fires once with its record and is released; every flow ends with nothing rooted.

#include "BlueprintNodeFixture.h"
#include "BlueprintProxies/QWAuthenticationProxy.h"
#include "BlueprintProxies/QWClientProxy.h"
#include "BlueprintProxies/QWLobbyProxy.h"
#include "BlueprintProxies/QWRelayCallbackProxy.h"
#include "BlueprintProxies/QWRelayProxy.h"
#include "BlueprintProxies/QWRTTLobbyCallbackProxy.h"
#include "BlueprintProxies/QWRTTProxy.h"
#include "RecordedRequests.h"
#include "RelayTestPeers.h"

#if __has_include("WebSocketsModule.h")
#include "WebSocketsModule.h"
#endif

#include <string>

namespace
{
	TArray<FString> Texts(std::initializer_list<const char*> Values)
	{
		TArray<FString> Out;
		for (const char* Value : Values) Out.Add(FString(Value));
		return Out;
	}

	FString Text(const char* Value) { return FString(Value); }
}

// Nodes are called by name, with the wrapper as their first pin. Call and Client suit nodes whose
// result is read at once; Lobby and Run are for nodes that answer later, and return the recorded
// outcome. Tests that bind delegates themselves use Call for the proxy object and then pump
// through the RunCallbacks node.
class RealTimeProxyNodeTest : public BlueprintNodeFixture
{
protected:
	// The RTT server also listens for wss.
	static void SetUpTestSuite()
	{
		// gtest calls this once for the suite, so the tests share one backend. A setting changed
		// by one test is still there for the next unless it is put back.
		QWLocalBackend::Options Options;
		Options.tls = true;
		startSuiteBackend(std::move(Options));
	}

	void SetUp() override
	{
		BlueprintNodeFixture::SetUp();
#if __has_include("WebSocketsModule.h")
		// Without the backend's own CA file the wss handshake would be refused. The module keeps
		// the path, so it is set before each test and not per wrapper.
		FWebSocketsModule::Get().SetCaFilePath(FString(backend().caFile()));
#endif
	}

	// A function of the class called by name; its result.
	FPinValue Call(UClass* Class, const TCHAR* Function, TArray<FPinValue> Pins)
	{
		// A failed call is recorded but does not stop the test, since a function with a result
		// cannot use gtest's fatal assertions. Callers that need an object therefore cast the
		// result and assert that it is not null.
		const FBlueprintCallResult Result = CallStaticFunctionByName(Class, Function, Pins);
		EXPECT_TRUE(Result) << Utf8(Function) << ": " << Utf8(Result.Error);
		return Result.ReturnValue;
	}

	// Puts the wrapper in front of the given pins, so callers list only the node's remaining
	// arguments, in the order the node declares them.
	FPinValue Client(const TCHAR* Function, UQuarrowWrapper* Wrapper, TArray<FPinValue> Pins = {})
	{
		Pins.Insert(FPinValue(Pin(Wrapper)), 0);
		return Call(UQWClientProxy::StaticClass(), Function, std::move(Pins));
	}

	// For nodes whose result is an FString.
	std::string ClientText(const TCHAR* Function, UQuarrowWrapper* Wrapper) { return Utf8(Client(Function, Wrapper).Get<FString>()); }

	// A wrapper's name names its save slot: two names, two players.
	UQuarrowWrapper* SignedInWrapper(const FString& Name = FString())
	{
		UQuarrowWrapper* Wrapper = NewWrapper(Name);
		// Set before the login, so that a session heartbeat does not join the requests that a test
		// looks at.
		Client(TEXT("SetHeartbeatInterval"), Wrapper, { FPinValue(int32(1000000)) });
		ExpectRecord(Run(Wrapper, UQWWrapperProxy::StaticClass(), TEXT("AuthenticateAnonymous"), { FPinValue(Pin(Wrapper)) }), "success",
			"authenticationV2", "AUTHENTICATE", 200, 0);
		return Wrapper;
	}

	// Like Client, but runs the node to its end and returns what its delegates reported, for
	// ExpectRecord or for reading the JSON.
	FNodeOutcome Lobby(UQuarrowWrapper* Wrapper, const TCHAR* Function, TArray<FPinValue> Pins = {})
	{
		Pins.Insert(FPinValue(Pin(Wrapper)), 0);
		return Run(Wrapper, UQWLobbyProxy::StaticClass(), Function, std::move(Pins));
	}
};

// Follows one wrapper from creation to reset. The getters are read before and after the login, and
// the recorded login body shows that the configured values were really sent.
TEST_F(RealTimeProxyNodeTest, TheClientNodesInitialiseConfigureAndReadTheClientAndTheLoginSendsWhatTheySet)
{
	// Made through the node and not by SignedInWrapper, because the test needs a wrapper that is
	// not initialised yet. It is then added to the fixture's list by hand.
	const FPinValue Made = Call(UQWWrapperProxy::StaticClass(), TEXT("CreateQuarrowWrapper"), { FPinValue(Text("ClientNodes")) });
	UQuarrowWrapper* Wrapper = Cast<UQuarrowWrapper>(Made.Get<UObject*>());
	ASSERT_NE(Wrapper, nullptr);
	Wrappers.Add(Wrapper);
	EXPECT_FALSE(Client(TEXT("IsInitialized"), Wrapper).Get<bool>());

	// Overrides made before the initialisation stay; the initialisation fills only empty codes.
	Client(TEXT("OverrideCountryCode"), Wrapper, { FPinValue(Text("419")) });
	Client(TEXT("OverrideLanguageCode"), Wrapper, { FPinValue(Text("EN")) });
	Client(TEXT("Initialize"), Wrapper, { FPinValue(FString(UTF8_TO_TCHAR(backend().dispatcherUrl().c_str()))), FPinValue(Text("local-main-secret")),
		FPinValue(Text("10001")), FPinValue(Text("2.7.1")) });
	EXPECT_TRUE(Client(TEXT("IsInitialized"), Wrapper).Get<bool>());
	EXPECT_EQ(ClientText(TEXT("GetAppId"), Wrapper), "10001");
	EXPECT_EQ(ClientText(TEXT("GetCountryCode"), Wrapper), "_LA_");
	EXPECT_EQ(ClientText(TEXT("GetLanguageCode"), Wrapper), "EN");
	EXPECT_EQ(ClientText(TEXT("GetQuarrowClientVersion"), Wrapper), "6.1.0");
	EXPECT_FALSE(ClientText(TEXT("GetReleasePlatform"), Wrapper).empty());
	EXPECT_EQ(ClientText(TEXT("GetProfileId"), Wrapper), "");
	EXPECT_FALSE(Client(TEXT("IsAuthenticated"), Wrapper).Get<bool>());

	// Compressed requests off leaves the responses flag that logins send; responses off changes it.
	Client(TEXT("EnableCompressedRequests"), Wrapper, { FPinValue(false) });
	Client(TEXT("EnableCompressedResponses"), Wrapper, { FPinValue(false) });
	Client(TEXT("SetHeartbeatInterval"), Wrapper, { FPinValue(int32(1000000)) });
	Client(TEXT("SetAuthenticationPacketTimeout"), Wrapper, { FPinValue(int32(12)) });
	EXPECT_EQ(Client(TEXT("GetAuthenticationPacketTimeout"), Wrapper).Get<int32>(), 12);
	Client(TEXT("SetUploadLowTransferRateThreshold"), Wrapper, { FPinValue(int32(77)) });
	EXPECT_EQ(Client(TEXT("GetUploadLowTransferRateThreshold"), Wrapper).Get<int32>(), 77);
	// Clears what was recorded so far, so that the login is the single packet expected below.
	ASSERT_TRUE(backend().clearRequests());
	const FNodeOutcome Login = Run(Wrapper, UQWWrapperProxy::StaticClass(), TEXT("AuthenticateAnonymous"), { FPinValue(Pin(Wrapper)) });
	ExpectRecord(Login, "success", "authenticationV2", "AUTHENTICATE", 200, 0);
	// Each entry pairs a packet's body with the number of calls in it; the login check uses the
	// first, the bundle check further down the second.
	const auto Bodies = QWRecordedRequests::DispatcherBodies(backend());
	ASSERT_EQ(Bodies.size(), 1u);
	const std::string& LoginBody = Bodies[0].first;
	// The search runs on the raw text, so it depends on the body being written without spaces
	// around the colons.
	EXPECT_NE(LoginBody.find("\"compressResponses\":false"), std::string::npos) << LoginBody;
	EXPECT_NE(LoginBody.find("\"countryCode\":\"_LA_\""), std::string::npos) << LoginBody;
	EXPECT_NE(LoginBody.find("\"languageCode\":\"EN\""), std::string::npos) << LoginBody;
	EXPECT_NE(LoginBody.find("\"clientLibVersion\":\"6.1.0\""), std::string::npos) << LoginBody;

	EXPECT_TRUE(Client(TEXT("IsAuthenticated"), Wrapper).Get<bool>());
	EXPECT_FALSE(ClientText(TEXT("GetSessionId"), Wrapper).empty());
	EXPECT_EQ(ClientText(TEXT("GetProfileId"), Wrapper), ProfileIdOf(Login));

	// The marker after the first of two queued calls ends its packet: two packets, one call each.
	ASSERT_TRUE(backend().clearRequests());
	UQWListenerProbe* Answers = UQWListenerProbe::Make();
	// Both calls are queued without a pump between them. Unmarked, they could share one packet;
	// with the marker after the first, the backend must record two packets holding one call each.
	for (int32 Index = 0; Index < 2; ++Index)
	{
		auto* Node = Cast<UQWBlueprintCallProxyBase>(
			Call(UQWAuthenticationProxy::StaticClass(), TEXT("GetServerVersion"), { FPinValue(Pin(Wrapper)) }).Get<UObject*>());
		ASSERT_NE(Node, nullptr);
		// Binding after the call has returned is early enough, because the answer is delivered by
		// RunCallbacks, which has not run yet.
		Node->OnSuccess.AddDynamic(Answers, &UQWListenerProbe::Receive);
		if (Index == 0) Client(TEXT("InsertEndOfMessageBundleMarker"), Wrapper);
	}
	EXPECT_TRUE(FEngineLoop::TickUntil([&] {
		Client(TEXT("RunCallbacks"), Wrapper);
		return Answers->Received.Num() == 2;
	}, 10.0));
	// Released only after the wait, since both nodes report to this one probe.
	Answers->Release();
	const auto Packets = QWRecordedRequests::DispatcherBodies(backend());
	ASSERT_EQ(Packets.size(), 2u);
	EXPECT_EQ(Packets[0].second, 1);
	EXPECT_EQ(Packets[1].second, 1);

	// A reset ends the session on the client's side.
	Client(TEXT("ResetCommunication"), Wrapper);
	// Read with no pump in between, so the reset must clear the session within the call itself.
	EXPECT_FALSE(Client(TEXT("IsAuthenticated"), Wrapper).Get<bool>());
	EXPECT_EQ(ClientText(TEXT("GetSessionId"), Wrapper), "");
	EXPECT_EQ(ClientText(TEXT("GetProfileId"), Wrapper), "");
}

// The order of the nodes is the subject: a ping-data request needs a measurement, and a
// measurement needs the regions. The first two calls show each step failing without the one before
// it.
TEST_F(RealTimeProxyNodeTest, LobbyNodesMeasureRegionPingsAndSendThemWithTheRequests)
{
	// Lets this test make lobbies without opening an RTT link. The backend is shared by the suite,
	// so the last line turns the requirement on again.
	ASSERT_TRUE(backend().lobbySettings(R"({"requireRtt": false})"));
	UQuarrowWrapper* Wrapper = SignedInWrapper();
	const TArray<FString> NoIds;

	// Before any measurement a ping-data request is refused by the lobby during the node's own
	// call; the graph still hears it, once, after the node has returned.
	ExpectRecord(Lobby(Wrapper, TEXT("JoinLobbyWithPingData"), { FPinValue(Text("L1")), FPinValue(true), FPinValue(Text("")), FPinValue(Text("")), FPinValue(NoIds) }),
		"failure", "lobby", "JOIN_LOBBY_WITH_PING_DATA", 400, 40358);
	// And without regions the measurement fails from the timer, under the regions operation.
	ExpectRecord(Lobby(Wrapper, TEXT("PingRegions")), "failure", "lobby", "GET_REGIONS_FOR_LOBBIES", 400, 40358);

	// Supplies the regions that PingRegions measures; the same node call failed just above for
	// want of them.
	ExpectRecord(Lobby(Wrapper, TEXT("GetRegionsForLobbies"), { FPinValue(Texts({ "4v4" })) }), "success", "lobby", "GET_REGIONS_FOR_LOBBIES", 200, 0);
	const FNodeOutcome Pings = Lobby(Wrapper, TEXT("PingRegions"));
	ExpectRecord(Pings, "success", "lobby", "PING_DATA", 200, 0);
	const TSharedPtr<FJsonObject> Values = ParseObject(Pings.Json);
	ASSERT_TRUE(Values.IsValid()) << Utf8(Pings.Json);
	// Real timings vary, so only their order is compared. A region that refuses the connection
	// does not fail the measurement: it is entered as 999.
	EXPECT_LT(Values->GetNumberField(TEXT("local-near")), Values->GetNumberField(TEXT("local-far")));
	EXPECT_EQ(Values->GetNumberField(TEXT("local-refused")), 999.0);

	// The measurement goes with the ping-data requests of the same client.
	const FNodeOutcome Created = Lobby(Wrapper, TEXT("CreateLobbyWithPingData"), { FPinValue(Text("4v4")), FPinValue(int32(5)), FPinValue(int32(2)),
		FPinValue(false), FPinValue(Text("{}")), FPinValue(Text("red")), FPinValue(Text("{}")), FPinValue(NoIds) });
	ExpectRecord(Created, "success", "lobby", "CREATE_LOBBY_WITH_PING_DATA", 200, 0);
	FString LobbyId;
	const TSharedPtr<FJsonObject> Reply = ParseObject(Created.Json);
	// Fills LobbyId as part of the assertion. The null check comes first, so a reply that did not
	// parse fails the test and is not dereferenced.
	ASSERT_TRUE(Reply && Reply->GetObjectField(TEXT("data"))->TryGetStringField(TEXT("lobbyId"), LobbyId)) << Utf8(Created.Json);
	// The create reply is not relied on for the region; it is read back from the backend through a
	// second node.
	const FString Region = ParseObject(Lobby(Wrapper, TEXT("GetLobbyData"), { FPinValue(LobbyId) }).Json)->GetObjectField(TEXT("data"))->GetStringField(TEXT("region"));
	// local-near measured below local-far above, and local-refused counts as 999, so the choice
	// shows that the measured values reached the backend.
	EXPECT_EQ(Utf8(Region), "local-near") << "placed in the region of the lowest measured ping";

	// These act on the lobby made above, so leaving it comes after them. The last request uses an
	// unknown id to show a refusal by the backend itself.
	ExpectRecord(Lobby(Wrapper, TEXT("UpdateReady"), { FPinValue(LobbyId), FPinValue(true), FPinValue(Text("{}")) }), "success", "lobby", "UPDATE_READY", 200, 0);
	ExpectRecord(Lobby(Wrapper, TEXT("GetLobbyInstances"), { FPinValue(Text("4v4")), FPinValue(Text("{}")) }), "success", "lobby", "GET_LOBBY_INSTANCES", 200, 0);
	ExpectRecord(Lobby(Wrapper, TEXT("LeaveLobby"), { FPinValue(LobbyId) }), "success", "lobby", "LEAVE_LOBBY", 200, 0);
	ExpectRecord(Lobby(Wrapper, TEXT("GetLobbyData"), { FPinValue(Text("no-such-lobby")) }), "failure", "lobby", "GET_LOBBY_DATA", 400, 40602);
	ASSERT_TRUE(backend().lobbySettings(R"({"requireRtt": true})"));
}

// Two wrappers in one process act as members A (index 0) and B (index 1). Both connect to one
// match, A sends a payload that B hears, and then each disconnects, with the release of its
// proxies checked.
TEST_F(RealTimeProxyNodeTest, RelayNodesConnectTwoMembersSendAPayloadAndTheConnectProxyGoesWithItsSession)
{
	UClass* RelayProxy = UQWRelayProxy::StaticClass();
	// Different names are needed here: with one save slot both wrappers could sign in as the same
	// player, and the two connection ids would share a profile.
	UQuarrowWrapper* Members[2] = { SignedInWrapper(TEXT("RelayA")), SignedInWrapper(TEXT("RelayB")) };
	FString CxIds[2];
	for (int32 I = 0; I < 2; ++I)
	{
		// The relay's CONNECT names the member by its RTT connection id; the match is made for these.
		CxIds[I] = FString::Printf(TEXT("10001:%s:cx%d"), *Members[I]->getClient()->getAuthenticationService()->getProfileId(), I);
		// The id is put in directly, so this test needs no RTT link. For the first member it has
		// the form 10001:profile:cx0.
		FRelayCommsTestPeer::SetRTTConnectionId(*Members[I]->getClient(), CxIds[I]);
	}
	// The match has to exist before the members connect. Its passcodes belong to the ids by
	// position, pa to A and pb to B, and must agree with the Passcodes array below.
	const std::string Match = "{\"lobbyId\":\"nodeLobby\",\"members\":[{\"cxId\":\"" + Utf8(CxIds[0]) + "\",\"passcode\":\"pa\"},{\"cxId\":\""
		+ Utf8(CxIds[1]) + "\",\"passcode\":\"pb\"}]}";
	ASSERT_NE(backend().createRelayMatch(Match).find("nodeLobby"), std::string::npos);

	UQWRelayProbe* Probes[2] = { UQWRelayProbe::Make(), UQWRelayProbe::Make() };
	// Registered for B alone, and before the connection, so that no payload can arrive ahead of
	// its listener.
	auto* Payloads = Cast<UQWBlueprintRelayCallProxyBase>(
		Call(UQWRelayCallbackProxy::StaticClass(), TEXT("RegisterRelayCallback"), { FPinValue(Pin(Members[1])) }).Get<UObject*>());
	ASSERT_NE(Payloads, nullptr);
	Payloads->OnRelayCallback.AddDynamic(Probes[1], &UQWRelayProbe::ReceiveRelay);
	UQWRelayProxy* Connects[2] = {};
	const char* Passcodes[2] = { "pa", "pb" };
	// Both connects are started before either member is pumped. Their delegates can be bound after
	// the call, because the outcome is delivered while pumping.
	for (int32 I = 0; I < 2; ++I)
	{
		Connects[I] = Cast<UQWRelayProxy>(Call(RelayProxy, TEXT("Connect"), { FPinValue(Pin(Members[I])), FPinValue(uint8(QWRelayConnectionType::TCP)),
			FPinValue(Text("127.0.0.1")), FPinValue(int32(backend().relayTcpPort())), FPinValue(Text(Passcodes[I])), FPinValue(Text("nodeLobby")) })
				.Get<UObject*>());
		ASSERT_NE(Connects[I], nullptr);
		Connects[I]->OnRelayConnectSuccessCallback.AddDynamic(Probes[I], &UQWRelayProbe::ReceiveText);
		Connects[I]->OnRelayConnectFailureCallback.AddDynamic(Probes[I], &UQWRelayProbe::ReceiveFailure);
	}
	// Pumps both members in every round. Each waits for news of the other, so pumping one alone
	// would not complete the conditions used below.
	const auto PumpUntil = [&](const std::function<bool()>& Done) {
		return FEngineLoop::TickUntil([&] {
			for (UQuarrowWrapper* Member : Members) Client(TEXT("RunCallbacks"), Member);
			return Done();
		}, 10.0, 0.0002);
	};
	const auto Connected = [&](int32 I) { return Call(RelayProxy, TEXT("IsConnected"), { FPinValue(Pin(Members[I])) }).Get<bool>(); };
	// Takes a net id below 40 as that of a member already known to this client.
	const auto Knows = [&](int32 I, int32 Other) {
		return Call(RelayProxy, TEXT("GetNetIdForCxId"), { FPinValue(Pin(Members[I])), FPinValue(CxIds[Other]) }).Get<int32>() < 40;
	};
	// Being connected is not enough: the checks below translate between ids, so each side must
	// also have learnt the other's net id.
	ASSERT_TRUE(PumpUntil([&] { return Connected(0) && Connected(1) && Knows(0, 1) && Knows(1, 0); })) << backend().relayLog();
	for (int32 I = 0; I < 2; ++I)
	{
		// Each proxy hears one success, naming its own connection id. The other member's arrival
		// must not count as a second one.
		ASSERT_EQ(Probes[I]->Texts.Num(), 1) << "one confirmed connection";
		EXPECT_NE(Probes[I]->Texts[0].Find(CxIds[I]), INDEX_NONE) << Utf8(Probes[I]->Texts[0]);
		EXPECT_TRUE(Probes[I]->Failures.IsEmpty());
	}
	// Looked up from B's side and translated back, so both directions of the mapping are checked.
	// It is also the sender id that the payload must carry.
	const int32 NetIdOfA = Call(RelayProxy, TEXT("GetNetIdForCxId"), { FPinValue(Pin(Members[1])), FPinValue(CxIds[0]) }).Get<int32>();
	EXPECT_LT(NetIdOfA, 40);
	EXPECT_EQ(Utf8(Call(RelayProxy, TEXT("GetCxIdForNetId"), { FPinValue(Pin(Members[1])), FPinValue(NetIdOfA) }).Get<FString>()), Utf8(CxIds[0]));

	// -1 addresses every member but the sender: B hears it once, from A's net id.
	const TArray<uint8> Bytes = { 7, 0, 255 };
	Call(RelayProxy, TEXT("Send"), { FPinValue(Pin(Members[0])), FPinValue(Bytes), FPinValue(int32(-1)), FPinValue(true), FPinValue(true),
		FPinValue(uint8(QWRelayChannel::NormalPriority)) });
	ASSERT_TRUE(PumpUntil([&] { return Probes[1]->Payloads.Num() > 0; })) << backend().relayLog();
	// The wait accepts one or more payloads; this count is what rules out a second one delivered
	// in the same round.
	ASSERT_EQ(Probes[1]->Payloads.Num(), 1);
	EXPECT_EQ(Probes[1]->Payloads[0].NetId, NetIdOfA);
	EXPECT_EQ(Probes[1]->Payloads[0].Data, Bytes);

	// A leaves: its proxy hears the end of its session once and the link lets it go.
	Call(RelayProxy, TEXT("Disconnect"), { FPinValue(Pin(Members[0])) });
	// Waits for the release and not for the report, so that by then both must have happened.
	ASSERT_TRUE(PumpUntil([&] { return !Connects[0]->IsRooted(); }));
	// A wanted disconnect also ends through the failure delegate. The success count stays at the
	// one from connecting.
	EXPECT_EQ(Probes[0]->Failures.Num(), 1);
	EXPECT_EQ(Probes[0]->Texts.Num(), 1);
	EXPECT_TRUE(Connects[0]->HasBegunDestroy());
	EXPECT_FALSE(Connected(0));

	// B's session ends too; deregistering releases its listener.
	Call(RelayProxy, TEXT("Disconnect"), { FPinValue(Pin(Members[1])) });
	EXPECT_TRUE(PumpUntil([&] { return !Connects[1]->IsRooted(); }));
	Call(RelayProxy, TEXT("DeregisterRelayCallback"), { FPinValue(Pin(Members[1])) });
	// Checked with no pump after the deregistration, so the listener must be released inside that
	// call.
	EXPECT_TRUE(Payloads->HasBegunDestroy());
	for (UQWRelayProbe* Probe : Probes) Probe->Release();
}

#if __has_include("WebSocketsModule.h")

// The RTT proxy and the lobby listener have separate lives: the listener goes when it is
// deregistered, the proxy stays rooted after its success and goes with the teardown. The test
// follows both over one link.
TEST_F(RealTimeProxyNodeTest, EnableRTTConnectsAndALobbyEventReachesTheRTTLobbyListenerUntilItIsDeregistered)
{
	UQuarrowWrapper* Wrapper = SignedInWrapper();
	UClass* RTTProxy = UQWRTTProxy::StaticClass();
	UClass* LobbyListener = UQWRTTLobbyCallbackProxy::StaticClass();

	// Registered before the link exists, so a registration must survive the connecting that
	// follows.
	auto* Listener = Cast<UQWBlueprintRTTCallProxyBase>(Call(LobbyListener, TEXT("RegisterRTTLobbyCallback"), { FPinValue(Pin(Wrapper)) }).Get<UObject*>());
	ASSERT_NE(Listener, nullptr);
	UQWTextProbe* Events = UQWTextProbe::Make();
	Listener->OnRTTCallback.AddDynamic(Events, &UQWTextProbe::Receive);

	auto* Enabled = Cast<UQWRTTProxy>(Call(RTTProxy, TEXT("EnableRTT"), { FPinValue(Pin(Wrapper)), FPinValue(uint8(QWRTTConnectionType::WEBSOCKET)) }).Get<UObject*>());
	ASSERT_NE(Enabled, nullptr);
	UQWListenerProbe* Success = UQWListenerProbe::Make();
	UQWListenerProbe* Failure = UQWListenerProbe::Make();
	Enabled->OnSuccess.AddDynamic(Success, &UQWListenerProbe::Receive);
	Enabled->OnFailure.AddDynamic(Failure, &UQWListenerProbe::Receive);
	// Asked before the first pump, while the attempt is still open.
	EXPECT_FALSE(Call(RTTProxy, TEXT("IsRTTEnabled"), { FPinValue(Pin(Wrapper)) }).Get<bool>()) << "connecting is not enabled yet";
	ASSERT_TRUE(FEngineLoop::TickUntil([&] {
		Client(TEXT("RunCallbacks"), Wrapper);
		// Either outcome ends the wait, so a failure shows its JSON in the next assertion and not
		// just a time-out.
		return Success->Received.Num() + Failure->Received.Num() > 0;
	}, 10.0));
	ASSERT_EQ(Success->Received.Num(), 1) << (Failure->Received.Num() ? Utf8(Failure->Received[0].JsonData) : "");
	const FQW_ReturnData& Connected = Success->Received[0].AdditionalData;
	EXPECT_EQ(Utf8(Connected.ServiceName), "rttRegistration");
	EXPECT_EQ(Utf8(Connected.ServiceOperation), "CONNECT");
	EXPECT_EQ(Connected.StatusCode, 200);
	EXPECT_TRUE(Enabled->IsRooted()) << "the link keeps the proxy for its later reports";
	EXPECT_TRUE(Call(RTTProxy, TEXT("IsRTTEnabled"), { FPinValue(Pin(Wrapper)) }).Get<bool>());
	EXPECT_FALSE(Utf8(Call(RTTProxy, TEXT("GetRTTConnectionId"), { FPinValue(Pin(Wrapper)) }).Get<FString>()).empty());
	EXPECT_FALSE(ClientText(TEXT("GetEventServer"), Wrapper).empty());

	// A lobby made through its node: the backend's MEMBER_JOIN reaches the listener over RTT.
	const FNodeOutcome Created = Lobby(Wrapper, TEXT("CreateLobby"), { FPinValue(Text("4v4")), FPinValue(int32(5)), FPinValue(int32(2)), FPinValue(false),
		FPinValue(Text("{}")), FPinValue(Text("red")), FPinValue(Text("{}")), FPinValue(TArray<FString>()) });
	ExpectRecord(Created, "success", "lobby", "CREATE_LOBBY", 200, 0);
	// Counts only lobby joins, because other messages may reach the same listener. A message that
	// does not parse adds 0, and the null check stops the fields from being read.
	const auto Joins = [&] {
		int32 N = 0;
		for (const FString& Message : Events->Received)
		{
			const TSharedPtr<FJsonObject> Event = ParseObject(Message);
			N += Event && Event->GetStringField(TEXT("service")) == TEXT("lobby") && Event->GetStringField(TEXT("operation")) == TEXT("MEMBER_JOIN");
		}
		return N;
	};
	EXPECT_TRUE(FEngineLoop::TickUntil([&] { Client(TEXT("RunCallbacks"), Wrapper); return Joins() > 0; }, 10.0));
	// Ten more frames give a repeated join the chance to arrive before the count is compared with
	// 1.
	for (int32 Frame = 0; Frame < 10; ++Frame)
	{
		FEngineLoop::Tick();
		Client(TEXT("RunCallbacks"), Wrapper);
	}
	EXPECT_EQ(Joins(), 1);
	FString LobbyId;
	ParseObject(Created.Json)->GetObjectField(TEXT("data"))->TryGetStringField(TEXT("lobbyId"), LobbyId);
	ExpectRecord(Lobby(Wrapper, TEXT("LeaveLobby"), { FPinValue(LobbyId) }), "success", "lobby", "LEAVE_LOBBY", 200, 0);

	// Deregistered, the listener hears nothing more; the disable reaches the kept proxy once and its
	// teardown releases it.
	Call(LobbyListener, TEXT("DeregisterRTTLobbyCallback"), { FPinValue(Pin(Wrapper)) });
	EXPECT_FALSE(Listener->IsRooted());
	// A snapshot and not a fixed number, since leaving the lobby may already have caused events of
	// its own.
	const int32 Heard = Events->Received.Num();
	// Pushed while the link is still up: the backend must find its one connection, so the
	// unchanged count below comes from the deregistration and not from a closed link.
	ASSERT_EQ(backend().rttPush(R"({"service": "lobby", "operation": "MEMBER_LEFT", "data": {}})"), 1);
	Call(RTTProxy, TEXT("DisableRTT"), { FPinValue(Pin(Wrapper)) });
	// The disable is reported while pumping, not from the node's own call, so the test pumps until
	// the teardown has released the proxy.
	EXPECT_TRUE(FEngineLoop::TickUntil([&] {
		Client(TEXT("RunCallbacks"), Wrapper);
		return !Enabled->IsRooted();
	}, 10.0));
	// A requested disable arrives through the failure delegate, with 400 and -1 as for a lost
	// link; the earlier success is not repeated.
	ASSERT_EQ(Failure->Received.Num(), 1);
	EXPECT_EQ(Failure->Received[0].AdditionalData.StatusCode, 400);
	EXPECT_EQ(Failure->Received[0].AdditionalData.ReasonCode, -1);
	EXPECT_EQ(Success->Received.Num(), 1);
	EXPECT_EQ(Events->Received.Num(), Heard);
	EXPECT_EQ(Call(RTTProxy, TEXT("GetRTTConnectionStatus"), { FPinValue(Pin(Wrapper)) }).Get<QWRTTConnectionStatus>(), QWRTTConnectionStatus::DISCONNECTED);
	EXPECT_EQ(ClientText(TEXT("GetEventServer"), Wrapper), "") << "the teardown forgets the event server";

	Events->Release();
	Success->Release();
	Failure->Release();
	// The collector's part, for the deregistered listener.
	Listener->ConditionalBeginDestroy();
}

#endif
