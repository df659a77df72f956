import gzip
import json
import socket
import unittest

from helpers import MAIN, MAIN_SECRET, TIMEOUT, BackendTestCase, msg, sign


class SignatureAndPacketTests(BackendTestCase):
    def test_signature_accepted_in_either_letter_case(self):
        for case in (str.lower, str.upper):
            with self.subTest(case=case.__name__):
                body = self.packet_body([msg("authenticationV2", "GET_SERVER_VERSION")])
                status, _, data = self.post_raw(body, sig=case(sign(body, MAIN_SECRET)))
                self.assertEqual(status, 200, data)
                self.assertEqual(json.loads(data)["responses"][0]["status"], 200)

    def test_refusals_of_the_packet(self):
        body = self.packet_body([msg("authenticationV2", "GET_SERVER_VERSION")])
        wrong = sign(body, "other-secret")
        cases = [
            ("wrong secret", dict(sig=wrong), 403, 40301),
            ("missing signature", dict(sig=False), 403, 40301),
            ("empty signature", dict(sig=""), 403, 40301),
            ("signature of another body", dict(sig=sign(body + b" ", MAIN_SECRET)), 403, 40301),
            ("unknown app", dict(app="99999"), 403, 40300),
        ]
        for name, kw, status, reason in cases:
            with self.subTest(name):
                got, _, data = self.post_raw(body, **kw)
                self.assertEqual(got, status)
                self.assertEqual(json.loads(data)["reason_code"], reason)
                self.assertIn("status_message", json.loads(data))
        self.assertEqual([r["refusal"]["reason_code"] for r in self.control("GET", "/requests")["requests"]],
                         [c[3] for c in cases])

    def test_unparsable_packets_are_refused_and_the_server_goes_on(self):
        bodies = [b"", b"not json", b"[1,2]", b'{"packetId":0,"sessionId":"","gameId":"10001"}',
                  b'{"packetId":"0","sessionId":"","gameId":"10001","messages":[]}',
                  b'{"packetId":NaN,"sessionId":"","gameId":"10001","messages":[]}',
                  b'{"packetId":0,"sessionId":5,"gameId":"10001","messages":[]}',
                  b'{"packetId":1e999,"sessionId":"","gameId":"10001","messages":[]}',
                  b'\xff\xfe{}', b"[" * 100000]
        for body in bodies:
            with self.subTest(body=body[:40]):
                status, _, data = self.post_raw(body)
                self.assertEqual(status, 400)
                self.assertEqual(json.loads(data)["reason_code"], 40001)
        self.assertEqual(self.call("authenticationV2", "GET_SERVER_VERSION")["status"], 200)

    def test_gzip_request_is_decoded_and_signed_over_the_plain_body(self):
        sid = self.session()
        answer = self.post([msg("playerState", "UPDATE_NAME", {"playerName": "Zip" * 1000})], sid, compress=True)
        self.assertEqual(answer["responses"][0]["data"]["playerName"], "Zip" * 1000)
        rec = self.control("GET", "/requests")["requests"][-1]
        self.assertEqual(rec["packet"]["messages"][0]["operation"], "UPDATE_NAME")
        # A signature over the compressed bytes is wrong; a broken gzip stream is unparsable.
        body = self.packet_body([msg("heartbeat", "READ")], sid)
        packed = gzip.compress(body)
        status, _, _ = self.post_raw(packed, sig=sign(packed, MAIN_SECRET),
                                     extra={"Content-Encoding": "gzip"})
        self.assertEqual(status, 403)
        status, _, data = self.post_raw(packed[:-6], sig=sign(body, MAIN_SECRET),
                                        extra={"Content-Encoding": "gzip"})
        self.assertEqual((status, json.loads(data)["reason_code"]), (400, 40001))

    def test_answer_is_gzipped_when_the_client_accepts_gzip(self):
        body = self.packet_body([msg("authenticationV2", "GET_SERVER_VERSION")])
        status, headers, data = self.post_raw(body, extra={"Accept-Encoding": "gzip"})
        self.assertEqual(headers.get("Content-Encoding"), "gzip")
        self.assertEqual(json.loads(gzip.decompress(data))["responses"][0]["status"], 200)
        status, headers, data = self.post_raw(self.packet_body([msg("authenticationV2", "GET_SERVER_VERSION")]))
        self.assertNotIn("Content-Encoding", headers)

    def test_responses_follow_message_order_and_run_in_order(self):
        sid = self.session()
        answer = self.post([
            msg("playerState", "UPDATE_NAME", {"playerName": "first"}),
            msg("playerState", "READ"),
            msg("someService", "SOME_OPERATION", {"x": 1}),
            "not an object",
            msg("playerState", "UPDATE_NAME", {"playerName": "second"}),
            msg("playerState", "READ"),
        ], sid)
        r = answer["responses"]
        self.assertEqual(len(r), 6)
        self.assertEqual(r[0]["data"]["playerName"], "first")
        self.assertEqual(r[1]["data"]["playerName"], "first")
        self.assertEqual(r[2], {"status": 200, "data": {}})
        self.assertEqual((r[3]["status"], r[3]["reason_code"]), (400, 40002))
        self.assertEqual(r[4]["data"]["playerName"], "second")
        self.assertEqual(r[5]["data"]["playerName"], "second")
        self.assertNotIn("events", answer)

    def test_resent_packet_is_answered_again_without_running_twice(self):
        sid = self.session()
        prepare = msg("file", "PREPARE_USER_UPLOAD", {"cloudPath": "p", "cloudFilename": "f", "shareable": False,
                                                      "replaceIfExists": True, "fileSize": 3, "localPath": "/tmp/f"})
        body = self.packet_body([prepare], sid, packet_id=7)
        first = self.post_raw(body)[2]
        again = self.post_raw(body)[2]
        self.assertEqual(first, again)
        self.assertEqual(len(self.control("GET", "/uploads")["uploads"]), 1)
        self.assertTrue(self.control("GET", "/requests")["requests"][-1]["replayed"])
        # Same id, other bytes: a new packet, run anew.
        other = self.packet_body([prepare, msg("heartbeat", "READ")], sid, packet_id=7)
        self.assertNotEqual(json.loads(self.post_raw(other)[2])["responses"][0], json.loads(first)["responses"][0])
        self.assertEqual(len(self.control("GET", "/uploads")["uploads"]), 2)


