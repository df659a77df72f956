#pragma once

// The Blueprint interface of the Blueprint layer (the bases, the wrapper, authentication, identity,
// listener, client, RTT, relay and lobby proxies), written down by hand as the interface is defined, not
// taken from the declarations: BlueprintReflectionTests compares the registry with it.
// The line format is described in BlueprintTableCheck.h.

inline const char* const BlueprintLayerTable = R"TABLE(
struct QW_ReturnData ServiceName:FString ServiceOperation:FString StatusCode:int32 ReasonCode:int32

delegate QuarrowCallbackDelegate 0x00130000 JsonData:FString AdditionalData:FQW_ReturnData
delegate QuarrowRestCallbackDelegate 0x00130000 JsonData:FString AdditionalData:FQW_ReturnData
delegate QuarrowRTTCallbackDelegate 0x00130000 JsonData:FString
delegate QuarrowRelayCallbackDelegate 0x00530000 netId:int32 data:TArray<uint8>:cref
delegate QuarrowRelayConnectCallbackDelegate 0x00130000 response:FString
delegate QuarrowRelaySystemCallbackDelegate 0x00130000 jsonResponse:FString

class QWBlueprintCallProxyBase 0x009000A0 Object
property QWBlueprintCallProxyBase OnSuccess:QuarrowCallbackDelegate
property QWBlueprintCallProxyBase OnFailure:QuarrowCallbackDelegate

class QWBlueprintRestCallProxyBase 0x009000A0 Object
property QWBlueprintRestCallProxyBase OnCallback:QuarrowRestCallbackDelegate

class QWBlueprintRelayCallProxyBase 0x009000A0 Object
property QWBlueprintRelayCallProxyBase OnRelayCallback:QuarrowRelayCallbackDelegate

class QWBlueprintRelayConnectCallProxyBase 0x009000A0 Object
property QWBlueprintRelayConnectCallProxyBase OnRelayConnectSuccessCallback:QuarrowRelayConnectCallbackDelegate
property QWBlueprintRelayConnectCallProxyBase OnRelayConnectFailureCallback:QuarrowRelayConnectCallbackDelegate

class QWBlueprintRelaySystemCallProxyBase 0x009000A0 Object
property QWBlueprintRelaySystemCallProxyBase OnRelaySystemCallback:QuarrowRelaySystemCallbackDelegate

