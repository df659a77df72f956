/*
 * Forwards client-wide settings, actions and queries from Blueprint to a wrapper or its client,
 * with no proxy to wait on and no success or failure delegate. Calls on the wrapper itself go
 * through FindWrapperOrWarn, actions on the client through WithClient, and queries through
 * ReadClient, whose template argument is the returned type. Each of these gets the node's name for
 * the log. Initialization has to come before the service-call nodes, which otherwise report
 * OnFailure. The library version is the one value read without a wrapper.
 */
#include "BlueprintProxies/QWClientProxy.h"

#include "QuarrowAuthentication.h"
#include "QuarrowClient.h"
#include "QuarrowComms.h"
#include "QuarrowRTTComms.h"

namespace
{
	using C = QuarrowClient&;
}

// --- Initialisation and pump -----------------------------------------------------------------------

void UQWClientProxy::Initialize(UQuarrowWrapper* quarrowWrapper, FString serverUrl, FString secretKey, FString appId, FString version)
{
	// FindWrapper also refuses a wrapper whose getClient is null, so the client object must exist
	// before this call, though it need not be initialized yet. When refused, the node logs a
	// warning and does nothing.
	if (UQuarrowWrapper* wrapper = FindWrapperOrWarn(quarrowWrapper, TEXT("Initialize")))
	{
		wrapper->initialize(serverUrl, secretKey, appId, version);
	}
}

void UQWClientProxy::InitializeWithApps(UQuarrowWrapper* quarrowWrapper, const TMap<FString, FString>& secretMap, FString serverUrl,
	FString appId, FString version)
{
	// The order changes on the way: the node takes the secret map first, while the wrapper wants
	// it after the app id.
	if (UQuarrowWrapper* wrapper = FindWrapperOrWarn(quarrowWrapper, TEXT("InitializeWithApps")))
	{
		wrapper->initializeWithApps(serverUrl, appId, secretMap, version, TEXT("company"), TEXT("appName"));
	}
}

void UQWClientProxy::InitializeIdentity(UQuarrowWrapper* quarrowWrapper, FString profileId, FString anonymousId)
{
	// The lambda captures the parameters by reference, so it is valid only while this function
	// runs and must not be stored. The same holds for the other [&] lambdas below.
	WithClient(quarrowWrapper, TEXT("InitializeIdentity"), [&](C client) { client.initializeIdentity(profileId, anonymousId); });
}

void UQWClientProxy::RunCallbacks(UQuarrowWrapper* quarrowWrapper)
{
	// Pumping belongs to the wrapper, so this uses the wrapper lookup and not WithClient.
	if (UQuarrowWrapper* wrapper = FindWrapperOrWarn(quarrowWrapper, TEXT("RunCallbacks")))
	{
		wrapper->runCallbacks();
	}
}

// --- State and reset -------------------------------------------------------------------------------

bool UQWClientProxy::IsAuthenticated(UQuarrowWrapper* quarrowWrapper)
{
	// The answer comes from the comms object, although the profile id and response compression are
	// handled by the authentication service.
	return ReadClient<bool>(quarrowWrapper, TEXT("IsAuthenticated"), [](C client) { return client.getComms()->IsAuthenticated(); });
}

bool UQWClientProxy::IsInitialized(UQuarrowWrapper* quarrowWrapper)
{
	// Reads the same state that RunStart tests: while it is false, a service-call node sends
	// nothing and reports OnFailure with NotInitializedReason.
	return ReadClient<bool>(quarrowWrapper, TEXT("IsInitialized"), [](C client) { return client.getComms()->IsInitialized(); });
}

void UQWClientProxy::ResetCommunication(UQuarrowWrapper* quarrowWrapper)
{
	// Goes through the client, not straight to its comms.
	WithClient(quarrowWrapper, TEXT("ResetCommunication"), [](C client) { client.resetCommunication(); });
}

void UQWClientProxy::EnableLogging(UQuarrowWrapper* quarrowWrapper, bool shouldEnable)
{
	WithClient(quarrowWrapper, TEXT("EnableLogging"), [&](C client) { client.enableLogging(shouldEnable); });
}

