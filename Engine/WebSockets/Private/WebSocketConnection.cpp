/*
 * Carries one connection attempt from name lookup to its end over Beast, and reports to the socket
 * through game-thread tasks. The base class handles the reports, the reuse of message buffers and
 * the counts kept in FWebSocketsIo. TBeastConnection runs the asynchronous steps: resolve, TCP,
 * TLS if wanted and upgrade, then a read loop beside a queue of writes. Its stage moves only
 * forward, and completion handlers check it, because one may still run after the connection has
 * ended. The handlers hold shared pointers, which keep the connection alive until they have run.
 */
#include "WebSocketConnection.h"

#include "BeastWebSocket.h"
#include "FrameTapStream.h"
#include "Misc/EngineLoop.h"
#include "WebSocketFragmenter.h"
#include "WebSocketFrameTap.h"
#include "WebSocketsIo.h"
#include "WebSocketsModule.h"

// The engine's check macro would clash with Boost's own uses of the name.
#pragma push_macro("check")
#undef check
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#pragma pop_macro("check")

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <stdexcept>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;
using error_code = boost::system::error_code;

// ---------------------------------------------------------------------------------------------
// The base: reporting to the socket

FWebSocketConnection::FWebSocketConnection(const std::shared_ptr<FWebSocketsIo>& InIo, std::weak_ptr<FBeastWebSocket> InOwner)
	: Io(InIo)
	, Owner(std::move(InOwner))
{
	Io->AddLive(1);
}

FWebSocketConnection::~FWebSocketConnection()
{
	// Does nothing if the connection has already ended, so the active count is not lowered twice.
	EndActive();
	Io->AddLive(-1);
}

template <typename FDeliver>
void FWebSocketConnection::Report(FDeliver&& Deliver)
{
	// Abandoning is checked when a report is made, shutdown when its task runs; reports already
	// queued at shutdown are therefore dropped as well. The locked pointer keeps the socket alive
	// through the call, even if a handler lets go of the last other reference.
	if (bAbandoned) return;
	FEngineLoop::EnqueueGameThreadTask([Self = shared_from_this(), Deliver = std::forward<FDeliver>(Deliver)]() mutable {
		if (Self->WasShutDown()) return;
		if (const std::shared_ptr<FBeastWebSocket> Socket = Self->Owner.lock()) Deliver(*Socket, *Self);
	});
}

void FWebSocketConnection::ReportConnected()
{
	Report([](FBeastWebSocket& Socket, FWebSocketConnection& From) { Socket.HandleConnected(From); });
}

void FWebSocketConnection::ReportConnectionError(std::string Error)
{
	Report([Error = std::move(Error)](FBeastWebSocket& Socket, FWebSocketConnection& From) { Socket.HandleConnectionError(From, FString(Error)); });
}

void FWebSocketConnection::ReportClosed(int32 Code, std::string Reason, bool bWasClean)
{
	Report([Code, Reason = std::move(Reason), bWasClean](FBeastWebSocket& Socket, FWebSocketConnection& From) {
		Socket.HandleClosed(From, Code, FString(Reason), bWasClean);
	});
}

void FWebSocketConnection::ReportMessage(FIncomingMessage&& Message)
{
	Report([Message = std::move(Message)](FBeastWebSocket& Socket, FWebSocketConnection& From) mutable {
		// Handlers get pointers into Message.Bytes, so the room may be given back only after the
		// broadcast. If the socket is gone, the room is freed with the task instead.
		Socket.HandleMessage(From, Message);
		From.KeepMessageRoom(std::move(Message.Bytes));
	});
}

std::string FWebSocketConnection::TakeMessageRoom()
{
	if (SpareRooms.empty()) return std::string();
	// The room given back last: the likeliest still to be in the caches.
	std::string Room = std::move(SpareRooms.back());
	SpareRooms.pop_back();
	// SpareBytes is the sum of the capacities kept, so it goes down by what KeepMessageRoom added
	// for this room.
	SpareBytes -= Room.capacity();
	return Room;
}

