#!/usr/bin/env python3
"""Writes native configuration files ("QuarrowNative.ini").

A file names a main app and any number of child apps. Each app's id and name
are masked with the id key; its signing secret is split into 32 masked shares,
of which the seven named by the key file's share indexes combine (XOR) into the
secret marker followed by the secret. The server URL and app version are plain.

The key material comes from a key file (default: Config/NativeKeys/dev-keys.ini,
the development keys); the native configuration library must be built with the
same file (CMake cache variable QW_NATIVE_KEY_FILE).

Usage:
    native_config_writer.py [--keys KEYS] --input APPS.json [--out QuarrowNative.ini]

APPS.json, for one file (written to --out):
    {
      "server_url": "https://example.invalid/dispatcherv2",
      "app_version": "1.0.0",
      "main": {"app_id": "12345", "app_name": "Game", "secret": "..."},
      "children": [{"app_id": "12346", "app_name": "Child", "secret": "..."}]
    }
or, for several files: {"files": [{"path": "a.ini", ...}, ...]}.

An app's secret is given as "secret" (UTF-8 text) or "secret_hex". Secrets are
never printed. For tests of the reader an app may carry "damage":
    "wrong_marker"     the combined shares open with another marker
    "empty_secret"     allow an empty secret (the shares hold the marker only)
    "short_share:P"    the selected share at position P (1-6) is one byte short
    "long_share:P"     the selected share at position P has one extra byte
"""

import argparse
import hashlib
import hmac
import json
import os
import random
import re
import secrets
import struct
import sys

SHARE_COUNT = 32
SELECTED_COUNT = 7
KEY_SIZE = 32
MARKER_SIZE = 4

