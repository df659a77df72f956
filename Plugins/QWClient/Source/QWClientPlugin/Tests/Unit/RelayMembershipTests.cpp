// The relay server's system messages: membership tables and their case-blind lookups, owner
// changes, repeats over UDP, and system messages that are malformed.

#include "RelayTestSupport.h"

#include "CommsTestSupport.h"

namespace
{
	using namespace RelayBytes;

	// Feeds the relay server's JSON system messages to the link and checks the tables it builds
	// from them: each member's net id, connection id and profile id, and the owner. CONNECT and
	// NET_ID add a member, MIGRATE_OWNER changes the owner, and the texts also reach the system
	// listener unless they are dropped as malformed or repeated. Net ids run from 0 to 39, and a
	// lookup that finds none gives 40. The tables live until the next connect, which empties them.
	class RelayMembershipTest : public FRelayTest
	{
	};

	// The profile id may itself contain colons: in a:b:c:d the first and the last colon enclose
	// b:c. With fewer than two colons, or nothing between them, the result is empty.
	TEST(RelayProfileIdTest, ProfileIdIsBetweenTheFirstAndTheLastColon)
	{
		const std::pair<const TCHAR*, const TCHAR*> Cases[] = {
			{ TEXT("a:b:c"), TEXT("b") },
			{ TEXT("a:b:c:d"), TEXT("b:c") },
			{ TEXT("a:b"), TEXT("") },
			{ TEXT("abc"), TEXT("") },
			{ TEXT("a::c"), TEXT("") },
			{ TEXT(""), TEXT("") },
		};
		for (const auto& [CxId, ProfileId] : Cases)
		{
			EXPECT_EQ(QuarrowRelayComms::extractProfileIdFromCxId(CxId), FString(ProfileId)) << TCHAR_TO_UTF8(CxId);
		}
	}

	TEST_F(RelayMembershipTest, MembersOwnerAndLookups)
	{
		ConnectAs(QWRelayConnectionType::TCP, 2);
		Deliver(Rsmg(2, ConnectMessage(7, "app:ProfileSeven:rtt7")));
		Deliver(Rsmg(3, "{\"op\":\"NET_ID\",\"netId\":9,\"cxId\":\"app:ProfileNine:rtt9\"}"));
		Pump();
		EXPECT_EQ(ConnectCallback.Successes.Num(), 1) << "another member's CONNECT is no success of this one";
		EXPECT_EQ(Probe->Texts.Num(), 2);
		EXPECT_EQ(Relay->getNetIdForProfileId(TEXT("profileseven")), 7);
		EXPECT_EQ(Relay->getNetIdForCxId(TEXT("APP:PROFILENINE:RTT9")), 9);
		EXPECT_EQ(Relay->getProfileIdForNetId(9), TEXT("ProfileNine"));
		EXPECT_EQ(Relay->getCxIdForNetId(7), TEXT("app:ProfileSeven:rtt7"));
		EXPECT_EQ(Relay->getProfileIdForNetId(30), TEXT(""));
		EXPECT_EQ(Relay->getNetIdForCxId(TEXT("nobody")), 40);
		EXPECT_EQ(Relay->getNetIdForProfileId(TEXT("nobody")), 40);

		// The op is matched without regard to case, and the new owner's profile id is cut from its
		// connection id. An op the client does not know is still handed on word for word.
		Deliver(Rsmg(4, "{\"op\":\"migrate_owner\",\"cxId\":\"app:ProfileNine:rtt9\"}"));
		Deliver(Rsmg(5, "{\"op\":\"SOMETHING_NEW\",\"x\":1}"));
		Pump();
		EXPECT_EQ(Relay->getOwnerCxId(), TEXT("app:ProfileNine:rtt9"));
		EXPECT_EQ(Relay->getOwnerProfileId(), TEXT("ProfileNine"));
		ASSERT_EQ(Probe->Texts.Num(), 4);
		EXPECT_EQ(Probe->Texts[3], TEXT("{\"op\":\"SOMETHING_NEW\",\"x\":1}"));

		// The next connect empties the tables.
		Relay->connect(QWRelayConnectionType::TCP, TEXT("127.0.0.1"), 9000, TEXT("p"), TEXT("l"), &ConnectCallback);
		EXPECT_EQ(Relay->getNetIdForProfileId(TEXT("ProfileSeven")), 40);
		EXPECT_EQ(Relay->getOwnerCxId(), TEXT(""));
		EXPECT_EQ(Client->getRelayComms()->getNetId(), -1);
		EXPECT_EQ(Relay->getPing(), 999);
	}

