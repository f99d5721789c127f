#pragma once
// Files an update server serves, made for real: programs are copies of the
// machine's own executables, forms are written by the report engine, and
// databases by the installation's schema.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/core/schema/database_files.h"
#include "app/core/schema/schema_tables.h"
#include "app/core/schema/schema_upgrade.h"
#include "engine/model/files/form_file.h"
#include "engine/model/files/model_classes.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/model/form/fv_form_info.h"
#include "platform/db/database.h"
#include "testsupport/testsupport.h"

namespace online_test {

// The bytes of a real program of this machine: "true" or "false".
inline std::string program_bytes(const char* which = "true") {
    return testsupport::read_file(std::filesystem::path("/usr/bin") / which);
}

// A form file (compound file) holding an empty form named `name`.
inline void write_form(const std::filesystem::path& file, const std::string& name = "ラベル") {
    fv::RegisterModelClasses();
    fv::CFvDrawDoc doc;
    doc.OnNewDocument();
    auto form = std::make_unique<fv::FvFedObject>();
    auto info = std::make_unique<fv::FvFormInfo>();
    info->Name = name;
    form->SetFormInfo(std::move(info));
    doc.SetRoot(std::move(form));
    doc.OnSaveDocument(file.string());
}

inline std::string form_bytes(const std::filesystem::path& work, const std::string& name = "ラベル") {
    const std::filesystem::path file = work / ("sample-" + std::to_string(name.size()) + ".fvf");
    write_form(file, name);
    std::string bytes = testsupport::read_file(file);
    std::filesystem::remove(file);
    return bytes;
}

// A new installation's database file of that kind, with its tables.
inline void write_database(const std::filesystem::path& file, orvane::schema::DatabaseFile which) {
    std::filesystem::remove(file);
    orvane::schema::create_database_file(which, file);
}

// A script that makes a table of the schema as a file from elsewhere holds
// it: its declaration (the whole CREATE statement) edited by `edit`, its
// rows kept (those of the `kept` columns).
inline std::string rewritten(const orvane::schema::Table& table, const std::function<void(std::string&)>& edit,
                             const std::string& kept = "*") {
    std::string create = orvane::schema::create_table_sql(table);
    edit(create);
    const std::string t = orvane::schema::quoted(table.name);
    const std::string columns = kept == "*" ? "" : " (" + kept + ")";
    return "CREATE TABLE rows_kept AS SELECT " + kept + " FROM " + t + "; DROP TABLE " + t + "; " + create +
           "; INSERT INTO " + t + columns + " SELECT * FROM rows_kept; DROP TABLE rows_kept;";
}

inline void replace_once(std::string& text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// A script that makes the tables of `which` as an older installation had
// them: without the tables and columns the start-up upgrade adds.
inline std::string older_installation_script(orvane::schema::DatabaseFile which) {
    namespace schema = orvane::schema;
    const auto later_tables = schema::later_tables_of(which);
    const auto later_columns = schema::later_columns_of(which);
    std::string script;
    for (const schema::Table* table : schema::tables::tables_of(which)) {
        if (std::find(later_tables.begin(), later_tables.end(), table->name) != later_tables.end()) continue;
        std::vector<schema::Column> columns;
        for (const schema::Column& column : table->columns)
            if (std::none_of(later_columns.begin(), later_columns.end(), [&](const schema::Later_Column& later) {
                    return later.table == table->name && later.column == column.name;
                }))
                columns.push_back(column);
        script += schema::create_table_sql(schema::Table{table->name, columns, table->constraints}) + ";";
    }
    return script;
}

// Every row of the file `now` copied into `older`, which holds the tables
// of older_installation_script: the columns older has, by name.
inline void copy_rows_as_older(platform::db::Database& older, const std::filesystem::path& now) {
    older.attach(now, "Now");
    std::vector<std::string> tables;
    for (const platform::db::Row& r : older.query("SELECT name FROM pragma_table_list WHERE schema = 'main' "
                                                  "AND type = 'table' AND name NOT LIKE 'sqlite%'"))
        tables.push_back(r.text("name"));
    for (const std::string& table : tables) {
        const std::string columns = std::get<std::string>(
            *older.scalar("SELECT group_concat('\"' || name || '\"', ', ') FROM pragma_table_info(?)", {table}));
        older.execute("INSERT INTO main." + table + " (" + columns + ") SELECT " + columns + " FROM Now." + table);
    }
    older.detach("Now");
}

}  // namespace online_test
