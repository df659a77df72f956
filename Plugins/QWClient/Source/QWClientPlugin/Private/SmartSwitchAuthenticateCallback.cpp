/*
 * Turns the outcome of one finished request into either a login or a forwarded error. A
 * constructor fixes which login will go out; serverCallback then runs sendLogin, which picks the
 * authentication method from the stored type, while serverError skips the login. Both end by
 * releasing the object from the wrapper and deleting it, so an instance handles one outcome and
 * must live on the heap.
 */
#include "SmartSwitchAuthenticateCallback.h"

#include "QuarrowAuthentication.h"
#include "QuarrowClient.h"
#include "QuarrowWrapper.h"

// m_extra stays empty here, so this form suits kinds whose login needs just an id and a token.
SmartSwitchAuthenticateCallback::SmartSwitchAuthenticateCallback(UQuarrowWrapper* wrapper, EQWAuthType authType, const FString& userId,
	const FString& token, bool forceCreate, IServerCallback* callback)
	: QWIdentityCallback(wrapper, callback)
	, m_userId(userId)
	, m_token(token)
	, m_authType(authType)
	, m_forceCreate(forceCreate)
	, m_isAdvanced(false)
{
}

// In the switch of sendLogin, extra is read for Twitter and External; other kinds ignore it.
SmartSwitchAuthenticateCallback::SmartSwitchAuthenticateCallback(UQuarrowWrapper* wrapper, EQWAuthType authType, const FString& userId,
	const FString& token, const FString& extra, bool forceCreate, IServerCallback* callback)
	: QWIdentityCallback(wrapper, callback)
	, m_userId(userId)
	, m_token(token)
	, m_extra(extra)
	, m_authType(authType)
	, m_forceCreate(forceCreate)
	, m_isAdvanced(false)
{
}

// Setting m_isAdvanced makes sendLogin read m_ids and m_extra; m_userId and m_token stay empty and
// unused.
SmartSwitchAuthenticateCallback::SmartSwitchAuthenticateCallback(UQuarrowWrapper* wrapper, EQWAuthType authType,
	const FAuthenticationIds& ids, const FString& extraJson, bool forceCreate, IServerCallback* callback)
	: QWIdentityCallback(wrapper, callback)
	, m_extra(extraJson)
	, m_ids(ids)
	, m_authType(authType)
	, m_forceCreate(forceCreate)
	, m_isAdvanced(true)
{
}

SmartSwitchAuthenticateCallback::~SmartSwitchAuthenticateCallback() = default;

