// The real-time enumerations as the reflection registers them: names, values and the hidden _MAX
// entry.

#include "CoreMinimal.h"
#include "QWRTTConnectionStatus.h"
#include "QWRTTConnectionType.h"
#include "QWRelayChannel.h"
#include "QWRelayConnectionType.h"
#include "QWWebsocketStatus.h"
#include "UObject/Class.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	// Entries must be listed in index order, since each is compared with the entry at the same
	// position. A failed ASSERT returns from this helper only, so the caller still checks its
	// remaining enumerations.
	void ExpectEntries(UEnum* Enum, const char* TypeName, const std::vector<std::pair<const char*, int64>>& Entries)
	{
		ASSERT_NE(Enum, nullptr) << TypeName;
		EXPECT_EQ(Enum->GetCppForm(), UEnum::ECppForm::EnumClass) << TypeName;
		// Compares pointers: looking the type up by its script path must give the same object as
		// StaticEnum, not an equal copy.
		EXPECT_EQ(Enum, FReflectionRegistry::FindEnum(FString(TEXT("/Script/QWClientPlugin.")) + FString(TypeName))) << TypeName;
		// The hidden entry is counted too, so the single-valued QWRTTConnectionType must report 2.
		// The loop below leaves that last entry unchecked.
		ASSERT_EQ(Enum->NumEnums(), static_cast<int32>(Entries.size()) + 1) << TypeName << ": the values and _MAX";
		for (int32 Index = 0; Index < static_cast<int32>(Entries.size()); ++Index)
		{
			// Registered names carry their type, as in "QWRelayChannel::LowPriority".
			const std::string Expected = std::string(TypeName) + "::" + Entries[Index].first;
			EXPECT_EQ(ToUtf8(Enum->GetNameByIndex(Index).ToString()), Expected);
			EXPECT_EQ(Enum->GetValueByIndex(Index), Entries[Index].second) << Expected;
		}
	}
}

TEST(RealTimeTypes, EnumerationsAreRegisteredWithTheirNamesAndValues)
{
	ExpectEntries(StaticEnum<QWRTTConnectionType>(), "QWRTTConnectionType", { { "WEBSOCKET", 0 } });
	ExpectEntries(StaticEnum<QWRTTConnectionStatus>(), "QWRTTConnectionStatus", { { "CONNECTED", 0 }, { "CONNECTING", 1 }, { "DISCONNECTED", 2 }, { "DISCONNECTING", 3 } });
	ExpectEntries(StaticEnum<QWWebsocketStatus>(), "QWWebsocketStatus", { { "OPEN", 0 }, { "CLOSED", 1 }, { "MESSAGE", 2 }, { "SOCKETERROR", 3 }, { "NONE", 4 } });
	ExpectEntries(StaticEnum<QWRelayConnectionType>(), "QWRelayConnectionType", { { "WEBSOCKET", 0 }, { "TCP", 1 }, { "UDP", 2 } });
	ExpectEntries(StaticEnum<QWRelayChannel>(), "QWRelayChannel", { { "HighPriority1", 0 }, { "HighPriority2", 1 }, { "NormalPriority", 2 }, { "LowPriority", 3 } });
	// Checked at compile time. The proxy node tests read an enum result through a uint8 pointer,
	// which needs one-byte storage.
	static_assert(sizeof(QWRelayChannel) == 1 && sizeof(QWWebsocketStatus) == 1 && sizeof(QWRTTConnectionStatus) == 1);
}
