/*
 * Turns a URL, protocol names and headers into a checked address for a new socket, and passes
 * settings through to the manager. The CreateWebSocket overloads funnel into the one taking an
 * array, where MakeAddress decides whether there is a socket at all. The setters filter or clamp
 * their input before storing it. The module object holds no settings itself, so its methods all
 * act on the same shared state.
 */
#include "WebSocketsModule.h"

#include "BeastWebSocket.h"
#include "GenericPlatform/GenericPlatformHttp.h"
#include "Modules/ModuleManager.h"
#include "WebSocketsManager.h"

#include <algorithm>
#include <cctype>
#include <cstring>

DEFINE_LOG_CATEGORY(LogWebSockets);

IMPLEMENT_MODULE(FWebSocketsModule, WebSockets)

namespace
{
	// A token of RFC 9110: the characters a header name or a protocol name may hold.
	bool IsToken(const std::string& Text)
	{
		static constexpr const char* Extra = "!#$%&'*+-.^_`|~";
		return !Text.empty() && std::all_of(Text.begin(), Text.end(), [](char C) {
			return std::isalnum(static_cast<unsigned char>(C)) || std::strchr(Extra, C) != nullptr;
		});
	}

	// A header value may hold neither line breaks nor other controls but the tab.
	bool IsFieldValue(const std::string& Text)
	{
		// Bytes from 0x80 up pass, so UTF-8 text is accepted. The cast matters where char is
		// signed: without it those bytes would be negative and count as controls.
		return std::none_of(Text.begin(), Text.end(), [](char C) {
			const unsigned char U = static_cast<unsigned char>(C);
			return (U < 0x20 && U != '\t') || U == 0x7F;
		});
	}

