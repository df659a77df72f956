/*
 * Queues server calls, sends them one packet at a time as JSON POST requests, and gives the calls
 * of a packet their results or errors. RunCallbacks is the pump: with no active request it bundles
 * queued calls, otherwise it polls the request or waits to send it again, then looks after uploads
 * and the heartbeat. An answer goes through HandleResponse to ReportResults, which applies session
 * changes before the callbacks run; a failure that outlasts the retries goes to ReportError. The
 * queue, its list of stops and its count of sessionless calls change together under m_queueLock.
 * Initialize has to come first, since the pump does nothing before it.
 */
#include "QuarrowComms.h"

#include "BlueprintProxies/QWBlueprintRestCallProxyBase.h"
#include "ConvertUtilities.h"
#include "HttpModule.h"
#include "IServerCallback.h"
#include "JsonTextScan.h"
#include "OperationParam.h"
#include "Policies/PrettyJsonPrintPolicy.h"
#include "QWClientPlugin.h"
#include "QWFileUploader.h"
#include "QuarrowAuthentication.h"
#include "QuarrowClient.h"
#include "QuarrowPlayerState.h"
#include "QuarrowWrapper.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

#include <algorithm>
#include <limits>

namespace
{
	using QWJsonTextScan::ContainsNoCase;
	using QWJsonTextScan::EndOfStringToken;

	// Keys of the listener map. Function-local statics: the service-name constants they copy are
	// built by the static initialisation of another file.
	const FString& EventListenerKey() { static const FString Key = ServiceName::Event.getValue(); return Key; }
	const FString& RewardListenerKey() { static const FString Key(TEXT("reward")); return Key; }
	const FString& FileListenerKey() { static const FString Key = ServiceName::File.getValue(); return Key; }
	const FString& GlobalErrorListenerKey() { static const FString Key(TEXT("globalError")); return Key; }
	const FString& NetworkErrorListenerKey() { static const FString Key(TEXT("networkError")); return Key; }
	const FString& AutoReconnectListenerKey() { static const FString Key(TEXT("autoReconnect")); return Key; }

	// Keys of the answer and of its entries.
	const FString& ResponsesKey() { static const FString Key(TEXT("responses")); return Key; }
	const FString& EventsKey() { static const FString Key(TEXT("events")); return Key; }
	const FString& StatusKey() { static const FString Key(TEXT("status")); return Key; }
	const FString& ReasonCodeKey() { static const FString Key(TEXT("reason_code")); return Key; }
	const FString& StatusMessageKey() { static const FString Key(TEXT("status_message")); return Key; }
	// Used in both directions: entries of the answer are read by it, and GetBodyBytes writes the
	// calls' data under it.
	const FString& DataKey() { static const FString Key = OperationParam::ServiceMessageData.getValue(); return Key; }
	const FString& RewardsKey() { static const FString Key(TEXT("rewards")); return Key; }

	const TCHAR* const TimeoutMessage = TEXT("Timeout trying to reach quarrow server");
	const TCHAR* const KillSwitchMessage = TEXT("Client disabled due to repeated errors from a single API call");
	const TCHAR* const UnparsableMessage = TEXT("Unable to parse response");

	// Marks errors that the client makes up itself. UpdateKillSwitch does not count this status.
	constexpr uint32 ClientErrorStatus = 900;
	constexpr uint32 TimeoutReason = 90001;
	constexpr uint32 KillSwitchReason = 90200;
	constexpr uint32 UnparsableReason = 40408;
	// These three are restored by a reset, a login, a logout and a full reset. EndSession puts the
	// server's own status, reason and message in their place, and calls bundled without a session
	// are failed with whatever stands there.
	constexpr uint32 NoSessionStatus = 403;
	constexpr uint32 NoSessionReason = 40304;
	const TCHAR* const NoSessionMessage = TEXT("No session");

	// Tests service and operation, and decides whether a packet is retried. Bundling uses the
	// wider test below, which looks at the operation alone.
	bool IsAuthenticateCall(const ServerCall& call)
	{
		return call.getService() == ServiceName::AuthenticateV2 && call.getOperation() == ServiceOperation::Authenticate;
	}

	bool IsAuthenticateOperation(const ServerCall& call)
	{
		return call.getOperation() == ServiceOperation::Authenticate;
	}

	// The calls that may be sent before a session exists: while one is queued, the next bundle
	// goes out (whatever else it holds).
	bool IsSessionlessCall(const ServerCall& call)
	{
		const ServiceOperation& operation = call.getOperation();
		return operation == ServiceOperation::Authenticate || operation == ServiceOperation::ResetEmailPassword
			|| operation == ServiceOperation::ResetEmailPasswordAdvanced || operation == ServiceOperation::GetServerVersion;
	}

	// The calls at which bundling's look for an authenticate call, from the oldest call on, stops.
	bool IsQueueStop(const ServerCall& call)
	{
		return IsAuthenticateOperation(call) || call.isEndOfMessageBundle();
	}

	bool IsHeartbeatCall(const ServerCall& call)
	{
		return call.getService() == ServiceName::HeartBeat && call.getOperation() == ServiceOperation::Read;
	}

	// The entry's member as an object, or null when absent or of another kind.
	TSharedPtr<FJsonObject> FindObjectField(const FJsonObject& object, const FString& key)
	{
		const TSharedPtr<FJsonObject>* found = nullptr;
		if (object.TryGetObjectField(key, found) && found && found->IsValid())
		{
			return *found;
		}
		return nullptr;
	}

	// Gives an empty string when the member cannot be read, so callers treat absent and empty
	// alike.
	FString FindStringField(const FJsonObject& object, const FString& key)
	{
		FString value;
		object.TryGetStringField(key, value);
		return value;
	}

	FString PrettyText(const TSharedRef<FJsonObject>& object)
	{
		return UQuarrowWrapper::GetJsonString(object);
	}

	// The text of PrettyText (the writer and the layout of UQuarrowWrapper::GetJsonString), written
	// into Out in place of what it held; Out keeps its room,
	// so a string used for one text after another grows only to the longest.
	void WritePrettyText(const TSharedRef<FJsonObject>& object, FString& out)
	{
		out.Reset();
		FJsonSerializer::Serialize(object, TJsonWriterFactory<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>::Create(&out));
	}

	// The anonymous ids that the calls of a packet carry (the credential of an anonymous login,
	// which also goes as its external id): the traffic log masks them wherever they stand.
	TArray<FString> AnonymousIdsOf(const QuarrowComms::FPacket& packet)
	{
		TArray<FString> ids;
		for (const QuarrowComms::FServerCallRef& call : packet)
		{
			const FString id = FindStringField(*call->getData(), OperationParam::AuthenticateServiceAuthenticateAnonymousId.getValue());
			if (!id.IsEmpty() && !ids.Contains(id))
			{
				ids.Add(id);
			}
		}
		return ids;
	}

	bool IsOnlyWhitespace(TCHAR c) { return c == TEXT(' ') || c == TEXT('\t') || c == TEXT('\n') || c == TEXT('\r'); }

	// Keys whose values are secrets: the session id, the anonymous id (the credential of an
	// anonymous login) and every key naming a password, secret, token or passcode
	// ("authenticationToken", "password", "appSecret", ...).
	bool IsSecretKey(const TCHAR* key, int32 length)
	{
		static const char* const Needles[] = { "password", "secret", "token", "passcode" };
		// The length tests make these two whole-key matches: "sessionId" has 9 characters and
		// fits, "lastSessionId" has 13 and does not. The needles below match anywhere in the key,
		// as "token" does in "authenticationToken".
		if ((length == 9 && ContainsNoCase(key, length, "sessionid")) || (length == 11 && ContainsNoCase(key, length, "anonymousid")))
		{
			return true;
		}
		for (const char* needle : Needles)
		{
			if (ContainsNoCase(key, length, needle))
			{
				return true;
			}
		}
		return false;
	}

}

// The callback of the anonymous authentication that renews an expired session. It keeps the
// packet that drew the session-expired answer and the position of its first call that was not
// reported; those calls are sent again when the authentication succeeds, and given its error when
// it fails. It owns itself and is freed once answered, or by the comms when its authentication
// call is discarded unanswered.
class AuthReconnectCallback : public IServerCallback
{
public:
	AuthReconnectCallback(QuarrowComms* comms, const QuarrowComms::FPacketRef& packet, int32 firstUnreportedIndex)
		: m_comms(comms)
		, m_packet(packet)
		, m_firstUnreportedIndex(firstUnreportedIndex)
	{
	}

	virtual ~AuthReconnectCallback() override = default;

	virtual void serverCallback(ServiceName serviceName, ServiceOperation serviceOperation, const FString& jsonData) override
	{
		// Answers of other calls are ignored, and the object then stays on the pending list.
		if (!(serviceName == ServiceName::AuthenticateV2) || serviceOperation != ServiceOperation::Authenticate)
		{
			return;
		}
		UE_LOG(LogQuarrowComms, Log, TEXT("Auto-reconnect re-authentication success. Retrying cached messages..."));
		QuarrowComms* comms = m_comms;
		// Comes off the pending list first: the listener below may flush or reset the comms, and
		// DeletePendingReconnects would then free this object while it is still running.
		comms->ForgetReconnect(this);
		// FilterIncomingMessages has stored the new session by now, so these calls go out under
		// it. They are queued before the listener hears of it, so a listener that flushes the
		// comms drops them too.
		comms->RequeueAtFront(*m_packet, m_firstUnreportedIndex);
		// The listener registered now, not the one registered when the session expired.
		if (UQWBlueprintRestCallProxyBase* listener = comms->FindListener(AutoReconnectListenerKey()))
		{
			static_cast<IAutoReconnectCallback*>(listener)->autoReconnectSuccess(jsonData);
		}
		delete this;
	}

