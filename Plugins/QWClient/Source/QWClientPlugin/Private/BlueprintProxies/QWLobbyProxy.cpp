/*
 * Turns each lobby node into one call on the client's lobby service. Every factory hands
 * CallService the wrapper, the pointer to the service getter, the pointer to the QuarrowLobby
 * method and then its pins, and returns what CallService gives back. ThisClass, which Unreal
 * defines in each UCLASS, makes that a UQWLobbyProxy. No state is kept between calls here, so ids
 * and region data needed by a later request come from the graph or from the service itself.
 */
#include "BlueprintProxies/QWLobbyProxy.h"

#include "QuarrowClient.h"
#include "QuarrowLobby.h"

namespace
{
	// Names the getter without calling it; the service is only fetched when a factory runs. The
	// auto works as long as getLobbyService has a single overload. Unreal's unity builds can join
	// several .cpp files into one unit, so this name has to differ from the matching constants of
	// the other proxies.
	constexpr auto Lobby = &QuarrowClient::getLobbyService;
}

UQWLobbyProxy* UQWLobbyProxy::FindLobby(UQuarrowWrapper* quarrowWrapper, const FString& in_roomType, int32 in_rating,
	int32 in_maxSteps, const FString& in_algoJson, const FString& in_filterJson, bool in_isReady, const FString& in_extraJson,
	const FString& in_teamCode, const TArray<FString>& in_otherUserCxIds)
{
	// The pins follow the order of findLobby's parameters. Several neighbours have the same type,
	// such as the algorithm and filter strings, so a swap among them would compile and send the
	// wrong text.
	return CallService<ThisClass>(quarrowWrapper, Lobby, &QuarrowLobby::findLobby, in_roomType, in_rating, in_maxSteps,
		in_algoJson, in_filterJson, in_isReady, in_extraJson, in_teamCode, in_otherUserCxIds);
}

UQWLobbyProxy* UQWLobbyProxy::FindLobbyWithPingData(UQuarrowWrapper* quarrowWrapper, const FString& in_roomType, int32 in_rating,
	int32 in_maxSteps, const FString& in_algoJson, const FString& in_filterJson, int32 in_timeoutSecs, bool in_isReady,
	const FString& in_extraJson, const FString& in_teamCode, const TArray<FString>& in_otherUserCxIds)
{
	// Unlike findLobby, this call has a timeout, between the filter and the ready flag. C++
	// converts between int and bool, so a swap of those two need not be reported: 30 would arrive
	// as true, and true as 1.
	return CallService<ThisClass>(quarrowWrapper, Lobby, &QuarrowLobby::findLobbyWithPingData, in_roomType, in_rating,
		in_maxSteps, in_algoJson, in_filterJson, in_timeoutSecs, in_isReady, in_extraJson, in_teamCode, in_otherUserCxIds);
}

UQWLobbyProxy* UQWLobbyProxy::CreateLobby(UQuarrowWrapper* quarrowWrapper, const FString& in_roomType, int32 in_rating,
	int32 in_maxSteps, bool in_isReady, const FString& in_extraJson, const FString& in_teamCode, const FString& in_configJson,
	const TArray<FString>& in_otherUserCxIds)
{
	// Creating has no algorithm or filter to pass, as nothing is searched for; the configuration
	// string comes after the team code instead.
	return CallService<ThisClass>(quarrowWrapper, Lobby, &QuarrowLobby::createLobby, in_roomType, in_rating, in_maxSteps,
		in_isReady, in_extraJson, in_teamCode, in_configJson, in_otherUserCxIds);
}

UQWLobbyProxy* UQWLobbyProxy::CreateLobbyWithPingData(UQuarrowWrapper* quarrowWrapper, const FString& in_roomType,
	int32 in_rating, int32 in_maxSteps, bool in_isReady, const FString& in_extraJson, const FString& in_teamCode,
	const FString& in_configJson, const TArray<FString>& in_otherUserCxIds)
{
	// Same arguments as createLobby. No ping values are passed here, because the service holds
	// what PingRegions measured.
	return CallService<ThisClass>(quarrowWrapper, Lobby, &QuarrowLobby::createLobbyWithPingData, in_roomType, in_rating,
		in_maxSteps, in_isReady, in_extraJson, in_teamCode, in_configJson, in_otherUserCxIds);
}

