#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "UObject/Object.h"
#include "AppProfile.h"
#include "AuthenticationIds.h"
#include "IServerCallback.h"
#include "QWAuthenticationType.h"
#include "QuarrowWrapper.generated.h"

class QuarrowClient;
class QWIdentityCallback;
class QWWrapperLoginCallback;
class SmartSwitchAuthenticateCallback;

// The object that game code and every Blueprint node hold. It owns one QuarrowClient for its
// whole life, initialises it (from the project's native configuration, from an explicit app id
// and secret, or from a map of app secrets), signs the player in, and keeps the player's ids
// between runs in a save slot named after the wrapper: "<m_wrapperName>QuarrowSave".
//
// Several wrappers may exist side by side; each has its own client and its own slot.
//
// Logins. Every login operation prepares the stored ids (initializeIdentity), then starts the
// login on the client's authentication service with a small forwarding object of its own as the
// call's callback. When the reply arrives, the forwarder lets the wrapper store the profile id it
// carries (serverCallback below) and passes the reply on to that login's caller, and to nobody
// else: two logins in flight each get their own answer. The caller's callback is not owned and
// must outlive its call.
//
// Game thread only.
UCLASS()
class QWCLIENTPLUGIN_API UQuarrowWrapper : public UObject, public IServerCallback
{
	GENERATED_BODY()

public:
	UQuarrowWrapper();
	virtual ~UQuarrowWrapper() override;

	// Deletes the client (and with it its links and services), then every forwarding or
	// smart-switch object whose call was discarded unanswered.
	virtual void BeginDestroy() override;

	QuarrowClient* getClient() const { return m_client; }

	// --- Initialisation; each successful form ends by loading the stored ids (loadData) --------

	// From the project's native configuration. False, with one Error line and nothing loaded,
	// when no usable configuration is found.
	bool init();
	void initialize(const FString& serverUrl, const FString& secretKey, const FString& appId, const FString& version);
	void initializeWithApps(const FString& serverUrl, const FString& appId, const TMap<FString, FString>& secretMap,
		const FString& version, const FString& company, const FString& appName);
	void initializeWithApps(const FString& serverUrl, const FString& appId, const TMap<FString, AppProfile>& profileMap,
		const FString& version, const FString& company, const FString& appName);

	// --- Stored ids ------------------------------------------------------------------------------

	// Prepares the ids that the next login sends: makes a new anonymous id when either stored id
	// is missing, records the kind of login ("Anonymous" or "") and saves. With
	// setAlwaysAllowProfileSwitch on (the default), a non-anonymous login is sent without a
	// profile id.
	void initializeIdentity(bool isAnonymousAuth);
	FString getStoredProfileId() const;
	FString getStoredAnonymousId() const;
	void resetStoredProfileId();
	void resetStoredAnonymousId();
	// Both stored ids are non-empty.
	bool canReconnect() const;
	void setAlwaysAllowProfileSwitch(bool alwaysAllow) { m_alwaysAllowProfileSwitch = alwaysAllow; }
	// The kind of the login last prepared, as saved in the slot.
	const FString& getAuthenticationType() const { return m_authenticationType; }

	// --- Save slot -------------------------------------------------------------------------------

	// Copies the slot into the running system; writes a new slot when there is none or it
	// cannot be read.
	void loadData();
	// Writes the current ids and the login kind to the slot.
	void saveData();
	// "<m_wrapperName>QuarrowSave".
	FString getSaveSlotName() const;

	// --- Session ---------------------------------------------------------------------------------

	// Prepares an anonymous identity, then switches the pipeline's automatic re-authentication
	// of expired sessions on or off.
	void enableAutoReconnect(bool enabled);
	// An anonymous login with the stored ids that never creates a profile.
	void reconnect(IServerCallback* callback);
	// The one pump of the system: the request pipeline, then the RTT link, then the relay link.
	void runCallbacks();

	// --- Logins ------------------------------------------------------------------------------------