	virtual void serverError(ServiceName serviceName, ServiceOperation serviceOperation, int statusCode, int reasonCode, const FString& jsonError) override
	{
		(void)serviceName;
		(void)serviceOperation;
		UE_LOG(LogQuarrowComms, Error, TEXT("Auto-reconnect re-authentication failed."));
		QuarrowComms* comms = m_comms;
		comms->ForgetReconnect(this);
		// One failed attempt switches auto-reconnect off. A later session-expired answer then ends
		// the session in ReportResults instead of starting another login.
		comms->m_isAutoReconnectEnabled = false;
		if (UQWBlueprintRestCallProxyBase* listener = comms->FindListener(AutoReconnectListenerKey()))
		{
			static_cast<IAutoReconnectCallback*>(listener)->autoReconnectFailed(jsonError);
		}
		// The calls that were waiting for the new session learn why it did not come, once each.
		// The packet is ours alone now, so a callback that resets the comms cannot take it away.
		const QuarrowComms::FPacketRef packet = m_packet;
		for (int32 index = m_firstUnreportedIndex; index < packet->Num(); ++index)
		{
			const QuarrowComms::FServerCallRef& call = (*packet)[index];
			// As in ReportError, the global listener hears here just of calls that have a callback
			// of their own.
			if (IServerCallback* callback = call->getCallback())
			{
				callback->serverError(call->getService(), call->getOperation(), statusCode, reasonCode, jsonError);
				// Looked up anew for each call, because the callback before it may have changed
				// the registered listener.
				if (UQWBlueprintRestCallProxyBase* global = comms->FindListener(GlobalErrorListenerKey()))
				{
					static_cast<IGlobalErrorCallback*>(global)->globalError(call->getService(), call->getOperation(), statusCode, reasonCode, jsonError);
				}
			}
		}
		delete this;
	}

private:
	// Not owned. It stays valid while this object is pending, because the destructor of the comms
	// deletes the pending ones.
	QuarrowComms* m_comms;
	QuarrowComms::FPacketRef m_packet;
	// The calls before this position got their results from the first answer and must not be sent
	// or reported again.
	int32 m_firstUnreportedIndex;
};

// ---------------------------------------------------------------------------------------------
// Construction, initialisation, queue

QuarrowComms::QuarrowComms(QuarrowClient* client)
	: m_client(client)
{
	SetPacketTimeoutsToDefault();
}

QuarrowComms::~QuarrowComms()
{
	// Deregistering takes the root mark off the proxies. Without it the garbage collector could
	// not free them after the comms is gone.
	DeregisterEventCallback();
	DeregisterRewardCallback();
	DeregisterFileUploadCallback();
	DeregisterGlobalErrorCallback();
	DeregisterNetworkErrorCallback();
	DeregisterAutoReconnectCallback();
	// These callbacks own themselves, so no member's destructor would free one whose
	// authentication was never answered.
	DeletePendingReconnects();
	// The queue, the active packet and the uploads go with the members; no callback runs. The
	// active request is dropped without being cancelled.
}

// Can be called again: the address and the app id are replaced and this app's profile is added,
// while the other profiles, the queue and the session stay as they are.
void QuarrowComms::Initialize(const FString& serverUrl, const AppProfile& appProfile, const FString& appId)
{
	m_isInitialized = true;
	m_serverUrl = serverUrl;
	m_appId = appId;
	// The map's keys ignore letter case: an id that differs only in case replaces the entry.
	m_appProfiles.Add(appId, appProfile);

	// The uploader sits beside the dispatcher: ".../dispatcherv2", ".../dispatcherv2/" and
	// ".../" all give ".../uploader".
	FString uploadUrl = serverUrl;
	const auto removeTrailingSlashes = [&uploadUrl]() {
		while (!uploadUrl.IsEmpty() && uploadUrl[uploadUrl.Len() - 1] == TEXT('/'))
		{
			uploadUrl.LeftChopInline(1);
		}
	};
	static const FString DispatcherEnding(TEXT("/dispatcherv2"));
	// Slashes go before the ending is tested, or ".../dispatcherv2/" would not match. They go once
	// more after it, since the cut can leave one: ".../a//dispatcherv2" becomes ".../a/", then
	// ".../a", and ends as ".../a/uploader".
	removeTrailingSlashes();
	if (uploadUrl.EndsWith(DispatcherEnding, ESearchCase::IgnoreCase))
	{
		uploadUrl.LeftChopInline(DispatcherEnding.Len());
	}
	removeTrailingSlashes();
	uploadUrl += TEXT("/uploader");
	m_uploadUrl = uploadUrl;
}

void QuarrowComms::InitializeWithApps(const FString& serverUrl, const TMap<FString, AppProfile>& appProfiles, const FString& defaultAppId)
{
	// Replaces the whole map, so profiles given earlier are forgotten.
	m_appProfiles = appProfiles;
	const AppProfile* found = m_appProfiles.Find(defaultAppId);
	// Copied out of the map, because Initialize adds to that same map and a reference into it
	// might not survive the change. An unknown default id gets a default-made profile, which
	// SendPacket tests before it signs.
	const AppProfile profile = found ? *found : AppProfile();
	Initialize(serverUrl, profile, defaultAppId);
}

void QuarrowComms::AddToQueue(const FServerCallRef& call)
{
	// The missing initialisation is logged, but the call is queued all the same. It waits there,
	// since RunCallbacks returns at once until Initialize has run.
	if (!m_isInitialized)
	{
		UE_LOG(LogQuarrowComms, Error, TEXT("Attempted to send request but client is not initialized!"));
	}
	FScopeLock lock(&m_queueLock);
	LinkNewest(call);
}

// Makes the newest queued call the last one of its packet, so calls queued afterwards go into a
// later one. With an empty queue there is nothing to mark, and the request has no effect on calls
// still to come.
void QuarrowComms::InsertEndOfMessageBundleMarker()
{
	FScopeLock lock(&m_queueLock);
	FQueueNode* newest = m_messageQueue.GetHead();
	if (!newest)
	{
		return;
	}
	newest->GetValue()->setEndOfMessageBundle(true);
	// The newest call is a stop already when it is the newest stop.
	if (!m_queueStops.GetHead() || m_queueStops.GetHead()->GetValue() != newest)
	{
		// The stops lie in the same order as the queue, newest at the head, and the marked call is
		// the newest of all.
		m_queueStops.AddHead(newest);
	}
}

// The caller holds m_queueLock, as for the four functions below. m_queueStops keeps pointers to
// nodes of m_messageQueue, which lets BuildPacket find the oldest stop without walking the queue,
// so the two lists and the counter must change in the same locked step.
void QuarrowComms::LinkNewest(const FServerCallRef& call)
{
	m_messageQueue.AddHead(call);
	if (IsQueueStop(*call))
	{
		m_queueStops.AddHead(m_messageQueue.GetHead());
	}
	m_queuedSessionlessCalls += IsSessionlessCall(*call) ? 1 : 0;
}

// The counterpart of LinkNewest for calls that go back into the queue. A call still marked as the
// end of its packet becomes a stop again.
void QuarrowComms::LinkOldest(const FServerCallRef& call)
{
	m_messageQueue.AddTail(call);
	if (IsQueueStop(*call))
	{
		m_queueStops.AddTail(m_messageQueue.GetTail());
	}
	m_queuedSessionlessCalls += IsSessionlessCall(*call) ? 1 : 0;
}

// The queue must not be empty: the tail is used without a test, and BuildPacket checks the number
// of calls first.
QuarrowComms::FServerCallRef QuarrowComms::UnlinkOldest()
{
	FQueueNode* oldest = m_messageQueue.GetTail();
	// Copied, because removing the node below frees the reference stored in it.
	const FServerCallRef call = oldest->GetValue();
	// When the oldest call is a stop, it is the oldest one.
	if (m_queueStops.GetTail() && m_queueStops.GetTail()->GetValue() == oldest)
	{
		// The stop goes before the node it points to, so the list is not left holding a pointer to
		// a freed node.
		m_queueStops.RemoveNode(m_queueStops.GetTail());
	}
	m_queuedSessionlessCalls -= IsSessionlessCall(*call) ? 1 : 0;
	m_messageQueue.RemoveNode(oldest);
	return call;
}

// The stops point into the queue, so they cannot outlive its nodes.
void QuarrowComms::EmptyQueue()
{
	m_messageQueue.Empty();
	m_queueStops.Empty();
	m_queuedSessionlessCalls = 0;
}

bool QuarrowComms::HasQueuedSessionlessCall() const
{
	return m_queuedSessionlessCalls > 0;
}

void QuarrowComms::SetPacketTimeouts(const TArray<int32>& timeouts)
{
	if (timeouts.Num() == 0)
	{
		// Every attempt of a packet takes its time-out from this table: keep the one in force.
		return;
	}
	m_packetTimeouts = timeouts;
}

void QuarrowComms::SetPacketTimeoutsToDefault()
{
	// Seconds allowed for one attempt after another. Four entries mean one first send and up to 4
	// - 1 = 3 retries, see GetRetryLimit.
	m_packetTimeouts = { 15, 20, 35, 50 };
}

// ---------------------------------------------------------------------------------------------
// The pump

