#include "QuarrowRTTComms.h"

#include "BlueprintProxies/QWBlueprintRTTCallProxyBase.h"
#include "BlueprintProxies/QWRTTCommsProxy.h"
#include "BlueprintProxies/QWRTTProxy.h"
#include "Dom/JsonValue.h"
#include "GenericPlatform/GenericPlatformHttp.h"
#include "HAL/PlatformTime.h"
#include "JsonUtil.h"
#include "QWClientPlugin.h"
#include "QuarrowAuthentication.h"
#include "QuarrowClient.h"
#include "QuarrowComms.h"
#include "JsonTextScan.h"
#include "QuarrowWrapper.h"
#include "ServiceName.h"
#include "ServiceOperation.h"
#include "ServiceRequest.h"
#include "Containers/StringConv.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "WinWebSocketBase.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace
{
	using QWJsonTextScan::ContainsNoCase;
	using QWJsonTextScan::EndOfStringToken;

	// The link's own protocol words, compared without regard to case.
	const TCHAR* const OpConnect = TEXT("connect");
	const TCHAR* const OpHeartbeat = TEXT("HEARTBEAT");
	const TCHAR* const OpDisconnect = TEXT("disconnect");
	const TCHAR* const OpError = TEXT("error");
	const TCHAR* const Mask = TEXT("****");

	const int32 LinkStatus = 400;
	const int32 LinkReason = -1;
	const int32 InnerStatus = 403;
	const int32 LostReason = 90300;
	const int32 DisabledReason = 80300;
	const int32 BeforeAuthStatus = 403;
	const int32 BeforeAuthReason = 90600;
	const TCHAR* const CouldNotConnect = TEXT("Could not connect at this time");
	const TCHAR* const DisabledText = TEXT("DisableRTT Called");
	const TCHAR* const BeforeAuthText = TEXT("EnableRTT Called before calling Authenticate Request. Disabling RTT.");
	const TCHAR* const NoEndpointText = TEXT("No RTT endpoint with protocol ws and ssl true in the connection answer");

	TSharedPtr<FJsonValue> ValueOrNull(const TSharedPtr<FJsonValue>& value)
	{
		return value.IsValid() ? value : TSharedPtr<FJsonValue>(MakeShared<FJsonValueNull>());
	}

	// The endpoint's "port" cut to whole numbers (443.9 is 443); 0 when it is missing, not a
	// number, or not 1 to 65535 once cut.
	int32 PortOf(const FJsonObject& endpoint)
	{
		double port = 0.0;
		if (!endpoint.TryGetNumberField(TEXT("port"), port) || !(port >= 1.0 && port < 65536.0))
		{
			return 0;
		}
		return static_cast<int32>(port);
	}

	int32 SkipSpace(const TCHAR* chars, int32 length, int32 at)
	{
		while (at < length && FChar::IsWhitespace(chars[at]))
		{
			++at;
		}
		return at;
	}

	// Index just past the JSON value that starts at 'start': a string, an object or an array with
	// all it holds, or a bare number or word.
	int32 EndOfValue(const TCHAR* chars, int32 length, int32 start)
	{
		int32 depth = 0;
		int32 i = start;
		while (i < length)
		{
			const TCHAR c = chars[i];
			if (c == TEXT('"'))
			{
				i = EndOfStringToken(chars, length, i);
				if (depth == 0)
				{
					return i;
				}
				continue;
			}
			if (c == TEXT('{') || c == TEXT('['))
			{
				++depth;
			}
			else if (c == TEXT('}') || c == TEXT(']'))
			{
				if (depth == 0)
				{
					return i;
				}
				if (--depth == 0)
				{
					return i + 1;
				}
			}
			else if (depth == 0 && (c == TEXT(',') || FChar::IsWhitespace(c)))
			{
				return i;
			}
			++i;
		}
		return length;
	}

	// The copy of a received text that the log shows. The traffic log's rule masks the string
	// values of "sessionId" and of keys naming a password, secret, token or passcode; every
	// member of an "auth" object is masked too, whatever its name and kind, as in the logged
	// CONNECT. The rest, layout included, stands as received; the text need not be whole JSON.
	FString ReceivedForLog(const FString& text)
	{
		const FString secretsMasked = QuarrowComms::MaskSecretsForLog(text);
		const TCHAR* const chars = *secretsMasked;
		const int32 length = secretsMasked.Len();
		FString masked;
		masked.Reserve(length);
		int32 copied = 0;
		int32 i = 0;
		while (i < length)
		{
			if (chars[i] != TEXT('"'))
			{
				++i;
				continue;
			}
			const int32 keyEnd = EndOfStringToken(chars, length, i);
			const bool isAuth = keyEnd - i == 6 && ContainsNoCase(chars + i + 1, 4, "auth");
			i = keyEnd;
			if (!isAuth)
			{
				continue;
			}
			int32 j = SkipSpace(chars, length, i);
			if (j >= length || chars[j] != TEXT(':'))
			{
				continue;
			}
			j = SkipSpace(chars, length, j + 1);
			if (j >= length || chars[j] != TEXT('{'))
			{
				continue;
			}
			// Each member's value, whatever it holds, gives way to the mask.
			j = SkipSpace(chars, length, j + 1);
			while (j < length && chars[j] == TEXT('"'))
			{
				j = SkipSpace(chars, length, EndOfStringToken(chars, length, j));
				if (j >= length || chars[j] != TEXT(':'))
				{
					break;
				}
				const int32 valueStart = SkipSpace(chars, length, j + 1);
				const int32 valueEnd = EndOfValue(chars, length, valueStart);
				masked.Append(chars + copied, valueStart - copied);
				masked += TEXT("\"****\"");
				copied = valueEnd;
				j = SkipSpace(chars, length, valueEnd);
				if (j >= length || chars[j] != TEXT(','))
				{
					break;
				}
				j = SkipSpace(chars, length, j + 1);
			}
			i = j;
		}
		masked.Append(chars + copied, length - copied);
		return masked;
	}

	FString LowerServiceOfLink() { return ServiceName::RTTRegistration.getValue().ToLower(); }

	// The names that the receive path looks for in every message, made once.
	const FString ServiceKey = TEXT("service");
	const FString OperationKey = TEXT("operation");
	const FString DataKey = TEXT("data");
	const FString HeartbeatOperation = OpHeartbeat;
	const FString ConnectOperation = OpConnect;
	const FString DisconnectOperation = OpDisconnect;
	const FString ConnectionIdKey = TEXT("cxId");
	const FString EventServerKey = TEXT("evs");
	const FString HeartbeatSecondsKey = TEXT("heartbeatSeconds");
	const FString WsHeartbeatSecondsKey = TEXT("wsHeartbeatSecs");
	const FString ReasonKey = TEXT("reason");
	const FString ReasonCodeKey = TEXT("reasonCode");

	// Names compare without regard to case, as the keys of a tree do.
	bool SameName(const FString& name, const FString& other) { return name.Len() == other.Len() && name.Equals(other, ESearchCase::IgnoreCase); }

	bool IsOneOf(const FString& name, std::initializer_list<const FString*> names)
	{
		for (const FString* candidate : names)
		{
			if (SameName(name, *candidate))
			{
				return true;
			}
		}
		return false;
	}

	// Only what the receive path reads of a message is built into its tree; the rest is checked
	// but not built (a listener gets the message's text, not its tree). Whatever onRecv reads of
	// the tree must be named here.
	bool LinkReads(int32 depth, const FString& name)
	{
		if (depth == 1)
		{
			return IsOneOf(name, { &ServiceKey, &OperationKey, &DataKey });
		}
		if (depth == 2)
		{
			return IsOneOf(name, { &ConnectionIdKey, &EventServerKey, &HeartbeatSecondsKey, &WsHeartbeatSecondsKey, &ReasonKey, &ReasonCodeKey });
		}
		// Inside "reason" and "reasonCode", which the disconnect record takes whole.
		return true;
	}

	// "service", "operation" and "data" of a message: missing texts count as empty, a "data"
	// that is not an object as absent. The tree holds no other members (LinkReads), each once, so
	// one walk over them finds the three.
	void ReadMessage(const FJsonObject& message, FString& service, FString& operation, TSharedPtr<FJsonObject>& data)
	{
		data = nullptr;
		for (const auto& member : message.Values)
		{
			const TSharedPtr<FJsonObject>* found = nullptr;
			if (SameName(member.Key, ServiceKey))
			{
				member.Value->TryGetString(service);
			}
			else if (SameName(member.Key, OperationKey))
			{
				member.Value->TryGetString(operation);
			}
			else if (SameName(member.Key, DataKey) && member.Value->TryGetObject(found) && found)
			{
				data = *found;
			}
		}
	}
}

