"""The control API for tests: JSON over HTTP on its own loopback port."""

import asyncio
import dataclasses
import json

from .httpcore import HttpError, json_response

MAX_CONTROL_BODY = 1024 * 1024

ACTIONS = {"normal", "hold", "delay", "drop", "status", "malformed", "no_responses", "fewer", "gzip"}
TARGETS = {"dispatcher", "uploader"}


def bad(message):
    return HttpError(400, 40000, message)


def number(obj, key, minimum=None, maximum=None, integer=False):
    value = obj.get(key)
    if not isinstance(value, (int, float)) or isinstance(value, bool) \
            or (integer and value != int(value)) \
            or (minimum is not None and value < minimum) or (maximum is not None and value > maximum):
        raise bad("'%s' must be a%s number%s" % (key, "n integer" if integer else "",
                                                  "" if minimum is None else " >= %s" % minimum))
    return int(value) if integer else value


def hex_bytes(body):
    """The bytes that the "hex" text of a control call spells."""
    try:
        return bytes.fromhex(body.get("hex", ""))
    except (TypeError, ValueError):
        raise bad("'hex' must be hexadecimal text")


def since(request):
    """The "since" query of a log call."""
    try:
        return int(request.query.get("since", "0"))
    except ValueError:
        raise bad("'since' must be an integer")


class Settings:
    """The settings of one server, as the control API reads and sets them.

    FIELDS maps each name to (default, check): check is bool (true or false), a
    (minimum, maximum, integer) range for numbers, or a function that returns the
    value to keep or raises bad(...).
    """

    FIELDS = {}

    def __init__(self):
        for name, (default, _) in self.FIELDS.items():
            setattr(self, name, default)

    def to_json(self):
        return {name: getattr(self, name) for name in self.FIELDS}

    def update(self, body):
        unknown = set(body) - set(self.FIELDS)
        if unknown:
            raise bad("unknown settings: %s; known: %s" % (", ".join(sorted(unknown)), ", ".join(self.FIELDS)))
        values = {}
        for name, value in body.items():
            check = self.FIELDS[name][1]
            if check is bool:
                if not isinstance(value, bool):
                    raise bad("'%s' must be true or false" % name)
            elif isinstance(check, tuple):
                value = number(body, name, check[0], check[1], integer=check[2])
            else:
                value = check(value)
            values[name] = value
        for name, value in values.items():       # all or nothing
            setattr(self, name, value)
        return self.to_json()


def settings_routes(path, settings, check=None, changed=None):
    """GET and POST of `path` for the Settings that `settings()` gives; `check` sees the body of a
    POST first, `changed` runs after it."""
    def post(body, request):
        if check is not None:
            check(body)
        result = settings().update(body)
        if changed is not None:
            changed()
        return result
    return {("GET", path): lambda body, request: settings().to_json(), ("POST", path): post}


def check_action(action):
    if not isinstance(action, dict) or action.get("action") not in ACTIONS:
        raise bad("an action is an object whose 'action' is one of " + ", ".join(sorted(ACTIONS)))
    action = dict(action)
    target = action.setdefault("target", "dispatcher")
    if target not in TARGETS:
        raise bad("'target' must be 'dispatcher' or 'uploader'")
    if action["action"] == "delay" and "delay" not in action:
        action["delay"] = action.get("seconds", 0)
    if "delay" in action:
        number(action, "delay", 0, 120)
    if action["action"] == "status":
        number(action, "status", 100, 999, integer=True)
        if not isinstance(action.get("body", ""), str):
            raise bad("'body' must be a string")
        headers = action.get("headers", [])
        if not isinstance(headers, list) or not all(
                isinstance(h, list) and len(h) == 2 and all(isinstance(x, str) and "\r" not in x and "\n" not in x
                                                            for x in h) for h in headers):
            raise bad("'headers' must be a list of [name, value] strings")
    if action["action"] == "malformed" and not isinstance(action.get("body", ""), str):
        raise bad("'body' must be a string")
    if action["action"] == "fewer" and "count" in action:
        number(action, "count", 0, integer=True)
    if "process" in action and not isinstance(action["process"], bool):
        raise bad("'process' must be true or false")
    return action


