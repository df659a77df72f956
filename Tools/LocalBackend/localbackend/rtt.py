"""The RTT server: WebSocket connections that carry JSON messages between the
backend and signed-in clients.

A client asks the dispatcher for a connection ("rttRegistration"
"REQUEST_CLIENT_CONNECTION") and gets endpoints and auth values; it opens a
WebSocket with the auth values as the query, sends CONNECT, gets its
connection id and heartbeat interval, and then sends HEARTBEAT.  The backend
pushes service messages (lobby, chat, event, messaging, presence, ...) to the
connection of a profile.  Tests script the faults through the control API.
"""

import asyncio
import collections
import hmac
import http
import json
import logging
import secrets
import urllib.parse

import websockets
from websockets.exceptions import ConnectionClosed
from websockets.frames import OP_CONT, OP_TEXT

from . import control
from .control import bad, hex_bytes, number, settings_routes, since
from .httpcore import abort_with_reset
from .state import EventLog, Refusal

log = logging.getLogger("localbackend.rtt")

DEFAULT_HEARTBEAT_SECONDS = 30
MAX_CONNECTIONS = 256
MAX_REGISTRATIONS = 1024
MAX_QUEUED = 4096              # messages waiting for one connection; past this it is dropped
MAX_INCOMING = 1024 * 1024     # largest message a client may send
MAX_LARGE = 64 * 1024 * 1024   # largest message a test may have sent
MAX_LOGGED_TEXT = 64 * 1024
CONNECT_TIMEOUT = 30.0         # seconds from the handshake to the CONNECT message
CLOSE_CODES = {1000, 1001, 1002, 1003, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1014} | set(range(3000, 5000))

# reasonCode of the DISCONNECT messages the server sends on its own.
BAD_CONNECT = 40610
REPLACED = 40611


def _endpoints(value):
    if value is not None and (not isinstance(value, list) or not all(
            e in ("wss", "ws") or isinstance(e, dict) for e in value)):
        raise bad("'endpoints' is null or a list of \"wss\", \"ws\" and endpoint objects")
    return value


class Settings(control.Settings):
    FIELDS = {
        "heartbeatSeconds": (DEFAULT_HEARTBEAT_SECONDS, (0, 3600, False)),
        "answerHeartbeats": (True, bool),
        "fragmentSize": (0, (0, None, True)),     # > 0: messages go out in fragments of this many characters
        "endpoints": (None, _endpoints),          # None: the default list (see Hub.endpoints)
    }


class Registration:
    def __init__(self, app_id, session_id, profile_id):
        self.app_id = app_id
        self.session_id = session_id
        self.profile_id = profile_id
        self.token = secrets.token_hex(16)
        self.auth = {"sessionId": session_id, "token": self.token}


class Connection:
    """One RTT WebSocket after its CONNECT: an ordered queue of what goes out."""

    def __init__(self, hub, ws, registration, cx_id, listener):
        self.hub = hub
        self.ws = ws
        self.registration = registration
        self.cx_id = cx_id
        self.listener = listener
        self.heartbeats = 0
        self.queue = collections.deque()
        self.wake = asyncio.Event()
        self.sender = asyncio.ensure_future(self._send_all())

    @property
    def profile_id(self):
        return self.registration.profile_id

    def to_json(self):
        return {"cxId": self.cx_id, "profileId": self.profile_id, "sessionId": self.registration.session_id,
                "appId": self.registration.app_id, "listener": self.listener, "heartbeats": self.heartbeats,
                "queued": len(self.queue)}

    def put(self, kind, *args):
        """Queue one item: ("text", str), ("fragments", [str]), ("binary", bytes) or ("close", code, reason)."""
        if len(self.queue) >= MAX_QUEUED:
            log.warning("rtt: %s reads too slowly; dropping it", self.cx_id)
            self.drop()
            return
        self.queue.append((kind,) + args)
        self.wake.set()

    def send_message(self, message, fragment_size=None):
        self.send_text(json.dumps(message, separators=(",", ":")), fragment_size)

    def send_text(self, text, fragment_size=None):
        """One text message; in fragments of `fragment_size` characters (None: the setting, 0: whole)."""
        size = self.hub.settings.fragmentSize if fragment_size is None else fragment_size
        if size and len(text) > size:
            self.put("fragments", [text[i:i + size] for i in range(0, len(text), size)])
        else:
            self.put("text", text)

    async def _send_all(self):
        try:
            while True:
                await self.wake.wait()
                self.wake.clear()
                while self.queue:
                    item = self.queue.popleft()
                    kind = item[0]
                    if kind == "close":
                        self.hub.forget(self)
                        self.hub.log.add(cxId=self.cx_id, direction="out", kind="close", code=item[1], reason=item[2])
                        await self.ws.close(item[1], item[2])
                        return
                    payload = item[1]
                    self.hub.log.add(cxId=self.cx_id, direction="out", kind=kind,
                                     text=("".join(payload) if kind == "fragments" else
                                           payload.hex() if kind == "binary" else payload)[:MAX_LOGGED_TEXT],
                                     fragments=len(payload) if kind == "fragments" else None)
                    if kind == "fragments":
                        await self._send_fragments(payload)
                    else:
                        await self.ws.send(payload)
        except ConnectionClosed:
            pass

    async def _send_fragments(self, pieces):
        """One text message in exactly these frames (the library's own fragmenting adds an empty last frame)."""
        await self.ws.ensure_open()
        for i, piece in enumerate(pieces):
            await self.ws.write_frame(i == len(pieces) - 1, OP_TEXT if i == 0 else OP_CONT, piece.encode())

    def drop(self):
        """Ends the TCP connection at once: no close frame, a reset."""
        self.hub.forget(self)
        abort_with_reset(self.ws.transport)


