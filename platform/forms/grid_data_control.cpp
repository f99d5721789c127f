/*
 * Holds a data control's connection, query and record count, and shows its caption in a sunken
 * label that fills the widget. The connection opens lazily in database() and, on first open, ties
 * itself to the enclosing Screen, so that the screen's unload closes it and blocks any reopening.
 * Refresh counts the query's records and emits Refreshed on every path, which the bound grids use
 * to reload.
 */
#include "platform/forms/grid_data_control.h"

#include <QHBoxLayout>
#include <QLabel>
#include <utility>

#include "platform/forms/screen.h"

namespace platform::forms {

GridDataControl::GridDataControl(QWidget* parent) : QWidget(parent), caption_(new QLabel(this)) {
    caption_->setObjectName(QStringLiteral("Caption"));
    caption_->setAlignment(Qt::AlignCenter);
    caption_->setFrameShape(QFrame::Panel);
    caption_->setFrameShadow(QFrame::Sunken);
    caption_->setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption_);
}

GridDataControl::~GridDataControl() = default;

void GridDataControl::Set_ConnectionString(std::string file) {
    // Only a different file drops the open connection; setting the same name keeps it.
    if (file != connection_) db_.reset();
    connection_ = std::move(file);
}

void GridDataControl::Set_RecordSource(std::string sql, std::vector<db::Value> params) {
    sql_ = std::move(sql);
    params_ = std::move(params);
    // A count source belongs to the previous query, so it goes with it.
    count_sql_.clear();
    count_params_.clear();
}

void GridDataControl::Set_CountSource(std::string sql, std::vector<db::Value> params) {
    count_sql_ = std::move(sql);
    count_params_ = std::move(params);
}

std::string GridDataControl::wrappable_source() const {
    // A statement ends at its ";"; inside a sub-query it would be an error.
    std::string sql = sql_;
    // Trims trailing semicolons and whitespace in any mix: "SELECT a FROM t;\n" becomes "SELECT a
    // FROM t".
    while (!sql.empty() &&
           (sql.back() == ';' || sql.back() == ' ' || sql.back() == '\n' || sql.back() == '\r' || sql.back() == '\t'))
        sql.pop_back();
    return sql;
}

db::Database& GridDataControl::database() {
    // Once its screen is unloaded the control never takes the file again,
    // though the screen is deleted only later.
    if (screen_unloaded_) throw db::DbError("the screen of the data control is closed", connection_);
    if (!db_) {
        watch_screen();
        db_ = std::make_unique<db::Database>(connection_, db::OpenMode::ReadWrite);
    }
    return *db_;
}

void GridDataControl::Close_Connection() { db_.reset(); }

// The screen the control stands on: its unload ends the connection.
void GridDataControl::watch_screen() {
    // Walks up to the nearest Screen ancestor; with none, the flag stays false and the next open
    // looks again.
    if (watching_screen_) return;
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* screen = qobject_cast<Screen*>(w)) {
            connect(screen, &Screen::Unloaded, this, [this] {
                screen_unloaded_ = true;
                Close_Connection();
            });
            watching_screen_ = true;
            return;
        }
    }
}

void GridDataControl::Refresh() {
    // The generation and count change before any query, so a failing refresh leaves a control
    // marked stale and without records.
    ++generation_;
    record_count_ = 0;
    struct Notify {
        GridDataControl* self;
        // Emitted from the destructor, so Refreshed also follows the early return and a thrown
        // DbError.
        ~Notify() { emit self->Refreshed(); }
    } notify{this};

    db::Database& db = database();
    if (sql_.empty()) return;
    db::Rows rows = count_sql_.empty() ? db.query("SELECT count(*) FROM (" + wrappable_source() + ")", params_)
                                       : db.query(count_sql_, count_params_);
    if (rows.next()) {
        const db::Value count = rows.row().value(0);
        // A count that is not an integer value leaves the record count at 0.
        if (const auto* n = std::get_if<std::int64_t>(&count)) record_count_ = *n;
    }
}

std::string GridDataControl::Caption() const { return caption_->text().toStdString(); }

void GridDataControl::Set_Caption(std::string_view caption) {
    caption_->setText(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
}

}  // namespace platform::forms
