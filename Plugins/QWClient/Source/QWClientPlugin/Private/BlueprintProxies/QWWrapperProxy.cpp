/*
 * Gives Blueprints a way to create a QuarrowWrapper, choose a default one, initialise it, log in
 * and out, reset passwords and edit the stored ids. The nodes that return a proxy start a request
 * through CallWrapper, CallService or StartCall, while the others look up a wrapper with
 * FindWrapperOrWarn and act on it at once, doing nothing more if none is found. The state shared
 * here is the default instance, which SetDefaultQuarrowInstance roots and
 * ClearDefaultQuarrowInstance unroots. Those two have to stay paired, or a wrapper would remain in
 * memory after its use.
 */
#include "BlueprintProxies/QWWrapperProxy.h"

#include "QuarrowAuthentication.h"
#include "QuarrowClient.h"
#include "UObject/UObjectGlobals.h"

// One default for the whole process. The weak pointer does not keep the wrapper alive; the root
// set does that. If the wrapper is destroyed all the same, this pointer reads as null instead of
// dangling.
TWeakObjectPtr<UQuarrowWrapper> UQWWrapperProxy::DefaultQuarrowInstance;

namespace
{
	// Names the getter used by the password resets that go to the authentication service directly
	// instead of through a method of the wrapper.
	constexpr auto Authentication = &QuarrowClient::getAuthenticationService;
}

// --- The wrapper and the default instance --------------------------------------------------------

UQuarrowWrapper* UQWWrapperProxy::CreateQuarrowWrapper(const FString& wrapperName)
{
	// The transient package is never saved to disk and, as outer, does not keep the wrapper alive.
	// Until a property holds the returned object or SetDefaultQuarrowInstance roots it, garbage
	// collection may take it.
	UQuarrowWrapper* wrapper = NewObject<UQuarrowWrapper>(GetTransientPackage());
	// Assigned after NewObject has returned, so the constructor of UQuarrowWrapper runs without
	// this name.
	wrapper->m_wrapperName = wrapperName;
	return wrapper;
}

void UQWWrapperProxy::SetDefaultQuarrowInstance(UQuarrowWrapper* quarrowWrapper)
{
	// The old default is unrooted before the new one is stored, since the pointer to it is lost
	// afterwards. Going from wrapper A to wrapper B therefore leaves B as the one rooted here.
	// Setting A again unroots and roots it within the same call.
	ClearDefaultQuarrowInstance();
	// A wrapper whose destruction has begun cannot be the default: rooting it would keep it forever.
	if (!IsValid(quarrowWrapper))
	{
		// The old default is already gone at this point, so passing null works as a clear and does
		// not keep the previous wrapper.
		return;
	}
	// Incremental garbage collection spreads its search for reachable objects over several frames,
	// so this call can fall in the middle of one.
	if (IsIncrementalReachabilityAnalysisPending())
	{
		// Marks the wrapper for the search already under way, which may have dealt with the root
		// set before this wrapper joins it. Without the mark, that pass could still treat the
		// wrapper as unreachable.
		quarrowWrapper->MarkAsReachable();
	}
	DefaultQuarrowInstance = quarrowWrapper;
	// Rooting is a flag, not a count, so one RemoveFromRoot undoes it however often the wrapper
	// was rooted. From here the wrapper lives until the default is replaced or cleared, even if no
	// graph holds it.
	quarrowWrapper->AddToRoot();
}

void UQWWrapperProxy::ClearDefaultQuarrowInstance()
{
	// Also a default whose destruction began elsewhere: rooted, it could never be freed.
	if (UQuarrowWrapper* wrapper = DefaultQuarrowInstance.Get(/*bEvenIfPendingKill*/ true))
	{
		// Ends the hold taken in SetDefaultQuarrowInstance but does not destroy the wrapper: it
		// lives on while something else refers to it, and is otherwise left to a later garbage
		// collection.
		wrapper->RemoveFromRoot();
	}
	// Comes after the unrooting because the pointer is needed to find the wrapper. With no default
	// set, this line is all that takes effect, so clearing twice does no harm.
	DefaultQuarrowInstance.Reset();
}

