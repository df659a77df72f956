/*
 * Starts the identity requests behind the Blueprint nodes: linking and unlinking logins, querying
 * and refreshing them, and moving between child, parent and peer profiles. Control takes one of
 * two paths. Most factories give CallService the getter Identity, a method pointer of
 * QuarrowIdentity and their pins; five pass StartCall a lambda that goes from the wrapper to its
 * client and service and makes the call itself. Both paths return the proxy for the node. No
 * factory here keeps state or calls another, so any order between requests is up to the graph.
 */
#include "BlueprintProxies/QWIdentityProxy.h"

#include "QuarrowClient.h"
#include "QuarrowIdentity.h"

namespace
{
	// Shared by every CallService line below. Being a member pointer it holds no client, so
	// nothing here ties the nodes to one wrapper. Unreal's unity builds may join source files into
	// one unit, where unnamed namespaces merge, so the name has to stay unique within the module.
	constexpr auto Identity = &QuarrowClient::getIdentityService;
}

// --- Attaching, merging and detaching identities ---------------------------------------------------------

UQWIdentityProxy* UQWIdentityProxy::AttachFacebookIdentity(UQuarrowWrapper* quarrowWrapper, const FString& facebookId,
	const FString& authenticationToken)
{
	// ThisClass is the alias that GENERATED_BODY declares for the class itself, here
	// UQWIdentityProxy. It has to be written out because no argument carries the proxy type;
	// copied into another proxy class, the line adapts on its own.
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::attachFacebookIdentity, facebookId, authenticationToken);
}

UQWIdentityProxy* UQWIdentityProxy::MergeFacebookIdentity(UQuarrowWrapper* quarrowWrapper, const FString& facebookId,
	const FString& authenticationToken)
{
	// Differs from the attach factory above only in the method pointer. Both service methods
	// accept the same arguments, so mixing them up compiles and requests the wrong operation.
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::mergeFacebookIdentity, facebookId, authenticationToken);
}

UQWIdentityProxy* UQWIdentityProxy::DetachFacebookIdentity(UQuarrowWrapper* quarrowWrapper, const FString& facebookId, bool continueAnon)
{
	// A detach presents no token: the id tells which login to drop, and continueAnon is passed on
	// unread. Nothing here looks at whether other logins remain.
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::detachFacebookIdentity, facebookId, continueAnon);
}

UQWIdentityProxy* UQWIdentityProxy::AttachFacebookLimitedIdentity(UQuarrowWrapper* quarrowWrapper, const FString& facebookLimitedId,
	const FString& authenticationToken)
{
	// Facebook Limited Login is a separate kind of login with its own kind of token, so this goes
	// to separate service methods instead of passing a flag to attachFacebookIdentity.
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::attachFacebookLimitedIdentity, facebookLimitedId,
		authenticationToken);
}

UQWIdentityProxy* UQWIdentityProxy::MergeFacebookLimitedIdentity(UQuarrowWrapper* quarrowWrapper, const FString& facebookLimitedId,
	const FString& authenticationToken)
{
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::mergeFacebookLimitedIdentity, facebookLimitedId,
		authenticationToken);
}

UQWIdentityProxy* UQWIdentityProxy::DetachFacebookLimitedIdentity(UQuarrowWrapper* quarrowWrapper, const FString& facebookLimitedId,
	bool continueAnon)
{
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::detachFacebookLimitedIdentity, facebookLimitedId,
		continueAnon);
}

UQWIdentityProxy* UQWIdentityProxy::AttachUltraIdentity(UQuarrowWrapper* quarrowWrapper, const FString& in_ultraUsername,
	const FString& in_ultraIdToken)
{
	// Username and token are both FString, so a swap would get past the compiler and show up only
	// in the answer to the request.
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::attachUltraIdentity, in_ultraUsername, in_ultraIdToken);
}

UQWIdentityProxy* UQWIdentityProxy::MergeUltraIdentity(UQuarrowWrapper* quarrowWrapper, const FString& in_ultraUsername,
	const FString& in_ultraIdToken)
{
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::mergeUltraIdentity, in_ultraUsername, in_ultraIdToken);
}

