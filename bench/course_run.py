"""What the whole-program benchmarks share: the course server and the web server beside it, a
private home for each run, and programs started and followed by the lines they log."""

import contextlib
import os
import shutil
import signal
import socket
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
def halcyra_server(build, folder):
    """The course server on `folder`; yields its process and its port."""
    server = subprocess.Popen([os.path.join(build, "bin", "halcyra-course-server"), folder],
                              stdout=subprocess.PIPE, text=True)
    try:
        address = server.stdout.readline().strip()
        yield server, int(address.split(":")[2].split("/")[0])
    finally:
        server.terminate()
        server.wait()


NGINX_CONF = """
%(user)s
worker_processes auto;
daemon off;
pid %(tmp)s/nginx.pid;
error_log %(tmp)s/error.log;
events { worker_connections 1024; }
http {
    include /etc/nginx/mime.types;
    default_type application/octet-stream;
    access_log off;
    sendfile on;
    tcp_nopush on;
    keepalive_timeout 65;
    client_body_temp_path %(tmp)s/body;
    proxy_temp_path %(tmp)s/proxy;
    fastcgi_temp_path %(tmp)s/fastcgi;
    uwsgi_temp_path %(tmp)s/uwsgi;
    scgi_temp_path %(tmp)s/scgi;
    server {
        listen 127.0.0.1:%(port)d;
        root %(root)s;
        location ~ \\.zr$ { types { } default_type text/html; }
    }
}
"""


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


@contextlib.contextmanager
def nginx_server(folder):
    """The web server beside ours on the same folder, as a school's would serve it, with a
    configuration of its own in a temporary folder, on a loopback port; ended by its process id.
    Yields its process and its port. (Installed for the benchmarks: `bash scripts/deps.sh bench`.)"""
    nginx = shutil.which("nginx") or "/usr/sbin/nginx"
    port = free_port()
    with tempfile.TemporaryDirectory() as tmp:
        os.chmod(tmp, 0o755)
        conf = os.path.join(tmp, "nginx.conf")
        with open(conf, "w") as f:
            # Its workers read the folder as the user who runs the benchmarks, as ours does.
            user = "user root;" if os.geteuid() == 0 else ""
            f.write(NGINX_CONF % {"user": user, "tmp": tmp, "port": port,
                                  "root": os.path.abspath(folder)})
        server = subprocess.Popen([nginx, "-p", tmp, "-c", conf, "-e", os.path.join(tmp, "error.log")])
        try:
            end = time.monotonic() + 10
            while True:
                try:
                    socket.create_connection(("127.0.0.1", port), timeout=1).close()
                    break
                except OSError:
                    if time.monotonic() > end or server.poll() is not None:
                        raise RuntimeError("nginx did not start (see %s/error.log)" % tmp)
                    time.sleep(0.05)
            yield server, port
        finally:
            server.send_signal(signal.SIGQUIT)  # ends its workers with it
            try:
                server.wait(10)
            except subprocess.TimeoutExpired:
                server.kill()
                server.wait()


@contextlib.contextmanager
def nginx_course(build):
    """The demo course served by nginx; yields the course address."""
    with nginx_server(os.path.join(build, "demo-course")) as (_, port):
        yield "http://127.0.0.1:%d/zr_cbt/zr/" % port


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
