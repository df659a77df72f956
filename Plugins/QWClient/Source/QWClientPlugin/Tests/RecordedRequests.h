#pragma once

// What reached the local backend's dispatcher, read back through its control port: the raw body
// of each request and the number of messages the backend decoded from it, and the check that one
// call arrived alone as exactly the expected message {"service", "operation", "data"}, keys in
// order and values as the pipeline prints them.

#include "CommsTestSupport.h"
#include "LocalBackendFixture.h"
#include "Misc/Base64.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace QWRecordedRequests
{
	// The raw bodies of the dispatcher requests recorded since the last clear, each with the
	// number of messages the backend decoded from it (-1 when it decoded no packet).
	inline std::vector<std::pair<std::string, int32>> DispatcherBodies(const QWLocalBackend::LocalBackend& Backend)
	{
		std::vector<std::pair<std::string, int32>> Bodies;
		const QWLocalBackend::HttpResult Answer = Backend.control("GET", "/requests?listener=dispatcher");
		const TSharedPtr<FJsonObject> Root = ParseObject(FString(Answer.body));
		if (!Root) return Bodies;
		for (const TSharedPtr<FJsonValue>& Request : Root->GetArrayField(TEXT("requests")))
		{
			const TSharedPtr<FJsonObject> Record = Request->AsObject();
			FString Body;
			FBase64::Decode(Record->GetStringField(TEXT("body_b64")), Body);
			const TSharedPtr<FJsonObject>* Packet = nullptr;
			int32 Messages = -1;
			if (Record->TryGetObjectField(TEXT("packet"), Packet) && Packet && Packet->IsValid())
			{
				Messages = (*Packet)->GetArrayField(TEXT("messages")).Num();
			}
			Bodies.emplace_back(ToUtf8(Body), Messages);
		}
		return Bodies;
	}

	// Since the last clear, one request arrived, holding one message that is exactly
	// {"service": Service, "operation": Operation, "data": Data}, Data as it stands in the condensed
	// packet text.
	inline void ExpectOneMessage(const QWLocalBackend::LocalBackend& Backend, const std::string& Service, const std::string& Operation,
		const std::string& Data)
	{
		const std::vector<std::pair<std::string, int32>> Bodies = DispatcherBodies(Backend);
		ASSERT_EQ(Bodies.size(), 1u);
		EXPECT_EQ(Bodies[0].second, 1) << "one message in the packet";
		const std::string Expected = "\"messages\":[{\"service\":\"" + Service + "\",\"operation\":\"" + Operation + "\",\"data\":" + Data + "}]}";
		const std::string& Body = Bodies[0].first;
		const std::string Tail = Body.size() >= Expected.size() ? Body.substr(Body.size() - Expected.size()) : Body;
		EXPECT_EQ(Tail, Expected) << "body: " << Body;
	}
}
