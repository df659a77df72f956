/*
 * Answers HTTP requests on loopback with canned JSON chosen by the request body. Start listens and
 * queues the first accept before launching the polling thread, so the handlers run on that one
 * thread and share the answer cache without a lock. Each connection goes from read to answer to
 * write and back to read for as long as keep-alive holds, owned only by the handler of its pending
 * operation. An answer's text is built once and then copied into each response that needs it.
 */
#include "FastDispatcher.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <atomic>
#include <map>
#include <thread>

namespace http = boost::beast::http;
using boost::asio::ip::tcp;

std::string FastEntryData(int Index)
{
	const std::string N = std::to_string(Index);
	// Index 3 gives version 20, gold 1271 and premium true. The motto mixes characters written
	// directly with escapes that the JSON parser must decode.
	std::string Data = "{\"entityId\":\"0f6a3c2e-00" + N + "0-4b1e-9d3a-5c1f0e2b7a" + N + "f\",\"entityType\":\"playerInventory\","
		"\"version\":" + std::to_string(17 + Index) + ",\"createdAt\":1717171717123,\"updatedAt\":" + std::to_string(1717171799456LL + Index) + ","
		"\"timeToLive\":-1,\"acl\":{\"other\":1},\"data\":{\"gold\":" + std::to_string(1250 + 7 * Index) + ",\"gems\":37,"
		"\"level\":17,\"xp\":0.625,\"ratio\":1.0e-3,\"title\":\"Keeper of the \\\"Quarrow\\\" Gate\",\"premium\":" + (Index % 2 ? "true" : "false") + ","
		"\"guild\":null,\"motto\":\"\u00dcber den Wolken \u2014 na\u00efve caf\u00e9 \\u00e9\\n\",\"items\":[";
	static const char* const Names[] = { "sword", "shield", "potion", "scroll", "amulet", "boots" };
	for (int Item = 0; Item < 6; ++Item)
	{
		Data += Item ? "," : "";
		// Quality is joined from digits: 93 - 5 * 7 = 58 makes the last item's 0.58. That works as
		// a fraction while the number keeps two digits.
		Data += "{\"id\":\"" + std::string(Names[Item]) + "-0" + std::to_string(Item + Index) + "\",\"count\":" + std::to_string(1 + Item * 3)
			+ ",\"quality\":0." + std::to_string(93 - Item * 7) + ",\"tags\":[\"loot\",\"tier-" + std::to_string(Item % 3) + "\"],\"bound\":"
			+ (Item % 2 ? "true" : "false") + "}";
	}
	Data += "],\"stats\":{\"str\":12,\"dex\":9,\"int\":14,\"wis\":11,\"luck\":-2,\"speed\":3.75},"
		"\"lastLogin\":\"2024-06-11T10:22:33Z\",\"friends\":[\"P-1001\",\"P-1002\",\"P-1003\"],\"flags\":[]}}";
	return Data;
}

std::string FastAnswer(int Messages, EFastAnswer Shape)
{
	std::string Answer = "{\"responses\":[";
	for (int Index = 0; Index < Messages; ++Index)
	{
		Answer += Index ? "," : "";
		// Two messages with empty data give
		// {"responses":[{"status":200,"data":{}},{"status":200,"data":{}}]}; zero messages give an
		// empty array.
		Answer += "{\"status\":200,\"data\":" + (Shape == EFastAnswer::RealisticData ? FastEntryData(Index) : std::string("{}")) + "}";
	}
	return Answer + "]}";
}

class FFastDispatcher::FImpl
{
public:
	explicit FImpl(EFastAnswer InShape) : Shape(InShape) {}

	bool Start()
	{
		boost::system::error_code Error;
		const tcp::endpoint Endpoint(boost::asio::ip::make_address("127.0.0.1"), 0);
		Acceptor.open(Endpoint.protocol(), Error);
		if (!Error) Acceptor.bind(Endpoint, Error);
		if (!Error) Acceptor.listen(boost::asio::socket_base::max_listen_connections, Error);
		if (Error) return false;
		// Binding to port 0 lets the system choose, so the real port is known only now.
		Port = Acceptor.local_endpoint().port();
		// Must come before the thread starts: poll() on a context without pending work stops it,
		// and later polls would then run nothing.
		Accept();
		// The thread polls without sleeping, as the client's frame loop does: an answer never waits
		// for the server's thread to be woken up and scheduled.
		Thread = std::thread([this]() {
			while (!bStopping.load(std::memory_order_relaxed)) Io.poll();
		});
		return true;
	}