class QWAuthenticationProxy 0x008800A0 QWBlueprintCallProxyBase
AuthenticateAnonymous 0x04022401 quarrowWrapper:UQuarrowWrapper* forceCreate:bool -> UQWAuthenticationProxy*
AuthenticateUniversal 0x04022401 quarrowWrapper:UQuarrowWrapper* userId:FString password:FString forceCreate:bool -> UQWAuthenticationProxy*
AuthenticateEmailPassword 0x04022401 quarrowWrapper:UQuarrowWrapper* email:FString password:FString forceCreate:bool -> UQWAuthenticationProxy*
AuthenticateFacebook 0x04022401 quarrowWrapper:UQuarrowWrapper* facebookId:FString password:FString forceCreate:bool -> UQWAuthenticationProxy*
AuthenticateFacebookLimited 0x04022401 quarrowWrapper:UQuarrowWrapper* facebookLimitedId:FString password:FString forceCreate:bool -> UQWAuthenticationProxy*
AuthenticateOculus 0x04022401 quarrowWrapper:UQuarrowWrapper* oculusId:FString oculusNonce:FString forceCreate:bool -> UQWAuthenticationProxy*
AuthenticatePlaystationNetwork 0x04022401 quarrowWrapper:UQuarrowWrapper* psnAccountId:FString psnAuthToken:FString forceCreate:bool -> UQWAuthenticationProxy*
AuthenticatePlaystation5 0x04022401 quarrowWrapper:UQuarrowWrapper* psnAccountId:FString psnAuthToken:FString forceCreate:bool -> UQWAuthenticationProxy*
AuthenticateGameCenter 0x04022401 quarrowWrapper:UQuarrowWrapper* gameCenterId:FString forceCreate:bool -> UQWAuthenticationProxy*
AuthenticateGameCenterWithVerification 0x04022401 quarrowWrapper:UQuarrowWrapper* gameCenterId:FString forceCreate:bool timestamp:int64 publicKeyUrl:FString signature:TArray<uint8> salt:TArray<uint8> teamPlayerId:FString -> UQWAuthenticationProxy*
AuthenticateSteam 0x04022401 quarrowWrapper:UQuarrowWrapper* steamId:FString sessionTicket:FString forceCreate:bool -> UQWAuthenticationProxy*
AuthenticateGoogle 0x04022401 quarrowWrapper:UQuarrowWrapper* googleId:FString token:FString forceCreate:bool -> UQWAuthenticationProxy*
AuthenticateGoogleOpenId 0x04022401 quarrowWrapper:UQuarrowWrapper* googleUserAccountEmail:FString IdToken:FString forceCreate:bool -> UQWAuthenticationProxy*
AuthenticateApple 0x04022401 quarrowWrapper:UQuarrowWrapper* appleUserId:FString identityToken:FString forceCreate:bool -> UQWAuthenticationProxy*
AuthenticateTwitter 0x04022401 quarrowWrapper:UQuarrowWrapper* twitterId:FString token:FString secret:FString forceCreate:bool -> UQWAuthenticationProxy*
AuthenticateParse 0x04022401 quarrowWrapper:UQuarrowWrapper* parseId:FString token:FString forceCreate:bool -> UQWAuthenticationProxy*
AuthenticateHandoff 0x04022401 quarrowWrapper:UQuarrowWrapper* handoffId:FString securityToken:FString forceCreate:bool -> UQWAuthenticationProxy*
AuthenticateSettopHandoff 0x04022401 quarrowWrapper:UQuarrowWrapper* handoffCode:FString -> UQWAuthenticationProxy*
AuthenticateUltra 0x04022401 quarrowWrapper:UQuarrowWrapper* in_ultraUsername:FString in_ultraIdToken:FString in_forceCreate:bool -> UQWAuthenticationProxy*
AuthenticateNintendo 0x04022401 quarrowWrapper:UQuarrowWrapper* in_accountId:FString in_authToken:FString in_forceCreate:bool -> UQWAuthenticationProxy*
AuthenticateEpicGames 0x04022401 quarrowWrapper:UQuarrowWrapper* epicAccountId:FString authIdToken:FString forceCreate:bool -> UQWAuthenticationProxy*
AuthenticateExternal 0x04022401 quarrowWrapper:UQuarrowWrapper* userId:FString token:FString externalAuthName:FString forceCreate:bool -> UQWAuthenticationProxy*
AuthenticateAdvanced 0x04422401 quarrowWrapper:UQuarrowWrapper* in_authenticationType:EQWAuthType in_ids:FAuthenticationIds:cref in_forceCreate:bool in_extraJson:FString -> UQWAuthenticationProxy*
ResetEmailPassword 0x04022401 quarrowWrapper:UQuarrowWrapper* email:FString -> UQWAuthenticationProxy*
ResetEmailPasswordAdvanced 0x04022401 quarrowWrapper:UQuarrowWrapper* email:FString serviceParams:FString -> UQWAuthenticationProxy*
ResetEmailPasswordWithExpiry 0x04022401 quarrowWrapper:UQuarrowWrapper* email:FString in_tokenTtlInMinutes:int32 -> UQWAuthenticationProxy*
ResetEmailPasswordAdvancedWithExpiry 0x04022401 quarrowWrapper:UQuarrowWrapper* email:FString in_serviceParams:FString in_tokenTtlInMinutes:int32 -> UQWAuthenticationProxy*
ResetUniversalIdPassword 0x04022401 quarrowWrapper:UQuarrowWrapper* in_universalId:FString -> UQWAuthenticationProxy*
ResetUniversalIdPasswordAdvanced 0x04022401 quarrowWrapper:UQuarrowWrapper* in_universalId:FString in_serviceParams:FString -> UQWAuthenticationProxy*
ResetUniversalIdPasswordWithExpiry 0x04022401 quarrowWrapper:UQuarrowWrapper* in_universalId:FString in_tokenTtlInMinutes:int32 -> UQWAuthenticationProxy*
ResetUniversalIdPasswordAdvancedWithExpiry 0x04022401 quarrowWrapper:UQuarrowWrapper* in_universalId:FString in_serviceParams:FString in_tokenTtlInMinutes:int32 -> UQWAuthenticationProxy*
GetServerVersion 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWAuthenticationProxy*
Initialize 0x04022401 quarrowWrapper:UQuarrowWrapper* profileId:FString anonymousId:FString
GenerateAnonymousId 0x04022401 quarrowWrapper:UQuarrowWrapper* -> FString
ClearSavedProfileId 0x04022401 quarrowWrapper:UQuarrowWrapper*
GetAnonymousId 0x04022401 quarrowWrapper:UQuarrowWrapper* -> FString
GetProfileId 0x04022401 quarrowWrapper:UQuarrowWrapper* -> FString
SetAnonymousId 0x04022401 quarrowWrapper:UQuarrowWrapper* anonymousId:FString
SetProfileId 0x04022401 quarrowWrapper:UQuarrowWrapper* profileId:FString

