/*
 * Sends the lobby requests and measures the ping times that the WithPingData requests carry. The
 * calls build on each other: getRegionsForLobbies stores the region list, pingRegions times HTTP
 * requests to those regions, and attachPingDataAndSend adds the results to a request or reports
 * that there are none. Pings wait in a queue; each counted reply starts more of them or, once all
 * regions have a value, reports to the waiting callers. A generation number keeps replies of a
 * replaced measurement out, and m_alive keeps late completions away from a destroyed lobby.
 */
#include "QuarrowLobby.h"

#include "Engine/World.h"
#include "HttpModule.h"
#include "Interfaces/IHttpResponse.h"
#include "JsonUtil.h"
#include "OperationParam.h"
#include "QWClientPlugin.h"
#include "QuarrowClient.h"
#include "QuarrowWrapper.h"
#include "ServiceName.h"
#include "ServiceRequest.h"
#include "TimerManager.h"

#include <algorithm>
#include <utility>

namespace
{
	const TCHAR* const MissingPingDataMessage =
		TEXT("Processing exception (message): Required message parameter 'pingData' is missing.  Please ensure PingData exists by "
			 "first calling GetRegionsForLobbies and PingRegions, and waiting for response before proceeding.");
	const TCHAR* const NoRegionsMessage =
		TEXT("No Regions to Ping. Please call GetRegionsForLobbies and await the response before calling PingRegions.");
	const TCHAR* const RegionHeader = TEXT("region");
	const TCHAR* const IndexHeader = TEXT("index");

	// Accepts only regions whose type is PING in any letter case; a null entry or one without a
	// type is refused. outTarget is written only when the result is true.
	bool IsMeasuredRegion(const TSharedPtr<FJsonValue>& region, FString& outTarget)
	{
		const TSharedPtr<FJsonObject> fields = region.IsValid() ? region->AsObject() : nullptr;
		FString type;
		if (!fields || !fields->TryGetStringField(TEXT("type"), type) || !type.Equals(TEXT("PING"), ESearchCase::IgnoreCase))
		{
			return false;
		}
		outTarget = fields->GetStringField(TEXT("target"));
		return true;
	}

	// Mean of the samples without the slowest; the one sample when there is only one.
	double RegionValue(const TArray<double>& samples)
	{
		// No ping of the region succeeded. It still gets a value, because the measurement is
		// complete only when each region has one.
		if (samples.Num() == 0)
		{
			return QuarrowLobby::UnreachableRegionMs;
		}
		if (samples.Num() == 1)
		{
			return samples[0];
		}
		// Samples of 40, 50, 60 and 90 ms sum to 240; without the 90 that leaves 150, and 150 / 3
		// gives 50. The slowest is taken off once, so of 50, 90 and 90 one 90 still counts: 140 /
		// 2 = 70.
		double sum = 0.0;
		double slowest = samples[0];
		for (double sample : samples)
		{
			sum += sample;
			slowest = std::max(slowest, sample);
		}
		return (sum - slowest) / static_cast<double>(samples.Num() - 1);
	}
}

// The callback of one regions request: lets the lobby keep the region list, then hands the reply
// on to the caller of that request, once.
class FQWLobbyRegionsCall final : public IServerCallback
{
public:
	FQWLobbyRegionsCall(QuarrowLobby* lobby, IServerCallback* caller) : m_lobby(lobby), m_caller(caller) {}

	void serverCallback(ServiceName serviceName, ServiceOperation serviceOperation, const FString& jsonData) override
	{
		// regionsCallFinished deletes this object, so both pointers are copied out first. The
		// lobby stores the list before the caller hears of the reply, which lets the caller start
		// pingRegions from its own callback.
		IServerCallback* caller = m_caller;
		QuarrowLobby* lobby = m_lobby;
		lobby->serverCallback(serviceName, serviceOperation, jsonData);
		lobby->regionsCallFinished(this);
		if (caller)
		{
			caller->serverCallback(serviceName, serviceOperation, jsonData);
		}
	}

