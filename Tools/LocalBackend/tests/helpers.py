"""Test helpers: the backend in a thread of the test process, and a client."""

import asyncio
import base64
import collections
import gzip
import hashlib
import http.client
import json
import os
import socket
import ssl
import struct
import sys
import tempfile
import threading
import unittest

BACKEND_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, BACKEND_DIR)
sys.path.insert(0, os.path.join(os.path.dirname(BACKEND_DIR), "TestAuthority"))

from localbackend.server import Backend, tls_context  # noqa: E402
from localbackend.state import App  # noqa: E402
from make_authority import make_authority  # noqa: E402

MAIN, MAIN_SECRET = "10001", "main-secret-\u00e9"
CHILD, CHILD_SECRET = "10002", "child-secret"
TIMEOUT = 5.0


class ManualClock:
    def __init__(self):
        self.now = 1000.0

    def __call__(self):
        return self.now


class BackendThread:
    def __init__(self, clock=None, ssl_context=None):
        apps = [App(MAIN, MAIN_SECRET), App(CHILD, CHILD_SECRET, parent=MAIN)]
        self.backend = Backend(apps, clock=clock, ssl_context=ssl_context)
        self.loop = asyncio.new_event_loop()
        self._ready = threading.Event()
        self._thread = threading.Thread(target=self._run, daemon=True)

    def _run(self):
        asyncio.set_event_loop(self.loop)
        self.ports = self.loop.run_until_complete(self.backend.start())
        self._ready.set()
        self.loop.run_forever()
        self.loop.run_until_complete(self.backend.stop())
        self.loop.close()

    def start(self):
        self._thread.start()
        if not self._ready.wait(TIMEOUT):
            raise RuntimeError("backend did not start")
        return self

    def stop(self):
        self.loop.call_soon_threadsafe(self.loop.stop)
        self._thread.join(TIMEOUT)


def sign(body, secret):
    return hashlib.md5(body + secret.encode("utf-8")).hexdigest()


class BackendTestCase(unittest.TestCase):
    """Starts one backend per test class and resets it before each test."""

    clock = None
    tls = False           # True: the wss listener runs with a throw-away certificate; cls.ca_file trusts it

    @classmethod
    def setUpClass(cls):
        context = None
        if cls.tls:
            cls.tls_dir = tempfile.TemporaryDirectory()
            cls.ca_file, cert, key = make_authority(cls.tls_dir.name, "Local Backend Test Authority")
            context = tls_context(cert, key)
        cls.server = BackendThread(cls.clock, context).start()
        cls.ports = cls.server.ports
        cls.port = cls.server.ports["dispatcher"]
        cls.control_port = cls.server.ports["control"]

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        if cls.tls:
            cls.tls_dir.cleanup()

    def setUp(self):
        self.control("POST", "/reset")
        self.packet_id = 0

    # --- raw HTTP -------------------------------------------------------------
    def http(self, method, path, body=b"", headers=None, port=None, timeout=TIMEOUT):
        conn = http.client.HTTPConnection("127.0.0.1", port or self.port, timeout=timeout)
        try:
            conn.request(method, path, body=body, headers=headers or {})
            resp = conn.getresponse()
            return resp.status, dict(resp.getheaders()), resp.read()
        finally:
            conn.close()

    def control(self, method, path, obj=None, expect=200):
        body = json.dumps(obj).encode() if obj is not None else b""
        status, _, data = self.http(method, path, body, port=self.control_port)
        self.assertEqual(status, expect, data)
        return json.loads(data)

    # --- packets ----------------------------------------------------------------
    def packet_body(self, messages, session="", app=MAIN, packet_id=None):
        if packet_id is None:
            packet_id = self.packet_id
            self.packet_id += 1
        packet = {"packetId": packet_id, "sessionId": session, "gameId": app, "messages": messages}
        return json.dumps(packet, separators=(",", ":")).encode()

    def post_raw(self, body, app=MAIN, secret=MAIN_SECRET, compress=False, sig=None, extra=None):
        headers = {"Content-Type": "application/json", "X-Quarrow-PacketId": "0"}
        signature = sign(body, secret) if sig is None else sig
        if compress:
            body = gzip.compress(body)
            headers["Content-Encoding"] = headers["Accept-Encoding"] = "gzip"
        if signature is not False:
            headers["X-SIG"] = signature
        headers["X-APPID"] = app
        headers.update(extra or {})
        return self.http("POST", "/dispatcherv2", body, headers)

    def post(self, messages, session="", app=MAIN, secret=MAIN_SECRET, **kw):
        status, headers, data = self.post_raw(self.packet_body(messages, session, app), app, secret, **kw)
        self.assertEqual(status, 200, data)
        if headers.get("Content-Encoding") == "gzip":
            data = gzip.decompress(data)
        return json.loads(data)

    def call(self, service, operation, data=None, session="", **kw):
        answer = self.post([msg(service, operation, data)], session, **kw)
        return answer["responses"][0]

    def login(self, kind="Anonymous", external_id="anon-1", token="", force=True, **kw):
        entry = self.call("authenticationV2", "AUTHENTICATE", {
            "externalId": external_id, "authenticationToken": token, "authenticationType": kind,
            "forceCreate": force, "compressResponses": True, "profileId": "", "anonymousId": external_id,
            "gameId": MAIN, "releasePlatform": "Linux", "gameVersion": "1.0", "clientLibVersion": "6.1.0",
            "clientLib": "Unreal", "countryCode": "US", "languageCode": "en", "timeZoneOffset": 0}, **kw)
        return entry

    def session(self, **kw):
        entry = self.login(**kw)
        self.assertEqual(entry["status"], 200, entry)
        return entry["data"]["sessionId"]


