import base64
import gzip
import http.client
import json
import socket
import threading
import time
import unittest
import urllib.parse

from helpers import MAIN, MAIN_SECRET, TIMEOUT, BackendTestCase, msg, sign


class RecordTests(BackendTestCase):
    def test_requests_are_recorded_as_received(self):
        body = self.packet_body([msg("authenticationV2", "GET_SERVER_VERSION")])
        self.post_raw(body, compress=True, extra={"X-Extra": "z"})
        rec = self.control("GET", "/requests")["requests"][-1]
        self.assertEqual((rec["method"], rec["target"], rec["path"], rec["listener"]),
                         ("POST", "/dispatcherv2", "/dispatcherv2", "dispatcher"))
        names = [h[0] for h in rec["headers"]]
        sent = ["Content-Type", "X-Quarrow-PacketId", "Content-Encoding", "Accept-Encoding", "X-SIG", "X-APPID",
                "X-Extra"]
        self.assertEqual([n for n in names if n in sent], sent)      # order of sending kept
        self.assertEqual(dict(rec["headers"])["X-SIG"], sign(body, MAIN_SECRET))
        self.assertEqual(gzip.decompress(base64.b64decode(rec["body_b64"])), body)
        self.assertEqual(rec["packet"], json.loads(body))
        self.assertEqual(rec["answer"]["responses"][0]["status"], 200)
        last = self.control("GET", "/requests")["last"]
        self.assertEqual(self.control("GET", "/requests?since=%d" % last)["requests"], [])
        self.control("POST", "/requests/clear")
        self.assertEqual(self.control("GET", "/requests")["requests"], [])

    def test_reset_forgets_everything(self):
        sid = self.session()
        self.control("POST", "/script", {"action": "drop"})
        self.control("POST", "/limits", {"maxBundleMsgs": 2})
        self.control("POST", "/reset")
        self.assertEqual(self.control("GET", "/limits")["maxBundleMsgs"], 10)
        self.assertEqual(self.call("playerState", "READ", session=sid)["reason_code"], 40304)   # not dropped
        state = self.control("GET", "/state")
        self.assertEqual((state["profiles"], state["sessions"]), ([], []))


