"""An SMTP server on loopback for the mail tests (aiosmtpd).

smtp_peer.py DIR [options] listens on 127.0.0.1 on a free port, which it
writes to DIR/port, and accepts mail for any recipient:

    --starttls CERT KEY   offers STARTTLS and takes no mail before it
    --tls CERT KEY        TLS from the first byte (SMTPS)
    --login USER:PASS     takes mail only after this login (over TLS)
    --reject-rcpt         refuses every recipient (550)
    --reject-data         refuses every message after DATA (554)

Each accepted message is written as DIR/mail-<n>.eml (the bytes as
received) and DIR/envelope-<n>.txt (the sender, then each recipient, one a
line), each beside its name first and then renamed, so it is whole once it
exists; the reply 250 follows. Every connection and every MAIL, RCPT and
DATA is appended to DIR/smtp.log. The server ends by itself after ten
minutes.
"""
import asyncio
import os
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult

folder = sys.argv[1]
options = sys.argv[2:]


def option(name, count=0):
    if name not in options:
        return None
    i = options.index(name)
    return options[i + 1 : i + 1 + count] if count else True


def write_whole(name, data):
    path = os.path.join(folder, name)
    with open(path + ".part", "wb") as f:
        f.write(data)
    os.replace(path + ".part", path)


def log(line):
    with open(os.path.join(folder, "smtp.log"), "a") as f:
        f.write(line + "\n")


def tls_context(pair):
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(pair[0], pair[1])
    return context


class Handler:
    received = 0

    async def handle_MAIL(self, server, session, envelope, address, mail_options):
        log("MAIL " + address)
        envelope.mail_from = address
        return "250 OK"

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        log("RCPT " + address)
        if option("--reject-rcpt"):
            return "550 5.1.1 mailbox unavailable"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        log("DATA")
        if option("--reject-data"):
            return "554 5.7.1 message refused"
        Handler.received += 1
        n = Handler.received
        write_whole("mail-%d.eml" % n, envelope.original_content)
        write_whole("envelope-%d.txt" % n, ("\n".join([envelope.mail_from] + envelope.rcpt_tos) + "\n").encode())
        return "250 OK"


class LoggedSMTP(SMTP):
    def connection_made(self, transport):
        log("connect")
        super().connection_made(transport)


def authenticator(server, session, envelope, mechanism, auth_data):
    user, password = option("--login", 1)[0].split(":", 1)
    ok = auth_data.login == user.encode() and auth_data.password == password.encode()
    log("AUTH " + ("ok" if ok else "refused"))
    return AuthResult(success=ok, handled=False)


def factory():
    settings = {}
    if option("--starttls"):
        settings.update(tls_context=tls_context(option("--starttls", 2)), require_starttls=True)
    if option("--login"):
        # aiosmtpd does not see TLS that wraps the connection from the start.
        settings.update(authenticator=authenticator, auth_required=True, auth_require_tls=not option("--tls"))
    return LoggedSMTP(Handler(), hostname="peer.test", **settings)


async def main():
    implicit = tls_context(option("--tls", 2)) if option("--tls") else None
    server = await asyncio.get_running_loop().create_server(factory, "127.0.0.1", 0, ssl=implicit)
    port = server.sockets[0].getsockname()[1]
    with open(os.path.join(folder, "port.tmp"), "w") as f:
        f.write(str(port))
    os.replace(os.path.join(folder, "port.tmp"), os.path.join(folder, "port"))
    await asyncio.sleep(600)


asyncio.run(main())