class QWWrapperProxy 0x008800A0 QWBlueprintCallProxyBase
AuthenticateAnonymous 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWWrapperProxy*
AuthenticateEmailPassword 0x04022401 quarrowWrapper:UQuarrowWrapper* email:FString password:FString forceCreate:bool -> UQWWrapperProxy*
AuthenticateUniversal 0x04022401 quarrowWrapper:UQuarrowWrapper* userid:FString password:FString forceCreate:bool -> UQWWrapperProxy*
AuthenticateExternal 0x04022401 quarrowWrapper:UQuarrowWrapper* userid:FString token:FString externalAuthName:FString forceCreate:bool -> UQWWrapperProxy*
AuthenticateFacebook 0x04022401 quarrowWrapper:UQuarrowWrapper* fbUserId:FString fbAuthToken:FString forceCreate:bool -> UQWWrapperProxy*
AuthenticateFacebookLimited 0x04022401 quarrowWrapper:UQuarrowWrapper* fbLimitedUserId:FString fbAuthToken:FString forceCreate:bool -> UQWWrapperProxy*
AuthenticateOculus 0x04022401 quarrowWrapper:UQuarrowWrapper* oculusUserId:FString oculusNonce:FString forceCreate:bool -> UQWWrapperProxy*
AuthenticatePlaystationNetwork 0x04022401 quarrowWrapper:UQuarrowWrapper* psnAccountId:FString psnAuthToken:FString forceCreate:bool -> UQWWrapperProxy*
AuthenticatePlaystation5 0x04022401 quarrowWrapper:UQuarrowWrapper* psnAccountId:FString psnAuthToken:FString forceCreate:bool -> UQWWrapperProxy*
AuthenticateGameCenter 0x04022401 quarrowWrapper:UQuarrowWrapper* gameCenterId:FString forceCreate:bool -> UQWWrapperProxy*
AuthenticateGameCenterWithVerification 0x04022401 quarrowWrapper:UQuarrowWrapper* gameCenterId:FString forceCreate:bool timestamp:int64 publicKeyUrl:FString signature:TArray<uint8> salt:TArray<uint8> teamPlayerId:FString -> UQWWrapperProxy*
AuthenticateGoogle 0x04022401 quarrowWrapper:UQuarrowWrapper* userid:FString token:FString forceCreate:bool -> UQWWrapperProxy*
AuthenticateGoogleOpenId 0x04022401 quarrowWrapper:UQuarrowWrapper* googleUserAccountEmail:FString IdToken:FString forceCreate:bool -> UQWWrapperProxy*
AuthenticateApple 0x04022401 quarrowWrapper:UQuarrowWrapper* appleUserId:FString identityToken:FString forceCreate:bool -> UQWWrapperProxy*
AuthenticateEpicGames 0x04022401 quarrowWrapper:UQuarrowWrapper* epicAccountId:FString authIdToken:FString forceCreate:bool -> UQWWrapperProxy*
AuthenticateSteam 0x04022401 quarrowWrapper:UQuarrowWrapper* userid:FString sessionticket:FString forceCreate:bool -> UQWWrapperProxy*
AuthenticateTwitter 0x04022401 quarrowWrapper:UQuarrowWrapper* userid:FString token:FString secret:FString forceCreate:bool -> UQWWrapperProxy*
AuthenticateHandoff 0x04022401 quarrowWrapper:UQuarrowWrapper* handoffId:FString securityToken:FString forceCreate:bool -> UQWWrapperProxy*
AuthenticateSettopHandoff 0x04022401 quarrowWrapper:UQuarrowWrapper* handoffCode:FString -> UQWWrapperProxy*
AuthenticateNintendo 0x04022401 quarrowWrapper:UQuarrowWrapper* accountId:FString authToken:FString forceCreate:bool -> UQWWrapperProxy*
SmartSwitchAuthenticateEmailPassword 0x04022401 quarrowWrapper:UQuarrowWrapper* email:FString password:FString forceCreate:bool -> UQWWrapperProxy*
SmartSwitchAuthenticateUniversal 0x04022401 quarrowWrapper:UQuarrowWrapper* userid:FString password:FString forceCreate:bool -> UQWWrapperProxy*
SmartSwitchAuthenticateExternal 0x04022401 quarrowWrapper:UQuarrowWrapper* userid:FString token:FString externalAuthName:FString forceCreate:bool -> UQWWrapperProxy*
SmartSwitchAuthenticateFacebook 0x04022401 quarrowWrapper:UQuarrowWrapper* fbUserId:FString fbAuthToken:FString forceCreate:bool -> UQWWrapperProxy*
SmartSwitchAuthenticateFacebookLimited 0x04022401 quarrowWrapper:UQuarrowWrapper* fbLimitedUserId:FString fbAuthToken:FString forceCreate:bool -> UQWWrapperProxy*
SmartSwitchAuthenticateOculus 0x04022401 quarrowWrapper:UQuarrowWrapper* oculusUserId:FString oculusNonce:FString forceCreate:bool -> UQWWrapperProxy*
SmartSwitchAuthenticateGameCenter 0x04022401 quarrowWrapper:UQuarrowWrapper* gameCenterId:FString forceCreate:bool -> UQWWrapperProxy*
SmartSwitchAuthenticateGameCenterWithVerification 0x04422401 quarrowWrapper:UQuarrowWrapper* gameCenterId:FString forceCreate:bool timestamp:int64 publicKeyUrl:FString signature:TArray<uint8>:cref salt:TArray<uint8>:cref teamPlayerId:FString -> UQWWrapperProxy*
SmartSwitchAuthenticateGoogle 0x04022401 quarrowWrapper:UQuarrowWrapper* userid:FString token:FString forceCreate:bool -> UQWWrapperProxy*
SmartSwitchAuthenticateGoogleOpenId 0x04022401 quarrowWrapper:UQuarrowWrapper* googleUserAccountEmail:FString IdToken:FString forceCreate:bool -> UQWWrapperProxy*
SmartSwitchAuthenticateApple 0x04022401 quarrowWrapper:UQuarrowWrapper* appleUserId:FString identityToken:FString forceCreate:bool -> UQWWrapperProxy*
SmartSwitchAuthenticateEpicGames 0x04022401 quarrowWrapper:UQuarrowWrapper* epicAccountId:FString authIdToken:FString forceCreate:bool -> UQWWrapperProxy*
SmartSwitchAuthenticateSteam 0x04022401 quarrowWrapper:UQuarrowWrapper* userid:FString sessionticket:FString forceCreate:bool -> UQWWrapperProxy*
SmartSwitchAuthenticateTwitter 0x04022401 quarrowWrapper:UQuarrowWrapper* userid:FString token:FString secret:FString forceCreate:bool -> UQWWrapperProxy*
SmartSwitchAuthenticateUltra 0x04022401 quarrowWrapper:UQuarrowWrapper* in_ultraUsername:FString in_ultraIdToken:FString in_forceCreate:bool -> UQWWrapperProxy*
SmartSwitchAuthenticateNintendo 0x04022401 quarrowWrapper:UQuarrowWrapper* in_accountId:FString in_authToken:FString in_forceCreate:bool -> UQWWrapperProxy*
SmartSwitchAuthenticateAdvanced 0x04422401 quarrowWrapper:UQuarrowWrapper* in_authenticationType:EQWAuthType in_ids:FAuthenticationIds:cref in_forceCreate:bool in_extraJson:FString -> UQWWrapperProxy*
Logout 0x04022401 quarrowWrapper:UQuarrowWrapper* forgetUser:bool -> UQWWrapperProxy*
LogoutOnApplicationQuit 0x04022401 quarrowWrapper:UQuarrowWrapper* forgetUser:bool -> UQWWrapperProxy*
reconnect 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWWrapperProxy*
ResetEmailPassword 0x04022401 quarrowWrapper:UQuarrowWrapper* email:FString -> UQWWrapperProxy*
ResetEmailPasswordAdvanced 0x04022401 quarrowWrapper:UQuarrowWrapper* email:FString serviceParams:FString -> UQWWrapperProxy*
ResetEmailPasswordWithExpiry 0x04022401 quarrowWrapper:UQuarrowWrapper* email:FString in_tokenTtlInMinutes:int32 -> UQWWrapperProxy*
ResetEmailPasswordAdvancedWithExpiry 0x04022401 quarrowWrapper:UQuarrowWrapper* email:FString in_serviceParams:FString in_tokenTtlInMinutes:int32 -> UQWWrapperProxy*
ResetUniversalIdPassword 0x04022401 quarrowWrapper:UQuarrowWrapper* in_universalId:FString -> UQWWrapperProxy*
ResetUniversalIdPasswordAdvanced 0x04022401 quarrowWrapper:UQuarrowWrapper* in_universalId:FString in_serviceParams:FString -> UQWWrapperProxy*
ResetUniversalIdPasswordWithExpiry 0x04022401 quarrowWrapper:UQuarrowWrapper* in_universalId:FString in_tokenTtlInMinutes:int32 -> UQWWrapperProxy*
ResetUniversalIdPasswordAdvancedWithExpiry 0x04022401 quarrowWrapper:UQuarrowWrapper* in_universalId:FString in_serviceParams:FString in_tokenTtlInMinutes:int32 -> UQWWrapperProxy*
CreateQuarrowWrapper 0x04022401 wrapperName:FString -> UQuarrowWrapper*
SetDefaultQuarrowInstance 0x04022401 quarrowWrapper:UQuarrowWrapper*
ClearDefaultQuarrowInstance 0x04022401
Init 0x04022401 quarrowWrapper:UQuarrowWrapper* -> bool
Initialize 0x04022401 quarrowWrapper:UQuarrowWrapper* serverUrl:FString secretKey:FString appId:FString version:FString
InitializeWithApps 0x04022401 quarrowWrapper:UQuarrowWrapper* serverUrl:FString appId:FString secretMap:TMap<FString,FString> version:FString company:FString appName:FString
SetAlwaysAllowProfileSwitch 0x04022401 quarrowWrapper:UQuarrowWrapper* alwaysAllow:bool
EnableAutoReconnect 0x04022401 quarrowWrapper:UQuarrowWrapper* enabled:bool
CanReconnect 0x04022401 quarrowWrapper:UQuarrowWrapper* -> bool
GetStoredProfileId 0x04022401 quarrowWrapper:UQuarrowWrapper* -> FString
SetStoredProfileId 0x04022401 quarrowWrapper:UQuarrowWrapper* profileId:FString
ResetStoredProfileId 0x04022401 quarrowWrapper:UQuarrowWrapper*
GetStoredAnonymousId 0x04022401 quarrowWrapper:UQuarrowWrapper* -> FString
SetStoredAnonymousId 0x04022401 quarrowWrapper:UQuarrowWrapper* anonymousId:FString
ResetStoredAnonymousId 0x04022401 quarrowWrapper:UQuarrowWrapper*

