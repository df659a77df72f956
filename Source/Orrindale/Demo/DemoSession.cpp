/*
 * Plays the session as a chain of steps, where the first one to fail stops the rest and makes the
 * exit code 1. A step starts nodes through the reflection and then waits; while it waits, frames
 * pump both clients and drain the receivers. Draining writes what arrived into the FDemoPlayer
 * fields, and the steps wait for those fields to change. A bad event is left as text in Fault,
 * which Wait turns into a failure. Later steps read what earlier ones stored, so the order of the
 * steps is fixed. Release may follow any of them.
 */
#include "DemoSession.h"

#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "BlueprintProxies/QWBlueprintRTTCallProxyBase.h"
#include "BlueprintProxies/QWBlueprintRelayCallProxyBase.h"
#include "BlueprintProxies/QWBlueprintRelayConnectCallProxyBase.h"
#include "BlueprintProxies/QWBlueprintRelaySystemCallProxyBase.h"
#include "DemoConsole.h"
#include "DemoNodes.h"
#include "DemoReceiver.h"
#include "DemoSplat.h"
#include "Dom/JsonObject.h"
#include "GenericPlatform/GenericPlatformHttp.h"
#include "JsonUtil.h"
#include "Math/Color.h"
#include "Misc/EngineLoop.h"
#include "Misc/Guid.h"
#include "Misc/Paths.h"
#include "QWRTTConnectionType.h"
#include "QWRelayChannel.h"
#include "QuarrowRelayComms.h"
#include "QuarrowSave.h"
#include "QuarrowWrapper.h"
#include "Templates/Casts.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <cmath>
#include <utility>

namespace
{
	// The backend's answer when no profile holds the identity and none may be created: a stored
	// profile that the backend no longer knows.
	constexpr int32 UnknownProfileReason = 40206;
	// The pipeline's own failure when no answer came (nothing listening, no route, no name).
	constexpr int32 NoAnswerReason = 90001;
	// What the relay getters answer for an id they do not hold.
	constexpr int32 NoNetId = 40;
	// A lobby ping of this many milliseconds or more means the region could not be reached.
	constexpr double UnreachableMs = 999.0;
	// How long unreliable splats may trail the last reliable one.
	constexpr double UnreliableGraceSeconds = 1.0;
	// The relay link over UDP sends its first CONNECT this long after the connect: the relay
	// step's wait is this much longer.
	constexpr double UdpFirstConnectSeconds = 2.0;
	// The lobby settings key that carries the run's key.
	constexpr const TCHAR* RunKeyField = TEXT("orrindaleRun");

	FPinValue Pin(UQuarrowWrapper* Wrapper) { return FPinValue(static_cast<UObject*>(Wrapper)); }

	// A null object, a missing field and a field that is no object all give null. Lookups can
	// therefore be nested, as in ObjectField(ObjectField(Message, "data"), "member"), without a
	// check in between.
	TSharedPtr<FJsonObject> ObjectField(const TSharedPtr<FJsonObject>& Object, const TCHAR* Field)
	{
		const TSharedPtr<FJsonObject>* Found = nullptr;
		if (Object.IsValid() && Object->TryGetObjectField(Field, Found) && Found) return *Found;
		return nullptr;
	}

	// An absent field and an empty one look the same to the caller, who tests IsEmpty for both.
	FString StringField(const TSharedPtr<FJsonObject>& Object, const TCHAR* Field)
	{
		FString Value;
		if (Object.IsValid()) Object->TryGetStringField(Field, Value);
		return Value;
	}

	// The type test comes first so that only a JSON number counts: a port written as the string
	// "9000" is refused. Out keeps the caller's value when the field is absent or of another type,
	// so callers set a default before the call.
	bool NumberField(const TSharedPtr<FJsonObject>& Object, const TCHAR* Field, double& Out)
	{
		return Object.IsValid() && Object->HasTypedField(EJson::Number, Field) && Object->TryGetNumberField(Field, Out);
	}

	// "403/40307 "Wrong password"": the status and reason of a failed node, and the message of its
	// error JSON. An RTT failure carries the link's own status and reason in its JSON, and a packet
	// that the dispatcher refused carries the dispatcher's error JSON as its message.
	void Unwrap(const FDemoEvent& Event, int32& Status, int32& Reason, FString& Message)
	{
		Status = Event.Record.StatusCode;
		Reason = Event.Record.ReasonCode;
		Message = Event.Json;
		// Two rounds, because the message of an error JSON may be an error JSON itself. Take
		// {"status":403,"reason_code":40307,"status_message":"Wrong password"}: the first round
		// gives 403/40307 and the text "Wrong password". The second round finds no JSON in that
		// text and stops, which keeps it as the message.
		for (int32 Depth = 0; Depth < 2; ++Depth)
		{
			const TSharedPtr<FJsonObject> Error = JsonUtil::jsonStringToValue(Message);
			if (!Error.IsValid()) break;
			double Number = 0;
			if (NumberField(Error, TEXT("status"), Number)) Status = static_cast<int32>(Number);
			// A reason of 0 does not replace one already found, while a non-zero reason from the
			// inner JSON replaces the outer one.
			if (NumberField(Error, TEXT("reason_code"), Number) && Number != 0) Reason = static_cast<int32>(Number);
			FString Inner = StringField(Error, TEXT("status_message"));
			if (Inner.IsEmpty()) Inner = StringField(Error, TEXT("statusMessage"));
			// A relayed server message ({"service", "operation", "data"}): its reason.
			if (Inner.IsEmpty()) Inner = StringField(ObjectField(Error, TEXT("data")), TEXT("reason"));
			// Taken over even when empty: a JSON with none of the known message fields is then
			// described as "(no message)" and not printed raw.
			Message = Inner;
		}
		Message.TrimStartAndEndInline();
	}

	FString Describe(const FDemoEvent& Event)
	{
		int32 Status = 0;
		int32 Reason = 0;
		FString Message;
		Unwrap(Event, Status, Reason, Message);
		return Message.IsEmpty() ? FString::Printf(TEXT("%d/%d (no message)"), Status, Reason)
								 : FString::Printf(TEXT("%d/%d \"%s\""), Status, Reason, *Message);
	}

	// " request to 127.0.0.1:8080 failed (": how the HTTP module's failure lines name the URL's
	// host (with its port when the URL has one); empty for a URL that does not parse.
	FString FailureLineOf(const FString& Url)
	{
		const TOptional<FQWUrlParts> Parts = FPlatformHttp::ParseUrl(Url);
		if (!Parts.IsSet()) return FString();
		// A host with a colon is an IPv6 literal and gets its brackets back. The result is a
		// search text for the log, so it has to match the HTTP module's wording to the letter, the
		// blanks included.
		FString Host = Parts->Host.Contains(TEXT(":")) ? FString::Printf(TEXT("[%s]"), *Parts->Host) : Parts->Host;
		if (Parts->Port.IsSet()) Host += FString::Printf(TEXT(":%d"), int32(Parts->Port.GetValue()));
		return FString::Printf(TEXT(" request to %s failed ("), *Host);
	}

	// A failed request's reason in a few words, from the text of its log line
	// ("... failed (ConnectionError): <libcurl's text>").
	FString CauseOf(const FString& LogLine)
	{
		const int32 Open = LogLine.Find(TEXT(" failed ("));
		// The search starts at the " failed (" marker, so an earlier "): " in the line is not
		// taken. In "... failed (ConnectionError): Timeout was reached", Colon is at the closing
		// bracket, and skipping three characters leaves "Timeout was reached".
		const int32 Colon = Open == INDEX_NONE ? INDEX_NONE : LogLine.Find(TEXT("): "), ESearchCase::CaseSensitive, ESearchDir::FromStart, Open);
		if (Colon == INDEX_NONE) return FString();
		const FString Text = LogLine.Mid(Colon + 3).TrimStartAndEnd();
		auto After = [&Text](const TCHAR* Marker) {
			const int32 At = Text.Find(Marker);
			return At == INDEX_NONE ? FString() : Text.Mid(At + FCString::Strlen(Marker)).TrimStartAndEnd();
		};
		if (Text.Contains(TEXT("(Connection refused)"))) return TEXT("connection refused");
		if (Text.StartsWith(TEXT("Could not resolve host"))) return FString(TEXT("unknown host ")) + After(TEXT("Could not resolve host:"));
		if (Text.Contains(TEXT("no alternative certificate subject name matches")))
			return FString(TEXT("certificate: no alternative subject name matches ")) + After(TEXT("subject name matches"));
		// Both certificate results begin with "certificate:", and DescribeNoAnswer tests for that
		// beginning to add its hint about --ca-file. A text that fits none of the cases is
		// returned whole.
		if (Text.Contains(TEXT("SSL certificate problem:"))) return FString(TEXT("certificate: ")) + After(TEXT("SSL certificate problem:"));
		return Text;
	}

	FString JoinNumbers(const TArray<int32>& Numbers)
	{
		TArray<FString> Texts;
		for (const int32 N : Numbers) Texts.Add(FString::Printf(TEXT("%d"), N));
		return FString::Join(Texts, TEXT(", "));
	}

	// The names under which the ROOM_READY event lists its ports. They differ from the display
	// names of DemoTransportName: WEBSOCKET is "ws" here and "WebSocket" there.
	FString PortKey(QWRelayConnectionType Transport)
	{
		switch (Transport)
		{
		case QWRelayConnectionType::TCP: return TEXT("tcp");
		case QWRelayConnectionType::UDP: return TEXT("udp");
		case QWRelayConnectionType::WEBSOCKET: return TEXT("ws");
		}
		return TEXT("?");
	}

	// The splats of each player: where they land and their colours.
	const TCHAR* const Palettes[2][3] = {
		{ TEXT("E0533D"), TEXT("F2A541"), TEXT("E8E36D") },
		{ TEXT("3D8CE0"), TEXT("5FD0A8"), TEXT("A06CD5") },
	};