	// Fields that the handshake sets itself.
	bool IsHandshakeField(const std::string& Name)
	{
		static const char* const Names[] = {"host", "upgrade", "connection", "sec-websocket-key", "sec-websocket-version",
			"sec-websocket-extensions", "content-length", "transfer-encoding"};
		std::string Lower(Name);
		// The names in the list are lower case, so "Host" and "HOST" must be lowered to match.
		std::transform(Lower.begin(), Lower.end(), Lower.begin(), [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
		return std::any_of(std::begin(Names), std::end(Names), [&Lower](const char* N) { return Lower == N; });
	}

	// A bad URL or target yields no address, while a bad protocol or header is only left out with
	// a warning and the rest still goes through.
	TOptional<FWebSocketAddress> MakeAddress(const FString& Url, const TArray<FString>& Protocols, const TMap<FString, FString>& Headers)
	{
		const TOptional<FQWUrlParts> Parts = FGenericPlatformHttp::ParseUrl(Url);
		const FString Scheme = Parts.IsSet() ? Parts->Scheme : FString();
		if (!Parts.IsSet() || (Scheme != TEXT("ws") && Scheme != TEXT("wss")) || Parts->Host.IsEmpty())
		{
			UE_LOG(LogWebSockets, Error, TEXT("No WebSocket for a URL that is not a ws:// or wss:// URL"));
			return {};
		}
		FWebSocketAddress Address;
		Address.bSecure = Scheme == TEXT("wss");
		Address.Host = ToUtf8(Parts->Host);
		const uint16 DefaultPort = Address.bSecure ? 443 : 80;
		Address.Port = Parts->Port.IsSet() ? Parts->Port.GetValue() : DefaultPort;
		const bool bIpv6 = Address.Host.find(':') != std::string::npos;
		const std::string HostPart = bIpv6 ? "[" + Address.Host + "]" : Address.Host;
		Address.HostHeader = Address.Port == DefaultPort ? HostPart : HostPart + ":" + std::to_string(Address.Port);
		Address.Display = ToUtf8(Scheme) + "://" + HostPart + ":" + std::to_string(Address.Port);

		Address.Target = Parts->Path.IsEmpty() ? std::string("/") : ToUtf8(Parts->Path);
		if (!Parts->Query.IsEmpty()) Address.Target += "?" + ToUtf8(Parts->Query);
		// The target stands in the request line, where a space would end it and a line break would
		// start a new header. Nothing is escaped here, so the caller must pass it already encoded.
		const bool bTargetFits = std::none_of(Address.Target.begin(), Address.Target.end(), [](char C) {
			const unsigned char U = static_cast<unsigned char>(C);
			return U <= 0x20 || U == 0x7F;
		});
		if (!bTargetFits)
		{
			UE_LOG(LogWebSockets, Error, TEXT("No WebSocket for %s: its path or query holds spaces or control characters"), *FString(Address.Display));
			return {};
		}

		for (const FString& Protocol : Protocols)
		{
			std::string Name = ToUtf8(Protocol);
			if (IsToken(Name)) Address.Protocols.push_back(std::move(Name));
			else UE_LOG(LogWebSockets, Warning, TEXT("Protocol name \"%s\" is not a token; not offered to %s"), *Protocol, *FString(Address.Display));
		}
		for (const auto& Header : Headers)
		{
			std::string Name = ToUtf8(Header.Key);
			std::string Value = ToUtf8(Header.Value);
			if (!IsToken(Name) || !IsFieldValue(Value))
			{
				UE_LOG(LogWebSockets, Warning, TEXT("Upgrade header \"%s\" dropped: its name or value could break the request"), *Header.Key);
			}
			else if (IsHandshakeField(Name))
			{
				UE_LOG(LogWebSockets, Warning, TEXT("Upgrade header \"%s\" dropped: the handshake sets it"), *Header.Key);
			}
			else
			{
				Address.Headers.emplace_back(std::move(Name), std::move(Value));
			}
		}
		return Address;
	}
}

// The static flag starts the I/O on the first call only. After ShutdownModule, another Get does
// not restart it; StartupModule or the manager's AcquireIo does.
FWebSocketsModule& FWebSocketsModule::Get()
{
	static FWebSocketsModule Instance;
	static const bool bStarted = (FWebSocketsManager::Get().Startup(), true);
	(void)bStarted;
	return Instance;
}

TSharedPtr<IWebSocket> FWebSocketsModule::CreateWebSocket(const FString& Url, const FString& Protocol)
{
	return CreateWebSocket(Url, Protocol, TMap<FString, FString>());
}

TSharedPtr<IWebSocket> FWebSocketsModule::CreateWebSocket(const FString& Url, const FString& Protocol, const TMap<FString, FString>& UpgradeHeaders)
{
	TArray<FString> Protocols;
	// A comma-separated list, as the header writes it.
	TArray<FString> Parts;
	// Splitting drops empty parts, and the check after trimming drops those of blanks only: "chat,
	// , v2" gives "chat" and "v2".
	Protocol.ParseIntoArray(Parts, TEXT(","), true);
	for (const FString& Part : Parts)
	{
		const FString Name = Part.TrimStartAndEnd();
		if (!Name.IsEmpty()) Protocols.Add(Name);
	}
	return CreateWebSocket(Url, Protocols, UpgradeHeaders);
}

TSharedPtr<IWebSocket> FWebSocketsModule::CreateWebSocket(const FString& Url, const TArray<FString>& Protocols, const TMap<FString, FString>& UpgradeHeaders)
{
	TOptional<FWebSocketAddress> Address = MakeAddress(Url, Protocols, UpgradeHeaders);
	// Callers must be ready for null, which stands for a URL or target that was refused.
	if (!Address.IsSet()) return nullptr;
	return TSharedPtr<IWebSocket>(std::make_shared<FBeastWebSocket>(std::move(Address.GetValue())));
}

void FWebSocketsModule::StartupModule()
{
	FWebSocketsManager::Get().Startup();
}

void FWebSocketsModule::ShutdownModule()
{
	FWebSocketsManager::Get().Shutdown();
}

bool FWebSocketsModule::IsRunning() const
{
	return FWebSocketsManager::Get().IsRunning();
}

void FWebSocketsModule::SetCaFilePath(const FString& Path)
{
	const std::string Utf8 = ToUtf8(Path);
	// Capturing by reference is enough, as the manager runs the change before UpdateOptions
	// returns.
	FWebSocketsManager::Get().UpdateOptions([&Utf8](FWebSocketOptions& O) { O.CaFile = Utf8; });
}

FString FWebSocketsModule::GetCaFilePath() const
{
	return FString(FWebSocketsManager::Get().GetOptions().CaFile);
}

void FWebSocketsModule::SetConnectTimeout(float Seconds)
{
	// Written as a negation so that NaN is refused too; a refused value leaves the old timeout in
	// place.
	if (!(Seconds > 0.0f)) return;
	FWebSocketsManager::Get().UpdateOptions([Seconds](FWebSocketOptions& O) { O.ConnectTimeoutSeconds = Seconds; });
}

float FWebSocketsModule::GetConnectTimeout() const
{
	return static_cast<float>(FWebSocketsManager::Get().GetOptions().ConnectTimeoutSeconds);
}

void FWebSocketsModule::SetWriteFragmentSize(int32 Bytes)
{
	// Zero or less is stored as 0, and 1 to 7 are raised to 8, so 3 reads back as 8 while 20 stays
	// 20.
	const size_t Size = Bytes <= 0 ? 0 : std::max<size_t>(8, static_cast<size_t>(Bytes));
	FWebSocketsManager::Get().UpdateOptions([Size](FWebSocketOptions& O) { O.WriteFragmentSize = Size; });
}

int32 FWebSocketsModule::GetWriteFragmentSize() const
{
	return static_cast<int32>(FWebSocketsManager::Get().GetOptions().WriteFragmentSize);
}

void FWebSocketsModule::SetReceiveFragmentSize(int32 Bytes)
{
	// Unlike the write size, zero or less has no meaning of its own here and keeps the current
	// value.
	if (Bytes <= 0) return;
	FWebSocketsManager::Get().UpdateOptions([Bytes](FWebSocketOptions& O) { O.ReceiveFragmentSize = static_cast<size_t>(Bytes); });
}

int32 FWebSocketsModule::GetReceiveFragmentSize() const
{
	return static_cast<int32>(FWebSocketsManager::Get().GetOptions().ReceiveFragmentSize);
}

void FWebSocketsModule::SetMaxMessageSize(int32 Bytes)
{
	// Zero does not lift the limit; it is ignored, and the previous maximum stays in force.
	if (Bytes <= 0) return;
	FWebSocketsManager::Get().UpdateOptions([Bytes](FWebSocketOptions& O) { O.MaxMessageSize = static_cast<size_t>(Bytes); });
}

int32 FWebSocketsModule::GetMaxMessageSize() const
{
	// The cast loses nothing: the default of 16 MiB fits an int32, and the setter takes one.
	return static_cast<int32>(FWebSocketsManager::Get().GetOptions().MaxMessageSize);
}

int32 FWebSocketsModule::GetNumActiveConnections() const
{
	// Gives 0 while the module is stopped, without starting it.
	return FWebSocketsManager::Get().GetNumActiveConnections();
}