UClass* QuarrowRTTComms::s_webSocketClass = nullptr;

// The callback of one registration request: its reply reaches the link only while the attempt
// that sent it is still the link's current one. It frees itself after its reply; the link frees
// those that never get one.
class QuarrowRTTComms::FRegistrationCall final : public IServerCallback
{
public:
	FRegistrationCall(QuarrowRTTComms* comms, uint32 attempt) : m_comms(comms), m_attempt(attempt) {}

	void serverCallback(ServiceName serviceName, ServiceOperation serviceOperation, const FString& jsonData) override
	{
		if (m_comms->registrationReplied(this, m_attempt))
		{
			m_comms->serverCallback(serviceName, serviceOperation, jsonData);
		}
		delete this;
	}

	void serverError(ServiceName serviceName, ServiceOperation serviceOperation, int statusCode, int reasonCode,
		const FString& jsonError) override
	{
		if (m_comms->registrationReplied(this, m_attempt))
		{
			m_comms->serverError(serviceName, serviceOperation, statusCode, reasonCode, jsonError);
		}
		delete this;
	}

private:
	QuarrowRTTComms* m_comms;
	uint32 m_attempt;
};

QuarrowRTTComms::QuarrowRTTComms(QuarrowClient* client)
	: m_client(client)
	, m_disconnectJson(MakeShared<FJsonObject>())
	, m_lastTime(FPlatformTime::Seconds())
{
}

