/*
 * Builds the login, server-version and password-reset messages and hands them to the client for
 * sending. The public logins are thin wrappers: each picks an authentication type, maps its
 * arguments to an id and a token, and calls authenticate, which adds the stored profile and
 * anonymous ids and the client's app and device data. The resets and the version query skip
 * authenticate and build small messages of their own around the app id. Values are read when a
 * message is built, so the client must be initialised and the stored ids set before a login. The
 * caller's callback travels with the ServerCall.
 */
#include "QuarrowAuthentication.h"

#include "Dom/JsonObject.h"
#include "JsonUtil.h"
#include "Misc/Base64.h"
#include "Misc/Guid.h"
#include "OperationParam.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "QuarrowClient.h"
#include "Serialization/JsonWriter.h"
#include "ServerCall.h"
#include "ServiceName.h"
#include "ServiceOperation.h"

namespace
{
	// The Twitter token is the user's token and secret joined by one colon, as they stand.
	FString TwitterToken(const FString& token, const FString& secret)
	{
		// Token "12-ab" with secret "cd" gives "12-ab:cd". With both parts empty the result is a
		// lone colon, not an empty string.
		return token + TEXT(":") + secret;
	}
}

// The pointer is borrowed. The client creates this object on first use of getAuthenticationService
// and deletes it in its own destructor, so the client outlives it.
QuarrowAuthentication::QuarrowAuthentication(QuarrowClient* client)
	: m_client(client)
{
}

// --- Logins ---------------------------------------------------------------------------------------

void QuarrowAuthentication::authenticate(const FString& externalId, const FString& authenticationToken, EQWAuthType authenticationType,
	const FString& externalAuthName, bool forceCreate, const FString& extraJson, IServerCallback* callback)
{
	// The login wrappers below all end here, so a field added at this point goes out with each
	// kind of login. Nothing is validated first: an empty id or token is sent as an empty string,
	// and judging it is left to the reply.
	TSharedRef<FJsonObject> data = MakeShared<FJsonObject>();
	data->SetStringField(OperationParam::AuthenticateServiceAuthenticateExternalId.getValue(), externalId);
	data->SetStringField(OperationParam::AuthenticateServiceAuthenticateAuthenticationToken.getValue(), authenticationToken);
	data->SetStringField(OperationParam::AuthenticateServiceAuthenticateAuthenticationType.getValue(), QWAuthType::EnumToString(authenticationType));
	data->SetBoolField(OperationParam::AuthenticateServiceAuthenticateForceCreate.getValue(), forceCreate);
	data->SetBoolField(OperationParam::AuthenticateServiceAuthenticateCompressResponses.getValue(), m_compressResponses);
	// Both ids come from this object and not from the arguments. QuarrowClient::initializeIdentity
	// sets them, while QuarrowClient::resetCommunication clears the profile id only, so a login
	// sent after a reset carries an empty profile id until it is set again.
	data->SetStringField(OperationParam::AuthenticateServiceAuthenticateProfileId.getValue(), m_profileId);
	data->SetStringField(OperationParam::AuthenticateServiceAuthenticateAnonymousId.getValue(), m_anonymousId);
	// The app id of the client's last initialisation, not the one a reply may have switched to.
	data->SetStringField(OperationParam::AuthenticateServiceAuthenticateGameId.getValue(), m_client->getAppId());
	data->SetStringField(OperationParam::AuthenticateServiceAuthenticateReleasePlatform.getValue(), m_client->getReleasePlatform());
	data->SetStringField(OperationParam::AuthenticateServiceAuthenticateGameVersion.getValue(), m_client->getAppVersion());
	data->SetStringField(OperationParam::AuthenticateServiceAuthenticateQuarrowVersion.getValue(), QuarrowClient::s_quarrowClientVersion);
	// This key is spelled out here and not taken from OperationParam, so a search through those
	// names will not find it.
	data->SetStringField(TEXT("clientLib"), TEXT("Unreal"));

	// When the check rejects the name, the key is left out of the message altogether instead of
	// being sent empty. The extra JSON below follows the same rule, and of the wrappers only
	// authenticateAdvanced can supply both.
	if (OperationParam::isOptionalParamValid(externalAuthName))
	{
		data->SetStringField(OperationParam::AuthenticateServiceAuthenticateExternalAuthName.getValue(), externalAuthName);
	}
	if (OperationParam::isOptionalParamValid(extraJson))
	{
		// Null when the text is not one JSON object.
		data->SetObjectField(OperationParam::AuthenticateServiceAuthenticateExtraJson.getValue(), JsonUtil::jsonStringToValue(extraJson));
	}

	// Read at each login and not cached here, so a country or language override made on the client
	// before this call is the one that is sent.
	data->SetStringField(OperationParam::AuthenticateServiceAuthenticateCountryCode.getValue(), m_client->getCountryCode());
	data->SetStringField(OperationParam::AuthenticateServiceAuthenticateLanguageCode.getValue(), m_client->getLanguageCode());
	data->SetNumberField(OperationParam::AuthenticateServiceAuthenticateTimeZoneOffset.getValue(), m_client->getTimezoneOffset());

	// sendRequest puts the new ServerCall under a shared reference, so it must not be deleted or
	// sent a second time from here.
	m_client->sendRequest(new ServerCall(ServiceName::AuthenticateV2, ServiceOperation::Authenticate, data, callback));
}

