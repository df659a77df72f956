"""The relay server: matches of up to forty members who exchange RELAY packets
over TCP, UDP or WebSocket (ws://, one binary message per packet).

Every packet is framed the same way: a big-endian 16-bit length (the whole
packet, these two bytes included), a control byte and a body.  A member
connects with a CONNECT packet (JSON: "lobbyId", "cxId", "passcode",
"version"), gets a net id, and learns about the others from system messages
(RSMG: a 16-bit message id and JSON).  RELAY packets are forwarded to the net
ids of their recipient field, with the sender's net id in byte 10.  Over UDP
the server acknowledges reliable packets and system messages are resent until
acknowledged, and the server's own UDP path can be told to lose, duplicate,
reorder and delay datagrams (seeded, so that a run repeats).
"""

import asyncio
import collections
import hmac
import json
import logging
import random
import secrets
import socket
import struct

import websockets
from websockets.exceptions import ConnectionClosed

from . import control
from .control import bad, hex_bytes, number, settings_routes, since
from .httpcore import abort_with_reset
from .state import EventLog

log = logging.getLogger("localbackend.relay")

# Control bytes from the client, and from the server.
CONNECT, DISCONNECT, RELAY, ACK, PING, RSMG_ACK, END_MATCH = range(7)
RSMG, PONG = 0, 4
CLIENT_KINDS = {"CONNECT": CONNECT, "DISCONNECT": DISCONNECT, "RELAY": RELAY, "ACK": ACK, "PING": PING,
                "RSMG_ACK": RSMG_ACK, "END_MATCH": END_MATCH}
SERVER_KINDS = {"RSMG": RSMG, "DISCONNECT": DISCONNECT, "RELAY": RELAY, "ACK": ACK, "PONG": PONG}
KIND_VALUES = dict(SERVER_KINDS, **CLIENT_KINDS)     # faults name kinds; they match the control byte

DISCONNECT_PACKET = b"\x00\x03\x01"
PONG_PACKET = b"\x00\x03\x04"
ACK_HEAD = b"\x00\x0b\x03"

NET_IDS = 40
MAX_PAYLOAD = 1024
MAX_RELAY_PACKET = 11 + MAX_PAYLOAD
FIRST_RESEND = (0.05, 0.05, 0.15, 0.5)    # first resend interval of a reliable packet, by channel
MAX_RESEND_INTERVAL = 0.5
RSMG_FIRST_RESEND = 0.1
RSMG_MAX_RESEND = 1.0
GIVE_UP = 10.0                            # seconds a UDP packet is resent before the server gives up
TICK = 0.01
LEAVE_GRACE = 5.0                         # a member that asked to leave is closed after this
REFUSE_GRACE = 1.0                        # a refused stream link is closed after this
MAX_MATCHES = 256
MAX_STREAM_LINKS = 256
MAX_UDP_LINKS = 1024
MAX_PENDING = 4096
MAX_LOGGED_BYTES = 64
UDP_BUFFER = 4 * 1024 * 1024


def packet(control, body=b""):
    return struct.pack(">HB", 3 + len(body), control) + body


class Settings(control.Settings):
    FIELDS = {
        "ack": (True, bool),                 # acknowledge reliable RELAY packets received over UDP
        "pong": (True, bool),                # answer PING with PONG
        "rsmgResend": (True, bool),          # over UDP, resend system messages until RSMG_ACK
        "split": (0, (0, 65535, True)),      # TCP and WebSocket: > 0 cuts every outgoing packet into writes
        #                                      (WebSocket: binary messages) of at most this many bytes
        "coalesce": (False, bool),           # WebSocket: what is sent in one go leaves as one binary message
        "log": (True, bool),                 # keep the packet log
        "udpTimeout": (10.0, (0.1, 3600, False)),   # a UDP member that sends nothing for this long has left
        "endedLinger": (30.0, (0.1, 3600, False)),  # links of an ended match are closed after this
    }


class Slot:
    """One member of a match, whether connected or not."""

    def __init__(self, cx_id, profile_id, passcode):
        self.cx_id = cx_id
        self.profile_id = profile_id
        self.passcode = passcode
        self.net_id = None
        self.link = None
        self.joined = False


