/*
 * Connects the authentication nodes to the client in two ways. Logins, password resets and the
 * version query are requests: CallService, or StartCall for the Game Center logins, starts them
 * and returns a proxy to the graph. The functions at the end work on the profile id and anonymous
 * id through WithClient and ReadClient, and finish without a proxy. Both groups meet in the
 * service, which holds the two ids that the logins send, so ids have to be set before the login
 * that should use them.
 */
#include "BlueprintProxies/QWAuthenticationProxy.h"

#include "QuarrowAuthentication.h"
#include "QuarrowClient.h"

namespace
{
	// Used by the CallService factories only; the Game Center logins and the id functions below
	// call the getter on the client themselves.
	constexpr auto Authentication = &QuarrowClient::getAuthenticationService;
	using C = QuarrowClient&;
}

// --- Logins ------------------------------------------------------------------------------------------

UQWAuthenticationProxy* UQWAuthenticationProxy::AuthenticateAnonymous(UQuarrowWrapper* quarrowWrapper, bool forceCreate)
{
	// Takes no account id from the graph, so the ids already held by the service matter here: an
	// anonymous id chosen by the game has to be stored with Initialize or SetAnonymousId first.
	return CallService<ThisClass>(quarrowWrapper, Authentication, &QuarrowAuthentication::authenticateAnonymous, forceCreate);
}

UQWAuthenticationProxy* UQWAuthenticationProxy::AuthenticateUniversal(UQuarrowWrapper* quarrowWrapper, const FString& userId,
	const FString& password, bool forceCreate)
{
	// The account id goes first, then the credential, then forceCreate. Most logins below share
	// this shape, and since the first two are both FString, the compiler would not notice them
	// being swapped.
	return CallService<ThisClass>(quarrowWrapper, Authentication, &QuarrowAuthentication::authenticateUniversal, userId, password,
		forceCreate);
}

UQWAuthenticationProxy* UQWAuthenticationProxy::AuthenticateEmailPassword(UQuarrowWrapper* quarrowWrapper, const FString& email,
	const FString& password, bool forceCreate)
{
	return CallService<ThisClass>(quarrowWrapper, Authentication, &QuarrowAuthentication::authenticateEmailPassword, email, password,
		forceCreate);
}

UQWAuthenticationProxy* UQWAuthenticationProxy::AuthenticateFacebook(UQuarrowWrapper* quarrowWrapper, const FString& facebookId,
	const FString& password, bool forceCreate)
{
	return CallService<ThisClass>(quarrowWrapper, Authentication, &QuarrowAuthentication::authenticateFacebook, facebookId, password,
		forceCreate);
}

UQWAuthenticationProxy* UQWAuthenticationProxy::AuthenticateFacebookLimited(UQuarrowWrapper* quarrowWrapper,
	const FString& facebookLimitedId, const FString& password, bool forceCreate)
{
	// Has the same pin types as AuthenticateFacebook, so only the method named here sends the
	// login down the limited path; pointing it at authenticateFacebook would compile just as well.
	return CallService<ThisClass>(quarrowWrapper, Authentication, &QuarrowAuthentication::authenticateFacebookLimited, facebookLimitedId,
		password, forceCreate);
}

UQWAuthenticationProxy* UQWAuthenticationProxy::AuthenticateOculus(UQuarrowWrapper* quarrowWrapper, const FString& oculusId,
	const FString& oculusNonce, bool forceCreate)
{
	return CallService<ThisClass>(quarrowWrapper, Authentication, &QuarrowAuthentication::authenticateOculus, oculusId, oculusNonce,
		forceCreate);
}

UQWAuthenticationProxy* UQWAuthenticationProxy::AuthenticatePlaystationNetwork(UQuarrowWrapper* quarrowWrapper,
	const FString& psnAccountId, const FString& psnAuthToken, bool forceCreate)
{
	return CallService<ThisClass>(quarrowWrapper, Authentication, &QuarrowAuthentication::authenticatePlaystationNetwork, psnAccountId,
		psnAuthToken, forceCreate);
}

