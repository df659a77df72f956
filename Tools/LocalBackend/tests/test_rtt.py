"""The RTT server: registration through the dispatcher, the wss and ws listeners,
CONNECT, HEARTBEAT, pushes by service and profile, and the scripted faults."""

import asyncio
import json
import time
import unittest

import websockets

from helpers import TIMEOUT, RawWebSocket, RttTestCase, connect_message, url_of


class RegistrationAndConnect(RttTestCase):
    tls = True

    def test_wss_connect_heartbeat_and_one_use_registration(self):
        self.control("POST", "/rtt/settings", {"heartbeatSeconds": 2})
        session, profile = self.player("rtt-a")
        data = self.register(session)
        self.assertEqual(data["endpoints"], [{"protocol": "ws", "ssl": True, "host": "127.0.0.1",
                                              "port": self.ports["rttWss"]}])
        self.assertEqual(list(data["auth"]), ["sessionId", "token"])
        self.assertEqual(data["auth"]["sessionId"], session)
        url = url_of(data["endpoints"][0], data["auth"])

        async def scenario():
            async with websockets.connect(url, ssl=self.tls_context()) as ws:
                await ws.send(connect_message(session, profile, data["auth"]))
                reply = json.loads(await ws.recv())
                await ws.send(json.dumps({"service": "rtt", "operation": "HEARTBEAT", "data": None}))
                beat = json.loads(await ws.recv())
                # The registration was used up by the first handshake.
                with self.assertRaises(websockets.InvalidStatusCode) as refused:
                    await websockets.connect(url, ssl=self.tls_context())
                return reply, beat, refused.exception.status_code

        reply, beat, status = asyncio.run(asyncio.wait_for(scenario(), TIMEOUT))
        self.assertEqual((reply["service"], reply["operation"]), ("rtt", "CONNECT"))
        cx_id = reply["data"]["cxId"]
        self.assertEqual(cx_id.split(":")[1], profile)     # the profile id sits between the first and last colon
        self.assertEqual(reply["data"]["heartbeatSeconds"], 2)
        self.assertTrue(reply["data"]["evs"])
        self.assertEqual((beat["operation"], beat["data"]), ("HEARTBEAT", {}))
        self.assertEqual(status, 403)
        log = self.control("GET", "/rtt/log")["entries"]
        handshake = next(e for e in log if e["kind"] == "handshake")
        self.assertEqual(handshake["path"], url.split(str(self.ports["rttWss"]), 1)[1])
        self.assertIn("HEARTBEAT", [json.loads(e["text"])["operation"] for e in log
                                    if e.get("direction") == "in" and e.get("kind") == "text"])

    def test_refuses_bad_queries_and_bad_connects(self):
        session, profile = self.player("rtt-b")
        other_session, _ = self.player("rtt-c")
        self.control("POST", "/rtt/settings", {"endpoints": ["ws"]})

        def attempt(query_of, connect_of):
            data = self.register(session)
            ep = data["endpoints"][0]
            ws = RawWebSocket(ep["host"], ep["port"], "/?" + query_of(data["auth"]))
            self.addCleanup(ws.close)
            if ws.status != 101:
                return ws.status, None
            ws.send_text(connect_of(data["auth"]))
            first = json.loads(ws.text())
            opcode, payload, _ = ws.message()
            return first, (opcode, int.from_bytes(payload[:2], "big"))

        join = lambda auth: "&".join("%s=%s" % kv for kv in auth.items())   # noqa: E731
        good = lambda auth: connect_message(session, profile, auth)          # noqa: E731
        cases = [
            ("wrong session in the query", lambda a: join(dict(a, sessionId=other_session)), good, 403),
            ("unknown token", lambda a: join(dict(a, token="00" * 16)), good, 403),
            ("missing token", lambda a: "sessionId=" + a["sessionId"], good, 403),
        ]
        for name, query, connect, status in cases:
            with self.subTest(name):
                self.assertEqual(attempt(query, connect)[0], status)
        bad_connects = [
            ("not a CONNECT", lambda a: json.dumps({"service": "rtt", "operation": "HEARTBEAT"})),
            ("wrong profile", lambda a: connect_message(session, "someone-else", a)),
            ("wrong auth", lambda a: connect_message(session, profile, dict(a, token="x"))),
            ("not JSON", lambda a: "{"),
        ]
        for name, connect in bad_connects:
            with self.subTest(name):
                first, close = attempt(join, connect)
                self.assertEqual((first["operation"], first["data"]["reasonCode"]), ("DISCONNECT", 40610))
                self.assertEqual(close, (8, 1008))
        # After a logout the registration no longer opens a socket.
        data = self.register(session)
        self.call("playerState", "LOGOUT", {}, session)
        ws = RawWebSocket("127.0.0.1", self.ports["rttWs"], "/?" + join(data["auth"]))
        self.addCleanup(ws.close)
        self.assertEqual(ws.status, 403)

    def test_endpoint_lists(self):
        cases = [
            (None, [("ws", True, self.ports["rttWss"])]),
            (["ws"], [("ws", False, self.ports["rttWs"])]),
            (["ws", "wss"], [("ws", False, self.ports["rttWs"]), ("ws", True, self.ports["rttWss"])]),
            ([], []),
            ([{"protocol": "tcp", "ssl": True, "host": "127.0.0.1", "port": 1}], [("tcp", True, 1)]),
        ]
        session, _ = self.player("rtt-d")
        for endpoints, expected in cases:
            with self.subTest(endpoints=endpoints):
                self.control("POST", "/rtt/settings", {"endpoints": endpoints})
                got = self.register(session)["endpoints"]
                self.assertEqual([(e["protocol"], e["ssl"], e["port"]) for e in got], expected)