void FWebSocketConnection::KeepMessageRoom(std::string&& Room)
{
	// Kept while there is place (a room keeps its length: the next message is read over it
	// without filling it first); beyond that it is let go.
	if (SpareRooms.size() == MaxSpareRooms || Room.capacity() > MaxSpareBytes - SpareBytes) return;
	// The test above keeps SpareBytes at or below MaxSpareBytes, so its subtraction does not wrap.
	SpareBytes += Room.capacity();
	SpareRooms.push_back(std::move(Room));
}

void FWebSocketConnection::ReportSent(FString Text)
{
	Report([Text = std::move(Text)](FBeastWebSocket& Socket, FWebSocketConnection& From) { Socket.HandleSent(From, Text); });
}

void FWebSocketConnection::BeginActive()
{
	// The flag makes each connection count once, although Shutdown, Finish, FailOpening and the
	// destructor may all reach EndActive.
	if (bActive) return;
	bActive = true;
	Io->AddActive(1);
}

void FWebSocketConnection::EndActive()
{
	if (!bActive) return;
	bActive = false;
	Io->AddActive(-1);
}

// ---------------------------------------------------------------------------------------------
// The connection over Beast, plain or over TLS

namespace
{
	using FPlainTransport = QWWebSockets::TFrameTapStream<tcp::socket>;
	using FSecureTransport = QWWebSockets::TFrameTapStream<beast::ssl_stream<tcp::socket>>;

	std::string Describe(const error_code& Error)
	{
		if (Error == beast::error::timeout) return "timed out";
		// A TLS peer that drops the connection without close_notify gives stream_truncated; it is
		// described like a plain end of stream.
		if (Error == asio::error::eof || Error == asio::ssl::error::stream_truncated) return "the connection was closed by the peer";
		return Error.message();
	}

	// The status that OnClosed reports for a connection that ended without a closing handshake.
	int32 UncleanCode(const error_code& Error)
	{
		if (Error == websocket::error::message_too_big) return 1009;
		if (Error == websocket::error::bad_frame_payload) return 1007;
		// A condition, not a single error: it matches a group of Beast's errors. What matches
		// nothing here becomes 1006, the code for an end without a close frame.
		if (Error == websocket::condition::protocol_violation) return 1002;
		return 1006;
	}

	// The dynamic buffer (in Beast's sense) that a message is read into: a string that becomes the
	// message's room, filled from its start. The string is made longer only when a message needs
	// more than it holds, so that a room reused for a message of the same size is written over
	// without being filled first.
	class FMessageRoomBuffer
	{
	public:
		using const_buffers_type = asio::const_buffer;
		using mutable_buffers_type = asio::mutable_buffer;

		// The length of the message so far, not of the string, which may be longer.
		std::size_t size() const { return Used; }
		std::size_t max_size() const { return Room.max_size(); }
		std::size_t capacity() const { return Room.capacity(); }
		const_buffers_type data() const { return { Room.data(), Used }; }
		mutable_buffers_type prepare(std::size_t Count)
		{
			// Compared by subtraction, because Used + Count could overflow. Beast expects
			// length_error from a dynamic buffer that cannot grow enough.
			if (Count > Room.max_size() - Used) throw std::length_error("FMessageRoomBuffer::prepare");
			// With a room of 1000 bytes and Used 0, prepare(600) changes nothing; with Used 600 it
			// needs 1200, so the string grows. Growing may move the storage, which ends the use of
			// buffers handed out earlier.
			if (Room.size() < Used + Count) Room.resize(Used + Count);
			return { Room.data() + Used, Count };
		}
		void commit(std::size_t Count) { Used += std::min(Count, Room.size() - Used); }
		void consume(std::size_t Count)
		{
			Count = std::min(Count, Used);
			// Moves the unread bytes to the front, as data() starts at the beginning of the room.
			// This also shortens the string.
			Room.erase(0, Count);
			Used -= Count;
		}

