/*
 * Builds one JSON object per identity call and hands it to the client, wrapped in a new ServerCall
 * for the identity service. The platform forms reduce to attachIdentity, mergeIdentity and
 * detachIdentity with a fixed authentication type, and those, like the advanced forms, gather
 * their fields and end in SendIdentityRequest. Attach and merge share their helpers and differ
 * just in the operation they name. The class code here uses no state but the client pointer, which
 * must be valid before any call. Results are not returned; the callback goes along with the
 * request.
 */
#include "QuarrowIdentity.h"

#include "Dom/JsonObject.h"
#include "JsonUtil.h"
#include "OperationParam.h"
#include "QuarrowAuthentication.h"
#include "QuarrowClient.h"
#include "ServerCall.h"
#include "ServiceName.h"
#include "ServiceOperation.h"

namespace
{
	// The single exit for all requests of this class, so the service name is fixed in one place.
	// The ServerCall is allocated here and not deleted here: responsibility for it passes to
	// sendRequest with the pointer. client is dereferenced without a check and must not be null.
	void SendIdentityRequest(QuarrowClient* client, const ServiceOperation& operation, const TSharedRef<FJsonObject>& data, IServerCallback* callback)
	{
		client->sendRequest(new ServerCall(ServiceName::Identity, operation, data, callback));
	}

	// The type goes out as the text EnumToString gives, not as the enumerator's number, so
	// changing that text changes what the service receives.
	void SetAuthType(const TSharedRef<FJsonObject>& data, EQWAuthType authenticationType)
	{
		data->SetStringField(OperationParam::IdentityServiceAuthenticationType.getValue(), QWAuthType::EnumToString(authenticationType));
	}

	// A JSON text argument: written only when not empty, as the object it holds, or as null when
	// it is not one JSON object.
	void SetOptionalExtraJson(const TSharedRef<FJsonObject>& data, const FString& extraJson)
	{
		if (OperationParam::isOptionalParamValid(extraJson))
		{
			// Text such as {"a":1} becomes a nested object with a number field a, not a quoted
			// string that the receiver would have to parse again.
			data->SetObjectField(OperationParam::AuthenticateServiceAuthenticateExtraJson.getValue(), JsonUtil::jsonStringToValue(extraJson));
		}
	}

	// Leaves the key out altogether when there is no name, so the service sees a missing field and
	// not an empty string. getIdentityStatus does not use this helper and writes the key every
	// time.
	void SetOptionalExternalAuthName(const TSharedRef<FJsonObject>& data, const FString& externalAuthName)
	{
		if (OperationParam::isOptionalParamValid(externalAuthName))
		{
			data->SetStringField(OperationParam::AuthenticateServiceAuthenticateExternalAuthName.getValue(), externalAuthName);
		}
	}

	// Common body of attachIdentity and mergeIdentity; the caller's operation decides which of the
	// two is requested. externalId and authenticationToken are both strings, so a swap would
	// compile and send each under the other's key. Both are written even when empty, which the
	// Game Center forms without a signature rely on.
	void AttachOrMerge(QuarrowClient* client, const ServiceOperation& operation, const FString& externalId, const FString& authenticationToken,
		EQWAuthType authenticationType, IServerCallback* callback)
	{
		TSharedRef<FJsonObject> data = MakeShared<FJsonObject>();
		data->SetStringField(OperationParam::IdentityServiceExternalId.getValue(), externalId);
		SetAuthType(data, authenticationType);
		data->SetStringField(OperationParam::AuthenticateServiceAuthenticateAuthenticationToken.getValue(), authenticationToken);
		SendIdentityRequest(client, operation, data, callback);
	}

	// Sends the same three fields as AttachOrMerge, taken from ids, and then up to two more: the
	// extra JSON and the external auth name. With both of those empty the request carries the same
	// data as the plain form.
	void AttachOrMergeAdvanced(QuarrowClient* client, const ServiceOperation& operation, EQWAuthType authenticationType, const FAuthenticationIds& ids,
		const FString& extraJson, IServerCallback* callback)
	{
		TSharedRef<FJsonObject> data = MakeShared<FJsonObject>();
		data->SetStringField(OperationParam::IdentityServiceExternalId.getValue(), ids.externalId);
		SetAuthType(data, authenticationType);
		data->SetStringField(OperationParam::AuthenticateServiceAuthenticateAuthenticationToken.getValue(), ids.authenticationToken);
		SetOptionalExtraJson(data, extraJson);
		// The sub type in ids is sent under the external auth name key; there is no separate field
		// for it.
		SetOptionalExternalAuthName(data, ids.authenticationSubType);
		SendIdentityRequest(client, operation, data, callback);
	}

