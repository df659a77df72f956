"""The backend process: its listeners, its state and its life cycle.

Each protocol area is one listener with a name; the ports of all listeners are
announced together as one JSON object ({"dispatcher": port, "control": port,
...}).  A new area adds its listener in Backend.start and its state to State.
"""

import argparse
import asyncio
import ipaddress
import json
import logging
import os
import shutil
import signal
import ssl
import sys

from . import lobby, relay, rtt
from .control import ControlSite
from .dispatcher import DispatcherSite
from .httpcore import Holds, HttpServer
from .ping import PingSite, RefusedPort
from .state import App, State

DEFAULT_APPS = [App("10001", "local-main-secret"), App("10002", "local-child-secret", parent="10001")]


# Names of the listeners whose port can be fixed with --port NAME=N.
REALTIME_LISTENERS = ("rttWs", "rttWss", "ping", "relayTcp", "relayUdp", "relayWs")


class Backend:
    def __init__(self, apps=None, host="127.0.0.1", ports=None, clock=None, ssl_context=None):
        self.state = State(list(apps or DEFAULT_APPS), **({"clock": clock} if clock else {}))
        self.host = host
        self.wanted_ports = dict(ports or {})
        self.ssl_context = ssl_context
        self.holds = Holds()
        self.listeners = {}
        self.realtime_ports = {}
        self.rtt = rtt.Hub(self.state, host)
        self.relay = relay.RelayServer(host)
        self.lobbies = lobby.Lobbies(self.state, self.rtt, self.relay, host)
        self.refused = None

    async def start(self):
        await self._listen("dispatcher", DispatcherSite(self.state, self.holds).handle)
        site = ControlSite(self)
        for routes in (rtt.control_routes(self.rtt), lobby.control_routes(self.lobbies),
                       relay.control_routes(self.relay)):
            site.routes.update(routes)
        await self._listen("control", site.handle)
        self.realtime_ports.update(await self.rtt.start(self.wanted_ports, self.ssl_context))
        await self._listen("ping", PingSite(self.state, self.lobbies).handle)
        self.refused = RefusedPort(self.host)
        self.realtime_ports["pingRefused"] = self.refused.port
        self.lobbies.ping_port = self.listeners["ping"].port
        self.lobbies.refused_port = self.refused.port
        self.realtime_ports.update(await self.relay.start(self.wanted_ports))
        return self.ports()

    async def _listen(self, name, handler):
        server = HttpServer(name, handler)
        await server.start(self.host, self.wanted_ports.get(name, 0))
        self.listeners[name] = server

    def ports(self):
        ports = {name: server.port for name, server in self.listeners.items()}
        ports.update(self.realtime_ports)
        return ports

    def reset(self):
        """Back to the state of start-up; held and throttled requests are let go, real-time
        connections are closed."""
        self.holds.release_all()
        for server in self.listeners.values():
            server.release_requests()
        self.state.reset()
        self.rtt.reset()
        self.lobbies.reset()
        self.relay.reset()

    async def stop(self):
        self.holds.release_all()
        for server in self.listeners.values():
            server.release_requests()
        await self.rtt.stop()
        await self.relay.stop()
        if self.refused is not None:
            self.refused.close()
        for server in self.listeners.values():
            await server.close()


def parse_app(text):
    app_id, sep, secret = text.partition("=")
    if not sep or not app_id:
        raise argparse.ArgumentTypeError("an app is ID=SECRET, got %r" % text)
    return App(app_id, secret)


def loopback(text):
    try:
        if text == "localhost" or ipaddress.ip_address(text).is_loopback:
            return text
    except ValueError:
        pass
    raise argparse.ArgumentTypeError("only loopback addresses are served, got %r" % text)


def parse_port(text):
    name, sep, port = text.partition("=")
    if not sep or name not in REALTIME_LISTENERS or not port.isdigit() or int(port) > 65535:
        raise argparse.ArgumentTypeError("a port is NAME=N with NAME one of %s, got %r"
                                         % (", ".join(REALTIME_LISTENERS), text))
    return name, int(port)


