"""Lobbies: the dispatcher operations of the "lobby" service, the regions with
their ping targets, and the lobby events over RTT up to ROOM_READY, which names
the relay server, its ports and the member's passcode.

Matching is kept simple: a find joins the oldest open lobby of its type whose
settings hold every member of the find's filter, and a lobby starts as soon as
`membersNeeded` of its members are ready.
"""

import asyncio
import itertools
import logging

from . import control
from .control import bad, number, settings_routes
from .state import Refusal

log = logging.getLogger("localbackend.lobby")

SERVICE = "lobby"
MAX_LOBBIES = 256
MAX_FINDS = 256

NO_RTT = Refusal(400, 40601, "RTT is not connected for this session; enable RTT before lobby calls")
NO_PING_DATA = Refusal(400, 40358, "Required message parameter 'pingData' is missing.")


def unknown_lobby():
    return Refusal(400, 40602, "No such lobby")


class Region:
    def __init__(self, name, delay=0.0, type="PING", refuse=False):
        self.name = name
        self.delay = delay        # seconds the ping target waits before it answers
        self.type = type
        self.refuse = refuse      # the target is a port that refuses connections

    def to_json(self):
        return {"name": self.name, "delay": self.delay, "type": self.type, "refuse": self.refuse}


def default_regions():
    return [Region("local-near"), Region("local-far", 0.05), Region("local-refused", refuse=True)]


class Settings(control.Settings):
    FIELDS = {
        "membersNeeded": (2, (1, 40, True)),      # ready members that start a lobby
        "maxMembers": (8, (1, 40, True)),
        "startDelay": (0.0, (0, 3600, False)),   # seconds from STARTING to ROOM_READY
        "requireRtt": (True, bool),               # lobby calls need the caller's RTT connection
        "findTimeout": (10.0, (0, 3600, False)),  # seconds a find waits for a lobby when timeoutSecs is not given
    }


class Member:
    def __init__(self, profile_id, name, cx_id, data, ping_data):
        self.profile_id = profile_id
        self.name = name
        self.cx_id = cx_id
        self.rating = _int(data.get("rating"))
        self.ready = data.get("isReady") is True
        self.extra = data.get("extraJson") if isinstance(data.get("extraJson"), dict) else None
        self.team = data.get("toTeamCode") if isinstance(data.get("toTeamCode"), str) else ""
        self.ping_data = ping_data

    def to_json(self):
        return {"profileId": self.profile_id, "name": self.name, "cxId": self.cx_id, "rating": self.rating,
                "isReady": self.ready, "extraJson": self.extra, "team": self.team, "pingData": self.ping_data}


class Lobby:
    def __init__(self, lobby_id, app_id, lobby_type, rating, region, settings):
        self.id = lobby_id
        self.app_id = app_id
        self.type = lobby_type
        self.rating = rating
        self.region = region
        self.settings = settings
        self.state = "setup"          # setup -> starting -> active -> ended
        self.members = []
        self.owner_cx = None
        self.version = 1

    def member(self, profile_id):
        return next((m for m in self.members if m.profile_id == profile_id), None)

    def to_json(self):
        return {"id": self.id, "lobbyType": self.type, "state": self.state, "rating": self.rating,
                "region": self.region, "ownerCxId": self.owner_cx, "settings": self.settings,
                "version": self.version, "numMembers": len(self.members),
                "members": [m.to_json() for m in self.members]}


def _filter(call):
    """The find's filter: the settings a lobby must hold, key for key ({} matches every lobby)."""
    wanted = call.data.get("filterJson")
    return wanted if isinstance(wanted, dict) else {}


def _matches(lobby, wanted):
    return all(key in lobby.settings and lobby.settings[key] == value for key, value in wanted.items())


def _int(value):
    return int(value) if isinstance(value, (int, float)) and not isinstance(value, bool) else 0