DEFAULT_KEY_FILE = os.path.normpath(
    os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Config", "NativeKeys", "dev-keys.ini"))

_SETTINGS = ("id_key", "share_key", "secret_marker", "share_names", "share_indexes")
_NAME_RE = re.compile(r"^[A-Za-z0-9_]+$")
_INDEX_RE = re.compile(r"^(0|[1-9][0-9]?)$")


class WriterError(ValueError):
    """A bad key file or file description."""


class Keys:
    def __init__(self, id_key, share_key, secret_marker, share_names, share_indexes):
        self.id_key = id_key
        self.share_key = share_key
        self.secret_marker = secret_marker
        self.share_names = share_names
        self.share_indexes = share_indexes


def _hex_setting(values, name, size):
    text = values[name]
    if not re.fullmatch(r"[0-9A-Fa-f]+", text) or len(text) != 2 * size:
        raise WriterError("%s must be %d hex digits" % (name, 2 * size))
    return bytes.fromhex(text)


def parse_keys(text, source="key file"):
    values = {}
    for raw in text.splitlines():
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        match = re.fullmatch(r"([a-z_]+)[ \t]*=[ \t]*(.*)", line)
        if not match:
            raise WriterError("%s: unreadable line: %s" % (source, line))
        name, value = match.group(1), match.group(2)
        if name not in _SETTINGS:
            raise WriterError("%s: unknown setting %r" % (source, name))
        if name in values:
            raise WriterError("%s: setting %r given twice" % (source, name))
        values[name] = value
    for name in _SETTINGS:
        if name not in values:
            raise WriterError("%s: setting %r is missing" % (source, name))

    names = [n.strip() for n in values["share_names"].split(",")]
    for n in names:
        if not _NAME_RE.match(n):
            raise WriterError("%s: share name %r must be letters, digits and '_'" % (source, n))
        if n in ("app_id", "app_name"):
            raise WriterError("%s: share name %r collides with an app key" % (source, n))
    if len(set(names)) != len(names):
        raise WriterError("%s: share names must be distinct" % source)
    if len(names) != SHARE_COUNT:
        raise WriterError("%s: share_names must hold %d names" % (source, SHARE_COUNT))

    indexes = []
    for raw_index in values["share_indexes"].split(","):
        index = raw_index.strip()
        if not _INDEX_RE.match(index) or int(index) >= SHARE_COUNT:
            raise WriterError("%s: share index %r must be a number from 0 to 31" % (source, index))
        indexes.append(int(index))
    if len(set(indexes)) != len(indexes):
        raise WriterError("%s: share indexes must be distinct" % source)
    if len(indexes) != SELECTED_COUNT:
        raise WriterError("%s: share_indexes must hold %d indexes" % (source, SELECTED_COUNT))

    return Keys(_hex_setting(values, "id_key", KEY_SIZE), _hex_setting(values, "share_key", KEY_SIZE),
                _hex_setting(values, "secret_marker", MARKER_SIZE), names, indexes)


def load_keys(path=DEFAULT_KEY_FILE):
    with open(path, "r", encoding="utf-8") as handle:
        return parse_keys(handle.read(), path)


def keystream(key, salt, size):
    """HMAC-SHA-256(key, salt || uint32 counter, little-endian), counter 0, 1, ..."""
    out = bytearray()
    counter = 0
    while len(out) < size:
        block = hmac.new(key, salt + struct.pack("<I", counter), hashlib.sha256).digest()
        out += block[:size - len(out)]
        counter += 1
    return bytes(out)


def xor_bytes(a, b):
    return bytes(x ^ y for x, y in zip(a, b))


def mask(key, value, rng):
    salt = bytes(rng.getrandbits(8) for _ in range(len(value)))
    return "%s:%s" % (xor_bytes(value, keystream(key, salt, len(value))).hex(), salt.hex())


def _random_bytes(rng, size):
    return bytes(rng.getrandbits(8) for _ in range(size))


def _parse_damage(damage):
    if damage is None:
        return None, None
    kind, _, position = str(damage).partition(":")
    if kind in ("wrong_marker", "empty_secret") and not position:
        return kind, None
    if kind in ("short_share", "long_share") and position.isdigit() and 1 <= int(position) < SELECTED_COUNT:
        return kind, int(position)
    raise WriterError("unknown damage %r" % damage)


def make_shares(keys, secret, rng, damage=None):
    """The 32 plain shares, in share-name order."""
    kind, position = _parse_damage(damage)
    if not secret and kind != "empty_secret":
        raise WriterError("an app secret must not be empty")
    marker = keys.secret_marker
    if kind == "wrong_marker":
        marker = bytes([marker[0] ^ 0x5A]) + marker[1:]
    combined = marker + secret
    size = len(combined)
    shares = [_random_bytes(rng, size) for _ in range(SHARE_COUNT)]
    first = combined
    for index in keys.share_indexes[1:]:
        first = xor_bytes(first, shares[index])
    shares[keys.share_indexes[0]] = first
    if kind == "short_share":
        index = keys.share_indexes[position]
        shares[index] = shares[index][:-1]
    elif kind == "long_share":
        index = keys.share_indexes[position]
        shares[index] = shares[index] + _random_bytes(rng, 1)
    return shares


def _secret_of(app):
    if "secret_hex" in app:
        return bytes.fromhex(app["secret_hex"])
    return app.get("secret", "").encode("utf-8")


def _plain_value(name, value):
    if any(c in value for c in "\r\n") or value != value.strip(" \t"):
        raise WriterError("%s must be one line without leading or trailing blanks" % name)
    return value


def _app_lines(keys, app, rng, id_section, share_section):
    app_id = app.get("app_id", "")
    if not app_id:
        raise WriterError("every app needs an app_id")
    lines = ["[%s]" % id_section,
             "app_id = " + mask(keys.id_key, app_id.encode("utf-8"), rng),
             "app_name = " + mask(keys.id_key, app.get("app_name", "").encode("utf-8"), rng)]
    if share_section != id_section:
        lines += ["", "[%s]" % share_section]
    shares = make_shares(keys, _secret_of(app), rng, app.get("damage"))
    order = list(range(SHARE_COUNT))
    rng.shuffle(order)
    for k in order:
        lines.append("%s = %s" % (keys.share_names[k], mask(keys.share_key, shares[k], rng)))
    return lines + [""]


def render(keys, description, rng=None):
    """The text of one native configuration file."""
    rng = rng or secrets.SystemRandom()
    if "main" not in description:
        raise WriterError("the description needs a main app")
    lines = ["; Quarrow native configuration, written by NativeConfigWriter.", ""]
    lines += _app_lines(keys, description["main"], rng, "credentials", "client_tuning")
    for n, child in enumerate(description.get("children", [])):
        section = "child_%d" % n
        lines += _app_lines(keys, child, rng, section, section)
    lines += ["[config]",
              "server_url = " + _plain_value("server_url", description.get("server_url", "")),
              "app_version = " + _plain_value("app_version", description.get("app_version", "")),
              ""]
    return "\n".join(lines)


def write_file(keys, description, path, rng=None):
    text = render(keys, description, rng)
    with open(path, "w", encoding="utf-8", newline="\n") as handle:
        handle.write(text)


def main(argv=None):
    parser = argparse.ArgumentParser(description="Write QuarrowNative.ini files.")
    parser.add_argument("--keys", default=DEFAULT_KEY_FILE, help="key file (default: the development keys)")
    parser.add_argument("--input", required=True, help="JSON description of the file(s), '-' for standard input")
    parser.add_argument("--out", help="output file for a single-file description")
    parser.add_argument("--seed", type=int, help="seed the masking salts and shares (tests only)")
    args = parser.parse_args(argv)

    try:
        keys = load_keys(args.keys)
        if args.input == "-":
            description = json.load(sys.stdin)
        else:
            with open(args.input, "r", encoding="utf-8") as handle:
                description = json.load(handle)
        rng = random.Random(args.seed) if args.seed is not None else secrets.SystemRandom()
        if "files" in description:
            for entry in description["files"]:
                write_file(keys, entry, entry["path"], rng)
        elif args.out:
            write_file(keys, description, args.out, rng)
        else:
            raise WriterError("--out is required for a single-file description")
    except (OSError, ValueError, KeyError) as error:
        print("native_config_writer: %s" % error, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
