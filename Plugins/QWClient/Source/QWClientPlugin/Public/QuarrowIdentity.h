/*
 * Links login credentials of many kinds to one signed-in profile and moves between related
 * profiles. Attach, merge and detach calls come in families: generic ones take the credential kind
 * as an EQWAuthType, while platform ones have no such parameter, so the method name alone picks
 * the kind. The methods return void, so a caller learns of success or failure only through the
 * callback. Because a reply's new session or profile is in place before that callback runs, work
 * meant for a switched profile belongs inside it. The sole state held here is the client pointer.
 */
#pragma once

#include "CoreMinimal.h"
#include "AuthenticationIds.h"
#include "QWAuthenticationType.h"

class QuarrowClient;
// Callbacks are raw pointers used after the method has returned, so a non-null one must still
// exist when runCallbacks delivers the reply.
class IServerCallback;

// The identity service: requests that attach, merge and detach identities of the signed-in
// profile, switch to child and parent profiles, manage peers and query identities. Each method
// queues one call of the service "identity" through the client and returns; nothing is
// validated, and the result reaches the given callback (which may be null) later, inside the
// client's runCallbacks. A successful reply's session, profile and app switch are applied by the
// request pipeline before the callback runs. Game thread only.
class QWCLIENTPLUGIN_API QuarrowIdentity
{
public:
	// Explicit, so a bare client pointer is not silently converted into a temporary service
	// object.
	explicit QuarrowIdentity(QuarrowClient* client);

	// --- Generic and advanced forms --------------------------------------------------------------

	void attachIdentity(const FString& externalId, const FString& authenticationToken, EQWAuthType authenticationType, IServerCallback* callback);
	// The parameter list equals that of attachIdentity, so taking one for the other compiles
	// without complaint although they are different requests.
	void mergeIdentity(const FString& externalId, const FString& authenticationToken, EQWAuthType authenticationType, IServerCallback* callback);
	// No token is taken: the external id and the type together name the identity to remove.
	void detachIdentity(const FString& externalId, EQWAuthType authenticationType, bool continueAnon, IServerCallback* callback);

	// "extraJson" is sent only when not empty (as null when it is not one JSON object), the
	// sub-type as "externalAuthName" only when not empty.
	void attachAdvancedIdentity(EQWAuthType authenticationType, const FAuthenticationIds& ids, const FString& extraJson, IServerCallback* callback);
	// The extraJson rule above, by example: an empty text leaves the key out, {"a":1} goes as that
	// object, and [1,2] goes as null because an array is not an object.
	void mergeAdvancedIdentity(EQWAuthType authenticationType, const FAuthenticationIds& ids, const FString& extraJson, IServerCallback* callback);
	// Takes a plain external id instead of FAuthenticationIds, so there is no sub-type to give.
	// The type comes before the id here, the reverse of detachIdentity.
	void detachAdvancedIdentity(EQWAuthType authenticationType, const FString& externalId, bool continueAnon, const FString& extraJson, IServerCallback* callback);

	void attachBlockchainIdentity(const FString& blockchainConfig, const FString& publicKey, IServerCallback* callback);
	// Unlike the platform detach calls, this one has no continueAnon choice, and the public key
	// given at attach is not asked for.
	void detachBlockchainIdentity(const FString& blockchainConfig, IServerCallback* callback);

	// --- Platform forms ----------------------------------------------------------------------------

	void attachFacebookIdentity(const FString& facebookId, const FString& authenticationToken, IServerCallback* callback);
	void mergeFacebookIdentity(const FString& facebookId, const FString& authenticationToken, IServerCallback* callback);
	void detachFacebookIdentity(const FString& facebookId, bool continueAnon, IServerCallback* callback);

	// Has the same signatures as the Facebook family, so the compiler cannot tell when an id or
	// token of one is handed to the other.
	void attachFacebookLimitedIdentity(const FString& facebookLimitedId, const FString& authenticationToken, IServerCallback* callback);
	void mergeFacebookLimitedIdentity(const FString& facebookLimitedId, const FString& authenticationToken, IServerCallback* callback);
	void detachFacebookLimitedIdentity(const FString& facebookLimitedId, bool continueAnon, IServerCallback* callback);

	void attachUltraIdentity(const FString& in_ultraUsername, const FString& in_ultraIdToken, IServerCallback* callback);
	void mergeUltraIdentity(const FString& in_ultraUsername, const FString& in_ultraIdToken, IServerCallback* callback);
	void detachUltraIdentity(const FString& in_ultraUsername, bool in_continueAnon, IServerCallback* callback);