	void serverError(ServiceName serviceName, ServiceOperation serviceOperation, int statusCode, int reasonCode,
		const FString& jsonError) override
	{
		IServerCallback* caller = m_caller;
		// Deletes this object as well, so only the local copy of the caller may be used from here
		// on.
		m_lobby->regionsCallFinished(this);
		if (caller)
		{
			caller->serverError(serviceName, serviceOperation, statusCode, reasonCode, jsonError);
		}
	}

private:
	QuarrowLobby* m_lobby;
	IServerCallback* m_caller;
};

// Only the existence of the bool behind m_alive matters, not its value: lambdas hold weak pointers
// to it and test those before they touch the lobby.
QuarrowLobby::QuarrowLobby(QuarrowClient* client)
	: m_httpModule(&FHttpModule::Get())
	, m_client(client)
	, m_alive(MakeShared<bool>(true))
{
}

QuarrowLobby::~QuarrowLobby()
{
	// Completions and timers that are still to come find the lobby gone.
	m_alive.Reset();
	// The list is moved out first, so the loop does not depend on the member while requests are
	// cancelled. A completion that fires from CancelRequest finds m_alive gone and does nothing.
	TArray<FHttpRequestPtr> pings = std::move(m_pingsInFlight);
	for (const FHttpRequestPtr& ping : pings)
	{
		ping->CancelRequest();
	}
	// The lobby owns the calls still waiting for a reply; their callers are not told.
	for (FQWLobbyRegionsCall* call : m_regionsCalls)
	{
		delete call;
	}
	m_regionsCalls.Empty();
}

// ---------------------------------------------------------------------------------------------
// Requests

namespace
{
	// The keys of the find requests, in order; a null time-out or settings is not written.
	ServiceRequest FindLobbyRequest(const FString& lobbyType, int32 rating, int32 maxSteps, const FString& algoJson,
		const FString& filterJson, const int32* timeoutSecs, bool isReady, const FString& extraJson, const FString& teamCode,
		const FString* settings, const TArray<FString>& otherUserCxIds)
	{
		// One builder for the find and the find-or-create requests: findLobby passes null for both
		// pointers, findLobbyWithPingData only a time-out, and the findOrCreate calls both. A
		// time-out of 0 is not null and is written.
		ServiceRequest request;
		request.str(OperationParam::LobbyRoomType, lobbyType)
			.number(OperationParam::LobbyRating, rating)
			.number(OperationParam::LobbyMaxSteps, maxSteps)
			.object(OperationParam::LobbyAlgorithm, algoJson)
			.object(OperationParam::LobbyFilterJson, filterJson);
		if (timeoutSecs)
		{
			request.number(OperationParam::LobbyTimeoutSeconds, *timeoutSecs);
		}
		request.flag(OperationParam::LobbyIsReady, isReady)
			.object(OperationParam::LobbyExtraJson, extraJson)
			.str(OperationParam::LobbyTeamCode, teamCode);
		if (settings)
		{
			request.object(OperationParam::LobbySettings, *settings);
		}
		request.strings(OperationParam::LobbyOtherUserCxIds, otherUserCxIds);
		return request;
	}
}

void QuarrowLobby::findLobby(const FString& lobbyType, int32 rating, int32 maxSteps, const FString& algoJson, const FString& filterJson,
	bool isReady, const FString& extraJson, const FString& teamCode, const TArray<FString>& otherUserCxIds, IServerCallback* callback)
{
	FindLobbyRequest(lobbyType, rating, maxSteps, algoJson, filterJson, nullptr, isReady, extraJson, teamCode, nullptr, otherUserCxIds)
		.send(m_client, ServiceName::Lobby, ServiceOperation::FindLobby, callback);
}

void QuarrowLobby::findLobbyWithPingData(const FString& lobbyType, int32 rating, int32 maxSteps, const FString& algoJson,
	const FString& filterJson, int32 timeoutSecs, bool isReady, const FString& extraJson, const FString& teamCode,
	const TArray<FString>& otherUserCxIds, IServerCallback* callback)
{
	// Goes out only if a measurement has been started; otherwise the callback gets an error before
	// this call returns.
	attachPingDataAndSend(
		FindLobbyRequest(lobbyType, rating, maxSteps, algoJson, filterJson, &timeoutSecs, isReady, extraJson, teamCode, nullptr, otherUserCxIds),
		ServiceOperation::FindLobbyWithPingData, callback);
}