class QWIdentityProxy 0x008800A0 QWBlueprintCallProxyBase
AttachFacebookIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* facebookId:FString authenticationToken:FString -> UQWIdentityProxy*
MergeFacebookIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* facebookId:FString authenticationToken:FString -> UQWIdentityProxy*
DetachFacebookIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* facebookId:FString continueAnon:bool -> UQWIdentityProxy*
AttachFacebookLimitedIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* facebookLimitedId:FString authenticationToken:FString -> UQWIdentityProxy*
MergeFacebookLimitedIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* facebookLimitedId:FString authenticationToken:FString -> UQWIdentityProxy*
DetachFacebookLimitedIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* facebookLimitedId:FString continueAnon:bool -> UQWIdentityProxy*
AttachUltraIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* in_ultraUsername:FString in_ultraIdToken:FString -> UQWIdentityProxy*
MergeUltraIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* in_ultraUsername:FString in_ultraIdToken:FString -> UQWIdentityProxy*
DetachUltraIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* in_ultraUsername:FString in_continueAnon:bool -> UQWIdentityProxy*
AttachNintendoIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* in_accountId:FString in_authToken:FString -> UQWIdentityProxy*
MergeNintendoIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* in_accountId:FString in_authToken:FString -> UQWIdentityProxy*
DetachNintendoIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* in_accountId:FString in_continueAnon:bool -> UQWIdentityProxy*
AttachOculusIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* oculusId:FString oculusNonce:FString -> UQWIdentityProxy*
MergeOculusIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* oculusId:FString oculusNonce:FString -> UQWIdentityProxy*
DetachOculusIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* oculusId:FString continueAnon:bool -> UQWIdentityProxy*
AttachPlaystationNetworkIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* psnAccountId:FString authenticationToken:FString -> UQWIdentityProxy*
MergePlaystationNetworkIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* psnAccountId:FString authenticationToken:FString -> UQWIdentityProxy*
DetachPlaystationNetworkIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* psnAccountId:FString continueAnon:bool -> UQWIdentityProxy*
AttachPlaystation5Identity 0x04022401 quarrowWrapper:UQuarrowWrapper* psnAccountId:FString authenticationToken:FString -> UQWIdentityProxy*
MergePlaystation5Identity 0x04022401 quarrowWrapper:UQuarrowWrapper* psnAccountId:FString authenticationToken:FString -> UQWIdentityProxy*
DetachPlaystation5Identity 0x04022401 quarrowWrapper:UQuarrowWrapper* psnAccountId:FString continueAnon:bool -> UQWIdentityProxy*
AttachEmailIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* email:FString password:FString -> UQWIdentityProxy*
MergeEmailIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* email:FString password:FString -> UQWIdentityProxy*
DetachEmailIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* email:FString continueAnon:bool -> UQWIdentityProxy*
AttachUniversalIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* userId:FString password:FString -> UQWIdentityProxy*
MergeUniversalIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* userId:FString password:FString -> UQWIdentityProxy*
DetachUniversalIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* userId:FString continueAnon:bool -> UQWIdentityProxy*
AttachSteamIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* steamId:FString sessionTicket:FString -> UQWIdentityProxy*
MergeSteamIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* steamId:FString sessionTicket:FString -> UQWIdentityProxy*
DetachSteamIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* steamId:FString continueAnon:bool -> UQWIdentityProxy*
AttachGoogleIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* googleUserId:FString serverAuthCode:FString -> UQWIdentityProxy*
MergeGoogleIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* googleUserId:FString serverAuthCode:FString -> UQWIdentityProxy*
DetachGoogleIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* googleUserId:FString continueAnon:bool -> UQWIdentityProxy*
AttachGoogleOpenIdIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* googleUserAccountEmail:FString IdToken:FString -> UQWIdentityProxy*
MergeGoogleOpenIdIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* googleUserAccountEmail:FString IdToken:FString -> UQWIdentityProxy*
DetachGoogleOpenIdIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* googleUserAccountEmail:FString continueAnon:bool -> UQWIdentityProxy*
AttachAppleIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* appleUserId:FString identityToken:FString -> UQWIdentityProxy*
MergeAppleIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* appleUserId:FString identityToken:FString -> UQWIdentityProxy*
DetachAppleIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* appleUserId:FString continueAnon:bool -> UQWIdentityProxy*
AttachEpicGamesIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* epicAccountId:FString authIdToken:FString -> UQWIdentityProxy*
MergeEpicGamesIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* epicAccountId:FString authIdToken:FString -> UQWIdentityProxy*
DetachEpicGamesIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* epicAccountId:FString continueAnon:bool -> UQWIdentityProxy*
AttachParseIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* parseId:FString authenticationToken:FString -> UQWIdentityProxy*
MergeParseIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* parseId:FString authenticationToken:FString -> UQWIdentityProxy*
DetachParseIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* parseId:FString continueAnon:bool -> UQWIdentityProxy*
AttachTwitterIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* twitterId:FString authenticationToken:FString secret:FString -> UQWIdentityProxy*
MergeTwitterIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* twitterId:FString authenticationToken:FString secret:FString -> UQWIdentityProxy*
DetachTwitterIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* twitterId:FString continueAnon:bool -> UQWIdentityProxy*
AttachGameCenterIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* gameCenterId:FString -> UQWIdentityProxy*
MergeGameCenterIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* gameCenterId:FString -> UQWIdentityProxy*
DetachGameCenterIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* gameCenterId:FString continueAnon:bool -> UQWIdentityProxy*
AttachGameCenterIdentityWithVerification 0x04422401 quarrowWrapper:UQuarrowWrapper* gameCenterId:FString timestamp:int64 publicKeyUrl:FString signature:TArray<uint8>:cref salt:TArray<uint8>:cref teamPlayerId:FString -> UQWIdentityProxy*
MergeGameCenterIdentityWithVerification 0x04422401 quarrowWrapper:UQuarrowWrapper* gameCenterId:FString timestamp:int64 publicKeyUrl:FString signature:TArray<uint8>:cref salt:TArray<uint8>:cref teamPlayerId:FString -> UQWIdentityProxy*
AttachAdvancedIdentity 0x04422401 quarrowWrapper:UQuarrowWrapper* authenticationType:EQWAuthType ids:FAuthenticationIds:cref extraJson:FString -> UQWIdentityProxy*
MergeAdvancedIdentity 0x04422401 quarrowWrapper:UQuarrowWrapper* authenticationType:EQWAuthType ids:FAuthenticationIds:cref extraJson:FString -> UQWIdentityProxy*
DetachAdvancedIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* authenticationType:EQWAuthType externalId:FString continueAnon:bool extraJson:FString -> UQWIdentityProxy*
AttachBlockchainIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* blockchainConfig:FString publicKey:FString -> UQWIdentityProxy*
DetachBlockchainIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* blockchainId:FString -> UQWIdentityProxy*
SwitchToChildProfile 0x04022401 quarrowWrapper:UQuarrowWrapper* childProfileId:FString childAppId:FString forceCreate:bool -> UQWIdentityProxy*
SwitchToSingletonChildProfile 0x04022401 quarrowWrapper:UQuarrowWrapper* childAppId:FString forceCreate:bool -> UQWIdentityProxy*
SwitchToParentProfile 0x04022401 quarrowWrapper:UQuarrowWrapper* parentLevelName:FString -> UQWIdentityProxy*
GetChildProfiles 0x04022401 quarrowWrapper:UQuarrowWrapper* includeSummaryData:bool -> UQWIdentityProxy*
GetIdentities 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWIdentityProxy*
GetIdentityStatus 0x04022401 quarrowWrapper:UQuarrowWrapper* authenticationType:EQWAuthType externalAuthName:FString -> UQWIdentityProxy*
GetExpiredIdentities 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWIdentityProxy*
RefreshIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* externalId:FString authenticationToken:FString authenticationType:EQWAuthType -> UQWIdentityProxy*
ChangeEmailIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* oldEmailAddress:FString password:FString newEmailAddress:FString updateContactEmail:bool -> UQWIdentityProxy*
AttachParentWithIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* externalId:FString authenticationToken:FString authenticationType:EQWAuthType externalAuthName:FString forceCreate:bool -> UQWIdentityProxy*
DetachParent 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWIdentityProxy*
AttachPeerProfile 0x04022401 quarrowWrapper:UQuarrowWrapper* peer:FString externalId:FString authenticationToken:FString authenticationType:EQWAuthType externalAuthName:FString forceCreate:bool -> UQWIdentityProxy*
DetachPeer 0x04022401 quarrowWrapper:UQuarrowWrapper* peer:FString -> UQWIdentityProxy*
GetPeerProfiles 0x04022401 quarrow:UQuarrowWrapper* -> UQWIdentityProxy*
AttachNonLoginUniversalId 0x04022401 quarrowWrapper:UQuarrowWrapper* externalId:FString -> UQWIdentityProxy*
UpdateUniversalIdLogin 0x04022401 quarrowWrapper:UQuarrowWrapper* externalId:FString -> UQWIdentityProxy*