		// The room with the message read so far (its first size() bytes); reading goes on in Next.
		std::string TakeRoom(std::string&& Next)
		{
			std::string Taken = std::move(Room);
			Room = std::move(Next);
			Used = 0;
			return Taken;
		}

	private:
		// At least Used bytes long; what lies beyond Used is room for reading or left over from an
		// earlier message.
		std::string Room;
		std::size_t Used = 0;
	};

	// One body serves both transports; the parts that need TLS sit behind if constexpr. The stream
	// is built without permessage-deflate, so the payload bytes Beast hands over match the frame
	// lengths that the tap sees.
	template <bool bSecure>
	class TBeastConnection final : public FWebSocketConnection
	{
		using FTransport = std::conditional_t<bSecure, FSecureTransport, FPlainTransport>;
		using FStream = websocket::stream<FTransport, false>;

		// Closing is entered only from Open; Done is final, and whoever sets it first decides what
		// is reported.
		enum class EStage : uint8 { Idle, Opening, Open, Closing, Done };

	public:
		TBeastConnection(const std::shared_ptr<FWebSocketsIo>& InIo, const FWebSocketAddress& InAddress, const FWebSocketOptions& InOptions,
			std::weak_ptr<FBeastWebSocket> InOwner)
			: FWebSocketConnection(InIo, std::move(InOwner))
			, Address(InAddress)
			, Options(InOptions)
			, Fragmenter(InOptions.ReceiveFragmentSize)
		{
		}

		~TBeastConnection() override
		{
			// The transport goes before the TLS context it uses.
			Ws.reset();
		}

		void Start() override
		{
			if (Stage != EStage::Idle) return;
			Stage = EStage::Opening;
			// Comes before MakeStream, because a failure there already runs EndActive through
			// FailOpening.
			BeginActive();
			try
			{
				MakeStream();
			}
			catch (const std::exception& Error)
			{
				FailOpening(std::string("Could not set up a connection to ") + Address.Display + ": " + Error.what());
				return;
			}
			// MakeStream can also fail without throwing, when the certificate authorities do not
			// load; FailOpening has then set Done.
			if (Stage != EStage::Opening) return;

			// One limit for the whole of the opening: name, TCP, TLS and the upgrade.
			OpeningTimer.emplace(Io->Context());
			OpeningTimer->expires_after(Timeout());
			// The timer does not fail the attempt itself: it sets the flag and closes the
			// transport, and the step under way then completes and is reported as timed out by
			// StepSucceeded. The stage check covers an expiry that was already queued when the
			// upgrade finished.
			OpeningTimer->async_wait([Self = Shared()](const error_code& Error) {
				if (Error || Self->Stage != EStage::Opening) return;
				Self->bTimedOut = true;
				Self->CloseTransport();
			});

			error_code NotAnAddress;
			// An address literal needs no lookup and goes straight to the TCP connect.
			const asio::ip::address Ip = asio::ip::make_address(Address.Host, NotAnAddress);
			if (!NotAnAddress)
			{
				ConnectTcp(std::vector<tcp::endpoint>{tcp::endpoint(Ip, Address.Port)});
				return;
			}
			Resolver.emplace(Io->Context());
			Resolver->async_resolve(Address.Host, std::to_string(Address.Port),
				[Self = Shared()](const error_code& Error, const tcp::resolver::results_type& Results) {
					if (!Self->StepSucceeded("Resolving", Error)) return;
					Self->ConnectTcp(std::vector<tcp::endpoint>(Results.begin(), Results.end()));
				});
		}

		void Send(FOutgoingMessage&& Message) override
		{
			if (Stage != EStage::Open || PendingClose) return;
			// push_back on a deque leaves references to its elements valid, so a write under way
			// can go on reading the bytes of the front message.
			Outgoing.push_back(std::move(Message));
			if (!bWriting) WriteNext();
		}

