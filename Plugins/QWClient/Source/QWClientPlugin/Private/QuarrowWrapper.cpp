/*
 * Joins the backend client to a saved identity, so that a player can be recognised after a
 * restart. Initialisation sets up the client and then loads the profile and anonymous ids into its
 * authentication service, which holds the working copy; changes are written back to a save slot. A
 * login first prepares those ids, then sends its request with a forwarder around the caller's
 * callback. A smart switch first looks up the identities of a signed-in user and leaves the next
 * step to its callback. An init method must run before logins, since it loads the stored ids.
 */
#include "QuarrowWrapper.h"

#include "HAL/FileManager.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/Paths.h"
#include "OperationParam.h"
#include "QWClientPlugin.h"
#include "QWConfigStore.h"
#include "QWIdentityCallback.h"
#include "QWWrapperLoginCallback.h"
#include "QuarrowAuthentication.h"
#include "QuarrowClient.h"
#include "QuarrowComms.h"
#include "QuarrowFunctionLibrary.h"
#include "QuarrowIdentity.h"
#include "QuarrowPlayerState.h"
#include "QuarrowSave.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"
#include "SmartSwitchAuthenticateCallback.h"
#include "Templates/Casts.h"

namespace
{
	// Keys of the backend's authenticate reply.
	const TCHAR* const ReplyDataKey = TEXT("data");
	// Looked up inside the data object, not at the top level of the reply.
	const TCHAR* const ReplyProfileIdKey = TEXT("profileId");

	// The profile id of an authenticate reply, or empty when the reply carries none.
	FString ProfileIdOfReply(const FString& jsonData)
	{
		// Each level is checked before the next is read, so malformed JSON, a missing data object
		// and a missing id all end in an empty string. For example, {"data":{"profileId":"abc"}}
		// gives abc, while {"data":{}} gives an empty string.
		TSharedPtr<FJsonObject> reply;
		if (!FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(jsonData), reply) || !reply.IsValid())
		{
			return FString();
		}
		// Receives a pointer to the field held by the reply, not a new object, so reply has to
		// stay alive while data is used.
		const TSharedPtr<FJsonObject>* data = nullptr;
		if (!reply->TryGetObjectField(ReplyDataKey, data) || !data || !data->IsValid())
		{
			return FString();
		}
		FString profileId;
		if (!(*data)->TryGetStringField(ReplyProfileIdKey, profileId))
		{
			return FString();
		}
		return profileId;
	}
}

// --- Lifecycle --------------------------------------------------------------------------------

UQuarrowWrapper::UQuarrowWrapper()
{
	// Created at once, so the service getters can be used before any init call. Unreal also runs
	// this constructor for the class default object, which therefore gets a client too.
	m_client = new QuarrowClient();
}

UQuarrowWrapper::~UQuarrowWrapper()
{
	// BeginDestroy normally did this; a wrapper freed without it must not leak its client.
	delete m_client;
	// After a normal BeginDestroy the pointer is already null and the callback list empty, so this
	// second pass does nothing.
	m_client = nullptr;
	deleteCallbacksInFlight();
}

void UQuarrowWrapper::BeginDestroy()
{
	Super::BeginDestroy();
	// The client goes first: with it go the queued and in-flight calls that refer to the
	// forwarders, so none of them can be called once they are deleted.
	delete m_client;
	m_client = nullptr;
	deleteCallbacksInFlight();
}

// Makes the wrapper responsible for the callback: one that is still listed at teardown is deleted.
// Adding the same pointer twice would delete it twice.
void UQuarrowWrapper::adoptCallback(IServerCallback* callback)
{
	m_callbacksInFlight.Add(callback);
}

// Takes the pointer off the list without deleting it, which hands ownership back to the caller. A
// pointer that is not listed is ignored.
void UQuarrowWrapper::releaseCallback(IServerCallback* callback)
{
	m_callbacksInFlight.Remove(callback);
}

void UQuarrowWrapper::deleteCallbacksInFlight()
{
	// The list is moved out before anything is deleted. Should a destructor call releaseCallback,
	// it changes the now empty member and not the array being walked.
	TArray<IServerCallback*> callbacks = std::move(m_callbacksInFlight);
	m_callbacksInFlight.Reset();
	for (IServerCallback* callback : callbacks)
	{
		delete callback;
	}
}

// --- Initialisation -----------------------------------------------------------------------------