class QWRestEventCallbackProxy 0x008800A0 QWBlueprintRestCallProxyBase
RegisterEventCallback 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWRestEventCallbackProxy*
DeregisterEventCallback 0x04022401 quarrowWrapper:UQuarrowWrapper*

class QWRestRewardCallbackProxy 0x008800A0 QWBlueprintRestCallProxyBase
RegisterRewardCallback 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWRestRewardCallbackProxy*
DeregisterRewardCallback 0x04022401 quarrowWrapper:UQuarrowWrapper*

class QWRestFileCallbackProxy 0x008800A0 QWBlueprintRestCallProxyBase
RegisterFileCallback 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWRestFileCallbackProxy*
DeregisterFileCallback 0x04022401 quarrowWrapper:UQuarrowWrapper*

class QWGlobalErrorCallbackProxy 0x008800A0 QWBlueprintRestCallProxyBase
RegisterGlobalErrorCallback 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWGlobalErrorCallbackProxy*
DeregisterGlobalErrorCallback 0x04022401 quarrowWrapper:UQuarrowWrapper*

class QWNetworkErrorCallbackProxy 0x008800A0 QWBlueprintRestCallProxyBase
RegisterNetworkErrorCallback 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWNetworkErrorCallbackProxy*
DeregisterNetworkErrorCallback 0x04022401 quarrowWrapper:UQuarrowWrapper*

