/*
 * Connects the matchmaking nodes to the client's matchmaking service, for the player's rating, the
 * shield, the search for opponents and switching matchmaking on or off. Each factory gives
 * CallService the shared getter pointer, one QuarrowMatchmaking method and its pins unchanged. No
 * rating or shield time is worked out or stored here.
 */
#include "BlueprintProxies/QWMatchmakingProxy.h"

#include "QuarrowClient.h"
#include "QuarrowMatchmaking.h"

namespace
{
	// Shared by all factories below, so they reach the same kind of service; its name must stay
	// distinct in the module because unity builds may merge source files.
	constexpr auto Matchmaking = &QuarrowClient::getMatchmakingService;
}

UQWMatchmakingProxy* UQWMatchmakingProxy::Read(UQuarrowWrapper* quarrowWrapper)
{
	return CallService<ThisClass>(quarrowWrapper, Matchmaking, &QuarrowMatchmaking::read);
}

UQWMatchmakingProxy* UQWMatchmakingProxy::SetPlayerRating(UQuarrowWrapper* quarrowWrapper, int32 playerRating)
{
	return CallService<ThisClass>(quarrowWrapper, Matchmaking, &QuarrowMatchmaking::setPlayerRating, playerRating);
}

UQWMatchmakingProxy* UQWMatchmakingProxy::ResetPlayerRating(UQuarrowWrapper* quarrowWrapper)
{
	return CallService<ThisClass>(quarrowWrapper, Matchmaking, &QuarrowMatchmaking::resetPlayerRating);
}

UQWMatchmakingProxy* UQWMatchmakingProxy::IncrementPlayerRating(UQuarrowWrapper* quarrowWrapper, int32 increment)
{
	return CallService<ThisClass>(quarrowWrapper, Matchmaking, &QuarrowMatchmaking::incrementPlayerRating, increment);
}

UQWMatchmakingProxy* UQWMatchmakingProxy::DecrementPlayerRating(UQuarrowWrapper* quarrowWrapper, int32 decrement)
{
	// The amount goes on as given, without a change of sign: to lower a rating by 50, pass 50, not
	// -50.
	return CallService<ThisClass>(quarrowWrapper, Matchmaking, &QuarrowMatchmaking::decrementPlayerRating, decrement);
}

UQWMatchmakingProxy* UQWMatchmakingProxy::TurnShieldOn(UQuarrowWrapper* quarrowWrapper)
{
	return CallService<ThisClass>(quarrowWrapper, Matchmaking, &QuarrowMatchmaking::turnShieldOn);
}

UQWMatchmakingProxy* UQWMatchmakingProxy::TurnShieldOnFor(UQuarrowWrapper* quarrowWrapper, int32 minutes)
{
	// The value is in minutes and is not converted, so an hour is 60.
	return CallService<ThisClass>(quarrowWrapper, Matchmaking, &QuarrowMatchmaking::turnShieldOnFor, minutes);
}

UQWMatchmakingProxy* UQWMatchmakingProxy::TurnShieldOff(UQuarrowWrapper* quarrowWrapper)
{
	return CallService<ThisClass>(quarrowWrapper, Matchmaking, &QuarrowMatchmaking::turnShieldOff);
}

UQWMatchmakingProxy* UQWMatchmakingProxy::IncrementShieldOnFor(UQuarrowWrapper* quarrowWrapper, int32 minutes)
{
	return CallService<ThisClass>(quarrowWrapper, Matchmaking, &QuarrowMatchmaking::incrementShieldOnFor, minutes);
}

UQWMatchmakingProxy* UQWMatchmakingProxy::FindPlayers(UQuarrowWrapper* quarrowWrapper, int32 rangeDelta, int32 numMatches)
{
	// rangeDelta comes before numMatches. Both are int32, so a swap compiles: 100 and 10 would
	// turn into a range of 10 with 100 matches.
	return CallService<ThisClass>(quarrowWrapper, Matchmaking, &QuarrowMatchmaking::findPlayers, rangeDelta, numMatches);
}

UQWMatchmakingProxy* UQWMatchmakingProxy::FindPlayersWithAttributes(UQuarrowWrapper* quarrowWrapper, int32 rangeDelta,
	int32 numMatches, const FString& jsonAttributes)
{
	return CallService<ThisClass>(quarrowWrapper, Matchmaking, &QuarrowMatchmaking::findPlayersWithAttributes, rangeDelta, numMatches,
		jsonAttributes);
}

UQWMatchmakingProxy* UQWMatchmakingProxy::FindPlayersUsingFilter(UQuarrowWrapper* quarrowWrapper, int32 rangeDelta,
	int32 numMatches, const FString& jsonExtraParms)
{
	return CallService<ThisClass>(quarrowWrapper, Matchmaking, &QuarrowMatchmaking::findPlayersUsingFilter, rangeDelta, numMatches,
		jsonExtraParms);
}

UQWMatchmakingProxy* UQWMatchmakingProxy::FindPlayersWithAttributesUsingFilter(UQuarrowWrapper* quarrowWrapper, int32 rangeDelta,
	int32 numMatches, const FString& jsonAttributes, const FString& jsonExtraParms)
{
	// Attributes come before the extra parameters. Both are JSON strings, so the wrong order shows
	// only at run time.
	return CallService<ThisClass>(quarrowWrapper, Matchmaking, &QuarrowMatchmaking::findPlayersWithAttributesUsingFilter, rangeDelta,
		numMatches, jsonAttributes, jsonExtraParms);
}

UQWMatchmakingProxy* UQWMatchmakingProxy::EnableMatchMaking(UQuarrowWrapper* quarrowWrapper)
{
	return CallService<ThisClass>(quarrowWrapper, Matchmaking, &QuarrowMatchmaking::enableMatchMaking);
}

UQWMatchmakingProxy* UQWMatchmakingProxy::DisableMatchMaking(UQuarrowWrapper* quarrow)
{
	// The wrapper is called quarrow only inside this definition; the pin takes its name from the
	// declaration in the header.
	return CallService<ThisClass>(quarrow, Matchmaking, &QuarrowMatchmaking::disableMatchMaking);
}
