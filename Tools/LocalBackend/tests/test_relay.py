"""The relay server over TCP, UDP and WebSocket, with clients written here from
the packet layouts: CONNECT and the system messages, forwarding, ACK, PING and
PONG, END_MATCH, leaving, the scripted faults, and a soak run."""

import json
import socket
import struct
import time
import unittest

from helpers import TIMEOUT, BackendTestCase, RawWebSocket

ALL = (1 << 40) - 1


def frame(control, body=b""):
    return struct.pack(">HB", 3 + len(body), control) + body


def connect_packet(lobby_id, cx_id, passcode):
    # Laid out as the client's pretty-printing writer does; the server must read it as JSON.
    text = '{\n\t"lobbyId": "%s",\n\t"cxId": "%s",\n\t"passcode": "%s",\n\t"version": "6.1.0"\n}' % (
        lobby_id, cx_id, passcode)
    return frame(0, text.encode("utf-8"))


def relay_packet(recipients, payload, reliable=False, ordered=False, channel=0, packet_id=0):
    flags = (0x8000 if reliable else 0) | (0x4000 if ordered else 0) | (channel << 12) | packet_id
    return frame(2, struct.pack(">H", flags) + recipients.to_bytes(5, "big") + b"\x00" + payload)


def bit(net_id):
    return 1 << (39 - net_id)


class Client:
    """One relay member; `packet()` gives the next whole packet the server sent."""

    def __init__(self, port):
        self.buffer = b""
        self.port = port

    def packet(self, timeout=TIMEOUT):
        while True:
            if len(self.buffer) >= 2:
                length = struct.unpack(">H", self.buffer[:2])[0]
                if len(self.buffer) >= length:
                    out, self.buffer = self.buffer[:length], self.buffer[length:]
                    return out
            self.buffer += self.receive(timeout)

    def rsmg(self, timeout=TIMEOUT):
        data = self.packet(timeout)
        assert data[2] == 0, "expected a system message, got %s" % data.hex()
        return json.loads(data[5:].decode())

    def silent(self, wait=0.15):
        """Nothing arrives within `wait` seconds."""
        try:
            data = self.packet(wait)
        except (socket.timeout, TimeoutError):
            return True
        raise AssertionError("unexpected packet " + data.hex())

    def close(self):
        self.sock.close()


class TcpClient(Client):
    kind = "tcp"

    def __init__(self, port):
        super().__init__(port)
        self.sock = socket.create_connection(("127.0.0.1", port), TIMEOUT)

    def send(self, data):
        self.sock.sendall(data)

    def receive(self, timeout):
        self.sock.settimeout(timeout)
        data = self.sock.recv(65536)
        if not data:
            raise ConnectionError("closed")
        return data


class UdpClient(Client):
    """Acknowledges system messages and drops their repeats, as a member must over UDP."""
    kind = "udp"

    def __init__(self, port):
        super().__init__(port)
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4 * 1024 * 1024)
        self.sock.connect(("127.0.0.1", port))
        self.seen = set()
        self.ack_reliable = True

    def send(self, data):
        self.sock.send(data)

    def receive(self, timeout):
        raise AssertionError("unused")

    def packet(self, timeout=TIMEOUT):
        while True:
            self.sock.settimeout(timeout)
            data = self.sock.recv(65536)
            data = data[:struct.unpack(">H", data[:2])[0]]
            if data[2] == 0:
                msg_id = struct.unpack(">H", data[3:5])[0]
                self.send(frame(5, data[3:5]))
                if msg_id in self.seen:
                    continue
                self.seen.add(msg_id)
            elif data[2] == 2 and data[3] & 0x80 and self.ack_reliable:
                self.send(frame(3, data[3:11]))
            return data


class WsClient(Client):
    kind = "ws"

    def __init__(self, port):
        super().__init__(port)
        self.ws = RawWebSocket("127.0.0.1", port)
        self.sock = self.ws.sock
        self.messages = []

    def send(self, data):
        self.ws.send_binary(data)

    def receive(self, timeout):
        self.sock.settimeout(timeout)
        opcode, payload, _ = self.ws.message()
        if opcode == 8:
            raise ConnectionError("closed with %r" % payload)
        self.messages.append(payload)
        return payload


CLIENTS = {"tcp": (TcpClient, "relayTcp"), "udp": (UdpClient, "relayUdp"), "ws": (WsClient, "relayWs")}


