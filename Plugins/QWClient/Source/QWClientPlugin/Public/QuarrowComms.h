#pragma once

#include "CoreMinimal.h"
#include "Containers/List.h"
#include "Dom/JsonObject.h"
#include "HAL/CriticalSection.h"
#include "HttpFwd.h"
#include "AppProfile.h"
#include "ServerCall.h"

class QuarrowClient;
class QWFileUploader;
class UQWBlueprintRestCallProxyBase;
class AuthReconnectCallback;

// The request pipeline of one client. Calls wait in a queue; when no packet is in flight the pump
// bundles the oldest of them into one signed (and, when large, gzipped) JSON packet, posts it to
// the dispatcher endpoint, polls it, resends it on a schedule of time-outs and finally reports each
// call's result or error to its callback. It also keeps the session, the kill switch, the
// heartbeat, the running file uploads and the application-wide listeners.
//
// Everything runs on the game thread inside QuarrowClient::runCallbacks, except AddToQueue, which
// may be called from any thread (the queue has a recursive lock of its own).
class QWCLIENTPLUGIN_API QuarrowComms
{
public:
	using FServerCallRef = TSharedRef<ServerCall, ESPMode::ThreadSafe>;
	using FPacket = TArray<FServerCallRef>;
	using FPacketRef = TSharedRef<FPacket, ESPMode::ThreadSafe>;
	using FPacketPtr = TSharedPtr<FPacket, ESPMode::ThreadSafe>;
	// Makes the HTTP requests of packets. Unset, the engine's HTTP module makes them.
	using FHttpRequestFactory = TFunction<FHttpRequestRef()>;

	explicit QuarrowComms(QuarrowClient* client);
	~QuarrowComms();

	QuarrowComms(const QuarrowComms&) = delete;
	QuarrowComms& operator=(const QuarrowComms&) = delete;

	// --- Initialisation -------------------------------------------------------------------------
	void Initialize(const FString& serverUrl, const AppProfile& appProfile, const FString& appId);
	void InitializeWithApps(const FString& serverUrl, const TMap<FString, AppProfile>& appProfiles, const FString& defaultAppId);
	bool IsInitialized() const { return m_isInitialized; }

	// --- Queue ----------------------------------------------------------------------------------
	// Queues a call as the newest one. Any thread.
	void AddToQueue(const FServerCallRef& call);
	// Makes the newest queued call the last of its packet.
	void InsertEndOfMessageBundleMarker();

	// --- Pump, reset, caching -------------------------------------------------------------------
	void RunCallbacks();
	void ResetCommunication();
	void RetryCachedMessages();
	void FlushCachedMessages(bool sendApiErrorCallbacks);
	void Heartbeat();

	// --- Session and switches read by the client ---------------------------------------------------
	bool IsAuthenticated() const { return m_isAuthenticated; }
	const FString& GetSessionId() const { return m_sessionId; }
	const FString& GetAppId() const { return m_appId; }
	const FString& GetUploadUrl() const { return m_uploadUrl; }
	bool IsKillSwitchEngaged() const { return m_isKillSwitchEngaged; }
	bool IsLoggingEnabled() const { return m_isLoggingEnabled; }
	void EnableLogging(bool isEnabled) { m_isLoggingEnabled = isEnabled; }

	// --- Settings -------------------------------------------------------------------------------
	void EnableCompressedRequests(bool isEnabled) { m_isCompressRequests = isEnabled; }
	// An empty array is refused (the time-outs in force are kept): every attempt needs one.
	void SetPacketTimeouts(const TArray<int32>& timeouts);
	void SetPacketTimeoutsToDefault();
	const TArray<int32>& GetPacketTimeouts() const { return m_packetTimeouts; }
	void SetAuthenticationPacketTimeout(int32 seconds) { m_authenticationPacketTimeout = seconds; }
	int32 GetAuthenticationPacketTimeout() const { return m_authenticationPacketTimeout; }
	void SetHeartbeatInterval(int32 seconds) { m_heartbeatInterval = seconds; }
	void SetOldStyleStatusMessageErrorCallback(bool isEnabled) { m_isOldStyleStatusMessageErrorCallback = isEnabled; }
	void SetErrorCallbackOn202Status(bool isEnabled) { m_isErrorCallbackOn202 = isEnabled; }
	void SetUploadLowTransferRateTimeout(int32 seconds) { m_uploadLowTransferRateTimeout = seconds; }
	int32 GetUploadLowTransferRateTimeout() const { return m_uploadLowTransferRateTimeout; }
	void SetUploadLowTransferRateThreshold(int32 bytesPerSecond) { m_uploadLowTransferRateThreshold = bytesPerSecond; }
	int32 GetUploadLowTransferRateThreshold() const { return m_uploadLowTransferRateThreshold; }
	void EnableNetworkErrorMessageCaching(bool isEnabled) { m_isCacheMessagesOnNetworkError = isEnabled; }
	void SetAutoReconnectEnabled(bool isEnabled) { m_isAutoReconnectEnabled = isEnabled; }