bool UQuarrowWrapper::init()
{
	// Reads the app from the stored configuration, so no id or secret appears in the call. When
	// that fails, the branches below only choose the message: first an unsupported platform, then
	// the legacy format, then no app at all. The client is left untouched in these cases.
	FQWStoredCredentials credentials;
	TMap<FString, AppProfile> profiles;
	if (!FQWConfigStore::ResolveAppProfiles(credentials, profiles))
	{
		if (!FQWConfigStore::IsSupported())
		{
			UE_LOG(LogQuarrow, Error,
				TEXT("quarrow: the app configuration cannot be read on this platform. Use initialize with your app's id and secret instead. The client has NOT been initialized."));
		}
		else if (FQWConfigStore::DetectState() == EQWConfigState::Legacy)
		{
			UE_LOG(LogQuarrow, Error,
				TEXT("quarrow: Config/QuarrowSettings.ini still holds the app secret in plain text. Open Tools > quarrow in the editor to update it. The client has NOT been initialized."));
		}
		else
		{
			UE_LOG(LogQuarrow, Error,
				TEXT("quarrow: no app configured in %s. Open Tools > quarrow in the editor and sign in to pick your app. The client has NOT been initialized."),
				*FQWConfigStore::GetConfigPath());
		}
		return false;
	}

	// An empty stored value means "use the default". A stored version of 1.2.0 is used as it is,
	// while an empty one is replaced by the project version, which may itself be empty and is
	// checked again below.
	const FString serverUrl = credentials.ServerUrl.IsEmpty() ? UQuarrowFunctionLibrary::GetDefaultDispatcherUrl() : credentials.ServerUrl;
	const FString version = credentials.Version.IsEmpty() ? UQuarrowFunctionLibrary::GetProjectVersion() : credentials.Version;

	if (credentials.ChildApps.Num() == 0)
	{
		// The client can be null here after teardown has deleted it, so each init path creates a
		// new one when needed.
		if (!m_client)
		{
			m_client = new QuarrowClient();
		}
		// An app id without an entry in the map is passed on with a default AppProfile. It is then
		// up to the success check below to decide whether the client took the app.
		const AppProfile* signer = profiles.Find(credentials.AppId);
		m_client->initialize(serverUrl, signer ? *signer : AppProfile(), credentials.AppId, version);
		loadData();
	}
	else
	{
		// Copies, because initializeWithApps takes these by reference and assigns the same
		// members; passing the members themselves would make source and target one object. The map
		// of AppProfile values selects the second overload.
		const FString company = m_company;
		const FString appName = m_appName;
		initializeWithApps(serverUrl, credentials.AppId, profiles, version, company, appName);
	}

	if (FQWConfigStore::ResolveDebugLogging())
	{
		// Only ever switches logging on. When the setting is off, logging that was enabled earlier
		// stays enabled.
		m_client->enableLogging(true);
	}

	// The client reports a value it refuses (an empty version, say) itself and then keeps no
	// app: that is no success.
	const bool bInitialized = m_client->getComms()->IsInitialized() && m_client->getAppId().Equals(credentials.AppId, ESearchCase::CaseSensitive)
		&& !version.IsEmpty() && m_client->getAppVersion().Equals(version, ESearchCase::CaseSensitive);
	// Both comparisons respect case, so MyApp and myapp do not match. The separate test for an
	// empty version is needed because two empty strings would compare as equal. By this point
	// loadData has already run, so a save file may exist even when false is returned.
	if (!bInitialized)
	{
		return false;
	}

	if (m_client->isLoggingEnabled())
	{
		// The list of child ids is used for the log line alone, so it is built only when logging
		// is on.
		TArray<FString> childAppIds;
		for (const FQWStoredChildApp& child : credentials.ChildApps)
		{
			childAppIds.Add(child.AppId);
		}
		const FString children = childAppIds.Num() > 0 ? FString::Join(childAppIds, TEXT(", ")) : FString(TEXT("none"));
		UE_LOG(LogQuarrow, Log, TEXT("quarrow: initialized app %s on %s, version %s. Child apps for switchToChildProfile: %s"),
			*credentials.AppId, *UQuarrowFunctionLibrary::GetEnvironmentFromUrl(serverUrl), *version, *children);
	}
	return true;
}

// For a single app with its id and secret given by the caller. Unlike initializeWithApps it leaves
// m_serverUrl, m_appId and m_version as they were. It may be called again: an existing client is
// reused, and the saved ids are loaded over those in memory.
void UQuarrowWrapper::initialize(const FString& serverUrl, const FString& secretKey, const FString& appId, const FString& version)
{
	if (!m_client)
	{
		m_client = new QuarrowClient();
	}
	m_client->initialize(serverUrl, secretKey, appId, version);
	loadData();
}

// Takes a plain secret for each app id; the overload below takes an AppProfile instead. The
// arguments are remembered in members before the client sees them, so they stay set even if the
// client refuses them. loadData comes last because it writes into the client's authentication
// service.
void UQuarrowWrapper::initializeWithApps(const FString& serverUrl, const FString& appId, const TMap<FString, FString>& secretMap,
	const FString& version, const FString& company, const FString& appName)
{
	if (!m_client)
	{
		m_client = new QuarrowClient();
	}
	m_serverUrl = serverUrl;
	m_appId = appId;
	m_version = version;
	m_company = company;
	m_appName = appName;
	m_client->initializeWithApps(serverUrl, appId, secretMap, version);
	loadData();
}