	TEST_F(RelayMembershipTest, UdpAcknowledgesEveryMessageAndActsOnRepeatsOnlyOutsideTheLast50)
	{
		ConnectAs(QWRelayConnectionType::UDP);
		Deliver(Rsmg(500, ConnectMessage(3, "app:P3:r")));
		// The repeat is acknowledged again, since the first acknowledgement may have been lost,
		// but is not acted on a second time.
		Deliver(Rsmg(500, ConnectMessage(3, "app:P3:r")));
		Pump();
		const std::vector<FBytes> Acks = SentOf(5);
		ASSERT_EQ(Acks.size(), 2u);
		// Length 5, control byte 5, then the message id with its high byte first: 0x01F4 is 500.
		EXPECT_EQ(Acks[0], FBytes({ 0x00, 0x05, 0x05, 0x01, 0xF4 }));
		EXPECT_EQ(Probe->Texts.Num(), 1);
		// These 50 new ids push 500 out of the remembered ones, so its next arrival counts as new.
		// The texts add up to 1 for the CONNECT, 50 here and 1 for the late repeat: 52.
		for (int Id = 501; Id <= 550; ++Id) Deliver(Rsmg(Id, "{\"op\":\"X\"}"));
		Deliver(Rsmg(500, "{\"op\":\"X\"}"));
		Pump();
		EXPECT_EQ(Probe->Texts.Num(), 52);
	}

	TEST_F(RelayMembershipTest, TcpNeitherAcknowledgesNorFiltersRepeats)
	{
		ConnectAs(QWRelayConnectionType::TCP);
		Deliver(Rsmg(8, "{\"op\":\"X\"}"));
		Deliver(Rsmg(8, "{\"op\":\"X\"}"));
		Pump();
		EXPECT_TRUE(SentOf(5).empty());
		EXPECT_EQ(Probe->Texts.Num(), 2);
	}

	// Messages with a missing or mistyped member are dropped with a warning (and change nothing);
	// one without a usable "op" goes to the game unread.
	TEST_F(RelayMembershipTest, MalformedSystemMessagesNeverActOnBadFields)
	{
		ConnectAs(QWRelayConnectionType::TCP, 1);
		// A net id has to be a whole JSON number from 0 to 39. 1e300 matters because converting a
		// double that does not fit an int is undefined, so the range has to be checked first.
		const char* Dropped[] = {
			"{\"op\":\"CONNECT\",\"cxId\":\"app:P:r\"}",
			"{\"op\":\"CONNECT\",\"netId\":\"3\",\"cxId\":\"app:P:r\"}",
			"{\"op\":\"CONNECT\",\"netId\":40,\"cxId\":\"app:P:r\"}",
			"{\"op\":\"CONNECT\",\"netId\":-1,\"cxId\":\"app:P:r\"}",
			"{\"op\":\"CONNECT\",\"netId\":2.5,\"cxId\":\"app:P:r\"}",
			"{\"op\":\"CONNECT\",\"netId\":1e300,\"cxId\":\"app:P:r\"}",
			"{\"op\":\"CONNECT\",\"netId\":3,\"cxId\":7}",
			"{\"op\":\"CONNECT\",\"netId\":3}",
			"{\"op\":\"NET_ID\",\"netId\":300,\"cxId\":\"app:P:r\",\"orderedPacketIds\":[5]}",
			"{\"op\":\"MIGRATE_OWNER\"}",
			"{\"op\":\"DISCONNECT\",\"cxId\":[\"app:ProfileMe:rtt1\"]}",
		};
		FLogCapture Log;
		// All messages share id 2, which works only over TCP: over UDP all but the first would be
		// dropped as repeats.
		for (const char* Message : Dropped) Deliver(Rsmg(2, Message));
		Pump();
		EXPECT_TRUE(Relay->isConnected());
		EXPECT_TRUE(Probe->Texts.IsEmpty());
		EXPECT_EQ(Client->getRelayComms()->getNetId(), 1);
		EXPECT_EQ(Relay->getNetIdForCxId(TEXT("app:P:r")), 40);
		EXPECT_EQ(Relay->getOwnerCxId(), TEXT("app:ProfileOwner:rtt0"));
		// The packet id 5 in the NET_ID message is usable by itself but must not be stored under
		// the bad net id 300.
		EXPECT_EQ(Peer->TrackedEntries(), 0);
		// Eight of the eleven messages are CONNECTs. The warning names the op, so the other three
		// do not count here.
		EXPECT_EQ(Log.Count(TEXT("LogQuarrowRelayComms"), ELogVerbosity::Warning, TEXT("Relay: dropped a malformed CONNECT system message")), 8);

		Deliver(Rsmg(3, "{\"op\":5}"));
		Deliver(Rsmg(3, "{\"noop\":true}"));
		Pump();
		EXPECT_EQ(Probe->Texts.Num(), 2);
		EXPECT_TRUE(Relay->isConnected());
	}