class Lobbies:
    def __init__(self, state, hub, relay, host):
        self.state = state
        self.hub = hub
        self.relay = relay
        self.host = host
        self.ping_port = None
        self.refused_port = None
        self._ids = itertools.count(1)
        self.finds = {}
        self.reset()
        for operation, handler in self._operations().items():
            state.operations[(SERVICE, operation)] = handler

    def reset(self):
        for find in self.finds.values():
            find["timer"].cancel()
        self.settings = Settings()
        self.regions = default_regions()
        self.lobbies = {}
        self.finds = {}               # entry id -> pending find

    def _operations(self):
        ops = {
            "GET_REGIONS_FOR_LOBBIES": self.get_regions,
            "GET_LOBBY_DATA": self.get_lobby_data,
            "UPDATE_READY": self.update_ready,
            "UPDATE_SETTINGS": self.update_settings,
            "SWITCH_TEAM": self.switch_team,
            "SEND_SIGNAL": self.send_signal,
            "LEAVE_LOBBY": self.leave_lobby,
            "REMOVE_MEMBER": self.remove_member,
            "CANCEL_FIND_REQUEST": self.cancel_find,
        }
        # Each request with ping data behaves as its plain twin once the ping data is checked.
        for plain, with_ping, handler in (
                ("FIND_LOBBY", "FIND_LOBBY_WITH_PING_DATA", self.find_lobby),
                ("CREATE_LOBBY", "CREATE_LOBBY_WITH_PING_DATA", self.create_lobby),
                ("CREATE_LOBBY_WITH_CONFIG", "CREATE_LOBBY_WITH_CONFIG_AND_PING_DATA", self.create_lobby),
                ("FIND_OR_CREATE_LOBBY", "FIND_OR_CREATE_LOBBY_WITH_PING_DATA", self.find_or_create),
                ("JOIN_LOBBY", "JOIN_LOBBY_WITH_PING_DATA", self.join_lobby),
                ("GET_LOBBY_INSTANCES", "GET_LOBBY_INSTANCES_WITH_PING_DATA", self.get_instances)):
            ops[plain] = (lambda h: lambda call: h(call, None))(handler)
            ops[with_ping] = (lambda h: lambda call: h(call, self._ping_data(call)))(handler)
        return ops

    # --- regions and ping targets --------------------------------------------------
    def region(self, name):
        return next((r for r in self.regions if r.name == name), None)

    def target(self, region):
        port = self.refused_port if region.refuse else self.ping_port
        return "%s:%d/ping/%s" % (self.host, port, region.name)

    def get_regions(self, call):
        types = call.data.get("lobbyTypes")
        types = [t for t in types if isinstance(t, str)] if isinstance(types, list) else []
        names = [r.name for r in self.regions]
        return {"regionPingData": {r.name: {"type": r.type, "target": self.target(r)} for r in self.regions},
                "lobbyTypeRegions": {t: list(names) for t in types}}

    @staticmethod
    def _ping_data(call):
        ping_data = call.data.get("pingData")
        if not isinstance(ping_data, dict):
            raise NO_PING_DATA
        return ping_data

    def _best_region(self, ping_data):
        known = [(v, k) for k, v in (ping_data or {}).items()
                 if self.region(k) is not None and isinstance(v, (int, float)) and not isinstance(v, bool)]
        if known:
            return min(known)[1]
        return self.regions[0].name if self.regions else ""

    # --- members ----------------------------------------------------------------------
    def _new_member(self, call, ping_data):
        profile = call.profile()
        conn = self.hub.connection_of(profile.profile_id)
        if conn is None and self.settings.requireRtt:
            raise NO_RTT
        cx_id = conn.cx_id if conn else "%s:%s:0" % (call.app.app_id, profile.profile_id)
        return Member(profile.profile_id, profile.name, cx_id, call.data, ping_data)

    def _lobby_type(self, call):
        lobby_type = call.data.get("lobbyType")
        if not isinstance(lobby_type, str) or not lobby_type:
            raise Refusal(400, 40606, "Missing lobbyType")
        return lobby_type

    def _lobby_of_call(self, call, member=True):
        lobby = self.lobbies.get(call.data.get("lobbyId"))
        if lobby is None or lobby.app_id != call.app.app_id:
            raise unknown_lobby()
        if member and lobby.member(call.session.profile_id) is None:
            raise Refusal(400, 40604, "Not a member of this lobby")
        return lobby

    def _owner_only(self, lobby, call):
        if lobby.member(call.session.profile_id).cx_id != lobby.owner_cx:
            raise Refusal(400, 40605, "Only the owner of the lobby may do this")

    def _events(self, lobby, operation, **data):
        data = dict({"lobbyId": lobby.id, "lobby": lobby.to_json()}, **data)
        for m in lobby.members:
            self.hub.send(m.cx_id, SERVICE, operation, data)

    def _leave_current(self, profile_id, keep=None):
        for lobby in list(self.lobbies.values()):
            if lobby is not keep and lobby.member(profile_id) is not None:
                self._remove(lobby, lobby.member(profile_id), "left")

    def _add(self, lobby, member):
        self._leave_current(member.profile_id, keep=lobby)
        lobby.members.append(member)
        lobby.owner_cx = lobby.owner_cx or member.cx_id
        lobby.version += 1
        self._events(lobby, "MEMBER_JOIN", member=member.to_json())
        self._check_start(lobby)

    def _remove(self, lobby, member, why):
        self._events(lobby, "MEMBER_LEFT", member=member.to_json(), reason=why)
        lobby.members.remove(member)
        lobby.version += 1
        if not lobby.members:
            if lobby.state != "active":          # an active lobby lives on until its match ends
                self.lobbies.pop(lobby.id, None)
            return
        if member.cx_id == lobby.owner_cx:
            lobby.owner_cx = lobby.members[0].cx_id
            self._events(lobby, "MEMBER_UPDATE", member=lobby.members[0].to_json())
        self._place_finds(lobby)

    def _joinable(self, lobby, profile_id):
        return lobby.state == "setup" and len(lobby.members) < self.settings.maxMembers \
            and lobby.member(profile_id) is None

    def _create(self, call, member, ping_data):
        if len(self.lobbies) >= MAX_LOBBIES:
            raise Refusal(400, 40608, "Too many lobbies")
        lobby_type = self._lobby_type(call)
        settings = call.data.get("settings") if isinstance(call.data.get("settings"), dict) else {}
        if isinstance(call.data.get("configOverrides"), dict):
            settings = dict(settings, **call.data["configOverrides"])
        lobby = Lobby("%s:%s:%d" % (call.app.app_id, lobby_type, next(self._ids)), call.app.app_id, lobby_type,
                      _int(call.data.get("rating")), self._best_region(ping_data), settings)
        self.lobbies[lobby.id] = lobby
        self._add(lobby, member)
        self._place_finds(lobby)
        return lobby

    def _find(self, call, lobby_type, profile_id):
        wanted = _filter(call)
        return next((lob for lob in self.lobbies.values()
                     if lob.app_id == call.app.app_id and lob.type == lobby_type
                     and _matches(lob, wanted) and self._joinable(lob, profile_id)), None)

    # --- operations -------------------------------------------------------------------
    def create_lobby(self, call, ping_data):
        lobby = self._create(call, self._new_member(call, ping_data), ping_data)
        return {"lobbyId": lobby.id, "lobby": lobby.to_json()}

    def find_lobby(self, call, ping_data):
        lobby_type = self._lobby_type(call)
        member = self._new_member(call, ping_data)
        entry_id = "find-%d" % next(self._ids)
        lobby = self._find(call, lobby_type, member.profile_id)
        if lobby is not None:
            self._add(lobby, member)
            return {"entryId": entry_id, "lobbyId": lobby.id}
        if len(self.finds) >= MAX_FINDS:
            raise Refusal(400, 40609, "Too many pending finds")
        timeout = call.data.get("timeoutSecs")
        timeout = timeout if isinstance(timeout, (int, float)) and not isinstance(timeout, bool) and timeout > 0 \
            else self.settings.findTimeout
        timer = asyncio.get_running_loop().call_later(min(float(timeout), 3600.0), self._find_timed_out, entry_id)
        self.finds[entry_id] = {"entryId": entry_id, "appId": call.app.app_id, "lobbyType": lobby_type,
                                "filter": _filter(call), "member": member, "timer": timer}
        return {"entryId": entry_id, "lobbyId": None}

    def find_or_create(self, call, ping_data):
        lobby_type = self._lobby_type(call)
        member = self._new_member(call, ping_data)
        lobby = self._find(call, lobby_type, member.profile_id)
        created = lobby is None
        if created:
            lobby = self._create(call, member, ping_data)
        else:
            self._add(lobby, member)
        return {"entryId": "find-%d" % next(self._ids), "lobbyId": lobby.id, "created": created}

    def join_lobby(self, call, ping_data):
        lobby = self._lobby_of_call(call, member=False)
        member = self._new_member(call, ping_data)
        if not self._joinable(lobby, member.profile_id):
            raise Refusal(400, 40603, "The lobby takes no new members")
        self._add(lobby, member)
        return {"lobbyId": lobby.id, "lobby": lobby.to_json()}

    def get_lobby_data(self, call):
        return self._lobby_of_call(call, member=False).to_json()

    def get_instances(self, call, ping_data):
        lobby_type = self._lobby_type(call)
        found = [lob for lob in self.lobbies.values()
                 if lob.app_id == call.app.app_id and lob.type == lobby_type and lob.state == "setup"]
        if ping_data is not None:
            found.sort(key=lambda lob: ping_data.get(lob.region, float("inf"))
                       if isinstance(ping_data.get(lob.region), (int, float)) else float("inf"))
        return {"lobbies": [lob.to_json() for lob in found]}

    def update_ready(self, call):
        lobby = self._lobby_of_call(call)
        member = lobby.member(call.session.profile_id)
        member.ready = call.data.get("isReady") is True
        if "extraJson" in call.data:
            member.extra = call.data["extraJson"] if isinstance(call.data["extraJson"], dict) else None
        lobby.version += 1
        self._events(lobby, "MEMBER_UPDATE", member=member.to_json())
        self._check_start(lobby)
        return {}

    def switch_team(self, call):
        lobby = self._lobby_of_call(call)
        member = lobby.member(call.session.profile_id)
        team = call.data.get("toTeamCode")
        member.team = team if isinstance(team, str) else ""
        lobby.version += 1
        self._events(lobby, "MEMBER_UPDATE", member=member.to_json())
        return {}

    def update_settings(self, call):
        lobby = self._lobby_of_call(call)
        self._owner_only(lobby, call)
        settings = call.data.get("settings")
        lobby.settings = settings if isinstance(settings, dict) else {}
        lobby.version += 1
        self._events(lobby, "SETTINGS_UPDATE")
        return {}

    def send_signal(self, call):
        lobby = self._lobby_of_call(call)
        sender = lobby.member(call.session.profile_id)
        signal = call.data.get("signalData")
        data = {"lobbyId": lobby.id, "from": sender.to_json(), "signalData": signal if isinstance(signal, dict) else None}
        for m in lobby.members:
            self.hub.send(m.cx_id, SERVICE, "SIGNAL", data)
        return {}

    def leave_lobby(self, call):
        lobby = self._lobby_of_call(call)
        self._remove(lobby, lobby.member(call.session.profile_id), "left")
        return {}

    def remove_member(self, call):
        lobby = self._lobby_of_call(call)
        self._owner_only(lobby, call)
        target = next((m for m in lobby.members if m.cx_id == call.data.get("cxId")), None)
        if target is None:
            raise Refusal(400, 40604, "No member with that cxId")
        self._remove(lobby, target, "removed")
        return {}

    def cancel_find(self, call):
        find = self.finds.get(call.data.get("entryId"))
        if find is not None and find["appId"] == call.app.app_id \
                and find["member"].profile_id == call.session.profile_id:
            find["timer"].cancel()
            del self.finds[find["entryId"]]
        return {}

    # --- finds that wait, the start and the end ---------------------------------------------
    def _place_finds(self, lobby):
        for find in list(self.finds.values()):
            if find["appId"] == lobby.app_id and find["lobbyType"] == lobby.type \
                    and _matches(lobby, find["filter"]) and self._joinable(lobby, find["member"].profile_id):
                find["timer"].cancel()
                del self.finds[find["entryId"]]
                self._add(lobby, find["member"])

    def _find_timed_out(self, entry_id):
        find = self.finds.pop(entry_id, None)
        if find is not None:
            self.hub.send(find["member"].cx_id, SERVICE, "FIND_TIMEOUT",
                          {"entryId": entry_id, "lobbyType": find["lobbyType"]})

    def _check_start(self, lobby):
        if lobby.state != "setup" or sum(m.ready for m in lobby.members) < self.settings.membersNeeded:
            return
        lobby.state = "starting"
        lobby.version += 1
        self._events(lobby, "STARTING")
        if self.settings.startDelay > 0:
            asyncio.get_running_loop().call_later(self.settings.startDelay, self._room_ready, lobby)
        else:
            self._room_ready(lobby)

    def _room_ready(self, lobby):
        if self.lobbies.get(lobby.id) is not lobby or lobby.state != "starting" or not lobby.members:
            return
        passcodes = self.relay.create_match(lobby.id, [(m.cx_id, m.profile_id) for m in lobby.members],
                                            lobby.owner_cx, self._match_ended)
        lobby.state = "active"
        lobby.version += 1
        connect = {"host": self.relay.host, "ports": self.relay.public_ports()}
        for m in lobby.members:
            self.hub.send(m.cx_id, SERVICE, "ROOM_READY", {"lobbyId": lobby.id, "lobby": lobby.to_json(),
                                                           "connectData": connect, "passcode": passcodes[m.cx_id]})

    def _match_ended(self, lobby_id, reason):
        lobby = self.lobbies.pop(lobby_id, None)
        if lobby is not None:
            lobby.state = "ended"
            self._events(lobby, "DISBANDED", reason=reason)

    # --- control views -------------------------------------------------------------
    def to_json(self):
        return {"lobbies": [lob.to_json() for lob in self.lobbies.values()],
                "finds": [{"entryId": f["entryId"], "lobbyType": f["lobbyType"], "filter": f["filter"],
                           "member": f["member"].to_json()}
                          for f in self.finds.values()]}