class ScriptTests(BackendTestCase):
    def script(self, *actions):
        self.control("POST", "/script", {"actions": list(actions)})

    def version_packet(self):
        return self.packet_body([msg("authenticationV2", "GET_SERVER_VERSION"), msg("x", "Y")])

    def test_answer_shapes(self):
        cases = [
            ({"action": "status", "status": 503, "body": "busy", "headers": [["Retry-After", "1"]]},
             lambda s, h, b: (s, b, h.get("Retry-After")) == (503, b"busy", "1")),
            ({"action": "malformed"}, lambda s, h, b: s == 200 and not _is_json(b)),
            ({"action": "malformed", "body": "<html>"}, lambda s, h, b: b == b"<html>"),
            ({"action": "no_responses"}, lambda s, h, b: s == 200 and json.loads(b) == {}),
            ({"action": "fewer"}, lambda s, h, b: len(json.loads(b)["responses"]) == 1),
            ({"action": "fewer", "count": 0}, lambda s, h, b: json.loads(b)["responses"] == []),
            ({"action": "gzip"}, lambda s, h, b: h.get("Content-Encoding") == "gzip"
             and len(json.loads(gzip.decompress(b))["responses"]) == 2),
            ({"action": "normal"}, lambda s, h, b: len(json.loads(b)["responses"]) == 2),
        ]
        for action, check in cases:
            with self.subTest(action=action):
                self.script(action)
                status, headers, body = self.post_raw(self.version_packet())
                self.assertTrue(check(status, headers, body), (status, headers, body))
                # Only the next request is affected.
                self.assertEqual(len(json.loads(self.post_raw(self.version_packet())[2])["responses"]), 2)

    def test_action_waits_for_a_request_it_applies_to(self):
        self.script({"action": "status", "status": 503})
        self.assertEqual(self.http("GET", "/dispatcherv2")[0], 405)
        self.assertEqual(self.post_raw(self.version_packet())[0], 503)

    def test_delay(self):
        self.script({"action": "delay", "seconds": 0.3})
        start = time.monotonic()
        self.assertEqual(self.post_raw(self.version_packet())[0], 200)
        self.assertGreaterEqual(time.monotonic() - start, 0.3)

    def test_drop_closes_without_an_answer_and_process_decides_what_ran(self):
        sid = self.session()
        name = lambda n: self.packet_body([msg("playerState", "UPDATE_NAME", {"playerName": n})], sid)
        for process, expected in ((False, ""), (True, "kept")):
            with self.subTest(process=process):
                self.call("playerState", "UPDATE_NAME", {"playerName": ""}, sid)
                self.script({"action": "drop", "process": process})
                body = name("kept")
                with self.assertRaises((http.client.RemoteDisconnected, ConnectionError)):
                    self.post_raw(body)
                self.assertEqual(self.call("playerState", "READ", session=sid)["data"]["playerName"], expected)
                answer = json.loads(self.post_raw(body)[2])    # the client's resend
                self.assertEqual(answer["responses"][0]["data"]["playerName"], "kept")
                self.assertEqual(self.control("GET", "/requests")["requests"][-1]["replayed"], process)

    def test_hold_never_answers_until_reset(self):
        for target in ("dispatcher", "uploader"):
            with self.subTest(target=target):
                sid = self.session()
                details = self.call("file", "PREPARE_USER_UPLOAD", {"fileSize": 3000, "localPath": "/f"}, sid)[
                    "data"]["fileDetails"]
                query = urllib.parse.urlencode({"uploadId": details["uploadId"], "sessionId": sid})
                send = {"dispatcher": lambda: self.post_raw(self.version_packet()),
                        "uploader": lambda: self.http("PUT", "/uploader?" + query, b"x" * 3000)}[target]
                self.script({"action": "hold", "target": target})
                result = {}

                def run():
                    try:
                        result["answer"] = send()
                    except Exception as err:                # the held connection is closed by the reset
                        result["error"] = err
                thread = threading.Thread(target=run)
                thread.start()
                self.wait_for_held(1)
                thread.join(0.2)
                self.assertTrue(thread.is_alive())
                self.assertEqual(self.call("authenticationV2", "GET_SERVER_VERSION")["status"], 200)  # others served
                self.control("POST", "/reset")
                thread.join(TIMEOUT)
                self.assertFalse(thread.is_alive())
                self.assertIn("error", result)

    def test_held_connection_the_client_closes_is_let_go(self):
        self.script({"action": "hold"})
        body = self.version_packet()
        with socket.create_connection(("127.0.0.1", self.port), timeout=TIMEOUT) as s:
            s.sendall(("POST /dispatcherv2 HTTP/1.1\r\nContent-Length: %d\r\nX-APPID: %s\r\nX-SIG: %s\r\n\r\n"
                       % (len(body), MAIN, sign(body, MAIN_SECRET))).encode() + body)
            self.wait_for_held(1)
        self.wait_for_held(0)

    def wait_for_held(self, count):
        deadline = time.monotonic() + TIMEOUT
        while self.control("GET", "/state")["heldConnections"] != count and time.monotonic() < deadline:
            time.sleep(0.01)
        self.assertEqual(self.control("GET", "/state")["heldConnections"], count)

    def test_scripted_entry_replaces_the_answer_of_an_operation(self):
        sid = self.session()
        entry = {"status": 400, "reason_code": 40999, "status_message": "scripted"}
        self.control("POST", "/script/entry", {"service": "entity", "operation": "READ", "entry": entry, "times": 2})
        answer = self.post([msg("entity", "READ"), msg("entity", "UPDATE"), msg("entity", "READ"),
                            msg("entity", "READ")], sid)
        self.assertEqual([r["status"] for r in answer["responses"]], [400, 200, 400, 200])
        self.assertEqual(answer["responses"][0], entry)

    def test_events_and_rewards(self):
        a, b = self.session(external_id="a"), self.session(external_id="b")
        self.control("POST", "/events", {"events": [{"eventId": 1}], "sessionId": b})
        self.control("POST", "/events", {"events": [{"eventId": 2}, {"eventId": 3}]})
        first = self.post([msg("heartbeat", "READ")], a)
        self.assertEqual(first["events"], [{"eventId": 2}, {"eventId": 3}])
        self.assertNotIn("events", self.post([msg("heartbeat", "READ")], a))
        self.assertEqual(self.post([msg("heartbeat", "READ")], b)["events"], [{"eventId": 1}])
        rewards = {"rewards": {"xp": 5}}
        self.control("POST", "/rewards", {"service": "playerStatistics", "operation": "UPDATE", "rewards": rewards})
        entries = self.post([msg("playerStatistics", "UPDATE"), msg("playerStatistics", "UPDATE")], a)["responses"]
        self.assertEqual([e["data"].get("rewards") for e in entries], [rewards, None])

    def test_throttled_upload_stalls_until_released(self):
        sid = self.session()
        details = self.call("file", "PREPARE_USER_UPLOAD", {"fileSize": 2000, "localPath": "/f"}, sid)["data"][
            "fileDetails"]
        self.control("POST", "/uploads/throttle", {"bytesPerSecond": 0})
        query = urllib.parse.urlencode({"uploadId": details["uploadId"], "sessionId": sid})
        result = {}
        thread = threading.Thread(target=lambda: result.setdefault(
            "answer", self.http("PUT", "/uploader?" + query, b"x" * 2000)))
        thread.start()
        thread.join(0.3)
        self.assertTrue(thread.is_alive())
        self.assertFalse(self.control("GET", "/uploads")["uploads"][0]["complete"])
        self.control("POST", "/uploads/throttle", {"bytesPerSecond": 20000})
        thread.join(TIMEOUT)
        self.assertEqual(result["answer"][0], 200)
        self.assertTrue(self.control("GET", "/uploads")["uploads"][0]["complete"])

    def test_uploader_can_be_scripted_too(self):
        sid = self.session()
        details = self.call("file", "PREPARE_USER_UPLOAD", {"fileSize": 1, "localPath": "/f"}, sid)["data"][
            "fileDetails"]
        self.script({"action": "status", "status": 500, "body": "oops", "target": "uploader"})
        query = urllib.parse.urlencode({"uploadId": details["uploadId"], "sessionId": sid})
        self.assertEqual(self.http("PUT", "/uploader?" + query, b"x")[:3:2], (500, b"oops"))
        self.assertEqual(self.http("PUT", "/uploader?" + query, b"x")[0], 200)

    def test_limits(self):
        self.assertEqual(self.control("POST", "/limits", {"maxKillCount": 3})["maxKillCount"], 3)
        self.assertEqual(self.login()["data"]["maxKillCount"], 3)
        self.control("POST", "/limits", {"maxRequestBytes": 100})
        status, _, data = self.post_raw(self.packet_body([msg("x", "Y", {"pad": "p" * 200})]))
        self.assertEqual((status, json.loads(data)["reason_code"]), (413, 41300))