// --- Compression -----------------------------------------------------------------------------------

void UQWClientProxy::EnableCompression(UQuarrowWrapper* quarrowWrapper, bool isEnabled)
{
	// Compression has two halves kept in different places: requests in the comms, responses in the
	// authentication service. EnableCompression(true) followed by EnableCompressedResponses(false)
	// therefore switches only the response half back off.
	WithClient(quarrowWrapper, TEXT("EnableCompression"), [&](C client) {
		client.getComms()->EnableCompressedRequests(isEnabled);
		client.getAuthenticationService()->setCompressResponses(isEnabled);
	});
}

void UQWClientProxy::EnableCompressedRequests(UQuarrowWrapper* quarrowWrapper, bool isEnabled)
{
	// Sets the request half alone and leaves the authentication service's response setting
	// untouched.
	WithClient(quarrowWrapper, TEXT("EnableCompressedRequests"), [&](C client) { client.getComms()->EnableCompressedRequests(isEnabled); });
}

void UQWClientProxy::EnableCompressedResponses(UQuarrowWrapper* quarrowWrapper, bool isEnabled)
{
	// Sets the response half alone, through the authentication service.
	WithClient(quarrowWrapper, TEXT("EnableCompressedResponses"),
		[&](C client) { client.getAuthenticationService()->setCompressResponses(isEnabled); });
}

// --- Heartbeat and time-outs -----------------------------------------------------------------------

void UQWClientProxy::Heartbeat(UQuarrowWrapper* quarrowWrapper)
{
	// Asks for one heartbeat now; the regular spacing is set by SetHeartbeatInterval.
	WithClient(quarrowWrapper, TEXT("Heartbeat"), [](C client) { client.getComms()->Heartbeat(); });
}

void UQWClientProxy::SetHeartbeatInterval(UQuarrowWrapper* quarrowWrapper, int32 intervalInMilliseconds)
{
	// This value is in milliseconds, while the authentication and upload time-outs are in seconds:
	// half a minute is 30000 here and 30 there.
	WithClient(quarrowWrapper, TEXT("SetHeartbeatInterval"), [&](C client) { client.getComms()->SetHeartbeatInterval(intervalInMilliseconds); });
}

void UQWClientProxy::SetPacketTimeouts(UQuarrowWrapper* quarrowWrapper, const TArray<int32>& timeouts)
{
	// The pipeline keeps its list when given an empty one: every attempt reads its time-out there.
	WithClient(quarrowWrapper, TEXT("SetPacketTimeouts"), [&](C client) { client.getComms()->SetPacketTimeouts(timeouts); });
}

TArray<int32> UQWClientProxy::GetPacketTimeouts(UQuarrowWrapper* quarrowWrapper)
{
	// The list is returned by value, so editing it in a graph changes nothing until it is passed
	// to SetPacketTimeouts.
	return ReadClient<TArray<int32>>(quarrowWrapper, TEXT("GetPacketTimeouts"), [](C client) { return client.getComms()->GetPacketTimeouts(); });
}

void UQWClientProxy::SetPacketTimeoutsToDefault(UQuarrowWrapper* quarrowWrapper)
{
	// The way back to the default list, since an empty array given to SetPacketTimeouts leaves the
	// current one in place.
	WithClient(quarrowWrapper, TEXT("SetPacketTimeoutsToDefault"), [](C client) { client.getComms()->SetPacketTimeoutsToDefault(); });
}

void UQWClientProxy::SetAuthenticationPacketTimeout(UQuarrowWrapper* quarrowWrapper, int32 timeoutSecs)
{
	// A single number of seconds, set apart from the list of packet time-outs.
	WithClient(quarrowWrapper, TEXT("SetAuthenticationPacketTimeout"),
		[&](C client) { client.getComms()->SetAuthenticationPacketTimeout(timeoutSecs); });
}

