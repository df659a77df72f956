import hashlib
import json
import unittest
import urllib.parse

from helpers import CHILD, CHILD_SECRET, BackendTestCase, ManualClock, msg


def reason(entry):
    return entry["status"], entry.get("reason_code")


class SessionTests(BackendTestCase):
    clock = ManualClock()

    def test_calls_without_a_live_session_are_refused_per_message(self):
        sid = self.session()
        answer = self.post([msg("playerState", "READ"), msg("heartbeat", "READ")], "no-such-session")
        self.assertEqual([reason(e) for e in answer["responses"]], [(403, 40304)] * 2)
        self.assertEqual(answer["responses"][0]["status_message"], "No session")
        self.assertEqual(self.call("playerState", "READ", session="")["reason_code"], 40304)
        # Operations that need no session are served without one.
        self.assertEqual(self.call("authenticationV2", "GET_SERVER_VERSION")["status"], 200)
        self.assertEqual(self.call("authenticationV2", "RESET_EMAIL_PASSWORD", {"externalId": "a@b"})["status"], 200)
        self.assertEqual(self.call("authenticationV2", "RESET_UNIVERSAL_ID_PASSWORD")["reason_code"], 40304)
        # A session of the main app is no session for the child app.
        self.assertEqual(self.call("heartbeat", "READ", session=sid, app=CHILD, secret=CHILD_SECRET)["reason_code"],
                         40304)
        self.assertEqual(self.call("heartbeat", "READ", session=sid)["status"], 200)

    def test_session_expires_after_idle_time_and_calls_keep_it_alive(self):
        sid = self.session()
        expiry = self.control("GET", "/limits")["playerSessionExpiry"]
        self.clock.now += expiry - 1
        self.assertEqual(self.call("heartbeat", "READ", session=sid)["status"], 200)
        self.clock.now += expiry - 1
        self.assertEqual(self.call("heartbeat", "READ", session=sid)["status"], 200)
        self.clock.now += expiry + 1
        entry = self.call("heartbeat", "READ", session=sid)
        self.assertEqual(reason(entry), (403, 40303))
        self.assertEqual(entry["status_message"], "Session expired")
        self.assertEqual(reason(self.call("heartbeat", "READ", session=sid)), (403, 40303))

    def test_expire_control_and_logout(self):
        a, b = self.session(external_id="a"), self.session(external_id="b")
        self.assertEqual(self.control("POST", "/sessions/expire", {"sessionId": a})["expired"], 1)
        self.assertEqual(reason(self.call("playerState", "READ", session=a)), (403, 40303))
        self.assertEqual(self.call("playerState", "READ", session=b)["status"], 200)
        self.assertEqual(self.call("playerState", "LOGOUT", session=b), {"status": 200, "data": {}})
        self.assertEqual(reason(self.call("playerState", "READ", session=b)), (403, 40304))

    def test_authenticate_reply_carries_session_and_limits(self):
        self.control("POST", "/limits", {"maxBundleMsgs": 5, "maxKillCount": 3, "compressIfLarger": 1024,
                                         "playerSessionExpiry": 60})
        entry = self.login()
        self.assertEqual(entry["status"], 200)
        data = entry["data"]
        for key, value in {"maxBundleMsgs": 5, "maxKillCount": 3, "compressIfLarger": 1024,
                           "playerSessionExpiry": 60, "playerName": "", "newUser": True}.items():
            self.assertEqual(data[key], value, key)
        self.assertTrue(data["sessionId"] and data["profileId"])
        self.assertNotIn("switchToAppId", data)

    def test_anonymous_login(self):
        self.assertEqual(reason(self.login(force=False)), (202, 40206))
        first = self.login()["data"]
        again = self.login(force=False)["data"]
        self.assertEqual(first["profileId"], again["profileId"])
        self.assertNotEqual(first["sessionId"], again["sessionId"])
        self.assertFalse(again["newUser"])
        self.assertEqual(reason(self.login(external_id="")), (400, 40209))

    def test_password_logins_check_the_password(self):
        for kind in ("Email", "Universal"):
            with self.subTest(kind):
                self.assertEqual(reason(self.login(kind, "user", "pw", force=False)), (202, 40206))
                created = self.login(kind, "user", "pw")["data"]
                self.assertEqual(self.login(kind, "user", "pw", force=False)["data"]["profileId"],
                                 created["profileId"])
                self.assertEqual(reason(self.login(kind, "user", "bad", force=True)), (403, 40307))

    def test_external_kinds_are_accepted_as_given(self):
        pid = self.login("Steam", "steam-1", "ticket-1")["data"]["profileId"]
        self.assertEqual(self.login("Steam", "steam-1", "another-ticket", force=False)["data"]["profileId"], pid)
        self.assertEqual(reason(self.login("Google", "steam-1", "t", force=False)), (202, 40206))

    def test_update_name_and_full_reset(self):
        sid = self.session()
        self.assertEqual(self.call("playerState", "UPDATE_NAME", {"playerName": "Ann"}, sid)["data"],
                         {"playerName": "Ann"})
        self.assertEqual(self.login(force=False)["data"]["playerName"], "Ann")
        self.assertEqual(self.call("playerState", "FULL_PLAYER_RESET", session=sid)["status"], 200)
        self.assertEqual(reason(self.call("playerState", "READ", session=sid)), (403, 40304))
        self.assertEqual(reason(self.login(force=False)), (202, 40206))