	// Packs two credentials into the one token field that attachIdentity and mergeIdentity offer:
	// token "abc" and secret "xyz" give "abc:xyz". Nothing is escaped, and an empty secret still
	// leaves the colon at the end.
	FString TwitterToken(const FString& token, const FString& secret)
	{
		return token + TEXT(":") + secret;
	}
}

QuarrowIdentity::QuarrowIdentity(QuarrowClient* client)
	: m_client(client)
{
}

// --- Generic and advanced forms --------------------------------------------------------------------

void QuarrowIdentity::attachIdentity(const FString& externalId, const FString& authenticationToken, EQWAuthType authenticationType, IServerCallback* callback)
{
	AttachOrMerge(m_client, ServiceOperation::Attach, externalId, authenticationToken, authenticationType, callback);
}

// Takes the same arguments and sends the same fields as attachIdentity, so the operation is the
// only thing that tells the service to merge.
void QuarrowIdentity::mergeIdentity(const FString& externalId, const FString& authenticationToken, EQWAuthType authenticationType, IServerCallback* callback)
{
	AttachOrMerge(m_client, ServiceOperation::Merge, externalId, authenticationToken, authenticationType, callback);
}

// Needs no token, since just the id and the type name the identity to remove. continueAnon is sent
// under the confirm-anonymous key and is not acted on here, so no local check stops the detach
// when it is false.
void QuarrowIdentity::detachIdentity(const FString& externalId, EQWAuthType authenticationType, bool continueAnon, IServerCallback* callback)
{
	TSharedRef<FJsonObject> data = MakeShared<FJsonObject>();
	data->SetStringField(OperationParam::IdentityServiceExternalId.getValue(), externalId);
	SetAuthType(data, authenticationType);
	data->SetBoolField(OperationParam::IdentityServiceConfirmAnonymous.getValue(), continueAnon);
	SendIdentityRequest(m_client, ServiceOperation::Detach, data, callback);
}

// Unlike attachIdentity, this form can carry extra JSON and a sub type, through
// AttachOrMergeAdvanced.
void QuarrowIdentity::attachAdvancedIdentity(EQWAuthType authenticationType, const FAuthenticationIds& ids, const FString& extraJson, IServerCallback* callback)
{
	AttachOrMergeAdvanced(m_client, ServiceOperation::Attach, authenticationType, ids, extraJson, callback);
}

void QuarrowIdentity::mergeAdvancedIdentity(EQWAuthType authenticationType, const FAuthenticationIds& ids, const FString& extraJson, IServerCallback* callback)
{
	AttachOrMergeAdvanced(m_client, ServiceOperation::Merge, authenticationType, ids, extraJson, callback);
}

// Repeats the fields of detachIdentity and adds the optional extra JSON. It takes a bare
// externalId instead of FAuthenticationIds, so neither a token nor a sub type can be sent.
void QuarrowIdentity::detachAdvancedIdentity(EQWAuthType authenticationType, const FString& externalId, bool continueAnon, const FString& extraJson, IServerCallback* callback)
{
	TSharedRef<FJsonObject> data = MakeShared<FJsonObject>();
	data->SetStringField(OperationParam::IdentityServiceExternalId.getValue(), externalId);
	SetAuthType(data, authenticationType);
	data->SetBoolField(OperationParam::IdentityServiceConfirmAnonymous.getValue(), continueAnon);
	SetOptionalExtraJson(data, extraJson);
	SendIdentityRequest(m_client, ServiceOperation::Detach, data, callback);
}

// Sends no external id, token or authentication type: the dedicated operation takes their place.
// blockchainConfig is stored as a plain string and is not parsed, in contrast to extraJson.
void QuarrowIdentity::attachBlockchainIdentity(const FString& blockchainConfig, const FString& publicKey, IServerCallback* callback)
{
	TSharedRef<FJsonObject> data = MakeShared<FJsonObject>();
	data->SetStringField(OperationParam::IdentityServiceBlockchainConfig.getValue(), blockchainConfig);
	data->SetStringField(OperationParam::IdentityServicePublicKey.getValue(), publicKey);
	SendIdentityRequest(m_client, ServiceOperation::AttachBlockchainIdentity, data, callback);
}