UQWIdentityProxy* UQWIdentityProxy::DetachUltraIdentity(UQuarrowWrapper* quarrowWrapper, const FString& in_ultraUsername,
	bool in_continueAnon)
{
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::detachUltraIdentity, in_ultraUsername, in_continueAnon);
}

UQWIdentityProxy* UQWIdentityProxy::AttachNintendoIdentity(UQuarrowWrapper* quarrowWrapper, const FString& in_accountId,
	const FString& in_authToken)
{
	// Account first, proof second is the order the login factories of this section share; a new
	// provider should keep to it so that its attach and merge read like the rest.
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::attachNintendoIdentity, in_accountId, in_authToken);
}

UQWIdentityProxy* UQWIdentityProxy::MergeNintendoIdentity(UQuarrowWrapper* quarrowWrapper, const FString& in_accountId,
	const FString& in_authToken)
{
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::mergeNintendoIdentity, in_accountId, in_authToken);
}

UQWIdentityProxy* UQWIdentityProxy::DetachNintendoIdentity(UQuarrowWrapper* quarrowWrapper, const FString& in_accountId,
	bool in_continueAnon)
{
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::detachNintendoIdentity, in_accountId, in_continueAnon);
}

UQWIdentityProxy* UQWIdentityProxy::AttachOculusIdentity(UQuarrowWrapper* quarrowWrapper, const FString& oculusId,
	const FString& oculusNonce)
{
	// Oculus proves the user with a nonce, a value meant for one use, where the Facebook calls
	// take a token. The graph has to fetch a fresh one for each attach or merge.
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::attachOculusIdentity, oculusId, oculusNonce);
}

UQWIdentityProxy* UQWIdentityProxy::MergeOculusIdentity(UQuarrowWrapper* quarrowWrapper, const FString& oculusId,
	const FString& oculusNonce)
{
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::mergeOculusIdentity, oculusId, oculusNonce);
}

UQWIdentityProxy* UQWIdentityProxy::DetachOculusIdentity(UQuarrowWrapper* quarrowWrapper, const FString& oculusId, bool continueAnon)
{
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::detachOculusIdentity, oculusId, continueAnon);
}

UQWIdentityProxy* UQWIdentityProxy::AttachPlaystationNetworkIdentity(UQuarrowWrapper* quarrowWrapper, const FString& psnAccountId,
	const FString& authenticationToken)
{
	// The PlayStation 5 call further down has the same argument types and the same parameter
	// names; only the method pointer leads to the one service method or the other. No platform
	// check is made here.
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::attachPlaystationNetworkIdentity, psnAccountId,
		authenticationToken);
}

UQWIdentityProxy* UQWIdentityProxy::MergePlaystationNetworkIdentity(UQuarrowWrapper* quarrowWrapper, const FString& psnAccountId,
	const FString& authenticationToken)
{
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::mergePlaystationNetworkIdentity, psnAccountId,
		authenticationToken);
}

UQWIdentityProxy* UQWIdentityProxy::DetachPlaystationNetworkIdentity(UQuarrowWrapper* quarrowWrapper, const FString& psnAccountId,
	bool continueAnon)
{
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::detachPlaystationNetworkIdentity, psnAccountId, continueAnon);
}

UQWIdentityProxy* UQWIdentityProxy::AttachPlaystation5Identity(UQuarrowWrapper* quarrowWrapper, const FString& psnAccountId,
	const FString& authenticationToken)
{
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::attachPlaystation5Identity, psnAccountId,
		authenticationToken);
}

UQWIdentityProxy* UQWIdentityProxy::MergePlaystation5Identity(UQuarrowWrapper* quarrowWrapper, const FString& psnAccountId,
	const FString& authenticationToken)
{
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::mergePlaystation5Identity, psnAccountId, authenticationToken);
}

UQWIdentityProxy* UQWIdentityProxy::DetachPlaystation5Identity(UQuarrowWrapper* quarrowWrapper, const FString& psnAccountId,
	bool continueAnon)
{
	// Completes the PlayStation 5 trio. Copying the line from DetachPlaystationNetworkIdentity and
	// forgetting the method pointer would compile and detach through the wrong family.
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::detachPlaystation5Identity, psnAccountId, continueAnon);
}

