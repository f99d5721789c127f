#include "app/relay/jftd_meibo_import.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "app/core/data/database_paths.h"
#include "app/core/messages/error_description.h"
#include "app/core/values/date_routines.h"
#include "app/core/values/text_routines.h"
#include "app/core/values/value_routines.h"
#include "app/relay/meibo_items.h"
#include "platform/forms/message_box.h"
#include "platform/log/log.h"
#include "platform/text/utf8.h"

namespace orvane {

namespace fs = std::filesystem;
namespace db = platform::db;

namespace {

constexpr int Items_Per_Member = 21;
// A member list has some thousands of members; a file far beyond that is
// no member list.
constexpr std::uintmax_t Largest_File = 64u << 20;
// Every column of the directory holds at most this many bytes of code page
// 932 (a text column of the original database). The three long texts are cut
// to it; any other item longer than its column is a file that is no member
// list, refused rather than stored whole.
constexpr std::int64_t Column_Bytes = 255;

// The column each item goes to (nullptr: read, not stored), and whether it
// is cut to the column's size.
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

struct Member {
    std::array<std::string, Items_Per_Member> items;
    std::array<int, Items_Per_Member> lines{};  // where each item began
};

struct Failure {
    std::string text;
    int line = 0;
    int item = 0;
};

// A failure at a line of the file, named in its text as well.
Failure failure_at(int line, int item, const std::string& text) {
    return Failure{std::to_string(line) + "行目: " + text, line, item};
}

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
    return long_text ? LeftB_Text(value, Column_Bytes) : value;
}

// A file written in UTF-8 can pass as code page 932 byte by byte, each
// Japanese character read as other ones. Text of code page 932 beyond ASCII
// is practically never well-formed UTF-8 as a whole, so a file that is
// refuses itself; its first line with such text is named.
void refuse_utf8(const std::string& bytes) {
    const auto beyond_ascii =
        std::find_if(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (beyond_ascii == bytes.end() || !platform::text::is_well_formed_utf8(bytes)) return;
    const int line = 1 + static_cast<int>(std::count(bytes.begin(), beyond_ascii, '\n'));
    throw failure_at(line, 0, "ファイルが UTF-8 で書かれています。会員名簿は Shift-JIS（CP932）のファイルです。");
}

bool five_digits(const std::string& code) {
    return code.size() == 5 && std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A member as the directory can hold it: a member code of five digits, and
// every stored item within its column (the long texts are cut instead).
void check_member(const Member& m) {
    const std::string code = Trim_Text(m.items[0]);
    if (!five_digits(code))
        throw failure_at(m.lines[0], 1, "会員店コード「" + LeftB_Text(code, 20) + "」が5桁の数字ではありません。");
    for (std::size_t i = 0; i < Item_Columns.size(); ++i) {
        if (!Item_Columns[i].column || Item_Columns[i].long_text) continue;
        const std::int64_t bytes = LenB_Text(Trim_Text(m.items[i]));
        if (bytes > Column_Bytes)
            throw failure_at(m.lines[i], static_cast<int>(i) + 1,
                             std::string(Item_Columns[i].column) + "が長すぎます（" + std::to_string(bytes) +
                                 "バイト。" + std::to_string(Column_Bytes) + "バイトまでです）。");
    }
}

// Members start at the start of a line and end at the end of one (a member
// may run over several lines). A line that holds part of two members means
// a row with items missing or too many: the members after it would each be
// read shifted by the difference, so the file is refused at the line where
// the member that does not end with its line began.
std::vector<Member> read_members(const std::string& bytes) {
    refuse_utf8(bytes);
    std::vector<Member> members;
    Meibo_Item_Reader reader(bytes);
    Member member;
    int count = 0;
    try {
        while (std::optional<std::string> item = reader.next()) {
            member.items[static_cast<std::size_t>(count)] = *item;
            member.lines[static_cast<std::size_t>(count)] = reader.line();
            if (++count < Items_Per_Member) continue;
            if (!reader.ended_line())
                throw failure_at(member.lines[0], Items_Per_Member,
                                 "この行から始まる会員の項目が21個ではありません（行の途中で次の会員が始まります）。");
            check_member(member);
            members.push_back(member);
            count = 0;
        }
    } catch (const Meibo_Item_Error& e) {
        throw failure_at(e.line(), count + 1, e.what());
    }
    if (count != 0)
        throw failure_at(member.lines[0], count + 1,
                         "ファイルが会員の途中で終わっています（" + std::to_string(members.size() + 1) + "件目、" +
                             std::to_string(count) + "項目まで）。");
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
            if (Item_Columns[i].column) values.emplace_back(stored_value(m.items[i], Item_Columns[i].long_text));
        const auto prefecture = by_code.find(Trim_Text(m.items[1]));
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
        platform::log::write("relay", "member import of " + path + ": " + result.error);
    } catch (const std::exception& e) {
        // The databases: the shop reads why in its words, the log the detail.
        result.error = Error_Description(e, "relay");
        platform::log::write("relay", "member import of " + path + " failed");
    }
    return result;
}

std::string Meibo_Import_Error_Text(const Meibo_Import_Result& result) {
    std::string text = result.error + "\r\n会員名簿は更新していません。";
    // A failure of the databases, or of the file as a whole, has no line.
    if (result.error_line > 0)
        text += "\r\n\r\nｴﾗｰ行 = " + std::to_string(result.error_line) + "\r\nｴﾗｰ項目 = " +
                std::to_string(result.error_item);
    return text;
}

Date Jftd_Meibo_Import(const std::string& path) {
    const Meibo_Import_Result result = Meibo_Import_Run(path);
    if (result.replaced) return result.date;
    if (!result.error.empty()) platform::forms::message_box(Meibo_Import_Error_Text(result));
    return Meibo_Zero_Date;
}

}  // namespace orvane
