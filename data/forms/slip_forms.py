#!/usr/bin/env python3
"""Writes the XML sources of the installation's slip forms.

The three colour slip forms (伝票Color枠, 伝票Color枠JFTD, 伝票Color) share
one section layout that is repeated three times down an A4 sheet with the
object prefixes S_, N_ and J_; the F1 delivery note (F1Nohinsho) and the
relay order sheet (発注書) are single forms. The build compiles the XML
files with orvane-formc; this script only writes them. Edit it, run it from
anywhere (python3 data/forms/slip_forms.py) and commit both.

Lengths are in millimetres here and in form units (1/1440000 inch) in the
XML; font heights are points here and 1/100 point there. Every data field
carries a character mask at least as wide, in bytes, as the widest text the
program puts in it; amounts carry an all-"Z" numeric mask with thousands
commas, so that an empty field and a zero print nothing.
"""
from xml.sax.saxutils import quoteattr

from form_xml import Form, shrink_most, u


GOTHIC, MINCHO = 1, 0
LEFT, RIGHT, CENTRE = 1, 2, 3
TOP, MIDDLE = 1, 2
# Ten digits and the sign of the money range (-2,147,483,647), with Comma="1".
AMOUNT = "ZZZZZZZZZZZ"


def text_attributes(x, y, w, h, pt, font=GOTHIC, align=LEFT, valign=MIDDLE, bold=False, color=0, visible=True):
    a = {
        "StartX": u(x), "StartY": u(y), "Width": u(w - x), "Height": u(h - y),
        "Alignment": align, "VerticalAlignment": valign,
        "HanFontNo": font, "HanFontHeight": round(pt * 100), "ZenFontNo": font, "ZenFontHeight": round(pt * 100),
    }
    if bold:
        a["Bold"] = 1
    if color:
        a["TextColor"] = f"0x{color:06X}"
    if not visible:
        a["Visible"] = 0
    return a


def label(form, name, x, y, x2, y2, pt, text, **kw):
    """A fixed text (a caption of the form)."""
    a = text_attributes(x, y, x2, y2, pt, **kw)
    a["Text"] = text
    form.add("FvText", name, a)


def whole_line(form, name, x, y, x2, y2, pt):
    """A field the program prints a text whole on (an address or name line
    of a block, a card message line, an item's goods name): it shrinks until
    its text fits on as many lines as its box holds, and its mask keeps all
    that the box shows at READABLE_POINTS."""
    field(form, name, x, y, x2, y2, pt, shrink_most(x2 - x, y2 - y, READABLE_POINTS, True), lines=True)


def field(form, name, x, y, x2, y2, pt, width, amount=False, frame=False, fill=None, wrap=False, pitch=None,
          lines=False, kinsoku=False, **kw):
    """A data field the program fills: `width` is its mask in bytes. A
    one-line field never breaks its value and shrinks its font to its box
    when the value is too long for it (never below 3 points), so that
    nothing is cut or split over two lines; with `lines` it shrinks until
    its value fits on as many lines as the box holds (a long name or
    address line, a long unit name), broken between words (Japanese text at
    any character). A wrapped one has the lines its longest
    value needs, every `pitch` mm when given (to sit in the rows of a list);
    with `kinsoku` no line of it starts with a closing mark."""
    a = text_attributes(x, y, x2, y2, pt, **kw)
    if amount:
        a["Format"] = AMOUNT
        a["Comma"] = 1
    else:
        a["Format"] = "X" * width
    if frame:
        a["Frame"] = 1
        a["LineWidth"] = u(0.3)
    if fill is not None:
        a["FillPattern"] = 1
        a["FillColor"] = f"0x{fill:06X}"
    if wrap:
        a["Wordwrap"] = 1
        if kinsoku:
            a["Kinsoku"] = 1
        if pitch is not None:
            # Without the font's own pitch the characters need theirs too:
            # a full-width character is as wide as the font is high.
            a["DefaultPitch"] = 0
            a["LinePitch"] = u(pitch)
            a["ZenCharacterPitch"] = round(pt * 20000)
            a["HanCharacterPitch"] = round(pt * 10000)
        form.add("FvTextField", name, a)
    else:
        a["AutoLineFeed"] = 1 if lines else 0
        if lines:
            a["Wordwrap"] = 1
        a["ShrinkToFit"] = 1
        form.add("FvData", name, a)