UQWIdentityProxy* UQWIdentityProxy::AttachEmailIdentity(UQuarrowWrapper* quarrowWrapper, const FString& email, const FString& password)
{
	// Both strings go on as given: this factory does not trim them, change their case, check the
	// address format or test for an empty password.
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::attachEmailIdentity, email, password);
}

UQWIdentityProxy* UQWIdentityProxy::MergeEmailIdentity(UQuarrowWrapper* quarrowWrapper, const FString& email, const FString& password)
{
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::mergeEmailIdentity, email, password);
}

UQWIdentityProxy* UQWIdentityProxy::DetachEmailIdentity(UQuarrowWrapper* quarrowWrapper, const FString& email, bool continueAnon)
{
	// The password is not asked for again; the address and the flag are all that the request
	// carries.
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::detachEmailIdentity, email, continueAnon);
}

UQWIdentityProxy* UQWIdentityProxy::AttachUniversalIdentity(UQuarrowWrapper* quarrowWrapper, const FString& userId, const FString& password)
{
	// Has the same argument types as attachEmailIdentity. The user id is free text at this level,
	// and no rule about its form is applied.
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::attachUniversalIdentity, userId, password);
}

UQWIdentityProxy* UQWIdentityProxy::MergeUniversalIdentity(UQuarrowWrapper* quarrowWrapper, const FString& userId, const FString& password)
{
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::mergeUniversalIdentity, userId, password);
}

UQWIdentityProxy* UQWIdentityProxy::DetachUniversalIdentity(UQuarrowWrapper* quarrowWrapper, const FString& userId, bool continueAnon)
{
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::detachUniversalIdentity, userId, continueAnon);
}

UQWIdentityProxy* UQWIdentityProxy::AttachSteamIdentity(UQuarrowWrapper* quarrowWrapper, const FString& steamId,
	const FString& sessionTicket)
{
	// The ticket travels as text. Steam hands out session tickets as bytes, so they have to be
	// encoded as a string before they reach this factory.
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::attachSteamIdentity, steamId, sessionTicket);
}

UQWIdentityProxy* UQWIdentityProxy::MergeSteamIdentity(UQuarrowWrapper* quarrowWrapper, const FString& steamId,
	const FString& sessionTicket)
{
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::mergeSteamIdentity, steamId, sessionTicket);
}

UQWIdentityProxy* UQWIdentityProxy::DetachSteamIdentity(UQuarrowWrapper* quarrowWrapper, const FString& steamId, bool continueAnon)
{
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::detachSteamIdentity, steamId, continueAnon);
}

UQWIdentityProxy* UQWIdentityProxy::AttachGoogleIdentity(UQuarrowWrapper* quarrowWrapper, const FString& googleUserId,
	const FString& serverAuthCode)
{
	// Under OAuth a server auth code is good for one exchange, unlike a token that can be shown
	// again until it expires. A merge that follows an attach may therefore need a newly requested
	// code.
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::attachGoogleIdentity, googleUserId, serverAuthCode);
}

UQWIdentityProxy* UQWIdentityProxy::MergeGoogleIdentity(UQuarrowWrapper* quarrowWrapper, const FString& googleUserId,
	const FString& serverAuthCode)
{
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::mergeGoogleIdentity, googleUserId, serverAuthCode);
}

UQWIdentityProxy* UQWIdentityProxy::DetachGoogleIdentity(UQuarrowWrapper* quarrowWrapper, const FString& googleUserId, bool continueAnon)
{
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::detachGoogleIdentity, googleUserId, continueAnon);
}

UQWIdentityProxy* UQWIdentityProxy::AttachGoogleOpenIdIdentity(UQuarrowWrapper* quarrowWrapper, const FString& googleUserAccountEmail,
	const FString& IdToken)
{
	// Names the account by email address and proves it with an OpenID Connect ID token; no server
	// auth code is involved. A Google user id passed here would compile, since both are FString.
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::attachGoogleOpenIdIdentity, googleUserAccountEmail, IdToken);
}

