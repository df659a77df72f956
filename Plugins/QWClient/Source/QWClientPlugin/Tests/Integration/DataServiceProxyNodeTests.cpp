// The data, economy and content nodes against the local backend, called by name through their
// thunks as a graph calls them: every row of the call table sends exactly its message and reports
// once on OnSuccess; nodes whose wrapper pin is unset (or stands second) use the default wrapper;
// an UploadFile of a missing file sends nothing and reports one failure after the node returned;
// the upload queries follow a running transfer by its id in any letter case and cancel it; and no
// proxy is left in the root set.

#include "BlueprintProxies/QWRestFileCallbackProxy.h"
#include "DataServiceProxyCalls.h"
#include "HttpModule.h"
#include "QuarrowACL.h"
#include "ServiceProxyNodeFixture.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace QWDataProxyCalls;

class DataServiceProxyNodeTest : public ServiceProxyNodeFixture
{
protected:
	void SetUp() override
	{
		ServiceProxyNodeFixture::SetUp();
		Acl = UQuarrowACL::CreateNewACL(EAcl::READ_ONLY);
		Dir = std::filesystem::temp_directory_path() / ("qw-data-nodes-" + std::to_string(::getpid()));
		std::filesystem::create_directories(Dir);
		std::ofstream(Dir / "one.bin", std::ios::binary) << std::string(UploadFileBytes, 'z');
		UploadPath = FString((Dir / "one.bin").string());
	}

	void TearDown() override
	{
		UQWWrapperProxy::ClearDefaultQuarrowInstance();
		// The transfers that successful preparations started end before their file goes.
		EXPECT_TRUE(FEngineLoop::TickUntil([]() { return FHttpModule::Get().GetNumActiveRequests() == 0; }, 20.0));
		Acl->ConditionalBeginDestroy();
		std::filesystem::remove_all(Dir);
		ServiceProxyNodeFixture::TearDown();
	}

	// The value of a function that answers at once, called through its thunk.
	FPinValue Ask(const TCHAR* Function, UQuarrowWrapper* Wrapper, const FString& UploadId)
	{
		FBlueprintCallResult Result =
			CallStaticFunctionByName(UQWFileProxy::StaticClass(), Function, { FPinValue(Pin(Wrapper)), FPinValue(UploadId) });
		EXPECT_TRUE(Result) << Utf8(Result.Error);
		return std::move(Result.ReturnValue);
	}

	UQuarrowACL* Acl = nullptr;
	std::filesystem::path Dir;
	FString UploadPath;
};

TEST_F(DataServiceProxyNodeTest, EveryNodeSendsItsRequestAndReportsOnce)
{
	UQuarrowWrapper* Wrapper = SignedInWrapper();
	for (const FProxyCall& Call : Calls(Acl, UploadPath))
	{
		ExpectSentAndAnswered(Wrapper, Pin(Wrapper), Call);
		if (EndsSession(Call))
		{
			Wrapper = SignedInWrapper();
		}
	}
	// Every proxy of the table is released.
	EXPECT_EQ(GetRootedObjectCount(), RootedBefore);
}

TEST_F(DataServiceProxyNodeTest, NodesWithAnUnsetWrapperPinUseTheDefaultWrapper)
{
	// The nodes whose wrapper pin is named "quarrow" or "in_quarrowWrapper", the two whose wrapper
	// pin comes second, and the first node of each class; none of them ends the session.
	std::vector<FProxyCall> Table = Calls(Acl, UploadPath);
	std::erase_if(Table, [](const FProxyCall& Call) { return EndsSession(Call); });
	EXPECT_EQ(ExpectUnsetWrapperPinsUseTheDefault(SignedInWrapper(), Table, Classes().size()),
		(std::set<std::string>{ "in_quarrowWrapper", "quarrow", "quarrowWrapper" }));
}

// The service logs the missing file and sends nothing; the node reports that once, after it has
// returned, and is released.
TEST_F(DataServiceProxyNodeTest, UploadOfAMissingFileReportsOneFailureWithoutSending)
{
	UQuarrowWrapper* Wrapper = SignedInWrapper();
	const FString Missing((Dir / "missing.bin").string());
	ASSERT_TRUE(backend().clearRequests());
	FLogCapture Logs;
	const FNodeOutcome Outcome = Run(Wrapper, UQWFileProxy::StaticClass(), TEXT("UploadFile"),
		{ FPinValue(Pin(Wrapper)), FPinValue(FString(TEXT("saves"))), FPinValue(FString(TEXT("missing.bin"))), FPinValue(true), FPinValue(false),
			FPinValue(Missing) });
	ExpectRecord(Outcome, "failure", "file", "PREPARE_USER_UPLOAD", 900, UQWFileProxy::LocalFileNotFoundReason);
	const TSharedPtr<FJsonObject> Error = ParseObject(Outcome.Json);
	ASSERT_TRUE(Error.IsValid()) << Utf8(Outcome.Json);
	EXPECT_EQ(Error->GetIntegerField(TEXT("status")), 900);
	EXPECT_EQ(Error->GetIntegerField(TEXT("reason_code")), UQWFileProxy::LocalFileNotFoundReason);
	EXPECT_EQ(Logs.Count(TEXT("LogTemp"), ELogVerbosity::Error, FString::Printf(TEXT("Failed uploading file at '%s': File not found\n"), *Missing)), 1);
	EXPECT_TRUE(QWRecordedRequests::DispatcherBodies(backend()).empty()) << "a request was sent for a missing file";
	EXPECT_EQ(GetRootedObjectCount(), RootedBefore);
}

