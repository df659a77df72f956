"""Lobbies: regions and their ping targets, and the lobby requests with their
events over RTT up to ROOM_READY."""

import http.client
import json
import time
import unittest

from helpers import TIMEOUT, RttTestCase


class LobbyTestCase(RttTestCase):
    def lobby(self, player, operation, data, status=200):
        entry = self.call("lobby", operation, data, player.session)
        self.assertEqual(entry["status"], status, entry)
        return entry.get("data") if status == 200 else entry

    def events(self, player, count):
        """The next `count` lobby messages that reach the player, as (operation, data)."""
        out = []
        for _ in range(count):
            message = json.loads(player.ws.text())
            self.assertEqual(message["service"], "lobby", message)
            out.append((message["operation"], message["data"]))
        return out

    @staticmethod
    def find_data(lobby_type="duel", ready=False, **extra):
        data = {"lobbyType": lobby_type, "rating": 10, "maxSteps": 1, "algo": None, "filterJson": None,
                "timeoutSecs": 5, "isReady": ready, "extraJson": {"colour": "red"}, "toTeamCode": "all",
                "settings": None, "otherUserCxIds": []}
        data.update(extra)
        return data


class RegionsAndPings(LobbyTestCase):
    def ping(self, target, region, index):
        host_port, _, path = target.partition("/")
        host, port = host_port.split(":")
        conn = http.client.HTTPConnection(host, int(port), timeout=TIMEOUT)
        started = time.monotonic()
        try:
            conn.request("GET", "/" + path, headers={"region": region, "index": str(index)})
            response = conn.getresponse()
            response.read()
            return response.status, time.monotonic() - started
        finally:
            conn.close()

    def test_regions_name_ping_targets_with_their_delays_and_a_refusing_one(self):
        session, _ = self.player("regions")
        entry = self.call("lobby", "GET_REGIONS_FOR_LOBBIES", {"lobbyTypes": ["duel", "party"]}, session)
        data = entry["data"]
        regions = data["regionPingData"]
        self.assertEqual(list(regions), ["local-near", "local-far", "local-refused"])
        self.assertEqual({r["type"] for r in regions.values()}, {"PING"})
        self.assertEqual(data["lobbyTypeRegions"], {"duel": list(regions), "party": list(regions)})
        self.assertTrue(regions["local-near"]["target"].startswith("127.0.0.1:%d/" % self.ports["ping"]))

        self.control("POST", "/lobby/ping", {"region": "local-far", "delay": 0.25})
        status, near = self.ping(regions["local-near"]["target"], "local-near", 0)
        self.assertEqual(status, 200)
        status, far = self.ping(regions["local-far"]["target"], "local-far", 3)
        self.assertEqual(status, 200)
        self.assertGreaterEqual(far, 0.25)
        self.assertLess(near, far)
        with self.assertRaises(ConnectionRefusedError):
            self.ping(regions["local-refused"]["target"], "local-refused", 0)

        pings = self.control("GET", "/requests?listener=ping")["requests"]
        self.assertEqual([(r["path"], dict(r["headers"])["region"], dict(r["headers"])["index"]) for r in pings],
                         [("/ping/local-near", "local-near", "0"), ("/ping/local-far", "local-far", "3")])

        self.control("POST", "/lobby/regions", {"regions": [{"name": "solo", "type": "OTHER"}]})
        data = self.call("lobby", "GET_REGIONS_FOR_LOBBIES", {"lobbyTypes": []}, session)["data"]
        self.assertEqual(data["regionPingData"], {"solo": {"type": "OTHER",
                                                           "target": "127.0.0.1:%d/ping/solo" % self.ports["ping"]}})
        self.assertEqual(self.ping(data["regionPingData"]["solo"]["target"], "solo", 0)[0], 200)
        self.assertEqual(self.ping("127.0.0.1:%d/ping/nowhere" % self.ports["ping"], "nowhere", 0)[0], 404)