UQWAuthenticationProxy* UQWAuthenticationProxy::AuthenticatePlaystation5(UQuarrowWrapper* quarrowWrapper, const FString& psnAccountId,
	const FString& psnAuthToken, bool forceCreate)
{
	// Differs from AuthenticatePlaystationNetwork in the service method alone; the account id and
	// token are passed in the same way.
	return CallService<ThisClass>(quarrowWrapper, Authentication, &QuarrowAuthentication::authenticatePlaystation5, psnAccountId,
		psnAuthToken, forceCreate);
}

UQWAuthenticationProxy* UQWAuthenticationProxy::AuthenticateGameCenter(UQuarrowWrapper* quarrowWrapper, const FString& gameCenterId,
	bool forceCreate)
{
	// StartCall with a lambda is needed because authenticateGameCenter is overloaded: a bare
	// pointer to it would not tell a template which version is meant, while an ordinary call picks
	// one by its arguments. This one has two arguments before the callback.
	return StartCall<ThisClass>(quarrowWrapper, [&](UQuarrowWrapper& wrapper, IServerCallback* callback) {
		wrapper.getClient()->getAuthenticationService()->authenticateGameCenter(gameCenterId, forceCreate, callback);
	});
}

UQWAuthenticationProxy* UQWAuthenticationProxy::AuthenticateGameCenterWithVerification(UQuarrowWrapper* quarrowWrapper,
	const FString& gameCenterId, bool forceCreate, int64 timestamp, const FString& publicKeyUrl, TArray<uint8> signature,
	TArray<uint8> salt, const FString& teamPlayerId)
{
	// The lambda captures the parameters by reference, including the signature and salt arrays,
	// which are local copies of this function. It is valid only while the factory is running, so
	// it must not be stored and run later.
	return StartCall<ThisClass>(quarrowWrapper, [&](UQuarrowWrapper& wrapper, IServerCallback* callback) {
		// The five further arguments select the longer overload. Signature and salt are both byte
		// arrays, so their order here is what keeps them apart.
		wrapper.getClient()->getAuthenticationService()->authenticateGameCenter(gameCenterId, forceCreate, timestamp, publicKeyUrl, signature,
			salt, teamPlayerId, callback);
	});
}

UQWAuthenticationProxy* UQWAuthenticationProxy::AuthenticateSteam(UQuarrowWrapper* quarrowWrapper, const FString& steamId,
	const FString& sessionTicket, bool forceCreate)
{
	return CallService<ThisClass>(quarrowWrapper, Authentication, &QuarrowAuthentication::authenticateSteam, steamId, sessionTicket,
		forceCreate);
}

UQWAuthenticationProxy* UQWAuthenticationProxy::AuthenticateGoogle(UQuarrowWrapper* quarrowWrapper, const FString& googleId,
	const FString& token, bool forceCreate)
{
	return CallService<ThisClass>(quarrowWrapper, Authentication, &QuarrowAuthentication::authenticateGoogle, googleId, token, forceCreate);
}

UQWAuthenticationProxy* UQWAuthenticationProxy::AuthenticateGoogleOpenId(UQuarrowWrapper* quarrowWrapper,
	const FString& googleUserAccountEmail, const FString& IdToken, bool forceCreate)
{
	// Passes an email address where AuthenticateGoogle passes a Google id, and calls a different
	// service method; the two nodes are not interchangeable although their pin types match.
	return CallService<ThisClass>(quarrowWrapper, Authentication, &QuarrowAuthentication::authenticateGoogleOpenId, googleUserAccountEmail,
		IdToken, forceCreate);
}

UQWAuthenticationProxy* UQWAuthenticationProxy::AuthenticateApple(UQuarrowWrapper* quarrowWrapper, const FString& appleUserId,
	const FString& identityToken, bool forceCreate)
{
	return CallService<ThisClass>(quarrowWrapper, Authentication, &QuarrowAuthentication::authenticateApple, appleUserId, identityToken,
		forceCreate);
}

