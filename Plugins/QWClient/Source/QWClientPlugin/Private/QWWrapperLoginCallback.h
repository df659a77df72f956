#pragma once

#include "CoreMinimal.h"
#include "IServerCallback.h"

class UQuarrowWrapper;

// The callback of one login started through a wrapper. When the login is answered it lets the
// wrapper store what the reply carries, then passes the reply on to the login's own caller (when
// there is one) and deletes itself. One per login call, so a reply can only ever reach the caller
// of that very login.
//
// Made with new by the wrapper and owned by nobody while its call is in flight; a call that is
// discarded unanswered leaves it to the wrapper, which deletes it when the wrapper goes.
class QWWrapperLoginCallback : public IServerCallback
{
public:
	QWWrapperLoginCallback(UQuarrowWrapper* wrapper, IServerCallback* callback);
	virtual ~QWWrapperLoginCallback() override;

	virtual void serverCallback(ServiceName serviceName, ServiceOperation serviceOperation, const FString& jsonData) override;
	virtual void serverError(ServiceName serviceName, ServiceOperation serviceOperation, int statusCode, int reasonCode,
		const FString& jsonError) override;

private:
	UQuarrowWrapper* m_wrapper;
	IServerCallback* m_callback;
};
