"""The XML form source the form compiler reads, shared by the scripts that
write the installation's forms (slip_forms.py, invoice_forms.py,
list_forms.py): a form's header, its objects in one layer, and the file."""

import os
import sys
from xml.sax.saxutils import quoteattr

HERE = os.path.dirname(os.path.abspath(__file__))
UNITS_PER_MM = 1440000 / 25.4


def u(mm):
    return str(round(mm * UNITS_PER_MM))


def shrink_most(width_mm, height_mm, pt, wraps):
    """The most code-page-932 bytes a field that shrinks to fit shows whole
    at `pt` points, as the program reckons it (app/core/reports/
    shrink_field.h): one line of half-width characters across the box, or,
    when the field wraps, as many lines as the box is high, each a byte
    short for a double-byte character that does not fit at its end."""
    font = round(pt * 20000)
    per_line = int(u(width_mm)) * 2 // font
    lines = max(1, (int(u(height_mm)) + 1) // font) if wraps else 1
    return per_line if lines == 1 else lines * (per_line - 1)


class Form:
    def __init__(self, name, contents, width_mm=210, length_mm=297, paper_size=9, margin_mm=5, kinsoku=""):
        """`kinsoku`: the characters that may not begin a line of a field
        that keeps the line-breaking rule."""
        self.name = name
        self.width, self.length = width_mm, length_mm
        self.lines = []
        kinsoku_attribute = f" KinsokuString={quoteattr(kinsoku)}" if kinsoku else ""
        self.header = (
            f'  <FvFormInfo Name={quoteattr(name)} PaperSize="{paper_size}" PaperWidth="{u(width_mm)}" '
            f'PaperLength="{u(length_mm)}" Orientation="1" MarginLeft="{u(margin_mm)}" MarginTop="{u(margin_mm)}" '
            f'MarginRight="{u(margin_mm)}" MarginBottom="{u(margin_mm)}" Author="Orvane" '
            f'Contents={quoteattr(contents)} UpdateRevision="1"{kinsoku_attribute}/>'
        )
        self.names = set()

    def comment(self, text):
        self.lines.append(f"    <!-- {text} -->")

    def add(self, element, name, attributes, children=()):
        assert name not in self.names, name
        self.names.add(name)
        text = " ".join(f"{k}={quoteattr(str(v))}" for k, v in attributes.items())
        if children:
            self.lines.append(f"    <{element} Name={quoteattr(name)} {text}>")
            self.lines.extend(children)
            self.lines.append(f"    </{element}>")
        else:
            self.lines.append(f"    <{element} Name={quoteattr(name)} {text}/>")

    def write(self, file_name, description):
        with open(os.path.join(HERE, file_name), "w", encoding="utf-8") as f:
            f.write('<?xml version="1.0" encoding="UTF-8"?>\n')
            f.write(f"<!-- {description}\n     Written by {os.path.basename(sys.argv[0])}: edit the script, not this file. -->\n")
            f.write("<FvFedObject>\n")
            f.write(self.header + "\n")
            f.write('  <FvFontDesc FontName="ＭＳ 明朝" CharacterSet="128" PitchAndFamily="17"/>\n')
            f.write('  <FvFontDesc FontNo="1" FontName="ＭＳ ゴシック" CharacterSet="128" PitchAndFamily="49"/>\n')
            f.write('  <FvLayer Name="本文">\n')
            f.write("\n".join(self.lines) + "\n")
            f.write("  </FvLayer>\n</FvFedObject>\n")