QuarrowRTTComms::~QuarrowRTTComms()
{
	disconnect();
	deregisterAllRTTCallbacks();
	for (FRegistrationCall* call : m_registrations)
	{
		delete call;
	}
	m_registrations.Empty();
}

void QuarrowRTTComms::SetWebSocketClassForTests(UClass* webSocketClass)
{
	s_webSocketClass = webSocketClass;
}

// ---------------------------------------------------------------------------------------------
// Enable, disable, pump, teardown

void QuarrowRTTComms::requestClientConnection(IServerCallback* callback)
{
	ServiceRequest().send(m_client, ServiceName::RTTRegistration, ServiceOperation::RequestClientConnection, callback);
}

void QuarrowRTTComms::enableRTT(QWRTTConnectionType connectionType, UQWRTTProxy* proxy)
{
	if (m_connectionStatus < QWRTTConnectionStatus::DISCONNECTED)
	{
		return;
	}
	if (m_rttProxy && m_rttProxy != proxy)
	{
		// Nothing reports to the replaced proxy any more.
		releaseProxy();
	}
	m_rttProxy = proxy;
	m_connectionType = connectionType;
	if (!m_client->isAuthenticated() || m_client->isKillSwitchEngaged())
	{
		m_enableBeforeAuthPending = true;
		return;
	}
	m_enableBeforeAuthPending = false;
	m_disconnectRequested = false;
	FRegistrationCall* call = new FRegistrationCall(this, m_attempt);
	m_registrations.Add(call);
	requestClientConnection(call);
	m_connectionStatus = QWRTTConnectionStatus::CONNECTING;
}

bool QuarrowRTTComms::registrationReplied(FRegistrationCall* call, uint32 attempt)
{
	m_registrations.RemoveSingle(call);
	return attempt == m_attempt;
}

