#pragma once

// Shared pieces of the request pipeline's unit tests: a recording callback, a log capture, a peer
// that reads the comms' private state, and a fixture with a client on the manual clock whose
// packets go to a scripted HTTP double.

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "HAL/PlatformTime.h"
#include "IServerCallback.h"
#include "JsonUtil.h"
#include "QuarrowClient.h"
#include "QuarrowComms.h"
#include "CommsTestPeer.h"
#include "ScriptedHttp.h"
#include "ServerCall.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// One thing a callback was told.
struct FReport
{
	FString Kind; // "success" or "error"
	FString Tag;  // the callback's name
	FString Service;
	FString Operation;
	int32 Status = 0;
	int32 Reason = 0;
	FString Json;
};

using FReportLog = std::vector<FReport>;

class FRecordingCallback : public IServerCallback
{
public:
	FRecordingCallback(FReportLog& InLog, FString InTag) : Log(InLog), Tag(std::move(InTag)) {}

	void serverCallback(ServiceName Service, ServiceOperation Operation, const FString& Json) override
	{
		Log.push_back({ TEXT("success"), Tag, Service.getValue(), Operation.getValue(), 0, 0, Json });
		if (OnReport) OnReport();
	}
	void serverError(ServiceName Service, ServiceOperation Operation, int Status, int Reason, const FString& Json) override
	{
		Log.push_back({ TEXT("error"), Tag, Service.getValue(), Operation.getValue(), Status, Reason, Json });
		if (OnReport) OnReport();
	}

	std::function<void()> OnReport;

private:
	FReportLog& Log;
	FString Tag;
};

// Collects log lines while alive.
class FLogCapture
{
public:
	FLogCapture()
	{
		Previous = FLog::SetSink([this](const FLogMessage& Message) { Lines.push_back(Message); });
	}
	~FLogCapture() { FLog::SetSink(Previous); }

	int32 Count(const FString& Category, ELogVerbosity::Type Verbosity, const FString& Text) const
	{
		int32 N = 0;
		for (const FLogMessage& Line : Lines)
		{
			if (Line.Category == Category && Line.Verbosity == Verbosity && Line.Message.Equals(Text, ESearchCase::CaseSensitive)) ++N;
		}
		return N;
	}
	bool AnyContains(const FString& Text) const
	{
		for (const FLogMessage& Line : Lines)
		{
			if (Line.Message.Contains(Text, ESearchCase::CaseSensitive)) return true;
		}
		return false;
	}
	// The messages of one category, in order.
	TArray<FString> Messages(const FString& Category) const
	{
		TArray<FString> Result;
		for (const FLogMessage& Line : Lines)
		{
			if (Line.Category == Category) Result.Add(Line.Message);
		}
		return Result;
	}

	std::vector<FLogMessage> Lines;

private:
	FLog::FSink Previous;
};

inline TSharedPtr<FJsonObject> ParseObject(const FString& Text)
{
	TSharedPtr<FJsonObject> Object;
	FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(Text), Object);
	return Object;
}

inline TSharedRef<FJsonObject> ObjectOf(const FString& Text)
{
	TSharedPtr<FJsonObject> Object = ParseObject(Text);
	return Object.IsValid() ? Object.ToSharedRef() : MakeShared<FJsonObject>();
}

// The messages of a packet body, as (service, operation) pairs.
inline TArray<FString> MessageOperations(const FString& Body)
{
	TArray<FString> Result;
	const TSharedPtr<FJsonObject> Packet = ParseObject(Body);
	if (!Packet) return Result;
	for (const TSharedPtr<FJsonValue>& Message : Packet->GetArrayField(TEXT("messages")))
	{
		const TSharedPtr<FJsonObject>* Object = nullptr;
		if (Message->TryGetObject(Object)) Result.Add((*Object)->GetStringField(TEXT("operation")));
	}
	return Result;
}

inline const TCHAR* const TestServerUrl = TEXT("http://127.0.0.1:9/dispatcherv2");
inline const TCHAR* const TestAppId = TEXT("10001");
inline const TCHAR* const TestSecret = TEXT("test-secret");

// One message of a posted packet, as it went out on the wire.
struct FSentMessage
{
	std::string Service;
	std::string Operation;
	TSharedPtr<FJsonObject> Data;
	std::string Body; // the whole packet text