UQWIdentityProxy* UQWIdentityProxy::MergeGoogleOpenIdIdentity(UQuarrowWrapper* quarrowWrapper, const FString& googleUserAccountEmail,
	const FString& IdToken)
{
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::mergeGoogleOpenIdIdentity, googleUserAccountEmail, IdToken);
}

UQWIdentityProxy* UQWIdentityProxy::DetachGoogleOpenIdIdentity(UQuarrowWrapper* quarrowWrapper, const FString& googleUserAccountEmail,
	bool continueAnon)
{
	// The email again stands for the account, matching the attach and merge of this family. The
	// Google user id belongs to DetachGoogleIdentity.
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::detachGoogleOpenIdIdentity, googleUserAccountEmail,
		continueAnon);
}

UQWIdentityProxy* UQWIdentityProxy::AttachAppleIdentity(UQuarrowWrapper* quarrowWrapper, const FString& appleUserId,
	const FString& identityToken)
{
	// The token from Sign in with Apple is handed on unopened, so this factory does not notice
	// when it has expired.
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::attachAppleIdentity, appleUserId, identityToken);
}

UQWIdentityProxy* UQWIdentityProxy::MergeAppleIdentity(UQuarrowWrapper* quarrowWrapper, const FString& appleUserId,
	const FString& identityToken)
{
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::mergeAppleIdentity, appleUserId, identityToken);
}

UQWIdentityProxy* UQWIdentityProxy::DetachAppleIdentity(UQuarrowWrapper* quarrowWrapper, const FString& appleUserId, bool continueAnon)
{
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::detachAppleIdentity, appleUserId, continueAnon);
}

UQWIdentityProxy* UQWIdentityProxy::AttachEpicGamesIdentity(UQuarrowWrapper* quarrowWrapper, const FString& epicAccountId,
	const FString& authIdToken)
{
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::attachEpicGamesIdentity, epicAccountId, authIdToken);
}

UQWIdentityProxy* UQWIdentityProxy::MergeEpicGamesIdentity(UQuarrowWrapper* quarrowWrapper, const FString& epicAccountId,
	const FString& authIdToken)
{
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::mergeEpicGamesIdentity, epicAccountId, authIdToken);
}

UQWIdentityProxy* UQWIdentityProxy::DetachEpicGamesIdentity(UQuarrowWrapper* quarrowWrapper, const FString& epicAccountId,
	bool continueAnon)
{
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::detachEpicGamesIdentity, epicAccountId, continueAnon);
}

UQWIdentityProxy* UQWIdentityProxy::AttachParseIdentity(UQuarrowWrapper* quarrowWrapper, const FString& parseId,
	const FString& authenticationToken)
{
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::attachParseIdentity, parseId, authenticationToken);
}

UQWIdentityProxy* UQWIdentityProxy::MergeParseIdentity(UQuarrowWrapper* quarrowWrapper, const FString& parseId,
	const FString& authenticationToken)
{
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::mergeParseIdentity, parseId, authenticationToken);
}

UQWIdentityProxy* UQWIdentityProxy::DetachParseIdentity(UQuarrowWrapper* quarrowWrapper, const FString& parseId, bool continueAnon)
{
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::detachParseIdentity, parseId, continueAnon);
}

UQWIdentityProxy* UQWIdentityProxy::AttachTwitterIdentity(UQuarrowWrapper* quarrowWrapper, const FString& twitterId,
	const FString& authenticationToken, const FString& secret)
{
	// Three strings instead of two: Twitter's OAuth 1.0a login yields a token and a separate token
	// secret, and both are needed to sign as the user. Their order is fixed by the service method,
	// and swapping them would still compile.
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::attachTwitterIdentity, twitterId, authenticationToken,
		secret);
}

UQWIdentityProxy* UQWIdentityProxy::MergeTwitterIdentity(UQuarrowWrapper* quarrowWrapper, const FString& twitterId,
	const FString& authenticationToken, const FString& secret)
{
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::mergeTwitterIdentity, twitterId, authenticationToken, secret);
}