	~FImpl()
	{
		bStopping.store(true, std::memory_order_relaxed);
		// Joining first means that no handler is running while the members it uses are destroyed.
		if (Thread.joinable()) Thread.join();
	}

	unsigned short Port = 0;

private:
	using FRequest = http::request<http::string_body>;
	using FResponse = http::response<http::string_body>;

	struct FConnection : std::enable_shared_from_this<FConnection>
	{
		FConnection(tcp::socket&& InSocket, FImpl& InServer) : Socket(std::move(InSocket)), Server(InServer) {}

		void Read()
		{
			Request = {};
			http::async_read(Socket, Buffer, Request, [Self = shared_from_this()](boost::system::error_code Error, std::size_t) {
				if (!Error) Self->Answer();
			});
		}

		void Answer()
		{
			Response = FResponse(http::status::ok, Request.version());
			Response.set(http::field::content_type, "application/json");
			Response.keep_alive(Request.keep_alive());
			Response.body() = Server.AnswerFor(Request.body());
			// Sets Content-Length from the body, so it must follow the body's assignment.
			Response.prepare_payload();
			http::async_write(Socket, Response, [Self = shared_from_this()](boost::system::error_code Error, std::size_t) {
				// Without another read no handler holds the connection, which destroys it and
				// closes its socket.
				if (!Error && Self->Response.keep_alive()) Self->Read();
			});
		}

		tcp::socket Socket;
		FImpl& Server;
		// Kept between reads, since it may already hold bytes of the next request.
		boost::beast::flat_buffer Buffer;
		FRequest Request;
		FResponse Response;
	};

	void Accept()
	{
		Acceptor.async_accept([this](boost::system::error_code Error, tcp::socket Socket) {
			if (Error) return;
			// Sends small writes at once instead of letting Nagle's algorithm hold them back.
			Socket.set_option(tcp::no_delay(true));
			std::make_shared<FConnection>(std::move(Socket), *this)->Read();
			Accept();
		});
	}

	const std::string& AnswerFor(const std::string& Body)
	{
		int Messages = 0;
		for (size_t At = Body.find("\"operation\":"); At != std::string::npos; At = Body.find("\"operation\":", At + 1)) ++Messages;
		// A login goes alone in its packet.
		const bool bLogin = Messages == 1 && Body.find("\"AUTHENTICATE\"") != std::string::npos;
		// Even keys are ordinary packets and odd ones logins: ten calls use 20, a single call 2, a
		// login 3. Map entries stay in place, so the returned reference remains valid as others
		// are added.
		std::string& Answer = Answers[Messages * 2 + (bLogin ? 1 : 0)];
		if (Answer.empty())
		{
			Answer = bLogin
				? "{\"responses\":[{\"status\":200,\"data\":{\"sessionId\":\"fast-session\",\"profileId\":\"fast-profile\",\"playerSessionExpiry\":1200,"
				  "\"maxBundleMsgs\":10,\"maxKillCount\":11,\"compressIfLarger\":51200}}]}"
				: FastAnswer(Messages, Shape);
		}
		return Answer;
	}

	EFastAnswer Shape;
	boost::asio::io_context Io;
	// Declared after Io because it is built from it and must be destroyed before it.
	tcp::acceptor Acceptor{ Io };
	std::thread Thread;
	std::atomic<bool> bStopping{ false };
	// Made when first needed; only the server's thread touches them.
	std::map<int, std::string> Answers;
};

FFastDispatcher::FFastDispatcher(EFastAnswer Shape) : Impl(std::make_unique<FImpl>(Shape)) {}
// Defined here, where FImpl is complete, as unique_ptr needs to delete it.
FFastDispatcher::~FFastDispatcher() = default;

bool FFastDispatcher::Start() { return Impl->Start(); }

std::string FFastDispatcher::DispatcherUrl() const
{
	// Meaningful only after Start has succeeded; until then the port is 0. The path does not
	// affect the answer, which depends on the body alone.
	return "http://127.0.0.1:" + std::to_string(Impl->Port) + "/dispatcherv2";
}