namespace
{
	ServiceRequest CreateLobbyRequest(const FString& lobbyType, int32 rating, int32 maxSteps, bool isReady, const FString& extraJson,
		const FString& teamCode, const FString& settings, const TArray<FString>& otherUserCxIds)
	{
		return ServiceRequest()
			.str(OperationParam::LobbyRoomType, lobbyType)
			.number(OperationParam::LobbyRating, rating)
			.number(OperationParam::LobbyMaxSteps, maxSteps)
			.flag(OperationParam::LobbyIsReady, isReady)
			.object(OperationParam::LobbyExtraJson, extraJson)
			.str(OperationParam::LobbyTeamCode, teamCode)
			.object(OperationParam::LobbySettings, settings)
			.strings(OperationParam::LobbyOtherUserCxIds, otherUserCxIds);
	}

	ServiceRequest CreateLobbyWithConfigRequest(const FString& lobbyType, int32 rating, const TArray<FString>& otherUserCxIds,
		bool isReady, const FString& extraJson, const FString& teamCode, const FString& settings, const FString& configOverrides)
	{
		// Has no maxSteps, unlike CreateLobbyRequest, and carries configOverrides in addition.
		return ServiceRequest()
			.str(OperationParam::LobbyRoomType, lobbyType)
			.number(OperationParam::LobbyRating, rating)
			.strings(OperationParam::LobbyOtherUserCxIds, otherUserCxIds)
			.flag(OperationParam::LobbyIsReady, isReady)
			.object(OperationParam::LobbyExtraJson, extraJson)
			.str(OperationParam::LobbyTeamCode, teamCode)
			.object(OperationParam::LobbySettings, settings)
			.object(OperationParam::LobbyConfigOverrides, configOverrides);
	}

	ServiceRequest JoinLobbyRequest(const FString& lobbyId, bool isReady, const FString& extraJson, const FString& teamCode,
		const TArray<FString>& otherUserCxIds)
	{
		return ServiceRequest()
			.str(OperationParam::LobbyIdentifier, lobbyId)
			.flag(OperationParam::LobbyIsReady, isReady)
			.object(OperationParam::LobbyExtraJson, extraJson)
			.str(OperationParam::LobbyTeamCode, teamCode)
			.strings(OperationParam::LobbyOtherUserCxIds, otherUserCxIds);
	}

	ServiceRequest LobbyInstancesRequest(const FString& lobbyType, const FString& criteriaJson)
	{
		return ServiceRequest()
			.str(OperationParam::LobbyRoomType, lobbyType)
			.object(OperationParam::LobbyCriteria, criteriaJson);
	}
}

void QuarrowLobby::createLobby(const FString& lobbyType, int32 rating, int32 maxSteps, bool isReady, const FString& extraJson,
	const FString& teamCode, const FString& settings, const TArray<FString>& otherUserCxIds, IServerCallback* callback)
{
	CreateLobbyRequest(lobbyType, rating, maxSteps, isReady, extraJson, teamCode, settings, otherUserCxIds)
		.send(m_client, ServiceName::Lobby, ServiceOperation::CreateLobby, callback);
}

void QuarrowLobby::createLobbyWithPingData(const FString& lobbyType, int32 rating, int32 maxSteps, bool isReady,
	const FString& extraJson, const FString& teamCode, const FString& settings, const TArray<FString>& otherUserCxIds,
	IServerCallback* callback)
{
	attachPingDataAndSend(CreateLobbyRequest(lobbyType, rating, maxSteps, isReady, extraJson, teamCode, settings, otherUserCxIds),
		ServiceOperation::CreateLobbyWithPingData, callback);
}

void QuarrowLobby::createLobbyWithConfig(const FString& lobbyType, int32 rating, const TArray<FString>& otherUserCxIds, bool isReady,
	const FString& extraJson, const FString& teamCode, const FString& settings, const FString& configOverrides, IServerCallback* callback)
{
	CreateLobbyWithConfigRequest(lobbyType, rating, otherUserCxIds, isReady, extraJson, teamCode, settings, configOverrides)
		.send(m_client, ServiceName::Lobby, ServiceOperation::CreateLobbyWithConfig, callback);
}

