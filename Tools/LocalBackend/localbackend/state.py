"""What the backend remembers: apps, profiles, sessions, uploads, the record
of received requests and what the tests scripted.  Every store is bounded."""

import base64
import collections
import dataclasses
import hashlib
import itertools
import secrets
import time
import uuid

MAX_PROFILES = 10000
MAX_SESSIONS = 10000
MAX_ENDED_SESSIONS = 10000
MAX_RECORDS = 256
MAX_RECORDED_BODY = 256 * 1024
MAX_SCRIPT = 256
MAX_EVENTS = 256
MAX_REPLAYS = 1024
MAX_UPLOADS = 256
MAX_STORED_UPLOAD_BYTES = 64 * 1024 * 1024


@dataclasses.dataclass
class App:
    app_id: str
    secret: str
    parent: str = None          # app id of the parent app of a child app


@dataclasses.dataclass
class Limits:
    """Values the backend sends in an authenticate reply, and its own bounds."""
    maxBundleMsgs: int = 10
    maxKillCount: int = 11
    compressIfLarger: int = 51200
    playerSessionExpiry: int = 1200          # seconds without a call before a session expires
    maxRequestBytes: int = 4 * 1024 * 1024   # dispatcher body as received
    maxPacketBytes: int = 16 * 1024 * 1024   # dispatcher body after gzip decoding
    maxUploadBytes: int = 32 * 1024 * 1024


class Refusal(Exception):
    """An error entry of a response: status, reason code and message."""

    def __init__(self, status, reason_code, message):
        super().__init__(message)
        self.status = status
        self.reason_code = reason_code
        self.message = message

    def entry(self):
        return {"status": self.status, "reason_code": self.reason_code, "status_message": self.message}


@dataclasses.dataclass
class Profile:
    profile_id: str
    app_id: str
    name: str = ""
    identities: dict = dataclasses.field(default_factory=dict)   # kind -> [externalId, token, authName]
    parent_id: str = None
    children: dict = dataclasses.field(default_factory=dict)     # child app id -> profile id
    created: float = dataclasses.field(default_factory=time.time)
    login_count: int = 0


@dataclasses.dataclass
class Session:
    session_id: str
    profile_id: str
    app_id: str
    last_seen: float


@dataclasses.dataclass
class Upload:
    upload_id: str
    app_id: str
    session_id: str
    profile_id: str
    details: dict
    file_size: int
    complete: bool = False
    content: bytes = None      # kept while the stored bytes stay within their bound


class Record:
    """One received request, as the control API shows it."""

    def __init__(self, seq, listener, request):
        self.seq = seq
        self.time = time.time()
        self.listener = listener
        self.method = request.method
        self.target = request.target
        self.path = request.path
        self.query = request.query
        self.headers = list(request.headers)
        self.body = b""
        self.body_size = 0
        self.packet = None
        self.refusal = None
        self.answer = None
        self.action = None
        self.replayed = False

    def set_body(self, body):
        self.body_size = len(body)
        self.body = body[:MAX_RECORDED_BODY]

    def to_json(self):
        return {
            "seq": self.seq, "time": self.time, "listener": self.listener,
            "method": self.method, "target": self.target, "path": self.path, "query": self.query,
            "headers": [[k, v] for k, v in self.headers],
            "body_b64": base64.b64encode(self.body).decode("ascii"),
            "body_size": self.body_size, "body_truncated": self.body_size > len(self.body),
            "packet": self.packet, "refusal": self.refusal, "answer": self.answer,
            "action": self.action, "replayed": self.replayed,
        }


class EventLog:
    """A bounded, numbered log of what a real-time server saw and did, for the
    control API.  Entries are dicts; each gets "seq" and "time"."""

    def __init__(self, limit):
        self.entries = collections.deque(maxlen=limit)
        self._seq = itertools.count(1)
        self.enabled = True

    def add(self, **fields):
        if self.enabled:
            fields["seq"] = next(self._seq)
            fields["time"] = time.time()
            self.entries.append(fields)

    def since(self, seq):
        out = [e for e in self.entries if e["seq"] > seq]
        return {"entries": out, "last": self.entries[-1]["seq"] if self.entries else seq}

    def clear(self):
        self.entries.clear()


