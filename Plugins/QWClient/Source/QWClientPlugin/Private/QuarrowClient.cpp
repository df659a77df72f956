/*
 * Owns the client's three communication objects and its service objects, and ties them together.
 * Initialisation resets any running communication, checks its arguments, sets up the request comms
 * with one or more app profiles that sign message bodies, and then records app, platform and
 * device data. Services are created on first use and send their calls back through sendRequest
 * into the comms queue. The application must call runCallbacks regularly, as that pumps the comms
 * and runs deferred functions. Secrets given as text are kept masked in memory and unmasked only
 * while a signature is made.
 */
#include "QuarrowClient.h"

#include "Kismet/GameplayStatics.h"
#include "Misc/Guid.h"
#include "Misc/SecureHash.h"
#include "QWClientPlugin.h"
#include "QuarrowAppStore.h"
#include "QuarrowAsyncMatch.h"
#include "QuarrowAuthentication.h"
#include "QuarrowBlockchain.h"
#include "QuarrowCampaign.h"
#include "QuarrowChat.h"
#include "QuarrowComms.h"
#include "QuarrowCustomEntity.h"
#include "QuarrowDataStream.h"
#include "QuarrowEntity.h"
#include "QuarrowEvent.h"
#include "QuarrowFile.h"
#include "QuarrowFriend.h"
#include "QuarrowFunctionLibrary.h"
#include "QuarrowGamification.h"
#include "QuarrowGlobalApp.h"
#include "QuarrowGlobalEntity.h"
#include "QuarrowGlobalFile.h"
#include "QuarrowGlobalStatistics.h"
#include "QuarrowGroup.h"
#include "QuarrowGroupFile.h"
#include "QuarrowIdentity.h"
#include "QuarrowItemCatalog.h"
#include "QuarrowLobby.h"
#include "QuarrowLeaderboard.h"
#include "QuarrowMail.h"
#include "QuarrowMatchmaking.h"
#include "QuarrowMessaging.h"
#include "QuarrowOneWayMatch.h"
#include "QuarrowPlaybackStream.h"
#include "QuarrowPlayerState.h"
#include "QuarrowPlayerStatistics.h"
#include "QuarrowPlayerStatisticsEvent.h"
#include "QuarrowPresence.h"
#include "QuarrowProfanity.h"
#include "QuarrowPushNotification.h"
#include "QuarrowRTT.h"
#include "QuarrowRTTComms.h"
#include "QuarrowRedemptionCode.h"
#include "QuarrowRelayComms.h"
#include "QuarrowS3Handling.h"
#include "QuarrowScript.h"
#include "QuarrowRelay.h"
#include "QuarrowTime.h"
#include "QuarrowTimeUtils.h"
#include "QuarrowTournament.h"
#include "QuarrowUserItems.h"
#include "QuarrowVirtualCurrency.h"
#include "ServerCall.h"

#include <cstring>
#include <utility>

// Sent with each login. It is built during static initialisation, so static objects in other
// source files must not read it from their constructors.
const FString QuarrowClient::s_quarrowClientVersion(QWClientLibraryVersion);

namespace
{
	// Overwrites memory with zeros in a way the optimiser may not drop, even when the memory is
	// released right after.
	void SecureZeroMemory(void* memory, SIZE_T size)
	{
		if (!memory || size == 0)
		{
			return;
		}
		// Writes through a volatile pointer count as visible effects, so the compiler has to
		// perform each of them even though nobody reads the bytes again.
		volatile uint8* bytes = static_cast<volatile uint8*>(memory);
		for (SIZE_T index = 0; index < size; ++index)
		{
			bytes[index] = 0;
		}
		// Tells the compiler that the memory may be read here, so the zeros must be in place
		// before the code that follows, such as the release of the block.
		__asm__ __volatile__("" : : "r"(memory) : "memory");
	}

	// A byte buffer that is zeroed over its whole capacity before its memory goes.
	class FWipedBytes
	{
	public:
		// The capacity must cover whatever is added later. Growing the array would move the bytes
		// to a new block and release the old one without wiping it.
		explicit FWipedBytes(int32 capacity) { Bytes.Reserve(capacity); }
		// The body runs before the array member is destroyed, so the block is still valid. Max and
		// not Num is used so that bytes beyond the current count are wiped as well.
		~FWipedBytes() { SecureZeroMemory(Bytes.GetData(), static_cast<SIZE_T>(Bytes.Max())); }
		FWipedBytes(const FWipedBytes&) = delete;
		FWipedBytes& operator=(const FWipedBytes&) = delete;
		TArray<uint8> Bytes;
	};