	std::vector<std::string> Keys() const
	{
		std::vector<std::string> Result;
		if (Data)
		{
			for (const auto& Pair : Data->Values) Result.push_back(ToUtf8(Pair.Key));
		}
		return Result;
	}
	std::string Str(const TCHAR* Key) const
	{
		FString Value;
		EXPECT_TRUE(Data && Data->TryGetStringField(Key, Value)) << "no string " << ToUtf8(Key);
		return ToUtf8(Value);
	}
	bool Bool(const TCHAR* Key) const
	{
		bool Value = false;
		EXPECT_TRUE(Data && Data->TryGetBoolField(Key, Value)) << "no boolean " << ToUtf8(Key);
		return Value;
	}
	double Number(const TCHAR* Key) const
	{
		double Value = -1.0;
		EXPECT_TRUE(Data && Data->TryGetNumberField(Key, Value)) << "no number " << ToUtf8(Key);
		return Value;
	}
	EJson Kind(const TCHAR* Key) const
	{
		const TSharedPtr<FJsonValue> Value = Data ? Data->TryGetField(Key) : nullptr;
		return Value ? Value->Type : EJson::None;
	}
};

// A client on the manual clock whose packets go to a scripted HTTP double.
class CommsTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Clock = std::make_unique<FManualClock>(1000.0);
		Client = std::make_unique<QuarrowClient>();
		Comms().SetHttpRequestFactory(Http.Factory());
		Client->initialize(TestServerUrl, TestSecret, TestAppId, TEXT("1.0.0"));
	}

	void TearDown() override
	{
		Client.reset();
		Clock.reset();
	}

	QuarrowComms& Comms() { return *Client->getComms(); }
	FQuarrowCommsTestPeer Peer() { return FQuarrowCommsTestPeer(Comms()); }

	FRecordingCallback& NewCallback(const FString& Tag)
	{
		Callbacks.push_back(std::make_unique<FRecordingCallback>(Reports, Tag));
		return *Callbacks.back();
	}

	// Queues a call through the client; the callback may be null.
	void Queue(const FString& Service, const FString& Operation, IServerCallback* Callback, const FString& DataJson = TEXT("{}"))
	{
		Client->sendRequest(new ServerCall(ServiceName(Service), ServiceOperation(Operation), ObjectOf(DataJson), Callback));
	}

	void Pump() { Client->runCallbacks(eQWUpdateType::REST); }

	// An answer of 200 whose "responses" are the given entries (a JSON array text).
	static FString AnswerOf(const FString& EntriesJson, const FString& Extra = FString())
	{
		return FString(TEXT("{\"responses\":")) + EntriesJson + Extra + TEXT("}");
	}

	// Queues an anonymous-style authenticate call, sends it and answers it with the given data.
	void Authenticate(const FString& DataJson = TEXT("{\"sessionId\":\"S1\",\"profileId\":\"P1\"}"), IServerCallback* Callback = nullptr)
	{
		Queue(TEXT("authenticationV2"), TEXT("AUTHENTICATE"), Callback);
		Pump();
		Http.Last().Answer(200, AnswerOf(FString(TEXT("[{\"status\":200,\"data\":")) + DataJson + TEXT("}]")));
		Pump();
	}

	// Pumps once, expects exactly one new packet with one message, answers it with an empty
	// success so that the next call can go, and returns the message.
	FSentMessage CaptureMessage()
	{
		const int32 Before = Http.Num();
		Pump();
		FSentMessage Sent;
		if (Http.Num() != Before + 1)
		{
			ADD_FAILURE() << "expected one packet, got " << (Http.Num() - Before);
			return Sent;
		}
		const FString Body = Http.Last().BodyText();
		Sent.Body = ToUtf8(Body);
		const TSharedPtr<FJsonObject> Packet = ParseObject(Body);
		if (!Packet)
		{
			ADD_FAILURE() << "packet is not JSON: " << Sent.Body;
			return Sent;
		}
		const TArray<TSharedPtr<FJsonValue>> Messages = Packet->GetArrayField(TEXT("messages"));
		EXPECT_EQ(Messages.Num(), 1) << Sent.Body;
		if (Messages.Num() >= 1)
		{
			const TSharedPtr<FJsonObject> Message = Messages[0]->AsObject();
			Sent.Service = ToUtf8(Message->GetStringField(TEXT("service")));
			Sent.Operation = ToUtf8(Message->GetStringField(TEXT("operation")));
			Sent.Data = Message->GetObjectField(TEXT("data"));
		}
		Http.Last().Answer(200, AnswerOf(TEXT("[{\"status\":200,\"data\":{}}]")));
		Pump();
		return Sent;
	}

	std::unique_ptr<FManualClock> Clock;
	FScriptedHttp Http;
	std::unique_ptr<QuarrowClient> Client;
	FReportLog Reports;
	std::vector<std::unique_ptr<FRecordingCallback>> Callbacks;
};
