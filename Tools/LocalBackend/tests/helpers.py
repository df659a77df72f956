"""Test helpers: the backend in a thread of the test process, and a client."""

import asyncio
import gzip
import hashlib
import http.client
import json
import os
import sys
import threading
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from localbackend.server import Backend  # noqa: E402
from localbackend.state import App  # noqa: E402

MAIN, MAIN_SECRET = "10001", "main-secret-\u00e9"
CHILD, CHILD_SECRET = "10002", "child-secret"
TIMEOUT = 5.0


class ManualClock:
    def __init__(self):
        self.now = 1000.0

    def __call__(self):
        return self.now


class BackendThread:
    def __init__(self, clock=None):
        apps = [App(MAIN, MAIN_SECRET), App(CHILD, CHILD_SECRET, parent=MAIN)]
        self.backend = Backend(apps, clock=clock)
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

    @classmethod
    def setUpClass(cls):
        cls.server = BackendThread(cls.clock).start()
        cls.port = cls.server.ports["dispatcher"]
        cls.control_port = cls.server.ports["control"]

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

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
