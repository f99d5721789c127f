#!/usr/bin/env python3
"""Writes the XML sources of the installation's receivable list forms.

The balance list (売掛残高一覧表), the overdue list (未回収一覧) and the
expected-collection list (回収予定) are A4 portrait pages of 39 lines under
one heading. Every line n (1 to 39) has one data field per column, named
the column's prefix followed by n ("L_CODE1" ... "L_CODE39"), and a rule
under it named "Line" + n that the program hides on the lines after the
last one it used. The page fields H_PAGE, H_SAKUSEI_YMD (and H_NENGETU on
the balance list) stand in the heading. The build compiles the XML files
with orvane-formc; this script only writes them. Edit it, run it from
anywhere (python3 data/forms/list_forms.py) and commit both.

Lengths are in millimetres here and in form units (1/1440000 inch) in the
XML; font heights are points here and 1/100 point there. Every data field
carries a character mask at least as wide, in bytes, as the widest text the
program puts in it: amounts come formatted, a balance or a total being a sum
as low as "-9,223,372,036,854,775,808"; codes and invoice numbers have up
to ten digits, a customer's name is up to 120 full-width characters, a
billing method's name as long as a code master's (50). The columns are as
wide as everyday values need at 9 points; every field shrinks its font
until its text fits, on one line (a number is never split), only the
customer's name and the billing method may wrap inside their line.
"""

from form_xml import Form, u


MINCHO, GOTHIC = 0, 1
LEFT, RIGHT, CENTRE = 1, 2, 3
MIDDLE = 2

LINES = 39
LEFT_EDGE = 7.0
HEADING_TOP = 36.0  # the column headings, above line 1
HEADING_HEIGHT = 6.0
LINE_HEIGHT = 6.0
HEADING_FILL = 0xE0E0E0
AMOUNT_BYTES = 26
NAME_BYTES = 240
METHOD_BYTES = 100


def text_attributes(x, y, w, h, pt, font=GOTHIC, align=LEFT, bold=False):
    a = {
        "StartX": u(x), "StartY": u(y), "Width": u(w), "Height": u(h),
        "Alignment": align, "VerticalAlignment": MIDDLE,
        "HanFontNo": font, "HanFontHeight": round(pt * 100), "ZenFontNo": font, "ZenFontHeight": round(pt * 100),
    }
    if bold:
        a["Bold"] = 1
    return a


def label(form, name, x, y, w, h, pt, text, **kw):
    a = text_attributes(x, y, w, h, pt, **kw)
    a["Text"] = text
    form.add("FvText", name, a)


def field(form, name, x, y, w, h, pt, width, wraps=False, **kw):
    a = text_attributes(x, y, w, h, pt, **kw)
    a["Format"] = "X" * width
    a["ShrinkToFit"] = 1
    a["AutoLineFeed"] = 1 if wraps else 0
    if wraps:
        # Lines break between words; Japanese text at any character.
        a["Wordwrap"] = 1
    form.add("FvData", name, a)


def box(form, name, x, y, w, h, fill=None, line_mm=0.3):
    a = {"StartX": u(x), "StartY": u(y), "Width": u(w), "Height": u(h), "LineWidth": u(line_mm)}
    if fill is not None:
        a["FillPattern"] = 1
        a["FillColor"] = f"0x{fill:06X}"
    form.add("FvBox", name, a)


def rule(form, name, x, y, x2, line_mm=0.1):
    form.add("FvLine", name, {"StartX": u(x), "StartY": u(y), "EndX": u(x2), "EndY": u(y), "LineWidth": u(line_mm)})


class Column:
    def __init__(self, prefix, heading, width_mm, mask_bytes, align=LEFT, wraps=False):
        self.prefix, self.heading, self.width, self.mask, self.align = prefix, heading, width_mm, mask_bytes, align
        self.wraps = wraps


