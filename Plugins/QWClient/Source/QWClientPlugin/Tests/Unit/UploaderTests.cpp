// The file uploader on its own, against a scripted HTTP request: the PUT it makes, progress and
// the two time-outs on the manual clock, completion, cancel, the failures of files that cannot
// be sent, and the uploader's lifetime relative to its request.

#include "QWFileUploader.h"

#include "CommsTestPeer.h"
#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "HAL/PlatformTime.h"
#include "HttpModule.h"
#include "JsonUtil.h"
#include "QuarrowClient.h"
#include "QuarrowFile.h"
#include "QuarrowWrapper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
	// A finished answer made of a status code and a text. The body can be read as a string alone:
	// GetContent stays empty whatever the text is, so an uploader that read the bytes would see no
	// body.
	class FScriptedResponse final : public IHttpResponse
	{
	public:
		FScriptedResponse(int32 InCode, FString InBody) : Code(InCode), Body(std::move(InBody)) {}
		FString GetURL() const override { return FString(); }
		FString GetHeader(const FString&) const override { return FString(); }
		TArray<FString> GetAllHeaders() const override { return {}; }
		FString GetContentType() const override { return TEXT("application/json"); }
		uint64 GetContentLength() const override { return static_cast<uint64>(Body.Len()); }
		const TArray<uint8>& GetContent() const override { return Empty; }
		int32 GetResponseCode() const override { return Code; }
		FString GetContentAsString() const override { return Body; }

	private:
		int32 Code;
		FString Body;
		TArray<uint8> Empty;
	};

	// A request whose progress and completion the test delivers by hand. Like the engine's, a
	// cancel makes the request finish as failed, delivered later.
	class FScriptedRequest final : public IHttpRequest, public TSharedFromThis<FScriptedRequest>
	{
	public:
		FString GetURL() const override { return Url; }
		FString GetHeader(const FString& Name) const override
		{
			// The first header with the name wins, and a name that was not set gives an empty
			// string.
			for (const TPair<FString, FString>& Header : Headers)
			{
				if (Header.Key == Name)
				{
					return Header.Value;
				}
			}
			return FString();
		}
		TArray<FString> GetAllHeaders() const override
		{
			TArray<FString> All;
			for (const TPair<FString, FString>& Header : Headers)
			{
				All.Add(Header.Key + TEXT(": ") + Header.Value);
			}
			return All;
		}
		FString GetContentType() const override { return GetHeader(TEXT("Content-Type")); }
		uint64 GetContentLength() const override { return static_cast<uint64>(Content.Num()); }
		const TArray<uint8>& GetContent() const override { return Content; }
		FString GetVerb() const override { return Verb; }
		void SetVerb(const FString& InVerb) override { Verb = InVerb; }
		void SetURL(const FString& InUrl) override { Url = InUrl; }
		// Adds without replacing, so a header set twice appears twice and breaks the test that
		// expects exactly one.
		void SetHeader(const FString& Name, const FString& Value) override { Headers.Add(TPair<FString, FString>(Name, Value)); }
		void AppendToHeader(const FString& Name, const FString& Value) override { SetHeader(Name, Value); }
		void SetContent(const TArray<uint8>& Payload) override { Content = Payload; }
		void SetContent(TArray<uint8>&& Payload) override { Content = std::move(Payload); }
		// The whole file must arrive as a byte array through SetContent; a body given as a string
		// or as a streamed file fails the running test.
		void SetContentAsString(const FString&) override { ADD_FAILURE() << "the uploader sends bytes"; }
		bool SetContentAsStreamedFile(const FString&) override { ADD_FAILURE() << "the uploader sends bytes"; return false; }
		// Counted so that a test can require zero: the uploader judges its time-outs itself at
		// progress reports and sets none on the request.
		void SetTimeout(float) override { ++TimeoutCalls; }
		void ClearTimeout() override {}
		TOptional<float> GetTimeout() const override { return TOptional<float>(); }
		// The status becomes Processing even when the start is refused. As with a started request,
		// the end then has to come through DeliverFailure.
		bool ProcessRequest() override
		{
			++ProcessCalls;
			Status = EHttpRequestStatus::Processing;
			return bStartSucceeds;
		}
		// Does not call the completion delegate. A test that wants the late, failed completion of
		// a cancelled request calls DeliverFailure afterwards, which leaves room to check the
		// state in between.
		void CancelRequest() override
		{
			++CancelCalls;
			Status = EHttpRequestStatus::Failed;
		}
		EHttpRequestStatus::Type GetStatus() const override { return Status; }
		EHttpFailureReason GetFailureReason() const override { return EHttpFailureReason::None; }
		const FHttpResponsePtr GetResponse() const override { return nullptr; }
		float GetElapsedTime() const override { return 0.0f; }
		FHttpRequestCompleteDelegate& OnProcessRequestComplete() override { return CompleteDelegate; }
		FHttpRequestProgressDelegate64& OnRequestProgress64() override { return ProgressDelegate; }

		// AsShared needs the request to be owned by a shared reference, as the factories below
		// make it. The last argument is the count of bytes received, which plays no part here.
		void DeliverProgress(uint64 BytesSent)
		{
			ProgressDelegate.ExecuteIfBound(FHttpRequestPtr(AsShared()), BytesSent, 0);
		}
		// The final true means that an answer arrived, not that it was a good one. It is passed
		// for a 404 or a 500 too, so telling success from failure by the code is left to the
		// uploader.
		void DeliverCompletion(int32 Code, const FString& Body)
		{
			Status = EHttpRequestStatus::Succeeded;
			CompleteDelegate.ExecuteIfBound(FHttpRequestPtr(AsShared()), FHttpResponsePtr(MakeShared<FScriptedResponse>(Code, Body)), true);
		}
		// The transport failed: no response object and false, so the uploader must not read a
		// response here.
		void DeliverFailure()
		{
			Status = EHttpRequestStatus::Failed;
			CompleteDelegate.ExecuteIfBound(FHttpRequestPtr(AsShared()), nullptr, false);
		}

		FString Url;
		FString Verb = TEXT("GET");
		TArray<TPair<FString, FString>> Headers;
		TArray<uint8> Content;
		EHttpRequestStatus::Type Status = EHttpRequestStatus::NotStarted;
		bool bStartSucceeds = true;
		int32 ProcessCalls = 0;
		int32 CancelCalls = 0;
		int32 TimeoutCalls = 0;
		// The uploader binds itself to these two delegates, and the bindings keep it alive while
		// the request exists. The lifetime tests rest on this.
		FHttpRequestCompleteDelegate CompleteDelegate;
		FHttpRequestProgressDelegate64 ProgressDelegate;
	};

	using FUploaderRef = TSharedRef<QWFileUploader>;

	// Gives a test its own directory, a manual clock, a captured log and the list of requests
	// made. A test starts an uploader, moves the clock, delivers events through the scripted
	// request and then reads the uploader's public record.
	class UploaderTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// The process id and the test name keep tests that run at the same time out of each
			// other's files.
			const std::string name = std::string("qw-uploader-") + std::to_string(::getpid()) + "-"
				+ ::testing::UnitTest::GetInstance()->current_test_info()->name();
			Dir = std::filesystem::temp_directory_path() / name;
			// Clears what an aborted run with the same process id may have left behind.
			std::filesystem::remove_all(Dir);
			std::filesystem::create_directories(Dir);
			// The sink captures this fixture, so TearDown has to put the previous one back before
			// the fixture is destroyed.
			PreviousSink = FLog::SetSink([this](const FLogMessage& Message) { Logs.Add(Message); });
		}

		void TearDown() override
		{
			FLog::SetSink(PreviousSink);
			std::filesystem::remove_all(Dir);
		}

		FString WriteFile(const std::string& FileName, const std::string& Bytes)
		{
			const std::filesystem::path Path = Dir / FileName;
			// The stream is a temporary, closed at the end of this statement, so the bytes are on
			// disk before the path is returned. Binary mode keeps them unchanged.
			std::ofstream(Path, std::ios::binary) << Bytes;
			return FString(Path.string());
		}

		// The uploader makes its requests here; the list holds started requests as the HTTP
		// module does, until the test lets them go.
		FUploaderRef MakeUploader(bool bLogging = false, int32 LowRateTimeout = 120, int32 Threshold = 50, int32 OverallTimeout = 120)
		{
			FUploaderRef Uploader = MakeShared<QWFileUploader>(bLogging, LowRateTimeout, Threshold, OverallTimeout);
			// The factory captures the fixture and files the requests in order of creation, so
			// index 0 is the first one since the list was last cleared.
			Uploader->SetHttpRequestFactory([this]() {
				TSharedRef<FScriptedRequest> Request = MakeShared<FScriptedRequest>();
				Requests.Add(Request);
				return FHttpRequestRef(Request);
			});
			return Uploader;
		}

		// Writes the same data.bin at each call and starts one upload of it. The result is checked
		// with EXPECT because a fatal assertion cannot be used in a function that returns a value.
		FUploaderRef StartUpload(const std::string& Bytes = std::string(1000, 'x'), bool bLogging = false, int32 LowRateTimeout = 120,
			int32 Threshold = 50, int32 OverallTimeout = 120)
		{
			FUploaderRef Uploader = MakeUploader(bLogging, LowRateTimeout, Threshold, OverallTimeout);
			EXPECT_TRUE(Uploader->UploadFile(WriteFile("data.bin", Bytes), TEXT("session-1"), TEXT("upload-1"), TEXT("http://127.0.0.1:1/uploader")));
			return Uploader;
		}

		// The reference is good while the request stays in the list; clearing the list may destroy
		// the request. A request must have been made first.
		FScriptedRequest& Request(int32 Index = 0) { return *Requests[Index]; }

		// Counts exact matches of level and text, letter case included. A trailing newline counts
		// too: some of the uploader's messages end with one and others do not.
		int32 CountLogs(ELogVerbosity::Type Verbosity, const FString& Text) const
		{
			int32 Count = 0;
			for (const FLogMessage& Message : Logs)
			{
				Count += (Message.Verbosity == Verbosity && Message.Message.Equals(Text, ESearchCase::CaseSensitive)) ? 1 : 0;
			}
			return Count;
		}

		// Checks the four parts of a failure together. The expected response is built from the
		// same status, reason and message, so the record's numbers and its JSON cannot drift apart
		// unnoticed.
		static void ExpectFailure(const QWFileUploader& Uploader, int32 Status, int32 Reason, const FString& Message)
		{
			EXPECT_EQ(Uploader.m_status, QWFileUploader::UploadStatus::Failed);
			EXPECT_EQ(Uploader.m_statusCode, Status);
			EXPECT_EQ(Uploader.m_reasonCode, Reason);
			EXPECT_TRUE(Uploader.m_response.Equals(UQuarrowWrapper::buildErrorJson(Status, Reason, Message), ESearchCase::CaseSensitive))
				<< ToUtf8(Uploader.m_response);
		}

		// Starts at 5000 and not at zero, so a start time that was never set cannot pass for a
		// recorded one.
		FManualClock Clock{5000.0};
		std::filesystem::path Dir;
		// Strong references. Together with the delegates inside the requests they decide how long
		// an uploader lives once its test has let go of it.
		TArray<TSharedRef<FScriptedRequest>> Requests;
		TArray<FLogMessage> Logs;
		FLog::FSink PreviousSink;
	};

	TEST_F(UploaderTest, StartsOnePutOfTheWholeFileWithEncodedIds)
	{
		struct FCase
		{
			const TCHAR* UploadId;
			const TCHAR* SessionId;
			const TCHAR* Query;
		};
		// The second case puts separators inside the values: the & and = of the upload id must
		// become %26 and %3D or they would split the query. The third shows that a letter outside
		// ASCII is sent as its UTF-8 bytes, é as %C3%A9, and that an empty session id keeps its
		// key.
		const FCase Cases[] = {
			{TEXT("u-1"), TEXT("s1"), TEXT("?uploadId=u-1&sessionId=s1")},
			{TEXT("a b&c=d"), TEXT("x+y%z/#"), TEXT("?uploadId=a%20b%26c%3Dd&sessionId=x%2By%25z%2F%23")},
			{TEXT("\u00e9"), TEXT(""), TEXT("?uploadId=%C3%A9&sessionId=")},
		};
		// The length is given because the data begins with a zero byte, at which a plain C string
		// would end. Two bytes, seven letters and one last byte make the 10 checked below.
		const std::string Bytes("\x00\x01payload\xff", 10);
		for (const FCase& Case : Cases)
		{
			// Drops the previous case's request so that Request() means this case's.
			Requests.Reset();
			FUploaderRef Uploader = MakeUploader();
			const FString Path = WriteFile("dir name.bin", Bytes);
			// The session id comes before the upload id in the call but after it in the URL. Both
			// are strings, so swapping them would compile.
			ASSERT_TRUE(Uploader->UploadFile(Path, Case.SessionId, Case.UploadId, TEXT("http://127.0.0.1:9/uploader")));

			ASSERT_EQ(Requests.Num(), 1);
			EXPECT_EQ(ToUtf8(Request().GetURL()), ToUtf8(FString(TEXT("http://127.0.0.1:9/uploader")) + Case.Query));
			EXPECT_EQ(ToUtf8(Request().GetVerb()), "PUT");
			ASSERT_EQ(Request().GetAllHeaders().Num(), 1);
			EXPECT_EQ(ToUtf8(Request().GetAllHeaders()[0]), "Content-Type: application/octet-stream");
			// Built from pointer and length so that the zero byte is compared too.
			EXPECT_EQ(std::string(reinterpret_cast<const char*>(Request().GetContent().GetData()), Request().GetContent().Num()), Bytes);
			EXPECT_EQ(Request().ProcessCalls, 1);
			EXPECT_EQ(Request().TimeoutCalls, 0);

			EXPECT_EQ(Uploader->m_status, QWFileUploader::UploadStatus::Uploading);
			EXPECT_TRUE(Uploader->m_uploadId.Equals(Case.UploadId, ESearchCase::CaseSensitive));
			EXPECT_EQ(ToUtf8(Uploader->m_fileName), "dir name.bin");
			EXPECT_EQ(Uploader->m_totalBytesToTransfer, 10);
			// -1 means that no progress report has come yet, which differs from a report of zero
			// bytes sent.
			EXPECT_EQ(Uploader->m_bytesTransferred, -1);
			EXPECT_EQ(Uploader->m_progress, -1.0f);
			EXPECT_EQ(Uploader->m_startTime, 5000.0);
		}
	}

	TEST_F(UploaderTest, LogsTheStartOnlyWithLoggingOn)
	{
		// The log is not cleared between the two uploads, so the single line counted at the end
		// must come from the second.
		StartUpload(std::string(4, 'a'), /*bLogging*/ false);
		EXPECT_EQ(CountLogs(ELogVerbosity::Log, TEXT("Uploading file 'data.bin'\n")), 0);
		StartUpload(std::string(4, 'a'), /*bLogging*/ true);
		EXPECT_EQ(CountLogs(ELogVerbosity::Log, TEXT("Uploading file 'data.bin'\n")), 1);
	}

	TEST_F(UploaderTest, MissingFileFailsAtOnceWithoutARequest)
	{
		FUploaderRef Uploader = MakeUploader();
		const FString Path = FString((Dir / "nothing-here.bin").string());
		EXPECT_FALSE(Uploader->UploadFile(Path, TEXT("s"), TEXT("up-7"), TEXT("http://127.0.0.1:1/uploader")));

		EXPECT_EQ(Requests.Num(), 0);
		EXPECT_TRUE(Uploader->m_uploadId.Equals(TEXT("up-7"), ESearchCase::CaseSensitive));
		ExpectFailure(*Uploader, 900, 90102, FString::Printf(TEXT("Failed uploading file at '%s': File not found"), *Path));
		// The logged line ends with a newline that the message in the JSON does not have.
		EXPECT_EQ(CountLogs(ELogVerbosity::Error, FString::Printf(TEXT("Failed uploading file at '%s': File not found\n"), *Path)), 1);

		// A cancel before the report makes it a cancelled failure, and touches no request.
		Uploader->CancelUpload();
		// The reason changes from 90102 to 90100: a cancel replaces a failure that is already
		// recorded.
		EXPECT_EQ(Uploader->m_reasonCode, 90100);
		EXPECT_EQ(Requests.Num(), 0);
		EXPECT_FALSE(Uploader->UploadFile(Path, TEXT("s"), TEXT("up-7"), TEXT("http://127.0.0.1:1/uploader")));
	}

	TEST_F(UploaderTest, UnreadableFileIsNeverSentAsAnEmptyBody)
	{
		// A file that exists but cannot be loaded: larger than a load may be (sparse, takes no space).
		const std::filesystem::path Path = Dir / "huge.bin";
		std::ofstream(Path, std::ios::binary).put('x');
		// 3 GiB is 3,221,225,472 bytes, more than a signed 32-bit count can hold. The suffix on
		// the 3 makes the product 64-bit; in plain int it would overflow.
		std::filesystem::resize_file(Path, 3ull * 1024 * 1024 * 1024);

		FUploaderRef Uploader = MakeUploader();
		EXPECT_FALSE(Uploader->UploadFile(FString(Path.string()), TEXT("s"), TEXT("up-8"), TEXT("http://127.0.0.1:1/uploader")));
		// The failure has to come before a request is made, otherwise an empty body could replace
		// the file's contents at the receiver.
		EXPECT_EQ(Requests.Num(), 0);
		const FString Message = FString::Printf(TEXT("Failed uploading file at '%s': File could not be read"), *FString(Path.string()));
		ExpectFailure(*Uploader, 900, 90102, Message);
		EXPECT_EQ(CountLogs(ELogVerbosity::Error, Message), 1);
	}

	TEST_F(UploaderTest, FailUploadReadsNothing)
	{
		FUploaderRef Uploader = MakeUploader();
		// Records a failure without being given a path, for an upload turned down before its file
		// is touched. The message is used as it stands.
		Uploader->FailUpload(TEXT("up-9"), TEXT("refused"));
		EXPECT_EQ(Requests.Num(), 0);
		EXPECT_TRUE(Uploader->m_uploadId.Equals(TEXT("up-9"), ESearchCase::CaseSensitive));
		ExpectFailure(*Uploader, 900, 90102, TEXT("refused"));
		EXPECT_EQ(CountLogs(ELogVerbosity::Error, TEXT("refused")), 1);
		// This file exists and can be read, so the refusal comes from the uploader's state: once
		// failed, it does not start another upload.
		EXPECT_FALSE(Uploader->UploadFile(WriteFile("late.bin", "abc"), TEXT("s"), TEXT("up-9"), TEXT("http://127.0.0.1:1/uploader")));
		EXPECT_EQ(Requests.Num(), 0);
	}

	TEST_F(UploaderTest, ProgressFollowsTheBytesSent)
	{
		FUploaderRef Uploader = StartUpload(std::string(1000, 'x'));
		Clock.Advance(1.0);
		Request().DeliverProgress(250);
		EXPECT_EQ(Uploader->m_bytesTransferred, 250);
		EXPECT_FLOAT_EQ(Uploader->m_progress, 0.25f);
		// The time of the report is kept because the transfer rate is measured from one report to
		// the next.
		EXPECT_EQ(Uploader->m_lastProgressTime, 5001.0);
		Clock.Advance(1.0);
		Request().DeliverProgress(1000);
		EXPECT_FLOAT_EQ(Uploader->m_progress, 1.0f);
		// All bytes sent is not yet complete: the server's answer is still to come, and it may be
		// an error.
		EXPECT_EQ(Uploader->m_status, QWFileUploader::UploadStatus::Uploading);
	}

	TEST_F(UploaderTest, EmptyFileGoesFromZeroToOneWithoutNaN)
	{
		FUploaderRef Uploader = StartUpload(std::string());
		EXPECT_EQ(Uploader->m_totalBytesToTransfer, 0);
		EXPECT_EQ(Request().GetContent().Num(), 0);
		// Zero bytes sent of zero in total would be 0/0. The expected progress is 0 here and
		// becomes 1 through the completion alone.
		Request().DeliverProgress(0);
		EXPECT_FALSE(std::isnan(Uploader->m_progress));
		EXPECT_EQ(Uploader->m_progress, 0.0f);
		Request().DeliverCompletion(200, TEXT("{}"));
		EXPECT_EQ(Uploader->m_progress, 1.0f);
		EXPECT_EQ(Uploader->m_status, QWFileUploader::UploadStatus::Complete);
	}

	// A schedule of progress reports: seconds after the previous report, bytes sent so far.
	struct FProgressStep
	{
		// Zero is allowed and stands for two reports at the same instant.
		double Seconds;
		// A running total, not the amount since the last report: 400 followed by 800 is 400 bytes
		// in the second step.
		uint64 BytesSent;
	};

	struct FTimeoutCase
	{
		const char* Name;
		int32 LowRateTimeout;
		int32 Threshold;
		int32 OverallTimeout;
		std::vector<FProgressStep> Steps;
		// Index of the report that times the upload out; -1 for none.
		int32 TimedOutAt;
	};

	TEST_F(UploaderTest, TimesOutOnlyPastTheLimitsAtAProgressReport)
	{
		// The third case traced: 100 s at 40 B/s, then 500 bytes in 10 s, which is exactly 50 B/s
		// and resets the count. Then 100, 10 and 20 s at 40 B/s add up to 130, past 120 at index
		// 4. In the fourth case the slow time after the reset is 100 + 21 = 121 s. In the fifth,
		// 120 s overall is still allowed and 121 is not.
		const FTimeoutCase Cases[] = {
			// 40 B/s for 10 s per report: 130 s below 50 B/s is past 120 s at the 13th report.
			{"slow for more than the low-rate time-out", 120, 50, 1000,
				{{10, 400}, {10, 800}, {10, 1200}, {10, 1600}, {10, 2000}, {10, 2400}, {10, 2800}, {10, 3200}, {10, 3600},
					{10, 4000}, {10, 4400}, {10, 4800}, {10, 5200}}, 12},
			// Exactly 120 s below the threshold is not more than 120 s.
			{"slow for exactly the low-rate time-out", 120, 50, 1000,
				{{60, 2400}, {60, 4800}}, -1},
			// One report at the threshold starts the count again.
			{"a fast report restarts the count", 120, 50, 1000,
				{{100, 4000}, {10, 4500}, {100, 8500}, {10, 8900}, {20, 9700}}, 4},
			// A report with no time since the last one counts as fast.
			{"a report at the same instant restarts the count", 120, 50, 1000,
				{{100, 100}, {0, 200}, {100, 300}, {21, 400}}, 3},
			// Fast all along, but longer than the overall time-out.
			{"longer than the overall time-out", 120, 50, 120,
				{{60, 100000}, {60, 200000}, {1, 300000}}, 2},
			{"settings are the uploader's own", 5, 1000, 1000,
				{{3, 100}, {3, 200}}, 1},
		};
		for (const FTimeoutCase& Case : Cases)
		{
			SCOPED_TRACE(Case.Name);
			Requests.Reset();
			Logs.Reset();
			// Back to the same start, so that one case's time does not count towards the next
			// one's limits.
			Clock.Set(5000.0);
			// A million bytes is more than any schedule sends, so no case reaches the end of its
			// file.
			FUploaderRef Uploader = StartUpload(std::string(1000000, 'x'), false, Case.LowRateTimeout, Case.Threshold, Case.OverallTimeout);
			int32 TimedOutAt = -1;
			for (int32 Index = 0; Index < static_cast<int32>(Case.Steps.size()); ++Index)
			{
				Clock.Advance(Case.Steps[Index].Seconds);
				Request().DeliverProgress(Case.Steps[Index].BytesSent);
				// Keeps the first failing report. The status is looked at after each delivery
				// because a time-out is noticed at a report and not by the clock moving.
				if (TimedOutAt < 0 && Uploader->m_status == QWFileUploader::UploadStatus::Failed)
				{
					TimedOutAt = Index;
				}
			}
			EXPECT_EQ(TimedOutAt, Case.TimedOutAt);
			if (Case.TimedOutAt >= 0)
			{
				// The low-rate and the overall time-out give the same reason and message; a caller
				// cannot tell them apart from the record.
				ExpectFailure(*Uploader, 900, 90101, TEXT("Upload of data.bin timed out"));
				EXPECT_EQ(CountLogs(ELogVerbosity::Error, TEXT("Upload of data.bin timed out")), 1);
				EXPECT_EQ(Request().CancelCalls, 1);
			}
			else
			{
				EXPECT_EQ(Request().CancelCalls, 0);
			}
		}
	}

	TEST_F(UploaderTest, TimeOutStandsWhenTheCancelledRequestCompletes)
	{
		// An overall limit of 10 s with a report after 11 s. The rate is low as well, about 45
		// B/s, but 11 s is far below that limit of 120, so the overall one decides.
		FUploaderRef Uploader = StartUpload(std::string(1000, 'x'), false, 120, 50, 10);
		Clock.Advance(11.0);
		Request().DeliverProgress(500);
		ASSERT_EQ(Uploader->m_reasonCode, 90101);
		// Both events arrive after the time-out. The later 600 bytes must not be recorded, and the
		// failed completion must not turn 90101 into the general 90102.
		Request().DeliverProgress(600);
		Request().DeliverFailure();
		ExpectFailure(*Uploader, 900, 90101, TEXT("Upload of data.bin timed out"));
		EXPECT_EQ(Uploader->m_bytesTransferred, 500);
		EXPECT_EQ(Request().CancelCalls, 1);
	}

	TEST_F(UploaderTest, CompletionRecordsTheAnswer)
	{
		struct FCase
		{
			int32 Code;
			const TCHAR* Body;
			bool bComplete;
			const TCHAR* Message; // of the error JSON when it fails
		};
		// 200 and 201 complete the upload and keep the body as it came. For other codes a body
		// becomes the message inside the error JSON, even when it is JSON itself, and an empty
		// body is replaced by a text with the status. A redirect, 302, counts as a failure.
		const FCase Cases[] = {
			{200, TEXT("{\"status\":200}"), true, nullptr},
			{201, TEXT("created"), true, nullptr},
			{404, TEXT("{\"status\":404,\"reason_code\":40401,\"status_message\":\"Unknown upload\"}"), false,
				TEXT("{\"status\":404,\"reason_code\":40401,\"status_message\":\"Unknown upload\"}")},
			{500, TEXT(""), false, TEXT("Upload of data.bin failed with HTTP status 500")},
			{302, TEXT("moved"), false, TEXT("moved")},
		};
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(Case.Code);
			Requests.Reset();
			FUploaderRef Uploader = StartUpload(std::string(10, 'x'));
			Request().DeliverCompletion(Case.Code, Case.Body);
			if (Case.bComplete)
			{
				EXPECT_EQ(Uploader->m_status, QWFileUploader::UploadStatus::Complete);
				EXPECT_EQ(Uploader->m_statusCode, Case.Code);
				EXPECT_EQ(Uploader->m_reasonCode, 0);
				EXPECT_TRUE(Uploader->m_response.Equals(Case.Body, ESearchCase::CaseSensitive));
			}
			else
			{
				ExpectFailure(*Uploader, Case.Code, 90102, Case.Message);
			}
		}
	}

	TEST_F(UploaderTest, TransportFailureKeepsWhatWasRecorded)
	{
		FUploaderRef Uploader = StartUpload();
		Request().DeliverFailure();
		EXPECT_EQ(Uploader->m_status, QWFileUploader::UploadStatus::Failed);
		// Without a response there is no status to record, so it stays 0 and the response stays
		// empty. The reason is what marks the failure.
		EXPECT_EQ(Uploader->m_statusCode, 0);
		EXPECT_EQ(Uploader->m_reasonCode, 90102);
		EXPECT_TRUE(Uploader->m_response.IsEmpty());
	}

	TEST_F(UploaderTest, RequestThatCannotStartEndsThroughItsCompletion)
	{
		FUploaderRef Uploader = MakeUploader();
		// Replaces the fixture's factory with one whose requests refuse to start. They are still
		// listed, so the test can complete them by hand.
		Uploader->SetHttpRequestFactory([this]() {
			TSharedRef<FScriptedRequest> Refusing = MakeShared<FScriptedRequest>();
			Refusing->bStartSucceeds = false;
			Requests.Add(Refusing);
			return FHttpRequestRef(Refusing);
		});
		EXPECT_FALSE(Uploader->UploadFile(WriteFile("a.bin", "abc"), TEXT("s"), TEXT("u"), TEXT("http://127.0.0.1:1/uploader")));
		// UploadFile answered false, yet the upload is not over: it counts as running until the
		// completion arrives. A false result alone therefore does not mean that the failure is
		// already recorded.
		EXPECT_EQ(Uploader->m_status, QWFileUploader::UploadStatus::Uploading);
		Request().DeliverFailure();
		EXPECT_EQ(Uploader->m_status, QWFileUploader::UploadStatus::Failed);
		EXPECT_EQ(Uploader->m_reasonCode, 90102);
	}

	TEST_F(UploaderTest, CancelStopsTheRequestAndStands)
	{
		// Logging is on because the cancel is logged at the ordinary level, unlike the time-out,
		// which appears as an error with logging off.
		FUploaderRef Uploader = StartUpload(std::string(100, 'x'), /*bLogging*/ true);
		Uploader->CancelUpload();
		EXPECT_EQ(Request().CancelCalls, 1);
		ExpectFailure(*Uploader, 900, 90100, TEXT("Upload of data.bin canceled by user"));
		EXPECT_EQ(CountLogs(ELogVerbosity::Log, TEXT("Upload of data.bin canceled by user")), 1);

		// The engine completes a cancelled request as failed; late progress changes nothing either.
		Request().DeliverProgress(50);
		Request().DeliverFailure();
		ExpectFailure(*Uploader, 900, 90100, TEXT("Upload of data.bin canceled by user"));
		// Still -1: the 50 bytes reported after the cancel were ignored.
		EXPECT_EQ(Uploader->m_bytesTransferred, -1);

		// A second cancel must not reach the request again.
		Uploader->CancelUpload();
		EXPECT_EQ(Request().CancelCalls, 1);
	}

	TEST_F(UploaderTest, CancelWithoutARequestTouchesNone)
	{
		FUploaderRef Uploader = MakeUploader();
		Uploader->CancelUpload();
		EXPECT_EQ(Requests.Num(), 0);
		// The two spaces are intended: no file was named, so the name between them is empty.
		ExpectFailure(*Uploader, 900, 90100, TEXT("Upload of  canceled by user"));
	}

	TEST_F(UploaderTest, CancelAfterCompletionBeforeTheReportIsACancelledFailure)
	{
		// The server has already accepted the file here. Until the result is reported a cancel
		// still wins, and the recorded 200 gives way to 900.
		FUploaderRef Uploader = StartUpload();
		Request().DeliverCompletion(200, TEXT("done"));
		Uploader->CancelUpload();
		EXPECT_EQ(Uploader->m_status, QWFileUploader::UploadStatus::Failed);
		EXPECT_EQ(Uploader->m_statusCode, 900);
		EXPECT_EQ(Uploader->m_reasonCode, 90100);
	}

	TEST_F(UploaderTest, StaysAliveUntilItsRequestCompletes)
	{
		// A weak pointer lets the test watch the uploader without keeping it alive.
		TWeakPtr<QWFileUploader> Weak;
		{
			FUploaderRef Uploader = StartUpload();
			Weak = Uploader;
			Uploader->CancelUpload();
		}
		// The owner has let go; the running request still holds the uploader.
		ASSERT_TRUE(Weak.IsValid());
		// A late report while the request alone holds the uploader must not release it; the
		// completion is still to come.
		Request().DeliverProgress(10);
		{
			// The completion lets go of the uploader, so without this pin it would be gone before
			// its reason could be read on the next line.
			const TSharedPtr<QWFileUploader> Pinned = Weak.Pin();
			Request().DeliverFailure();
			EXPECT_EQ(Pinned->m_reasonCode, 90100);
		}

		// Completed: the request holds it no longer, so it goes with its last owner.
		EXPECT_FALSE(Request().OnProcessRequestComplete().IsBound());
		EXPECT_FALSE(Request().OnRequestProgress64().IsBound());
		EXPECT_FALSE(Weak.IsValid());
	}

	TEST_F(UploaderTest, ReleasedWithARequestThatNeverCompletes)
	{
		// When the HTTP module drops a request without completing it (at its shutdown), the
		// uploader goes with it: the uploader does not hold its request.
		TWeakPtr<QWFileUploader> Weak;
		{
			FUploaderRef Uploader = StartUpload();
			Weak = Uploader;
		}
		ASSERT_TRUE(Weak.IsValid());
		// Drops the last reference to the request, and its delegates with it. If the uploader held
		// the request in return, the two would keep each other alive and the weak pointer would
		// stay valid.
		Requests.Reset();
		EXPECT_FALSE(Weak.IsValid());
	}

	TEST_F(UploaderTest, UploadUrlEncodesBothValues)
	{
		// The values are encoded completely, slash and question mark included, while the address
		// in front of them is left alone.
		EXPECT_EQ(ToUtf8(QWFileUploader::BuildUploadRequestUrl(TEXT("https://h/uploader"), TEXT("id/1?"), TEXT("s=1&x"))),
			"https://h/uploader?uploadId=id%2F1%3F&sessionId=s%3D1%26x");
	}

	// Shifts a 64-bit value: 3 gives 3,221,225,472, which already exceeds the int32 maximum of
	// 2,147,483,647.
	int64 Gibibytes(int64 Count) { return Count << 30; }

	// Past 2 GiB the record keeps whole byte counts: the progress and the transfer rate come
	// from them, so a fast transfer is not taken for a stalled one.
	TEST_F(UploaderTest, ByteCountsPastTwoGibibytesStayWhole)
	{
		// Slow means less than 1000 B/s for more than 5 s, so a wrongly computed rate would fail
		// within the 12 s of this test.
		FUploaderRef Uploader = StartUpload(std::string(1000, 'x'), false, 5, 1000, 1000);
		// Set on the record by hand; the file really sent has 1000 bytes.
		Uploader->m_totalBytesToTransfer = Gibibytes(6); // as large a file as a streamed body would allow
		const uint64 Half = static_cast<uint64>(Gibibytes(3));
		// After the first report, 3,000,000 bytes follow every 3 s. With counts stuck at the
		// 32-bit maximum, the last three reports would show no movement for 9 s, longer than the 5
		// s allowed, and the upload would time out.
		for (uint64 Step = 0; Step < 4; ++Step)
		{
			Clock.Advance(3.0);
			Request().DeliverProgress(Half + Step * 3000000); // 1 MB/s
		}
		EXPECT_EQ(Uploader->m_bytesTransferred, static_cast<int64>(Half + 9000000));
		// The exact value is about 0.5014, as 9,000,000 bytes are a little over a thousandth of 6
		// GiB; the tolerance covers that.
		EXPECT_NEAR(Uploader->m_progress, 0.5f, 0.002f);
		EXPECT_EQ(Uploader->m_status, QWFileUploader::UploadStatus::Uploading);
	}

	// The comms' and the file service's 32-bit queries answer the largest int32 for larger counts.
	TEST_F(UploaderTest, ThirtyTwoBitQueriesClampLargerCounts)
	{
		QuarrowClient Client;
		FUploaderRef Upload = MakeUploader();
		Upload->m_uploadId = TEXT("BIG");
		Upload->m_totalBytesToTransfer = Gibibytes(6);
		Upload->m_bytesTransferred = Gibibytes(3);
		Upload->m_progress = 0.5f;
		// Puts the record straight into the client's list of uploads, so the queries can be tested
		// without a transfer of that size.
		FQuarrowCommsTestPeer(*Client.getComms()).AddFileUpload(Upload);
		QuarrowFile* Files = Client.getFileService();
		// Asked for as "big" but stored as "BIG": the upload is found whatever the letter case of
		// its id.
		EXPECT_EQ(Files->getUploadTotalBytesToTransfer(TEXT("big")), 2147483647);
		EXPECT_EQ(Files->getUploadBytesTransferred(TEXT("BIG")), 2147483647);
		EXPECT_EQ(Files->getUploadProgress(TEXT("BIG")), 0.5f);
		// A count that fits comes back unchanged, and the query reads the record as it is now
		// rather than an earlier answer.
		Upload->m_bytesTransferred = 123;
		EXPECT_EQ(Files->getUploadBytesTransferred(TEXT("BIG")), 123);
	}
}
