#pragma once

#include "CoreMinimal.h"
#include "QWAuthenticationType.generated.h"

// The kind of identity a login, attach, merge or detach is made with. The numeric values are
// part of the interface (Blueprint graphs and saved data hold them), so new kinds go at the end.
UENUM(BlueprintType)
enum class EQWAuthType : uint8
{
	Anonymous,
	Universal,
	Email,
	Facebook,
	FacebookLimited,
	Oculus,
	PlaystationNetwork,
	PlaystationNetwork5,
	GameCenter,
	Steam,
	Google,
	GoogleOpenId,
	Apple,
	Twitter,
	Parse,
	Handoff,
	SettopHandoff,
	External,
	Ultra,
	Nintendo,
	EpicGames,
	Unknown
};

namespace QWAuthType
{
	// The text the backend knows the kind by, sent as "authenticationType". A value that is no
	// enumerator gives "TYPE_NOT_FOUND"; so does Nintendo, which has no text of its own.
	QWCLIENTPLUGIN_API FString EnumToString(EQWAuthType authType);
}