// --- Initialisation ------------------------------------------------------------------------------

bool UQWWrapperProxy::Init(UQuarrowWrapper* quarrowWrapper)
{
	// The literal repeats the node's name by hand, here and in the other lookups, so a renamed
	// node needs its text changed too.
	UQuarrowWrapper* wrapper = FindWrapperOrWarn(quarrowWrapper, TEXT("Init"));
	// The null test comes first and cuts the expression short, so init is not called without a
	// wrapper. A false result therefore has two meanings: no wrapper was found, or init itself
	// gave false.
	return wrapper && wrapper->init();
}

void UQWWrapperProxy::Initialize(UQuarrowWrapper* quarrowWrapper, FString serverUrl, FString secretKey, FString appId, FString version)
{
	if (UQuarrowWrapper* wrapper = FindWrapperOrWarn(quarrowWrapper, TEXT("Initialize")))
	{
		// Nothing is returned to the graph, so a missing wrapper does not show in the flow of the
		// node. All four arguments are strings: secretKey comes second and appId third, and the
		// compiler would accept them in any order.
		wrapper->initialize(serverUrl, secretKey, appId, version);
	}
}

void UQWWrapperProxy::InitializeWithApps(UQuarrowWrapper* quarrowWrapper, FString serverUrl, FString appId, TMap<FString, FString> secretMap,
	FString version, FString company, FString appName)
{
	if (UQuarrowWrapper* wrapper = FindWrapperOrWarn(quarrowWrapper, TEXT("InitializeWithApps")))
	{
		// Here appId is second, the place that secretKey has in Initialize, and a map of secrets
		// follows in place of the single key. version, company and appName are again plain strings
		// whose order must be kept by hand.
		wrapper->initializeWithApps(serverUrl, appId, secretMap, version, company, appName);
	}
}

void UQWWrapperProxy::SetAlwaysAllowProfileSwitch(UQuarrowWrapper* quarrowWrapper, bool alwaysAllow)
{
	if (UQuarrowWrapper* wrapper = FindWrapperOrWarn(quarrowWrapper, TEXT("SetAlwaysAllowProfileSwitch")))
	{
		// Changes a setting on the wrapper found by the lookup, not on the proxy class, so a
		// second wrapper needs its own call.
		wrapper->setAlwaysAllowProfileSwitch(alwaysAllow);
	}
}

void UQWWrapperProxy::EnableAutoReconnect(UQuarrowWrapper* quarrowWrapper, bool enabled)
{
	if (UQuarrowWrapper* wrapper = FindWrapperOrWarn(quarrowWrapper, TEXT("EnableAutoReconnect")))
	{
		wrapper->enableAutoReconnect(enabled);
	}
}

// --- Logins through the wrapper --------------------------------------------------------------------

UQWWrapperProxy* UQWWrapperProxy::AuthenticateAnonymous(UQuarrowWrapper* quarrowWrapper)
{
	return StartCall<ThisClass>(quarrowWrapper, [](UQuarrowWrapper& wrapper, IServerCallback* callback) {
		// Written as a lambda because the callback comes first and a further argument follows it,
		// whereas the Game Center calls below take the callback last. The true is fixed here and
		// the node has no pin for it. The lambda captures nothing, since there are no login values
		// to pass.
		wrapper.authenticateAnonymous(callback, true);
	});
}

UQWWrapperProxy* UQWWrapperProxy::AuthenticateEmailPassword(UQuarrowWrapper* quarrowWrapper, FString email, FString password, bool forceCreate)
{
	// Most logins have this form: a pointer to the wrapper's method, then the pins in the order of
	// that method's parameters. The callback is not named because CallWrapper deals with it. The
	// ids and passwords are neighbouring strings, so their order has to be checked by eye.
	return CallWrapper<ThisClass>(quarrowWrapper, &UQuarrowWrapper::authenticateEmailPassword, email, password, forceCreate);
}

UQWWrapperProxy* UQWWrapperProxy::AuthenticateUniversal(UQuarrowWrapper* quarrowWrapper, FString userid, FString password, bool forceCreate)
{
	return CallWrapper<ThisClass>(quarrowWrapper, &UQuarrowWrapper::authenticateUniversal, userid, password, forceCreate);
}