	// This member's own CONNECT without an owner confirms it (no owner is known yet); one without
	// a usable net id ends the attempt with an error. Neither leaves the attempt waiting.
	TEST_F(RelayMembershipTest, OwnConnectWithoutOwnerConfirmsAndOneWithoutUsableNetIdFails)
	{
		struct FCase
		{
			const char* Message;
			bool Confirms;
		};
		const FCase Cases[] = {
			{ "{\"op\":\"CONNECT\",\"netId\":3,\"cxId\":\"app:ProfileMe:rtt1\"}", true },
			{ "{\"op\":\"CONNECT\",\"netId\":3,\"cxId\":\"APP:PROFILEME:RTT1\",\"ownerCxId\":null}", true },
			{ "{\"op\":\"CONNECT\",\"netId\":3,\"cxId\":\"app:ProfileMe:rtt1\",\"ownerCxId\":[\"a:b:c\"]}", true },
			{ "{\"op\":\"CONNECT\",\"netId\":40,\"cxId\":\"app:ProfileMe:rtt1\",\"ownerCxId\":\"a:b:c\"}", false },
			{ "{\"op\":\"CONNECT\",\"netId\":-1,\"cxId\":\"app:ProfileMe:rtt1\",\"ownerCxId\":\"a:b:c\"}", false },
			{ "{\"op\":\"CONNECT\",\"netId\":\"3\",\"cxId\":\"app:ProfileMe:rtt1\",\"ownerCxId\":\"a:b:c\"}", false },
			{ "{\"op\":\"CONNECT\",\"cxId\":\"app:ProfileMe:rtt1\",\"ownerCxId\":\"a:b:c\"}", false },
		};
		for (const QWRelayConnectionType Type : { QWRelayConnectionType::TCP, QWRelayConnectionType::UDP })
		{
			for (const FCase& Case : Cases)
			{
				SCOPED_TRACE(std::string(TCHAR_TO_UTF8(*QuarrowRelayComms::connectionTypeName(Type))) + " " + Case.Message);
				ConnectCallback.Failures.Reset();
				ConnectCallback.Successes.Reset();
				Relay->connect(Type, TEXT("127.0.0.1"), 9000, TEXT("p"), TEXT("l"), &ConnectCallback);
				if (Type == QWRelayConnectionType::UDP)
				{
					Clock.Advance(2.01);
					Pump();
				}
				ASSERT_EQ(SentOf(0).size(), 1u);
				// Emptied here so that a request found at the end of the round can only be a
				// repeat.
				TakeSent();
				Deliver(Rsmg(1, Case.Message));
				Pump();
				EXPECT_EQ(Relay->isConnected(), Case.Confirms);
				if (Case.Confirms)
				{
					EXPECT_EQ(ConnectCallback.Successes.Num(), 1);
					EXPECT_EQ(Client->getRelayComms()->getNetId(), 3);
					EXPECT_EQ(Relay->getOwnerCxId(), TEXT(""));
					EXPECT_EQ(Relay->getOwnerProfileId(), TEXT(""));
				}
				else
				{
					EXPECT_EQ(ConnectCallback.Failures, TArray<FString>({ TEXT("Relay Recv Error: CONNECT for this member has no usable netId") }));
					EXPECT_FALSE(Peer->HasTransport());
				}
				// Over UDP the request is not sent again either way.
				Clock.Advance(4.5);
				Deliver(Pong());
				Pump();
				EXPECT_TRUE(SentOf(0).empty());
			}
		}
	}

	TEST_F(RelayMembershipTest, NetIdKeepsOnlyFourChannelsOfUsablePacketIds)
	{
		ConnectAs(QWRelayConnectionType::UDP);
		// The position in orderedPacketIds is the channel. Channel 0 gets 4095, the largest 12-bit
		// packet id; "7" is a string and 5000 is too large, so channels 1 and 2 stay untracked at
		// -1; channel 3 gets 2. The three nines belong to no channel and are ignored.
		Deliver(Rsmg(2, "{\"op\":\"NET_ID\",\"netId\":39,\"cxId\":\"app:P:r\",\"orderedPacketIds\":[4095,\"7\",5000,2,9,9,9]}"));
		Pump();
		EXPECT_EQ(Peer->TrackedPacketId(0, 39), 4095);
		EXPECT_EQ(Peer->TrackedPacketId(1, 39), -1);
		EXPECT_EQ(Peer->TrackedPacketId(2, 39), -1);
		EXPECT_EQ(Peer->TrackedPacketId(3, 39), 2);
		EXPECT_EQ(Peer->TrackedEntries(), 2);
		EXPECT_EQ(Relay->getNetIdForCxId(TEXT("app:P:r")), 39);
	}
}
