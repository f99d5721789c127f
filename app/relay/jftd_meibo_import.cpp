#include "app/relay/jftd_meibo_import.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "app/core/data/database_paths.h"
#include "app/core/values/date_routines.h"
#include "app/core/values/text_routines.h"
#include "app/core/values/value_routines.h"
#include "app/relay/meibo_items.h"
#include "platform/forms/message_box.h"
#include "platform/log/log.h"

namespace orvane {

namespace fs = std::filesystem;
namespace db = platform::db;

namespace {

constexpr int Items_Per_Member = 21;
// A member list has some thousands of members; a file far beyond that is
// no member list.
constexpr std::uintmax_t Largest_File = 64u << 20;
constexpr std::int64_t Long_Text_Bytes = 255;

// The column each item goes to (nullptr: read, not stored), and whether it
// is cut to 255 bytes.
struct Item_Column {
    const char* column;
    bool long_text;
};
constexpr std::array<Item_Column, Items_Per_Member> Item_Columns{{
    {"会員店コード", false},
    {"中コード", false},
    {"地区", false},
    {"会員店名", false},
    {nullptr, false},
    {"会員区分", false},
    {"都市名", false},
    {nullptr, false},
    {"所在地郵便番号", false},
    {"所在地住所", false},
    {"郵送先郵便番号", false},
    {"郵送先住所", false},
    {"代表電話番号", false},
    {"注文配達店向け電話番号", false},
    {"FAX", false},
    {"無料配達地域", true},
    {"有料配達地域", true},
    {"定休日", true},
    {"営業時間1", false},
    {"営業時間2", false},
    {"取扱品目", false},
}};

// Every column of the directory, as the replace copies them by name.
constexpr const char* Directory_Columns =
    R"("会員店コード", "中コード", "地区", "会員店名", "会員区分", "都市名", "所在地郵便番号", "所在地住所", )"
    R"("郵送先郵便番号", "郵送先住所", "代表電話番号", "注文配達店向け電話番号", "FAX", "無料配達地域", )"
    R"("有料配達地域", "定休日", "営業時間1", "営業時間2", "取扱品目", "都道府県", "設備", "取引状態")";

using Member = std::array<std::string, Items_Per_Member>;

struct Failure {
    std::string text;
    int line = 0;
    int item = 0;
};

std::string read_file(const fs::path& path) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) throw Failure{"ファイルを読めません（" + ec.message() + "）。"};
    if (size > Largest_File) throw Failure{"ファイルが大きすぎます（" + std::to_string(size) + " バイト）。"};
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        throw Failure{"ファイルを読めません。"};
    return bytes;
}

// A stored item: trimmed, blank as the empty text, the long texts cut at a
// character boundary.
std::string stored_value(const std::string& item, bool long_text) {
    std::string value = Trim_Text(item);
    return long_text ? LeftB_Text(value, Long_Text_Bytes) : value;
}

std::vector<Member> read_members(const std::string& bytes) {
    std::vector<Member> members;
    Meibo_Item_Reader reader(bytes);
    Member member;
    int count = 0;
    int member_line = 0;
    try {
        while (std::optional<std::string> item = reader.next()) {
            if (count == 0) member_line = reader.line();
            member[static_cast<std::size_t>(count)] = *item;
            if (++count == Items_Per_Member) {
                members.push_back(member);
                count = 0;
            }
        }
    } catch (const Meibo_Item_Error& e) {
        throw Failure{e.what(), e.line(), count + 1};
    }
    if (count != 0)
        throw Failure{"ファイルが会員の途中で終わっています（" + std::to_string(members.size() + 1) + "件目、" +
                          std::to_string(count) + "項目まで）。",
                      member_line, count + 1};
    if (members.empty()) throw Failure{"ファイルに会員がありません。"};
    return members;
}

std::map<std::string, std::string> prefectures() {
    std::map<std::string, std::string> by_code;
    for (const db::Row& row : Jftd_Db().query(R"(SELECT CD, "都道府県" FROM M_TODOFUKEN ORDER BY CD)"))
        by_code.emplace(row.text("CD"), row.text("都道府県"));  // the first row of a code wins
    return by_code;
}