class TransportTests(BackendTestCase):
    def raw(self, data, port=None):
        with socket.create_connection(("127.0.0.1", port or self.port), timeout=TIMEOUT) as s:
            s.sendall(data)
            chunks = []
            while True:
                chunk = s.recv(65536)
                if not chunk:
                    return b"".join(chunks)
                chunks.append(chunk)

    def test_bad_requests_get_an_error_answer(self):
        cases = [
            (b"GARBAGE\r\n\r\n", b"400"),
            (b"GET /dispatcherv2 HTTP/1.1\r\nHost: x\r\n\r\n", b"405"),
            (b"POST /nowhere HTTP/1.1\r\nContent-Length: 0\r\n\r\n", b"404"),
            (b"POST /dispatcherv2 HTTP/1.1\r\nContent-Length: -5\r\n\r\n", b"400"),
            (b"POST /dispatcherv2 HTTP/1.1\r\nContent-Length: 999999999\r\n\r\n", b"413"),
            (b"POST /dispatcherv2 HTTP/1.1\r\nX: " + b"a" * 70000 + b"\r\n\r\n", b"431"),
            (b"POST /dispatcherv2 HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n", b"400"),
            (b"POST /dispatcherv2 HTTP/1.1\r\nContent-Length: 10\r\n\r\nshort", b"400"),  # body cut short
        ]
        for data, expected in cases:
            with self.subTest(data=data[:50]):
                with socket.create_connection(("127.0.0.1", self.port), timeout=TIMEOUT) as s:
                    s.sendall(data)
                    s.shutdown(socket.SHUT_WR)
                    answer = b""
                    while True:
                        chunk = s.recv(65536)
                        if not chunk:
                            break
                        answer += chunk
                self.assertEqual(answer.split(b" ", 2)[1], expected, answer[:200])
        self.assertEqual(self.call("authenticationV2", "GET_SERVER_VERSION")["status"], 200)

    def test_chunked_body_and_keep_alive(self):
        body = self.packet_body([msg("authenticationV2", "GET_SERVER_VERSION")])
        head = ("POST /dispatcherv2 HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\nX-APPID: %s\r\n"
                "X-SIG: %s\r\n\r\n" % (MAIN, sign(body, MAIN_SECRET))).encode()
        chunked = b"%x\r\n%s\r\n%x\r\n%s\r\n0\r\n\r\n" % (10, body[:10], len(body) - 10, body[10:])
        plain = ("POST /dispatcherv2 HTTP/1.1\r\nHost: x\r\nContent-Length: %d\r\nX-APPID: %s\r\nX-SIG: %s\r\n"
                 "Connection: close\r\n\r\n" % (len(body), MAIN, sign(body, MAIN_SECRET))).encode() + body
        answer = self.raw(head + chunked + plain)            # two requests on one connection
        self.assertEqual(answer.count(b"HTTP/1.1 200 OK"), 2, answer)


if __name__ == "__main__":
    unittest.main()
