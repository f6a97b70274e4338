"""The web servers a school would serve a course folder with instead of the course server, each set
up as a competent administrator would (a worker per processor, sendfile where it has it, no access
log, enough connections for the measures), with a configuration of its own in a temporary folder,
on a free loopback port, started as a child (under `taskset` when given processors) and ended by its
process id. (Installed for the benchmarks: `bash scripts/deps.sh bench`.)"""

import contextlib
import os
import shutil
import signal
import socket
import subprocess
import tempfile
import time

NGINX = """
%(user)s
worker_processes %(workers)d;
worker_rlimit_nofile 16384;
daemon off;
pid %(tmp)s/nginx.pid;
error_log %(tmp)s/error.log;
events { worker_connections 8192; }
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
        listen 127.0.0.1:%(port)d reuseport;
        root %(root)s;
        location ~ \\.zr$ { types { } default_type text/html; }
    }
}
"""

LIGHTTPD = """
server.document-root = "%(root)s"
server.bind = "127.0.0.1"
server.port = %(port)d
server.errorlog = "%(tmp)s/error.log"
server.max-worker = %(workers)d
server.max-connections = 8192
server.max-fds = 16384
server.network-backend = "sendfile"
server.max-keep-alive-requests = 1000
mimetype.assign = (".zr" => "text/html", ".png" => "image/png", ".avi" => "video/x-msvideo",
                   ".html" => "text/html")
"""

H2O = """
%(user)s
listen:
  host: 127.0.0.1
  port: %(port)d
num-threads: %(workers)d
max-connections: 8192
pid-file: %(tmp)s/h2o.pid
error-log: %(tmp)s/error.log
file.mime.addtypes:
  text/html: .zr
hosts:
  "127.0.0.1:%(port)d":
    paths:
      "/":
        file.dir: %(root)s
"""


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def version(name):
    """The peer's version as it reports it."""
    program = {"nginx": "nginx", "lighttpd": "lighttpd", "h2o": "h2o"}[name]
    out = subprocess.run([shutil.which(program) or "/usr/sbin/" + program, "-v"],
                         capture_output=True, text=True)
    text = (out.stdout + out.stderr).strip().splitlines()[0]
    return text.split("/", 1)[1].split()[0] if "/" in text else text.split()[-1]


def wait_listening(port, process, log):
    end = time.monotonic() + 10
    while True:
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            return
        except OSError:
            if time.monotonic() > end or process.poll() is not None:
                raise RuntimeError("the server did not start (see %s)" % log)
            time.sleep(0.05)


def pinned(cpus):
    return ["taskset", "-c", cpus] if cpus else []


@contextlib.contextmanager
def peer(name, folder, workers, cpus=None):
    """One of nginx, lighttpd and h2o on `folder` with `workers` workers; yields its process and
    its port."""
    port = free_port()
    root = os.path.abspath(folder)
    root_user = os.geteuid() == 0
    with tempfile.TemporaryDirectory() as tmp:
        os.chmod(tmp, 0o755)
        conf = os.path.join(tmp, name + ".conf")
        values = {"tmp": tmp, "port": port, "root": root, "workers": workers}
        if name == "nginx":
            values["user"] = "user root;" if root_user else ""
            text, cmd = NGINX, ["nginx", "-p", tmp, "-c", conf, "-e", os.path.join(tmp, "error.log")]
        elif name == "lighttpd":
            text, cmd = LIGHTTPD, ["lighttpd", "-D", "-f", conf]
        else:
            values["user"] = "user: root" if root_user else ""
            text, cmd = H2O, ["h2o", "-c", conf]
        with open(conf, "w") as f:
            f.write(text % values)
        # A session of its own: lighttpd ends its workers by signalling its whole process group.
        process = subprocess.Popen(pinned(cpus) + cmd, stdout=subprocess.DEVNULL,
                                   stderr=open(os.path.join(tmp, "stderr.log"), "w"),
                                   start_new_session=True)
        try:
            wait_listening(port, process, tmp)
            yield process, port
        finally:
            # nginx ends its workers on SIGQUIT; the others on SIGTERM.
            process.send_signal(signal.SIGQUIT if name == "nginx" else signal.SIGTERM)
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


@contextlib.contextmanager
def course_server(build, folder, cpus=None):
    """The course server on `folder`; yields its process and its port."""
    process = subprocess.Popen(pinned(cpus) + [os.path.join(build, "bin", "halcyra-course-server"),
                                               folder], stdout=subprocess.PIPE, text=True)
    try:
        address = process.stdout.readline().strip()
        yield process, int(address.split(":")[2].split("/")[0])
    finally:
        process.terminate()
        process.wait()