	// The UTF-8 length of engine text, with unpaired surrogates taken as U+FFFD.
	int32 Utf8Length(const FString& text)
	{
		// Must agree with AppendUtf8 character by character, because its result sizes the buffer
		// that AppendUtf8 fills. U+00E9 counts 2, U+20AC counts 3 and a surrogate pair counts 4
		// for two units; an unpaired surrogate counts 3, the length of U+FFFD.
		const TCHAR* chars = *text;
		const int32 length = text.Len();
		int32 bytes = 0;
		for (int32 i = 0; i < length; ++i)
		{
			const uint32 c = chars[i];
			if (c < 0x80) { bytes += 1; }
			else if (c < 0x800) { bytes += 2; }
			else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && chars[i + 1] >= 0xDC00 && chars[i + 1] <= 0xDFFF) { bytes += 4; ++i; }
			else { bytes += 3; }
		}
		return bytes;
	}

	// Encodes engine text as UTF-8 into a buffer that already holds room for it, so that no
	// intermediate copy of the text is ever made or left behind.
	void AppendUtf8(const FString& text, TArray<uint8>& out)
	{
		// Adds to the array without reserving, so the caller must have reserved Utf8Length bytes;
		// otherwise a reallocation leaves a copy of the text behind.
		const TCHAR* chars = *text;
		const int32 length = text.Len();
		for (int32 i = 0; i < length; ++i)
		{
			uint32 c = chars[i];
			if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && chars[i + 1] >= 0xDC00 && chars[i + 1] <= 0xDFFF)
			{
				// Joins a surrogate pair. For D83D DE00 this is 0x10000 + (0x3D << 10) + 0x200 =
				// 0x1F600, which the last branch below writes as F0 9F 98 80.
				c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<uint32>(chars[i + 1]) - 0xDC00);
				// Skips the low surrogate, which would otherwise be encoded a second time as
				// U+FFFD.
				++i;
			}
			else if (c >= 0xD800 && c <= 0xDFFF)
			{
				c = 0xFFFD;
			}
			if (c < 0x80)
			{
				out.Add(static_cast<uint8>(c));
			}
			else if (c < 0x800)
			{
				out.Add(static_cast<uint8>(0xC0 | (c >> 6)));
				out.Add(static_cast<uint8>(0x80 | (c & 0x3F)));
			}
			else if (c < 0x10000)
			{
				// U+20AC becomes E2 82 AC: the top 4 bits, then two groups of 6.
				out.Add(static_cast<uint8>(0xE0 | (c >> 12)));
				out.Add(static_cast<uint8>(0x80 | ((c >> 6) & 0x3F)));
				out.Add(static_cast<uint8>(0x80 | (c & 0x3F)));
			}
			else
			{
				out.Add(static_cast<uint8>(0xF0 | (c >> 18)));
				out.Add(static_cast<uint8>(0x80 | ((c >> 12) & 0x3F)));
				out.Add(static_cast<uint8>(0x80 | ((c >> 6) & 0x3F)));
				out.Add(static_cast<uint8>(0x80 | (c & 0x3F)));
			}
		}
	}

	// One app secret in memory: its UTF-8 bytes XORed with as many random bytes. The plain secret
	// exists only while a signature is made, in that signature's own buffer.
	struct FMaskedSecret
	{
		// Both arrays have the same length, and byte i of the secret is MaskedBytes[i] ^
		// MaskBytes[i]. Copying is disabled so that the signers share one instance, which is wiped
		// when the last of them goes.
		TArray<uint8> MaskedBytes;
		TArray<uint8> MaskBytes;

		FMaskedSecret() = default;
		FMaskedSecret(const FMaskedSecret&) = delete;
		FMaskedSecret& operator=(const FMaskedSecret&) = delete;
		~FMaskedSecret()
		{
			SecureZeroMemory(MaskedBytes.GetData(), static_cast<SIZE_T>(MaskedBytes.Max()));
			SecureZeroMemory(MaskBytes.GetData(), static_cast<SIZE_T>(MaskBytes.Max()));
		}
	};

	// The signer of a secret given at initialisation: the MD5 of the body followed by the
	// secret's UTF-8 bytes, as 32 lower-case hexadecimal digits.
	AppProfile MakeSecretKeyProfile(const FString& secretKey)
	{
		// Held by a shared reference because the returned function may be copied; the copies then
		// share this one secret. The thread-safe mode lets them be copied and released on
		// different threads.
		const TSharedRef<FMaskedSecret, ESPMode::ThreadSafe> secret = MakeShared<FMaskedSecret, ESPMode::ThreadSafe>();
		{
			const int32 length = Utf8Length(secretKey);
			FWipedBytes plain(length);
			AppendUtf8(secretKey, plain.Bytes);

			secret->MaskBytes.SetNumZeroed(length);
			// Fills the mask in steps of one GUID, 16 bytes. A 20-byte secret takes two: the first
			// gives 16 bytes and the second the remaining 4.
			for (int32 offset = 0; offset < length; offset += 16)
			{
				const FGuid guid = FGuid::NewGuid();
				uint8 guidBytes[sizeof(FGuid)];
				std::memcpy(guidBytes, &guid, sizeof(FGuid));
				const int32 count = length - offset < 16 ? length - offset : 16;
				std::memcpy(secret->MaskBytes.GetData() + offset, guidBytes, static_cast<size_t>(count));
				SecureZeroMemory(guidBytes, sizeof(guidBytes));
			}

			secret->MaskedBytes.SetNumZeroed(length);
			for (int32 index = 0; index < length; ++index)
			{
				// XOR undoes itself: 0x41 with mask 0x5A is stored as 0x1B, and 0x1B ^ 0x5A gives
				// 0x41 again when signing.
				secret->MaskedBytes[index] = plain.Bytes[index] ^ secret->MaskBytes[index];
			}
			// plain is zeroed here, before its memory is released.
		}

		return [secret](const TArray<uint8>& body) -> FString
		{
			// The body as it is, then the secret, unmasked into a buffer of its own that is wiped.
			const int32 secretLength = secret->MaskedBytes.Num();
			// Reserved at the exact length, so the Add calls below never reallocate while the
			// buffer holds the plain secret.
			FWipedBytes plain(secretLength);
			for (int32 index = 0; index < secretLength; ++index)
			{
				plain.Bytes.Add(secret->MaskedBytes[index] ^ secret->MaskBytes[index]);
			}
			// Two updates in a row hash the same as one over the joined bytes, so body and secret
			// need not be copied into a common buffer. The order matters: secret first would give
			// a different signature.
			FMD5 md5;
			md5.Update(body.GetData(), static_cast<uint64>(body.Num()));
			md5.Update(plain.Bytes.GetData(), static_cast<uint64>(plain.Bytes.Num()));
			uint8 digest[16];
			md5.Final(digest);
			return FMD5::DigestToString(digest);
		};
	}
}