// Does the same steps in the same order as the overload for secrets, so a change to one belongs in
// the other. init uses this one when child apps are configured.
void UQuarrowWrapper::initializeWithApps(const FString& serverUrl, const FString& appId, const TMap<FString, AppProfile>& profileMap,
	const FString& version, const FString& company, const FString& appName)
{
	if (!m_client)
	{
		m_client = new QuarrowClient();
	}
	m_serverUrl = serverUrl;
	m_appId = appId;
	m_version = version;
	m_company = company;
	m_appName = appName;
	m_client->initializeWithApps(serverUrl, appId, profileMap, version);
	loadData();
}

// --- Stored ids -----------------------------------------------------------------------------------

void UQuarrowWrapper::initializeIdentity(bool isAnonymousAuth)
{
	// Settles which ids the next login sends. It starts from the authentication service, which
	// holds what loadData or a later login put there.
	QuarrowAuthentication* auth = m_client->getAuthenticationService();
	FString profileId = auth->getProfileId();
	FString anonymousId = auth->getAnonymousId();

	// The ids are kept only as a pair. With profile P1 and no anonymous id, P1 is dropped; with
	// anonymous id A1 and no profile, A1 is replaced by a new one. Either way the login goes out
	// with a fresh anonymous id and an empty profile id.
	if (profileId.IsEmpty() || anonymousId.IsEmpty())
	{
		anonymousId = auth->generateAnonymousId();
		auth->setAnonymousId(anonymousId);
		saveData();
		auth->setProfileId(FString());
		saveData();
		// A profile id belongs to the anonymous id it was made with: a new anonymous id is sent
		// without the old profile id.
		profileId.Empty();
	}

	// Stays empty for a login that is not anonymous, which clears a type saved by an earlier
	// anonymous login.
	FString authenticationType;
	if (isAnonymousAuth)
	{
		authenticationType = OperationParam::AuthenticateServiceAuthenticateAuthAnonymous.getValue();
	}
	else if (m_alwaysAllowProfileSwitch)
	{
		// Clears the local copy alone. The save below still writes the old profile id, so a login
		// that fails does not lose it; a successful one replaces it in serverCallback. With the
		// switch off, the stored profile id is sent along.
		profileId.Empty();
	}

	m_authenticationType = authenticationType;
	saveData();

	// Comes after the save, so the record on disk is written from the stored ids and not from the
	// possibly emptied profileId passed here.
	m_client->initializeIdentity(profileId, anonymousId);
}

// Reads the working copy in the authentication service, not the save file, so it is current only
// once loadData has run.
FString UQuarrowWrapper::getStoredProfileId() const
{
	return m_client->getAuthenticationService()->getProfileId();
}

FString UQuarrowWrapper::getStoredAnonymousId() const
{
	return m_client->getAuthenticationService()->getAnonymousId();
}

// Clears the id in memory and on disk. The next initializeIdentity then finds half a pair, so it
// replaces the anonymous id as well.
void UQuarrowWrapper::resetStoredProfileId()
{
	m_client->getAuthenticationService()->setProfileId(FString());
	saveData();
}

// The profile id stays stored for now, but the next initializeIdentity drops it, because it
// belongs to the anonymous id removed here.
void UQuarrowWrapper::resetStoredAnonymousId()
{
	m_client->getAuthenticationService()->setAnonymousId(FString());
	saveData();
}

// True in exactly the case where initializeIdentity keeps both ids. It looks at the stored values
// and does not ask the server, so a reconnect can still be refused.
bool UQuarrowWrapper::canReconnect() const
{
	return !getStoredProfileId().IsEmpty() && !getStoredAnonymousId().IsEmpty();
}

// --- Save slot --------------------------------------------------------------------------------------

FString UQuarrowWrapper::getSaveSlotName() const
{
	// The slot name is a default of the save class, so a temporary object is made to read it. A
	// wrapper named P2_ and a default of Data give P2_Data, which keeps wrappers with different
	// names in different slots. loadData and saveData build the name the same way and must stay in
	// step.
	UQuarrowSave* defaults = Cast<UQuarrowSave>(UGameplayStatics::CreateSaveGameObject(UQuarrowSave::StaticClass()));
	const FString slotName = m_wrapperName + defaults->SaveSlotName;
	defaults->ConditionalBeginDestroy();
	return slotName;
}

