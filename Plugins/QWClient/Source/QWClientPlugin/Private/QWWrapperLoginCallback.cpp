/*
 * Stands between a login request and its caller, handing each answer to the wrapper first and to
 * the caller second, so the caller finds the wrapper already updated.
 */
#include "QWWrapperLoginCallback.h"

#include "QuarrowWrapper.h"

QWWrapperLoginCallback::QWWrapperLoginCallback(UQuarrowWrapper* wrapper, IServerCallback* callback)
	: m_wrapper(wrapper)
	, m_callback(callback)
{
	m_wrapper->adoptCallback(this);
}

QWWrapperLoginCallback::~QWWrapperLoginCallback() = default;

void QWWrapperLoginCallback::serverCallback(ServiceName serviceName, ServiceOperation serviceOperation, const FString& jsonData)
{
	// Given back before the forwarding, since this object deletes itself at the end and the
	// wrapper must not keep a pointer to it.
	m_wrapper->releaseCallback(this);
	m_wrapper->serverCallback(serviceName, serviceOperation, jsonData);
	if (m_callback)
	{
		m_callback->serverCallback(serviceName, serviceOperation, jsonData);
	}
	delete this;
}

void QWWrapperLoginCallback::serverError(ServiceName serviceName, ServiceOperation serviceOperation, int statusCode, int reasonCode,
	const FString& jsonError)
{
	m_wrapper->releaseCallback(this);
	m_wrapper->serverError(serviceName, serviceOperation, statusCode, reasonCode, jsonError);
	if (m_callback)
	{
		m_callback->serverError(serviceName, serviceOperation, statusCode, reasonCode, jsonError);
	}
	delete this;
}
