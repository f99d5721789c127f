"""The relay order site of the tests: Python's own XML-RPC server over TLS.

    relay_peer.py FOLDER CERT KEY REQUEST_FILE REPLY...

Listens on 127.0.0.1 on a free port, written to FOLDER/port, and serves the
order upload's path and method with the server and parser of Python's
standard library. Each request takes the next REPLY:

    ok          "OK" with one order result per order sent: orderSlipNo
                "J-<orderNum>", openKey "K'<orderNum>\"; DROP TABLE T_URIAGE;--"
    ok+N        the same, and one more result for slip N ("J-X", key "X"):
                a slip not sent, or one sent (its second result)
    ok-N        the same without the result for slip N; the marks may be
                chained ("ok-1002+9999": another slip named in its place)
    ng          "NG"
    auth        "AuthError"
    unknown     the result "Pending"
    noresults   "OK" without "orderResults"
    fault       an XML-RPC fault
    status500   an HTTP 500 error page
    status500ok an HTTP 500 whose body is the reply "ok" gives
    empty       status 200 with an empty body
    malformed   status 200 with an XML document cut off in the middle
    attributes  status 200 with a method response of 200,000 attributes
    nostruct    a method response whose value is a string, not a struct
    close       the connection closed without a reply
    slow        no reply until FOLDER/release exists, then "OK"
    forever     (last) "ok" to this and every later request, until
                FOLDER/release exists

A request to the path /ping gets "pong" and counts for nothing: the
server answers one connection after the other, so its answer tells that
every connection made before it has been dealt with.

Before it answers, the request is recorded in FOLDER/record-<n>.txt, one
"key=value" a line (backslash, LF, CR and TAB in values written as \\, \n,
\r, \t): the path, the header lines in order, the body's length, the mode
of REQUEST_FILE at that moment, and what the standard parser read from the
body (the method, the names of the top struct's members in order with
their values, and each order's member names and values). The body itself
goes to FOLDER/body-<n>.xml. Files are written beside their names and
renamed, so each is whole once it exists. The server ends by itself after
the last reply (after the release in "forever"), or after ten minutes.
"""
import io
import os
import re
import ssl
import stat
import sys
import time
import xmlrpc.client
from xmlrpc.server import SimpleXMLRPCRequestHandler, SimpleXMLRPCServer

folder, cert, key, request_file = sys.argv[1:5]
replies = sys.argv[5:]
deadline = time.monotonic() + 600
served = 0
METHOD = "ord_order_ord2020004OrderSlipImportXmlrpc.doImport"


def write_whole(name, data):
    path = os.path.join(folder, name)
    with open(path + ".part", "wb") as f:
        f.write(data)
    os.rename(path + ".part", path)


def escaped(value):
    return (str(value).replace("\\", "\\\\").replace("\n", "\\n").replace("\r", "\\r").replace("\t", "\\t"))


def record(n, handler, body):
    lines = ["path=" + handler.path]
    for i, (name, value) in enumerate(handler.headers.items()):
        lines.append("header.%d=%s:%s" % (i, name, escaped(value)))
    lines.append("body_length=%d" % len(body))
    try:
        lines.append("file_mode=%o" % stat.S_IMODE(os.stat(request_file).st_mode))
    except OSError:
        lines.append("file_mode=missing")
    try:
        params, method = xmlrpc.client.loads(body)
        lines.append("method=" + method)
        lines.append("params=%d" % len(params))
        top = params[0]
        lines.append("top.names=" + ",".join(top.keys()))
        for name, value in top.items():
            if name != "orders":
                lines.append("top.%s=%s" % (name, escaped(value)))
        orders = top.get("orders", [])
        lines.append("orders.count=%d" % len(orders))
        for i, order in enumerate(orders):
            lines.append("order.%d.names=%s" % (i, ",".join(order.keys())))
            for name, value in order.items():
                lines.append("order.%d.%s=%s" % (i, name, escaped(value)))
                lines.append("order.%d.%s.type=%s" % (i, name, type(value).__name__))
    except Exception as e:  # the body is what is being checked
        lines.append("parse_error=" + escaped(repr(e)))
    write_whole("body-%d.xml" % n, body)
    write_whole("record-%d.txt" % n, ("\n".join(lines) + "\n").encode("utf-8"))