def _bounded_put(store, key, value, limit):
    store[key] = value
    store.move_to_end(key)
    while len(store) > limit:
        store.popitem(last=False)


class State:
    def __init__(self, apps, limits=None, clock=time.monotonic):
        self.apps = {app.app_id: app for app in apps}
        self.main_app = apps[0].app_id
        self.initial_limits = dataclasses.replace(limits or Limits())
        self.clock = clock
        self._seq = itertools.count(1)
        self.operations = {}                # (service, operation) -> handler added by the real-time servers
        self.reset()

    def reset(self):
        self.limits = dataclasses.replace(self.initial_limits)
        self.profiles = collections.OrderedDict()
        self.identity_index = {}            # (app id, kind, externalId, authName) -> profile id
        self.sessions = collections.OrderedDict()
        self.replays = collections.OrderedDict()     # (app, session, packet id) -> (body digest, answer)
        self.ended_sessions = collections.OrderedDict()   # session id -> reason code (40303 or 40304)
        self.uploads = collections.OrderedDict()
        self.upload_rate = None             # bytes per second for upload bodies; None: unthrottled
        self.records = collections.deque(maxlen=MAX_RECORDS)
        self.scripts = {"dispatcher": collections.deque(), "uploader": collections.deque()}
        self.overrides = []                 # [service, operation, entry, times left (-1: always)]
        self.events = collections.deque()   # (session id or None, event)
        self.rewards = []                   # [service, operation, rewards]

    # --- records ---------------------------------------------------------
    def record(self, listener, request):
        rec = Record(next(self._seq), listener, request)
        self.records.append(rec)
        return rec

    # --- scripts ---------------------------------------------------------
    def add_action(self, target, action):
        queue = self.scripts[target]
        if len(queue) >= MAX_SCRIPT:
            raise ValueError("script queue full")
        queue.append(action)

    def next_action(self, target):
        queue = self.scripts[target]
        return queue.popleft() if queue else None

    def take_override(self, service, operation):
        for item in self.overrides:
            if item[0] == service and item[1] == operation:
                if item[3] > 0:
                    item[3] -= 1
                    if item[3] == 0:
                        self.overrides.remove(item)
                return dict(item[2])
        return None

    def take_reward(self, service, operation):
        for item in self.rewards:
            if item[0] == service and item[1] == operation:
                self.rewards.remove(item)
                return item[2]
        return None

    def queue_event(self, event, session_id=None):
        if len(self.events) >= MAX_EVENTS:
            raise ValueError("event queue full")
        self.events.append((session_id, event))

    def take_events(self, session_id):
        taken, kept = [], collections.deque()
        for target, event in self.events:
            if target in (None, session_id):
                taken.append(event)
            else:
                kept.append((target, event))
        self.events = kept
        return taken

    # --- profiles and identities -----------------------------------------
    def new_profile(self, app_id, parent_id=None):
        profile = Profile(profile_id=str(uuid.uuid4()), app_id=app_id, parent_id=parent_id)
        _bounded_put(self.profiles, profile.profile_id, profile, MAX_PROFILES)
        return profile

    @staticmethod
    def _identity_key(app_id, kind, external_id, auth_name):
        return (app_id, kind, external_id, auth_name if kind == "External" else "")

    def find_identity(self, app_id, kind, external_id, auth_name=""):
        pid = self.identity_index.get(self._identity_key(app_id, kind, external_id, auth_name))
        return self.profiles.get(pid) if pid else None

    def attach_identity(self, profile, kind, external_id, token, auth_name=""):
        profile.identities[kind] = [external_id, token, auth_name]
        self.identity_index[self._identity_key(profile.app_id, kind, external_id, auth_name)] = profile.profile_id

    def detach_identity(self, profile, kind):
        external_id, _, auth_name = profile.identities.pop(kind)
        self.identity_index.pop(self._identity_key(profile.app_id, kind, external_id, auth_name), None)

    def delete_profile(self, profile):
        for kind in list(profile.identities):
            self.detach_identity(profile, kind)
        self.profiles.pop(profile.profile_id, None)
        for session in list(self.sessions.values()):
            if session.profile_id == profile.profile_id:
                self.end_session(session.session_id, 40304)

    # --- sessions --------------------------------------------------------
    def new_session(self, profile):
        session = Session(_new_id(), profile.profile_id, profile.app_id, self.clock())
        _bounded_put(self.sessions, session.session_id, session, MAX_SESSIONS)
        return session

    def end_session(self, session_id, reason_code):
        if self.sessions.pop(session_id, None) is not None:
            _bounded_put(self.ended_sessions, session_id, reason_code, MAX_ENDED_SESSIONS)

    def expire_sessions(self, session_id=None, profile_id=None):
        chosen = [s for s in self.sessions.values()
                  if (session_id is None or s.session_id == session_id)
                  and (profile_id is None or s.profile_id == profile_id)]
        for session in chosen:
            self.end_session(session.session_id, 40303)
        return len(chosen)

    def live_session(self, session_id, app_id):
        """The session of a call, or a Refusal with 40303 or 40304."""
        session = self.sessions.get(session_id) if session_id else None
        if session is not None and self.clock() - session.last_seen > self.limits.playerSessionExpiry:
            self.end_session(session_id, 40303)
            session = None
        if session is None:
            if self.ended_sessions.get(session_id) == 40303:
                raise Refusal(403, 40303, "Session expired")
            raise Refusal(403, 40304, "No session")
        if session.app_id != app_id or session.profile_id not in self.profiles:
            raise Refusal(403, 40304, "No session")
        session.last_seen = self.clock()
        return session

    def remember_answer(self, key, digest, answer):
        _bounded_put(self.replays, key, (digest, answer), MAX_REPLAYS)

    # --- uploads ---------------------------------------------------------
    def new_upload(self, session, details, file_size):
        upload = Upload(_new_id(), session.app_id, session.session_id, session.profile_id, details, file_size)
        _bounded_put(self.uploads, upload.upload_id, upload, MAX_UPLOADS)
        return upload

    def store_upload(self, upload, content):
        upload.complete = True
        upload.content = content
        total = sum(len(u.content) for u in self.uploads.values() if u.content)
        for old in list(self.uploads.values()):       # drop the oldest contents past the bound
            if total <= MAX_STORED_UPLOAD_BYTES or old is upload:
                break
            if old.content:
                total -= len(old.content)
                old.content = None

    # --- views for the control API -----------------------------------------
    def snapshot(self):
        return {
            "apps": [{"appId": a.app_id, "parent": a.parent} for a in self.apps.values()],
            "profiles": [{
                "profileId": p.profile_id, "appId": p.app_id, "playerName": p.name,
                "identities": {k: v[0] for k, v in p.identities.items()},
                "parentProfileId": p.parent_id, "children": dict(p.children),
                "loginCount": p.login_count} for p in self.profiles.values()],
            "sessions": [{
                "sessionId": s.session_id, "profileId": s.profile_id, "appId": s.app_id,
                "idleSeconds": round(self.clock() - s.last_seen, 3)} for s in self.sessions.values()],
            "limits": dataclasses.asdict(self.limits),
            "heldConnections": None,   # filled in by the control site
        }

    def uploads_json(self):
        out = []
        for u in self.uploads.values():
            item = {"uploadId": u.upload_id, "sessionId": u.session_id, "profileId": u.profile_id,
                    "fileDetails": u.details, "fileSize": u.file_size, "complete": u.complete}
            if u.content is not None:
                item["size"] = len(u.content)
                item["md5"] = hashlib.md5(u.content).hexdigest()
                item["content_b64"] = base64.b64encode(u.content).decode("ascii")
            out.append(item)
        return out


def _new_id():
    return secrets.token_hex(16)