QuarrowClient::QuarrowClient()
{
	// The comms objects receive this client while its constructor is still running, so their
	// constructors should not rely on the pointers assigned here.
	m_comms = new QuarrowComms(this);
	m_rttComms = new QuarrowRTTComms(this);
	m_relayComms = new QuarrowRelayComms(this);
}

namespace
{
	// Deleting null does nothing, so a service that was never requested needs no test.
	template <typename ServiceType>
	void DeleteService(ServiceType*& slot)
	{
		delete slot;
		slot = nullptr;
	}
}

// The comms go first and their pointers are cleared, then the services. The RTT and relay services
// were given comms pointers at construction, so their destructors must not use them. A new service
// needs a line here as well as a getter, or it leaks.
QuarrowClient::~QuarrowClient()
{
	delete m_comms;
	m_comms = nullptr;
	delete m_rttComms;
	m_rttComms = nullptr;
	delete m_relayComms;
	m_relayComms = nullptr;

	// In slot order.
	DeleteService(m_authenticationService);
	DeleteService(m_leaderboardService);
	DeleteService(m_playerStateService);
	DeleteService(m_gamificationService);
	DeleteService(m_globalEntityService);
	DeleteService(m_globalStatisticsService);
	DeleteService(m_entityService);
	DeleteService(m_playerStatisticsService);
	DeleteService(m_timeService);
	DeleteService(m_playerStatisticsEventService);
	DeleteService(m_identityService);
	DeleteService(m_itemCatalogService);
	DeleteService(m_userItemsService);
	DeleteService(m_eventService);
	DeleteService(m_s3HandlingService);
	DeleteService(m_scriptService);
	DeleteService(m_asyncMatchService);
	DeleteService(m_friendService);
	DeleteService(m_globalAppService);
	DeleteService(m_matchmakingService);
	DeleteService(m_oneWayMatchService);
	DeleteService(m_playbackStreamService);
	DeleteService(m_pushNotificationService);
	DeleteService(m_redemptionCodeService);
	DeleteService(m_dataStreamService);
	DeleteService(m_profanityService);
	DeleteService(m_fileService);
	DeleteService(m_groupService);
	DeleteService(m_mailService);
	DeleteService(m_tournamentService);
	DeleteService(m_globalFileService);
	DeleteService(m_customEntityService);
	DeleteService(m_presenceService);
	DeleteService(m_virtualCurrencyService);
	DeleteService(m_appStoreService);
	DeleteService(m_rttService);
	DeleteService(m_lobbyService);
	DeleteService(m_chatService);
	DeleteService(m_messagingService);
	DeleteService(m_relayService);
	DeleteService(m_blockchainService);
	DeleteService(m_groupFileService);
	DeleteService(m_campaignService);
}

