import json
import os
import select
import signal
import socket
import ssl
import subprocess
import sys
import tempfile
import unittest
import urllib.request

from helpers import make_authority

SCRIPT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "quarrow_local_backend.py")
TIMEOUT = 10


class CommandLineTests(unittest.TestCase):
    def start(self, *args):
        proc = subprocess.Popen([sys.executable, SCRIPT, *args], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE)
        self.addCleanup(self._kill, proc)
        ready, _, _ = select.select([proc.stdout], [], [], TIMEOUT)
        self.assertTrue(ready, "no ports line")
        return proc, json.loads(proc.stdout.readline())

    @staticmethod
    def _kill(proc):
        if proc.poll() is None:
            proc.kill()
        proc.wait(TIMEOUT)
        for f in (proc.stdin, proc.stdout, proc.stderr):
            f.close()

    def test_announces_ports_serves_and_stops_on_signals(self):
        for sig in (signal.SIGTERM, signal.SIGINT):
            with self.subTest(sig=sig), tempfile.TemporaryDirectory() as tmp:
                port_file = os.path.join(tmp, "ports.json")
                proc, ports = self.start("--port-file", port_file, "--app", "555=s3cret")
                self.assertEqual(set(ports), {"dispatcher", "control", "rttWs", "ping", "pingRefused",
                                              "relayTcp", "relayUdp", "relayWs"})
                self.assertEqual(len(set(ports.values())), len(ports))
                with open(port_file) as f:
                    self.assertEqual(json.load(f), ports)
                with urllib.request.urlopen("http://127.0.0.1:%d/state" % ports["control"], timeout=TIMEOUT) as r:
                    self.assertEqual([a["appId"] for a in json.load(r)["apps"]], ["555"])
                proc.send_signal(sig)
                self.assertEqual(proc.wait(TIMEOUT), 0)

    def test_wss_listener_runs_with_a_certificate(self):
        with tempfile.TemporaryDirectory() as tmp:
            ca, cert, key = make_authority(tmp, "Local Backend Test Authority")
            proc, ports = self.start("--tls-cert", cert, "--tls-key", key)
            context = ssl.create_default_context(cafile=ca)
            with socket.create_connection(("127.0.0.1", ports["rttWss"]), TIMEOUT) as raw:
                with context.wrap_socket(raw, server_hostname="127.0.0.1") as tls:
                    self.assertEqual(tls.getpeercert()["subject"][0][0], ("commonName", "127.0.0.1"))
            proc.send_signal(signal.SIGTERM)
            self.assertEqual(proc.wait(TIMEOUT), 0)
            result = subprocess.run([sys.executable, SCRIPT, "--tls-cert", cert, "--tls-key", ca],
                                    capture_output=True, timeout=TIMEOUT)
            self.assertEqual(result.returncode, 1, result.stderr)       # a key that does not fit the certificate

    def test_stops_when_its_starter_goes_away_and_removes_what_it_was_given(self):
        # However it ends (its starter gone, a signal, a closed terminal), the directories named by
        # --remove-on-exit go with it.
        for how in ("stdin", signal.SIGTERM, signal.SIGHUP):
            with self.subTest(how=how), tempfile.TemporaryDirectory() as tmp:
                keys = os.path.join(tmp, "tls")
                ca, cert, key = make_authority(keys, "Local Backend Test Authority")
                proc, _ = self.start("--exit-on-stdin-eof", "--tls-cert", cert, "--tls-key", key,
                                     "--remove-on-exit", keys)
                self.assertTrue(os.path.exists(key))
                if how == "stdin":
                    proc.stdin.close()
                else:
                    proc.send_signal(how)
                self.assertEqual(proc.wait(TIMEOUT), 0)
                self.assertFalse(os.path.exists(keys))
                self.assertTrue(os.path.isdir(tmp))

    def test_refuses_a_non_loopback_host_and_bad_apps(self):
        for args in (["--host", "0.0.0.0"], ["--host", "192.168.1.1"], ["--app", "no-secret"],
                     ["--app", "1=a", "--app", "1=b"], ["--tls-cert", "c.pem"], ["--port", "relayUdp=x"],
                     ["--port", "dispatcher=1"]):
            with self.subTest(args=args):
                result = subprocess.run([sys.executable, SCRIPT, *args], capture_output=True, timeout=TIMEOUT)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertEqual(result.stdout, b"")


if __name__ == "__main__":
    unittest.main()