class PushesAndFaults(RttTestCase):
    tls = True

    def test_pushes_reach_the_named_profile_whole_or_in_fragments(self):
        a, cx_a, profile_a, _ = self.raw_client("push-a")
        b, cx_b, _, _ = self.raw_client("push-b")
        connections = {c["cxId"]: c for c in self.control("GET", "/rtt/connections")["connections"]}
        self.assertEqual(set(connections), {cx_a, cx_b})

        sent = self.control("POST", "/rtt/push", {"profileId": profile_a, "service": "chat",
                                                  "operation": "INCOMING", "data": {"text": "hi a"}})
        self.assertEqual(sent["sent"], 1)
        self.control("POST", "/rtt/push", {"service": "presence", "operation": "UPDATE", "data": {"n": 1}})
        self.assertEqual(json.loads(a.text()), {"service": "chat", "operation": "INCOMING", "data": {"text": "hi a"}})
        for ws in (a, b):                        # b got no chat message: its next message is the presence one
            self.assertEqual(json.loads(ws.text())["service"], "presence")

        self.control("POST", "/rtt/push", {"cxId": cx_b, "service": "event", "operation": "GET_EVENTS",
                                           "data": {"x": "y" * 100}, "fragmentSize": 16})
        opcode, payload, frames = b.message()
        self.assertEqual(opcode, 1)
        self.assertEqual(frames, -(-len(payload) // 16))
        self.assertEqual(json.loads(payload)["data"]["x"], "y" * 100)
        self.control("POST", "/rtt/settings", {"fragmentSize": 10})
        self.control("POST", "/rtt/push", {"cxId": cx_b, "text": "not json at all"})
        self.assertEqual(b.message(), (1, b"not json at all", 2))
        self.control("POST", "/rtt/push", {"cxId": cx_b, "service": "event", "operation": "BIG", "size": 300000,
                                           "fragmentSize": 0})
        opcode, payload, frames = b.message()
        self.assertEqual((len(payload), frames), (300000, 1))

    def test_disconnect_close_drop_and_silent_heartbeats(self):
        ws, cx_id, _, _ = self.raw_client("fault-a")
        self.control("POST", "/rtt/settings", {"answerHeartbeats": False})
        ws.send_text(json.dumps({"service": "rtt", "operation": "HEARTBEAT", "data": None}))
        self.control("POST", "/rtt/push", {"cxId": cx_id, "service": "lobby", "operation": "MARK", "data": {}})
        self.assertEqual(json.loads(ws.text())["operation"], "MARK")     # no heartbeat reply came before it
        self.assertEqual(self.control("GET", "/rtt/connections")["connections"][0]["heartbeats"], 1)

        self.control("POST", "/rtt/act", {"cxId": cx_id, "action": "disconnect", "reason": "bye", "reasonCode": 7})
        self.assertEqual(json.loads(ws.text()), {"service": "rtt", "operation": "DISCONNECT",
                                                  "data": {"reason": "bye", "reasonCode": 7}})
        opcode, payload, _ = ws.message()
        self.assertEqual((opcode, int.from_bytes(payload[:2], "big")), (8, 1000))

        ws, cx_id, _, _ = self.raw_client("fault-b")
        self.control("POST", "/rtt/act", {"cxId": cx_id, "action": "close", "code": 4001, "reason": "go"})
        self.assertEqual(ws.message(), (8, (4001).to_bytes(2, "big") + b"go", 1))
        self.control("POST", "/rtt/act", {"action": "close", "code": 1005}, expect=400)

        ws, cx_id, _, _ = self.raw_client("fault-c")
        self.control("POST", "/rtt/act", {"cxId": cx_id, "action": "drop"})
        started = time.monotonic()
        with self.assertRaises((ConnectionResetError, ConnectionError)):
            ws.message()
        self.assertLess(time.monotonic() - started, 2.0)
        deadline = time.monotonic() + TIMEOUT
        while self.control("GET", "/rtt/connections")["connections"] and time.monotonic() < deadline:
            time.sleep(0.02)
        self.assertEqual(self.control("GET", "/rtt/connections")["connections"], [])

    def test_a_newer_connection_of_a_profile_replaces_the_older(self):
        self.control("POST", "/rtt/settings", {"endpoints": ["ws"]})
        session, profile = self.player("twice")
        sockets = []
        for _ in range(2):
            data = self.register(session)
            ws = RawWebSocket("127.0.0.1", self.ports["rttWs"], "/?" + "&".join("%s=%s" % kv
                                                                                for kv in data["auth"].items()))
            self.addCleanup(ws.close)
            ws.send_text(connect_message(session, profile, data["auth"]))
            self.assertEqual(json.loads(ws.text())["operation"], "CONNECT")
            sockets.append(ws)
        first = json.loads(sockets[0].text())
        self.assertEqual((first["operation"], first["data"]["reasonCode"]), ("DISCONNECT", 40611))
        self.assertEqual(len(self.control("GET", "/rtt/connections")["connections"]), 1)


if __name__ == "__main__":
    unittest.main()
