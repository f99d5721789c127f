"""An FTP server on loopback for the FTP client's tests.

ftp_peer.py DIR ROOT [options]: serves ROOT to user "update" with password
"secret" (read and write) and writes its port to DIR/port. Options:
    --no-mlsd            answers MLSD and MLST as unknown commands
    --no-size            answers SIZE as an unknown command
    --no-listed-size     leaves the size out of what MLSD and MLST tell
    --anonymous          serves ROOT to anonymous users too (read only)
    --user NAME          the user is NAME (password still "secret")
    --tls CERT KEY       takes nothing before AUTH TLS, and data only over TLS
    --commands FILE      appends "connect" for every connection and the name
                         of every command received to FILE
    --break NAME=BYTES   drops the transfer of the file NAME after BYTES bytes
                         (the server answers 426), as a line that breaks
    --keep NAME=BYTES    keeps only the first BYTES bytes of an upload named
                         NAME and still answers 226, as a server that took a
                         reset for the end of the file
    --pause NAME=BYTES   stops sending the file NAME after BYTES bytes until
                         the file DIR/resume exists, so that a test can act
                         while the client is half-way through it
  It ends by itself after ten minutes.
ftp_peer.py DIR ROOT --vsftpd: serves ROOT through vsftpd to anonymous users
(read, and write in ROOT's folders; every other user is refused), one
vsftpd for each connection as inetd starts it, with a configuration of its
own in DIR; writes its port to DIR/port. Must run as root: vsftpd shuts an
anonymous user into ROOT (chroot) and works as the package's "ftp" user,
and nothing of the machine's users or /etc is changed.
ftp_peer.py DIR --silent: accepts connections and never answers.
ftp_peer.py DIR --rude: greets, then closes every connection after one line.
ftp_peer.py DIR --trickle: sends its greeting one byte every 0.2 seconds, forever.
"""
import io
import os
import shutil
import signal
import socket
import subprocess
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


# Started by root, vsftpd shuts anonymous users into anon_root and works
# as the "ftp" user the Debian package made. The root of a chroot must not
# be writable to that user; its folders are, for uploads.
VSFTPD_CONF = """listen=NO
anonymous_enable=YES
no_anon_password=YES
local_enable=NO
anon_root={root}
write_enable=YES
anon_upload_enable=YES
anon_mkdir_write_enable=YES
anon_other_write_enable=YES
anon_world_readable_only=NO
anon_umask=022
use_localtime=NO
seccomp_sandbox=NO
xferlog_enable=NO
secure_chroot_dir={empty}
idle_session_timeout=120
data_connection_timeout=120
"""


def vsftpd_server(folder, root):
    empty = os.path.join(folder, "vsftpd-empty")
    os.makedirs(empty, exist_ok=True)
    os.chmod(root, 0o755)
    for entry in os.scandir(root):
        if entry.is_dir():
            os.chmod(entry.path, 0o777)
    conf = os.path.join(folder, "vsftpd.conf")
    with open(conf, "w") as f:
        f.write(VSFTPD_CONF.format(root=os.path.abspath(root), empty=empty))
    os.chmod(conf, 0o600)  # vsftpd reads only a file of its own user
    program = shutil.which("vsftpd") or "/usr/sbin/vsftpd"
    signal.signal(signal.SIGCHLD, signal.SIG_IGN)  # sessions that end are reaped
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    write_port(folder, listener.getsockname()[1])
    while True:
        conn, _ = listener.accept()
        subprocess.Popen([program, conf], stdin=conn, stdout=conn, close_fds=True)
        conn.close()


def main():
    folder = sys.argv[1]
    if sys.argv[2] in ("--silent", "--rude", "--trickle"):
        raw_server(folder, sys.argv[2])
        return
    if "--vsftpd" in sys.argv:
        vsftpd_server(folder, sys.argv[2])
        return
    pyftpdlib_server(folder, sys.argv[2], sys.argv[3:])


def option(args, name, count=1):
    if name not in args:
        return None
    i = args.index(name)
    return args[i + 1 : i + 1 + count]


def cuts_of(args, name):
    cuts = {}
    for i, arg in enumerate(args):
        if arg == name:
            file, size = args[i + 1].rsplit("=", 1)
            cuts[file] = int(size)
    return cuts