UQWLobbyProxy* UQWLobbyProxy::CreateLobbyWithConfig(UQuarrowWrapper* quarrowWrapper, const FString& in_roomType, int32 in_rating,
	const TArray<FString>& in_otherUserCxIds, bool in_isReady, const FString& in_extraJson, const FString& in_teamCode,
	const FString& in_configJson, const FString& in_configOverridesJson)
{
	// The order differs from createLobby: the other users come straight after the rating, there is
	// no maximum of steps, and the overrides string ends the list after the configuration.
	return CallService<ThisClass>(quarrowWrapper, Lobby, &QuarrowLobby::createLobbyWithConfig, in_roomType, in_rating,
		in_otherUserCxIds, in_isReady, in_extraJson, in_teamCode, in_configJson, in_configOverridesJson);
}

UQWLobbyProxy* UQWLobbyProxy::CreateLobbyWithConfigAndPingData(UQuarrowWrapper* quarrowWrapper, const FString& in_roomType,
	int32 in_rating, const TArray<FString>& in_otherUserCxIds, bool in_isReady, const FString& in_extraJson,
	const FString& in_teamCode, const FString& in_configJson, const FString& in_configOverridesJson)
{
	return CallService<ThisClass>(quarrowWrapper, Lobby, &QuarrowLobby::createLobbyWithConfigAndPingData, in_roomType, in_rating,
		in_otherUserCxIds, in_isReady, in_extraJson, in_teamCode, in_configJson, in_configOverridesJson);
}

UQWLobbyProxy* UQWLobbyProxy::FindOrCreateLobby(UQuarrowWrapper* quarrowWrapper, const FString& in_roomType, int32 in_rating,
	int32 in_maxSteps, const FString& in_algoJson, const FString& in_filterJson, int32 in_timeoutSecs, bool in_isReady,
	const FString& in_extraJson, const FString& in_teamCode, const FString& in_configJson,
	const TArray<FString>& in_otherUserCxIds)
{
	// Carries the pins of both halves: algorithm, filter and timeout for the search, configuration
	// for the lobby created when the search gives none.
	return CallService<ThisClass>(quarrowWrapper, Lobby, &QuarrowLobby::findOrCreateLobby, in_roomType, in_rating, in_maxSteps,
		in_algoJson, in_filterJson, in_timeoutSecs, in_isReady, in_extraJson, in_teamCode, in_configJson, in_otherUserCxIds);
}

UQWLobbyProxy* UQWLobbyProxy::FindOrCreateLobbyWithPingData(UQuarrowWrapper* quarrowWrapper, const FString& in_roomType,
	int32 in_rating, int32 in_maxSteps, const FString& in_algoJson, const FString& in_filterJson, int32 in_timeoutSecs,
	bool in_isReady, const FString& in_extraJson, const FString& in_teamCode, const FString& in_configJson,
	const TArray<FString>& in_otherUserCxIds)
{
	// Keeps the order of findOrCreateLobby exactly; a parameter added to one has to be placed with
	// the other in mind.
	return CallService<ThisClass>(quarrowWrapper, Lobby, &QuarrowLobby::findOrCreateLobbyWithPingData, in_roomType, in_rating,
		in_maxSteps, in_algoJson, in_filterJson, in_timeoutSecs, in_isReady, in_extraJson, in_teamCode, in_configJson,
		in_otherUserCxIds);
}

UQWLobbyProxy* UQWLobbyProxy::GetLobbyData(UQuarrowWrapper* quarrowWrapper, const FString& in_lobbyID)
{
	return CallService<ThisClass>(quarrowWrapper, Lobby, &QuarrowLobby::getLobbyData, in_lobbyID);
}

UQWLobbyProxy* UQWLobbyProxy::UpdateReady(UQuarrowWrapper* quarrowWrapper, const FString& in_lobbyID, bool in_isReady,
	const FString& in_extraJson)
{
	// The ready flag and the extra JSON go out together, so a graph that only changes the flag
	// still has to supply the extra text.
	return CallService<ThisClass>(quarrowWrapper, Lobby, &QuarrowLobby::updateReady, in_lobbyID, in_isReady, in_extraJson);
}

UQWLobbyProxy* UQWLobbyProxy::SwitchTeam(UQuarrowWrapper* quarrowWrapper, const FString& in_lobbyID, const FString& in_teamCode)
{
	return CallService<ThisClass>(quarrowWrapper, Lobby, &QuarrowLobby::switchTeam, in_lobbyID, in_teamCode);
}

UQWLobbyProxy* UQWLobbyProxy::SendSignal(UQuarrowWrapper* quarrowWrapper, const FString& in_lobbyID, const FString& in_signalJson)
{
	// The signal is handed on as text; it is not parsed or checked in this function.
	return CallService<ThisClass>(quarrowWrapper, Lobby, &QuarrowLobby::sendSignal, in_lobbyID, in_signalJson);
}