int32 UQWClientProxy::GetAuthenticationPacketTimeout(UQuarrowWrapper* quarrowWrapper)
{
	// Gives seconds, the unit its setter takes, so a value read here can be passed back unchanged.
	return ReadClient<int32>(quarrowWrapper, TEXT("GetAuthenticationPacketTimeout"),
		[](C client) { return client.getComms()->GetAuthenticationPacketTimeout(); });
}

// --- Error reporting -------------------------------------------------------------------------------

void UQWClientProxy::SetOldStyleStatusMessageErrorCallback(UQuarrowWrapper* quarrowWrapper, bool enabled)
{
	// The switch is set on the comms, which the wrapper's nodes share, so it is not a choice for
	// one request.
	WithClient(quarrowWrapper, TEXT("SetOldStyleStatusMessageErrorCallback"),
		[&](C client) { client.getComms()->SetOldStyleStatusMessageErrorCallback(enabled); });
}

void UQWClientProxy::SetErrorCallbackOn202Status(UQuarrowWrapper* quarrowWrapper, bool isError)
{
	// HTTP 202 means accepted but not finished. Whether that counts as an error is set on the
	// shared comms, not for each node.
	WithClient(quarrowWrapper, TEXT("SetErrorCallbackOn202Status"), [&](C client) { client.getComms()->SetErrorCallbackOn202Status(isError); });
}

// --- Uploads ---------------------------------------------------------------------------------------

void UQWClientProxy::SetUploadLowTransferRateTimeout(UQuarrowWrapper* quarrowWrapper, int32 timeoutSecs)
{
	// Takes seconds. The transfer rate that goes with it is set separately, through
	// SetUploadLowTransferRateThreshold.
	WithClient(quarrowWrapper, TEXT("SetUploadLowTransferRateTimeout"),
		[&](C client) { client.getComms()->SetUploadLowTransferRateTimeout(timeoutSecs); });
}

int32 UQWClientProxy::GetUploadLowTransferRateTimeout(UQuarrowWrapper* quarrowWrapper)
{
	// Returns seconds, not a rate.
	return ReadClient<int32>(quarrowWrapper, TEXT("GetUploadLowTransferRateTimeout"),
		[](C client) { return client.getComms()->GetUploadLowTransferRateTimeout(); });
}

void UQWClientProxy::SetUploadLowTransferRateThreshold(UQuarrowWrapper* quarrowWrapper, int32 bytesPerSec)
{
	// Takes bytes per second, so 2 KiB per second is 2048, not 2.
	WithClient(quarrowWrapper, TEXT("SetUploadLowTransferRateThreshold"),
		[&](C client) { client.getComms()->SetUploadLowTransferRateThreshold(bytesPerSec); });
}

int32 UQWClientProxy::GetUploadLowTransferRateThreshold(UQuarrowWrapper* quarrowWrapper)
{
	// Returns bytes per second, to be read together with the time-out in seconds.
	return ReadClient<int32>(quarrowWrapper, TEXT("GetUploadLowTransferRateThreshold"),
		[](C client) { return client.getComms()->GetUploadLowTransferRateThreshold(); });
}

// --- Ids and versions ------------------------------------------------------------------------------

FString UQWClientProxy::GetAppId(UQuarrowWrapper* quarrowWrapper)
{
	// The app id, session id and release platform are read from the client itself.
	return ReadClient<FString>(quarrowWrapper, TEXT("GetAppId"), [](C client) { return client.getAppId(); });
}

FString UQWClientProxy::GetSessionId(UQuarrowWrapper* quarrowWrapper)
{
	// Read afresh on each call; no copy is kept here, so a graph that stores the id has to ask
	// again to see a change.
	return ReadClient<FString>(quarrowWrapper, TEXT("GetSessionId"), [](C client) { return client.getSessionId(); });
}

FString UQWClientProxy::GetReleasePlatform(UQuarrowWrapper* quarrowWrapper)
{
	return ReadClient<FString>(quarrowWrapper, TEXT("GetReleasePlatform"), [](C client) { return client.getReleasePlatform(); });
}