UQWIdentityProxy* UQWIdentityProxy::DetachTwitterIdentity(UQuarrowWrapper* quarrowWrapper, const FString& twitterId, bool continueAnon)
{
	// Token and secret play no part here, so the call falls back to the id and flag of the other
	// detaches.
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::detachTwitterIdentity, twitterId, continueAnon);
}

UQWIdentityProxy* UQWIdentityProxy::AttachGameCenterIdentity(UQuarrowWrapper* quarrowWrapper, const FString& gameCenterId)
{
	// The service method attachGameCenterIdentity is overloaded: this call passes the id and a
	// callback, the one with verification passes five more values. A bare pointer to that name
	// gives a template nothing to deduce from, since the compiler cannot pick an overload, so the
	// call is written out in a lambda, where the arguments pick it.
	return StartCall<ThisClass>(quarrowWrapper, [&](UQuarrowWrapper& wrapper, IServerCallback* callback) {
		// Fetches client and service by hand, as the Identity getter is not used on this path. The
		// callback from StartCall has to go into the call, since it is what links the request to
		// the proxy.
		wrapper.getClient()->getIdentityService()->attachGameCenterIdentity(gameCenterId, callback);
	});
}

UQWIdentityProxy* UQWIdentityProxy::MergeGameCenterIdentity(UQuarrowWrapper* quarrowWrapper, const FString& gameCenterId)
{
	// Casting the member pointer to the exact signature would also select the overload and allow
	// CallService, but every parameter type would then have to be spelled out and kept in step
	// with the service.
	return StartCall<ThisClass>(quarrowWrapper, [&](UQuarrowWrapper& wrapper, IServerCallback* callback) {
		wrapper.getClient()->getIdentityService()->mergeGameCenterIdentity(gameCenterId, callback);
	});
}

UQWIdentityProxy* UQWIdentityProxy::DetachGameCenterIdentity(UQuarrowWrapper* quarrowWrapper, const FString& gameCenterId,
	bool continueAnon)
{
	// Back on the CallService path: taking the address works because detachGameCenterIdentity has
	// a single overload. A second one in the service would make this line ambiguous and call for a
	// lambda like those above.
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::detachGameCenterIdentity, gameCenterId, continueAnon);
}

UQWIdentityProxy* UQWIdentityProxy::AttachGameCenterIdentityWithVerification(UQuarrowWrapper* quarrowWrapper, const FString& gameCenterId,
	int64 timestamp, const FString& publicKeyUrl, const TArray<uint8>& signature, const TArray<uint8>& salt, const FString& teamPlayerId)
{
	// The capture by reference includes timestamp, a by-value parameter that ends with this
	// factory. The lambda may therefore run only before StartCall returns; storing it for a later
	// call would need captures by copy.
	return StartCall<ThisClass>(quarrowWrapper, [&](UQuarrowWrapper& wrapper, IServerCallback* callback) {
		// Apple signs the player id, timestamp and salt together, so these values, the signature
		// and the key URL must come from one and the same fetch. Signature and salt go on as raw
		// byte arrays, with no text encoding at this level.
		wrapper.getClient()->getIdentityService()->attachGameCenterIdentity(gameCenterId, timestamp, publicKeyUrl, signature, salt,
			teamPlayerId, callback);
	});
}

UQWIdentityProxy* UQWIdentityProxy::MergeGameCenterIdentityWithVerification(UQuarrowWrapper* quarrowWrapper, const FString& gameCenterId,
	int64 timestamp, const FString& publicKeyUrl, const TArray<uint8>& signature, const TArray<uint8>& salt, const FString& teamPlayerId)
{
	return StartCall<ThisClass>(quarrowWrapper, [&](UQuarrowWrapper& wrapper, IServerCallback* callback) {
		// Keep the order the same as in the attach version. The signature and the salt share the
		// type TArray<uint8>, so exchanging them would compile and make the verification fail.
		wrapper.getClient()->getIdentityService()->mergeGameCenterIdentity(gameCenterId, timestamp, publicKeyUrl, signature, salt,
			teamPlayerId, callback);
	});
}

// --- Identities ------------------------------------------------------------------------------------------

