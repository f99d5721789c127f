/*
 * Reads and stores a member's colour mark and comment in J_MEMO of Data_Db. J_Memo_Save compares
 * the stored mark with the one the screen showed, inside one immediate transaction, before
 * changing anything.
 */
#include "app/relay/j_memo.h"

#include <QString>

#include "app/core/data/database_paths.h"
#include "app/core/values/value_routines.h"
#include "platform/forms/box_characters.h"

namespace orvane {

namespace db = platform::db;

namespace {

// With no row, the result is color 0 and an empty comment.
J_Memo read_memo(db::Database& data, const std::string& kcd) {
    J_Memo memo;
    db::Rows rows = data.query("SELECT COLOR, COMMENT FROM J_MEMO WHERE KCD = ?", {kcd});
    if (rows.next()) {
        memo.color = static_cast<int>(rows.row().integer("COLOR"));
        memo.comment = Trim_Text(rows.row().text("COMMENT"));
    }
    return memo;
}

}  // namespace

J_Memo J_Memo_Read(const std::string& kcd) { return read_memo(Data_Db(), kcd); }

J_Memo_Saved J_Memo_Save(const std::string& kcd, const J_Memo& shown, const J_Memo& memo) {
    const std::string cut = platform::forms::box_left(Trim_Text(memo.comment), J_Memo_Comment_Characters);
    const std::string comment = QString::fromStdString(cut).trimmed().toStdString();
    db::Database& data = Data_Db();
    db::Transaction save = data.begin(db::TxMode::Immediate);
    const J_Memo stored = read_memo(data, kcd);
    // On a mismatch it returns the other terminal's mark without writing, before the commit.
    if (stored != J_Memo{shown.color, Trim_Text(shown.comment)}) return {false, stored};
    if (memo.color == 0 && comment.empty())
        data.execute("DELETE FROM J_MEMO WHERE KCD = ?", {kcd});
    else
        data.execute(
            "INSERT INTO J_MEMO (KCD, COLOR, COMMENT) VALUES (?, ?, ?) "
            "ON CONFLICT (KCD) DO UPDATE SET COLOR = excluded.COLOR, COMMENT = excluded.COMMENT",
            {kcd, std::int64_t{memo.color}, comment});
    save.commit();
    // Reads the row back, so stored holds the trimmed, cut comment as it was saved.
    return {true, read_memo(data, kcd)};
}

}  // namespace orvane
