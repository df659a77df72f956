// File uploads end to end against the local backend, through the engine's HTTP module: the file
// service prepares the upload, the pipeline starts it from the answer, and the file-upload
// listener hears how it ended (completion, a refusal, a cancel, a time-out, a file that is gone,
// an answer that names another file). Time-outs run on the manual clock; only the loopback I/O
// is waited for, frame by frame.

#include "BlueprintProxies/QWBlueprintRestCallProxyBase.h"
#include "CommsTestSupport.h"
#include "HttpModule.h"
#include "ListenerProbe.h"
#include "LocalBackendFixture.h"
#include "Misc/EngineLoop.h"
#include "Misc/Guid.h"
#include "Misc/Paths.h"
#include "Misc/SecureHash.h"
#include "QuarrowFile.h"
#include "QuarrowWrapper.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <unistd.h>

namespace
{
	const TCHAR* const MainSecret = TEXT("local-main-secret");

	// Bigger than what the loopback socket buffers hold, so that a stalled server stalls the upload.
	constexpr int32 BigFileSize = 24 * 1024 * 1024;

	// Fills a buffer from a 32-bit xorshift generator with a fixed seed, so the same size gives
	// the same bytes in every run. The bytes do not follow a short repeating cycle, so a chunk
	// that is lost, doubled or out of place changes the MD5 that the upload test compares.
	std::string Pattern(int32 Size)
	{
		std::string Bytes(static_cast<size_t>(Size), '\0');
		// The start value must not be zero: shifts and exclusive-ors of zero stay zero, and the
		// whole file would be zero bytes. The type is unsigned so that bits shifted out at the top
		// are simply dropped.
		uint32 State = 2463534242u;
		for (char& Byte : Bytes)
		{
			State ^= State << 13;
			State ^= State >> 17;
			State ^= State << 5;
			// Only the low eight bits of each state are kept. The first round turns the seed into
			// 723471715, or 0x2B1F4D63, so the first byte is 0x63.
			Byte = static_cast<char>(State & 0xff);
		}
		return Bytes;
	}
}

// Each test gets a new client that is already logged in, with a probe listening for upload
// results. There are two separate logs: Reports takes the answers to service calls such as the
// login and the preparation, and Probe->Received takes the outcome of the transfers. A test
// normally scripts or throttles the backend, calls Prepare, and then waits for the probe.
class UploadIntegrationTest : public QWLocalBackend::LocalBackendTest
{
protected:
	void SetUp() override
	{
		LocalBackendTest::SetUp();
		Clock = std::make_unique<FManualClock>(1000.0);
		Client = std::make_unique<QuarrowClient>();
		Client->initialize(FString(backend().dispatcherUrl()), MainSecret, TEXT("10001"), TEXT("1.0.0"));
		// An interval this long keeps heartbeats out of the tests, even in the time-out test,
		// which moves the clock ahead by 10 s in every frame.
		Comms().SetHeartbeatInterval(1000000);

		Probe = UQWListenerProbe::Make();
		Listener = NewObject<UQWBlueprintRestCallProxyBase>(GetTransientPackage());
		Listener->OnCallback.AddDynamic(Probe, &UQWListenerProbe::Receive);
		Comms().RegisterFileUploadCallback(Listener);

		// The process id in the name keeps test processes that run at the same time out of each
		// other's files. Tests within one process share the name, so the folder is emptied before
		// it is created.
		Dir = std::filesystem::temp_directory_path() / (std::string("qw-upload-it-") + std::to_string(::getpid()));
		std::filesystem::remove_all(Dir);
		std::filesystem::create_directories(Dir);

		// Comes last because it needs the client. A failed assertion inside Login returns from
		// Login alone, but a fatal failure during SetUp still keeps the test body from running.
		Login();
	}

	// The order matters: deregistering needs the client, the drain needs the client gone so that
	// its requests are dropped, and the clock is destroyed after the client that ran under it.
	void TearDown() override
	{
		Comms().DeregisterFileUploadCallback();
		// From here on Comms, Files and FramesUntil may not be used, since they dereference
		// Client. That is why the wait below ticks the engine directly.
		Client.reset();
		// Let the HTTP module deliver what the dropped requests still had in flight.
		FEngineLoop::TickUntil([]() { return FHttpModule::Get().GetNumActiveRequests() == 0; }, 10.0);
		Probe->Release();
		CollectGarbage();
		Clock.reset();
		std::filesystem::remove_all(Dir);
	}

