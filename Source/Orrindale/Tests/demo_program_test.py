"""The demo program as a user meets it: run against the local backend (started here with a
throw-away TLS authority for its RTT server), two at a time against one backend, and against
backends that are gone, silent, refuse it or go away mid-run, with save slots that cannot be kept,
cannot be read or are in use, and with wrong arguments.

ORRINDALE_DEMO names the program and QW_SOURCE_DIR the source tree (CTest sets both). A missing
program fails every test: a demo that was not built is not a demo that works.
"""

import fcntl
import json
import os
import re
import shutil
import signal
import socket
import ssl
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.request

DEMO = os.environ.get("ORRINDALE_DEMO", "")
SOURCE = os.environ.get("QW_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", "..", ".."))
BACKEND = os.path.join(SOURCE, "Tools", "LocalBackend", "quarrow_local_backend.py")
APP_ID = "10001"
SECRET = "local-main-secret"

sys.path.insert(0, os.path.join(SOURCE, "Tools", "TestAuthority"))
from make_authority import make_authority  # noqa: E402


class LocalBackend:
    """One local backend process; a new one knows none of the profiles of an earlier one."""

    def __init__(self, work, cert, key):
        ports = os.path.join(work, "ports-%d.json" % time.monotonic_ns())
        self.log = open(os.path.join(work, "backend.log"), "ab")
        self.process = subprocess.Popen(
            ["/usr/bin/python3", BACKEND, "--app", "%s=%s" % (APP_ID, SECRET), "--tls-cert", cert, "--tls-key", key,
             "--port-file", ports, "--exit-on-stdin-eof"],
            stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=self.log)
        deadline = time.monotonic() + 15
        while not (os.path.exists(ports) and os.path.getsize(ports) > 0):
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError("the local backend did not start")
            time.sleep(0.05)
        with open(ports) as f:
            self.ports = json.load(f)
        self.url = "http://127.0.0.1:%d/dispatcherv2" % self.ports["dispatcher"]

    def control(self, method, path, body=None):
        data = None if body is None else json.dumps(body).encode()
        request = urllib.request.Request("http://127.0.0.1:%d%s" % (self.ports["control"], path), data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        with urllib.request.urlopen(request, timeout=10) as response:
            return json.load(response)

    def passcodes(self):
        """Every relay passcode that this backend sent in a ROOM_READY event so far."""
        found = set()
        for entry in self.control("GET", "/rtt/log")["entries"]:
            try:
                message = json.loads(entry.get("text") or "")
            except ValueError:
                continue
            if isinstance(message, dict) and message.get("operation") == "ROOM_READY":
                found.add(message["data"]["passcode"])
        return found

    def stop(self):
        if self.process.poll() is not None:
            self.process.stdin.close()
            self.log.close()
            return
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.process.stdin.close()
        self.log.close()


class DemoProgramTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not DEMO or not os.access(DEMO, os.X_OK):
            raise AssertionError("ORRINDALE_DEMO does not name the demo program (%r): build OrrindaleDemo first" % DEMO)
        cls.work = tempfile.mkdtemp(prefix="orrindale-demo-test-")
        cls.ca, cls.cert, cls.key = make_authority(os.path.join(cls.work, "tls"), "Demo Test Authority")
        cls.backend = LocalBackend(cls.work, cls.cert, cls.key)

    @classmethod
    def tearDownClass(cls):
        cls.backend.stop()
        shutil.rmtree(cls.work, ignore_errors=True)

    def setUp(self):
        self.project = tempfile.mkdtemp(prefix="project-", dir=self.work)

    def command(self, args, backend=None, project=None):
        command = [DEMO]
        if not any(a.startswith("--server-url") for a in args):
            command += ["--server-url", (backend or self.backend).url, "--app-id", APP_ID, "--secret-env", "DEMO_TEST_SECRET",
                        "--ca-file", self.ca, "--project-dir", project or self.project]
        return command + list(args)

    @staticmethod
    def environment(env=None):
        environment = dict(os.environ, DEMO_TEST_SECRET=SECRET)
        environment.update(env or {})
        return environment

    def demo(self, *args, backend=None, env=None, timeout=60):
        """Runs the program; returns (exit code, stdout, stderr, seconds)."""
        started = time.monotonic()
        result = subprocess.run(self.command(args, backend), capture_output=True, text=True, env=self.environment(env),
                                timeout=timeout)
        return result.returncode, result.stdout, result.stderr, time.monotonic() - started

    def start_demo(self, *args, backend=None, project=None):
        """Starts the program; its standard output is read line by line, its errors go to a file."""
        errors = tempfile.TemporaryFile(mode="w+", dir=self.work)
        process = subprocess.Popen(self.command(args, backend, project), stdout=subprocess.PIPE, stderr=errors, text=True,
                                   env=self.environment())
        process.errors = errors
        self.addCleanup(self.reap, process)
        return process

    @staticmethod
    def reap(process):
        if process.poll() is None:
            process.kill()
        process.wait(10)
        process.stdout.close()
        process.errors.close()

    @staticmethod
    def finish(process, timeout=60):
        """Waits for a started program; returns (exit code, stdout, stderr)."""
        out, _ = process.communicate(timeout=timeout)
        process.errors.seek(0)
        return process.returncode, out, process.errors.read()

    @staticmethod
    def read_until(process, text, timeout=30):
        """The program's output up to and including the first line that holds text."""
        seen = []
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            line = process.stdout.readline()
            if not line:
                break
            seen.append(line)
            if text in line:
                return "".join(seen)
        raise AssertionError("no line with %r:\n%s" % (text, "".join(seen)))

    def assertNoPasscode(self, passcodes, *streams):
        self.assertTrue(passcodes)
        shown = [line[:160] for stream in streams for line in stream.splitlines() if any(p in line for p in passcodes)]
        self.assertEqual(shown, [], "a relay passcode is shown")

    def assertSucceeded(self, outcome):
        code, out, err, _ = outcome
        self.assertEqual(code, 0, "the demo failed:\n" + out + err)
        self.assertIn("every step succeeded", out)
        self.assertNotIn("FAILED", out)

    def stored_profiles(self, out):
        return [line.rsplit(" ", 1)[-1] for line in out.splitlines() if "signed in anonymously: new profile" in line]

    def test_a_session_then_a_reconnection_of_the_same_players(self):
        first = self.demo("--transport", "tcp", "--messages", "2")
        self.assertSucceeded(first)
        out = first[1]
        profiles = self.stored_profiles(out)
        self.assertEqual(len(profiles), 2, out)
        for step in ("RTT connected", "region pings: local-near", "room ready", "relay connected", "relay: the match has ended",
                     "lobby: disbanded (END_MATCH)", "logged out"):
            self.assertEqual(sum(step in line for line in out.splitlines()), 2, step + " for both players:\n" + out)
        # The end of the match reads the same on every run, as the README shows it.
        ending = [line.split(None, 1)[1] for line in out.splitlines() if "match has ended" in line or "disbanded" in line]
        self.assertEqual(ending, ["P1  relay: the match has ended", "P1  lobby: disbanded (END_MATCH)",
                                  "P2  relay: the match has ended", "P2  lobby: disbanded (END_MATCH)"])
        # Two reliable and two unreliable splats each way, every one drawn through the game module.
        splats = [line for line in out.splitlines() if " got splat " in line]
        self.assertEqual(len(splats), 8, out)
        self.assertEqual(sum("reliable ordered" in line for line in splats), 4)
        self.assertTrue(all("RGB" in line for line in splats))
        self.assertIn("received all 2 reliable splats in order and 2 of 2 unreliable ones", out)
        # No passcode is shown, on either stream.
        self.assertNoPasscode(self.backend.passcodes(), out, first[2])

        second = self.demo("--transport", "tcp", "--messages", "2")
        self.assertSucceeded(second)
        for profile in profiles:
            self.assertIn("reconnected as the stored profile " + profile, second[1])

    def test_a_profile_the_backend_forgot_is_cleared_and_signed_in_anew(self):
        self.assertSucceeded(self.demo("--transport", "tcp", "--messages", "1"))
        fresh = LocalBackend(self.work, self.cert, self.key)
        try:
            again = self.demo("--transport", "tcp", "--messages", "1", backend=fresh)
            self.assertSucceeded(again)
            self.assertEqual(again[1].count("does not know the stored profile"), 2, again[1])
            self.assertIn("40206", again[1])
            renewed = self.stored_profiles(again[1])
            self.assertEqual(len(renewed), 2, again[1])
            # The new ids were kept: the next run reconnects as them.
            third = self.demo("--transport", "tcp", "--messages", "1", backend=fresh)
            self.assertSucceeded(third)
            for profile in renewed:
                self.assertIn("reconnected as the stored profile " + profile, third[1])
        finally:
            fresh.stop()

    def test_a_save_slot_that_cannot_be_written_fails_the_run(self):
        not_a_directory = os.path.join(self.project, "a-file")
        open(not_a_directory, "w").close()
        code, out, err, _ = self.demo("--project-dir", not_a_directory)
        self.assertEqual(code, 1, out + err)
        self.assertIn("FAILED at start: P1: the save slot \"OrrindalePlayer1QuarrowSave\" cannot be written", out)
        self.assertNotIn("ids kept", out)

    def test_a_save_that_fails_after_the_sign_in_fails_the_run(self):
        self.assertSucceeded(self.demo("--transport", "tcp", "--messages", "1"))
        # The slot still reads, but no save can replace it: its temporary file cannot be made.
        os.makedirs(os.path.join(self.project, "Saved", "SaveGames", "OrrindalePlayer1QuarrowSave.sav.tmp"))
        fresh = LocalBackend(self.work, self.cert, self.key)
        try:
            code, out, err, _ = self.demo("--transport", "tcp", backend=fresh)
        finally:
            fresh.stop()
        self.assertEqual(code, 1, out + err)
        self.assertIn("FAILED at save slot: P1: saving the ids failed", out)
        self.assertNotIn("P1  ids kept", out)

    def test_a_backend_that_cannot_be_reached_fails_at_once_with_the_cause(self):
        # A certificate for another name, from the authority the demo trusts.
        elsewhere = self.certificate_for("elsewhere.invalid")
        cases = [
            # A port that is bound but never listens: every connection is refused.
            ("http://127.0.0.1:%d/dispatcherv2" % self.backend.ports["pingRefused"],
             "connection refused (900/90001 \"Timeout trying to reach quarrow server\")"),
            ("http://no-such-host.invalid/dispatcherv2", "unknown host no-such-host.invalid (900/90001"),
            (self.tls_server(elsewhere) + "/dispatcherv2",
             "certificate: no alternative subject name matches target host name '127.0.0.1' (900/90001"),
        ]
        for url, cause in cases:
            with self.subTest(url=url):
                code, out, err, seconds = self.demo("--server-url", url, "--app-id", APP_ID, "--secret-env", "DEMO_TEST_SECRET",
                                                    "--ca-file", self.ca, "--project-dir", self.project)
                self.assertEqual(code, 1, out + err)
                self.assertIn("FAILED at sign-in: P1: the backend at %s could not be reached: %s" % (url, cause), out)
                self.assertLess(seconds, 5)

    def certificate_for(self, name):
        """A certificate and key for name (and nothing else), signed by the test authority."""
        directory = tempfile.mkdtemp(prefix="cert-", dir=self.work)
        tls = os.path.dirname(self.ca)
        with open(os.path.join(directory, "ext.cnf"), "w") as f:
            f.write("subjectAltName=DNS:%s\nbasicConstraints=CA:FALSE\n" % name)
        cert, key = os.path.join(directory, "cert.pem"), os.path.join(directory, "key.pem")
        for step in (["req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key,
                      "-out", os.path.join(directory, "cert.csr"), "-subj", "/CN=" + name],
                     ["x509", "-req", "-in", os.path.join(directory, "cert.csr"), "-CA", self.ca, "-CAkey",
                      os.path.join(tls, "ca.key"), "-CAserial", os.path.join(directory, "ca.srl"), "-CAcreateserial",
                      "-days", "2", "-extfile", os.path.join(directory, "ext.cnf"), "-out", cert]):
            subprocess.run(["openssl", *step], check=True, capture_output=True, timeout=30)
        return cert, key

    def tls_server(self, cert_and_key):
        """A TLS listener on loopback that only shakes hands (and fails to, for a careful client); its https URL."""
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(*cert_and_key)
        listener = socket.socket()
        listener.bind(("127.0.0.1", 0))
        listener.listen(8)
        self.addCleanup(listener.close)

        def serve():
            while True:
                try:
                    connection, _ = listener.accept()
                except OSError:
                    return
                try:
                    with context.wrap_socket(connection, server_side=True):
                        pass
                except (OSError, ssl.SSLError):
                    pass

        threading.Thread(target=serve, daemon=True).start()
        return "https://127.0.0.1:%d" % listener.getsockname()[1]

    def test_a_silent_backend_is_waited_for_no_longer_than_the_time_out(self):
        with socket.socket() as silent:
            silent.bind(("127.0.0.1", 0))
            silent.listen(8)
            url = "http://127.0.0.1:%d/dispatcherv2" % silent.getsockname()[1]
            code, out, err, seconds = self.demo("--server-url", url, "--app-id", APP_ID, "--secret-env", "DEMO_TEST_SECRET",
                                                "--project-dir", self.project, "--timeout", "1")
        self.assertEqual(code, 1, out + err)
        self.assertIn("FAILED at sign-in: no answer to QWWrapperProxy.AuthenticateAnonymous (P1, P2) from the backend at %s within 1 s"
                      % url, out)
        self.assertLess(seconds, 4)

    def test_a_backend_that_goes_away_mid_run_is_named_as_gone(self):
        doomed = LocalBackend(self.work, self.cert, self.key)
        self.addCleanup(doomed.stop)
        # Over UDP the relay's first CONNECT waits 2 s: the backend dies in that while.
        process = self.start_demo("--transport", "udp", backend=doomed)
        self.read_until(process, "P2  connecting to the relay")
        doomed.process.kill()
        code, out, err = self.finish(process)
        self.assertEqual(code, 1, out + err)
        self.assertRegex(out, r"FAILED at relay connect: P[12]: the backend went away: its connection was cut without a "
                              r"closing handshake \(1006: ")
        self.assertNotIn("Could not connect at this time", out)

    def test_two_runs_against_one_backend_meet_only_their_own_pair(self):
        shared = LocalBackend(self.work, self.cert, self.key)
        self.addCleanup(shared.stop)
        # Every dispatcher answer takes 0.3 s, so that both runs are surely looking for a lobby of the
        # same type at the same time.
        shared.control("POST", "/script", {"actions": [{"action": "normal", "delay": 0.3}] * 200})
        projects = [tempfile.mkdtemp(prefix="project-", dir=self.work) for _ in range(2)]
        runs = [self.start_demo("--transport", "tcp", "--messages", "2", backend=shared, project=p) for p in projects]
        outcomes = [self.finish(run) for run in runs]
        lobbies = []
        for code, out, err in outcomes:
            self.assertSucceeded((code, out, err, 0))
            created = re.findall(r"P1  created lobby (\S+)", out)
            joined = re.findall(r"P2  joined lobby (\S+)", out)
            self.assertEqual(len(created), 1, out)
            self.assertEqual(joined, created, out)
            lobbies += created
        self.assertNotEqual(lobbies[0], lobbies[1])

    def test_one_demo_at_a_time_in_a_project_directory(self):
        saved = os.path.join(self.project, "Saved")
        os.makedirs(saved)
        with open(os.path.join(saved, "OrrindaleDemo.lock"), "w") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            code, out, err, _ = self.demo("--transport", "tcp")
        self.assertEqual(code, 1, out + err)
        self.assertIn("FAILED at start: another demo is using this project directory (%s/)" % self.project, out)
        self.assertFalse(os.path.exists(os.path.join(saved, "SaveGames")))
        # Once the other one is done, the directory is free.
        self.assertSucceeded(self.demo("--transport", "tcp", "--messages", "1"))

    def test_an_unreadable_save_slot_is_replaced_with_a_word(self):
        self.assertSucceeded(self.demo("--transport", "tcp", "--messages", "1"))
        slot = os.path.join(self.project, "Saved", "SaveGames", "OrrindalePlayer1QuarrowSave.sav")
        with open(slot, "rb") as f:
            whole = f.read()
        for name, content in (("garbage", b"\x00not a save of this game" * 4), ("empty", b""), ("cut short", whole[:len(whole) // 2])):
            with self.subTest(name):
                with open(slot, "wb") as f:
                    f.write(content)
                outcome = self.demo("--transport", "tcp", "--messages", "1")
                self.assertSucceeded(outcome)
                out = outcome[1]
                self.assertEqual(out.count("could not be read"), 1, out)
                self.assertIn("P1  save slot \"OrrindalePlayer1QuarrowSave\" could not be read (empty, cut short or not a save of "
                              "this game): it was replaced, and a new profile is made", out)
                self.assertRegex(out, r"P1  signed in anonymously: new profile")
                self.assertRegex(out, r"P2  reconnected as the stored profile")

    def test_a_short_time_out_still_leaves_room_for_the_first_udp_connect(self):
        # The relay link sends its first CONNECT after 2 s: a step time-out of 1 s still connects.
        outcome = self.demo("--transport", "udp", "--messages", "1", "--timeout", "1")
        self.assertSucceeded(outcome)
        self.assertIn("relay connected", outcome[1])

    def test_a_room_without_a_usable_port_is_named_and_its_passcode_never_shown(self):
        staged = LocalBackend(self.work, self.cert, self.key)
        self.addCleanup(staged.stop)
        # The room would be ready only in 30 s: the test sends its own ROOM_READY before that.
        staged.control("POST", "/lobby/settings", {"startDelay": 30})
        process = self.start_demo("--transport", "udp", "--verbose", backend=staged)
        lobby = None
        deadline = time.monotonic() + 20
        while lobby is None and time.monotonic() < deadline:
            lobby = next((lob for lob in staged.control("GET", "/lobby/lobbies")["lobbies"] if lob["state"] == "starting"), None)
            time.sleep(0.05)
        self.assertIsNotNone(lobby, "the players did not get ready")
        passcode = "5ec2e7c0dec0ffee"
        for member in lobby["members"]:
            data = {"lobbyId": lobby["id"], "lobby": lobby, "passcode": passcode,
                    "connectData": {"host": "127.0.0.1", "ports": {"tcp": staged.ports["relayTcp"], "ws": staged.ports["relayWs"]}}}
            staged.control("POST", "/rtt/push", {"service": "lobby", "operation": "ROOM_READY", "data": data,
                                                 "profileId": member["profileId"]})
        code, out, err = self.finish(process)
        self.assertEqual(code, 1, out + err)
        self.assertRegex(out, r"FAILED at room ready: P[12]: the ROOM_READY event names no usable udp port for the relay over UDP "
                              r"\(its ports: tcp, ws\)")
        # The client's log was on (--verbose): the passcode is in no line of either stream, the
        # client's own log lines (on standard error) included.
        self.assertNoPasscode({passcode}, out)
        self.assertIn("RTT RECV", err)
        self.assertNoPasscode({passcode}, err)

    def test_a_wrong_secret_names_the_dispatchers_refusal(self):
        code, out, err, _ = self.demo(env={"DEMO_TEST_SECRET": "not-the-secret"})
        self.assertEqual(code, 1, out + err)
        self.assertIn("QWWrapperProxy.AuthenticateAnonymous failed: 403/40301 \"Signature does not match\"", out)

    def test_wrong_arguments_get_one_line_that_names_them(self):
        url = ["--server-url", self.backend.url]
        cases = [
            ([*url, "--secret-env", "DEMO_TEST_SECRET"], {}, "--app-id is missing (see --help)"),
            ([*url, "--app-id"], {}, "--app-id needs a value"),
            ([*url, "--app-id", APP_ID, "--secret-env", "DEMO_UNSET_VARIABLE"], {},
             "the environment variable DEMO_UNSET_VARIABLE named by --secret-env is not set"),
            ([*url, "--app-id", APP_ID, "--secret-env", "DEMO_EMPTY"], {"DEMO_EMPTY": ""},
             "the environment variable DEMO_EMPTY named by --secret-env is empty"),
            ([*url, "--app-id", APP_ID, "--secret-env", "DEMO_TEST_SECRET", "--transport", "smoke"], {},
             "--transport must be udp, tcp or websocket, not \"smoke\""),
            ([*url, "--app-id", APP_ID, "--secret-env", "DEMO_TEST_SECRET", "--ca-file", "/nonexistent/ca.pem"], {},
             "--ca-file \"/nonexistent/ca.pem\" is not a file that can be read"),
            ([*url, "--app-id", APP_ID, "--secret-env", "DEMO_TEST_SECRET", "--timeout", "0x10"], {},
             "--timeout must be plain decimal seconds from 0.5 to 300 (such as 10 or 2.5), not \"0x10\""),
            (["--frobnicate"], {}, "unknown argument \"--frobnicate\" (see --help)"),
        ]
        for args, env, line in cases:
            with self.subTest(line=line):
                code, out, err, _ = self.demo(*args, env=env)
                self.assertEqual(code, 2)
                self.assertEqual(out, "")
                self.assertEqual(err, "OrrindaleDemo: " + line + "\n")

    def test_help_explains_every_flag_and_succeeds(self):
        code, out, err, _ = self.demo("--help")
        self.assertEqual((code, err), (0, ""))
        for flag in ("--server-url", "--app-id", "--secret-env", "--project-dir", "--transport", "--ca-file", "--lobby-type",
                     "--messages", "--timeout", "--version", "--verbose", "--check-arguments", "--help"):
            self.assertIn(flag, out)


if __name__ == "__main__":
    unittest.main()
