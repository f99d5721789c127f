#include "app/online/zip_csv_convert.h"

#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/core/schema/column_value.h"
#include "app/core/schema/database_files.h"
#include "app/core/schema/schema_tables.h"
#include "app/core/schema/table_definition.h"
#include "app/online/ken_all_record.h"
#include "platform/db/database.h"
#include "platform/text/cp932.h"

namespace orvane {
namespace fs = std::filesystem;
namespace db = platform::db;

namespace {

// The national file is some 12 MB; far beyond that it is no postal-code file.
constexpr std::uintmax_t Largest_File = 256u << 20;

std::string read_whole(const fs::path& csv) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(csv, ec);
    if (ec) throw Zip_Convert_Error(csv.string() + " を開けません（" + ec.message() + "）");
    if (size > Largest_File)
        throw Zip_Convert_Error(csv.string() + " が大きすぎます（" + std::to_string(size) + " バイト）");
    std::ifstream in(csv, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        throw Zip_Convert_Error(csv.string() + " を読めません");
    return bytes;
}

// The indexes of M_ZIP: dropped while the rows go in and made again over
// the whole table, which is several times faster than keeping them up to
// date row by row.
std::vector<const schema::Index*> zip_indexes() {
    std::vector<const schema::Index*> found;
    for (const schema::Index& index : schema::tables::indexes_of(schema::DatabaseFile::Zip))
        if (index.table == schema::tables::M_ZIP.name) found.push_back(&index);
    return found;
}

// The rules of M_ZIP's columns, in their order (Id, ZIP, ... K).
std::vector<schema::Column_Rule> zip_rules() {
    std::vector<schema::Column_Rule> rules;
    for (const schema::Column& column : schema::tables::M_ZIP.columns)
        rules.push_back(schema::column_rule(schema::tables::M_ZIP, column));
    return rules;
}

// A record whose values M_ZIP cannot keep (a text beyond its column, a NUL
// character inside) is no record of the national file.
void require_fit(const std::vector<schema::Column_Rule>& rules, const std::vector<db::Value>& values,
                 std::size_t line_number) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto kept = schema::kept_value(rules[i], values[i]);
        if (const auto* misfit = std::get_if<schema::Value_Misfit>(&kept))
            throw Zip_Convert_Error(std::to_string(line_number) + " 行目: 列 " +
                                    std::string(schema::tables::M_ZIP.columns[i].name) + " に" +
                                    schema::misfit_text(*misfit, rules[i]) + "があります");
    }
}

}  // namespace

std::int64_t Zip_Csv_Convert(const fs::path& dictionary, const fs::path& csv,
                             const platform::clock::DateTime& version) {
    const std::string text = platform::text::from_cp932(read_whole(csv));
    db::Database d(dictionary);
    db::Transaction tx = d.begin(db::TxMode::Immediate);
    d.execute("DELETE FROM M_ZIP");
    const std::vector<const schema::Index*> indexes = zip_indexes();
    for (const schema::Index* index : indexes) d.execute("DROP INDEX IF EXISTS " + schema::quoted(index->name));

    const std::vector<schema::Column_Rule> rules = zip_rules();
    std::int64_t id = 0;
    std::size_t line_number = 0;
    std::vector<db::Value> values(9);
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        ++line_number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        Zip_Row row;
        try {
            row = Ken_All_Row(Csv_Line_Fields(line));
        } catch (const Ken_All_Error& e) {
            throw Zip_Convert_Error(std::to_string(line_number) + " 行目: " + e.what());
        }
        values[0] = ++id;
        values[1] = std::move(row.ZIP);
        values[2] = std::move(row.KEN);
        values[3] = std::move(row.SHI);
        values[4] = std::move(row.MACHI);
        values[5] = std::move(row.ADDR);
        values[6] = std::move(row.S);
        values[7] = std::move(row.M);
        values[8] = std::move(row.K);
        require_fit(rules, values, line_number);
        d.execute("INSERT INTO M_ZIP (Id, ZIP, KEN, SHI, MACHI, ADDR, S, M, K) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                  values);
    }
    // An empty file would leave the shop without a dictionary.
    if (id == 0) throw Zip_Convert_Error(csv.string() + " に郵便番号がありません");
    for (const schema::Index* index : indexes) d.execute(schema::create_index_sql(*index));

    const std::string stamp = platform::clock::format(version);
    if (d.execute("UPDATE VER SET Version = ? WHERE rowid = (SELECT min(rowid) FROM VER)", {stamp}) == 0)
        d.execute("INSERT INTO VER (Version) VALUES (?)", {stamp});
    tx.commit();
    return id;
}

}  // namespace orvane