// The stored anonymous id serves as the external id, so the message carries the same text in both
// fields. It has to be set beforehand; generateAnonymousId only returns a new id and does not
// store it.
void QuarrowAuthentication::authenticateAnonymous(bool forceCreate, IServerCallback* callback)
{
	authenticate(m_anonymousId, FString(), EQWAuthType::Anonymous, FString(), forceCreate, FString(), callback);
}

void QuarrowAuthentication::authenticateUniversal(const FString& userId, const FString& password, bool forceCreate, IServerCallback* callback)
{
	authenticate(userId, password, EQWAuthType::Universal, FString(), forceCreate, FString(), callback);
}

void QuarrowAuthentication::authenticateEmailPassword(const FString& email, const FString& password, bool forceCreate, IServerCallback* callback)
{
	authenticate(email, password, EQWAuthType::Email, FString(), forceCreate, FString(), callback);
}

void QuarrowAuthentication::authenticateFacebook(const FString& facebookId, const FString& password, bool forceCreate, IServerCallback* callback)
{
	authenticate(facebookId, password, EQWAuthType::Facebook, FString(), forceCreate, FString(), callback);
}

// Kept apart from authenticateFacebook because the type differs; the id and token fields are
// filled the same way.
void QuarrowAuthentication::authenticateFacebookLimited(const FString& facebookLimitedId, const FString& password, bool forceCreate, IServerCallback* callback)
{
	authenticate(facebookLimitedId, password, EQWAuthType::FacebookLimited, FString(), forceCreate, FString(), callback);
}

// The nonce takes the place of the token, as the session ticket does for Steam and the password
// for email and universal logins.
void QuarrowAuthentication::authenticateOculus(const FString& oculusId, const FString& oculusNonce, bool forceCreate, IServerCallback* callback)
{
	authenticate(oculusId, oculusNonce, EQWAuthType::Oculus, FString(), forceCreate, FString(), callback);
}

void QuarrowAuthentication::authenticatePlaystationNetwork(const FString& psnAccountId, const FString& psnAuthToken, bool forceCreate, IServerCallback* callback)
{
	authenticate(psnAccountId, psnAuthToken, EQWAuthType::PlaystationNetwork, FString(), forceCreate, FString(), callback);
}

// Takes the same arguments as authenticatePlaystationNetwork. Only the type sent tells the two
// apart, so calling the wrong one raises no error here.
void QuarrowAuthentication::authenticatePlaystation5(const FString& psnAccountId, const FString& psnAuthToken, bool forceCreate, IServerCallback* callback)
{
	authenticate(psnAccountId, psnAuthToken, EQWAuthType::PlaystationNetwork5, FString(), forceCreate, FString(), callback);
}

