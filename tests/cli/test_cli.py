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
            self.assertEqual(out, b"varnel 2.1.3 (library: Version 2.1d3, 11/18/98)\n")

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
            (["convert", "--on-error=ignore"], ["'ignore'", "replace, skip, fail or entity"]),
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
        lines = out.decode("ascii").split("\n\n")[0].splitlines()
        self.assertTrue(lines[0].startswith("NAME"))
        self.assertEqual([l.split()[0] for l in lines[1:]], [e["name"] for e in registry()])
        self.assertIn("BMPstring [tool: UTF-16BE, UCS-2BE", out.decode("ascii"))

    def test_every_listed_name_is_accepted_by_convert(self):
        for entry in registry():
            if entry["kind"] != "byte":
                continue
            names = [entry["name"], *entry["aliases"], *entry["tool_names"]]
            for name in names + ([entry["mime"]] if entry["mime"] else []):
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


class DoubleByteSampleTest(SampleTests, ToolTestCase):
    SAMPLES = {"japanese", "korean", "chinese-simplified", "chinese-traditional",
               "japanese-od-help", "korean-od-help", "chinese-simplified-od-help",
               "chinese-traditional-od-help"}
    ENCODINGS = {"UTF-8", "Shift_JIS", "cp932", "EUC-JP", "EUC-KR", "GB2312", "Big5"}


class ErrorPolicyTest(ToolTestCase):
    BAD_UTF8 = b"ab\xffcd"

    def test_decoding_problems(self):
        # Replacing and skipping say once, on standard error, how many places and the first.
        cases = [
            ([], "ab\ufffdcd".encode(), "replaced 1 place"),
            (["--on-error=replace"], "ab\ufffdcd".encode(), "replaced 1 place"),
            (["--on-error=skip"], b"abcd", "left out 1 place"),
            (["-c"], b"abcd", "left out 1 place"),
            (["--quiet"], "ab\ufffdcd".encode(), None),
            (["-s"], "ab\ufffdcd".encode(), None),
            (["-c", "--silent"], b"abcd", None),
            (["-cs"], b"abcd", None),
        ]
        for flags, expected, summary in cases:
            with self.subTest(flags=flags):
                code, out, err = run("convert", *flags, stdin=self.BAD_UTF8)
                self.assertEqual(code, 0, err)
                self.assertEqual(out, expected)
                if summary is None:
                    self.assertEqual(err, "")
                    continue
                self.assertEqual(err.count("\n"), 1, err)
                self.assertIn(summary, err)
                self.assertIn("standard input: byte offset 2 (0xFF)", err)

    def test_summary_counts_every_place_and_names_the_first(self):
        code, out, err = run("convert", "-t", "ASCII", "--on-error=skip",
                             stdin=b"x\xff" + "é€".encode() + b"\xc3")
        self.assertEqual(code, 0, err)
        self.assertEqual(out, b"x")
        self.assertEqual(err, "varnel: left out 4 places that could not be converted; the first "
                              "that could not be read: standard input: byte offset 1 (0xFF) is "
                              "not valid UTF-8; the first that could not be written: standard "
                              "input: character offset 1 (U+00E9) cannot be written in ASCII\n")
        code, out, err = run("convert", "-t", "ASCII", stdin="aé€".encode())
        self.assertEqual((code, out), (0, b"a\x1a\x1a"))
        self.assertEqual(err, "varnel: replaced 2 places that could not be converted; the first: "
                              "standard input: character offset 1 (U+00E9) cannot be written in "
                              "ASCII\n")
        self.assertEqual(run("convert", "-t", "ASCII", stdin=b"clean"), (0, b"clean", ""))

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
                code, out, err = run("convert", "-f", encoding, "-q", stdin=data)
                self.assertEqual((code, err), (0, ""))
                self.assertEqual(out, (text + "\ufffd").encode())
                code, out, err = run("convert", "-f", encoding, "-q", "--on-error=skip", stdin=data)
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
            (["--on-error=entity"], b"a\xe9&#8364;b"),
        ]
        for flags, expected in cases:
            with self.subTest(flags=flags):
                code, out, err = run("convert", "-t", "ISO-8859-1", "-q", *flags, stdin=text)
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