class QWAutoReconnectCallbackProxy 0x008800A0 QWBlueprintRestCallProxyBase
RegisterAutoReconnectCallback 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWAutoReconnectCallbackProxy*
DeregisterAutoReconnectCallback 0x04022401 quarrowWrapper:UQuarrowWrapper*

class QWClientProxy 0x008800A0 QWBlueprintCallProxyBase
Initialize 0x04022401 quarrowWrapper:UQuarrowWrapper* serverUrl:FString secretKey:FString appId:FString version:FString
InitializeWithApps 0x04422401 quarrowWrapper:UQuarrowWrapper* secretMap:TMap<FString,FString>:cref serverUrl:FString appId:FString version:FString
InitializeIdentity 0x04022401 quarrowWrapper:UQuarrowWrapper* profileId:FString anonymousId:FString
RunCallbacks 0x04022401 quarrowWrapper:UQuarrowWrapper*
IsAuthenticated 0x04022401 quarrowWrapper:UQuarrowWrapper* -> bool
IsInitialized 0x04022401 quarrowWrapper:UQuarrowWrapper* -> bool
ResetCommunication 0x04022401 quarrowWrapper:UQuarrowWrapper*
EnableLogging 0x04022401 quarrowWrapper:UQuarrowWrapper* shouldEnable:bool
EnableCompression 0x04022401 quarrowWrapper:UQuarrowWrapper* isEnabled:bool
EnableCompressedRequests 0x04022401 quarrowWrapper:UQuarrowWrapper* isEnabled:bool
EnableCompressedResponses 0x04022401 quarrowWrapper:UQuarrowWrapper* isEnabled:bool
Heartbeat 0x04022401 quarrowWrapper:UQuarrowWrapper*
SetHeartbeatInterval 0x04022401 quarrowWrapper:UQuarrowWrapper* intervalInMilliseconds:int32
SetPacketTimeouts 0x04422401 quarrowWrapper:UQuarrowWrapper* timeouts:TArray<int32>:cref
GetPacketTimeouts 0x04020401 quarrowWrapper:UQuarrowWrapper* -> TArray<int32>
SetPacketTimeoutsToDefault 0x04022401 quarrowWrapper:UQuarrowWrapper*
SetAuthenticationPacketTimeout 0x04022401 quarrowWrapper:UQuarrowWrapper* timeoutSecs:int32
GetAuthenticationPacketTimeout 0x04022401 quarrowWrapper:UQuarrowWrapper* -> int32
SetOldStyleStatusMessageErrorCallback 0x04022401 quarrowWrapper:UQuarrowWrapper* enabled:bool
SetErrorCallbackOn202Status 0x04022401 quarrowWrapper:UQuarrowWrapper* isError:bool
SetUploadLowTransferRateTimeout 0x04022401 quarrowWrapper:UQuarrowWrapper* timeoutSecs:int32
GetUploadLowTransferRateTimeout 0x04022401 quarrowWrapper:UQuarrowWrapper* -> int32
SetUploadLowTransferRateThreshold 0x04022401 quarrowWrapper:UQuarrowWrapper* bytesPerSec:int32
GetUploadLowTransferRateThreshold 0x04022401 quarrowWrapper:UQuarrowWrapper* -> int32
GetAppId 0x04022401 quarrowWrapper:UQuarrowWrapper* -> FString
GetSessionId 0x04022401 quarrowWrapper:UQuarrowWrapper* -> FString
GetReleasePlatform 0x04022401 quarrowWrapper:UQuarrowWrapper* -> FString
GetQuarrowClientVersion 0x04022401 quarrowWrapper:UQuarrowWrapper* -> FString
GetProfileId 0x04022401 quarrowWrapper:UQuarrowWrapper* -> FString
GetEventServer 0x04022401 quarrowWrapper:UQuarrowWrapper* -> FString
EnableNetworkErrorMessageCaching 0x04022401 quarrowWrapper:UQuarrowWrapper* enabled:bool
RetryCachedMessages 0x04022401 quarrowWrapper:UQuarrowWrapper*
FlushCachedMessages 0x04022401 quarrowWrapper:UQuarrowWrapper* sendApiErrorCallbacks:bool
InsertEndOfMessageBundleMarker 0x04022401 quarrowWrapper:UQuarrowWrapper*
OverrideCountryCode 0x04022401 quarrowWrapper:UQuarrowWrapper* countryCode:FString
OverrideLanguageCode 0x04022401 quarrowWrapper:UQuarrowWrapper* languageCode:FString
GetCountryCode 0x04022401 quarrowWrapper:UQuarrowWrapper* -> FString
GetLanguageCode 0x04022401 quarrowWrapper:UQuarrowWrapper* -> FString

