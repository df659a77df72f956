#pragma once

#include "CoreMinimal.h"
#include "AppProfile.h"
#include "QWUpdateType.h"

class QuarrowComms;
class QuarrowRTTComms;
class QuarrowRelayComms;
class QuarrowRelay;
class QuarrowAuthentication;
class QuarrowLeaderboard;
class QuarrowPlayerState;
class QuarrowGamification;
class QuarrowGlobalEntity;
class QuarrowGlobalStatistics;
class QuarrowEntity;
class QuarrowPlayerStatistics;
class QuarrowTime;
class QuarrowPlayerStatisticsEvent;
class QuarrowIdentity;
class QuarrowItemCatalog;
class QuarrowUserItems;
class QuarrowEvent;
class QuarrowS3Handling;
class QuarrowScript;
class QuarrowAsyncMatch;
class QuarrowFriend;
class QuarrowGlobalApp;
class QuarrowMatchmaking;
class QuarrowOneWayMatch;
class QuarrowPlaybackStream;
class QuarrowPushNotification;
class QuarrowRedemptionCode;
class QuarrowDataStream;
class QuarrowProfanity;
class QuarrowFile;
class QuarrowGroup;
class QuarrowMail;
class QuarrowTournament;
class QuarrowGlobalFile;
class QuarrowCustomEntity;
class QuarrowPresence;
class QuarrowVirtualCurrency;
class QuarrowAppStore;
class QuarrowChat;
class QuarrowMessaging;
class QuarrowBlockchain;
class QuarrowGroupFile;
class QuarrowCampaign;
class QuarrowRTT;
class QuarrowLobby;
class ServerCall;

// The one object through which the game reaches the backend. It owns the request pipeline, the
// RTT link and the relay link, owns one object per backend service (each made the first time it
// is asked for), keeps the app's and the device's identity that a login reports, and offers the
// pump that drives all links. Used on the game thread; sendRequest may be called from any thread.
class QWCLIENTPLUGIN_API QuarrowClient
{
public:
	QuarrowClient();
	~QuarrowClient();

	QuarrowClient(const QuarrowClient&) = delete;
	QuarrowClient& operator=(const QuarrowClient&) = delete;

	// The client library's version, sent with every login and relay connection.
	static const FString s_quarrowClientVersion;

	// --- Initialisation: each form first resets communication --------------------------------
	void initialize(const FString& serverUrl, const FString& secretKey, const FString& appId, const FString& appVersion);
	void initialize(const FString& serverUrl, const AppProfile& appProfile, const FString& appId, const FString& appVersion);
	void initializeWithApps(const FString& serverUrl, const FString& defaultAppId, const TMap<FString, FString>& secretMap, const FString& appVersion);
	void initializeWithApps(const FString& serverUrl, const FString& defaultAppId, const TMap<FString, AppProfile>& appProfiles, const FString& appVersion);
	// The profile id and the anonymous id that the next login sends.
	void initializeIdentity(const FString& profileId, const FString& anonymousId);

	// --- Services (made on first use, owned by the client) --------------------------------------
	QuarrowAuthentication* getAuthenticationService();
	QuarrowLeaderboard* getLeaderboardService();
	QuarrowPlayerState* getPlayerStateService();
	QuarrowGamification* getGamificationService();
	QuarrowGlobalEntity* getGlobalEntityService();
	QuarrowGlobalStatistics* getGlobalStatisticsService();
	QuarrowEntity* getEntityService();
	QuarrowPlayerStatistics* getPlayerStatisticsService();
	QuarrowTime* getTimeService();
	QuarrowPlayerStatisticsEvent* getPlayerStatisticsEventService();
	QuarrowIdentity* getIdentityService();
	QuarrowItemCatalog* getItemCatalogService();
	QuarrowUserItems* getUserItemsService();
	QuarrowEvent* getEventService();
	QuarrowS3Handling* getS3HandlingService();
	QuarrowScript* getScriptService();
	QuarrowAsyncMatch* getAsyncMatchService();
	QuarrowFriend* getFriendService();
	QuarrowGlobalApp* getGlobalAppService();
	QuarrowMatchmaking* getMatchmakingService();
	QuarrowOneWayMatch* getOneWayMatchService();
	QuarrowPlaybackStream* getPlaybackStreamService();
	QuarrowPushNotification* getPushNotificationService();
	QuarrowRedemptionCode* getRedemptionCodeService();
	QuarrowDataStream* getDataStreamService();
	QuarrowProfanity* getProfanityService();
	QuarrowFile* getFileService();
	QuarrowGroup* getGroupService();
	QuarrowMail* getMailService();
	QuarrowTournament* getTournamentService();
	QuarrowGlobalFile* getGlobalFileService();
	QuarrowCustomEntity* getCustomEntityService();
	QuarrowPresence* getPresenceService();
	QuarrowVirtualCurrency* getVirtualCurrencyService();
	QuarrowAppStore* getAppStoreService();
	QuarrowRTT* getRTTService();
	QuarrowLobby* getLobbyService();
	QuarrowChat* getChatService();
	QuarrowMessaging* getMessagingService();
	QuarrowRelay* getRelayService();
	QuarrowBlockchain* getBlockchainService();
	QuarrowGroupFile* getGroupFileService();
	QuarrowCampaign* getCampaignService();

