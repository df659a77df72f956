/*
 * Declares the Blueprint nodes for finding, creating, joining, changing and leaving lobbies. A
 * graph that wants ping data has to run three steps on the same wrapper, each after the one before
 * has reported: GetRegionsForLobbies, PingRegions, then one of the nodes whose names end in
 * PingData. The lobby id is what ties the later nodes to a lobby, and the graph has to hold on to
 * it, as the class declares no fields.
 */
#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QuarrowWrapper.h"
#include "QWLobbyProxy.generated.h"

// The Blueprint face of the lobby service: each factory starts one lobby request (or the region
// ping measurement) with the node as its callback, following the node pattern of
// UQWBlueprintCallProxyBase, and passes its pins on unchanged and in order. The client's one lobby
// service is made by the first factory called on it, so ping data measured through PingRegions
// goes with the later ping-data requests of the same client. Each node reports once ("lobby", its
// operation; PingRegions "PING_DATA", or "GET_REGIONS_FOR_LOBBIES" 400/40358 before any regions are
// known) and is then released.
UCLASS(MinimalAPI)
class UQWLobbyProxy : public UQWBlueprintCallProxyBase
{
	// The macro also supplies ThisClass, which the definitions use to name the node type they
	// create; its text comes from the generated header, included last.
	GENERATED_BODY()

public:
	// The parameter names, prefix included, are what the pins are called after, so renaming one
	// breaks the wires of saved graphs.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Lobby")
	static UQWLobbyProxy* FindLobby(UQuarrowWrapper* quarrowWrapper, const FString& in_roomType, int32 in_rating,
		int32 in_maxSteps, const FString& in_algoJson, const FString& in_filterJson, bool in_isReady, const FString& in_extraJson,
		const FString& in_teamCode, const TArray<FString>& in_otherUserCxIds);

	// Adds in_timeoutSecs to the pins of FindLobby, before in_isReady. Changing a node from one
	// form to the other therefore needs one more input, which is not the case for the create and
	// join pairs.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Lobby")
	static UQWLobbyProxy* FindLobbyWithPingData(UQuarrowWrapper* quarrowWrapper, const FString& in_roomType, int32 in_rating,
		int32 in_maxSteps, const FString& in_algoJson, const FString& in_filterJson, int32 in_timeoutSecs, bool in_isReady,
		const FString& in_extraJson, const FString& in_teamCode, const TArray<FString>& in_otherUserCxIds);

	// in_extraJson, in_teamCode and in_configJson are three strings in a row; only their order
	// tells them apart in a C++ call.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Lobby")
	static UQWLobbyProxy* CreateLobby(UQuarrowWrapper* quarrowWrapper, const FString& in_roomType, int32 in_rating,
		int32 in_maxSteps, bool in_isReady, const FString& in_extraJson, const FString& in_teamCode, const FString& in_configJson,
		const TArray<FString>& in_otherUserCxIds);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Lobby")
	static UQWLobbyProxy* CreateLobbyWithPingData(UQuarrowWrapper* quarrowWrapper, const FString& in_roomType, int32 in_rating,
		int32 in_maxSteps, bool in_isReady, const FString& in_extraJson, const FString& in_teamCode, const FString& in_configJson,
		const TArray<FString>& in_otherUserCxIds);

	// in_otherUserCxIds comes third among the request's own pins, not last as in CreateLobby, and
	// there is no in_maxSteps.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Lobby")
	static UQWLobbyProxy* CreateLobbyWithConfig(UQuarrowWrapper* quarrowWrapper, const FString& in_roomType, int32 in_rating,
		const TArray<FString>& in_otherUserCxIds, bool in_isReady, const FString& in_extraJson, const FString& in_teamCode,
		const FString& in_configJson, const FString& in_configOverridesJson);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Lobby")
	static UQWLobbyProxy* CreateLobbyWithConfigAndPingData(UQuarrowWrapper* quarrowWrapper, const FString& in_roomType,
		int32 in_rating, const TArray<FString>& in_otherUserCxIds, bool in_isReady, const FString& in_extraJson,
		const FString& in_teamCode, const FString& in_configJson, const FString& in_configOverridesJson);

