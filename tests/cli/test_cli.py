#!/usr/bin/env python3
"""Runs the varnel tool as a process and checks what a user sees: output, messages, exit codes.

Usage: test_cli.py --varnel PATH --examples DIR [unittest arguments, e.g. a test class]
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import unittest

VARNEL = None
EXAMPLES = None


def run(*args, stdin=b"", cwd=None):
    """Runs the tool; returns (exit code, stdout bytes, stderr text)."""
    proc = subprocess.run([VARNEL, *args], input=stdin, capture_output=True, cwd=cwd,
                          timeout=120)
    return proc.returncode, proc.stdout, proc.stderr.decode("utf-8", "replace")


class ToolTestCase(unittest.TestCase):
    def assertUsageError(self, args, mentions, stdin=b""):
        """Exit 2, nothing on stdout, one line on stderr that names the problem."""
        code, out, err = run(*args, stdin=stdin)
        self.assertEqual(code, 2, f"{args}: {err}")
        self.assertEqual(out, b"", args)
        self.assertEqual(err.count("\n"), 1, f"{args}: not one line: {err!r}")
        self.assertTrue(err.startswith("varnel: "), err)
        for word in mentions:
            self.assertIn(word, err, args)
        return err


class UsageTest(ToolTestCase):
    def test_version_prints_the_library_version(self):
        for flag in ("--version", "-V"):
            code, out, err = run(flag)
            self.assertEqual((code, err), (0, ""))
            self.assertEqual(out, b"varnel Version 2.1d3, 11/18/98\n")

    def test_help_texts(self):
        cases = [
            (["--help"], b"Commands:"),
            (["-h"], b"Commands:"),
            (["help"], b"Commands:"),
            (["convert", "--help"], b"--on-error=POLICY"),
            (["help", "convert"], b"--on-error=POLICY"),
            (["list", "--help"], b"--json"),
            (["help", "list"], b"--json"),
            # Help wins over everything else on the line, as users expect.
            (["convert", "-f", "nonsense", "--help"], b"--on-error=POLICY"),
        ]
        for args, marker in cases:
            with self.subTest(args=args):
                code, out, err = run(*args)
                self.assertEqual((code, err), (0, ""))
                self.assertIn(marker, out)
                self.assertTrue(out.startswith(b"Usage: varnel"), out[:40])

    def test_bad_command_lines(self):
        cases = [
            ([], ["no command", "--help"]),
            (["frobnicate"], ["unknown command 'frobnicate'", "--help"]),
            (["--frobnicate"], ["unknown option '--frobnicate'", "--help"]),
            (["convert", "--frobnicate"], ["unknown option '--frobnicate'", "convert --help"]),
            (["convert", "-x"], ["unknown option '-x'"]),
            (["convert", "-f"], ["-f needs a value"]),
            (["convert", "--to"], ["--to needs a value"]),
            (["convert", "-o", ""], ["-o needs a file name"]),
            (["convert", "--on-error=ignore"], ["'ignore'", "replace, skip or fail"]),
            (["convert", "--on-error"], ["--on-error needs a value"]),
            (["convert", "--on-error=fail", "--substitute=?"], ["--substitute", "replace"]),
            (["convert", "--help=yes"], ["--help takes no value"]),
            (["list", "extra"], ["takes no arguments"]),
            (["list", "--json=1"], ["--json takes no value"]),
            (["list", "--all"], ["unknown option '--all'", "list --help"]),
            (["help", "convert", "list"], ["at most one command"]),
            (["help", "frobnicate"], ["unknown command 'frobnicate'"]),
        ]
        for args, mentions in cases:
            with self.subTest(args=args):
                self.assertUsageError(args, mentions)

    def test_unreadable_inputs_are_reported_before_any_output(self):
        with tempfile.TemporaryDirectory() as tmp:
            missing = os.path.join(tmp, "missing.txt")
            out = os.path.join(tmp, "out.txt")
            for args, mentions in [
                (["convert", "-f", "Latin1", "-t", "ASCII", missing], ["cannot read", "missing.txt"]),
                (["convert", "-f", "Latin1", "-t", "ASCII", tmp], ["is a directory"]),
                (["convert", "-f", "Latin1", "-t", "ASCII", "-o", out, missing], ["missing.txt"]),
            ]:
                with self.subTest(args=args):
                    self.assertUsageError(args, mentions)
            self.assertFalse(os.path.exists(out), "OUT was created for a failed check")
            self.assertEqual(os.listdir(tmp), [], "a temporary file was left behind")



def manifest():
    """[(sample, path, encoding)] of the shipped samples; the masters are UTF-8."""
    rows = []
    with open(os.path.join(EXAMPLES, "samples", "manifest.tsv"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            sample, path, encoding = line.rstrip("\n").split("\t")
            rows.append((sample, os.path.join(EXAMPLES, "samples", path), encoding))
    return rows


def master_text(sample):
    with open(os.path.join(EXAMPLES, "samples", sample + ".txt"), "rb") as f:
        return f.read()


def registry():
    code, out, err = run("list", "--json")
    assert code == 0, err
    return json.loads(out)


# Encodings whose encoders have free choices (escape placement, direct characters), so that
# another encoder's bytes for the same text may differ without either being wrong.
FREE_FORM = {"UTF-7", "ISO-2022-JP", "ISO-2022-KR", "HZ"}


class ListTest(ToolTestCase):
    def test_json_describes_each_encoding(self):
        entries = registry()
        by_name = {e["name"]: e for e in entries}
        self.assertEqual(len(by_name), len(entries), "names repeat")
        self.assertEqual(len({e["id"] for e in entries}), len(entries), "identifiers repeat")
        self.assertEqual(by_name["Latin1"]["mime"], "ISO-8859-1")
        self.assertEqual(by_name["Latin1"]["codepage"], 819)
        self.assertIn("ISO_8859-1:1987", by_name["Latin1"]["aliases"])
        self.assertNotIn("Latin1", by_name["Latin1"]["aliases"])
        self.assertIsNone(by_name["Latin2"]["codepage"])
        self.assertIsNone(by_name["Thai"]["mime"])
        self.assertEqual(by_name["UTF8"]["aliases"], ["UTF-8"])
        self.assertEqual((by_name["Unicode20"]["kind"], by_name["Unicode20"]["input"]),
                         ("16-bit", False))
        self.assertEqual((by_name["cp1252"]["kind"], by_name["cp1252"]["input"],
                          by_name["cp1252"]["output"]), ("byte", True, True))
        # Unnamed variants are listed under their composed names.
        self.assertIn("Unicode11:UTF8", by_name)

    def test_table_has_one_line_per_encoding(self):
        code, out, err = run("list")
        self.assertEqual((code, err), (0, ""))
        lines = out.decode("ascii").splitlines()
        self.assertTrue(lines[0].startswith("NAME"))
        self.assertEqual([l.split()[0] for l in lines[1:]], [e["name"] for e in registry()])

    def test_every_listed_name_is_accepted_by_convert(self):
        for entry in registry():
            if entry["kind"] != "byte":
                continue
            for name in [entry["name"], *entry["aliases"]] + ([entry["mime"]] if entry["mime"] else []):
                with self.subTest(name=name):
                    code, out, err = run("convert", "-f", name, stdin=b"")
                    self.assertEqual((code, out, err), (0, b"", ""))
                    if entry["output"]:
                        code, out, err = run("convert", "-t", name, stdin=b"")
                        self.assertEqual((code, err), (0, ""))


class SampleTests:
    """Checks of the shipped samples; each subclass covers one family of encodings."""

    SAMPLES = set()
    ENCODINGS = None  # None: every encoding the samples ship in

    def rows(self):
        return [(sample, path, enc) for sample, path, enc in manifest()
                if sample in self.SAMPLES and (self.ENCODINGS is None or enc in self.ENCODINGS)]

    def test_shipped_samples_decode_to_their_text(self):
        for sample, path, encoding in self.rows():
            with self.subTest(path=os.path.basename(path)):
                code, out, err = run("convert", "-f", encoding, path)
                self.assertEqual((code, err), (0, ""))
                self.assertEqual(out.decode("utf-8"), master_text(sample).decode("utf-8"))

    def test_encoding_the_texts_gives_the_shipped_bytes(self):
        # The copies were made with Python's codecs: an independent encoder.
        for sample, path, encoding in self.rows():
            if encoding in FREE_FORM:
                continue
            with self.subTest(path=os.path.basename(path)):
                code, out, err = run("convert", "-t", encoding,
                                     os.path.join(EXAMPLES, "samples", sample + ".txt"))
                self.assertEqual((code, err), (0, ""))
                with open(path, "rb") as f:
                    self.assertEqual(out, f.read())

    def test_round_trip_through_every_encoding_that_holds_the_text(self):
        writable = [e["name"] for e in registry() if e["kind"] == "byte" and e["output"]]
        for sample in sorted({row[0] for row in self.rows()}):
            text = master_text(sample)
            holders = set()
            for name in writable:
                with self.subTest(sample=sample, encoding=name):
                    code, encoded, err = run("convert", "-t", name, "--on-error=fail", stdin=text)
                    if code == 1:
                        self.assertIn("cannot be written in", err)
                        continue
                    self.assertEqual((code, err), (0, ""))
                    holders.add(name)
                    code, back, err = run("convert", "-f", name, stdin=encoded)
                    self.assertEqual((code, err), (0, ""))
                    self.assertEqual(back, text)
            # The encodings the sample ships in must be among those that hold it.
            for _, _, name in (row for row in self.rows() if row[0] == sample):
                code, *_ = run("convert", "-t", name, "--on-error=fail", stdin=text)
                self.assertEqual(code, 0, f"{sample} cannot be written in {name}")
            self.assertIn("UTF8", holders)


class AlphabeticSampleTest(SampleTests, ToolTestCase):
    SAMPLES = {"latin", "cyrillic", "greek"}
    ENCODINGS = {"UTF-8", "ISO-8859-1", "cp1252", "cp850", "cp437", "IBM037", "UCS-2", "cp1251",
                 "ISO-8859-5", "ISO-8859-7"}


class Utf7SampleTest(SampleTests, ToolTestCase):
    SAMPLES = {"latin"}
    ENCODINGS = {"UTF-7"}


class FullRegistryTest(ToolTestCase):
    def test_every_encoding_is_listed(self):
        entries = registry()
        self.assertEqual(len(entries), 62)
        self.assertEqual(len([e for e in entries if e["kind"] == "byte"]), 58)
        by_name = {e["name"]: e for e in entries}
        self.assertEqual(by_name["Shift-JIS"]["mime"], "Shift_JIS")
        self.assertIn("SJIS", by_name["Shift-JIS"]["aliases"])
        self.assertIsNone(by_name["Shift-JIS"]["codepage"])
        self.assertEqual((by_name["JapaneseAutoDetect"]["input"],
                          by_name["JapaneseAutoDetect"]["output"]), (True, False))


class CjkSampleTest(SampleTests, ToolTestCase):
    SAMPLES = {"japanese", "korean", "chinese-simplified", "chinese-traditional"}


class ErrorPolicyTest(ToolTestCase):
    BAD_UTF8 = b"ab\xffcd"

    def test_decoding_problems(self):
        cases = [
            ([], 0, "ab\ufffdcd".encode()),
            (["--on-error=replace"], 0, "ab\ufffdcd".encode()),
            (["--on-error=skip"], 0, b"abcd"),
        ]
        for flags, status, expected in cases:
            with self.subTest(flags=flags):
                code, out, err = run("convert", *flags, stdin=self.BAD_UTF8)
                self.assertEqual((code, err), (status, ""))
                self.assertEqual(out, expected)

    def test_fail_names_the_byte_offset(self):
        code, out, err = run("convert", "--on-error=fail", stdin=self.BAD_UTF8)
        self.assertEqual(code, 1)
        self.assertEqual(err.count("\n"), 1, err)
        self.assertIn("standard input", err)
        self.assertIn("byte offset 2 (0xFF)", err)
        self.assertTrue("ab\ufffdcd".encode().startswith(out), out)

    def test_fail_offset_counts_across_read_pieces_and_files(self):
        with tempfile.TemporaryDirectory() as tmp:
            good = os.path.join(tmp, "good.txt")
            bad = os.path.join(tmp, "bad.txt")
            with open(good, "wb") as f:
                f.write(b"x" * 100000)
            with open(bad, "wb") as f:
                f.write(b"y" * 200000 + b"\x80" + b"z")
            code, _, err = run("convert", "-f", "ASCII", "--on-error=fail",
                               good, bad)
            self.assertEqual(code, 1, err)
            self.assertIn("bad.txt", err)
            self.assertIn("byte offset 200000 (0x80)", err)

    def test_input_cut_off_at_the_end(self):
        cases = [
            ("UTF-8", b"ab\xe3\x81", "ab", "byte offset 2 (0xE3)"),
            ("UTF-8", b"\xf0\x9f\x98", "", "byte offset 0 (0xF0)"),
            ("UTF-8", b"x" * 70000 + b"\xc3", "x" * 70000, "byte offset 70000 (0xC3)"),
            ("UCS-2", b"\xff\xfea\x00b", "a", "byte offset 4 (0x62)"),
            ("BMP", b"\x00", "", "byte offset 0 (0x00)"),
        ]
        for encoding, data, text, where in cases:
            with self.subTest(encoding=encoding, size=len(data)):
                code, out, err = run("convert", "-f", encoding, "--on-error=fail", stdin=data)
                self.assertEqual(code, 1, err)
                self.assertEqual(err.count("\n"), 1, err)
                self.assertIn(where, err)
                self.assertIn("cuts off", err)
                code, out, err = run("convert", "-f", encoding, stdin=data)
                self.assertEqual((code, err), (0, ""))
                self.assertEqual(out, (text + "\ufffd").encode())
                code, out, err = run("convert", "-f", encoding, "--on-error=skip", stdin=data)
                self.assertEqual((code, err), (0, ""))
                self.assertEqual(out, text.encode())

    def test_encoding_problems(self):
        text = "aé€b".encode()
        cases = [
            ([], b"a\xe9\x1ab"),
            (["--substitute=?"], b"a\xe9?b"),
            (["--substitute=<?>"], b"a\xe9<?>b"),
            (["--substitute="], b"a\xe9b"),
            (["--on-error=skip"], b"a\xe9b"),
        ]
        for flags, expected in cases:
            with self.subTest(flags=flags):
                code, out, err = run("convert", "-t", "ISO-8859-1", *flags, stdin=text)
                self.assertEqual((code, err), (0, ""))
                self.assertEqual(out, expected)
        code, _, err = run("convert", "-t", "ISO-8859-1", "--on-error=fail", stdin=text)
        self.assertEqual(code, 1)
        self.assertIn("character offset 2 (U+20AC)", err)
        self.assertIn("ISO-8859-1", err)


    def test_bad_substitutes_are_usage_errors(self):
        self.assertUsageError(["convert", "-t", "ASCII", "--substitute=é"],
                              ["--substitute", "ASCII"])
        self.assertUsageError(["convert", "-t", "ASCII", b"--substitute=\xff".decode("latin-1")],
                              ["--substitute"])


class OutputTest(ToolTestCase):
    def test_output_file_is_written_and_replaced_atomically(self):
        with tempfile.TemporaryDirectory() as tmp:
            out = os.path.join(tmp, "out.txt")
            with open(out, "wb") as f:
                f.write(b"old")
            os.chmod(out, 0o640)
            code, stdout, err = run("convert", "-t", "UCS-2", "-o", out, stdin="hé".encode())
            self.assertEqual((code, stdout, err), (0, b"", ""))
            with open(out, "rb") as f:
                self.assertEqual(f.read().decode("utf-16"), "hé")
            self.assertEqual(os.stat(out).st_mode & 0o777, 0o640)
            self.assertEqual(os.listdir(tmp), ["out.txt"])

    def test_failed_conversion_leaves_output_untouched(self):
        with tempfile.TemporaryDirectory() as tmp:
            out = os.path.join(tmp, "out.txt")
            with open(out, "wb") as f:
                f.write(b"old")
            code, _, err = run("convert", "-t", "ASCII", "--on-error=fail", "-o", out,
                               stdin="naïve".encode())
            self.assertEqual(code, 1, err)
            with open(out, "rb") as f:
                self.assertEqual(f.read(), b"old")
            self.assertEqual(os.listdir(tmp), ["out.txt"])

    def test_interrupted_conversion_leaves_no_file(self):
        import signal
        import time
        with tempfile.TemporaryDirectory() as tmp:
            out = os.path.join(tmp, "out.txt")
            proc = subprocess.Popen([VARNEL, "convert", "-o", out], stdin=subprocess.PIPE,
                                    stderr=subprocess.PIPE)
            proc.stdin.write(b"half of the text")
            proc.stdin.flush()
            # The temporary file appears once the output is open; then interrupt.
            deadline = time.monotonic() + 10
            while not os.listdir(tmp) and time.monotonic() < deadline:
                time.sleep(0.01)
            self.assertTrue(os.listdir(tmp), "no temporary file was made")
            proc.send_signal(signal.SIGINT)
            self.assertEqual(proc.wait(timeout=10), -signal.SIGINT)
            proc.stdin.close()
            proc.stderr.close()
            self.assertEqual(os.listdir(tmp), [])

    def test_more_inputs_than_open_files_allowed(self):
        import resource
        with tempfile.TemporaryDirectory() as tmp:
            paths = []
            for i in range(200):
                paths.append(os.path.join(tmp, f"{i:03}.txt"))
                with open(paths[-1], "wb") as f:
                    f.write(f"{i} ".encode())

            def few_descriptors():
                resource.setrlimit(resource.RLIMIT_NOFILE, (64, 64))

            proc = subprocess.run([VARNEL, "convert", *paths], capture_output=True, timeout=60,
                                  preexec_fn=few_descriptors)
            self.assertEqual((proc.returncode, proc.stderr), (0, b""))
            self.assertEqual(proc.stdout, "".join(f"{i} " for i in range(200)).encode())

    def test_a_file_can_be_converted_in_place(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "text.txt")
            with open(path, "wb") as f:
                f.write("Grüße".encode("latin-1"))
            code, _, err = run("convert", "-f", "Latin1", "-o", path, path)
            self.assertEqual((code, err), (0, ""))
            with open(path, "rb") as f:
                self.assertEqual(f.read(), "Grüße".encode())

    def test_setup_errors_create_no_output(self):
        with tempfile.TemporaryDirectory() as tmp:
            out = os.path.join(tmp, "out.txt")
            cases = [
                (["-f", "no-such-encoding"], ["unknown encoding 'no-such-encoding'", "varnel list"]),
                (["-t", "klingon"], ["unknown encoding 'klingon'"]),
                (["-f", "Unicode"], ["16-bit", "Unicode:UTF-8"]),
                (["-o", os.path.join(tmp, "no-dir", "out.txt")], ["cannot create"]),
            ]
            for flags, mentions in cases:
                with self.subTest(flags=flags):
                    args = ["convert", *flags]
                    if "-o" not in flags:
                        args += ["-o", out]
                    self.assertUsageError(args, mentions, stdin=b"text")
            self.assertEqual(os.listdir(tmp), [])


class StatefulTest(ToolTestCase):
    """Shift states and detection across the whole stream, with the CJK encodings."""

    def test_substitute_keeps_a_stateful_encoding_well_formed(self):
        # The substitute is encoded like the text around it, inside the same shift state.
        code, out, err = run("convert", "-t", "ISO-2022-JP", "--substitute=〓",
                             stdin="日本é語".encode())
        self.assertEqual((code, err), (0, ""))
        self.assertEqual(out.decode("iso2022_jp"), "日本〓語")

    def test_several_inputs_make_one_output_stream(self):
        with tempfile.TemporaryDirectory() as tmp:
            paths = []
            for i, text in enumerate(["一", "二"]):
                paths.append(os.path.join(tmp, f"{i}.txt"))
                with open(paths[-1], "wb") as f:
                    f.write(text.encode("utf-16"))  # each with its own byte-order mark
            code, out, err = run("convert", "-f", "UCS-2", "-t", "ISO-2022-JP", *paths)
            self.assertEqual((code, err), (0, ""))
            self.assertEqual(out.decode("iso2022_jp"), "一二")
            # One return to ASCII at the very end, none between the files.
            self.assertEqual(out.count(b"\x1b(B"), 1, out)

    def test_auto_detection_cannot_be_written(self):
        self.assertUsageError(["convert", "-t", "JapaneseAutoDetect"], ["can only be read", "-t"])

    def test_auto_detection_as_input(self):
        sample = [row for row in manifest() if row[2] == "EUC-JP"][0]
        code, out, err = run("convert", "-f", "JapaneseAutoDetect", sample[1])
        self.assertEqual((code, err), (0, ""))
        self.assertEqual(out, master_text("japanese"))


class StreamingTest(ToolTestCase):
    def test_large_input_streams_in_bounded_memory(self):
        import resource
        import threading
        size = 160 << 20
        chunk = ("Grüße aus Köln, 日本語のテキスト. " * 1000).encode()
        proc = subprocess.Popen([VARNEL, "convert", "-t", "UCS-2"], stdin=subprocess.PIPE,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)

        def feed():
            sent = 0
            while sent < size:
                proc.stdin.write(chunk)
                sent += len(chunk)
            proc.stdin.close()

        writer = threading.Thread(target=feed)
        writer.start()
        produced = 0
        while True:
            block = proc.stdout.read(1 << 20)
            if not block:
                break
            produced += len(block)
        writer.join()
        err = proc.stderr.read()
        self.assertEqual(proc.wait(), 0, err)
        sent = -(-size // len(chunk)) * len(chunk)
        units = len(chunk.decode("utf-8")) * (sent // len(chunk))
        self.assertEqual(produced, 2 + 2 * units)
        peak_kib = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
        self.assertLess(peak_kib, 128 << 10, f"peak memory {peak_kib} KiB for a {size >> 20} MiB input")

    def test_input_arriving_in_small_pieces_converts_alike(self):
        # Each write reaches the tool as a read of its own, so multi-byte sequences and
        # byte-order marks are split between reads.
        import threading
        import time
        for encoding, path in [("UCS-2", "encoded/latin.ucs-2.txt"), ("UTF-8", "cyrillic.txt")]:
            with self.subTest(encoding=encoding):
                with open(os.path.join(EXAMPLES, "samples", path), "rb") as f:
                    data = f.read()[:301]
                _, whole, _ = run("convert", "-f", encoding, "-t", "UCS-2", stdin=data)
                proc = subprocess.Popen([VARNEL, "convert", "-f", encoding, "-t", "UCS-2"],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE)

                def feed():
                    for i in range(0, len(data), 3):
                        proc.stdin.write(data[i:i + 1])
                        proc.stdin.flush()
                        proc.stdin.write(data[i + 1:i + 3])
                        proc.stdin.flush()
                        time.sleep(0.002)
                    proc.stdin.close()

                writer = threading.Thread(target=feed)
                writer.start()
                pieces = proc.stdout.read()
                writer.join()
                self.assertEqual(proc.wait(), 0)
                self.assertEqual(pieces, whole)

    def test_progress_line_only_on_a_terminal(self):
        import pty
        import threading
        with tempfile.TemporaryDirectory() as tmp:
            big = os.path.join(tmp, "big.txt")
            with open(big, "wb") as f:
                f.write(b"plain ascii text\n" * ((65 << 20) // 17 + 1))
            master, slave = pty.openpty()
            chunks = []

            def drain():
                while True:
                    try:
                        data = os.read(master, 4096)
                    except OSError:
                        return
                    if not data:
                        return
                    chunks.append(data)

            reader = threading.Thread(target=drain)
            reader.start()
            proc = subprocess.run([VARNEL, "convert", "-o", os.path.join(tmp, "out.txt"), big],
                                  stderr=slave, stdout=subprocess.DEVNULL, timeout=300)
            os.close(slave)
            reader.join(timeout=10)
            os.close(master)
            shown = b"".join(chunks).decode("utf-8", "replace")
            self.assertEqual(proc.returncode, 0, shown)
            self.assertIn("big.txt", shown)
            self.assertIn("%", shown)
            self.assertTrue(shown.endswith("\r\x1b[K"), repr(shown[-40:]))
            code, _, err = run("convert", "-o", os.path.join(tmp, "out2.txt"), big)
            self.assertEqual((code, err), (0, ""))

def main():
    global VARNEL, EXAMPLES
    parser = argparse.ArgumentParser()
    parser.add_argument("--varnel", required=True)
    parser.add_argument("--examples", required=True)
    args, rest = parser.parse_known_args()
    VARNEL = os.path.abspath(args.varnel)
    EXAMPLES = os.path.abspath(args.examples)
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
