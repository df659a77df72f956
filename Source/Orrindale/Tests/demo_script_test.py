"""scripts/demo.sh as a user meets it, with a program already built (ORRINDALE_DEMO: the script then
sets nothing up and builds nothing): its help, the arguments it checks before it starts a backend,
and the local backend it starts, which must end with the script however the script ends and take
its throw-away authority's keys with it.

ORRINDALE_DEMO names the program and QW_SOURCE_DIR the source tree (CTest sets both).
"""

import os
import re
import shutil
import signal
import socket
import subprocess
import tempfile
import time
import unittest

DEMO = os.environ.get("ORRINDALE_DEMO", "")
SOURCE = os.environ.get("QW_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", "..", ".."))
SCRIPT = os.path.join(SOURCE, "scripts", "demo.sh")


class DemoScriptTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not DEMO or not os.access(DEMO, os.X_OK):
            raise AssertionError("ORRINDALE_DEMO does not name the demo program (%r): build OrrindaleDemo first" % DEMO)

    def setUp(self):
        # The script's temporary directory goes here, so that what it leaves is seen.
        self.tmp = tempfile.mkdtemp(prefix="orrindale-demo-script-")
        self.addCleanup(shutil.rmtree, self.tmp, True)
        self.env = dict(os.environ, ORRINDALE_DEMO=DEMO, TMPDIR=self.tmp)

    def left_behind(self):
        return [os.path.relpath(os.path.join(d, f), self.tmp) for d, _, files in os.walk(self.tmp) for f in files]

    def test_help_shows_the_scripts_own_options_then_the_programs(self):
        result = subprocess.run([SCRIPT, "--help"], capture_output=True, text=True, env=self.env, timeout=30)
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        out = result.stdout
        script, _, program = out.partition("usage: OrrindaleDemo")
        self.assertTrue(program, out)
        for told in ("without --server-url", "without --project-dir", "JOBS=", "sudo", "ORRINDALE_DEMO="):
            self.assertIn(told, script)
        self.assertIn("--check-arguments", program)

    def test_wrong_arguments_are_refused_before_a_backend_starts(self):
        for args, line in ((["--timeout", "0"], "--timeout must be plain decimal seconds"),
                           (["--transport", "smoke"], "--transport must be udp, tcp or websocket"),
                           (["--server-url", "http://127.0.0.1:1/dispatcherv2"], "--app-id is missing")):
            with self.subTest(args=args):
                started = time.monotonic()
                result = subprocess.run([SCRIPT, *args], capture_output=True, text=True, env=self.env, timeout=30)
                self.assertEqual(result.returncode, 2, result.stdout + result.stderr)
                self.assertIn("OrrindaleDemo: " + line, result.stderr)
                self.assertNotIn("Local backend", result.stdout)
                self.assertEqual(os.listdir(self.tmp), [])
                self.assertLess(time.monotonic() - started, 5)

    def test_a_hard_kill_of_the_script_ends_its_backend_and_takes_the_keys(self):
        # In a session of its own, so that the test can end what is left of it (the demo program).
        script = subprocess.Popen([SCRIPT, "--transport", "udp"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                                  env=self.env, start_new_session=True)
        self.addCleanup(self.end_session, script)
        port = None
        deadline = time.monotonic() + 30
        while port is None and time.monotonic() < deadline:
            line = script.stdout.readline()
            if not line:
                break
            found = re.search(r"Local backend listening at http://127\.0\.0\.1:(\d+)/", line)
            port = int(found.group(1)) if found else None
        self.assertIsNotNone(port, "the script started no backend")
        self.assertTrue(any(f.endswith(".key") for f in self.left_behind()), self.left_behind())

        # SIGKILL: no trap of the script runs.
        script.kill()
        script.wait(10)
        deadline = time.monotonic() + 15
        while (self.listening(port) or self.keys()) and time.monotonic() < deadline:
            time.sleep(0.1)
        self.assertFalse(self.listening(port), "the backend outlived the script")
        self.assertEqual(self.keys(), [], "the authority's keys outlived the backend")

    def keys(self):
        return [f for f in self.left_behind() if f.endswith(".key")]

    @staticmethod
    def listening(port):
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=1):
                return True
        except OSError:
            return False

    @staticmethod
    def end_session(process):
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        process.wait(10)
        process.stdout.close()


if __name__ == "__main__":
    unittest.main()
