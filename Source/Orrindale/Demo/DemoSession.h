#pragma once

#include "CoreMinimal.h"
#include "DemoOptions.h"
#include "DemoPlayer.h"
#include "DemoProjectLock.h"
#include "Templates/Function.h"
#include "Templates/UniquePtr.h"

class FDemoConsole;
class UOrrindaleDemoReceiver;
struct FDemoEvent;
struct FDemoSplat;

// The demo's session: what the game's Blueprint graphs do, step by step, for two players in one
// process, through the wrapper and the Blueprint nodes called by name. Each frame is an engine
// tick followed by each player's RunCallbacks node; every wait is bounded by the step time-out.
class FDemoSession
{
public:
	FDemoSession(const FDemoOptions& Options, FDemoConsole& Console);
	~FDemoSession();

	// 0 when every step succeeded, 1 when one failed (it has been named on the console).
	int32 Run();

private:
	// One call of a one-shot node: the receiver its OnSuccess and OnFailure are bound to, released
	// with the call unless it was taken.
	struct FNodeCall
	{
		FNodeCall() = default;
		FNodeCall(FNodeCall&& Other) noexcept;
		FNodeCall& operator=(FNodeCall&& Other) noexcept;
		FNodeCall(const FNodeCall&) = delete;
		FNodeCall& operator=(const FNodeCall&) = delete;
		~FNodeCall();

		bool Done() const;
		const FDemoEvent* Outcome() const;
		UOrrindaleDemoReceiver* TakeReceiver();

		FDemoPlayer* Player = nullptr;
		FString Node;
		UOrrindaleDemoReceiver* Receiver = nullptr;
	};

	bool Prepare();
	bool SignIn();
	bool KeepIds();
	bool EnableRTT();
	bool FindRegions();
	bool PingRegions();
	bool JoinLobby();
	bool GetReady();
	bool ConnectRelay();
	bool ThrowSplats();
	bool EndMatch();
	bool Leave();
	void Release();

	// Starts a one-shot node for the player with the wrapper as its first pin; false (the step
	// failed) when it could not be called.
	bool StartNode(FDemoPlayer& Player, const TCHAR* ClassPath, const TCHAR* Function, TArray<FPinValue> Pins, FNodeCall& OutCall);
	// The node for each player (PinsFor gives its pins after the wrapper), then WaitCalls for all;
	// OutCalls holds one call per player.
	bool CallForEach(const TCHAR* ClassPath, const TCHAR* Function, const TFunction<TArray<FPinValue>(FDemoPlayer&)>& PinsFor,
		TArray<FNodeCall>& OutCalls);
	// Frames until every call has reported; false when one failed (named as the step's failure
	// unless AllowFailure says it is handled) or the step time-out passed. From (" from ...")
	// names where the answer should come from.
	bool WaitCalls(TArray<FNodeCall*> Calls, const TFunction<bool(const FNodeCall&)>& AllowFailure = nullptr, const FString& From = FString());
	// Frames until Done holds; false with "no <What> within N s" (Describe, when given, says it
	// at that moment) or with a listener's fault. The wait is the step time-out plus ExtraSeconds.
	bool WaitUntil(const FString& What, const TFunction<bool()>& Done, const TFunction<FString()>& Describe = nullptr,
		double ExtraSeconds = 0.0);
	enum class EWait : uint8
	{
		Done,
		// A listener's fault or a failed step (already named).
		Failed,
		TimedOut,
	};
	// Frames until Done holds, for at most Seconds; a time-out is left to the caller.
	EWait Wait(const TFunction<bool()>& Done, double Seconds);
	void Frame();
	void Drain(FDemoPlayer& Player);
	void OnLobbyEvent(FDemoPlayer& Player, const FString& Json);
	void OnRelayMessage(FDemoPlayer& Player, const FDemoEvent& Event);
	void OnSystemMessage(FDemoPlayer& Player, const FString& Json);

	// A value node for the player (the wrapper first); a failure fails the step.
	template <typename T>
	bool Value(FDemoPlayer& Player, const TCHAR* ClassPath, const TCHAR* Function, TArray<FPinValue> Pins, T& Out);
	// A node that returns nothing.
	bool Act(FDemoPlayer& Player, const TCHAR* ClassPath, const TCHAR* Function, TArray<FPinValue> Pins);
	// A helper of the player's relay actor.
	template <typename T>
	bool Helper(FDemoPlayer& Player, const TCHAR* Function, TArray<FPinValue> Pins, T& Out);

	FDemoSplat MakeSplat(FDemoPlayer& Player, int32 Index, bool bReliable, bool& bOk);

	// Names the step that failed, for whom, and why; returns false for "return Fail(...)".
	bool Fail(const FDemoPlayer* Player, const FString& Why);
	// Why the dispatcher could not be reached, in a few words ("connection refused", "unknown host
	// ...", "certificate: ..."), from the HTTP module's last failure line for its host; empty when
	// no line says.
	FString UnreachableCause() const;
	// "connection refused (900/90001 "...")": the outcome of a call that got no answer, with the cause.
	FString DescribeNoAnswer(const FDemoEvent& Event) const;
	// How the backend went away, when the WebSocket module saw a link of it cut without a closing
	// handshake; empty otherwise.
	FString BackendCut() const;
	void Say(const FDemoPlayer& Player, const FString& Text);
	void SayDisbanded(const FDemoPlayer& Player);
	FString WhoHasProfile(const FString& ProfileId) const;
	FString WhoHasCx(const FString& CxId) const;
	FDemoPlayer& Other(const FDemoPlayer& Player);
	bool Everyone(const TFunction<bool(const FDemoPlayer&)>& Holds) const;
	FString Seconds() const;

	const FDemoOptions& Options;
	FDemoConsole& Console;
	TArray<TUniquePtr<FDemoPlayer>> Players;
	FString Step;
	bool bFailed = false;
	FDemoProjectLock ProjectLock;
	// The key of this run in the settings of the lobby it makes, and the filter it finds with: two
	// runs against one backend never meet.
	FString RunKey;
	// While the end of the match is awaited, its lines are said afterwards in a fixed order.
	bool bHoldEndOfMatch = false;
};