def sh(script, *, stdin=b"", cwd=None, timeout=60, preexec_fn=None):
    """Runs a shell line with $V set to the tool; returns (exit code, stdout, stderr text)."""
    proc = subprocess.run(["sh", "-c", script], input=stdin, capture_output=True, cwd=cwd,
                          timeout=timeout, env={**os.environ, "V": VARNEL},
                          preexec_fn=preexec_fn)
    return proc.returncode, proc.stdout, proc.stderr.decode("utf-8", "replace")


def write_file(path, data):
    with open(path, "wb") as f:
        f.write(data)


def read_file(path):
    with open(path, "rb") as f:
        return f.read()


class SpecialFilesTest(ToolTestCase):
    """Pipes, descriptors named by path, and outputs that are inputs, as shells make them."""

    def test_named_pipe_is_read_once_to_its_end(self):
        import threading
        data = ("Grüße, named pipe. " * 1000).encode()[:20000] * 1000  # 20 MB
        with tempfile.TemporaryDirectory() as tmp:
            fifo = os.path.join(tmp, "p")
            os.mkfifo(fifo)
            regular = os.path.join(tmp, "r.txt")
            write_file(regular, b"[after]")
            failed = []

            def produce():
                try:
                    with open(fifo, "wb") as f:
                        f.write(data)
                except BrokenPipeError:
                    failed.append("the producer got SIGPIPE")

            producer = threading.Thread(target=produce)
            producer.start()
            code, out, err = run("convert", "-t", "UCS-2", fifo, regular)
            producer.join(timeout=60)
            self.assertEqual((code, err, failed), (0, "", []))
            self.assertEqual(out.decode("utf-16"), (data + b"[after]").decode())

    def test_descriptor_paths_write_the_stream_they_name(self):
        # Text written before and after by the same shell survives, at the stream's position.
        with tempfile.TemporaryDirectory() as tmp:
            src = os.path.join(tmp, "in.txt")
            write_file(src, "é".encode("latin-1"))
            cases = [
                ('{ echo before; $V convert -f latin1 -o /dev/stdout in.txt; echo after; } > out',
                 b"before\n\xc3\xa9after\n"),
                ('echo before > out; $V convert -f latin1 -o /dev/stdout in.txt >> out; echo after >> out',
                 b"before\n\xc3\xa9after\n"),
                ('{ echo before; $V convert -f latin1 -o /proc/self/fd/3 in.txt; echo after; } > out 3>&1',
                 b"before\n\xc3\xa9after\n"),
                ('echo before > out; $V convert -f latin1 -o /dev/fd/4 in.txt 4>>out', b"before\n\xc3\xa9"),
            ]
            for script, expected in cases:
                with self.subTest(script=script):
                    code, _, err = sh(script, cwd=tmp)
                    self.assertEqual((code, err), (0, ""))
                    self.assertEqual(read_file(os.path.join(tmp, "out")), expected)
                    self.assertEqual(sorted(os.listdir(tmp)), ["in.txt", "out"])
            self.assertUsageError(["convert", "-o", "/dev/fd/0"], ["not open for writing"])

    def test_output_that_is_an_input_is_refused(self):
        with tempfile.TemporaryDirectory() as tmp:
            for script in ['$V convert f >> f', '$V convert other f > f2; $V convert f other >> f',
                           '$V convert < f >> f', '$V convert -o /dev/stdout f >> f',
                           '$V -f latin1 f 1<>f']:
                with self.subTest(script=script):
                    write_file(os.path.join(tmp, "f"), b"text")
                    write_file(os.path.join(tmp, "other"), b"more")
                    code, out, err = sh(script, cwd=tmp, timeout=20)
                    self.assertEqual(code, 2, err)
                    self.assertEqual(err.count("\n"), 1, err)
                    self.assertIn("input file is the output file", err)
                    self.assertEqual(read_file(os.path.join(tmp, "f")), b"text")
            # A terminal or pipe may be both; -o onto an input replaces it safely.
            code, out, err = sh('$V convert -f latin1 -o f f && cat f', cwd=tmp)
            self.assertEqual((code, out, err), (0, b"text", ""))


