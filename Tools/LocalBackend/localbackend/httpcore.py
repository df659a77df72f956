"""A small asyncio HTTP/1.1 server: just what the backend's listeners need.

Every listener of the backend that speaks HTTP is an HttpServer with one
handler coroutine.  The handler gets a Request (head already parsed, body not
yet read) and returns a Response, or DROP to close the connection without an
answer.  Everything is bounded: head size, header count, body size, idle and
body time-outs, open connections and held connections.
"""

import asyncio
import collections
import json
import logging
import socket
import struct
import urllib.parse

log = logging.getLogger("localbackend.http")

MAX_HEAD_BYTES = 64 * 1024
MAX_HEADERS = 100
MAX_CONNECTIONS = 256
MAX_HELD = 32
IDLE_TIMEOUT = 30.0
BODY_TIMEOUT = 30.0
RATE_STEP = 0.05          # seconds between reads of a throttled body

REASONS = {
    100: "Continue", 200: "OK", 202: "Accepted", 204: "No Content",
    400: "Bad Request", 403: "Forbidden", 404: "Not Found",
    405: "Method Not Allowed", 408: "Request Timeout", 411: "Length Required",
    413: "Payload Too Large", 415: "Unsupported Media Type",
    431: "Request Header Fields Too Large", 500: "Internal Server Error",
    501: "Not Implemented", 502: "Bad Gateway", 503: "Service Unavailable",
    504: "Gateway Timeout",
}

DROP = object()   # handler result: close the connection without answering


class HttpError(Exception):
    """A request that cannot be served; answered with a small JSON body."""

    def __init__(self, status, reason_code, message):
        super().__init__(message)
        self.status = status
        self.reason_code = reason_code
        self.message = message

    def response(self):
        return json_response(self.status, {
            "status": self.status, "reason_code": self.reason_code,
            "status_message": self.message}, close=True)


class Response:
    def __init__(self, status, body=b"", headers=None, close=False):
        self.status = int(status)
        self.body = body if isinstance(body, bytes) else str(body).encode("utf-8")
        self.headers = list(headers or [])
        self.close = close


def json_response(status, obj, headers=None, close=False):
    body = json.dumps(obj, separators=(",", ":")).encode("utf-8")
    return Response(status, body, [("Content-Type", "application/json")] + list(headers or []), close)