// Fills the authentication service from the save slot, or creates the save when there is none. It
// needs a live client, which is why the init methods call it after creating one.
void UQuarrowWrapper::loadData()
{
	UQuarrowSave* defaults = Cast<UQuarrowSave>(UGameplayStatics::CreateSaveGameObject(UQuarrowSave::StaticClass()));
	const FString slotName = m_wrapperName + defaults->SaveSlotName;
	const int32 userIndex = static_cast<int32>(defaults->UserIndex);
	// The name and index are copied out above, before the temporary object begins its destruction.
	defaults->ConditionalBeginDestroy();
	const FString path = FPaths::ProjectSavedDir() + TEXT("SaveGames/") + slotName + TEXT(".sav");

	// The file is looked for first so that a first run, which is normal, is logged apart from a
	// save that exists but cannot be read.
	if (IFileManager::Get().FileExists(*path))
	{
		USaveGame* loaded = UGameplayStatics::LoadGameFromSlot(slotName, userIndex);
		UQuarrowSave* record = Cast<UQuarrowSave>(loaded);
		// Null both when loading failed and when the slot holds a save of another class.
		if (record)
		{
			QuarrowAuthentication* auth = m_client->getAuthenticationService();
			// Goes straight to the setters without saving, since memory and disk now agree. The
			// fields are copied before the loaded object is released.
			auth->setProfileId(record->ProfileId);
			auth->setAnonymousId(record->AnonymousId);
			m_authenticationType = record->AuthenticationType;
			loaded->ConditionalBeginDestroy();
			return;
		}
		// A save object of another class was loaded; it still has to be released.
		if (loaded)
		{
			loaded->ConditionalBeginDestroy();
		}
		UE_LOG(LogQuarrow, Warning,
			TEXT("QuarrowWrapper::loadData - Save file exists at '%s' but could not be loaded. Check file permissions and integrity. Creating new save data."),
			*path);
		// Overwrites the file that could not be used with the ids now in memory, so the next start
		// finds a readable record.
		saveData();
		return;
	}

	UE_LOG(LogQuarrow, Log, TEXT("QuarrowWrapper::loadData - Save file not found at '%s'. Creating new save data."), *path);
	saveData();
}

// Writes the whole record each time, from the authentication service and m_authenticationType. A
// new value therefore has to be set there before this is called, or the old one is saved again.
void UQuarrowWrapper::saveData()
{
	UQuarrowSave* record = Cast<UQuarrowSave>(UGameplayStatics::CreateSaveGameObject(UQuarrowSave::StaticClass()));
	QuarrowAuthentication* auth = m_client->getAuthenticationService();
	record->ProfileId = auth->getProfileId();
	record->AnonymousId = auth->getAnonymousId();
	record->AuthenticationType = m_authenticationType;
	// A failed save is not reported: the values stay right in memory and the next save writes them.
	UGameplayStatics::SaveGameToSlot(record, m_wrapperName + record->SaveSlotName, static_cast<int32>(record->UserIndex));
	record->ConditionalBeginDestroy();
}

// --- Session ------------------------------------------------------------------------------------------

void UQuarrowWrapper::enableAutoReconnect(bool enabled)
{
	// Runs for false as well as true, so even switching the feature off prepares an anonymous
	// identity and saves the anonymous authentication type.
	initializeIdentity(true);
	m_client->getComms()->SetAutoReconnectEnabled(enabled);
}

// An anonymous login with forceCreate set to false. It does not test canReconnect: without a full
// pair of stored ids, initializeIdentity makes a new anonymous id and the request goes out with
// that.
void UQuarrowWrapper::reconnect(IServerCallback* callback)
{
	authenticateAnonymous(callback, false);
}

void UQuarrowWrapper::runCallbacks()
{
	// Has to be called regularly by the game for callbacks to be delivered, here for the update
	// types covered by ALL.
	m_client->runCallbacks(eQWUpdateType::ALL);
}

// --- Logins -----------------------------------------------------------------------------------------------

IServerCallback* UQuarrowWrapper::beginLogin(IServerCallback* callback, bool isAnonymousAuth)
{
	// The forwarder keeps the caller's callback behind a reference to this wrapper. The identity
	// is prepared before the method returns, because the login that follows takes no profile or
	// anonymous id as an argument. Each caller passes the returned pointer to its authentication
	// call and must not pass the original callback instead.
	IServerCallback* forwarder = new QWWrapperLoginCallback(this, callback);
	initializeIdentity(isAnonymousAuth);
	return forwarder;
}

// Passing true keeps a stored profile id even when m_alwaysAllowProfileSwitch is set, so the login
// goes to the profile made with that anonymous id.
void UQuarrowWrapper::authenticateAnonymous(IServerCallback* callback, bool forceCreate)
{
	IServerCallback* forwarder = beginLogin(callback, true);
	m_client->getAuthenticationService()->authenticateAnonymous(forceCreate, forwarder);
}

