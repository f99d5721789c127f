#!/usr/bin/env python3
"""Writes the XML sources of the installation's three invoice forms.

明細請求書 (the detailed invoice, A4): the invoice head, six totals and a list
List1 of 8 columns and 28 rows holding slip rows and goods rows.
請求書 (the standard invoice, A4): a main part (M_) with the shop's lines and
a copy part (S_) below the cut line, each with its head, twelve totals and
ten slip lines of five fields.
F1Seikyusho (the F1 invoice, 228.6 mm square): the detailed invoice's head
and totals and a list List1 of 7 columns and 28 rows.

The build compiles the XML files with orvane-formc; this script only writes
them. Edit it, run it from anywhere (python3 data/forms/invoice_forms.py)
and commit both.

Lengths are in millimetres here and in form units (1/1440000 inch) in the
XML; font heights are points here and 1/100 point there. The print routines
hand every field a finished text (amounts already formatted, "******" where
a total is hidden), so every field and list cell carries a character mask at
least as wide, in code-page-932 bytes, as the widest text it can receive.

Every field and cell shrinks its font until its text fits its box: the sizes
here are those of everyday values, the longest values print smaller but
whole. Numbers, dates, codes and the shop's lines stay on one line (a number
is never split); the customer's name and address and the list's goods and
recipient texts may wrap onto more lines inside their box.
"""
from xml.sax.saxutils import quoteattr

from form_xml import Form, shrink_most, u


MINCHO, GOTHIC = 0, 1
LEFT, RIGHT, CENTRE = 1, 2, 3
MIDDLE = 2
HEADING_FILL = 0xE8E8E8

# Mask widths in bytes: the invoice number and page, the closing date
# "( 2004年05月31日締切 )" (22 bytes), a postal code behind its mark, a shop
# line (60 full-width characters), an amount, a list text (a recipient of
# 120 full-width characters with " 様") and a unit name (50 full-width
# characters, the longest the code master takes). The totals are sums, so an
# amount is as wide as the lowest sum of whole yen:
# "(-9,223,372,036,854,775,808)" with the parentheses of a goods line.
W_NUMBER, W_PAGE, W_DATE, W_POST, W_SHOP, W_AMOUNT, W_TEXT, W_UNIT = 16, 12, 30, 24, 120, 28, 244, 100
# The program shares the customer's address and name over the two lines of
# each and refuses a text they do not show at this size: a line's mask keeps
# all that its box shows there.
HEAD_LINE_POINTS = 6
# Texts that may take more than one line of their cell.
WRAPPED = (W_TEXT, W_UNIT)


def text_attributes(x, y, x2, y2, pt, font=GOTHIC, align=LEFT, bold=False):
    a = {
        "StartX": u(x), "StartY": u(y), "Width": u(x2 - x), "Height": u(y2 - y),
        "Alignment": align, "VerticalAlignment": MIDDLE,
        "HanFontNo": font, "HanFontHeight": round(pt * 100), "ZenFontNo": font, "ZenFontHeight": round(pt * 100),
    }
    if bold:
        a["Bold"] = 1
    return a


def label(form, name, x, y, x2, y2, pt, text, fill=None, **kw):
    """A fixed text (a caption of the form)."""
    a = text_attributes(x, y, x2, y2, pt, **kw)
    if fill is not None:
        a["FillPattern"] = 1
        a["FillColor"] = f"0x{fill:06X}"
    a["Text"] = text
    form.add("FvText", name, a)


def fitting(a, wraps):
    """A value shrinks until it fits its box; only a text that `wraps` may
    take more than one line, broken between words (Japanese text at any
    character)."""
    a["ShrinkToFit"] = 1
    a["AutoLineFeed"] = 1 if wraps else 0
    if wraps:
        a["Wordwrap"] = 1
    return a


def field(form, name, x, y, x2, y2, pt, width, wraps=False, **kw):
    """A data field the program fills: `width` is its mask in bytes."""
    a = fitting(text_attributes(x, y, x2, y2, pt, **kw), wraps)
    a["Format"] = "X" * width
    form.add("FvData", name, a)


def box(form, name, x, y, x2, y2, width_mm=0.3):
    form.add("FvBox", name, {"StartX": u(x), "StartY": u(y), "Width": u(x2 - x), "Height": u(y2 - y),
                             "LineWidth": u(width_mm)})


