/*
 * Declares one static Blueprint node for each identity request, sorted into logins by provider,
 * identities in general, and child, parent and peer profiles. Being static, the nodes need no
 * target object; each takes the wrapper as its first pin and returns the proxy that stands for the
 * request. The attach, merge and detach nodes of a provider belong together and share the id that
 * names the login. Unreal builds nodes and pins from these signatures, so renaming a function or
 * parameter affects saved graphs. The generated header has to remain the last include.
 */
#pragma once

#include "CoreMinimal.h"
#include "AuthenticationIds.h"
#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QWAuthenticationType.h"
#include "QuarrowWrapper.h"
#include "QWIdentityProxy.generated.h"

// The Blueprint face of the identity service: every factory starts one request of the service
// "identity" for the player signed in on the wrapper, following the node pattern of
// UQWBlueprintCallProxyBase, and passes its pins on unchanged and in order.
UCLASS(MinimalAPI)
class UQWIdentityProxy : public UQWBlueprintCallProxyBase
{
	// Expands to the code that Unreal Header Tool generates, including the ThisClass alias the
	// factories use. MinimalAPI exports only what is needed to cast to the class and reach its
	// type information, so other modules cannot link against these functions directly, while
	// Blueprints still reach them by reflection. A function meant for C++ callers in another
	// module would need its own export macro.
	GENERATED_BODY()

public:
	// --- Attaching, merging and detaching identities ---------------------------------------------------

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* AttachFacebookIdentity(UQuarrowWrapper* quarrowWrapper, const FString& facebookId,
		const FString& authenticationToken);