class IdentityTests(BackendTestCase):
    def test_attach_get_and_detach(self):
        sid = self.session()
        email = {"externalId": "a@b", "authenticationType": "Email", "authenticationToken": "pw"}
        self.assertEqual(self.call("identity", "GET_IDENTITIES", session=sid)["data"], {"identities": {}})
        self.assertEqual(self.call("identity", "ATTACH", email, sid)["status"], 200)
        self.assertEqual(self.call("identity", "GET_IDENTITIES", session=sid)["data"], {"identities": {"Email": "a@b"}})
        self.assertEqual(reason(self.call("identity", "ATTACH", dict(email, externalId="c@d"), sid)), (400, 40211))
        other = self.session(external_id="anon-2")
        self.assertEqual(reason(self.call("identity", "ATTACH", email, other)), (400, 40210))
        detach = {"externalId": "a@b", "authenticationType": "Email", "confirmAnonymous": False}
        self.assertEqual(reason(self.call("identity", "DETACH", detach, sid)), (400, 40213))
        self.assertEqual(reason(self.call("identity", "DETACH", dict(detach, externalId="x"), sid)), (400, 40212))
        self.assertEqual(self.call("identity", "DETACH", dict(detach, confirmAnonymous=True), sid)["status"], 200)
        self.assertEqual(self.call("identity", "GET_IDENTITIES", session=sid)["data"], {"identities": {}})
        self.assertEqual(reason(self.login("Email", "a@b", "pw", force=False)), (202, 40206))

    def test_merge_moves_the_signed_in_profile_into_the_holder(self):
        holder = self.login("Email", "m@x", "pw")["data"]
        sid = self.session(external_id="anon-merge")
        self.call("playerState", "UPDATE_NAME", {"playerName": "Merged"}, sid)
        bad = self.call("identity", "MERGE", {"externalId": "m@x", "authenticationType": "Email",
                                               "authenticationToken": "wrong"}, sid)
        self.assertEqual(reason(bad), (403, 40307))
        entry = self.call("identity", "MERGE", {"externalId": "m@x", "authenticationType": "Email",
                                                 "authenticationToken": "pw"}, sid)
        self.assertEqual(entry["data"], {"profileId": holder["profileId"]})
        read = self.call("playerState", "READ", session=sid)["data"]
        self.assertEqual((read["profileId"], read["playerName"]), (holder["profileId"], "Merged"))
        self.assertEqual(self.login(external_id="anon-merge", force=False)["data"]["profileId"], holder["profileId"])
        self.assertEqual(reason(self.call("identity", "MERGE", {"externalId": "none@x", "authenticationType": "Email",
                                                                 "authenticationToken": "pw"}, sid)), (202, 40206))

    def test_switch_to_child_and_back(self):
        sid = self.session()
        parent_pid = self.call("playerState", "READ", session=sid)["data"]["profileId"]
        switch = {"gameId": CHILD, "forceCreate": False, "forceSingleton": False, "releasePlatform": "Linux",
                  "countryCode": "", "languageCode": "", "timeZoneOffset": 0}
        self.assertEqual(reason(self.call("identity", "SWITCH_TO_CHILD_PROFILE", switch, sid)), (202, 40206))
        self.assertEqual(reason(self.call("identity", "SWITCH_TO_CHILD_PROFILE", dict(switch, gameId="77"), sid)),
                         (400, 40214))
        child = self.call("identity", "SWITCH_TO_CHILD_PROFILE", dict(switch, forceCreate=True), sid)["data"]
        self.assertEqual(child["switchToAppId"], CHILD)
        self.assertEqual(child["parentProfileId"], parent_pid)
        self.assertNotEqual(child["sessionId"], sid)
        # Later packets go with the child app id, signed with its secret, in the child session.
        read = self.call("playerState", "READ", session=child["sessionId"], app=CHILD, secret=CHILD_SECRET)
        self.assertEqual(read["data"]["profileId"], child["profileId"])
        self.assertEqual(self.call("identity", "SWITCH_TO_CHILD_PROFILE", dict(switch, profileId=child["profileId"]),
                                   sid)["data"]["profileId"], child["profileId"])
        self.assertEqual(self.call("identity", "GET_CHILD_PROFILES", {"includePlayerSummaryData": False}, sid)
                         ["data"]["profiles"][0]["profileId"], child["profileId"])
        back = self.call("identity", "SWITCH_TO_PARENT_PROFILE", {"levelName": "Master"}, child["sessionId"],
                         app=CHILD, secret=CHILD_SECRET)["data"]
        self.assertEqual((back["profileId"], back["switchToAppId"]), (parent_pid, "10001"))
        self.assertEqual(reason(self.call("identity", "SWITCH_TO_PARENT_PROFILE", {"levelName": "x"},
                                          back["sessionId"])), (400, 40215))