// The config alone selects what to detach; the public key given on attach is not repeated.
void QuarrowIdentity::detachBlockchainIdentity(const FString& blockchainConfig, IServerCallback* callback)
{
	TSharedRef<FJsonObject> data = MakeShared<FJsonObject>();
	data->SetStringField(OperationParam::IdentityServiceBlockchainConfig.getValue(), blockchainConfig);
	SendIdentityRequest(m_client, ServiceOperation::DetachBlockchainIdentity, data, callback);
}

// --- Platform forms ------------------------------------------------------------------------------------

#define QW_IDENTITY_PLATFORM_FORMS(Infix, AuthType, IdArg, TokenArg, ContinueArg)                                        \
	void QuarrowIdentity::attach##Infix##Identity(const FString& IdArg, const FString& TokenArg, IServerCallback* callback) \
	{                                                                                                                      \
		attachIdentity(IdArg, TokenArg, EQWAuthType::AuthType, callback);                                                  \
	}                                                                                                                      \
	void QuarrowIdentity::merge##Infix##Identity(const FString& IdArg, const FString& TokenArg, IServerCallback* callback)  \
	{                                                                                                                      \
		mergeIdentity(IdArg, TokenArg, EQWAuthType::AuthType, callback);                                                   \
	}                                                                                                                      \
	void QuarrowIdentity::detach##Infix##Identity(const FString& IdArg, bool ContinueArg, IServerCallback* callback)        \
	{                                                                                                                      \
		detachIdentity(IdArg, EQWAuthType::AuthType, ContinueArg, callback);                                               \
	}

// Each line below defines three methods: this one gives attachFacebookIdentity,
// mergeFacebookIdentity and detachFacebookIdentity. Infix and AuthType are separate arguments
// because they can differ, as for Playstation5, whose type is PlaystationNetwork5. The last three
// arguments just name parameters, so a password, nonce or session ticket all end up in the same
// token field. The signatures must match the class declaration. Game Center and Twitter are
// written out by hand further down because their attach and merge take other arguments.
QW_IDENTITY_PLATFORM_FORMS(Facebook, Facebook, facebookId, authenticationToken, continueAnon)
QW_IDENTITY_PLATFORM_FORMS(FacebookLimited, FacebookLimited, facebookLimitedId, authenticationToken, continueAnon)
QW_IDENTITY_PLATFORM_FORMS(Ultra, Ultra, in_ultraUsername, in_ultraIdToken, in_continueAnon)
QW_IDENTITY_PLATFORM_FORMS(Nintendo, Nintendo, in_accountId, in_authToken, in_continueAnon)
QW_IDENTITY_PLATFORM_FORMS(Oculus, Oculus, oculusId, oculusNonce, continueAnon)
QW_IDENTITY_PLATFORM_FORMS(PlaystationNetwork, PlaystationNetwork, psnAccountId, authenticationToken, continueAnon)
QW_IDENTITY_PLATFORM_FORMS(Playstation5, PlaystationNetwork5, psnAccountId, authenticationToken, continueAnon)
QW_IDENTITY_PLATFORM_FORMS(Email, Email, email, password, continueAnon)
QW_IDENTITY_PLATFORM_FORMS(Universal, Universal, userId, password, continueAnon)
QW_IDENTITY_PLATFORM_FORMS(Steam, Steam, steamId, sessionTicket, continueAnon)
QW_IDENTITY_PLATFORM_FORMS(Google, Google, googleUserId, serverAuthCode, continueAnon)
QW_IDENTITY_PLATFORM_FORMS(GoogleOpenId, GoogleOpenId, googleUserAccountEmail, IdToken, continueAnon)
QW_IDENTITY_PLATFORM_FORMS(Apple, Apple, appleUserId, identityToken, continueAnon)
QW_IDENTITY_PLATFORM_FORMS(EpicGames, EpicGames, epicAccountId, authIdToken, continueAnon)
QW_IDENTITY_PLATFORM_FORMS(Parse, Parse, parseId, authenticationToken, continueAnon)

#undef QW_IDENTITY_PLATFORM_FORMS

void QuarrowIdentity::attachGameCenterIdentity(const FString& gameCenterId, IServerCallback* callback)
{
	// With no signature data to send, the token is an empty string. AttachOrMerge still writes the
	// token key, so the field is present but empty.
	attachIdentity(gameCenterId, FString(), EQWAuthType::GameCenter, callback);
}

