#include "WebSocketsIo.h"

#include "Misc/EngineLoop.h"
#include "WebSocketConnection.h"
#include "WebSocketsModule.h"

#pragma push_macro("check")
#undef check
#include <boost/asio/post.hpp>
#pragma pop_macro("check")

#include <algorithm>

FWebSocketsIo::FWebSocketsIo(bool bInOwnThread)
	: bOwnThread(bInOwnThread)
	, Io(std::make_unique<boost::asio::io_context>(1))
{
}

FWebSocketsIo::~FWebSocketsIo()
{
	Stop();
}

void FWebSocketsIo::Start()
{
	if (bRunning.load()) return;
	Work.emplace(Io->get_executor());
	bRunning.store(true, std::memory_order_release);
	if (bOwnThread)
	{
		Thread = std::thread([this]() { Io->run(); });
	}
	else
	{
		TickHandle = FEngineLoop::RegisterTickFunction([this](double) { Tick(); }, FWebSocketsModule::TickPriority);
	}
}

void FWebSocketsIo::Stop()
{
	if (!bRunning.exchange(false)) return;
	if (TickHandle != 0)
	{
		FEngineLoop::UnregisterTickFunction(TickHandle);
		TickHandle = 0;
	}
	Work.reset();
	Io->stop();
	if (Thread.joinable()) Thread.join();
	// No handler runs any more: the transports can go on this thread, and then the handlers that
	// still wait for them (holding their connections) with the io_context.
	for (const std::weak_ptr<FWebSocketConnection>& Weak : Connections)
	{
		if (std::shared_ptr<FWebSocketConnection> Connection = Weak.lock()) Connection->Shutdown();
	}
	Connections.clear();
	Io.reset();
}

void FWebSocketsIo::Run(std::function<void()> InWork)
{
	if (!bRunning.load(std::memory_order_acquire)) return;
	if (bOwnThread) boost::asio::post(*Io, std::move(InWork));
	else InWork();
}

void FWebSocketsIo::Track(const std::shared_ptr<FWebSocketConnection>& Connection)
{
	Connections.erase(std::remove_if(Connections.begin(), Connections.end(),
		[](const std::weak_ptr<FWebSocketConnection>& W) { return W.expired(); }), Connections.end());
	Connections.push_back(Connection);
}

void FWebSocketsIo::Tick()
{
	// Runs what is ready, without waiting; with no connection left there is nothing to look at.
	if (Live.load(std::memory_order_acquire) > 0) Io->poll();
}