class UploadTests(BackendTestCase):
    def prepare(self, sid, size, local_path="/tmp/some file.bin"):
        entry = self.call("file", "PREPARE_USER_UPLOAD", {
            "cloudPath": "saves", "cloudFilename": "a.bin", "shareable": False, "replaceIfExists": True,
            "fileSize": size, "localPath": local_path}, sid)
        self.assertEqual(entry["status"], 200, entry)
        return entry["data"]["fileDetails"]

    def put(self, upload_id, sid, content):
        query = urllib.parse.urlencode({"uploadId": upload_id, "sessionId": sid})
        return self.http("PUT", "/uploader?" + query, content, {"Content-Type": "application/octet-stream"})

    def test_prepare_then_put_stores_the_file(self):
        sid = self.session()
        details = self.prepare(sid, 5)
        self.assertEqual(details["localPath"], "/tmp/some file.bin")
        self.assertTrue(details["uploadId"])
        status, _, body = self.put(details["uploadId"], sid, b"hello")
        self.assertEqual(status, 200)
        self.assertEqual(json.loads(body)["data"]["fileDetails"]["uploadId"], details["uploadId"])
        stored = self.control("GET", "/uploads")["uploads"][0]
        self.assertEqual((stored["complete"], stored["md5"]), (True, hashlib.md5(b"hello").hexdigest()))
        self.assertEqual(self.control("GET", "/requests?listener=uploader")["requests"][0]["query"],
                         {"uploadId": details["uploadId"], "sessionId": sid})

    def test_refused_uploads(self):
        sid = self.session()
        other = self.session(external_id="anon-2")
        details = self.prepare(sid, 5)
        cases = [("unknown upload", "nope", sid, b"hello", 404, 40401),
                 ("other session", details["uploadId"], other, b"hello", 403, 40304),
                 ("no session", details["uploadId"], "", b"hello", 403, 40304),
                 ("size differs from fileSize", details["uploadId"], sid, b"", 400, 40218)]
        for name, upload_id, session, content, status, code in cases:
            with self.subTest(name):
                got, _, body = self.put(upload_id, session, content)
                self.assertEqual((got, json.loads(body)["reason_code"]), (status, code))
        self.assertFalse(self.control("GET", "/uploads")["uploads"][0]["complete"])
        self.assertEqual(reason(self.call("file", "PREPARE_USER_UPLOAD", {"fileSize": -1}, sid)), (400, 40216))
        self.control("POST", "/limits", {"maxUploadBytes": 4})
        self.assertEqual(reason(self.call("file", "PREPARE_USER_UPLOAD", {"fileSize": 5}, sid)), (400, 40217))


if __name__ == "__main__":
    unittest.main()
