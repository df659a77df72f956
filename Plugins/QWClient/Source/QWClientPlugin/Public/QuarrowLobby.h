#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "HAL/CriticalSection.h"
#include "IServerCallback.h"
#include "Interfaces/IHttpRequest.h"
#include "ServiceOperation.h"
#include "Templates/Function.h"

#include <utility>

class FHttpModule;
class QuarrowClient;
class FQWLobbyRegionsCall;
class ServiceRequest;

// The lobby service: finds, creates and joins lobbies and changes the caller's state in one, each
// as one call of the backend service "lobby". It also measures the latency to the backend's
// regions (pingRegions) and attaches the result under "pingData" to the requests whose operation
// ends in "_WITH_PING_DATA"; before any measurement those are refused at once with 400/40358.
// Lobby events do not come through here but over the RTT link (service "lobby").
//
// Owned by the client (QuarrowClient::getLobbyService). Game thread only.
//
// Region pings: four plain HTTP GETs per region of type "PING" to "http://" + its target, at most
// two started per step and more as replies come in. A region's value is the mean of its
// successful pings in milliseconds without the slowest one (the one sample when only one
// succeeded); a ping that is refused, times out or gets an HTTP status outside 2xx is no sample,
// and a region without any successful ping gets UnreachableRegionMs. The value is computed once
// all four replies of the region are in; the measurement reports once, when every measured region
// has its value. A new measurement abandons the one running: its queued pings are dropped and
// its late replies ignored, and its caller gets the new measurement's report.
class QWCLIENTPLUGIN_API QuarrowLobby : public IServerCallback
{
public:
	explicit QuarrowLobby(QuarrowClient* client);
	virtual ~QuarrowLobby();

	QuarrowLobby(const QuarrowLobby&) = delete;
	QuarrowLobby& operator=(const QuarrowLobby&) = delete;

	// The value of a region that no ping reached.
	static constexpr double UnreachableRegionMs = 999.0;
	static constexpr int32 PingsPerRegion = 4;
	static constexpr int32 PingsStartedPerStep = 2;
	static constexpr float NoRegionsErrorDelaySeconds = 0.01f;
	static constexpr int32 PingDataErrorStatus = 400;
	static constexpr int32 PingDataErrorReason = 40358;

	// --- Requests ---------------------------------------------------------------------------------
	void findLobby(const FString& lobbyType, int32 rating, int32 maxSteps, const FString& algoJson, const FString& filterJson,
		bool isReady, const FString& extraJson, const FString& teamCode, const TArray<FString>& otherUserCxIds, IServerCallback* callback);
	void findLobbyWithPingData(const FString& lobbyType, int32 rating, int32 maxSteps, const FString& algoJson,
		const FString& filterJson, int32 timeoutSecs, bool isReady, const FString& extraJson, const FString& teamCode,
		const TArray<FString>& otherUserCxIds, IServerCallback* callback);
	void createLobby(const FString& lobbyType, int32 rating, int32 maxSteps, bool isReady, const FString& extraJson,
		const FString& teamCode, const FString& settings, const TArray<FString>& otherUserCxIds, IServerCallback* callback);
	void createLobbyWithPingData(const FString& lobbyType, int32 rating, int32 maxSteps, bool isReady, const FString& extraJson,
		const FString& teamCode, const FString& settings, const TArray<FString>& otherUserCxIds, IServerCallback* callback);
	void createLobbyWithConfig(const FString& lobbyType, int32 rating, const TArray<FString>& otherUserCxIds, bool isReady,
		const FString& extraJson, const FString& teamCode, const FString& settings, const FString& configOverrides,
		IServerCallback* callback);
	void createLobbyWithConfigAndPingData(const FString& lobbyType, int32 rating, const TArray<FString>& otherUserCxIds,
		bool isReady, const FString& extraJson, const FString& teamCode, const FString& settings, const FString& configOverrides,
		IServerCallback* callback);
	void findOrCreateLobby(const FString& lobbyType, int32 rating, int32 maxSteps, const FString& algoJson,
		const FString& filterJson, int32 timeoutSecs, bool isReady, const FString& extraJson, const FString& teamCode,
		const FString& settings, const TArray<FString>& otherUserCxIds, IServerCallback* callback);
	void findOrCreateLobbyWithPingData(const FString& lobbyType, int32 rating, int32 maxSteps, const FString& algoJson,
		const FString& filterJson, int32 timeoutSecs, bool isReady, const FString& extraJson, const FString& teamCode,
		const FString& settings, const TArray<FString>& otherUserCxIds, IServerCallback* callback);
	void getLobbyData(const FString& lobbyId, IServerCallback* callback);
	void updateReady(const FString& lobbyId, bool isReady, const FString& extraJson, IServerCallback* callback);
	void updateSettings(const FString& lobbyId, const FString& settings, IServerCallback* callback);
	void switchTeam(const FString& lobbyId, const FString& teamCode, IServerCallback* callback);
	void sendSignal(const FString& lobbyId, const FString& signalData, IServerCallback* callback);
	void joinLobby(const FString& lobbyId, bool isReady, const FString& extraJson, const FString& teamCode,
		const TArray<FString>& otherUserCxIds, IServerCallback* callback);
	void joinLobbyWithPingData(const FString& lobbyId, bool isReady, const FString& extraJson, const FString& teamCode,
		const TArray<FString>& otherUserCxIds, IServerCallback* callback);
	void leaveLobby(const FString& lobbyId, IServerCallback* callback);
	void removeMember(const FString& lobbyId, const FString& cxId, IServerCallback* callback);
	void cancelFindRequest(const FString& lobbyType, const FString& entryId, IServerCallback* callback);
	// The reply's "regionPingData" becomes the region list that pingRegions measures; the reply
	// then goes on to this call's callback. Each call has its own answer, also when calls overlap.
	void getRegionsForLobbies(const TArray<FString>& lobbyTypes, IServerCallback* callback);
	void getLobbyInstances(const FString& lobbyType, const FString& criteriaJson, IServerCallback* callback);
	void getLobbyInstancesWithPingData(const FString& lobbyType, const FString& criteriaJson, IServerCallback* callback);