class LobbyFlows(LobbyTestCase):
    def test_two_players_meet_get_ready_and_get_the_relay_room(self):
        a = self.raw_client("lobby-a")
        b = self.raw_client("lobby-b")
        pings = {"local-near": 40.0, "local-far": 12.5}
        created = self.lobby(a, "FIND_OR_CREATE_LOBBY_WITH_PING_DATA", self.find_data(pingData=pings))
        self.assertTrue(created["created"])
        lobby_id = created["lobbyId"]
        [(op, data)] = self.events(a, 1)
        self.assertEqual((op, data["lobbyId"], data["member"]["cxId"]), ("MEMBER_JOIN", lobby_id, a.cx_id))
        self.assertEqual(data["lobby"]["region"], "local-far")          # the lowest ping
        self.assertEqual(data["lobby"]["ownerCxId"], a.cx_id)
        self.assertEqual(data["member"]["pingData"], pings)

        found = self.lobby(b, "FIND_LOBBY", self.find_data())
        self.assertEqual(found["lobbyId"], lobby_id)
        for player in (a, b):
            [(op, data)] = self.events(player, 1)
            self.assertEqual((op, data["member"]["cxId"], data["lobby"]["numMembers"]), ("MEMBER_JOIN", b.cx_id, 2))

        self.lobby(a, "UPDATE_READY", {"lobbyId": lobby_id, "isReady": True, "extraJson": {"colour": "blue"}})
        for player in (a, b):
            [(op, data)] = self.events(player, 1)
            self.assertEqual((op, data["member"]["isReady"], data["member"]["extraJson"]),
                             ("MEMBER_UPDATE", True, {"colour": "blue"}))
        self.lobby(b, "UPDATE_READY", {"lobbyId": lobby_id, "isReady": True, "extraJson": None})
        rooms = {}
        for player in (a, b):
            ops = self.events(player, 3)
            self.assertEqual([op for op, _ in ops], ["MEMBER_UPDATE", "STARTING", "ROOM_READY"])
            room = ops[2][1]
            self.assertEqual(room["lobbyId"], lobby_id)
            self.assertEqual(room["connectData"], {"host": "127.0.0.1", "ports": {
                "tcp": self.ports["relayTcp"], "udp": self.ports["relayUdp"], "ws": self.ports["relayWs"]}})
            rooms[player.cx_id] = room["passcode"]
        self.assertNotEqual(rooms[a.cx_id], rooms[b.cx_id])

        match = self.control("GET", "/relay/matches")["matches"][0]
        self.assertEqual((match["lobbyId"], match["ownerCxId"]), (lobby_id, a.cx_id))
        self.assertEqual({m["cxId"] for m in match["members"]}, {a.cx_id, b.cx_id})
        self.assertEqual(self.lobby(a, "GET_LOBBY_DATA", {"lobbyId": lobby_id})["state"], "active")
        # An active lobby takes no one else.
        c = self.raw_client("lobby-c")
        self.assertIsNone(self.lobby(c, "FIND_LOBBY", self.find_data(timeoutSecs=30))["lobbyId"])
        self.assertEqual(self.lobby(c, "JOIN_LOBBY", {"lobbyId": lobby_id, "isReady": True}, 400)["reason_code"],
                         40603)

        # The end of the relay match disbands the lobby.
        self.control("POST", "/relay/end", {"lobbyId": lobby_id})
        for player in (a, b):
            [(op, data)] = self.events(player, 1)
            self.assertEqual((op, data["reason"]), ("DISBANDED", "ended by the control API"))
        self.assertEqual(self.lobby(a, "GET_LOBBY_DATA", {"lobbyId": lobby_id}, 400)["reason_code"], 40602)

    def test_waiting_finds_leaving_owners_and_the_ready_count(self):
        self.control("POST", "/lobby/settings", {"membersNeeded": 3})
        a, b, c = (self.raw_client("wait-" + n) for n in "abc")
        waiting = self.lobby(a, "FIND_LOBBY", self.find_data("team", ready=True))
        self.assertIsNone(waiting["lobbyId"])
        created = self.lobby(b, "CREATE_LOBBY", self.find_data("team", ready=True))
        lobby_id = created["lobbyId"]
        # a's waiting find is placed in the new lobby at once.
        self.assertEqual([(op, d["member"]["cxId"]) for op, d in self.events(b, 2)],
                         [("MEMBER_JOIN", b.cx_id), ("MEMBER_JOIN", a.cx_id)])
        self.assertEqual(self.events(a, 1)[0][0], "MEMBER_JOIN")
        self.assertEqual(self.lobby(a, "GET_LOBBY_DATA", {"lobbyId": lobby_id})["state"], "setup")  # 2 of 3 ready

        self.lobby(b, "LEAVE_LOBBY", {"lobbyId": lobby_id})
        left = self.events(a, 2)
        self.assertEqual([op for op, _ in left], ["MEMBER_LEFT", "MEMBER_UPDATE"])
        self.assertEqual(left[1][1]["lobby"]["ownerCxId"], a.cx_id)          # the owner left: a owns it now
        self.lobby(c, "JOIN_LOBBY", {"lobbyId": lobby_id, "isReady": True, "extraJson": None, "toTeamCode": "",
                                     "otherUserCxIds": []})
        self.lobby(b, "JOIN_LOBBY", {"lobbyId": lobby_id, "isReady": True})
        ops = [op for op, _ in self.events(a, 4)]
        self.assertEqual(ops, ["MEMBER_JOIN", "MEMBER_JOIN", "STARTING", "ROOM_READY"])

        d = self.raw_client("wait-d")
        entry = self.lobby(d, "FIND_LOBBY", self.find_data("rare", timeoutSecs=0.2))
        [(op, data)] = self.events(d, 1)
        self.assertEqual((op, data), ("FIND_TIMEOUT", {"entryId": entry["entryId"], "lobbyType": "rare"}))

    def test_a_filter_finds_only_lobbies_whose_settings_hold_it(self):
        # Two pairs look for the same lobby type at once, each with its own key in the settings.
        a1, a2, b1, b2, c = (self.raw_client("filter-" + n) for n in ("a1", "a2", "b1", "b2", "c"))
        run_a, run_b = {"run": "a", "mode": 2}, {"run": "b", "mode": 2}
        lobby_a = self.lobby(a1, "FIND_OR_CREATE_LOBBY", self.find_data(filterJson=run_a, settings=run_a))
        lobby_b = self.lobby(b1, "FIND_OR_CREATE_LOBBY", self.find_data(filterJson=run_b, settings=run_b))
        self.assertTrue(lobby_a["created"] and lobby_b["created"])
        self.assertNotEqual(lobby_a["lobbyId"], lobby_b["lobbyId"])
        # A waiting find is placed only in a lobby that its filter matches.
        waiting = self.lobby(b2, "FIND_LOBBY", self.find_data(filterJson={"run": "b"}))
        self.assertEqual(waiting["lobbyId"], lobby_b["lobbyId"])
        joined = self.lobby(a2, "FIND_OR_CREATE_LOBBY", self.find_data(filterJson={"run": "a"}, settings={"run": "a"}))
        self.assertEqual((joined["lobbyId"], joined["created"]), (lobby_a["lobbyId"], False))
        # A value of another type, or a key the settings lack, matches nothing; no filter matches any.
        for wanted in ({"run": "c"}, {"mode": "2"}, {"run": "a", "extra": None}):
            with self.subTest(filter=wanted):
                self.assertIsNone(self.lobby(c, "FIND_LOBBY", self.find_data(filterJson=wanted, timeoutSecs=30))["lobbyId"])
        finds = self.control("GET", "/lobby/lobbies")["finds"]
        self.assertEqual([f["filter"] for f in finds], [{"run": "c"}, {"mode": "2"}, {"run": "a", "extra": None}])
        self.assertIn(self.lobby(c, "FIND_LOBBY", self.find_data(filterJson=None))["lobbyId"],
                      (lobby_a["lobbyId"], lobby_b["lobbyId"]))

    def test_refusals(self):
        a, b, c = (self.raw_client("refuse-" + n) for n in "abc")
        lobby_id = self.lobby(a, "CREATE_LOBBY", self.find_data())["lobbyId"]
        self.lobby(b, "JOIN_LOBBY", {"lobbyId": lobby_id, "isReady": False})
        no_rtt_session, _ = self.player("no-rtt")
        cases = [
            ("ping data missing", a.session, "FIND_OR_CREATE_LOBBY_WITH_PING_DATA", self.find_data(), 40358),
            ("ping data not an object", a.session, "JOIN_LOBBY_WITH_PING_DATA",
             {"lobbyId": lobby_id, "pingData": [1]}, 40358),
            ("no RTT connection", no_rtt_session, "CREATE_LOBBY", self.find_data(), 40601),
            ("unknown lobby", b.session, "JOIN_LOBBY", {"lobbyId": "10001:duel:999"}, 40602),
            ("not a member", c.session, "UPDATE_READY", {"lobbyId": lobby_id, "isReady": True}, 40604),
            ("not the owner", b.session, "UPDATE_SETTINGS", {"lobbyId": lobby_id, "settings": {}}, 40605),
            ("no lobby type", a.session, "FIND_LOBBY", self.find_data(lobbyType=""), 40606),
        ]
        for name, session, operation, data, reason in cases:
            with self.subTest(name):
                entry = self.call("lobby", operation, data, session)
                self.assertEqual((entry["status"], entry.get("reason_code")), (400, reason), entry)
        self.control("POST", "/lobby/settings", {"requireRtt": False})
        self.assertEqual(self.call("lobby", "CREATE_LOBBY", self.find_data(), no_rtt_session)["status"], 200)
        recorded = [r["packet"]["messages"][0]["operation"] for r in self.control("GET", "/requests")["requests"]
                    if r["packet"] and r["packet"]["messages"][0]["service"] == "lobby"]
        self.assertIn("FIND_OR_CREATE_LOBBY_WITH_PING_DATA", recorded)


if __name__ == "__main__":
    unittest.main()
