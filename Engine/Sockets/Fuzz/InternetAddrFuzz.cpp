// Feeds arbitrary text to FInternetAddr::SetIp, the reader of the relay host
// that a server names. Whatever it takes must be what the system's own numeric
// parser takes, and must read back equal from its own text.
#include "IPAddress.h"
#include "SocketSubsystem.h"

#include <arpa/inet.h>

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	ISocketSubsystem* Subsystem = ISocketSubsystem::Get(PLATFORM_SOCKETSUBSYSTEM);
	const FString Text = FromUtf8(reinterpret_cast<const char*>(Data), Size);
	const std::string Narrow = ToUtf8(FString(*Text)); // as far as the first zero, as SetIp reads it

	TSharedRef<FInternetAddr> Addr = Subsystem->CreateInternetAddr();
	Addr->SetPort(4242);
	bool bValid = false;
	Addr->SetIp(*Text, bValid);

	unsigned char Raw[16];
	const bool bSystem = inet_pton(AF_INET, Narrow.c_str(), Raw) == 1 || inet_pton(AF_INET6, Narrow.c_str(), Raw) == 1;
	if (bValid != bSystem || bValid != Addr->IsValid()) std::abort();
	if (!bValid)
	{
		if (!Addr->ToString(true).IsEmpty()) std::abort();
		return 0;
	}

	TSharedRef<FInternetAddr> Again = Subsystem->CreateInternetAddr();
	Again->SetPort(4242);
	bool bAgain = false;
	Again->SetIp(*Addr->ToString(false), bAgain);
	if (!bAgain || !(*Again == *Addr) || !(*Addr->Clone() == *Addr)) std::abort();
	return 0;
}