	float BoardCoordinate(int32 Player, int32 Index, int32 Axis)
	{
		// A fixed scatter over the board, the same on every run.
		uint32 State = static_cast<uint32>(Player * 7919 + Index * 104729 + Axis * 1299709);
		// Shifts and a wrapping unsigned multiply spread neighbouring inputs apart. The index is
		// at most 100 (twice 50 messages), so the signed sum above stays far within int32. State %
		// 1000 is 0 to 999, so the result runs from 0.05 to about 0.949 and keeps clear of the
		// board's edges.
		State ^= State >> 13;
		State *= 0x5bd1e995u;
		State ^= State >> 15;
		return 0.05f + 0.9f * static_cast<float>(State % 1000u) / 1000.0f;
	}
}

// A call owns its receiver alone. Moving takes the pointer and leaves null behind, so just one of
// the two destructors releases the receiver.
FDemoSession::FNodeCall::FNodeCall(FNodeCall&& Other) noexcept
	: Player(Other.Player)
	, Node(std::move(Other.Node))
	, Receiver(Other.TakeReceiver())
{
}

FDemoSession::FNodeCall& FDemoSession::FNodeCall::operator=(FNodeCall&& Other) noexcept
{
	if (this != &Other)
	{
		// The receiver held so far is released before it is replaced, or it would stay rooted with
		// no owner. The test against this keeps a self-assignment from releasing the receiver it
		// is about to take.
		if (Receiver) Receiver->Release();
		Player = Other.Player;
		Node = std::move(Other.Node);
		Receiver = Other.TakeReceiver();
	}
	return *this;
}

FDemoSession::FNodeCall::~FNodeCall()
{
	if (Receiver) Receiver->Release();
}

// Hands the ownership to the caller, who must see to the release. EnableRTT uses this to keep a
// receiver beyond the life of its call.
UOrrindaleDemoReceiver* FDemoSession::FNodeCall::TakeReceiver()
{
	UOrrindaleDemoReceiver* Taken = Receiver;
	Receiver = nullptr;
	return Taken;
}

// Also false for a call that was not started, which has no receiver.
bool FDemoSession::FNodeCall::Done() const
{
	return Receiver && Receiver->HasEvents();
}

// The pointer leads into the receiver's own queue, so it holds only while the call lives and its
// events are not taken.
const FDemoEvent* FDemoSession::FNodeCall::Outcome() const
{
	return Receiver ? Receiver->First() : nullptr;
}

FDemoSession::FDemoSession(const FDemoOptions& InOptions, FDemoConsole& InConsole)
	: Options(InOptions)
	, Console(InConsole)
{
	// The numbers start at 1 and the array at 0. Other and the palette lookup in MakeSplat both
	// depend on this pairing.
	for (int32 Number = 1; Number <= 2; ++Number) Players.Add(MakeUnique<FDemoPlayer>(Number));
	// A new key for each session object; JoinLobby uses it to keep this pair apart from other
	// runs.
	RunKey = FGuid::NewGuid().ToString(EGuidFormats::DigitsLower);
}

FDemoSession::~FDemoSession()
{
	// Run has normally released everything already. A second Release finds null pointers and does
	// no harm to the players.
	Release();
}

int32 FDemoSession::Run()
{
	Console.Plain(FString::Printf(TEXT("Orrindale demo: two players against %s (app %s), relay over %s"), *Options.ServerUrl,
		*Options.AppId, *DemoTransportName(Options.Transport)));
	// The && chain stops at the first false. A step returns false after the reason has been
	// reported, so nothing more is printed here for a failed run.
	const bool bAll = Prepare() && SignIn() && KeepIds() && EnableRTT() && FindRegions() && PingRegions() && JoinLobby() && GetReady()
		&& ConnectRelay() && ThrowSplats() && EndMatch() && Leave();
	if (bAll)
	{
		Console.Plain(FString::Printf(TEXT("Demo finished in %s: every step succeeded."), *Seconds()));
	}
	Release();
	return bAll ? 0 : 1;
}

// --- Steps ------------------------------------------------------------------------------------------

bool FDemoSession::Prepare()
{
	// Fail prints Step as the name of the failing stage, so a stage sets it before anything in it
	// can fail.
	Step = TEXT("start");
	// Both players' save slots are this run's alone while it lasts.
	if (ProjectLock.Acquire(FPaths::ProjectSavedDir()) == FDemoProjectLock::EResult::Busy)
	{
		// Only Busy ends the run here. With Unavailable it goes on, and the check of the save slot
		// after Initialize reports a directory that cannot be written.
		return Fail(nullptr, FString::Printf(TEXT("another demo is using this project directory (%s): wait for it to end, or give "
			"another --project-dir"), *FPaths::ProjectDir()));
	}
	for (const TUniquePtr<FDemoPlayer>& P : Players)
	{
		FDemoPlayer& Player = *P;
		UObject* Made = nullptr;
		FString Error;
		if (!DemoNodes::CallStaticFor<UObject*>(DemoNodes::WrapperProxy, TEXT("CreateQuarrowWrapper"), { FPinValue(Player.WrapperName) }, Made, Error))
		{
			return Fail(&Player, Error);
		}
		// Cast gives null both for a null result and for an object of another class, so one test
		// covers both.
		Player.Wrapper = Cast<UQuarrowWrapper>(Made);
		if (!Player.Wrapper) return Fail(&Player, TEXT("CreateQuarrowWrapper made no wrapper"));
		// Held as a graph's variable holds it.
		Player.Wrapper->AddToRoot();

		// A slot that is there but does not read (empty, cut short, not a save of this game) is
		// replaced when the wrapper initialises: say so, since its profile is gone with it.
		Player.SlotName = Player.Wrapper->getSaveSlotName();
		bool bSlotUnreadable = false;
		bool bSlotExists = false;
		if (!DemoNodes::CallStaticFor<bool>(DemoNodes::GameplayStatics, TEXT("DoesSaveGameExist"), { FPinValue(Player.SlotName), FPinValue(int32(0)) },
				bSlotExists, Error))
		{
			return Fail(&Player, Error);
		}
		// This has to come before Initialize. Afterwards a replaced slot looks like any new one,
		// and the loss of the old profile could no longer be told to the user.
		if (bSlotExists)
		{
			UObject* Loaded = nullptr;
			if (!DemoNodes::CallStaticFor<UObject*>(DemoNodes::GameplayStatics, TEXT("LoadGameFromSlot"),
					{ FPinValue(Player.SlotName), FPinValue(int32(0)) }, Loaded, Error))
			{
				return Fail(&Player, Error);
			}
			bSlotUnreadable = !Cast<UQuarrowSave>(Loaded);
			// The object was loaded only to learn its class, so its destruction is begun at once.
			if (Loaded) Loaded->ConditionalBeginDestroy();
		}

		if (!Act(Player, DemoNodes::WrapperProxy, TEXT("Initialize"),
				{ FPinValue(Options.ServerUrl), FPinValue(Options.Secret), FPinValue(Options.AppId), FPinValue(Options.Version) }))
		{
			return false;
		}
		// Act drops whatever a node returns, so whether Initialize succeeded is asked of the
		// client in a second call.
		bool bInitialized = false;
		if (!Value(Player, DemoNodes::ClientProxy, TEXT("IsInitialized"), {}, bInitialized)) return false;
		if (!bInitialized) return Fail(&Player, TEXT("the client refused its settings (see the log lines below)"));
		if (Options.bVerbose && !Act(Player, DemoNodes::ClientProxy, TEXT("EnableLogging"), { FPinValue(true) })) return false;

		UClass* HelperClass = DemoNodes::FindClass(DemoNodes::RelayNetworkInterface);
		if (!HelperClass) return Fail(&Player, TEXT("the game module's RelayNetworkInterface is not in this build"));
		// Made from the class found by its script path, then rooted, since the raw pointer in the
		// player does not keep it from the garbage collector. Release undoes both.
		Player.RelayHelpers = NewObject<UObject>(GetTransientPackage(), HelperClass);
		Player.RelayHelpers->AddToRoot();

		// Initialising loaded the save slot, or wrote a new one: it must exist now.
		if (!DemoNodes::CallStaticFor<bool>(DemoNodes::GameplayStatics, TEXT("DoesSaveGameExist"), { FPinValue(Player.SlotName), FPinValue(int32(0)) },
				bSlotExists, Error))
		{
			return Fail(&Player, Error);
		}
		// Checked before the sign-in, so that no new profile is made whose ids would be lost with
		// the run.
		if (!bSlotExists)
		{
			return Fail(&Player, FString::Printf(TEXT("the save slot \"%s\" cannot be written in %sSaveGames: the player's ids could not be kept"),
				*Player.SlotName, *FPaths::ProjectSavedDir()));
		}
		// Kept for SignIn, which compares it with the profile that a reconnect really gives.
		if (!Value(Player, DemoNodes::WrapperProxy, TEXT("GetStoredProfileId"), {}, Player.StoredProfileId)) return false;
		if (bSlotUnreadable)
		{
			Say(Player, FString::Printf(TEXT("save slot \"%s\" could not be read (empty, cut short or not a save of this game): it was "
				"replaced, and a new profile is made"), *Player.SlotName));
		}
		else
		{
			Say(Player, Player.StoredProfileId.IsEmpty()
					? FString::Printf(TEXT("save slot \"%s\": no stored profile"), *Player.SlotName)
					: FString::Printf(TEXT("save slot \"%s\": stored profile %s"), *Player.SlotName, *Player.StoredProfileId));
		}
	}
	return true;
}