UQWWrapperProxy* UQWWrapperProxy::AuthenticateExternal(UQuarrowWrapper* quarrowWrapper, FString userid, FString token, FString externalAuthName,
	bool forceCreate)
{
	// externalAuthName comes after the token; three strings in a row make the order here easy to
	// break without a compile error.
	return CallWrapper<ThisClass>(quarrowWrapper, &UQuarrowWrapper::authenticateExternal, userid, token, externalAuthName, forceCreate);
}

UQWWrapperProxy* UQWWrapperProxy::AuthenticateFacebook(UQuarrowWrapper* quarrowWrapper, FString fbUserId, FString fbAuthToken, bool forceCreate)
{
	return CallWrapper<ThisClass>(quarrowWrapper, &UQuarrowWrapper::authenticateFacebook, fbUserId, fbAuthToken, forceCreate);
}

UQWWrapperProxy* UQWWrapperProxy::AuthenticateFacebookLimited(UQuarrowWrapper* quarrowWrapper, FString fbLimitedUserId, FString fbAuthToken,
	bool forceCreate)
{
	return CallWrapper<ThisClass>(quarrowWrapper, &UQuarrowWrapper::authenticateFacebookLimited, fbLimitedUserId, fbAuthToken, forceCreate);
}

UQWWrapperProxy* UQWWrapperProxy::AuthenticateOculus(UQuarrowWrapper* quarrowWrapper, FString oculusUserId, FString oculusNonce, bool forceCreate)
{
	return CallWrapper<ThisClass>(quarrowWrapper, &UQuarrowWrapper::authenticateOculus, oculusUserId, oculusNonce, forceCreate);
}

UQWWrapperProxy* UQWWrapperProxy::AuthenticatePlaystationNetwork(UQuarrowWrapper* quarrowWrapper, FString psnAccountId, FString psnAuthToken,
	bool forceCreate)
{
	// Has the same pins as AuthenticatePlaystation5, so the method pointer is the one thing that
	// tells the two logins apart.
	return CallWrapper<ThisClass>(quarrowWrapper, &UQuarrowWrapper::authenticatePlaystationNetwork, psnAccountId, psnAuthToken, forceCreate);
}

UQWWrapperProxy* UQWWrapperProxy::AuthenticatePlaystation5(UQuarrowWrapper* quarrowWrapper, FString psnAccountId, FString psnAuthToken,
	bool forceCreate)
{
	return CallWrapper<ThisClass>(quarrowWrapper, &UQuarrowWrapper::authenticatePlaystation5, psnAccountId, psnAuthToken, forceCreate);
}

UQWWrapperProxy* UQWWrapperProxy::AuthenticateGameCenter(UQuarrowWrapper* quarrowWrapper, FString gameCenterId, bool forceCreate)
{
	// authenticateGameCenter is overloaded: its third argument is the callback here and a
	// timestamp in the verified form. A bare method pointer would not say which one is meant, so a
	// lambda makes the call and the arguments pick the overload. The lambda captures the
	// parameters by reference, so it must run before this function returns and must not be stored
	// for later.
	return StartCall<ThisClass>(quarrowWrapper, [&](UQuarrowWrapper& wrapper, IServerCallback* callback) {
		wrapper.authenticateGameCenter(gameCenterId, forceCreate, callback);
	});
}

UQWWrapperProxy* UQWWrapperProxy::AuthenticateGameCenterWithVerification(UQuarrowWrapper* quarrowWrapper, FString gameCenterId, bool forceCreate,
	int64 timestamp, FString publicKeyUrl, TArray<uint8> signature, TArray<uint8> salt, FString teamPlayerId)
{
	return StartCall<ThisClass>(quarrowWrapper, [&](UQuarrowWrapper& wrapper, IServerCallback* callback) {
		// These eight arguments select the longer overload. signature and salt are both byte
		// arrays, so swapping them would compile and send the wrong proof. As the captures are
		// references, the arrays are not copied into the lambda.
		wrapper.authenticateGameCenter(gameCenterId, forceCreate, timestamp, publicKeyUrl, signature, salt, teamPlayerId, callback);
	});
}