def line(form, name, x, y, x2, y2, width_mm=0.15, dashed=False):
    a = {"StartX": u(x), "StartY": u(y), "EndX": u(x2), "EndY": u(y2), "LineWidth": u(width_mm)}
    if dashed:
        a["LineStyle"] = 3
    form.add("FvLine", name, a)


def table_heading(form, prefix, x, y, columns, height, pt):
    """Captions over a table: `columns` is (caption, width) in mm."""
    left = x
    for caption, width in columns:
        label(form, f"{prefix}{caption}", left, y, left + width, y + height, pt, caption, align=CENTRE,
              fill=HEADING_FILL)
        left += width
    box(form, f"{prefix}枠", x, y, left, y + height, 0.3)


def framed_list(form, name, x, y, columns, rows, row_height, pt):
    """A list with a frame and cell rules: `columns` is (width, alignment,
    mask width) in mm and bytes, every one of the `rows` rows alike; the
    columns of list texts and unit names may wrap."""
    cells = []
    for r in range(rows):
        left = x
        top = y + r * row_height
        for c, (width, align, mask) in enumerate(columns):
            a = fitting(text_attributes(left, top, left + width, top + row_height, pt, align=align), mask in WRAPPED)
            # The text keeps clear of the rules.
            a["MarginLeft"] = a["MarginRight"] = u(0.8)
            a["Format"] = "X" * mask
            if r == 0 and c == 0:
                a["Frame"] = 1
                a["LineWidth"] = u(0.15)
            cells.append("      <Cell " + f'Column="{c}" Row="{r}" '
                         + " ".join(f"{k}={quoteattr(str(v))}" for k, v in a.items()) + "/>")
            left += width
    right = x + sum(width for width, _, _ in columns)
    a = text_attributes(x, y, right, y + rows * row_height, pt, align=CENTRE)
    a["ListColumns"] = len(columns)
    a["ListRows"] = rows
    a["Frame"] = 1
    a["LineWidth"] = u(0.3)
    form.add("FvList", name, a, cells)


# ---- What the detailed and the F1 invoice share: the head, the shop's
# lines and the six totals.

TOTALS = [("前回御請求額", "M_ZENKAI"), ("御入金額", "M_NYUKIN"), ("繰越金額", "M_KURIKOSHI"),
          ("御買上額", "M_OKAIAGE"), ("(内消費税)", "M_SYOUHIZEI"), ("今回御請求額", "M_KONKAI")]


def head_line(form, name, x, y, x2, y2, pt, **kw):
    """An address or name line of the head: it wraps inside its box, and its
    mask keeps all that the box shows at HEAD_LINE_POINTS."""
    field(form, name, x, y, x2, y2, pt, shrink_most(x2 - x, y2 - y, HEAD_LINE_POINTS, True), wraps=True, **kw)


