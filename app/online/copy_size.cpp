#include "app/online/copy_size.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "app/core/schema/column_value.h"
#include "app/core/schema/schema_tables.h"
#include "app/core/schema/schema_upgrade.h"

namespace orvane {
namespace db = platform::db;

namespace {

// SQL for the bytes SQLite writes a number `x` in: a varint (a negative one
// takes nine), and a whole number in a record.
std::string varint_bytes(const std::string& x) {
    return "(CASE WHEN " + x + " < 0 THEN 9 WHEN " + x + " < 128 THEN 1 WHEN " + x + " < 16384 THEN 2 WHEN " + x +
           " < 2097152 THEN 3 WHEN " + x + " < 268435456 THEN 4 ELSE 9 END)";
}

std::string integer_bytes(const std::string& x) {
    return "(CASE WHEN " + x + " BETWEEN 0 AND 1 THEN 0 WHEN " + x + " BETWEEN -128 AND 127 THEN 1 WHEN " + x +
           " BETWEEN -32768 AND 32767 THEN 2 WHEN " + x + " BETWEEN -8388608 AND 8388607 THEN 3 WHEN " + x +
           " BETWEEN -2147483648 AND 2147483647 THEN 4 WHEN " + x +
           " BETWEEN -140737488355328 AND 140737488355327 THEN 6 ELSE 8 END)";
}

// One value of a record: the bytes of its type in the record's header and
// of the value itself.
struct Field_Sql {
    std::string header, body;
};

// A value as its column keeps it in the copy: a number column a whole
// number (digits in text taken as their number), a text column text.
Field_Sql field_of(const schema::Column_Rule& rule, const std::string& column) {
    if (rule.integer)
        return {"1", "(CASE typeof(" + column + ") WHEN 'integer' THEN " + integer_bytes(column) +
                         " WHEN 'text' THEN " + integer_bytes("CAST(" + column + " AS INTEGER)") +
                         " WHEN 'null' THEN 0 ELSE 8 END)"};
    const std::string length = "length(CAST(" + column + " AS BLOB))";
    return {"(CASE WHEN " + column + " IS NULL THEN 1 ELSE " + varint_bytes("2 * " + length + " + 13") + " END)",
            "(CASE WHEN " + column + " IS NULL THEN 0 ELSE " + length + " END)"};
}

// A column the upgrade appends and fills: a whole number, at its longest.
const Field_Sql Appended_Field{"1", "8"};

bool is_row_number(const schema::Column& column) { return column.declaration.starts_with("INTEGER PRIMARY KEY"); }

// A column's name in the index's column list ("SORT1 DESC", "\"会員店コード\"").
std::string_view bare_name(std::string_view part) {
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    for (std::string_view order : {" DESC", " ASC"})
        if (part.ends_with(order)) part.remove_suffix(order.size());
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    if (part.size() >= 2 && part.front() == '"' && part.back() == '"') part = part.substr(1, part.size() - 2);
    return part;
}

std::vector<std::string_view> index_columns(std::string_view list) {
    std::vector<std::string_view> names;
    while (!list.empty()) {
        const std::size_t comma = std::min(list.find(','), list.size());
        names.push_back(bare_name(list.substr(0, comma)));
        list.remove_prefix(std::min(comma + 1, list.size()));
    }
    return names;
}

// A b-tree of the copy: a table's rows, or an index's keys.
struct Tree {
    std::vector<std::string_view> key;  // an index's columns; none for the table
    bool sorted = true;                 // made from sorted keys (false: as the rows come)
};

// The cells of one b-tree of the copy, read from the rows and laid one
// after the other as the copy lays them: a leaf takes cells (their pointers
// included) until the next does not fit. That one begins the next leaf of a
// table; in an index it goes up between the two leaves, and the cell after
// it begins the next. Beside them the overflow pages of records too long
// for a page.
struct Tree_Cells {
    double cells = 0, leaves = 0, filled = 0, dividers = 0, divider_bytes = 0, overflow = 0;
    bool next_begins = false;