def msg(service, operation, data=None):
    return {"service": service, "operation": operation, "data": {} if data is None else data}


class RawWebSocket:
    """A minimal blocking WebSocket client that shows frames as they are on the wire."""

    def __init__(self, host, port, path="/", timeout=TIMEOUT, ssl_context=None):
        sock = socket.create_connection((host, port), timeout)
        self.sock = ssl_context.wrap_socket(sock, server_hostname=host) if ssl_context else sock
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall(("GET %s HTTP/1.1\r\nHost: %s:%d\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                           "Sec-WebSocket-Key: %s\r\nSec-WebSocket-Version: 13\r\n\r\n"
                           % (path, host, port, key)).encode())
        self.buffer = b""
        head = self._until(b"\r\n\r\n")
        self.status = int(head.split(b" ", 2)[1])

    def _until(self, marker):
        while marker not in self.buffer:
            self._more()
        head, self.buffer = self.buffer.split(marker, 1)
        return head

    def _more(self):
        data = self.sock.recv(65536)
        if not data:
            raise ConnectionError("closed")
        self.buffer += data

    def _take(self, n):
        while len(self.buffer) < n:
            self._more()
        out, self.buffer = self.buffer[:n], self.buffer[n:]
        return out

    def send_frame(self, opcode, payload, fin=True):
        mask = os.urandom(4)
        head = bytes([(0x80 if fin else 0) | opcode])
        n = len(payload)
        head += bytes([0x80 | n]) if n < 126 else bytes([0x80 | 126]) + struct.pack(">H", n) if n < 65536 \
            else bytes([0x80 | 127]) + struct.pack(">Q", n)
        self.sock.sendall(head + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(payload)))

    def send_text(self, text):
        self.send_frame(1, text.encode())

    def send_binary(self, data):
        self.send_frame(2, data)

    def frame(self):
        """The next frame: (fin, opcode, payload)."""
        b0, b1 = self._take(2)
        n = b1 & 0x7F
        if n == 126:
            n = struct.unpack(">H", self._take(2))[0]
        elif n == 127:
            n = struct.unpack(">Q", self._take(8))[0]
        return bool(b0 & 0x80), b0 & 0x0F, self._take(n)

    def message(self):
        """The next data message: (opcode, payload, number of frames); a close frame gives (8, payload, 1)."""
        fin, opcode, payload = self.frame()
        frames = 1
        while not fin and opcode != 8:
            fin, _, more = self.frame()
            payload += more
            frames += 1
        return opcode, payload, frames

    def text(self):
        opcode, payload, _ = self.message()
        if opcode != 1:
            raise AssertionError("expected a text message, got opcode %d: %r" % (opcode, payload[:80]))
        return payload.decode()

    def close(self):
        self.sock.close()


def url_of(endpoint, auth):
    return "%s://%s:%d/?%s" % ("wss" if endpoint["ssl"] else "ws", endpoint["host"], int(endpoint["port"]),
                               "&".join("%s=%s" % pair for pair in auth.items()))


def connect_message(session, profile, auth):
    return json.dumps({"service": "rtt", "operation": "CONNECT",
                       "data": {"appId": MAIN, "sessionId": session, "profileId": profile,
                                "system": {"platform": "LINUX", "protocol": "ws"}, "auth": auth}})


class RttTestCase(BackendTestCase):
    """A backend test with players that hold RTT connections."""

    def player(self, name):
        entry = self.login(external_id=name)
        self.assertEqual(entry["status"], 200, entry)
        return entry["data"]["sessionId"], entry["data"]["profileId"]

    def register(self, session):
        entry = self.call("rttRegistration", "REQUEST_CLIENT_CONNECTION", {}, session)
        self.assertEqual(entry["status"], 200, entry)
        return entry["data"]

    def tls_context(self):
        return ssl.create_default_context(cafile=self.ca_file)

    def raw_client(self, name):
        """A player connected over the plain ws listener with the raw client."""
        self.control("POST", "/rtt/settings", {"endpoints": ["ws"]})
        session, profile = self.player(name)
        data = self.register(session)
        ep = data["endpoints"][0]
        ws = RawWebSocket(ep["host"], ep["port"], "/?" + "&".join("%s=%s" % kv for kv in data["auth"].items()))
        self.addCleanup(ws.close)
        self.assertEqual(ws.status, 101)
        ws.send_text(connect_message(session, profile, data["auth"]))
        reply = json.loads(ws.text())
        return RttPlayer(ws, reply["data"]["cxId"], profile, session)


RttPlayer = collections.namedtuple("RttPlayer", "ws cx_id profile session")