UQWWrapperProxy* UQWWrapperProxy::AuthenticateGoogle(UQuarrowWrapper* quarrowWrapper, FString userid, FString token, bool forceCreate)
{
	return CallWrapper<ThisClass>(quarrowWrapper, &UQuarrowWrapper::authenticateGoogle, userid, token, forceCreate);
}

UQWWrapperProxy* UQWWrapperProxy::AuthenticateGoogleOpenId(UQuarrowWrapper* quarrowWrapper, FString googleUserAccountEmail, FString IdToken,
	bool forceCreate)
{
	return CallWrapper<ThisClass>(quarrowWrapper, &UQuarrowWrapper::authenticateGoogleOpenId, googleUserAccountEmail, IdToken, forceCreate);
}

UQWWrapperProxy* UQWWrapperProxy::AuthenticateApple(UQuarrowWrapper* quarrowWrapper, FString appleUserId, FString identityToken, bool forceCreate)
{
	return CallWrapper<ThisClass>(quarrowWrapper, &UQuarrowWrapper::authenticateApple, appleUserId, identityToken, forceCreate);
}

UQWWrapperProxy* UQWWrapperProxy::AuthenticateEpicGames(UQuarrowWrapper* quarrowWrapper, FString epicAccountId, FString authIdToken, bool forceCreate)
{
	return CallWrapper<ThisClass>(quarrowWrapper, &UQuarrowWrapper::authenticateEpicGames, epicAccountId, authIdToken, forceCreate);
}

UQWWrapperProxy* UQWWrapperProxy::AuthenticateSteam(UQuarrowWrapper* quarrowWrapper, FString userid, FString sessionticket, bool forceCreate)
{
	return CallWrapper<ThisClass>(quarrowWrapper, &UQuarrowWrapper::authenticateSteam, userid, sessionticket, forceCreate);
}

UQWWrapperProxy* UQWWrapperProxy::AuthenticateTwitter(UQuarrowWrapper* quarrowWrapper, FString userid, FString token, FString secret, bool forceCreate)
{
	// The one pair of logins with both a token and a secret is this one and its smart-switch form;
	// the token goes first.
	return CallWrapper<ThisClass>(quarrowWrapper, &UQuarrowWrapper::authenticateTwitter, userid, token, secret, forceCreate);
}

UQWWrapperProxy* UQWWrapperProxy::AuthenticateHandoff(UQuarrowWrapper* quarrowWrapper, FString handoffId, FString securityToken, bool forceCreate)
{
	return CallWrapper<ThisClass>(quarrowWrapper, &UQuarrowWrapper::authenticateHandoff, handoffId, securityToken, forceCreate);
}

UQWWrapperProxy* UQWWrapperProxy::AuthenticateSettopHandoff(UQuarrowWrapper* quarrowWrapper, FString handoffCode)
{
	// There is no forceCreate pin here; AuthenticateAnonymous is the other login without one.
	return CallWrapper<ThisClass>(quarrowWrapper, &UQuarrowWrapper::authenticateSettopHandoff, handoffCode);
}

UQWWrapperProxy* UQWWrapperProxy::AuthenticateNintendo(UQuarrowWrapper* quarrowWrapper, FString accountId, FString authToken, bool forceCreate)
{
	return CallWrapper<ThisClass>(quarrowWrapper, &UQuarrowWrapper::authenticateNintendo, accountId, authToken, forceCreate);
}

// --- Smart-switch logins -----------------------------------------------------------------------------

UQWWrapperProxy* UQWWrapperProxy::SmartSwitchAuthenticateEmailPassword(UQuarrowWrapper* quarrowWrapper, const FString& email,
	const FString& password, bool forceCreate)
{
	// The smart-switch nodes take the same pins as the plain logins of the same name and differ in
	// the wrapper method they point to. Pointing one at the plain method would still compile, so
	// that prefix is what to check when adding a login.
	return CallWrapper<ThisClass>(quarrowWrapper, &UQuarrowWrapper::smartSwitchAuthenticateEmailPassword, email, password, forceCreate);
}

