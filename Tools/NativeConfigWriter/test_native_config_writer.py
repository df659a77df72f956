"""Tests of the native configuration writer.

The written files are read back here with a small reader of their own; the C++
library's tests check that the library reads them too.
"""

import json
import os
import random
import re
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import native_config_writer as writer  # noqa: E402

KEY_FILE = os.environ.get("QW_NATIVE_KEY_FILE", writer.DEFAULT_KEY_FILE)


def read_sections(text):
    sections = {}
    current = None
    for line in text.split("\n"):
        line = line.strip()
        if not line or line[0] in "#;":
            continue
        if line.startswith("[") and line.endswith("]"):
            current = sections.setdefault(line[1:-1], {})
            continue
        key, _, value = line.partition("=")
        current[key.strip()] = value.strip()
    return sections


def unmask(key, value):
    data_hex, _, salt_hex = value.partition(":")
    data, salt = bytes.fromhex(data_hex), bytes.fromhex(salt_hex)
    assert len(data) == len(salt)
    return writer.xor_bytes(data, writer.keystream(key, salt, len(data)))


def open_shares(keys, section):
    shares = [unmask(keys.share_key, section[name]) for name in keys.share_names]
    combined = shares[keys.share_indexes[0]]
    for index in keys.share_indexes[1:]:
        combined = writer.xor_bytes(combined, shares[index])
    return shares, combined


class WriterTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.keys = writer.load_keys(KEY_FILE)

    def description(self, **main):
        app = {"app_id": "20001", "app_name": "Main Game", "secret": "main-secret-\u00e9-0123456789abcdef"}
        app.update(main)
        return {
            "server_url": "https://api.example.invalid/dispatcherv2",
            "app_version": "2.4.1",
            "main": app,
            "children": [
                {"app_id": "20002", "app_name": "Child A", "secret_hex": "00ff10203040"},
                {"app_id": "20003", "app_name": "", "secret": "c"},
            ],
        }

    def test_apps_round_trip(self):
        sections = read_sections(writer.render(self.keys, self.description()))
        expected = [("credentials", "client_tuning", b"20001", "Main Game".encode(),
                     "main-secret-\u00e9-0123456789abcdef".encode()),
                    ("child_0", "child_0", b"20002", b"Child A", bytes.fromhex("00ff10203040")),
                    ("child_1", "child_1", b"20003", b"", b"c")]
        for id_section, share_section, app_id, app_name, secret in expected:
            with self.subTest(section=id_section):
                self.assertEqual(unmask(self.keys.id_key, sections[id_section]["app_id"]), app_id)
                self.assertEqual(unmask(self.keys.id_key, sections[id_section]["app_name"]), app_name)
                shares = sections[share_section]
                self.assertEqual(set(self.keys.share_names) - set(shares), set())
                for name in self.keys.share_names:
                    self.assertRegex(shares[name], r"^[0-9a-f]*:[0-9a-f]*$")
                _, combined = open_shares(self.keys, shares)
                self.assertEqual(combined, self.keys.secret_marker + secret)
        self.assertEqual(sections["config"], {"server_url": "https://api.example.invalid/dispatcherv2",
                                              "app_version": "2.4.1"})
        self.assertNotIn("child_2", sections)

    def test_masks_are_salted_and_secret_absent(self):
        description = self.description()
        first, second = writer.render(self.keys, description), writer.render(self.keys, description)
        self.assertNotEqual(read_sections(first)["credentials"]["app_id"],
                            read_sections(second)["credentials"]["app_id"])
        for text in (first, second):
            self.assertNotIn("main-secret", text)
            # The plain id is no value of the file (as a substring it may turn up in random hex).
            values = [value for section in read_sections(text).values() for value in section.values()]
            self.assertNotIn("20001", values)
            self.assertFalse(any(value.startswith("20001") for value in values))
            self.assertNotIn("main-secret".encode().hex(), text)

    def test_seed_makes_output_repeatable(self):
        description = self.description()
        self.assertEqual(writer.render(self.keys, description, random.Random(7)),
                         writer.render(self.keys, description, random.Random(7)))

    def test_damage(self):
        secret = "main-secret-\u00e9-0123456789abcdef".encode()
        full = len(self.keys.secret_marker) + len(secret)
        for position in range(1, 7):
            for kind, delta in (("short_share", -1), ("long_share", 1)):
                with self.subTest(kind=kind, position=position):
                    sections = read_sections(writer.render(self.keys, self.description(damage="%s:%d" % (kind, position))))
                    shares, _ = open_shares(self.keys, sections["client_tuning"])
                    damaged = self.keys.share_indexes[position]
                    self.assertEqual(len(shares[damaged]), full + delta)
                    others = [len(s) for k, s in enumerate(shares) if k != damaged]
                    self.assertEqual(set(others), {full})
        sections = read_sections(writer.render(self.keys, self.description(damage="wrong_marker")))
        _, combined = open_shares(self.keys, sections["client_tuning"])
        self.assertNotEqual(combined[:4], self.keys.secret_marker)
        self.assertEqual(combined[4:], secret)
        sections = read_sections(writer.render(self.keys, self.description(secret="", damage="empty_secret")))
        self.assertEqual(open_shares(self.keys, sections["client_tuning"])[1], self.keys.secret_marker)

    def test_rejected_descriptions(self):
        cases = {
            "empty secret": self.description(secret=""),
            "no app id": self.description(app_id=""),
            "unknown damage": self.description(damage="short_share:7"),
            "multi-line url": dict(self.description(), server_url="https://a\n[credentials]"),
            "blank-padded version": dict(self.description(), app_version=" 1.0"),
        }
        for name, description in cases.items():
            with self.subTest(name):
                with self.assertRaises(writer.WriterError):
                    writer.render(self.keys, description)

    def test_rejected_key_files(self):
        with open(KEY_FILE, encoding="utf-8") as handle:
            good = handle.read()
        names = [n.strip() for n in re.search(r"^share_names\s*=(.*)$", good, re.M).group(1).split(",")]
        indexes = [i.strip() for i in re.search(r"^share_indexes\s*=(.*)$", good, re.M).group(1).split(",")]

        def with_setting(name, value):
            return re.sub(r"^%s\s*=.*$" % name, lambda _: "%s = %s" % (name, value), good, flags=re.M)

        writer.parse_keys(good)
        cases = {
            "short id key": with_setting("id_key", "00" * 31),
            "non-hex share key": with_setting("share_key", "zz" * 32),
            "long marker": with_setting("secret_marker", "00" * 5),
            "31 names": with_setting("share_names", ", ".join(names[:31])),
            "duplicate name": with_setting("share_names", ", ".join(names[:31] + names[:1])),
            "name app_id": with_setting("share_names", ", ".join(names[:31] + ["app_id"])),
            "name with '='": with_setting("share_names", ", ".join(names[:31] + ["a=b"])),
            "index 32": with_setting("share_indexes", ", ".join(["32"] + indexes[1:])),
            "duplicate index": with_setting("share_indexes", ", ".join(indexes[:1] * 7)),
            "six indexes": with_setting("share_indexes", ", ".join(indexes[:6])),
            "missing setting": re.sub(r"^secret_marker\s*=.*$", "", good, flags=re.M),
            "repeated setting": good + "\nid_key = " + "00" * 32 + "\n",
            "unknown setting": good + "\nextra = 1\n",
        }
        for name, text in cases.items():
            with self.subTest(name):
                with self.assertRaises(writer.WriterError):
                    writer.parse_keys(text)

    def test_command_line_writes_single_and_batch_descriptions(self):
        with tempfile.TemporaryDirectory() as directory:
            input_path = os.path.join(directory, "apps.json")
            single = os.path.join(directory, "QuarrowNative.ini")
            with open(input_path, "w", encoding="utf-8") as handle:
                json.dump(self.description(), handle)
            self.assertEqual(writer.main(["--keys", KEY_FILE, "--input", input_path, "--out", single]), 0)
            with open(single, encoding="utf-8") as handle:
                sections = read_sections(handle.read())
            self.assertEqual(unmask(self.keys.id_key, sections["child_0"]["app_id"]), b"20002")

            batch = {"files": [dict(self.description(), path=os.path.join(directory, "%d.ini" % i)) for i in range(2)]}
            with open(input_path, "w", encoding="utf-8") as handle:
                json.dump(batch, handle)
            self.assertEqual(writer.main(["--keys", KEY_FILE, "--input", input_path]), 0)
            for i in range(2):
                self.assertTrue(os.path.exists(os.path.join(directory, "%d.ini" % i)))

            with open(input_path, "w", encoding="utf-8") as handle:
                json.dump(self.description(secret=""), handle)
            self.assertEqual(writer.main(["--keys", KEY_FILE, "--input", input_path, "--out", single]), 1)


if __name__ == "__main__":
    unittest.main()
