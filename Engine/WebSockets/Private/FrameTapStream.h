#pragma once

#include "WebSocketFrameTap.h"

// The engine's check macro would clash with Boost's own uses of the name.
#pragma push_macro("check")
#undef check
#include <boost/asio/associated_allocator.hpp>
#include <boost/asio/associated_executor.hpp>
#include <boost/asio/buffer.hpp>
#include <boost/beast/core/buffers_prefix.hpp>
#include <boost/beast/websocket/teardown.hpp>
#pragma pop_macro("check")

#include <type_traits>
#include <utility>

namespace QWWebSockets
{
	// The stream under a client's Beast WebSocket stream: passes everything through to NextLayer
	// and shows the received bytes to a frame tap on the way up.
	template <class NextLayer>
	class TFrameTapStream
	{
	public:
		using next_layer_type = NextLayer;
		using executor_type = typename NextLayer::executor_type;

		template <class... ArgTypes>
		explicit TFrameTapStream(FWebSocketFrameTap& InTap, ArgTypes&&... Args)
			: Next(std::forward<ArgTypes>(Args)...)
			, Tap(&InTap)
		{
		}

		executor_type get_executor() noexcept { return Next.get_executor(); }
		next_layer_type& next_layer() noexcept { return Next; }
		const next_layer_type& next_layer() const noexcept { return Next; }

		template <class MutableBuffers, class ReadHandler>
		auto async_read_some(const MutableBuffers& Buffers, ReadHandler&& Handler)
		{
			using FHandler = std::decay_t<ReadHandler>;
			return Next.async_read_some(Buffers, TTapHandler<MutableBuffers, FHandler>(Buffers, *Tap, Next.get_executor(), std::forward<ReadHandler>(Handler)));
		}

		template <class ConstBuffers, class WriteHandler>
		auto async_write_some(const ConstBuffers& Buffers, WriteHandler&& Handler)
		{
			return Next.async_write_some(Buffers, std::forward<WriteHandler>(Handler));
		}

	private:
		// Shows the bytes read to the tap, then completes the read. Keeps the executor and the
		// allocator that the wrapped handler is bound to.
		template <class MutableBuffers, class Handler>
		class TTapHandler
		{
		public:
			using executor_type = boost::asio::associated_executor_t<Handler, typename NextLayer::executor_type>;
			using allocator_type = boost::asio::associated_allocator_t<Handler>;

			template <class H>
			TTapHandler(const MutableBuffers& InBuffers, FWebSocketFrameTap& InTap, const typename NextLayer::executor_type& InDefault, H&& InHandler)
				: Buffers(InBuffers), Tap(&InTap), Default(InDefault), Inner(std::forward<H>(InHandler))
			{
			}

			executor_type get_executor() const noexcept { return boost::asio::get_associated_executor(Inner, Default); }
			allocator_type get_allocator() const noexcept { return boost::asio::get_associated_allocator(Inner); }

			void operator()(const boost::system::error_code& Error, std::size_t Bytes)
			{
				const auto Read = boost::beast::buffers_prefix(Bytes, Buffers);
				for (auto It = boost::asio::buffer_sequence_begin(Read); It != boost::asio::buffer_sequence_end(Read); ++It)
				{
					const boost::asio::mutable_buffer Part = *It;
					Tap->Feed(static_cast<const uint8*>(Part.data()), Part.size());
				}
				Inner(Error, Bytes);
			}

		private:
			MutableBuffers Buffers;
			FWebSocketFrameTap* Tap;
			typename NextLayer::executor_type Default;
			Handler Inner;
		};

		NextLayer Next;
		FWebSocketFrameTap* Tap;
	};

	// The closing handshake's teardown belongs to the transport under the tap.
	template <class NextLayer, class TeardownHandler>
	void async_teardown(boost::beast::role_type Role, TFrameTapStream<NextLayer>& Stream, TeardownHandler&& Handler)
	{
		using boost::beast::websocket::async_teardown;
		async_teardown(Role, Stream.next_layer(), std::forward<TeardownHandler>(Handler));
	}
}
