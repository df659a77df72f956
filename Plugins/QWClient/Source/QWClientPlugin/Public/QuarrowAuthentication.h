#pragma once

#include "CoreMinimal.h"
#include "AuthenticationIds.h"
#include "QWAuthenticationType.h"

class QuarrowClient;
class IServerCallback;

// The authentication service: builds the backend's login, server-version and password-reset
// requests, and keeps the two ids that identify the player to the backend (the anonymous id and
// the profile id), which every login sends. Each request method queues one call through the
// client and returns; the result reaches the given callback (which may be null) later, inside
// the client's runCallbacks. Game thread only.
class QWCLIENTPLUGIN_API QuarrowAuthentication
{
public:
	explicit QuarrowAuthentication(QuarrowClient* client);

	// --- Logins ("AUTHENTICATE") ----------------------------------------------------------------

	// The shared login builder every login form below calls. externalAuthName is sent only when
	// it is not empty; extraJson only when it is not empty, as an object, or as null when the
	// text is not one JSON object.
	void authenticate(const FString& externalId, const FString& authenticationToken, EQWAuthType authenticationType,
		const FString& externalAuthName, bool forceCreate, const FString& extraJson, IServerCallback* callback);

	// Logs in with the stored anonymous id (empty if none).
	void authenticateAnonymous(bool forceCreate, IServerCallback* callback);
	void authenticateUniversal(const FString& userId, const FString& password, bool forceCreate, IServerCallback* callback);
	void authenticateEmailPassword(const FString& email, const FString& password, bool forceCreate, IServerCallback* callback);
	void authenticateFacebook(const FString& facebookId, const FString& password, bool forceCreate, IServerCallback* callback);
	void authenticateFacebookLimited(const FString& facebookLimitedId, const FString& password, bool forceCreate, IServerCallback* callback);
	void authenticateOculus(const FString& oculusId, const FString& oculusNonce, bool forceCreate, IServerCallback* callback);
	void authenticatePlaystationNetwork(const FString& psnAccountId, const FString& psnAuthToken, bool forceCreate, IServerCallback* callback);
	void authenticatePlaystation5(const FString& psnAccountId, const FString& psnAuthToken, bool forceCreate, IServerCallback* callback);
	// Without verification data: the token is empty.
	void authenticateGameCenter(const FString& gameCenterId, bool forceCreate, IServerCallback* callback);
	// With verification data: the token is built by createGameCenterAuthenticationToken.
	void authenticateGameCenter(const FString& gameCenterId, bool forceCreate, int64 timestamp, const FString& publicKeyUrl,
		const TArray<uint8>& signature, const TArray<uint8>& salt, const FString& teamPlayerId, IServerCallback* callback);
	// With a token built earlier, sent unchanged.
	void authenticateGameCenter(const FString& gameCenterId, const FString& authenticationToken, bool forceCreate, IServerCallback* callback);
	void authenticateSteam(const FString& steamId, const FString& sessionTicket, bool forceCreate, IServerCallback* callback);
	void authenticateGoogle(const FString& googleId, const FString& token, bool forceCreate, IServerCallback* callback);
	void authenticateGoogleOpenId(const FString& googleUserAccountEmail, const FString& IdToken, bool forceCreate, IServerCallback* callback);
	void authenticateApple(const FString& appleUserId, const FString& identityToken, bool forceCreate, IServerCallback* callback);
	// The token goes as "token:secret", joined as they stand.
	void authenticateTwitter(const FString& twitterId, const FString& token, const FString& secret, bool forceCreate, IServerCallback* callback);
	void authenticateParse(const FString& parseId, const FString& token, bool forceCreate, IServerCallback* callback);
	void authenticateHandoff(const FString& handoffId, const FString& securityToken, bool forceCreate, IServerCallback* callback);
	// Never creates a profile.
	void authenticateSettopHandoff(const FString& handoffCode, IServerCallback* callback);
	void authenticateExternal(const FString& userId, const FString& token, const FString& externalAuthName, bool forceCreate, IServerCallback* callback);
	void authenticateAdvanced(EQWAuthType in_authenticationType, const FAuthenticationIds& in_ids, bool in_forceCreate,
		const FString& in_extraJson, IServerCallback* callback);
	void authenticateUltra(const FString& in_ultraUsername, const FString& in_ultraIdToken, bool in_forceCreate, IServerCallback* callback);
	void authenticateNintendo(const FString& in_accountId, const FString& in_authToken, bool in_forceCreate, IServerCallback* callback);
	void authenticateEpicGames(const FString& epicAccountId, const FString& authIdToken, bool forceCreate, IServerCallback* callback);

	// The Game Center token: the Base64 text of a small JSON document holding the verification
	// data, or the empty string when the signature, the salt, the timestamp or the public key URL
	// is missing.
	static FString createGameCenterAuthenticationToken(int64 timestamp, const FString& publicKeyUrl,
		const TArray<uint8>& signature, const TArray<uint8>& salt, const FString& teamPlayerId);

	// --- Server version and password resets -----------------------------------------------------

	void getServerVersion(IServerCallback* callback);
	void resetEmailPassword(const FString& email, IServerCallback* callback);
	void resetEmailPasswordAdvanced(const FString& email, const FString& serviceParams, IServerCallback* callback);
	void resetEmailPasswordWithExpiry(const FString& email, int32 in_tokenTtlInMinutes, IServerCallback* callback);
	void resetEmailPasswordAdvancedWithExpiry(const FString& email, const FString& in_serviceParams, int32 in_tokenTtlInMinutes, IServerCallback* callback);
	void resetUniversalIdPassword(const FString& in_universalId, IServerCallback* callback);
	void resetUniversalIdPasswordAdvanced(const FString& in_universalId, const FString& in_serviceParams, IServerCallback* callback);
	void resetUniversalIdPasswordWithExpiry(const FString& in_universalId, int32 in_tokenTtlInMinutes, IServerCallback* callback);
	void resetUniversalIdPasswordAdvancedWithExpiry(const FString& in_universalId, const FString& in_serviceParams, int32 in_tokenTtlInMinutes, IServerCallback* callback);

	// --- Stored ids -----------------------------------------------------------------------------

	// A new anonymous id (a random GUID, 36 upper-case characters with hyphens). Stores nothing.
	FString generateAnonymousId();

	const FString& getAnonymousId() const { return m_anonymousId; }
	const FString& getProfileId() const { return m_profileId; }
	void setAnonymousId(const FString& anonymousId) { m_anonymousId = anonymousId; }
	void setProfileId(const FString& profileId) { m_profileId = profileId; }

	// Whether logins ask the backend for compressed responses (true unless switched off).
	bool getCompressResponses() const { return m_compressResponses; }
	void setCompressResponses(bool compressResponses) { m_compressResponses = compressResponses; }

private:
	bool m_compressResponses = true;
	QuarrowClient* m_client;
	FString m_anonymousId;
	FString m_profileId;
};