class RelayTestCase(BackendTestCase):
    def match(self, lobby_id, count, owner=0):
        members = [{"cxId": "10001:profile-%d:%d" % (i, i), "passcode": "pass-%d" % i} for i in range(count)]
        self.control("POST", "/relay/matches", {"lobbyId": lobby_id, "members": members,
                                                "ownerCxId": members[owner]["cxId"]})
        return [m["cxId"] for m in members]

    def client(self, kind):
        cls, listener = CLIENTS[kind]
        c = cls(self.ports[listener])
        self.addCleanup(c.close)
        return c

    def join(self, kind, lobby_id, cx_id):
        """A member that has connected and read its own CONNECT."""
        c = self.client(kind)
        c.send(connect_packet(lobby_id, cx_id, "pass-" + cx_id.rsplit(":", 1)[1]))
        own = c.rsmg()
        self.assertEqual((own["op"], own["cxId"]), ("CONNECT", cx_id))
        c.net_id = own["netId"]
        return c


class Sessions(RelayTestCase):
    def test_members_on_three_transports_meet_exchange_and_end_the_match(self):
        cx = self.match("L1", 3)
        a = self.client("tcp")
        a.send(connect_packet("L1", cx[0], "pass-0"))
        self.assertEqual(a.rsmg(), {"op": "CONNECT", "lobbyId": "L1", "netId": 0, "cxId": cx[0], "ownerCxId": cx[0]})
        b = self.join("udp", "L1", cx[1])
        self.assertEqual(b.rsmg(), {"op": "NET_ID", "netId": 0, "cxId": cx[0], "orderedPacketIds": [0, 0, 0, 0]})
        self.assertEqual(a.rsmg(), {"op": "CONNECT", "lobbyId": "L1", "netId": 1, "cxId": cx[1], "ownerCxId": cx[0]})

        # Ordered packets from a before c joins: c learns where a's ordered streams go on.
        a.send(relay_packet(bit(1), b"r17", reliable=True, ordered=True, channel=1, packet_id=17))
        a.send(relay_packet(bit(1), b"u3", ordered=True, channel=3, packet_id=3))
        self.assertEqual(b.packet()[11:], b"r17")
        self.assertEqual(b.packet()[11:], b"u3")

        c = self.join("ws", "L1", cx[2])
        self.assertEqual([c.rsmg() for _ in range(2)], [
            {"op": "NET_ID", "netId": 0, "cxId": cx[0], "orderedPacketIds": [0, 17, 0, 3]},
            {"op": "NET_ID", "netId": 1, "cxId": cx[1], "orderedPacketIds": [0, 0, 0, 0]}])
        for member in (a, b):
            self.assertEqual(member.rsmg()["cxId"], cx[2])

        # a to everybody (itself included): forwarded to b and c with a's net id, not back to a.
        sent = relay_packet(ALL, b"hello all", channel=2, packet_id=9)
        a.send(sent)
        for member in (b, c):
            got = member.packet()
            self.assertEqual(got, sent[:10] + b"\x00" + sent[11:])
        a.send(frame(4, b"\x03\xe7"))
        self.assertEqual(a.packet(), b"\x00\x03\x04")                      # the PONG, no echo before it

        # A reliable packet over UDP: acknowledged with the header as sent, forwarded once even when repeated.
        sent = relay_packet(bit(0), b"to a", reliable=True, ordered=True, channel=2, packet_id=5)
        self.assertEqual(sent[3:5], b"\xe0\x05")
        for _ in range(2):
            b.send(sent)
            self.assertEqual(b.packet(), b"\x00\x0b\x03" + sent[3:11])
        self.assertEqual(a.packet(), sent[:10] + b"\x01" + sent[11:])
        a.send(frame(4, b"\x00\x0c"))
        self.assertEqual(a.packet(), b"\x00\x03\x04")
        # The packet log shows the headers as they crossed the wire, decoded.
        seen = [(e["dir"], e["transport"], e["relay"]) for e in self.control("GET", "/relay/log")["entries"]
                if e.get("relay", {}).get("packetId") == 5]
        header = {"reliable": True, "ordered": True, "channel": 2, "packetId": 5, "recipients": "8000000000"}
        self.assertEqual(seen, [("in", "udp", dict(header, sender=0)), ("out", "tcp", dict(header, sender=1)),
                                ("in", "udp", dict(header, sender=0))])

        # A reliable packet to a UDP member is resent, byte for byte, until that member acknowledges it.
        b.ack_reliable = False
        sent = relay_packet(bit(1), b"to b", reliable=True)
        c.send(sent)
        first = b.packet()
        started = time.monotonic()
        again = b.packet()
        self.assertEqual(first, again)
        self.assertGreaterEqual(time.monotonic() - started, 0.03)
        b.send(frame(3, again[3:11]))
        b.ack_reliable = True
        b.silent(0.3)

        # Only the owner ends the match; then every member hears END_MATCH and PINGs are still answered.
        b.send(frame(6, b'{"by": "b"}'))
        a.send(frame(6, b'{"winner": "a"}'))
        for member in (a, b, c):
            self.assertEqual(member.rsmg(), {"op": "END_MATCH", "lobbyId": "L1", "data": {"winner": "a"}})
        b.send(relay_packet(ALL, b"late"))
        c.send(frame(4, b"\x00\x01"))
        self.assertEqual(c.packet(), b"\x00\x03\x04")
        a.silent()
        match = self.control("GET", "/relay/matches")["matches"][0]
        self.assertEqual((match["ended"], match["endReason"]), (True, "END_MATCH"))

    def test_refused_connects_get_a_disconnect_packet(self):
        cx = self.match("L2", 2)
        cases = [
            ("wrong passcode", connect_packet("L2", cx[0], "pass-1")),
            ("unknown lobby", connect_packet("L9", cx[0], "pass-0")),
            ("not a member", connect_packet("L2", "10001:stranger:9", "pass-0")),
            ("not JSON", frame(0, b"{lobbyId")),
            ("numbers for strings", frame(0, b'{"lobbyId": 1, "cxId": 2, "passcode": 3}')),
        ]
        for kind in ("tcp", "udp", "ws"):
            for name, data in cases:
                with self.subTest(kind=kind, case=name):
                    c = self.client(kind)
                    c.send(data)
                    self.assertEqual(c.packet(), b"\x00\x03\x01")
        self.assertFalse(any(m["connected"] for m in self.control("GET", "/relay/matches")["matches"][0]["members"]))

    def test_leaving_migrates_the_owner_and_the_last_leaver_ends_the_match(self):
        self.control("POST", "/relay/settings", {"udpTimeout": 0.3})
        cx = self.match("L3", 3)
        a, b, c = self.join("tcp", "L3", cx[0]), self.join("ws", "L3", cx[1]), self.join("udp", "L3", cx[2])
        for member in (a, b, c):                             # the CONNECT or NET_ID messages of the other two
            member.rsmg()
            member.rsmg()

        a.send(b"\x00\x03\x01")                              # the owner asks to leave
        self.assertEqual(a.rsmg(), {"op": "DISCONNECT", "cxId": cx[0], "netId": 0})
        for member in (b, c):
            self.assertEqual(member.rsmg(), {"op": "DISCONNECT", "cxId": cx[0], "netId": 0})
            self.assertEqual(member.rsmg(), {"op": "MIGRATE_OWNER", "cxId": cx[1]})

        b.close()                                            # gone without a word
        self.assertEqual(c.rsmg(), {"op": "DISCONNECT", "cxId": cx[1], "netId": 1})
        self.assertEqual(c.rsmg(), {"op": "MIGRATE_OWNER", "cxId": cx[2]})
        deadline = time.monotonic() + TIMEOUT                # c falls silent: it times out, the match ends
        while not self.control("GET", "/relay/matches")["matches"][0]["ended"] and time.monotonic() < deadline:
            time.sleep(0.05)
        match = self.control("GET", "/relay/matches")["matches"][0]
        self.assertEqual((match["ended"], match["endReason"]), (True, "all members left"))

    def test_scripted_frames_closes_and_malformed_input(self):
        cx = self.match("L4", 4)
        for kind in ("tcp", "udp", "ws"):
            with self.subTest(kind=kind):
                self.control("POST", "/relay/matches", {"lobbyId": "L4", "members": [
                    {"cxId": c, "passcode": "pass-" + c.rsplit(":", 1)[1]} for c in cx]})
                m = self.join(kind, "L4", cx[0])
                for raw in ("000b02c000", "0003ff", "00"):       # a truncated RELAY, an unknown kind, half a length
                    self.control("POST", "/relay/act", {"lobbyId": "L4", "netId": 0, "action": "raw", "hex": raw})
                    if kind == "udp":
                        self.assertEqual(m.sock.recv(100), bytes.fromhex(raw))
                    else:
                        self.assertEqual(m.receive(TIMEOUT), bytes.fromhex(raw))
                m.buffer = b""
                if kind == "udp":                            # a system message is resent until acknowledged
                    self.control("POST", "/relay/act", {"cxId": cx[0], "action": "rsmg", "text": "{\"op\":\"X\"}"})
                    first = m.sock.recv(100)
                    self.assertEqual(first[2:], b"\x00\x00\x01" + b'{"op":"X"}')
                    self.assertEqual(m.sock.recv(100), first)
                    m.send(frame(5, first[3:5]))
                    m.silent(0.3)
                # Unknown control bytes and short packets from a member are dropped; it stays connected.
                m.send(frame(9, b"xyz"))
                m.send(frame(2, b"\x00"))
                m.send(frame(4, b"\x00\x01"))
                self.assertEqual(m.packet(), b"\x00\x03\x04")
                self.assertEqual(self.control("GET", "/relay/matches")["matches"][0]["members"][0]["stats"]
                                 ["malformed"], 2)
                self.control("POST", "/relay/act", {"cxId": cx[0], "action": "close"})
                if kind == "udp":                            # forgotten by the server: no PONG any more
                    m.send(frame(4, b"\x00\x01"))
                    m.silent()
                else:
                    with self.assertRaises((ConnectionError, OSError)):
                        m.packet()
        # A stream whose length field is below 3 cannot be cut: the server closes it.
        m = self.join("tcp", "L4", cx[1])
        m.send(b"\x00\x02")
        with self.assertRaises((ConnectionError, OSError)):
            m.packet()
        m = self.join("ws", "L4", cx[2])
        self.control("POST", "/relay/act", {"cxId": cx[2], "action": "wsClose", "code": 4002, "reason": "x"})
        self.assertEqual(m.ws.message(), (8, b"\x0f\xa2x", 1))

    def test_stream_splitting_and_coalescing(self):
        cx = self.match("L5", 2)
        self.control("POST", "/relay/settings", {"split": 4})
        a = self.join("ws", "L5", cx[0])
        self.assertTrue(all(len(piece) <= 4 for piece in a.messages))
        self.assertGreater(len(a.messages), 1)
        self.control("POST", "/relay/settings", {"split": 0, "coalesce": True})
        b = self.join("ws", "L5", cx[1])
        self.assertEqual(len(b.messages), 1)                 # its CONNECT and a's NET_ID in one message
        self.assertEqual(b.rsmg()["op"], "NET_ID")