		void Close(uint16 Code, std::string Reason) override
		{
			switch (Stage)
			{
			case EStage::Idle:
				return;
			case EStage::Opening:
				// Whatever step is under way fails at once and reports the attempt as closed.
				bCloseWanted = true;
				CloseTransport();
				return;
			case EStage::Open:
				Stage = EStage::Closing;
				PendingClose.emplace(Code, std::move(Reason));
				// With a write under way, WriteNext starts the close once the queue is empty, so
				// messages accepted before Close still go out first.
				if (!bWriting) BeginClose();
				return;
			case EStage::Closing:
			case EStage::Done:
				return;
			}
		}

		void Abandon() override
		{
			// Set before closing, so that the end is not reported. The closing handshake still
			// runs, kept alive by its handlers.
			bAbandoned = true;
			Close(1001, std::string());
		}

		void Shutdown() override
		{
			bShutDown = true;
			// Set before the streams are destroyed: handlers that complete afterwards must see
			// Done and return before they touch Ws, which is empty by then.
			Stage = EStage::Done;
			EndActive();
			Outgoing.clear();
			Resolver.reset();
			OpeningTimer.reset();
			Ws.reset();
		}

	private:
		std::shared_ptr<TBeastConnection> Shared() { return std::static_pointer_cast<TBeastConnection>(shared_from_this()); }

		// Whether a step of the opening went well; if not, the attempt has failed.
		bool StepSucceeded(const char* Step, const error_code& Error)
		{
			// The attempt has already ended and been dealt with, so nothing more is reported.
			if (Stage != EStage::Opening) return false;
			// The flags count even without an error: a step may have succeeded just before Close
			// or the timer closed the transport.
			if (!Error && !bCloseWanted && !bTimedOut) return true;
			std::string Text;
			if (bCloseWanted) Text = "The connection to " + Address.Display + " was closed before it opened";
			else if (bTimedOut) Text = std::string(Step) + " " + Address.Display + " timed out";
			else Text = std::string(Step) + " " + Address.Display + " failed: " + Describe(Error);
			if constexpr (bSecure)
			{
				// Stays X509_V_OK until a certificate has been rejected, so failures before the
				// TLS handshake add nothing to the text.
				const long Verify = SSL_get_verify_result(Ws->next_layer().next_layer().native_handle());
				if (!bCloseWanted && !bTimedOut && Verify != X509_V_OK) Text += std::string(" (") + X509_verify_cert_error_string(Verify) + ")";
			}
			FailOpening(Text);
			return false;
		}