// The three overloads share one type and differ only in the token. This one sends an empty token,
// so the message holds the player id without any proof of it.
void QuarrowAuthentication::authenticateGameCenter(const FString& gameCenterId, bool forceCreate, IServerCallback* callback)
{
	authenticate(gameCenterId, FString(), EQWAuthType::GameCenter, FString(), forceCreate, FString(), callback);
}

// Packs the signed identity data into one token. If a required piece is missing the token comes
// back empty and the login is still sent, with the same content as from the overload without
// signature data; no local error is reported.
void QuarrowAuthentication::authenticateGameCenter(const FString& gameCenterId, bool forceCreate, int64 timestamp, const FString& publicKeyUrl,
	const TArray<uint8>& signature, const TArray<uint8>& salt, const FString& teamPlayerId, IServerCallback* callback)
{
	const FString token = createGameCenterAuthenticationToken(timestamp, publicKeyUrl, signature, salt, teamPlayerId);
	authenticate(gameCenterId, token, EQWAuthType::GameCenter, FString(), forceCreate, FString(), callback);
}

// For a caller that already holds a finished token, such as one made earlier by
// createGameCenterAuthenticationToken. The text is sent unchanged.
void QuarrowAuthentication::authenticateGameCenter(const FString& gameCenterId, const FString& authenticationToken, bool forceCreate, IServerCallback* callback)
{
	authenticate(gameCenterId, authenticationToken, EQWAuthType::GameCenter, FString(), forceCreate, FString(), callback);
}

void QuarrowAuthentication::authenticateSteam(const FString& steamId, const FString& sessionTicket, bool forceCreate, IServerCallback* callback)
{
	authenticate(steamId, sessionTicket, EQWAuthType::Steam, FString(), forceCreate, FString(), callback);
}

void QuarrowAuthentication::authenticateGoogle(const FString& googleId, const FString& token, bool forceCreate, IServerCallback* callback)
{
	authenticate(googleId, token, EQWAuthType::Google, FString(), forceCreate, FString(), callback);
}

// The account's email address is the external id here, unlike authenticateGoogle, which sends the
// Google id.
void QuarrowAuthentication::authenticateGoogleOpenId(const FString& googleUserAccountEmail, const FString& IdToken, bool forceCreate, IServerCallback* callback)
{
	authenticate(googleUserAccountEmail, IdToken, EQWAuthType::GoogleOpenId, FString(), forceCreate, FString(), callback);
}

void QuarrowAuthentication::authenticateApple(const FString& appleUserId, const FString& identityToken, bool forceCreate, IServerCallback* callback)
{
	authenticate(appleUserId, identityToken, EQWAuthType::Apple, FString(), forceCreate, FString(), callback);
}

// There is one token field but two credentials, so TwitterToken joins them before the common path.
void QuarrowAuthentication::authenticateTwitter(const FString& twitterId, const FString& token, const FString& secret, bool forceCreate, IServerCallback* callback)
{
	authenticate(twitterId, TwitterToken(token, secret), EQWAuthType::Twitter, FString(), forceCreate, FString(), callback);
}

void QuarrowAuthentication::authenticateParse(const FString& parseId, const FString& token, bool forceCreate, IServerCallback* callback)
{
	authenticate(parseId, token, EQWAuthType::Parse, FString(), forceCreate, FString(), callback);
}

void QuarrowAuthentication::authenticateHandoff(const FString& handoffId, const FString& securityToken, bool forceCreate, IServerCallback* callback)
{
	authenticate(handoffId, securityToken, EQWAuthType::Handoff, FString(), forceCreate, FString(), callback);
}

// The code alone identifies the login: the token is empty and forceCreate is fixed to false, so
// this call never asks for a new account.
void QuarrowAuthentication::authenticateSettopHandoff(const FString& handoffCode, IServerCallback* callback)
{
	authenticate(handoffCode, FString(), EQWAuthType::SettopHandoff, FString(), false, FString(), callback);
}

