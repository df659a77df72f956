#include "QWAuthenticationType.h"

namespace
{
	// Indexed by the enumerator's value. Nintendo has no text of the backend's vocabulary here,
	// so it is sent as the not-found text.
	const TCHAR* const AuthTypeWireNames[] = {
		TEXT("Anonymous"),
		TEXT("Universal"),
		TEXT("Email"),
		TEXT("Facebook"),
		TEXT("FacebookLimited"),
		TEXT("Oculus"),
		TEXT("PlaystationNetwork"),
		TEXT("PlaystationNetwork5"),
		TEXT("GameCenter"),
		TEXT("Steam"),
		TEXT("Google"),
		TEXT("GoogleOpenId"),
		TEXT("Apple"),
		TEXT("Twitter"),
		TEXT("Parse"),
		TEXT("Handoff"),
		TEXT("SettopHandoff"),
		TEXT("External"),
		TEXT("Ultra"),
		TEXT("TYPE_NOT_FOUND"),
		TEXT("EpicGames"),
		TEXT("Unknown"),
	};

	static_assert(UE_ARRAY_COUNT(AuthTypeWireNames) == static_cast<size_t>(EQWAuthType::Unknown) + 1,
		"one wire name per authentication type");
}

FString QWAuthType::EnumToString(EQWAuthType authType)
{
	const uint8 index = static_cast<uint8>(authType);
	if (index < UE_ARRAY_COUNT(AuthTypeWireNames))
	{
		return FString(AuthTypeWireNames[index]);
	}
	return FString(TEXT("TYPE_NOT_FOUND"));
}