void QuarrowIdentity::mergeGameCenterIdentity(const FString& gameCenterId, IServerCallback* callback)
{
	mergeIdentity(gameCenterId, FString(), EQWAuthType::GameCenter, callback);
}

// Overload of the two-argument form, chosen by the longer argument list. It keeps the same
// authentication type and differs only in sending a real token.
void QuarrowIdentity::attachGameCenterIdentity(const FString& gameCenterId, int64 timestamp, const FString& publicKeyUrl,
	const TArray<uint8>& signature, const TArray<uint8>& salt, const FString& teamPlayerId, IServerCallback* callback)
{
	// The signature data is folded into one string, so the request has the same shape as for other
	// platforms and attachIdentity needs no special case.
	const FString token = QuarrowAuthentication::createGameCenterAuthenticationToken(timestamp, publicKeyUrl, signature, salt, teamPlayerId);
	attachIdentity(gameCenterId, token, EQWAuthType::GameCenter, callback);
}

void QuarrowIdentity::mergeGameCenterIdentity(const FString& gameCenterId, int64 timestamp, const FString& publicKeyUrl,
	const TArray<uint8>& signature, const TArray<uint8>& salt, const FString& teamPlayerId, IServerCallback* callback)
{
	// Must build the token in the same way as the attach overload, as both go out under the same
	// authentication type.
	const FString token = QuarrowAuthentication::createGameCenterAuthenticationToken(timestamp, publicKeyUrl, signature, salt, teamPlayerId);
	mergeIdentity(gameCenterId, token, EQWAuthType::GameCenter, callback);
}

// Serves identities attached through either overload, since a detach sends no token.
void QuarrowIdentity::detachGameCenterIdentity(const FString& gameCenterId, bool continueAnon, IServerCallback* callback)
{
	detachIdentity(gameCenterId, EQWAuthType::GameCenter, continueAnon, callback);
}

// Takes the secret as a third string, which the platform macro has no place for, and joins it to
// the token before calling the generic form.
void QuarrowIdentity::attachTwitterIdentity(const FString& twitterId, const FString& authenticationToken, const FString& secret, IServerCallback* callback)
{
	attachIdentity(twitterId, TwitterToken(authenticationToken, secret), EQWAuthType::Twitter, callback);
}

void QuarrowIdentity::mergeTwitterIdentity(const FString& twitterId, const FString& authenticationToken, const FString& secret, IServerCallback* callback)
{
	mergeIdentity(twitterId, TwitterToken(authenticationToken, secret), EQWAuthType::Twitter, callback);
}

// Neither token nor secret is needed here, so this has the same form as the detach methods the
// macro makes.
void QuarrowIdentity::detachTwitterIdentity(const FString& twitterId, bool continueAnon, IServerCallback* callback)
{
	detachIdentity(twitterId, EQWAuthType::Twitter, continueAnon, callback);
}

// --- Child and parent profiles ---------------------------------------------------------------------------

void QuarrowIdentity::switchToChildProfile(const FString& childProfileId, const FString& childAppId, bool forceCreate, bool forceSingleton, IServerCallback* callback)
{
	TSharedRef<FJsonObject> data = MakeShared<FJsonObject>();
	// An empty profile id is left out, not sent as an empty string. switchToSingletonChildProfile
	// depends on this to ask for a child without naming one.
	if (OperationParam::isOptionalParamValid(childProfileId))
	{
		data->SetStringField(OperationParam::AuthenticateServiceAuthenticateProfileId.getValue(), childProfileId);
	}
	data->SetStringField(OperationParam::AuthenticateServiceAuthenticateGameId.getValue(), childAppId);
	data->SetBoolField(OperationParam::AuthenticateServiceAuthenticateForceCreate.getValue(), forceCreate);
	data->SetBoolField(OperationParam::IdentityServiceForceSingleton.getValue(), forceSingleton);
	// Read from the client at the time of the call, so it reflects the client's value at that
	// moment and the caller cannot pass another.
	data->SetStringField(OperationParam::AuthenticateServiceAuthenticateReleasePlatform.getValue(), m_client->getReleasePlatform());
	// A switch reports no device values of its own: country and language go empty, the offset 0.
	data->SetStringField(OperationParam::AuthenticateServiceAuthenticateCountryCode.getValue(), FString());
	data->SetStringField(OperationParam::AuthenticateServiceAuthenticateLanguageCode.getValue(), FString());
	// Sent as a JSON number, while the two codes above are strings; all three keys are present in
	// every switch request.
	data->SetNumberField(OperationParam::AuthenticateServiceAuthenticateTimeZoneOffset.getValue(), 0);
	SendIdentityRequest(m_client, ServiceOperation::SwitchToChildProfile, data, callback);
}