	QuarrowComms& Comms() { return *Client->getComms(); }
	QuarrowFile& Files() { return *Client->getFileService(); }

	// Engine frames, each followed by the client's pump, until Done holds (or the real-time limit).
	bool FramesUntil(const std::function<bool()>& Done, double Seconds = 20.0)
	{
		// The pump runs before Done is asked, so the condition sees what this very frame
		// delivered.
		return FEngineLoop::TickUntil([&]() { Client->runCallbacks(); return Done(); }, Seconds);
	}

	// A new random external id together with forceCreate makes a new player for every test, so no
	// test depends on what another one left in the backend.
	void Login()
	{
		FRecordingCallback& Callback = NewCallback(TEXT("login"));
		TSharedRef<FJsonObject> Data = MakeShared<FJsonObject>();
		Data->SetStringField(TEXT("authenticationType"), TEXT("Anonymous"));
		Data->SetStringField(TEXT("externalId"), FGuid::NewGuid().ToString(EGuidFormats::DigitsWithHyphens));
		Data->SetBoolField(TEXT("forceCreate"), true);
		// The call is allocated here and handed over; the test does not delete it. Its callback
		// stays owned by the fixture.
		Client->sendRequest(new ServerCall(ServiceName::AuthenticateV2, ServiceOperation::Authenticate, Data, &Callback));
		ASSERT_TRUE(FramesUntil([&]() { return !Reports.empty(); }));
		// The wait above ends on any answer, an error too, so success has to be checked
		// separately.
		ASSERT_TRUE(Client->isAuthenticated());
		// Prepare waits for Reports to be non-empty and reads its first entry. A login answer left
		// here would be taken for the answer to the preparation.
		Reports.clear();
	}

	// The callbacks are held by pointer, so the returned reference stays valid when the vector
	// grows. They live as long as the fixture, hence longer than the client that may still call
	// them.
	FRecordingCallback& NewCallback(const FString& Tag)
	{
		Callbacks.push_back(std::make_unique<FRecordingCallback>(Reports, Tag));
		return *Callbacks.back();
	}

	FString WriteFile(const std::string& Name, const std::string& Bytes)
	{
		const std::filesystem::path Path = Dir / Name;
		// The stream is a temporary, so it is flushed and closed at the end of this statement and
		// the file is complete before its path is returned. An existing file of the same name is
		// overwritten.
		std::ofstream(Path, std::ios::binary) << Bytes;
		return FString(Path.string());
	}

	// Prepares the upload of a local file and pumps until the backend has answered; the pipeline
	// has then started (or failed) the transfer. The upload id of the answer, empty on failure.
	FString Prepare(const FString& LocalPath, const std::function<void()>& BeforeAnswer = {})
	{
		FRecordingCallback& Callback = NewCallback(TEXT("prepare"));
		EXPECT_TRUE(Files().uploadFile(TEXT("saves"), FPaths::GetCleanFilename(LocalPath), false, true, LocalPath, &Callback));
		// The request has been accepted but no frame has run yet, so the client cannot have
		// handled an answer. A test can use this gap to change the file between the two steps.
		if (BeforeAnswer)
		{
			BeforeAnswer();
		}
		EXPECT_TRUE(FramesUntil([&]() { return !Reports.empty(); }));
		// The expectation above does not stop the function on a time-out, so the empty log must be
		// ruled out before the first entry is read.
		if (Reports.empty() || Reports[0].Kind != TEXT("success"))
		{
			ADD_FAILURE() << "the preparation was not answered with success";
			return FString();
		}
		// The text is parsed before the log is cleared, because it belongs to the entry that the
		// clearing destroys.
		const TSharedPtr<FJsonObject> Entry = ParseObject(Reports[0].Json);
		Reports.clear();
		const TSharedPtr<FJsonObject> Details = Entry->GetObjectField(TEXT("data"))->GetObjectField(TEXT("fileDetails"));
		return Details->GetStringField(TEXT("uploadId"));
	}