bool SmartSwitchAuthenticateCallback::sendLogin()
{
	// The wrapper and its client are dereferenced unchecked, so both must still exist when the
	// earlier step answers.
	QuarrowAuthentication* auth = m_wrapper->getClient()->getAuthenticationService();
	// Handing over the caller's callback instead of this object keeps the login's reply away from
	// an instance that is deleted right after sending.
	IServerCallback* callback = m_nextCallback;
	// Tested before the switch, so an advanced login is sent whatever its type, even Unknown, and
	// never yields false.
	if (m_isAdvanced)
	{
		auth->authenticateAdvanced(m_authType, m_ids, m_forceCreate, m_extra, callback);
		return true;
	}

	switch (m_authType)
	{
	case EQWAuthType::Universal: auth->authenticateUniversal(m_userId, m_token, m_forceCreate, callback); return true;
	case EQWAuthType::Email: auth->authenticateEmailPassword(m_userId, m_token, m_forceCreate, callback); return true;
	case EQWAuthType::Facebook: auth->authenticateFacebook(m_userId, m_token, m_forceCreate, callback); return true;
	case EQWAuthType::FacebookLimited: auth->authenticateFacebookLimited(m_userId, m_token, m_forceCreate, callback); return true;
	case EQWAuthType::Oculus: auth->authenticateOculus(m_userId, m_token, m_forceCreate, callback); return true;
	case EQWAuthType::PlaystationNetwork: auth->authenticatePlaystationNetwork(m_userId, m_token, m_forceCreate, callback); return true;
	case EQWAuthType::PlaystationNetwork5: auth->authenticatePlaystation5(m_userId, m_token, m_forceCreate, callback); return true;
	case EQWAuthType::GameCenter:
		// An empty token selects the overload without one, so it is not passed on as a value.
		if (!m_token.IsEmpty())
		{
			auth->authenticateGameCenter(m_userId, m_token, m_forceCreate, callback);
		}
		else
		{
			auth->authenticateGameCenter(m_userId, m_forceCreate, callback);
		}
		return true;
	case EQWAuthType::Steam: auth->authenticateSteam(m_userId, m_token, m_forceCreate, callback); return true;
	case EQWAuthType::Google: auth->authenticateGoogle(m_userId, m_token, m_forceCreate, callback); return true;
	case EQWAuthType::GoogleOpenId: auth->authenticateGoogleOpenId(m_userId, m_token, m_forceCreate, callback); return true;
	case EQWAuthType::Apple: auth->authenticateApple(m_userId, m_token, m_forceCreate, callback); return true;
	case EQWAuthType::Twitter: auth->authenticateTwitter(m_userId, m_token, m_extra, m_forceCreate, callback); return true;
	case EQWAuthType::External: auth->authenticateExternal(m_userId, m_token, m_extra, m_forceCreate, callback); return true;
	case EQWAuthType::Ultra: auth->authenticateUltra(m_userId, m_token, m_forceCreate, callback); return true;
	case EQWAuthType::Nintendo: auth->authenticateNintendo(m_userId, m_token, m_forceCreate, callback); return true;
	case EQWAuthType::EpicGames: auth->authenticateEpicGames(m_userId, m_token, m_forceCreate, callback); return true;
	// Kinds that no smart-switch operation of the wrapper makes, but that have a login.
	case EQWAuthType::Anonymous: auth->authenticateAnonymous(m_forceCreate, callback); return true;
	case EQWAuthType::Parse: auth->authenticateParse(m_userId, m_token, m_forceCreate, callback); return true;
	case EQWAuthType::Handoff: auth->authenticateHandoff(m_userId, m_token, m_forceCreate, callback); return true;
	// Takes the user id alone; m_token and m_forceCreate have no effect for this kind.
	case EQWAuthType::SettopHandoff: auth->authenticateSettopHandoff(m_userId, callback); return true;
	case EQWAuthType::Unknown:
	default:
		return false;
	}
}

void SmartSwitchAuthenticateCallback::serverCallback(ServiceName serviceName, ServiceOperation serviceOperation, const FString& jsonData)
{
	(void)serviceName;
	(void)serviceOperation;
	(void)jsonData;
	m_wrapper->releaseCallback(this);
	// sendLogin stands first in the condition so that the login goes out even when the caller gave
	// no callback. For a plain login of type Unknown it returns false, and a non-null callback
	// then gets status 900 with reason 0.
	if (!sendLogin() && m_nextCallback)
	{
		// Never leave the caller waiting for an answer that cannot come.
		const FString message = FString::Printf(TEXT("No login for authentication type %s"), *QWAuthType::EnumToString(m_authType));
		// Reported under the authentication service and operation, not those of the step that just
		// succeeded, so the caller sees a failed login.
		m_nextCallback->serverError(ServiceName::AuthenticateV2, ServiceOperation::Authenticate, NoLoginStatus, NoLoginReason,
			UQuarrowWrapper::buildErrorJson(NoLoginStatus, NoLoginReason, message));
	}
	// Must stay last: the members, including the message's m_authType, are gone after it.
	delete this;
}

void SmartSwitchAuthenticateCallback::serverError(ServiceName serviceName, ServiceOperation serviceOperation, int statusCode,
	int reasonCode, const FString& jsonError)
{
	m_wrapper->releaseCallback(this);
	if (m_nextCallback)
	{
		// Service, operation and codes pass through unchanged, so the caller can tell which
		// earlier step failed.
		m_nextCallback->serverError(serviceName, serviceOperation, statusCode, reasonCode, jsonError);
	}
	delete this;
}