	// Takes the same pins as the attach node, so one set of wires can feed both, for instance when
	// the graph goes on from an attach to a merge.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* MergeFacebookIdentity(UQuarrowWrapper* quarrowWrapper, const FString& facebookId,
		const FString& authenticationToken);

	// A const FString& becomes an input pin. Without the const, Unreal would treat the reference
	// as an output, and the graph could no longer supply the id in the usual way.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* DetachFacebookIdentity(UQuarrowWrapper* quarrowWrapper, const FString& facebookId, bool continueAnon);

	// The limited id has a pin name of its own. It is not converted to or from the plain Facebook
	// id, so the two must not be wired to each other's nodes.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* AttachFacebookLimitedIdentity(UQuarrowWrapper* quarrowWrapper, const FString& facebookLimitedId,
		const FString& authenticationToken);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* MergeFacebookLimitedIdentity(UQuarrowWrapper* quarrowWrapper, const FString& facebookLimitedId,
		const FString& authenticationToken);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* DetachFacebookLimitedIdentity(UQuarrowWrapper* quarrowWrapper, const FString& facebookLimitedId,
		bool continueAnon);

	// The Ultra pins, and the Nintendo ones below, carry the prefix in_, which the other nodes of
	// this class lack. The prefix is part of the pin name, so removing it would rename pins that
	// saved graphs refer to.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* AttachUltraIdentity(UQuarrowWrapper* quarrowWrapper, const FString& in_ultraUsername,
		const FString& in_ultraIdToken);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* MergeUltraIdentity(UQuarrowWrapper* quarrowWrapper, const FString& in_ultraUsername,
		const FString& in_ultraIdToken);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* DetachUltraIdentity(UQuarrowWrapper* quarrowWrapper, const FString& in_ultraUsername, bool in_continueAnon);

	// The node does not start a sign-in. The account id and the token have to be obtained
	// beforehand and wired in.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* AttachNintendoIdentity(UQuarrowWrapper* quarrowWrapper, const FString& in_accountId,
		const FString& in_authToken);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* MergeNintendoIdentity(UQuarrowWrapper* quarrowWrapper, const FString& in_accountId,
		const FString& in_authToken);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* DetachNintendoIdentity(UQuarrowWrapper* quarrowWrapper, const FString& in_accountId, bool in_continueAnon);

	// No default is declared for either string, so a pin left unconnected and blank sends an empty
	// text.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* AttachOculusIdentity(UQuarrowWrapper* quarrowWrapper, const FString& oculusId, const FString& oculusNonce);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* MergeOculusIdentity(UQuarrowWrapper* quarrowWrapper, const FString& oculusId, const FString& oculusNonce);

	// The flag has no declared default either, and an untouched bool pin sends false. Tick it on
	// the node when true is wanted.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* DetachOculusIdentity(UQuarrowWrapper* quarrowWrapper, const FString& oculusId, bool continueAnon);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* AttachPlaystationNetworkIdentity(UQuarrowWrapper* quarrowWrapper, const FString& psnAccountId,
		const FString& authenticationToken);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* MergePlaystationNetworkIdentity(UQuarrowWrapper* quarrowWrapper, const FString& psnAccountId,
		const FString& authenticationToken);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* DetachPlaystationNetworkIdentity(UQuarrowWrapper* quarrowWrapper, const FString& psnAccountId,
		bool continueAnon);

	// A separate node, not a platform switch inside the PlayStation Network one, so the graph has
	// to choose between the two families and use the same one for attach, merge and detach.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* AttachPlaystation5Identity(UQuarrowWrapper* quarrowWrapper, const FString& psnAccountId,
		const FString& authenticationToken);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* MergePlaystation5Identity(UQuarrowWrapper* quarrowWrapper, const FString& psnAccountId,
		const FString& authenticationToken);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* DetachPlaystation5Identity(UQuarrowWrapper* quarrowWrapper, const FString& psnAccountId, bool continueAnon);

	// The email login has no token; the password is its proof and arrives as a plain string pin.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* AttachEmailIdentity(UQuarrowWrapper* quarrowWrapper, const FString& email, const FString& password);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* MergeEmailIdentity(UQuarrowWrapper* quarrowWrapper, const FString& email, const FString& password);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* DetachEmailIdentity(UQuarrowWrapper* quarrowWrapper, const FString& email, bool continueAnon);

	// Same shape as the email node but a different login: an email address typed in here is still
	// sent as a universal id.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* AttachUniversalIdentity(UQuarrowWrapper* quarrowWrapper, const FString& userId, const FString& password);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* MergeUniversalIdentity(UQuarrowWrapper* quarrowWrapper, const FString& userId, const FString& password);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* DetachUniversalIdentity(UQuarrowWrapper* quarrowWrapper, const FString& userId, bool continueAnon);

	// The ticket pin is a string, while the verifying Game Center nodes below take raw bytes
	// through byte arrays. Bytes need converting to text before they fit here.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* AttachSteamIdentity(UQuarrowWrapper* quarrowWrapper, const FString& steamId, const FString& sessionTicket);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* MergeSteamIdentity(UQuarrowWrapper* quarrowWrapper, const FString& steamId, const FString& sessionTicket);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* DetachSteamIdentity(UQuarrowWrapper* quarrowWrapper, const FString& steamId, bool continueAnon);

	// Google appears twice in this class. This trio goes by user id and server auth code, the
	// OpenID trio below by account email and ID token, and their pins do not mix.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* AttachGoogleIdentity(UQuarrowWrapper* quarrowWrapper, const FString& googleUserId,
		const FString& serverAuthCode);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* MergeGoogleIdentity(UQuarrowWrapper* quarrowWrapper, const FString& googleUserId,
		const FString& serverAuthCode);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* DetachGoogleIdentity(UQuarrowWrapper* quarrowWrapper, const FString& googleUserId, bool continueAnon);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* AttachGoogleOpenIdIdentity(UQuarrowWrapper* quarrowWrapper, const FString& googleUserAccountEmail,
		const FString& IdToken);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* MergeGoogleOpenIdIdentity(UQuarrowWrapper* quarrowWrapper, const FString& googleUserAccountEmail,
		const FString& IdToken);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* DetachGoogleOpenIdIdentity(UQuarrowWrapper* quarrowWrapper, const FString& googleUserAccountEmail,
		bool continueAnon);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* AttachAppleIdentity(UQuarrowWrapper* quarrowWrapper, const FString& appleUserId, const FString& identityToken);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* MergeAppleIdentity(UQuarrowWrapper* quarrowWrapper, const FString& appleUserId, const FString& identityToken);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* DetachAppleIdentity(UQuarrowWrapper* quarrowWrapper, const FString& appleUserId, bool continueAnon);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* AttachEpicGamesIdentity(UQuarrowWrapper* quarrowWrapper, const FString& epicAccountId,
		const FString& authIdToken);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* MergeEpicGamesIdentity(UQuarrowWrapper* quarrowWrapper, const FString& epicAccountId,
		const FString& authIdToken);

	// Wants the account id and the flag only, so a login can be detached without holding a current
	// token for it.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* DetachEpicGamesIdentity(UQuarrowWrapper* quarrowWrapper, const FString& epicAccountId, bool continueAnon);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* AttachParseIdentity(UQuarrowWrapper* quarrowWrapper, const FString& parseId,
		const FString& authenticationToken);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* MergeParseIdentity(UQuarrowWrapper* quarrowWrapper, const FString& parseId,
		const FString& authenticationToken);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* DetachParseIdentity(UQuarrowWrapper* quarrowWrapper, const FString& parseId, bool continueAnon);

	// Besides the id this needs two credential strings, and the token and the secret have to come
	// from the same Twitter sign-in.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* AttachTwitterIdentity(UQuarrowWrapper* quarrowWrapper, const FString& twitterId,
		const FString& authenticationToken, const FString& secret);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* MergeTwitterIdentity(UQuarrowWrapper* quarrowWrapper, const FString& twitterId,
		const FString& authenticationToken, const FString& secret);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* DetachTwitterIdentity(UQuarrowWrapper* quarrowWrapper, const FString& twitterId, bool continueAnon);

	// Sends the player id by itself. The form with signature data has a longer name because Unreal
	// does not allow overloads: two UFUNCTIONs of one class may not share a name, even though the
	// C++ service methods do.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* AttachGameCenterIdentity(UQuarrowWrapper* quarrowWrapper, const FString& gameCenterId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* MergeGameCenterIdentity(UQuarrowWrapper* quarrowWrapper, const FString& gameCenterId);

	// Serves both forms of the attach. There is no detach with the verification suffix, as the id
	// alone names the login.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* DetachGameCenterIdentity(UQuarrowWrapper* quarrowWrapper, const FString& gameCenterId, bool continueAnon);

	// Blueprint has a pin type for int64 but none for uint64, the type in which Apple delivers the
	// timestamp. The signed type is wide enough: a time in milliseconds such as 1700000000000 lies
	// far below its limit of about 9.2e18. The uint8 arrays show up as arrays of Byte.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* AttachGameCenterIdentityWithVerification(UQuarrowWrapper* quarrowWrapper, const FString& gameCenterId,
		int64 timestamp, const FString& publicKeyUrl, const TArray<uint8>& signature, const TArray<uint8>& salt,
		const FString& teamPlayerId);

	// Has the pins of the verifying attach in the same order. Change both declarations together,
	// so that one set of values keeps fitting either node.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* MergeGameCenterIdentityWithVerification(UQuarrowWrapper* quarrowWrapper, const FString& gameCenterId,
		int64 timestamp, const FString& publicKeyUrl, const TArray<uint8>& signature, const TArray<uint8>& salt,
		const FString& teamPlayerId);

	// --- Identities ------------------------------------------------------------------------------------

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* AttachAdvancedIdentity(UQuarrowWrapper* quarrowWrapper, EQWAuthType authenticationType,
		const FAuthenticationIds& ids, const FString& extraJson);

	// The ids form a single struct pin, so a graph can build one FAuthenticationIds value and wire
	// it to the attach as well as to this node.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* MergeAdvancedIdentity(UQuarrowWrapper* quarrowWrapper, EQWAuthType authenticationType,
		const FAuthenticationIds& ids, const FString& extraJson);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* DetachAdvancedIdentity(UQuarrowWrapper* quarrowWrapper, EQWAuthType authenticationType,
		const FString& externalId, bool continueAnon, const FString& extraJson);

	// The dedicated blockchain nodes are this attach and the detach below; there is no merge among
	// them as there is for the login providers.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* AttachBlockchainIdentity(UQuarrowWrapper* quarrowWrapper, const FString& blockchainConfig,
		const FString& publicKey);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* DetachBlockchainIdentity(UQuarrowWrapper* quarrowWrapper, const FString& blockchainId);

	// Takes no filter, so any selection among the identities has to be made on the returned data.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* GetIdentities(UQuarrowWrapper* quarrowWrapper);

	// Asks about one login type for each call, where GetIdentities asks without naming a type.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* GetIdentityStatus(UQuarrowWrapper* quarrowWrapper, EQWAuthType authenticationType,
		const FString& externalAuthName);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* GetExpiredIdentities(UQuarrowWrapper* quarrowWrapper);

	// Expects a token that the graph has already renewed. The node passes on what it is given and
	// does not contact the login provider itself.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* RefreshIdentity(UQuarrowWrapper* quarrowWrapper, const FString& externalId,
		const FString& authenticationToken, EQWAuthType authenticationType);

	// The contact address is treated apart from the login address: the flag tells the service
	// whether it should be updated too.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* ChangeEmailIdentity(UQuarrowWrapper* quarrowWrapper, const FString& oldEmailAddress, const FString& password,
		const FString& newEmailAddress, bool updateContactEmail);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* AttachNonLoginUniversalId(UQuarrowWrapper* quarrowWrapper, const FString& externalId);

	// There is no pin for a former id, so the graph supplies only the one that the login is to
	// use.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* UpdateUniversalIdLogin(UQuarrowWrapper* quarrowWrapper, const FString& externalId);

	// --- Child, parent and peer profiles ---------------------------------------------------------------

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* SwitchToChildProfile(UQuarrowWrapper* quarrowWrapper, const FString& childProfileId,
		const FString& childAppId, bool forceCreate);

	// The flag forceCreate is a wish passed to the service; no profile is created on this side.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* SwitchToSingletonChildProfile(UQuarrowWrapper* quarrowWrapper, const FString& childAppId, bool forceCreate);

	// Returns once the request has been started, not when the switch is done. Steps that rely on
	// the parent profile belong after the result, not directly after this node.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* SwitchToParentProfile(UQuarrowWrapper* quarrowWrapper, const FString& parentLevelName);

	// Asks for the children without switching to one. An id taken from the answer can then be
	// passed to SwitchToChildProfile.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* GetChildProfiles(UQuarrowWrapper* quarrowWrapper, bool includeSummaryData);

	// The pins describe the login to use for the parent; none of them names the parent app itself.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* AttachParentWithIdentity(UQuarrowWrapper* quarrowWrapper, const FString& externalId,
		const FString& authenticationToken, EQWAuthType authenticationType, const FString& externalAuthName, bool forceCreate);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* DetachParent(UQuarrowWrapper* quarrowWrapper);

	// The peer pin says which peer is meant, so unlike the parent node this one can be used for
	// several of them, with one call for each.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* AttachPeerProfile(UQuarrowWrapper* quarrowWrapper, const FString& peer, const FString& externalId,
		const FString& authenticationToken, EQWAuthType authenticationType, const FString& externalAuthName, bool forceCreate);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* DetachPeer(UQuarrowWrapper* quarrowWrapper, const FString& peer);

	// The wrapper pin is called quarrow here and quarrowWrapper on the other nodes, though its
	// type is the same. Renaming it to match would break the connection in saved graphs unless a
	// redirect is added.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Identity")
	static UQWIdentityProxy* GetPeerProfiles(UQuarrowWrapper* quarrow);
};