	// --- Application listeners (each kind: at most one; registering roots the proxy) ------------
	void RegisterEventCallback(UQWBlueprintRestCallProxyBase* callback);
	void RegisterRewardCallback(UQWBlueprintRestCallProxyBase* callback);
	void RegisterFileUploadCallback(UQWBlueprintRestCallProxyBase* callback);
	void RegisterGlobalErrorCallback(UQWBlueprintRestCallProxyBase* callback);
	void RegisterNetworkErrorCallback(UQWBlueprintRestCallProxyBase* callback);
	void RegisterAutoReconnectCallback(UQWBlueprintRestCallProxyBase* callback);
	void DeregisterEventCallback();
	void DeregisterRewardCallback();
	void DeregisterFileUploadCallback();
	void DeregisterGlobalErrorCallback();
	void DeregisterNetworkErrorCallback();
	void DeregisterAutoReconnectCallback();

	// --- Uploads --------------------------------------------------------------------------------
	void UpdateUploads();
	TSharedPtr<QWFileUploader, ESPMode::ThreadSafe> FindFileUploader(const FString& uploadId);
	void CancelUpload(const FString& uploadId);
	float GetUploadProgress(const FString& uploadId);
	int32 GetUploadBytesTransferred(const FString& uploadId);
	int32 GetUploadTotalBytesToTransfer(const FString& uploadId);

	// --- Seams for tests and tools ----------------------------------------------------------------
	void SetHttpRequestFactory(FHttpRequestFactory factory) { m_httpRequestFactory = std::move(factory); }

	// The copy of a JSON text (or of any text) that the traffic log shows: the string values of
	// secret-bearing keys ("sessionId", "anonymousId" and every key naming a password, secret,
	// token or passcode), and every string that holds one of the given secret values (under any
	// key), are replaced by "****". Everything else, layout included, is left as it stands.
	static FString MaskSecretsForLog(const FString& text, const TArray<FString>& secretValues = {});

private:
	friend class AuthReconnectCallback;
	friend class FQuarrowCommsTestPeer;

	// The queue, with its bookkeeping of the calls that bundling looks for. Callers hold
	// m_queueLock.
	using FQueueNode = TDoubleLinkedList<FServerCallRef>::TDoubleLinkedListNode;
	void LinkNewest(const FServerCallRef& call);
	void LinkOldest(const FServerCallRef& call);
	FServerCallRef UnlinkOldest();
	void EmptyQueue();
	bool HasQueuedSessionlessCall() const;

	// Bundling and sending.
	void CreateAndSendNextRequestBundle();
	FPacketRef BuildPacket();
	TSharedRef<FJsonObject> MakePacketObject(const FPacket& packet, uint64 packetId) const;
	// The packet's pretty text, as the log of a packet that is not sent shows it.
	FString GetDataString(const FPacket& packet, uint64 packetId) const;
	// The UTF-8 bytes of the packet's condensed text: the body that is signed and sent.
	TArray<uint8> GetBodyBytes(const FPacket& packet, uint64 packetId) const;
	FHttpRequestRef SendPacket(const FPacketRef& packet);
	FHttpRequestRef CreateHttpRequest() const;

	// Polling, time-outs and retries.
	void PollActiveRequest();
	void HandleRequestFailure(double elapsed);
	void ResendActivePacket();
	bool ShouldRetryPacket() const;
	double GetCurrentAttemptTimeout() const;
	int32 GetRetryLimit() const;