// A transfer that the server does not read stays running: the queries follow it under its id in
// another letter case, and cancelling it ends it through the file-upload listener.
TEST_F(DataServiceProxyNodeTest, UploadQueriesFollowAndCancelARunningTransfer)
{
	UQuarrowWrapper* Wrapper = SignedInWrapper();
	FBlueprintCallResult Registered =
		CallStaticFunctionByName(UQWRestFileCallbackProxy::StaticClass(), TEXT("RegisterFileCallback"), { FPinValue(Pin(Wrapper)) });
	ASSERT_TRUE(Registered) << Utf8(Registered.Error);
	UQWRestFileCallbackProxy* Listener = Cast<UQWRestFileCallbackProxy>(Registered.ReturnValue.Get<UObject*>());
	ASSERT_NE(Listener, nullptr);
	UQWListenerProbe* Probe = UQWListenerProbe::Make();
	Listener->OnCallback.AddDynamic(Probe, &UQWListenerProbe::Receive);

	EXPECT_EQ(Ask(TEXT("GetUploadProgress"), Wrapper, TEXT("nothing")).Get<float>(), -1.0f);
	EXPECT_EQ(Ask(TEXT("GetUploadBytesTransferred"), Wrapper, TEXT("nothing")).Get<int32>(), -1);
	EXPECT_EQ(Ask(TEXT("GetUploadTotalBytesToTransfer"), Wrapper, TEXT("nothing")).Get<int32>(), -1);
	Ask(TEXT("CancelUpload"), Wrapper, TEXT(""));

	ASSERT_TRUE(backend().throttleUploads(0));
	const FNodeOutcome Prepared = Run(Wrapper, UQWFileProxy::StaticClass(), TEXT("UploadFile"),
		{ FPinValue(Pin(Wrapper)), FPinValue(FString(TEXT("saves"))), FPinValue(FString(TEXT("one.bin"))), FPinValue(false), FPinValue(true),
			FPinValue(UploadPath) });
	ExpectRecord(Prepared, "success", "file", "PREPARE_USER_UPLOAD", 200, 0);
	const TSharedPtr<FJsonObject> Reply = ParseObject(Prepared.Json);
	ASSERT_TRUE(Reply.IsValid());
	const FString UploadId = Reply->GetObjectField(TEXT("data"))->GetObjectField(TEXT("fileDetails"))->GetStringField(TEXT("uploadId"));
	const FString OtherCase = UploadId.ToUpper();
	ASSERT_FALSE(OtherCase.Equals(UploadId, ESearchCase::CaseSensitive)) << Utf8(UploadId);

	EXPECT_EQ(Ask(TEXT("GetUploadTotalBytesToTransfer"), Wrapper, OtherCase).Get<int32>(), UploadFileBytes);
	const float Progress = Ask(TEXT("GetUploadProgress"), Wrapper, OtherCase).Get<float>();
	const int32 Sent = Ask(TEXT("GetUploadBytesTransferred"), Wrapper, OtherCase).Get<int32>();
	// Before the transfer reports progress both answer as for none; after, they agree.
	if (Sent < 0)
	{
		EXPECT_EQ(Progress, -1.0f);
	}
	else
	{
		EXPECT_LE(Sent, UploadFileBytes);
		EXPECT_FLOAT_EQ(Progress, static_cast<float>(Sent) / static_cast<float>(UploadFileBytes));
	}
	EXPECT_EQ(Probe->Received.Num(), 0);

	Ask(TEXT("CancelUpload"), Wrapper, OtherCase);
	EXPECT_TRUE(FEngineLoop::TickUntil([&]() {
		Wrapper->runCallbacks();
		return Probe->Received.Num() > 0;
	}, 20.0));
	ASSERT_EQ(Probe->Received.Num(), 1);
	EXPECT_EQ(Probe->Received[0].AdditionalData.ServiceName, UploadId);
	EXPECT_EQ(Probe->Received[0].AdditionalData.StatusCode, 900);
	EXPECT_EQ(Probe->Received[0].AdditionalData.ReasonCode, 90100);
	EXPECT_EQ(Ask(TEXT("GetUploadTotalBytesToTransfer"), Wrapper, UploadId).Get<int32>(), -1) << "the ended transfer is dropped";

	ASSERT_TRUE(backend().throttleUploads(-1));
	ASSERT_TRUE(CallStaticFunctionByName(UQWRestFileCallbackProxy::StaticClass(), TEXT("DeregisterFileCallback"), { FPinValue(Pin(Wrapper)) }));
	// Deregistered, the listener is no longer rooted; the graph that made it lets it go.
	EXPECT_FALSE(Listener->IsRooted());
	Listener->ConditionalBeginDestroy();
	Probe->Release();
}
