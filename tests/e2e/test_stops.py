"""A run stopped from outside at any instant never leaves the files of two
runs, nor a temporary file that no live run holds.

    test_stops.py --twall build/twall

A kill is put at each rename and unlink a run makes (strace's fault
injection, so that every instant between the steps is tried, not only the
ones a timer happens to hit), at random instants of small and large sheets
and of runs over many folders; SIGTERM, SIGINT and SIGHUP end the run by
that signal with its temporary files removed; runs in another PID
namespace sharing the folder leave a live run's temporary files alone.
"""

import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_files import (LARGE, LARGEST, ONE_RUNS_STATES, PAIR, SMALL, pair_state,  # noqa: E402
                        put_pair, read, write)
from test_program import design_setting, example_layers  # noqa: E402
from tracing import known_calls, strace_refusal, without_leak_check  # noqa: E402

TWALL = None
# The design of the next run: another wall, so that every file of it differs.
NEXT = design_setting({}, line1="600,400,1300")
# The calls by which a run removes and names its files.
NAMING_CALLS = ["rename", "renameat", "renameat2", "unlink", "unlinkat"]
STOP_SIGNALS = [signal.SIGTERM, signal.SIGINT, signal.SIGHUP]
def stopped_at(args, cwd, call, nth, sig):
    """The run with "sig" sent at its nth "call"; its exit status as the
    shell reports it (128 + the signal when it was stopped)."""
    done = subprocess.run(
        ["strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=" + call,
         "-e", "inject=%s:signal=%s:when=%d" % (call, signal.Signals(sig).name, nth),
         TWALL] + args, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
        timeout=120, env=without_leak_check())
    # strace ends as its tracee did: by the same signal.
    return 128 - done.returncode if done.returncode < 0 else done.returncode


def temporaries(d):
    return sorted(n for n in os.listdir(d) if ".twall-tmp-" in n)