void QuarrowRTTComms::disableRTT()
{
	if (m_connectionStatus < QWRTTConnectionStatus::DISCONNECTED)
	{
		linkEvent(OpDisconnect, DisabledReason, DisabledText);
	}
	else if (m_enableBeforeAuthPending)
	{
		// The enable that waits for a session is called off. Its node hears the disable, as a
		// live link's node does, and is released at once: nothing else would ever report to it.
		m_enableBeforeAuthPending = false;
		UQWRTTProxy* const proxy = m_rttProxy;
		reportFailure(ServiceName::RTTRegistration, ServiceOperation::Connect, LinkStatus, LinkReason,
			UQuarrowWrapper::buildErrorJson(InnerStatus, DisabledReason, DisabledText));
		// Unless an enable from inside the report holds it again.
		if (m_rttProxy == proxy && !m_enableBeforeAuthPending && m_connectionStatus == QWRTTConnectionStatus::DISCONNECTED)
		{
			releaseProxy();
		}
	}
}

void QuarrowRTTComms::RunCallbacks()
{
	if (m_connectionStatus == QWRTTConnectionStatus::CONNECTED)
	{
		const double now = FPlatformTime::Seconds();
		m_idleTime += now - m_lastTime;
		m_lastTime = now;
		if (m_heartbeatSent && m_idleTime >= m_heartbeatReplyWait)
		{
			if (!m_heartbeatReplied)
			{
				UE_LOG(LogQuarrowComms, Log, TEXT("RTT: lost heartbeat %f idle"), m_idleTime);
				linkEvent(OpDisconnect, LostReason, CouldNotConnect);
			}
			m_heartbeatSent = false;
		}
		if (m_idleTime >= m_heartbeatSeconds && !m_disconnectRequested)
		{
			m_idleTime = 0.0;
			m_heartbeatReplied = false;
			m_heartbeatSent = true;
			const TSharedRef<FJsonObject> heartbeat = MakeShared<FJsonObject>();
			heartbeat->SetStringField(TEXT("service"), ServiceName::RTT.getValue());
			heartbeat->SetStringField(TEXT("operation"), OpHeartbeat);
			heartbeat->SetField(TEXT("data"), MakeShared<FJsonValueNull>());
			if (m_webSocket)
			{
				m_webSocket->SendText(JsonUtil::jsonValueToString(heartbeat));
			}
		}
	}

	if (m_enableBeforeAuthPending)
	{
		m_enableBeforeAuthPending = false;
		if (m_client->isAuthenticated() && !m_client->isKillSwitchEngaged())
		{
			// Authenticated since the enable: the enable goes ahead now.
			UQWRTTProxy* proxy = m_rttProxy;
			enableRTT(m_connectionType, proxy);
			return;
		}
		if (m_client->isLoggingEnabled())
		{
			UE_LOG(LogQuarrowComms, Log, TEXT("RTT: EnableRTT Called before calling Authenticate Request. Disabling RTT."));
		}
		if (m_rttProxy)
		{
			m_rttProxy->serverError(ServiceName::RTTRegistration, ServiceOperation::Connect, BeforeAuthStatus, BeforeAuthReason, BeforeAuthText);
		}
		return;
	}

	if (m_disconnectRequested)
	{
		disconnect();
	}
}

void QuarrowRTTComms::disconnect()
{
	m_connectionStatus = QWRTTConnectionStatus::DISCONNECTING;
	if (m_webSocket)
	{
		// Callbacks go first, so closing produces no event of its own.
		m_webSocket->ResetCallbacks();
		m_webSocket->Close();
		m_webSocket->RemoveFromRoot();
		m_webSocket->ConditionalBeginDestroy();
		m_webSocket = nullptr;
	}
	if (m_commsProxy)
	{
		m_commsProxy->RemoveFromRoot();
		m_commsProxy->SetRTTComms(nullptr);
		m_commsProxy->ConditionalBeginDestroy();
		m_commsProxy = nullptr;
	}
	m_connectionId.Empty();
	m_eventServer.Empty();
	m_disconnectRequested = false;
	m_enableBeforeAuthPending = false;
	m_heartbeatReplied = true;
	m_heartbeatSent = false;
	m_idleTime = 0.0;
	// Replies of registrations sent before now belong to no attempt.
	++m_attempt;
	m_connectionStatus = QWRTTConnectionStatus::DISCONNECTED;
	releaseProxy();
}

void QuarrowRTTComms::releaseProxy()
{
	if (m_rttProxy)
	{
		UQWRTTProxy* proxy = m_rttProxy;
		m_rttProxy = nullptr;
		proxy->RemoveFromRoot();
		proxy->ConditionalBeginDestroy();
	}
}

