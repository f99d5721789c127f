#include "app/billing/seikyu_commit_rows.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <span>

#include "app/billing/seikyu_commit_check.h"
#include "app/billing/seikyu_move_columns.h"
#include "app/core/accounting/numbering.h"
#include "app/core/data/attached_archive.h"
#include "app/core/data/database_paths.h"
#include "app/core/schema/schema_tables.h"
#include "app/core/values/date_routines.h"
#include "app/core/values/value_routines.h"
#include "app/receivables/attached_work.h"
#include "platform/db/database.h"
#include "platform/db/writer_turn.h"
#include "platform/log/log.h"

namespace orvane {
namespace db = platform::db;
namespace tables = schema::tables;

namespace {

// Slips are named in the statements by bound lists of this many numbers.
constexpr std::size_t kSlipChunk = 400;
// Candidates made durable together.
constexpr std::size_t kBatch = 50;

// "?3, ?4, ..." for `count` numbers whose first parameter index is `first`.
std::string numbered_list(std::size_t first, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out += (i ? ", ?" : "?") + std::to_string(first + i);
    return out;
}

// The slips each candidate bills, by customer.
std::map<std::int64_t, std::vector<std::int64_t>> billed_slips(db::Database& live) {
    std::map<std::int64_t, std::vector<std::int64_t>> out;
    for (const db::Row& r : live.query("SELECT TSCD, DNO FROM Work.W_SEIKYUS ORDER BY rowid"))
        out[r.integer("TSCD")].push_back(r.integer("DNO"));
    for (auto& [tscd, dnos] : out) {
        std::sort(dnos.begin(), dnos.end());
        dnos.erase(std::unique(dnos.begin(), dnos.end()), dnos.end());
    }
    return out;
}

struct Candidate {
    std::int64_t tscd = 0;
    Date smdate{};
    db::Value smdate_text, skdate;
    db::Value tsname, tskana, tszip, tsaddr, skhoho;
    db::Value zenzan, nyukin, kaiage, tax, total;
    Seikyu_Candidate_Shown shown;  // what the gathering stood on
};

// A stored text as the invoice keeps it: Null becomes "".
db::Value text_of(const db::Row& r, const char* column) { return r.text(column); }

std::optional<Candidate> read_candidate(db::Database& live, std::int64_t row_id) {
    for (const db::Row& r : live.query("SELECT TSCD, TSNAME, TSKANA, TSZIP, TSADDR, SMDATE, SKDATE, SKHOHO, ZENZAN, "
                                       "NYUKIN, KAIAGE, TAX, TOTAL, SIME, ZENSNO FROM Work.W_SEIKYU "
                                       "WHERE rowid = ? AND SIMEFLG <> 0 AND IFNULL(SNO, 0) = 0",
                                       {row_id})) {
        Candidate c;
        c.tscd = r.integer("TSCD");
        const std::optional<Date> closing = Date_From_Db_Text(r.text("SMDATE"));
        if (!closing) throw Seikyu_Commit_Refusal("請求締日が正しくありません。");
        c.smdate = *closing;
        c.smdate_text = Date_Sql(*closing);
        c.skdate = r.value("SKDATE");
        c.tsname = Trim_Text(r.text("TSNAME"));
        c.tskana = text_of(r, "TSKANA");
        c.tszip = text_of(r, "TSZIP");
        c.tsaddr = text_of(r, "TSADDR");
        c.skhoho = r.value("SKHOHO");
        c.zenzan = r.value("ZENZAN");
        c.nyukin = r.value("NYUKIN");
        c.kaiage = r.value("KAIAGE");
        c.tax = r.value("TAX");
        c.total = r.value("TOTAL");
        c.shown = {c.tscd,
                   c.smdate,
                   r.value("SIME"),
                   c.skhoho,
                   r.text("TSNAME"),
                   r.text("TSKANA"),
                   r.text("TSZIP"),
                   r.text("TSADDR"),
                   r.integer("ZENSNO"),
                   To_Long(From_Db(c.zenzan)),
                   To_Long(From_Db(c.nyukin))};
        return c;
    }
    return std::nullopt;
}

// A copy must have taken every row its source holds before the source goes.
void require_same(std::int64_t copied, std::int64_t expected, const char* what) {
    if (copied != expected)
        throw std::runtime_error(std::string(what) + ": " + std::to_string(copied) + " rows copied, " +
                                 std::to_string(expected) + " expected");
}

void archive_previous_invoices(db::Database& live, std::int64_t tscd) {
    const std::int64_t held =
        std::get<std::int64_t>(*live.scalar("SELECT COUNT(*) FROM main.T_SEIKYU WHERE TSCD = ?", {tscd}));
    const std::string columns = Move_Columns(tables::T_SEIKYU);
    const std::int64_t copied =
        live.execute("INSERT INTO OldData.T_SEIKYU (" + columns + ") SELECT " + Move_Values(tables::T_SEIKYU, "s") +
                         " FROM main.T_SEIKYU s WHERE s.TSCD = ?",
                     {tscd});
    require_same(copied, held, "previous invoices");
    require_same(live.execute("DELETE FROM main.T_SEIKYU WHERE TSCD = ?", {tscd}), copied, "previous invoices deleted");
}

void store_invoice(db::Database& live, std::int64_t sno, const Candidate& c) {
    live.execute(
        "INSERT INTO main.T_SEIKYU (SNO, TSCD, SMDATE, SKDATE, CNNAME, CNKANA, CNZIP, CNADDR, ZENZAN, NYUKIN, KAIAGE, "
        "TAX, TOTAL, SKHOHO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {sno, c.tscd, c.smdate_text, c.skdate, c.tsname, c.tskana, c.tszip, c.tsaddr, c.zenzan, c.nyukin, c.kaiage,
         c.tax, c.total, c.skhoho});
}

// The payments up to the closing date (a date with a time of day counts to
// its day), numbered on from the archive's highest number in the order of
// their numbers in DATA.mdb.
void archive_payments(db::Database& live, std::int64_t sno, const Candidate& c) {
    const std::string day_after = Date_Sql(Date{std::chrono::sys_days(c.smdate) + std::chrono::days(1)});
    const std::int64_t last = std::get<std::int64_t>(*live.scalar("SELECT IFNULL(MAX(NNO), 0) FROM OldData.T_NYUKIN"));
    const std::int64_t copied = live.execute(
        "INSERT INTO OldData.T_NYUKIN (NNO, TSCD, NYDATE, NYHOHO, KIN, NEBIKI, BIKO, SNO) "
        "SELECT ?1 + ROW_NUMBER() OVER (ORDER BY p.NNO), p.TSCD, p.NYDATE, p.NYHOHO, p.KIN, p.NEBIKI, p.BIKO, ?2 "
        "FROM main.T_NYUKIN p WHERE p.TSCD = ?3 AND p.NYDATE < ?4 ORDER BY p.NNO",
        {last, sno, c.tscd, day_after});
    require_same(live.execute("DELETE FROM main.T_NYUKIN WHERE TSCD = ? AND NYDATE < ?", {c.tscd, day_after}), copied,
                 "payments deleted");
}

// One bound list of slips: their lines as they are, their headers with the
// issue date and the invoice number.
void archive_slip_chunk(db::Database& live, std::int64_t sno, const Candidate& c, std::span<const std::int64_t> dnos) {
    std::vector<db::Value> params;
    for (std::int64_t dno : dnos) params.emplace_back(dno);
    const std::string listed = "(" + numbered_list(1, dnos.size()) + ")";

    const std::int64_t lines =
        live.execute("INSERT INTO OldData.T_URIAGES (" + Move_Columns(tables::T_URIAGES) + ") SELECT " +
                         Move_Values(tables::T_URIAGES, "s") + " FROM main.T_URIAGES s WHERE s.DNO IN " + listed,
                     params);
    require_same(live.execute("DELETE FROM main.T_URIAGES WHERE DNO IN " + listed, params), lines,
                 "slip lines deleted");

    const std::string skdate = "?" + std::to_string(dnos.size() + 1);
    const std::string number = "?" + std::to_string(dnos.size() + 2);
    std::vector<db::Value> header_params = params;
    header_params.emplace_back(c.skdate);
    header_params.emplace_back(sno);
    const std::int64_t headers =
        live.execute("INSERT INTO OldData.T_URIAGE (" + Move_Columns(tables::T_URIAGE) + ") SELECT " +
                         Move_Values(tables::T_URIAGE, "u", {{"SKDATE", skdate}, {"SNO", number}}) +
                         " FROM main.T_URIAGE u WHERE u.DNO IN " + listed,
                     header_params);
    if (headers != static_cast<std::int64_t>(dnos.size())) {
        // A slip deleted or billed since the candidates were gathered.
        for (std::int64_t dno : dnos)
            if (!live.scalar("SELECT 1 FROM OldData.T_URIAGE WHERE DNO = ? AND SNO = ?", {dno, sno}))
                throw Seikyu_Commit_Refusal("伝票番号 " + std::to_string(dno) + " の伝票がありません。");
        require_same(headers, static_cast<std::int64_t>(dnos.size()), "slips");
    }
    require_same(live.execute("DELETE FROM main.T_URIAGE WHERE DNO IN " + listed, params), headers, "slips deleted");
}

void archive_slips(db::Database& live, std::int64_t sno, const Candidate& c, const std::vector<std::int64_t>& dnos) {
    for (std::size_t at = 0; at < dnos.size(); at += kSlipChunk)
        archive_slip_chunk(live, sno, c,
                           std::span<const std::int64_t>(dnos).subspan(at, std::min(kSlipChunk, dnos.size() - at)));
}

// A committed candidate: its invoice number, and the slips it left open.
struct Committed {
    std::int64_t sno = 0;
    std::vector<std::int64_t> left_open;
};

// Nothing when the row is no longer a candidate ticked for closing and not
// yet committed.
std::optional<Committed> commit_candidate(db::Database& live, std::int64_t row_id,
                                          const std::map<std::int64_t, std::vector<std::int64_t>>& slips) {
    const std::optional<Candidate> c = read_candidate(live, row_id);
    if (!c) return std::nullopt;
    Seikyu_Candidate_Recheck(live, c->shown);
    const std::int64_t sno = Sno_Next(live, c->smdate);
    live.execute("UPDATE Work.W_SEIKYU SET SNO = ? WHERE rowid = ?", {sno, row_id});
    archive_previous_invoices(live, c->tscd);
    store_invoice(live, sno, *c);
    archive_payments(live, sno, *c);
    if (const auto it = slips.find(c->tscd); it != slips.end()) archive_slips(live, sno, *c, it->second);
    live.execute("UPDATE main.M_TOKUISAKI SET SMDATE = ? WHERE TSCD = ?", {c->smdate_text, c->tscd});
    return Committed{sno, Seikyu_Slips_Left_Open(live, c->tscd, c->smdate)};
}

std::string reason_of(const std::exception& e) {
    if (dynamic_cast<const Seikyu_Commit_Refusal*>(&e)) return e.what();
    if (const auto* d = dynamic_cast<const db::DbError*>(&e); d && d->busy()) return "他の端末がデータを使用中です。";
    if (dynamic_cast<const std::overflow_error*>(&e)) return "請求書番号を採番できません。";
    return "データを移せませんでした。";
}

// Why a candidate was not committed: the log's words and the user's.
struct Commit_Cause {
    std::string what, reason;
    bool busy = false, regather = false;
};

Commit_Cause cause_of(const std::exception& e) {
    const auto* d = dynamic_cast<const db::DbError*>(&e);
    return {e.what(), reason_of(e), d && d->busy(), dynamic_cast<const Seikyu_Candidate_Changed*>(&e) != nullptr};
}

void fail(Seikyu_Commit_Outcome& outcome, std::int64_t tscd, const Commit_Cause& cause) {
    platform::log::write("billing",
                         "the invoice of customer " + std::to_string(tscd) + " was not committed: " + cause.what);
    outcome.failures.push_back({tscd, cause.reason, cause.regather});
}

bool failed_since(const Seikyu_Commit_Outcome& outcome, std::size_t first, std::int64_t tscd) {
    for (std::size_t i = first; i < outcome.failures.size(); ++i)
        if (outcome.failures[i].tscd == tscd) return true;
    return false;
}

// Candidates are made durable a batch at a time: each is committed inside a
// savepoint of its own, so a failure takes back that candidate alone, and
// the batch's one transaction costs the disk one synchronisation instead
// of one per customer. A kill before the batch's end leaves all of its
// candidates as they were, each wholly. When the batch's transaction cannot
// be begun or made durable (another terminal's lock, a full disk), none of
// the batch is committed: every candidate of it is failed with that cause,
// which is returned.
std::optional<Commit_Cause> commit_batch(db::Database& live,
                                         std::span<const std::pair<std::int64_t, std::int64_t>> batch,
                                         const std::map<std::int64_t, std::vector<std::int64_t>>& slips,
                                         Seikyu_Commit_Outcome& outcome) {
    std::vector<std::int64_t> done;  // invoice numbers, in commit order
    std::vector<Seikyu_Commit_Left_Open> left_open;
    const std::size_t failed_before = outcome.failures.size();
    try {
        db::Transaction tx = live.begin(db::TxMode::Immediate);
        for (const auto& [row_id, tscd] : batch) {
            live.execute("SAVEPOINT candidate");
            try {
                if (std::optional<Committed> c = commit_candidate(live, row_id, slips)) {
                    done.push_back(c->sno);
                    if (!c->left_open.empty()) left_open.push_back({tscd, std::move(c->left_open)});
                }
                live.execute("RELEASE candidate");
            } catch (const std::exception& e) {
                fail(outcome, tscd, cause_of(e));
                live.execute("ROLLBACK TO candidate");
                live.execute("RELEASE candidate");
            }
        }
        tx.commit();
    } catch (const std::exception& e) {
        const Commit_Cause cause = cause_of(e);
        for (const auto& [row_id, tscd] : batch)
            if (!failed_since(outcome, failed_before, tscd)) fail(outcome, tscd, cause);
        return cause;
    }
    outcome.committed.insert(outcome.committed.end(), done.begin(), done.end());
    outcome.left_open.insert(outcome.left_open.end(), left_open.begin(), left_open.end());
    return std::nullopt;
}

}  // namespace

