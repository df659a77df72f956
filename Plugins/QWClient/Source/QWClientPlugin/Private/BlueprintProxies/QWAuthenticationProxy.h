/*
 * Offers Blueprint graphs two kinds of static node for signing in. The factories return a proxy,
 * through which the outcome of their request is reported, while the id functions return nothing or
 * a string directly. The class declares no fields: the profile id and anonymous id live in the
 * service reached through the wrapper pin, so every node needs that pin. A usual order is to set
 * or generate the ids, store them, and then run one login.
 */
#pragma once

#include "CoreMinimal.h"
#include "AuthenticationIds.h"
#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QWAuthenticationType.h"
#include "QuarrowWrapper.h"
#include "QWAuthenticationProxy.generated.h"

// The Blueprint face of the authentication service. Its logins go to the service directly: unlike
// the wrapper's logins they prepare no stored ids and save nothing to the save slot; they send the
// ids the service holds at that moment, which the value functions below read and set. The
// factories follow the node pattern of UQWBlueprintCallProxyBase; every report names the service
// "authenticationV2".
UCLASS(MinimalAPI)
class UQWAuthenticationProxy : public UQWBlueprintCallProxyBase
{
	// Needs the generated header, which has to stay the last include. It also supplies ThisClass,
	// which the factories use as the proxy type to create, and leaves the access level private, so
	// the public label must follow it.
	GENERATED_BODY()

public:
	// --- Logins ("AUTHENTICATE") ---------------------------------------------------------------------

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWAuthenticationProxy* AuthenticateAnonymous(UQuarrowWrapper* quarrowWrapper, bool forceCreate);