UQWAuthenticationProxy* UQWAuthenticationProxy::AuthenticateTwitter(UQuarrowWrapper* quarrowWrapper, const FString& twitterId,
	const FString& token, const FString& secret, bool forceCreate)
{
	// Two credentials follow the id here, the token first and then the secret, so this call has
	// one FString more than the usual login.
	return CallService<ThisClass>(quarrowWrapper, Authentication, &QuarrowAuthentication::authenticateTwitter, twitterId, token, secret,
		forceCreate);
}

UQWAuthenticationProxy* UQWAuthenticationProxy::AuthenticateParse(UQuarrowWrapper* quarrowWrapper, const FString& parseId,
	const FString& token, bool forceCreate)
{
	return CallService<ThisClass>(quarrowWrapper, Authentication, &QuarrowAuthentication::authenticateParse, parseId, token, forceCreate);
}

UQWAuthenticationProxy* UQWAuthenticationProxy::AuthenticateHandoff(UQuarrowWrapper* quarrowWrapper, const FString& handoffId,
	const FString& securityToken, bool forceCreate)
{
	return CallService<ThisClass>(quarrowWrapper, Authentication, &QuarrowAuthentication::authenticateHandoff, handoffId, securityToken,
		forceCreate);
}

UQWAuthenticationProxy* UQWAuthenticationProxy::AuthenticateSettopHandoff(UQuarrowWrapper* quarrowWrapper, const FString& handoffCode)
{
	// The code is the whole input: with no account id and no forceCreate, this node has no way to
	// ask for a new account, unlike AuthenticateHandoff.
	return CallService<ThisClass>(quarrowWrapper, Authentication, &QuarrowAuthentication::authenticateSettopHandoff, handoffCode);
}

UQWAuthenticationProxy* UQWAuthenticationProxy::AuthenticateUltra(UQuarrowWrapper* quarrowWrapper, const FString& in_ultraUsername,
	const FString& in_ultraIdToken, bool in_forceCreate)
{
	return CallService<ThisClass>(quarrowWrapper, Authentication, &QuarrowAuthentication::authenticateUltra, in_ultraUsername,
		in_ultraIdToken, in_forceCreate);
}

UQWAuthenticationProxy* UQWAuthenticationProxy::AuthenticateNintendo(UQuarrowWrapper* quarrowWrapper, const FString& in_accountId,
	const FString& in_authToken, bool in_forceCreate)
{
	return CallService<ThisClass>(quarrowWrapper, Authentication, &QuarrowAuthentication::authenticateNintendo, in_accountId, in_authToken,
		in_forceCreate);
}

UQWAuthenticationProxy* UQWAuthenticationProxy::AuthenticateEpicGames(UQuarrowWrapper* quarrowWrapper, const FString& epicAccountId,
	const FString& authIdToken, bool forceCreate)
{
	return CallService<ThisClass>(quarrowWrapper, Authentication, &QuarrowAuthentication::authenticateEpicGames, epicAccountId,
		authIdToken, forceCreate);
}

UQWAuthenticationProxy* UQWAuthenticationProxy::AuthenticateExternal(UQuarrowWrapper* quarrowWrapper, const FString& userId,
	const FString& token, const FString& externalAuthName, bool forceCreate)
{
	// Uses the general authenticate method with the type fixed to External, the name in the
	// subtype place and empty extra JSON. User "u1", token "t1" and name "MyAuth" therefore give
	// the same service call as AuthenticateAdvanced with type External, those three values in its
	// ids and an empty in_extraJson.
	return CallService<ThisClass>(quarrowWrapper, Authentication, &QuarrowAuthentication::authenticate, userId, token, EQWAuthType::External,
		externalAuthName, forceCreate, FString());
}

