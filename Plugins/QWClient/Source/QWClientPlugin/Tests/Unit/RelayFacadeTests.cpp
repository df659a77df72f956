// The relay service facade and the relay listener bases: the client's accessor, recipients of
// sends, listener registration and release, and what each base broadcasts.

#include "RelayTestSupport.h"

#include "UObject/Class.h"

namespace
{
	using namespace RelayBytes;

	// Checks the relay facade and the listener base classes from the game's side, over a scripted
	// transport whose written packets the tests can inspect. A test puts server packets in with
	// Deliver and then calls Pump, which reads them and runs the callbacks. The fixture's probe is
	// bound to the listeners and records what they broadcast. Much of what is checked is
	// ownership: a listener is rooted against garbage collection from its creation, and the link
	// unroots it once nothing will call it again.
	class RelayFacadeTest : public FRelayTest
	{
	};

	TEST_F(RelayFacadeTest, ClientMakesOneFacadeOnFirstUse)
	{
		EXPECT_EQ(Client->getRelayService(), Relay);
		QuarrowClient Other;
		EXPECT_NE(Other.getRelayService(), nullptr);
		EXPECT_EQ(Other.getRelayService(), Other.getRelayService());
	}

	TEST_F(RelayFacadeTest, SendToAllBeforeTheOwnProfileIsKnownAddressesEveryone)
	{
		ConnectAs(QWRelayConnectionType::TCP, 0);
		// Tables that do not know this member's profile id.
		Client->getAuthenticationService()->setProfileId(TEXT("SomeoneElse"));
		Relay->sendToAll(TArray<uint8>({ 1 }), false, false, QWRelayChannel::HighPriority1);
		const std::vector<FBytes> Sent = TakeSent();
		ASSERT_EQ(Sent.size(), 1u);
		// Bytes 5 to 9 hold one bit per net id, 40 in all, so five bytes of 0xFF address net ids 0
		// to 39. Had the profile id been found, this member's own bit would be clear: 0x7F in the
		// first byte for net id 0.
		EXPECT_EQ(FBytes(Sent[0].begin() + 5, Sent[0].begin() + 10), FBytes(5, 0xFF));
	}

	TEST_F(RelayFacadeTest, NothingIsSentWhileNotConnected)
	{
		Relay->connect(QWRelayConnectionType::TCP, TEXT("127.0.0.1"), 9000, TEXT("p"), TEXT("l"), &ConnectCallback);
		// Over TCP the connect writes its request at once. Taking it away leaves only what the
		// calls below would write while the server has not confirmed.
		TakeSent();
		Relay->send(TArray<uint8>({ 1 }), 1, true, true, QWRelayChannel::HighPriority1);
		Relay->sendToAll(TArray<uint8>({ 1 }), true, true, QWRelayChannel::HighPriority1);
		Relay->disconnect();
		Relay->endMatch(TEXT("{}"));
		EXPECT_TRUE(TakeSent().empty());
	}

	TEST_F(RelayFacadeTest, ASecondRegistrationReplacesTheFirstAndDeregistrationReleases)
	{
		ConnectAs(QWRelayConnectionType::TCP);
		UQWBlueprintRelayCallProxyBase* Second = NewObject<UQWBlueprintRelayCallProxyBase>(GetTransientPackage());
		UQWRelayProbe* SecondProbe = UQWRelayProbe::Make();
		Second->OnRelayCallback.AddDynamic(SecondProbe, &UQWRelayProbe::ReceiveRelay);
		Relay->registerRelayCallback(Second);
		Deliver(RelayPacket(Flags(false, false, 0, 0), Recipients({ 0 }), 4, { 5 }));
		Pump();
		EXPECT_TRUE(Probe->Payloads.IsEmpty());
		ASSERT_EQ(SecondProbe->Payloads.Num(), 1);
		EXPECT_EQ(SecondProbe->Payloads[0].NetId, 4);
		EXPECT_FALSE(RelayListener->IsRooted()) << "nothing calls a replaced listener: the link unroots it";
		EXPECT_TRUE(IsValid(RelayListener)) << "and leaves it to the collector";

		Relay->deregisterRelayCallback();
		// Deregistering, unlike replacing, also destroys the listener: IsValid turns false without
		// a garbage collection.
		EXPECT_FALSE(Second->IsRooted());
		EXPECT_FALSE(IsValid(Second));
		Relay->deregisterRelayCallback(); // nothing registered: nothing happens
		Relay->deregisterSystemCallback();
		EXPECT_FALSE(IsValid(SystemListener));
		// The collector's part, for the replaced listener.
		RelayListener->ConditionalBeginDestroy();
		SecondProbe->Release();
	}