def reply_of(n):
    if n < len(replies):
        return replies[n]
    return "ok"


def answering_forever():
    return replies and replies[-1] == "forever" and not os.path.exists(os.path.join(folder, "release"))


def ok_reply(request, reply):
    marks = re.findall(r"([+-])(\d+)", reply)
    dropped = {n for sign, n in marks if sign == "-"}
    results = [{"orderSlipNo": "J-" + o["orderNum"],
                "openKey": "K'" + o["orderNum"] + "\"; DROP TABLE T_URIAGE;--",
                "orderNum": o["orderNum"]} for o in request["orders"] if o["orderNum"] not in dropped]
    for sign, n in marks:
        if sign == "+":
            results.append({"orderSlipNo": "J-X", "openKey": "X", "orderNum": n})
    return {"result": "OK", "orderResults": results}


RAW_BODIES = {
    "empty": b"",
    "malformed": b"<?xml version='1.0'?>\n<methodResponse>\n<params>\n<param>\n<value><struct>\n<member>\n<name>res",
    "nostruct": b"<?xml version='1.0'?>\n<methodResponse><params><param><value><string>OK</string></value>"
                b"</param></params></methodResponse>\n",
    "attributes": b"<?xml version='1.0'?>\n<methodResponse" + b"".join(b' a%d=""' % i for i in range(200000))
                  + b"><params/></methodResponse>\n",
}


def do_import(request):
    reply = reply_of(served - 1)
    if reply.startswith("ok") or reply in ("slow", "forever", "status500ok"):
        return ok_reply(request, reply)
    if reply == "noresults":
        return {"result": "OK"}
    if reply == "ng":
        return {"result": "NG"}
    if reply == "auth":
        return {"result": "AuthError"}
    if reply == "fault":
        raise xmlrpc.client.Fault(4, "userId is not registered")
    return {"result": "Pending"}


class Handler(SimpleXMLRPCRequestHandler):
    rpc_paths = ("/sys/xmlrpc/OrderSlipImport",)

    def log_message(self, *args):
        pass

    def send_body(self, status, body, content_type="text/xml"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_POST(self):
        global served
        if self.path == "/ping":
            self.send_body(200, b"pong", "text/plain")
            return
        n = served
        served += 1
        reply = reply_of(n)
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        record(n, self, body)
        try:
            if reply in RAW_BODIES:
                self.send_body(200, RAW_BODIES[reply])
                return
            if reply == "status500ok":
                params, _ = xmlrpc.client.loads(body)
                self.send_body(500, xmlrpc.client.dumps((ok_reply(params[0], "ok"),), methodresponse=True).encode())
                return
            if reply == "close":
                self.close_connection = True
                self.connection.shutdown(2)
                return
            if reply == "status500":
                self.send_body(500, b"<html><body><h1>500 Internal Server Error</h1></body></html>", "text/html")
                return
            if reply == "slow":
                while not os.path.exists(os.path.join(folder, "release")) and time.monotonic() < deadline:
                    time.sleep(0.05)
            # The standard server reads the body again from here.
            self.rfile = io.BytesIO(body)
            super().do_POST()
        except OSError:
            pass  # the client has gone (it gave up waiting)


context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server = SimpleXMLRPCServer(("127.0.0.1", 0), requestHandler=Handler, logRequests=False, allow_none=False)
server.register_function(do_import, METHOD)
server.socket = context.wrap_socket(server.socket, server_side=True)
server.timeout = 1
write_whole("port", str(server.server_address[1]).encode())
while (served < len(replies) or answering_forever()) and time.monotonic() < deadline:
    server.handle_request()