UQWAuthenticationProxy* UQWAuthenticationProxy::AuthenticateAdvanced(UQuarrowWrapper* quarrowWrapper, EQWAuthType in_authenticationType,
	const FAuthenticationIds& in_ids, bool in_forceCreate, const FString& in_extraJson)
{
	// The struct is taken apart here because the service wants single values, and the type goes
	// between the token and the subtype: external id, token, type, subtype, forceCreate, extra
	// JSON. The pin order of the node is different, so don't copy it.
	return CallService<ThisClass>(quarrowWrapper, Authentication, &QuarrowAuthentication::authenticate, in_ids.externalId,
		in_ids.authenticationToken, in_authenticationType, in_ids.authenticationSubType, in_forceCreate, in_extraJson);
}

// --- Password resets and the server version ----------------------------------------------------------

UQWAuthenticationProxy* UQWAuthenticationProxy::ResetEmailPassword(UQuarrowWrapper* quarrowWrapper, const FString& email)
{
	return CallService<ThisClass>(quarrowWrapper, Authentication, &QuarrowAuthentication::resetEmailPassword, email);
}

UQWAuthenticationProxy* UQWAuthenticationProxy::ResetEmailPasswordAdvanced(UQuarrowWrapper* quarrowWrapper, const FString& email,
	const FString& serviceParams)
{
	// The parameters go on as the text that came in; they are not parsed or checked here, so
	// malformed input is not caught before the service.
	return CallService<ThisClass>(quarrowWrapper, Authentication, &QuarrowAuthentication::resetEmailPasswordAdvanced, email, serviceParams);
}

UQWAuthenticationProxy* UQWAuthenticationProxy::ResetEmailPasswordWithExpiry(UQuarrowWrapper* quarrowWrapper, const FString& email,
	int32 in_tokenTtlInMinutes)
{
	// The lifetime is in minutes and is passed on without a range check, so zero and negative
	// values reach the service too. A lifetime of one day is 1440.
	return CallService<ThisClass>(quarrowWrapper, Authentication, &QuarrowAuthentication::resetEmailPasswordWithExpiry, email,
		in_tokenTtlInMinutes);
}

UQWAuthenticationProxy* UQWAuthenticationProxy::ResetEmailPasswordAdvancedWithExpiry(UQuarrowWrapper* quarrowWrapper, const FString& email,
	const FString& in_serviceParams, int32 in_tokenTtlInMinutes)
{
	// Combines the two variants above: parameters come before the lifetime. Each of the four
	// combinations has its own service method, so choosing a variant means choosing a method, not
	// leaving an argument empty.
	return CallService<ThisClass>(quarrowWrapper, Authentication, &QuarrowAuthentication::resetEmailPasswordAdvancedWithExpiry, email,
		in_serviceParams, in_tokenTtlInMinutes);
}

UQWAuthenticationProxy* UQWAuthenticationProxy::ResetUniversalIdPassword(UQuarrowWrapper* quarrowWrapper, const FString& in_universalId)
{
	// Starts the second set of four resets, which mirrors the email set with a universal id in
	// place of the address. A change to one set usually has a counterpart in the other.
	return CallService<ThisClass>(quarrowWrapper, Authentication, &QuarrowAuthentication::resetUniversalIdPassword, in_universalId);
}

UQWAuthenticationProxy* UQWAuthenticationProxy::ResetUniversalIdPasswordAdvanced(UQuarrowWrapper* quarrowWrapper,
	const FString& in_universalId, const FString& in_serviceParams)
{
	return CallService<ThisClass>(quarrowWrapper, Authentication, &QuarrowAuthentication::resetUniversalIdPasswordAdvanced, in_universalId,
		in_serviceParams);
}

UQWAuthenticationProxy* UQWAuthenticationProxy::ResetUniversalIdPasswordWithExpiry(UQuarrowWrapper* quarrowWrapper,
	const FString& in_universalId, int32 in_tokenTtlInMinutes)
{
	return CallService<ThisClass>(quarrowWrapper, Authentication, &QuarrowAuthentication::resetUniversalIdPasswordWithExpiry,
		in_universalId, in_tokenTtlInMinutes);
}