void QuarrowRTTComms::setHeartbeatSeconds(double seconds)
{
	if (!(seconds >= 1.0))
	{
		return;
	}
	m_heartbeatSeconds = seconds;
	if (m_heartbeatReplyWait > m_heartbeatSeconds)
	{
		m_heartbeatReplyWait = m_heartbeatSeconds;
	}
}

// ---------------------------------------------------------------------------------------------
// Reports

void QuarrowRTTComms::reportSuccess(const FString& jsonData)
{
	if (m_rttProxy)
	{
		m_rttProxy->serverCallback(ServiceName::RTTRegistration, ServiceOperation::Connect, jsonData);
	}
}

void QuarrowRTTComms::reportFailure(const ServiceName& service, const ServiceOperation& operation, int32 status, int32 reason, const FString& json)
{
	if (m_disconnectRequested)
	{
		// The link is already going down and has said why.
		return;
	}
	if (m_rttProxy)
	{
		m_rttProxy->serverError(service, operation, status, reason, json);
	}
}

void QuarrowRTTComms::linkEvent(const FString& operation, int32 reason, const FString& message)
{
	processRegisteredListeners(LowerServiceOfLink(), operation, UQuarrowWrapper::buildErrorJson(InnerStatus, reason, message));
}

// ---------------------------------------------------------------------------------------------
// Registration reply

void QuarrowRTTComms::serverCallback(ServiceName, ServiceOperation, const FString& jsonData)
{
	if (m_connectionStatus != QWRTTConnectionStatus::CONNECTING || m_webSocket)
	{
		return;
	}
	const TSharedPtr<FJsonObject> reply = JsonUtil::jsonStringToValue(jsonData);
	const TSharedPtr<FJsonObject>* data = nullptr;
	const TArray<TSharedPtr<FJsonValue>>* endpoints = nullptr;
	m_endpoint.Reset();
	if (reply && reply->TryGetObjectField(TEXT("data"), data) && data && (*data)->TryGetArrayField(TEXT("endpoints"), endpoints))
	{
		const TSharedPtr<FJsonObject>* auth = nullptr;
		m_auth = (*data)->TryGetObjectField(TEXT("auth"), auth) && auth ? *auth : MakeShared<FJsonObject>();
		for (const TSharedPtr<FJsonValue>& value : *endpoints)
		{
			const TSharedPtr<FJsonObject> endpoint = value.IsValid() ? value->AsObject() : nullptr;
			FString protocol;
			if (!endpoint || !endpoint->TryGetStringField(TEXT("protocol"), protocol) || !protocol.Equals(TEXT("ws"), ESearchCase::IgnoreCase))
			{
				continue;
			}
			// The first "ws" endpoint decides: usable only over TLS and with a port to connect to.
			bool ssl = false;
			if (endpoint->TryGetBoolField(TEXT("ssl"), ssl) && ssl && PortOf(*endpoint) > 0)
			{
				m_endpoint = endpoint;
			}
			break;
		}
	}
	if (!m_endpoint.IsValid())
	{
		linkEvent(OpDisconnect, LostReason, NoEndpointText);
		return;
	}
	startWebSocket();
}

void QuarrowRTTComms::serverError(ServiceName serviceName, ServiceOperation serviceOperation, int statusCode, int reasonCode,
	const FString& jsonError)
{
	reportFailure(serviceName, serviceOperation, statusCode, reasonCode, jsonError);
	requestTeardown();
}

FString QuarrowRTTComms::buildUrl(bool maskValues) const
{
	// The endpoint rule takes only "ssl" true endpoints; the scheme still follows the endpoint.
	FString url = FString(m_endpoint->GetBoolField(TEXT("ssl")) ? TEXT("wss://") : TEXT("ws://")) + m_endpoint->GetStringField(TEXT("host")) + TEXT(":");
	url += FString::Printf(TEXT("%d"), PortOf(*m_endpoint));
	url += TEXT("/?");
	bool first = true;
	for (const TPair<FString, TSharedPtr<FJsonValue>>& pair : m_auth->Values)
	{
		if (!first)
		{
			url += TEXT("&");
		}
		first = false;
		const FString value = pair.Value.IsValid() ? pair.Value->AsString() : FString();
		url += FPlatformHttp::UrlEncode(pair.Key) + TEXT("=") + (maskValues ? FString(Mask) : FPlatformHttp::UrlEncode(value));
	}
	return url;
}

