"""The reference conversion of KEN_ALL.CSV into the rows of M_ZIP, written
apart from the program: Python's own CSV reader and cp932 codec, and the
half-width forms taken from the Unicode character database.

ken_all_reference.py KEN_ALL.CSV: prints one row a line,
Id|ZIP|KEN|SHI|MACHI|ADDR|S|M|K, as the sqlite3 program lists them.
"""
import csv
import io
import sys
import unicodedata

NOT_LISTED = "以下に掲載がない場合"
NOT_LISTED_READING = "ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ"
VOICED = {"\u3099": "\uff9e", "\u309a": "\uff9f"}

# Full-width character -> its half-width form, from the <narrow>
# decompositions of the half-width katakana block.
HALF_OF = {}
for code in range(0xFF61, 0xFFA0):
    half = chr(code)
    decomposition = unicodedata.decomposition(half).split()
    if decomposition and decomposition[0] == "<narrow>":
        HALF_OF[chr(int(decomposition[1], 16))] = half


def narrow(text):
    out = []
    for ch in text:
        o = ord(ch)
        if 0xFF01 <= o <= 0xFF5E:
            out.append(chr(o - 0xFEE0))
        elif ch == "\u3000":
            out.append(" ")
        elif ch == "\uffe5":
            out.append("\u00a5")
        elif ch in HALF_OF:
            out.append(HALF_OF[ch])
        else:
            d = unicodedata.normalize("NFD", ch)
            if len(d) == 2 and d[0] in HALF_OF and d[1] in VOICED:
                out.append(HALF_OF[d[0]] + VOICED[d[1]])
            else:
                out.append(ch)
    return "".join(out)


def cut_town(town):
    if town == NOT_LISTED:
        return ""
    for paren in ("（", "("):
        if paren in town:
            return town.split(paren, 1)[0]
    return town.replace("～", "-")


def main():
    with open(sys.argv[1], "rb") as f:
        text = f.read().decode("cp932")
    for number, record in enumerate(csv.reader(io.StringIO(text, newline="")), start=1):
        town = cut_town(record[8])
        reading = record[5].replace(NOT_LISTED_READING, "").strip(" ")
        row = [
            str(number),
            record[2][:3] + "-" + record[2][3:],
            record[6],
            narrow(record[7]),
            narrow(town),
            record[6] + narrow(record[7]) + town,
            record[4][:20],
            reading[:20],
            reading[:1],
        ]
        print("|".join(row))


main()