bool FDemoSession::SignIn()
{
	Step = TEXT("sign-in");
	TArray<FNodeCall> Logins;
	// Sized before the first call starts, because Pending later holds pointers into this array and
	// growing it would move the elements.
	Logins.SetNum(Players.Num());
	for (int32 I = 0; I < Players.Num(); ++I)
	{
		FDemoPlayer& Player = *Players[I];
		bool bCanReconnect = false;
		if (!Value(Player, DemoNodes::WrapperProxy, TEXT("CanReconnect"), {}, bCanReconnect)) return false;
		Player.bReconnecting = bCanReconnect;
		// Both sign-ins are started before either is waited for, so they run side by side and
		// share one time-out.
		if (!StartNode(Player, DemoNodes::WrapperProxy, bCanReconnect ? TEXT("reconnect") : TEXT("AuthenticateAnonymous"), {}, Logins[I]))
		{
			return false;
		}
	}

	// A stored profile that the backend no longer knows (a backend started afresh, or a save slot
	// from another backend) is no reason to fail for ever: forget it and sign in anew.
	auto IsUnknownProfile = [](const FNodeCall& Call) {
		// The node's name is tested too: only a reconnect can be mended by signing in anew. The
		// same reason from AuthenticateAnonymous stays an ordinary failure.
		const FDemoEvent* Outcome = Call.Outcome();
		return Outcome && Outcome->Kind == FDemoEvent::EKind::Failure && Outcome->Record.ReasonCode == UnknownProfileReason
			&& Call.Node.EndsWith(TEXT(".reconnect"));
	};
	// The first call to the backend: say so plainly when nothing answered or something else did.
	auto Unreachable = [this](const FNodeCall& Call) -> bool {
		const FDemoEvent* Outcome = Call.Outcome();
		if (!Outcome || Outcome->Kind != FDemoEvent::EKind::Failure) return false;
		int32 Status = 0;
		int32 Reason = 0;
		FString Message;
		Unwrap(*Outcome, Status, Reason, Message);
		if (Reason == NoAnswerReason)
		{
			// Reports the failure itself and returns true, so WaitCalls passes the call over and
			// does not report it in its own words.
			Fail(Call.Player, FString::Printf(TEXT("the backend at %s could not be reached: %s"), *Options.ServerUrl, *DescribeNoAnswer(*Outcome)));
			return true;
		}
		// The reason is still 0 after Unwrap when neither the record nor the answer's JSON carried
		// a reason code, so whatever answered did not speak as the dispatcher does.
		if (Reason == 0)
		{
			Fail(Call.Player, FString::Printf(TEXT("the server at %s does not answer as a dispatcher: HTTP status %d"), *Options.ServerUrl, Status));
			return true;
		}
		return false;
	};
	TArray<FNodeCall*> Pending;
	for (FNodeCall& Call : Logins) Pending.Add(&Call);
	const FString FromBackend = FString(TEXT(" from the backend at ")) + Options.ServerUrl;
	const bool bAnswered = WaitCalls(Pending, [&](const FNodeCall& Call) { return IsUnknownProfile(Call) || Unreachable(Call); }, FromBackend);
	// WaitCalls also returns true when its callback excused a failure. Unreachable excuses a call
	// after reporting it, so bFailed has to be tested as well.
	if (!bAnswered || bFailed)
	{
		return false;
	}

	TArray<FNodeCall> Retries;
	// Retries has the same indices as Logins. An entry that is not used keeps a null receiver, and
	// that is how the loop at the end picks the answer that counts.
	Retries.SetNum(Players.Num());
	TArray<FNodeCall*> RetryPending;
	for (int32 I = 0; I < Players.Num(); ++I)
	{
		if (!IsUnknownProfile(Logins[I])) continue;
		FDemoPlayer& Player = *Players[I];
		Say(Player, FString::Printf(TEXT("the backend does not know the stored profile %s (%s): clearing the stored ids and signing in anew"),
			*Player.StoredProfileId, *Describe(*Logins[I].Outcome())));
		// The calls run in this order and stop at the first failure: both stored ids are gone
		// before the new sign-in starts.
		if (!Act(Player, DemoNodes::WrapperProxy, TEXT("ResetStoredProfileId"), {})
			|| !Act(Player, DemoNodes::WrapperProxy, TEXT("ResetStoredAnonymousId"), {})
			|| !StartNode(Player, DemoNodes::WrapperProxy, TEXT("AuthenticateAnonymous"), {}, Retries[I]))
		{
			return false;
		}
		// From here on the player counts as new. Otherwise the new profile would be compared with
		// the forgotten one and refused.
		Player.bReconnecting = false;
		RetryPending.Add(&Retries[I]);
	}
	// With nothing to retry there is nothing to wait for. IsUnknownProfile is left out of the
	// callback this time, so a retry gets no second chance.
	const bool bRetried = RetryPending.Num() == 0 || WaitCalls(RetryPending, [&](const FNodeCall& Call) { return Unreachable(Call); }, FromBackend);

	bool bOk = bRetried && !bFailed;
	for (int32 I = 0; bOk && I < Players.Num(); ++I)
	{
		FDemoPlayer& Player = *Players[I];
		// The outcome can be read without a null test: a login was either a success or an unknown
		// profile, and the latter has been retried with success by now.
		const FNodeCall& Answer = Retries[I].Receiver ? Retries[I] : Logins[I];
		const TSharedPtr<FJsonObject> Data = ObjectField(JsonUtil::jsonStringToValue(Answer.Outcome()->Json), TEXT("data"));
		Player.ProfileId = StringField(Data, TEXT("profileId"));
		if (Player.ProfileId.IsEmpty())
		{
			// Fail returns false, so this both reports the error and ends the loop.
			bOk = Fail(&Player, TEXT("the sign-in answer carries no profile id"));
		}
		else if (!Player.bReconnecting)
		{
			Say(Player, FString::Printf(TEXT("signed in anonymously: new profile %s"), *Player.ProfileId));
		}
		else if (Player.StoredProfileId == Player.ProfileId)
		{
			Say(Player, FString::Printf(TEXT("reconnected as the stored profile %s"), *Player.ProfileId));
		}
		else
		{
			bOk = Fail(&Player, FString::Printf(TEXT("reconnecting signed in as profile %s, not the stored %s"), *Player.ProfileId,
				*Player.StoredProfileId));
		}
	}
	return bOk;
}

bool FDemoSession::KeepIds()
{
	Step = TEXT("save slot");
	for (const TUniquePtr<FDemoPlayer>& P : Players)
	{
		FDemoPlayer& Player = *P;
		// Read back as the game reads it next time: the slot must hold the profile just signed in.
		UObject* Loaded = nullptr;
		FString Error;
		if (!DemoNodes::CallStaticFor<UObject*>(DemoNodes::GameplayStatics, TEXT("LoadGameFromSlot"), { FPinValue(Player.SlotName), FPinValue(int32(0)) },
				Loaded, Error))
		{
			return Fail(&Player, Error);
		}
		const UQuarrowSave* Saved = Cast<UQuarrowSave>(Loaded);
		// The id is copied before the loaded object is destroyed. After that Saved is only tested
		// for null, to choose the wording of the error.
		const FString SavedProfile = Saved ? Saved->ProfileId : FString();
		if (Loaded) Loaded->ConditionalBeginDestroy();
		// A slot that does not load gives an empty string, which cannot equal ProfileId, since
		// SignIn refuses an empty one.
		if (SavedProfile != Player.ProfileId)
		{
			return Fail(&Player, FString::Printf(TEXT("saving the ids failed: the save slot \"%s\" in %sSaveGames %s"), *Player.SlotName,
				*FPaths::ProjectSavedDir(), Saved ? *FString::Printf(TEXT("holds the profile \"%s\""), *SavedProfile) : TEXT("cannot be read")));
		}
		Say(Player, FString::Printf(TEXT("ids kept in save slot \"%s\""), *Player.SlotName));
	}
	return true;
}

bool FDemoSession::EnableRTT()
{
	Step = TEXT("RTT");
	for (const TUniquePtr<FDemoPlayer>& P : Players)
	{
		FDemoPlayer& Player = *P;
		// The RTT node reports the connection and every later failure of the link: its receiver
		// stays with the player.
		FNodeCall Call;
		if (!StartNode(Player, DemoNodes::RTTProxy, TEXT("EnableRTT"), { FPinValue(QWRTTConnectionType::WEBSOCKET) }, Call)) return false;
		// Taking the receiver out leaves Call with null, so its destructor at the end of this pass
		// does not release it. Drain reads the receiver from now on, and Release frees it.
		Player.RTTEvents = Call.TakeReceiver();

		UObject* Listener = nullptr;
		if (!Value(Player, DemoNodes::RTTLobbyCallbackProxy, TEXT("RegisterRTTLobbyCallback"), {}, Listener)) return false;
		UQWBlueprintRTTCallProxyBase* Lobby = Cast<UQWBlueprintRTTCallProxyBase>(Listener);
		if (!Lobby) return Fail(&Player, TEXT("RegisterRTTLobbyCallback returned no listener"));
		Player.LobbyEvents = UOrrindaleDemoReceiver::Make();
		// Bound before any lobby is looked for, so that the events of joining find a listener. The
		// player owns this receiver as well.
		Lobby->OnRTTCallback.AddDynamic(Player.LobbyEvents, &UOrrindaleDemoReceiver::HandleRTTMessage);
	}
	// Drain sets the flag when the RTT node reports success. A failure report sets Fault instead
	// and ends the wait early.
	if (!WaitUntil(TEXT("RTT connection"), [this] { return Everyone([](const FDemoPlayer& P) { return P.bRTTConnected; }); }))
	{
		return false;
	}
	for (const TUniquePtr<FDemoPlayer>& P : Players)
	{
		// Asked once the link is up. OnSystemMessage compares this id with the one in a relay
		// message to recognise the player's own connection.
		if (!Value(*P, DemoNodes::RTTProxy, TEXT("GetRTTConnectionId"), {}, P->CxId)) return false;
		Say(*P, FString::Printf(TEXT("RTT connected: connection id %s"), *P->CxId));
	}
	return true;
}