def list_form(name, title, contents, columns, month_field, description):
    form = Form(name, contents)
    right = LEFT_EDGE + sum(c.width for c in columns)
    form.comment("heading: the title, the month, the creation date and the page")
    label(form, "TITLE", LEFT_EDGE, 12, right - LEFT_EDGE, 10, 16, title, align=CENTRE, bold=True)
    if month_field:
        field(form, "H_NENGETU", LEFT_EDGE, 26, 60, 6, 9, 16)
    label(form, "SAKUSEI_L", right - 76, 26, 16, 6, 9, "作成日", align=RIGHT)
    field(form, "H_SAKUSEI_YMD", right - 58, 26, 24, 6, 9, 10)
    field(form, "H_PAGE", right - 32, 26, 18, 6, 9, 6, align=RIGHT)
    label(form, "PAGE_L", right - 14, 26, 14, 6, 9, "頁")
    box(form, "HEADING", LEFT_EDGE, HEADING_TOP, right - LEFT_EDGE, HEADING_HEIGHT, fill=HEADING_FILL)
    x = LEFT_EDGE
    for c in columns:
        label(form, c.prefix + "_H", x, HEADING_TOP, c.width, HEADING_HEIGHT, 9, c.heading, align=CENTRE)
        x += c.width
    for n in range(1, LINES + 1):
        top = HEADING_TOP + HEADING_HEIGHT + (n - 1) * LINE_HEIGHT
        form.comment(f"line {n}")
        x = LEFT_EDGE
        for c in columns:
            field(form, f"{c.prefix}{n}", x + 1.5, top, c.width - 3, LINE_HEIGHT, 9, c.mask, c.wraps, align=c.align)
            x += c.width
        rule(form, f"Line{n}", LEFT_EDGE, top + LINE_HEIGHT, right)
    form.write(name + ".xml", description)


def amount(prefix, heading, width=25.0):
    return Column(prefix, heading, width, AMOUNT_BYTES, RIGHT)


def main():
    list_form(
        "売掛残高一覧表", "売掛残高一覧表", "売掛残高一覧表 A4 39行",
        [
            Column("L_CODE", "コード", 16, 10, RIGHT),
            Column("L_TOKUISAKI", "得意先名", 55, NAME_BYTES, wraps=True),
            amount("L_ZENZAN", "前月末残高"),
            amount("L_NYUKIN", "当月入金額"),
            amount("L_URIAGE", "当月売上額"),
            amount("L_TAX", "(内消費税)"),
            amount("L_TOUZAN", "当月末残高"),
        ],
        True,
        "The receivable balance list: A4 portrait, 39 customer lines a page\n"
        "     (code, name and five amounts), the month H_NENGETU in the heading.",
    )
    collection = [
        Column("L_CODE", "コード", 16, 10, RIGHT),
        Column("L_TOKUISAKI", "得意先名", 45, NAME_BYTES, wraps=True),
        Column("L_SEIKYU_YMD", "請求日", 19, 10, CENTRE),
        Column("L_SEIKYU_NO", "請求番号", 18, 10, RIGHT),
        amount("L_SEIKYU_GAKU", "請求額"),
        Column("L_SEIKYU_HOUHOU", "請求方法", 17, METHOD_BYTES, wraps=True),
        Column("L_KAISHU_SITE", "回収ｻｲﾄ", 12, 6, RIGHT),
        Column("L_KAISHU_YMD", "回収予定日", 19, 10, CENTRE),
    ]
    list_form(
        "未回収一覧", "未回収一覧表", "未回収一覧表 A4 39行",
        collection + [amount("L_MIKAISHU_GAKU", "未回収額")],
        False,
        "The overdue list: A4 portrait, 39 invoice lines a page with the\n"
        "     amount still unpaid; the program adds the total on a line of its own.",
    )
    collection[1] = Column("L_TOKUISAKI", "得意先名", 70, NAME_BYTES, wraps=True)
    list_form(
        "回収予定", "回収予定一覧表", "回収予定一覧表 A4 39行",
        collection,
        False,
        "The expected-collection list: A4 portrait, 39 invoice lines a page.",
    )


if __name__ == "__main__":
    main()