void QuarrowComms::RunCallbacks()
{
	// While blocked, uploads and the heartbeat rest too, until RetryCachedMessages,
	// FlushCachedMessages or ResetCommunication clears the flag.
	if (!m_isInitialized || m_isBlockedForCachedMessages)
	{
		return;
	}

	// A call of the pump either sends or polls: a packet sent here is looked at for the first time
	// on the next one.
	if (!m_activeRequest.IsValid())
	{
		CreateAndSendNextRequestBundle();
	}
	else if (m_isWaitingForRetry)
	{
		if (FPlatformTime::Seconds() - m_retryWaitStart > m_retryDelay)
		{
			m_isWaitingForRetry = false;
			ResendActivePacket();
			// Counted after the send. With the default table the first retry raises the count from
			// 0 to 1, so its time-out is the second entry, 20 seconds.
			++m_retryCount;
		}
	}
	else
	{
		PollActiveRequest();
	}

	UpdateUploads();
	Heartbeat();
}

void QuarrowComms::PollActiveRequest()
{
	// Our own reference: the answer's callbacks may reset the comms.
	const FHttpRequestPtr request = m_activeRequest;
	// Measured from the latest send, so each retry gets its full time-out.
	const double elapsed = FPlatformTime::Seconds() - m_packetSendTime;

	switch (request->GetStatus())
	{
	case EHttpRequestStatus::NotStarted:
		return;

	case EHttpRequestStatus::Processing:
		// The limit is kept here by the comms' own clock and its own table of seconds, apart from
		// any time-out of the HTTP module.
		if (elapsed > GetCurrentAttemptTimeout())
		{
			if (m_isLoggingEnabled)
			{
				UE_LOG(LogQuarrowComms, Warning, TEXT("Request timed out"));
			}
			HandleRequestFailure(elapsed);
		}
		return;

	case EHttpRequestStatus::Failed:
		if (m_isLoggingEnabled)
		{
			if (request->GetFailureReason() == EHttpFailureReason::ConnectionError)
			{
				UE_LOG(LogQuarrowComms, Warning, TEXT("Request failed due to a connection error"));
			}
			else
			{
				UE_LOG(LogQuarrowComms, Warning, TEXT("Request failed"));
			}
		}
		HandleRequestFailure(elapsed);
		return;

	case EHttpRequestStatus::Succeeded:
	{
		const FHttpResponsePtr response = request->GetResponse();
		// A request can finish and still carry an error status. Anything but 200 counts as a
		// failed attempt and may be retried before the calls hear of it.
		if (response.IsValid() && response->GetResponseCode() == 200)
		{
			HandleResponse(200, *response);
		}
		else
		{
			HandleRequestFailure(elapsed);
		}
		return;
	}
	}
}

void QuarrowComms::HandleRequestFailure(double elapsed)
{
	// Our own reference: the reports below release m_activeRequest, and the response is still read
	// through this one.
	const FHttpRequestPtr request = m_activeRequest;
	// A timed-out request may still be running. It is stopped here so that it does not go on
	// beside its retry.
	request->CancelRequest();

	const int32 retryLimit = GetRetryLimit();
	// With the default table the limit is 3: counts 0, 1 and 2 lead to another attempt, and count
	// 3 gives up. A packet with an authenticate call has limit 0 and gives up at once.
	if (m_retryCount < retryLimit)
	{
		if (m_isLoggingEnabled)
		{
			UE_LOG(LogQuarrowComms, Warning, TEXT("Retrying...#%d of %d"), m_retryCount + 1, retryLimit + 1);
		}
		m_retryWaitStart = FPlatformTime::Seconds();
		// The retry waits for what is left of this attempt's time. A first attempt that fails
		// after 4 seconds waits 15 - 4 = 11 more; one that timed out gives a negative delay and is
		// sent again on the next call of the pump.
		m_retryDelay = GetCurrentAttemptTimeout() - elapsed;
		m_isWaitingForRetry = true;
		return;
	}

	if (m_isLoggingEnabled)
	{
		UE_LOG(LogQuarrowComms, Warning, TEXT("Reached max retry limit #%d of %d"), m_retryCount + 1, retryLimit + 1);
	}

	UQWBlueprintRestCallProxyBase* networkListener = FindListener(NetworkErrorListenerKey());
	// Messages are held back just when a listener exists, since it is the one told to retry or
	// flush. The active request and packet are kept, because RetryCachedMessages sends them again.
	if (m_isCacheMessagesOnNetworkError && networkListener)
	{
		if (m_isLoggingEnabled)
		{
			UE_LOG(LogQuarrowComms, Log, TEXT("Caching messages"));
		}
		// Set before the listener is called: RetryCachedMessages does nothing unless the flag is
		// set, and the listener may call it straight away.
		m_isBlockedForCachedMessages = true;
		static_cast<INetworkErrorCallback*>(networkListener)->networkError();
		return;
	}

	const FHttpResponsePtr response = request->GetResponse();
	// A response that did arrive is reported with its own status. Without one, the calls get the
	// client's time-out error, whether the time ran out or the connection failed.
	if (response.IsValid())
	{
		HandleResponse(response->GetResponseCode(), *response);
	}
	else if (m_activePacket.IsValid())
	{
		ReportError(m_activePacket.ToSharedRef(), ClientErrorStatus, TimeoutReason, TimeoutMessage);
	}
}

// False just for a packet holding an authenticate call, which gets a single attempt with its own
// time-out. Without a packet the ordinary table applies.
bool QuarrowComms::ShouldRetryPacket() const
{
	if (!m_activePacket.IsValid())
	{
		return true;
	}
	for (const FServerCallRef& call : *m_activePacket)
	{
		if (IsAuthenticateCall(*call))
		{
			return false;
		}
	}
	return true;
}

double QuarrowComms::GetCurrentAttemptTimeout() const
{
	if (!ShouldRetryPacket())
	{
		return static_cast<double>(m_authenticationPacketTimeout);
	}
	// SetPacketTimeouts never leaves the table empty.
	const int32 last = m_packetTimeouts.Num() - 1;
	// SetPacketTimeouts may have put in a shorter table between two attempts, so the index stops
	// at the last entry: count 3 with two entries reads index 1.
	const int32 index = m_retryCount < last ? m_retryCount : last;
	return static_cast<double>(m_packetTimeouts[index]);
}

int32 QuarrowComms::GetRetryLimit() const
{
	return ShouldRetryPacket() ? m_packetTimeouts.Num() - 1 : 0;
}

// Starts a new request from the content and headers of the previous one. The caller looks after
// m_retryCount and the waiting flag.
void QuarrowComms::ResendActivePacket()
{
	if (!m_activeRequest.IsValid())
	{
		return;
	}
	const FHttpRequestPtr previous = m_activeRequest;

	bool hasEncoding = false;
	bool hasSignature = false;
	// Compression and signature are optional, so the header lines are searched to learn which of
	// them the previous request carried.
	for (const FString& header : previous->GetAllHeaders())
	{
		hasEncoding = hasEncoding || header.StartsWith(TEXT("Content-Encoding:"), ESearchCase::IgnoreCase);
		hasSignature = hasSignature || header.StartsWith(TEXT("X-SIG:"), ESearchCase::IgnoreCase);
	}

	// The same bytes under the same headers, in the same order: not rebuilt, not signed again.
	FHttpRequestRef request = CreateHttpRequest();
	request->SetURL(m_serverUrl);
	request->SetVerb(TEXT("POST"));
	request->SetHeader(TEXT("Content-Type"), TEXT("application/json"));
	// Copied, not taken from m_packetId, which SendPacket has already moved on to the next packet.
	request->SetHeader(TEXT("X-Quarrow-PacketId"), previous->GetHeader(TEXT("X-Quarrow-PacketId")));
	if (hasEncoding)
	{
		request->SetHeader(TEXT("Content-Encoding"), previous->GetHeader(TEXT("Content-Encoding")));
		request->SetHeader(TEXT("Accept-Encoding"), previous->GetHeader(TEXT("Accept-Encoding")));
	}
	request->SetContent(previous->GetContent());
	if (hasSignature)
	{
		request->SetHeader(TEXT("X-SIG"), previous->GetHeader(TEXT("X-SIG")));
	}
	request->SetHeader(TEXT("X-APPID"), previous->GetHeader(TEXT("X-APPID")));
	request->ProcessRequest();

	m_activeRequest = request;
	// Restarts the clock that PollActiveRequest holds against the time-out.
	m_packetSendTime = FPlatformTime::Seconds();
}

// Sends the held packet again with a full set of attempts, from the first time-out on. Without a
// block there is no held packet and nothing happens.
void QuarrowComms::RetryCachedMessages()
{
	if (!m_isBlockedForCachedMessages)
	{
		return;
	}
	if (m_isLoggingEnabled)
	{
		UE_LOG(LogQuarrowComms, Log, TEXT("Retrying cached messages"));
	}
	m_isBlockedForCachedMessages = false;
	m_retryCount = 0;
	m_isWaitingForRetry = false;
	ResendActivePacket();
}

// Drops the held packet and the whole queue. On request the calls of the active packet get a
// time-out error; the queued ones vanish without a callback.
void QuarrowComms::FlushCachedMessages(bool sendApiErrorCallbacks)
{
	if (m_isLoggingEnabled)
	{
		UE_LOG(LogQuarrowComms, Log, TEXT("Flushing cached messages"));
	}
	if (sendApiErrorCallbacks && m_activePacket.IsValid())
	{
		// Runs while the queue is still full, so calls that these callbacks add are dropped with
		// the rest below.
		ReportError(m_activePacket.ToSharedRef(), ClientErrorStatus, TimeoutReason, TimeoutMessage);
	}
	m_isBlockedForCachedMessages = false;
	m_retryCount = 0;
	m_isWaitingForRetry = false;
	m_activeRequest.Reset();
	m_activePacket.Reset();
	{
		FScopeLock lock(&m_queueLock);
		EmptyQueue();
	}
	// Every call is gone, a re-authentication's authenticate call among them.
	DeletePendingReconnects();
}

