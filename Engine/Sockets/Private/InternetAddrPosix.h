#pragma once

#include "IPAddress.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <typeinfo>

// An FInternetAddr over the system's IPv4 and IPv6 addresses.
class FInternetAddrPosix final : public FInternetAddr
{
public:
	void SetIp(const TCHAR* InAddr, bool& bIsValid) override;
	void SetPort(int32 InPort) override { Port = InPort; }
	int32 GetPort() const override { return Port; }
	FString ToString(bool bAppendPort) const override;
	bool IsValid() const override { return Family != AF_UNSPEC && Port >= 0 && Port <= 65535; }
	bool CompareEndpoints(const FInternetAddr& Other) const override;
	TSharedRef<FInternetAddr> Clone() const override;

	// The address as a socket of the family needs it: an IPv4 address on an IPv6
	// socket becomes its IPv4-mapped form. False when the address is not valid or
	// the socket cannot reach it (IPv6 on an IPv4 socket).
	bool ToNative(int SocketFamily, sockaddr_storage& Out, socklen_t& OutLen) const;
	// Takes an address the system reported; an IPv4-mapped one becomes IPv4.
	void FromNative(const sockaddr_storage& In, socklen_t InLen);

private:
	void SetIpv4(const in_addr& Addr);
	// An IPv4-mapped address becomes IPv4 (and loses the scope).
	void SetIpv6(const in6_addr& Addr, uint32 InScopeId);

	int Family = AF_UNSPEC;
	in_addr Ipv4{};
	in6_addr Ipv6{};
	uint32 ScopeId = 0;
	int32 Port = 0;
};

// The address as this platform's kind, or null for an address of another kind. The class is final,
// so comparing the dynamic type is enough and cheaper than a cast that searches the hierarchy (the
// datagram paths ask once per send and receive).
inline const FInternetAddrPosix* AsPosixAddr(const FInternetAddr* Addr)
{
	return Addr && typeid(*Addr) == typeid(FInternetAddrPosix) ? static_cast<const FInternetAddrPosix*>(Addr) : nullptr;
}
inline FInternetAddrPosix* AsPosixAddr(FInternetAddr* Addr)
{
	return const_cast<FInternetAddrPosix*>(AsPosixAddr(static_cast<const FInternetAddr*>(Addr)));
}
