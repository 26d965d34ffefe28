"""check --fix killed at each of its renames, links and unlinks, and run
again; and the other commands never writing the two input files.

    test_fix_kills.py --twall build/twall

The kills are put in by strace, deterministically: the Nth call of one of
those system calls gets SIGKILL before it is made, N = 1, 2, ... until the
run ends without one. After each kill every input file is the original
alone, the original beside a whole .orig equal to it, or the mended file
beside the whole .orig of the original; temporary files (*.twall-tmp-*)
may be left. The next check --fix then mends exactly as a run never
interrupted does, and leaves no temporary file. Skipped where strace is
missing or may not trace.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tracing import known_calls, strace_refusal, without_leak_check  # noqa: E402

TWALL = None
EXAMPLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples", "basic")
CALLS = ["rename", "renameat", "renameat2", "link", "linkat", "unlink", "unlinkat"]
TEMPORARY = ".twall-tmp-"
INPUTS = ["tempoT.dat", "GasouT.dat"]


def example(name):
    with open(os.path.join(EXAMPLE, name), "rb") as f:
        return f.read()


def typed(text, old, new):
    assert text.count(old) == 1
    return text.replace(old, new)


# The example with one full-width digit in each file, cp932: the 5 of the
# stem height's 500 on line 2 ("2800,500"), the 7 of the first layer's
# colour. Each mends to the example's own bytes.
MENDED = {name: example(name) for name in INPUTS}
TYPED = {
    "tempoT.dat": typed(MENDED["tempoT.dat"], b"\n2800,500\r", b"\n2800,\x82\x5400\r"),
    "GasouT.dat": typed(MENDED["GasouT.dat"], b"\n7 1 0.0 D-STR\r", b"\n\x82\x56 1 0.0 D-STR\r"),
}
# The folder after a whole fix: each file mended beside its original.
FIXED = {name + tail: files[name] for name in INPUTS
         for tail, files in (("", MENDED), (".orig", TYPED))}


def read(path):
    with open(path, "rb") as f:
        return f.read()


class FixKillTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.refusal = strace_refusal()
        cls.calls = known_calls(CALLS) if cls.refusal is None else []

    def setUp(self):
        if self.refusal is not None:
            self.skipTest(self.refusal)
        self.dir = tempfile.mkdtemp(prefix="twall_fix_kills_")
        self.addCleanup(shutil.rmtree, self.dir)

    def fresh(self, name):
        folder = os.path.join(self.dir, name)
        os.makedirs(folder)
        for input_name, data in TYPED.items():
            with open(os.path.join(folder, input_name), "wb") as f:
                f.write(data)
        return folder

    def files(self, folder):
        """{name: bytes} of the folder, temporary files left out."""
        return {n: read(os.path.join(folder, n)) for n in sorted(os.listdir(folder))
                if TEMPORARY not in n}

    def temporaries(self, folder):
        return sorted(n for n in os.listdir(folder) if TEMPORARY in n)

    def state(self, files, name):
        """Which of the allowed states one input file is in; fails on any other."""
        original, kept = files.get(name), files.get(name + ".orig")
        if original == TYPED[name] and kept is None:
            return "original"
        if original == TYPED[name] and kept == TYPED[name]:
            return "original+orig"
        if original == MENDED[name] and kept == TYPED[name]:
            return "mended+orig"
        self.fail("%s is in no allowed state: %r, .orig %r" % (name, original, kept))

    def check_fix(self, folder, inject=None):
        args = [TWALL, "check", folder, "--fix"]
        if inject is not None:
            args = ["strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=" + ",".join(self.calls),
                    "-e", "inject=%s:signal=SIGKILL:when=%d" % inject] + args
        return subprocess.run(args, capture_output=True, timeout=120, env=without_leak_check())

    def test_an_uninterrupted_fix_mends_to_the_example(self):
        folder = self.fresh("whole")
        done = self.check_fix(folder)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertEqual(self.files(folder), FIXED)
        self.assertEqual(self.temporaries(folder), [])

    def test_a_fix_killed_at_any_call_is_completed_by_the_next(self):
        seen = {}
        for call in self.calls:
            for n in range(1, 50):
                with self.subTest(call=call, n=n):
                    folder = self.fresh("%s-%d" % (call, n))
                    done = self.check_fix(folder, (call, n))
                    files = self.files(folder)
                    if done.returncode not in (-9, 128 + 9):
                        # The run had fewer such calls: it mended undisturbed.
                        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
                        self.assertEqual(files, FIXED)
                        break
                    states = tuple(self.state(files, f) for f in INPUTS)
                    seen["%s #%d" % (call, n)] = states
                    self.assertLessEqual(set(files), set(FIXED))
                    again = self.check_fix(folder)
                    self.assertEqual(again.returncode, 0, again.stdout + again.stderr)
                    self.assertEqual(self.files(folder), FIXED)
                    self.assertEqual(self.temporaries(folder), [])
            else:
                self.fail("check --fix was killed at each of 49 %s calls" % call)
        # What the kills left, for the record: tempoT.dat, then GasouT.dat.
        for point, states in seen.items():
            print("  killed at %-12s %s" % (point + ":", ", ".join(states)), file=sys.stderr)
        self.assertTrue(seen, "no call of %s was made" % ", ".join(self.calls))

    def test_no_other_command_writes_the_inputs(self):
        folder = self.fresh("commands")
        commands = [[], ["draw", "."], ["svg", "."], ["pdf", "."], ["ifc", "."],
                    ["quantities", "."], ["quantities", ".", "-o", "q.csv"], ["check", "."],
                    ["check", ".", "--format", "json"]]
        calls = known_calls(["open", "openat", "creat", "truncate", "symlink", "symlinkat"] + CALLS)
        trace = os.path.join(self.dir, "trace")
        for command in commands:
            with self.subTest(command=command):
                traced = ["strace", "-f", "-qq", "-o", trace, "-e", "trace=" + ",".join(calls)]
                subprocess.run(traced + [TWALL] + command, cwd=folder, capture_output=True,
                               timeout=120, env=without_leak_check())
                for line in read(trace).decode(errors="replace").splitlines():
                    names = {os.path.basename(p) for p in re.findall(r'"([^"]*)"', line)}
                    if not names & set(INPUTS):
                        continue
                    read_only = (re.match(r"(\d+\s+)?open(at)?\(", line) and
                                 not re.search(r"O_WRONLY|O_RDWR|O_CREAT|O_TRUNC", line))
                    self.assertTrue(read_only, "an input touched: " + line)
                self.assertEqual(read(os.path.join(folder, "tempoT.dat")), TYPED["tempoT.dat"])
                self.assertEqual(read(os.path.join(folder, "GasouT.dat")), TYPED["GasouT.dat"])

if __name__ == "__main__":
    import run_with_twall

    run_with_twall.main(sys.modules[__name__])