	void authenticateAnonymous(IServerCallback* callback, bool forceCreate);
	void authenticateEmailPassword(const FString& email, const FString& password, bool forceCreate, IServerCallback* callback);
	void authenticateUniversal(const FString& userId, const FString& password, bool forceCreate, IServerCallback* callback);
	void authenticateExternal(const FString& userId, const FString& token, const FString& externalAuthName, bool forceCreate,
		IServerCallback* callback);
	void authenticateFacebook(const FString& fbUserId, const FString& fbAuthToken, bool forceCreate, IServerCallback* callback);
	void authenticateFacebookLimited(const FString& fbLimitedUserId, const FString& fbAuthToken, bool forceCreate, IServerCallback* callback);
	void authenticateOculus(const FString& oculusUserId, const FString& oculusNonce, bool forceCreate, IServerCallback* callback);
	void authenticatePlaystationNetwork(const FString& psnAccountId, const FString& psnAuthToken, bool forceCreate, IServerCallback* callback);
	void authenticatePlaystation5(const FString& psnAccountId, const FString& psnAuthToken, bool forceCreate, IServerCallback* callback);
	void authenticateGameCenter(const FString& gameCenterId, bool forceCreate, IServerCallback* callback);
	void authenticateGameCenter(const FString& gameCenterId, bool forceCreate, int64 timestamp, const FString& publicKeyUrl,
		const TArray<uint8>& signature, const TArray<uint8>& salt, const FString& teamPlayerId, IServerCallback* callback);
	void authenticateGoogle(const FString& userId, const FString& token, bool forceCreate, IServerCallback* callback);
	void authenticateGoogleOpenId(const FString& googleUserAccountEmail, const FString& idToken, bool forceCreate, IServerCallback* callback);
	void authenticateApple(const FString& appleUserId, const FString& identityToken, bool forceCreate, IServerCallback* callback);
	void authenticateEpicGames(const FString& epicAccountId, const FString& authIdToken, bool forceCreate, IServerCallback* callback);
	void authenticateSteam(const FString& userId, const FString& sessionTicket, bool forceCreate, IServerCallback* callback);
	void authenticateTwitter(const FString& userId, const FString& token, const FString& secret, bool forceCreate, IServerCallback* callback);
	void authenticateNintendo(const FString& accountId, const FString& authToken, bool forceCreate, IServerCallback* callback);
	void authenticateHandoff(const FString& handoffId, const FString& securityToken, bool forceCreate, IServerCallback* callback);
	void authenticateSettopHandoff(const FString& handoffCode, IServerCallback* callback);

	// --- Logout and password resets (the callback goes straight to the service) ----------------

	void logout(bool forgetUser, IServerCallback* callback);
	// Drops whatever is queued or in flight (without callbacks) and sends the logout at once.
	void logoutOnApplicationQuit(bool forgetUser, IServerCallback* callback);
	void resetEmailPassword(const FString& email, IServerCallback* callback);
	void resetEmailPasswordAdvanced(const FString& email, const FString& serviceParams, IServerCallback* callback);

	// --- Smart switch ------------------------------------------------------------------------------
	// With a session, asks which identities the current profile has; deletes the profile when it
	// has none, else logs it out; then sends the new login. Without a session the login is sent
	// at once. The new login's reply goes to the callback; the wrapper stores nothing of it.