UQWWrapperProxy* UQWWrapperProxy::SmartSwitchAuthenticateUniversal(UQuarrowWrapper* quarrowWrapper, const FString& userid, const FString& password,
	bool forceCreate)
{
	return CallWrapper<ThisClass>(quarrowWrapper, &UQuarrowWrapper::smartSwitchAuthenticateUniversal, userid, password, forceCreate);
}

UQWWrapperProxy* UQWWrapperProxy::SmartSwitchAuthenticateExternal(UQuarrowWrapper* quarrowWrapper, const FString& userid, const FString& token,
	const FString& externalAuthName, bool forceCreate)
{
	return CallWrapper<ThisClass>(quarrowWrapper, &UQuarrowWrapper::smartSwitchAuthenticateExternal, userid, token, externalAuthName, forceCreate);
}

UQWWrapperProxy* UQWWrapperProxy::SmartSwitchAuthenticateFacebook(UQuarrowWrapper* quarrowWrapper, const FString& fbUserId,
	const FString& fbAuthToken, bool forceCreate)
{
	return CallWrapper<ThisClass>(quarrowWrapper, &UQuarrowWrapper::smartSwitchAuthenticateFacebook, fbUserId, fbAuthToken, forceCreate);
}

UQWWrapperProxy* UQWWrapperProxy::SmartSwitchAuthenticateFacebookLimited(UQuarrowWrapper* quarrowWrapper, const FString& fbLimitedUserId,
	const FString& fbAuthToken, bool forceCreate)
{
	return CallWrapper<ThisClass>(quarrowWrapper, &UQuarrowWrapper::smartSwitchAuthenticateFacebookLimited, fbLimitedUserId, fbAuthToken,
		forceCreate);
}

UQWWrapperProxy* UQWWrapperProxy::SmartSwitchAuthenticateOculus(UQuarrowWrapper* quarrowWrapper, const FString& oculusUserId,
	const FString& oculusNonce, bool forceCreate)
{
	return CallWrapper<ThisClass>(quarrowWrapper, &UQuarrowWrapper::smartSwitchAuthenticateOculus, oculusUserId, oculusNonce, forceCreate);
}

UQWWrapperProxy* UQWWrapperProxy::SmartSwitchAuthenticateGameCenter(UQuarrowWrapper* quarrowWrapper, const FString& gameCenterId, bool forceCreate)
{
	// Needs a lambda for the same reason as AuthenticateGameCenter: the smart-switch method also
	// has a short and a verified overload. The by-reference captures again tie the lambda to the
	// duration of this call.
	return StartCall<ThisClass>(quarrowWrapper, [&](UQuarrowWrapper& wrapper, IServerCallback* callback) {
		wrapper.smartSwitchAuthenticateGameCenter(gameCenterId, forceCreate, callback);
	});
}

UQWWrapperProxy* UQWWrapperProxy::SmartSwitchAuthenticateGameCenterWithVerification(UQuarrowWrapper* quarrowWrapper, const FString& gameCenterId,
	bool forceCreate, int64 timestamp, const FString& publicKeyUrl, const TArray<uint8>& signature, const TArray<uint8>& salt,
	const FString& teamPlayerId)
{
	return StartCall<ThisClass>(quarrowWrapper, [&](UQuarrowWrapper& wrapper, IServerCallback* callback) {
		// Keeps the argument order of the plain verified login, with the callback last, after
		// teamPlayerId.
		wrapper.smartSwitchAuthenticateGameCenter(gameCenterId, forceCreate, timestamp, publicKeyUrl, signature, salt, teamPlayerId, callback);
	});
}

UQWWrapperProxy* UQWWrapperProxy::SmartSwitchAuthenticateGoogle(UQuarrowWrapper* quarrowWrapper, const FString& userid, const FString& token,
	bool forceCreate)
{
	return CallWrapper<ThisClass>(quarrowWrapper, &UQuarrowWrapper::smartSwitchAuthenticateGoogle, userid, token, forceCreate);
}