void QuarrowRTTComms::startWebSocket()
{
	const FString url = buildUrl(false);
	UE_LOG(LogQuarrowComms, Log, TEXT("Setting up web socket with url %s "), *buildUrl(true));
	m_idleTime = 0.0;
	if (!m_commsProxy)
	{
		m_commsProxy = NewObject<UQWRTTCommsProxy>(GetTransientPackage());
		m_commsProxy->AddToRoot();
		m_commsProxy->SetRTTComms(this);
	}
	if (m_webSocket)
	{
		return;
	}
	m_webSocket = s_webSocketClass ? NewObject<UWinWebSocketBase>(GetTransientPackage(), s_webSocketClass)
								   : NewObject<UWinWebSocketBase>(GetTransientPackage());
	m_webSocket->AddToRoot();
	m_webSocket->OnConnectError.AddDynamic(m_commsProxy, &UQWRTTCommsProxy::WebSocket_OnError);
	m_webSocket->OnClosed.AddDynamic(m_commsProxy, &UQWRTTCommsProxy::WebSocket_OnClose);
	m_webSocket->OnConnectComplete.AddDynamic(m_commsProxy, &UQWRTTCommsProxy::Websocket_OnOpen);
	m_webSocket->OnReceiveData.AddDynamic(m_commsProxy, &UQWRTTCommsProxy::WebSocket_OnMessage);
	UWinWebSocketBase* webSocket = m_webSocket;
	webSocket->SetupSocket(url, m_client);
	// A setup failure may already have been reported; connecting is then a no-op.
	if (m_webSocket == webSocket)
	{
		webSocket->Connect();
	}
}

// ---------------------------------------------------------------------------------------------
// WebSocket events

void QuarrowRTTComms::websocket_OnOpen()
{
	m_websocketStatus = QWWebsocketStatus::OPEN;
	if (!m_webSocket)
	{
		return;
	}
	const TSharedRef<FJsonObject> system = MakeShared<FJsonObject>();
	system->SetStringField(TEXT("platform"), m_client->getReleasePlatform());
	system->SetStringField(TEXT("protocol"), TEXT("ws"));
	const TSharedRef<FJsonObject> data = MakeShared<FJsonObject>();
	data->SetStringField(TEXT("appId"), m_client->getAppId());
	data->SetStringField(TEXT("sessionId"), m_client->getSessionId());
	data->SetStringField(TEXT("profileId"), m_client->getAuthenticationService()->getProfileId());
	data->SetObjectField(TEXT("system"), system);
	data->SetObjectField(TEXT("auth"), m_auth.IsValid() ? m_auth : MakeShared<FJsonObject>());
	const TSharedRef<FJsonObject> message = MakeShared<FJsonObject>();
	message->SetStringField(TEXT("service"), ServiceName::RTT.getValue());
	message->SetStringField(TEXT("operation"), ServiceOperation::Connect.getValue());
	message->SetObjectField(TEXT("data"), data);
	m_webSocket->SendText(JsonUtil::jsonValueToString(message));
	if (m_client->isLoggingEnabled())
	{
		// The log copy carries neither the session id nor the auth values.
		const TSharedRef<FJsonObject> maskedAuth = MakeShared<FJsonObject>();
		for (const TPair<FString, TSharedPtr<FJsonValue>>& pair : data->GetObjectField(TEXT("auth"))->Values)
		{
			maskedAuth->SetStringField(pair.Key, Mask);
		}
		data->SetStringField(TEXT("sessionId"), Mask);
		data->SetObjectField(TEXT("auth"), maskedAuth);
		UE_LOG(LogQuarrowComms, Log, TEXT("RTT SEND:  %s"), *JsonUtil::jsonValueToString(message));
	}
}

