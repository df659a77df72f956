/*
 * Turns a platform value into its wire name through a table.
 */
#include "QWPlatform.h"

#include "EnumWireNames.h"

namespace
{
	const TCHAR* const PlatformWireNames[] = {
		TEXT("ANG"),
		TEXT("AMAZON"),
		TEXT("BB"),
		TEXT("FB"),
		TEXT("OCULUS"),
		TEXT("IOS"),
		TEXT("LINUX"),
		TEXT("MAC"),
		TEXT("WEB"),
		TEXT("WINDOWS"),
		TEXT("WINP"),
		TEXT("XBOX_360"),
		TEXT("PS3"),
		TEXT("XBOX_ONE"),
		TEXT("PS4"),
		TEXT("WATCH_OS"),
		TEXT("WII"),
		TEXT("PS_VITA"),
		TEXT("TIZEN"),
		TEXT("ROKU"),
		TEXT("TYPE_NOT_FOUND"), // NINTENDO
		TEXT("VISION_OS"),
		TEXT("UNKNOWN"),
	};

	// UNKNOWN has to stay the last enumerator: with 23 names its value must be 22. Only the count
	// is checked, so keep the names in the enum's order.
	static_assert(UE_ARRAY_COUNT(PlatformWireNames) == static_cast<size_t>(EQWPlatform::UNKNOWN) + 1,
		"one wire name per platform");
}

FString QWPlatform::EnumToString(EQWPlatform platform)
{
	return WireNameOf(platform, PlatformWireNames, TypeNotFoundWireName);
}