def box(form, name, x, y, x2, y2, width_mm=0.3, dashed=False, visible=True):
    a = {"StartX": u(x), "StartY": u(y), "Width": u(x2 - x), "Height": u(y2 - y), "LineWidth": u(width_mm)}
    if dashed:
        a["LineStyle"] = 3
    if not visible:
        a["Visible"] = 0
    form.add("FvBox", name, a)


def line(form, name, x, y, x2, y2, width_mm=0.2, dashed=False):
    a = {"StartX": u(x), "StartY": u(y), "EndX": u(x2), "EndY": u(y2), "LineWidth": u(width_mm)}
    if dashed:
        a["LineStyle"] = 3
    form.add("FvLine", name, a)


def grid(form, name, x, y, columns, rows, pt, framed=True, heading_fill=None, filled_columns=None, visible=True):
    """A list: `columns` and `rows` are widths and heights in mm; row 0 is
    the heading row, whose cells (those of `filled_columns`, or all) are
    filled when `heading_fill` is given."""
    cells = []
    top = y
    for r, height in enumerate(rows):
        left = x
        for c, width in enumerate(columns):
            a = text_attributes(left, top, left + width, top + height, pt, align=CENTRE)
            a["Format"] = "X" * 24
            if framed and r == 0 and c == 0:
                a["Frame"] = 1
                a["LineWidth"] = u(0.3)
            if r == 0 and heading_fill is not None and (filled_columns is None or c in filled_columns):
                a["FillPattern"] = 1
                a["FillColor"] = f"0x{heading_fill:06X}"
            cells.append(
                "      <Cell " + f'Column="{c}" Row="{r}" '
                + " ".join(f"{k}={quoteattr(str(v))}" for k, v in a.items()) + "/>"
            )
            left += width
        top += height
    a = text_attributes(x, y, x + sum(columns), y + sum(rows), pt, align=CENTRE)
    a["ListColumns"] = len(columns)
    a["ListRows"] = len(rows)
    if framed:
        a["Frame"] = 1
        a["LineWidth"] = u(0.3)
    if not visible:
        a["Visible"] = 0
    form.add("FvList", name, a, cells)


# ---- The colour slip: one section, 99 mm tall, at `top` with prefix `p`.
# Every section keeps its objects from 5.5 mm to 93.5 mm down, so that the
# first copy starts below the top margin and the third ends above the
# bottom one (5 mm each): nothing the page's margins clip.

SECTION_HEIGHT = 99.0
ITEM_TOP = 68.5  # the first item row, under the 4.5 mm heading row
ITEM_ROW = 3.8
FULL_WIDTH_TITLE = 0x808080  # the design colours; every print sets its own
# The longest texts the slip screen and the masters take, in characters:
# one full-width character is two bytes of a mask.
DELIVERY_TIME, MASTER_NAME, SHOP_LINE, NOTE = 13, 50, 60, 100
# The smallest size the program prints an address or name line, a card
# message line or a goods name at: it lays an address, name or card message
# over its lines and refuses a text they do not hold at this size.
READABLE_POINTS = 5
# The characters no line of a wrapped fixed sentence may start with.
KINSOKU = "、。，．・：；？！）」』】〕］｝〉》ー～々ゝゞヽヾぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ!),.:;?]}｡｣､･ｰﾞﾟ"