void QuarrowLobby::createLobbyWithConfigAndPingData(const FString& lobbyType, int32 rating, const TArray<FString>& otherUserCxIds,
	bool isReady, const FString& extraJson, const FString& teamCode, const FString& settings, const FString& configOverrides,
	IServerCallback* callback)
{
	attachPingDataAndSend(
		CreateLobbyWithConfigRequest(lobbyType, rating, otherUserCxIds, isReady, extraJson, teamCode, settings, configOverrides),
		ServiceOperation::CreateLobbyWithConfigAndPingData, callback);
}

void QuarrowLobby::findOrCreateLobby(const FString& lobbyType, int32 rating, int32 maxSteps, const FString& algoJson,
	const FString& filterJson, int32 timeoutSecs, bool isReady, const FString& extraJson, const FString& teamCode,
	const FString& settings, const TArray<FString>& otherUserCxIds, IServerCallback* callback)
{
	FindLobbyRequest(lobbyType, rating, maxSteps, algoJson, filterJson, &timeoutSecs, isReady, extraJson, teamCode, &settings, otherUserCxIds)
		.send(m_client, ServiceName::Lobby, ServiceOperation::FindOrCreateLobby, callback);
}

void QuarrowLobby::findOrCreateLobbyWithPingData(const FString& lobbyType, int32 rating, int32 maxSteps, const FString& algoJson,
	const FString& filterJson, int32 timeoutSecs, bool isReady, const FString& extraJson, const FString& teamCode,
	const FString& settings, const TArray<FString>& otherUserCxIds, IServerCallback* callback)
{
	attachPingDataAndSend(FindLobbyRequest(lobbyType, rating, maxSteps, algoJson, filterJson, &timeoutSecs, isReady, extraJson, teamCode,
							  &settings, otherUserCxIds),
		ServiceOperation::FindOrCreateLobbyWithPingData, callback);
}

void QuarrowLobby::getLobbyData(const FString& lobbyId, IServerCallback* callback)
{
	ServiceRequest().str(OperationParam::LobbyIdentifier, lobbyId).send(m_client, ServiceName::Lobby, ServiceOperation::GetLobbyData, callback);
}

void QuarrowLobby::updateReady(const FString& lobbyId, bool isReady, const FString& extraJson, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::LobbyIdentifier, lobbyId)
		.flag(OperationParam::LobbyIsReady, isReady)
		.object(OperationParam::LobbyExtraJson, extraJson)
		.send(m_client, ServiceName::Lobby, ServiceOperation::UpdateReady, callback);
}

void QuarrowLobby::updateSettings(const FString& lobbyId, const FString& settings, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::LobbyIdentifier, lobbyId)
		.object(OperationParam::LobbySettings, settings)
		.send(m_client, ServiceName::Lobby, ServiceOperation::UpdateSettings, callback);
}

void QuarrowLobby::switchTeam(const FString& lobbyId, const FString& teamCode, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::LobbyIdentifier, lobbyId)
		.str(OperationParam::LobbyTeamCode, teamCode)
		.send(m_client, ServiceName::Lobby, ServiceOperation::SwitchTeam, callback);
}

void QuarrowLobby::sendSignal(const FString& lobbyId, const FString& signalData, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::LobbyIdentifier, lobbyId)
		.object(OperationParam::LobbySignalData, signalData)
		.send(m_client, ServiceName::Lobby, ServiceOperation::SendSignal, callback);
}

void QuarrowLobby::joinLobby(const FString& lobbyId, bool isReady, const FString& extraJson, const FString& teamCode,
	const TArray<FString>& otherUserCxIds, IServerCallback* callback)
{
	JoinLobbyRequest(lobbyId, isReady, extraJson, teamCode, otherUserCxIds).send(m_client, ServiceName::Lobby, ServiceOperation::JoinLobby, callback);
}

void QuarrowLobby::joinLobbyWithPingData(const FString& lobbyId, bool isReady, const FString& extraJson, const FString& teamCode,
	const TArray<FString>& otherUserCxIds, IServerCallback* callback)
{
	attachPingDataAndSend(JoinLobbyRequest(lobbyId, isReady, extraJson, teamCode, otherUserCxIds),
		ServiceOperation::JoinLobbyWithPingData, callback);
}