class SignalTest(ToolTestCase):
    def start(self, tmp, preexec_fn=None):
        import time
        out = os.path.join(tmp, "out.txt")
        proc = subprocess.Popen([VARNEL, "convert", "-o", out], stdin=subprocess.PIPE,
                                stderr=subprocess.PIPE, preexec_fn=preexec_fn)
        proc.stdin.write(b"half of the text")
        proc.stdin.flush()
        deadline = time.monotonic() + 10
        while not os.listdir(tmp) and time.monotonic() < deadline:
            time.sleep(0.01)
        self.assertTrue(os.listdir(tmp), "no temporary file was made")
        return proc, out

    def test_terminating_signals_remove_the_temporary_file(self):
        import signal
        for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT, signal.SIGUSR1):
            with self.subTest(signal=sig.name), tempfile.TemporaryDirectory() as tmp:
                proc, _ = self.start(tmp)
                proc.send_signal(sig)
                self.assertEqual(proc.wait(timeout=10), -sig)
                proc.stdin.close()
                proc.stderr.close()
                self.assertEqual(os.listdir(tmp), [])

    def test_signals_ignored_at_start_stay_ignored(self):
        # As under nohup: the conversion goes on and completes.
        import signal
        with tempfile.TemporaryDirectory() as tmp:
            proc, out = self.start(tmp, preexec_fn=lambda: signal.signal(signal.SIGHUP, signal.SIG_IGN))
            proc.send_signal(signal.SIGHUP)
            proc.stdin.write(b", and the rest")
            proc.stdin.close()
            self.assertEqual(proc.wait(timeout=10), 0, proc.stderr.read())
            proc.stderr.close()
            self.assertEqual(read_file(out), b"half of the text, and the rest")


