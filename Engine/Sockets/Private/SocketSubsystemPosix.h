#pragma once

#include "SocketSubsystem.h"

// The platform's socket subsystem over POSIX sockets.
class FSocketSubsystemPosix final : public ISocketSubsystem
{
public:
	FSocket* CreateSocket(const FName& SocketType, const FString& SocketDescription) override;
	void DestroySocket(FSocket* Socket) override;
	TSharedRef<FInternetAddr> CreateInternetAddr() override;
};