	TEST_F(RelayFacadeTest, ListenerBasesAreRootedAndBroadcastWhatTheyAreTold)
	{
		UQWBlueprintRelayConnectCallProxyBase* Connect = NewObject<UQWBlueprintRelayConnectCallProxyBase>(GetTransientPackage());
		EXPECT_TRUE(Connect->IsRooted());
		EXPECT_TRUE(RelayListener->IsRooted());
		EXPECT_TRUE(SystemListener->IsRooted());
		Connect->OnRelayConnectSuccessCallback.AddDynamic(Probe, &UQWRelayProbe::ReceiveText);
		Connect->OnRelayConnectFailureCallback.AddDynamic(Probe, &UQWRelayProbe::ReceiveFailure);

		Relay->connect(QWRelayConnectionType::TCP, TEXT("127.0.0.1"), 9000, TEXT("p"), TEXT("l"), Connect);
		const std::string Own = ConnectMessage(0, "app:ProfileMe:rtt1");
		Deliver(Rsmg(1, Own));
		Pump();
		// Success on the connect base, then the same text on the system listener.
		ASSERT_EQ(Probe->Texts.Num(), 2);
		EXPECT_EQ(Probe->Texts[0], FString(Own.c_str()));
		EXPECT_TRUE(Probe->Failures.IsEmpty());
		// The DISCONNECT packet carries no system message, so it adds a failure but no third text.
		Deliver(Disconnect());
		Pump();
		EXPECT_EQ(Probe->Failures, TArray<FString>({ TEXT("Relay: Disconnected by server") }));
		EXPECT_EQ(Probe->Texts.Num(), 2);
		// The session has ended and the proxy has heard why: the link lets it go.
		EXPECT_FALSE(Connect->IsRooted());
		EXPECT_TRUE(Connect->HasBegunDestroy());

		// Blueprint graphs refer to these delegates by name, so the test pins the names that
		// reflection sees.
		const UClass* Class = UQWBlueprintRelayConnectCallProxyBase::StaticClass();
		EXPECT_EQ(Class->GetName(), TEXT("QWBlueprintRelayConnectCallProxyBase"));
		EXPECT_NE(Class->FindPropertyByName(TEXT("OnRelayConnectSuccessCallback")), nullptr);
		EXPECT_NE(Class->FindPropertyByName(TEXT("OnRelayConnectFailureCallback")), nullptr);
		EXPECT_NE(UQWBlueprintRelayCallProxyBase::StaticClass()->FindPropertyByName(TEXT("OnRelayCallback")), nullptr);
		EXPECT_NE(UQWBlueprintRelaySystemCallProxyBase::StaticClass()->FindPropertyByName(TEXT("OnRelaySystemCallback")), nullptr);
	}

	TEST_F(RelayFacadeTest, DestroyingTheClientReleasesTheRegisteredListeners)
	{
		// No listener was deregistered, so the release checked below is the client's own doing as
		// it is destroyed.
		Member->Client.reset();
		EXPECT_FALSE(RelayListener->IsRooted());
		EXPECT_FALSE(IsValid(RelayListener));
		EXPECT_FALSE(IsValid(SystemListener));
	}
}