class Request:
    def __init__(self, method, target, version, headers, reader):
        self.method = method
        self.target = target
        self.version = version
        self.headers = headers              # [(name, value)] in the order received
        split = urllib.parse.urlsplit(target)
        self.path = split.path
        self.query = dict(urllib.parse.parse_qsl(split.query, keep_blank_values=True))
        self._reader = reader
        self._length = None
        self._chunked = False
        self.body_done = True
        self.received = 0                   # body bytes read so far
        self.cancelled = asyncio.Event()    # set when the server lets go of the request
        te = (self.header("Transfer-Encoding") or "").strip().lower()
        cl = self.header("Content-Length")
        if te:
            if te != "chunked" or cl is not None:
                raise HttpError(400, 40000, "Unsupported transfer encoding")
            self._chunked = True
            self.body_done = False
        elif cl is not None:
            if not cl.strip().isdigit():
                raise HttpError(400, 40000, "Bad Content-Length")
            self._length = int(cl)
            self.body_done = self._length == 0

    def header(self, name, default=None):
        lname = name.lower()
        for key, value in self.headers:
            if key.lower() == lname:
                return value
        return default

    def wants_close(self):
        conn = (self.header("Connection") or "").lower()
        if self.version == "HTTP/1.0":
            return "keep-alive" not in conn
        return "close" in conn

    async def read_body(self, limit, rate=None):
        """Read the whole body (at most `limit` bytes).

        `rate` is an optional callable giving bytes per second (None: as fast
        as possible, 0: stall until the rate changes or the request is let go).
        """
        if self.body_done:
            return b""
        if self._length is not None and self._length > limit:
            raise HttpError(413, 41300, "Request body too large")
        parts = []
        try:
            if self._chunked:
                await self._read_chunked(parts, limit, rate)
            else:
                await self._read_exact(parts, self._length, rate)
        except (asyncio.IncompleteReadError, ConnectionError):
            raise HttpError(400, 40000, "Connection closed inside the body")
        except asyncio.TimeoutError:
            raise HttpError(408, 40800, "Body not received in time")
        self.body_done = True
        return b"".join(parts)

    async def discard_body(self, limit):
        """Read and drop a body so that an early answer reaches the client."""
        try:
            await self.read_body(limit)
        except HttpError:
            pass

    async def _read_exact(self, parts, count, rate):
        while count > 0:
            step = count
            if rate is not None:
                step = await self._throttle(rate, count)
                if step is None:
                    raise HttpError(408, 40800, "Request let go")
            data = await asyncio.wait_for(self._reader.readexactly(step), BODY_TIMEOUT)
            parts.append(data)
            self.received += len(data)
            count -= len(data)

    async def _throttle(self, rate, remaining):
        while not self.cancelled.is_set():
            bps = rate()
            if bps is None:
                return remaining
            if bps > 0:
                step = max(1, min(remaining, int(bps * RATE_STEP)))
                await asyncio.sleep(step / bps)
                return step
            await asyncio.sleep(RATE_STEP)      # stalled: look again later
        return None

    async def _read_chunked(self, parts, limit, rate):
        total = 0
        while True:
            line = await asyncio.wait_for(self._reader.readuntil(b"\r\n"), BODY_TIMEOUT)
            size_text = line.split(b";", 1)[0].strip()
            try:
                size = int(size_text, 16)
            except ValueError:
                raise HttpError(400, 40000, "Bad chunk size")
            if size == 0:
                break
            total += size
            if total > limit:
                raise HttpError(413, 41300, "Request body too large")
            await self._read_exact(parts, size, rate)
            if await asyncio.wait_for(self._reader.readexactly(2), BODY_TIMEOUT) != b"\r\n":
                raise HttpError(400, 40000, "Bad chunk end")
        for _ in range(MAX_HEADERS):             # trailers, up to the empty line
            line = await asyncio.wait_for(self._reader.readuntil(b"\r\n"), BODY_TIMEOUT)
            if line == b"\r\n":
                return
        raise HttpError(400, 40000, "Too many trailers")


def parse_head(head, reader):
    try:
        text = head.decode("iso-8859-1")
    except UnicodeDecodeError:                   # cannot happen for latin-1; kept for clarity
        raise HttpError(400, 40000, "Bad request head")
    lines = text.split("\r\n")
    parts = lines[0].split(" ")
    if len(parts) != 3 or not parts[2].startswith("HTTP/1."):
        raise HttpError(400, 40000, "Bad request line")
    method, target, version = parts
    headers = []
    for line in lines[1:]:
        if not line:
            continue
        if line[0] in " \t" or ":" not in line:
            raise HttpError(400, 40000, "Bad header line")
        name, value = line.split(":", 1)
        if not name or name != name.strip():
            raise HttpError(400, 40000, "Bad header name")
        headers.append((name, value.strip(" \t")))
        if len(headers) > MAX_HEADERS:
            raise HttpError(431, 43100, "Too many headers")
    return Request(method, target, version, headers, reader)


def abort_with_reset(transport):
    """Ends a TCP connection at once with a reset: nothing queued is sent, no orderly close."""
    if transport is None or transport.is_closing():
        return
    sock = transport.get_extra_info("socket")
    if sock is not None:
        try:
            sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        except OSError:
            pass
    transport.abort()


async def _until_eof(reader):
    while await reader.read(65536):    # whatever the client still sends is dropped
        pass


