"""The relay site's web pages for the browser tests: Python's http.server
over TLS on loopback.

    relay_web_site.py FOLDER CERT KEY

Listens on 127.0.0.1 on a free port, written to FOLDER/port. Serves the
pages the relay-site browser reacts to, at their paths:

    /login.html                    form "Form" (userId, Password), posted to
                                   the random-number page
    /sys/auth/login/aut1010001Login/login/
                                   form "auth_login_aut1010001LoginActionForm"
                                   (randomNum), posted to the top page
    /sys/imc/top/imc1010001ImcMain/index/          the top page
    /sys/ord/order/ord2050001OrderHistorySearch/index/
                                   form id "form" and doSearchByOrderNo()
    .../ord2050001OrderHistorySearch/doSearchByOrderNo/
                                   the result: one row and
                                   showOrderSlipDetails(no), or
                                   "該当データがありません"
    /sys/ord/order/ord2030003OrderSlipDetails/normalDetails/
                                   the details table
    /sys/imc/service/imc2010001MemberSearchList/index/
                                   form id "form" (memberCdFrom, memberCdTo)
    /start.html                    any other page (no action)
    /opener.html, /popup.html      pages that open windows, move and widen
                                   them, and close them

FOLDER/site.json (read at every request) says what the search finds:
{"found": true, "slip": "01234-10-0000123", "key": "4321"}.
Every form posted or page asked for is recorded as FOLDER/record-<n>.json
(path and fields), written beside its name and renamed, so each is whole
once it exists. The server ends by itself after ten minutes.
"""
import html
import json
import os
import ssl
import sys
import threading
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

folder, cert, key = sys.argv[1:4]
lock = threading.Lock()
count = [0]

LOGIN = "/login.html"
RANDOM = "/sys/auth/login/aut1010001Login/login/"
TOP = "/sys/imc/top/imc1010001ImcMain/index/"
SEARCH = "/sys/ord/order/ord2050001OrderHistorySearch/index/"
RESULT = "/sys/ord/order/ord2050001OrderHistorySearch/doSearchByOrderNo/"
DETAILS = "/sys/ord/order/ord2030003OrderSlipDetails/normalDetails/"
MEMBERS = "/sys/imc/service/imc2010001MemberSearchList/index/"
MEMBER_LIST = "/sys/imc/service/imc2010001MemberSearchList/search/"


def record(path, fields):
    with lock:
        n = count[0]
        count[0] += 1
    name = os.path.join(folder, "record-%d.json" % n)
    with open(name + ".part", "w", encoding="utf-8") as f:
        json.dump({"path": path, "fields": fields}, f, ensure_ascii=False)
    os.rename(name + ".part", name)


def settings():
    try:
        with open(os.path.join(folder, "site.json"), encoding="utf-8") as f:
            return json.load(f)
    except OSError:
        return {"found": True, "slip": "01234-10-0000123", "key": "4321"}


def page(title, body, script=""):
    return ("<!DOCTYPE html><html><head><meta charset='utf-8'><title>%s</title><script>%s</script></head>"
            "<body>%s</body></html>" % (title, script, body)).encode("utf-8")


def pages(path, fields):
    if path == LOGIN:
        return page("login", "<form name='Form' method='post' action='%s'>"
                    "<input name='userId'><input name='Password' type='password'></form>" % RANDOM)
    if path == RANDOM:
        return page("random", "<p>乱数を入力</p><form name='auth_login_aut1010001LoginActionForm' method='post' "
                    "action='%s'><input name='randomNum'></form>" % TOP)
    if path == TOP:
        return page("top", "<p>メニュー</p>")
    if path == SEARCH:
        inputs = "".join("<input name='%s'>" % n for n in
                         ("memberCd", "orderSlipNumMiddle", "orderSlipNumBottomFrom", "orderSlipNumBottomTo",
                          "orderNum"))
        return page("search", "<form id='form' method='post'>%s</form>" % inputs,
                    "function doSearchByOrderNo(){var f=document.getElementById('form');"
                    "f.action='%s';f.submit();}" % RESULT)
    if path == RESULT:
        s = settings()
        if not s.get("found"):
            return page("result", "<p>該当データがありません</p>")
        return page("result", "<table><tr><td>%s</td></tr></table>" % html.escape(s["slip"]),
                    "function showOrderSlipDetails(no){var f=document.createElement('form');f.method='post';"
                    "f.action='%s';var i=document.createElement('input');i.name='orderSlipNo';i.value=no;"
                    "f.appendChild(i);document.body.appendChild(f);f.submit();}" % DETAILS)
    if path == DETAILS:
        s = settings()
        return page("details", "<table border=1>"
                    "<tr><th>受注日</th><td>2010/01/15</td><th>状態</th><td>受付</td></tr>"
                    "<tr><th>注文伝票番号</th><td>  %s </td><th>区分</th><td>通常</td></tr>"
                    "<tr><th>開示キー</th><td colspan=\"3\"><b>%s</b>（お客様用）</td></tr>"
                    "</table>" % (html.escape(s["slip"]), html.escape(s["key"])))
    if path == MEMBERS:
        return page("members", "<form id='form' method='post' action='%s'>"
                    "<input name='memberCdFrom'><input name='memberCdTo'></form>" % MEMBER_LIST)
    if path == MEMBER_LIST:
        return page("member list", "<p>会員一覧</p>")
    if path == "/opener.html":
        return page("opener", "<button id='one' onclick=\"window.open('/popup.html?n=1','_blank',"
                    "'width=600,height=400')\">1</button><button id='two' onclick=\"window.open("
                    "'/popup.html?n=2','_blank','width=300,height=200')\">2</button>")
    if path == "/popup.html":
        return page("popup", "<p>popup</p>",
                    "function place(){window.moveTo(100,50);window.resizeTo(640,480);}"
                    "function again(){window.open('/popup.html?n=3','_blank','width=500,height=300');}")
    return page("other", "<p>other</p>")


class Handler(BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def answer(self, fields):
        path = urllib.parse.urlsplit(self.path).path
        record(self.path, fields)
        body = pages(path, fields)
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        self.answer({})

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        data = self.rfile.read(length).decode("utf-8")
        self.answer({k: v[0] for k, v in urllib.parse.parse_qs(data, keep_blank_values=True).items()})


server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
threading.Timer(600, server.shutdown).start()
with open(os.path.join(folder, "port.part"), "w") as f:
    f.write(str(server.server_address[1]))
os.rename(os.path.join(folder, "port.part"), os.path.join(folder, "port"))
server.serve_forever()
os._exit(0)
