#pragma once

#include "CoreMinimal.h"
#include "AuthenticationIds.h"
#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QWAuthenticationType.h"
#include "QuarrowWrapper.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "QWWrapperProxy.generated.h"

// The Blueprint face of the wrapper: making a wrapper and the default wrapper instance,
// initialisation, the wrapper's logins (which store the reply's profile id in the save slot), the
// smart-switch logins (which do not), logout, reconnection, password resets, and the stored ids.
//
// The factories follow the node pattern of UQWBlueprintCallProxyBase. Each login has its own
// forwarder inside the wrapper, so logins in flight side by side each report to their own node;
// the node's proxy stays rooted until that report. The value functions and setters answer at
// once; without a wrapper they do nothing and return false or an empty string.
UCLASS(MinimalAPI)
class UQWWrapperProxy : public UQWBlueprintCallProxyBase
{
	GENERATED_BODY()

public:
	// The wrapper that Blueprint functions use when their wrapper pin is null. Weak: it is kept
	// alive by the root set, from SetDefaultQuarrowInstance to ClearDefaultQuarrowInstance.
	static TWeakObjectPtr<UQuarrowWrapper> DefaultQuarrowInstance;

	// --- The wrapper and the default instance ------------------------------------------------------

	// A new wrapper in the transient package whose save slot is named after wrapperName; not rooted.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Wrapper")
	static UQuarrowWrapper* CreateQuarrowWrapper(const FString& wrapperName);

	// Clears the previous default, then makes this wrapper the default and roots it. A null (or
	// destroyed) wrapper leaves no default.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Wrapper")
	static void SetDefaultQuarrowInstance(UQuarrowWrapper* quarrowWrapper);

	// Unroots the default wrapper, if any (also one whose destruction has begun), and forgets it;
	// the wrapper itself is left as it is.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Wrapper")
	static void ClearDefaultQuarrowInstance();

	// --- Initialisation ------------------------------------------------------------------------------