	// Pumps until the file-upload listener has heard of one upload.
	const UQWListenerProbe::FReceived& WaitForReport()
	{
		EXPECT_TRUE(FramesUntil([&]() { return Probe->Received.Num() > 0; }));
		// A static object gives the failure path something valid to refer to. On success the
		// reference points into the probe's array and holds just until that array changes.
		static const UQWListenerProbe::FReceived None;
		return Probe->Received.Num() > 0 ? Probe->Received[0] : None;
	}

	// An upload report carries the upload id in both the service name and the service operation.
	// In these tests the status is the HTTP status when the server answered and 900 when the
	// client ended the upload itself. The reason is 0 for success, 90100 for a cancel, 90101 for a
	// time-out and 90102 for other failures.
	static void ExpectRecord(const FQW_ReturnData& Record, const FString& UploadId, int32 Status, int32 Reason)
	{
		EXPECT_TRUE(Record.ServiceName.Equals(UploadId, ESearchCase::CaseSensitive)) << ToUtf8(Record.ServiceName);
		EXPECT_TRUE(Record.ServiceOperation.Equals(UploadId, ESearchCase::CaseSensitive)) << ToUtf8(Record.ServiceOperation);
		EXPECT_EQ(Record.StatusCode, Status);
		EXPECT_EQ(Record.ReasonCode, Reason);
	}

	// The uploader requests that the backend recorded.
	TArray<TSharedPtr<FJsonValue>> UploaderRequests() const
	{
		// The filter leaves out the dispatcher's traffic, such as the login and the preparation,
		// so a test can count the transfers alone.
		const QWLocalBackend::HttpResult Result = backend().control("GET", "/requests?listener=uploader");
		const TSharedPtr<FJsonObject> Json = ParseObject(FString(Result.body));
		return Json.IsValid() ? Json->GetArrayField(TEXT("requests")) : TArray<TSharedPtr<FJsonValue>>();
	}

	// The backend's record of one upload (without its content when it holds none).
	TSharedPtr<FJsonObject> BackendUpload(const FString& UploadId) const
	{
		const TSharedPtr<FJsonObject> Json = ParseObject(FString(backend().uploads()));
		if (!Json.IsValid())
		{
			return nullptr;
		}
		for (const TSharedPtr<FJsonValue>& Upload : Json->GetArrayField(TEXT("uploads")))
		{
			// The comparison is case-sensitive on purpose of precision: the == operator of FString
			// ignores case and could accept a different id.
			if (Upload->AsObject()->GetStringField(TEXT("uploadId")).Equals(UploadId, ESearchCase::CaseSensitive))
			{
				return Upload->AsObject();
			}
		}
		return nullptr;
	}

	// All three queries give -1 for an id that is no longer known. The progress is also -1 before
	// the first byte is sent, so it is the total, known as soon as Prepare returns, that tells a
	// finished upload from one that has not begun.
	void ExpectForgotten(const FString& UploadId)
	{
		EXPECT_EQ(Files().getUploadProgress(UploadId), -1.0f);
		EXPECT_EQ(Files().getUploadBytesTransferred(UploadId), -1);
		EXPECT_EQ(Files().getUploadTotalBytesToTransfer(UploadId), -1);
	}

	std::unique_ptr<FManualClock> Clock;
	std::unique_ptr<QuarrowClient> Client;
	UQWListenerProbe* Probe = nullptr;
	UQWBlueprintRestCallProxyBase* Listener = nullptr;
	// Every recording callback writes into this log by reference. It is declared before Callbacks
	// and is therefore destroyed after them.
	FReportLog Reports;
	std::vector<std::unique_ptr<FRecordingCallback>> Callbacks;
	std::filesystem::path Dir;
};