		void MakeStream()
		{
			if constexpr (bSecure)
			{
				// Must outlive Ws, whose TLS layer is made from it.
				Tls.emplace(asio::ssl::context::tls_client);
				SSL_CTX_set_min_proto_version(Tls->native_handle(), TLS1_2_VERSION);
				Tls->set_verify_mode(asio::ssl::verify_peer);
				error_code Error;
				if (Options.CaFile.empty()) Tls->set_default_verify_paths(Error);
				else Tls->load_verify_file(Options.CaFile, Error);
				if (Error)
				{
					FailOpening("Could not load the certificate authorities for " + Address.Display + ": " + Describe(Error));
					return;
				}
				Ws.emplace(Tap, Io->Context(), *Tls);

				// The peer's certificate must name the host (or hold its IP address).
				SSL* Ssl = Ws->next_layer().next_layer().native_handle();
				error_code NotAnAddress;
				asio::ip::make_address(Address.Host, NotAnAddress);
				if (NotAnAddress)
				{
					// SNI carries host names only, so an address literal skips it and is compared
					// with the IP addresses in the certificate instead.
					SSL_set_tlsext_host_name(Ssl, Address.Host.c_str());
					// A wildcard in the certificate may stand for a whole label of the name, not
					// for part of one.
					SSL_set_hostflags(Ssl, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
					SSL_set1_host(Ssl, Address.Host.c_str());
				}
				else
				{
					X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(Ssl), Address.Host.c_str());
				}
			}
			else
			{
				Ws.emplace(Tap, Io->Context());
			}

			// A longer message fails the read with message_too_big, which UncleanCode turns into
			// 1009.
			Ws->read_message_max(Options.MaxMessageSize);
			// Without fragmenting, the whole of a message up to this size is masked and written at once.
			Ws->auto_fragment(Options.WriteFragmentSize > 0);
			// With a WriteFragmentSize of 4096, a message of 10000 bytes goes out in frames of
			// 4096, 4096 and 1808 bytes.
			Ws->write_buffer_bytes(Options.WriteFragmentSize > 0 ? Options.WriteFragmentSize : 64 * 1024);
			Ws->set_option(websocket::stream_base::decorator(
				[Protocols = Address.Protocols, Headers = Address.Headers](websocket::request_type& Request) {
					if (!Protocols.empty())
					{
						// All protocols go into one header: "a" and "b" are offered as "a, b".
						std::string Offered;
						for (const std::string& Protocol : Protocols) Offered += (Offered.empty() ? "" : ", ") + Protocol;
						Request.set(beast::http::field::sec_websocket_protocol, Offered);
					}
					// set replaces a field of the same name, so the last of several equal names
					// wins, and a header given here can replace the protocol list.
					for (const auto& Header : Headers) Request.set(Header.first, Header.second);
				}));
		}

		// The TCP socket below the tap and, if there is one, the TLS layer. Ws must be set.
		tcp::socket& Lowest() { return beast::get_lowest_layer(*Ws); }

		std::chrono::steady_clock::duration Timeout() const
		{
			// Goes through seconds as a double, so fractions count: 2.5 becomes 2500 milliseconds
			// in the clock's own ticks.
			return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(Options.ConnectTimeoutSeconds));
		}

		void ConnectTcp(const std::vector<tcp::endpoint>& Endpoints)
		{
			// Tries the endpoints in turn and fails only when none of them connects.
			asio::async_connect(Lowest(), Endpoints, [Self = Shared()](const error_code& Error, const tcp::endpoint&) {
				if (!Self->StepSucceeded("Connecting to", Error)) return;
				error_code Ignored;
				// Turns off Nagle's algorithm, so that small messages are not held back. A failure
				// here costs only delay, so it is ignored.
				Self->Lowest().set_option(tcp::no_delay(true), Ignored);
				if constexpr (bSecure) Self->HandshakeTls();
				else Self->Upgrade();
			});
		}

		void HandshakeTls()
		{
			// The plain transport has no async_handshake at this layer, so the call must not be
			// compiled for it.
			if constexpr (bSecure)
			{
				Ws->next_layer().next_layer().async_handshake(asio::ssl::stream_base::client, [Self = Shared()](const error_code& Error) {
					if (!Self->StepSucceeded("TLS handshake with", Error)) return;
					Self->Upgrade();
				});
			}
		}

		void Upgrade()
		{
			// Beast fills UpgradeResponse while the handshake runs, so it is a member and not a
			// local.
			Ws->async_handshake(UpgradeResponse, Address.HostHeader, Address.Target, [Self = Shared()](const error_code& Error) {
				// A refusal gets its own text with the HTTP status, unless Close or the timer came
				// first; StepSucceeded words those cases.
				if (Error == websocket::error::upgrade_declined && Self->Stage == EStage::Opening && !Self->bCloseWanted && !Self->bTimedOut)
				{
					return Self->FailOpening("The server at " + Self->Address.Display + " refused the upgrade: HTTP " +
						std::to_string(Self->UpgradeResponse.result_int()));
				}
				if (!Self->StepSucceeded("WebSocket handshake with", Error)) return;
				Self->OpeningTimer->cancel();
				Self->UpgradeResponse = {};
				// Beast keeps the time of the closing handshake.
				websocket::stream_base::timeout Limits{};
				Limits.handshake_timeout = Self->Timeout();
				// An open connection may stay silent for any length of time without being ended.
				Limits.idle_timeout = websocket::stream_base::none();
				Limits.keep_alive_pings = false;
				Self->Ws->set_option(Limits);
				Self->Stage = EStage::Open;
				// Queued before the first read starts, and so ahead of any message.
				Self->ReportConnected();
				Self->ReadNext();
			});
		}