class FailurePointTest(ToolTestCase):
    """--on-error=fail: everything before the problem is written, nothing after it."""

    def test_output_written_in_place_keeps_the_text_before_the_problem(self):
        good = b"a" * 1000
        cases = [
            ([], good + b"\xff" + b"bbb", good),
            (["-t", "ASCII"], good + "é".encode() + b"bbb", good),
            (["-t", "UCS-2LE"], good + b"\xc0\xaf", good.decode().encode("utf-16-le")),
            # Past the first read: the bytes before the problem span several reads.
            ([], b"x" * 200000 + b"\x80yy", b"x" * 200000),
            # The decoder runs ahead of the encoder: an unwritable character before an
            # undecodable byte is the one that stops the conversion.
            (["-t", "ASCII"], b"ab" + "é".encode() + b"c" * 5000 + b"\xff", b"ab"),
            # A transform holds the text after the character that stops the conversion.
            (["-t", "ASCII", "--transform=upper"], b"ab" + "é".encode() + b"cdef", b"AB"),
            (["--transform=upper"], b"ab\xffcdef", b"AB"),
        ]
        for flags, data, expected in cases:
            with self.subTest(flags=flags, size=len(data)):
                code, out, err = run("convert", "--on-error=fail", *flags, stdin=data)
                self.assertEqual(code, 1, err)
                self.assertEqual(err.count("\n"), 1, err)
                self.assertEqual(out, expected)
        code, _, err = run("convert", "--on-error=fail", "-t", "ASCII",
                           stdin=b"ab" + "é".encode() + b"c" * 5000 + b"\xff")
        self.assertIn("character offset 2 (U+00E9)", err)

    def test_offsets_name_the_first_byte_of_the_problem(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "in.bin")
            cases = [
                ("UTF-8", b"A\xc0\xafB", "byte offset 1 (0xC0)"),
                ("UTF-8", b"AB\xe0\x80\xafC", "byte offset 2 (0xE0)"),
                ("UTF-8", b"\xe3\x81\x81\x81", "byte offset 3 (0x81)"),
                ("UTF-8", b"A\xc3A", "byte offset 1 (0xC3)"),
                ("UTF-8", b"A\xf4\x90\x80\x80", "byte offset 1 (0xF4)"),
                ("UTF-8", b"AB\xed\xa0\x80", "byte offset 2 (0xED)"),
                # The sequence begins in one read of 64 KiB and ends in the next.
                ("UTF-8", b"x" * 65535 + b"\xc0\xaf", "byte offset 65535 (0xC0)"),
                ("UTF-8", b"x" * 65534 + b"\xf4\x90\x80\x80", "byte offset 65534 (0xF4)"),
                ("ASCII", b"ab\x80", "byte offset 2 (0x80)"),
                # A two-byte code without a character, and a lead byte with a bad trail byte.
                ("Shift_JIS", b"AB\x85\x40C", "byte offset 2 (0x85)"),
                ("Shift_JIS", b"x" * 65535 + b"\x85\x40", "byte offset 65535 (0x85)"),
                ("Shift_JIS", b"A\x81\x20B", "byte offset 1 (0x81)"),
            ]
            for encoding, data, where in cases:
                with self.subTest(data=data[-6:]):
                    write_file(path, data)
                    code, _, err = run("convert", "-f", encoding, "--on-error=fail", path)
                    self.assertEqual(code, 1, err)
                    self.assertIn(where, err)
        # A low surrogate on its own is a character of its own.
        for data, where in [(b"\x00\x41\xdd\xff", "character offset 1 (U+DDFF)"),
                            (b"\xdd\xff", "character offset 0 (U+DDFF)"),
                            (b"\xd8\x3d\xde\x00\xdd\xff", "character offset 0 (U+D83D)")]:
            with self.subTest(data=data):
                code, _, err = run("convert", "-f", "BMP", "-t", "latin1", "--on-error=fail", stdin=data)
                self.assertEqual(code, 1, err)
                self.assertIn(where, err)


class StrictUtf8Test(ToolTestCase):
    def test_encoded_surrogates_are_illegal_under_every_policy(self):
        cesu = "a".encode() + b"\xed\xa0\xbd\xed\xb8\x80" + b"b"  # U+1F600 as a CESU-8 pair
        cases = [
            (["--on-error=fail"], 1, b"a"),
            (["--on-error=skip", "-q"], 0, b"ab"),
            (["-q"], 0, "a\ufffd\ufffdb".encode()),
            (["-t", "UCS-2BE", "-q"], 0, "a\ufffd\ufffdb".encode("utf-16-be")),
        ]
        for flags, status, expected in cases:
            with self.subTest(flags=flags):
                code, out, err = run("convert", *flags, stdin=cesu)
                self.assertEqual(code, status, err)
                self.assertEqual(out, expected)

    def test_cleaned_random_bytes_are_valid_utf8(self):
        import random
        rng = random.Random(12)
        for i in range(20):
            data = bytes(rng.choice([0x41, 0xED, 0xA0, 0xB0, 0x80, 0xBF, 0xC3, 0xE3, 0xF0, 0x90])
                         for _ in range(4000))
            for policy in ("skip", "replace"):
                code, out, err = run("convert", "-q", "--on-error=" + policy, stdin=data)
                self.assertEqual(code, 0, err)
                out.decode("utf-8")  # strict: raises on any ill-formed sequence