// The one wrapper with a fixed type that also names an external authenticator; the others pass an
// empty name, and authenticateAdvanced takes one from its ids.
void QuarrowAuthentication::authenticateExternal(const FString& userId, const FString& token, const FString& externalAuthName, bool forceCreate, IServerCallback* callback)
{
	authenticate(userId, token, EQWAuthType::External, externalAuthName, forceCreate, FString(), callback);
}

// Exposes the whole of authenticate: the caller chooses the type, and the sub type of the ids
// becomes the external authenticator name. Nothing here checks that the ids suit the chosen type.
void QuarrowAuthentication::authenticateAdvanced(EQWAuthType in_authenticationType, const FAuthenticationIds& in_ids, bool in_forceCreate,
	const FString& in_extraJson, IServerCallback* callback)
{
	authenticate(in_ids.externalId, in_ids.authenticationToken, in_authenticationType, in_ids.authenticationSubType, in_forceCreate, in_extraJson, callback);
}

void QuarrowAuthentication::authenticateUltra(const FString& in_ultraUsername, const FString& in_ultraIdToken, bool in_forceCreate, IServerCallback* callback)
{
	authenticate(in_ultraUsername, in_ultraIdToken, EQWAuthType::Ultra, FString(), in_forceCreate, FString(), callback);
}

void QuarrowAuthentication::authenticateNintendo(const FString& in_accountId, const FString& in_authToken, bool in_forceCreate, IServerCallback* callback)
{
	authenticate(in_accountId, in_authToken, EQWAuthType::Nintendo, FString(), in_forceCreate, FString(), callback);
}

void QuarrowAuthentication::authenticateEpicGames(const FString& epicAccountId, const FString& authIdToken, bool forceCreate, IServerCallback* callback)
{
	authenticate(epicAccountId, authIdToken, EQWAuthType::EpicGames, FString(), forceCreate, FString(), callback);
}

FString QuarrowAuthentication::createGameCenterAuthenticationToken(int64 timestamp, const FString& publicKeyUrl,
	const TArray<uint8>& signature, const TArray<uint8>& salt, const FString& teamPlayerId)
{
	// Each of these four is required, and a timestamp of zero counts as missing. The player id is
	// not tested because it may be absent; it is then written as null. The empty result is the
	// only sign of failure, so callers that care must test for it.
	if (signature.Num() == 0 || salt.Num() == 0 || timestamp == 0 || publicKeyUrl.IsEmpty())
	{
		return FString();
	}

	// Written by the condensed JSON writer, so that the embedded strings are escaped: a quote or a
	// backslash in the player id or the URL cannot change the document's structure.
	FString document;
	// For an empty player id, timestamp 1000, URL "u", signature bytes 1, 2, 3 and salt bytes 4,
	// 5, 6, the text is
	// {"playerId":null,"timestamp":1000,"publicKeyUrl":"u","signature":"AQID","salt":"BAUG"}. The
	// condensed policy adds no spaces or line breaks.
	TSharedRef<TJsonWriter<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>> writer = TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&document);
	writer->WriteObjectStart();
	// An absent player id is an explicit null, so the key is present either way and can be told
	// from an empty string.
	if (teamPlayerId.IsEmpty())
	{
		writer->WriteNull(TEXT("playerId"));
	}
	else
	{
		writer->WriteValue(TEXT("playerId"), teamPlayerId);
	}
	writer->WriteValue(TEXT("timestamp"), timestamp);
	writer->WriteValue(TEXT("publicKeyUrl"), publicKeyUrl);
	// Signature and salt are raw bytes that JSON text cannot hold, hence Base64 for each of them
	// before the whole document is encoded again below.
	writer->WriteValue(TEXT("signature"), FBase64::Encode(signature));
	writer->WriteValue(TEXT("salt"), FBase64::Encode(salt));
	writer->WriteObjectEnd();
	// The string writer hands over its text on closing, so document must not be read before this.
	writer->Close();

	// Encodes the UTF-8 bytes of the document, which makes the token plain ASCII whatever the
	// player id or URL contains.
	return FBase64::Encode(document);
}

// --- Server version and password resets --------------------------------------------------------

