#pragma once

#include "CoreMinimal.h"
#include "IServerCallback.h"

class UQuarrowWrapper;

// The first step of a smart switch: the callback of the identity query of the profile that is
// logged in now. A profile whose reply holds an "identities" object without members is deleted on
// the server (a full player reset); a profile with identities is logged out. Either request goes
// to m_nextCallback, the switch's next step, and is made the last call of its packet so that the
// new login never travels with it. A reply without a readable "identities" object deletes and
// logs out nothing: m_nextCallback's serverError hears of it.
//
// Made with new, owned by nobody while its request is in flight, deletes itself once answered.
// A request discarded unanswered leaves it to the wrapper, which deletes it when the wrapper goes.
class QWIdentityCallback : public IServerCallback
{
public:
	QWIdentityCallback(UQuarrowWrapper* wrapper, IServerCallback* nextCallback);
	virtual ~QWIdentityCallback() override;

	virtual void serverCallback(ServiceName serviceName, ServiceOperation serviceOperation, const FString& jsonData) override;
	virtual void serverError(ServiceName serviceName, ServiceOperation serviceOperation, int statusCode, int reasonCode,
		const FString& jsonError) override;

	// What a GET_IDENTITIES reply says about the profile.
	enum class EIdentities : uint8
	{
		None,
		Some,
		Unreadable,
	};
	static EIdentities ClassifyIdentities(const FString& jsonData);

	// The client-side error of an unreadable identity reply.
	static constexpr int32 UnreadableStatus = 900;
	static constexpr int32 UnreadableReason = 40408;

protected:
	UQuarrowWrapper* m_wrapper;
	IServerCallback* m_nextCallback;
};
