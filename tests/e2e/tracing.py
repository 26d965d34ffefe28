"""Running the program under strace, for the tests that stop a run at each
of its system calls of one kind."""

import os
import shutil
import subprocess


def without_leak_check():
    """The environment of a traced run: the leak checker of a sanitized
    build stops a traced run itself."""
    env = dict(os.environ)
    env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "detect_leaks=0"]))
    return env


def strace_refusal():
    """Why strace cannot be used here, None when it can."""
    if shutil.which("strace") is None:
        return "strace is not installed (tools/install_test_deps.sh installs it)"
    done = subprocess.run(["strace", "-o", "/dev/null", "true"], capture_output=True)
    if done.returncode != 0:
        return "strace may not trace here: " + done.stderr.decode(errors="replace").strip()
    return None


def known_calls(names):
    """The calls of "names" this machine has (a 64-bit ARM has no plain rename)."""
    return [c for c in names
            if subprocess.run(["strace", "-o", "/dev/null", "-e", "trace=" + c, "true"],
                              capture_output=True).returncode == 0]