	void attachNintendoIdentity(const FString& in_accountId, const FString& in_authToken, IServerCallback* callback);
	void mergeNintendoIdentity(const FString& in_accountId, const FString& in_authToken, IServerCallback* callback);
	void detachNintendoIdentity(const FString& in_accountId, bool in_continueAnon, IServerCallback* callback);

	// The nonce stands where other families take a token. A nonce is by nature meant for one use,
	// so a merge tried after a failed attach should get a fresh one.
	void attachOculusIdentity(const FString& oculusId, const FString& oculusNonce, IServerCallback* callback);
	void mergeOculusIdentity(const FString& oculusId, const FString& oculusNonce, IServerCallback* callback);
	void detachOculusIdentity(const FString& oculusId, bool continueAnon, IServerCallback* callback);

	void attachPlaystationNetworkIdentity(const FString& psnAccountId, const FString& authenticationToken, IServerCallback* callback);
	void mergePlaystationNetworkIdentity(const FString& psnAccountId, const FString& authenticationToken, IServerCallback* callback);
	void detachPlaystationNetworkIdentity(const FString& psnAccountId, bool continueAnon, IServerCallback* callback);

	// Takes the same psnAccountId and token types as the PlaystationNetwork calls; only the method
	// name tells the two families apart.
	void attachPlaystation5Identity(const FString& psnAccountId, const FString& authenticationToken, IServerCallback* callback);
	void mergePlaystation5Identity(const FString& psnAccountId, const FString& authenticationToken, IServerCallback* callback);
	void detachPlaystation5Identity(const FString& psnAccountId, bool continueAnon, IServerCallback* callback);

	// The password stands in the token's place. Both arguments are strings, so their order is not
	// checked by the compiler.
	void attachEmailIdentity(const FString& email, const FString& password, IServerCallback* callback);
	void mergeEmailIdentity(const FString& email, const FString& password, IServerCallback* callback);
	void detachEmailIdentity(const FString& email, bool continueAnon, IServerCallback* callback);

	void attachUniversalIdentity(const FString& userId, const FString& password, IServerCallback* callback);
	void mergeUniversalIdentity(const FString& userId, const FString& password, IServerCallback* callback);
	void detachUniversalIdentity(const FString& userId, bool continueAnon, IServerCallback* callback);

	// Without verification data: the token is empty.
	void attachGameCenterIdentity(const FString& gameCenterId, IServerCallback* callback);
	void mergeGameCenterIdentity(const FString& gameCenterId, IServerCallback* callback);
	// With verification data: the token is QuarrowAuthentication::createGameCenterAuthenticationToken.
	void attachGameCenterIdentity(const FString& gameCenterId, int64 timestamp, const FString& publicKeyUrl,
		const TArray<uint8>& signature, const TArray<uint8>& salt, const FString& teamPlayerId, IServerCallback* callback);
	// Timestamp, key URL, signature and salt must come from one Game Center verification fetch:
	// the signature covers the timestamp and salt, so values mixed from two fetches do not verify.
	// Signature and salt share a type, so swapping them still compiles.
	void mergeGameCenterIdentity(const FString& gameCenterId, int64 timestamp, const FString& publicKeyUrl,
		const TArray<uint8>& signature, const TArray<uint8>& salt, const FString& teamPlayerId, IServerCallback* callback);
	// One detach serves both attach overloads, since verification data plays no part in it.
	void detachGameCenterIdentity(const FString& gameCenterId, bool continueAnon, IServerCallback* callback);

	// Steam issues tickets as bytes, while this parameter is text, so the caller has to encode the
	// ticket first.
	void attachSteamIdentity(const FString& steamId, const FString& sessionTicket, IServerCallback* callback);
	void mergeSteamIdentity(const FString& steamId, const FString& sessionTicket, IServerCallback* callback);
	void detachSteamIdentity(const FString& steamId, bool continueAnon, IServerCallback* callback);

	void attachGoogleIdentity(const FString& googleUserId, const FString& serverAuthCode, IServerCallback* callback);
	// Google server auth codes can be redeemed once, so a merge that follows an attach which used
	// up the code needs a new one.
	void mergeGoogleIdentity(const FString& googleUserId, const FString& serverAuthCode, IServerCallback* callback);
	void detachGoogleIdentity(const FString& googleUserId, bool continueAnon, IServerCallback* callback);

	void attachGoogleOpenIdIdentity(const FString& googleUserAccountEmail, const FString& IdToken, IServerCallback* callback);
	void mergeGoogleOpenIdIdentity(const FString& googleUserAccountEmail, const FString& IdToken, IServerCallback* callback);
	// Keyed by the account email, not by the Google user id that detachGoogleIdentity takes.
	void detachGoogleOpenIdIdentity(const FString& googleUserAccountEmail, bool continueAnon, IServerCallback* callback);