// ---------------------------------------------------------------------------------------------
// Initialisation

void QuarrowClient::initialize(const FString& serverUrl, const FString& secretKey, const FString& appId, const FString& appVersion)
{
	// The empty secret has to be caught here: a profile made from it would be a valid function and
	// would pass the null test of the overload below. Communication is reset as in the other
	// failure cases.
	if (secretKey.IsEmpty())
	{
		resetCommunication();
		UE_LOG(LogTemp, Error, TEXT("ERROR | Failed to initialize quarrow - secretKey was null or empty"));
		return;
	}
	initialize(serverUrl, MakeSecretKeyProfile(secretKey), appId, appVersion);
}

void QuarrowClient::initialize(const FString& serverUrl, const AppProfile& appProfile, const FString& appId, const FString& appVersion)
{
	// Done before the checks, so even a failed call ends the running communication. The app id and
	// version recorded earlier stay as they were in that case.
	resetCommunication();

	// Only the first problem found is reported; with both the URL and the app id empty, the log
	// names the URL.
	const TCHAR* failure = nullptr;
	if (serverUrl.IsEmpty())
	{
		failure = TEXT("serverURL was null or empty");
	}
	else if (!appProfile)
	{
		failure = TEXT("appProfile was null");
	}
	else if (appId.IsEmpty())
	{
		failure = TEXT("appId was null or empty");
	}
	else if (appVersion.IsEmpty())
	{
		failure = TEXT("appVersion was null or empty");
	}
	if (failure)
	{
		UE_LOG(LogTemp, Error, TEXT("ERROR | Failed to initialize quarrow - %s"), failure);
		return;
	}

	if (!m_comms)
	{
		m_comms = new QuarrowComms(this);
	}
	m_comms->Initialize(serverUrl, appProfile, appId);
	determineReleasePlatform();
	m_appId = appId;
	m_appVersion = appVersion;
	InitDeviceInfo();
}

// Empty secrets are dropped without a message. With secrets "s" for app A and "" for app B,
// default A starts with A alone, while default B fails with "no matching app profile for appId".
void QuarrowClient::initializeWithApps(const FString& serverUrl, const FString& defaultAppId, const TMap<FString, FString>& secretMap, const FString& appVersion)
{
	TMap<FString, AppProfile> appProfiles;
	for (const auto& pair : secretMap)
	{
		if (!pair.Value.IsEmpty())
		{
			appProfiles.Add(pair.Key, MakeSecretKeyProfile(pair.Value));
		}
	}
	initializeWithApps(serverUrl, defaultAppId, appProfiles, appVersion);
}

void QuarrowClient::initializeWithApps(const FString& serverUrl, const FString& defaultAppId, const TMap<FString, AppProfile>& appProfiles, const FString& appVersion)
{
	resetCommunication();

	// Points into the caller's map, or is null when the default app is missing. Only this app's
	// profile is tested; null profiles of other apps are passed on as they are.
	const AppProfile* defaultProfile = appProfiles.Find(defaultAppId);
	const TCHAR* failure = nullptr;
	if (serverUrl.IsEmpty())
	{
		failure = TEXT("serverURL was null or empty");
	}
	else if (defaultAppId.IsEmpty())
	{
		failure = TEXT("appId was null or empty");
	}
	else if (!defaultProfile || !*defaultProfile)
	{
		failure = TEXT("no matching app profile for appId");
	}
	else if (appVersion.IsEmpty())
	{
		failure = TEXT("appVersion was null or empty");
	}
	if (failure)
	{
		UE_LOG(LogTemp, Error, TEXT("ERROR | Failed to initialize quarrow - %s"), failure);
		return;
	}

	if (!m_comms)
	{
		m_comms = new QuarrowComms(this);
	}
	m_comms->InitializeWithApps(serverUrl, appProfiles, defaultAppId);
	determineReleasePlatform();
	m_appId = defaultAppId;
	m_appVersion = appVersion;
	InitDeviceInfo();
}