def control_routes(lobbies):
    def get_regions(body, request):
        return {"regions": [dict(r.to_json(), target=lobbies.target(r)) for r in lobbies.regions]}

    def set_regions(body, request):
        items = body.get("regions")
        if not isinstance(items, list) or len(items) > 64:
            raise bad("give 'regions': a list of at most 64 {\"name\", \"delay\", \"type\", \"refuse\"}")
        regions = []
        for item in items:
            name = item.get("name") if isinstance(item, dict) else None
            if not isinstance(name, str) or not name or "/" in name or any(r.name == name for r in regions) \
                    or not name.isprintable() or " " in name:
                raise bad("every region needs a unique 'name' without blanks or '/'")
            if not isinstance(item.get("type", "PING"), str) or not isinstance(item.get("refuse", False), bool):
                raise bad("'type' is a string and 'refuse' true or false")
            delay = number(item, "delay", 0, 60) if "delay" in item else 0.0
            regions.append(Region(name, delay, item.get("type", "PING"), item.get("refuse", False)))
        lobbies.regions = regions
        return get_regions(body, request)

    def set_delay(body, request):
        region = lobbies.region(body.get("region"))
        if region is None:
            raise bad("'region' must name a region")
        region.delay = number(body, "delay", 0, 60)
        return region.to_json()

    def state(body, request):
        return lobbies.to_json()

    return {**settings_routes("/lobby/settings", lambda: lobbies.settings), **{
        ("GET", "/lobby/regions"): get_regions,
        ("POST", "/lobby/regions"): set_regions,
        ("POST", "/lobby/ping"): set_delay,
        ("GET", "/lobby/lobbies"): state,
    }}
