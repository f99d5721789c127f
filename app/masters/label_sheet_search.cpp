/*
 * Builds and maintains the label-sheet work table in the temp database. Label_Sheet_Search reads
 * the slips of the live and the attached archive sales tables and folds them per orderer in
 * slips_by_orderer. It then rewrites W_LABELSHEET in one transaction and trims it by rank through
 * rank_rule and beyond_rank. The screen lists the rows with Label_Sheet_List_Sql and sets FLG with
 * the Mark functions; Label_Sheet_Marked and Label_Sheet_Check turn the marked rows into labels
 * and a refusal message. Both Search and List_Sql map option numbers through rank_rule, so the two
 * agree.
 */
#include "app/masters/label_sheet_search.h"

#include <map>
#include <vector>

#include "app/core/data/attached_archive.h"
#include "app/core/data/database_paths.h"
#include "app/core/reports/whole_print_lines.h"
#include "app/core/values/date_routines.h"
#include "app/core/values/text_routines.h"
#include "app/core/values/value_routines.h"
#include "platform/db/database.h"

namespace orvane {

namespace db = platform::db;

namespace {

// One orderer's accumulated row: kin sums TOTAL and kaisu counts the slips.
struct Label_Row {
    std::int64_t cd = 0;
    std::string simei;
    std::string yubin;
    std::string jyusho;
    Currency kin = 0;
    std::int64_t kaisu = 0;
};

struct Rank_Rule {
    const char* column;  // nullptr: no ranking
    int limit;
};

// Maps a screen option to the column to rank by and the number of ranks to keep; 0 and any option
// out of range keep everything.
Rank_Rule rank_rule(int option) {
    switch (option) {
    case 1: return {"KIN", 10};
    case 2: return {"KIN", 30};
    case 3: return {"KIN", 50};
    case 4: return {"KAISU", 5};
    case 5: return {"KAISU", 10};
    case 6: return {"KAISU", 30};
    default: return {nullptr, 0};
    }
}

// The slips of both files, named columns only; UNION leaves a slip that
// stands identically in both files once.
std::vector<Label_Row> slips_by_orderer(const Label_Sheet_Conditions& c) {
    // A condition is added only for each filter that is set, and its value is bound in the same
    // step, so the placeholders and params stay in order.
    std::string where;
    std::vector<db::Value> params;
    auto add = [&](const char* condition, db::Value value) {
        where += where.empty() ? " WHERE " : " AND ";
        where += condition;
        params.push_back(std::move(value));
    };
    if (c.from) add("HTDATE >= ?", Date_Sql(*c.from));
    if (c.to) add("HTDATE <= ?", Date_Sql(*c.to));
    if (c.yoto) add("YOTO = ?", *c.yoto);
    if (c.min_total) add("TOTAL >= ?", *c.min_total);
    const std::string columns = "DNO, CNCD, CNNAME, CNZIP, CNADDR, TOTAL, HTDATE, YOTO";
    // The filters apply to the union's columns, so HTDATE and YOTO are selected inside it although
    // the outer query doesn't return them. DNO is part of each row, so UNION merges only slips
    // that match in their number as well.
    const std::string sql = "SELECT CNCD, CNNAME, CNZIP, CNADDR, TOTAL FROM (SELECT " + columns +
                            " FROM main.T_URIAGE UNION SELECT " + columns + " FROM " + Attached_Archive::Schema +
                            ".T_URIAGE)" + where + " ORDER BY DNO";

    std::vector<Label_Row> rows;
    // There are two indexes into rows: registered orderers by code, and walk-ins (code 0) by their
    // normalised name. A walk-in's name therefore never merges with a coded customer.
    std::map<std::int64_t, std::size_t> by_code;
    std::map<std::string, std::size_t> by_name;
    db::Database& live = Data_Db();
    // Constructed before the query, whose FROM clause names Attached_Archive::Schema, and kept in
    // scope until every row has been read.
    Attached_Archive archive(live);
    for (const db::Row& r : live.query(sql, params)) {
        const std::int64_t cd = r.integer("CNCD");
        const Value name = From_Db(r.value("CNNAME"));
        const std::string simei = Wide_Text(name);
        std::size_t* found = nullptr;
        if (cd == 0) {
            if (auto it = by_name.find(simei); it != by_name.end()) found = &it->second;
        } else if (auto it = by_code.find(cd); it != by_code.end()) {
            found = &it->second;
        }
        const Currency total = r.integer("TOTAL");
        // A later slip of a known orderer adds to the totals before the blank checks, so only the
        // first slip needs a name and an address. For example, slips of 3000 and then 2000 give
        // kin 5000 and kaisu 2.
        if (found) {
            rows[*found].kin += total;
            rows[*found].kaisu += 1;
            continue;
        }
        const Value address = From_Db(r.value("CNADDR"));
        // A first slip with a blank address or name creates no row, so a later slip of the same
        // orderer can become its first.
        if (Is_Blank(address) || Is_Blank(name)) continue;
        Label_Row row;
        row.cd = cd;
        row.simei = simei;
        row.yubin = Value_Text(Null_Conv(From_Db(r.value("CNZIP")), std::string()));
        row.jyusho = Wide_Text(address);
        row.kin = total;
        row.kaisu = 1;
        // The stored index is the row's position before push_back.
        if (cd == 0)
            by_name[simei] = rows.size();
        else
            by_code[cd] = rows.size();
        rows.push_back(std::move(row));
    }
    return rows;
}

// The rowids beyond the option's rank, equal values sharing a rank.
std::vector<std::int64_t> beyond_rank(db::Database& temp, const Rank_Rule& rule) {
    std::vector<std::int64_t> out;
    // rank counts distinct values met in descending order. With limit 2, the values 900, 900, 700
    // and 500 get ranks 1, 1, 2 and 3, and only the 500 row is returned.
    std::int64_t rank = 0, previous = 0;
    for (const db::Row& r : temp.query(std::string("SELECT rowid AS RID, ") + rule.column +
                                       " AS V FROM W_LABELSHEET ORDER BY " + rule.column + " DESC")) {
        const std::int64_t value = r.integer("V");
        if (value != previous) {
            ++rank;
            previous = value;
        }
        if (rank > rule.limit) out.push_back(r.integer("RID"));
    }
    return out;
}

}  // namespace

void Label_Sheet_Search(const Label_Sheet_Conditions& conditions, int option) {
    const std::vector<Label_Row> rows = slips_by_orderer(conditions);
    db::Database& temp = Temp_Db();
    // The delete, the inserts and the rank trim form one transaction, committed only at the end.
    db::Transaction tx = temp.begin(db::TxMode::Immediate);
    temp.execute("DELETE FROM W_LABELSHEET");
    // FLG -1 marks each new row for printing, the same value Label_Sheet_Mark uses for on.
    for (const Label_Row& r : rows)
        temp.execute(
            "INSERT INTO W_LABELSHEET (CD, SIMEI, YUBIN, JYUSHO, KIN, KAISU, FLG) VALUES (?, ?, ?, ?, ?, ?, -1)",
            {r.cd, r.simei, r.yubin, r.jyusho, r.kin, r.kaisu});
    // The ranking reads the rows just inserted in the same transaction.
    if (const Rank_Rule rule = rank_rule(option); rule.column)
        for (std::int64_t rid : beyond_rank(temp, rule))
            temp.execute("DELETE FROM W_LABELSHEET WHERE rowid = ?", {rid});
    tx.commit();
}

std::string Label_Sheet_List_Sql(int option) {
    const Rank_Rule rule = rank_rule(option);
    // Ranked options sort by the rank column first so the kept rows appear in rank order; CD and
    // then SIMEI break ties, and in that order walk-ins (CD 0) come first.
    const std::string order = rule.column ? std::string(rule.column) + " DESC, CD, SIMEI" : "CD, SIMEI";
    return "SELECT rowid AS RID, * FROM W_LABELSHEET ORDER BY " + order;
}

void Label_Sheet_Mark(std::int64_t rid, bool on) {
    // -1 means on and 0 means off; Label_Sheet_Marked treats any non-zero value as marked.
    Temp_Db().execute("UPDATE W_LABELSHEET SET FLG = ? WHERE rowid = ?", {std::int64_t{on ? -1 : 0}, rid});
}

void Label_Sheet_Mark_All(bool on) {
    Temp_Db().execute("UPDATE W_LABELSHEET SET FLG = ?", {std::int64_t{on ? -1 : 0}});
}

std::vector<Label_Texts> Label_Sheet_Marked(const std::string& list_sql) {
    std::vector<Label_Texts> labels;
    for (const db::Row& r : Temp_Db().query(list_sql)) {
        if (r.integer("FLG") == 0) continue;
        Label_Texts label;
        label.cd = Num_Text(From_Db(r.value("CD")));
        // A null postal code becomes empty text through Null_Conv.
        label.yubin = Value_Text(Null_Conv(From_Db(r.value("YUBIN")), std::string()));
        label.jyusho = r.text("JYUSHO");
        label.simei = r.text("SIMEI");
        labels.push_back(std::move(label));
    }
    return labels;
}

std::string Label_Sheet_Check(const std::vector<Label_Texts>& labels) {
    // Returns at the first label that can't be read, so the message names one row even when
    // several are too long.
    for (const Label_Texts& label : labels)
        if (const std::string what = Label_Unreadable(label); !what.empty())
            return Label_Sheet_Long_Text(label.simei, what);
    return {};
}

std::string Label_Sheet_Long_Text(const std::string& simei, std::string_view what) {
    // The beginning of the name is enough to find its row in the list.
    const std::string head = LeftB_Text(simei, 20);
    // The ellipsis is added only when the cut at 20 made the name shorter.
    return "「" + head + (head.size() < simei.size() ? "…" : "") + "」の" + Too_Long_To_Read_Reason(what, "ラベル") +
           "その行の印刷の印を外してから印刷して下さい。";
}

}  // namespace orvane