void QuarrowLobby::leaveLobby(const FString& lobbyId, IServerCallback* callback)
{
	ServiceRequest().str(OperationParam::LobbyIdentifier, lobbyId).send(m_client, ServiceName::Lobby, ServiceOperation::LeaveLobby, callback);
}

void QuarrowLobby::removeMember(const FString& lobbyId, const FString& cxId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::LobbyIdentifier, lobbyId)
		.str(OperationParam::LobbyConnectionId, cxId)
		.send(m_client, ServiceName::Lobby, ServiceOperation::RemoveMember, callback);
}

void QuarrowLobby::cancelFindRequest(const FString& lobbyType, const FString& entryId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::LobbyRoomType, lobbyType)
		.str(OperationParam::EntryId, entryId)
		.send(m_client, ServiceName::Lobby, ServiceOperation::CancelFindRequest, callback);
}

void QuarrowLobby::getRegionsForLobbies(const TArray<FString>& lobbyTypes, IServerCallback* callback)
{
	// Each request gets a call object of its own, so overlapping requests each reach their own
	// caller. It is listed before sending, since the reply removes and deletes it; do not use it
	// after send().
	FQWLobbyRegionsCall* call = new FQWLobbyRegionsCall(this, callback);
	m_regionsCalls.Add(call);
	ServiceRequest()
		.strings(OperationParam::LobbyTypes, lobbyTypes)
		.send(m_client, ServiceName::Lobby, ServiceOperation::GetRegionsForLobbies, call);
}

void QuarrowLobby::getLobbyInstances(const FString& lobbyType, const FString& criteriaJson, IServerCallback* callback)
{
	LobbyInstancesRequest(lobbyType, criteriaJson).send(m_client, ServiceName::Lobby, ServiceOperation::GetLobbyInstances, callback);
}

void QuarrowLobby::getLobbyInstancesWithPingData(const FString& lobbyType, const FString& criteriaJson, IServerCallback* callback)
{
	attachPingDataAndSend(LobbyInstancesRequest(lobbyType, criteriaJson), ServiceOperation::GetLobbyInstancesWithPingData, callback);
}

void QuarrowLobby::attachPingDataAndSend(ServiceRequest&& request, const ServiceOperation& operation, IServerCallback* callback)
{
	// Tests whether a measurement was started, not whether it is finished: pingRegions creates the
	// results object first and fills it region by region. Callers who want all regions have to
	// wait for its callback.
	if (m_pingResults.IsValid())
	{
		// Shared, not copied: results that come in before the packet is written go with it.
		request.json(OperationParam::PingData, m_pingResults.ToSharedRef()).send(m_client, ServiceName::Lobby, operation, callback);
		return;
	}
	if (!callback)
	{
		return;
	}
	// The request is dropped and the error is delivered inside this call, unlike the one from
	// reportNoRegions, which comes later.
	callback->serverError(ServiceName::Lobby, operation, PingDataErrorStatus, PingDataErrorReason,
		UQuarrowWrapper::buildErrorJson(PingDataErrorStatus, PingDataErrorReason, MissingPingDataMessage));
}

// ---------------------------------------------------------------------------------------------
// The regions reply

void QuarrowLobby::serverCallback(ServiceName serviceName, ServiceOperation serviceOperation, const FString& jsonData)
{
	if (!(serviceName == ServiceName::Lobby) || !(serviceOperation == ServiceOperation::GetRegionsForLobbies))
	{
		return;
	}
	// A reply that gives no JSON object leaves the earlier region list in place.
	const TSharedPtr<FJsonObject> reply = JsonUtil::jsonStringToValue(jsonData);
	if (reply.IsValid())
	{
		// A reply without the list makes an empty one.
		m_regionData = reply->GetObjectField(TEXT("data"))->GetObjectField(TEXT("regionPingData"));
	}
}

void QuarrowLobby::serverError(ServiceName, ServiceOperation, int, int, const FString&)
{
	// The region list from an earlier success stays.
}