		void ReadNext()
		{
			// One read at a time: OnRead starts the next. Beast also answers pings and takes in
			// close frames during reads, so one must stay under way while the connection is open.
			Ws->async_read_some(Incoming, ReadLimit, [Self = Shared()](const error_code& Error, std::size_t Bytes) { Self->OnRead(Error, Bytes); });
		}

		void OnRead(const error_code& Error, std::size_t Bytes)
		{
			if (Stage == EStage::Done) return;
			if (!Error)
			{
				// Every piece must be counted, in order, before the message is finished; the
				// fragmenter matches the pieces to the frames that the tap has seen.
				Fragmenter.AddPiece(Bytes, Tap);
				if (Ws->is_message_done())
				{
					FIncomingMessage Message;
					Message.bText = Ws->got_text();
					const std::vector<size_t>& Fragments = Fragmenter.FinishMessage(Tap);
					// A single fragment is left out: HandleMessage takes an empty list as one
					// whole message.
					if (Fragments.size() > 1) Message.Fragments = Fragments;
					// The message was read straight into its room, which goes with it; the next one
					// is read into another.
					Message.Size = Incoming.size();
					// Size is read first, because TakeRoom sets it back to zero. A 600-byte
					// message read into a reused room of 1000 bytes has Size 600 and 1000 bytes in
					// Bytes.
					Message.Bytes = Incoming.TakeRoom(TakeMessageRoom());
					ReportMessage(std::move(Message));
				}
				// Also while Closing, so messages that arrive before the peer's close frame can
				// still be delivered.
				ReadNext();
				return;
			}
			// While this side closes, the closing handshake reports the end.
			if (Stage == EStage::Closing) return;
			if (Error == websocket::error::closed || Tap.HasSeenClose()) return FinishClean();
			Finish(UncleanCode(Error), "Connection to " + Address.Display + " lost: " + Describe(Error), false);
		}

		void WriteNext()
		{
			if (Outgoing.empty())
			{
				if (PendingClose) BeginClose();
				return;
			}
			bWriting = true;
			// Stays at the front of the queue until the write completes, since Beast reads its
			// bytes until then.
			FOutgoingMessage& Next = Outgoing.front();
			Ws->text(Next.bText);
			Ws->async_write(asio::buffer(Next.Bytes), [Self = Shared()](const error_code& Error, std::size_t) {
				Self->bWriting = false;
				if (Self->Stage == EStage::Done) return;
				if (Error)
				{
					// The read that is under way ends the connection and tells why.
					Self->Outgoing.clear();
					// OnRead keeps silent while Closing, so without this call nothing would report
					// the end of the connection.
					if (Self->PendingClose) Self->BeginClose();
					return;
				}
				// Reported once the write is complete, which does not mean that the peer has
				// received the message.
				if (Self->Outgoing.front().SentText) Self->ReportSent(std::move(*Self->Outgoing.front().SentText));
				Self->Outgoing.pop_front();
				Self->WriteNext();
			});
		}

		void BeginClose()
		{
			// Runs when no write is under way, because Beast does not allow async_close beside an
			// async_write. Send refuses messages once PendingClose is set, so none can follow.
			websocket::close_reason Reason(PendingClose->first);
			// close_reason holds at most 123 bytes of text; SendableCloseReason has cut the reason
			// to fit.
			Reason.reason = beast::string_view(PendingClose->second);
			Ws->async_close(Reason, [Self = Shared()](const error_code& Error) {
				if (Self->Stage == EStage::Done) return;
				if (!Error || Self->Tap.HasSeenClose()) return Self->FinishClean();
				Self->Finish(UncleanCode(Error), "Connection to " + Self->Address.Display + " lost while closing: " + Describe(Error), false);
			});
		}

