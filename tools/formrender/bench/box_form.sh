# Sourced by the metafile benchmark: box_form <build> <folder> [page|a3|twenty]
# writes <folder>/box.FVF, an A4 form of one picture box naming the file
# "picture" beside it: 80 × 50 mm, 1 inch from the corner, or with "page"
# the whole sheet, or with "a3" the whole sheet of an A3 form, or with
# "twenty" twenty such boxes in two columns, each overlapping the next.
box_form() {
  local boxes='<FvImage Name="絵" FileName="picture" StartX="1440000" StartY="1440000" Width="4535433" Height="2834646"/>'
  local paper='PaperSize="9" PaperWidth="11905512" PaperLength="16837795"'
  if [ "${3:-}" = a3 ]; then
    paper='PaperSize="8" PaperWidth="16837795" PaperLength="23811024"'
    boxes='<FvImage Name="絵" FileName="picture" StartX="0" StartY="0" Width="16837795" Height="23811024"/>'
  elif [ "${3:-}" = page ]; then
    boxes='<FvImage Name="絵" FileName="picture" StartX="0" StartY="0" Width="11905512" Height="16837795"/>'
  elif [ "${3:-}" = twenty ]; then
    boxes=
    for i in $(seq 0 19); do
      boxes="$boxes<FvImage Name=\"絵$i\" FileName=\"picture\" StartX=\"$((566929 + i % 2 * 5669291))\" StartY=\"$((566929 + i / 2 * 1474016))\" Width=\"4535433\" Height=\"2834646\"/>"
    done
  fi
  cat >"$2/box.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<FvFedObject>
  <FvFormInfo Name="絵" $paper Orientation="1" CreateTime="2025/04/01 10:00:00" UpdateTime="2025/04/01 10:00:00" EditorVersion="8,0,5"/>
  <FvLayer Name="絵">
    $boxes
  </FvLayer>
</FvFedObject>
XML
  "$1/bin/orvane-formc" compile "$2/box.xml" "$2/box.FVF"
}
