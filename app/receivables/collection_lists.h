#pragma once
// The two collection lists of menu entry 7 over the one work table
// W_MIKAISHU: the overdue list B_MiKaishu_List and the expected-collection
// list B_KaishuYotei_List. Both narrow the rows by customer code, name and
// invoice number, colour the rows that need attention yellow by their
// collection date, open a picked customer's detail view-only, export the
// grid, print the whole table, and switch to each other; the switch builds
// the table anew for the other list, so only one of them is loaded at a
// time. They differ only in what Collection_List_Kind names.

#include <QLabel>
#include <QPushButton>
#include <array>

#include "app/core/changed_flags.h"
#include "app/core/value.h"
#include "app/core/work_list_screen.h"

namespace orvane {

class In_Numeric;
class InText;

struct Collection_List_Kind {
    const char* screen_name;
    const char* frame_caption;  // the main frame's caption while active
    bool grey_background;
    bool unpaid_column;  // the ninth column MKIN "未回収額"
    double name_width;   // of the TSNAME column, in characters
    int field_top;       // of the three search fields (twips)
    int name_field_width;
    int sno_field_left;
    int legend_left;
    const char* legend;
    const char* switch_caption;
    bool by_customer;  // the rows ordered by customer and closing date
    const char* export_title;
    bool (*yellow)(const Date& kydate, const Date& today);
};

class Collection_List : public Work_List_Screen {
    Q_OBJECT
public:
    ~Collection_List() override;

    // The statement from the three search fields, and the grid reloaded.
    void List_Refresh();

protected:
    explicit Collection_List(const Collection_List_Kind& kind);

    // B4 and B6 of the twin.
    virtual void Print(QWidget* button) = 0;
    virtual void Show_Twin() = 0;

    void Form_Load() override;

private:
    void build_band();
    void build_grid();
    void build_bar();
    void connect_events();

    void Row_Color(int row) override;
    void Row_Pick(int row);
    void Clear_Click();
    void Switch_Click();

    const Collection_List_Kind& kind_;
    In_Numeric* In_Tscd = nullptr;
    InText* In_Tsname = nullptr;
    In_Numeric* In_Sno = nullptr;
    QPushButton* B6 = nullptr;
    Changed_Flags changed_;
    // Set while the screen is destroyed: the focus that leaves a field then
    // searches nothing.
    bool closing_ = false;
};

class B_MiKaishu_List : public Collection_List {
    Q_OBJECT
public:
    B_MiKaishu_List();
    static const Collection_List_Kind Kind;

protected:
    void Print(QWidget* button) override;
    void Show_Twin() override;
};

class B_KaishuYotei_List : public Collection_List {
    Q_OBJECT
public:
    B_KaishuYotei_List();
    static const Collection_List_Kind Kind;

protected:
    void Print(QWidget* button) override;
    void Show_Twin() override;
};

// Builds the overdue table, then shows the overdue list (menu entry 7).
void Mikaishu_Show();
// Builds the expected-collection table, then shows that list.
void KaishuYotei_Show();

}  // namespace orvane