def invoice_head(F, p, left, right, top, title, shop=True, title_pt=18):
    """The head of one invoice between `left` and `right` from `top`, its
    objects named with prefix `p` ("M_" or "S_")."""
    middle = (left + right) / 2
    label(F, p + "表題", middle - 40, top, middle + 40, top + 9, title_pt, title, font=MINCHO, align=CENTRE,
          bold=True)
    line(F, p + "表題下線", middle - 34, top + 9.3, middle + 34, top + 9.3, 0.4)
    label(F, p + "番号_L", right - 60, top, right - 38, top + 5, 8, "請求書番号", align=RIGHT)
    field(F, p + "SEIKYUBANGOU", right - 37, top, right, top + 5, 10, W_NUMBER, align=RIGHT)
    field(F, p + "PAGE", right - 37, top + 5, right, top + 10, 9, W_PAGE, align=RIGHT)
    field(F, p + "SHIME", middle - 40, top + 10.5, middle + 40, top + 15.5, 10, W_DATE, font=MINCHO, align=CENTRE)
    # The customer on the left, where a window envelope shows it.
    y = top + 17
    field(F, p + "POST", left + 3, y, left + 75, y + 5, 10, W_POST)
    head_line(F, p + "ADDRESS_1", left + 3, y + 5, left + 100, y + 10, 10)
    head_line(F, p + "ADDRESS_2", left + 3, y + 10, left + 100, y + 15, 10)
    head_line(F, p + "NAME_1", left + 6, y + 16.5, left + 105, y + 23, 13, font=MINCHO)
    head_line(F, p + "NAME_2", left + 6, y + 23, left + 105, y + 29.5, 13, font=MINCHO)
    line(F, p + "宛名下線", left + 3, y + 30, left + 105, y + 30, 0.2)
    label(F, p + "コード_L", left + 3, y + 31, left + 28, y + 35.5, 8, "お客様コード")
    field(F, p + "TSCD", left + 28, y + 31, left + 60, y + 35.5, 9, W_NUMBER)
    if shop:
        # The shop's seven lines of the settings.
        x = right - 78
        field(F, "M_SHOP_1", x, y, right, y + 6, 12, W_SHOP, font=MINCHO, bold=True)
        field(F, "M_SHOP_2", x, y + 6, right, y + 10.5, 9, W_SHOP)
        field(F, "M_SHOP_ADRS_1", x, y + 10.5, right, y + 15, 9, W_SHOP)
        field(F, "M_SHOP_ADRS_2", x, y + 15, right, y + 19.5, 9, W_SHOP)
        field(F, "M_BIKOU_1", x, y + 20, right, y + 24, 8, W_SHOP)
        field(F, "M_BIKOU_2", x, y + 24, right, y + 28, 8, W_SHOP)
        field(F, "M_BIKOU_3", x, y + 28, right, y + 32, 8, W_SHOP)
    return y + 36.5


def totals_row(F, p, left, right, top, caption_height=5.5, value_height=8):
    """The six totals side by side, captions over values."""
    width = (right - left) / len(TOTALS)
    for i, (caption, name) in enumerate(TOTALS):
        x = left + i * width
        label(F, p + "合計_" + caption, x, top, x + width, top + caption_height, 8, caption, align=CENTRE,
              fill=HEADING_FILL)
        box(F, p + "合計枠_" + caption, x, top, x + width, top + caption_height + value_height, 0.3)
        field(F, p + name[2:], x + 1, top + caption_height, x + width - 1.5, top + caption_height + value_height,
              11 if name.endswith("KONKAI") else 10, W_AMOUNT, align=RIGHT, bold=name.endswith("KONKAI"))
    return top + caption_height + value_height


# ---- 明細請求書: A4 portrait.

# The unit column holds a unit name of 50 characters, wrapped onto the
# lines of its row above the smallest size a field shrinks to.
MEISAI_COLUMNS = [  # caption, width mm, alignment, mask bytes
    ("日付", 12, CENTRE, 8), ("伝票番号", 18, CENTRE, W_NUMBER), ("品名・お届け先", 62, LEFT, W_TEXT),
    ("数量", 16, RIGHT, W_AMOUNT), ("単位", 16, CENTRE, W_UNIT), ("単価", 20, RIGHT, W_AMOUNT),
    ("金額", 26, RIGHT, W_AMOUNT), ("消費税", 20, RIGHT, W_AMOUNT),
]


def meisai_form():
    F = Form("明細請求書", "明細請求書 A4 縦 28行", 210, 297, 9)
    left, right = 10, 200
    F.comment("head: invoice number, page, closing date, customer, shop")
    y = invoice_head(F, "M_", left, right, 10, "御　請　求　書")
    label(F, "前文", left, y, left + 100, y + 5, 9, "下記の通りご請求申し上げます。", font=MINCHO)
    F.comment("totals: amounts on the first page, ****** on the others")
    y = totals_row(F, "M_", left, right, y + 6)
    F.comment("List1: slip rows and goods rows, 28 a page")
    y += 4
    table_heading(F, "見出し_", left, y, [(c, w) for c, w, _, _ in MEISAI_COLUMNS], 5.5, 8)
    framed_list(F, "List1", left, y + 5.5, [(w, a, m) for _, w, a, m in MEISAI_COLUMNS], 28, 6, 9)
    F.write("明細請求書.xml", "The detailed invoice, A4: head, six totals, List1 of 8 columns and 28 rows.")


# ---- 請求書: A4 portrait, main part above the cut line, copy part below.