    void lay(double cell, double leaf, bool index) {
        cells += 1;
        if (leaves == 0 || next_begins || filled + cell > leaf) {
            if (index && leaves > 0 && !next_begins) {
                dividers += 1;
                divider_bytes += cell + 4;
                next_begins = true;
                return;
            }
            leaves += 1;
            filled = 0;
            next_begins = false;
        }
        filled += cell;
    }
};

// The pages one b-tree of the copy takes: its leaves and the pages above
// them, each holding what it points to (a page number and a row number
// above a table's leaves, a page number and the key that went up above an
// index's). An index's keys are laid in the rows' order, not in their own:
// a fiftieth more leaves stands for the other order's ends. Keys that come
// as the rows come (a table's own key) fill their leaves an eighth less, in
// whatever order they come: SQLite shares the cells of a leaf that
// overflows with its neighbours, so a key that comes before its forerunner
// lands in the room left there (87 to 91 % of a leaf is filled with keys
// of the schema's lengths in order, out of order here and there, or in no
// order at all).
std::uintmax_t tree_pages(const Tree_Cells& tree, bool index, bool sorted, std::uintmax_t page) {
    if (tree.cells < 1) return 1;
    double leaves = tree.leaves;
    if (index && sorted) leaves = std::ceil(leaves * 51 / 50);
    if (!sorted) leaves = std::ceil(leaves * 8 / 7);
    const double interior = index && tree.dividers > 0 ? tree.divider_bytes / tree.dividers + 2 : 4 + 9 + 2;
    const double usable = static_cast<double>(page) - 12 - interior;
    double pages = leaves + tree.overflow;
    for (double level = leaves; level > 1;) {
        level = std::ceil(level * interior / usable);
        pages += level;
    }
    return static_cast<std::uintmax_t>(pages);
}

class Copy_Size {
public:
    Copy_Size(db::Database& file, std::uintmax_t page) : file_(file), page_(page) {}

    // The pages of one table of the copy and of its indexes.
    std::uintmax_t table_pages(const Received_Table& held, schema::DatabaseFile which) {
        const schema::Table& table = *held.table;
        const bool appended = held.columns.size() < table.columns.size();
        std::vector<Tree> trees{Tree{}};
        const std::vector<std::string_view> key = schema::primary_key_of(table);
        if (!key.empty() && !(key.size() == 1 && is_row_number(schema::column_of(table, key.front()))))
            trees.push_back({key, false});
        for (const schema::Index& index : schema::tables::indexes_of(which))
            if (index.table == table.name) trees.push_back({index_columns(index.columns), true});
        if (!held.present) return trees.size();

        // Each record's header and body, summed by SQLite row by row; its
        // cell on a page laid out here.
        std::string sql = "SELECT " + held.row_number;
        for (const Tree& tree : trees) {
            std::string header = "0", body = "0";
            for (const Field_Sql& f : fields(held, tree, appended)) {
                header += " + " + f.header;
                body += " + " + f.body;
            }
            sql += ", " + header + ", " + body;
        }
        sql += " FROM " + schema::quoted(table.name);
        std::vector<Tree_Cells> cells(trees.size());
        for (const db::Row& row : file_.query(sql)) {
            const std::int64_t number = integer_of(row.value(0));
            for (std::size_t t = 0; t < trees.size(); ++t) {
                const std::int64_t header = integer_of(row.value(static_cast<int>(1 + 2 * t)));
                const std::int64_t body = integer_of(row.value(static_cast<int>(2 + 2 * t)));
                add_cell(cells[t], static_cast<std::uintmax_t>(header + (header < 127 ? 1 : 2) + body), number, t == 0);
            }
        }
        std::uintmax_t pages = 0;
        for (std::size_t t = 0; t < trees.size(); ++t) pages += tree_pages(cells[t], t > 0, trees[t].sorted, page_);
        // The upgrade writes an older installation's rows again with what it
        // appends: its pages split as they grow, and its journal keeps them
        // as they were.
        if (appended) pages *= 3;
        return pages;
    }

private:
    static std::int64_t integer_of(const db::Value& value) {
        if (const auto* i = std::get_if<std::int64_t>(&value)) return *i;
        return 0;
    }

    // A record of `record` bytes in a cell of a table's leaf (with the row's
    // `number`) or an index's: what stays on the page (its pointer
    // included) and the overflow pages the rest takes.
    void add_cell(Tree_Cells& tree, std::uintmax_t record, std::int64_t number, bool table) const {
        const std::uintmax_t most = table ? page_ - 35 : (page_ - 12) * 64 / 255 - 23;
        const std::uintmax_t least = (page_ - 12) * 32 / 255 - 23;
        std::uintmax_t local = record;
        if (record > most) {
            local = least + (record - least) % (page_ - 4);
            if (local > most) local = least;
        }
        const double cell =
            static_cast<double>(varint_size(static_cast<std::int64_t>(record)) + (table ? varint_size(number) : 0) +
                                local + (record > most ? 4 : 0) + 2);
        tree.lay(cell, static_cast<double>(page_ - 8), !table);
        tree.overflow += static_cast<double>((record - local + page_ - 5) / (page_ - 4));
    }

    static std::uintmax_t varint_size(std::int64_t value) {
        if (value < 0) return 9;
        std::uintmax_t bytes = 1;
        for (auto v = static_cast<std::uint64_t>(value) >> 7; v != 0 && bytes < 9; v >>= 7) ++bytes;
        return bytes;
    }

