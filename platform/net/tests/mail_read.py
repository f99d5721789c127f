"""Reads a received mail with Python's email package, independently of the
program's writer, and prints what a mail reader shows as JSON: the decoded
subject, the sender's and recipient's addresses and display names, the
body's charset and transfer encoding, the body decoded to text (line breaks
as they are), and the longest header line.

    mail_read.py FILE
"""
import email
import email.policy
import json
import sys

with open(sys.argv[1], "rb") as f:
    raw = f.read()
message = email.message_from_bytes(raw, policy=email.policy.default)
sender = message["From"].addresses[0]
recipient = message["To"].addresses[0]
payload = message.get_payload(decode=True)
charset = message.get_content_charset()
head = raw.split(b"\r\n\r\n", 1)[0]
print(
    json.dumps(
        {
            "subject": str(message["Subject"]),
            "from_address": sender.addr_spec,
            "from_name": sender.display_name,
            "to_address": recipient.addr_spec,
            "to_name": recipient.display_name,
            "charset": charset,
            "encoding": message["Content-Transfer-Encoding"],
            "body": payload.decode(charset),
            "date": message["Date"],
            "message_id": message["Message-ID"],
            "longest_header_line": max(len(line) for line in head.split(b"\r\n")),
            "bare_lf_in_head": b"\n" in head.replace(b"\r\n", b""),
        }
    )
)