class Match:
    def __init__(self, lobby_id, owner_cx, on_end):
        self.lobby_id = lobby_id
        self.owner_cx = owner_cx
        self.on_end = on_end
        self.slots = {}               # cx id -> Slot
        self.live = []                # the connected slots, by net id
        self.ended = False
        self.end_reason = None
        # net id -> per channel: last reliable ordered id, last unreliable ordered id, reliable seen
        self.tracked = {}

    def track(self, net_id, channel, packet_id, reliable):
        t = self.tracked.get(net_id)
        if t is None:
            t = self.tracked[net_id] = [[0] * 4, [0] * 4, [False] * 4]
        if reliable:
            t[0][channel] = packet_id
            t[2][channel] = True
        else:
            t[1][channel] = packet_id

    def ordered_ids(self, net_id):
        """Per channel, the ordered packet id from which the member's ordered streams go on."""
        t = self.tracked.get(net_id)
        if t is None:
            return [0, 0, 0, 0]
        return [t[0][c] if t[2][c] else t[1][c] for c in range(4)]

    def free_net_id(self):
        used = {s.net_id for s in self.slots.values()}
        return next(i for i in range(NET_IDS) if i not in used)

    def to_json(self):
        return {"lobbyId": self.lobby_id, "ownerCxId": self.owner_cx, "ended": self.ended,
                "endReason": self.end_reason,
                "members": [{"cxId": s.cx_id, "profileId": s.profile_id, "netId": s.net_id,
                             "connected": s.link is not None, "joined": s.joined,
                             "transport": s.link.kind if s.link else None,
                             "ping": s.link.ping if s.link else None,
                             "stats": dict(s.link.stats) if s.link else None} for s in self.slots.values()]}


# --- links: one member's transport ---------------------------------------------------

class Link:
    kind = None

    def __init__(self, relay):
        self.relay = relay
        self.match = None
        self.slot = None
        self.ping = None
        self.closed = False
        self.rsmg_id = 0
        self.stats = collections.Counter()
        self.buffer = bytearray()

    def peer(self):
        return None

    def describe(self):
        return {"transport": self.kind, "peer": self.peer(), "lobbyId": self.match.lobby_id if self.match else None,
                "netId": self.slot.net_id if self.slot else None, "cxId": self.slot.cx_id if self.slot else None}

    def feed(self, data):
        """Stream transports: cut whole packets out of the received bytes."""
        buf = self.buffer
        buf.extend(data)
        pos = 0
        while len(buf) - pos >= 2 and not self.closed:
            length = (buf[pos] << 8) | buf[pos + 1]
            if length < 3:
                self.relay.malformed(self, bytes(buf[pos:pos + 2]), "length below 3")
                self.abort()
                return
            if len(buf) - pos < length:
                break
            self.relay.handle_safely(self, bytes(buf[pos:pos + length]))
            pos += length
        del buf[:pos]

    def send_packet(self, data):
        self.relay.logged(self, "out", data)
        self.send(data)

    def send_rsmg(self, message):
        return self.send_rsmg_payload(json.dumps(message, separators=(",", ":")).encode())

    def send_rsmg_payload(self, payload):
        """A system message of these bytes, under the link's next message id."""
        msg_id = self.rsmg_id
        self.rsmg_id = (self.rsmg_id + 1) & 0xFFFF
        data = packet(RSMG, struct.pack(">H", msg_id) + payload)
        self.track_rsmg(msg_id, data)
        self.send_packet(data)
        return msg_id

    def track_rsmg(self, msg_id, data):
        pass

    def forward(self, data, reliable, channel):
        self.send_packet(data)


class StreamLink(Link):
    """What TCP and WebSocket links share: an outgoing split, a graceful and an abrupt close."""

    def pieces(self, data):
        size = self.relay.settings.split
        if size <= 0:
            return [data]
        return [data[i:i + size] for i in range(0, len(data), size)]


class TcpLink(StreamLink, asyncio.Protocol):
    kind = "tcp"

    def __init__(self, relay):
        super().__init__(relay)
        self.transport = None

    def peer(self):
        return "%s:%d" % self.transport.get_extra_info("peername")[:2] if self.transport else None

    def connection_made(self, transport):
        self.transport = transport
        if len(self.relay.stream_links) >= MAX_STREAM_LINKS:
            transport.abort()
            return
        sock = transport.get_extra_info("socket")
        if sock is not None:
            sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.relay.stream_links.add(self)

    def data_received(self, data):
        self.feed(data)

    def connection_lost(self, exc):
        self.closed = True
        self.relay.stream_links.discard(self)
        self.relay.link_closed(self)

    def send(self, data):
        if not self.closed and not self.transport.is_closing():
            for piece in self.pieces(data):
                self.transport.write(piece)

    def close(self):
        if self.transport is not None and not self.transport.is_closing():
            self.transport.close()

    def abort(self):
        abort_with_reset(self.transport)