class OwnershipTest(ToolTestCase):
    """-o over existing files: refused where the user could not write, else mode and owner kept."""

    def as_user(self, uid):
        def switch():
            os.setgid(uid)
            os.setuid(uid)
        return switch

    def test_read_only_files_are_refused(self):
        with tempfile.TemporaryDirectory() as tmp:
            os.chmod(tmp, 0o777)
            path = os.path.join(tmp, "ro.txt")
            write_file(path, b"keep")
            os.chmod(path, 0o444)
            if os.getuid() == 0:
                # Root may write anything; run the tool as an ordinary user of another owner.
                proc = subprocess.run([VARNEL, "convert", "-o", path], input=b"new",
                                      capture_output=True, preexec_fn=self.as_user(65534))
                code, err = proc.returncode, proc.stderr.decode()
            else:
                code, _, err = run("convert", "-o", path, stdin=b"new")
            self.assertEqual(code, 2, err)
            self.assertIn("cannot write", err)
            self.assertEqual(read_file(path), b"keep")
            self.assertEqual(os.stat(path).st_mode & 0o777, 0o444)
            self.assertEqual(os.listdir(tmp), ["ro.txt"])

    @unittest.skipUnless(os.getuid() == 0, "giving a file to another owner needs root")
    def test_owner_and_mode_are_kept(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "theirs.txt")
            write_file(path, b"old")
            os.chown(path, 1234, 4321)
            os.chmod(path, 0o604)
            code, _, err = run("convert", "-o", path, stdin=b"new")
            self.assertEqual((code, err), (0, ""))
            st = os.stat(path)
            self.assertEqual((st.st_uid, st.st_gid, st.st_mode & 0o7777), (1234, 4321, 0o604))
            self.assertEqual(read_file(path), b"new")

    def test_broken_links_are_announced(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "a.txt")
            write_file(path, b"old")
            os.link(path, os.path.join(tmp, "b.txt"))
            code, _, err = run("convert", "-o", path, stdin=b"new")
            self.assertEqual(code, 0, err)
            self.assertIn("1 other hard links", err)
            self.assertEqual(read_file(os.path.join(tmp, "b.txt")), b"old")
            # A link to a file that exists is followed: the link stays, the file is replaced.
            os.symlink("a.txt", os.path.join(tmp, "link"))
            code, _, err = run("convert", "-o", os.path.join(tmp, "link"), stdin=b"newer")
            self.assertEqual((code, err), (0, ""))
            self.assertTrue(os.path.islink(os.path.join(tmp, "link")))
            self.assertEqual(read_file(path), b"newer")
            os.symlink("missing.txt", os.path.join(tmp, "dangling"))
            code, _, err = run("convert", "-o", os.path.join(tmp, "dangling"), stdin=b"x")
            self.assertEqual(code, 0, err)
            self.assertIn("symbolic link to a missing file", err)


