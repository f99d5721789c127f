"""An FTP server on loopback for the FTP client's tests.

ftp_peer.py DIR ROOT [--no-mlsd] [--anonymous]: serves ROOT to user "update"
with password "secret" (read and write), with --anonymous also to anonymous
users (read only), and writes its port to DIR/port.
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