// Drops the calls, the session and the active request without running callbacks. The comms stays
// initialised, and the next packet sets m_retryCount back to 0 by itself.
void QuarrowComms::ResetCommunication()
{
	{
		FScopeLock lock(&m_queueLock);
		EmptyQueue();
	}
	m_isAuthenticated = false;
	m_sessionId.Empty();
	// The numbering starts over, so the next packet carries id 0.
	m_packetId = 0;
	m_sessionErrorStatus = NoSessionStatus;
	m_sessionErrorReasonCode = NoSessionReason;
	m_sessionErrorMessage = NoSessionMessage;
	m_isWaitingForRetry = false;
	if (m_activeRequest.IsValid())
	{
		const FHttpRequestPtr request = m_activeRequest;
		// Cancelled through a reference of its own before the member is released.
		request->CancelRequest();
	}
	m_activeRequest.Reset();
	m_activePacket.Reset();
	m_isBlockedForCachedMessages = false;
	DeletePendingReconnects();
}

// ---------------------------------------------------------------------------------------------
// Bundling and the packet

void QuarrowComms::CreateAndSendNextRequestBundle()
{
	{
		FScopeLock lock(&m_queueLock);
		if (m_messageQueue.Num() == 0)
		{
			return;
		}
	}

	// Without a session a bundle may go out just while a sessionless call is queued; otherwise the
	// waiting calls are failed with the stored session error.
	bool isGateOpen = m_isAuthenticated;
	if (!m_isAuthenticated)
	{
		FScopeLock lock(&m_queueLock);
		isGateOpen = HasQueuedSessionlessCall();
	}

	// Comes before the session test, so even an authenticate call is refused while the switch is
	// engaged. Both refusals take a whole bundle off the queue, so the waiting calls are answered
	// packet by packet.
	if (m_isKillSwitchEngaged)
	{
		FakeErrorResponse(ClientErrorStatus, KillSwitchReason, KillSwitchMessage);
	}
	else if (!isGateOpen)
	{
		FakeErrorResponse(m_sessionErrorStatus, m_sessionErrorReasonCode, m_sessionErrorMessage);
	}
	else
	{
		const FPacketRef packet = BuildPacket();
		m_activeRequest = SendPacket(packet);
	}

	// A new packet starts with its full number of retries, whatever the previous one used up.
	m_retryCount = 0;
	m_isWaitingForRetry = false;
}

QuarrowComms::FPacketRef QuarrowComms::BuildPacket()
{
	// Held until the packet is complete, so no other thread can change the queue between choosing
	// the stop and taking the calls.
	FScopeLock lock(&m_queueLock);

	// An authenticate call goes first and alone, unless an older call that ends its packet still
	// waits: the oldest stop decides. The tail of the queue is its oldest call.
	if (TDoubleLinkedList<FQueueNode*>::TDoubleLinkedListNode* oldestStop = m_queueStops.GetTail())
	{
		FQueueNode* node = oldestStop->GetValue();
		const FServerCallRef call = node->GetValue();
		// With A, B, Authenticate and C queued in that order, the authenticate call goes first and
		// alone, then A, B and C. If B ends its packet, B is the oldest stop: A and B go first,
		// then the authenticate call.
		if (IsAuthenticateOperation(*call))
		{
			// Ends the packet right after this call. Without it the loop below would put waiting
			// calls behind it that need the session it is about to open.
			call->setEndOfMessageBundle(true);
			if (node != m_messageQueue.GetTail())
			{
				// Still the oldest stop, now at the oldest place.
				m_messageQueue.RemoveNode(node);
				// The call gets a new node at the tail and the old one is freed, so the stop has
				// to be pointed at the new node.
				m_messageQueue.AddTail(call);
				oldestStop->GetValue() = m_messageQueue.GetTail();
			}
		}
	}

	FPacketRef packet = MakeShared<FPacket, ESPMode::ThreadSafe>();
	// The packet ends at the bundle limit, at a marked call or with the queue. The limit has to be
	// at least 1, or no call would ever leave the queue.
	while (m_messageQueue.Num() > 0 && packet->Num() < m_maxBundleMessages)
	{
		const FServerCallRef call = UnlinkOldest();
		packet->Add(call);
		if (call->isEndOfMessageBundle())
		{
			break;
		}
	}
	return packet;
}

// Builds the packet as a tree. GetBodyBytes writes the same members in the same order, so a change
// here has to be made there as well.
TSharedRef<FJsonObject> QuarrowComms::MakePacketObject(const FPacket& packet, uint64 packetId) const
{
	TArray<TSharedPtr<FJsonValue>> messages;
	messages.Reserve(packet.Num());
	for (const FServerCallRef& call : packet)
	{
		messages.Add(MakeShared<FJsonValueObject>(call->getPayload().ToSharedPtr()));
	}

	TSharedRef<FJsonObject> root = MakeShared<FJsonObject>();
	// JSON numbers are held as doubles here, which keep whole numbers exact up to 2 to the power
	// of 53.
	root->SetNumberField(OperationParam::ServiceMessagePacketId.getValue(), static_cast<double>(packetId));
	root->SetStringField(OperationParam::ServiceMessageSessionId.getValue(), m_sessionId);
	root->SetStringField(OperationParam::AuthenticateServiceAuthenticateGameId.getValue(), m_appId);
	root->SetArrayField(OperationParam::ServiceMessageMessages.getValue(), std::move(messages));
	return root;
}

// The readable form of a packet, which FakeErrorResponse logs. Sent packets take their bytes from
// GetBodyBytes.
FString QuarrowComms::GetDataString(const FPacket& packet, uint64 packetId) const
{
	FString text;
	const auto writer = TJsonWriterFactory<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>::Create(&text);
	FJsonSerializer::Serialize(MakePacketObject(packet, packetId), writer);
	return text;
}

TArray<uint8> QuarrowComms::GetBodyBytes(const FPacket& packet, uint64 packetId) const
{
	// Written straight from the calls, member by member as MakePacketObject lays the packet out,
	// without making its tree; a packet nested too deep to be written straight takes the long way.
	static const FString PacketIdKey = OperationParam::ServiceMessagePacketId.getValue();
	static const FString SessionIdKey = OperationParam::ServiceMessageSessionId.getValue();
	static const FString GameIdKey = OperationParam::AuthenticateServiceAuthenticateGameId.getValue();
	static const FString MessagesKey = OperationParam::ServiceMessageMessages.getValue();
	static const FString ServiceKey = OperationParam::ServiceMessageService.getValue();
	static const FString OperationKey = OperationParam::ServiceMessageOperation.getValue();

	TArray<uint8> bytes;
	int32 depth = 0;
	{
		const TSharedRef<FCondensedJsonUtf8Writer> writer = FCondensedJsonUtf8WriterFactory::Create(&bytes);
		writer->WriteObjectStart();
		writer->WriteValue(PacketIdKey, static_cast<double>(packetId));
		writer->WriteValue(SessionIdKey, m_sessionId);
		writer->WriteValue(GameIdKey, m_appId);
		writer->WriteArrayStart(MessagesKey);
		for (const FServerCallRef& call : packet)
		{
			writer->WriteObjectStart();
			writer->WriteValue(ServiceKey, call->getService().getValue());
			writer->WriteValue(OperationKey, call->getOperation().getValue());
			// Just the key is written here. The data object follows as its value, and the false
			// argument keeps the writer open for the rest of the packet.
			writer->WriteIdentifierPrefix(DataKey());
			FJsonSerializer::Serialize(call->getData(), writer, false);
			writer->WriteObjectEnd();
		}
		writer->WriteArrayEnd();
		writer->WriteObjectEnd();
		depth = writer->GetDeepestNesting();
	}
	// The depth is known just once everything is written, so the finished bytes are given up when
	// it proves too great.
	if (ConvertUtilities::IsCondensedStraight(depth))
	{
		return bytes;
	}
	return ConvertUtilities::CondenseJsonToUtf8(MakePacketObject(packet, packetId));
}

// An installed factory replaces the engine's HTTP module for first sends and for retries alike.
FHttpRequestRef QuarrowComms::CreateHttpRequest() const
{
	if (m_httpRequestFactory)
	{
		return m_httpRequestFactory();
	}
	return FHttpModule::Get().CreateRequest();
}

