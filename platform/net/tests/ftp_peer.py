"""An FTP server on loopback for the FTP client's tests.

ftp_peer.py DIR ROOT [--no-mlsd] [--anonymous]: serves ROOT to user "update"
with password "secret" (read and write), with --anonymous also to anonymous
users (read only), and writes its port to DIR/port.
ftp_peer.py DIR --silent: accepts connections and never answers.
ftp_peer.py DIR --rude: greets, then closes every connection after one line.
ftp_peer.py DIR --trickle: sends its greeting one byte every 0.2 seconds, forever.
"""
import os
import socket
import sys
import threading
import time


def write_port(folder, port):
    with open(os.path.join(folder, "port.tmp"), "w") as f:
        f.write(str(port))
    os.replace(os.path.join(folder, "port.tmp"), os.path.join(folder, "port"))


def trickle(conn):
    try:
        while True:
            conn.sendall(b"2")
            time.sleep(0.2)
    except OSError:
        pass


def raw_server(folder, mode):
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    write_port(folder, listener.getsockname()[1])
    held = []
    while True:
        conn, _ = listener.accept()
        if mode == "--trickle":
            threading.Thread(target=trickle, args=(conn,), daemon=True).start()
        elif mode == "--rude":
            conn.sendall(b"220 ready\r\n")
            conn.recv(1024)
            conn.close()
        else:
            held.append(conn)


def main():
    folder = sys.argv[1]
    if sys.argv[2] in ("--silent", "--rude", "--trickle"):
        raw_server(folder, sys.argv[2])
        return
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler
    from pyftpdlib.servers import FTPServer

    authorizer = DummyAuthorizer()
    authorizer.add_user("update", "secret", sys.argv[2], perm="elradfmwMT")
    if "--anonymous" in sys.argv:
        authorizer.add_anonymous(sys.argv[2], perm="elr")
    handler = FTPHandler
    handler.authorizer = authorizer
    if "--no-mlsd" in sys.argv:
        handler.proto_cmds = {k: v for k, v in FTPHandler.proto_cmds.items() if k not in ("MLSD", "MLST")}
    server = FTPServer(("127.0.0.1", 0), handler)
    write_port(folder, server.address[1])
    server.serve_forever()


main()