TEST_F(UploadIntegrationTest, UploadsTheFileAndReportsTheServersAnswer)
{
	const std::string Bytes = Pattern(300 * 1024);
	const FString Path = WriteFile("save game.bin", Bytes);
	const FString UploadId = Prepare(Path);
	ASSERT_FALSE(UploadId.IsEmpty());
	// The size, 307200 bytes, is known as soon as the preparation has been answered, before the
	// test runs any further frame.
	EXPECT_EQ(Files().getUploadTotalBytesToTransfer(UploadId), 300 * 1024);
	// Ids are matched ignoring case.
	EXPECT_EQ(Files().getUploadTotalBytesToTransfer(UploadId.ToUpper()), 300 * 1024);

	const UQWListenerProbe::FReceived& Report = WaitForReport();
	ExpectRecord(Report.AdditionalData, UploadId, 200, 0);
	const TSharedPtr<FJsonObject> Answer = ParseObject(Report.JsonData);
	ASSERT_TRUE(Answer.IsValid()) << ToUtf8(Report.JsonData);
	EXPECT_EQ(Answer->GetObjectField(TEXT("data"))->GetObjectField(TEXT("fileDetails"))->GetStringField(TEXT("uploadId")), UploadId);
	ExpectForgotten(UploadId);

	// What arrived is the file, byte for byte, sent once as one PUT.
	const TSharedPtr<FJsonObject> Stored = BackendUpload(UploadId);
	ASSERT_TRUE(Stored.IsValid());
	EXPECT_TRUE(Stored->GetBoolField(TEXT("complete")));
	EXPECT_EQ(Stored->GetStringField(TEXT("md5")), FMD5::HashBytes(reinterpret_cast<const uint8*>(Bytes.data()), Bytes.size()));
	const TArray<TSharedPtr<FJsonValue>> Puts = UploaderRequests();
	// Fatal, because the lines below read the first entry.
	ASSERT_EQ(Puts.Num(), 1);
	const TSharedPtr<FJsonObject> Put = Puts[0]->AsObject();
	EXPECT_EQ(ToUtf8(Put->GetStringField(TEXT("method"))), "PUT");
	EXPECT_EQ(Put->GetObjectField(TEXT("query"))->GetStringField(TEXT("uploadId")), UploadId);
	EXPECT_EQ(Put->GetObjectField(TEXT("query"))->GetStringField(TEXT("sessionId")), Client->getSessionId());
}

TEST_F(UploadIntegrationTest, ProgressFollowsTheBytesSent)
{
	// Set before Prepare, since the transfer starts from the answer to the preparation and would
	// otherwise begin at full speed. Here 0 stops the reading and -1 lifts the limit again.
	ASSERT_TRUE(backend().throttleUploads(0));
	const FString UploadId = Prepare(WriteFile("big.bin", Pattern(BigFileSize)));
	ASSERT_FALSE(UploadId.IsEmpty());
	EXPECT_EQ(Files().getUploadProgress(UploadId), -1.0f);

	// The server reads nothing: the transfer stands somewhere inside the file.
	ASSERT_TRUE(FramesUntil([&]() { return Files().getUploadBytesTransferred(UploadId) > 0; }));
	// Both values are read with no frame in between, so they describe the same moment and can be
	// compared exactly. With 6 MiB of the 24 MiB sent, the progress would be 0.25.
	const int32 Sent = Files().getUploadBytesTransferred(UploadId);
	const float Progress = Files().getUploadProgress(UploadId);
	EXPECT_LT(Sent, BigFileSize);
	EXPECT_GT(Progress, 0.0f);
	EXPECT_LT(Progress, 1.0f);
	EXPECT_FLOAT_EQ(Progress, static_cast<float>(Sent) / static_cast<float>(BigFileSize));
	EXPECT_EQ(Probe->Received.Num(), 0);

	ASSERT_TRUE(backend().throttleUploads(-1));
	ExpectRecord(WaitForReport().AdditionalData, UploadId, 200, 0);
	ExpectForgotten(UploadId);
}

