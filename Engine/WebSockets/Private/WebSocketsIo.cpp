#include "WebSocketsIo.h"

#include "Misc/EngineLoop.h"
#include "WebSocketConnection.h"
#include "WebSocketsModule.h"

#include <algorithm>

FWebSocketsIo::FWebSocketsIo()
	: Io(std::make_unique<boost::asio::io_context>(1))
{
}

FWebSocketsIo::~FWebSocketsIo()
{
	Stop();
}

void FWebSocketsIo::Start()
{
	if (bRunning || !Io) return;
	Work.emplace(Io->get_executor());
	bRunning = true;
	TickHandle = FEngineLoop::RegisterTickFunction([this](double) { Tick(); }, FWebSocketsModule::TickPriority);
}

void FWebSocketsIo::Stop()
{
	if (!bRunning) return;
	bRunning = false;
	FEngineLoop::UnregisterTickFunction(TickHandle);
	TickHandle = 0;
	Work.reset();
	// No handler runs any more: first the transports go, then the handlers that still wait for
	// them (holding their connections) with the io_context.
	for (const std::weak_ptr<FWebSocketConnection>& Weak : Connections)
	{
		if (std::shared_ptr<FWebSocketConnection> Connection = Weak.lock()) Connection->Shutdown();
	}
	Connections.clear();
	Io.reset();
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
	if (Live > 0) Io->poll();
}