// The pattern for the logins with credentials: beginLogin with false, then the matching call of
// the authentication service with the forwarder. The credentials are passed through and are not
// part of the saved record.
void UQuarrowWrapper::authenticateEmailPassword(const FString& email, const FString& password, bool forceCreate, IServerCallback* callback)
{
	IServerCallback* forwarder = beginLogin(callback, false);
	m_client->getAuthenticationService()->authenticateEmailPassword(email, password, forceCreate, forwarder);
}

void UQuarrowWrapper::authenticateUniversal(const FString& userId, const FString& password, bool forceCreate, IServerCallback* callback)
{
	IServerCallback* forwarder = beginLogin(callback, false);
	m_client->getAuthenticationService()->authenticateUniversal(userId, password, forceCreate, forwarder);
}

// The name of the external authenticator is an argument of its own, next to the user id and token.
// As these are all strings, their order has to be watched.
void UQuarrowWrapper::authenticateExternal(const FString& userId, const FString& token, const FString& externalAuthName, bool forceCreate,
	IServerCallback* callback)
{
	IServerCallback* forwarder = beginLogin(callback, false);
	m_client->getAuthenticationService()->authenticateExternal(userId, token, externalAuthName, forceCreate, forwarder);
}

void UQuarrowWrapper::authenticateFacebook(const FString& fbUserId, const FString& fbAuthToken, bool forceCreate, IServerCallback* callback)
{
	IServerCallback* forwarder = beginLogin(callback, false);
	m_client->getAuthenticationService()->authenticateFacebook(fbUserId, fbAuthToken, forceCreate, forwarder);
}

void UQuarrowWrapper::authenticateFacebookLimited(const FString& fbLimitedUserId, const FString& fbAuthToken, bool forceCreate,
	IServerCallback* callback)
{
	IServerCallback* forwarder = beginLogin(callback, false);
	m_client->getAuthenticationService()->authenticateFacebookLimited(fbLimitedUserId, fbAuthToken, forceCreate, forwarder);
}

void UQuarrowWrapper::authenticateOculus(const FString& oculusUserId, const FString& oculusNonce, bool forceCreate, IServerCallback* callback)
{
	IServerCallback* forwarder = beginLogin(callback, false);
	m_client->getAuthenticationService()->authenticateOculus(oculusUserId, oculusNonce, forceCreate, forwarder);
}

void UQuarrowWrapper::authenticatePlaystationNetwork(const FString& psnAccountId, const FString& psnAuthToken, bool forceCreate,
	IServerCallback* callback)
{
	IServerCallback* forwarder = beginLogin(callback, false);
	m_client->getAuthenticationService()->authenticatePlaystationNetwork(psnAccountId, psnAuthToken, forceCreate, forwarder);
}

void UQuarrowWrapper::authenticatePlaystation5(const FString& psnAccountId, const FString& psnAuthToken, bool forceCreate,
	IServerCallback* callback)
{
	IServerCallback* forwarder = beginLogin(callback, false);
	m_client->getAuthenticationService()->authenticatePlaystation5(psnAccountId, psnAuthToken, forceCreate, forwarder);
}

// The short form, with the player id alone. The overload below adds the signed proof of identity.
void UQuarrowWrapper::authenticateGameCenter(const FString& gameCenterId, bool forceCreate, IServerCallback* callback)
{
	IServerCallback* forwarder = beginLogin(callback, false);
	m_client->getAuthenticationService()->authenticateGameCenter(gameCenterId, forceCreate, forwarder);
}

// The timestamp, key URL, signature and salt belong together as one proof, so they must come from
// the same Game Center response.
void UQuarrowWrapper::authenticateGameCenter(const FString& gameCenterId, bool forceCreate, int64 timestamp, const FString& publicKeyUrl,
	const TArray<uint8>& signature, const TArray<uint8>& salt, const FString& teamPlayerId, IServerCallback* callback)
{
	IServerCallback* forwarder = beginLogin(callback, false);
	m_client->getAuthenticationService()->authenticateGameCenter(gameCenterId, forceCreate, timestamp, publicKeyUrl, signature, salt,
		teamPlayerId, forwarder);
}

void UQuarrowWrapper::authenticateGoogle(const FString& userId, const FString& token, bool forceCreate, IServerCallback* callback)
{
	IServerCallback* forwarder = beginLogin(callback, false);
	m_client->getAuthenticationService()->authenticateGoogle(userId, token, forceCreate, forwarder);
}

void UQuarrowWrapper::authenticateGoogleOpenId(const FString& googleUserAccountEmail, const FString& idToken, bool forceCreate,
	IServerCallback* callback)
{
	IServerCallback* forwarder = beginLogin(callback, false);
	m_client->getAuthenticationService()->authenticateGoogleOpenId(googleUserAccountEmail, idToken, forceCreate, forwarder);
}