class LimitedReader(io.RawIOBase):
    """Reads a file up to a limit, then does what `past_limit` does."""

    def __init__(self, path, limit):
        super().__init__()
        self._file = open(path, "rb")
        self._left = limit
        self.name = path

    def readable(self):
        return True

    def readinto(self, buffer):
        if self._left <= 0:
            return self.past_limit(buffer)
        n = self._file.readinto(memoryview(buffer)[: self._left])
        self._left -= n
        return n

    def past_limit(self, buffer):
        raise NotImplementedError

    def close(self):
        self._file.close()
        super().close()


class BreakingReader(LimitedReader):
    """Reads a file up to a limit, then fails as a dropped line does."""

    def past_limit(self, buffer):
        raise ConnectionResetError("the line dropped")


class PausingReader(LimitedReader):
    """Reads a file, standing still after a limit until a file exists."""

    def __init__(self, path, limit, resume):
        super().__init__(path, limit)
        self._resume = resume

    def past_limit(self, buffer):
        while not os.path.exists(self._resume):
            time.sleep(0.05)
        return self._file.readinto(buffer)


class ForgetfulWriter(io.RawIOBase):
    """Writes a file up to a limit and drops the rest without a word."""

    def __init__(self, path, limit):
        super().__init__()
        self._file = open(path, "wb")
        self._left = limit
        self.name = path

    def writable(self):
        return True

    def write(self, data):
        kept = bytes(data[: max(0, self._left)])
        self._file.write(kept)
        self._left -= len(kept)
        return len(data)

    def close(self):
        self._file.close()
        super().close()


def pyftpdlib_server(folder, root, args):
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.filesystems import AbstractedFS
    from pyftpdlib.handlers import FTPHandler, TLS_FTPHandler
    from pyftpdlib.servers import FTPServer

    authorizer = DummyAuthorizer()
    authorizer.add_user((option(args, "--user") or ["update"])[0], "secret", root, perm="elradfmwMT")
    if "--anonymous" in args:
        authorizer.add_anonymous(root, perm="elr")
    tls = option(args, "--tls", 2)
    base = TLS_FTPHandler if tls else FTPHandler
    commands = option(args, "--commands")
    breaking, keeping = cuts_of(args, "--break"), cuts_of(args, "--keep")
    pausing = cuts_of(args, "--pause")

    class Files(AbstractedFS):
        def open(self, filename, mode):
            name = os.path.basename(filename)
            if "r" in mode and name in breaking:
                return BreakingReader(filename, breaking[name])
            if "r" in mode and name in pausing:
                return PausingReader(filename, pausing[name], os.path.join(folder, "resume"))
            if "w" in mode and name in keeping:
                return ForgetfulWriter(filename, keeping[name])
            return super().open(filename, mode)

    def note(line):
        if commands:
            with open(commands[0], "a") as f:
                f.write(line + "\n")

    class Handler(base):
        def on_connect(self):
            note("connect")
            if "--no-listed-size" in args:
                self._current_facts = [f for f in self._current_facts if f != "size"]
                self._available_facts = [f for f in self._available_facts if f != "size"]

        def pre_process_command(self, line, cmd, arg):
            note(cmd)
            super().pre_process_command(line, cmd, arg)

    Handler.authorizer = authorizer
    Handler.abstracted_fs = Files
    if tls:
        from pyftpdlib.handlers import TLS_DTPHandler

        class DataHandler(TLS_DTPHandler):
            # A client may start the data connection's handshake before it
            # sends the transfer command (curl does); pyftpdlib would take
            # those early bytes for a hang-up and close the connection.
            def readable(self):
                return True if self._ssl_accepting else super().readable()

        Handler.dtp_handler = DataHandler
        Handler.certfile, Handler.keyfile = tls
        # TLS 1.2: a TLS 1.3 server sends session tickets after the data
        # connection's handshake; the client closes an upload without reading
        # them, the kernel answers the unread bytes with a reset, and
        # pyftpdlib, losing what it had not read yet, still calls the upload
        # complete.
        from OpenSSL import SSL

        Handler.ssl_options = Handler.ssl_options | SSL.OP_NO_TLSv1_3
        Handler.tls_control_required = Handler.tls_data_required = True
    unknown = (["MLSD", "MLST"] if "--no-mlsd" in args else []) + (["SIZE"] if "--no-size" in args else [])
    Handler.proto_cmds = {k: v for k, v in base.proto_cmds.items() if k not in unknown}
    server = FTPServer(("127.0.0.1", 0), Handler)
    write_port(folder, server.address[1])
    threading.Timer(600, lambda: os._exit(0)).start()
    server.serve_forever()


main()