class StopsTest(unittest.TestCase):
    def folder(self, design):
        d = tempfile.mkdtemp(prefix="twall-stops-")
        self.addCleanup(shutil.rmtree, d, True)
        write(os.path.join(d, "tempoT.dat"), design)
        write(os.path.join(d, "GasouT.dat"), example_layers())
        return d

    def run_twall(self, args, cwd):
        return subprocess.run([TWALL] + args, cwd=cwd, capture_output=True, timeout=120)

    def two_pairs(self, d, args):
        """The pair of the example and the pair of the next design, the
        folder left ready for the next design's run."""
        self.assertEqual(self.run_twall(args, d).returncode, 0)
        old = read(os.path.join(d, "Twall.dxf")), read(os.path.join(d, "tempoT.scr"))
        write(os.path.join(d, "tempoT.dat"), NEXT)
        self.assertEqual(self.run_twall(args, d).returncode, 0)
        new = read(os.path.join(d, "Twall.dxf")), read(os.path.join(d, "tempoT.scr"))
        self.assertNotEqual(old[0], new[0])
        self.assertNotEqual(old[1], new[1])
        return old, new

    def test_a_stop_at_each_rename_and_unlink_leaves_one_runs_files(self):
        refused = strace_refusal()
        if refused:
            self.skipTest(refused)
        calls = known_calls(NAMING_CALLS)
        for how in ("bare", "draw"):
            d = self.folder(SMALL)
            args = [] if how == "bare" else ["draw", d]
            old, new = self.two_pairs(d, args)
            for sig in (signal.SIGKILL, signal.SIGTERM):
                seen = {}
                for call in calls:
                    for nth in range(1, 20):
                        put_pair(d, old)
                        status = stopped_at(args, d, call, nth, sig)
                        where = "%s %s at %s #%d" % (how, sig.name, call, nth)
                        state = pair_state(d, old, new)
                        if status == 0:
                            # The run made fewer such calls: the last one was tried.
                            self.assertEqual(state, "new pair", where)
                            break
                        self.assertEqual(status, 128 + sig, where)
                        self.assertIn(state, ONE_RUNS_STATES, where)
                        if sig != signal.SIGKILL:
                            # Held while the names are taken: never one name alone.
                            self.assertIn(state, ("old pair", "new pair"), where)
                            self.assertEqual(temporaries(d), [], where)
                        seen[state] = seen.get(state, 0) + 1
                        # The next run draws the pair and leaves no temporary file.
                        self.assertEqual(self.run_twall(args, d).returncode, 0, where)
                        self.assertEqual(pair_state(d, old, new), "new pair", where)
                        self.assertEqual(sorted(os.listdir(d)), PAIR, where)
                    else:
                        self.fail("a run makes more than 19 %s calls" % call)
                print("%s stopped by %s at each call: %s" % (how, sig.name, seen),
                      file=sys.stderr)
                if sig == signal.SIGKILL:
                    # Killed between the drawing's rename and the script's.
                    self.assertIn("new Twall.dxf alone", seen)

    def test_a_rename_that_fails_after_the_old_script_went_leaves_a_named_state(self):
        # The drawing's rename is the run's first, the script's its second.
        refused = strace_refusal()
        if refused:
            self.skipTest(refused)
        calls = known_calls(["rename", "renameat", "renameat2"])
        d = self.folder(SMALL)
        old, new = self.two_pairs(d, [])
        cases = [
            # The drawing cannot take its name: Twall.dxf as it was, no script.
            (1, 1, b"can't create Twall.dxf\r\n", old[0]),
            # The script cannot after the drawing did: Twall.dxf empty, no script.
            (2, 2, b"can't create tempoT.scr\r\n", b""),
        ]
        for nth, status, message, dxf in cases:
            with self.subTest(rename=nth):
                done = None
                for call in calls:
                    put_pair(d, old)
                    done = subprocess.run(
                        ["strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=" + call,
                         "-e", "inject=%s:error=EIO:when=%d" % (call, nth), TWALL], cwd=d,
                        capture_output=True, timeout=120, env=without_leak_check())
                    if done.returncode != 0:
                        break
                self.assertEqual((done.returncode, done.stdout), (status, message))
                self.assertEqual(sorted(os.listdir(d)), ["GasouT.dat", "Twall.dxf", "tempoT.dat"])
                self.assertEqual(read(os.path.join(d, "Twall.dxf")), dxf)

    def test_stop_signals_remove_the_runs_temporary_files(self):
        # Stopped while it writes a sheet of 64 MiB: ended by the signal,
        # as the caller sees it, with nothing but the inputs and outputs left.
        d = self.folder(LARGEST)
        started = time.monotonic()
        self.assertEqual(self.run_twall([], d).returncode, 0)
        took = time.monotonic() - started
        new = read(os.path.join(d, "Twall.dxf")), read(os.path.join(d, "tempoT.scr"))
        write(os.path.join(d, "tempoT.dat"), SMALL)
        self.assertEqual(self.run_twall([], d).returncode, 0)
        old = read(os.path.join(d, "Twall.dxf")), read(os.path.join(d, "tempoT.scr"))
        write(os.path.join(d, "tempoT.dat"), LARGEST)
        seen = {}
        for i in range(30):
            sig = STOP_SIGNALS[i % 3]
            put_pair(d, old)
            p = subprocess.Popen([TWALL], cwd=d, stdout=subprocess.DEVNULL)
            time.sleep(random.uniform(0, took))
            p.send_signal(sig)
            status = p.wait(60)
            state = pair_state(d, old, new)
            self.assertIn(status, (0, -sig), "%s %d" % (sig.name, i))
            self.assertIn(state, ONE_RUNS_STATES, "%s %d" % (sig.name, i))
            self.assertEqual(temporaries(d), [], "%s %d" % (sig.name, i))
            seen[state] = seen.get(state, 0) + 1
        print("64 MiB sheet stopped by signals at random: %s" % seen, file=sys.stderr)

    def test_a_signal_ignored_at_start_stays_ignored(self):
        # A job started with "&" by a shell without job control ignores SIGINT.
        d = self.folder(SMALL)
        p = subprocess.Popen([TWALL], cwd=d, stdout=subprocess.DEVNULL,
                             preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_IGN))
        p.send_signal(signal.SIGINT)
        self.assertEqual(p.wait(60), 0)
        self.assertEqual(sorted(os.listdir(d)), PAIR)

    def many_folders(self, count, design):
        root = tempfile.mkdtemp(prefix="twall-stops-road-")
        self.addCleanup(shutil.rmtree, root, True)
        dirs = []
        for i in range(count):
            d = os.path.join(root, "w%02d" % i)
            os.mkdir(d)
            write(os.path.join(d, "tempoT.dat"), design)
            write(os.path.join(d, "GasouT.dat"), example_layers())
            dirs.append(d)
        return dirs

    def test_a_road_killed_at_random_leaves_each_folder_one_runs_files(self):
        dirs = self.many_folders(30, SMALL)
        self.assertEqual(self.run_twall(["draw"] + dirs, None).returncode, 0)
        old = read(os.path.join(dirs[0], "Twall.dxf")), read(os.path.join(dirs[0], "tempoT.scr"))
        for d in dirs:
            write(os.path.join(d, "tempoT.dat"), LARGE)
        started = time.monotonic()
        self.assertEqual(self.run_twall(["draw", "-j", "8"] + dirs, None).returncode, 0)
        took = time.monotonic() - started
        new = read(os.path.join(dirs[0], "Twall.dxf")), read(os.path.join(dirs[0], "tempoT.scr"))
        seen = {}
        for i in range(20):
            for d in dirs:
                put_pair(d, old)
            p = subprocess.Popen([TWALL, "draw", "-j", "8"] + dirs, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
            time.sleep(random.uniform(0, took))
            p.send_signal(signal.SIGKILL)
            p.wait(60)
            for d in dirs:
                state = pair_state(d, old, new)
                self.assertIn(state, ONE_RUNS_STATES, "kill %d, %s" % (i, d))
                seen[state] = seen.get(state, 0) + 1
        print("folders of a road killed at random: %s" % seen, file=sys.stderr)

    def test_a_road_stopped_by_a_signal_tells_its_summary_and_ends_by_it(self):
        dirs = self.many_folders(40, LARGE)
        for sig in STOP_SIGNALS:
            with self.subTest(signal=sig.name):
                for d in dirs:
                    for name in os.listdir(d):
                        if name not in ("tempoT.dat", "GasouT.dat"):
                            os.unlink(os.path.join(d, name))
                p = subprocess.Popen([TWALL, "draw", "-j", "2"] + dirs, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.PIPE)
                # Once the first folder is drawn, some are drawn and most are not.
                deadline = time.monotonic() + 60
                while not os.path.exists(os.path.join(dirs[0], "tempoT.scr")):
                    self.assertLess(time.monotonic(), deadline)
                    time.sleep(0.001)
                p.send_signal(sig)
                err = p.stderr.read().decode()
                p.stderr.close()
                self.assertEqual(p.wait(60), -sig)
                self.assertRegex(err, r"^twall draw: 40 folders: \d+ drawn; stopped by %s, "
                                 r"\d+ not started\n$" % sig.name)
                drawn, left = [int(n) for n in err.replace(",", " ").split() if n.isdigit()][1:]
                self.assertEqual(drawn + left, 40)
                self.assertGreater(left, 0)
                # A folder is drawn whole or not started.
                self.assertEqual(sum(os.path.exists(os.path.join(d, "Twall.dxf")) for d in dirs),
                                 drawn)
                for d in dirs:
                    self.assertEqual(temporaries(d), [], d)

    def test_a_run_in_another_pid_namespace_leaves_live_temporaries_alone(self):
        # Front-ends in containers sharing a folder: a process number means
        # nothing across namespaces, a lock does.
        unshare = ["unshare", "--pid", "--fork", "--mount-proc"]
        if shutil.which("unshare") is None:
            self.skipTest("unshare is not installed")
        if subprocess.run(unshare + ["true"], capture_output=True).returncode != 0:
            unshare = ["unshare", "--user", "--map-root-user", "--pid", "--fork", "--mount-proc"]
            if subprocess.run(unshare + ["true"], capture_output=True).returncode != 0:
                self.skipTest("no PID namespace can be made here")
        d = self.folder(LARGE)
        q = os.path.join(d, "q.csv")
        loop = "while [ ! -e %s/stop ]; do %s quantities %s -o %s || exit 9; done" % (
            d, TWALL, d, q)
        others = [subprocess.Popen(unshare + ["sh", "-c", loop]) for _ in range(2)]
        try:
            for i in range(20):
                done = self.run_twall([], d)
                self.assertEqual((done.returncode, done.stdout), (0, b""), "run %d" % i)
        finally:
            write(os.path.join(d, "stop"), b"")
            statuses = [p.wait(120) for p in others]
        self.assertEqual(statuses, [0, 0])
        self.assertEqual(temporaries(d), [])


if __name__ == "__main__":
    import run_with_twall

    run_with_twall.main(sys.modules[__name__])