bool FDemoSession::FindRegions()
{
	Step = TEXT("lobby regions");
	TArray<FNodeCall> Calls;
	// The lobby types are themselves an array, so the list of pins holds a single pin with a
	// one-element array in it.
	bool bOk = CallForEach(DemoNodes::LobbyProxy, TEXT("GetRegionsForLobbies"),
		[this](FDemoPlayer&) { return TArray<FPinValue>{ FPinValue(TArray<FString>{ Options.LobbyType }) }; }, Calls);
	for (int32 I = 0; bOk && I < Players.Num(); ++I)
	{
		FDemoPlayer& Player = *Players[I];
		const TSharedPtr<FJsonObject> Data = ObjectField(JsonUtil::jsonStringToValue(Calls[I].Outcome()->Json), TEXT("data"));
		const TSharedPtr<FJsonObject> Regions = ObjectField(Data, TEXT("regionPingData"));
		if (Regions.IsValid())
		{
			// Only the keys matter here: they are the region names under which PingRegions looks
			// up its results.
			for (const auto& Region : Regions->Values) Player.Regions.Add(Region.Key);
		}
		// A missing regionPingData and an empty one both end here. Without names PingRegions could
		// not find a single ping.
		if (Player.Regions.Num() == 0)
		{
			bOk = Fail(&Player, FString::Printf(TEXT("the backend names no regions for the lobby type \"%s\""), *Options.LobbyType));
			break;
		}
		Say(Player, FString::Printf(TEXT("regions for lobby type \"%s\": %s"), *Options.LobbyType, *FString::Join(Player.Regions, TEXT(", "))));
	}
	return bOk;
}

bool FDemoSession::PingRegions()
{
	Step = TEXT("region pings");
	TArray<FNodeCall> Calls;
	bool bOk = CallForEach(DemoNodes::LobbyProxy, TEXT("PingRegions"), [](FDemoPlayer&) { return TArray<FPinValue>(); }, Calls);
	for (int32 I = 0; bOk && I < Players.Num(); ++I)
	{
		FDemoPlayer& Player = *Players[I];
		const TSharedPtr<FJsonObject> Pings = JsonUtil::jsonStringToValue(Calls[I].Outcome()->Json);
		TArray<FString> Texts;
		int32 Reached = 0;
		for (const FString& Region : Player.Regions)
		{
			double Ms = 0;
			// A region without a numeric ping is passed over: it is neither listed nor counted as
			// reached.
			if (!NumberField(Pings, *Region, Ms)) continue;
			// For pings of 42 and 999 the texts are "42 ms" and "unreachable", and Reached is 1.
			if (Ms >= UnreachableMs)
			{
				Texts.Add(Region + TEXT(" unreachable"));
			}
			else
			{
				Texts.Add(FString::Printf(TEXT("%s %.0f ms"), *Region, Ms));
				++Reached;
			}
		}
		// One reachable region is enough to go on. The raw answer is shown on failure, since Texts
		// leaves out regions without a number.
		if (Reached == 0)
		{
			bOk = Fail(&Player, FString::Printf(TEXT("no region could be reached (%s)"), *Calls[I].Outcome()->Json));
			break;
		}
		Say(Player, FString::Printf(TEXT("region pings: %s"), *FString::Join(Texts, TEXT(", "))));
	}
	return bOk;
}

bool FDemoSession::JoinLobby()
{
	Step = TEXT("lobby");
	// One after the other, so that the first player's lobby is open when the second one looks.
	for (const TUniquePtr<FDemoPlayer>& P : Players)
	{
		FDemoPlayer& Player = *P;
		FNodeCall Call;
		// The pin takes whole seconds, so the time is rounded up: 2.5 becomes 3, and the smallest
		// time-out of 0.5 becomes 1 and not 0.
		const int32 FindSeconds = static_cast<int32>(std::ceil(Options.TimeoutSeconds));
		// The lobby the first player makes holds the run's key in its settings, and both find with
		// it as the filter: only this run's pair meets there.
		const FString RunOnly = FString::Printf(TEXT("{\"%s\":\"%s\"}"), RunKeyField, *RunKey);
		// The pins go by position, and StartNode puts the wrapper in front of them. int32 and
		// FString are written out because a pin's type is checked against the parameter. RunOnly
		// stands here twice, once as the filter and once as the settings.
		if (!StartNode(Player, DemoNodes::LobbyProxy, TEXT("FindOrCreateLobbyWithPingData"),
				{ FPinValue(Options.LobbyType), FPinValue(int32(0)), FPinValue(int32(1)),
					FPinValue(FString(TEXT("{\"strategy\":\"ranged-absolute\",\"alignment\":\"center\",\"ranges\":[1000]}"))),
					FPinValue(RunOnly), FPinValue(FindSeconds), FPinValue(false), FPinValue(FString(TEXT("{}"))),
					FPinValue(FString(TEXT("all"))), FPinValue(RunOnly), FPinValue(TArray<FString>()) },
				Call))
		{
			return false;
		}
		const bool bAnswered = WaitCalls({ &Call });
		if (bAnswered)
		{
			const TSharedPtr<FJsonObject> Data = ObjectField(JsonUtil::jsonStringToValue(Call.Outcome()->Json), TEXT("data"));
			const FString LobbyId = StringField(Data, TEXT("lobbyId"));
			// An answer without an id must not clear LobbyId, because the player's own MEMBER_JOIN
			// event may have filled it while the call was waited for.
			if (!LobbyId.IsEmpty()) Player.LobbyId = LobbyId;
			bool bCreated = false;
			if (Data.IsValid()) Data->TryGetBoolField(TEXT("created"), bCreated);
			if (!LobbyId.IsEmpty()) Say(Player, FString::Printf(TEXT("%s lobby %s"), bCreated ? TEXT("created") : TEXT("joined"), *LobbyId));
		}
		if (!bAnswered) return false;
		// A find that has to wait for a lobby names it in the lobby event of the member joining.
		if (!WaitUntil(TEXT("lobby to join"), [&Player] { return !Player.LobbyId.IsEmpty(); })) return false;
	}
	// Both ids are known to be filled here, since the loop does not go on without one.
	if (Players[0]->LobbyId != Players[1]->LobbyId)
	{
		return Fail(nullptr, FString::Printf(TEXT("the players are in different lobbies (%s and %s)"), *Players[0]->LobbyId, *Players[1]->LobbyId));
	}
	return true;
}

bool FDemoSession::GetReady()
{
	Step = TEXT("ready");
	TArray<FNodeCall> Calls;
	// The callback runs once for each player just before its node starts, which is why it can also
	// print the line.
	const bool bOk = CallForEach(DemoNodes::LobbyProxy, TEXT("UpdateReady"), [this](FDemoPlayer& Player) {
		Say(Player, TEXT("ready"));
		return TArray<FPinValue>{ FPinValue(Player.LobbyId), FPinValue(true), FPinValue(FString(TEXT("{}"))) };
	}, Calls);
	if (!bOk) return false;

	// A new stage name, so that a time-out while the room starts is not blamed on the ready call.
	Step = TEXT("room ready");
	// The event may have come while the ready calls were waited for, since those frames drain the
	// lobby receivers too. The flag is then already set and the wait ends with its first frame.
	return WaitUntil(TEXT("ROOM_READY lobby event"), [this] { return Everyone([](const FDemoPlayer& P) { return P.bRoomReady; }); });
}