FHttpRequestRef QuarrowComms::SendPacket(const FPacketRef& packet)
{
	FHttpRequestRef request = CreateHttpRequest();
	// The header shows the id's low 32 bits as a signed number, grouped by thousands.
	const FString packetIdHeader = FString::FormatAsNumber(static_cast<int32>(static_cast<uint32>(m_packetId & 0xffffffffu)));
	m_activePacket = packet;

	request->SetURL(m_serverUrl);
	request->SetVerb(TEXT("POST"));
	request->SetHeader(TEXT("Content-Type"), TEXT("application/json"));
	// Id 1234567 goes out as "1,234,567", and 4294967295, whose low 32 bits are all set, as "-1".
	request->SetHeader(TEXT("X-Quarrow-PacketId"), packetIdHeader);

	// The body gets the same id as the header above. The counter then moves on once for the
	// packet, not for each attempt, since a retry copies the old request.
	const uint64 packetId = m_packetId;
	++m_packetId;

	// The body is written as UTF-8 bytes, signed as they are and handed to the request.
	TArray<uint8> bytes = GetBodyBytes(*packet, packetId);
	if (m_isLoggingEnabled)
	{
		UE_LOG(LogQuarrowComms, Log, TEXT("Sending request:%s\n"), *MaskSecretsForLog(ConvertUtilities::QWBytesToString(bytes), AnonymousIdsOf(*packet)));
	}

	// An answer may have changed m_appId since Initialize. The profile is looked up under the
	// current id, and without one the request still goes out, unsigned and with an error in the
	// log.
	const AppProfile* signer = m_appProfiles.Find(m_appId);
	FString signature;
	const bool isSigned = signer && static_cast<bool>(*signer);
	if (isSigned)
	{
		// Always over the uncompressed bytes.
		signature = (*signer)(bytes);
	}

	// The uncompressed size decides: with a threshold of 1000 a body of 1000 bytes is compressed
	// and one of 999 is not. A threshold of 0 compresses every body, a negative one none.
	if (m_isCompressRequests && m_compressionThreshold >= 0 && bytes.Num() >= m_compressionThreshold)
	{
		request->SetHeader(TEXT("Content-Encoding"), TEXT("gzip"));
		request->SetHeader(TEXT("Accept-Encoding"), TEXT("gzip"));
		request->SetContent(ConvertUtilities::CompressBytes(bytes, m_isLoggingEnabled));
	}
	else
	{
		// Gives the buffer away, so the log and the signature must have read it before this.
		request->SetContent(std::move(bytes));
	}

	if (isSigned)
	{
		request->SetHeader(TEXT("X-SIG"), signature);
	}
	else
	{
		UE_LOG(LogQuarrowComms, Error, TEXT("No app profile for app %s. The request is not signed."), *m_appId);
	}
	request->SetHeader(TEXT("X-APPID"), m_appId);

	request->ProcessRequest();
	// Also the start of the idle time after which Heartbeat queues a call.
	m_packetSendTime = FPlatformTime::Seconds();
	return request;
}

// ---------------------------------------------------------------------------------------------
// Answers

void QuarrowComms::HandleResponse(int32 statusCode, const IHttpResponse& response)
{
	// Without a packet there is no call that the answer could be reported to.
	if (!m_activePacket.IsValid())
	{
		return;
	}
	const FPacketRef packet = m_activePacket.ToSharedRef();

	if (statusCode != 200)
	{
		// No entries are read from such an answer: the whole packet gets the HTTP status, reason 0
		// and the raw body as its message.
		ReportError(packet, static_cast<uint32>(statusCode), 0, response.GetContentAsString());
		return;
	}

	if (m_isLoggingEnabled)
	{
		UE_LOG(LogQuarrowComms, Log, TEXT("Got response: %s\n"), *MaskSecretsForLog(response.GetContentAsString(), AnonymousIdsOf(*packet)));
	}

	// The answer is read from its UTF-8 bytes where the response holds them: no text of it is made.
	const TArray<uint8>& body = response.GetContent();
	TSharedPtr<FJsonObject> answer;
	const TSharedRef<TJsonReader<UTF8CHAR>> reader = TJsonReaderFactory<UTF8CHAR>::CreateFromView(body.GetData(), body.Num());
	// An answer that cannot be read as an object fails the whole packet, since there is no telling
	// which of its calls succeeded.
	if (!FJsonSerializer::Deserialize(reader, answer) || !answer.IsValid())
	{
		ReportError(packet, ClientErrorStatus, UnparsableReason, UnparsableMessage);
		return;
	}

	ReportResults(packet, answer.ToSharedRef());

	// Events reach the game after every result of the packet, and only while someone listens.
	UQWBlueprintRestCallProxyBase* eventListener = FindListener(EventListenerKey());
	const TArray<TSharedPtr<FJsonValue>>* events = nullptr;
	if (eventListener && answer->TryGetArrayField(EventsKey(), events) && events && events->Num() > 0)
	{
		// The listener gets an object holding just the events, not the rest of the answer.
		TSharedRef<FJsonObject> payload = MakeShared<FJsonObject>();
		payload->SetArrayField(EventsKey(), *events);
		static_cast<IEventCallback*>(eventListener)->eventCallback(PrettyText(payload));
	}
}

namespace
{
	// The object under "rewards" of a reward entry for a successful call, or null when the call
	// earned nothing that the reward listener hears of.
	TSharedPtr<FJsonObject> FindRewards(const ServerCall& call, const FJsonObject& entry)
	{
		const TSharedPtr<FJsonObject> data = FindObjectField(entry, DataKey());
		if (!data.IsValid())
		{
			return nullptr;
		}
		const ServiceName& service = call.getService();
		const ServiceOperation& operation = call.getOperation();
		if (service == ServiceName::AuthenticateV2 && operation == ServiceOperation::Authenticate)
		{
			// A login nests its rewards one level deeper: data of
			// {"rewards":{"rewards":{"coins":5}}} gives the outer object, {"rewards":{"coins":5}}.
			// The statistics calls below give data itself, so in both cases the result has a
			// "rewards" member.
			const TSharedPtr<FJsonObject> outer = FindObjectField(*data, RewardsKey());
			const TSharedPtr<FJsonObject> inner = outer.IsValid() ? FindObjectField(*outer, RewardsKey()) : nullptr;
			return (inner.IsValid() && inner->Values.Num() > 0) ? outer : nullptr;
		}
		const bool isStatisticsUpdate = service == ServiceName::PlayerStatistics && operation == ServiceOperation::Update;
		const bool isStatisticsEvent = service == ServiceName::PlayerStatisticsEvent
			&& (operation == ServiceOperation::Trigger || operation == ServiceOperation::TriggerMultiple);
		if (isStatisticsUpdate || isStatisticsEvent)
		{
			const TSharedPtr<FJsonObject> rewards = FindObjectField(*data, RewardsKey());
			return (rewards.IsValid() && rewards->Values.Num() > 0) ? data : nullptr;
		}
		return nullptr;
	}
}