class IconvHabitsTest(ToolTestCase):
    TEXT = "Grüße, Ελλάδα, Привет, ภาษาไทย, €, \ufeff日本".encode()

    def test_names_people_type_write_and_read_what_iconv_does(self):
        # Each name is checked against iconv itself, both ways, on the part of the text the
        # encoding holds.
        for name, part in [("UTF-16", None), ("UTF-16LE", None), ("UTF-16BE", None),
                           ("UCS-2LE", None), ("UCS-2BE", None), ("UNICODELITTLE", None),
                           ("windows-1251", "Привет, €"), ("windows-1252", "Grüße, €"),
                           ("ISO-8859-10", "Grüße"), ("TIS-620", "ภาษาไทย จะ"),
                           ("ISO-8859-11", "ภาษาไทย จะ"), ("latin1", "Grüße"), ("cp1252", "Grüße €"),
                           ("ISO-8859-7", "Ελλάδα €"), ("UTF-8", None)]:
            text = self.TEXT if part is None else part.encode()
            with self.subTest(name=name):
                iconv = subprocess.run(["iconv", "-f", "UTF-8", "-t", name], input=text,
                                       capture_output=True)
                if iconv.returncode != 0:
                    self.skipTest("iconv lacks " + name)
                code, out, err = run("-f", "UTF-8", "-t", name, stdin=text)
                self.assertEqual((code, err), (0, ""))
                self.assertEqual(out, iconv.stdout)
                code, back, err = run("--from-code", name, "--to-code=UTF-8", stdin=iconv.stdout)
                self.assertEqual((code, err), (0, ""))
                expected = subprocess.run(["iconv", "-f", name, "-t", "UTF-8"],
                                          input=iconv.stdout, capture_output=True).stdout
                self.assertEqual(back, expected)

    def test_convert_without_the_command_word(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "in.txt")
            write_file(path, "Grüße".encode("latin-1"))
            self.assertEqual(run("-f", "latin1", "-t", "UTF-8", path), (0, "Grüße".encode(), ""))
            self.assertEqual(run("-f", "latin1", path), (0, "Grüße".encode(), ""))
            self.assertEqual(run("-t", "latin1", stdin="é".encode()), (0, b"\xe9", ""))
        for flags in (["-l"], ["--list"]):
            code, out, err = run(*flags)
            self.assertEqual((code, err), (0, ""))
            self.assertEqual(out, run("list")[1])
        self.assertUsageError(["-l", "extra"], ["takes no arguments"])

    def test_verbose_names_each_input(self):
        with tempfile.TemporaryDirectory() as tmp:
            paths = [os.path.join(tmp, n) for n in ("a.txt", "b.txt")]
            for p in paths:
                write_file(p, b"x")
            code, out, err = run("convert", "--verbose", *paths)
            self.assertEqual((code, out), (0, b"xx"))
            self.assertEqual(err, "".join(f"varnel: converting {p}\n" for p in paths))

    def test_help_examples_work(self):
        code, help_text, _ = run("convert", "--help")
        examples = [line.strip() for line in help_text.decode().split("Examples:\n")[1].splitlines()
                    if line.startswith("  varnel ")]
        self.assertGreaterEqual(len(examples), 4)
        with tempfile.TemporaryDirectory() as tmp:
            write_file(os.path.join(tmp, "old.txt"), "Grüße".encode("latin-1"))
            write_file(os.path.join(tmp, "notes.txt"), "naïve €".encode("cp1252"))
            write_file(os.path.join(tmp, "report.txt"), b"plain text\n")
            write_file(os.path.join(tmp, "data.txt"), "data".encode("utf-16"))
            write_file(os.path.join(tmp, "in.txt"), "in".encode())
            write_file(os.path.join(tmp, "memo.txt"), "ｶﾞ\r\n".encode("shift_jis"))
            for example in examples:
                with self.subTest(example=example):
                    code, _, err = sh("$V" + example[len("varnel"):], cwd=tmp)
                    self.assertEqual((code, err), (0, ""))
            self.assertEqual(read_file(os.path.join(tmp, "new.txt")), "Grüße".encode())
            self.assertEqual(read_file(os.path.join(tmp, "notes.txt")), "naïve €".encode())
            self.assertEqual(read_file(os.path.join(tmp, "out.txt")), "in".encode("utf-16-le"))


class DocsTest(ToolTestCase):
    def man_page(self):
        return os.path.join(EXAMPLES, "..", "tools", "cli", "varnel.1")

    def test_man_page_renders_and_covers_every_option(self):
        proc = subprocess.run(["groff", "-man", "-Tutf8", "-ww", self.man_page()],
                              capture_output=True)
        self.assertEqual((proc.returncode, proc.stderr), (0, b""))
        # groff may hyphenate and use its own dashes; compare without them.
        import re
        page = re.sub(".\x08", "", proc.stdout.decode())  # bold and underline by overstriking
        page = page.replace("\u2010", "-").replace("\u2212", "-")
        page = " ".join(page.replace("-\n", "").split())
        for command in ("convert", "list"):
            _, help_text, _ = run(command, "--help")
            for option in sorted(set(re.findall(rb"(?<![\w-])(--?[a-zA-Z][\w-]*)", help_text))):
                with self.subTest(command=command, option=option):
                    self.assertTrue(option.decode() in page, option)
        _, help_text, _ = run("convert", "--help")
        for example in help_text.decode().split("Examples:\n")[1].split("\n\n")[0].splitlines():
            self.assertTrue(example.strip() in page, example)


