#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

// The platform application layer. There is no desktop session here: the
// clipboard is the process's own, which tests read back.
struct FPlatformApplicationMisc
{
	static void ClipboardCopy(const TCHAR* Str);
	static void ClipboardPaste(FString& Dest);

	// Tests: the last text copied and the number of copies since the last reset.
	static FString GetLastClipboardCopy();
	static int32 GetClipboardCopyCount();
	static void ResetClipboard();
};
