"""The entry of every end-to-end test: --twall names the program under
test, every other argument goes to unittest."""

import argparse
import os
import sys
import unittest


def main(module):
    parser = argparse.ArgumentParser()
    parser.add_argument("--twall", required=True)
    args, rest = parser.parse_known_args()
    module.TWALL = os.path.abspath(args.twall)
    unittest.main(module=module, argv=[sys.argv[0]] + rest, verbosity=2)
