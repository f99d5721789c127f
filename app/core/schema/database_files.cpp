#include "app/core/schema/database_files.h"

#include <stdexcept>
#include <system_error>

#include "app/core/schema/default_rows.h"
#include "app/core/schema/schema_tables.h"
#include "platform/db/database.h"

namespace orvane::schema {

namespace {

using platform::db::Database;

void create_tables(Database& db, DatabaseFile which) {
    for (const Table* table : tables::tables_of(which)) db.execute(create_table_sql(*table));
    for (const Index& index : tables::indexes_of(which)) db.execute(create_index_sql(index));
}

void insert_default_rows(Database& db, DatabaseFile which) {
    switch (which) {
    case DatabaseFile::Data:
        insert_code_master_rows(db);
        insert_layout_patterns(db);
        break;
    case DatabaseFile::Jftd: insert_prefectures(db); break;
    case DatabaseFile::Zip: insert_dictionary_edition(db); break;
    case DatabaseFile::OldData:
    case DatabaseFile::Temp: break;
    }
}

void remove_quietly(const std::filesystem::path& file) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
}

// Never replaces a file that appeared meanwhile: linking fails when the name
// is taken. File systems without hard links get a checked rename.
void move_into_place(const std::filesystem::path& partial, const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::create_hard_link(partial, file, error);
    if (!error) {
        remove_quietly(partial);
        return;
    }
    if (error != std::errc::operation_not_supported && error != std::errc::operation_not_permitted)
        throw std::filesystem::filesystem_error("cannot create database file", partial, file, error);
    if (std::filesystem::exists(file)) throw std::runtime_error("database file already exists: " + file.string());
    std::filesystem::rename(partial, file);
}

}  // namespace

std::string_view file_name(DatabaseFile which) {
    switch (which) {
    case DatabaseFile::Data: return "DATA.mdb";
    case DatabaseFile::OldData: return "OldDATA.mdb";
    case DatabaseFile::Temp: return "Temp.Mdb";
    case DatabaseFile::Zip: return "Zip.mdb";
    case DatabaseFile::Jftd: return "JFTD.mdb";
    }
    throw std::logic_error("unknown database file");
}

// The file is built under a temporary name and renamed into place only when
// complete, so an interrupted creation never leaves a half-made file that a
// later run would take for the shop's data.
void create_database_file(DatabaseFile which, const std::filesystem::path& file) {
    if (std::filesystem::exists(file)) throw std::runtime_error("database file already exists: " + file.string());
    std::filesystem::path partial = file;
    partial += ".new";
    remove_quietly(partial);
    try {
        {
            Database db(partial, platform::db::OpenMode::Create);
            auto tx = db.begin(platform::db::TxMode::Immediate);
            create_tables(db, which);
            insert_default_rows(db, which);
            tx.commit();
        }
        remove_quietly(platform::db::lock_path_for(partial));
        move_into_place(partial, file);
    } catch (...) {
        remove_quietly(partial);
        remove_quietly(platform::db::lock_path_for(partial));
        throw;
    }
}

}  // namespace orvane::schema
