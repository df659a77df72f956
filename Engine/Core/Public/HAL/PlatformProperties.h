#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

// Static facts about the running platform.
struct FPlatformProperties
{
	// The platform's name as its configuration files name it: "Linux" here,
	// unless a test has set another.
	static const ANSICHAR* IniPlatformName();
	static const ANSICHAR* PlatformName() { return IniPlatformName(); }
	static bool IsGameOnly() { return true; }
	static bool IsServerOnly() { return false; }
	static bool IsClientOnly() { return false; }
	static bool HasEditorOnlyData() { return false; }
	static bool IsLittleEndian() { return true; }

	// Tests: report another platform name ("Mac", "Windows", ...); an empty
	// text restores the real one. The pointers the functions above returned
	// before stay valid until the next change.
	static void SetPlatformNameOverride(const FString& Name);
};