bool Seikyu_Any_Close_Ticked() {
    return Temp_Db().scalar("SELECT 1 FROM W_SEIKYU WHERE SIMEFLG <> 0 LIMIT 1").has_value();
}

Seikyu_Commit_Outcome Seikyu_Commit_Candidates() {
    Seikyu_Commit_Outcome outcome;
    db::Database& live = Data_Db();
    Attached_Archive archive(live);
    Attached_Work work(live);
    const auto slips = billed_slips(live);
    std::vector<std::pair<std::int64_t, std::int64_t>> rows;  // rowid, TSCD
    for (const db::Row& r :
         live.query("SELECT rowid AS ROW_ID, TSCD FROM Work.W_SEIKYU WHERE SIMEFLG <> 0 AND IFNULL(SNO, 0) = 0 "
                    "ORDER BY rowid"))
        rows.emplace_back(r.integer("ROW_ID"), r.integer("TSCD"));
    const std::span<const std::pair<std::int64_t, std::int64_t>> all(rows);
    for (std::size_t at = 0; at < all.size(); at += kBatch) {
        // A clerk's save waiting for the files goes before the next batch,
        // so that it waits one batch at most, not the whole commit.
        if (at > 0) db::let_waiting_writers_in(live);
        const std::optional<Commit_Cause> cause =
            commit_batch(live, all.subspan(at, std::min(kBatch, all.size() - at)), slips, outcome);
        // Another terminal's lock would keep every later batch waiting as
        // long again: they are left as they are, with the same cause.
        if (cause && cause->busy) {
            for (const auto& [row_id, tscd] : all.subspan(std::min(at + kBatch, all.size())))
                fail(outcome, tscd, *cause);
            break;
        }
    }
    return outcome;
}