class WsLink(StreamLink):
    kind = "ws"

    def __init__(self, relay, ws):
        super().__init__(relay)
        self.ws = ws
        self.outbox = collections.deque()
        self.wake = asyncio.Event()
        self.sender = None

    def peer(self):
        return "%s:%d" % self.ws.remote_address[:2] if self.ws.remote_address else None

    async def run(self):
        self.relay.stream_links.add(self)
        self.sender = asyncio.ensure_future(self._send_all())
        try:
            async for message in self.ws:
                if isinstance(message, str):
                    self.relay.malformed(self, message.encode()[:MAX_LOGGED_BYTES], "text message")
                    await self.ws.close(1003, "binary messages only")
                    break
                self.feed(message)
        except ConnectionClosed:
            pass
        finally:
            self.closed = True
            self.sender.cancel()
            self.relay.stream_links.discard(self)
            self.relay.link_closed(self)

    def send(self, data):
        if not self.closed:
            self.outbox.append(data)
            self.wake.set()

    async def _send_all(self):
        try:
            while True:
                await self.wake.wait()
                self.wake.clear()
                while self.outbox:
                    item = self.outbox.popleft()
                    if item is None:                      # a close, queued behind what was sent before it
                        await self.ws.close(*self.close_args)
                        return
                    if self.relay.settings.coalesce:
                        while self.outbox and self.outbox[0] is not None:
                            item += self.outbox.popleft()
                    for piece in self.pieces(item):
                        await self.ws.send(piece)
        except ConnectionClosed:
            pass

    def close(self, code=1000, reason=""):
        self.close_args = (code, reason)
        self.outbox.append(None)
        self.wake.set()

    def abort(self):
        abort_with_reset(self.ws.transport)

    def send_text(self, text):
        asyncio.ensure_future(self._send_text(text))

    async def _send_text(self, text):
        try:
            await self.ws.send(text)
        except ConnectionClosed:
            pass


class UdpLink(Link):
    kind = "udp"

    def __init__(self, relay, server, addr):
        super().__init__(relay)
        self.server = server
        self.addr = addr
        self.last_recv = relay.now()
        self.pending = {}             # 8 header bytes as sent -> [packet, first sent, last sent, interval]
        self.rsmg_pending = {}        # message id -> [packet, first sent, last sent, interval]
        self.seen = {}                # reliable stream of this sender -> [newest id, 4096 flags of ids seen]
        self.inbound = None           # fault paths, when faults are set
        self.outbound = None

    def peer(self):
        return "%s:%d" % self.addr[:2]

    def seen_reliable(self, stream, packet_id):
        """True for the first arrival of a reliable packet id on a stream, False for a repeat.

        Ids run on 12 bits: one up to 2048 ahead of the newest seen is new and moves the newest
        on, clearing the ids it passes (their flags belong to the previous lap); one behind it is
        an earlier packet, new only if it was not seen. A late resend of an old id is thus a
        repeat and never marks an id of the next lap."""
        entry = self.seen.get(stream)
        if entry is None:
            flags = bytearray(4096)
            flags[packet_id] = 1
            self.seen[stream] = [packet_id, flags]
            return True
        newest, flags = entry
        ahead = (packet_id - newest) & 0xFFF
        if 0 < ahead <= 2048:
            for step in range(1, ahead):
                flags[(newest + step) & 0xFFF] = 0
            entry[0] = packet_id
        elif flags[packet_id]:
            return False
        flags[packet_id] = 1
        return True

    def receive(self, data):
        self.last_recv = self.relay.now()
        if self.inbound is not None and self.slot is not None:
            self.inbound.push(data)
        else:
            self.take(data)

    def take(self, data):
        """One datagram: the packet its length field gives; the rest of the datagram is not looked at."""
        if self.closed:
            return
        length = (data[0] << 8) | data[1] if len(data) >= 2 else 0
        if length < 3 or length > len(data):
            self.relay.malformed(self, bytes(data[:MAX_LOGGED_BYTES]), "datagram shorter than its length field"
                                 if length >= 3 else "length below 3")
            return
        self.relay.handle_safely(self, bytes(data[:length]) if length < len(data) else bytes(data))

    def send(self, data):
        if self.closed:
            return
        if self.outbound is not None and self.slot is not None:
            self.outbound.push(data)
        else:
            self.emit(data)

    def emit(self, data):
        if not self.closed and self.server.transport is not None:
            self.server.transport.sendto(data, self.addr)

    def track_rsmg(self, msg_id, data):
        if self.relay.settings.rsmgResend and len(self.rsmg_pending) < MAX_PENDING:
            now = self.relay.now()
            self.rsmg_pending[msg_id] = [data, now, now, RSMG_FIRST_RESEND]

    def forward(self, data, reliable, channel):
        if reliable:
            if len(self.pending) >= MAX_PENDING:
                self.pending.pop(next(iter(self.pending)))
                self.stats["givenUp"] += 1
            now = self.relay.now()
            self.pending[data[3:11]] = [data, now, now, FIRST_RESEND[channel]]
        self.send_packet(data)

    def resend(self, now):
        for table, growth, ceiling in ((self.pending, 1.25, MAX_RESEND_INTERVAL),
                                       (self.rsmg_pending, 1.5, RSMG_MAX_RESEND)):
            expired = []
            for key, item in table.items():
                if now - item[1] > GIVE_UP:
                    expired.append(key)
                elif now - item[2] >= item[3]:
                    item[2] = now
                    item[3] = min(item[3] * growth, ceiling)
                    self.stats["resent"] += 1
                    self.send_packet(item[0])
            for key in expired:
                del table[key]
                self.stats["givenUp"] += 1

    def close(self, code=None, reason=None):
        if not self.closed:
            self.closed = True
            if self.server.links.get(self.addr) is self:
                del self.server.links[self.addr]
            self.relay.link_closed(self)

    abort = close


