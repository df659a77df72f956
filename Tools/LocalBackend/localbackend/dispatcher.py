"""The dispatcher listener: "/dispatcherv2" for signed packets and
"/uploader" for file uploads, with the scripted misbehaviour of the tests."""

import asyncio
import gzip
import hashlib
import hmac
import json
import zlib

from . import services
from .httpcore import DROP, HttpError, Response, json_response
from .state import Refusal

MAX_DELAY = 120.0
REPLACING = {"hold", "drop", "status", "malformed"}    # scripted actions that replace the answer
MALFORMED_BODY = b'{"responses":[{"status":200,"data":'


def signature_ok(body, secret, signature):
    expected = hashlib.md5(body + secret.encode("utf-8")).hexdigest()
    return hmac.compare_digest(expected, signature.strip().lower())


def gunzip(data, limit):
    """Decode one gzip stream of at most `limit` decoded bytes."""
    decoder = zlib.decompressobj(16 + zlib.MAX_WBITS)
    try:
        out = decoder.decompress(data, limit + 1)
    except zlib.error:
        raise HttpError(400, 40001, "Unable to decode gzip body")
    if len(out) > limit:
        raise HttpError(413, 41300, "Decoded packet too large")
    if not decoder.eof or decoder.unused_data:
        raise HttpError(400, 40001, "Unable to decode gzip body")
    return out


def _reject_constant(name):
    raise ValueError("not JSON: " + name)


def _finite_float(text):
    value = float(text)
    if value in (float("inf"), float("-inf")):
        raise ValueError("number out of range: " + text)
    return value


def parse_packet(body):
    try:
        packet = json.loads(body.decode("utf-8"), parse_constant=_reject_constant, parse_float=_finite_float)
    except (UnicodeDecodeError, ValueError, RecursionError):
        return None
    return packet


def packet_problem(packet):
    if not isinstance(packet, dict):
        return "Unable to parse packet"
    pid = packet.get("packetId")
    if not isinstance(pid, (int, float)) or isinstance(pid, bool):
        return "Packet without a numeric packetId"
    if not isinstance(packet.get("sessionId", ""), str) or not isinstance(packet.get("gameId", ""), str):
        return "Packet with a bad sessionId or gameId"
    if not isinstance(packet.get("messages"), list):
        return "Packet without messages"
    return None


def refusal(status, reason_code, message, record):
    record.refusal = {"status": status, "reason_code": reason_code, "status_message": message}
    return json_response(status, dict(record.refusal))


def encode_answer(answer, use_gzip):
    body = json.dumps(answer, separators=(",", ":")).encode("utf-8")
    headers = [("Content-Type", "application/json")]
    if use_gzip:
        body = gzip.compress(body)
        headers.append(("Content-Encoding", "gzip"))
    return Response(200, body, headers)