void QuarrowComms::ReportResults(const FPacketRef& packet, const TSharedRef<FJsonObject>& answer)
{
	// The packet is no longer active once its report begins, so that a callback that flushes or
	// resets the comms cannot report its calls a second time.
	m_activeRequest.Reset();
	m_activePacket.Reset();

	const TArray<TSharedPtr<FJsonValue>>* responses = nullptr;
	if (!answer->TryGetArrayField(ResponsesKey(), responses))
	{
		responses = nullptr;
	}
	// Without a "responses" array the count is 0, and all calls of the packet are reported as
	// unparsable further down.
	const int32 entryCount = responses ? responses->Num() : 0;

	UQWBlueprintRestCallProxyBase* rewardListener = FindListener(RewardListenerKey());
	TArray<TSharedPtr<FJsonValue>> rewardEntries;

	// Each entry's text in turn, in one string: a callback is given it for the time of its call.
	FString text;
	bool isReconnecting = false;
	int32 index = 0;
	// Entries beyond the packet's last call answer no call and are ignored.
	for (; index < entryCount && index < packet->Num(); ++index)
	{
		// Calls and entries are matched by position alone, so the packet must keep the order in
		// which it was sent.
		const FServerCallRef& call = (*packet)[index];
		TSharedPtr<FJsonObject> entryObject;
		const TSharedPtr<FJsonValue>& value = (*responses)[index];
		const TSharedPtr<FJsonObject>* asObject = nullptr;
		if (value.IsValid() && value->TryGetObject(asObject) && asObject && asObject->IsValid())
		{
			entryObject = *asObject;
		}
		else
		{
			// An entry that is null or no object is read as an empty one. Its status then reads as
			// 0, which makes it an error with reason 0.
			entryObject = MakeShared<FJsonObject>();
		}
		const TSharedRef<FJsonObject> entry = entryObject.ToSharedRef();

		const int32 status = entry->GetIntegerField(StatusKey());
		IServerCallback* callback = call->getCallback();
		WritePrettyText(entry, text);
		// Status 202 counts as a success unless m_isErrorCallbackOn202 is set.
		const bool isSuccess = status == 200 || (status == 202 && !m_isErrorCallbackOn202);

		if (isSuccess)
		{
			// A success of any call ends the run of errors that the kill switch is counting.
			ResetKillSwitch();
			// Runs before the callback, which may rely on the new session: AuthReconnectCallback
			// puts its waiting calls back in the queue at that point.
			FilterIncomingMessages(call, entry);
			if (callback)
			{
				callback->serverCallback(call->getService(), call->getOperation(), text);
			}
			if (rewardListener)
			{
				// Rewards are collected here and delivered together after the last call of the
				// packet.
				const TSharedPtr<FJsonObject> rewards = FindRewards(*call, *entry);
				if (rewards.IsValid())
				{
					TSharedRef<FJsonObject> rewardEntry = MakeShared<FJsonObject>();
					rewardEntry->SetStringField(OperationParam::ServiceMessageService.getValue(), call->getService().getValue());
					rewardEntry->SetStringField(OperationParam::ServiceMessageOperation.getValue(), call->getOperation().getValue());
					rewardEntry->SetObjectField(RewardsKey(), rewards);
					rewardEntries.Add(MakeShared<FJsonValueObject>(rewardEntry.ToSharedPtr()));
				}
			}
			continue;
		}

		const bool hasReasonCode = entry->HasField(ReasonCodeKey());
		const int32 reasonCode = hasReasonCode ? entry->GetIntegerField(ReasonCodeKey()) : 0;
		if (hasReasonCode)
		{
			const ServiceOperation& operation = call->getOperation();
			const bool endsSessionByOperation = operation == ServiceOperation::Logout || operation == ServiceOperation::FullReset;
			// These two reasons end the session whichever operation drew them.
			if (reasonCode == 40356 || reasonCode == 40304)
			{
				EndSession(status, reasonCode, FindStringField(*entry, StatusMessageKey()));
			}
			else if (reasonCode == 40303)
			{
				// A reconnect needs the option switched on, a session to renew, and a failed call
				// that is not itself a login, or a failing login would start the next one. With
				// the option on but another condition unmet, the session is ended here just for a
				// logout or a full reset.
				if (m_isAutoReconnectEnabled && operation != ServiceOperation::Authenticate && m_isAuthenticated)
				{
					isReconnecting = true;
					StartAutoReconnect(packet, index);
					// The index stays on the expired call. In a packet of five that expires at
					// index 2, calls 0 and 1 have been reported, and calls 2 to 4 wait with the
					// reconnect callback, whatever the answer says about them.
					break;
				}
				if (!m_isAutoReconnectEnabled || endsSessionByOperation)
				{
					EndSession(status, reasonCode, FindStringField(*entry, StatusMessageKey()));
				}
			}
			else if (endsSessionByOperation)
			{
				// A failed logout or full reset closes the session on this side too, provided the
				// entry carries a reason code.
				EndSession(status, reasonCode, FindStringField(*entry, StatusMessageKey()));
			}
		}

		// In the old style the callbacks get the bare status message, otherwise the whole entry as
		// JSON text.
		const FString statusMessage = m_isOldStyleStatusMessageErrorCallback ? FindStringField(*entry, StatusMessageKey()) : FString();
		const FString& errorJson = m_isOldStyleStatusMessageErrorCallback ? statusMessage : text;
		if (callback)
		{
			callback->serverError(call->getService(), call->getOperation(), status, reasonCode, errorJson);
		}
		// Outside the callback test, so failures of calls without a callback, such as the
		// heartbeat, reach the global listener too.
		if (UQWBlueprintRestCallProxyBase* global = FindListener(GlobalErrorListenerKey()))
		{
			static_cast<IGlobalErrorCallback*>(global)->globalError(call->getService(), call->getOperation(), status, reasonCode, errorJson);
		}
		UpdateKillSwitch(call->getService().getValue(), call->getOperation().getValue(), status);
	}

	// Calls that the answer left without an entry are not left unreported.
	if (!isReconnecting && index < packet->Num())
	{
		// With three calls and two entries, the third call gets status 900 and reason 40408 here.
		// The kill switch does not count these errors.
		const FString message(UnparsableMessage);
		const FString errorJson = m_isOldStyleStatusMessageErrorCallback
			? message
			: UQuarrowWrapper::buildErrorJson(static_cast<int32>(ClientErrorStatus), static_cast<int32>(UnparsableReason), message);
		for (; index < packet->Num(); ++index)
		{
			const FServerCallRef& call = (*packet)[index];
			if (IServerCallback* callback = call->getCallback())
			{
				callback->serverError(call->getService(), call->getOperation(), ClientErrorStatus, UnparsableReason, errorJson);
				if (UQWBlueprintRestCallProxyBase* global = FindListener(GlobalErrorListenerKey()))
				{
					static_cast<IGlobalErrorCallback*>(global)->globalError(call->getService(), call->getOperation(), ClientErrorStatus, UnparsableReason, errorJson);
				}
			}
		}
	}

	if (rewardListener && rewardEntries.Num() > 0)
	{
		TSharedRef<FJsonObject> payload = MakeShared<FJsonObject>();
		// One text for the whole packet: an array with the service, operation and rewards of each
		// call that earned something.
		payload->SetArrayField(TEXT("apiRewards"), std::move(rewardEntries));
		const FString text = PrettyText(payload);
		if (!text.IsEmpty())
		{
			static_cast<IRewardCallback*>(rewardListener)->rewardCallback(text);
		}
	}
}

// Closes the session on this side and keeps the server's explanation, with which
// CreateAndSendNextRequestBundle fails later calls until a new login.
void QuarrowComms::EndSession(int32 statusCode, int32 reasonCode, const FString& message)
{
	m_isAuthenticated = false;
	m_sessionId.Empty();
	m_sessionErrorStatus = static_cast<uint32>(statusCode);
	m_sessionErrorReasonCode = static_cast<uint32>(reasonCode);
	m_sessionErrorMessage = message;
}

void QuarrowComms::StartAutoReconnect(const FPacketRef& packet, int32 firstUnreportedIndex)
{
	// Clearing the flag also stops another expired answer from starting a second reconnect. The
	// queued authenticate call then opens the gate and BuildPacket sends it alone, ahead of
	// unmarked calls.
	m_isAuthenticated = false;
	m_sessionId.Empty();
	UE_LOG(LogQuarrowComms, Log, TEXT("Session expired, will attempt auto-reconnect re-authentication., will attempt re-authentication."));

	AuthReconnectCallback* callback = new AuthReconnectCallback(this, packet, firstUnreportedIndex);
	// Listed before the login is requested, so a flush or reset that discards the login unanswered
	// still frees the callback.
	m_pendingReconnects.Add(callback);
	m_client->getAuthenticationService()->authenticateAnonymous(false, callback);
}

// Gives all calls of a packet the same error, for failures that have no entry for each call. The
// kill switch does not count errors reported here.
void QuarrowComms::ReportError(const FPacketRef& packet, uint32 statusCode, uint32 reasonCode, const FString& message)
{
	const int32 status = static_cast<int32>(statusCode);
	const int32 reason = static_cast<int32>(reasonCode);
	const FString errorJson = m_isOldStyleStatusMessageErrorCallback ? message : UQuarrowWrapper::buildErrorJson(status, reason, message);
	// Held here: the caller's reference may be the active packet itself, which is released now so
	// that a callback that flushes or resets the comms cannot report these calls again.
	const FPacketRef reported = packet;
	m_activeRequest.Reset();
	m_activePacket.Reset();
	for (const FServerCallRef& call : *reported)
	{
		IServerCallback* callback = call->getCallback();
		// A call without a callback is passed over entirely, so the global listener does not hear
		// of it either.
		if (!callback)
		{
			continue;
		}
		callback->serverError(call->getService(), call->getOperation(), status, reason, errorJson);
		if (UQWBlueprintRestCallProxyBase* global = FindListener(GlobalErrorListenerKey()))
		{
			static_cast<IGlobalErrorCallback*>(global)->globalError(call->getService(), call->getOperation(), status, reason, errorJson);
		}
	}
}

// Fails the next bundle without sending it. The packet id is shown in the log but not used up, so
// the next packet sent still carries it.
void QuarrowComms::FakeErrorResponse(uint32 statusCode, uint32 reasonCode, const FString& message)
{
	const FPacketRef packet = BuildPacket();
	if (m_isLoggingEnabled)
	{
		UE_LOG(LogQuarrowComms, Log, TEXT("Sending request:%s\n"), *MaskSecretsForLog(GetDataString(*packet, m_packetId), AnonymousIdsOf(*packet)));
	}
	m_activePacket = packet;
	ReportError(packet, statusCode, reasonCode, message);
}

// Called for successful entries alone. It takes over what an answer changes in the client:
// session, ids, limits, user name and uploads.
void QuarrowComms::FilterIncomingMessages(const FServerCallRef& call, const TSharedRef<FJsonObject>& entry)
{
	const TSharedPtr<FJsonObject> data = FindObjectField(*entry, DataKey());
	const ServiceName& service = call->getService();
	const ServiceOperation& operation = call->getOperation();

	if (data.IsValid() && (service == ServiceName::AuthenticateV2 || service == ServiceName::Identity))
	{
		FString sessionId;
		// A session id is taken whenever it is present, while empty profile and app ids below
		// leave the current ones alone.
		if (data->TryGetStringField(OperationParam::ServiceMessageSessionId.getValue(), sessionId))
		{
			m_sessionId = sessionId;
		}
		const FString profileId = FindStringField(*data, OperationParam::ServiceMessageProfileId.getValue());
		if (!profileId.IsEmpty())
		{
			m_client->getAuthenticationService()->setProfileId(profileId);
		}
		const FString switchToAppId = FindStringField(*data, TEXT("switchToAppId"));
		if (!switchToAppId.IsEmpty())
		{
			// From the next packet on this id goes into the body and the app header and selects
			// the profile that signs.
			m_appId = switchToAppId;
		}
	}

	if (service == ServiceName::AuthenticateV2 && operation == ServiceOperation::Authenticate)
	{
		m_isAuthenticated = true;
		m_sessionErrorStatus = NoSessionStatus;
		m_sessionErrorReasonCode = NoSessionReason;
		m_sessionErrorMessage = NoSessionMessage;
		if (data.IsValid())
		{
			// The limits in this block keep their current values when the answer leaves them out.
			// A negative value here turns compression off, see SendPacket.
			if (data->HasField(TEXT("compressIfLarger")))
			{
				m_compressionThreshold = data->GetIntegerField(TEXT("compressIfLarger"));
			}
			// Set just while it is still 0, so an interval chosen earlier is kept. It takes 85
			// percent of the session's life: an expiry of 1000 seconds gives 850, which leaves
			// time for a heartbeat before the session runs out.
			if (m_heartbeatInterval == 0)
			{
				const int32 sessionExpiry = data->GetIntegerField(TEXT("playerSessionExpiry"));
				m_heartbeatInterval = static_cast<int32>(static_cast<double>(sessionExpiry) * 0.85);
			}
			if (data->HasField(TEXT("maxBundleMsgs")))
			{
				// A packet must be able to carry at least one call.
				const int32 maxBundleMessages = data->GetIntegerField(TEXT("maxBundleMsgs"));
				if (maxBundleMessages >= 1)
				{
					m_maxBundleMessages = maxBundleMessages;
				}
			}
			if (data->HasField(TEXT("maxKillCount")))
			{
				m_killSwitchThreshold = data->GetIntegerField(TEXT("maxKillCount"));
			}
			m_client->getPlayerStateService()->setUserName(FindStringField(*data, OperationParam::PlayerStateServiceUpdateNameData.getValue()));
		}
	}
	else if (service == ServiceName::PlayerState && (operation == ServiceOperation::FullReset || operation == ServiceOperation::Logout))
	{
		m_isAuthenticated = false;
		m_sessionId.Empty();
		m_sessionErrorStatus = NoSessionStatus;
		m_sessionErrorReasonCode = NoSessionReason;
		m_sessionErrorMessage = NoSessionMessage;
		m_client->getPlayerStateService()->setUserName(FString());
		// A logout keeps the profile id; a full reset forgets it as well.
		if (operation == ServiceOperation::FullReset)
		{
			m_client->getAuthenticationService()->setProfileId(FString());
		}
	}
	else if (service == ServiceName::PlayerState && operation == ServiceOperation::UpdateName)
	{
		if (data.IsValid())
		{
			m_client->getPlayerStateService()->setUserName(FindStringField(*data, OperationParam::PlayerStateServiceUpdateNameData.getValue()));
		}
	}
	else if (service == ServiceName::File && operation == ServiceOperation::PrepareUserUpload)
	{
		if (data.IsValid())
		{
			StartUpload(call, data.ToSharedRef());
		}
	}
}