UQWWrapperProxy* UQWWrapperProxy::SmartSwitchAuthenticateGoogleOpenId(UQuarrowWrapper* quarrowWrapper, const FString& googleUserAccountEmail,
	const FString& IdToken, bool forceCreate)
{
	return CallWrapper<ThisClass>(quarrowWrapper, &UQuarrowWrapper::smartSwitchAuthenticateGoogleOpenId, googleUserAccountEmail, IdToken,
		forceCreate);
}

UQWWrapperProxy* UQWWrapperProxy::SmartSwitchAuthenticateApple(UQuarrowWrapper* quarrowWrapper, const FString& appleUserId,
	const FString& identityToken, bool forceCreate)
{
	return CallWrapper<ThisClass>(quarrowWrapper, &UQuarrowWrapper::smartSwitchAuthenticateApple, appleUserId, identityToken, forceCreate);
}

UQWWrapperProxy* UQWWrapperProxy::SmartSwitchAuthenticateEpicGames(UQuarrowWrapper* quarrowWrapper, const FString& epicAccountId,
	const FString& authIdToken, bool forceCreate)
{
	return CallWrapper<ThisClass>(quarrowWrapper, &UQuarrowWrapper::smartSwitchAuthenticateEpicGames, epicAccountId, authIdToken, forceCreate);
}

UQWWrapperProxy* UQWWrapperProxy::SmartSwitchAuthenticateSteam(UQuarrowWrapper* quarrowWrapper, const FString& userid, const FString& sessionticket,
	bool forceCreate)
{
	return CallWrapper<ThisClass>(quarrowWrapper, &UQuarrowWrapper::smartSwitchAuthenticateSteam, userid, sessionticket, forceCreate);
}

UQWWrapperProxy* UQWWrapperProxy::SmartSwitchAuthenticateTwitter(UQuarrowWrapper* quarrowWrapper, const FString& userid, const FString& token,
	const FString& secret, bool forceCreate)
{
	return CallWrapper<ThisClass>(quarrowWrapper, &UQuarrowWrapper::smartSwitchAuthenticateTwitter, userid, token, secret, forceCreate);
}

UQWWrapperProxy* UQWWrapperProxy::SmartSwitchAuthenticateUltra(UQuarrowWrapper* quarrowWrapper, const FString& in_ultraUsername,
	const FString& in_ultraIdToken, bool in_forceCreate)
{
	// Ultra has a smart-switch node here but no plain login node beside it.
	return CallWrapper<ThisClass>(quarrowWrapper, &UQuarrowWrapper::smartSwitchAuthenticateUltra, in_ultraUsername, in_ultraIdToken, in_forceCreate);
}

UQWWrapperProxy* UQWWrapperProxy::SmartSwitchAuthenticateNintendo(UQuarrowWrapper* quarrowWrapper, const FString& in_accountId,
	const FString& in_authToken, bool in_forceCreate)
{
	return CallWrapper<ThisClass>(quarrowWrapper, &UQuarrowWrapper::smartSwitchAuthenticateNintendo, in_accountId, in_authToken, in_forceCreate);
}

UQWWrapperProxy* UQWWrapperProxy::SmartSwitchAuthenticateAdvanced(UQuarrowWrapper* quarrowWrapper, EQWAuthType in_authenticationType,
	const FAuthenticationIds& in_ids, bool in_forceCreate, const FString& in_extraJson)
{
	// Takes the login kind as an enum value and the ids as one struct, so a graph can choose the
	// kind at run time instead of using a separate node for each. Whether the ids suit the chosen
	// kind is not checked here, and in_extraJson is passed on as text.
	return CallWrapper<ThisClass>(quarrowWrapper, &UQuarrowWrapper::smartSwitchAuthenticateAdvanced, in_authenticationType, in_ids, in_forceCreate,
		in_extraJson);
}

// --- Logout, reconnection and password resets ---------------------------------------------------------

UQWWrapperProxy* UQWWrapperProxy::Logout(UQuarrowWrapper* quarrowWrapper, bool forgetUser)
{
	// forgetUser is handed on unchanged, and this node does not touch the stored ids itself.
	// ResetStoredProfileId and ResetStoredAnonymousId are the nodes that reset them one at a time.
	return CallWrapper<ThisClass>(quarrowWrapper, &UQuarrowWrapper::logout, forgetUser);
}