class Holds:
    """Connections the backend was told never to answer, bounded.

    Reset or shutdown lets all of them go; past MAX_HELD the oldest is let go.
    """

    def __init__(self):
        self._events = collections.deque()

    async def hold(self, reader, request=None):
        event = asyncio.Event()
        self._events.append(event)
        if len(self._events) > MAX_HELD:
            self._events.popleft().set()
        eof = asyncio.ensure_future(_until_eof(reader))    # the client may give up first
        released = asyncio.ensure_future(event.wait())
        try:
            await asyncio.wait([eof, released], return_when=asyncio.FIRST_COMPLETED)
        finally:
            eof.cancel()
            released.cancel()
            if event in self._events:
                self._events.remove(event)
            if request is not None:
                request.cancelled.set()

    def count(self):
        return len(self._events)

    def release_all(self):
        while self._events:
            self._events.popleft().set()


class HttpServer:
    """One loopback HTTP listener."""

    def __init__(self, name, handler):
        self.name = name
        self.handler = handler
        self.port = None
        self._server = None
        self._tasks = set()
        self.requests = []        # open Request objects, so a reset can let them go

    async def start(self, host, port):
        self._server = await asyncio.start_server(self._serve, host, port, limit=MAX_HEAD_BYTES)
        self.port = self._server.sockets[0].getsockname()[1]

    async def close(self):
        if self._server is not None:
            self._server.close()
        for task in list(self._tasks):
            task.cancel()
        if self._tasks:
            await asyncio.wait(list(self._tasks), timeout=2.0)

    def release_requests(self):
        for request in list(self.requests):
            request.cancelled.set()

    async def _serve(self, reader, writer):
        task = asyncio.current_task()
        if len(self._tasks) >= MAX_CONNECTIONS:
            writer.close()
            return
        self._tasks.add(task)
        try:
            await self._connection(reader, writer)
        except asyncio.CancelledError:
            pass
        except Exception:                               # never let one connection take the server down
            log.exception("%s: connection failed", self.name)
        finally:
            self._tasks.discard(task)
            writer.close()

    async def _connection(self, reader, writer):
        while True:
            try:
                head = await asyncio.wait_for(reader.readuntil(b"\r\n\r\n"), IDLE_TIMEOUT)
            except asyncio.LimitOverrunError:
                await self._write(writer, HttpError(431, 43100, "Request head too large").response())
                return
            except (asyncio.IncompleteReadError, asyncio.TimeoutError, ConnectionError):
                return
            try:
                request = parse_head(head[:-4], reader)
            except HttpError as err:
                await self._write(writer, err.response())
                return
            if (request.header("Expect") or "").lower() == "100-continue" and not request.body_done:
                writer.write(b"HTTP/1.1 100 Continue\r\n\r\n")
            self.requests.append(request)
            try:
                result = await self.handler(request, reader)
            except HttpError as err:
                result = err.response()
            except Exception:
                log.exception("%s: handler failed for %s %s", self.name, request.method, request.target)
                result = HttpError(500, 50000, "Internal error").response()
            finally:
                self.requests.remove(request)
            log.info("%s: %s %s -> %s", self.name, request.method, request.target,
                     "dropped" if result is DROP else result.status)
            if result is DROP:
                return
            if not request.body_done or request.wants_close():
                result.close = True
            await self._write(writer, result)
            if result.close:
                return

    @staticmethod
    async def _write(writer, response):
        lines = ["HTTP/1.1 %d %s" % (response.status, REASONS.get(response.status, "Status"))]
        names = set()
        for name, value in response.headers:
            lines.append("%s: %s" % (name, value))
            names.add(name.lower())
        if "content-length" not in names:
            lines.append("Content-Length: %d" % len(response.body))
        if response.close:
            lines.append("Connection: close")
        head = ("\r\n".join(lines) + "\r\n\r\n").encode("iso-8859-1")
        try:
            writer.write(head + response.body)
            await asyncio.wait_for(writer.drain(), BODY_TIMEOUT)
        except (ConnectionError, asyncio.TimeoutError):
            pass