class QWBlueprintRTTCallProxyBase 0x009000A0 Object
property QWBlueprintRTTCallProxyBase OnRTTCallback:QuarrowRTTCallbackDelegate

class QWRTTProxy 0x008800A0 QWBlueprintCallProxyBase
EnableRTT 0x04022401 quarrowWrapper:UQuarrowWrapper* in_type:QWRTTConnectionType -> UQWRTTProxy*
DisableRTT 0x04022401 quarrowWrapper:UQuarrowWrapper*
IsRTTEnabled 0x04022401 quarrowWrapper:UQuarrowWrapper* -> bool
GetRTTConnectionStatus 0x04022401 quarrowWrapper:UQuarrowWrapper* -> QWRTTConnectionStatus
SetRTTHeartBeatSeconds 0x04022401 quarrowWrapper:UQuarrowWrapper* in_value:int32
DeregisterAllRTTCallbacks 0x04022401 quarrowWrapper:UQuarrowWrapper*
GetRTTConnectionId 0x04022401 quarrowWrapper:UQuarrowWrapper* -> FString

class QWRTTChatCallbackProxy 0x008800A0 QWBlueprintRTTCallProxyBase
RegisterRTTChatCallback 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWRTTChatCallbackProxy*
DeregisterRTTChatCallback 0x04022401 quarrowWrapper:UQuarrowWrapper*

class QWRTTEventCallbackProxy 0x008800A0 QWBlueprintRTTCallProxyBase
RegisterRTTEventCallback 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWRTTEventCallbackProxy*
DeregisterRTTEventCallback 0x04022401 quarrowWrapper:UQuarrowWrapper*

class QWRTTLobbyCallbackProxy 0x008800A0 QWBlueprintRTTCallProxyBase
RegisterRTTLobbyCallback 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWRTTLobbyCallbackProxy*
DeregisterRTTLobbyCallback 0x04022401 quarrowWrapper:UQuarrowWrapper*

class QWRTTMessagingCallbackProxy 0x008800A0 QWBlueprintRTTCallProxyBase
RegisterRTTMessagingCallback 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWRTTMessagingCallbackProxy*
DeregisterRTTMessagingCallback 0x04022401 quarrowWrapper:UQuarrowWrapper*

class QWRTTPresenceCallbackProxy 0x008800A0 QWBlueprintRTTCallProxyBase
RegisterRTTPresenceCallback 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWRTTPresenceCallbackProxy*
DeregisterRTTPresenceCallback 0x04022401 quarrowWrapper:UQuarrowWrapper*

