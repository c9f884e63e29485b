#!/usr/bin/env python3
"""Runs the varnel tool as a process and checks what a user sees: output, messages, exit codes.

Usage: test_cli.py --varnel PATH --examples DIR [unittest arguments, e.g. a test class]
"""

import argparse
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
                (["convert", missing], ["cannot read", "missing.txt"]),
                (["convert", tmp], ["is a directory"]),
                (["convert", "-o", out, missing], ["missing.txt"]),
            ]:
                with self.subTest(args=args):
                    self.assertUsageError(args, mentions)
            self.assertFalse(os.path.exists(out), "OUT was created for a failed check")
            self.assertEqual(os.listdir(tmp), [], "a temporary file was left behind")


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
