"""Writes member.csv fixtures with Python's cp932 codec, and what the
import must make of them, for the member-directory import tests.

usage: member_csv.py <folder>

members.csv   three members: one a line; one over two lines with a quoted
              comma, spaces around items and a doubled quote; one with a
              free-delivery area of 300 bytes whose 255-byte cut falls in the
              middle of a double-byte character, and an area code that no
              prefecture has.
truncated.csv members.csv cut in the middle of the third member.
unclosed.csv  a member whose last item opens a quote that never closes.
expected.txt  column=value lines of the three members as stored, in order,
              members separated by a line "--".

Lists of 600 members, one a line, that the import must refuse:
utf8.csv      written in UTF-8.
badpair.csv   byte pairs with no character in line 123 (a quoted name
              running over lines 123 and 124, the pairs on line 124).
longname.csv  a shop name of 3,145,728 characters on line 77.
badcode.csv   a member code of four digits on line 88.
shortrow.csv  line 301 one item short, line 450 one item long, the members
              between them shifted by one item.
"""

import sys
from pathlib import Path


def member(code, area, name, **extra):
    items = [code, area, "地区" + code, name, "ITEM5-" + code, "正会員", "港区", "ITEM8-" + code,
             "105-0011", "東京都港区芝公園" + code, "105-0012", "東京都港区芝大門" + code,
             "03-1111-" + code[-4:], "03-2222-" + code[-4:], "03-3333-" + code[-4:],
             "港区全域", "23区内", "日曜日", "9:00-18:00", "", "生花"]
    for index, value in extra.items():
        items[int(index[1:]) - 1] = value
    return items


def cut(text, limit):
    out = ""
    for ch in text:
        if len((out + ch).encode("cp932")) > limit:
            break
        out += ch
    return out


def main():
    folder = Path(sys.argv[1])
    # 254 one-byte letters, then double-byte characters: the 255th byte is
    # the first half of "花", so the cut keeps 254 bytes.
    long_area = "A" * 254 + "花" * 23
    assert len(long_area.encode("cp932")) == 300
    m1 = member("12345", "13", "フラワー東京")
    m2 = member("23456", "27", "花屋, 大阪店", i16="北区, 中央区", i21='"特注"品')
    m3 = member("34567", "99", "ｸﾞﾘｰﾝ札幌", i16=long_area)

    def quoted(value):
        return '"' + value.replace('"', '""') + '"'

    line1 = ",".join(m1)
    # m2: ten items on one line (spaces around them), eleven on the next.
    first = ",".join("  " + v + " " if i not in (3,) else quoted(v) for i, v in enumerate(m2[:10]))
    rest = [quoted(v) if "," in v or '"' in v else v for v in m2[10:]]
    line2 = first + "\r\n" + ",".join(rest)
    line3 = ",".join(m3)
    text = line1 + "\r\n" + line2 + "\r\n\r\n" + line3 + "\r\n"
    data = text.encode("cp932")
    (folder / "members.csv").write_bytes(data)

    third = data.index(line3.encode("cp932"))
    cut_at = data.index(",".encode("cp932"), third + 40)
    (folder / "truncated.csv").write_bytes(data[:cut_at])

    unclosed = ",".join(quoted(v) if "," in v else v for v in m2[:20])
    (folder / "unclosed.csv").write_bytes((line1 + "\r\n" + unclosed + ',"never closed\r\n').encode("cp932"))

    columns = ["会員店コード", "中コード", "地区", "会員店名", None, "会員区分", "都市名", None, "所在地郵便番号",
               "所在地住所", "郵送先郵便番号", "郵送先住所", "代表電話番号", "注文配達店向け電話番号", "FAX",
               "無料配達地域", "有料配達地域", "定休日", "営業時間1", "営業時間2", "取扱品目"]
    prefectures = {"13": "東京都", "27": "大阪府"}
    out = []
    for m in (m1, m2, m3):
        for column, value in zip(columns, m):
            if column is None:
                continue
            value = value.strip()
            if column in ("無料配達地域", "有料配達地域", "定休日"):
                value = cut(value, 255)
                assert len(value.encode("cp932")) <= 255
            out.append(column + "=" + value)
        out.append("都道府県=" + prefectures.get(m[1], "<null>"))
        out.append("--")
    (folder / "expected.txt").write_text("\n".join(out) + "\n", encoding="utf-8")

    many = [member("%05d" % (10000 + n), "13", "フラワー東京%d号店" % n) for n in range(1, 601)]

    def lines_of(members):
        return [",".join(m) for m in members]

    def write_lines(name, lines, encoding="cp932"):
        (folder / name).write_bytes(("\r\n".join(lines) + "\r\n").encode(encoding))

    write_lines("utf8.csv", lines_of(many), "utf-8")

    rows = [line.encode("cp932") for line in lines_of(many)]
    broken = list(many[122])
    broken[3] = "花屋\r\n本店"
    rows[122] = ",".join(quoted(v) if "\r" in v else v for v in broken).encode("cp932")
    rows[122] = rows[122].replace("本店".encode("cp932"), b"\x85\x40\x81\xad")
    (folder / "badpair.csv").write_bytes(b"\r\n".join(rows) + b"\r\n")

    long = list(many)
    long[76] = member(many[76][0], "13", "花" * 3145728)
    write_lines("longname.csv", lines_of(long))

    bad = list(many)
    bad[87] = member("1234", "13", "コード違い")
    write_lines("badcode.csv", lines_of(bad))

    shifted = lines_of(many)
    shifted[300] = ",".join(many[300][:20])
    shifted[449] = ",".join(many[449] + ["余分"])
    write_lines("shortrow.csv", shifted)


main()