class UdpServer(asyncio.DatagramProtocol):
    def __init__(self, relay):
        self.relay = relay
        self.transport = None
        self.links = {}               # address -> UdpLink

    def connection_made(self, transport):
        self.transport = transport
        sock = transport.get_extra_info("socket")
        for option in (socket.SO_RCVBUF, socket.SO_SNDBUF):
            try:
                sock.setsockopt(socket.SOL_SOCKET, option, UDP_BUFFER)
            except OSError:
                pass

    def datagram_received(self, data, addr):
        link = self.links.get(addr)
        if link is not None:
            link.receive(data)
            return
        if len(self.links) >= MAX_UDP_LINKS:
            return
        link = UdpLink(self.relay, self, addr)
        link.take(data)
        if link.slot is not None:        # only an accepted CONNECT makes a link
            self.links[addr] = link
            self.relay.start_ticking()


# --- faults on the UDP path --------------------------------------------------------------

class FaultRates:
    FIELDS = ("loss", "duplicate", "reorder", "delay", "jitter")

    def __init__(self, values=None):
        for name in self.FIELDS:
            setattr(self, name, float((values or {}).get(name, 0.0)))

    def active(self):
        return any(getattr(self, name) for name in self.FIELDS)

    def to_json(self):
        return {name: getattr(self, name) for name in self.FIELDS}


class Faults:
    def __init__(self, seed=0, kinds=None, inbound=None, outbound=None, reorder_wait=0.05):
        self.seed = seed
        self.kind_names = kinds       # names of the packet kinds the faults apply to; None: all
        self.kinds = None if kinds is None else {KIND_VALUES[k] for k in kinds}
        self.rates = {"in": FaultRates(inbound), "out": FaultRates(outbound)}
        self.reorder_wait = reorder_wait
        self.log = EventLog(8192)
        self.counts = collections.Counter()

    def to_json(self):
        return {"seed": self.seed, "kinds": self.kind_names,
                "in": self.rates["in"].to_json(), "out": self.rates["out"].to_json(),
                "reorderWait": self.reorder_wait, "counts": dict(self.counts)}

    def path(self, direction, net_id, emit):
        return FaultPath(self, direction, net_id, emit) if self.rates[direction].active() else None


class FaultPath:
    """The faults of one direction of one member.  Each datagram it applies to draws the
    same four numbers from a generator seeded with (seed, direction, net id), so the
    decisions depend only on the seed and the order of the datagrams."""

    def __init__(self, faults, direction, net_id, emit):
        self.faults = faults
        self.rates = faults.rates[direction]
        self.direction = direction
        self.net_id = net_id
        self.emit = emit
        self.rng = random.Random("%s/%s/%d" % (faults.seed, direction, net_id))
        self.count = 0
        self.held = None
        self.held_timer = None

    def push(self, data):
        control = data[2] if len(data) > 2 else None
        kinds = self.faults.kinds
        if kinds is not None and control not in kinds:
            self.emit(data)
            return
        r = self.rng
        lose, duplicate, reorder, jitter = r.random(), r.random(), r.random(), r.random()
        s = self.rates
        self.count += 1
        decision = {"dir": self.direction, "netId": self.net_id, "n": self.count, "control": control}
        counts = self.faults.counts
        if lose < s.loss:
            counts[self.direction + ".dropped"] += 1
            self.faults.log.add(action="drop", **decision)
            return
        copies = 2 if duplicate < s.duplicate else 1
        delay = s.delay + s.jitter * jitter
        if copies == 2:
            counts[self.direction + ".duplicated"] += 1
        if self.held is None and reorder < s.reorder:
            counts[self.direction + ".reordered"] += 1
            self.faults.log.add(action="hold", copies=copies, delay=delay, **decision)
            self.held = (data, copies, delay)
            self.held_timer = asyncio.get_running_loop().call_later(self.faults.reorder_wait, self.release)
            return
        self.faults.log.add(action="pass", copies=copies, delay=delay, **decision)
        self._out(data, copies, delay)
        self.release()

    def _out(self, data, copies, delay):
        for _ in range(copies):
            if delay > 0:
                asyncio.get_running_loop().call_later(delay, self.emit, data)
            else:
                self.emit(data)

    def release(self):
        if self.held is not None:
            self.held_timer.cancel()
            held, self.held = self.held, None
            self._out(*held)