UQWIdentityProxy* UQWIdentityProxy::AttachAdvancedIdentity(UQuarrowWrapper* quarrowWrapper, EQWAuthType authenticationType,
	const FAuthenticationIds& ids, const FString& extraJson)
{
	// One entry point for different login types: the enum selects the type, and FAuthenticationIds
	// bundles the ids that the dedicated factories take as separate strings. extraJson stays plain
	// text here and is not tested for being valid JSON.
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::attachAdvancedIdentity, authenticationType, ids, extraJson);
}

UQWIdentityProxy* UQWIdentityProxy::MergeAdvancedIdentity(UQuarrowWrapper* quarrowWrapper, EQWAuthType authenticationType,
	const FAuthenticationIds& ids, const FString& extraJson)
{
	// Enum, struct and string are three distinct types, so a swapped argument should fail to
	// compile, unlike in the calls with runs of strings.
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::mergeAdvancedIdentity, authenticationType, ids, extraJson);
}

UQWIdentityProxy* UQWIdentityProxy::DetachAdvancedIdentity(UQuarrowWrapper* quarrowWrapper, EQWAuthType authenticationType,
	const FString& externalId, bool continueAnon, const FString& extraJson)
{
	// Only the external id is needed to detach, as a plain string and not as the struct given at
	// attach time. The flag sits between that id and the JSON.
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::detachAdvancedIdentity, authenticationType, externalId,
		continueAnon, extraJson);
}

UQWIdentityProxy* UQWIdentityProxy::AttachBlockchainIdentity(UQuarrowWrapper* quarrowWrapper, const FString& blockchainConfig,
	const FString& publicKey)
{
	// Breaks the pattern of id first and proof second: the first string is a configuration, the
	// second the public key.
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::attachBlockchainIdentity, blockchainConfig, publicKey);
}

UQWIdentityProxy* UQWIdentityProxy::DetachBlockchainIdentity(UQuarrowWrapper* quarrowWrapper, const FString& blockchainId)
{
	// Takes the blockchain id, which is neither of the two strings passed to the attach, and has
	// no continueAnon flag, unlike the other detaches of identities.
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::detachBlockchainIdentity, blockchainId);
}

UQWIdentityProxy* UQWIdentityProxy::GetIdentities(UQuarrowWrapper* quarrowWrapper)
{
	// With no pins besides the wrapper, there are no extra arguments to forward; the method
	// pointer alone describes the request.
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::getIdentities);
}

UQWIdentityProxy* UQWIdentityProxy::GetIdentityStatus(UQuarrowWrapper* quarrowWrapper, EQWAuthType authenticationType,
	const FString& externalAuthName)
{
	// Both values are sent whatever the type is; nothing here decides whether the name matters for
	// the chosen type.
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::getIdentityStatus, authenticationType, externalAuthName);
}

UQWIdentityProxy* UQWIdentityProxy::GetExpiredIdentities(UQuarrowWrapper* quarrowWrapper)
{
	// Asks for the expired identities and renews nothing. RefreshIdentity handles one identity for
	// each call, so a graph that wants all of them renewed has to loop over the answer.
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::getExpiredIdentities);
}

UQWIdentityProxy* UQWIdentityProxy::RefreshIdentity(UQuarrowWrapper* quarrowWrapper, const FString& externalId,
	const FString& authenticationToken, EQWAuthType authenticationType)
{
	// The type comes last here, though the advanced factories put it first, so argument lists
	// cannot be copied between them unchanged.
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::refreshIdentity, externalId, authenticationToken,
		authenticationType);
}

UQWIdentityProxy* UQWIdentityProxy::ChangeEmailIdentity(UQuarrowWrapper* quarrowWrapper, const FString& oldEmailAddress,
	const FString& password, const FString& newEmailAddress, bool updateContactEmail)
{
	// The password sits between the old and the new address. All three are strings, so a wrong
	// order compiles; updateContactEmail is passed on unread.
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::changeEmailIdentity, oldEmailAddress, password,
		newEmailAddress, updateContactEmail);
}

UQWIdentityProxy* UQWIdentityProxy::AttachNonLoginUniversalId(UQuarrowWrapper* quarrowWrapper, const FString& externalId)
{
	// Sends an id without the password that AttachUniversalIdentity takes.
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::attachNonLoginUniversalId, externalId);
}