// Shorter overload for a named child: forceSingleton is fixed to false. The two bool arguments are
// adjacent in the full form, so their order matters and the compiler would not notice a swap.
void QuarrowIdentity::switchToChildProfile(const FString& childProfileId, const FString& childAppId, bool forceCreate, IServerCallback* callback)
{
	switchToChildProfile(childProfileId, childAppId, forceCreate, false, callback);
}

// Passes an empty profile id, which the full form drops, and sets forceSingleton. A call with app
// id "20001" and forceCreate true therefore sends that app id and both flags as true, with no
// profile id field.
void QuarrowIdentity::switchToSingletonChildProfile(const FString& childAppId, bool forceCreate, IServerCallback* callback)
{
	switchToChildProfile(FString(), childAppId, forceCreate, true, callback);
}

// The parent is chosen by level name alone; none of the platform, country or language fields of a
// child switch are sent.
void QuarrowIdentity::switchToParentProfile(const FString& levelName, IServerCallback* callback)
{
	TSharedRef<FJsonObject> data = MakeShared<FJsonObject>();
	data->SetStringField(OperationParam::AuthenticationServiceAuthenticationLevelName.getValue(), levelName);
	SendIdentityRequest(m_client, ServiceOperation::SwitchToParentProfile, data, callback);
}

void QuarrowIdentity::getChildProfiles(bool includeSummaryData, IServerCallback* callback)
{
	TSharedRef<FJsonObject> data = MakeShared<FJsonObject>();
	// The key is borrowed from the player state parameters, so a change to that constant also
	// changes this request.
	data->SetBoolField(OperationParam::PlayerStateServiceIncludeSummaryData.getValue(), includeSummaryData);
	SendIdentityRequest(m_client, ServiceOperation::GetChildProfiles, data, callback);
}

// Sends the fields of attachIdentity plus forceCreate, and the external auth name when it is not
// empty. The order of the fields differs from AttachOrMerge, which has no effect because they are
// looked up by key.
void QuarrowIdentity::attachParentWithIdentity(const FString& externalId, const FString& authenticationToken, EQWAuthType authenticationType,
	const FString& externalAuthName, bool forceCreate, IServerCallback* callback)
{
	TSharedRef<FJsonObject> data = MakeShared<FJsonObject>();
	data->SetStringField(OperationParam::IdentityServiceExternalId.getValue(), externalId);
	data->SetStringField(OperationParam::AuthenticateServiceAuthenticateAuthenticationToken.getValue(), authenticationToken);
	SetAuthType(data, authenticationType);
	data->SetBoolField(OperationParam::AuthenticateServiceAuthenticateForceCreate.getValue(), forceCreate);
	SetOptionalExternalAuthName(data, externalAuthName);
	SendIdentityRequest(m_client, ServiceOperation::AttachParentWithIdentity, data, callback);
}

void QuarrowIdentity::detachParent(IServerCallback* callback)
{
	// An operation without arguments still gets an empty object: TSharedRef cannot be null, so a
	// data object has to be supplied.
	SendIdentityRequest(m_client, ServiceOperation::DetachParent, MakeShared<FJsonObject>(), callback);
}

// --- Peers ---------------------------------------------------------------------------------------------------

void QuarrowIdentity::attachPeerProfile(const FString& peer, const FString& externalId, const FString& authenticationToken, EQWAuthType authenticationType,
	const FString& externalAuthName, bool forceCreate, IServerCallback* callback)
{
	// The same set of fields as attachParentWithIdentity with the peer added. The peer is written
	// without a check, so an empty name is sent as an empty string.
	TSharedRef<FJsonObject> data = MakeShared<FJsonObject>();
	data->SetStringField(OperationParam::Peer.getValue(), peer);
	data->SetStringField(OperationParam::IdentityServiceExternalId.getValue(), externalId);
	data->SetStringField(OperationParam::AuthenticateServiceAuthenticateAuthenticationToken.getValue(), authenticationToken);
	SetAuthType(data, authenticationType);
	data->SetBoolField(OperationParam::AuthenticateServiceAuthenticateForceCreate.getValue(), forceCreate);
	SetOptionalExternalAuthName(data, externalAuthName);
	SendIdentityRequest(m_client, ServiceOperation::AttachPeerProfile, data, callback);
}