	// Takes everything FindLobbyWithPingData does plus in_configJson, placed just before the other
	// users.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Lobby")
	static UQWLobbyProxy* FindOrCreateLobby(UQuarrowWrapper* quarrowWrapper, const FString& in_roomType, int32 in_rating,
		int32 in_maxSteps, const FString& in_algoJson, const FString& in_filterJson, int32 in_timeoutSecs, bool in_isReady,
		const FString& in_extraJson, const FString& in_teamCode, const FString& in_configJson,
		const TArray<FString>& in_otherUserCxIds);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Lobby")
	static UQWLobbyProxy* FindOrCreateLobbyWithPingData(UQuarrowWrapper* quarrowWrapper, const FString& in_roomType,
		int32 in_rating, int32 in_maxSteps, const FString& in_algoJson, const FString& in_filterJson, int32 in_timeoutSecs,
		bool in_isReady, const FString& in_extraJson, const FString& in_teamCode, const FString& in_configJson,
		const TArray<FString>& in_otherUserCxIds);

	// The id is the only key; a graph without one cannot use this node.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Lobby")
	static UQWLobbyProxy* GetLobbyData(UQuarrowWrapper* quarrowWrapper, const FString& in_lobbyID);

	// Takes in_extraJson on each call, as the joining nodes do, beside the flag.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Lobby")
	static UQWLobbyProxy* UpdateReady(UQuarrowWrapper* quarrowWrapper, const FString& in_lobbyID, bool in_isReady,
		const FString& in_extraJson);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Lobby")
	static UQWLobbyProxy* SwitchTeam(UQuarrowWrapper* quarrowWrapper, const FString& in_lobbyID, const FString& in_teamCode);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Lobby")
	static UQWLobbyProxy* SendSignal(UQuarrowWrapper* quarrowWrapper, const FString& in_lobbyID, const FString& in_signalJson);

	// Has no in_rating or in_maxSteps, which belong to the nodes that search or create.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Lobby")
	static UQWLobbyProxy* JoinLobby(UQuarrowWrapper* quarrowWrapper, const FString& in_lobbyID, bool in_isReady,
		const FString& in_extraJson, const FString& in_teamCode, const TArray<FString>& in_otherUserCxIds);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Lobby")
	static UQWLobbyProxy* JoinLobbyWithPingData(UQuarrowWrapper* quarrowWrapper, const FString& in_lobbyID, bool in_isReady,
		const FString& in_extraJson, const FString& in_teamCode, const TArray<FString>& in_otherUserCxIds);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Lobby")
	static UQWLobbyProxy* LeaveLobby(UQuarrowWrapper* quarrowWrapper, const FString& in_lobbyID);

	// Needs a connection id beside the lobby id; LeaveLobby takes no such id.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Lobby")
	static UQWLobbyProxy* RemoveMember(UQuarrowWrapper* quarrowWrapper, const FString& in_lobbyID,
		const FString& in_connectionId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Lobby")
	static UQWLobbyProxy* UpdateSettings(UQuarrowWrapper* quarrowWrapper, const FString& in_lobbyID,
		const FString& in_configJson);

	// Works on a search, not on a lobby: the type and the entry id have to belong to the same find
	// request.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Lobby")
	static UQWLobbyProxy* CancelFindRequest(UQuarrowWrapper* quarrowWrapper, const FString& in_lobbyType,
		const FString& in_entryId);

	// Takes a list, so one request can cover the room types that are to be pinged.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Lobby")
	static UQWLobbyProxy* GetRegionsForLobbies(UQuarrowWrapper* quarrowWrapper, const TArray<FString>& in_roomTypes);

	// Run it only after GetRegionsForLobbies has answered on this wrapper; otherwise the node ends
	// in the 400/40358 error instead of measuring.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Lobby")
	static UQWLobbyProxy* PingRegions(UQuarrowWrapper* quarrowWrapper);

	// criteriaJson lacks the in_ prefix that the ping form has, so the two nodes show differently
	// named pins for the same input.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Lobby")
	static UQWLobbyProxy* GetLobbyInstances(UQuarrowWrapper* quarrowWrapper, const FString& in_lobbyType,
		const FString& criteriaJson);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Lobby")
	static UQWLobbyProxy* GetLobbyInstancesWithPingData(UQuarrowWrapper* quarrowWrapper, const FString& in_lobbyType,
		const FString& in_criteriaJson);

};