    // The values of one record of `tree`: the table's columns (its row
    // number kept as the row's number, not in the record) or the index's
    // columns and then the row number.
    std::vector<Field_Sql> fields(const Received_Table& held, const Tree& tree, bool appended) const {
        const schema::Table& table = *held.table;
        const auto held_column = [&](std::string_view name) -> const schema::Column* {
            for (const schema::Column* c : held.columns)
                if (c->name == name) return c;
            return nullptr;
        };
        const Field_Sql row_number{"1", integer_bytes(held.row_number)};
        const auto of = [&](const schema::Column& column, bool in_index) -> Field_Sql {
            if (is_row_number(column)) return in_index ? row_number : Field_Sql{"1", "0"};
            if (!held_column(column.name)) return Appended_Field;
            return field_of(schema::column_rule(table, column), schema::quoted(column.name));
        };
        std::vector<Field_Sql> fields;
        if (tree.key.empty()) {
            for (const schema::Column& column : table.columns)
                if (held_column(column.name) || appended) fields.push_back(of(column, false));
            return fields;
        }
        for (std::string_view name : tree.key) fields.push_back(of(schema::column_of(table, name), true));
        fields.push_back(row_number);
        return fields;
    }

    db::Database& file_;
    std::uintmax_t page_;
};

// The schema's own pages: its statements on the first page and on.
std::uintmax_t schema_pages(schema::DatabaseFile which, std::uintmax_t page) {
    std::uintmax_t bytes = 100;
    for (const schema::Table* table : schema::tables::tables_of(which))
        bytes += schema::create_table_sql(*table).size() + 64;
    for (const schema::Index& index : schema::tables::indexes_of(which))
        bytes += schema::create_index_sql(index).size() + 64;
    return (bytes + page - 13) / (page - 12) + 1;
}

std::uintmax_t file_page_size(db::Database& file) {
    const std::optional<db::Value> size = file.scalar("PRAGMA page_size");
    const auto* bytes = size ? std::get_if<std::int64_t>(&*size) : nullptr;
    return bytes && *bytes > 0 ? static_cast<std::uintmax_t>(*bytes) : 4096;
}

}  // namespace

std::optional<std::uintmax_t> Bytes_Beyond_Own_Schema(db::Database& file, schema::DatabaseFile which) {
    const auto tables = schema::tables::tables_of(which);
    const auto indexes = schema::tables::indexes_of(which);
    const auto own_table = [&](const std::string& name) -> const schema::Table* {
        for (const schema::Table* table : tables)
            if (table->name == name) return table;
        return nullptr;
    };
    std::vector<std::string> others;
    for (const db::Row& row :
         file.query("SELECT type, name, tbl_name FROM sqlite_master WHERE type IN ('table', 'index') AND rootpage")) {
        const std::string name = row.text("name"), of = row.text("tbl_name");
        if (row.text("type") == "table") {
            if (name == "sqlite_sequence") continue;
            const schema::Table* table = own_table(name);
            if (!table) {
                others.push_back(name);
                continue;
            }
            for (const db::Row& column : file.query("SELECT name FROM pragma_table_info(?)", {db::Value(name)}))
                if (std::none_of(table->columns.begin(), table->columns.end(),
                                 [&](const schema::Column& own) { return own.name == column.text("name"); }))
                    return std::nullopt;
        } else if (!(name.starts_with("sqlite_autoindex_") && own_table(of)) &&
                   std::none_of(indexes.begin(), indexes.end(), [&](const schema::Index& index) {
                       return index.name == name && index.table == of;
                   })) {
            others.push_back(name);
        }
    }
    std::uintmax_t pages = 0;
    for (const std::string& name : others)
        if (const std::optional<db::Value> count = file.scalar("SELECT count(*) FROM dbstat WHERE name = ?", {name}))
            if (const auto* n = std::get_if<std::int64_t>(&*count)) pages += static_cast<std::uintmax_t>(*n);
    return pages * file_page_size(file);
}

std::uintmax_t Own_Copy_Bytes(db::Database& file, const std::vector<Received_Table>& layout,
                              schema::DatabaseFile which) {
    std::uintmax_t page = 4096;
    if (const std::optional<db::Value> size = file.scalar("PRAGMA temp.page_size"))
        if (const auto* bytes = std::get_if<std::int64_t>(&*size); bytes && *bytes >= 512) page = *bytes;
    Copy_Size copy(file, page);
    // The schema's pages, the last numbers handed out, and the journal of
    // the transaction that makes the indexes: the schema's pages again.
    const std::uintmax_t schema = schema_pages(which, page);
    std::uintmax_t pages = 2 * schema + 1;
    for (const Received_Table& held : layout) pages += copy.table_pages(held, which);
    return pages * page;
}

std::vector<Received_Table> Own_File_Layout(db::Database& file, schema::DatabaseFile which) {
    std::vector<Received_Table> layout;
    for (const schema::Table* table : schema::tables::tables_of(which)) {
        Received_Table held;
        held.table = table;
        held.present = file.has_table(table->name);
        held.row_number = "rowid";
        if (held.present)
            for (const schema::Column& column : table->columns)
                if (file.has_column(table->name, column.name)) held.columns.push_back(&column);
        layout.push_back(held);
    }
    return layout;
}

}  // namespace orvane