class QWLobbyProxy 0x008800A0 QWBlueprintCallProxyBase
FindLobby 0x04422401 quarrowWrapper:UQuarrowWrapper* in_roomType:FString in_rating:int32 in_maxSteps:int32 in_algoJson:FString in_filterJson:FString in_isReady:bool in_extraJson:FString in_teamCode:FString in_otherUserCxIds:TArray<FString>:cref -> UQWLobbyProxy*
FindLobbyWithPingData 0x04422401 quarrowWrapper:UQuarrowWrapper* in_roomType:FString in_rating:int32 in_maxSteps:int32 in_algoJson:FString in_filterJson:FString in_timeoutSecs:int32 in_isReady:bool in_extraJson:FString in_teamCode:FString in_otherUserCxIds:TArray<FString>:cref -> UQWLobbyProxy*
CreateLobby 0x04422401 quarrowWrapper:UQuarrowWrapper* in_roomType:FString in_rating:int32 in_maxSteps:int32 in_isReady:bool in_extraJson:FString in_teamCode:FString in_configJson:FString in_otherUserCxIds:TArray<FString>:cref -> UQWLobbyProxy*
CreateLobbyWithPingData 0x04422401 quarrowWrapper:UQuarrowWrapper* in_roomType:FString in_rating:int32 in_maxSteps:int32 in_isReady:bool in_extraJson:FString in_teamCode:FString in_configJson:FString in_otherUserCxIds:TArray<FString>:cref -> UQWLobbyProxy*
CreateLobbyWithConfig 0x04422401 quarrowWrapper:UQuarrowWrapper* in_roomType:FString in_rating:int32 in_otherUserCxIds:TArray<FString>:cref in_isReady:bool in_extraJson:FString in_teamCode:FString in_configJson:FString in_configOverridesJson:FString -> UQWLobbyProxy*
CreateLobbyWithConfigAndPingData 0x04422401 quarrowWrapper:UQuarrowWrapper* in_roomType:FString in_rating:int32 in_otherUserCxIds:TArray<FString>:cref in_isReady:bool in_extraJson:FString in_teamCode:FString in_configJson:FString in_configOverridesJson:FString -> UQWLobbyProxy*
FindOrCreateLobby 0x04422401 quarrowWrapper:UQuarrowWrapper* in_roomType:FString in_rating:int32 in_maxSteps:int32 in_algoJson:FString in_filterJson:FString in_timeoutSecs:int32 in_isReady:bool in_extraJson:FString in_teamCode:FString in_configJson:FString in_otherUserCxIds:TArray<FString>:cref -> UQWLobbyProxy*
FindOrCreateLobbyWithPingData 0x04422401 quarrowWrapper:UQuarrowWrapper* in_roomType:FString in_rating:int32 in_maxSteps:int32 in_algoJson:FString in_filterJson:FString in_timeoutSecs:int32 in_isReady:bool in_extraJson:FString in_teamCode:FString in_configJson:FString in_otherUserCxIds:TArray<FString>:cref -> UQWLobbyProxy*
GetLobbyData 0x04022401 quarrowWrapper:UQuarrowWrapper* in_lobbyID:FString -> UQWLobbyProxy*
UpdateReady 0x04022401 quarrowWrapper:UQuarrowWrapper* in_lobbyID:FString in_isReady:bool in_extraJson:FString -> UQWLobbyProxy*
SwitchTeam 0x04022401 quarrowWrapper:UQuarrowWrapper* in_lobbyID:FString in_teamCode:FString -> UQWLobbyProxy*
SendSignal 0x04022401 quarrowWrapper:UQuarrowWrapper* in_lobbyID:FString in_signalJson:FString -> UQWLobbyProxy*
JoinLobby 0x04422401 quarrowWrapper:UQuarrowWrapper* in_lobbyID:FString in_isReady:bool in_extraJson:FString in_teamCode:FString in_otherUserCxIds:TArray<FString>:cref -> UQWLobbyProxy*
JoinLobbyWithPingData 0x04422401 quarrowWrapper:UQuarrowWrapper* in_lobbyID:FString in_isReady:bool in_extraJson:FString in_teamCode:FString in_otherUserCxIds:TArray<FString>:cref -> UQWLobbyProxy*
LeaveLobby 0x04022401 quarrowWrapper:UQuarrowWrapper* in_lobbyID:FString -> UQWLobbyProxy*
RemoveMember 0x04022401 quarrowWrapper:UQuarrowWrapper* in_lobbyID:FString in_connectionId:FString -> UQWLobbyProxy*
UpdateSettings 0x04022401 quarrowWrapper:UQuarrowWrapper* in_lobbyID:FString in_configJson:FString -> UQWLobbyProxy*
CancelFindRequest 0x04022401 quarrowWrapper:UQuarrowWrapper* in_lobbyType:FString in_entryId:FString -> UQWLobbyProxy*
GetRegionsForLobbies 0x04422401 quarrowWrapper:UQuarrowWrapper* in_roomTypes:TArray<FString>:cref -> UQWLobbyProxy*
PingRegions 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWLobbyProxy*
GetLobbyInstances 0x04022401 quarrowWrapper:UQuarrowWrapper* in_lobbyType:FString criteriaJson:FString -> UQWLobbyProxy*
GetLobbyInstancesWithPingData 0x04022401 quarrowWrapper:UQuarrowWrapper* in_lobbyType:FString in_criteriaJson:FString -> UQWLobbyProxy*

class QWRelayProxy 0x008800A0 QWBlueprintRelayConnectCallProxyBase
Connect 0x04022401 quarrowWrapper:UQuarrowWrapper* in_connectionType:QWRelayConnectionType host:FString port:int32 passcode:FString lobbyId:FString -> UQWRelayProxy*
Disconnect 0x04022401 quarrowWrapper:UQuarrowWrapper*
EndMatch 0x04022401 quarrowWrapper:UQuarrowWrapper* jsonPayload:FString
IsConnected 0x04022401 quarrowWrapper:UQuarrowWrapper* -> bool
GetPing 0x04022401 quarrowWrapper:UQuarrowWrapper* -> int64
GetOwnerProfileId 0x04022401 quarrowWrapper:UQuarrowWrapper* -> FString
GetOwnerCxId 0x04022401 quarrowWrapper:UQuarrowWrapper* -> FString
GetProfileIdForNetId 0x04022401 quarrowWrapper:UQuarrowWrapper* in_netId:int32 -> FString
GetNetIdForProfileId 0x04022401 quarrowWrapper:UQuarrowWrapper* in_profileId:FString -> int32
GetCxIdForNetId 0x04022401 quarrowWrapper:UQuarrowWrapper* in_netId:int32 -> FString
GetNetIdForCxId 0x04022401 quarrowWrapper:UQuarrowWrapper* in_profileId:FString -> int32
DeregisterRelayCallback 0x04022401 quarrowWrapper:UQuarrowWrapper*
DeregisterSystemCallback 0x04022401 quarrowWrapper:UQuarrowWrapper*
Send 0x04422401 quarrowWrapper:UQuarrowWrapper* data:TArray<uint8>:cref toNetId:int32 reliable:bool ordered:bool channel:QWRelayChannel
SendToAll 0x04422401 quarrowWrapper:UQuarrowWrapper* data:TArray<uint8>:cref reliable:bool ordered:bool channel:QWRelayChannel

class QWRelayCallbackProxy 0x008800A0 QWBlueprintRelayCallProxyBase
RegisterRelayCallback 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWRelayCallbackProxy*

class QWRelaySystemCallbackProxy 0x008800A0 QWBlueprintRelaySystemCallProxyBase
RegisterSystemCallback 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWRelaySystemCallbackProxy*
)TABLE";