class RttProtocol(websockets.WebSocketServerProtocol):
    """Checks the query of the handshake against an issued registration."""

    hub = None
    listener = None

    async def process_request(self, path, headers):
        split = urllib.parse.urlsplit(path)
        query = dict(urllib.parse.parse_qsl(split.query, keep_blank_values=True))
        self.request_path = path
        self.registration = self.hub.take_registration(query)
        self.hub.log.add(kind="handshake", listener=self.listener, path=path,
                         headers=[[k, v] for k, v in headers.raw_items()],
                         accepted=self.registration is not None)
        if split.path != "/" or self.registration is None:
            self.registration = None
            body = json.dumps({"status": 403, "reason_code": 40304,
                               "status_message": "Unknown or used RTT registration"}).encode()
            return http.HTTPStatus.FORBIDDEN, [("Content-Type", "application/json")], body
        if len(self.hub.connections) >= MAX_CONNECTIONS:
            return http.HTTPStatus.SERVICE_UNAVAILABLE, [], b"too many connections"
        return None


class Hub:
    """Registrations, live connections and the settings of the RTT server."""

    def __init__(self, state, host):
        self.state = state
        self.host = host
        self.ports = {}                   # listener name ("rttWss", "rttWs") -> port
        self.servers = []
        self.registrations = collections.OrderedDict()   # token -> Registration
        self.connections = {}             # cx id -> Connection
        self.settings = Settings()
        self.log = EventLog(2048)
        self._cx_counter = 0
        state.operations[("rttRegistration", "REQUEST_CLIENT_CONNECTION")] = self.request_connection

    async def start(self, ports, ssl_context=None):
        """Starts the plain listener and, with a TLS context, the wss listener."""
        listeners = [("rttWs", None)] + ([("rttWss", ssl_context)] if ssl_context else [])
        for name, ctx in listeners:
            protocol = type("RttProtocol_" + name, (RttProtocol,), {"hub": self, "listener": name})
            server = await websockets.serve(self._serve, self.host, ports.get(name, 0), ssl=ctx,
                                            create_protocol=protocol, compression=None, ping_interval=None,
                                            max_size=MAX_INCOMING, server_header="local-backend")
            self.servers.append(server)
            self.ports[name] = server.sockets[0].getsockname()[1]
        return dict(self.ports)

    async def stop(self):
        for conn in list(self.connections.values()):
            conn.drop()
        for server in self.servers:
            server.close()
        for server in self.servers:
            try:
                await asyncio.wait_for(server.wait_closed(), 2.0)
            except asyncio.TimeoutError:
                pass

    def reset(self):
        for conn in list(self.connections.values()):
            conn.put("close", 1001, "reset")
            self.forget(conn)
        self.registrations.clear()
        self.settings = Settings()
        self.log.clear()

    # --- registration: the dispatcher operation ----------------------------------
    def endpoints(self):
        names = self.settings.endpoints
        if names is None:
            names = ["wss"] if "rttWss" in self.ports else ["ws"]
        out = []
        for item in names:
            if item == "wss":
                out.append({"protocol": "ws", "ssl": True, "host": self.host, "port": self.ports["rttWss"]})
            elif item == "ws":
                out.append({"protocol": "ws", "ssl": False, "host": self.host, "port": self.ports["rttWs"]})
            else:
                out.append(item)
        return out

    def request_connection(self, call):
        registration = Registration(call.app.app_id, call.session.session_id, call.session.profile_id)
        self.registrations[registration.token] = registration
        while len(self.registrations) > MAX_REGISTRATIONS:
            self.registrations.popitem(last=False)
        return {"endpoints": self.endpoints(), "auth": dict(registration.auth)}

    def take_registration(self, query):
        """The registration that the query names, used up; None when there is none or the session ended."""
        registration = self.registrations.get(query.get("token", ""))
        if registration is None or set(query) != set(registration.auth) \
                or not hmac.compare_digest(query.get("sessionId", ""), registration.session_id):
            return None
        try:
            session = self.state.live_session(registration.session_id, registration.app_id)
        except Refusal:
            return None
        if session.profile_id != registration.profile_id:
            return None
        del self.registrations[registration.token]
        return registration

    # --- one connection ----------------------------------------------------------
    async def _serve(self, ws):
        registration = ws.registration
        conn = None
        try:
            first = await asyncio.wait_for(ws.recv(), CONNECT_TIMEOUT)
            self.log.add(direction="in", kind="text" if isinstance(first, str) else "binary",
                         profileId=registration.profile_id,
                         text=first[:MAX_LOGGED_TEXT] if isinstance(first, str) else first.hex())
            problem = self._connect_problem(first, registration)
            if problem:
                log.info("rtt: refused CONNECT: %s", problem)
                await ws.send(json.dumps({"service": "rtt", "operation": "DISCONNECT",
                                          "data": {"reason": problem, "reasonCode": BAD_CONNECT}}))
                await ws.close(1008, "bad CONNECT")
                return
            self._cx_counter += 1
            cx_id = "%s:%s:%d" % (registration.app_id, registration.profile_id, self._cx_counter)
            conn = Connection(self, ws, registration, cx_id, ws.listener)
            self._attach(conn)
            conn.send_message({"service": "rtt", "operation": "CONNECT",
                               "data": {"cxId": cx_id, "evs": "local-rtt-%d" % ws.local_address[1],
                                        "heartbeatSeconds": self.settings.heartbeatSeconds}}, 0)
            async for message in ws:
                self._received(conn, message)
        except (ConnectionClosed, asyncio.TimeoutError):
            pass
        finally:
            if conn is not None:
                self.forget(conn)
                conn.sender.cancel()
                self.log.add(cxId=conn.cx_id, direction="in", kind="closed",
                             code=ws.close_code, reason=ws.close_reason)

    @staticmethod
    def _connect_problem(text, registration):
        try:
            message = json.loads(text) if isinstance(text, str) else None
        except ValueError:
            message = None
        if not isinstance(message, dict) or str(message.get("service", "")).lower() != "rtt" \
                or str(message.get("operation", "")).upper() != "CONNECT" or not isinstance(message.get("data"), dict):
            return "The first message must be an rtt CONNECT"
        data = message["data"]
        for key, wanted in (("appId", registration.app_id), ("sessionId", registration.session_id),
                            ("profileId", registration.profile_id)):
            if data.get(key) != wanted:
                return "CONNECT with a wrong " + key
        if data.get("auth") != registration.auth:
            return "CONNECT with wrong auth values"
        return None

    def forget(self, conn):
        """A connection that is being closed is no longer a target of pushes."""
        if self.connections.get(conn.cx_id) is conn:
            del self.connections[conn.cx_id]

    def _attach(self, conn):
        for old in [c for c in self.connections.values() if c.profile_id == conn.profile_id]:
            old.send_message({"service": "rtt", "operation": "DISCONNECT",
                              "data": {"reason": "Replaced by a newer connection", "reasonCode": REPLACED}}, 0)
            old.put("close", 1000, "replaced")
            self.forget(old)
        self.connections[conn.cx_id] = conn

    def _received(self, conn, message):
        text = message if isinstance(message, str) else None
        self.log.add(cxId=conn.cx_id, direction="in", kind="text" if text is not None else "binary",
                     text=text[:MAX_LOGGED_TEXT] if text is not None else message.hex()[:MAX_LOGGED_TEXT])
        try:
            parsed = json.loads(text) if text is not None else None
        except ValueError:
            parsed = None
        if not isinstance(parsed, dict):
            return
        operation = str(parsed.get("operation", "")).upper()
        if operation == "HEARTBEAT":
            conn.heartbeats += 1
            if self.settings.answerHeartbeats:
                conn.send_message({"service": "rtt", "operation": "HEARTBEAT", "data": {}}, 0)

    # --- used by the lobby and the control API -----------------------------------
    def connection_of(self, profile_id):
        found = [c for c in self.connections.values() if c.profile_id == profile_id]
        return found[-1] if found else None

    def send(self, cx_id, service, operation, data):
        conn = self.connections.get(cx_id)
        if conn is not None:
            conn.send_message({"service": service, "operation": operation, "data": data})
        return conn is not None

    def targets(self, body):
        """The connections that a control call names: by "cxId", by "profileId", or all."""
        cx_id, profile_id = body.get("cxId"), body.get("profileId")
        return [c for c in self.connections.values()
                if (cx_id is None or c.cx_id == cx_id) and (profile_id is None or c.profile_id == profile_id)]