	// From the project's native configuration; false when that is not possible.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Wrapper")
	static bool Init(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Wrapper")
	static void Initialize(UQuarrowWrapper* quarrowWrapper, FString serverUrl, FString secretKey, FString appId, FString version);

	// secretMap: app id to app secret; company and appName are passed on as given.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Wrapper")
	static void InitializeWithApps(UQuarrowWrapper* quarrowWrapper, FString serverUrl, FString appId, TMap<FString, FString> secretMap,
		FString version, FString company, FString appName);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Wrapper")
	static void SetAlwaysAllowProfileSwitch(UQuarrowWrapper* quarrowWrapper, bool alwaysAllow);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Wrapper")
	static void EnableAutoReconnect(UQuarrowWrapper* quarrowWrapper, bool enabled);

	// --- Logins through the wrapper (the reply's profile id is stored and saved) ----------------------

	// Anonymous, always allowed to create a profile.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* AuthenticateAnonymous(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* AuthenticateEmailPassword(UQuarrowWrapper* quarrowWrapper, FString email, FString password, bool forceCreate);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* AuthenticateUniversal(UQuarrowWrapper* quarrowWrapper, FString userid, FString password, bool forceCreate);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* AuthenticateExternal(UQuarrowWrapper* quarrowWrapper, FString userid, FString token, FString externalAuthName,
		bool forceCreate);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* AuthenticateFacebook(UQuarrowWrapper* quarrowWrapper, FString fbUserId, FString fbAuthToken, bool forceCreate);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* AuthenticateFacebookLimited(UQuarrowWrapper* quarrowWrapper, FString fbLimitedUserId, FString fbAuthToken,
		bool forceCreate);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* AuthenticateOculus(UQuarrowWrapper* quarrowWrapper, FString oculusUserId, FString oculusNonce, bool forceCreate);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* AuthenticatePlaystationNetwork(UQuarrowWrapper* quarrowWrapper, FString psnAccountId, FString psnAuthToken,
		bool forceCreate);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* AuthenticatePlaystation5(UQuarrowWrapper* quarrowWrapper, FString psnAccountId, FString psnAuthToken,
		bool forceCreate);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* AuthenticateGameCenter(UQuarrowWrapper* quarrowWrapper, FString gameCenterId, bool forceCreate);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* AuthenticateGameCenterWithVerification(UQuarrowWrapper* quarrowWrapper, FString gameCenterId, bool forceCreate,
		int64 timestamp, FString publicKeyUrl, TArray<uint8> signature, TArray<uint8> salt, FString teamPlayerId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* AuthenticateGoogle(UQuarrowWrapper* quarrowWrapper, FString userid, FString token, bool forceCreate);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* AuthenticateGoogleOpenId(UQuarrowWrapper* quarrowWrapper, FString googleUserAccountEmail, FString IdToken,
		bool forceCreate);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* AuthenticateApple(UQuarrowWrapper* quarrowWrapper, FString appleUserId, FString identityToken, bool forceCreate);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* AuthenticateEpicGames(UQuarrowWrapper* quarrowWrapper, FString epicAccountId, FString authIdToken, bool forceCreate);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* AuthenticateSteam(UQuarrowWrapper* quarrowWrapper, FString userid, FString sessionticket, bool forceCreate);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* AuthenticateTwitter(UQuarrowWrapper* quarrowWrapper, FString userid, FString token, FString secret, bool forceCreate);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* AuthenticateHandoff(UQuarrowWrapper* quarrowWrapper, FString handoffId, FString securityToken, bool forceCreate);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* AuthenticateSettopHandoff(UQuarrowWrapper* quarrowWrapper, FString handoffCode);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* AuthenticateNintendo(UQuarrowWrapper* quarrowWrapper, FString accountId, FString authToken, bool forceCreate);

	// --- Smart-switch logins (the profile signed in is deleted or logged out first) ------------------

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* SmartSwitchAuthenticateEmailPassword(UQuarrowWrapper* quarrowWrapper, const FString& email, const FString& password,
		bool forceCreate);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* SmartSwitchAuthenticateUniversal(UQuarrowWrapper* quarrowWrapper, const FString& userid, const FString& password,
		bool forceCreate);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* SmartSwitchAuthenticateExternal(UQuarrowWrapper* quarrowWrapper, const FString& userid, const FString& token,
		const FString& externalAuthName, bool forceCreate);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* SmartSwitchAuthenticateFacebook(UQuarrowWrapper* quarrowWrapper, const FString& fbUserId, const FString& fbAuthToken,
		bool forceCreate);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* SmartSwitchAuthenticateFacebookLimited(UQuarrowWrapper* quarrowWrapper, const FString& fbLimitedUserId,
		const FString& fbAuthToken, bool forceCreate);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* SmartSwitchAuthenticateOculus(UQuarrowWrapper* quarrowWrapper, const FString& oculusUserId, const FString& oculusNonce,
		bool forceCreate);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* SmartSwitchAuthenticateGameCenter(UQuarrowWrapper* quarrowWrapper, const FString& gameCenterId, bool forceCreate);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* SmartSwitchAuthenticateGameCenterWithVerification(UQuarrowWrapper* quarrowWrapper, const FString& gameCenterId,
		bool forceCreate, int64 timestamp, const FString& publicKeyUrl, const TArray<uint8>& signature, const TArray<uint8>& salt,
		const FString& teamPlayerId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* SmartSwitchAuthenticateGoogle(UQuarrowWrapper* quarrowWrapper, const FString& userid, const FString& token,
		bool forceCreate);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* SmartSwitchAuthenticateGoogleOpenId(UQuarrowWrapper* quarrowWrapper, const FString& googleUserAccountEmail,
		const FString& IdToken, bool forceCreate);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* SmartSwitchAuthenticateApple(UQuarrowWrapper* quarrowWrapper, const FString& appleUserId, const FString& identityToken,
		bool forceCreate);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* SmartSwitchAuthenticateEpicGames(UQuarrowWrapper* quarrowWrapper, const FString& epicAccountId,
		const FString& authIdToken, bool forceCreate);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* SmartSwitchAuthenticateSteam(UQuarrowWrapper* quarrowWrapper, const FString& userid, const FString& sessionticket,
		bool forceCreate);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* SmartSwitchAuthenticateTwitter(UQuarrowWrapper* quarrowWrapper, const FString& userid, const FString& token,
		const FString& secret, bool forceCreate);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* SmartSwitchAuthenticateUltra(UQuarrowWrapper* quarrowWrapper, const FString& in_ultraUsername,
		const FString& in_ultraIdToken, bool in_forceCreate);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* SmartSwitchAuthenticateNintendo(UQuarrowWrapper* quarrowWrapper, const FString& in_accountId,
		const FString& in_authToken, bool in_forceCreate);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* SmartSwitchAuthenticateAdvanced(UQuarrowWrapper* quarrowWrapper, EQWAuthType in_authenticationType,
		const FAuthenticationIds& in_ids, bool in_forceCreate, const FString& in_extraJson);

	// --- Logout, reconnection and password resets ----------------------------------------------------

	// With forgetUser the stored profile id is cleared and saved at once.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* Logout(UQuarrowWrapper* quarrowWrapper, bool forgetUser);

	// Drops what the pipeline holds unsent and sends the logout before returning; the answer is
	// still reported in a later frame.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* LogoutOnApplicationQuit(UQuarrowWrapper* quarrowWrapper, bool forgetUser);

	// An anonymous login with the stored ids that never creates a profile.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* reconnect(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* ResetEmailPassword(UQuarrowWrapper* quarrowWrapper, const FString& email);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* ResetEmailPasswordAdvanced(UQuarrowWrapper* quarrowWrapper, const FString& email, const FString& serviceParams);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* ResetEmailPasswordWithExpiry(UQuarrowWrapper* quarrowWrapper, const FString& email, int32 in_tokenTtlInMinutes);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* ResetEmailPasswordAdvancedWithExpiry(UQuarrowWrapper* quarrowWrapper, const FString& email,
		const FString& in_serviceParams, int32 in_tokenTtlInMinutes);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* ResetUniversalIdPassword(UQuarrowWrapper* quarrowWrapper, const FString& in_universalId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* ResetUniversalIdPasswordAdvanced(UQuarrowWrapper* quarrowWrapper, const FString& in_universalId,
		const FString& in_serviceParams);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* ResetUniversalIdPasswordWithExpiry(UQuarrowWrapper* quarrowWrapper, const FString& in_universalId,
		int32 in_tokenTtlInMinutes);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWWrapperProxy* ResetUniversalIdPasswordAdvancedWithExpiry(UQuarrowWrapper* quarrowWrapper, const FString& in_universalId,
		const FString& in_serviceParams, int32 in_tokenTtlInMinutes);

	// --- Stored ids (every setter and resetter saves the slot at once) -------------------------------

	// Both stored ids are non-empty.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Stored Ids")
	static bool CanReconnect(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Stored Ids")
	static FString GetStoredProfileId(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Stored Ids")
	static void SetStoredProfileId(UQuarrowWrapper* quarrowWrapper, FString profileId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Stored Ids")
	static void ResetStoredProfileId(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Stored Ids")
	static FString GetStoredAnonymousId(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Stored Ids")
	static void SetStoredAnonymousId(UQuarrowWrapper* quarrowWrapper, FString anonymousId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Stored Ids")
	static void ResetStoredAnonymousId(UQuarrowWrapper* quarrowWrapper);
};