TEST_F(UploadIntegrationTest, CancelStopsTheTransfer)
{
	ASSERT_TRUE(backend().throttleUploads(0));
	const FString UploadId = Prepare(WriteFile("big.bin", Pattern(BigFileSize)));
	ASSERT_FALSE(UploadId.IsEmpty());
	// Waits for the first bytes so that the cancel meets a transfer that is under way, not one
	// still waiting to start.
	ASSERT_TRUE(FramesUntil([&]() { return Files().getUploadBytesTransferred(UploadId) > 0; }));

	Files().cancelUpload(UploadId);
	const UQWListenerProbe::FReceived& Report = WaitForReport();
	ExpectRecord(Report.AdditionalData, UploadId, 900, 90100);
	EXPECT_TRUE(Report.JsonData.Equals(UQuarrowWrapper::buildErrorJson(900, 90100, TEXT("Upload of big.bin canceled by user")), ESearchCase::CaseSensitive));
	ExpectForgotten(UploadId);

	// The cancelled request still completes inside the engine; nothing of it reaches a report.
	ASSERT_TRUE(FramesUntil([]() { return FHttpModule::Get().GetNumActiveRequests() == 0; }));
	for (int32 Frame = 0; Frame < 3; ++Frame)
	{
		FEngineLoop::Tick();
		Client->runCallbacks();
	}
	EXPECT_EQ(Probe->Received.Num(), 1);
	// The limit is lifted only after the request has ended, so the rest of the file cannot slip
	// through and complete the upload.
	ASSERT_TRUE(backend().throttleUploads(-1));
	const TSharedPtr<FJsonObject> Stored = BackendUpload(UploadId);
	ASSERT_TRUE(Stored.IsValid());
	EXPECT_FALSE(Stored->GetBoolField(TEXT("complete")));
}

TEST_F(UploadIntegrationTest, TimesOutWhenTheTransferStaysTooSlow)
{
	// Every rate counts as too slow; the clock moves 10 s a frame while the server reads slowly.
	Comms().SetUploadLowTransferRateThreshold(std::numeric_limits<int32>::max());
	// At 10 s a frame, this limit is reached after a handful of frames, without waiting 30 s in
	// real time.
	Comms().SetUploadLowTransferRateTimeout(30);
	ASSERT_TRUE(backend().throttleUploads(2 * 1024 * 1024));
	const FString UploadId = Prepare(WriteFile("big.bin", Pattern(BigFileSize)));
	ASSERT_FALSE(UploadId.IsEmpty());

	// The pump in FramesUntil runs before this lambda, so each advance of the clock is first seen
	// by the client in the next frame.
	ASSERT_TRUE(FramesUntil([&]() {
		Clock->Advance(10.0);
		return Probe->Received.Num() > 0;
	}));
	const UQWListenerProbe::FReceived& Report = Probe->Received[0];
	ExpectRecord(Report.AdditionalData, UploadId, 900, 90101);
	EXPECT_TRUE(Report.JsonData.Equals(UQuarrowWrapper::buildErrorJson(900, 90101, TEXT("Upload of big.bin timed out")), ESearchCase::CaseSensitive));
	ExpectForgotten(UploadId);
}