	void attachAppleIdentity(const FString& appleUserId, const FString& identityToken, IServerCallback* callback);
	void mergeAppleIdentity(const FString& appleUserId, const FString& identityToken, IServerCallback* callback);
	void detachAppleIdentity(const FString& appleUserId, bool continueAnon, IServerCallback* callback);

	void attachEpicGamesIdentity(const FString& epicAccountId, const FString& authIdToken, IServerCallback* callback);
	void mergeEpicGamesIdentity(const FString& epicAccountId, const FString& authIdToken, IServerCallback* callback);
	void detachEpicGamesIdentity(const FString& epicAccountId, bool continueAnon, IServerCallback* callback);

	// The token goes as "authenticationToken:secret", joined as they stand.
	void attachTwitterIdentity(const FString& twitterId, const FString& authenticationToken, const FString& secret, IServerCallback* callback);
	// For example, token "abc" with secret "xyz" goes as "abc:xyz". Nothing is escaped, so "a:b"
	// with "c" and "a" with "b:c" both give "a:b:c".
	void mergeTwitterIdentity(const FString& twitterId, const FString& authenticationToken, const FString& secret, IServerCallback* callback);
	void detachTwitterIdentity(const FString& twitterId, bool continueAnon, IServerCallback* callback);

	void attachParseIdentity(const FString& parseId, const FString& authenticationToken, IServerCallback* callback);
	void mergeParseIdentity(const FString& parseId, const FString& authenticationToken, IServerCallback* callback);
	void detachParseIdentity(const FString& parseId, bool continueAnon, IServerCallback* callback);

	// --- Child and parent profiles ------------------------------------------------------------------

	// "profileId" is sent only when childProfileId is not empty. The device keys other than the
	// release platform go empty (and the offset 0).
	void switchToChildProfile(const FString& childProfileId, const FString& childAppId, bool forceCreate, bool forceSingleton, IServerCallback* callback);
	// Told apart from the overload above by argument count alone; this one leaves the caller no
	// forceSingleton choice.
	void switchToChildProfile(const FString& childProfileId, const FString& childAppId, bool forceCreate, IServerCallback* callback);
	// Takes no child profile id: the caller names just the app.
	void switchToSingletonChildProfile(const FString& childAppId, bool forceCreate, IServerCallback* callback);
	void switchToParentProfile(const FString& levelName, IServerCallback* callback);
	void getChildProfiles(bool includeSummaryData, IServerCallback* callback);
	void attachParentWithIdentity(const FString& externalId, const FString& authenticationToken, EQWAuthType authenticationType,
		const FString& externalAuthName, bool forceCreate, IServerCallback* callback);
	// Takes no id, so the parent meant follows from the signed-in profile.
	void detachParent(IServerCallback* callback);

	// --- Peers ----------------------------------------------------------------------------------------

	void attachPeerProfile(const FString& peer, const FString& externalId, const FString& authenticationToken, EQWAuthType authenticationType,
		const FString& externalAuthName, bool forceCreate, IServerCallback* callback);
	// The peer name alone selects the link; the external id and type used to attach it are not
	// needed.
	void detachPeer(const FString& peer, IServerCallback* callback);
	void getPeerProfiles(IServerCallback* callback);

	// --- Queries and maintenance ------------------------------------------------------------------------

	void getIdentities(IServerCallback* callback);
	// "externalAuthName" is always sent, also when empty.
	void getIdentityStatus(EQWAuthType authenticationType, const FString& externalAuthName, IServerCallback* callback);
	void getExpiredIdentities(IServerCallback* callback);
	// Has the parameters of attachIdentity and handles one identity per call, so renewing several
	// takes several calls.
	void refreshIdentity(const FString& externalId, const FString& authenticationToken, EQWAuthType authenticationType, IServerCallback* callback);
	// The password goes as "authenticationToken".
	void changeEmailIdentity(const FString& oldEmailAddress, const FString& password, const FString& newEmailAddress,
		bool updateContactEmail, IServerCallback* callback);
	// Takes no password, unlike attachUniversalIdentity.
	void attachNonLoginUniversalId(const FString& externalId, IServerCallback* callback);
	void updateUniversalIDLogin(const FString& externalId, IServerCallback* callback);

private:
	// Not owned: no destructor is declared, so destroying this object leaves the client alone, and
	// a copy shares it. The client must outlive any use of this object.
	QuarrowClient* m_client;
};