void UQuarrowWrapper::authenticateApple(const FString& appleUserId, const FString& identityToken, bool forceCreate, IServerCallback* callback)
{
	IServerCallback* forwarder = beginLogin(callback, false);
	m_client->getAuthenticationService()->authenticateApple(appleUserId, identityToken, forceCreate, forwarder);
}

void UQuarrowWrapper::authenticateEpicGames(const FString& epicAccountId, const FString& authIdToken, bool forceCreate,
	IServerCallback* callback)
{
	IServerCallback* forwarder = beginLogin(callback, false);
	m_client->getAuthenticationService()->authenticateEpicGames(epicAccountId, authIdToken, forceCreate, forwarder);
}

void UQuarrowWrapper::authenticateSteam(const FString& userId, const FString& sessionTicket, bool forceCreate, IServerCallback* callback)
{
	IServerCallback* forwarder = beginLogin(callback, false);
	m_client->getAuthenticationService()->authenticateSteam(userId, sessionTicket, forceCreate, forwarder);
}

// Needs a token and a secret, one value more than most of the logins here.
void UQuarrowWrapper::authenticateTwitter(const FString& userId, const FString& token, const FString& secret, bool forceCreate,
	IServerCallback* callback)
{
	IServerCallback* forwarder = beginLogin(callback, false);
	m_client->getAuthenticationService()->authenticateTwitter(userId, token, secret, forceCreate, forwarder);
}

void UQuarrowWrapper::authenticateNintendo(const FString& accountId, const FString& authToken, bool forceCreate, IServerCallback* callback)
{
	IServerCallback* forwarder = beginLogin(callback, false);
	m_client->getAuthenticationService()->authenticateNintendo(accountId, authToken, forceCreate, forwarder);
}

// Signs in with a handoff id and its security token in place of a user's own credentials.
void UQuarrowWrapper::authenticateHandoff(const FString& handoffId, const FString& securityToken, bool forceCreate, IServerCallback* callback)
{
	IServerCallback* forwarder = beginLogin(callback, false);
	m_client->getAuthenticationService()->authenticateHandoff(handoffId, securityToken, forceCreate, forwarder);
}

// Takes no forceCreate, unlike the other logins, so the caller has no say in whether a profile is
// created.
void UQuarrowWrapper::authenticateSettopHandoff(const FString& handoffCode, IServerCallback* callback)
{
	IServerCallback* forwarder = beginLogin(callback, false);
	m_client->getAuthenticationService()->authenticateSettopHandoff(handoffCode, forwarder);
}

// --- The wrapper as a callback ------------------------------------------------------------------------------

void UQuarrowWrapper::serverCallback(ServiceName serviceName, ServiceOperation serviceOperation, const FString& jsonData)
{
	// Replies of other services or operations are ignored, since they say nothing about who is
	// signed in. A null client means teardown has run and there is nowhere to store an id.
	if (!(serviceName == ServiceName::AuthenticateV2) || serviceOperation != ServiceOperation::Authenticate || !m_client)
	{
		return;
	}
	const FString profileId = ProfileIdOfReply(jsonData);
	// A reply without a profile id leaves the stored one alone. Storing the empty string would
	// break the pair and make the next login start with a new anonymous id.
	if (!profileId.IsEmpty())
	{
		m_client->getAuthenticationService()->setProfileId(profileId);
		saveData();
	}
}

// Deliberately empty: a failed call leaves the stored ids as they are. The casts to void keep the
// compiler from warning about unused parameters.
void UQuarrowWrapper::serverError(ServiceName serviceName, ServiceOperation serviceOperation, int statusCode, int reasonCode,
	const FString& jsonError)
{
	(void)serviceName;
	(void)serviceOperation;
	(void)statusCode;
	(void)reasonCode;
	(void)jsonError;
}

// --- Logout and password resets -------------------------------------------------------------------------------

void UQuarrowWrapper::logout(bool forgetUser, IServerCallback* callback)
{
	// The ids are forgotten before the request is sent and are not restored if it fails. With
	// forgetUser false they stay, so canReconnect can still be true after the logout.
	if (forgetUser)
	{
		resetStoredProfileId();
	}
	m_client->getPlayerStateService()->logout(callback);
}

void UQuarrowWrapper::logoutOnApplicationQuit(bool forgetUser, IServerCallback* callback)
{
	if (forgetUser)
	{
		resetStoredProfileId();
	}
	// The flush comes before the logout is issued, so it cannot affect that request. The callbacks
	// are then run at once, because the game may not get another update while it quits. Nothing
	// here waits for the reply.
	m_client->flushCachedMessages(false);
	m_client->getPlayerStateService()->logout(callback);
	m_client->runCallbacks(eQWUpdateType::REST);
}

// Needs no identity and changes no stored id, so the caller's callback is passed on directly,
// without beginLogin.
void UQuarrowWrapper::resetEmailPassword(const FString& email, IServerCallback* callback)
{
	m_client->getAuthenticationService()->resetEmailPassword(email, callback);
}

