"""Region ping targets: an HTTP listener that answers "GET /ping/<region>"
after the region's delay, and a port that refuses every connection."""

import asyncio
import socket

from .httpcore import HttpError, Response


class PingSite:
    def __init__(self, state, lobbies):
        self.state = state
        self.lobbies = lobbies

    async def handle(self, request, reader):
        record = self.state.record("ping", request)
        await request.discard_body(64 * 1024)
        prefix, _, name = request.path.partition("/ping/")
        region = self.lobbies.region(name) if not prefix else None
        if request.method not in ("GET", "HEAD") or region is None:
            record.refusal = {"status": 404}
            raise HttpError(404, 40400, "No such ping target")
        if region.delay:
            await asyncio.sleep(region.delay)
        record.answer = {"status": 200, "region": region.name, "delay": region.delay}
        return Response(200, b"pong", [("Content-Type", "text/plain")])


class RefusedPort:
    """A TCP port that is bound but never listens: every connection to it is refused."""

    def __init__(self, host):
        family = socket.AF_INET6 if ":" in host else socket.AF_INET
        self.sock = socket.socket(family, socket.SOCK_STREAM)
        self.sock.bind((host if host != "localhost" else "127.0.0.1", 0))
        self.port = self.sock.getsockname()[1]

    def close(self):
        self.sock.close()