class ControlSite:
    def __init__(self, backend):
        self.backend = backend
        self.state = backend.state
        self.routes = {
            ("GET", "/health"): self.health,
            ("GET", "/requests"): self.requests,
            ("POST", "/requests/clear"): self.clear_requests,
            ("POST", "/reset"): self.reset,
            ("POST", "/script"): self.script,
            ("POST", "/script/clear"): self.clear_script,
            ("POST", "/script/entry"): self.script_entry,
            ("POST", "/sessions/expire"): self.expire,
            ("POST", "/events"): self.events,
            ("POST", "/rewards"): self.rewards,
            ("GET", "/limits"): self.get_limits,
            ("POST", "/limits"): self.set_limits,
            ("POST", "/uploads/throttle"): self.throttle,
            ("GET", "/uploads"): self.uploads,
            ("GET", "/state"): self.snapshot,
        }

    async def handle(self, request, reader):
        route = self.routes.get((request.method, request.path.rstrip("/") or "/"))
        raw = await request.read_body(MAX_CONTROL_BODY)
        if route is None:
            known = sorted("%s %s" % key for key in self.routes)
            raise HttpError(404, 40400, "Unknown control call; known: " + ", ".join(known))
        body = {}
        if raw.strip():
            try:
                body = json.loads(raw.decode("utf-8"))
            except (UnicodeDecodeError, ValueError, RecursionError):
                raise bad("body is not JSON")
        if not isinstance(body, dict):
            raise bad("body must be a JSON object")
        result = route(body, request)
        if asyncio.iscoroutine(result):
            result = await result
        return json_response(200, result)

    def health(self, body, request):
        return {"ok": True, "ports": self.backend.ports()}

    def requests(self, body, request):
        since_seq = since(request)
        listener = request.query.get("listener")
        out = [r.to_json() for r in self.state.records
               if r.seq > since_seq and (listener is None or r.listener == listener)]
        last = self.state.records[-1].seq if self.state.records else since_seq
        return {"requests": out, "last": last}

    def clear_requests(self, body, request):
        self.state.records.clear()
        return {}

    def reset(self, body, request):
        self.backend.reset()
        return {}

    def script(self, body, request):
        actions = body.get("actions", [body] if "action" in body else None)
        if not isinstance(actions, list):
            raise bad("give 'actions': [ ... ] or one action object")
        checked = [check_action(a) for a in actions]
        try:
            for action in checked:
                self.state.add_action(action["target"], action)
        except ValueError as err:
            raise bad(str(err))
        return {"queued": {t: len(q) for t, q in self.state.scripts.items()}}

    def clear_script(self, body, request):
        for queue in self.state.scripts.values():
            queue.clear()
        self.state.overrides.clear()
        return {}

    def script_entry(self, body, request):
        service, operation, entry = body.get("service"), body.get("operation"), body.get("entry")
        if not isinstance(service, str) or not isinstance(operation, str) or not isinstance(entry, dict):
            raise bad("give 'service', 'operation' and 'entry' (an object)")
        times = number(body, "times", -1, integer=True) if "times" in body else 1
        if times == 0:
            raise bad("'times' must be -1 (always) or at least 1")
        if len(self.state.overrides) >= 256:
            raise bad("too many scripted entries")
        self.state.overrides.append([service, operation, entry, times])
        return {}

    def expire(self, body, request):
        session_id, profile_id = body.get("sessionId"), body.get("profileId")
        if session_id is not None and not isinstance(session_id, str) \
                or profile_id is not None and not isinstance(profile_id, str):
            raise bad("'sessionId' and 'profileId' must be strings")
        return {"expired": self.state.expire_sessions(session_id, profile_id)}

    def events(self, body, request):
        events, session_id = body.get("events"), body.get("sessionId")
        if not isinstance(events, list) or session_id is not None and not isinstance(session_id, str):
            raise bad("give 'events': [ ... ] and optionally 'sessionId'")
        try:
            for event in events:
                self.state.queue_event(event, session_id)
        except ValueError as err:
            raise bad(str(err))
        return {"queued": len(self.state.events)}

    def rewards(self, body, request):
        service, operation, rewards = body.get("service"), body.get("operation"), body.get("rewards")
        if not isinstance(service, str) or not isinstance(operation, str) or not isinstance(rewards, dict):
            raise bad("give 'service', 'operation' and 'rewards' (an object)")
        if len(self.state.rewards) >= 256:
            raise bad("too many queued rewards")
        self.state.rewards.append([service, operation, rewards])
        return {}

    def get_limits(self, body, request):
        return dataclasses.asdict(self.state.limits)

    def set_limits(self, body, request):
        known = {f.name for f in dataclasses.fields(self.state.limits)}
        unknown = set(body) - known
        if unknown:
            raise bad("unknown limits: " + ", ".join(sorted(unknown)) + "; known: " + ", ".join(sorted(known)))
        values = {key: number(body, key, integer=True) for key in body}
        for key, value in values.items():
            if key.startswith("max") and key.endswith("Bytes") and value < 1:
                raise bad("'%s' must be at least 1" % key)
            setattr(self.state.limits, key, value)
        return dataclasses.asdict(self.state.limits)

    def throttle(self, body, request):
        rate = body.get("bytesPerSecond")
        if rate is not None:
            rate = number(body, "bytesPerSecond", 0)
        self.state.upload_rate = rate
        return {"bytesPerSecond": rate}

    def uploads(self, body, request):
        return {"uploads": self.state.uploads_json()}

    def snapshot(self, body, request):
        snap = self.state.snapshot()
        snap["heldConnections"] = self.backend.holds.count()
        return snap
