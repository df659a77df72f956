/*
 * Owns the single module instance and wraps the manager, which holds the settings and does the
 * work. Construction sets up libcurl, then the manager, then starts it; destruction undoes this in
 * reverse. Text settings are converted to UTF-8 on the way in and back to engine text on the way
 * out.
 */
#include "HttpModule.h"

#include "CurlHttpRequest.h"
#include "HttpManager.h"

#include <curl/curl.h>

#include <cstdlib>

DEFINE_LOG_CATEGORY(LogHttp);

FHttpModule& FHttpModule::Get()
{
	static FHttpModule Instance;
	return Instance;
}

FHttpModule::FHttpModule()
{
	curl_global_init(CURL_GLOBAL_DEFAULT);
	Manager = std::make_unique<FHttpManager>();
	if (const char* CaFile = std::getenv("QW_HTTP_CA_FILE"))
	{
		const std::string Path = CaFile;
		// Set before Startup, so even the first request sees this path.
		Manager->UpdateSettings([&Path](FHttpSettings& S) { S.CaFile = Path; });
	}
	Manager->Startup();
}

FHttpModule::~FHttpModule()
{
	Manager->Shutdown();
	// The manager must be gone before curl_global_cleanup, after which libcurl may no longer be
	// used.
	Manager.reset();
	curl_global_cleanup();
}

TSharedRef<IHttpRequest, ESPMode::ThreadSafe> FHttpModule::CreateRequest()
{
	// Creating a request after ShutdownModule brings the manager back up. If that start fails, a
	// request is still returned, but StartTransfer will refuse it.
	if (!Manager->IsRunning()) Manager->Startup();
	return TSharedRef<IHttpRequest, ESPMode::ThreadSafe>(std::make_shared<FCurlHttpRequest>(*Manager));
}

void FHttpModule::StartupModule()
{
	Manager->Startup();
}

void FHttpModule::ShutdownModule()
{
	Manager->Shutdown();
}

bool FHttpModule::IsRunning() const
{
	return Manager->IsRunning();
}

void FHttpModule::SetCaFilePath(const FString& Path)
{
	const std::string Utf8 = ToUtf8(Path);
	Manager->UpdateSettings([&Utf8](FHttpSettings& S) { S.CaFile = Utf8; });
}

FString FHttpModule::GetCaFilePath() const
{
	return FString(Manager->GetSettings().CaFile);
}

void FHttpModule::SetHttpConnectionTimeout(float Seconds)
{
	// Written as a negated test so that NaN is refused along with zero and negative values; the
	// previous setting then stays.
	if (!(Seconds > 0.0f)) return;
	Manager->UpdateSettings([Seconds](FHttpSettings& S) { S.ConnectionTimeoutSeconds = Seconds; });
}

float FHttpModule::GetHttpConnectionTimeout() const
{
	return Manager->GetSettings().ConnectionTimeoutSeconds;
}

void FHttpModule::SetHttpTimeout(float Seconds)
{
	// Here zero, negative values and NaN are stored as 0, which means no time-out: -5 becomes 0,
	// 2.5 stays 2.5.
	const float Value = Seconds > 0.0f ? Seconds : 0.0f;
	Manager->UpdateSettings([Value](FHttpSettings& S) { S.TimeoutSeconds = Value; });
}

float FHttpModule::GetHttpTimeout() const
{
	return Manager->GetSettings().TimeoutSeconds;
}

void FHttpModule::SetProxyAddress(const FString& Url)
{
	const std::string Utf8 = ToUtf8(Url);
	Manager->UpdateSettings([&Utf8](FHttpSettings& S) { S.Proxy = Utf8; });
}

FString FHttpModule::GetProxyAddress() const
{
	return FString(Manager->GetSettings().Proxy);
}

int32 FHttpModule::GetNumActiveRequests() const
{
	return Manager->GetNumActiveRequests();
}

FHttpManager& FHttpModule::GetHttpManager()
{
	return *Manager;
}