UQWAuthenticationProxy* UQWAuthenticationProxy::ResetUniversalIdPasswordAdvancedWithExpiry(UQuarrowWrapper* quarrowWrapper,
	const FString& in_universalId, const FString& in_serviceParams, int32 in_tokenTtlInMinutes)
{
	// Takes the arguments in the same order as the email variant: id, parameters, lifetime in
	// minutes.
	return CallService<ThisClass>(quarrowWrapper, Authentication, &QuarrowAuthentication::resetUniversalIdPasswordAdvancedWithExpiry,
		in_universalId, in_serviceParams, in_tokenTtlInMinutes);
}

UQWAuthenticationProxy* UQWAuthenticationProxy::GetServerVersion(UQuarrowWrapper* quarrowWrapper)
{
	// Has only the wrapper pin, but is still a request, so the version arrives through the
	// returned proxy and not as a return value.
	return CallService<ThisClass>(quarrowWrapper, Authentication, &QuarrowAuthentication::getServerVersion);
}

// --- The ids the service sends with every login --------------------------------------------------------

void UQWAuthenticationProxy::Initialize(UQuarrowWrapper* quarrowWrapper, const FString& profileId, const FString& anonymousId)
{
	// Goes through the client's initializeIdentity, which takes both ids in one call, instead of
	// the two setters used below. The profile id comes first; both are FString, so a swap would
	// compile.
	WithClient(quarrowWrapper, TEXT("Initialize"), [&](C client) { client.initializeIdentity(profileId, anonymousId); });
}

FString UQWAuthenticationProxy::GenerateAnonymousId(UQuarrowWrapper* quarrowWrapper)
{
	// The template argument fixes the result type that ReadClient hands back. The new id is only
	// returned, so it has to go through SetAnonymousId or Initialize before a login can send it.
	return ReadClient<FString>(quarrowWrapper, TEXT("GenerateAnonymousId"),
		[](C client) { return client.getAuthenticationService()->generateAnonymousId(); });
}

void UQWAuthenticationProxy::ClearSavedProfileId(UQuarrowWrapper* quarrowWrapper)
{
	// Clearing is the SetProfileId setter called with an empty FString. The anonymous id is not
	// touched, so call SetAnonymousId as well when both have to change.
	WithClient(quarrowWrapper, TEXT("ClearSavedProfileId"), [](C client) { client.getAuthenticationService()->setProfileId(FString()); });
}

FString UQWAuthenticationProxy::GetAnonymousId(UQuarrowWrapper* quarrowWrapper)
{
	// Reads the value from the service at the time of the call, so a later SetAnonymousId does not
	// change a string the graph already has.
	return ReadClient<FString>(quarrowWrapper, TEXT("GetAnonymousId"),
		[](C client) { return client.getAuthenticationService()->getAnonymousId(); });
}

FString UQWAuthenticationProxy::GetProfileId(UQuarrowWrapper* quarrowWrapper)
{
	return ReadClient<FString>(quarrowWrapper, TEXT("GetProfileId"), [](C client) { return client.getAuthenticationService()->getProfileId(); });
}

void UQWAuthenticationProxy::SetAnonymousId(UQuarrowWrapper* quarrowWrapper, const FString& anonymousId)
{
	// Replaces the anonymous id alone; a profile id set earlier stays paired with the new one
	// unless it is set or cleared too.
	WithClient(quarrowWrapper, TEXT("SetAnonymousId"), [&](C client) { client.getAuthenticationService()->setAnonymousId(anonymousId); });
}

void UQWAuthenticationProxy::SetProfileId(UQuarrowWrapper* quarrowWrapper, const FString& profileId)
{
	// An empty profileId makes this the same call as ClearSavedProfileId.
	WithClient(quarrowWrapper, TEXT("SetProfileId"), [&](C client) { client.getAuthenticationService()->setProfileId(profileId); });
}
