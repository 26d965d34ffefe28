"""The editor's zip of several designs, read by real readers and drawn.

    zip_check.py --twall build/twall [--node node]

web/zip.js (run by node) zips designs with awkward names; Python's zipfile
and Info-ZIP's unzip must read every entry with its CRC and its UTF-8 name,
unpack it into one folder with nothing outside it, and `twall draw */` must
then draw the unpacked folders as a project, each as the same design drawn
from its own folder.
"""

import argparse
import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
from test_program import design_setting, example_layers  # noqa: E402

TWALL = None
NODE = "node"

# Name of the design in the editor, and the folder it must unpack into.
DESIGNS = [
    ("東側 No.1", "東側 No.1", design_setting({})),
    ("../../escape", "_.._escape", design_setting({(1, 1): "700"})),
    ("a/b", "a_b", design_setting({(1, 1): "9999"})),
    ("A/B", "A_B (2)", design_setting({(2, 2): "450"})),
    ("CON", "CON_", design_setting({})),
]

ZIP_SCRIPT = """
import { readFileSync } from 'node:fs';
const source = readFileSync(%s);
const { zipDesigns } = await import(`data:text/javascript;base64,${source.toString('base64')}`);
let input = '';
process.stdin.setEncoding('utf8');
process.stdin.on('data', (c) => { input += c; });
process.stdin.on('end', () => {
  const designs = JSON.parse(input).map((d) => ({
    name: d.name,
    files: d.files.map((f) => ({ name: f.name, bytes: new Uint8Array(Buffer.from(f.bytes, 'base64')) })),
  }));
  process.stdout.write(Buffer.from(zipDesigns(designs)));
});
"""


def zip_of(designs):
    script = ZIP_SCRIPT % json.dumps(os.path.join(ROOT, "web", "zip.js"))
    payload = [{"name": name, "files": [
        {"name": "tempoT.dat", "bytes": base64.b64encode(design).decode()},
        {"name": "GasouT.dat", "bytes": base64.b64encode(example_layers()).decode()}]}
        for name, _, design in designs]
    done = subprocess.run([NODE, "--input-type=module", "-e", script], input=json.dumps(payload).encode(),
                          capture_output=True, timeout=60, check=True)
    return done.stdout


class ZipTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="twall-zip-")
        self.addCleanup(shutil.rmtree, self.work, True)
        self.zip = os.path.join(self.work, "designs.zip")
        with open(self.zip, "wb") as f:
            f.write(zip_of(DESIGNS))

    def test_python_reads_every_entry_with_its_utf8_name(self):
        with zipfile.ZipFile(self.zip) as z:
            self.assertIsNone(z.testzip())
            names = z.namelist()
            for info in z.infolist():
                self.assertTrue(info.flag_bits & 0x800, info.filename)
                self.assertEqual(info.compress_type, zipfile.ZIP_STORED)
            expected = []
            for _, folder, _ in DESIGNS:
                expected += [folder + "/", folder + "/tempoT.dat", folder + "/GasouT.dat"]
            self.assertEqual(names, expected)
            self.assertEqual(z.read("東側 No.1/GasouT.dat"), example_layers())

    def test_unzip_then_twall_draws_the_folders_as_a_project(self):
        road = os.path.join(self.work, "road")
        os.mkdir(road)
        done = subprocess.run(["unzip", "-q", self.zip, "-d", road], capture_output=True, timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(sorted(os.listdir(self.work)), ["designs.zip", "road"])
        self.assertEqual(sorted(os.listdir(road)), sorted(f for _, f, _ in DESIGNS))
        for _, folder, design in DESIGNS:
            with open(os.path.join(road, folder, "tempoT.dat"), "rb") as f:
                self.assertEqual(f.read(), design, folder)
        folders = [f + "/" for _, f, _ in DESIGNS]
        done = subprocess.run([TWALL, "draw"] + folders, cwd=road, capture_output=True, timeout=300)
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stderr.decode("utf-8"),
                         "a_b/: 幅の制限を超えています。\ntwall draw: 5 folders: 4 drawn, 1 refused\n")
        # Each folder as the same design drawn alone.
        alone = os.path.join(self.work, "alone")
        shutil.copytree(os.path.join(road, "CON_"), alone)
        for name in ("Twall.dxf", "tempoT.scr"):
            os.remove(os.path.join(alone, name))
        subprocess.run([TWALL, "draw", alone], check=True, timeout=60)
        for name in ("Twall.dxf", "tempoT.scr"):
            with open(os.path.join(alone, name), "rb") as a, \
                    open(os.path.join(road, "東側 No.1", name), "rb") as b:
                self.assertEqual(a.read(), b.read(), name)


def main():
    global TWALL, NODE
    parser = argparse.ArgumentParser()
    parser.add_argument("--twall", required=True)
    parser.add_argument("--node", default="node")
    args, rest = parser.parse_known_args()
    TWALL = os.path.abspath(args.twall)
    NODE = args.node
    unittest.main(argv=[sys.argv[0]] + rest)


if __name__ == "__main__":
    main()