FString UQWClientProxy::GetQuarrowClientVersion(UQuarrowWrapper* /*quarrowWrapper*/)
{
	// The version is the library's, whichever wrapper is asked.
	return QuarrowClient::s_quarrowClientVersion;
}

FString UQWClientProxy::GetProfileId(UQuarrowWrapper* quarrowWrapper)
{
	// Held by the authentication service and not by the client, so it takes one more step than the
	// ids above.
	return ReadClient<FString>(quarrowWrapper, TEXT("GetProfileId"), [](C client) { return client.getAuthenticationService()->getProfileId(); });
}

FString UQWClientProxy::GetEventServer(UQuarrowWrapper* quarrowWrapper)
{
	// Comes from the real-time comms object, which is separate from the comms used elsewhere here.
	return ReadClient<FString>(quarrowWrapper, TEXT("GetEventServer"), [](C client) { return client.getRTTComms()->getEventServer(); });
}

// --- Message caching and bundling ------------------------------------------------------------------

void UQWClientProxy::EnableNetworkErrorMessageCaching(UQuarrowWrapper* quarrowWrapper, bool enabled)
{
	// Switches the caching that RetryCachedMessages and FlushCachedMessages work with.
	WithClient(quarrowWrapper, TEXT("EnableNetworkErrorMessageCaching"),
		[&](C client) { client.getComms()->EnableNetworkErrorMessageCaching(enabled); });
}

void UQWClientProxy::RetryCachedMessages(UQuarrowWrapper* quarrowWrapper)
{
	// Takes no selection: the request covers the cache as a whole.
	WithClient(quarrowWrapper, TEXT("RetryCachedMessages"), [](C client) { client.getComms()->RetryCachedMessages(); });
}

void UQWClientProxy::FlushCachedMessages(UQuarrowWrapper* quarrowWrapper, bool sendApiErrorCallbacks)
{
	// The flag matters to waiting service-call nodes: a proxy's Report, which broadcasts and then
	// cleans up, runs only when an answer or an error reaches it.
	WithClient(quarrowWrapper, TEXT("FlushCachedMessages"), [&](C client) { client.getComms()->FlushCachedMessages(sendApiErrorCallbacks); });
}

void UQWClientProxy::InsertEndOfMessageBundleMarker(UQuarrowWrapper* quarrowWrapper)
{
	// The marker goes in at the moment of the call, so its place among the surrounding service
	// calls matters.
	WithClient(quarrowWrapper, TEXT("InsertEndOfMessageBundleMarker"), [](C client) { client.getComms()->InsertEndOfMessageBundleMarker(); });
}

// --- Country and language --------------------------------------------------------------------------

void UQWClientProxy::OverrideCountryCode(UQuarrowWrapper* quarrowWrapper, FString countryCode)
{
	// The code is passed on as typed, with no check of its form.
	WithClient(quarrowWrapper, TEXT("OverrideCountryCode"), [&](C client) { client.overrideCountryCode(countryCode); });
}

void UQWClientProxy::OverrideLanguageCode(UQuarrowWrapper* quarrowWrapper, FString languageCode)
{
	// Independent of the country: each override is a separate call on the client.
	WithClient(quarrowWrapper, TEXT("OverrideLanguageCode"), [&](C client) { client.overrideLanguageCode(languageCode); });
}

FString UQWClientProxy::GetCountryCode(UQuarrowWrapper* quarrowWrapper)
{
	// Reads from the client, the same object OverrideCountryCode writes to.
	return ReadClient<FString>(quarrowWrapper, TEXT("GetCountryCode"), [](C client) { return client.getCountryCode(); });
}

FString UQWClientProxy::GetLanguageCode(UQuarrowWrapper* quarrowWrapper)
{
	// The counterpart of OverrideLanguageCode, read from the client in the same way.
	return ReadClient<FString>(quarrowWrapper, TEXT("GetLanguageCode"), [](C client) { return client.getLanguageCode(); });
}