def colour_section(form, p, top, blank_paper):
    def y(mm):
        return top + mm

    F = form
    form.comment(f"section {p[0]}: {top:g} mm to {top + SECTION_HEIGHT:g} mm")
    # Title band, page, slip number and the collection mark.
    field(F, p + "PAGE", 8, y(5.5), 30, y(12), 9, 12)
    field(F, p + "TITLE", 72, y(5.5), 138, y(12), 14, 16, align=CENTRE, bold=True, frame=True,
          fill=FULL_WIDTH_TITLE, color=0xFFFFFF)
    label(F, p + "NO_L", 146, y(6), 156, y(12), 10, "No.", align=RIGHT)
    field(F, p + "DNO", 157, y(6), 185, y(12), 11, 12)
    field(F, p + "KSHOHO", 188, y(5.5), 200, y(12), 12, 2, align=CENTRE)
    # Delivery date and time, purpose, order number.
    label(F, p + "HTDATE_L", 8, y(12.5), 22, y(16.5), 8, "お届け日", visible=blank_paper)
    field(F, p + "HTDATE_YYYY", 22, y(12.5), 31, y(16.5), 10, 4, align=RIGHT)
    label(F, p + "HTDATE_YL", 31, y(12.5), 35, y(16.5), 8, "年", align=CENTRE)
    field(F, p + "HTDATE_MM", 35, y(12.5), 40, y(16.5), 10, 2, align=RIGHT)
    label(F, p + "HTDATE_ML", 40, y(12.5), 44, y(16.5), 8, "月", align=CENTRE)
    field(F, p + "HTDATE_DD", 44, y(12.5), 49, y(16.5), 10, 2, align=RIGHT)
    label(F, p + "HTDATE_DL", 49, y(12.5), 53, y(16.5), 8, "日", align=CENTRE)
    field(F, p + "JIKOKU", 55, y(12.5), 80, y(16.5), 9, 2 * DELIVERY_TIME)
    label(F, p + "YOTO_L", 81, y(12.5), 89, y(16.5), 8, "用途")
    field(F, p + "YOTO", 89, y(12.5), 145, y(16.5), 9, 2 * MASTER_NAME)
    field(F, p + "ONO", 146, y(12.5), 202, y(16.5), 9, 60)
    # Delivery address block.
    field(F, p + "TDTITLE", 8, y(17.5), 28, y(22.5), 9, 10, bold=True)
    field(F, p + "TDCD", 29, y(17.5), 46, y(22.5), 9, 12)
    field(F, p + "TDZIP", 47, y(17.5), 68, y(22.5), 9, 12)
    field(F, p + "TDTEL", 69, y(17.5), 120, y(22.5), 9, 30)
    whole_line(F, p + "TDADDR1", 10, y(22.5), 122, y(26.5), 9)
    whole_line(F, p + "TDADDR2", 10, y(26.5), 122, y(30.5), 9)
    whole_line(F, p + "TDNAME1", 10, y(30.5), 120, y(35.5), 11)
    whole_line(F, p + "TDNAME2", 10, y(35.5), 120, y(40.5), 11)
    # Orderer block.
    field(F, p + "CNTITLE", 8, y(41), 27, y(45), 8, 10, bold=True)
    field(F, p + "CNCD", 27, y(41), 42, y(45), 8, 12)
    field(F, p + "CNZIP", 43, y(41), 62, y(45), 8, 12)
    field(F, p + "CNTEL", 63, y(41), 110, y(45), 8, 30)
    whole_line(F, p + "CNADDR1", 10, y(45), 122, y(48.5), 8)
    whole_line(F, p + "CNADDR2", 10, y(48.5), 122, y(52), 8)
    whole_line(F, p + "CNNAME1", 10, y(52), 120, y(56), 9)
    whole_line(F, p + "CNNAME2", 10, y(56), 120, y(60), 9)
    # Shop lines (all but the work order).
    field(F, p + "LOGO1", 124, y(17.5), 202, y(22.5), 11, 2 * SHOP_LINE, bold=True)
    for i, (t, b) in enumerate([(22.5, 26.5), (26.5, 30.5), (30.5, 34.5)], start=2):
        field(F, p + f"LOGO{i}", 124, y(t), 202, y(b), 8, 2 * SHOP_LINE)
    for i, (t, b) in enumerate([(35, 38.5), (38.5, 42), (42, 45.5)], start=5):
        field(F, p + f"LOGO{i}", 124, y(t), 202, y(b), 7.5, 2 * SHOP_LINE)
    # Work order: goods kind, card message, special notes.
    # The pre-printed slip prints none of these; its paper has the captions.
    label(F, p + "HINSHU_L", 124, y(17.5), 134, y(22), 8, "品種", visible=blank_paper)
    field(F, p + "HINSHU", 135, y(17.5), 202, y(22), 9, 2 * MASTER_NAME)
    label(F, p + "MSG_L", 124, y(22.5), 146, y(26.5), 8, "メッセージ", visible=blank_paper)
    box(F, p + "MSG_BOX", 124, y(26.5), 202, y(44.5), visible=blank_paper)
    for i in range(1, 5):
        t = 27 + 4.3 * (i - 1)
        whole_line(F, p + f"MSG{i}", 125.5, y(t), 201, y(t + 4.3), 8)
    # Three lines of 4.8 points hold a note of 100 full-width characters.
    label(F, p + "TOKI_L", 124, y(45), 140, y(49), 8, "特記事項", visible=blank_paper)
    for i in range(1, 4):
        t = 45 + 5.3 * (i - 1)
        field(F, p + f"TOKI{i}", 141, y(t), 202, y(t + 5.3), 4.8, 2 * NOTE, wrap=True, valign=TOP)
    # The fixed sentences of the document kinds.
    field(F, p + "MOJI1", 8, y(60), 100, y(64), 9, 60)
    field(F, p + "MOJI2", 102, y(69), 148, y(77), 8, 60, wrap=True, kinsoku=True, valign=TOP)
    field(F, p + "MOJI5", 102, y(69), 148, y(73), 8, 60)
    field(F, p + "MOJI3", 102, y(77), 148, y(85), 8, 60, wrap=True, kinsoku=True, valign=TOP)
    field(F, p + "MOJI4", 102, y(85), 148, y(93), 8, 60, wrap=True, kinsoku=True, valign=TOP)
    # Receipt stamp.
    label(F, p + "JYURYOIN", 102, y(84.5), 124, y(89.5), 9, "受領印", align=CENTRE, visible=blank_paper)
    box(F, p + "JYURYO", 126, y(81), 147, y(93.5), visible=blank_paper)
    # Item lists, the no-price frame and the totals box.
    heading = FULL_WIDTH_TITLE if blank_paper else None
    rows = [4.5] + [ITEM_ROW] * 5
    # The unit column holds a unit name of 50 characters on three lines.
    grid(F, p + "List1", 8, y(64), [58, 12, 22], rows, 8, framed=blank_paper, heading_fill=heading,
         visible=blank_paper)
    grid(F, p + "List2", 100, y(64), [22, 26, 54], rows, 8, framed=blank_paper, heading_fill=heading,
         visible=blank_paper)
    grid(F, p + "List3", 100, y(64), [102], [4.5, 25], 8, framed=blank_paper, heading_fill=heading,
         visible=False)
    grid(F, p + "List4", 100, y(88.5), [13, 22, 13, 18, 12, 24], [5], 8, framed=blank_paper,
         heading_fill=heading, filled_columns=(0, 2, 4), visible=blank_paper)
    for n in range(1, 6):
        t = ITEM_TOP + ITEM_ROW * (n - 1)
        whole_line(F, p + f"SHNM{n}", 9, y(t), 65.5, y(t + ITEM_ROW), 8)
        field(F, p + f"SU{n}", 66.5, y(t), 77.5, y(t + ITEM_ROW), 8, 0, amount=True, align=RIGHT)
        field(F, p + f"TANINM{n}", 78.5, y(t), 99.5, y(t + ITEM_ROW), 8, 2 * MASTER_NAME, lines=True, align=CENTRE)
        field(F, p + f"TANKA{n}", 100.5, y(t), 121.5, y(t + ITEM_ROW), 8, 0, amount=True, align=RIGHT)
        field(F, p + f"KIN{n}", 122.5, y(t), 147.5, y(t + ITEM_ROW), 8, 0, amount=True, align=RIGHT)
    # The remarks, 150 characters, one line of 30 in each item row: the
    # box starts a descent above the first row so that each baseline sits
    # just above its row's bottom line.
    field(F, p + "BIKO", 149, y(ITEM_TOP - 0.7), 201.5, y(ITEM_TOP + 5 * ITEM_ROW - 0.1), 4.8, 0, wrap=True,
          valign=TOP, pitch=ITEM_ROW)
    field(F, p + "SHOKEI", 113.5, y(88.5), 134.5, y(93.5), 9, 0, amount=True, align=RIGHT)
    field(F, p + "TAX", 148.5, y(88.5), 165.5, y(93.5), 9, 0, amount=True, align=RIGHT)
    field(F, p + "TOTAL", 178.5, y(88.5), 201.5, y(93.5), 9, 0, amount=True, align=RIGHT, bold=True)