bool FDemoSession::ConnectRelay()
{
	Step = TEXT("relay connect");
	for (const TUniquePtr<FDemoPlayer>& P : Players)
	{
		FDemoPlayer& Player = *P;
		UObject* Listener = nullptr;
		if (!Value(Player, DemoNodes::RelayCallbackProxy, TEXT("RegisterRelayCallback"), {}, Listener)) return false;
		UQWBlueprintRelayCallProxyBase* Relay = Cast<UQWBlueprintRelayCallProxyBase>(Listener);
		if (!Relay) return Fail(&Player, TEXT("RegisterRelayCallback returned no listener"));
		Player.RelayEvents = UOrrindaleDemoReceiver::Make();
		// The message and system listeners are bound before Connect, so that nothing sent right
		// after the link opens is missed.
		Relay->OnRelayCallback.AddDynamic(Player.RelayEvents, &UOrrindaleDemoReceiver::HandleRelayMessage);

		if (!Value(Player, DemoNodes::RelaySystemCallbackProxy, TEXT("RegisterSystemCallback"), {}, Listener)) return false;
		UQWBlueprintRelaySystemCallProxyBase* System = Cast<UQWBlueprintRelaySystemCallProxyBase>(Listener);
		if (!System) return Fail(&Player, TEXT("RegisterSystemCallback returned no listener"));
		Player.SystemEvents = UOrrindaleDemoReceiver::Make();
		System->OnRelaySystemCallback.AddDynamic(Player.SystemEvents, &UOrrindaleDemoReceiver::HandleRelaySystemMessage);

		UObject* Made = nullptr;
		if (!Value(Player, DemoNodes::RelayProxy, TEXT("Connect"),
				{ FPinValue(Options.Transport), FPinValue(Player.RelayHost), FPinValue(Player.RelayPort), FPinValue(Player.Passcode),
					FPinValue(Player.LobbyId) },
				Made))
		{
			return false;
		}
		// This node has other delegates than the OnSuccess and OnFailure that StartNode binds, so
		// it is called through Value and bound by hand.
		UQWBlueprintRelayConnectCallProxyBase* Connect = Cast<UQWBlueprintRelayConnectCallProxyBase>(Made);
		if (!Connect) return Fail(&Player, TEXT("Connect returned no node"));
		Player.ConnectEvents = UOrrindaleDemoReceiver::Make();
		Connect->OnRelayConnectSuccessCallback.AddDynamic(Player.ConnectEvents, &UOrrindaleDemoReceiver::HandleRelayConnected);
		Connect->OnRelayConnectFailureCallback.AddDynamic(Player.ConnectEvents, &UOrrindaleDemoReceiver::HandleRelayConnectFailed);
		Say(Player, FString::Printf(TEXT("connecting to the relay at %s port %d over %s%s"), *Player.RelayHost, Player.RelayPort,
			*DemoTransportName(Options.Transport),
			Options.Transport == QWRelayConnectionType::UDP ? TEXT(" (its first CONNECT leaves after 2 s)") : TEXT("")));
	}
	// With the default time-out of 10 s this waits up to 12 s over UDP and 10 s over the other
	// transports.
	if (!WaitUntil(TEXT("relay connection"), [this] { return Everyone([](const FDemoPlayer& P) { return P.bRelayConnected; }); }, nullptr,
			Options.Transport == QWRelayConnectionType::UDP ? UdpFirstConnectSeconds : 0.0))
	{
		return false;
	}

	// Each must know the other's net id before it can address it.
	Step = TEXT("relay members");
	// False means that the call itself failed. A player not known yet is a good call that gives
	// NoNetId.
	auto Knows = [this](FDemoPlayer& Player, int32& OutNetId) {
		return Value(Player, DemoNodes::RelayProxy, TEXT("GetNetIdForProfileId"), { FPinValue(Other(Player).ProfileId) }, OutNetId);
	};
	bool bValueFailed = false;
	if (!WaitUntil(TEXT("relay system message naming the other player"), [&] {
			for (const TUniquePtr<FDemoPlayer>& P : Players)
			{
				int32 NetId = NoNetId;
				// A failed call ends the wait by returning true, since more frames would not help.
				// bValueFailed keeps that from passing for success.
				if (!Knows(*P, NetId)) { bValueFailed = true; return true; }
				if (NetId == NoNetId) return false;
			}
			return true;
		}) || bValueFailed)
	{
		return false;
	}
	for (const TUniquePtr<FDemoPlayer>& P : Players)
	{
		FDemoPlayer& Player = *P;
		const FDemoPlayer& Peer = Other(Player);
		FString PeerProfile;
		// The check runs the other way round from the wait above: from the peer's net id back to
		// its profile, through the game module. Helper does not add the wrapper, so it is given
		// here, as the last pin.
		if (!Helper(Player, TEXT("GetProfileIDFromNetID"), { FPinValue(Peer.NetId), Pin(Player.Wrapper) }, PeerProfile)) return false;
		if (PeerProfile != Peer.ProfileId)
		{
			return Fail(&Player, FString::Printf(TEXT("net id %d is profile \"%s\" here, not %s's %s"), Peer.NetId, *PeerProfile, *Peer.Label,
				*Peer.ProfileId));
		}
		Say(Player, FString::Printf(TEXT("relay member: net id %d is %s (profile %s)"), Peer.NetId, *Peer.Label, *PeerProfile));
	}
	return true;
}

FDemoSplat FDemoSession::MakeSplat(FDemoPlayer& Player, int32 Index, bool bReliable, bool& bOk)
{
	// A splat thrown at t on its life of 2 (a = 1, b = 0): its size rises to 1 and falls back, its
	// opacity never drops below a quarter.
	FDemoSplat Splat;
	Splat.Index = Index;
	Splat.bReliable = bReliable;
	Splat.X = BoardCoordinate(Player.Number, Index, 0);
	Splat.Y = BoardCoordinate(Player.Number, Index, 1);
	// The player's three colours take turns, so index 4 has the first one again.
	Splat.Colour = Palettes[Player.Number - 1][(Index - 1) % 3];
	const int32 Count = 2 * Options.Messages;
	// Spreads the splats evenly inside the life of 2 without touching its ends. With 3 messages
	// Count is 6, so T goes from 2 * 1 / 7, about 0.29, to 2 * 6 / 7, about 1.71.
	const float T = 2.0f * static_cast<float>(Index) / static_cast<float>(Count + 1);
	FString Error;
	bOk = DemoNodes::CallStaticFor<float>(DemoNodes::SplatterAnimationLibrary, TEXT("SplatSizeOverTime"),
			  { FPinValue(T), FPinValue(1.0f), FPinValue(0.0f) }, Splat.Size, Error)
		&& DemoNodes::CallStaticFor<float>(DemoNodes::SplatterAnimationLibrary, TEXT("SplatOpacityOverTime"), { FPinValue(T), FPinValue(2.0f) },
			Splat.Opacity, Error);
	// The splat is returned even when a call failed, so the caller has to look at bOk before using
	// it.
	if (!bOk) Fail(&Player, Error);
	return Splat;
}

bool FDemoSession::ThrowSplats()
{
	Step = TEXT("relay messages");
	const int32 N = Options.Messages;
	for (const TUniquePtr<FDemoPlayer>& P : Players)
	{
		FDemoPlayer& Player = *P;
		const FDemoPlayer& Peer = Other(Player);
		for (int32 Index = 1; Index <= 2 * N; ++Index)
		{
			// Indices 1 to N are reliable and N + 1 to 2N unreliable: with N = 3 these are 1, 2, 3
			// and 4, 5, 6. The check at the end of this step counts on the reliable ones being 1
			// to N.
			const bool bReliable = Index <= N;
			bool bOk = false;
			const FDemoSplat Splat = MakeSplat(Player, Index, bReliable, bOk);
			if (!bOk) return false;
			TArray<uint8> Bytes;
			if (!Helper(Player, TEXT("QWStringToBytes"), { FPinValue(DemoSplatToText(Splat)) }, Bytes)) return false;
			// Reliable splats go to the peer's net id with both flags set, which asks for reliable
			// and ordered delivery. The others go to everyone and name no receiver.
			const bool bSent = bReliable
				? Act(Player, DemoNodes::RelayProxy, TEXT("Send"),
					  { FPinValue(Bytes), FPinValue(Peer.NetId), FPinValue(true), FPinValue(true), FPinValue(QWRelayChannel::HighPriority1) })
				: Act(Player, DemoNodes::RelayProxy, TEXT("SendToAll"),
					  { FPinValue(Bytes), FPinValue(false), FPinValue(false), FPinValue(QWRelayChannel::NormalPriority) });
			if (!bSent) return false;
		}
		Say(Player, FString::Printf(TEXT("threw %d splats to %s (reliable, ordered) and %d to everyone (unreliable)"), N, *Peer.Label, N));
	}

	// Counts arrivals only; whether they are the right splats in the right order is checked after
	// both waits.
	if (!WaitUntil(TEXT("reliable splats"), [this, N] { return Everyone([N](const FDemoPlayer& P) { return P.OrderedReceived.Num() >= N; }); }))
	{
		return false;
	}
	// Unreliable splats are not resent: they get a short while after the reliable ones.
	const double GraceEnd = Console.Elapsed() + UnreliableGraceSeconds;
	// The clock is part of the condition: once the grace is over the wait counts as done, even
	// with splats missing.
	if (!WaitUntil(TEXT("unreliable splats"), [this, N, GraceEnd] {
			return Everyone([N](const FDemoPlayer& P) { return P.UnreliableReceived.Num() >= N; }) || Console.Elapsed() >= GraceEnd;
		}))
	{
		return false;
	}
	for (const TUniquePtr<FDemoPlayer>& P : Players)
	{
		FDemoPlayer& Player = *P;
		TArray<int32> Expected;
		for (int32 Index = 1; Index <= N; ++Index) Expected.Add(Index);
		// The whole arrays are compared, so a wrong order such as 1, 3, 2 and a repeat such as 1,
		// 2, 2 both fail, which a count would not show.
		if (Player.OrderedReceived != Expected)
		{
			return Fail(&Player, FString::Printf(TEXT("the reliable ordered splats arrived as %s, not %s"), *JoinNumbers(Player.OrderedReceived),
				*JoinNumbers(Expected)));
		}
		// Loss is allowed on this channel, so a single arrival is enough.
		if (Player.UnreliableReceived.Num() == 0)
		{
			return Fail(&Player, FString::Printf(TEXT("none of the %d unreliable splats arrived"), N));
		}
		// A value of 999 or more is taken as not measured yet, and the line then leaves the ping
		// out.
		int64 Ping = 0;
		if (!Value(Player, DemoNodes::RelayProxy, TEXT("GetPing"), {}, Ping)) return false;
		// The relay measures its ping once a second: a short session may end before the first.
		Say(Player, FString::Printf(TEXT("received all %d reliable splats in order and %d of %d unreliable ones%s"), N,
			Player.UnreliableReceived.Num(), N, Ping < 999 ? *FString::Printf(TEXT(" (relay ping %lld ms)"), Ping) : TEXT("")));
	}
	return true;
}