class BadControlInputTests(BackendTestCase):
    def test_bad_control_input_is_refused(self):
        cases = [("POST", "/script", b"{not json", 400), ("POST", "/script", b"[]", 400),
                 ("POST", "/script", b'{"action":"explode"}', 400),
                 ("POST", "/script", b'{"action":"delay","seconds":-1}', 400),
                 ("POST", "/script", b'{"action":"status","status":"x"}', 400),
                 ("POST", "/script", b'{"action":"status","status":200,"headers":[["a","b\\r\\nc"]]}', 400),
                 ("POST", "/script", b'{"action":"hold","target":"moon"}', 400),
                 ("POST", "/limits", b'{"nope":1}', 400), ("POST", "/limits", b'{"maxKillCount":"3"}', 400),
                 ("POST", "/events", b'{"events":3}', 400), ("POST", "/script/entry", b'{"service":1}', 400),
                 ("GET", "/nowhere", b"", 404), ("POST", "/sessions/expire", b'{"sessionId":5}', 400)]
        for method, path, body, status in cases:
            with self.subTest(path=path, body=body):
                self.assertEqual(self.http(method, path, body, port=self.control_port)[0], status)
        self.assertEqual(self.control("GET", "/state")["heldConnections"], 0)
        self.assertEqual(self.control("GET", "/health")["ports"]["dispatcher"], self.port)

    def test_script_queue_is_bounded(self):
        self.control("POST", "/script", {"actions": [{"action": "normal"}] * 256})
        self.control("POST", "/script", {"action": "normal"}, expect=400)


def _is_json(body):
    try:
        json.loads(body)
        return True
    except ValueError:
        return False


if __name__ == "__main__":
    unittest.main()
