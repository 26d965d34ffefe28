"""The files of a run stay whole: concurrent runs, kills, links, devices,
FIFOs, huge inputs, a full disk and a failed standard output.

    test_files.py --twall build/twall

Each output file is at every instant a complete file of one run or of the
one before; Twall.dxf and tempoT.scr come from the same run, or one of them
is absent; a link is never
written through by the bare run; -o behaves like a shell redirection; an
input that is not a regular file or is past the bound is refused at once.
"""

import fcntl
import os
import random
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_program import design_setting, example_layers  # noqa: E402

TWALL = None
INPUTS = ["GasouT.dat", "tempoT.dat"]
PAIR = ["GasouT.dat", "Twall.dxf", "tempoT.dat", "tempoT.scr"]
WIDTH_MESSAGE = "幅の制限を超えています。\r\n".encode("cp932")
VALUES_MESSAGE = "入力値の制限を超えています。\r\n".encode("cp932")
# Sixty times the example's W2 spacings: a sheet of some 5 MB, long
# enough to be caught in the middle.
LARGE = design_setting({(37, 1): "6000"})
SMALL = design_setting({})
# 38439 W4 bars: a DXF of just under 64 MiB.
LARGEST = design_setting({(41, 1): "38439", (41, 2): "2"})


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def read(path):
    with open(path, "rb") as f:
        return f.read()


# What a folder may hold after a run was stopped at any instant: the pair
# of one run, or one of the two names alone, which a front-end reads as a
# failed run; never a drawing beside another run's script.
ONE_RUNS_STATES = {"old pair", "new pair", "old Twall.dxf alone", "new Twall.dxf alone",
                   "old tempoT.scr alone", "new tempoT.scr alone"}


def put_pair(d, pair):
    """The folder as a finished run left it: that pair and no temporary file."""
    for name in os.listdir(d):
        if ".twall-tmp-" in name:
            os.unlink(os.path.join(d, name))
    write(os.path.join(d, "Twall.dxf"), pair[0])
    write(os.path.join(d, "tempoT.scr"), pair[1])


def pair_state(d, old, new):
    """Which run's files the folder holds, in words."""
    def which(name, i):
        try:
            data = read(os.path.join(d, name))
        except FileNotFoundError:
            return None
        return "old" if data == old[i] else "new" if data == new[i] else "broken"

    dxf, script = which("Twall.dxf", 0), which("tempoT.scr", 1)
    if dxf is None and script is None:
        return "neither"
    if script is None:
        return dxf + " Twall.dxf alone"
    if dxf is None:
        return script + " tempoT.scr alone"
    if dxf == script:
        return dxf + " pair"
    return "Twall.dxf %s, tempoT.scr %s" % (dxf, script)


def replace_atomically(path, data):
    """How a careful front-end saves the next design."""
    write(path + ".new", data)
    os.replace(path + ".new", path)


def run(args, cwd, timeout=60, **kwargs):
    done = subprocess.run([TWALL] + args, cwd=cwd, capture_output=True, timeout=timeout, **kwargs)
    return done.returncode, done.stdout, done.stderr


class FilesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # The pair each design draws, from a folder of its own.
        cls.drawn = {}
        for name, design in (("small", SMALL), ("large", LARGE)):
            d = tempfile.mkdtemp(prefix="twall-files-ref-")
            write(os.path.join(d, "tempoT.dat"), design)
            write(os.path.join(d, "GasouT.dat"), example_layers())
            assert run([], d)[0] == 0
            cls.drawn[name] = (read(os.path.join(d, "Twall.dxf")), read(os.path.join(d, "tempoT.scr")))
            shutil.rmtree(d)
        assert len(cls.drawn["large"][0]) > 4_000_000

    def folder(self, design=SMALL, layers=None):
        d = tempfile.mkdtemp(prefix="twall-files-")
        self.addCleanup(shutil.rmtree, d, True)
        if design is not None:
            write(os.path.join(d, "tempoT.dat"), design)
        write(os.path.join(d, "GasouT.dat"), example_layers() if layers is None else layers)
        return d

    def pair(self, d):
        return read(os.path.join(d, "Twall.dxf")), read(os.path.join(d, "tempoT.scr"))

    def test_two_runs_in_one_folder_leave_one_runs_pair(self):
        # A front-end saves the next design and starts again before the first
        # run has ended: the runs take turns, so the two files are the
        # complete pair of one of the two designs.
        d = self.folder(LARGE)
        seen = set()
        for i in range(20):
            first, second = (LARGE, SMALL) if i % 2 == 0 else (SMALL, LARGE)
            replace_atomically(os.path.join(d, "tempoT.dat"), first)
            a = subprocess.Popen([TWALL], cwd=d, stdout=subprocess.DEVNULL)
            time.sleep(random.uniform(0, 0.02))
            replace_atomically(os.path.join(d, "tempoT.dat"), second)
            b = subprocess.Popen([TWALL], cwd=d, stdout=subprocess.DEVNULL)
            self.assertEqual((a.wait(60), b.wait(60)), (0, 0))
            got = self.pair(d)
            which = [name for name, drawn in self.drawn.items() if drawn == got]
            self.assertEqual(len(which), 1, "pair %d is no run's complete pair" % i)
            seen.add(which[0])
            self.assertEqual(sorted(os.listdir(d)), PAIR)
        # The run that started last read the design saved last.
        self.assertIn("small", seen)
        self.assertIn("large", seen)

    def test_a_killed_run_leaves_the_old_pair_or_the_new_one(self):
        # Killed at a random instant, of a sheet of 5 MB and of one of 64 MiB:
        # the old pair, the new pair, or one of the two names alone.
        for name, design in (("large", LARGE), ("largest", LARGEST)):
            with self.subTest(sheet=name):
                d = self.folder(SMALL)
                self.assertEqual(run([], d)[0], 0)
                old = self.pair(d)
                write(os.path.join(d, "tempoT.dat"), design)
                started = time.monotonic()
                self.assertEqual(run([], d)[0], 0)
                took = time.monotonic() - started
                new = self.pair(d)
                seen = {}
                for i in range(30):
                    put_pair(d, old)
                    p = subprocess.Popen([TWALL], cwd=d, stdout=subprocess.DEVNULL)
                    time.sleep(random.uniform(0, took * 1.2))
                    p.send_signal(signal.SIGKILL)
                    p.wait(60)
                    state = pair_state(d, old, new)
                    self.assertIn(state, ONE_RUNS_STATES, "kill %d" % i)
                    seen[state] = seen.get(state, 0) + 1
                print("%s sheet killed at random: %s" % (name, seen), file=sys.stderr)
                # The next run clears what the killed ones left.
                write(os.path.join(d, "tempoT.dat"), SMALL)
                self.assertEqual(run([], d)[0], 0)
                self.assertEqual(sorted(os.listdir(d)), PAIR)
                self.assertEqual(self.pair(d), old)

    def test_only_temporary_files_no_live_run_holds_are_removed(self):
        # A run holds a lock on each temporary file it writes; the process
        # number in the name says nothing, as it may be another namespace's.
        d = self.folder()
        stale = os.path.join(d, "Twall.dxf.twall-tmp-%d-0" % os.getpid())
        held = os.path.join(d, "tempoT.scr.twall-tmp-1-3")
        other = os.path.join(d, "Twall.dxf.twall-tmp-x-1")
        for path in (stale, held, other):
            write(path, b"half a sheet")
        with open(held, "rb") as holder:
            fcntl.flock(holder, fcntl.LOCK_EX)
            self.assertEqual(run([], d)[0], 0)
            self.assertFalse(os.path.exists(stale))
            self.assertTrue(os.path.exists(held))
            self.assertTrue(os.path.exists(other))
        self.assertEqual(run([], d)[0], 0)
        self.assertFalse(os.path.exists(held))

    def test_links_named_like_the_outputs_are_replaced_never_written_through(self):
        outside = tempfile.mkdtemp(prefix="twall-files-outside-")
        self.addCleanup(shutil.rmtree, outside, True)
        for design, status in ((SMALL, 0), (design_setting({}, line1="600,400,1500.5"), 1)):
            with self.subTest(status=status):
                d = self.folder(design)
                target_dxf = os.path.join(outside, "precious.dxf")
                target_scr = os.path.join(outside, "precious.scr")
                write(target_dxf, b"keep me")
                write(target_scr, b"keep me too")
                os.symlink(target_dxf, os.path.join(d, "Twall.dxf"))
                os.link(target_scr, os.path.join(d, "tempoT.scr"))
                self.assertEqual(run([], d)[0], status)
                self.assertEqual(read(target_dxf), b"keep me")
                self.assertEqual(read(target_scr), b"keep me too")
                self.assertFalse(os.path.islink(os.path.join(d, "Twall.dxf")))
                self.assertEqual(os.stat(os.path.join(d, "tempoT.scr")).st_nlink, 1)
                if status == 0:
                    self.assertEqual(self.pair(d), self.drawn["small"])

    def test_outputs_keep_their_mode_and_read_only_ones_refuse(self):
        d = self.folder()
        self.assertEqual(run([], d)[0], 0)
        os.chmod(os.path.join(d, "Twall.dxf"), 0o600)
        self.assertEqual(run([], d)[0], 0)
        self.assertEqual(stat.S_IMODE(os.stat(os.path.join(d, "Twall.dxf")).st_mode), 0o600)
        if os.geteuid() != 0:
            # A read-only drawing is the user's way to keep it; root may write anything.
            os.chmod(os.path.join(d, "tempoT.scr"), 0o444)
            self.assertEqual(run([], d)[:2], (2, b"can't create tempoT.scr\r\n"))
            self.assertEqual(read(os.path.join(d, "Twall.dxf")), b"")

    def test_a_folder_that_takes_no_new_file_is_written_in_place(self):
        # As a user who may write the two outputs but not the folder. Root
        # may write anything, so the run is made as nobody where it can be.
        if os.geteuid() == 0:
            if not shutil.which("setpriv"):
                self.skipTest("no setpriv to run as another user")
            as_user = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"]
        else:
            as_user = []
        d = self.folder()
        for name in ("Twall.dxf", "tempoT.scr"):
            write(os.path.join(d, name), b"the last run")
            os.chmod(os.path.join(d, name), 0o666)
        os.chmod(d, 0o555)
        self.addCleanup(os.chmod, d, 0o755)
        probe = subprocess.run(as_user + [TWALL, "--version"], capture_output=True)
        if probe.returncode != 0:
            self.skipTest("the program cannot be run as another user from here")
        done = subprocess.run(as_user + [TWALL], cwd=d, capture_output=True, timeout=60)
        self.assertEqual((done.returncode, done.stdout), (0, b""))
        self.assertEqual(self.pair(d), self.drawn["small"])
        self.assertEqual(sorted(os.listdir(d)), PAIR)
        # A link in such a folder is still never written through.
        outside = tempfile.mkdtemp(prefix="twall-files-outside-")
        self.addCleanup(shutil.rmtree, outside, True)
        os.chmod(outside, 0o777)
        target = os.path.join(outside, "precious")
        write(target, b"keep me")
        os.chmod(target, 0o666)
        os.chmod(d, 0o755)
        os.remove(os.path.join(d, "Twall.dxf"))
        os.symlink(target, os.path.join(d, "Twall.dxf"))
        os.chmod(d, 0o555)
        done = subprocess.run(as_user + [TWALL], cwd=d, capture_output=True, timeout=60)
        self.assertEqual((done.returncode, done.stdout), (1, b"can't create Twall.dxf\r\n"))
        self.assertEqual(read(target), b"keep me")

    def test_named_outputs_work_as_a_redirection(self):
        d = self.folder()
        outside = tempfile.mkdtemp(prefix="twall-files-named-")
        self.addCleanup(shutil.rmtree, outside, True)
        for command in (["svg"], ["quantities"]):
            with self.subTest(command=command[0]):
                whole = run(command + [d, "-o", "-"], d)
                self.assertEqual(whole[0], 0)
                expected = whole[1]
                # A plain file is replaced whole and keeps its mode.
                plain = os.path.join(outside, "plain")
                write(plain, b"old")
                os.chmod(plain, 0o600)
                self.assertEqual(run(command + [d, "-o", plain], d)[0], 0)
                self.assertEqual(read(plain), expected)
                self.assertEqual(stat.S_IMODE(os.stat(plain).st_mode), 0o600)
                # A link is written through and stays a link.
                target = os.path.join(outside, "target")
                write(target, b"old")
                link = os.path.join(outside, "link")
                if os.path.lexists(link):
                    os.remove(link)
                os.symlink(target, link)
                self.assertEqual(run(command + [d, "-o", link], d)[0], 0)
                self.assertTrue(os.path.islink(link))
                self.assertEqual(read(target), expected)
                # A link to the null device: the device stays what it is.
                null = os.path.join(outside, "null")
                if not os.path.lexists(null):
                    os.symlink("/dev/null", null)
                self.assertEqual(run(command + [d, "-o", null], d)[0], 0)
                self.assertTrue(stat.S_ISCHR(os.stat("/dev/null").st_mode))
                self.assertTrue(os.path.islink(null))
                # /dev/stdout reaches standard output.
                status, out, _ = run(command + [d, "-o", "/dev/stdout"], d)
                self.assertEqual((status, out), (0, expected))
                # A FIFO is written into, for whoever reads it.
                fifo = os.path.join(outside, "fifo")
                if not os.path.exists(fifo):
                    os.mkfifo(fifo)
                got = []
                reader = threading.Thread(target=lambda: got.append(read(fifo)))
                reader.start()
                self.assertEqual(run(command + [d, "-o", fifo], d)[0], 0)
                reader.join(60)
                self.assertEqual(got, [expected])
                self.assertTrue(stat.S_ISFIFO(os.stat(fifo).st_mode))
                # A folder in the way, and a full device, fail with 73.
                self.assertEqual(run(command + [d, "-o", outside], d)[0], 73)
                if os.path.exists("/dev/full"):
                    self.assertEqual(run(command + [d, "-o", "/dev/full"], d)[0], 73)
                self.assertEqual(sorted(os.listdir(outside)),
                                 sorted(["fifo", "link", "null", "plain", "target"]))

    def test_inputs_that_are_not_regular_files_or_too_large(self):
        def fifo(path):
            os.mkfifo(path)

        def zero(path):
            os.symlink("/dev/zero", path)

        def sparse(path):
            with open(path, "wb") as f:
                f.truncate(2_500_000_000)

        for make, why in ((fifo, "not a regular file"), (zero, "not a regular file"),
                          (sparse, "larger than 64 MiB")):
            for name, status in (("tempoT.dat", 3), ("GasouT.dat", 4)):
                with self.subTest(input=make.__name__, name=name):
                    d = self.folder(design=None if name == "tempoT.dat" else SMALL,
                                    layers=b"" if name == "GasouT.dat" else None)
                    if name == "GasouT.dat":
                        os.remove(os.path.join(d, name))
                    make(os.path.join(d, name))
                    self.assertEqual(run([], d, timeout=20)[:2],
                                     (status, b"can't create " + name.encode() + b"\r\n"))
                    self.assertEqual(self.pair(d), (b"", b""))
                    for command in (["svg"], ["quantities"], ["check"], ["draw"]):
                        got = run(command + [d], d, timeout=20)
                        if command == ["draw"]:
                            self.assertEqual(got[0], status)
                            continue
                        self.assertEqual(got[0], 66, command)
                        prefix = "twall %s: cannot read %s/%s: " % (command[0], d, name)
                        self.assertTrue(got[2].decode().startswith(prefix), got[2])
                        self.assertIn(why, got[2].decode())

    def test_a_design_padded_with_blanks_is_read(self):
        padded = SMALL.replace(b"\r\n", b" " * 4000 + b"\r\n", 50)
        self.assertGreater(len(padded), 200_000)
        d = self.folder(padded)
        self.assertEqual(run([], d)[:2], (0, b""))
        self.assertEqual(self.pair(d), self.drawn["small"])

    def test_a_design_not_read_as_written_is_not_drawn_in_silence(self):
        cases = [(b"", 1), (b"\x00\xff\xfe binary", 1),
                 (SMALL.replace(b"2800,500", b"2800;500"), 2)]
        for design, line in cases:
            with self.subTest(design=design[:20]):
                d = self.folder(design)
                for command in (["svg"], ["quantities"]):
                    status, _, err = run(command + [d], d)
                    self.assertEqual(status, 0)
                    self.assertEqual(err.decode(), "twall %s: %s/tempoT.dat is not read as written "
                                     "from line %d on; twall check %s says why\n"
                                     % (command[0], d, line, d))
        # The bundled example says nothing, and the bare run stays silent.
        d = self.folder(SMALL)
        self.assertEqual(run(["quantities", d], d)[2], b"")
        d = self.folder(b"")
        self.assertEqual(run([], d)[:2], (0, b""))

    def test_a_failed_write_to_standard_output_is_told(self):
        if not os.path.exists("/dev/full"):
            self.skipTest("no /dev/full here")
        d = self.folder()
        # A design with findings, so that check has something to say.
        unread = self.folder(design=b"")
        for args in (["check", unread], ["quantities", d], ["svg", d, "-o", "-"], ["--help"],
                     ["--version"], ["check", "--help"]):
            with self.subTest(args=args):
                with open("/dev/full", "wb") as full:
                    done = subprocess.run([TWALL] + args, cwd=d, stdout=full,
                                          stderr=subprocess.PIPE, timeout=60)
                self.assertEqual(done.returncode, 73)
                self.assertIn(b"cannot write to standard output", done.stderr)

    def test_a_full_disk_leaves_no_part_of_a_file(self):
        if os.geteuid() != 0 or not shutil.which("mount"):
            self.skipTest("mounting a small tmpfs needs root")
        page = 4096
        dxf, script = self.drawn["small"]
        pages = lambda n: -(-n // page)  # noqa: E731
        inputs = pages(len(SMALL)) + pages(len(example_layers()))
        cases = [
            # No room for the drawing: nothing is written.
            ("Twall.dxf", inputs + pages(len(dxf)) - 2, 1, None),
            # Room for the drawing and not for the script: Twall.dxf empty.
            ("tempoT.scr", inputs + pages(len(dxf)) + pages(len(script)) // 2, 2, b""),
        ]
        for name, size, status, dxf_after in cases:
            with self.subTest(full=name):
                mount = tempfile.mkdtemp(prefix="twall-files-tmpfs-")
                self.addCleanup(shutil.rmtree, mount, True)
                done = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%d" % (size * page),
                                       "tmpfs", mount], capture_output=True)
                if done.returncode != 0:
                    self.skipTest("cannot mount a tmpfs here: " + done.stderr.decode().strip())
                self.addCleanup(subprocess.run, ["umount", mount])
                write(os.path.join(mount, "tempoT.dat"), SMALL)
                write(os.path.join(mount, "GasouT.dat"), example_layers())
                self.assertEqual(run([], mount)[:2],
                                 (status, b"can't create " + name.encode() + b"\r\n"))
                if dxf_after is None:
                    self.assertEqual(sorted(os.listdir(mount)), INPUTS)
                else:
                    self.assertEqual(sorted(os.listdir(mount)), sorted(INPUTS + ["Twall.dxf"]))
                    self.assertEqual(read(os.path.join(mount, "Twall.dxf")), dxf_after)


if __name__ == "__main__":
    import run_with_twall

    run_with_twall.main(sys.modules[__name__])