	void smartSwitchAuthenticateUniversal(const FString& userId, const FString& password, bool forceCreate, IServerCallback* callback);
	void smartSwitchAuthenticateEmailPassword(const FString& email, const FString& password, bool forceCreate, IServerCallback* callback);
	void smartSwitchAuthenticateFacebook(const FString& fbUserId, const FString& fbAuthToken, bool forceCreate, IServerCallback* callback);
	void smartSwitchAuthenticateFacebookLimited(const FString& fbLimitedUserId, const FString& fbAuthToken, bool forceCreate,
		IServerCallback* callback);
	void smartSwitchAuthenticateOculus(const FString& oculusUserId, const FString& oculusNonce, bool forceCreate, IServerCallback* callback);
	void smartSwitchAuthenticateGameCenter(const FString& gameCenterId, bool forceCreate, IServerCallback* callback);
	void smartSwitchAuthenticateGameCenter(const FString& gameCenterId, bool forceCreate, int64 timestamp, const FString& publicKeyUrl,
		const TArray<uint8>& signature, const TArray<uint8>& salt, const FString& teamPlayerId, IServerCallback* callback);
	void smartSwitchAuthenticateSteam(const FString& userId, const FString& sessionTicket, bool forceCreate, IServerCallback* callback);
	void smartSwitchAuthenticateGoogle(const FString& userId, const FString& token, bool forceCreate, IServerCallback* callback);
	void smartSwitchAuthenticateGoogleOpenId(const FString& googleUserAccountEmail, const FString& idToken, bool forceCreate,
		IServerCallback* callback);
	void smartSwitchAuthenticateApple(const FString& appleUserId, const FString& identityToken, bool forceCreate, IServerCallback* callback);
	void smartSwitchAuthenticateTwitter(const FString& userId, const FString& token, const FString& secret, bool forceCreate,
		IServerCallback* callback);
	void smartSwitchAuthenticateExternal(const FString& userId, const FString& token, const FString& externalAuthName, bool forceCreate,
		IServerCallback* callback);
	void smartSwitchAuthenticateUltra(const FString& ultraUsername, const FString& ultraIdToken, bool forceCreate, IServerCallback* callback);
	void smartSwitchAuthenticateNintendo(const FString& accountId, const FString& authToken, bool forceCreate, IServerCallback* callback);
	void smartSwitchAuthenticateEpicGames(const FString& epicAccountId, const FString& authIdToken, bool forceCreate, IServerCallback* callback);
	void smartSwitchAuthenticateAdvanced(EQWAuthType authenticationType, const FAuthenticationIds& ids, bool forceCreate,
		const FString& extraJson, IServerCallback* callback);

	// The first step of a smart switch; callback is the switch's next step.
	void getIdentitiesCallback(IServerCallback* callback);

	// --- The wrapper as a callback -----------------------------------------------------------------

	// A successful "authenticationV2"/"AUTHENTICATE" reply with a non-empty data.profileId
	// stores that id and saves it. Anything else is left alone. Called by each login's
	// forwarder before the reply reaches the login's caller.
	virtual void serverCallback(ServiceName serviceName, ServiceOperation serviceOperation, const FString& jsonData) override;
	// Stores nothing; a login's error reaches its caller through the login's own forwarder.
	virtual void serverError(ServiceName serviceName, ServiceOperation serviceOperation, int statusCode, int reasonCode,
		const FString& jsonError) override;

	// --- Client-side error JSON --------------------------------------------------------------------

	static FString buildErrorJson(int32 statusCode, int32 reasonCode, const FString& statusMessage);
	static FString GetJsonString(const TSharedRef<FJsonObject>& json);

	// The prefix of the save slot's name. Set by whoever creates the wrapper, before it is
	// initialised.
	FString m_wrapperName;

private:
	friend class QWIdentityCallback;
	friend class QWWrapperLoginCallback;
	friend class SmartSwitchAuthenticateCallback;

	// Prepares the ids for a login and returns the forwarder that is the login call's callback.
	IServerCallback* beginLogin(IServerCallback* callback, bool isAnonymousAuth);
	void startSmartSwitch(SmartSwitchAuthenticateCallback* step);

	// The objects that a login or smart switch has in flight. Each removes itself when it is
	// answered; those left when the wrapper goes are deleted with it.
	void adoptCallback(IServerCallback* callback);
	void releaseCallback(IServerCallback* callback);
	void deleteCallbacksInFlight();

	QuarrowClient* m_client = nullptr;
	FString m_serverUrl;
	FString m_appId;
	FString m_version;
	FString m_company;
	FString m_appName;
	FString m_authenticationType;
	bool m_alwaysAllowProfileSwitch = true;
	TArray<IServerCallback*> m_callbacksInFlight;
};
