#pragma once

#include "CoreMinimal.h"
#include "QWPlatform.generated.h"

// The device platform of a push-notification token. The backend knows each by a short text
// (see QWPlatform::EnumToString); the numbers are what Blueprint graphs hold.
UENUM(BlueprintType)
enum class EQWPlatform : uint8
{
	GOOGLE_PLAY_ANDROID = 0,
	AMAZON_ANDROID = 1,
	BLACKBERRY = 2,
	FACEBOOK = 3,
	OCULUS = 4,
	IOS = 5,
	LINUX_PLATFORM = 6,
	MAC = 7,
	WEB = 8,
	WINDOWS = 9,
	WINDOWS_PHONE = 10,
	XBOX_360 = 11,
	PS3 = 12,
	XBOX_ONE = 13,
	PS4 = 14,
	WATCH_OS = 15,
	WII = 16,
	PS_VITA = 17,
	TIZEN = 18,
	ROKU = 19,
	NINTENDO = 20,
	VISION_OS = 21,
	UNKNOWN = 22
};

namespace QWPlatform
{
	// The text sent as "deviceType". NINTENDO has no text of its own and, like any value past
	// UNKNOWN, gives "TYPE_NOT_FOUND".
	QWCLIENTPLUGIN_API FString EnumToString(EQWPlatform platform);
}