	// --- Region pings -------------------------------------------------------------------------------
	// Measures the regions of the latest successful regions reply. The callback (may be null) gets
	// exactly one report: serverCallback "lobby" "PING_DATA" with the results as JSON text (those of
	// a later measurement when one replaces this one before it ends), or,
	// with no region list yet, serverError "lobby" "GET_REGIONS_FOR_LOBBIES" 400/40358 from a
	// one-shot timer of 0.01 s (at the next pump when there is no game world).
	void pingRegions(IServerCallback* callback);

	// The latest measurement's results (region name to milliseconds); null before the first.
	const TSharedPtr<FJsonObject>& getPingData() const { return m_pingResults; }
	// The region list of the latest successful regions reply; null before the first.
	const TSharedPtr<FJsonObject>& getRegionData() const { return m_regionData; }
	// Where the ping requests come from; empty: the HTTP module.
	void SetHttpRequestFactory(TFunction<FHttpRequestRef()> factory) { m_httpRequestFactory = std::move(factory); }

	// A regions reply: "lobby" "GET_REGIONS_FOR_LOBBIES" updates the region list; any other reply
	// has no effect. Reached through the regions request of getRegionsForLobbies.
	virtual void serverCallback(ServiceName serviceName, ServiceOperation serviceOperation, const FString& jsonData) override;
	// A failed regions request leaves the region list as it was.
	virtual void serverError(ServiceName serviceName, ServiceOperation serviceOperation, int statusCode, int reasonCode,
		const FString& jsonError) override;

private:
	friend class FQWLobbyRegionsCall;

	struct FRegionPings
	{
		double SendTimes[PingsPerRegion] = {};   // platform clock, seconds
		bool Replied[PingsPerRegion] = {};
		TArray<double> SuccessMs;                // elapsed times of the pings that succeeded
		int32 Replies = 0;
	};

	struct FQueuedPing
	{
		FString Region;
		FString Url;
		int32 Index = 0;
	};

	// Adds the measured ping data and sends, or refuses the request at once without a measurement.
	void attachPingDataAndSend(ServiceRequest&& request, const ServiceOperation& operation, IServerCallback* callback);
	void pingNextItemToProcess();
	void pingHost(const FString& region, const FString& url, int32 index);
	void onPingResponseReceived(FHttpRequestPtr request, FHttpResponsePtr response, bool connectedSuccessfully, uint32 generation);
	void reportNoRegions(IServerCallback* callback);
	void regionsCallFinished(FQWLobbyRegionsCall* call);

	FHttpModule* m_httpModule = nullptr;
	TFunction<FHttpRequestRef()> m_httpRequestFactory;
	QuarrowClient* m_client = nullptr;
	// The callers waiting for the running measurement: a caller of a measurement that a newer one
	// replaced waits for the newer one's results.
	TArray<IServerCallback*> m_pingCallbacks;
	TSharedPtr<FJsonObject> m_regionData;
	TSharedPtr<FJsonObject> m_pingResults;
	TMap<FString, FRegionPings> m_pingSamples;
	TArray<FQueuedPing> m_pingQueue;
	FCriticalSection m_pingQueueLock;            // recursive

	// The measurement that replies belong to; a reply of an earlier one is dropped.
	uint32 m_pingGeneration = 0;
	// Ping requests still out, cancelled with the lobby.
	TArray<FHttpRequestPtr> m_pingsInFlight;
	// Regions calls not yet answered: freed with the lobby if they never are.
	TArray<FQWLobbyRegionsCall*> m_regionsCalls;
	// Lapses when the lobby goes: completions and timers check it before touching the lobby.
	TSharedPtr<bool> m_alive;
};