	// --- Requests and pumping ---------------------------------------------------------------------
	// Takes over a call made with operator new and queues it. Must not be null.
	void sendRequest(ServerCall* serverCall);
	// The single pump of the system, once per frame on the game thread.
	void runCallbacks(eQWUpdateType updateType = eQWUpdateType::ALL);
	// Runs the function at the start of the next pump that serves the request pipeline (ALL or
	// REST), in the order of the calls; functions queued while they run wait for the pump after.
	// Dropped unrun when the client is destroyed first. For client-side reports of requests that
	// were never queued, so that they reach their callbacks like every other result. Game thread.
	void runOnNextPump(TFunction<void()> function);

	// --- Pass-throughs to the request pipeline ------------------------------------------------------
	void enableLogging(bool shouldEnable);
	bool isLoggingEnabled() const;
	bool isAuthenticated() const;
	bool isKillSwitchEngaged() const;
	const FString& getSessionId() const;
	void flushCachedMessages(bool sendApiErrorCallbacks);
	void resetCommunication();

	// --- App and device -------------------------------------------------------------------------
	const FString& getAppId() const { return m_appId; }
	const FString& getReleasePlatform() const { return m_releasePlatform; }
	const FString& getAppVersion() const { return m_appVersion; }
	const FString& getCountryCode() const { return m_countryCode; }
	const FString& getLanguageCode() const { return m_languageCode; }
	float getTimezoneOffset() const { return m_timeZoneOffset; }
	void overrideCountryCode(const FString& countryCode);
	void overrideLanguageCode(const FString& languageCode);

	// --- Links ----------------------------------------------------------------------------------
	QuarrowComms* getComms() const { return m_comms; }
	QuarrowRTTComms* getRTTComms() const { return m_rttComms; }
	QuarrowRelayComms* getRelayComms() const { return m_relayComms; }

private:
	void determineReleasePlatform();
	void InitDeviceInfo();

	QuarrowComms* m_comms = nullptr;
	QuarrowRTTComms* m_rttComms = nullptr;
	QuarrowRelayComms* m_relayComms = nullptr;

	// Service slots, in slot order. Null until the service is first asked for.
	QuarrowAuthentication* m_authenticationService = nullptr;
	QuarrowLeaderboard* m_leaderboardService = nullptr;
	QuarrowPlayerState* m_playerStateService = nullptr;
	QuarrowGamification* m_gamificationService = nullptr;
	QuarrowGlobalEntity* m_globalEntityService = nullptr;
	QuarrowGlobalStatistics* m_globalStatisticsService = nullptr;
	QuarrowEntity* m_entityService = nullptr;
	QuarrowPlayerStatistics* m_playerStatisticsService = nullptr;
	QuarrowTime* m_timeService = nullptr;
	QuarrowPlayerStatisticsEvent* m_playerStatisticsEventService = nullptr;
	QuarrowIdentity* m_identityService = nullptr;
	QuarrowItemCatalog* m_itemCatalogService = nullptr;
	QuarrowUserItems* m_userItemsService = nullptr;
	QuarrowEvent* m_eventService = nullptr;
	QuarrowS3Handling* m_s3HandlingService = nullptr;
	QuarrowScript* m_scriptService = nullptr;
	QuarrowAsyncMatch* m_asyncMatchService = nullptr;
	QuarrowFriend* m_friendService = nullptr;
	QuarrowGlobalApp* m_globalAppService = nullptr;
	QuarrowMatchmaking* m_matchmakingService = nullptr;
	QuarrowOneWayMatch* m_oneWayMatchService = nullptr;
	QuarrowPlaybackStream* m_playbackStreamService = nullptr;
	QuarrowPushNotification* m_pushNotificationService = nullptr;
	QuarrowRedemptionCode* m_redemptionCodeService = nullptr;
	QuarrowDataStream* m_dataStreamService = nullptr;
	QuarrowProfanity* m_profanityService = nullptr;
	QuarrowFile* m_fileService = nullptr;
	QuarrowGroup* m_groupService = nullptr;
	QuarrowMail* m_mailService = nullptr;
	QuarrowTournament* m_tournamentService = nullptr;
	QuarrowGlobalFile* m_globalFileService = nullptr;
	QuarrowCustomEntity* m_customEntityService = nullptr;
	QuarrowPresence* m_presenceService = nullptr;
	QuarrowVirtualCurrency* m_virtualCurrencyService = nullptr;
	QuarrowAppStore* m_appStoreService = nullptr;
	QuarrowRTT* m_rttService = nullptr;
	QuarrowLobby* m_lobbyService = nullptr;
	QuarrowChat* m_chatService = nullptr;
	QuarrowMessaging* m_messagingService = nullptr;
	QuarrowRelay* m_relayService = nullptr;
	QuarrowBlockchain* m_blockchainService = nullptr;
	QuarrowGroupFile* m_groupFileService = nullptr;
	QuarrowCampaign* m_campaignService = nullptr;

	// Waiting for the next pump (runOnNextPump).
	TArray<TFunction<void()>> m_nextPumpFunctions;

	FString m_appId;
	FString m_releasePlatform;
	FString m_appVersion;
	FString m_countryCode;
	FString m_languageCode;
	float m_timeZoneOffset = 0.0f;
};