bool FDemoSession::EndMatch()
{
	Step = TEXT("end of match");
	FDemoPlayer* Owner = nullptr;
	for (const TUniquePtr<FDemoPlayer>& P : Players)
	{
		FString OwnerProfile;
		if (!Value(*P, DemoNodes::RelayProxy, TEXT("GetOwnerProfileId"), {}, OwnerProfile)) return false;
		// Both players ask, and the owner is the one whose own profile comes back. The match is
		// then ended through that player's client.
		if (OwnerProfile == P->ProfileId) Owner = P.Get();
	}
	if (!Owner) return Fail(nullptr, TEXT("neither player owns the relay match"));
	// Counts the splats thrown, not those that arrived: two players with two kinds each make 4 *
	// Messages, which is 12 for 3.
	const FString Result = FString::Printf(TEXT("{\"endedBy\":\"%s\",\"splats\":%d}"), *Owner->Label, 4 * Options.Messages);
	if (!Act(*Owner, DemoNodes::RelayProxy, TEXT("EndMatch"), { FPinValue(Result) })) return false;
	Say(*Owner, FString::Printf(TEXT("owns the match and ends it: %s"), *Result));
	// The relay's END_MATCH and the lobby's DISBANDED come by two links in either order: they are
	// said once both are in (or the lobby's wait is over), the same way on every run.
	bHoldEndOfMatch = true;
	const bool bEnded = WaitUntil(TEXT("END_MATCH system message"), [this] { return Everyone([](const FDemoPlayer& P) { return P.bMatchEnded; }); });
	// Wait is used here and not WaitUntil, because a missing DISBANDED event is only mentioned and
	// must not fail the step. A fault or a failed call still does. If the first wait failed, this
	// one is skipped.
	const EWait Disbanded = bEnded ? Wait([this] { return Everyone([](const FDemoPlayer& P) { return P.bDisbanded; }); }, Options.TimeoutSeconds)
								   : EWait::Failed;
	// Cleared before the returns below, so events that come later are printed at once again.
	bHoldEndOfMatch = false;
	if (!bEnded || Disbanded == EWait::Failed) return false;
	for (const TUniquePtr<FDemoPlayer>& P : Players)
	{
		Say(*P, TEXT("relay: the match has ended"));
		if (P->bDisbanded) SayDisbanded(*P);
		else Say(*P, FString::Printf(TEXT("lobby: no DISBANDED event within %g s of the end of the match"), Options.TimeoutSeconds));
	}
	return true;
}

bool FDemoSession::Leave()
{
	Step = TEXT("logout");
	for (const TUniquePtr<FDemoPlayer>& P : Players)
	{
		FDemoPlayer& Player = *P;
		// Both flags are set before the links are closed. Drain would otherwise take the reports
		// of the closing links for lost connections and fail the last step.
		Player.bRelayLeaving = true;
		Player.bRTTDisabling = true;
		// The calls run in this order and stop at the first that fails: the relay link is closed
		// first, then its listeners go, and RTT is disabled last.
		if (!Act(Player, DemoNodes::RelayProxy, TEXT("Disconnect"), {}) || !Act(Player, DemoNodes::RelayProxy, TEXT("DeregisterRelayCallback"), {})
			|| !Act(Player, DemoNodes::RelayProxy, TEXT("DeregisterSystemCallback"), {})
			|| !Act(Player, DemoNodes::RTTLobbyCallbackProxy, TEXT("DeregisterRTTLobbyCallback"), {})
			|| !Act(Player, DemoNodes::RTTProxy, TEXT("DisableRTT"), {}))
		{
			return false;
		}
	}
	// Keep the stored ids: the next run reconnects as these profiles.
	TArray<FNodeCall> Calls;
	// Calls belongs to this method, so the receivers of the logout nodes are released when it
	// returns.
	if (!CallForEach(DemoNodes::WrapperProxy, TEXT("Logout"), [](FDemoPlayer&) { return TArray<FPinValue>{ FPinValue(false) }; }, Calls))
	{
		return false;
	}
	for (const TUniquePtr<FDemoPlayer>& P : Players) Say(*P, TEXT("left the relay, disabled RTT and logged out"));
	return true;
}

void FDemoSession::Release()
{
	for (const TUniquePtr<FDemoPlayer>& P : Players)
	{
		for (UOrrindaleDemoReceiver* Receiver : P->Receivers()) Receiver->Release();
		// The pointers are cleared with the release, so neither Drain nor a second Release touches
		// a receiver that is gone.
		P->RTTEvents = P->LobbyEvents = P->ConnectEvents = P->RelayEvents = P->SystemEvents = nullptr;
		if (P->RelayHelpers)
		{
			P->RelayHelpers->RemoveFromRoot();
			P->RelayHelpers->ConditionalBeginDestroy();
			P->RelayHelpers = nullptr;
		}
		if (P->Wrapper)
		{
			// The wrapper goes after the player's receivers and helpers. AddToRoot in Prepare is
			// undone here, or the collector could not free it.
			P->Wrapper->RemoveFromRoot();
			P->Wrapper->ConditionalBeginDestroy();
			P->Wrapper = nullptr;
		}
	}
	// Runs once both players have let go of their objects, so that these can be freed now and not
	// at some later collection.
	CollectGarbage();
}

// --- Nodes and frames -------------------------------------------------------------------------------

bool FDemoSession::StartNode(FDemoPlayer& Player, const TCHAR* ClassPath, const TCHAR* Function, TArray<FPinValue> Pins, FNodeCall& OutCall)
{
	// The nodes started here take the wrapper as their first pin, so callers list only the pins
	// after it.
	Pins.Insert(Pin(Player.Wrapper), 0);
	UObject* Made = nullptr;
	FString Error;
	if (!DemoNodes::CallStaticFor<UObject*>(ClassPath, Function, std::move(Pins), Made, Error)) return Fail(&Player, Error);
	UQWBlueprintCallProxyBase* Node = Cast<UQWBlueprintCallProxyBase>(Made);
	if (!Node) return Fail(&Player, DemoNodes::NodeName(ClassPath, Function) + TEXT(" returned no node"));
	// Bound after the node has returned, as a graph binds its event pins; no report comes earlier.
	OutCall.Player = &Player;
	OutCall.Node = DemoNodes::NodeName(ClassPath, Function);
	// OutCall must not hold a receiver yet: the pointer is overwritten without a release. From
	// here the call owns the new one, and its destructor releases it.
	OutCall.Receiver = UOrrindaleDemoReceiver::Make();
	Node->OnSuccess.AddDynamic(OutCall.Receiver, &UOrrindaleDemoReceiver::HandleSuccess);
	Node->OnFailure.AddDynamic(OutCall.Receiver, &UOrrindaleDemoReceiver::HandleFailure);
	return true;
}

bool FDemoSession::CallForEach(const TCHAR* ClassPath, const TCHAR* Function, const TFunction<TArray<FPinValue>(FDemoPlayer&)>& PinsFor,
	TArray<FNodeCall>& OutCalls)
{
	// Sized first, since Pending points into the array. The array belongs to the caller, who reads
	// the outcomes by player index afterwards. When this returns true, each of them is a success.
	OutCalls.SetNum(Players.Num());
	TArray<FNodeCall*> Pending;
	for (int32 I = 0; I < Players.Num(); ++I)
	{
		if (!StartNode(*Players[I], ClassPath, Function, PinsFor(*Players[I]), OutCalls[I])) return false;
		Pending.Add(&OutCalls[I]);
	}
	return WaitCalls(Pending);
}

bool FDemoSession::WaitCalls(TArray<FNodeCall*> Calls, const TFunction<bool(const FNodeCall&)>& AllowFailure, const FString& From)
{
	// Named when the time-out passes: "AuthenticateAnonymous (P1, P2)", the calls still unanswered.
	auto Unanswered = [&Calls] {
		TArray<FString> Nodes;
		TArray<TArray<FString>> Who;
		for (const FNodeCall* Call : Calls)
		{
			if (Call->Done()) continue;
			// Two arrays with equal indices group the players by node. The same node for both
			// gives "QWWrapperProxy.Logout (P1, P2)", while two different nodes give two entries
			// with one label each.
			int32 Index = Nodes.IndexOfByKey(Call->Node);
			if (Index == INDEX_NONE)
			{
				Index = Nodes.Add(Call->Node);
				Who.AddDefaulted();
			}
			Who[Index].Add(Call->Player->Label);
		}
		TArray<FString> Texts;
		for (int32 I = 0; I < Nodes.Num(); ++I) Texts.Add(FString::Printf(TEXT("%s (%s)"), *Nodes[I], *FString::Join(Who[I], TEXT(", "))));
		return FString::Join(Texts, TEXT(", "));
	};
	bool bAllDone = false;
	// The text for a time-out comes from a callback, because only when the time is up is it known
	// which calls are still open.
	const bool bAnswered = WaitUntil(TEXT("answer"), [&] {
		bAllDone = true;
		for (const FNodeCall* Call : Calls) bAllDone = bAllDone && Call->Done();
		return bAllDone;
	}, [&] { return FString(TEXT("answer to ")) + Unanswered() + From; });
	if (!bAnswered)
	{
		return false;
	}
	for (const FNodeCall* Call : Calls)
	{
		const FDemoEvent* Outcome = Call->Outcome();
		// Outcome is not null here, since the wait ended with every call done. Failures are looked
		// at in list order, and the first that is not excused is the one reported.
		if (Outcome->Kind == FDemoEvent::EKind::Success) continue;
		// An empty callback excuses nothing. One that is given may itself report the failure, as
		// the sign-in does, so a caller with such a callback has to test bFailed afterwards.
		if (AllowFailure && AllowFailure(*Call)) continue;
		int32 Status = 0;
		int32 Reason = 0;
		FString Message;
		Unwrap(*Outcome, Status, Reason, Message);
		// It answered the sign-in, and now nothing answers.
		if (Reason == NoAnswerReason)
		{
			return Fail(Call->Player, FString::Printf(TEXT("the backend at %s went away: %s got no answer: %s"), *Options.ServerUrl, *Call->Node,
				*DescribeNoAnswer(*Outcome)));
		}
		return Fail(Call->Player, FString::Printf(TEXT("%s failed: %s"), *Call->Node, *Describe(*Outcome)));
	}
	return true;
}

bool FDemoSession::WaitUntil(const FString& What, const TFunction<bool()>& Done, const TFunction<FString()>& Describe, double ExtraSeconds)
{
	const double Seconds = Options.TimeoutSeconds + ExtraSeconds;
	switch (Wait(Done, Seconds))
	{
	case EWait::Done: return true;
	case EWait::Failed: return false;
	case EWait::TimedOut: break;
	}
	// No player is named, since the wait is for both. Seconds includes the extra time, so the
	// message tells how long was really waited.
	return Fail(nullptr, FString::Printf(TEXT("no %s within %g s"), Describe ? *Describe() : *What, Seconds));
}