def colour_form(file_name, form_name, contents, blank_paper, description):
    form = Form(form_name, contents, 210, 297, 2, kinsoku=KINSOKU)
    for p, top in (("S_", 0.0), ("N_", SECTION_HEIGHT), ("J_", 2 * SECTION_HEIGHT)):
        colour_section(form, p, top, blank_paper)
    if blank_paper:
        form.comment("cut lines between the copies")
        line(form, "切取線1", 5.5, SECTION_HEIGHT, 204.5, SECTION_HEIGHT, dashed=True)
        line(form, "切取線2", 5.5, 2 * SECTION_HEIGHT, 204.5, 2 * SECTION_HEIGHT, dashed=True)
    form.write(file_name, description)


# ---- The F1 delivery note: 228.6 mm wide, 114.3 mm long; its right margin
# is at 223.6 mm, its bottom one at 109.3 mm. The fields inside a frame keep
# 1 mm from its lines.

F1_RIGHT = 223.3

def f1_form():
    F = Form("F1納品書", "F1 納品書 228.6mm×114.3mm", 228.6, 114.3, 256)
    label(F, "表題", 84, 5, 144, 13, 16, "納　品　書", align=CENTRE, bold=True, font=MINCHO)
    field(F, "DNO", 160, 5, 204, 10, 10, 20, align=RIGHT)
    field(F, "PAGE", 205, 5, F1_RIGHT, 10, 9, 12, align=RIGHT)
    label(F, "お届け日_L", 130, 11, 149, 16, 8, "お届け日")
    field(F, "HTDATE", 150, 11, F1_RIGHT, 16, 10, 60)
    label(F, "用途_L", 130, 17, 149, 22, 8, "用途")
    field(F, "YOTO", 150, 17, F1_RIGHT, 22, 9, 2 * MASTER_NAME)
    label(F, "お届け先_L", 8, 16, 30, 21, 9, "[お届け先]", bold=True)
    field(F, "TDTEL", 32, 16, 100, 21, 9, 30)
    whole_line(F, "TDADDR1", 10, 21, 118, 25.5, 9)
    whole_line(F, "TDADDR2", 10, 25.5, 118, 30, 9)
    whole_line(F, "TDNAME1", 10, 30, 118, 36, 11)
    whole_line(F, "TDNAME2", 10, 36, 118, 42, 11)
    label(F, "ご依頼主_L", 8, 43, 30, 47, 8, "[ご依頼主]", bold=True)
    field(F, "CNTEL", 32, 43, 100, 47, 8, 30)
    whole_line(F, "CNADDR1", 10, 47, 118, 50.5, 8)
    whole_line(F, "CNADDR2", 10, 50.5, 118, 54, 8)
    whole_line(F, "CNNAME1", 10, 54, 118, 58, 9)
    whole_line(F, "CNNAME2", 10, 58, 118, 62, 9)
    field(F, "LOGO1", 130, 24, F1_RIGHT, 29, 11, 2 * SHOP_LINE, bold=True)
    for i, (t, b) in enumerate([(29, 33), (33, 37), (37, 41), (41, 44.5), (44.5, 48), (48, 51.5)], start=2):
        field(F, f"LOGO{i}", 130, t, F1_RIGHT, b, 8 if i < 5 else 7.5, 2 * SHOP_LINE)
    label(F, "前文", 8, 62.5, 120, 66.5, 9, "下記のとおりご納品申し上げます。")
    # The unit column holds a unit name of 50 characters on three lines.
    columns = [(8, 100, "品　　　　名"), (108, 18, "数　　量"), (126, 24, "単位"), (150, 30, "単　　　価"),
               (180, F1_RIGHT - 0.1 - 180, "金　　　額")]
    grid(F, "明細枠", 8, 67, [c[1] for c in columns], [5] + [5] * 5, 8, heading_fill=0xE0E0E0)
    for x, w, t in columns:
        label(F, "見出し_" + t.replace("　", ""), x, 67, x + w, 72, 8, t, align=CENTRE)
    for n in range(1, 6):
        t = 72 + 5 * (n - 1)
        whole_line(F, f"SHNM{n}", 9, t, 107, t + 5, 9)
        field(F, f"SU{n}", 109, t, 125, t + 5, 9, 0, amount=True, align=RIGHT)
        field(F, f"TANINM{n}", 126.5, t, 149.5, t + 5, 9, 2 * MASTER_NAME, lines=True, align=CENTRE)
        field(F, f"TANKA{n}", 151, t, 179, t + 5, 9, 0, amount=True, align=RIGHT)
        field(F, f"KIN{n}", 181, t, F1_RIGHT - 1.1, t + 5, 9, 0, amount=True, align=RIGHT)
    totals = [(110, 14, "合計"), (124, 26, None), (150, 16, "消費税"), (166, 22, None), (188, 12, "総額"),
              (200, F1_RIGHT - 0.1 - 200, None)]
    grid(F, "合計枠", 110, 98, [t[1] for t in totals], [6], 8, heading_fill=0xE0E0E0, filled_columns=(0, 2, 4))
    for x, w, t in totals:
        if t:
            label(F, "見出し_" + t, x, 98, x + w, 104, 8, t, align=CENTRE)
    field(F, "SHOKEI", 124.5, 98, 149.5, 104, 10, 0, amount=True, align=RIGHT)
    field(F, "TAX", 166.5, 98, 187.5, 104, 10, 0, amount=True, align=RIGHT)
    field(F, "TOTAL", 200.5, 98, F1_RIGHT - 1.1, 104, 10, 0, amount=True, align=RIGHT, bold=True)
    label(F, "備考_L", 8, 98, 18, 103, 8, "備考")
    # 150 characters of remarks: four lines of 42 at 6 points.
    field(F, "BIKO", 19, 98, 108, 109, 6, 0, wrap=True, valign=TOP)
    F.write("F1Nohinsho.xml",
            "The F1 delivery note: one copy of a slip on 228.6 mm x 114.3 mm paper, five item lines a page.")