class StatefulTest(ToolTestCase):
    """Shift states and detection across the whole stream, with the CJK encodings."""

    def test_substitute_keeps_a_stateful_encoding_well_formed(self):
        # The encoder returns to ASCII before the substitute is written, and the substitute,
        # encoded like any other text, reads back as itself; the summary names the one place.
        code, out, err = run("convert", "-t", "ISO-2022-JP", "--substitute=〓",
                             stdin="日本é語".encode())
        self.assertEqual(code, 0)
        self.assertIn("replaced 1 place", err)
        self.assertIn("character offset 2 (U+00E9)", err)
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

class TransformTest(ToolTestCase):
    """--transform between decoding and encoding, and the list of transform names."""

    NAMES = ["upper", "lower", "fullwidth", "halfwidth", "katakana", "hiragana", "simplified",
             "traditional", "decompose", "compose", "canonical", "lf", "crlf", "cr", "romaji",
             "romaji-hepburn", "romaji-kunrei", "hiragana-from-romaji", "katakana-from-romaji",
             "entities", "kanji-numbers"]

    def test_each_transform(self):
        cases = [
            ("upper", "Straße ǆ", "STRAßE Ǆ"),
            ("lower", "İSTANBUL Ǆ", "istanbul ǆ"),
            ("fullwidth", "A1 ｶﾞ", "Ａ１\u3000カ\u3099"),
            ("halfwidth", "Ａ１\u3000カガ", "A1 ｶガ"),
            ("katakana", "ひらがなゝ", "ヒラガナヽ"),
            ("hiragana", "カタカナｱヵ", "かたかなあか"),
            ("simplified", "門國後", "门国后"),
            ("traditional", "门国后", "門國後"),
            ("decompose", "Ǖà", "Ü\u0304a\u0300"),
            ("compose", "A\u0308 か\u3099 1.", "Ä が 1."),
            ("canonical", "ﬁ ﬃ Ａ", "fi ﬃ A"),
            ("lf", "a\r\nb\rc\u2029d\n", "a\nb\nc\nd\n"),
            ("crlf", "a\nb\r\nc", "a\r\nb\r\nc"),
            ("cr", "a\r\nb\n", "a\rb\r"),
            ("romaji", "しんぶん がっこう", "shinbun gakkou"),
            ("romaji-kunrei", "しゃしん", "syasin"),
            ("hiragana-from-romaji", "kyouto", "きょうと"),
            ("katakana-from-romaji", "chiizu", "チーズ"),
            ("entities", "&lt;p&gt;caf&eacute; &#9786; AT&T", "<p>café ☺ AT&T"),
            ("kanji-numbers", "二千二十六年 三万五千円", "2026年 35000円"),
            ("romaji,hiragana-from-romaji", "きょうと", "きょうと"),
            # In the order given: halfwidth kana widened, then composed.
            ("fullwidth,compose", "ｶﾞｷﾞ", "ガギ"),
            ("decompose,upper,compose", "àé", "ÀÉ"),
        ]
        for names, text, expected in cases:
            with self.subTest(names=names):
                code, out, err = run("convert", "--transform", names, stdin=text.encode())
                self.assertEqual((code, err), (0, ""))
                self.assertEqual(out.decode("utf-8"), expected)

    def test_entities_written_for_ascii_read_back(self):
        text = "café ☺ 東京 &amp; 😀\n"
        code, ascii_bytes, err = run("convert", "-t", "ASCII", "-q", "--on-error=entity",
                                     stdin=text.encode())
        self.assertEqual((code, err), (0, ""))
        self.assertTrue(all(b < 0x80 for b in ascii_bytes))
        code, back, err = run("convert", "-f", "ASCII", "--transform=entities", stdin=ascii_bytes)
        self.assertEqual((code, err), (0, ""))
        # The text's own "&amp;" is read as a reference too.
        self.assertEqual(back.decode(), text.replace("&amp;", "&"))

    def test_repeated_option_appends(self):
        code, out, err = run("convert", "--transform=decompose", "--transform", "upper,compose",
                             stdin="à".encode())
        self.assertEqual((code, err, out.decode()), (0, "", "À"))

    def test_between_byte_encodings(self):
        code, out, err = run("-f", "latin1", "-t", "latin1", "--transform=upper", stdin=b"caf\xe9")
        self.assertEqual((code, err, out), (0, "", b"CAF\xc9"))

    def test_unknown_names(self):
        for value in ["bogus", "upper,bogus", "upper,,lower", "", "Upper"]:
            with self.subTest(value=value):
                self.assertUsageError(["convert", "--transform", value], ["transform"],
                                      stdin=b"x")

    def test_list(self):
        code, out, err = run("list", "--transforms")
        self.assertEqual((code, err), (0, ""))
        self.assertEqual([line.split()[0] for line in out.decode().splitlines()], self.NAMES)
        code, out, err = run("list", "--transforms", "--json")
        self.assertEqual((code, err), (0, ""))
        listed = json.loads(out)
        self.assertEqual([t["name"] for t in listed], self.NAMES)
        for t in listed:
            code, _, err = run("convert", "--transform", t["name"], stdin=b"abc")
            self.assertEqual((code, err), (0, ""), t["name"])

    def test_encoding_problem_after_a_transform(self):
        code, out, err = run("convert", "-t", "ASCII", "--on-error=fail", "--transform=fullwidth",
                             stdin=b"ab")
        self.assertEqual(code, 1)
        self.assertIn("ASCII", err)
        self.assertNotIn("offset", err)