UQWWrapperProxy* UQWWrapperProxy::LogoutOnApplicationQuit(UQuarrowWrapper* quarrowWrapper, bool forgetUser)
{
	// Has the same pin and form as Logout but runs a separate method of the wrapper.
	return CallWrapper<ThisClass>(quarrowWrapper, &UQuarrowWrapper::logoutOnApplicationQuit, forgetUser);
}

UQWWrapperProxy* UQWWrapperProxy::reconnect(UQuarrowWrapper* quarrowWrapper)
{
	// Needs no credentials from the graph. CanReconnect takes the same wrapper and can be asked
	// first, though this node does not ask it.
	return CallWrapper<ThisClass>(quarrowWrapper, &UQuarrowWrapper::reconnect);
}

UQWWrapperProxy* UQWWrapperProxy::ResetEmailPassword(UQuarrowWrapper* quarrowWrapper, const FString& email)
{
	// This reset and the advanced one below go through the wrapper's own methods, while the resets
	// after them call the authentication service.
	return CallWrapper<ThisClass>(quarrowWrapper, &UQuarrowWrapper::resetEmailPassword, email);
}

UQWWrapperProxy* UQWWrapperProxy::ResetEmailPasswordAdvanced(UQuarrowWrapper* quarrowWrapper, const FString& email, const FString& serviceParams)
{
	return CallWrapper<ThisClass>(quarrowWrapper, &UQuarrowWrapper::resetEmailPasswordAdvanced, email, serviceParams);
}

UQWWrapperProxy* UQWWrapperProxy::ResetEmailPasswordWithExpiry(UQuarrowWrapper* quarrowWrapper, const FString& email, int32 in_tokenTtlInMinutes)
{
	// Goes to the authentication service through the getter constant, so the method pointer
	// belongs to QuarrowAuthentication and not to the wrapper. The lifetime is in minutes: one day
	// is 1440, and a value meant as seconds would last sixty times too long.
	return CallService<ThisClass>(quarrowWrapper, Authentication, &QuarrowAuthentication::resetEmailPasswordWithExpiry, email, in_tokenTtlInMinutes);
}

UQWWrapperProxy* UQWWrapperProxy::ResetEmailPasswordAdvancedWithExpiry(UQuarrowWrapper* quarrowWrapper, const FString& email,
	const FString& in_serviceParams, int32 in_tokenTtlInMinutes)
{
	// in_serviceParams comes before the lifetime, so the number stays last, as in the shorter
	// form.
	return CallService<ThisClass>(quarrowWrapper, Authentication, &QuarrowAuthentication::resetEmailPasswordAdvancedWithExpiry, email,
		in_serviceParams, in_tokenTtlInMinutes);
}

UQWWrapperProxy* UQWWrapperProxy::ResetUniversalIdPassword(UQuarrowWrapper* quarrowWrapper, const FString& in_universalId)
{
	// Takes a universal id where the email resets take an address. Both are plain strings, so
	// Blueprint would accept one in place of the other.
	return CallService<ThisClass>(quarrowWrapper, Authentication, &QuarrowAuthentication::resetUniversalIdPassword, in_universalId);
}

UQWWrapperProxy* UQWWrapperProxy::ResetUniversalIdPasswordAdvanced(UQuarrowWrapper* quarrowWrapper, const FString& in_universalId,
	const FString& in_serviceParams)
{
	return CallService<ThisClass>(quarrowWrapper, Authentication, &QuarrowAuthentication::resetUniversalIdPasswordAdvanced, in_universalId,
		in_serviceParams);
}

UQWWrapperProxy* UQWWrapperProxy::ResetUniversalIdPasswordWithExpiry(UQuarrowWrapper* quarrowWrapper, const FString& in_universalId,
	int32 in_tokenTtlInMinutes)
{
	return CallService<ThisClass>(quarrowWrapper, Authentication, &QuarrowAuthentication::resetUniversalIdPasswordWithExpiry, in_universalId,
		in_tokenTtlInMinutes);
}

