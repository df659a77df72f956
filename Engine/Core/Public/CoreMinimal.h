#pragma once

// The engine's common header: basic types, strings, containers, smart pointers,
// logging, the platform clock, names, GUIDs, dates and colours.
#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/List.h"
#include "Containers/Map.h"
#include "Containers/Set.h"
#include "Containers/StringConv.h"
#include "Containers/UnrealString.h"
#include "Delegates/Delegate.h"
#include "HAL/CriticalSection.h"
#include "HAL/PlatformTime.h"
#include "Logging/LogMacros.h"
#include "Math/Color.h"
#include "Misc/CString.h"
#include "Misc/DateTime.h"
#include "Misc/Guid.h"
#include "Misc/Optional.h"
#include "Misc/Timespan.h"
#include "Templates/Function.h"
#include "Templates/SharedPointer.h"
#include "Templates/Tuple.h"
#include "Templates/TypeHash.h"
#include "Templates/UniquePtr.h"
#include "UObject/NameTypes.h"

#if __has_include("CoreMinimalExtras.h")
#include "CoreMinimalExtras.h"
#endif
