#pragma once
// The prints of the two collection lists: the whole work table W_MIKAISHU,
// whatever the screen's search fields say, 39 lines a page on A4 into a
// document of the report folder, previewed for the printer of the lists
// (PRINTER4). The overdue list ("未回収一覧.FVF" into "mikaishu.cid")
// orders by collection date and customer and ends with a line of the
// unpaid total; the expected-collection list ("回収予定.FVF" into
// "kaishuyotei.cid") orders by customer and collection date, without a
// total. Messages stand above `button`.

class QWidget;

namespace orvane {

void Mikaishu_List_Print(QWidget* button);
void KaishuYotei_List_Print(QWidget* button);

}  // namespace orvane
