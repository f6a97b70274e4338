"""What the whole-program benchmarks share: the course server, a private home for each run, and
programs started and followed by the lines they log."""

import contextlib
import os
import subprocess
import tempfile
import threading
import time

KEY = {"page_down": "ff56", "alt_s": "ffe9+73", "alt_t": "ffe9+74", "alt_c": "ffe9+63",
       "alt_i": "ffe9+69", "escape": "ff1b"}


@contextlib.contextmanager
def course_server(build):
    """The demo course served as a classroom server would; yields the course address."""
    server = subprocess.Popen([os.path.join(build, "bin", "halcyra-course-server"),
                               os.path.join(build, "demo-course")], stdout=subprocess.PIPE, text=True)
    try:
        yield server.stdout.readline().strip()
    finally:
        server.terminate()
        server.wait()


@contextlib.contextmanager
def private_home(address, tag):
    """An environment with a fresh user data folder and channels of its own."""
    with tempfile.TemporaryDirectory() as home:
        os.chmod(home, 0o700)
        yield dict(os.environ, HALCYRA_COURSE=address, APPDATA=home, XDG_RUNTIME_DIR=home,
                   HALCYRA_SESSION="%s%d" % (tag, os.getpid()), QT_LOGGING_RULES="halcyra.*=true")


class Program:
    """A program whose standard error is read line by line as it comes."""

    def __init__(self, cmd, env):
        self.proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.PIPE, text=True, bufsize=1)
        self.lines = []
        self._changed = threading.Condition()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stderr:
            with self._changed:
                self.lines.append(line.rstrip("\n"))
                self._changed.notify_all()

    def wait_for(self, marker, after=0, timeout=60.0):
        """The index of the first line from `after` on holding `marker`."""
        end = time.monotonic() + timeout
        with self._changed:
            while True:
                for i in range(after, len(self.lines)):
                    if marker in self.lines[i]:
                        return i
                left = end - time.monotonic()
                if left <= 0:
                    raise RuntimeError("never logged %r" % marker)
                self._changed.wait(left)

    def stop(self):
        self.proc.kill()
        self.proc.wait()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()


def key_to_screen(build, key, timeout_ms, *what):
    """Milliseconds from a key press (a real X event) to what `what` waits for on the screen."""
    out = subprocess.run([os.path.join(build, "bin", "bench-key-to-screen"), KEY[key],
                          str(timeout_ms)] + [str(w) for w in what],
                         capture_output=True, text=True).stdout.strip()
    if out in ("", "timeout"):
        raise RuntimeError("%s: nothing on the screen within %d ms" % (key, timeout_ms))
    return float(out)