// ---------------------------------------------------------------------------------------------
// Uploads

void QuarrowComms::StartUpload(const FServerCallRef& call, const TSharedRef<FJsonObject>& data)
{
	const TSharedPtr<FJsonObject> details = FindObjectField(*data, OperationParam::S3HandlingServiceFileDetails.getValue());
	const FString uploadId = details.IsValid() ? FindStringField(*details, TEXT("uploadId")) : FString();
	// The file to send is the one the game asked to upload, never one that the answer names.
	const FString localPath = FindStringField(*call->getData(), OperationParam::UploadLocalPath.getValue());
	const FString answeredPath = details.IsValid() ? FindStringField(*details, OperationParam::UploadLocalPath.getValue()) : FString();

	const TSharedRef<QWFileUploader, ESPMode::ThreadSafe> uploader = MakeShared<QWFileUploader, ESPMode::ThreadSafe>(
		m_isLoggingEnabled, m_uploadLowTransferRateTimeout, m_uploadLowTransferRateThreshold, m_uploadOverallTimeout);
	// Listed before the path is checked, so UpdateUploads sees the outcome of a refused upload as
	// well.
	m_fileUploads.Add(uploader);

	// An answer that names no path is accepted. A named one must match exactly, letter case
	// included.
	if (!answeredPath.IsEmpty() && !answeredPath.Equals(localPath, ESearchCase::CaseSensitive))
	{
		uploader->FailUpload(uploadId, FString::Printf(TEXT("Upload %s refused: the server named another local file than the one requested"), *uploadId));
		return;
	}
	uploader->UploadFile(localPath, m_sessionId, uploadId, m_uploadUrl);
}

void QuarrowComms::UpdateUploads()
{
	if (m_fileUploads.Num() == 0)
	{
		return;
	}
	UQWBlueprintRestCallProxyBase* listener = FindListener(FileListenerKey());

	// Newest first. Our own reference to each upload: a listener may cancel or query uploads.
	for (int32 index = m_fileUploads.Num() - 1; index >= 0; --index)
	{
		// A listener called in an earlier round may have made the list shorter, so the index is
		// tested again.
		if (index >= m_fileUploads.Num())
		{
			continue;
		}
		const TSharedRef<QWFileUploader, ESPMode::ThreadSafe> upload = m_fileUploads[index];
		// Read once, so that the test for being finished and the choice of the report rest on the
		// same value.
		const QWFileUploader::UploadStatus status = upload->m_status;
		if (status != QWFileUploader::UploadStatus::Complete && status != QWFileUploader::UploadStatus::Failed)
		{
			continue;
		}
		// Taken off the list before the listener hears of it, so queries made from inside the
		// listener no longer find this upload. Without a listener a finished upload is dropped
		// silently.
		m_fileUploads.RemoveAt(index);
		if (!listener)
		{
			continue;
		}
		if (status == QWFileUploader::UploadStatus::Complete)
		{
			static_cast<IFileUploadCallback*>(listener)->fileUploadCompleted(upload->m_uploadId, upload->m_response);
		}
		else
		{
			static_cast<IFileUploadCallback*>(listener)->fileUploadFailed(upload->m_uploadId, upload->m_statusCode, upload->m_reasonCode, upload->m_response);
		}
	}
}

TSharedPtr<QWFileUploader, ESPMode::ThreadSafe> QuarrowComms::FindFileUploader(const FString& uploadId)
{
	for (const TSharedRef<QWFileUploader, ESPMode::ThreadSafe>& upload : m_fileUploads)
	{
		// FString's == ignores letter case, so ids that differ in case alone match, and the first
		// match in the list wins.
		if (upload->m_uploadId == uploadId)
		{
			return upload;
		}
	}
	if (m_isLoggingEnabled)
	{
		UE_LOG(LogQuarrowComms, Log, TEXT("Could not find Uploader with ID: %s"), *uploadId);
	}
	return nullptr;
}

void QuarrowComms::CancelUpload(const FString& uploadId)
{
	if (const TSharedPtr<QWFileUploader, ESPMode::ThreadSafe> upload = FindFileUploader(uploadId))
	{
		upload->CancelUpload();
	}
}

float QuarrowComms::GetUploadProgress(const FString& uploadId)
{
	const TSharedPtr<QWFileUploader, ESPMode::ThreadSafe> upload = FindFileUploader(uploadId);
	// -1 tells an unknown or already reported upload from one that has not moved yet, which gives
	// 0.
	return upload.IsValid() ? upload->m_progress : -1.0f;
}

namespace
{
	// The uploads count bytes in 64 bits; these two queries answer in 32.
	int32 ClampedByteCount(int64 bytes)
	{
		// A file of 3,000,000,000 bytes is answered with 2,147,483,647 instead of wrapping round
		// to a negative number.
		constexpr int64 Largest = std::numeric_limits<int32>::max();
		return static_cast<int32>(bytes > Largest ? Largest : bytes);
	}
}

int32 QuarrowComms::GetUploadBytesTransferred(const FString& uploadId)
{
	const TSharedPtr<QWFileUploader, ESPMode::ThreadSafe> upload = FindFileUploader(uploadId);
	return upload.IsValid() ? ClampedByteCount(upload->m_bytesTransferred) : -1;
}

int32 QuarrowComms::GetUploadTotalBytesToTransfer(const FString& uploadId)
{
	const TSharedPtr<QWFileUploader, ESPMode::ThreadSafe> upload = FindFileUploader(uploadId);
	return upload.IsValid() ? ClampedByteCount(upload->m_totalBytesToTransfer) : -1;
}

// ---------------------------------------------------------------------------------------------
// Kill switch and heartbeat

void QuarrowComms::UpdateKillSwitch(const FString& service, const FString& operation, int32 statusCode)
{
	// Errors made by the client say nothing about the server's view of a call, so they are left
	// out of the count.
	if (statusCode == static_cast<int32>(ClientErrorStatus))
	{
		return;
	}
	// The first failing call is remembered and just its errors count; those of other calls neither
	// add to the count nor clear it. With a threshold of 3, errors from A, B, A and A count 1, 1,
	// 2 and 3, and the last one engages the switch.
	if (m_killSwitchService.IsEmpty())
	{
		m_killSwitchService = service;
		m_killSwitchOperation = operation;
		++m_killSwitchErrorCount;
	}
	else if (service == m_killSwitchService && operation == m_killSwitchOperation)
	{
		++m_killSwitchErrorCount;
	}

	if (!m_isKillSwitchEngaged && m_killSwitchErrorCount >= m_killSwitchThreshold)
	{
		m_isKillSwitchEngaged = true;
		if (m_isLoggingEnabled)
		{
			UE_LOG(LogQuarrowComms, Error, TEXT("Client disabled due to repeated errors from a single API call: %s | %s"), *service, *operation);
		}
	}
}

// Clears the count and the remembered call, but does not lift a switch that is already engaged.
void QuarrowComms::ResetKillSwitch()
{
	m_killSwitchErrorCount = 0;
	m_killSwitchService.Empty();
	m_killSwitchOperation.Empty();
}