UQWWrapperProxy* UQWWrapperProxy::ResetUniversalIdPasswordAdvancedWithExpiry(UQuarrowWrapper* quarrowWrapper, const FString& in_universalId,
	const FString& in_serviceParams, int32 in_tokenTtlInMinutes)
{
	// Joins the two variants above: the parameters of the advanced form, then the lifetime in
	// minutes of the expiry form. With 90, the request asks for an hour and a half.
	return CallService<ThisClass>(quarrowWrapper, Authentication, &QuarrowAuthentication::resetUniversalIdPasswordAdvancedWithExpiry,
		in_universalId, in_serviceParams, in_tokenTtlInMinutes);
}

// --- Stored ids ----------------------------------------------------------------------------------------

bool UQWWrapperProxy::CanReconnect(UQuarrowWrapper* quarrowWrapper)
{
	UQuarrowWrapper* wrapper = FindWrapperOrWarn(quarrowWrapper, TEXT("CanReconnect"));
	// A missing wrapper gives false, the same answer as a wrapper that cannot reconnect, so a
	// graph can branch on the result without testing the wrapper first.
	return wrapper && wrapper->canReconnect();
}

FString UQWWrapperProxy::GetStoredProfileId(UQuarrowWrapper* quarrowWrapper)
{
	UQuarrowWrapper* wrapper = FindWrapperOrWarn(quarrowWrapper, TEXT("GetStoredProfileId"));
	// With no wrapper the result is an empty string, so an empty result alone does not tell the
	// graph that a wrapper was found and holds no id.
	return wrapper ? wrapper->getStoredProfileId() : FString();
}

void UQWWrapperProxy::SetStoredProfileId(UQuarrowWrapper* quarrowWrapper, FString profileId)
{
	if (UQuarrowWrapper* wrapper = FindWrapperOrWarn(quarrowWrapper, TEXT("SetStoredProfileId")))
	{
		// The id is set on the authentication service of the wrapper's client, not through a
		// setter on the wrapper, although GetStoredProfileId reads it from the wrapper.
		wrapper->getClient()->getAuthenticationService()->setProfileId(profileId);
		// Has to follow setProfileId: a save made before it could not include the new id.
		wrapper->saveData();
	}
}

void UQWWrapperProxy::ResetStoredProfileId(UQuarrowWrapper* quarrowWrapper)
{
	if (UQuarrowWrapper* wrapper = FindWrapperOrWarn(quarrowWrapper, TEXT("ResetStoredProfileId")))
	{
		// Leaves the work to the wrapper and, unlike SetStoredProfileId, makes no saveData call of
		// its own.
		wrapper->resetStoredProfileId();
	}
}

FString UQWWrapperProxy::GetStoredAnonymousId(UQuarrowWrapper* quarrowWrapper)
{
	UQuarrowWrapper* wrapper = FindWrapperOrWarn(quarrowWrapper, TEXT("GetStoredAnonymousId"));
	// Returns an empty string when there is no wrapper, as GetStoredProfileId does.
	return wrapper ? wrapper->getStoredAnonymousId() : FString();
}

void UQWWrapperProxy::SetStoredAnonymousId(UQuarrowWrapper* quarrowWrapper, FString anonymousId)
{
	if (UQuarrowWrapper* wrapper = FindWrapperOrWarn(quarrowWrapper, TEXT("SetStoredAnonymousId")))
	{
		// Sets the anonymous id alone and leaves the profile id as it is. A graph that wants to
		// replace the pair has to call both setters, and each of them saves.
		wrapper->getClient()->getAuthenticationService()->setAnonymousId(anonymousId);
		// The save comes last for the same reason as in SetStoredProfileId, so that the new id is
		// in place before it runs.
		wrapper->saveData();
	}
}

void UQWWrapperProxy::ResetStoredAnonymousId(UQuarrowWrapper* quarrowWrapper)
{
	if (UQuarrowWrapper* wrapper = FindWrapperOrWarn(quarrowWrapper, TEXT("ResetStoredAnonymousId")))
	{
		// Resets the anonymous id without a call for the profile id; ResetStoredProfileId is the
		// matching node for that one.
		wrapper->resetStoredAnonymousId();
	}
}