	// The first of the logins that pair an account id with a credential. As in nearly all logins,
	// forceCreate is a pin of its own and is passed on without a default, so the graph has to
	// decide it.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWAuthenticationProxy* AuthenticateUniversal(UQuarrowWrapper* quarrowWrapper, const FString& userId, const FString& password,
		bool forceCreate);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWAuthenticationProxy* AuthenticateEmailPassword(UQuarrowWrapper* quarrowWrapper, const FString& email,
		const FString& password, bool forceCreate);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWAuthenticationProxy* AuthenticateFacebook(UQuarrowWrapper* quarrowWrapper, const FString& facebookId,
		const FString& password, bool forceCreate);

	// Kept apart from AuthenticateFacebook because it takes the limited id and runs another
	// service method; the matching pin types do not make the two ids interchangeable.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWAuthenticationProxy* AuthenticateFacebookLimited(UQuarrowWrapper* quarrowWrapper, const FString& facebookLimitedId,
		const FString& password, bool forceCreate);

	// The second string is a nonce and not a password or token, but it takes the same place in the
	// argument order.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWAuthenticationProxy* AuthenticateOculus(UQuarrowWrapper* quarrowWrapper, const FString& oculusId,
		const FString& oculusNonce, bool forceCreate);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWAuthenticationProxy* AuthenticatePlaystationNetwork(UQuarrowWrapper* quarrowWrapper, const FString& psnAccountId,
		const FString& psnAuthToken, bool forceCreate);

	// Same pins as AuthenticatePlaystationNetwork, so a graph can switch between the two by
	// replacing the node and keeping its wires.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWAuthenticationProxy* AuthenticatePlaystation5(UQuarrowWrapper* quarrowWrapper, const FString& psnAccountId,
		const FString& psnAuthToken, bool forceCreate);

	// The short form, with the id alone. The service has the same method name for both Game Center
	// forms, but Blueprint functions can't be overloaded, which is why the longer form has a name
	// of its own.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWAuthenticationProxy* AuthenticateGameCenter(UQuarrowWrapper* quarrowWrapper, const FString& gameCenterId, bool forceCreate);

	// Adds the signed data to the short form. The arrays are taken by value, and forceCreate sits
	// in the middle of the pins here, not at the end as in the other logins.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWAuthenticationProxy* AuthenticateGameCenterWithVerification(UQuarrowWrapper* quarrowWrapper, const FString& gameCenterId,
		bool forceCreate, int64 timestamp, const FString& publicKeyUrl, TArray<uint8> signature, TArray<uint8> salt,
		const FString& teamPlayerId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWAuthenticationProxy* AuthenticateSteam(UQuarrowWrapper* quarrowWrapper, const FString& steamId,
		const FString& sessionTicket, bool forceCreate);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWAuthenticationProxy* AuthenticateGoogle(UQuarrowWrapper* quarrowWrapper, const FString& googleId, const FString& token,
		bool forceCreate);

	// Identifies the user by email address and takes an id token, where AuthenticateGoogle takes a
	// Google id and a token.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWAuthenticationProxy* AuthenticateGoogleOpenId(UQuarrowWrapper* quarrowWrapper, const FString& googleUserAccountEmail,
		const FString& IdToken, bool forceCreate);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWAuthenticationProxy* AuthenticateApple(UQuarrowWrapper* quarrowWrapper, const FString& appleUserId,
		const FString& identityToken, bool forceCreate);

	// The one platform login with two credential pins, token and secret.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWAuthenticationProxy* AuthenticateTwitter(UQuarrowWrapper* quarrowWrapper, const FString& twitterId, const FString& token,
		const FString& secret, bool forceCreate);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWAuthenticationProxy* AuthenticateParse(UQuarrowWrapper* quarrowWrapper, const FString& parseId, const FString& token,
		bool forceCreate);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWAuthenticationProxy* AuthenticateHandoff(UQuarrowWrapper* quarrowWrapper, const FString& handoffId,
		const FString& securityToken, bool forceCreate);

	// The only login without forceCreate; the handoff code is all that it sends from the graph.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWAuthenticationProxy* AuthenticateSettopHandoff(UQuarrowWrapper* quarrowWrapper, const FString& handoffCode);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWAuthenticationProxy* AuthenticateUltra(UQuarrowWrapper* quarrowWrapper, const FString& in_ultraUsername,
		const FString& in_ultraIdToken, bool in_forceCreate);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWAuthenticationProxy* AuthenticateNintendo(UQuarrowWrapper* quarrowWrapper, const FString& in_accountId,
		const FString& in_authToken, bool in_forceCreate);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWAuthenticationProxy* AuthenticateEpicGames(UQuarrowWrapper* quarrowWrapper, const FString& epicAccountId,
		const FString& authIdToken, bool forceCreate);

	// A shortcut for AuthenticateAdvanced: the type is fixed to External, externalAuthName becomes
	// the subtype and no extra JSON can be given. Use the advanced node when either has to vary.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWAuthenticationProxy* AuthenticateExternal(UQuarrowWrapper* quarrowWrapper, const FString& userId, const FString& token,
		const FString& externalAuthName, bool forceCreate);

	// The general login: the type is a pin, and the external id, token and subtype come together
	// in in_ids. Nothing here checks that the ids fit the chosen type, so the graph has to keep
	// them in step.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWAuthenticationProxy* AuthenticateAdvanced(UQuarrowWrapper* quarrowWrapper, EQWAuthType in_authenticationType,
		const FAuthenticationIds& in_ids, bool in_forceCreate, const FString& in_extraJson);

	// --- Password resets and the server version ---------------------------------------------------

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWAuthenticationProxy* ResetEmailPassword(UQuarrowWrapper* quarrowWrapper, const FString& email);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWAuthenticationProxy* ResetEmailPasswordAdvanced(UQuarrowWrapper* quarrowWrapper, const FString& email,
		const FString& serviceParams);

	// The lifetime pin is a signed 32-bit number of minutes: two hours is 120, not 7200.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWAuthenticationProxy* ResetEmailPasswordWithExpiry(UQuarrowWrapper* quarrowWrapper, const FString& email,
		int32 in_tokenTtlInMinutes);

	// Takes both the service parameters and the lifetime; use it when a reset needs the two
	// together, since the other variants carry at most one of them.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWAuthenticationProxy* ResetEmailPasswordAdvancedWithExpiry(UQuarrowWrapper* quarrowWrapper, const FString& email,
		const FString& in_serviceParams, int32 in_tokenTtlInMinutes);

	// From here the resets take a universal id instead of an email address, in the same four
	// variants: plain, advanced, with expiry, and both.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWAuthenticationProxy* ResetUniversalIdPassword(UQuarrowWrapper* quarrowWrapper, const FString& in_universalId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWAuthenticationProxy* ResetUniversalIdPasswordAdvanced(UQuarrowWrapper* quarrowWrapper, const FString& in_universalId,
		const FString& in_serviceParams);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWAuthenticationProxy* ResetUniversalIdPasswordWithExpiry(UQuarrowWrapper* quarrowWrapper, const FString& in_universalId,
		int32 in_tokenTtlInMinutes);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWAuthenticationProxy* ResetUniversalIdPasswordAdvancedWithExpiry(UQuarrowWrapper* quarrowWrapper,
		const FString& in_universalId, const FString& in_serviceParams, int32 in_tokenTtlInMinutes);

	// Takes no login data and returns a proxy like the requests above, so a graph has to wait for
	// its result.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static UQWAuthenticationProxy* GetServerVersion(UQuarrowWrapper* quarrowWrapper);

	// --- The ids the service sends with every login (no proxy, no request, no save) -----------------

	// Stores both ids in the service.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static void Initialize(UQuarrowWrapper* quarrowWrapper, const FString& profileId, const FString& anonymousId);

	// A new anonymous id (36 characters); not stored.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static FString GenerateAnonymousId(UQuarrowWrapper* quarrowWrapper);

	// Affects the profile id only and leaves the anonymous id as it is.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static void ClearSavedProfileId(UQuarrowWrapper* quarrowWrapper);

	// Reads what the service holds now. It does not create an id; GenerateAnonymousId does that.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static FString GetAnonymousId(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static FString GetProfileId(UQuarrowWrapper* quarrowWrapper);

	// Changes one id and keeps the other, unlike Initialize, which takes both. Run it before a
	// login, as that is when the ids are read.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static void SetAnonymousId(UQuarrowWrapper* quarrowWrapper, const FString& anonymousId);

	// Pairs with SetAnonymousId: a graph that restores both ids can call the two setters or
	// Initialize once.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Authentication")
	static void SetProfileId(UQuarrowWrapper* quarrowWrapper, const FString& profileId);
};