# --- the server ---------------------------------------------------------------------

class RelayServer:
    def __init__(self, host):
        self.host = host
        self.ports = {}
        self.matches = collections.OrderedDict()
        self.stream_links = set()
        self.settings = Settings()
        self.faults = Faults()
        self.log = EventLog(4096)
        self.udp = None
        self.tcp_server = None
        self.ws_server = None
        self._ticker = None

    @staticmethod
    def now():
        return asyncio.get_running_loop().time()

    async def start(self, ports):
        loop = asyncio.get_running_loop()
        self.tcp_server = await loop.create_server(lambda: TcpLink(self), self.host, ports.get("relayTcp", 0))
        self.ports["relayTcp"] = self.tcp_server.sockets[0].getsockname()[1]
        family = socket.AF_INET6 if ":" in self.host else socket.AF_INET
        transport, self.udp = await loop.create_datagram_endpoint(
            lambda: UdpServer(self), local_addr=(self.host, ports.get("relayUdp", 0)), family=family)
        self.ports["relayUdp"] = transport.get_extra_info("sockname")[1]
        self.ws_server = await websockets.serve(self._serve_ws, self.host, ports.get("relayWs", 0),
                                                compression=None, ping_interval=None, max_size=1024 * 1024,
                                                server_header="local-backend")
        self.ports["relayWs"] = self.ws_server.sockets[0].getsockname()[1]
        return dict(self.ports)

    def public_ports(self):
        return {"tcp": self.ports["relayTcp"], "udp": self.ports["relayUdp"], "ws": self.ports["relayWs"]}

    async def stop(self):
        self.reset()
        if self._ticker is not None:
            self._ticker.cancel()
        self.tcp_server.close()
        self.ws_server.close()
        if self.udp.transport is not None:
            self.udp.transport.close()
        for server in (self.tcp_server, self.ws_server):
            try:
                await asyncio.wait_for(server.wait_closed(), 2.0)
            except asyncio.TimeoutError:
                pass

    def reset(self):
        for link in list(self.stream_links) + list(self.udp.links.values()):
            link.match = link.slot = None
            link.abort()
        self.matches.clear()
        self.settings = Settings()
        self.faults = Faults()
        self.log.clear()
        self.log.enabled = True

    async def _serve_ws(self, ws):
        if len(self.stream_links) >= MAX_STREAM_LINKS:
            await ws.close(1013, "too many connections")
            return
        await WsLink(self, ws).run()

    def start_ticking(self):
        if self._ticker is None or self._ticker.done():
            self._ticker = asyncio.ensure_future(self._tick())

    async def _tick(self):
        last_check = self.now()
        while self.udp.links:
            await asyncio.sleep(TICK)
            now = self.now()
            check = now - last_check >= 0.5
            for link in list(self.udp.links.values()):
                link.resend(now)
                if check and now - link.last_recv > self.settings.udpTimeout:
                    log.info("relay: udp member %s timed out", link.peer())
                    link.close()
            if check:
                last_check = now

    # --- matches -----------------------------------------------------------------------
    def create_match(self, lobby_id, members, owner_cx=None, on_end=None, passcodes=None):
        """members: [(cx id, profile id)]; returns cx id -> passcode."""
        old = self.matches.pop(lobby_id, None)
        if old is not None:
            self.end_match(old, None, "replaced")
        match = Match(lobby_id, owner_cx or (members[0][0] if members else None), on_end)
        for cx_id, profile_id in members[:NET_IDS]:
            code = (passcodes or {}).get(cx_id) or secrets.token_hex(8)
            match.slots[cx_id] = Slot(cx_id, profile_id, code)
        self.matches[lobby_id] = match
        while len(self.matches) > MAX_MATCHES:
            oldest = next(iter(self.matches.values()))
            self.end_match(oldest, None, "too many matches")
            self.matches.pop(oldest.lobby_id)
        return {cx: s.passcode for cx, s in match.slots.items()}

    def end_match(self, match, data, reason):
        if match.ended:
            return
        match.ended = True
        match.end_reason = reason
        for slot in list(match.live):
            slot.link.send_rsmg({"op": "END_MATCH", "lobbyId": match.lobby_id, "data": data})
            self._later(self.settings.endedLinger, slot.link.close)
        if match.on_end is not None:
            match.on_end(match.lobby_id, reason)

    # --- packets -------------------------------------------------------------------------
    def logged(self, link, direction, data):
        if not self.settings.log:
            return
        entry = {"transport": link.kind, "dir": direction, "lobbyId": link.match.lobby_id if link.match else None,
                 "netId": link.slot.net_id if link.slot else None, "control": data[2] if len(data) > 2 else None,
                 "length": len(data), "hex": data[:MAX_LOGGED_BYTES].hex()}
        if entry["control"] == RELAY and len(data) >= 11:
            flags = (data[3] << 8) | data[4]
            entry["relay"] = {"reliable": bool(flags & 0x8000), "ordered": bool(flags & 0x4000),
                              "channel": (flags >> 12) & 3, "packetId": flags & 0xFFF,
                              "recipients": data[5:10].hex(), "sender": data[10]}
        elif entry["control"] == RSMG and direction == "out" and len(data) >= 5:
            entry["messageId"] = (data[3] << 8) | data[4]
            entry["text"] = data[5:].decode("utf-8", "replace")
        elif entry["control"] == CONNECT and direction == "in":
            entry["text"] = data[3:].decode("utf-8", "replace")
        self.log.add(**entry)

    def malformed(self, link, data, why):
        link.stats["malformed"] += 1
        self.log.add(transport=link.kind, dir="in", malformed=why, hex=data.hex())
        log.info("relay: malformed packet from %s: %s", link.peer(), why)

    def handle_safely(self, link, data):
        """One packet; a fault of the server's own is logged and ends only this link."""
        try:
            self.handle(link, data)
        except Exception:
            log.exception("relay: packet %s from %s failed", data[:MAX_LOGGED_BYTES].hex(), link.peer())
            link.abort()

    def handle(self, link, data):
        self.logged(link, "in", data)
        control = data[2]
        link.stats["in." + str(control)] += 1
        if link.slot is None:
            if control == CONNECT:
                self.connect(link, data)
            else:
                link.stats["beforeConnect"] += 1
            return
        if control == RELAY:
            if not link.match.ended:
                self.relay_packet(link, data)
        elif control == PING:
            if len(data) >= 5:
                link.ping = (data[3] << 8) | data[4]
            if self.settings.pong:
                link.send_packet(PONG_PACKET)
        elif control == ACK:
            if link.kind == "udp" and len(data) >= 11:
                link.pending.pop(data[3:11], None)
        elif control == RSMG_ACK:
            if link.kind == "udp" and len(data) >= 5:
                link.rsmg_pending.pop((data[3] << 8) | data[4], None)
        elif control == DISCONNECT:
            self.leave(link, asked=True)
        elif control == END_MATCH:
            self.end_requested(link, data[3:])
        elif control == CONNECT:
            link.stats["repeatedConnect"] += 1
        else:
            self.malformed(link, data[:MAX_LOGGED_BYTES], "unknown control byte %d" % control)

    @staticmethod
    def _text_json(body):
        try:
            value = json.loads(body.decode("utf-8"))
        except (ValueError, RecursionError):
            return None
        return value

    def _connect_problem(self, request):
        if not isinstance(request, dict) or not all(isinstance(request.get(k), str)
                                                    for k in ("lobbyId", "cxId", "passcode")):
            return "CONNECT needs string lobbyId, cxId and passcode", None, None
        match = self.matches.get(request["lobbyId"])
        if match is None or match.ended:
            return "no running match for this lobby", None, None
        slot = match.slots.get(request["cxId"])
        if slot is None or not hmac.compare_digest(slot.passcode.encode(), request["passcode"].encode()):
            return "not a member of the match, or a wrong passcode", None, None
        return None, match, slot

    def connect(self, link, data):
        request = self._text_json(data[3:])
        problem, match, slot = self._connect_problem(request)
        self.log.add(transport=link.kind, dir="in", connect=request if isinstance(request, dict) else None,
                     refused=problem)
        if problem:
            log.info("relay: refused CONNECT from %s: %s", link.peer(), problem)
            link.stats["refused"] += 1
            link.send_packet(DISCONNECT_PACKET)
            if link.kind != "udp":
                self._later(REFUSE_GRACE, link.close)
            return
        old = slot.link
        if old is not None:                  # the member connects again: its older link is let go
            self._detach(old)
            old.match = old.slot = None
            old.close()
        if slot.net_id is None:
            slot.net_id = match.free_net_id()
        link.match, link.slot = match, slot
        slot.link = link
        slot.joined = True
        match.live.append(slot)
        match.live.sort(key=lambda s: s.net_id)
        if link.kind == "udp":
            self._fault_paths(link)
        link.send_rsmg({"op": "CONNECT", "lobbyId": match.lobby_id, "netId": slot.net_id, "cxId": slot.cx_id,
                        "ownerCxId": match.owner_cx})
        for other in match.live:
            if other is not slot:
                link.send_rsmg({"op": "NET_ID", "netId": other.net_id, "cxId": other.cx_id,
                                "orderedPacketIds": match.ordered_ids(other.net_id)})
                other.link.send_rsmg({"op": "CONNECT", "lobbyId": match.lobby_id, "netId": slot.net_id,
                                      "cxId": slot.cx_id, "ownerCxId": match.owner_cx})

    def _fault_paths(self, link):
        net_id = link.slot.net_id
        link.inbound = self.faults.path("in", net_id, link.take)
        link.outbound = self.faults.path("out", net_id, link.emit)

    def relay_packet(self, link, data):
        length = len(data)
        if length < 11 or length > MAX_RELAY_PACKET:
            self.malformed(link, data[:MAX_LOGGED_BYTES], "RELAY of %d bytes" % length)
            return
        flags = (data[3] << 8) | data[4]
        reliable = flags & 0x8000
        channel = (flags >> 12) & 3
        if reliable and link.kind == "udp":
            if self.settings.ack:
                link.send_packet(ACK_HEAD + data[3:11])
            stream = bytes((data[3] & 0xF0,)) + data[5:10]     # the sender's stream: flags and recipients
            if not link.seen_reliable(stream, flags & 0xFFF):
                link.stats["repeats"] += 1
                return
        slot = link.slot
        match = link.match
        if flags & 0x4000:
            match.track(slot.net_id, channel, flags & 0xFFF, reliable)
        out = data[:10] + bytes((slot.net_id,)) + data[11:]
        recipients = int.from_bytes(data[5:10], "big")
        for other in match.live:
            if other is not slot and (recipients >> (39 - other.net_id)) & 1:
                other.link.forward(out, reliable, channel)

    def end_requested(self, link, body):
        match = link.match
        if match.ended:
            return
        if link.slot.cx_id != match.owner_cx:
            self.log.add(transport=link.kind, dir="in", refused="END_MATCH from a member who is not the owner",
                         netId=link.slot.net_id)
            return
        data = self._text_json(body)
        self.end_match(match, data if data is not None else body.decode("utf-8", "replace"), "END_MATCH")

    def _detach(self, link):
        slot, match = link.slot, link.match
        if slot is None or slot.link is not link:
            return None
        slot.link = None
        match.live.remove(slot)
        return slot

    def leave(self, link, asked):
        """The member of this link leaves its match: it asked to, or its transport went away."""
        match = link.match
        slot = self._detach(link)
        if slot is None:
            return
        link.slot = None
        if match.ended:
            return
        message = {"op": "DISCONNECT", "cxId": slot.cx_id, "netId": slot.net_id}
        if asked:                       # its own DISCONNECT message ends the link on its side
            link.send_rsmg(message)
            self._later(LEAVE_GRACE, link.close)
        for other in match.live:
            other.link.send_rsmg(message)
        if slot.cx_id == match.owner_cx and match.live:
            match.owner_cx = match.live[0].cx_id
            for other in match.live:
                other.link.send_rsmg({"op": "MIGRATE_OWNER", "cxId": match.owner_cx})
        if not match.live and all(s.joined for s in match.slots.values()):
            self.end_match(match, None, "all members left")

    def link_closed(self, link):
        if link.slot is not None:
            self.leave(link, asked=False)

    def _later(self, delay, action):
        asyncio.get_running_loop().call_later(delay, action)

    def links(self, body):
        """The links a control call names: "cxId", or "lobbyId" with "netId", or "all": true."""
        every = list(self.stream_links) + list(self.udp.links.values())
        if body.get("all") is True:
            return every
        if "cxId" in body:
            return [k for k in every if k.slot is not None and k.slot.cx_id == body["cxId"]]
        if "lobbyId" in body and "netId" in body:
            return [k for k in every if k.slot is not None and k.match.lobby_id == body["lobbyId"]
                    and k.slot.net_id == body["netId"]]
        return None