void QuarrowComms::Heartbeat()
{
	// With the kill switch engaged every call fails without being sent, so a heartbeat would
	// only be failed again on every tick.
	if (!m_isAuthenticated || m_isKillSwitchEngaged)
	{
		return;
	}
	// Counted in whole seconds and compared strictly: with an interval of 850, 850.9 idle seconds
	// read as 850 and do nothing, and the heartbeat is queued from 851 on.
	const int64 idleSeconds = static_cast<int64>(FPlatformTime::Seconds() - m_packetSendTime);
	if (idleSeconds <= static_cast<int64>(m_heartbeatInterval))
	{
		return;
	}
	// A packet in flight keeps the session alive by itself, and one queued heartbeat is enough.
	if (m_activeRequest.IsValid() || m_activePacket.IsValid())
	{
		return;
	}
	{
		FScopeLock lock(&m_queueLock);
		for (auto* node = m_messageQueue.GetHead(); node; node = node->GetNextNode())
		{
			if (IsHeartbeatCall(*node->GetValue()))
			{
				return;
			}
		}
	}
	// Queued after the lock above is released, since AddToQueue takes it itself. It has no
	// callback: nobody waits for the result, and its success matters for the session alone.
	AddToQueue(MakeShared<ServerCall, ESPMode::ThreadSafe>(ServiceName::HeartBeat, ServiceOperation::Read, MakeShared<FJsonObject>(), nullptr));
}

// ---------------------------------------------------------------------------------------------
// Listeners

void QuarrowComms::RegisterListener(const FString& key, UQWBlueprintRestCallProxyBase* callback)
{
	// A null proxy is ignored and leaves the current listener in place.
	if (!callback)
	{
		return;
	}
	// The root mark keeps the garbage collector from freeing the proxy while it listens.
	callback->AddToRoot();
	UQWBlueprintRestCallProxyBase* const* previous = m_blueprintCallbacks.Find(key);
	// Copied before the Add below, which overwrites the value that previous points to.
	UQWBlueprintRestCallProxyBase* replaced = previous ? *previous : nullptr;
	m_blueprintCallbacks.Add(key, callback);
	if (replaced && replaced != callback)
	{
		// Nobody calls the replaced proxy any more: let the collector have it, unless it still
		// listens for another kind (the root mark is a flag, not a count).
		bool isStillListening = false;
		for (const auto& pair : m_blueprintCallbacks)
		{
			isStillListening = isStillListening || pair.Value == replaced;
		}
		if (!isStillListening)
		{
			replaced->RemoveFromRoot();
		}
	}
}

void QuarrowComms::DeregisterListener(const FString& key)
{
	UQWBlueprintRestCallProxyBase* const* found = m_blueprintCallbacks.Find(key);
	if (!found)
	{
		return;
	}
	// Copied before the entry is removed, since found points into the map.
	UQWBlueprintRestCallProxyBase* callback = *found;
	m_blueprintCallbacks.Remove(key);
	bool isStillListening = false;
	for (const auto& pair : m_blueprintCallbacks)
	{
		isStillListening = isStillListening || pair.Value == callback;
	}
	// The same proxy may listen under several keys. Its root mark goes with the last of them, or
	// the collector could free it while the map still names it.
	if (callback && !isStillListening)
	{
		callback->RemoveFromRoot();
	}
}

UQWBlueprintRestCallProxyBase* QuarrowComms::FindListener(const FString& key) const
{
	UQWBlueprintRestCallProxyBase* const* found = m_blueprintCallbacks.Find(key);
	return found ? *found : nullptr;
}

void QuarrowComms::RegisterEventCallback(UQWBlueprintRestCallProxyBase* callback) { RegisterListener(EventListenerKey(), callback); }
void QuarrowComms::RegisterRewardCallback(UQWBlueprintRestCallProxyBase* callback) { RegisterListener(RewardListenerKey(), callback); }
void QuarrowComms::RegisterFileUploadCallback(UQWBlueprintRestCallProxyBase* callback) { RegisterListener(FileListenerKey(), callback); }
void QuarrowComms::RegisterGlobalErrorCallback(UQWBlueprintRestCallProxyBase* callback) { RegisterListener(GlobalErrorListenerKey(), callback); }
void QuarrowComms::RegisterNetworkErrorCallback(UQWBlueprintRestCallProxyBase* callback) { RegisterListener(NetworkErrorListenerKey(), callback); }
void QuarrowComms::RegisterAutoReconnectCallback(UQWBlueprintRestCallProxyBase* callback) { RegisterListener(AutoReconnectListenerKey(), callback); }
void QuarrowComms::DeregisterEventCallback() { DeregisterListener(EventListenerKey()); }
void QuarrowComms::DeregisterRewardCallback() { DeregisterListener(RewardListenerKey()); }
void QuarrowComms::DeregisterFileUploadCallback() { DeregisterListener(FileListenerKey()); }
void QuarrowComms::DeregisterGlobalErrorCallback() { DeregisterListener(GlobalErrorListenerKey()); }
void QuarrowComms::DeregisterNetworkErrorCallback() { DeregisterListener(NetworkErrorListenerKey()); }
void QuarrowComms::DeregisterAutoReconnectCallback() { DeregisterListener(AutoReconnectListenerKey()); }

// ---------------------------------------------------------------------------------------------
// Automatic re-authentication bookkeeping

void QuarrowComms::RequeueAtFront(const FPacket& packet, int32 firstIndex)
{
	// At the oldest end, in their order, ahead of every call queued since.
	for (int32 index = packet.Num() - 1; index >= firstIndex && index >= 0; --index)
	{
		if (!m_isInitialized)
		{
			UE_LOG(LogQuarrowComms, Error, TEXT("Attempted to send request but client is not initialized!"));
		}
		FScopeLock lock(&m_queueLock);
		// Each call becomes the oldest, so the loop runs backwards: calls 2, 3 and 4 are linked as
		// 4, 3, 2, which leaves 2 to be sent first.
		LinkOldest(packet[index]);
	}
}

// Takes the callback off the list without freeing it. The callback deletes itself once it has
// finished its work.
void QuarrowComms::ForgetReconnect(AuthReconnectCallback* callback)
{
	m_pendingReconnects.Remove(callback);
}

// Frees the callbacks of unanswered logins. The calls that point to them must be discarded and
// never answered afterwards, which is why the flush and the reset drop the queue and the active
// packet first.
void QuarrowComms::DeletePendingReconnects()
{
	// Moved to a local list, so the member is already empty while the callbacks are being deleted.
	TArray<AuthReconnectCallback*> pending = std::move(m_pendingReconnects);
	m_pendingReconnects.Reset();
	for (AuthReconnectCallback* callback : pending)
	{
		delete callback;
	}
}

// ---------------------------------------------------------------------------------------------
// Traffic log

FString QuarrowComms::MaskSecretsForLog(const FString& text, const TArray<FString>& secretValues)
{
	// The secret values as they stand between the quotation marks of a JSON string.
	TArray<FString> secretTokens;
	for (const FString& value : secretValues)
	{
		if (!value.IsEmpty())
		{
			FString quoted;
			// The log text holds values in escaped form, so the secret is escaped the same way
			// before comparing. A value of a"b is written as "a\"b", and cutting the outer
			// quotation marks leaves a\"b.
			FJsonSerializer::Serialize(TSharedPtr<FJsonValue>(MakeShared<FJsonValueString>(value)), FCondensedJsonWriterFactory::Create(&quoted));
			secretTokens.Add(quoted.Mid(1, quoted.Len() - 2));
		}
	}
	const auto isSecretToken = [&secretTokens](const TCHAR* content, int32 contentLength) {
		for (const FString& token : secretTokens)
		{
			// Compares whole tokens and minds letter case: a longer string that merely contains
			// the secret is not matched by this test.
			if (token.Len() == contentLength && std::equal(content, content + contentLength, *token))
			{
				return true;
			}
		}
		return false;
	};

	const TCHAR* chars = *text;
	const int32 length = text.Len();
	FString masked;
	masked.Reserve(length);

	int32 i = 0;
	while (i < length)
	{
		if (chars[i] != TEXT('"'))
		{
			masked.AppendChar(chars[i]);
			++i;
			continue;
		}
		// A string token; it names a member when a colon follows it.
		const int32 keyEnd = EndOfStringToken(chars, length, i);
		// The end lies just past the closing quotation mark: for "ab" starting at 0 it is 4, which
		// leaves 4 - 0 - 2 = 2 characters of content. A lone quotation mark or a text cut off
		// inside a string does not count as closed.
		const bool isClosed = keyEnd - i >= 2 && chars[keyEnd - 1] == TEXT('"');
		if (isClosed && isSecretToken(chars + i + 1, keyEnd - i - 2))
		{
			// Applies to names and values alike, so the secret is hidden under whatever key it
			// stands.
			masked += TEXT("\"****\"");
			i = keyEnd;
			continue;
		}
		masked.Append(chars + i, keyEnd - i);
		const bool isSecret = keyEnd - i >= 2 && IsSecretKey(chars + i + 1, keyEnd - i - 2);
		i = keyEnd;
		if (!isSecret)
		{
			continue;
		}
		// Looks ahead with a second index. If no string value follows, i has not moved, and the
		// main loop copies the passed-over characters as usual.
		int32 j = i;
		while (j < length && IsOnlyWhitespace(chars[j]))
		{
			++j;
		}
		if (j >= length || chars[j] != TEXT(':'))
		{
			continue;
		}
		++j;
		while (j < length && IsOnlyWhitespace(chars[j]))
		{
			++j;
		}
		if (j >= length || chars[j] != TEXT('"'))
		{
			continue;
		}
		// Copy the layout up to the value, then the value's replacement.
		masked.Append(chars + i, j - i);
		masked += TEXT("\"****\"");
		// Continues behind the old value, so {"password" : "x"} comes out as {"password" : "****"}
		// with its spacing kept.
		i = EndOfStringToken(chars, length, j);
	}
	return masked;
}