TEST_F(UploadIntegrationTest, RefusedUploadIsAFailureWithTheHttpStatus)
{
	struct FCase
	{
		const char* Name;
		const char* Script;
		int32 Status;
		// The text expected in the error: the server's body when it sent one, otherwise a text
		// that names the file and the status.
		const TCHAR* Message;
	};
	const FCase Cases[] = {
		{"503 with a text", R"({"action":"status","target":"uploader","status":503,"body":"busy"})", 503, TEXT("busy")},
		{"500 without a body", R"({"action":"status","target":"uploader","status":500,"body":""})", 500,
			TEXT("Upload of small.bin failed with HTTP status 500")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// WaitForReport returns the first entry, so the previous case's report must be gone or it
		// would be taken for this one.
		Probe->Received.Reset();
		ASSERT_TRUE(backend().script(Case.Script));
		const FString UploadId = Prepare(WriteFile("small.bin", Pattern(1000)));
		ASSERT_FALSE(UploadId.IsEmpty());
		const UQWListenerProbe::FReceived& Report = WaitForReport();
		ExpectRecord(Report.AdditionalData, UploadId, Case.Status, 90102);
		EXPECT_TRUE(Report.JsonData.Equals(UQuarrowWrapper::buildErrorJson(Case.Status, 90102, Case.Message), ESearchCase::CaseSensitive))
			<< ToUtf8(Report.JsonData);
		ExpectForgotten(UploadId);
	}
}

TEST_F(UploadIntegrationTest, UnknownUploadIsRefusedAndIdsAreEncoded)
{
	// The backend's answer names an upload it never prepared, with an id that needs encoding.
	const FString Path = WriteFile("small.bin", Pattern(1000));
	// The answer has to name the very path that was asked for, or nothing would be sent at all.
	// The path is quoted as JSON text, and the three closing braces end fileDetails, data and the
	// entry.
	const std::string Entry = std::string(R"({"status":200,"data":{"fileDetails":{"uploadId":"a b&c=d/e","localPath":)")
		+ QWLocalBackend::jsonQuote(ToUtf8(Path)) + "}}}";
	ASSERT_TRUE(backend().scriptEntry("file", "PREPARE_USER_UPLOAD", Entry));
	const FString UploadId = Prepare(Path);
	ASSERT_EQ(ToUtf8(UploadId), "a b&c=d/e");

	const UQWListenerProbe::FReceived& Report = WaitForReport();
	ExpectRecord(Report.AdditionalData, UploadId, 404, 90102);
	EXPECT_TRUE(Report.JsonData.Contains(TEXT("Unknown upload"))) << ToUtf8(Report.JsonData);

	const TArray<TSharedPtr<FJsonValue>> Puts = UploaderRequests();
	ASSERT_EQ(Puts.Num(), 1);
	const TSharedPtr<FJsonObject> Put = Puts[0]->AsObject();
	// The space becomes %20, & becomes %26, = becomes %3D and / becomes %2F. Left as they are, the
	// & would end the id at "a b" and start a parameter named c.
	EXPECT_TRUE(Put->GetStringField(TEXT("target")).StartsWith(TEXT("/uploader?uploadId=a%20b%26c%3Dd%2Fe&sessionId="), ESearchCase::CaseSensitive))
		<< ToUtf8(Put->GetStringField(TEXT("target")));
	EXPECT_EQ(Put->GetObjectField(TEXT("query"))->GetStringField(TEXT("uploadId")), UploadId);
	EXPECT_EQ(Put->GetObjectField(TEXT("query"))->GetStringField(TEXT("sessionId")), Client->getSessionId());
}

TEST_F(UploadIntegrationTest, FileGoneBeforeTheAnswerIsReportedAndRemoved)
{
	const FString Path = WriteFile("vanishing.bin", Pattern(1000));
	// The file still exists when uploadFile accepts it and is deleted before the answer is
	// handled, so the failure arises when the transfer starts.
	const FString UploadId = Prepare(Path, [&]() { std::filesystem::remove(ToUtf8(Path)); });
	ASSERT_FALSE(UploadId.IsEmpty());

	const UQWListenerProbe::FReceived& Report = WaitForReport();
	ExpectRecord(Report.AdditionalData, UploadId, 900, 90102);
	EXPECT_TRUE(Report.JsonData.Equals(
		UQuarrowWrapper::buildErrorJson(900, 90102, FString::Printf(TEXT("Failed uploading file at '%s': File not found"), *Path)),
		ESearchCase::CaseSensitive)) << ToUtf8(Report.JsonData);
	ExpectForgotten(UploadId);
	EXPECT_EQ(UploaderRequests().Num(), 0);
}

TEST_F(UploadIntegrationTest, AnswerNamingAnotherFileSendsNothing)
{
	const FString Asked = WriteFile("asked.bin", Pattern(1000));
	// This file really exists, so the failure cannot come from a missing file; it comes from the
	// answer naming a path other than the one requested.
	const FString Other = WriteFile("secret.txt", "do not send");
	const std::string Entry = std::string(R"({"status":200,"data":{"fileDetails":{"uploadId":"x1","localPath":)")
		+ QWLocalBackend::jsonQuote(ToUtf8(Other)) + "}}}";
	ASSERT_TRUE(backend().scriptEntry("file", "PREPARE_USER_UPLOAD", Entry));
	const FString UploadId = Prepare(Asked);
	ASSERT_EQ(ToUtf8(UploadId), "x1");

	const UQWListenerProbe::FReceived& Report = WaitForReport();
	ExpectRecord(Report.AdditionalData, UploadId, 900, 90102);
	ExpectForgotten(UploadId);
	// The report alone would not prove that the other file stayed local; the empty list of
	// uploader requests does.
	EXPECT_EQ(UploaderRequests().Num(), 0);
}
