#pragma once

// A WebSocket echo server on loopback, over Beast, for the module's tests and benchmarks: each
// connection has a thread of its own that sends every message back as it came (text or binary,
// as one frame). With a certificate and key it speaks TLS ("wss").
//
// Include it before the engine's headers, or with their check macro out of the way.

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class FBeastEchoServer
{
public:
	// Listens on 127.0.0.1 at a port of the system's choosing.
	explicit FBeastEchoServer(const std::string& CertFile = std::string(), const std::string& KeyFile = std::string())
		: Acceptor(Io, boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0))
	{
		if (!CertFile.empty())
		{
			Tls.emplace(boost::asio::ssl::context::tls_server);
			Tls->use_certificate_chain_file(CertFile);
			Tls->use_private_key_file(KeyFile, boost::asio::ssl::context::pem);
		}
		Listener = std::thread([this]() { Accept(); });
	}

	~FBeastEchoServer()
	{
		bStopping = true;
		::shutdown(Acceptor.native_handle(), SHUT_RDWR);
		Listener.join();
		{
			std::lock_guard<std::mutex> Guard(Lock);
			for (const int Fd : Open) ::shutdown(Fd, SHUT_RDWR);
		}
		for (std::thread& T : Sessions) T.join();
	}

	FBeastEchoServer(const FBeastEchoServer&) = delete;
	FBeastEchoServer& operator=(const FBeastEchoServer&) = delete;

	unsigned short Port() const { return Acceptor.local_endpoint().port(); }
	int MessagesEchoed() const { return Echoed.load(); }

private:
	void Accept()
	{
		while (!bStopping)
		{
			boost::system::error_code Error;
			boost::asio::ip::tcp::socket Socket(Io);
			Acceptor.accept(Socket, Error);
			if (Error || bStopping) return;
			Socket.set_option(boost::asio::ip::tcp::no_delay(true), Error);
			const int Fd = Socket.native_handle();
			std::lock_guard<std::mutex> Guard(Lock);
			Open.push_back(Fd);
			Sessions.emplace_back([this, Fd, S = std::make_shared<boost::asio::ip::tcp::socket>(std::move(Socket))]() {
				if (Tls)
				{
					boost::beast::websocket::stream<boost::asio::ssl::stream<boost::asio::ip::tcp::socket>> Ws(std::move(*S), *Tls);
					boost::system::error_code Error;
					Ws.next_layer().handshake(boost::asio::ssl::stream_base::server, Error);
					if (!Error) Serve(Ws);
					Forget(Fd);
				}
				else
				{
					boost::beast::websocket::stream<boost::asio::ip::tcp::socket> Ws(std::move(*S));
					Serve(Ws);
					Forget(Fd);
				}
			});
		}
	}

	// Before the socket closes, so that the destructor never shuts down a descriptor that was reused.
	void Forget(int Fd)
	{
		std::lock_guard<std::mutex> Guard(Lock);
		Open.erase(std::remove(Open.begin(), Open.end(), Fd), Open.end());
	}

	template <class FStream>
	void Serve(FStream& Ws)
	{
		boost::system::error_code Error;
		Ws.accept(Error);
		Ws.auto_fragment(false);
		boost::beast::flat_buffer Buffer;
		while (!Error)
		{
			Ws.read(Buffer, Error);
			if (Error) break;
			Ws.text(Ws.got_text());
			Ws.write(Buffer.data(), Error);
			Buffer.clear();
			++Echoed;
		}
	}

	boost::asio::io_context Io;
	boost::asio::ip::tcp::acceptor Acceptor;
	std::optional<boost::asio::ssl::context> Tls;
	std::thread Listener;
	std::atomic<bool> bStopping{false};
	std::atomic<int> Echoed{0};
	std::mutex Lock;
	std::vector<int> Open;
	std::vector<std::thread> Sessions;
};
