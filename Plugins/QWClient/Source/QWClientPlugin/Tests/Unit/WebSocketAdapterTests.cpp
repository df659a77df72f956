// The WebSocket adapter's joining of fragments, against what a peer (through the engine) chooses:
// the sizes announced and handed over, and a message that arrives while a handler runs.

#include "CoreMinimal.h"
#include "IWinWebSocketListener.h"
#include "RTTTestDoubles.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <malloc.h>
#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace
{
	// The bytes the process holds from the heap now.
	size_t AllocatedBytes()
	{
#if defined(__SANITIZE_ADDRESS__)
		return __sanitizer_get_current_allocated_bytes();
#else
		const struct mallinfo2 Info = mallinfo2();
		return Info.uordblks + Info.hblkhd;
#endif
	}

	class FRecordingListener final : public IWinWebSocketListener
	{
	public:
		void OnConnectError(const FString&) override {}
		void OnClosed() override {}
		void OnConnectComplete() override {}
		void OnReceiveData(const TArray<uint8>& data) override
		{
			Messages.emplace_back(reinterpret_cast<const char*>(data.GetData()), static_cast<size_t>(data.Num()));
			if (OnMessage) OnMessage(data);
		}
		std::vector<std::string> Messages;
		std::function<void(const TArray<uint8>&)> OnMessage;
	};

	class WebSocketAdapterTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			Adapter = NewObject<UScriptedWebSocket>(GetTransientPackage());
			Adapter->AddToRoot();
			Adapter->mListener = &Listener;
		}
		void TearDown() override
		{
			Adapter->ResetCallbacks();
			Adapter->RemoveFromRoot();
			Adapter->ConditionalBeginDestroy();
			CollectGarbage();
		}

		UScriptedWebSocket* Adapter = nullptr;
		FRecordingListener Listener;
	};

	constexpr SIZE_T Max = UWinWebSocketBase::MaxMessageBytes;
	constexpr SIZE_T MiB = 1024 * 1024;
}

// A message of more than the largest size is dropped whole, whatever its first fragment announces
// (a count of bytes still to come that would wrap the sum, or ask for gigabytes), and the adapter
// reserves no more than the largest size for it; the next message is joined as usual.
TEST_F(WebSocketAdapterTest, APeersAnnouncedAndJoinedSizesAreCapped)
{
	const std::string Piece(MiB, 'p');
	struct FFragment
	{
		SIZE_T Size;
		SIZE_T BytesRemaining;
	};
	auto Pieces = [](SIZE_T Total) {
		std::vector<FFragment> Fragments;
		for (SIZE_T Sent = 0; Sent < Total;)
		{
			const SIZE_T Size = Total - Sent < MiB ? Total - Sent : MiB;
			Sent += Size;
			Fragments.push_back({ Size, Total - Sent });
		}
		return Fragments;
	};
	std::vector<FFragment> MoreThanAnnounced = { { 16, 16 } };
	for (int I = 0; I < 17; ++I) MoreThanAnnounced.push_back({ MiB, 1 });
	MoreThanAnnounced.push_back({ 1, 0 });
	const struct
	{
		const char* Name;
		std::vector<FFragment> Fragments;
		bool bDelivered;
	} Cases[] = {
		{ "the largest size, in fragments", Pieces(Max), true },
		{ "one byte more", Pieces(Max + 1), false },
		{ "in one fragment, one byte more", { { Max + 1, 0 } }, false },
		{ "2 GiB announced", { { 16, 0x7FFFFF00 }, { 16, 0 } }, false },
		{ "a sum that wraps 32 bits", { { 16, (SIZE_T(1) << 32) - 8 }, { 8, 0 } }, false },
		{ "a sum that wraps the size type", { { 16, ~SIZE_T(0) }, { 16, 0 } }, false },
		{ "more than announced", MoreThanAnnounced, false },
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Listener.Messages.clear();
		std::string Big(Case.Fragments.front().Size > MiB ? Case.Fragments.front().Size : 0, 'b');
		SIZE_T Total = 0;
		for (size_t I = 0; I < Case.Fragments.size(); ++I)
		{
			const FFragment& F = Case.Fragments[I];
			const size_t Before = AllocatedBytes();
			Adapter->ServerSendsFragment(F.Size > MiB ? Big.data() : Piece.data(), F.Size, F.BytesRemaining);
			if (I == 0)
			{
				EXPECT_LE(AllocatedBytes(), Before + Max + MiB) << "the first fragment reserves at most the largest size";
			}
			Total += F.Size;
		}
		EXPECT_EQ(Listener.Messages.size(), Case.bDelivered ? 1u : 0u);
		if (Case.bDelivered && !Listener.Messages.empty())
		{
			EXPECT_EQ(Listener.Messages[0].size(), Total);
		}

		const size_t Before = Listener.Messages.size();
		Adapter->ServerSendsBytes("{\"after\": true}", 4);
		ASSERT_EQ(Listener.Messages.size(), Before + 1);
		EXPECT_EQ(Listener.Messages.back(), "{\"after\": true}");
	}
}

// A handler that makes the engine hand on the next message (as one that ticks the engine would)
// keeps its own message as it was; the next messages are joined whole in the room kept.
TEST_F(WebSocketAdapterTest, AMessageThatArrivesWhileAHandlerRunsIsJoinedApart)
{
	const std::string First(5000, 'f');
	const std::string Second = "second";
	std::string SeenAfterNested;
	Listener.OnMessage = [&](const TArray<uint8>& Data) {
		if (Listener.Messages.size() != 1) return;
		Adapter->ServerSendsBytes(Second, 4);
		SeenAfterNested.assign(reinterpret_cast<const char*>(Data.GetData()), static_cast<size_t>(Data.Num()));
	};
	Adapter->ServerSendsBytes(First, 1000);
	ASSERT_EQ(Listener.Messages.size(), 2u);
	EXPECT_EQ(Listener.Messages[0], First);
	EXPECT_EQ(Listener.Messages[1], Second);
	EXPECT_EQ(SeenAfterNested, First);

	Listener.OnMessage = nullptr;
	Adapter->ServerSendsBytes("third", 2);
	Adapter->ServerSendsBytes(First, 0);
	ASSERT_EQ(Listener.Messages.size(), 4u);
	EXPECT_EQ(Listener.Messages[2], "third");
	EXPECT_EQ(Listener.Messages[3], First);
}