class RepeatFilter(unittest.TestCase):
    """The UDP repeat filter of reliable packets across the 12-bit wrap of their ids."""

    def setUp(self):
        from localbackend import relay
        clock = type("Clock", (), {"now": staticmethod(time.monotonic)})
        self.link = relay.UdpLink(clock, None, ("127.0.0.1", 1))

    def test_first_arrivals_pass_and_repeats_do_not_across_laps(self):
        seen = self.link.seen_reliable
        self.assertTrue(seen(b"s", 4090))
        self.assertFalse(seen(b"s", 4090))
        # One lap with id 2148 lost on its way: it must not keep id 100 of the next lap marked.
        for packet_id in list(range(4091, 4096)) + [i for i in range(0, 4090) if i != 2148]:
            self.assertTrue(seen(b"s", packet_id), packet_id)
        self.assertFalse(seen(b"s", 3000), "a late resend from behind is a repeat")
        for packet_id in range(0, 200):
            self.assertTrue(seen(b"s", packet_id), packet_id)
        # An earlier id that never arrived is new once; streams are kept apart.
        self.assertTrue(seen(b"s", 210))
        self.assertTrue(seen(b"s", 205))
        self.assertFalse(seen(b"s", 205))
        self.assertTrue(seen(b"t", 205))


class Faults(RelayTestCase):
    def run_once(self, seed, count=400):
        """a (TCP) sends `count` numbered unreliable packets to b (UDP) through the faulty outbound path."""
        self.control("POST", "/reset")
        self.control("POST", "/relay/faults", {"seed": seed, "kinds": ["RELAY"], "reorderWait": 0.5,
                                               "out": {"loss": 0.1, "duplicate": 0.1, "reorder": 0.1}})
        cx = self.match("LF", 2)
        a = self.join("tcp", "LF", cx[0])
        b = self.join("udp", "LF", cx[1])
        a.rsmg()
        b.rsmg()
        for i in range(count):
            a.send(relay_packet(bit(1), struct.pack(">H", i), packet_id=i))
            if i % 50 == 49:
                time.sleep(0.005)
        got = []
        try:
            while True:
                got.append(struct.unpack(">H", b.packet(1.0)[11:13])[0])
        except (socket.timeout, TimeoutError):
            pass
        faults = self.control("GET", "/relay/faults")
        return got, faults

    def test_seeded_loss_duplication_and_reordering_repeat_exactly(self):
        got, faults = self.run_once(7)
        counts = faults["counts"]
        decisions = [(e["n"], e["action"], e["copies"] if "copies" in e else 1) for e in faults["log"]["entries"]]
        self.assertEqual(len(decisions), 400)
        dropped = {n - 1 for n, action, _ in decisions if action == "drop"}
        self.assertEqual(len(dropped), counts["out.dropped"])
        self.assertGreater(counts["out.dropped"], 10)
        self.assertGreater(counts["out.duplicated"], 10)
        self.assertGreater(counts["out.reordered"], 10)
        # What arrived is exactly what the decisions say: every kept packet, twice when duplicated.
        copies = {n - 1: c for n, action, c in decisions if action != "drop"}
        self.assertEqual(sorted(got), sorted(i for i, c in copies.items() for _ in range(c)))
        self.assertNotEqual(got, sorted(got))

        again, faults_again = self.run_once(7)
        self.assertEqual(again, got)
        self.assertEqual([(e["n"], e["action"]) for e in faults_again["log"]["entries"]],
                         [(n, a) for n, a, _ in decisions])
        other, _ = self.run_once(8)
        self.assertNotEqual(other, got)

    def test_inbound_loss_and_delay(self):
        cx = self.match("LD", 2)
        a = self.join("udp", "LD", cx[0])
        b = self.join("udp", "LD", cx[1])
        a.rsmg()
        b.rsmg()
        self.control("POST", "/relay/faults", {"kinds": ["RELAY"], "in": {"loss": 1.0}})
        b.send(relay_packet(bit(0), b"lost on the way in"))
        a.silent(0.3)
        self.control("POST", "/relay/faults", {"kinds": ["RELAY"], "out": {"delay": 0.2}})
        started = time.monotonic()
        a.send(relay_packet(bit(1), b"late"))
        self.assertEqual(b.packet()[11:], b"late")
        self.assertGreaterEqual(time.monotonic() - started, 0.2)
        a.send(frame(4, b"\x00\x01"))                        # a PONG is not of the faulty kinds
        self.assertEqual(a.packet(0.15), b"\x00\x03\x04")


