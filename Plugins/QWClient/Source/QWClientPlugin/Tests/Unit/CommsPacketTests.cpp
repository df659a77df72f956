// The packet on the wire: body, headers, packet id, session gate, bundling, compression, signing
// and the traffic log.

#include "CommsTestSupport.h"
#include "ConvertUtilities.h"
#include "Misc/SecureHash.h"
#include "QWClientPlugin.h"
#include "QuarrowAuthentication.h"

#include <random>

namespace
{
	FString Md5Hex(const FString& Text)
	{
		// The digest is taken over UTF-8 bytes, as the packet signature is, and not over the wider
		// characters an FString holds. HashBytes returns lower-case hex, so the result can be
		// compared with the header case-sensitively.
		const std::string Utf8 = ToUtf8(Text);
		return FMD5::HashBytes(reinterpret_cast<const uint8*>(Utf8.data()), Utf8.size());
	}
}

TEST_F(CommsTest, FirstPacketHasTheCondensedBodyAndTheHeadersInOrder)
{
	Queue(TEXT("authenticationV2"), TEXT("AUTHENTICATE"), nullptr);
	Pump();

	ASSERT_EQ(Http.Num(), 1);
	FScriptedHttpRequest& Request = Http.Last();
	EXPECT_EQ(Request.ProcessCount, 1);
	EXPECT_TRUE(Request.GetVerb().Equals(TEXT("POST"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Request.GetURL().Equals(TestServerUrl, ESearchCase::CaseSensitive));

	// Written out in full, so that the order of the members, the missing white space and the empty
	// session id before login are all checked at once.
	const FString ExpectedBody = TEXT("{\"packetId\":0,\"sessionId\":\"\",\"gameId\":\"10001\",\"messages\":[{\"service\":\"authenticationV2\",\"operation\":\"AUTHENTICATE\",\"data\":{}}]}");
	EXPECT_TRUE(Request.BodyText().Equals(ExpectedBody, ESearchCase::CaseSensitive)) << ToUtf8(Request.BodyText());

	// The arrays are compared element by element, so the order of the headers counts as well as
	// their presence.
	const TArray<FString> Names = Request.GetHeaderNames();
	const TArray<FString> ExpectedNames = { TEXT("Content-Type"), TEXT("X-Quarrow-PacketId"), TEXT("X-SIG"), TEXT("X-APPID") };
	EXPECT_EQ(Names, ExpectedNames);
	EXPECT_TRUE(Request.GetHeader(TEXT("Content-Type")).Equals(TEXT("application/json"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Request.GetHeader(TEXT("X-Quarrow-PacketId")).Equals(TEXT("0"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Request.GetHeader(TEXT("X-APPID")).Equals(TestAppId, ESearchCase::CaseSensitive));
	// MD5 of the body followed by the secret, lower-case; the digest was computed independently.
	EXPECT_TRUE(Request.GetHeader(TEXT("X-SIG")).Equals(TEXT("7b37585289cfb608a9cc00d7317d39bd"), ESearchCase::CaseSensitive))
		<< ToUtf8(Request.GetHeader(TEXT("X-SIG")));
}

// The body is written straight from the calls as UTF-8 bytes: they are the bytes of what
// condensing the packet's pretty text gives, for data of every kind, and for data nested deep
// enough to take the long way, up to where the pretty text cannot be read back (the packet then
// goes as that pretty text).
TEST_F(CommsTest, BodyBytesAreThoseOfTheCondensedPrettyText)
{
	Authenticate();
	// Nested(2) gives {"deep":[[]]}: Depth arrays inside one another, with nothing in the
	// innermost.
	auto Nested = [](int32 Depth) { return FString(TEXT("{\"deep\":")) + FString(std::string(Depth, '[') + std::string(Depth, ']')) + TEXT("}"); };
	// The levels above the data's arrays are the packet object, the messages array, the message
	// object and the data object. Nested(495) therefore reaches 4 + 495 = 499 levels.
	const FString Cases[] = {
		TEXT("{\"text\":\"caf\u00e9 \u20ac \U0001F409 \\\"q\\\" \\\\ \\n\\t\\u0001\",\"n\":[0,-0,0.1,1e21,-7.5e-7,1700000000123],\"b\":true,\"z\":null,\"o\":{}}"),
		// In the packet the data's arrays start at the fifth level: 499, 504 and 514 levels deep.
		Nested(495), Nested(500), Nested(510),
	};
	for (const FString& Data : Cases)
	{
		ASSERT_TRUE(ParseObject(Data).IsValid()) << ToUtf8(Data).substr(0, 60);
		Queue(TEXT("entity"), TEXT("UPDATE"), nullptr, Data);
		// A plain call follows the deep one, so the bytes written after the nested data are
		// compared too.
		Queue(TEXT("entity"), TEXT("READ"), nullptr);
		// Building the packet takes both calls off the queue without sending anything, so the next
		// case starts with an empty queue.
		const QuarrowComms::FPacketRef Packet = Peer().BuildPacket();
		// The expected bytes take the long way: pretty text first, then condensed, then converted
		// to UTF-8. The body must match them without being made from them.
		const TArray<uint8> Expected = ConvertUtilities::QWStringToBytesArray(ConvertUtilities::MinifyJson(Peer().GetDataString(*Packet)));
		EXPECT_EQ(Peer().GetBodyBytes(*Packet), Expected) << ToUtf8(Data).substr(0, 60);
	}
}

TEST_F(CommsTest, PacketIdIsGroupedInTheHeaderAndPlainInTheBody)
{
	struct FCase { uint64 Id; const TCHAR* Header; const TCHAR* BodyNumber; };
	const FCase Cases[] = {
		{ 999, TEXT("999"), TEXT("999") },
		{ 1000, TEXT("1,000"), TEXT("1000") },
		{ 1234567, TEXT("1,234,567"), TEXT("1234567") },
		// The header shows the low 32 bits read as a signed number.
		{ (uint64(1) << 31), TEXT("-2,147,483,648"), TEXT("2147483648") },
		{ (uint64(1) << 32) + 5, TEXT("5"), TEXT("4294967301") },
	};
	for (const FCase& Case : Cases)
	{
		// For 2^31 the low 32 bits have only the top bit set, which reads as -2147483648 when
		// signed. For 2^32 + 5 they are just 5, while the body writes the full 4294967301.
		Peer().SetPacketId(Case.Id);
		// This operation passes the session gate, so the test needs no login, which would use up a
		// packet id.
		Queue(TEXT("authenticationV2"), TEXT("GET_SERVER_VERSION"), nullptr);
		Pump();
		FScriptedHttpRequest& Request = Http.Last();
		EXPECT_TRUE(Request.GetHeader(TEXT("X-Quarrow-PacketId")).Equals(Case.Header, ESearchCase::CaseSensitive)) << Case.Id;
		// The comma belongs to the prefix: without it, an expected 999 would also match an id of
		// 9991.
		EXPECT_TRUE(Request.BodyText().StartsWith(FString(TEXT("{\"packetId\":")) + Case.BodyNumber + TEXT(","), ESearchCase::CaseSensitive))
			<< ToUtf8(Request.BodyText());
		// The counter itself stays 64 bits wide; only the header narrows it.
		EXPECT_EQ(Peer().PacketId(), Case.Id + 1);
		// The packet in flight has to be answered before the next case can send its own.
		Request.Answer(200, AnswerOf(TEXT("[{\"status\":200,\"data\":{}}]")));
		Pump();
	}
}

TEST_F(CommsTest, SessionGateDecidesWhatGoesOutBeforeAuthentication)
{
	// FirstPacket and StillQueued together say where the calls go: sent, kept for later, or, when
	// both are empty, failed on the spot.
	struct FCase
	{
		const TCHAR* Name;
		std::vector<const TCHAR*> QueuedOperations; // oldest first
		std::vector<const TCHAR*> FirstPacket;      // empty: nothing sent
		std::vector<const TCHAR*> StillQueued;
	};
	const FCase Cases[] = {
		{ TEXT("a call that needs a session"), { TEXT("READ") }, {}, {} },
		{ TEXT("an authenticate call goes first and alone"), { TEXT("READ"), TEXT("AUTHENTICATE") }, { TEXT("AUTHENTICATE") }, { TEXT("READ") } },
		{ TEXT("lower-case authenticate is promoted too"), { TEXT("READ"), TEXT("authenticate") }, { TEXT("authenticate") }, { TEXT("READ") } },
		{ TEXT("a password reset opens the gate for the whole bundle"), { TEXT("READ"), TEXT("RESET_EMAIL_PASSWORD") }, { TEXT("READ"), TEXT("RESET_EMAIL_PASSWORD") }, {} },
		{ TEXT("the server version query opens it too"), { TEXT("READ"), TEXT("GET_SERVER_VERSION") }, { TEXT("READ"), TEXT("GET_SERVER_VERSION") }, {} },
		{ TEXT("other password resets need a session"), { TEXT("RESET_UNIVERSAL_ID_PASSWORD") }, {}, {} },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(ToUtf8(FString(Case.Name)));
		// Each case must begin without a session and with an empty queue, whatever the one before
		// it left.
		Client->resetCommunication();
		Reports.clear();
		const int32 RequestsBefore = Http.Num();
		// One callback serves all calls of the case, so Reports gets one entry for each call that
		// fails.
		FRecordingCallback& Callback = NewCallback(Case.Name);
		for (const TCHAR* Operation : Case.QueuedOperations)
		{
			Queue(TEXT("authenticationV2"), Operation, &Callback);
		}
		Pump();

		if (Case.FirstPacket.empty())
		{
			// The gate fails the calls on the client: no request goes out, and every queued call
			// is told 403 with 40304.
			EXPECT_EQ(Http.Num(), RequestsBefore);
			ASSERT_EQ(Reports.size(), Case.QueuedOperations.size());
			for (const FReport& Report : Reports)
			{
				EXPECT_EQ(Report.Status, 403);
				EXPECT_EQ(Report.Reason, 40304);
				EXPECT_EQ(ObjectOf(Report.Json)->GetStringField(TEXT("statusMessage")), FString(TEXT("No session")));
			}
		}
		else
		{
			ASSERT_EQ(Http.Num(), RequestsBefore + 1);
			TArray<FString> Expected;
			for (const TCHAR* Operation : Case.FirstPacket) Expected.Add(Operation);
			EXPECT_EQ(MessageOperations(Http.Last().BodyText()), Expected);
			// Calls that were sent are still unanswered, and a READ left behind by a promoted
			// login waits for the session instead of failing.
			EXPECT_TRUE(Reports.empty());
		}
		TArray<FString> ExpectedQueue;
		for (const TCHAR* Operation : Case.StillQueued) ExpectedQueue.Add(Operation);
		// In the promoted cases READ stays queued; in all others the pump leaves the queue empty,
		// either sent or failed.
		EXPECT_EQ(Peer().QueuedOperations(), ExpectedQueue);
	}
}

TEST_F(CommsTest, CallQueuedAfterAuthenticationGoesOutOnceTheSessionExists)
{
	FRecordingCallback& Read = NewCallback(TEXT("read"));
	// The READ is queued before the login, so it is the older call and has to be overtaken. It
	// must neither go out without a session nor fail while the login is under way.
	Queue(TEXT("entity"), TEXT("READ"), &Read);
	Queue(TEXT("authenticationV2"), TEXT("AUTHENTICATE"), nullptr);
	Pump();
	ASSERT_EQ(Http.Num(), 1);
	Http.Last().Answer(200, AnswerOf(TEXT("[{\"status\":200,\"data\":{\"sessionId\":\"S9\"}}]")));
	// The first pump takes session S9 from the answer, the second sends the READ that was held
	// back.
	Pump();
	Pump();
	ASSERT_EQ(Http.Num(), 2);
	EXPECT_EQ(MessageOperations(Http.Last().BodyText()), TArray<FString>{ TEXT("READ") });
	EXPECT_EQ(ObjectOf(Http.Last().BodyText())->GetStringField(TEXT("sessionId")), FString(TEXT("S9")));
	EXPECT_TRUE(Reports.empty());
}

TEST_F(CommsTest, BundlesRespectTheLimitAndTheEndOfBundleMark)
{
	Authenticate();
	const int32 Start = Http.Num();

	// Twelve calls: the ten oldest, then the other two.
	for (int32 Index = 0; Index < 12; ++Index)
	{
		Queue(TEXT("entity"), FString::Printf(TEXT("OP_%d"), Index), nullptr);
	}
	Pump();
	TArray<FString> FirstTen;
	for (int32 Index = 0; Index < 10; ++Index) FirstTen.Add(FString::Printf(TEXT("OP_%d"), Index));
	EXPECT_EQ(MessageOperations(Http.Last().BodyText()), FirstTen);
	// An empty list of responses is enough to end the packet here, since none of its calls has a
	// callback to be told.
	Http.Last().Answer(200, AnswerOf(TEXT("[]")));
	Pump();
	Pump();
	EXPECT_EQ(MessageOperations(Http.Last().BodyText()), (TArray<FString>{ TEXT("OP_10"), TEXT("OP_11") }));
	Http.Last().Answer(200, AnswerOf(TEXT("[]")));
	Pump();

	// An empty queue takes no mark; the mark goes on the newest call.
	Comms().InsertEndOfMessageBundleMarker();
	Queue(TEXT("entity"), TEXT("A"), nullptr);
	Queue(TEXT("entity"), TEXT("B"), nullptr);
	Comms().InsertEndOfMessageBundleMarker();
	Queue(TEXT("entity"), TEXT("C"), nullptr);
	Pump();
	// The mark sits on B, so the packet ends after two calls although C is waiting and the limit
	// of ten is far off.
	EXPECT_EQ(MessageOperations(Http.Last().BodyText()), (TArray<FString>{ TEXT("A"), TEXT("B") }));
	Http.Last().Answer(200, AnswerOf(TEXT("[]")));
	Pump();
	Pump();
	EXPECT_EQ(MessageOperations(Http.Last().BodyText()), TArray<FString>{ TEXT("C") });
	// Four packets in all: ten calls, two calls, A with B, and C.
	EXPECT_EQ(Http.Num(), Start + 4);
}

// Which call goes first and alone, and which ends a packet, on queues that mix ordinary calls,
// authenticate calls and marked calls, with calls queued between packets. Steps: an operation
// queues a call of it, "|" marks the newest call, "=A,B" builds the next packet and expects its
// operations ("=" alone: an empty packet).
TEST_F(CommsTest, BundlingTakesTheOldestAuthenticateCallAloneUnlessAnOlderCallEndsItsPacket)
{
	struct FCase { const TCHAR* Name; std::vector<const TCHAR*> Steps; };
	// In the case with marks in turn, the second and third mark both fall on B, the newest call at
	// that time. Marking it twice changes nothing: the packets are A, then B, and no empty one
	// comes between.
	const FCase Cases[] = {
		{ TEXT("an authenticate call goes ahead of older calls, alone"),
			{ TEXT("A"), TEXT("B"), TEXT("AUTHENTICATE"), TEXT("C"), TEXT("=AUTHENTICATE"), TEXT("=A,B,C"), TEXT("=") } },
		{ TEXT("but not past an older call that ends its packet"),
			{ TEXT("A"), TEXT("B"), TEXT("|"), TEXT("C"), TEXT("AUTHENTICATE"), TEXT("D"), TEXT("=A,B"), TEXT("=AUTHENTICATE"), TEXT("=C,D") } },
		{ TEXT("the oldest of two authenticate calls first, whatever their case"),
			{ TEXT("A"), TEXT("authenticate"), TEXT("B"), TEXT("AUTHENTICATE"), TEXT("C"), TEXT("=authenticate"), TEXT("=AUTHENTICATE"), TEXT("=A,B,C") } },
		{ TEXT("a marked authenticate call is still promoted"),
			{ TEXT("A"), TEXT("AUTHENTICATE"), TEXT("|"), TEXT("B"), TEXT("=AUTHENTICATE"), TEXT("=A,B") } },
		{ TEXT("each mark ends a packet in turn, then the authenticate call behind them goes"),
			{ TEXT("A"), TEXT("|"), TEXT("B"), TEXT("|"), TEXT("|"), TEXT("C"), TEXT("AUTHENTICATE"), TEXT("=A"), TEXT("=B"), TEXT("=AUTHENTICATE"), TEXT("=C") } },
		{ TEXT("a mark on an empty queue is lost"),
			{ TEXT("|"), TEXT("A"), TEXT("B"), TEXT("=A,B") } },
		{ TEXT("an authenticate call queued between packets goes next"),
			{ TEXT("A"), TEXT("B"), TEXT("C"), TEXT("D"), TEXT("E"), TEXT("F"), TEXT("G"), TEXT("H"), TEXT("I"), TEXT("J"), TEXT("K"), TEXT("L"),
				TEXT("=A,B,C,D,E,F,G,H,I,J"), TEXT("AUTHENTICATE"), TEXT("M"), TEXT("|"), TEXT("=AUTHENTICATE"), TEXT("=K,L,M") } },
		{ TEXT("a marked call queued behind an authenticate call does not hold it back"),
			{ TEXT("A"), TEXT("AUTHENTICATE"), TEXT("B"), TEXT("|"), TEXT("C"), TEXT("=AUTHENTICATE"), TEXT("=A,B"), TEXT("=C") } },
	};
	Authenticate();
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(ToUtf8(FString(Case.Name)));
		Comms().ResetCommunication();
		// The flag is set by hand, since a real login would put a call and a request of its own
		// among the steps.
		Peer().SetAuthenticated(true);
		for (const TCHAR* StepText : Case.Steps)
		{
			const FString Step(StepText);
			if (Step == TEXT("|"))
			{
				Comms().InsertEndOfMessageBundleMarker();
			}
			else if (Step.StartsWith(TEXT("=")))
			{
				TArray<FString> Expected;
				// A lone "=" leaves an empty text, which parses to no entries, so an empty packet
				// is expected.
				Step.RightChop(1).ParseIntoArray(Expected, TEXT(","));
				TArray<FString> Got;
				const QuarrowComms::FPacketRef Packet = Peer().BuildPacket();
				for (const QuarrowComms::FServerCallRef& Call : *Packet) Got.Add(Call->getOperation().getValue());
				EXPECT_EQ(Got, Expected) << ToUtf8(Step);
			}
			else
			{
				// Any spelling of the operation selects the authentication service, while the call
				// keeps the spelling of the step.
				Queue(Step.Equals(TEXT("AUTHENTICATE"), ESearchCase::IgnoreCase) ? TEXT("authenticationV2") : TEXT("entity"), Step, nullptr);
			}
		}
		// The packets of a case must account for every call it queued; a call left over means one
		// was skipped.
		EXPECT_EQ(Peer().QueueNum(), 0);
	}
}

// The same rule on long random runs (queueing, marks, packets, calls put back at the front as a
// renewed session does, resets, bundle limits from 1 to 10), beside a plain model that walks the
// whole queue for every packet: the same packets, the same end-of-bundle flags and the same
// answer of the session gate at every step.
TEST_F(CommsTest, BundlingAgreesWithAWalkOfTheWholeQueue)
{
	// The model keeps its own end mark for each call, so that the flags of the real calls can be
	// checked against it rather than against themselves.
	struct FModelCall { QuarrowComms::FServerCallRef Call; bool bEnds; };
	const TCHAR* const Operations[] = { TEXT("READ"), TEXT("UPDATE"), TEXT("AUTHENTICATE"), TEXT("authenticate"), TEXT("RESET_EMAIL_PASSWORD"),
		TEXT("RESET_EMAIL_PASSWORD_ADVANCED"), TEXT("GET_SERVER_VERSION"), TEXT("RESET_UNIVERSAL_ID_PASSWORD") };
	const auto IsOneOf = [](const QuarrowComms::FServerCallRef& Call, std::initializer_list<const TCHAR*> Names) {
		for (const TCHAR* Name : Names)
		{
			if (Call->getOperation().getValue().Equals(Name, ESearchCase::IgnoreCase)) return true;
		}
		return false;
	};
	std::vector<FModelCall> Model; // oldest first
	// The seed is fixed and the generator's sequence is set by the standard, so a failure at a
	// given step comes back at the same step.
	std::mt19937 Random(20240611);
	QuarrowComms::FPacketPtr LastPacket;
	int32 Limit = 10;
	for (int32 Step = 0; Step < 6000; ++Step)
	{
		// Out of 100 rolls about 45 queue a call, 10 mark, 35 build a packet, 5 put calls back, 3
		// change the limit and 2 reset.
		const uint32 Dice = Random() % 100;
		if (Dice < 45)
		{
			// Rolls below 30 choose between READ and UPDATE; those from 30 to 44 choose among all
			// eight. Authenticate calls stay rare enough for ordinary bundles to form between
			// them.
			const TCHAR* Operation = Operations[Random() % (Dice < 30 ? 2 : UE_ARRAY_COUNT(Operations))];
			const QuarrowComms::FServerCallRef Call = MakeShared<ServerCall, ESPMode::ThreadSafe>(ServiceName(FString(TEXT("entity"))),
				ServiceOperation(FString(Operation)), MakeShared<FJsonObject>(), nullptr);
			Comms().AddToQueue(Call);
			Model.push_back({ Call, false });
		}
		else if (Dice < 55)
		{
			Comms().InsertEndOfMessageBundleMarker();
			if (!Model.empty()) Model.back().bEnds = true;
		}
		else if (Dice < 90)
		{
			// The model: the walk from the oldest call, then the taking.
			for (size_t Index = 0; Index < Model.size(); ++Index)
			{
				// The operation is tested before the mark: an authenticate call that is itself
				// marked is still promoted, while a marked older call stops the walk before it
				// gets that far.
				if (IsOneOf(Model[Index].Call, { TEXT("AUTHENTICATE") }))
				{
					FModelCall Promoted = Model[Index];
					// The mark is what makes the promoted call go alone, because the taking below
					// stops right after it. The real call must carry the same flag, and the
					// comparison of flags checks that.
					Promoted.bEnds = true;
					Model.erase(Model.begin() + static_cast<std::ptrdiff_t>(Index));
					Model.insert(Model.begin(), Promoted);
					break;
				}
				if (Model[Index].bEnds) break;
			}
			std::vector<FModelCall> Expected;
			while (!Model.empty() && static_cast<int32>(Expected.size()) < Limit)
			{
				Expected.push_back(Model.front());
				Model.erase(Model.begin());
				// The mark is looked at after the call is taken, so a marked call is the last of
				// its packet and not the first of the next.
				if (Expected.back().bEnds) break;
			}
			const QuarrowComms::FPacketRef Packet = Peer().BuildPacket();
			ASSERT_EQ(Packet->Num(), static_cast<int32>(Expected.size())) << "step " << Step;
			for (int32 Index = 0; Index < Packet->Num(); ++Index)
			{
				// Addresses are compared because many queued calls have the same operation; equal
				// names would not show that two of them had changed places.
				ASSERT_EQ(&(*Packet)[Index].Get(), &Expected[Index].Call.Get()) << "step " << Step << ", call " << Index;
				ASSERT_EQ((*Packet)[Index]->isEndOfMessageBundle(), Expected[Index].bEnds) << "step " << Step << ", call " << Index;
			}
			LastPacket = Packet;
		}
		else if (Dice < 95)
		{
			// A packet is put back at most once: LastPacket is cleared afterwards, or the same
			// calls could stand in the queue twice.
			if (LastPacket.IsValid() && LastPacket->Num() > 0)
			{
				// The calls from First to the end go back. With five calls and First = 2, those
				// are calls 2, 3 and 4; the earlier ones count as done.
				const int32 First = static_cast<int32>(Random() % static_cast<uint32>(LastPacket->Num()));
				Peer().RequeueAtFront(*LastPacket, First);
				// Each insertion goes to the very front, so running from the last call to the
				// first restores their order.
				for (int32 Index = LastPacket->Num() - 1; Index >= First; --Index)
				{
					const QuarrowComms::FServerCallRef& Call = (*LastPacket)[Index];
					// The flag is read from the call, since a call that was promoted or marked
					// earlier comes back with its mark and ends its next packet too.
					Model.insert(Model.begin(), FModelCall{ Call, Call->isEndOfMessageBundle() });
				}
				LastPacket.Reset();
			}
		}
		else if (Dice < 98)
		{
			Limit = 1 + static_cast<int32>(Random() % 10);
			Peer().SetMaxBundleMessages(Limit);
		}
		else
		{
			Comms().ResetCommunication();
			// Limit is left as it is, so the model expects a reset to empty the queue but to keep
			// the bundle limit.
			Model.clear();
		}

		// Worked out anew from the whole model after each step, so a gate answer that goes stale
		// after a promotion, a return or a reset shows at once. RESET_UNIVERSAL_ID_PASSWORD is
		// missing from the names because it needs a session.
		bool bSessionless = false;
		for (const FModelCall& Each : Model)
		{
			bSessionless = bSessionless || IsOneOf(Each.Call, { TEXT("AUTHENTICATE"), TEXT("RESET_EMAIL_PASSWORD"), TEXT("RESET_EMAIL_PASSWORD_ADVANCED"), TEXT("GET_SERVER_VERSION") });
		}
		ASSERT_EQ(Peer().HasQueuedSessionlessCall(), bSessionless) << "step " << Step;
		ASSERT_EQ(Peer().QueueNum(), static_cast<int32>(Model.size())) << "step " << Step;
	}
}

TEST_F(CommsTest, BodiesFromTheThresholdOnAreGzippedAndSignedUncompressed)
{
	Authenticate();

	// Measure the body around an empty padding, then pad it to the exact sizes.
	Queue(TEXT("entity"), TEXT("READ"), nullptr, TEXT("{\"pad\":\"\"}"));
	Pump();
	// Everything but the padding: braces, names, session id and packet id. It holds for the later
	// packets only as long as their ids have as many digits, which the length assertion below
	// confirms.
	const int32 BaseLength = static_cast<int32>(ToUtf8(Http.Last().BodyText()).size());
	Http.Last().Answer(200, AnswerOf(TEXT("[]")));
	Pump();

	struct FCase { int32 Length; bool Compressed; };
	// One byte below the threshold of 51200 and exactly on it, so the test pins the comparison as
	// inclusive.
	for (const FCase Case : { FCase{ 51199, false }, FCase{ 51200, true } })
	{
		// Each x is one byte in UTF-8, so the count of characters added is the count of bytes.
		const FString Padding = FString::ChrN(Case.Length - BaseLength, TEXT('x'));
		Queue(TEXT("entity"), TEXT("READ"), nullptr, FString(TEXT("{\"pad\":\"")) + Padding + TEXT("\"}"));
		Pump();
		FScriptedHttpRequest& Request = Http.Last();
		// The text comes back uncompressed in both cases, which is why its length is that of the
		// case while the sent content is shorter when gzipped.
		const FString Body = Request.BodyText();
		ASSERT_EQ(static_cast<int32>(ToUtf8(Body).size()), Case.Length);
		EXPECT_EQ(Request.HasHeader(TEXT("Content-Encoding")), Case.Compressed) << Case.Length;
		EXPECT_EQ(Request.HasHeader(TEXT("Accept-Encoding")), Case.Compressed) << Case.Length;
		if (Case.Compressed)
		{
			EXPECT_TRUE(Request.GetHeader(TEXT("Content-Encoding")).Equals(TEXT("gzip"), ESearchCase::CaseSensitive));
			EXPECT_TRUE(Request.GetHeader(TEXT("Accept-Encoding")).Equals(TEXT("gzip"), ESearchCase::CaseSensitive));
			ASSERT_GE(Request.Content.Num(), 2);
			// 0x1F 0x8B are the two bytes that begin every gzip stream.
			EXPECT_EQ(Request.Content[0], 0x1F);
			EXPECT_EQ(Request.Content[1], 0x8B);
			EXPECT_LT(Request.Content.Num(), Case.Length);
			// The two encoding headers stand between the packet id and the signature, where the
			// uncompressed packet has none.
			const TArray<FString> ExpectedNames = { TEXT("Content-Type"), TEXT("X-Quarrow-PacketId"), TEXT("Content-Encoding"), TEXT("Accept-Encoding"), TEXT("X-SIG"), TEXT("X-APPID") };
			EXPECT_EQ(Request.GetHeaderNames(), ExpectedNames);
		}
		// The signature is that of the uncompressed bytes.
		EXPECT_TRUE(Request.GetHeader(TEXT("X-SIG")).Equals(Md5Hex(Body + TestSecret), ESearchCase::CaseSensitive));
		Request.Answer(200, AnswerOf(TEXT("[]")));
		Pump();
	}
}

TEST_F(CommsTest, CompressionCanBeTurnedOff)
{
	Authenticate();
	struct FCase { const TCHAR* Name; bool Enabled; int32 Threshold; bool Compressed; };
	// With threshold 0 even this short READ is long enough. The last row keeps that threshold and
	// still expects no compression, so the switch overrides it.
	const FCase Cases[] = {
		{ TEXT("threshold 0 compresses everything"), true, 0, true },
		{ TEXT("a negative threshold never compresses"), true, -1, false },
		{ TEXT("compressed requests off"), false, 0, false },
	};
	for (const FCase& Case : Cases)
	{
		Comms().EnableCompressedRequests(Case.Enabled);
		Peer().SetCompressionThreshold(Case.Threshold);
		Queue(TEXT("entity"), TEXT("READ"), nullptr);
		Pump();
		EXPECT_EQ(Http.Last().HasHeader(TEXT("Content-Encoding")), Case.Compressed) << ToUtf8(FString(Case.Name));
		Http.Last().Answer(200, AnswerOf(TEXT("[]")));
		Pump();
	}
}

TEST_F(CommsTest, NonAsciiSecretSignsItsUtf8Bytes)
{
	// The two accented letters take two bytes each in UTF-8, so hashing the secret in another
	// encoding would give another digest. The escapes keep the secret independent of the encoding
	// of the source.
	Client->initialize(TestServerUrl, FString(u"s\u00e9cr\u00e8t"), TestAppId, TEXT("1.0.0"));
	Queue(TEXT("authenticationV2"), TEXT("AUTHENTICATE"), nullptr);
	Pump();
	// A fixed digest instead of Md5Hex, so the test does not share a conversion with the code it
	// checks.
	EXPECT_TRUE(Http.Last().GetHeader(TEXT("X-SIG")).Equals(TEXT("39ed76fa0c90e3aae239a4531f0ab6b2"), ESearchCase::CaseSensitive))
		<< ToUtf8(Http.Last().GetHeader(TEXT("X-SIG")));
}

TEST_F(CommsTest, SwitchedAppIsSignedByItsOwnSignerOrSentUnsignedWithAnError)
{
	TMap<FString, FString> Secrets;
	Secrets.Add(TEXT("10001"), TestSecret);
	// The key is spelled ChildApp while the server switches to childapp. The signer must be found
	// all the same, and the header and gameId must keep the server's spelling.
	Secrets.Add(TEXT("ChildApp"), TEXT("child-secret"));
	Client->initializeWithApps(TestServerUrl, TEXT("10001"), Secrets, TEXT("1.0.0"));
	Authenticate();

	struct FCase { const TCHAR* SwitchTo; const TCHAR* Secret; }; // null secret: no signer
	const FCase Cases[] = { { TEXT("childapp"), TEXT("child-secret") }, { TEXT("20002"), nullptr } };
	for (const FCase& Case : Cases)
	{
		Queue(TEXT("identity"), TEXT("SWITCH_TO_CHILD_PROFILE"), nullptr);
		Pump();
		Http.Last().Answer(200, AnswerOf(FString::Printf(TEXT("[{\"status\":200,\"data\":{\"switchToAppId\":\"%s\"}}]"), Case.SwitchTo)));
		Pump();

		// Captured afresh for each case and only from here on, so the count of errors is that of
		// the READ alone.
		FLogCapture Log;
		Queue(TEXT("entity"), TEXT("READ"), nullptr);
		Pump();
		FScriptedHttpRequest& Request = Http.Last();
		EXPECT_TRUE(Request.GetHeader(TEXT("X-APPID")).Equals(Case.SwitchTo, ESearchCase::CaseSensitive));
		EXPECT_EQ(ObjectOf(Request.BodyText())->GetStringField(TEXT("gameId")), FString(Case.SwitchTo));
		const FString Message = FString::Printf(TEXT("No app profile for app %s. The request is not signed."), Case.SwitchTo);
		if (Case.Secret)
		{
			EXPECT_TRUE(Request.GetHeader(TEXT("X-SIG")).Equals(Md5Hex(Request.BodyText() + Case.Secret), ESearchCase::CaseSensitive));
			EXPECT_EQ(Log.Count(TEXT("LogQuarrowComms"), ELogVerbosity::Error, Message), 0);
		}
		else
		{
			// An app without a secret does not stop the packet: it goes out without the signature
			// header, and the error is logged once.
			EXPECT_FALSE(Request.HasHeader(TEXT("X-SIG")));
			EXPECT_EQ(Log.Count(TEXT("LogQuarrowComms"), ELogVerbosity::Error, Message), 1);
		}
		Request.Answer(200, AnswerOf(TEXT("[]")));
		Pump();
	}
}

TEST_F(CommsTest, TrafficLogMasksSecretsButTheWireKeepsThem)
{
	Client->enableLogging(true);
	FLogCapture Log;
	Queue(TEXT("authenticationV2"), TEXT("AUTHENTICATE"), nullptr,
		TEXT("{\"externalId\":\"me@example.com\",\"authenticationToken\":\"hunter2-token\",\"profileId\":\"P1\"}"));
	Pump();
	Http.Last().Answer(200, AnswerOf(TEXT("[{\"status\":200,\"data\":{\"sessionId\":\"session-secret-42\",\"profileId\":\"P1\"}}]")));
	Pump();
	Queue(TEXT("entity"), TEXT("READ"), nullptr);
	Pump();

	// The wire carries the real values.
	EXPECT_TRUE(Http[0].BodyText().Contains(TEXT("hunter2-token"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Http[1].BodyText().Contains(TEXT("session-secret-42"), ESearchCase::CaseSensitive));

	const TArray<FString> Lines = Log.Messages(TEXT("LogQuarrowComms"));
	int32 Requests = 0;
	int32 Responses = 0;
	for (const FString& Line : Lines)
	{
		Requests += Line.StartsWith(TEXT("Sending request:"), ESearchCase::CaseSensitive) ? 1 : 0;
		Responses += Line.StartsWith(TEXT("Got response: "), ESearchCase::CaseSensitive) ? 1 : 0;
		EXPECT_FALSE(Line.Contains(TEXT("hunter2-token"), ESearchCase::CaseSensitive)) << ToUtf8(Line);
		EXPECT_FALSE(Line.Contains(TEXT("session-secret-42"), ESearchCase::CaseSensitive)) << ToUtf8(Line);
	}
	// Login and READ were sent, but only the login was answered. The counts also show that there
	// were lines to search, so the checks for missing secrets are not passed by an empty log.
	EXPECT_EQ(Requests, 2);
	EXPECT_EQ(Responses, 1);
	// The external id stays readable beside the masked token: the mask works by member and does
	// not blank the whole message.
	EXPECT_TRUE(Log.AnyContains(TEXT("\"externalId\":\"me@example.com\",\"authenticationToken\":\"****\"")));
	EXPECT_TRUE(Log.AnyContains(TEXT("\"sessionId\":\"****\"")));
}

// The anonymous id is the credential of an anonymous login: with logging on, no line shows it,
// neither the request that sends it, nor the request that a gate fails without sending it, nor
// an answer that repeats it. The wire carries it.
TEST_F(CommsTest, TrafficLogNeverShowsTheAnonymousId)
{
	const FString AnonymousId = TEXT("5C1F0E2B-7A3D-4B1E-9D3A-0F6A3C2E9B41");
	Client->initializeIdentity(TEXT("P1"), AnonymousId);
	Client->enableLogging(true);
	FLogCapture Log;
	FRecordingCallback& Login = NewCallback(TEXT("login"));

	Client->getAuthenticationService()->authenticateAnonymous(true, &Login);
	Pump();
	ASSERT_EQ(Http.Num(), 1);
	EXPECT_TRUE(Http.Last().BodyText().Contains(AnonymousId, ESearchCase::CaseSensitive));
	Http.Last().Answer(200, AnswerOf(FString::Printf(TEXT("[{\"status\":200,\"data\":{\"sessionId\":\"S1\",\"profileId\":\"P1\",\"anonymousId\":\"%s\"}}]"), *AnonymousId)));
	Pump();

	// A login that the kill switch fails is logged from the packet's pretty text.
	Peer().SetKillSwitchEngaged(true);
	Client->getAuthenticationService()->authenticateAnonymous(false, &Login);
	Pump();
	// Still one request: the engaged kill switch fails this login before it reaches the wire.
	EXPECT_EQ(Http.Num(), 1);

	int32 Requests = 0;
	// The lines of every log category are searched, not only those of LogQuarrowComms.
	for (const FLogMessage& Line : Log.Lines)
	{
		Requests += Line.Message.StartsWith(TEXT("Sending request:"), ESearchCase::CaseSensitive) ? 1 : 0;
		// Case is ignored, so the id would also be caught if some line wrote it in lower case.
		EXPECT_FALSE(Line.Message.Contains(AnonymousId, ESearchCase::IgnoreCase)) << ToUtf8(Line.Message);
	}
	// The blocked login is logged as a request too, so there are two such lines for one packet
	// sent.
	EXPECT_EQ(Requests, 2);
	// This is the condensed form, without a space after the colon. The pretty text puts one there,
	// so the next check shows that the mask works in both.
	EXPECT_TRUE(Log.AnyContains(TEXT("\"anonymousId\":\"****\"")));
	EXPECT_TRUE(Log.AnyContains(TEXT("\"anonymousId\": \"****\"")));
	EXPECT_EQ(Reports.size(), 2u);
}

TEST(CommsLogMask, MasksTheValuesOfSecretBearingKeysOnly)
{
	struct FCase { const TCHAR* In; const TCHAR* Out; };
	// Names match in any case but only as a whole, so sessionIdentifier is left alone. An escaped
	// quote does not end a value: the mask covers x\"y in full. A value that never closes is
	// masked to the end of the text and gets a closing quote.
	const FCase Cases[] = {
		{ TEXT("{\"sessionId\":\"abc\",\"profileId\":\"p\"}"), TEXT("{\"sessionId\":\"****\",\"profileId\":\"p\"}") },
		{ TEXT("{\"Password\" : \"x\\\"y\", \"n\":1}"), TEXT("{\"Password\" : \"****\", \"n\":1}") },
		{ TEXT("{\n\t\"appSecret\": \"s\",\n\t\"passcode\": \"1234\"\n}"), TEXT("{\n\t\"appSecret\": \"****\",\n\t\"passcode\": \"****\"\n}") },
		{ TEXT("{\"authenticationToken\":\"\"}"), TEXT("{\"authenticationToken\":\"****\"}") },
		// Not a member name: a string value that happens to read "token".
		{ TEXT("{\"kind\":\"token\",\"x\":\"y\"}"), TEXT("{\"kind\":\"token\",\"x\":\"y\"}") },
		// Non-string values and texts that are not JSON are left as they stand.
		{ TEXT("{\"token\":42}"), TEXT("{\"token\":42}") },
		{ TEXT("not json \"token\": \"abc"), TEXT("not json \"token\": \"****\"") },
		{ TEXT("\"sessionIdentifier\":\"v\""), TEXT("\"sessionIdentifier\":\"v\"") },
		{ TEXT("{\"AnonymousId\": \"A-1\",\"anonymousIdentity\":\"v\"}"), TEXT("{\"AnonymousId\": \"****\",\"anonymousIdentity\":\"v\"}") },
		{ TEXT(""), TEXT("") },
	};
	for (const FCase& Case : Cases)
	{
		const FString Out = QuarrowComms::MaskSecretsForLog(Case.In);
		EXPECT_TRUE(Out.Equals(Case.Out, ESearchCase::CaseSensitive)) << ToUtf8(FString(Case.In)) << " -> " << ToUtf8(Out);
	}

	// Secret values are masked wherever they stand as a whole string, compared as they are written.
	const FString Out = QuarrowComms::MaskSecretsForLog(TEXT("{\"externalId\":\"G-1\",\"list\": [\"G-1\", \"G-10\", \"g-1\"],\"q\":\"a\\\"b\",\"G-1\":2}"),
		{ TEXT("G-1"), TEXT("a\"b"), FString() });
	EXPECT_TRUE(Out.Equals(TEXT("{\"externalId\":\"****\",\"list\": [\"****\", \"G-10\", \"g-1\"],\"q\":\"****\",\"****\":2}"), ESearchCase::CaseSensitive)) << ToUtf8(Out);
}
