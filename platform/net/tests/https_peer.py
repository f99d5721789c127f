"""An HTTPS server on loopback for the transfer tests.

    https_peer.py FOLDER CERT KEY REPLY...

Listens on 127.0.0.1 on a free port, which it writes to FOLDER/port. Each
request takes the next REPLY:

    ok        200 with the body "ok"
    status500 500 with a small HTML page
    close     reads the request, then closes the connection without a reply
    wait      waits until FOLDER/release exists, then replies 200 "late"
    big:N     200 with N bytes

Every request is recorded before it is answered: FOLDER/request-<n>.txt
holds the method, the path and one line per header ("H<TAB>name<TAB>value"),
FOLDER/body-<n> the body's bytes; each file is written beside its name
and renamed, so it is whole once it exists. The server ends by itself when
every reply has been given, or after ten minutes.
"""
import http.server
import os
import ssl
import sys
import time

folder, cert, key = sys.argv[1:4]
replies = sys.argv[4:]
deadline = time.monotonic() + 600
served = 0


def write_whole(name, data):
    path = os.path.join(folder, name)
    with open(path + ".part", "wb") as f:
        f.write(data)
    os.rename(path + ".part", path)


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_POST(self):
        global served
        n = served
        served += 1
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        lines = [self.command, self.path]
        lines += ["H\t%s\t%s" % (name, value) for name, value in self.headers.items()]
        write_whole("body-%d" % n, body)
        write_whole("request-%d.txt" % n, ("\n".join(lines) + "\n").encode("utf-8"))
        reply = replies[n] if n < len(replies) else "ok"
        if reply == "close":
            self.close_connection = True
            self.connection.shutdown(2)
            return
        if reply == "wait":
            while not os.path.exists(os.path.join(folder, "release")) and time.monotonic() < deadline:
                time.sleep(0.05)
            self.answer(200, "text/plain", b"late")
            return
        if reply == "status500":
            self.answer(500, "text/html", b"<html><body><h1>500 Internal Server Error</h1></body></html>")
            return
        if reply.startswith("big:"):
            self.answer(200, "application/octet-stream", b"x" * int(reply[4:]))
            return
        self.answer(200, "text/plain", b"ok")

    def answer(self, status, content_type, data):
        try:
            self.send_response(status)
            self.send_header("Content-Type", content_type)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)
        except OSError:
            pass  # the client has gone (it gave up waiting)


context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
server.socket = context.wrap_socket(server.socket, server_side=True)
server.timeout = 1
write_whole("port", str(server.server_address[1]).encode())
while served < len(replies) and time.monotonic() < deadline:
    server.handle_request()