		// The closing handshake is complete once the peer's close frame is in, even if the
		// transport then ended less politely (a TLS peer that drops the connection without its
		// close_notify, as many do).
		void FinishClean()
		{
			const websocket::close_reason& Peer = Ws->reason();
			// A peer may close without giving a code; 1005 is the standard's value for that.
			const int32 Code = Peer.code == websocket::close_code::none ? 1005 : static_cast<int32>(Peer.code);
			Finish(Code, std::string(Peer.reason.data(), Peer.reason.size()), true);
		}

		void FailOpening(const std::string& Error)
		{
			if (Stage == EStage::Done) return;
			// Set before the transport is closed, so that the operations this aborts find the
			// attempt over and do not report it again.
			Stage = EStage::Done;
			CloseTransport();
			EndActive();
			ReportConnectionError(Error);
		}

		void Finish(int32 Code, std::string Reason, bool bWasClean)
		{
			// The read and the closing handshake can both see the end; the first to get here
			// reports it.
			if (Stage == EStage::Done) return;
			Stage = EStage::Done;
			CloseTransport();
			Outgoing.clear();
			EndActive();
			ReportClosed(Code, std::move(Reason), bWasClean);
		}

		// Ends the TCP connection; what is pending on it completes as aborted.
		void CloseTransport()
		{
			// May run at any point of the opening and more than once, so each part is checked. The
			// objects are closed or cancelled, not destroyed, and their handlers still run.
			if (Resolver) Resolver->cancel();
			if (OpeningTimer) OpeningTimer->cancel();
			if (Ws)
			{
				error_code Ignored;
				Lowest().close(Ignored);
			}
		}

		// Limits one read, not a message: 150000 bytes arrive in at least three pieces.
		static constexpr std::size_t ReadLimit = 64 * 1024;

		const FWebSocketAddress Address;
		const FWebSocketOptions Options;
		EStage Stage = EStage::Idle;
		// Set by Close during the opening; StepSucceeded puts it before a timeout and before the
		// error of the step.
		bool bCloseWanted = false;
		bool bTimedOut = false;
		// True from the start of an async_write to its handler; keeps writes, and the close after
		// them, one at a time.
		bool bWriting = false;

		std::optional<asio::ssl::context> Tls;
		// Ws's transport keeps a pointer to the tap, so it must be declared before Ws and thus
		// outlive it.
		FWebSocketFrameTap Tap;
		FWebSocketFragmenter Fragmenter;
		std::optional<tcp::resolver> Resolver;
		std::optional<asio::steady_timer> OpeningTimer;
		std::optional<FStream> Ws;
		websocket::response_type UpgradeResponse;
		FMessageRoomBuffer Incoming;
		std::deque<FOutgoingMessage> Outgoing;
		// Set once by Close and kept; it waits here until the queue has been written.
		std::optional<std::pair<uint16, std::string>> PendingClose;
	};
}

// The connection comes back Idle: nothing is opened before Start, so the caller can store the
// pointer first and recognise reports by it.
std::shared_ptr<FWebSocketConnection> FWebSocketConnection::Create(const std::shared_ptr<FWebSocketsIo>& Io,
	const FWebSocketAddress& Address, const FWebSocketOptions& Options, std::weak_ptr<FBeastWebSocket> Owner)
{
	std::shared_ptr<FWebSocketConnection> Connection;
	if (Address.bSecure) Connection = std::make_shared<TBeastConnection<true>>(Io, Address, Options, std::move(Owner));
	else Connection = std::make_shared<TBeastConnection<false>>(Io, Address, Options, std::move(Owner));
	Io->Track(Connection);
	return Connection;
}