// Call this after initialize, because each initialisation resets communication and that clears the
// profile id of an existing authentication service. The getter creates the service if needed, so
// the ids always have a place to go.
void QuarrowClient::initializeIdentity(const FString& profileId, const FString& anonymousId)
{
	QuarrowAuthentication* authentication = getAuthenticationService();
	authentication->setProfileId(profileId);
	authentication->setAnonymousId(anonymousId);
}

// Maps the engine's platform name to the text sent with a login. A name missing from the table
// gives UNKNOWN and a warning, while Android is recognised but keeps whatever value
// m_releasePlatform already has.
void QuarrowClient::determineReleasePlatform()
{
	struct FPlatformEntry
	{
		const TCHAR* PlatformName;
		const TCHAR* ReleasePlatform; // null: recognised, release platform left as it is
	};
	static const FPlatformEntry Platforms[] = {
		{ TEXT("Windows"), TEXT("WINDOWS") },
		{ TEXT("Mac"), TEXT("MAC") },
		{ TEXT("IOS"), TEXT("IOS") },
		{ TEXT("VisionOS"), TEXT("VISION_OS") },
		{ TEXT("Android"), nullptr },
		{ TEXT("Linux"), TEXT("LINUX") },
		{ TEXT("HTML5"), TEXT("WEB") },
		{ TEXT("XboxOne"), TEXT("XBOX_ONE") },
		{ TEXT("PS4"), TEXT("PS4") },
	};

	const FString platformName = UGameplayStatics::GetPlatformName();
	for (const FPlatformEntry& entry : Platforms)
	{
		if (platformName.Equals(FString(entry.PlatformName), ESearchCase::IgnoreCase))
		{
			if (entry.ReleasePlatform)
			{
				m_releasePlatform = entry.ReleasePlatform;
			}
			return;
		}
	}
	m_releasePlatform = TEXT("UNKNOWN");
	UE_LOG(LogTemp, Warning, TEXT("quarrow does not recognize target platform %s. Platform set to Unknown."), *platformName);
}

void QuarrowClient::InitDeviceInfo()
{
	// Only empty codes are filled in, so an override made before initialisation survives it, as
	// does a value detected by an earlier one. The time zone offset is read afresh each time.
	if (m_languageCode.IsEmpty())
	{
		m_languageCode = UQuarrowFunctionLibrary::GetSystemLanguageCode();
	}
	if (m_countryCode.IsEmpty())
	{
		m_countryCode = UQuarrowFunctionLibrary::GetSystemCountryCode();
	}
	m_timeZoneOffset = QuarrowTimeUtils::UTCTimeZoneOffset();
}

void QuarrowClient::overrideCountryCode(const FString& countryCode)
{
	m_countryCode = UQuarrowFunctionLibrary::FormatCountryCode(countryCode);
}

void QuarrowClient::overrideLanguageCode(const FString& languageCode)
{
	// Stored as given, whereas the country code is formatted first. Setting an empty text makes
	// the next initialisation look up the system language again.
	m_languageCode = languageCode;
}

// ---------------------------------------------------------------------------------------------
// Services

namespace
{
	// Every service object is made on first use (with the arguments its constructor takes,
	// normally the client) and lives as long as the client.
	template <typename ServiceType, typename... ArgTypes>
	ServiceType* GetOrCreateService(ServiceType*& slot, ArgTypes... args)
	{
		// The slot is the client's own member, taken by reference, so the new object is kept and
		// later calls return the same pointer. The arguments are used only on the first call.
		if (!slot)
		{
			slot = new ServiceType(args...);
		}
		return slot;
	}
}