void stage(const std::vector<Member>& members) {
    const std::map<std::string, std::string> by_code = prefectures();
    std::string columns;
    std::string marks;
    for (const Item_Column& c : Item_Columns) {
        if (!c.column) continue;
        columns += std::string("\"") + c.column + "\", ";
        marks += "?, ";
    }
    const std::string insert = "INSERT INTO W_KAIIN (" + columns + "\"都道府県\") VALUES (" + marks + "?)";
    db::Database& temp = Temp_Db();
    db::Transaction tx = temp.begin(db::TxMode::Immediate);
    temp.execute("DELETE FROM W_KAIIN");
    std::vector<db::Value> values;
    for (const Member& m : members) {
        values.clear();
        for (std::size_t i = 0; i < Item_Columns.size(); ++i)
            if (Item_Columns[i].column) values.emplace_back(stored_value(m[i], Item_Columns[i].long_text));
        const auto prefecture = by_code.find(Trim_Text(m[1]));
        values.emplace_back(prefecture == by_code.end() ? db::Value(db::Null{}) : db::Value(prefecture->second));
        temp.execute(insert, values);
    }
    tx.commit();
}

// Temp.Mdb on the directory's connection for the replace.
class Attached_Work {
public:
    static constexpr const char* Schema = "Work";
    explicit Attached_Work(db::Database& jftd) : jftd_(jftd) { jftd_.attach(Temp_Mdb_Path, Schema); }
    ~Attached_Work() {
        try {
            jftd_.detach(Schema);
        } catch (const std::exception& e) {
            platform::log::write("relay", std::string("member import: detach Temp.Mdb: ") + e.what());
        }
    }
    Attached_Work(const Attached_Work&) = delete;
    Attached_Work& operator=(const Attached_Work&) = delete;

private:
    db::Database& jftd_;
};

void replace(const Date& today) {
    db::Database& jftd = Jftd_Db();
    Attached_Work work(jftd);
    db::Transaction tx = jftd.begin(db::TxMode::Immediate);
    jftd.execute("DELETE FROM M_JFTD_MEIBO");
    jftd.execute(std::string("INSERT INTO M_JFTD_MEIBO (") + Directory_Columns + ") SELECT " + Directory_Columns +
                 " FROM Work.W_KAIIN");
    // VER keeps one row.
    if (jftd.execute("UPDATE VER SET Version = ? WHERE rowid = (SELECT min(rowid) FROM VER)", {Date_Sql(today)}) == 0)
        jftd.execute("INSERT INTO VER (Version) VALUES (?)", {Date_Sql(today)});
    tx.commit();
}

}  // namespace

Meibo_Import_Result Meibo_Import_Run(const std::string& path) {
    Meibo_Import_Result result;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return result;
    try {
        const std::vector<Member> members = read_members(read_file(path));
        result.members = static_cast<int>(members.size());
        stage(members);
        const Date today = Today();
        replace(today);
        result.replaced = true;
        result.date = today;
    } catch (const Failure& f) {
        result.error = f.text;
        result.error_line = f.line;
        result.error_item = f.item;
    } catch (const std::exception& e) {
        result.error = e.what();
    }
    if (!result.error.empty()) platform::log::write("relay", "member import of " + path + ": " + result.error);
    return result;
}

std::string Meibo_Import_Error_Text(const Meibo_Import_Result& result) {
    return result.error + "\r\n会員名簿は更新していません。\r\n\r\nｴﾗｰ行 = " + std::to_string(result.error_line) +
           "\r\nｴﾗｰ項目 = " + std::to_string(result.error_item);
}

Date Jftd_Meibo_Import(const std::string& path) {
    const Meibo_Import_Result result = Meibo_Import_Run(path);
    if (result.replaced) return result.date;
    if (!result.error.empty()) platform::forms::message_box(Meibo_Import_Error_Text(result));
    return Meibo_Zero_Date;
}

}  // namespace orvane
