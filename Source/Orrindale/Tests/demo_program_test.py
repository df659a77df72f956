"""The demo program as a user meets it: run against the local backend (started here with a
throw-away TLS authority for its RTT server), and against backends that are gone, silent or
refuse it, with save slots that cannot be kept and with wrong arguments.

ORRINDALE_DEMO names the program and QW_SOURCE_DIR the source tree (CTest sets both).
"""

import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import unittest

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

    def stop(self):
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
            raise unittest.SkipTest("ORRINDALE_DEMO does not name the demo program")
        cls.work = tempfile.mkdtemp(prefix="orrindale-demo-test-")
        cls.ca, cls.cert, cls.key = make_authority(os.path.join(cls.work, "tls"), "Demo Test Authority")
        cls.backend = LocalBackend(cls.work, cls.cert, cls.key)

    @classmethod
    def tearDownClass(cls):
        cls.backend.stop()
        shutil.rmtree(cls.work, ignore_errors=True)

    def setUp(self):
        self.project = tempfile.mkdtemp(prefix="project-", dir=self.work)

    def demo(self, *args, backend=None, env=None, timeout=60):
        """Runs the program; returns (exit code, stdout, stderr, seconds)."""
        backend = backend or self.backend
        command = [DEMO]
        if not any(a.startswith("--server-url") for a in args):
            command += ["--server-url", backend.url, "--app-id", APP_ID, "--secret-env", "DEMO_TEST_SECRET",
                        "--ca-file", self.ca, "--project-dir", self.project]
        command += list(args)
        environment = dict(os.environ, DEMO_TEST_SECRET=SECRET)
        environment.update(env or {})
        started = time.monotonic()
        result = subprocess.run(command, capture_output=True, text=True, env=environment, timeout=timeout)
        return result.returncode, result.stdout, result.stderr, time.monotonic() - started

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
                     "logged out"):
            self.assertEqual(sum(step in line for line in out.splitlines()), 2, step + " for both players:\n" + out)
        # Two reliable and two unreliable splats each way, every one drawn through the game module.
        splats = [line for line in out.splitlines() if " got splat " in line]
        self.assertEqual(len(splats), 8, out)
        self.assertEqual(sum("reliable ordered" in line for line in splats), 4)
        self.assertTrue(all("RGB" in line for line in splats))
        self.assertIn("received all 2 reliable splats in order and 2 of 2 unreliable ones", out)
        # No passcode is shown.
        self.assertNotIn("passcode\":", out)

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

    def test_a_backend_that_cannot_be_reached_fails_at_once(self):
        # A port that is bound but never listens: every connection is refused.
        refused = "http://127.0.0.1:%d/dispatcherv2" % self.backend.ports["pingRefused"]
        code, out, err, seconds = self.demo("--server-url", refused, "--app-id", APP_ID, "--secret-env", "DEMO_TEST_SECRET",
                                            "--project-dir", self.project)
        self.assertEqual(code, 1, out + err)
        self.assertIn("FAILED at sign-in: P1: the backend at %s could not be reached: 900/90001" % refused, out)
        self.assertLess(seconds, 5)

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
                     "--messages", "--timeout", "--version", "--verbose", "--help"):
            self.assertIn(flag, out)


if __name__ == "__main__":
    unittest.main()