std::vector<std::int64_t> Seikyu_Hold_Uncommitted() {
    db::Database& temp = Temp_Db();
    db::Transaction tx = temp.begin(db::TxMode::Immediate);
    std::vector<std::int64_t> held;
    for (const db::Row& r :
         temp.query("SELECT rowid AS ROW_ID FROM W_SEIKYU WHERE SIMEFLG <> 0 AND IFNULL(SNO, 0) = 0"))
        held.push_back(r.integer("ROW_ID"));
    for (std::int64_t row_id : held) temp.execute("UPDATE W_SEIKYU SET SIMEFLG = 0 WHERE rowid = ?", {row_id});
    tx.commit();
    return held;
}

void Seikyu_Commit_Cleanup(const std::vector<std::int64_t>& held) {
    db::Database& temp = Temp_Db();
    db::Transaction tx = temp.begin(db::TxMode::Immediate);
    temp.execute("DELETE FROM W_SEIKYU WHERE SIMEFLG <> 0 AND IFNULL(SNO, 0) <> 0");
    for (std::int64_t row_id : held) temp.execute("UPDATE W_SEIKYU SET SIMEFLG = -1 WHERE rowid = ?", {row_id});
    tx.commit();
}

std::string Seikyu_Commit_Failure_Text(const std::vector<Seikyu_Commit_Failure>& failures) {
    std::string text;
    for (const Seikyu_Commit_Failure& f : failures)
        text += "得意先コード " + std::to_string(f.tscd) + " の請求締めができませんでした（" + f.reason + "）。";
    text += "これらの得意先は締める前のままです。";
    for (const Seikyu_Commit_Failure& f : failures)
        if (f.regather) return text + "集計し直してから、もう一度締めて下さい。";
    return text;
}

std::string Seikyu_Left_Open_Text(const std::vector<Seikyu_Commit_Left_Open>& left_open) {
    std::string text;
    for (const Seikyu_Commit_Left_Open& l : left_open)
        text += "得意先コード " + std::to_string(l.tscd) + " の請求書には、集計の後に入力された伝票（伝票番号 " +
                Seikyu_Dno_Text(l.dnos) + "）は入っていません。";
    return text.empty() ? text : text + "これらの伝票は次回の請求に入ります。";
}

}  // namespace orvane
