"""An HTTP or HTTPS server on loopback for the download tests.

    download_peer.py FOLDER ROOT [CERT KEY]

Serves the files of ROOT; with CERT and KEY over TLS. Listens on 127.0.0.1
on a free port, which it writes to FOLDER/port. How a file is sent depends
on the first part of the path:

    /file/NAME       200 with Content-Length
    /trickle/NAME    200 with Content-Length, the body in 7-byte pieces with pauses
    /nolength/NAME   200 without Content-Length, the end of the body marked by closing
    /cut/NAME        200 announcing the whole length, then half the body and a close
    /redirect/NAME   302 to /file/NAME
    /silent/NAME     200 with Content-Length, then nothing until FOLDER/stop exists
    anything else    404 with an HTML page (also for a NAME that ROOT lacks)

Each request's path is recorded whole in FOLDER/request-<n>, its Accept
header in FOLDER/accept-<n>. The server ends
by itself when FOLDER/stop exists, or after ten minutes.
"""
import http.server
import os
import socketserver
import ssl
import sys
import threading
import time
import urllib.parse

folder, root = sys.argv[1:3]
tls = sys.argv[3:5]
deadline = time.monotonic() + 600
lock = threading.Lock()
served = [0]


def stopping():
    return os.path.exists(os.path.join(folder, "stop")) or time.monotonic() > deadline


def write_whole(name, data):
    path = os.path.join(folder, name)
    with open(path + ".part", "wb") as f:
        f.write(data)
    os.rename(path + ".part", path)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        with lock:
            n = served[0]
            served[0] += 1
        write_whole("accept-%d" % n, (self.headers.get("Accept") or "").encode("utf-8"))
        write_whole("request-%d" % n, self.path.encode("utf-8"))
        parts = self.path.split("/", 2)
        kind, name = (parts[1], urllib.parse.unquote(parts[2])) if len(parts) == 3 else ("", "")
        path = os.path.join(root, name)
        if kind not in ("file", "trickle", "nolength", "cut", "redirect", "silent") or not os.path.isfile(path):
            self.answer_missing()
            return
        if kind == "redirect":
            self.send_response(302)
            self.send_header("Location", "/file/" + name)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        with open(path, "rb") as f:
            data = f.read()
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        if kind == "nolength":
            self.send_header("Connection", "close")
            self.close_connection = True
        else:
            self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        try:
            if kind == "trickle":
                for i in range(0, len(data), 7):
                    self.wfile.write(data[i:i + 7])
                    self.wfile.flush()
                    time.sleep(0.002)
            elif kind == "cut":
                self.wfile.write(data[: len(data) // 2])
                self.wfile.flush()
                self.close_connection = True
            elif kind == "silent":
                while not stopping():
                    time.sleep(0.05)
                self.close_connection = True
            else:
                self.wfile.write(data)
        except OSError:
            pass  # the client has gone

    def answer_missing(self):
        body = b"<html><body><h1>404 Not Found</h1></body></html>"
        self.send_response(404)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


server = Server(("127.0.0.1", 0), Handler)
if tls:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(tls[0], tls[1])
    server.socket = context.wrap_socket(server.socket, server_side=True)
server.timeout = 0.1
with open(os.path.join(folder, "port.tmp"), "w") as f:
    f.write(str(server.server_address[1]))
os.replace(os.path.join(folder, "port.tmp"), os.path.join(folder, "port"))
while not stopping():
    server.handle_request()
