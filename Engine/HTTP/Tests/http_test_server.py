#!/usr/bin/python3
"""A loopback HTTP/1.1 server for the HTTP module's tests.

It reads requests byte by byte as they arrive, so a test sees the request
head exactly as it was sent. Started by the test; prints "<port> <tls-port>"
on one line (tls-port is 0 without --cert/--key) and runs until its standard
input closes.

Paths:
  /echo         200; the body is the raw request head followed by the raw body
  /sink?slow=1  200; the raw request head, then "length=<n> crc32=<hex>" of the
                body; with slow=1 the body is read in small pieces with pauses
  /gunzip       200; the request body decompressed by Python's gzip module
  /gzip         200 with "Content-Encoding: gzip"; the request body compressed
                (with corrupt=1 the compressed body is cut short)
  /hold         no answer; waits until the client closes the connection
  /held         200; the number of /hold requests still open
  /reset        the connection is reset after the request has been read
  /status/<n>   status <n> with the body "status <n>"
"""
import gzip
import os
import socket
import socketserver
import ssl
import sys
import threading
import time
import zlib

HELD = 0
HELD_LOCK = threading.Lock()


class RequestError(Exception):
    pass


def read_line(f):
    line = f.readline(65537)
    if len(line) > 65536:
        raise RequestError("line too long")
    return line


def read_chunked(f):
    body = b""
    while True:
        size_line = read_line(f)
        size = int(size_line.split(b";")[0].strip(), 16)
        if size == 0:
            while read_line(f) not in (b"\r\n", b"\n", b""):
                pass
            return body
        body += f.read(size)
        f.read(2)


class Handler(socketserver.StreamRequestHandler):
    tls_context = None

    def setup(self):
        self.handshake_failed = False
        if self.tls_context is not None:
            try:
                self.request = self.tls_context.wrap_socket(self.request, server_side=True)
            except OSError:
                # The client refused our certificate, as some tests expect.
                self.handshake_failed = True
        super().setup()

    def handle(self):
        if self.handshake_failed:
            return
        try:
            while self.handle_one():
                pass
        except (OSError, ValueError, RequestError, ssl.SSLError):
            pass

    def handle_one(self):
        f = self.rfile
        request_line = read_line(f)
        if not request_line:
            return False
        head = request_line
        headers = {}
        while True:
            line = read_line(f)
            if not line:
                return False
            head += line
            if line in (b"\r\n", b"\n"):
                break
            name, _, value = line.decode("latin-1").partition(":")
            headers[name.strip().lower()] = value.strip()

        method, target, _ = request_line.decode("latin-1").split(" ", 2)
        path, _, query = target.partition("?")
        params = query.split("&")
        slow = "slow=1" in params

        if path == "/hold":
            return self.hold()
        if path == "/reset":
            self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, b"\x01\x00\x00\x00\x00\x00\x00\x00")
            self.connection.close()
            return False

        body = b""
        if "content-length" in headers:
            remaining = int(headers["content-length"])
            pieces = []
            while remaining > 0:
                piece = f.read(min(remaining, 16384 if slow else 1 << 20))
                if not piece:
                    return False
                pieces.append(piece)
                remaining -= len(piece)
                if slow:
                    time.sleep(0.002)
            body = b"".join(pieces)
        elif headers.get("transfer-encoding", "").lower() == "chunked":
            body = read_chunked(f)

        extra = []
        status = 200
        if path == "/echo":
            payload = head + body
        elif path == "/sink":
            payload = head + b"length=%d crc32=%08x" % (len(body), zlib.crc32(body) & 0xFFFFFFFF)
        elif path == "/gunzip":
            try:
                payload = gzip.decompress(body)
            except (OSError, EOFError, zlib.error):
                status, payload = 400, b"not gzip"
        elif path == "/gzip":
            payload = gzip.compress(body)
            if "corrupt=1" in params:
                payload = payload[:-8]
            extra.append(b"Content-Encoding: gzip")
        elif path == "/held":
            with HELD_LOCK:
                payload = str(HELD).encode()
        elif path == "/headers":
            payload = b"ok"
            extra += [b"X-Twice: a", b"x-other: c", b"X-TWICE:  b ", b"X-Folded: one", b"\ttwo"]
        elif path.startswith("/status/"):
            status = int(path[len("/status/"):])
            payload = b"status %d" % status
        else:
            status, payload = 404, b"no such path"

        if method == "HEAD":
            payload = b""
        response = b"HTTP/1.1 %d X\r\nContent-Type: application/octet-stream\r\nContent-Length: %d\r\n" % (status, len(payload))
        for line in extra:
            response += line + b"\r\n"
        self.wfile.write(response + b"\r\n" + payload)
        self.wfile.flush()
        return True

    def hold(self):
        global HELD
        with HELD_LOCK:
            HELD += 1
        try:
            self.connection.settimeout(30)
            while self.connection.recv(65536):
                pass
        except OSError:
            pass
        finally:
            with HELD_LOCK:
                HELD -= 1
        return False


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    args = sys.argv[1:]
    cert = key = None
    if "--cert" in args:
        cert = args[args.index("--cert") + 1]
        key = args[args.index("--key") + 1]

    plain = Server(("127.0.0.1", 0), Handler)
    threading.Thread(target=plain.serve_forever, daemon=True).start()

    tls_port = 0
    if cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        tls_handler = type("TlsHandler", (Handler,), {"tls_context": context})
        tls = Server(("127.0.0.1", 0), tls_handler)
        threading.Thread(target=tls.serve_forever, daemon=True).start()
        tls_port = tls.server_address[1]

    print(plain.server_address[1], tls_port, flush=True)
    # Run until the test closes our standard input (or exits).
    sys.stdin.buffer.read()
    os._exit(0)


if __name__ == "__main__":
    main()
