"""Writes an A4 form of picture boxes in rows of five, for the benchmarks.

    picture_boxes_form.py OUT.xml PICTURE COUNT WIDTH HEIGHT ACROSS DOWN LEFT TOP [NARROWER]

Each box is WIDTH x HEIGHT mm and names the file PICTURE; box i stands at
LEFT + (i % 5) * ACROSS, TOP + (i // 5) * DOWN mm from the sheet's corner.
With NARROWER, box i is i * NARROWER mm narrower than the first, as boxes
drawn one by one in the designer are a little apart.
"""
import sys

out, picture = sys.argv[1], sys.argv[2]
count = int(sys.argv[3])
width, height, across, down, left, top = (float(a) for a in sys.argv[4:10])
narrower = float(sys.argv[10]) if len(sys.argv) > 10 else 0.0
unit = 1440000 / 25.4
boxes = []
for i in range(count):
    x, y = left + (i % 5) * across, top + (i // 5) * down
    boxes.append(f'<FvImage Name="p{i}" FileName="{picture}" StartX="{round(x * unit)}" StartY="{round(y * unit)}" '
                 f'Width="{round((width - i * narrower) * unit)}" Height="{round(height * unit)}"/>')
open(out, "w").write(
    '<?xml version="1.0" encoding="UTF-8"?><FvFedObject><FvFormInfo Name="絵" PaperSize="9" PaperWidth="11905512" '
    'PaperLength="16837795" Orientation="1" CreateTime="2025/04/01 10:00:00" UpdateTime="2025/04/01 10:00:00" '
    'EditorVersion="8,0,5"/><FvLayer Name="絵">' + "".join(boxes) + "</FvLayer></FvFedObject>")