void QuarrowRTTComms::webSocket_OnClose()
{
	if (m_client->isLoggingEnabled())
	{
		UE_LOG(LogQuarrowComms, Log, TEXT("Connection closed"));
		if (m_disconnectRequested)
		{
			UE_LOG(LogQuarrowComms, Log, TEXT("RTT: Disconnect %s"), *JsonUtil::jsonValueToString(m_disconnectJson.ToSharedRef()));
		}
	}
	m_websocketStatus = QWWebsocketStatus::CLOSED;
	linkEvent(OpError, LostReason, CouldNotConnect);
}

void QuarrowRTTComms::webSocket_OnError(const FString& error)
{
	if (m_client->isLoggingEnabled())
	{
		UE_LOG(LogQuarrowComms, Log, TEXT("Error: %s"), *error);
	}
	m_websocketStatus = QWWebsocketStatus::SOCKETERROR;
	linkEvent(OpDisconnect, LostReason, error);
}

void QuarrowRTTComms::webSocket_OnMessage(const TArray<uint8>& data)
{
	m_websocketStatus = QWWebsocketStatus::MESSAGE;
	// The text is decoded over the last message's text: a large event takes no fresh memory and
	// its room is not cleared first. The room is taken out while it is in use, since a handler
	// that ticks the engine can bring in the next message meanwhile.
	FString text = std::move(m_receivedText);
	QWStringConv::Utf8ToUtf16(reinterpret_cast<const char*>(data.GetData()), static_cast<size_t>(data.Num()), text.GetStdU16());
	onRecv(data, text);
	m_receivedText = std::move(text);
}

void QuarrowRTTComms::onRecv(const TArray<uint8>& bytes, const FString& text)
{
	// Parsed from the bytes where the adapter holds them, as the request pipeline reads its answers,
	// into a tree of only what the link reads (LinkReads); the text is what a listener gets and the
	// log shows.
	TSharedPtr<FJsonObject> message;
	if (!FJsonSerializer::Deserialize(TJsonReaderFactory<UTF8CHAR>::CreateFromView(bytes.GetData(), bytes.Num(), &LinkReads), message) ||
		!message.IsValid())
	{
		if (m_client->isLoggingEnabled())
		{
			UE_LOG(LogQuarrowComms, Log, TEXT("Failed to parse incoming JSON message: %s"), *ReceivedForLog(text));
		}
		return;
	}
	FString service;
	FString operation;
	TSharedPtr<FJsonObject> data;
	ReadMessage(*message, service, operation, data);

	if (operation.Equals(HeartbeatOperation, ESearchCase::IgnoreCase))
	{
		m_heartbeatReplied = true;
	}
	else if (m_client->isLoggingEnabled())
	{
		UE_LOG(LogQuarrowComms, Log, TEXT("RTT RECV:: %s"), *ReceivedForLog(text));
	}

	bool serverDisconnect = false;
	if (operation.Equals(ConnectOperation, ESearchCase::IgnoreCase))
	{
		double seconds = DefaultHeartbeatSeconds;
		if (data && !data->TryGetNumberField(HeartbeatSecondsKey, seconds))
		{
			data->TryGetNumberField(WsHeartbeatSecondsKey, seconds);
		}
		setHeartbeatSeconds(std::trunc(seconds));
	}
	else if (operation.Equals(DisconnectOperation, ESearchCase::IgnoreCase))
	{
		serverDisconnect = true;
		if (data)
		{
			m_disconnectJson->SetField(TEXT("reason"), ValueOrNull(data->TryGetField(TEXT("reason"))));
			m_disconnectJson->SetField(TEXT("reasonCode"), ValueOrNull(data->TryGetField(TEXT("reasonCode"))));
			m_disconnectJson->SetStringField(TEXT("severity"), TEXT("ERROR"));
		}
	}
	// An event's "data" holds nothing the link reads: nothing to look for.
	if (data && data->Values.Num() > 0)
	{
		FString value;
		if (data->TryGetStringField(ConnectionIdKey, value))
		{
			m_connectionId = value;
		}
		if (data->TryGetStringField(EventServerKey, value))
		{
			m_eventServer = value;
		}
	}
	// Listeners are keyed by the lower-case service; operations are compared without regard to case.
	processRegisteredListeners(service.ToLower(), operation, text);
	if (serverDisconnect)
	{
		requestTeardown();
	}
}

