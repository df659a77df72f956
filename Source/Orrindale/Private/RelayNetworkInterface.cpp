#include "RelayNetworkInterface.h"

#include "ConvertUtilities.h"
#include "QuarrowClient.h"
#include "QuarrowRelay.h"

#include <algorithm>
#include <limits>

namespace
{
	// A relay text: a prefix, the 36 characters of the profile id, then up to 70 characters
	// that are not part of it.
	constexpr int32 ProfileIdPrefixLength = 6;
	constexpr int32 ProfileIdLength = 36;
	constexpr int32 ProfileIdTrailerLength = 70;

	// The most UTF-8 bytes one UTF-16 code unit can stand for (a surrogate pair gives 4 for 2).
	constexpr int64 MaxUtf8BytesPerUnit = 3;
}

FString ARelayNetworkInterface::QWBytesToString(TArray<uint8> in_data)
{
	return ConvertUtilities::QWBytesToString(in_data);
}

TArray<uint8> ARelayNetworkInterface::QWStringToBytes(const FString& in_string)
{
	const int64 capacity = std::min<int64>(MaxUtf8BytesPerUnit * in_string.Len(), std::numeric_limits<int32>::max());
	TArray<uint8> bytes;
	bytes.SetNumUninitialized(static_cast<int32>(capacity));
	const int32 written = ConvertUtilities::QWStringToBytes(in_string, bytes.GetData(), bytes.Num());
	bytes.SetNum(written);
	return bytes;
}

FString ARelayNetworkInterface::GetQuarrowVersion(UQuarrowWrapper* wrapper)
{
	(void)wrapper;
	return QuarrowClient::s_quarrowClientVersion;
}

FString ARelayNetworkInterface::GetProfileIDFromNetID(int32 netId, UQuarrowWrapper* wrapper)
{
	QuarrowClient* client = IsValid(wrapper) ? wrapper->getClient() : nullptr;
	if (client == nullptr)
	{
		return FString();
	}
	return client->getRelayService()->getProfileIdForNetId(netId);
}

FString ARelayNetworkInterface::GetProfileIdFromString(FString data)
{
	// Relay texts come from other players: a short one is cut only as far as it reaches.
	data.RemoveAt(0, std::min(ProfileIdPrefixLength, data.Len()));
	const int32 trailer = std::min(ProfileIdTrailerLength, data.Len() - ProfileIdLength);
	if (trailer > 0)
	{
		data.RemoveAt(ProfileIdLength, trailer);
	}
	return data;
}