UQWIdentityProxy* UQWIdentityProxy::UpdateUniversalIdLogin(UQuarrowWrapper* quarrowWrapper, const FString& externalId)
{
	// The service spells this method with a capital ID while the node says Id, so a case-sensitive
	// search for one misses the other.
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::updateUniversalIDLogin, externalId);
}

// --- Child, parent and peer profiles ---------------------------------------------------------------------

UQWIdentityProxy* UQWIdentityProxy::SwitchToChildProfile(UQuarrowWrapper* quarrowWrapper, const FString& childProfileId,
	const FString& childAppId, bool forceCreate)
{
	// This lambda bypasses Identity, so a change to the getter's name or to the way the client is
	// reached must be repeated here and in the four Game Center lambdas. The by-value forceCreate
	// is captured by reference and sets the same limit on the lambda's life as timestamp does
	// above.
	return StartCall<ThisClass>(quarrowWrapper, [&](UQuarrowWrapper& wrapper, IServerCallback* callback) {
		wrapper.getClient()->getIdentityService()->switchToChildProfile(childProfileId, childAppId, forceCreate, callback);
	});
}

UQWIdentityProxy* UQWIdentityProxy::SwitchToSingletonChildProfile(UQuarrowWrapper* quarrowWrapper, const FString& childAppId,
	bool forceCreate)
{
	// Names the child by its app alone, where SwitchToChildProfile also takes a profile id. The
	// app id is therefore the first string here and the second one there.
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::switchToSingletonChildProfile, childAppId, forceCreate);
}

UQWIdentityProxy* UQWIdentityProxy::SwitchToParentProfile(UQuarrowWrapper* quarrowWrapper, const FString& parentLevelName)
{
	// The parent is chosen by a level name, not by an app id or profile id as in the switches to a
	// child.
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::switchToParentProfile, parentLevelName);
}

UQWIdentityProxy* UQWIdentityProxy::GetChildProfiles(UQuarrowWrapper* quarrowWrapper, bool includeSummaryData)
{
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::getChildProfiles, includeSummaryData);
}

UQWIdentityProxy* UQWIdentityProxy::AttachParentWithIdentity(UQuarrowWrapper* quarrowWrapper, const FString& externalId,
	const FString& authenticationToken, EQWAuthType authenticationType, const FString& externalAuthName, bool forceCreate)
{
	// The enum in the middle splits the strings into two groups, so a value moved across it fails
	// to compile, but the external id and the token can still be swapped unnoticed.
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::attachParentWithIdentity, externalId, authenticationToken,
		authenticationType, externalAuthName, forceCreate);
}

UQWIdentityProxy* UQWIdentityProxy::DetachParent(UQuarrowWrapper* quarrowWrapper)
{
	// No argument names the parent, so the request holds nothing to choose one by.
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::detachParent);
}

UQWIdentityProxy* UQWIdentityProxy::AttachPeerProfile(UQuarrowWrapper* quarrowWrapper, const FString& peer, const FString& externalId,
	const FString& authenticationToken, EQWAuthType authenticationType, const FString& externalAuthName, bool forceCreate)
{
	// Sends peer in front of the same five arguments as AttachParentWithIdentity, which leaves
	// three strings in a row: peer, external id and token. Leaving one out fails on the count;
	// exchanging two does not.
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::attachPeerProfile, peer, externalId, authenticationToken,
		authenticationType, externalAuthName, forceCreate);
}

UQWIdentityProxy* UQWIdentityProxy::DetachPeer(UQuarrowWrapper* quarrowWrapper, const FString& peer)
{
	// Needs the name of the peer, where DetachParent needs nothing, so each call detaches one
	// peer.
	return CallService<ThisClass>(quarrowWrapper, Identity, &QuarrowIdentity::detachPeer, peer);
}

UQWIdentityProxy* UQWIdentityProxy::GetPeerProfiles(UQuarrowWrapper* quarrow)
{
	return CallService<ThisClass>(quarrow, Identity, &QuarrowIdentity::getPeerProfiles);
}