class Soak(RelayTestCase):
    COUNT = 20000
    WINDOW = 200

    def pump(self, sender, receiver, kinds):
        """Sends COUNT packets of each (reliable, ordered) kind, WINDOW at a time; each must arrive once, in order."""
        for reliable, ordered in kinds:
            received = acks = 0
            for start in range(0, self.COUNT, self.WINDOW):
                for i in range(start, start + self.WINDOW):
                    sender.send(relay_packet(bit(receiver.net_id), struct.pack(">I", i), reliable, ordered,
                                             channel=i & 3, packet_id=(i >> 2) & 0xFFF))
                while received < start + self.WINDOW:
                    data = receiver.packet()
                    seq = struct.unpack(">I", data[11:15])[0]
                    if reliable and seq < received:          # a resend whose first copy was acknowledged late
                        continue
                    self.assertEqual(seq, received)
                    received += 1
                if isinstance(sender, UdpClient) and reliable:
                    while acks < start + self.WINDOW:        # every reliable packet is acknowledged
                        if sender.packet()[2] == 3:
                            acks += 1

    def test_twenty_thousand_packets_of_each_kind_on_each_transport(self):
        kinds = [(True, True), (True, False), (False, True), (False, False)]
        started = time.monotonic()
        for kind in ("tcp", "ws", "udp"):
            with self.subTest(kind=kind):
                cx = self.match("LS-" + kind, 2)
                a = self.join(kind, "LS-" + kind, cx[0])
                b = self.join(kind, "LS-" + kind, cx[1])
                a.rsmg()
                b.rsmg()
                self.pump(a, b, kinds if kind == "udp" else [(True, True), (False, False)])
        elapsed = time.monotonic() - started
        print("\nsoak: %d relay packets in %.1f s" % (self.COUNT * 8, elapsed))
        self.assertLess(elapsed, 60)


if __name__ == "__main__":
    unittest.main()