# --- control API ------------------------------------------------------------------

def control_routes(relay):
    def log_switched():
        relay.log.enabled = relay.settings.log

    def create(body, request):
        lobby_id, members = body.get("lobbyId"), body.get("members")
        if not isinstance(lobby_id, str) or not lobby_id or not isinstance(members, list) \
                or not 1 <= len(members) <= NET_IDS or not all(
                    isinstance(m, dict) and isinstance(m.get("cxId"), str) and m["cxId"]
                    and isinstance(m.get("passcode", ""), str) for m in members):
            raise bad("give 'lobbyId' and 'members': 1 to 40 {\"cxId\", \"passcode\"?, \"profileId\"?}")
        if len({m["cxId"] for m in members}) != len(members):
            raise bad("member cxIds must be unique")
        owner = body.get("ownerCxId")
        if owner is not None and owner not in {m["cxId"] for m in members}:
            raise bad("'ownerCxId' must be one of the members")
        passcodes = relay.create_match(lobby_id, [(m["cxId"], m.get("profileId", "")) for m in members], owner,
                                       None, {m["cxId"]: m["passcode"] for m in members if m.get("passcode")})
        return {"lobbyId": lobby_id, "passcodes": passcodes, "host": relay.host, "ports": relay.public_ports()}

    def matches(body, request):
        return {"matches": [m.to_json() for m in relay.matches.values()], "ports": relay.public_ports()}

    def end(body, request):
        match = relay.matches.get(body.get("lobbyId"))
        if match is None:
            raise bad("'lobbyId' must name a match")
        relay.end_match(match, body.get("data"), "ended by the control API")
        return match.to_json()

    def get_faults(body, request):
        return dict(relay.faults.to_json(), log=relay.faults.log.since(since(request)))

    def set_faults(body, request):
        unknown = set(body) - {"seed", "kinds", "in", "out", "reorderWait"}
        if unknown:
            raise bad("unknown fault fields: " + ", ".join(sorted(unknown)))
        rates = {}
        for direction in ("in", "out"):
            given = body.get(direction) or {}
            if not isinstance(given, dict) or set(given) - set(FaultRates.FIELDS):
                raise bad("'%s' is an object of %s" % (direction, ", ".join(FaultRates.FIELDS)))
            for name in given:
                number(given, name, 0, 1 if name in ("loss", "duplicate", "reorder") else 10)
            rates[direction] = given
        seed = body.get("seed", 0)
        if not isinstance(seed, (int, str)) or isinstance(seed, bool):
            raise bad("'seed' must be an integer or a string")
        wait = number(body, "reorderWait", 0.001, 10) if "reorderWait" in body else 0.05
        kinds = body.get("kinds")
        if kinds is not None and (not isinstance(kinds, list) or not all(k in KIND_VALUES for k in kinds)):
            raise bad("'kinds' is null or a list of " + ", ".join(sorted(KIND_VALUES)))
        relay.faults = Faults(seed, kinds, rates["in"], rates["out"], wait)
        for link in relay.udp.links.values():
            if link.slot is not None:
                relay._fault_paths(link)
        return get_faults({}, request)

    def act(body, request):
        links = relay.links(body)
        if links is None:
            raise bad("name the links: 'cxId', or 'lobbyId' and 'netId', or 'all': true")
        action = body.get("action")
        if action == "raw":
            data = hex_bytes(body)
            for link in links:
                relay.log.add(transport=link.kind, dir="out", raw=data.hex())
                link.send(data)
                if body.get("close") is True:
                    link.close()
        elif action == "rsmg":
            message = body.get("message")
            text = body.get("text")
            if message is None and not isinstance(text, str):
                raise bad("give 'message' (JSON) or 'text' for the system message")
            payload = (json.dumps(message, separators=(",", ":")) if message is not None else text).encode()
            for link in links:
                link.send_rsmg_payload(payload)
        elif action == "disconnect":
            for link in links:
                link.send_packet(DISCONNECT_PACKET)
        elif action == "close":
            for link in links:
                link.abort()
        elif action == "wsClose":
            code = number(body, "code", 1000, 4999, integer=True) if "code" in body else 1000
            for link in links:
                if link.kind == "ws":
                    link.close(code, str(body.get("reason", "")))
        elif action == "wsText":
            for link in links:
                if link.kind == "ws":
                    link.send_text(str(body.get("text", "")))
        else:
            raise bad("'action' is one of raw, rsmg, disconnect, close, wsClose, wsText")
        return {"links": [link.describe() for link in links]}

    def relay_log(body, request):
        return relay.log.since(since(request))

    return {**settings_routes("/relay/settings", lambda: relay.settings, changed=log_switched), **{
        ("POST", "/relay/matches"): create,
        ("GET", "/relay/matches"): matches,
        ("POST", "/relay/end"): end,
        ("GET", "/relay/faults"): get_faults,
        ("POST", "/relay/faults"): set_faults,
        ("POST", "/relay/act"): act,
        ("GET", "/relay/log"): relay_log,
    }}