# --- control API ------------------------------------------------------------------

def control_routes(hub):
    def check_wss(body):
        if "wss" in (body.get("endpoints") or []) and "rttWss" not in hub.ports:
            raise bad("no wss listener: start the backend with --tls-cert and --tls-key")

    def connections(body, request):
        return {"connections": [c.to_json() for c in hub.connections.values()]}

    def rtt_log(body, request):
        return hub.log.since(since(request))

    def push(body, request):
        targets = hub.targets(body)
        fragment = number(body, "fragmentSize", 0, integer=True) if "fragmentSize" in body else None
        if "text" in body:
            if not isinstance(body["text"], str):
                raise bad("'text' must be a string")
            for conn in targets:
                conn.send_text(body["text"], fragment)
            return {"sent": len(targets)}
        service, operation = body.get("service"), body.get("operation")
        if not isinstance(service, str) or not service or not isinstance(operation, str):
            raise bad("give 'service' and 'operation' (and 'data'), or 'text'")
        data = body.get("data", {})
        if "size" in body:           # a large message: data gains "padding" up to that many characters in all
            size = number(body, "size", 0, MAX_LARGE, integer=True)
            data = dict(data if isinstance(data, dict) else {}, padding="")
            base = len(json.dumps({"service": service, "operation": operation, "data": data},
                                  separators=(",", ":")))
            data["padding"] = "x" * max(0, size - base)
        for conn in targets:
            conn.send_message({"service": service, "operation": operation, "data": data}, fragment)
        return {"sent": len(targets)}

    def act(body, request):
        action = body.get("action")
        targets = hub.targets(body)
        if action == "close":
            code = number(body, "code", integer=True) if "code" in body else 1000
            reason = body.get("reason", "")
            if code not in CLOSE_CODES or not isinstance(reason, str) or len(reason.encode()) > 123:
                raise bad("'code' must be a close code a server may send (1000-1003, 1007-1014, 3000-4999) "
                          "and 'reason' a string of at most 123 bytes")
            for conn in targets:
                conn.put("close", code, reason)
        elif action == "drop":
            for conn in targets:
                conn.drop()
        elif action == "disconnect":
            data = {"reason": body.get("reason", "Disconnected by the server"),
                    "reasonCode": body.get("reasonCode", 40612)}
            for conn in targets:
                conn.send_message({"service": "rtt", "operation": "DISCONNECT", "data": data}, 0)
                if body.get("close", True):
                    conn.put("close", 1000, "disconnected")
        elif action == "binary":
            data = hex_bytes(body)
            for conn in targets:
                conn.put("binary", data)
        else:
            raise bad("'action' is one of close, drop, disconnect, binary")
        return {"connections": len(targets)}

    return {**settings_routes("/rtt/settings", lambda: hub.settings, check_wss), **{
        ("GET", "/rtt/connections"): connections,
        ("GET", "/rtt/log"): rtt_log,
        ("POST", "/rtt/push"): push,
        ("POST", "/rtt/act"): act,
    }}
