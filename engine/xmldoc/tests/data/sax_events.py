#!/usr/bin/python3
"""The reference event stream of an XML file, read with Python's xml.sax.

Usage: sax_events.py <file>

One line per event: "S name" for a start tag, then "A name=value" for each
of its attributes in document order, "T text" for the character data
between two tags (all pieces joined), "E name" for an end tag. In texts and
values a backslash is written "\\\\" and a line feed "\\n". A file declared
Shift_JIS is decoded with Python's cp932 codec first (expat reads no
multi-byte code pages); external entities are never fetched.
"""
import io
import re
import sys
import xml.sax
import xml.sax.handler


def escape(text):
    return text.replace('\\', '\\\\').replace('\n', '\\n')


class Events(xml.sax.handler.ContentHandler):
    def __init__(self):
        super().__init__()
        self.lines = []
        self.text = []

    def flush(self):
        if self.text:
            self.lines.append('T ' + escape(''.join(self.text)))
            self.text = []

    def startElement(self, name, attrs):
        self.flush()
        self.lines.append('S ' + name)
        for key in attrs.getNames():
            self.lines.append('A %s=%s' % (key, escape(attrs.getValue(key))))

    def endElement(self, name):
        self.flush()
        self.lines.append('E ' + name)

    def characters(self, content):
        self.text.append(content)


def main():
    with open(sys.argv[1], 'rb') as f:
        data = f.read()
    declaration = re.match(rb'<\?xml[^>]*encoding="([^"]+)"', data)
    if declaration and declaration.group(1).lower() in (b'shift_jis', b'cp932', b'windows-31j'):
        text = data.decode('cp932').replace(declaration.group(1).decode(), 'UTF-8', 1)
        data = text.encode('utf-8')
    handler = Events()
    parser = xml.sax.make_parser()
    parser.setFeature(xml.sax.handler.feature_external_ges, False)
    parser.setFeature(xml.sax.handler.feature_external_pes, False)
    parser.setContentHandler(handler)
    parser.parse(io.BytesIO(data))
    sys.stdout.write(''.join(line + '\n' for line in handler.lines))


if __name__ == '__main__':
    main()
