#pragma once

// Reads the request pipeline's private state for tests and benchmarks.

#include "CoreMinimal.h"
#include "QuarrowComms.h"
#include "Interfaces/IHttpRequest.h"

// Reads (and, where a test needs a starting point, sets) the comms' private state.
class FQuarrowCommsTestPeer
{
public:
	explicit FQuarrowCommsTestPeer(QuarrowComms& InComms) : Comms(InComms) {}

	int32 HeartbeatInterval() const { return Comms.m_heartbeatInterval; }
	int32 MaxBundleMessages() const { return Comms.m_maxBundleMessages; }
	int32 KillSwitchThreshold() const { return Comms.m_killSwitchThreshold; }
	int32 CompressionThreshold() const { return Comms.m_compressionThreshold; }
	void SetCompressionThreshold(int32 Value) { Comms.m_compressionThreshold = Value; }
	void SetKillSwitchThreshold(int32 Value) { Comms.m_killSwitchThreshold = Value; }
	int32 RetryCount() const { return Comms.m_retryCount; }
	uint64 PacketId() const { return Comms.m_packetId; }
	void SetPacketId(uint64 Value) { Comms.m_packetId = Value; }
	bool IsWaitingForRetry() const { return Comms.m_isWaitingForRetry; }
	void SetAuthenticated(bool Value) { Comms.m_isAuthenticated = Value; }
	void SetKillSwitchEngaged(bool Value) { Comms.m_isKillSwitchEngaged = Value; }
	bool IsBlocked() const { return Comms.m_isBlockedForCachedMessages; }
	bool HasActivePacket() const { return Comms.m_activePacket.IsValid(); }
	bool HasActiveRequest() const { return Comms.m_activeRequest.IsValid(); }
	int32 QueueNum() const { return Comms.m_messageQueue.Num(); }
	uint32 SessionErrorStatus() const { return Comms.m_sessionErrorStatus; }
	uint32 SessionErrorReason() const { return Comms.m_sessionErrorReasonCode; }
	const FString& SessionErrorMessage() const { return Comms.m_sessionErrorMessage; }
	bool IsAutoReconnectEnabled() const { return Comms.m_isAutoReconnectEnabled; }
	int32 PendingReconnects() const { return Comms.m_pendingReconnects.Num(); }
	int32 FileUploads() const { return Comms.m_fileUploads.Num(); }
	void AddFileUpload(const TSharedRef<QWFileUploader, ESPMode::ThreadSafe>& Upload) { Comms.m_fileUploads.Add(Upload); }
	// The operations in the queue, oldest first.
	TArray<FString> QueuedOperations() const
	{
		TArray<FString> Result;
		for (auto* Node = Comms.m_messageQueue.GetTail(); Node; Node = Node->GetPrevNode())
		{
			Result.Add(Node->GetValue()->getOperation().getValue());
		}
		return Result;
	}

	void SetMaxBundleMessages(int32 Value) { Comms.m_maxBundleMessages = Value; }
	// Whether a call that may go out without a session is queued (the session gate's question).
	bool HasQueuedSessionlessCall() const { FScopeLock Lock(&Comms.m_queueLock); return Comms.HasQueuedSessionlessCall(); }
	// Puts the calls of a packet from the given one on back at the oldest end, as a renewed session does.
	void RequeueAtFront(const QuarrowComms::FPacket& Packet, int32 FirstIndex) { Comms.RequeueAtFront(Packet, FirstIndex); }

	// The steps of one send, one by one.
	QuarrowComms::FPacketRef BuildPacket() { return Comms.BuildPacket(); }
	FString GetDataString(const QuarrowComms::FPacket& Packet) const { return Comms.GetDataString(Packet, Comms.m_packetId); }
	TArray<uint8> GetBodyBytes(const QuarrowComms::FPacket& Packet) const { return Comms.GetBodyBytes(Packet, Comms.m_packetId); }
	FHttpRequestRef SendPacket(const QuarrowComms::FPacketRef& Packet) { return Comms.SendPacket(Packet); }
	FString Sign(const TArray<uint8>& Bytes) const
	{
		const AppProfile* Signer = Comms.m_appProfiles.Find(Comms.m_appId);
		return (Signer && *Signer) ? (*Signer)(Bytes) : FString();
	}
	bool ActiveFinished() const { return Comms.m_activeRequest.IsValid() && EHttpRequestStatus::IsFinished(Comms.m_activeRequest->GetStatus()); }
	void ClearActivePacket() { Comms.m_activeRequest.Reset(); Comms.m_activePacket.Reset(); }

private:
	QuarrowComms& Comms;
};