# The program hands the recipient column its name on one line and refuses
# one the box does not show whole at this size (the size at which the
# longest recipient the slip screens take fills it): its mask keeps all
# that the box shows there.
RECIPIENT_POINTS = 4
W_RECIPIENT = shrink_most(60, 5.5, RECIPIENT_POINTS, True)
STANDARD_LINES = [  # caption, prefix, width mm, alignment, mask bytes
    ("日付", "DATE_", 16, CENTRE, 8), ("伝票番号", "DENPYOU_", 22, CENTRE, W_NUMBER),
    ("品名", "HINMEI_", 62, LEFT, W_TEXT), ("お届け先", "TODOKESAKI_", 62, LEFT, W_RECIPIENT),
    ("金額", "KINGAKU_", 28, RIGHT, W_AMOUNT),
]


def standard_part(F, p, top, title):
    left, right = 10, 200
    F.comment(f"part {p}: {top:g} mm")
    y = invoice_head(F, p, left, right, top, title, shop=p == "M_", title_pt=16)
    if p == "S_":
        label(F, "S_控注記", right - 78, top + 17, right, top + 23, 9, "（お客様控え）", align=RIGHT)
    y = totals_row(F, p, left, right, y, 5, 7)
    y += 2.5
    table_heading(F, p + "明細見出し_", left, y, [(c, w) for c, _, w, _, _ in STANDARD_LINES], 5, 8)
    y += 5
    row = 5.5
    for n in range(1, 11):
        x = left
        for _, prefix, width, align, mask in STANDARD_LINES:
            field(F, f"{p}{prefix}{n:02d}", x + 1, y, x + width - 1, y + row, 9, mask,
                  wraps=mask in (W_TEXT, W_RECIPIENT), align=align)
            x += width
        line(F, f"{p}明細線_{n:02d}", left, y + row, right, y + row)
        y += row
    box(F, p + "明細枠", left, y - 10 * row, right, y, 0.3)
    x = left
    for i, (_, _, width, _, _) in enumerate(STANDARD_LINES[:-1]):
        x += width
        line(F, f"{p}明細縦線_{i + 1}", x, y - 10 * row - 5, x, y)


def standard_form():
    F = Form("請求書", "請求書 A4 縦 2連 10行", 210, 297, 9)
    standard_part(F, "M_", 8, "御　請　求　書")
    line(F, "切取線", 5.5, 148.5, 204.5, 148.5, 0.2, dashed=True)
    standard_part(F, "S_", 155, "御 請 求 書（控）")
    F.write("請求書.xml", "The standard invoice, A4: a main part (M_) with the shop's lines and a copy part (S_), "
                          "ten slip lines each.")


# ---- F1Seikyusho: a sheet 228.6 mm square.

# The unit column holds a unit name of 50 characters, wrapped onto the
# lines of its row above the smallest size a field shrinks to.
F1_COLUMNS = [
    ("日付", 14, CENTRE, 8), ("伝票番号", 20, CENTRE, W_NUMBER), ("品名・お届け先", 78, LEFT, W_TEXT),
    ("数量", 18, RIGHT, W_AMOUNT), ("単位", 18, CENTRE, W_UNIT), ("単価", 24, RIGHT, W_AMOUNT),
    ("金額", 36.6, RIGHT, W_AMOUNT),
]


def f1_form():
    F = Form("F1請求書", "F1 請求書 228.6mm×228.6mm 28行", 228.6, 228.6, 256)
    left, right = 10, 218.6
    F.comment("head: invoice number, page, closing date, customer, shop")
    y = invoice_head(F, "M_", left, right, 8, "御　請　求　書")
    F.comment("totals: amounts on the first page, ****** on the others")
    y = totals_row(F, "M_", left, right, y + 1, 5, 7.5)
    F.comment("List1: slip rows and goods rows, 28 a page")
    y += 3
    table_heading(F, "見出し_", left, y, [(c, w) for c, w, _, _ in F1_COLUMNS], 5, 8)
    framed_list(F, "List1", left, y + 5, [(w, a, m) for _, w, a, m in F1_COLUMNS], 28, 4.8, 8.5)
    F.write("F1Seikyusho.xml", "The F1 invoice, 228.6 mm square: head, six totals, List1 of 7 columns and 28 rows.")


if __name__ == "__main__":
    meisai_form()
    standard_form()
    f1_form()