void QuarrowAuthentication::getServerVersion(IServerCallback* callback)
{
	// Only the app id is sent. No profile, anonymous id or credentials go into this message.
	TSharedRef<FJsonObject> data = MakeShared<FJsonObject>();
	data->SetStringField(OperationParam::AuthenticateServiceAuthenticateGameId.getValue(), m_client->getAppId());

	m_client->sendRequest(new ServerCall(ServiceName::AuthenticateV2, ServiceOperation::GetServerVersion, data, callback));
}

// The address goes into the external id field here, whereas the advanced variants below put it
// into the email address field. Keep the two apart when changing either.
void QuarrowAuthentication::resetEmailPassword(const FString& email, IServerCallback* callback)
{
	TSharedRef<FJsonObject> data = MakeShared<FJsonObject>();
	data->SetStringField(OperationParam::AuthenticateServiceAuthenticateExternalId.getValue(), email);
	data->SetStringField(OperationParam::AuthenticateServiceAuthenticateGameId.getValue(), m_client->getAppId());

	m_client->sendRequest(new ServerCall(ServiceName::AuthenticateV2, ServiceOperation::ResetEmailPassword, data, callback));
}

void QuarrowAuthentication::resetEmailPasswordAdvanced(const FString& email, const FString& serviceParams, IServerCallback* callback)
{
	TSharedRef<FJsonObject> data = MakeShared<FJsonObject>();
	data->SetStringField(OperationParam::AuthenticateServiceAuthenticateGameId.getValue(), m_client->getAppId());
	data->SetStringField(OperationParam::AuthenticateServiceAuthenticateEmailAddress.getValue(), email);
	// Not optional, unlike the extra JSON of a login: the field is set even when the text does not
	// parse to an object, and then holds null.
	data->SetObjectField(OperationParam::AuthenticateServiceAuthenticateServiceParams.getValue(), JsonUtil::jsonStringToValue(serviceParams));

	m_client->sendRequest(new ServerCall(ServiceName::AuthenticateV2, ServiceOperation::ResetEmailPasswordAdvanced, data, callback));
}

void QuarrowAuthentication::resetEmailPasswordWithExpiry(const FString& email, int32 in_tokenTtlInMinutes, IServerCallback* callback)
{
	TSharedRef<FJsonObject> data = MakeShared<FJsonObject>();
	data->SetStringField(OperationParam::AuthenticateServiceAuthenticateExternalId.getValue(), email);
	// The lifetime is in minutes and is passed on unchecked, so zero or a negative number is sent
	// as given.
	data->SetNumberField(OperationParam::AuthenticateServiceAuthenticateTokenTtlInMinutes.getValue(), in_tokenTtlInMinutes);
	data->SetStringField(OperationParam::AuthenticateServiceAuthenticateGameId.getValue(), m_client->getAppId());

	m_client->sendRequest(new ServerCall(ServiceName::AuthenticateV2, ServiceOperation::ResetEmailPasswordWithExpiry, data, callback));
}

// Joins the fields of the advanced and expiry variants; the address stays in the email address
// field, as in resetEmailPasswordAdvanced.
void QuarrowAuthentication::resetEmailPasswordAdvancedWithExpiry(const FString& email, const FString& in_serviceParams, int32 in_tokenTtlInMinutes, IServerCallback* callback)
{
	TSharedRef<FJsonObject> data = MakeShared<FJsonObject>();
	data->SetStringField(OperationParam::AuthenticateServiceAuthenticateGameId.getValue(), m_client->getAppId());
	data->SetStringField(OperationParam::AuthenticateServiceAuthenticateEmailAddress.getValue(), email);
	data->SetNumberField(OperationParam::AuthenticateServiceAuthenticateTokenTtlInMinutes.getValue(), in_tokenTtlInMinutes);
	data->SetObjectField(OperationParam::AuthenticateServiceAuthenticateServiceParams.getValue(), JsonUtil::jsonStringToValue(in_serviceParams));

	m_client->sendRequest(new ServerCall(ServiceName::AuthenticateV2, ServiceOperation::ResetEmailPasswordAdvancedWithExpiry, data, callback));
}