class DispatcherSite:
    def __init__(self, state, holds):
        self.state = state
        self.holds = holds

    async def handle(self, request, reader):
        path = request.path.rstrip("/")
        if path == "/dispatcherv2":
            return await self.dispatch(request, reader)
        if path == "/uploader":
            return await self.upload(request, reader)
        await request.discard_body(self.state.limits.maxRequestBytes)
        raise HttpError(404, 40400, "Not found")

    # --- scripted behaviour shared by both paths --------------------------------
    async def _misbehave(self, action, request, reader, record):
        """Hold, drop or answer as scripted; None for the actions that do not replace the answer."""
        kind = action["action"]
        if kind == "hold":
            await self.holds.hold(reader, request)
            return DROP
        if kind == "drop":
            return DROP
        if kind == "status":
            headers = [tuple(h) for h in action.get("headers", [])]
            return Response(action["status"], action.get("body", ""), headers)
        if kind == "malformed":
            body = action.get("body")
            body = MALFORMED_BODY if body is None else body.encode("utf-8")
            return Response(200, body, [("Content-Type", "application/json")])
        return None

    @staticmethod
    async def _delay(action):
        if action and action.get("delay"):
            await asyncio.sleep(min(float(action["delay"]), MAX_DELAY))

    # --- /dispatcherv2 ---------------------------------------------------------
    async def dispatch(self, request, reader):
        state = self.state
        record = state.record("dispatcher", request)
        if request.method != "POST":
            await request.discard_body(state.limits.maxRequestBytes)
            return refusal(405, 40500, "Method not allowed", record)
        action = record.action = state.next_action("dispatcher")
        try:
            body = await request.read_body(state.limits.maxRequestBytes)
        except HttpError as err:
            record.refusal = {"status": err.status, "reason_code": err.reason_code, "status_message": err.message}
            raise
        record.set_body(body)
        await self._delay(action)
        kind = action["action"] if action else "normal"
        replaced = kind in REPLACING
        if not replaced or action.get("process", False):
            response = self.answer(request, body, record)
        if replaced:
            return await self._misbehave(action, request, reader, record)
        if not isinstance(response, dict):
            return response
        answer = dict(response)
        if kind == "no_responses":
            answer.pop("responses", None)
        elif kind == "fewer":
            count = action.get("count", len(answer["responses"]) - 1)
            answer["responses"] = answer["responses"][:max(0, count)]
        accept = (request.header("Accept-Encoding") or "").lower()
        record.answer = answer
        return encode_answer(answer, kind == "gzip" or "gzip" in accept)

    def answer(self, request, body, record):
        """The answer object of a packet, or a refusal Response."""
        state = self.state
        app = state.apps.get(request.header("X-APPID") or "")
        encoding = (request.header("Content-Encoding") or "identity").strip().lower()
        try:
            if encoding == "gzip":
                body = gunzip(body, state.limits.maxPacketBytes)
            elif encoding != "identity":
                raise HttpError(415, 41500, "Unsupported Content-Encoding")
        except HttpError as err:
            return refusal(err.status, err.reason_code, err.message, record)
        packet = parse_packet(body)
        record.packet = packet
        if app is None:
            return refusal(403, 40300, "Unknown app id", record)
        signature = request.header("X-SIG")
        if not signature or not signature_ok(body, app.secret, signature):
            return refusal(403, 40301, "Signature does not match", record)
        problem = packet_problem(packet)
        if problem:
            return refusal(400, 40001, problem, record)
        session_id = packet.get("sessionId", "")
        key = (app.app_id, session_id, packet["packetId"])
        digest = hashlib.md5(body).digest()
        replay = state.replays.get(key) if session_id else None
        if replay is not None and replay[0] == digest:
            record.replayed = True
            return replay[1]
        answer = services.run_packet(state, app, packet)
        if session_id:
            state.remember_answer(key, digest, answer)
        return answer

    # --- /uploader -------------------------------------------------------------
    async def upload(self, request, reader):
        state = self.state
        record = state.record("uploader", request)
        limit = state.limits.maxUploadBytes
        if request.method != "PUT":
            await request.discard_body(limit)
            return refusal(405, 40500, "Method not allowed", record)
        upload = state.uploads.get(request.query.get("uploadId", ""))
        if upload is None:
            await request.discard_body(limit)
            return refusal(404, 40401, "Unknown upload", record)
        try:
            session = state.live_session(request.query.get("sessionId", ""), upload.app_id)
            if session.session_id != upload.session_id:
                raise Refusal(403, 40304, "Upload belongs to another session")
        except Refusal as err:
            await request.discard_body(limit)
            return refusal(err.status, err.reason_code, err.message, record)
        action = record.action = state.next_action("uploader")
        if action is not None and action["action"] == "hold":
            await self.holds.hold(reader, request)   # stalls without reading the body
            return DROP
        body = await request.read_body(limit, rate=lambda: state.upload_rate)
        record.set_body(body)
        await self._delay(action)
        if action is not None:
            scripted = await self._misbehave(action, request, reader, record)
            if scripted is not None:
                return scripted
        if len(body) != upload.file_size:
            return refusal(400, 40218, "Upload size does not match the prepared fileSize", record)
        state.store_upload(upload, body)
        answer = {"status": 200, "data": {"fileDetails": dict(upload.details, uploadId=upload.upload_id)}}
        record.answer = answer
        return json_response(200, answer)
