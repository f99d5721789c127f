/*
 * Writes the default rows of a new database: the code masters and slip layout patterns of the data
 * file, the prefectures of the JFTD file and the dictionary edition of the postal-code file.
 * create_database_file calls these inside one immediate transaction, after the tables exist. Each
 * row is one INSERT with its values bound as parameters. Table and column names are joined into
 * the SQL text, but only from the constants written here. Rows go in the order of their arrays.
 */
#include "app/core/schema/default_rows.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/db/database.h"

namespace orvane::schema {

namespace {

using platform::db::Database;

struct CodeRow {
    std::int64_t code;
    std::string_view name;
};

// Yes/No as the program stores it.
constexpr std::int64_t kTrue = -1;

// N is taken from the array, so a table's rows are given as one constant array. The statement text
// is built once and run again for each row.
template <std::size_t N>
void insert_codes(Database& db, std::string_view table, std::string_view code_column, std::string_view name_column,
                  const CodeRow (&rows)[N]) {
    const std::string sql = "INSERT INTO " + std::string(table) + " (" + std::string(code_column) + ", " +
                            std::string(name_column) + ") VALUES (?, ?)";
    for (const CodeRow& row : rows) db.execute(sql, {row.code, std::string(row.name)});
}

// Relay code sets carry JFLG True: offered on relay slips, locked on the
// maintenance screen.
template <std::size_t N>
void insert_relay_codes(Database& db, std::string_view table, std::string_view code_column,
                        std::string_view name_column, const CodeRow (&rows)[N]) {
    const std::string sql = "INSERT INTO " + std::string(table) + " (" + std::string(code_column) + ", " +
                            std::string(name_column) + ", JFLG) VALUES (?, ?, ?)";
    // JFLG is bound to kTrue on every row, so each code of a relay set starts locked and offered.
    for (const CodeRow& row : rows) db.execute(sql, {row.code, std::string(row.name), kTrue});
}

constexpr CodeRow kKshoho[] = {{0, "現金"}, {1, "売掛"}};
constexpr CodeRow kSkhoho[] = {{0, "繰越請求"}, {1, "単発請求"}};
constexpr CodeRow kKzhoho[] = {{0, "伝票単位"}, {1, "請求単位"}};
constexpr CodeRow kKzkbn[] = {{0, "内税"}, {1, "非課税"}, {2, "外税"}};
// The slip lists colour their rows by these exact names.
constexpr CodeRow kUrkbn[] = {{0, "自店"}, {1, "J発注"}, {2, "J発注1件扱"}};

// Closing days: the day of the month, with "なし" and "末日" recognised by
// their labels.
constexpr CodeRow kSime[] = {
    {0, "なし"}, {5, "5日"}, {10, "10日"}, {15, "15日"}, {20, "20日"}, {25, "25日"}, {99, "末日"},
};

// The codes 60 and 99 both bear the name その他. The codes differ even though the names repeat.
constexpr CodeRow kHinshu[] = {
    {1, "アレンジメント"},       {2, "花束"},   {3, "鉢物"},  {4, "スタンド花"}, {5, "観葉植物"},
    {6, "プリザーブドフラワー"}, {7, "リース"}, {10, "生花"}, {60, "その他"},    {99, "その他"},
};
constexpr CodeRow kYoto[] = {
    {1, "お誕生日"}, {2, "お祝い"}, {3, "開店・開業祝"}, {4, "結婚祝"},    {5, "お見舞い"}, {6, "お悔やみ"},
    {7, "記念日"},   {8, "母の日"}, {9, "父の日"},       {10, "敬老の日"}, {60, "その他"},  {99, "その他"},
};
constexpr CodeRow kTani[] = {
    {1, "個"}, {2, "束"}, {3, "鉢"}, {4, "基"}, {5, "本"}, {6, "対"}, {7, "式"},
};
constexpr CodeRow kNyhoho[] = {
    {1, "現金"}, {2, "振込"}, {3, "小切手"}, {4, "手形"}, {5, "相殺"}, {9, "その他"},
};

// The fields follow the column order of the INSERT in insert_layout_patterns. kPatterns fills them
// by position, so a field moved here shifts every value into another column.
struct PatternRow {
    std::int64_t ptnno;
    std::string_view name;
    std::int64_t seqno, denshu, td_print, cn_print, kz_print, pr_color;
};

// Pattern 1 has three rows, SEQNO 0 to 2, and pattern 2 has six, SEQNO 0 to 5. PTNNAME is repeated
// on each row of its pattern.
constexpr PatternRow kPatterns[] = {
    {1, "標準１頁伝票", 0, 0, 1, 1, 1, 22}, {1, "標準１頁伝票", 1, 5, 1, 1, 1, 11},
    {1, "標準１頁伝票", 2, 2, 1, 1, 0, 41}, {2, "標準２頁伝票", 0, 0, 1, 1, 1, 22},
    {2, "標準２頁伝票", 1, 1, 1, 1, 1, 11}, {2, "標準２頁伝票", 2, 2, 1, 1, 0, 41},
    {2, "標準２頁伝票", 3, 3, 1, 1, 0, 12}, {2, "標準２頁伝票", 4, 4, 1, 1, 1, 21},
    {2, "標準２頁伝票", 5, 6, 1, 1, 1, 51},
};

struct Prefecture {
    std::string_view code;
    std::string_view name;
};

// The codes are text, so "01" keeps its leading zero. There are 47 rows, 01 to 47 in order.
constexpr Prefecture kPrefectures[] = {
    {"01", "北海道"}, {"02", "青森県"},   {"03", "岩手県"}, {"04", "宮城県"},   {"05", "秋田県"}, {"06", "山形県"},
    {"07", "福島県"}, {"08", "茨城県"},   {"09", "栃木県"}, {"10", "群馬県"},   {"11", "埼玉県"}, {"12", "千葉県"},
    {"13", "東京都"}, {"14", "神奈川県"}, {"15", "新潟県"}, {"16", "富山県"},   {"17", "石川県"}, {"18", "福井県"},
    {"19", "山梨県"}, {"20", "長野県"},   {"21", "岐阜県"}, {"22", "静岡県"},   {"23", "愛知県"}, {"24", "三重県"},
    {"25", "滋賀県"}, {"26", "京都府"},   {"27", "大阪府"}, {"28", "兵庫県"},   {"29", "奈良県"}, {"30", "和歌山県"},
    {"31", "鳥取県"}, {"32", "島根県"},   {"33", "岡山県"}, {"34", "広島県"},   {"35", "山口県"}, {"36", "徳島県"},
    {"37", "香川県"}, {"38", "愛媛県"},   {"39", "高知県"}, {"40", "福岡県"},   {"41", "佐賀県"}, {"42", "長崎県"},
    {"43", "熊本県"}, {"44", "大分県"},   {"45", "宮崎県"}, {"46", "鹿児島県"}, {"47", "沖縄県"},
};

}  // namespace

void insert_code_master_rows(Database& db) {
    insert_codes(db, "M_KSHOHO", "KSHOHO", "KSHOHONM", kKshoho);
    insert_codes(db, "M_SKHOHO", "SKHOHO", "SKHOHONM", kSkhoho);
    insert_codes(db, "M_KZHOHO", "KZHOHO", "KZHOHONM", kKzhoho);
    insert_codes(db, "M_KZKBN", "KZKBN", "KZKBNNM", kKzkbn);
    insert_codes(db, "M_URKBN", "URKBN", "URKBNNM", kUrkbn);
    insert_codes(db, "M_NYHOHO", "NYHOHO", "NYHOHONM", kNyhoho);
    // M_SIME stores its name in BIKO and sets "CHECK" to kTrue on every row. CHECK is quoted
    // because it is an SQL keyword.
    for (const CodeRow& row : kSime)
        db.execute(R"(INSERT INTO M_SIME (SIME, BIKO, "CHECK") VALUES (?, ?, ?))",
                   {row.code, std::string(row.name), kTrue});
    insert_relay_codes(db, "M_HINSHU", "HINSHU", "HINSHUNM", kHinshu);
    insert_relay_codes(db, "M_YOTO", "YOTO", "YOTONM", kYoto);
    insert_relay_codes(db, "M_TANI", "TANI", "TANINM", kTani);
}

void insert_layout_patterns(Database& db) {
    for (const PatternRow& row : kPatterns)
        db.execute(
            "INSERT INTO M_SYSTEM_NOHINSHO_N (PTNNO, PTNNAME, SEQNO, DENSHU, TD_PRINT, CN_PRINT, KZ_PRINT, "
            "PR_COLOR) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {row.ptnno, std::string(row.name), row.seqno, row.denshu, row.td_print, row.cn_print, row.kz_print,
             row.pr_color});
}

// CD is bound as text, so the code is stored as "01" and not as the number 1.
void insert_prefectures(Database& db) {
    for (const Prefecture& p : kPrefectures)
        db.execute(R"(INSERT INTO M_TODOFUKEN (CD, "都道府県") VALUES (?, ?))",
                   {std::string(p.code), std::string(p.name)});
}

// Writes one row holding the edition shipped with the program, as text in VER.Version.
void insert_dictionary_edition(Database& db) {
    db.execute("INSERT INTO VER (Version) VALUES (?)", {std::string(Shipped_Dictionary_Edition)});
}

}  // namespace orvane::schema