// The four universal id resets mirror the email ones, but use the universal id field in each
// variant instead of switching fields.
void QuarrowAuthentication::resetUniversalIdPassword(const FString& in_universalId, IServerCallback* callback)
{
	TSharedRef<FJsonObject> data = MakeShared<FJsonObject>();
	data->SetStringField(OperationParam::AuthenticateServiceAuthenticateGameId.getValue(), m_client->getAppId());
	data->SetStringField(OperationParam::AuthenticateServiceAuthenticateUniversalId.getValue(), in_universalId);

	m_client->sendRequest(new ServerCall(ServiceName::AuthenticateV2, ServiceOperation::ResetUniversalIdPassword, data, callback));
}

void QuarrowAuthentication::resetUniversalIdPasswordAdvanced(const FString& in_universalId, const FString& in_serviceParams, IServerCallback* callback)
{
	TSharedRef<FJsonObject> data = MakeShared<FJsonObject>();
	data->SetStringField(OperationParam::AuthenticateServiceAuthenticateGameId.getValue(), m_client->getAppId());
	data->SetStringField(OperationParam::AuthenticateServiceAuthenticateUniversalId.getValue(), in_universalId);
	data->SetObjectField(OperationParam::AuthenticateServiceAuthenticateServiceParams.getValue(), JsonUtil::jsonStringToValue(in_serviceParams));

	m_client->sendRequest(new ServerCall(ServiceName::AuthenticateV2, ServiceOperation::ResetUniversalIdPasswordAdvanced, data, callback));
}

void QuarrowAuthentication::resetUniversalIdPasswordWithExpiry(const FString& in_universalId, int32 in_tokenTtlInMinutes, IServerCallback* callback)
{
	TSharedRef<FJsonObject> data = MakeShared<FJsonObject>();
	data->SetStringField(OperationParam::AuthenticateServiceAuthenticateGameId.getValue(), m_client->getAppId());
	data->SetStringField(OperationParam::AuthenticateServiceAuthenticateUniversalId.getValue(), in_universalId);
	data->SetNumberField(OperationParam::AuthenticateServiceAuthenticateTokenTtlInMinutes.getValue(), in_tokenTtlInMinutes);

	m_client->sendRequest(new ServerCall(ServiceName::AuthenticateV2, ServiceOperation::ResetUniversalIdPasswordWithExpiry, data, callback));
}

// Sends both the parameters object and the lifetime under its own operation, so the plain,
// advanced and expiry calls never have to leave a field blank.
void QuarrowAuthentication::resetUniversalIdPasswordAdvancedWithExpiry(const FString& in_universalId, const FString& in_serviceParams, int32 in_tokenTtlInMinutes, IServerCallback* callback)
{
	TSharedRef<FJsonObject> data = MakeShared<FJsonObject>();
	data->SetStringField(OperationParam::AuthenticateServiceAuthenticateGameId.getValue(), m_client->getAppId());
	data->SetStringField(OperationParam::AuthenticateServiceAuthenticateUniversalId.getValue(), in_universalId);
	data->SetNumberField(OperationParam::AuthenticateServiceAuthenticateTokenTtlInMinutes.getValue(), in_tokenTtlInMinutes);
	data->SetObjectField(OperationParam::AuthenticateServiceAuthenticateServiceParams.getValue(), JsonUtil::jsonStringToValue(in_serviceParams));

	m_client->sendRequest(new ServerCall(ServiceName::AuthenticateV2, ServiceOperation::ResetUniversalIdPasswordAdvancedWithExpiry, data, callback));
}

// --- Stored ids ----------------------------------------------------------------------------------

FString QuarrowAuthentication::generateAnonymousId()
{
	// Gives 36 characters in groups of 8, 4, 4, 4 and 12, new on each call. The id is only
	// returned: the caller has to pass it to setAnonymousId, or to the client's
	// initializeIdentity, before an anonymous login can use it.
	return FGuid::NewGuid().ToString(EGuidFormats::DigitsWithHyphens);
}