class DetectTest(ToolTestCase):
    def sample(self, name):
        return os.path.join(EXAMPLES, "samples", "encoded", name)

    def test_names_each_file_and_says_whether_it_decided(self):
        cases = [("ja", "japanese.euc-jp.txt", "EUC-J decided"),
                 ("ja", "japanese.iso-2022-jp.txt", "ISO-2022-JP decided"),
                 ("zh", "chinese-simplified.hz.txt", "HZ decided"),
                 ("zh", "chinese-simplified.gb2312.txt", "GB2312 assumed"),
                 ("ko", "korean.euc-kr.txt", "EUC-KR decided")]
        for lang, name, expected in cases:
            code, out, err = run("detect", "--lang", lang, self.sample(name))
            self.assertEqual((code, err), (0, ""), name)
            self.assertEqual(out.decode(), f"{self.sample(name)}: {expected}\n")
        code, out, _ = run("detect", "--json", "-", stdin=b"plain")
        self.assertEqual(code, 0)
        [entry] = json.loads(out)
        self.assertEqual((entry["encoding"], entry["decided"], entry["bytes_examined"]),
                         ("Shift-JIS", False, 5))
        self.assertEqual(len(entry["candidates"]), 5)
        self.assertUsageError(["detect", "--lang", "fr"], ["--lang"])

    def test_convert_detects_then_converts(self):
        with open(self.sample("korean.iso-2022-kr.txt"), "rb") as f:
            data = f.read()
        code, out, err = run("convert", "--verbose", "-f", "auto-ko", stdin=data)
        self.assertEqual(code, 0, err)
        self.assertEqual(out, data.decode("iso2022_kr").encode("utf-8"))
        self.assertIn("is ISO-2022-KR", err)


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