// The pointers returned by these getters stay owned by the client; callers must not delete them or
// use them after the client is gone.
QuarrowAuthentication* QuarrowClient::getAuthenticationService() { return GetOrCreateService(m_authenticationService, this); }
QuarrowLeaderboard* QuarrowClient::getLeaderboardService() { return GetOrCreateService(m_leaderboardService, this); }
QuarrowPlayerState* QuarrowClient::getPlayerStateService() { return GetOrCreateService(m_playerStateService, this); }
QuarrowGamification* QuarrowClient::getGamificationService() { return GetOrCreateService(m_gamificationService, this); }
QuarrowGlobalEntity* QuarrowClient::getGlobalEntityService() { return GetOrCreateService(m_globalEntityService, this); }
QuarrowGlobalStatistics* QuarrowClient::getGlobalStatisticsService() { return GetOrCreateService(m_globalStatisticsService, this); }
QuarrowEntity* QuarrowClient::getEntityService() { return GetOrCreateService(m_entityService, this); }
QuarrowPlayerStatistics* QuarrowClient::getPlayerStatisticsService() { return GetOrCreateService(m_playerStatisticsService, this); }
QuarrowTime* QuarrowClient::getTimeService() { return GetOrCreateService(m_timeService, this); }
QuarrowPlayerStatisticsEvent* QuarrowClient::getPlayerStatisticsEventService() { return GetOrCreateService(m_playerStatisticsEventService, this); }
QuarrowIdentity* QuarrowClient::getIdentityService() { return GetOrCreateService(m_identityService, this); }
QuarrowItemCatalog* QuarrowClient::getItemCatalogService() { return GetOrCreateService(m_itemCatalogService, this); }
QuarrowUserItems* QuarrowClient::getUserItemsService() { return GetOrCreateService(m_userItemsService, this); }
QuarrowEvent* QuarrowClient::getEventService() { return GetOrCreateService(m_eventService, this); }
QuarrowS3Handling* QuarrowClient::getS3HandlingService() { return GetOrCreateService(m_s3HandlingService, this); }
QuarrowScript* QuarrowClient::getScriptService() { return GetOrCreateService(m_scriptService, this); }
QuarrowAsyncMatch* QuarrowClient::getAsyncMatchService() { return GetOrCreateService(m_asyncMatchService, this); }
QuarrowFriend* QuarrowClient::getFriendService() { return GetOrCreateService(m_friendService, this); }
QuarrowGlobalApp* QuarrowClient::getGlobalAppService() { return GetOrCreateService(m_globalAppService, this); }
QuarrowMatchmaking* QuarrowClient::getMatchmakingService() { return GetOrCreateService(m_matchmakingService, this); }
QuarrowOneWayMatch* QuarrowClient::getOneWayMatchService() { return GetOrCreateService(m_oneWayMatchService, this); }
QuarrowPlaybackStream* QuarrowClient::getPlaybackStreamService() { return GetOrCreateService(m_playbackStreamService, this); }
QuarrowPushNotification* QuarrowClient::getPushNotificationService() { return GetOrCreateService(m_pushNotificationService, this); }
QuarrowRedemptionCode* QuarrowClient::getRedemptionCodeService() { return GetOrCreateService(m_redemptionCodeService, this); }
QuarrowDataStream* QuarrowClient::getDataStreamService() { return GetOrCreateService(m_dataStreamService, this); }
QuarrowProfanity* QuarrowClient::getProfanityService() { return GetOrCreateService(m_profanityService, this); }
QuarrowFile* QuarrowClient::getFileService() { return GetOrCreateService(m_fileService, this); }
QuarrowGroup* QuarrowClient::getGroupService() { return GetOrCreateService(m_groupService, this); }
QuarrowMail* QuarrowClient::getMailService() { return GetOrCreateService(m_mailService, this); }
QuarrowTournament* QuarrowClient::getTournamentService() { return GetOrCreateService(m_tournamentService, this); }
QuarrowGlobalFile* QuarrowClient::getGlobalFileService() { return GetOrCreateService(m_globalFileService, this); }
QuarrowCustomEntity* QuarrowClient::getCustomEntityService() { return GetOrCreateService(m_customEntityService, this); }
QuarrowPresence* QuarrowClient::getPresenceService() { return GetOrCreateService(m_presenceService, this); }
QuarrowVirtualCurrency* QuarrowClient::getVirtualCurrencyService() { return GetOrCreateService(m_virtualCurrencyService, this); }
QuarrowAppStore* QuarrowClient::getAppStoreService() { return GetOrCreateService(m_appStoreService, this); }
// The argument order follows the constructor: the RTT service takes its comms before the client,
// the relay service below takes the client first.
QuarrowRTT* QuarrowClient::getRTTService() { return GetOrCreateService(m_rttService, m_rttComms, this); }
QuarrowLobby* QuarrowClient::getLobbyService() { return GetOrCreateService(m_lobbyService, this); }
QuarrowChat* QuarrowClient::getChatService() { return GetOrCreateService(m_chatService, this); }
QuarrowMessaging* QuarrowClient::getMessagingService() { return GetOrCreateService(m_messagingService, this); }
QuarrowRelay* QuarrowClient::getRelayService() { return GetOrCreateService(m_relayService, this, m_relayComms); }
QuarrowBlockchain* QuarrowClient::getBlockchainService() { return GetOrCreateService(m_blockchainService, this); }
QuarrowGroupFile* QuarrowClient::getGroupFileService() { return GetOrCreateService(m_groupFileService, this); }
QuarrowCampaign* QuarrowClient::getCampaignService() { return GetOrCreateService(m_campaignService, this); }

