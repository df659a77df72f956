/*
 * Converts an endpoint between numeric text, the stored family with its IP, scope and port, and
 * the sockaddr structures that socket calls take. SetIp and FromNative both store an IP through
 * SetIpv4 or SetIpv6, which fill one family's field and zero the other. ToNative widens a held
 * IPv4 address again for an IPv6 socket, so the mapped form appears only at the system's edge.
 */
#include "InternetAddrPosix.h"

#include <arpa/inet.h>

#include <cstring>
#include <string>

void FInternetAddrPosix::SetIpv4(const in_addr& Addr)
{
	Family = AF_INET;
	Ipv4 = Addr;
	Ipv6 = in6_addr{};
	ScopeId = 0;
}

void FInternetAddrPosix::SetIpv6(const in6_addr& Addr, uint32 InScopeId)
{
	if (IN6_IS_ADDR_V4MAPPED(&Addr))
	{
		in_addr V4{};
		std::memcpy(&V4, &Addr.s6_addr[12], sizeof(V4));
		SetIpv4(V4);
		return;
	}
	Family = AF_INET6;
	Ipv4 = in_addr{};
	Ipv6 = Addr;
	ScopeId = InScopeId;
}

void FInternetAddrPosix::SetIp(const TCHAR* InAddr, bool& bIsValid)
{
	const std::string Text = InAddr ? ToUtf8(FString(InAddr)) : std::string();
	in_addr V4{};
	in6_addr V6{};
	Family = AF_UNSPEC;
	Ipv4 = in_addr{};
	Ipv6 = in6_addr{};
	ScopeId = 0;
	if (inet_pton(AF_INET, Text.c_str(), &V4) == 1)
	{
		SetIpv4(V4);
	}
	else if (inet_pton(AF_INET6, Text.c_str(), &V6) == 1)
	{
		SetIpv6(V6, 0);
	}
	// Judges the text alone: after SetPort(70000), good text gives true here while IsValid stays
	// false.
	bIsValid = Family != AF_UNSPEC;
}

FString FInternetAddrPosix::ToString(bool bAppendPort) const
{
	char Buffer[INET6_ADDRSTRLEN] = {};
	std::string Text;
	if (Family == AF_INET)
	{
		inet_ntop(AF_INET, &Ipv4, Buffer, sizeof(Buffer));
		Text = Buffer;
		if (bAppendPort) Text += ":" + std::to_string(Port);
	}
	else if (Family == AF_INET6)
	{
		inet_ntop(AF_INET6, &Ipv6, Buffer, sizeof(Buffer));
		Text = Buffer;
		if (ScopeId != 0) Text += "%" + std::to_string(ScopeId);
		if (bAppendPort) Text = "[" + Text + "]:" + std::to_string(Port);
	}
	return FString(Text);
}

bool FInternetAddrPosix::CompareEndpoints(const FInternetAddr& Other) const
{
	const FInternetAddrPosix* O = AsPosixAddr(&Other);
	if (!O || Family == AF_UNSPEC || Family != O->Family || Port != O->Port) return false;
	if (Family == AF_INET) return Ipv4.s_addr == O->Ipv4.s_addr;
	return std::memcmp(&Ipv6, &O->Ipv6, sizeof(Ipv6)) == 0 && ScopeId == O->ScopeId;
}

TSharedRef<FInternetAddr> FInternetAddrPosix::Clone() const
{
	return MakeShared<FInternetAddrPosix>(*this);
}

bool FInternetAddrPosix::ToNative(int SocketFamily, sockaddr_storage& Out, socklen_t& OutLen) const
{
	Out = sockaddr_storage{};
	OutLen = 0;
	if (!IsValid()) return false;
	// IsValid has bounded the port, so the cast loses nothing; unchecked, 70000 would become 4464.
	const uint16 NetPort = htons(static_cast<uint16>(Port));
	if (SocketFamily == AF_INET)
	{
		if (Family != AF_INET) return false;
		sockaddr_in& A = reinterpret_cast<sockaddr_in&>(Out);
		A.sin_family = AF_INET;
		A.sin_port = NetPort;
		A.sin_addr = Ipv4;
		OutLen = sizeof(sockaddr_in);
		return true;
	}
	if (SocketFamily != AF_INET6) return false;
	sockaddr_in6& A = reinterpret_cast<sockaddr_in6&>(Out);
	A.sin6_family = AF_INET6;
	A.sin6_port = NetPort;
	if (Family == AF_INET)
	{
		// Out was zeroed above, so bytes 0 to 9 are already the zeros that the ::ffff: prefix
		// needs.
		A.sin6_addr.s6_addr[10] = 0xff;
		A.sin6_addr.s6_addr[11] = 0xff;
		std::memcpy(&A.sin6_addr.s6_addr[12], &Ipv4, sizeof(Ipv4));
	}
	else
	{
		A.sin6_addr = Ipv6;
		A.sin6_scope_id = ScopeId;
	}
	OutLen = sizeof(sockaddr_in6);
	return true;
}

void FInternetAddrPosix::FromNative(const sockaddr_storage& In, socklen_t InLen)
{
	// The length must cover the whole structure before the cast, or fields the system never filled
	// would be read as an address.
	if (In.ss_family == AF_INET && InLen >= static_cast<socklen_t>(sizeof(sockaddr_in)))
	{
		const sockaddr_in& A = reinterpret_cast<const sockaddr_in&>(In);
		SetIpv4(A.sin_addr);
		Port = ntohs(A.sin_port);
	}
	else if (In.ss_family == AF_INET6 && InLen >= static_cast<socklen_t>(sizeof(sockaddr_in6)))
	{
		const sockaddr_in6& A = reinterpret_cast<const sockaddr_in6&>(In);
		SetIpv6(A.sin6_addr, A.sin6_scope_id);
		Port = ntohs(A.sin6_port);
	}
	else
	{
		Family = AF_UNSPEC;
		Port = 0;
	}
}