void QuarrowLobby::regionsCallFinished(FQWLobbyRegionsCall* call)
{
	// Taken off the list before the delete, so that the destructor does not delete it a second
	// time.
	m_regionsCalls.Remove(call);
	delete call;
}

// ---------------------------------------------------------------------------------------------
// Region pings

void QuarrowLobby::pingRegions(IServerCallback* callback)
{
	// From here on, replies to pings of an earlier measurement carry an old number and are
	// ignored, so they cannot mix into the new samples.
	++m_pingGeneration;
	// Requests that already carry the previous results keep them.
	m_pingResults = MakeShared<FJsonObject>();
	m_pingSamples.Empty();
	{
		FScopeLock lock(&m_pingQueueLock);
		m_pingQueue.Empty();
	}

	if (!m_regionData.IsValid())
	{
		reportNoRegions(callback);
		return;
	}
	// Whoever waited for a measurement that this one replaces hears this one's results.
	if (callback)
	{
		// A callback passed again while it is still waiting is kept once and so hears one report.
		m_pingCallbacks.AddUnique(callback);
	}

	for (const TPair<FString, TSharedPtr<FJsonValue>>& region : m_regionData->Values)
	{
		FString target;
		if (!IsMeasuredRegion(region.Value, target))
		{
			continue;
		}
		// All regions are entered before the first ping starts, so the size of m_pingSamples is
		// the number of results to wait for.
		m_pingSamples.Add(region.Key, FRegionPings());
		const FString url = FString(TEXT("http://")) + target;
		FScopeLock lock(&m_pingQueueLock);
		for (int32 index = 0; index < PingsPerRegion; ++index)
		{
			m_pingQueue.Add(FQueuedPing{ region.Key, url, index });
		}
	}
	// With no region to measure, the queue is empty and 0 results are expected, so the callers get
	// an empty result within this call.
	pingNextItemToProcess();
}

void QuarrowLobby::reportNoRegions(IServerCallback* callback)
{
	if (!callback)
	{
		return;
	}
	TWeakPtr<bool> lobbyAlive = m_alive;
	TFunction<void()> report = [lobbyAlive, callback]() {
		// The lobby goes with its client; a caller of a lobby that is gone hears nothing.
		if (!lobbyAlive.IsValid())
		{
			return;
		}
		UE_LOG(LogQuarrowComms, Log, TEXT("calling error has callback"));
		// The error names GetRegionsForLobbies, the request that has to come first, while results
		// are reported under PingData.
		callback->serverError(ServiceName::Lobby, ServiceOperation::GetRegionsForLobbies, PingDataErrorStatus, PingDataErrorReason,
			UQuarrowWrapper::buildErrorJson(PingDataErrorStatus, PingDataErrorReason, NoRegionsMessage));
	};
	if (GWorld)
	{
		// The handle is dropped, so the timer cannot be cancelled; the weak pointer in the lambda
		// is what silences it. The delay has to stay above zero, as SetTimer sets no timer for a
		// rate of zero or less.
		FTimerHandle handle;
		GWorld->GetTimerManager().SetTimer(handle, std::move(report), NoRegionsErrorDelaySeconds, false);
		return;
	}
	// No game world to carry the timer: the error still arrives, once, at the next pump.
	m_client->runOnNextPump(std::move(report));
}

void QuarrowLobby::pingNextItemToProcess()
{
	// Held while pings start and callbacks run. The critical section can be locked again by the
	// same thread, so a callback may call pingRegions from here.
	FScopeLock lock(&m_pingQueueLock);
	if (m_pingQueue.Num() > 0)
	{
		// The limit is per step, not for the pings in flight: each counted reply runs another
		// step, which may start as many again.
		for (int32 started = 0; started < PingsStartedPerStep && m_pingQueue.Num() > 0; ++started)
		{
			const FQueuedPing ping = m_pingQueue[0];
			m_pingQueue.RemoveAt(0);
			pingHost(ping.Region, ping.Url, ping.Index);
		}
		return;
	}
	// An empty queue does not mean the end, since replies may be outstanding: with 3 regions and 2
	// results this returns, and the last reply comes back here. No callbacks means that nobody
	// waits or that the report was already made.
	if (m_pingCallbacks.Num() == 0 || m_pingResults->Values.Num() < m_pingSamples.Num())
	{
		return;
	}
	// The measurement's one report to each caller; a caller may start the next one meanwhile.
	const TArray<IServerCallback*> callbacks = std::move(m_pingCallbacks);
	m_pingCallbacks.Empty();
	// Turned into text before the loop, because a callback that calls pingRegions replaces
	// m_pingResults.
	const FString results = JsonUtil::jsonValueToString(m_pingResults.ToSharedRef());
	for (IServerCallback* callback : callbacks)
	{
		callback->serverCallback(ServiceName::Lobby, ServiceOperation::PingData, results);
	}
}