// ---------------------------------------------------------------------------------------------
// Requests, pump, pass-throughs

void QuarrowClient::sendRequest(ServerCall* serverCall)
{
	check(serverCall);
	// Takes ownership of the raw pointer. The caller must not delete it or pass it again, since a
	// second shared reference would count separately and free the object twice.
	m_comms->AddToQueue(TSharedRef<ServerCall, ESPMode::ThreadSafe>(serverCall));
}

void QuarrowClient::runOnNextPump(TFunction<void()> function)
{
	m_nextPumpFunctions.Add(std::move(function));
}

void QuarrowClient::runCallbacks(eQWUpdateType updateType)
{
	// Deferred functions run before any comms are pumped, and only in a REST or full update. A
	// program that pumps only RTT or RS never runs them.
	if (updateType != eQWUpdateType::RTT && updateType != eQWUpdateType::RS && m_nextPumpFunctions.Num() > 0)
	{
		// Moved out first, so a function that calls runOnNextPump adds to the member list and not
		// to the one being walked. What it adds waits for a later pump, so a function may queue
		// itself again without looping here.
		TArray<TFunction<void()>> due = std::move(m_nextPumpFunctions);
		m_nextPumpFunctions.Empty();
		for (TFunction<void()>& function : due)
		{
			function();
		}
	}
	switch (updateType)
	{
	case eQWUpdateType::RS:
		if (m_relayComms) m_relayComms->RunCallbacks();
		return;
	case eQWUpdateType::RTT:
		if (m_rttComms) m_rttComms->RunCallbacks();
		return;
	case eQWUpdateType::REST:
		if (m_comms) m_comms->RunCallbacks();
		return;
	default:
		// Any other type is a full update: requests first, then RTT, then relay.
		if (m_comms) m_comms->RunCallbacks();
		if (m_rttComms) m_rttComms->RunCallbacks();
		if (m_relayComms) m_relayComms->RunCallbacks();
		return;
	}
}

void QuarrowClient::enableLogging(bool shouldEnable)
{
	if (m_comms)
	{
		m_comms->EnableLogging(shouldEnable);
	}
}

bool QuarrowClient::isLoggingEnabled() const
{
	return m_comms && m_comms->IsLoggingEnabled();
}

bool QuarrowClient::isAuthenticated() const
{
	return m_comms && m_comms->IsAuthenticated();
}

bool QuarrowClient::isKillSwitchEngaged() const
{
	return m_comms && m_comms->IsKillSwitchEngaged();
}

const FString& QuarrowClient::getSessionId() const
{
	return m_comms->GetSessionId();
}

void QuarrowClient::flushCachedMessages(bool sendApiErrorCallbacks)
{
	if (m_comms)
	{
		m_comms->FlushCachedMessages(sendApiErrorCallbacks);
	}
}

// Each initialisation starts with this. The anonymous id, the app and device data and the
// functions waiting for the next pump are left alone.
void QuarrowClient::resetCommunication()
{
	if (m_comms)
	{
		m_comms->ResetCommunication();
	}
	if (m_rttComms)
	{
		m_rttComms->disableRTT();
	}
	if (m_relayComms)
	{
		m_relayComms->socketCleanup();
	}
	// Tests the member instead of calling the getter, so a reset does not create the service just
	// to clear an id.
	if (m_authenticationService)
	{
		m_authenticationService->setProfileId(FString());
	}
}