// As resetEmailPassword, with serviceParams passed on unparsed.
void UQuarrowWrapper::resetEmailPasswordAdvanced(const FString& email, const FString& serviceParams, IServerCallback* callback)
{
	m_client->getAuthenticationService()->resetEmailPasswordAdvanced(email, serviceParams, callback);
}

// --- Smart switch -----------------------------------------------------------------------------------------------

void UQuarrowWrapper::getIdentitiesCallback(IServerCallback* callback)
{
	// Nobody has to be signed in. With a session, the caller's callback is wrapped and waits for
	// the list of identities.
	if (m_client->isAuthenticated())
	{
		QWIdentityCallback* identityCallback = new QWIdentityCallback(this, callback);
		m_client->getIdentityService()->getIdentities(identityCallback);
		return;
	}
	// Without a session there is nothing to look up, so the callback is told at once that it can
	// go on, with an empty JSON string. It runs before this method returns. A null callback is
	// allowed here.
	if (callback)
	{
		callback->serverCallback(ServiceName::AuthenticateV2, ServiceOperation::Authenticate, FString());
	}
}

// The step may already have run by the time this returns, since getIdentitiesCallback can call it
// directly. Callers therefore create it in place and do not touch it afterwards.
void UQuarrowWrapper::startSmartSwitch(SmartSwitchAuthenticateCallback* step)
{
	getIdentitiesCallback(step);
}

// The pattern for the smart switches: nothing is sent to log in yet. The credentials are stored in
// a step object with the type of login, and that object is called once the identities are known.
void UQuarrowWrapper::smartSwitchAuthenticateUniversal(const FString& userId, const FString& password, bool forceCreate,
	IServerCallback* callback)
{
	startSmartSwitch(new SmartSwitchAuthenticateCallback(this, EQWAuthType::Universal, userId, password, forceCreate, callback));
}

void UQuarrowWrapper::smartSwitchAuthenticateEmailPassword(const FString& email, const FString& password, bool forceCreate,
	IServerCallback* callback)
{
	startSmartSwitch(new SmartSwitchAuthenticateCallback(this, EQWAuthType::Email, email, password, forceCreate, callback));
}

void UQuarrowWrapper::smartSwitchAuthenticateFacebook(const FString& fbUserId, const FString& fbAuthToken, bool forceCreate,
	IServerCallback* callback)
{
	startSmartSwitch(new SmartSwitchAuthenticateCallback(this, EQWAuthType::Facebook, fbUserId, fbAuthToken, forceCreate, callback));
}

void UQuarrowWrapper::smartSwitchAuthenticateFacebookLimited(const FString& fbLimitedUserId, const FString& fbAuthToken, bool forceCreate,
	IServerCallback* callback)
{
	startSmartSwitch(
		new SmartSwitchAuthenticateCallback(this, EQWAuthType::FacebookLimited, fbLimitedUserId, fbAuthToken, forceCreate, callback));
}

void UQuarrowWrapper::smartSwitchAuthenticateOculus(const FString& oculusUserId, const FString& oculusNonce, bool forceCreate,
	IServerCallback* callback)
{
	startSmartSwitch(new SmartSwitchAuthenticateCallback(this, EQWAuthType::Oculus, oculusUserId, oculusNonce, forceCreate, callback));
}

// Passes an empty token, because this form has the player id alone.
void UQuarrowWrapper::smartSwitchAuthenticateGameCenter(const FString& gameCenterId, bool forceCreate, IServerCallback* callback)
{
	startSmartSwitch(new SmartSwitchAuthenticateCallback(this, EQWAuthType::GameCenter, gameCenterId, FString(), forceCreate, callback));
}

void UQuarrowWrapper::smartSwitchAuthenticateGameCenter(const FString& gameCenterId, bool forceCreate, int64 timestamp,
	const FString& publicKeyUrl, const TArray<uint8>& signature, const TArray<uint8>& salt, const FString& teamPlayerId,
	IServerCallback* callback)
{
	// The step has room for one token, so the five proof values are packed into one string first.
	// The static helper needs no client for this.
	const FString token = QuarrowAuthentication::createGameCenterAuthenticationToken(timestamp, publicKeyUrl, signature, salt, teamPlayerId);
	startSmartSwitch(new SmartSwitchAuthenticateCallback(this, EQWAuthType::GameCenter, gameCenterId, token, forceCreate, callback));
}

void UQuarrowWrapper::smartSwitchAuthenticateSteam(const FString& userId, const FString& sessionTicket, bool forceCreate,
	IServerCallback* callback)
{
	startSmartSwitch(new SmartSwitchAuthenticateCallback(this, EQWAuthType::Steam, userId, sessionTicket, forceCreate, callback));
}

