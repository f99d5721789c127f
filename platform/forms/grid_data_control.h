#pragma once
// The data control a grid is bound to: a database file (the connection
// string), a query with its bound parameters (the record source), and the
// number of records the query gives. It shows its caption, which the list
// screens use for the count ("123件").
//
// The control keeps a connection of its own to the file while its screen is
// loaded (so repeated reads find the file's pages cached) and lets it go the
// moment the screen is unloaded: the shut-down compacts the files right
// after closing the screens, before they are deleted. It holds no open
// statement between calls, so it never blocks another connection's writes.

#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/database.h"

class QLabel;

namespace platform::forms {

class GridDataControl : public QWidget {
    Q_OBJECT
public:
    explicit GridDataControl(QWidget* parent = nullptr);
    ~GridDataControl() override;

    // The database file. A change takes effect at the next Refresh().
    void Set_ConnectionString(std::string file);
    const std::string& ConnectionString() const { return connection_; }

    // The query. Values travel only as parameters of its "?" placeholders.
    // A trailing ";" is allowed. A new record source drops the count source.
    void Set_RecordSource(std::string sql, std::vector<db::Value> params = {});
    const std::string& RecordSource() const { return sql_; }
    const std::vector<db::Value>& Parameters() const { return params_; }

    // A statement giving the record count of the record source in one value,
    // for a source whose own count would be slow (a sorted union of large
    // tables). Without one, Refresh counts the record source itself.
    void Set_CountSource(std::string sql, std::vector<db::Value> params = {});

    // Runs the record source again and counts its records; the bound grids
    // then show the new result. A database error (DbError: a file that
    // cannot be opened, a bad statement) goes to the caller and leaves the
    // control without records.
    void Refresh();
    std::int64_t RecordCount() const { return record_count_; }

    std::string Caption() const;
    void Set_Caption(std::string_view caption);

    // For the bound grid: the connection, opened when first needed (DbError
    // when it cannot be opened), and the record source in a form that can
    // be wrapped ("SELECT * FROM (...)").
    db::Database& database();
    std::string wrappable_source() const;
    // Lets the connection go (the next use opens it again).
    void Close_Connection();
    // Changes with every Refresh, so that a grid knows its rows are stale.
    std::uint64_t generation() const { return generation_; }

signals:
    // After every Refresh, successful or not.
    void Refreshed();

private:
    void watch_screen();

    std::string connection_;
    std::string sql_;
    std::vector<db::Value> params_;
    std::string count_sql_;
    std::vector<db::Value> count_params_;
    std::unique_ptr<db::Database> db_;
    bool watching_screen_ = false;
    bool screen_unloaded_ = false;
    std::int64_t record_count_ = 0;
    std::uint64_t generation_ = 0;
    QLabel* caption_;
};

}  // namespace platform::forms
