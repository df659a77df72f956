#!/usr/bin/env python3
"""A WebSocket server on loopback for the WebSockets module's tests: a second peer, independent of
Beast, built on the sans-I/O connection of the websockets package so that it sees and writes
single frames.

Usage: ws_test_peer.py [--cert FILE --key FILE]

Prints "<ws-port> <wss-port>" on one line (wss-port is 0 without a certificate) and runs until its
standard input closes.

Paths:
  /echo     every data frame goes back as it came: same opcode, payload and final bit.
  /control  every text message that starts with "{" is a command (below); every other message is
            answered by a text message describing how it arrived:
            {"type": "text"|"binary", "frames": [payload sizes], "data": text or hex of the bytes}
  anything else is refused with 404.

Commands (JSON):
  {"op": "send", "type": "text"|"binary", "frames": [sizes], "text": "..."}
      one message in frames of these payload sizes; a text message carries the UTF-8 of "text"
      (the sizes may cut a character in two), a binary one the bytes 0, 1, 2, ... (mod 256).
  {"op": "close", "code": 4000, "reason": "..."}   the closing handshake; without "code" the close
      frame holds no status.
  {"op": "vanish", "frames": [sizes]}   the first frames of a binary message, none of them final,
      then the TCP connection is dropped without a closing handshake.
"""

import json
import socket
import ssl
import sys
import threading
from http import HTTPStatus

from websockets.frames import Opcode
from websockets.http11 import Request
from websockets.server import ServerConnection


class Vanish(Exception):
    pass


def pattern(size):
    return bytes(i % 256 for i in range(size))


def send_fragmented(ws, opcode, payload, sizes):
    pos = 0
    for index, size in enumerate(sizes):
        chunk = payload[pos:pos + size]
        pos += size
        final = index == len(sizes) - 1
        if index == 0 and opcode == Opcode.TEXT:
            ws.send_text(chunk, fin=final)
        elif index == 0:
            ws.send_binary(chunk, fin=final)
        else:
            ws.send_continuation(chunk, fin=final)


def run_command(ws, command):
    op = command.get("op")
    if op == "send":
        sizes = command["frames"]
        if command.get("type") == "text":
            payload = command.get("text", "").encode("utf-8")
            send_fragmented(ws, Opcode.TEXT, payload, sizes)
        else:
            send_fragmented(ws, Opcode.BINARY, pattern(sum(sizes)), sizes)
    elif op == "close":
        if "code" in command:
            ws.send_close(command["code"], command.get("reason", ""))
        else:
            ws.send_close()
    elif op == "vanish":
        sizes = command["frames"]
        payload = pattern(sum(sizes))
        pos = 0
        for index, size in enumerate(sizes):
            if index == 0:
                ws.send_binary(payload[pos:pos + size], fin=False)
            else:
                ws.send_continuation(payload[pos:pos + size], fin=False)
            pos += size
        raise Vanish()


class Session:
    def __init__(self, sock):
        self.sock = sock
        self.ws = ServerConnection(max_size=None)
        self.path = None
        self.frames = []  # payload sizes of the message being received
        self.kind = None
        self.data = b""

    def flush(self):
        for data in self.ws.data_to_send():
            if data:
                self.sock.sendall(data)
            else:
                return False  # the connection is to be closed
        return True

    def on_request(self, request):
        if request.path in ("/echo", "/control"):
            response = self.ws.accept(request)
            self.path = request.path
        else:
            response = self.ws.reject(HTTPStatus.NOT_FOUND, "No such place\n")
        self.ws.send_response(response)

    def on_frame(self, frame):
        if frame.opcode not in (Opcode.TEXT, Opcode.BINARY, Opcode.CONT):
            return
        if self.path == "/echo":
            if frame.opcode == Opcode.TEXT:
                self.ws.send_text(frame.data, fin=frame.fin)
            elif frame.opcode == Opcode.BINARY:
                self.ws.send_binary(frame.data, fin=frame.fin)
            else:
                self.ws.send_continuation(frame.data, fin=frame.fin)
            return
        if frame.opcode != Opcode.CONT:
            self.kind = "text" if frame.opcode == Opcode.TEXT else "binary"
        self.frames.append(len(frame.data))
        self.data += frame.data
        if not frame.fin:
            return
        frames, kind, data = self.frames, self.kind, self.data
        self.frames, self.data = [], b""
        if kind == "text" and data.startswith(b"{"):
            run_command(self.ws, json.loads(data.decode("utf-8")))
        else:
            shown = data.decode("utf-8", "replace") if kind == "text" else data.hex()
            report = json.dumps({"type": kind, "frames": frames, "data": shown})
            self.ws.send_text(report.encode("utf-8"))

    def run(self):
        try:
            while True:
                data = self.sock.recv(65536)
                if data:
                    self.ws.receive_data(data)
                else:
                    self.ws.receive_eof()
                for event in self.ws.events_received():
                    if isinstance(event, Request):
                        self.on_request(event)
                    else:
                        self.on_frame(event)
                if not self.flush() or not data:
                    return
        except Vanish:
            self.flush()
        except Exception:  # a broken or refused connection: nothing more to do with it
            pass
        finally:
            try:
                self.sock.close()
            except OSError:
                pass


def handle(sock, context):
    sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    if context is not None:
        try:
            sock = context.wrap_socket(sock, server_side=True)
        except (OSError, ssl.SSLError):
            # The client refused our certificate, as some tests expect.
            sock.close()
            return
    Session(sock).run()


def serve(listener, context):
    while True:
        try:
            sock, _ = listener.accept()
        except OSError:
            return
        threading.Thread(target=handle, args=(sock, context), daemon=True).start()


def listen():
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(64)
    return listener


def main():
    args = sys.argv[1:]
    cert = args[args.index("--cert") + 1] if "--cert" in args else None
    key = args[args.index("--key") + 1] if "--key" in args else None

    plain = listen()
    threading.Thread(target=serve, args=(plain, None), daemon=True).start()
    tls_port = 0
    if cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        secure = listen()
        tls_port = secure.getsockname()[1]
        threading.Thread(target=serve, args=(secure, context), daemon=True).start()

    print(plain.getsockname()[1], tls_port, flush=True)
    sys.stdin.read()


if __name__ == "__main__":
    main()