# ---- The relay order sheet: A4 portrait.

# The fields over which the program prints a text whole, shrunk to fit, keep
# the bytes their boxes hold at 6 points, the smallest size the program
# prints them at (it refuses a longer text): an address or name line of
# 157 mm, a card message line of 86 mm, a remarks line of 91 mm, a piece of
# a goods kind's or purpose's name of 21.2 mm.
ORDER_LINE = 148
ORDER_CARD = 81
ORDER_REMARKS = 85
ORDER_PIECE = 20
# The shop's own name and the goods name, each on one field of two lines.
ORDER_SHOP_NAME = 144
ORDER_GOODS_NAME = 202


def order_sheet_form():
    F = Form("J発注書", "JFTD 発注書 A4", 210, 297, 2)
    label(F, "表題", 60, 10, 150, 20, 18, "発　注　書", align=CENTRE, bold=True, font=MINCHO)
    label(F, "作成日_L", 150, 12, 168, 17, 9, "作成日")
    field(F, "SAKUSEI_MM", 168, 12, 176, 17, 10, 2, align=RIGHT)
    label(F, "月_L", 176, 12, 181, 17, 9, "月", align=CENTRE)
    field(F, "SAKUSEI_DD", 181, 12, 189, 17, 10, 2, align=RIGHT)
    label(F, "日_L", 189, 12, 194, 17, 9, "日", align=CENTRE)

    def row(caption, y, height=7):
        box(F, "枠_" + caption, 10, y, 200, y + height, 0.2)
        label(F, caption, 11, y, 40, y + height, 9, caption)

    # The ordering shop (this shop) and its order number.
    row("発注店", 25, 14)
    label(F, "会員番号_L", 42, 25, 62, 32, 8, "会員番号")
    field(F, "CORD_NO", 62, 25, 100, 32, 10, 20)
    label(F, "都市名_L", 102, 25, 120, 32, 8, "都市名")
    field(F, "CITY", 120, 25, 199, 32, 10, 40)
    label(F, "店名_L", 42, 32, 62, 39, 8, "店名")
    field(F, "TENMEI", 62, 32, 140, 39, 10, ORDER_SHOP_NAME, lines=True)
    label(F, "オーダNo_L", 140, 32, 160, 39, 8, "オーダNo.")
    field(F, "ORDER_NO", 160, 32, 199, 39, 10, 30)
    # Destination.
    row("お届け先", 42, 30)
    label(F, "お届け先〒", 42, 42, 47, 48, 9, "〒")
    field(F, "TD_YUBAN", 47, 42, 80, 48, 10, 10)
    label(F, "お届け先TEL", 130, 42, 140, 48, 9, "TEL")
    field(F, "TD_TEL", 140, 42, 199, 48, 10, 30)
    field(F, "TD_JYUSYO1", 42, 48, 199, 54, 10, ORDER_LINE)
    field(F, "TD_JYUSYO2", 42, 54, 199, 60, 10, ORDER_LINE)
    field(F, "TD_NAME1", 42, 60, 199, 66, 11, ORDER_LINE)
    field(F, "TD_NAME2", 42, 66, 199, 72, 11, ORDER_LINE)
    # Orderer.
    row("ご依頼主", 75, 36)
    label(F, "ご依頼主〒", 42, 75, 47, 81, 9, "〒")
    field(F, "CYU_YUBAN", 47, 75, 80, 81, 10, 10)
    label(F, "ご依頼主TEL", 130, 75, 140, 81, 9, "TEL")
    field(F, "CYU_TEL", 140, 75, 199, 81, 10, 30)
    field(F, "CYU_JYUSYO1", 42, 81, 199, 87, 10, ORDER_LINE)
    field(F, "CYU_JYUSYO2", 42, 87, 199, 93, 10, ORDER_LINE)
    label(F, "フリガナ_L", 42, 93, 60, 99, 8, "フリガナ")
    field(F, "CYU_KANA", 60, 93, 199, 99, 9, 60)
    field(F, "CYU_NAME1", 42, 99, 199, 105, 11, ORDER_LINE)
    field(F, "CYU_NAME2", 42, 105, 199, 111, 11, ORDER_LINE)
    # Goods.
    # The four 12-byte pieces of a name side by side, so that they read as
    # one text (12 half-width characters of 10 points are 21.2 mm).
    piece = 12 * 10 / 2 * 25.4 / 72
    row("品種", 114, 7)
    field(F, "HINSYU_CD", 42, 114, 58, 121, 10, 6, align=RIGHT)
    for i in range(4):
        field(F, f"HINSYU{i + 1}", 60 + piece * i, 114, 60 + piece * (i + 1), 121, 10, ORDER_PIECE)
    row("用途", 121, 7)
    field(F, "YOTO_CD", 42, 121, 58, 128, 10, 6, align=RIGHT)
    for i in range(4):
        field(F, f"YOTO{i + 1}", 60 + piece * i, 121, 60 + piece * (i + 1), 128, 10, ORDER_PIECE)
    row("配達日時", 128, 7)
    field(F, "HAITATU_YMD", 42, 128, 90, 135, 10, 20)
    field(F, "HAITATU_TIME", 92, 128, 150, 135, 10, 30)
    label(F, "受領票_L", 152, 128, 170, 135, 8, "受領票")
    field(F, "JYURYOHYO", 170, 128, 199, 135, 10, 16)
    row("商品名", 135, 7)
    field(F, "HINMEI", 42, 135, 150, 142, 10, ORDER_GOODS_NAME, lines=True)
    label(F, "数量_L", 152, 135, 166, 142, 8, "数量")
    field(F, "SURYO", 166, 135, 199, 142, 10, 0, amount=True, align=RIGHT)
    row("セレガイドNo.", 142, 7)
    field(F, "SELGAIDO_NO", 42, 142, 120, 149, 10, 30)
    # Amounts.
    amounts = [("花代", "HANADAI"), ("手数料", "TESURYO"), ("小計", "SYOKEI"), ("消費税", "SYOHIZEI"),
               ("諸経費", "SYOKEIHI2"), ("合計", "GOKEI")]
    for i, (caption, name) in enumerate(amounts):
        y = 152 + 7 * i
        box(F, "枠_" + caption, 10, y, 100, y + 7, 0.2)
        label(F, caption, 11, y, 40, y + 7, 9, caption)
        field(F, name, 42, y, 98, y + 7, 11, 0, amount=True, align=RIGHT, bold=name == "GOKEI")
    others = [("商品金額", "KINGAKU"), ("諸経費(明細)", "SYOKEIHI"), ("本部負担", "HONBU")]
    for i, (caption, name) in enumerate(others):
        y = 152 + 7 * i
        box(F, "枠_" + caption, 105, y, 200, y + 7, 0.2)
        label(F, caption, 106, y, 140, y + 7, 9, caption)
        field(F, name, 142, y, 198, y + 7, 11, 0, amount=True, align=RIGHT)
    label(F, "取扱者_L", 106, 173, 140, 180, 9, "取扱者")
    box(F, "枠_取扱者", 105, 173, 200, 180, 0.2)
    field(F, "TORIATUKAISYA", 142, 173, 198, 180, 10, 30)
    # Card message (11 lines) and remarks (8 lines) of 24 bytes at the design
    # size.
    label(F, "メッセージ_L", 10, 196, 100, 201, 9, "メッセージ")
    box(F, "枠_メッセージ", 10, 201, 100, 201 + 11 * 5.5 + 1, 0.2)
    for i in range(11):
        y = 201.5 + 5.5 * i
        field(F, f"BIKO{i + 1}", 12, y, 98, y + 5.5, 10, ORDER_CARD)
    label(F, "備考_L", 105, 196, 200, 201, 9, "備考")
    box(F, "枠_備考", 105, 201, 200, 201 + 8 * 5.5 + 1, 0.2)
    for i in range(8):
        y = 201.5 + 5.5 * i
        field(F, f"BIKO{i + 12}", 107, y, 198, y + 5.5, 10, ORDER_REMARKS)
    F.write("発注書.xml", "The JFTD relay order sheet: one A4 page per row of the work table W_JUHACHU.")


if __name__ == "__main__":
    colour_form("伝票Color枠.xml", "伝票Color枠", "カラー伝票 枠付き 白紙 A4 3連", True,
                "The colour slip with frame on blank A4 paper: three copies a sheet (S_, N_, J_).")
    colour_form("伝票Color枠JFTD.xml", "伝票Color枠JFTD", "JFTD 3色伝票 白紙 A4 3連", True,
                "The relay three-colour slip on blank A4 paper: three copies a sheet (S_, N_, J_).")
    colour_form("伝票Color.xml", "伝票Color", "3枚複写伝票 印刷済み用紙 A4", False,
                "The pre-printed three-part slip: the paper carries the frames and captions, the form the values.")
    f1_form()
    order_sheet_form()