// ---------------------------------------------------------------------------------------------
// Routing

void QuarrowRTTComms::processRegisteredListeners(const FString& service, const FString& operation, const FString& jsonData)
{
	if (m_websocketStatus == QWWebsocketStatus::CLOSED)
	{
		reportFailure(ServiceName::RTTRegistration, ServiceOperation::Connect, LinkStatus, LinkReason, jsonData);
		requestTeardown();
		return;
	}
	if (UQWBlueprintRTTCallProxyBase* const* listener = m_rttBlueprintCallbacks.Find(service))
	{
		if (*listener)
		{
			(*listener)->rttCallback(jsonData);
		}
		if (operation.Equals(DisconnectOperation, ESearchCase::IgnoreCase))
		{
			// The server ends the link: the node hears it as it does when no listener has the
			// service, or it would learn nothing before its release.
			reportFailure(ServiceName::RTTRegistration, ServiceOperation::Connect, LinkStatus, LinkReason, jsonData);
			requestTeardown();
		}
		return;
	}
	if (operation.Equals(OpConnect, ESearchCase::IgnoreCase))
	{
		if (m_disconnectRequested)
		{
			return;
		}
		const bool wasConnected = m_connectionStatus == QWRTTConnectionStatus::CONNECTED;
		m_connectionStatus = QWRTTConnectionStatus::CONNECTED;
		m_lastTime = FPlatformTime::Seconds();
		if (!wasConnected)
		{
			m_idleTime = 0.0;
			m_heartbeatReplied = true;
			m_heartbeatSent = false;
		}
		reportSuccess(jsonData);
	}
	else if (operation.Equals(OpError, ESearchCase::IgnoreCase) || operation.Equals(OpDisconnect, ESearchCase::IgnoreCase))
	{
		reportFailure(ServiceName::RTTRegistration, ServiceOperation::Connect, LinkStatus, LinkReason, jsonData);
		if (operation.Equals(OpDisconnect, ESearchCase::IgnoreCase))
		{
			requestTeardown();
		}
	}
}

void QuarrowRTTComms::registerRTTCallback(const ServiceName& serviceName, UQWBlueprintRTTCallProxyBase* listener)
{
	if (!listener)
	{
		return;
	}
	listener->AddToRoot();
	const FString key = serviceName.getValue().ToLower();
	UQWBlueprintRTTCallProxyBase* const* found = m_rttBlueprintCallbacks.Find(key);
	UQWBlueprintRTTCallProxyBase* replaced = found ? *found : nullptr;
	m_rttBlueprintCallbacks.Add(key, listener);
	// Nothing calls a replaced listener any more: it goes to the collector, as a deregistered one
	// does, unless it still listens for another service.
	if (replaced && replaced != listener && !m_rttBlueprintCallbacks.FindKey(replaced))
	{
		replaced->RemoveFromRoot();
	}
}

void QuarrowRTTComms::deregisterRTTCallback(const ServiceName& serviceName)
{
	const FString key = serviceName.getValue().ToLower();
	if (UQWBlueprintRTTCallProxyBase* const* found = m_rttBlueprintCallbacks.Find(key))
	{
		UQWBlueprintRTTCallProxyBase* const listener = *found;
		m_rttBlueprintCallbacks.Remove(key);
		// A listener that another service still routes to stays rooted.
		if (listener && !m_rttBlueprintCallbacks.FindKey(listener))
		{
			listener->RemoveFromRoot();
		}
	}
}

void QuarrowRTTComms::deregisterAllRTTCallbacks()
{
	TMap<FString, UQWBlueprintRTTCallProxyBase*> listeners = std::move(m_rttBlueprintCallbacks);
	m_rttBlueprintCallbacks.Empty();
	for (const TPair<FString, UQWBlueprintRTTCallProxyBase*>& entry : listeners)
	{
		if (IsValid(entry.Value))
		{
			entry.Value->RemoveFromRoot();
			entry.Value->ConditionalBeginDestroy();
		}
	}
}