void QuarrowLobby::pingHost(const FString& region, const FString& url, int32 index)
{
	FRegionPings* pings = m_pingSamples.Find(region);
	if (!pings || index < 0 || index >= PingsPerRegion)
	{
		return;
	}
	const FHttpRequestRef request = m_httpRequestFactory ? m_httpRequestFactory() : m_httpModule->CreateRequest();
	const TWeakPtr<bool> lobbyAlive = m_alive;
	const uint32 generation = m_pingGeneration;
	// The weak pointer is tested before this is used. The generation is captured as it is now, so
	// the reply can be matched with its measurement later.
	request->OnProcessRequestComplete().BindLambda(
		[this, lobbyAlive, generation](FHttpRequestPtr completed, FHttpResponsePtr response, bool connectedSuccessfully) {
			if (lobbyAlive.IsValid())
			{
				onPingResponseReceived(completed, response, connectedSuccessfully, generation);
			}
		});
	request->SetURL(url);
	request->SetVerb(TEXT("GET"));
	// The headers carry the region and index to the completion, which reads them back from the
	// request to find the sample's slot.
	request->SetHeader(RegionHeader, region);
	request->SetHeader(IndexHeader, FString::FromInt(index));
	// Taken after the request is set up, so that the set-up does not count as ping time.
	pings->SendTimes[index] = FPlatformTime::Seconds();
	// Listed before it starts, so that a completion finds it there to remove.
	m_pingsInFlight.Add(request);
	request->ProcessRequest();
}

void QuarrowLobby::onPingResponseReceived(FHttpRequestPtr request, FHttpResponsePtr response, bool connectedSuccessfully, uint32 generation)
{
	// Read first, so that the work below does not add to the measured time. The request then
	// leaves the in-flight list even if its measurement was replaced.
	const double now = FPlatformTime::Seconds();
	m_pingsInFlight.RemoveSingle(request);
	if (generation != m_pingGeneration || !request.IsValid())
	{
		// A reply of a measurement that a newer one replaced.
		return;
	}
	const FString region = request->GetHeader(RegionHeader);
	// The index this lobby wrote: one decimal digit.
	const FString indexText = request->GetHeader(IndexHeader);
	// The text 7 gives 7; empty text, 12 or a letter gives -1, which is refused below. Indexes
	// above 9 would not get through, so PingsPerRegion can be at most 10.
	const int32 index = indexText.Len() == 1 && indexText[0] >= TEXT('0') && indexText[0] <= TEXT('9') ? indexText[0] - TEXT('0') : -1;
	FRegionPings* pings = m_pingSamples.Find(region);
	// The Replied flag makes a ping count once, even if its completion came twice.
	if (!pings || index < 0 || index >= PingsPerRegion || pings->Replied[index])
	{
		return;
	}
	pings->Replied[index] = true;
	++pings->Replies;
	// A failed ping or a status such as 404 adds no sample but has already counted as a reply, so
	// a region that is down cannot hold up the measurement.
	const int32 status = response.IsValid() ? response->GetResponseCode() : 0;
	if (connectedSuccessfully && status >= 200 && status < 300)
	{
		// Seconds to milliseconds: a difference of 0.045 is stored as 45.
		pings->SuccessMs.Add((now - pings->SendTimes[index]) * 1000.0);
	}
	// The region's value is written once, after its last reply, so a region missing from the
	// results is still being measured.
	if (pings->Replies == PingsPerRegion)
	{
		m_pingResults->SetNumberField(region, RegionValue(pings->SuccessMs));
	}
	pingNextItemToProcess();
}