def tls_context(cert, key):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.minimum_version = ssl.TLSVersion.TLSv1_2
    context.load_cert_chain(cert, key)
    return context


def parse_args(argv):
    p = argparse.ArgumentParser(prog="quarrow_local_backend",
                                description="Loopback backend for the Quarrow client's tests and demo.")
    p.add_argument("--host", type=loopback, default="127.0.0.1", help="loopback address to listen on")
    p.add_argument("--dispatcher-port", type=int, default=0, help="0 (default) picks a free port")
    p.add_argument("--control-port", type=int, default=0, help="0 (default) picks a free port")
    p.add_argument("--app", action="append", default=[], metavar="ID=SECRET", type=parse_app,
                   help="an app; the first is the main app (default 10001=local-main-secret)")
    p.add_argument("--child-app", action="append", default=[], metavar="ID=SECRET", type=parse_app,
                   help="a child app of the main app (default 10002=local-child-secret, "
                        "only when no --app is given)")
    p.add_argument("--port", action="append", default=[], metavar="NAME=N", type=parse_port,
                   help="a fixed port for a real-time listener: " + ", ".join(REALTIME_LISTENERS))
    p.add_argument("--tls-cert", help="PEM certificate (chain) of the wss listener; without it there is no wss")
    p.add_argument("--tls-key", help="PEM private key of --tls-cert")
    p.add_argument("--port-file", help="also write the ports JSON line to this file (atomically)")
    p.add_argument("--exit-on-stdin-eof", action="store_true",
                   help="stop when standard input closes (the starter went away)")
    p.add_argument("--remove-on-exit", action="append", default=[], metavar="DIR",
                   help="a directory (a throw-away authority's, say) removed with all it holds when the program "
                        "ends; repeatable")
    p.add_argument("--verbose", action="store_true", help="log every request to stderr")
    args = p.parse_args(argv)
    if args.app or args.child_app:
        apps = args.app or [DEFAULT_APPS[0]]
        for child in args.child_app:
            child.parent = apps[0].app_id
        apps = apps + args.child_app
    else:
        apps = list(DEFAULT_APPS)
    if len({a.app_id for a in apps}) != len(apps):
        p.error("app ids must be unique")
    args.apps = apps
    if bool(args.tls_cert) != bool(args.tls_key):
        p.error("--tls-cert and --tls-key go together")
    return args


def announce(ports, port_file):
    line = json.dumps(ports, separators=(",", ":"))
    if port_file:
        tmp = port_file + ".tmp"
        with open(tmp, "w") as f:
            f.write(line + "\n")
        os.replace(tmp, port_file)
    sys.stdout.write(line + "\n")
    sys.stdout.flush()


async def run(args):
    ports = dict(args.port, dispatcher=args.dispatcher_port, control=args.control_port)
    context = tls_context(args.tls_cert, args.tls_key) if args.tls_cert else None
    backend = Backend(args.apps, args.host, ports, ssl_context=context)
    await backend.start()
    loop = asyncio.get_running_loop()
    stop = asyncio.Event()
    # SIGHUP too: a closed terminal ends the backend as cleanly as its starter's end does.
    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        loop.add_signal_handler(sig, stop.set)
    if args.exit_on_stdin_eof:
        loop.add_reader(sys.stdin.fileno(), lambda: _stdin_readable(stop))
    announce(backend.ports(), args.port_file)
    await stop.wait()
    await backend.stop()


def _stdin_readable(stop):
    try:
        data = os.read(sys.stdin.fileno(), 4096)
    except OSError:
        data = b""
    if not data:
        stop.set()


def main(argv=None):
    args = parse_args(sys.argv[1:] if argv is None else argv)
    logging.basicConfig(level=logging.INFO if args.verbose else logging.WARNING, stream=sys.stderr,
                        format="local-backend %(levelname)s %(name)s: %(message)s")
    try:
        asyncio.run(run(args))
    except (OSError, ssl.SSLError) as err:     # e.g. a port that is taken, a certificate that does not load
        print("local-backend: %s" % err, file=sys.stderr)
        return 1
    finally:
        for directory in args.remove_on_exit:
            shutil.rmtree(directory, ignore_errors=True)
    return 0