UQWLobbyProxy* UQWLobbyProxy::JoinLobby(UQuarrowWrapper* quarrowWrapper, const FString& in_lobbyID, bool in_isReady,
	const FString& in_extraJson, const FString& in_teamCode, const TArray<FString>& in_otherUserCxIds)
{
	// A lobby id replaces room type, rating and steps, since the lobby is already chosen.
	return CallService<ThisClass>(quarrowWrapper, Lobby, &QuarrowLobby::joinLobby, in_lobbyID, in_isReady, in_extraJson,
		in_teamCode, in_otherUserCxIds);
}

UQWLobbyProxy* UQWLobbyProxy::JoinLobbyWithPingData(UQuarrowWrapper* quarrowWrapper, const FString& in_lobbyID, bool in_isReady,
	const FString& in_extraJson, const FString& in_teamCode, const TArray<FString>& in_otherUserCxIds)
{
	return CallService<ThisClass>(quarrowWrapper, Lobby, &QuarrowLobby::joinLobbyWithPingData, in_lobbyID, in_isReady,
		in_extraJson, in_teamCode, in_otherUserCxIds);
}

UQWLobbyProxy* UQWLobbyProxy::LeaveLobby(UQuarrowWrapper* quarrowWrapper, const FString& in_lobbyID)
{
	return CallService<ThisClass>(quarrowWrapper, Lobby, &QuarrowLobby::leaveLobby, in_lobbyID);
}

UQWLobbyProxy* UQWLobbyProxy::RemoveMember(UQuarrowWrapper* quarrowWrapper, const FString& in_lobbyID,
	const FString& in_connectionId)
{
	// The member is named by connection id, not by the user ids that the find, create and join
	// calls take.
	return CallService<ThisClass>(quarrowWrapper, Lobby, &QuarrowLobby::removeMember, in_lobbyID, in_connectionId);
}

UQWLobbyProxy* UQWLobbyProxy::UpdateSettings(UQuarrowWrapper* quarrowWrapper, const FString& in_lobbyID,
	const FString& in_configJson)
{
	return CallService<ThisClass>(quarrowWrapper, Lobby, &QuarrowLobby::updateSettings, in_lobbyID, in_configJson);
}

UQWLobbyProxy* UQWLobbyProxy::CancelFindRequest(UQuarrowWrapper* quarrowWrapper, const FString& in_lobbyType,
	const FString& in_entryId)
{
	// Takes the lobby type and the entry id of the search, not a lobby id. The entry id is not
	// remembered here, so the graph must have kept it.
	return CallService<ThisClass>(quarrowWrapper, Lobby, &QuarrowLobby::cancelFindRequest, in_lobbyType, in_entryId);
}

UQWLobbyProxy* UQWLobbyProxy::GetRegionsForLobbies(UQuarrowWrapper* quarrowWrapper, const TArray<FString>& in_roomTypes)
{
	// Has to be answered before PingRegions is of use, since it is the request that makes the
	// regions known.
	return CallService<ThisClass>(quarrowWrapper, Lobby, &QuarrowLobby::getRegionsForLobbies, in_roomTypes);
}

UQWLobbyProxy* UQWLobbyProxy::PingRegions(UQuarrowWrapper* quarrowWrapper)
{
	// Takes no pins besides the wrapper: the regions to measure are those the lobby service
	// already holds.
	return CallService<ThisClass>(quarrowWrapper, Lobby, &QuarrowLobby::pingRegions);
}

UQWLobbyProxy* UQWLobbyProxy::GetLobbyInstances(UQuarrowWrapper* quarrowWrapper, const FString& in_lobbyType,
	const FString& criteriaJson)
{
	return CallService<ThisClass>(quarrowWrapper, Lobby, &QuarrowLobby::getLobbyInstances, in_lobbyType, criteriaJson);
}

UQWLobbyProxy* UQWLobbyProxy::GetLobbyInstancesWithPingData(UQuarrowWrapper* quarrowWrapper, const FString& in_lobbyType,
	const FString& in_criteriaJson)
{
	// Same two strings as getLobbyInstances, with the lobby type first; the ping data again comes
	// from the service.
	return CallService<ThisClass>(quarrowWrapper, Lobby, &QuarrowLobby::getLobbyInstancesWithPingData, in_lobbyType,
		in_criteriaJson);
}