	// Answers.
	void HandleResponse(int32 statusCode, const IHttpResponse& response);
	void ReportResults(const FPacketRef& packet, const TSharedRef<FJsonObject>& answer);
	void ReportError(const FPacketRef& packet, uint32 statusCode, uint32 reasonCode, const FString& message);
	void FakeErrorResponse(uint32 statusCode, uint32 reasonCode, const FString& message);
	void FilterIncomingMessages(const FServerCallRef& call, const TSharedRef<FJsonObject>& entry);
	void EndSession(int32 statusCode, int32 reasonCode, const FString& message);
	void StartAutoReconnect(const FPacketRef& packet, int32 firstUnreportedIndex);
	void StartUpload(const FServerCallRef& call, const TSharedRef<FJsonObject>& data);

	// Kill switch.
	void UpdateKillSwitch(const FString& service, const FString& operation, int32 statusCode);
	void ResetKillSwitch();

	// Listeners.
	void RegisterListener(const FString& key, UQWBlueprintRestCallProxyBase* callback);
	void DeregisterListener(const FString& key);
	UQWBlueprintRestCallProxyBase* FindListener(const FString& key) const;

	// Automatic re-authentication bookkeeping.
	void RequeueAtFront(const FPacket& packet, int32 firstIndex);
	void ForgetReconnect(AuthReconnectCallback* callback);
	void DeletePendingReconnects();

	QuarrowClient* m_client;
	uint32 m_sessionErrorStatus = 0;
	uint32 m_sessionErrorReasonCode = 0;
	FString m_sessionErrorMessage;
	bool m_isLoggingEnabled = false;
	bool m_isAuthenticated = false;
	bool m_isInitialized = false;
	bool m_isAutoReconnectEnabled = false;
	FString m_sessionId;
	FString m_serverUrl;
	TMap<FString, AppProfile> m_appProfiles;
	FString m_appId;
	FString m_uploadUrl;
	TMap<FString, UQWBlueprintRestCallProxyBase*> m_blueprintCallbacks;
	uint64 m_packetId = 0;
	int32 m_heartbeatInterval = 0;
	int32 m_retryCount = 0;
	TArray<int32> m_packetTimeouts;
	int32 m_maxBundleMessages = 10;
	int32 m_authenticationPacketTimeout = 15;
	bool m_isOldStyleStatusMessageErrorCallback = false;
	bool m_isErrorCallbackOn202 = true;
	int32 m_uploadLowTransferRateTimeout = 120;
	int32 m_uploadLowTransferRateThreshold = 50;
	int32 m_uploadOverallTimeout = 120;
	TDoubleLinkedList<FServerCallRef> m_messageQueue;
	// The queued calls at which bundling's look for an authenticate call stops: every queued
	// authenticate call and every queued call that ends its packet, in queue order (head the
	// newest). A packet is built from its oldest entry, without visiting the calls in between, so
	// its cost does not grow with the queue. A call's end-of-bundle flag counts as it is when the
	// call is queued or marked by InsertEndOfMessageBundleMarker.
	TDoubleLinkedList<FQueueNode*> m_queueStops;
	// How many queued calls may be sent without a session (they open the gate before one exists).
	int32 m_queuedSessionlessCalls = 0;
	TArray<TSharedRef<QWFileUploader, ESPMode::ThreadSafe>> m_fileUploads;
	mutable FCriticalSection m_queueLock;
	double m_packetSendTime = 0.0;
	bool m_isWaitingForRetry = false;
	double m_retryWaitStart = -1.0;
	double m_retryDelay = -1.0;
	FHttpRequestPtr m_activeRequest;
	FPacketPtr m_activePacket;
	bool m_isCacheMessagesOnNetworkError = false;
	bool m_isBlockedForCachedMessages = false;
	bool m_isCompressRequests = true;
	int32 m_compressionThreshold = 51200;
	int32 m_killSwitchThreshold = 11;
	bool m_isKillSwitchEngaged = false;
	int32 m_killSwitchErrorCount = 0;
	FString m_killSwitchService;
	FString m_killSwitchOperation;

	// Re-authentications whose authenticate call has not been answered yet. Each owns itself
	// while it waits; the comms free those whose call was discarded unanswered.
	TArray<AuthReconnectCallback*> m_pendingReconnects;
	FHttpRequestFactory m_httpRequestFactory;
};