void UQuarrowWrapper::smartSwitchAuthenticateGoogle(const FString& userId, const FString& token, bool forceCreate, IServerCallback* callback)
{
	startSmartSwitch(new SmartSwitchAuthenticateCallback(this, EQWAuthType::Google, userId, token, forceCreate, callback));
}

void UQuarrowWrapper::smartSwitchAuthenticateGoogleOpenId(const FString& googleUserAccountEmail, const FString& idToken, bool forceCreate,
	IServerCallback* callback)
{
	startSmartSwitch(
		new SmartSwitchAuthenticateCallback(this, EQWAuthType::GoogleOpenId, googleUserAccountEmail, idToken, forceCreate, callback));
}

void UQuarrowWrapper::smartSwitchAuthenticateApple(const FString& appleUserId, const FString& identityToken, bool forceCreate,
	IServerCallback* callback)
{
	startSmartSwitch(new SmartSwitchAuthenticateCallback(this, EQWAuthType::Apple, appleUserId, identityToken, forceCreate, callback));
}

// The secret goes in the extra string before forceCreate, the same place that
// smartSwitchAuthenticateExternal uses for the authenticator's name. The type tells the two uses
// apart.
void UQuarrowWrapper::smartSwitchAuthenticateTwitter(const FString& userId, const FString& token, const FString& secret, bool forceCreate,
	IServerCallback* callback)
{
	startSmartSwitch(new SmartSwitchAuthenticateCallback(this, EQWAuthType::Twitter, userId, token, secret, forceCreate, callback));
}

void UQuarrowWrapper::smartSwitchAuthenticateExternal(const FString& userId, const FString& token, const FString& externalAuthName,
	bool forceCreate, IServerCallback* callback)
{
	startSmartSwitch(
		new SmartSwitchAuthenticateCallback(this, EQWAuthType::External, userId, token, externalAuthName, forceCreate, callback));
}

void UQuarrowWrapper::smartSwitchAuthenticateUltra(const FString& ultraUsername, const FString& ultraIdToken, bool forceCreate,
	IServerCallback* callback)
{
	startSmartSwitch(new SmartSwitchAuthenticateCallback(this, EQWAuthType::Ultra, ultraUsername, ultraIdToken, forceCreate, callback));
}

void UQuarrowWrapper::smartSwitchAuthenticateNintendo(const FString& accountId, const FString& authToken, bool forceCreate,
	IServerCallback* callback)
{
	startSmartSwitch(new SmartSwitchAuthenticateCallback(this, EQWAuthType::Nintendo, accountId, authToken, forceCreate, callback));
}

void UQuarrowWrapper::smartSwitchAuthenticateEpicGames(const FString& epicAccountId, const FString& authIdToken, bool forceCreate,
	IServerCallback* callback)
{
	startSmartSwitch(new SmartSwitchAuthenticateCallback(this, EQWAuthType::EpicGames, epicAccountId, authIdToken, forceCreate, callback));
}

// Serves any EQWAuthType, with the ids already gathered by the caller. Note the order: extraJson
// comes after forceCreate in this method but before it in the step's constructor.
void UQuarrowWrapper::smartSwitchAuthenticateAdvanced(EQWAuthType authenticationType, const FAuthenticationIds& ids, bool forceCreate,
	const FString& extraJson, IServerCallback* callback)
{
	startSmartSwitch(new SmartSwitchAuthenticateCallback(this, authenticationType, ids, extraJson, forceCreate, callback));
}

// --- Client-side error JSON -------------------------------------------------------------------------------------

FString UQuarrowWrapper::buildErrorJson(int32 statusCode, int32 reasonCode, const FString& statusMessage)
{
	// Builds an error in JSON for failures found on the client. For 400 and 40001 the object holds
	// status 400, reason_code 40001, the message and severity ERROR. The key names must stay as
	// they are for code that looks them up. JSON numbers are doubles in Unreal, and each int32
	// fits in one exactly.
	TSharedRef<FJsonObject> error = MakeShared<FJsonObject>();
	error->SetNumberField(TEXT("status"), static_cast<double>(statusCode));
	error->SetNumberField(TEXT("reason_code"), static_cast<double>(reasonCode));
	error->SetStringField(TEXT("statusMessage"), statusMessage);
	error->SetStringField(TEXT("severity"), TEXT("ERROR"));
	return GetJsonString(error);
}

FString UQuarrowWrapper::GetJsonString(const TSharedRef<FJsonObject>& json)
{
	// The writer appends to this string through a pointer, so the string has to outlive the
	// writer. The pretty policy adds line breaks and indentation, so compare parsed values and not
	// the text.
	FString text;
	TSharedRef<TJsonWriter<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>> writer = TJsonWriterFactory<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>::Create(&text);
	FJsonSerializer::Serialize(json, writer);
	return text;
}
