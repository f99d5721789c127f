#include <sqlite3.h>

#include "platform/db/after_transactions.h"
#include "platform/db/database.h"

namespace platform::db {

Transaction::Transaction(Database* db, TxMode mode) : db_(db) {
    if (db_->in_transaction()) throw DbError("a transaction is already open (transactions do not nest)", db_->file());
    // IMMEDIATE takes the write lock now (waiting out other writers), so a
    // read-then-write such as a counter increment cannot interleave.
    db_->execute(mode == TxMode::Immediate ? "BEGIN IMMEDIATE" : "BEGIN");
    detail::transaction_began();
}

Transaction::Transaction(Transaction&& other) noexcept : db_(other.db_) { other.db_ = nullptr; }

Transaction::~Transaction() {
    if (!db_) return;
    if (db_->in_transaction()) sqlite3_exec(db_->handle_for_layer_only(), "ROLLBACK", nullptr, nullptr, nullptr);
    detail::transaction_ended();
}

void Transaction::commit() {
    if (!db_) throw DbError("transaction already finished", {});
    if (!db_->in_transaction()) {
        // SQLite rolls a transaction back by itself after some errors (disk
        // full, out of memory); committing must not report that as success.
        Database* db = db_;
        db_ = nullptr;
        detail::transaction_ended();
        throw DbError("the transaction was already ended (rolled back after an error); nothing was committed",
                      db->file());
    }
    db_->execute("COMMIT");  // on failure the transaction stays open and the destructor rolls it back
    db_ = nullptr;
    detail::transaction_ended();
}

}  // namespace platform::db
