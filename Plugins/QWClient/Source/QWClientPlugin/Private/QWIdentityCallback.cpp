/*
 * Turns the answer to an identity query into the next request of a switch. The reply is sorted
 * into none, some or unreadable, and that result picks a delete, a logout or an error for the next
 * callback. The wrapper tracks the object from its construction until the answer; both answer
 * paths first take it back from the wrapper and end by deleting it, so no member may be used after
 * that.
 */
#include "QWIdentityCallback.h"

#include "QuarrowClient.h"
#include "QuarrowComms.h"
#include "QuarrowPlayerState.h"
#include "QuarrowWrapper.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"

namespace
{
	// Keys of the backend's GET_IDENTITIES reply.
	const TCHAR* const ReplyDataKey = TEXT("data");
	const TCHAR* const ReplyIdentitiesKey = TEXT("identities");
	const TCHAR* const UnreadableMessage = TEXT("Unable to parse response");
}

QWIdentityCallback::QWIdentityCallback(UQuarrowWrapper* wrapper, IServerCallback* nextCallback)
	: m_wrapper(wrapper)
	, m_nextCallback(nextCallback)
{
	// The wrapper is used without a check here and on both answer paths, so it must not be null.
	m_wrapper->adoptCallback(this);
}

QWIdentityCallback::~QWIdentityCallback() = default;

// Both levels must be JSON objects: {"data":{"identities":{}}} gives None, one member inside
// "identities" gives Some, and {"data":{}} gives Unreadable.
QWIdentityCallback::EIdentities QWIdentityCallback::ClassifyIdentities(const FString& jsonData)
{
	TSharedPtr<FJsonObject> reply;
	if (!FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(jsonData), reply) || !reply.IsValid())
	{
		return EIdentities::Unreadable;
	}
	const TSharedPtr<FJsonObject>* data = nullptr;
	if (!reply->TryGetObjectField(ReplyDataKey, data) || !data || !data->IsValid())
	{
		return EIdentities::Unreadable;
	}
	const TSharedPtr<FJsonObject>* identities = nullptr;
	if (!(*data)->TryGetObjectField(ReplyIdentitiesKey, identities) || !identities || !identities->IsValid())
	{
		return EIdentities::Unreadable;
	}
	return (*identities)->Values.Num() == 0 ? EIdentities::None : EIdentities::Some;
}

void QWIdentityCallback::serverCallback(ServiceName serviceName, ServiceOperation serviceOperation, const FString& jsonData)
{
	// Released before anything else, because the wrapper deletes the callbacks it still holds and
	// this one deletes itself below.
	m_wrapper->releaseCallback(this);
	const EIdentities identities = ClassifyIdentities(jsonData);
	if (identities == EIdentities::Unreadable)
	{
		// Deleting a profile on a guess could destroy a player's account: do nothing and say so.
		if (m_nextCallback)
		{
			m_nextCallback->serverError(serviceName, serviceOperation, UnreadableStatus, UnreadableReason,
				UQuarrowWrapper::buildErrorJson(UnreadableStatus, UnreadableReason, UnreadableMessage));
		}
		delete this;
		return;
	}

	QuarrowClient* client = m_wrapper->getClient();
	if (identities == EIdentities::None)
	{
		client->getPlayerStateService()->deleteUser(m_nextCallback);
	}
	else
	{
		client->getPlayerStateService()->logout(m_nextCallback);
	}
	// The request just queued ends its packet: the new login must not travel with it.
	client->getComms()->InsertEndOfMessageBundleMarker();
	delete this;
}

void QWIdentityCallback::serverError(ServiceName serviceName, ServiceOperation serviceOperation, int statusCode, int reasonCode,
	const FString& jsonError)
{
	m_wrapper->releaseCallback(this);
	if (m_nextCallback)
	{
		m_nextCallback->serverError(serviceName, serviceOperation, statusCode, reasonCode, jsonError);
	}
	delete this;
}
