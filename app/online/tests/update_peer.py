"""The maker's update server for the online tests, on loopback.

update_peer.py DIR ROOT [--cut NAME=BYTES ...]: serves ROOT to user "update"
with password "secret" (read and write) and writes its port to DIR/port. A
file named NAME breaks off after BYTES bytes (the server answers 426 and
drops the data connection), as a line that fails half-way. The server ends
by itself after ten minutes.
"""
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

LIFETIME_SECONDS = 600


class CutFile:
    """A file that fails after `limit` bytes have been read."""

    def __init__(self, f, limit):
        self._f = f
        self._left = limit
        self.name = f.name
        self.closed = False

    def read(self, size=-1):
        if self._left <= 0:
            raise OSError(5, "the line broke off")
        data = self._f.read(min(size, self._left) if size >= 0 else self._left)
        self._left -= len(data)
        return data

    def seek(self, *args):
        return self._f.seek(*args)

    def close(self):
        self.closed = True
        self._f.close()


def main():
    folder, root = sys.argv[1], sys.argv[2]
    cuts = {}
    args = sys.argv[3:]
    while args:
        if args[0] == "--cut":
            name, size = args[1].rsplit("=", 1)
            cuts[name] = int(size)
            args = args[2:]
        else:
            sys.exit("unknown argument " + args[0])

    class CuttingFS(AbstractedFS):
        def open(self, filename, mode):
            f = super().open(filename, mode)
            limit = cuts.get(os.path.basename(filename))
            return CutFile(f, limit) if limit is not None and "r" in mode else f

    authorizer = DummyAuthorizer()
    authorizer.add_user("update", "secret", root, perm="elradfmwMT")
    handler = FTPHandler
    handler.authorizer = authorizer
    handler.abstracted_fs = CuttingFS
    server = FTPServer(("127.0.0.1", 0), handler)
    with open(os.path.join(folder, "port.tmp"), "w") as f:
        f.write(str(server.address[1]))
    os.replace(os.path.join(folder, "port.tmp"), os.path.join(folder, "port"))
    threading.Timer(LIFETIME_SECONDS, lambda: os._exit(0)).start()
    server.serve_forever()


main()