FDemoSession::EWait FDemoSession::Wait(const TFunction<bool()>& Done, double Seconds)
{
	bool bFault = false;
	const bool bDone = FEngineLoop::TickUntil([&] {
		// The frame comes before the test of Done, so Done sees what this frame's events changed.
		Frame();
		// A fault ends the wait even when Done would hold in the same frame.
		for (const TUniquePtr<FDemoPlayer>& P : Players) bFault = bFault || !P->Fault.IsEmpty();
		return bFault || bFailed || Done();
	}, Seconds, 0.001);
	// Tested first, because a failed call in the frame has already been reported. A fault is only
	// text so far and still has to go through Fail, the first player's before the second's.
	if (bFailed) return EWait::Failed;
	if (bFault)
	{
		for (const TUniquePtr<FDemoPlayer>& P : Players)
		{
			if (!P->Fault.IsEmpty())
			{
				Fail(P.Get(), P->Fault);
				return EWait::Failed;
			}
		}
	}
	return bDone ? EWait::Done : EWait::TimedOut;
}

void FDemoSession::Frame()
{
	// FEngineLoop::TickUntil has ticked the engine; each player's graph pumps its client.
	for (const TUniquePtr<FDemoPlayer>& P : Players)
	{
		// After a failure no more clients are pumped, and a player without a wrapper, as before
		// Prepare or after Release, is passed over.
		if (!P->Wrapper || bFailed) continue;
		FString Error;
		if (!DemoNodes::CallStatic(DemoNodes::ClientProxy, TEXT("RunCallbacks"), { Pin(P->Wrapper) }, nullptr, Error))
		{
			Fail(P.Get(), Error);
			return;
		}
	}
	// Draining starts after both clients were pumped, so that what either pump delivered is
	// handled in this frame, the first player's events before the second's.
	for (const TUniquePtr<FDemoPlayer>& P : Players) Drain(*P);
}

void FDemoSession::Drain(FDemoPlayer& Player)
{
	if (Player.RTTEvents)
	{
		// Take empties the queue before the loop runs, so an event that is queued during the
		// handling waits for the next frame.
		for (const FDemoEvent& Event : Player.RTTEvents->Take())
		{
			if (Event.Kind == FDemoEvent::EKind::Success) Player.bRTTConnected = true;
			else if (!Player.bRTTDisabling && Player.Fault.IsEmpty())
			{
				// The log is asked for a cut connection only when the link was up before; a link
				// that did not connect is described by its own error. The first fault is kept,
				// since later ones are often its consequences.
				const FString Cut = Player.bRTTConnected ? BackendCut() : FString();
				Player.Fault = !Cut.IsEmpty() ? Cut
					: FString::Printf(TEXT("the RTT link %s: %s"), Player.bRTTConnected ? TEXT("was lost") : TEXT("could not connect"), *Describe(Event));
			}
		}
	}
	if (Player.LobbyEvents)
	{
		for (const FDemoEvent& Event : Player.LobbyEvents->Take()) OnLobbyEvent(Player, Event.Json);
	}
	if (Player.ConnectEvents)
	{
		for (const FDemoEvent& Event : Player.ConnectEvents->Take())
		{
			if (Event.Kind == FDemoEvent::EKind::RelayConnected)
			{
				const TSharedPtr<FJsonObject> Message = JsonUtil::jsonStringToValue(Event.Json);
				// Stays -1 when the message carries no net id, the same as before connecting.
				double NetId = -1;
				NumberField(Message, TEXT("netId"), NetId);
				Player.NetId = static_cast<int32>(NetId);
				Player.bRelayConnected = true;
				const FString OwnerCx = StringField(Message, TEXT("ownerCxId"));
				Say(Player, FString::Printf(TEXT("relay connected: net id %d, match owner %s"), Player.NetId, *WhoHasCx(OwnerCx)));
			}
			else if (!Player.bRelayLeaving && Player.Fault.IsEmpty())
			{
				// Whatever is not a RelayConnected event counts as a failure of the relay link,
				// unless the player is leaving. When the log shows that the backend itself is
				// gone, that is the better reason and is given instead.
				const FString Cut = BackendCut();
				Player.Fault = !Cut.IsEmpty() ? Cut : FString::Printf(TEXT("relay: %s"), *Event.Json);
			}
		}
	}
	// The receivers are drained in a fixed order: connection, system messages, splats. Within one
	// frame the printed lines follow this order and not the order of arrival across receivers.
	if (Player.SystemEvents)
	{
		for (const FDemoEvent& Event : Player.SystemEvents->Take()) OnSystemMessage(Player, Event.Json);
	}
	if (Player.RelayEvents)
	{
		for (const FDemoEvent& Event : Player.RelayEvents->Take()) OnRelayMessage(Player, Event);
	}
}

void FDemoSession::OnLobbyEvent(FDemoPlayer& Player, const FString& Json)
{
	// A text that does not parse gives an empty operation, which matches no name below and is
	// shown only with --verbose.
	const TSharedPtr<FJsonObject> Message = JsonUtil::jsonStringToValue(Json);
	const FString Operation = StringField(Message, TEXT("operation"));
	const TSharedPtr<FJsonObject> Data = ObjectField(Message, TEXT("data"));
	const TSharedPtr<FJsonObject> Member = ObjectField(Data, TEXT("member"));
	const FString MemberProfile = StringField(Member, TEXT("profileId"));

	if (Operation == TEXT("MEMBER_JOIN"))
	{
		if (MemberProfile == Player.ProfileId)
		{
			// This is how a find that had to wait learns its lobby. An id that the node's answer
			// already gave is not replaced.
			if (Player.LobbyId.IsEmpty()) Player.LobbyId = StringField(Data, TEXT("lobbyId"));
		}
		else
		{
			Say(Player, FString::Printf(TEXT("lobby: %s joined"), *WhoHasProfile(MemberProfile)));
		}
	}
	else if (Operation == TEXT("STARTING"))
	{
		Say(Player, TEXT("lobby: starting"));
	}
	else if (Operation == TEXT("ROOM_READY"))
	{
		const TSharedPtr<FJsonObject> Connect = ObjectField(Data, TEXT("connectData"));
		const TSharedPtr<FJsonObject> Ports = ObjectField(Connect, TEXT("ports"));
		double Port = 0;
		Player.RelayHost = StringField(Connect, TEXT("host"));
		Player.Passcode = StringField(Data, TEXT("passcode"));
		const FString Key = PortKey(Options.Transport);
		// What is missing is named; the event itself is not shown, since it carries the passcode.
		TArray<FString> Missing;
		if (Player.RelayHost.IsEmpty()) Missing.Add(TEXT("relay host"));
		// The port must be a whole number from 1 to 65535, so 0, 70000 and 9000.5 are all refused.
		// The conversion to int32 below is then exact.
		if (!NumberField(Ports, *Key, Port) || Port < 1 || Port > 65535 || Port != std::floor(Port)) Missing.Add(Key + TEXT(" port"));
		if (Player.Passcode.IsEmpty()) Missing.Add(TEXT("passcode"));
		if (Missing.Num() > 0)
		{
			TArray<FString> Named;
			if (Ports.IsValid())
			{
				// The port names come from the backend, so the message is kept short: 16
				// characters of each and 8 names at most.
				for (const auto& Entry : Ports->Values) Named.Add(Entry.Key.Left(16));
			}
			if (Named.Num() > 8)
			{
				Named.SetNum(8);
				Named.Add(TEXT("..."));
			}
			if (Player.Fault.IsEmpty())
			{
				Player.Fault = FString::Printf(TEXT("the ROOM_READY event names no usable %s for the relay over %s (its ports: %s)"),
					*FString::Join(Missing, TEXT(", ")), *DemoTransportName(Options.Transport),
					Named.Num() > 0 ? *FString::Join(Named, TEXT(", ")) : TEXT("none"));
			}
			// The refused event leaves no passcode behind and bRoomReady stays false. The fault
			// ends the wait for the room.
			Player.Passcode.Empty();
			return;
		}
		Player.RelayPort = static_cast<int32>(Port);
		// Set after the host, the port and the passcode are in place, because ConnectRelay reads
		// all three once this flag lets GetReady finish.
		Player.bRoomReady = true;
		const FString Region = StringField(ObjectField(Data, TEXT("lobby")), TEXT("region"));
		// The passcode is this member's key to the match: it is not shown.
		Say(Player, FString::Printf(TEXT("lobby: room ready%s: relay at %s (%s port %d), passcode received"),
			Region.IsEmpty() ? TEXT("") : *FString::Printf(TEXT(" in region %s"), *Region), *Player.RelayHost, *Key, Player.RelayPort));
	}
	else if (Operation == TEXT("DISBANDED"))
	{
		Player.bDisbanded = true;
		// Stored and not just printed, since EndMatch may hold the line back and print it later
		// with this reason.
		Player.DisbandReason = StringField(Data, TEXT("reason"));
		if (!bHoldEndOfMatch) SayDisbanded(Player);
	}
	else if (Operation == TEXT("MEMBER_LEFT"))
	{
		Say(Player, FString::Printf(TEXT("lobby: %s left"), *WhoHasProfile(MemberProfile)));
	}
	else if (Operation == TEXT("FIND_TIMEOUT"))
	{
		// The backend gave up the search, so waiting for a lobby any longer would only end in a
		// vaguer time-out.
		if (Player.Fault.IsEmpty()) Player.Fault = TEXT("the lobby find timed out at the backend (FIND_TIMEOUT)");
	}
	else if (Options.bVerbose)
	{
		Say(Player, FString::Printf(TEXT("lobby: %s"), *Operation));
	}
}

