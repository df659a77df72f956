#pragma once

#include "CoreMinimal.h"
#include "AuthenticationIds.h"
#include "QWAuthenticationType.h"
#include "QWIdentityCallback.h"

// The last step of a smart switch: holds the new login's data and sends the login once the old
// profile is deleted or logged out (its serverCallback), or at once when there was no session.
// The login's reply goes to the caller's own callback, the inherited m_nextCallback; a failure of
// an earlier step is passed on to it instead and no login is sent.
//
// Made with new by the wrapper, owned by nobody while a request is in flight, deletes itself at
// the end of its serverCallback or serverError.
class SmartSwitchAuthenticateCallback : public QWIdentityCallback
{
public:
	SmartSwitchAuthenticateCallback(UQuarrowWrapper* wrapper, EQWAuthType authType, const FString& userId, const FString& token,
		bool forceCreate, IServerCallback* callback);
	SmartSwitchAuthenticateCallback(UQuarrowWrapper* wrapper, EQWAuthType authType, const FString& userId, const FString& token,
		const FString& extra, bool forceCreate, IServerCallback* callback);
	SmartSwitchAuthenticateCallback(UQuarrowWrapper* wrapper, EQWAuthType authType, const FAuthenticationIds& ids,
		const FString& extraJson, bool forceCreate, IServerCallback* callback);
	virtual ~SmartSwitchAuthenticateCallback() override;

	virtual void serverCallback(ServiceName serviceName, ServiceOperation serviceOperation, const FString& jsonData) override;
	virtual void serverError(ServiceName serviceName, ServiceOperation serviceOperation, int statusCode, int reasonCode,
		const FString& jsonError) override;

	// The error given to the caller when the kind of login has no login of its own.
	static constexpr int32 NoLoginStatus = 900;
	static constexpr int32 NoLoginReason = 0;

private:
	// Sends the login; false when the kind has none.
	bool sendLogin();

	FString m_userId;
	FString m_token;
	FString m_extra;
	FAuthenticationIds m_ids;
	EQWAuthType m_authType;
	bool m_forceCreate;
	bool m_isAdvanced;
};
