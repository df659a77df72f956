#pragma once

// What a service method puts on the wire, checked against the local backend: a signed-in client
// on loopback sends one call at a time, and the request body that the backend recorded must end
// in exactly the expected message {"service", "operation", "data"}, keys in order and values as
// the pipeline prints them. The backend answers operations it does not know with 200 {}, which
// must reach the call's callback.

#include "CommsTestSupport.h"
#include "LocalBackendFixture.h"
#include "Misc/EngineLoop.h"
#include "Misc/Guid.h"
#include "QuarrowAuthentication.h"
#include "RecordedRequests.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// One method call and the message it must send. Data is the request data as it stands in the
// condensed packet text.
struct FWireCase
{
	const char* Name;
	std::function<void(IServerCallback*)> Call;
	const char* Service;
	const char* Operation;
	const char* Data;
};

class ServiceWireTest : public QWLocalBackend::LocalBackendTest
{
protected:
	void SetUp() override
	{
		LocalBackendTest::SetUp();
		Clock = std::make_unique<FManualClock>(1000.0);
		Client = std::make_unique<QuarrowClient>();
		Client->initialize(FString(backend().dispatcherUrl()), TEXT("local-main-secret"), TEXT("10001"), TEXT("1.0.0"));
		Client->initializeIdentity(FString(), FGuid::NewGuid().ToString(EGuidFormats::DigitsWithHyphens));
		Client->getComms()->SetHeartbeatInterval(1000000);
		FReportLog LoginReports;
		FRecordingCallback Login(LoginReports, TEXT("login"));
		Client->getAuthenticationService()->authenticateAnonymous(true, &Login);
		ASSERT_TRUE(FramesUntil([&]() { return !LoginReports.empty(); }));
		ASSERT_TRUE(Client->isAuthenticated());
	}

	void TearDown() override
	{
		Client.reset();
		for (int32 Frame = 0; Frame < 3; ++Frame) FEngineLoop::Tick();
		Clock.reset();
	}

	bool FramesUntil(const std::function<bool()>& Done, double Seconds = 10.0)
	{
		return FEngineLoop::TickUntil([&]() { Client->runCallbacks(); return Done(); }, Seconds);
	}

	// With AnyAnswer, a call that the backend refuses is checked on the wire alike.
	void ExpectWire(const std::vector<FWireCase>& Cases, bool AnyAnswer = false)
	{
		for (const FWireCase& Case : Cases)
		{
			SCOPED_TRACE(Case.Name);
			ASSERT_TRUE(backend().clearRequests());
			FReportLog Reports;
			FRecordingCallback Callback(Reports, TEXT("case"));
			Case.Call(&Callback);
			ASSERT_TRUE(FramesUntil([&]() { return !Reports.empty(); })) << "no answer";
			ASSERT_EQ(Reports.size(), 1u);
			if (!AnyAnswer)
			{
				EXPECT_EQ(ToUtf8(Reports[0].Kind), "success") << ToUtf8(Reports[0].Json);
			}
			EXPECT_EQ(ToUtf8(Reports[0].Service), Case.Service);
			EXPECT_EQ(ToUtf8(Reports[0].Operation), Case.Operation);

			QWRecordedRequests::ExpectOneMessage(backend(), Case.Service, Case.Operation, Case.Data);
		}
	}

	std::unique_ptr<FManualClock> Clock;
	std::unique_ptr<QuarrowClient> Client;
};
