#pragma once

#include "CoreMinimal.h"

// An internet endpoint: an IPv4 or IPv6 address and a port. Addresses come
// only from numeric text (SetIp) or from a received datagram (FSocket::RecvFrom);
// nothing here resolves host names.
//
// An IPv4-mapped IPv6 address ("::ffff:1.2.3.4") is held as the IPv4 address
// it maps, wherever it comes from, so an endpoint compares equal to itself
// whichever way the system reported it.
//
// Made by ISocketSubsystem::CreateInternetAddr. A new address holds no IP and
// port 0, and is not valid.
class FInternetAddr
{
public:
	virtual ~FInternetAddr() = default;

	// Reads a numeric IPv4 address in dotted-quad form ("127.0.0.1") or an IPv6
	// address in its standard text form ("::1", "2001:db8::2"), with nothing
	// before or after it (no brackets, no port, no zone, no blanks). bIsValid
	// tells whether the text was such an address. Text that is not one (a host
	// name included) leaves the address without an IP, so it is never used with
	// an address it held before. The port is kept either way.
	virtual void SetIp(const TCHAR* InAddr, bool& bIsValid) = 0;

	// Ports 0 to 65535. Any other value is kept as given but makes the address
	// invalid, so it is never silently cut to another port.
	virtual void SetPort(int32 InPort) = 0;
	virtual int32 GetPort() const = 0;

	// "1.2.3.4" and "1.2.3.4:80"; "::1" and "[::1]:80". Empty without an IP.
	virtual FString ToString(bool bAppendPort) const = 0;

	// Holds an IP and a port in range.
	virtual bool IsValid() const = 0;

	// The same IP (of the same family; IPv6 scope included) and the same port.
	// An address without an IP equals no address.
	virtual bool CompareEndpoints(const FInternetAddr& Other) const = 0;

	virtual TSharedRef<FInternetAddr> Clone() const = 0;

	bool operator==(const FInternetAddr& Other) const { return CompareEndpoints(Other); }
	bool operator!=(const FInternetAddr& Other) const { return !CompareEndpoints(Other); }
};