// The peer name is enough to detach; no external id or authentication type goes with it.
void QuarrowIdentity::detachPeer(const FString& peer, IServerCallback* callback)
{
	TSharedRef<FJsonObject> data = MakeShared<FJsonObject>();
	data->SetStringField(OperationParam::Peer.getValue(), peer);
	SendIdentityRequest(m_client, ServiceOperation::DetachPeer, data, callback);
}

void QuarrowIdentity::getPeerProfiles(IServerCallback* callback)
{
	SendIdentityRequest(m_client, ServiceOperation::GetPeerProfiles, MakeShared<FJsonObject>(), callback);
}

// --- Queries and maintenance -------------------------------------------------------------------------------------

void QuarrowIdentity::getIdentities(IServerCallback* callback)
{
	SendIdentityRequest(m_client, ServiceOperation::GetIdentities, MakeShared<FJsonObject>(), callback);
}

// Asks about one type of identity, where getIdentities sends no filter at all.
void QuarrowIdentity::getIdentityStatus(EQWAuthType authenticationType, const FString& externalAuthName, IServerCallback* callback)
{
	TSharedRef<FJsonObject> data = MakeShared<FJsonObject>();
	SetAuthType(data, authenticationType);
	// Written even when empty, unlike in the attach methods, so the service receives the key in
	// every status request.
	data->SetStringField(OperationParam::AuthenticateServiceAuthenticateExternalAuthName.getValue(), externalAuthName);
	SendIdentityRequest(m_client, ServiceOperation::GetIdentityStatus, data, callback);
}

void QuarrowIdentity::getExpiredIdentities(IServerCallback* callback)
{
	SendIdentityRequest(m_client, ServiceOperation::GetExpiredIdentities, MakeShared<FJsonObject>(), callback);
}

// Sends exactly the fields of attachIdentity under another operation. The new token is just passed
// on and nothing is stored locally.
void QuarrowIdentity::refreshIdentity(const FString& externalId, const FString& authenticationToken, EQWAuthType authenticationType, IServerCallback* callback)
{
	TSharedRef<FJsonObject> data = MakeShared<FJsonObject>();
	data->SetStringField(OperationParam::IdentityServiceExternalId.getValue(), externalId);
	SetAuthType(data, authenticationType);
	data->SetStringField(OperationParam::AuthenticateServiceAuthenticateAuthenticationToken.getValue(), authenticationToken);
	SendIdentityRequest(m_client, ServiceOperation::RefreshIdentity, data, callback);
}

void QuarrowIdentity::changeEmailIdentity(const FString& oldEmailAddress, const FString& password, const FString& newEmailAddress,
	bool updateContactEmail, IServerCallback* callback)
{
	TSharedRef<FJsonObject> data = MakeShared<FJsonObject>();
	data->SetStringField(OperationParam::IdentityServiceOldEmailAddress.getValue(), oldEmailAddress);
	// The password goes under the authentication token key, as it does in the Email platform
	// forms. No authentication type is added, since the operation itself is specific to email.
	data->SetStringField(OperationParam::AuthenticateServiceAuthenticateAuthenticationToken.getValue(), password);
	data->SetStringField(OperationParam::IdentityServiceNewEmailAddress.getValue(), newEmailAddress);
	data->SetBoolField(OperationParam::IdentityServiceUpdateContactEmail.getValue(), updateContactEmail);
	SendIdentityRequest(m_client, ServiceOperation::ChangeEmailIdentity, data, callback);
}

// Sends the id alone, with no token and no authentication type, in contrast to
// attachUniversalIdentity, which takes a password as its token.
void QuarrowIdentity::attachNonLoginUniversalId(const FString& externalId, IServerCallback* callback)
{
	TSharedRef<FJsonObject> data = MakeShared<FJsonObject>();
	data->SetStringField(OperationParam::IdentityServiceExternalId.getValue(), externalId);
	SendIdentityRequest(m_client, ServiceOperation::AttachNonLoginUniversalId, data, callback);
}

// The data is identical to that of attachNonLoginUniversalId, so the operation alone separates
// changing the login id from attaching one.
void QuarrowIdentity::updateUniversalIDLogin(const FString& externalId, IServerCallback* callback)
{
	TSharedRef<FJsonObject> data = MakeShared<FJsonObject>();
	data->SetStringField(OperationParam::IdentityServiceExternalId.getValue(), externalId);
	SendIdentityRequest(m_client, ServiceOperation::UpdateUniversalIdLogin, data, callback);
}