void FDemoSession::OnSystemMessage(FDemoPlayer& Player, const FString& Json)
{
	const TSharedPtr<FJsonObject> Message = JsonUtil::jsonStringToValue(Json);
	// Upper case makes the comparisons below independent of how the relay writes the operation.
	const FString Op = StringField(Message, TEXT("op")).ToUpper();
	const FString Cx = StringField(Message, TEXT("cxId"));
	double NetId = -1;
	NumberField(Message, TEXT("netId"), NetId);
	if (Op == TEXT("CONNECT"))
	{
		// The player's own CONNECT is left out, since Drain prints a line of its own for it.
		// Connection ids are compared without regard to case.
		if (!Cx.Equals(Player.CxId, ESearchCase::IgnoreCase))
			Say(Player, FString::Printf(TEXT("relay: %s connected as net id %.0f"), *WhoHasCx(Cx), NetId));
	}
	else if (Op == TEXT("NET_ID"))
	{
		Say(Player, FString::Printf(TEXT("relay: %s is here as net id %.0f"), *WhoHasCx(Cx), NetId));
	}
	else if (Op == TEXT("END_MATCH"))
	{
		// The flag is set even while the line is held back: EndMatch waits for it.
		Player.bMatchEnded = true;
		if (!bHoldEndOfMatch) Say(Player, TEXT("relay: the match has ended"));
	}
	else if (Op == TEXT("DISCONNECT"))
	{
		Say(Player, FString::Printf(TEXT("relay: %s left"), *WhoHasCx(Cx)));
	}
	else if (Op == TEXT("MIGRATE_OWNER"))
	{
		Say(Player, FString::Printf(TEXT("relay: %s owns the match now"), *WhoHasCx(Cx)));
	}
	else
	{
		Say(Player, FString::Printf(TEXT("relay system message: %s"), *Json));
	}
}

void FDemoSession::OnRelayMessage(FDemoPlayer& Player, const FDemoEvent& Event)
{
	FString Text;
	FString Sender;
	// Helper has already reported a failed call through Fail, so leaving is enough here and no
	// fault is set.
	if (!Helper(Player, TEXT("QWBytesToString"), { FPinValue(Event.Bytes) }, Text)
		|| !Helper(Player, TEXT("GetProfileIDFromNetID"), { FPinValue(Event.NetId), Pin(Player.Wrapper) }, Sender))
	{
		return;
	}
	const FString From = FString::Printf(TEXT("%s (net id %d)"), *WhoHasProfile(Sender), Event.NetId);
	FDemoSplat Splat;
	FString Error;
	if (!DemoSplatFromText(Text, Splat, Error))
	{
		// At most 120 characters of the text are shown, so a long foreign message cannot flood the
		// line.
		if (Player.Fault.IsEmpty())
			Player.Fault = FString::Printf(TEXT("a relay message from %s is no splat (%s): \"%s\""), *From, *Error, *Text.Left(120));
		return;
	}
	// There are only two players, so the sender has to be the other one. A player's own splat
	// coming back to it would be a fault too.
	if (Sender != Other(Player).ProfileId)
	{
		if (Player.Fault.IsEmpty()) Player.Fault = FString::Printf(TEXT("splat %d came from %s, not from %s"), Splat.Index, *From, *Other(Player).Label);
		return;
	}
	FColor Colour;
	// The colour is converted before the splat is counted, so one with an unusable colour sets the
	// fault and is missing from the received numbers.
	if (!DemoNodes::CallStaticFor<FColor>(DemoNodes::SplatterAnimationLibrary, TEXT("HexToColor"), { FPinValue(Splat.Colour) }, Colour, Error))
	{
		if (Player.Fault.IsEmpty()) Player.Fault = Error;
		return;
	}
	(Splat.bReliable ? Player.OrderedReceived : Player.UnreliableReceived).Add(Splat.Index);
	Say(Player, FString::Printf(TEXT("got splat %d from %s, %s: at (%.2f, %.2f), colour #%s (RGB %d %d %d), size %.2f, opacity %.2f"),
		Splat.Index, *From, Splat.bReliable ? TEXT("reliable ordered") : TEXT("unreliable"), Splat.X, Splat.Y, *Splat.Colour, Colour.R, Colour.G,
		Colour.B, Splat.Size, Splat.Opacity));
}

// --- Small helpers ------------------------------------------------------------------------------------

template <typename T>
bool FDemoSession::Value(FDemoPlayer& Player, const TCHAR* ClassPath, const TCHAR* Function, TArray<FPinValue> Pins, T& Out)
{
	// Adds the wrapper as the first pin, as StartNode does, but for nodes that give their result
	// at once. Out is written only when the result is a T.
	Pins.Insert(Pin(Player.Wrapper), 0);
	FString Error;
	if (!DemoNodes::CallStaticFor<T>(ClassPath, Function, std::move(Pins), Out, Error)) return Fail(&Player, Error);
	return true;
}

bool FDemoSession::Act(FDemoPlayer& Player, const TCHAR* ClassPath, const TCHAR* Function, TArray<FPinValue> Pins)
{
	Pins.Insert(Pin(Player.Wrapper), 0);
	FString Error;
	// The result pin is not asked for, so a node that reports trouble through its return value
	// passes here. True means just that the call was made.
	if (!DemoNodes::CallStatic(ClassPath, Function, std::move(Pins), nullptr, Error)) return Fail(&Player, Error);
	return true;
}

// Calls the game module's helper object and not a node class. No wrapper is added, so callers put
// it among the pins where the function wants it.
template <typename T>
bool FDemoSession::Helper(FDemoPlayer& Player, const TCHAR* Function, TArray<FPinValue> Pins, T& Out)
{
	FString Error;
	if (!DemoNodes::CallOnFor<T>(Player.RelayHelpers, Function, std::move(Pins), Out, Error)) return Fail(&Player, Error);
	return true;
}

bool FDemoSession::Fail(const FDemoPlayer* Player, const FString& Why)
{
	// Only the first failure is printed; what fails after it is usually its consequence. The
	// answer is false in either case, so callers can write return Fail(...).
	if (bFailed) return false;
	bFailed = true;
	Console.Failed(Player ? Player->Label : FString(), Step, Why);
	return false;
}

void FDemoSession::Say(const FDemoPlayer& Player, const FString& Text)
{
	Console.Say(Player.Label, Text);
}

void FDemoSession::SayDisbanded(const FDemoPlayer& Player)
{
	Say(Player, FString::Printf(TEXT("lobby: disbanded%s"),
		Player.DisbandReason.IsEmpty() ? TEXT("") : *FString::Printf(TEXT(" (%s)"), *Player.DisbandReason)));
}

FString FDemoSession::UnreachableCause() const
{
	const FString Line = FailureLineOf(Options.ServerUrl);
	// A URL that does not parse gives no host to search for. Otherwise the HTTP module's recent
	// log line for that host is looked up and cut down to its cause.
	return Line.IsEmpty() ? FString() : CauseOf(Console.RecentLog(TEXT("LogHttp"), Line));
}

FString FDemoSession::DescribeNoAnswer(const FDemoEvent& Event) const
{
	const FString Cause = UnreachableCause();
	// No matching log line was found, or it had no readable cause. The error is then described by
	// its numbers, with advice on how to see the log.
	if (Cause.IsEmpty())
	{
		return Describe(Event) + TEXT(" (the HTTP module's reason is in its log lines: run again with --verbose)");
	}
	const bool bCertificate = Cause.StartsWith(TEXT("certificate:"));
	return FString::Printf(TEXT("%s (%s)%s"), *Cause, *Describe(Event),
		bCertificate ? TEXT("; --ca-file names the authority that signed the backend's certificate") : TEXT(""));
}

FString FDemoSession::BackendCut() const
{
	const FString Line = Console.RecentLog(TEXT("LogWebSockets"), TEXT(" without a closing handshake"));
	const int32 Open = Line.Find(TEXT(" closed ("));
	// The closing marker is searched from the end, so brackets inside the reason do not cut it
	// short.
	const int32 Close = Line.Find(TEXT(") without a closing handshake"), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
	if (Open == INDEX_NONE || Close == INDEX_NONE || Close <= Open) return FString();
	// " closed (" has 9 characters, so the reason starts at Open + 9 and is Close - Open - 9 long:
	// "closed (reset) without ..." gives "reset".
	const FString How = Line.Mid(Open + 9, Close - Open - 9);
	return FString::Printf(TEXT("the backend went away: its connection was cut without a closing handshake (%s)"), *How);
}

FString FDemoSession::WhoHasProfile(const FString& ProfileId) const
{
	// An empty id must match nobody: before the sign-in the players' own ids are empty too and
	// would compare equal.
	for (const TUniquePtr<FDemoPlayer>& P : Players)
		if (!ProfileId.IsEmpty() && P->ProfileId.Equals(ProfileId, ESearchCase::IgnoreCase)) return P->Label;
	return FString::Printf(TEXT("a member unknown to the demo (profile \"%s\")"), *ProfileId);
}

FString FDemoSession::WhoHasCx(const FString& CxId) const
{
	// A connection id contains the profile id, so relay messages can be put down to "P1" or "P2"
	// by the same lookup.
	return WhoHasProfile(QuarrowRelayComms::extractProfileIdFromCxId(CxId));
}

bool FDemoSession::Everyone(const TFunction<bool(const FDemoPlayer&)>& Holds) const
{
	for (const TUniquePtr<FDemoPlayer>& P : Players)
		if (!Holds(*P)) return false;
	return true;
}

FDemoPlayer& FDemoSession::Other(const FDemoPlayer& Player)
{
	// Player 1 is at index 0, so its peer is at index 1, and the other way round.
	return Player.Number == 1 ? *Players[1] : *Players[0];
}

FString FDemoSession::Seconds() const
{
	return FString::Printf(TEXT("%.2f s"), Console.Elapsed());
}
