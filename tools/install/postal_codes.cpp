#include "tools/install/postal_codes.h"

#include <ctime>
#include <fstream>
#include <string>

#include "app/online/lha_extract.h"
#include "app/online/zip_csv_convert.h"
#include "platform/db/database.h"
#include "platform/db/file_lock.h"
#include "tools/install/zip_member.h"

namespace orvane::install {
namespace fs = std::filesystem;

namespace {

constexpr const char* Csv_Name = "KEN_ALL.CSV";

void remove_quietly(const fs::path& file) {
    std::error_code ec;
    fs::remove(file, ec);
}

// The files of one import in the program folder's Temp, removed however
// the import ends.
struct Work_Files {
    fs::path csv, dictionary;
    ~Work_Files() {
        for (const fs::path& f : {csv, dictionary}) {
            if (f.empty()) continue;
            remove_quietly(f);
            remove_quietly(platform::db::lock_path_for(f));
        }
    }
};

// The CSV to convert: the file itself, or the one unpacked from it.
fs::path unpacked_csv(const fs::path& file, Work_Files& work, const fs::path& temp) {
    const Postal_File_Kind kind = postal_file_kind(file);
    if (kind == Postal_File_Kind::Csv) return file;
    work.csv = temp / Csv_Name;
    try {
        if (kind == Postal_File_Kind::Zip)
            Zip_Extract(file, Csv_Name, work.csv);
        else
            Lha_Extract(file, Csv_Name, work.csv);
    } catch (const std::exception& e) {
        throw Postal_Import_Error(std::string("郵便番号ファイルを解凍できません: ") + e.what());
    }
    return work.csv;
}

}  // namespace

Postal_File_Kind postal_file_kind(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    char head[7] = {};
    in.read(head, sizeof head);
    const std::string bytes(head, static_cast<std::size_t>(in.gcount()));
    if (bytes.rfind("PK\x03\x04", 0) == 0) return Postal_File_Kind::Zip;
    // An LHA header: its size and checksum, then the method "-lh?-".
    if (bytes.size() == 7 && bytes.compare(2, 3, "-lh") == 0 && bytes[6] == '-') return Postal_File_Kind::Lha;
    return Postal_File_Kind::Csv;
}

platform::clock::DateTime postal_file_edition(const fs::path& file) {
    const auto written = std::chrono::file_clock::to_sys(fs::last_write_time(file));
    const std::time_t t = std::chrono::system_clock::to_time_t(written);
    std::tm local{};
    localtime_r(&t, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::int64_t import_postal_codes(const fs::path& program_folder, const fs::path& file) {
    const fs::path live = program_folder / "DataBase" / "Zip.mdb";
    const fs::path temp = program_folder / "Temp";
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) throw Postal_Import_Error(file.string() + " がありません");
    if (!fs::is_regular_file(live, ec)) throw Postal_Import_Error(live.string() + " がありません");
    const platform::clock::DateTime edition = postal_file_edition(file);

    Work_Files work;
    const fs::path csv = unpacked_csv(file, work, temp);
    // The working copy keeps what the live dictionary holds besides the
    // postal codes (the large offices).
    work.dictionary = temp / "Zip.mdb.import";
    remove_quietly(work.dictionary);
    fs::copy_file(live, work.dictionary, ec);
    if (ec) throw Postal_Import_Error(live.string() + " をコピーできません（" + ec.message() + "）");
    std::int64_t rows = 0;
    try {
        rows = Zip_Csv_Convert(work.dictionary, csv, edition);
        platform::db::Database::compact(work.dictionary);
    } catch (const std::exception& e) {
        throw Postal_Import_Error(std::string("郵便番号ファイルを取り込めません: ") + e.what());
    }
    // Temp and DataBase lie in the same program folder: the rename puts the
    // whole new dictionary in place at once.
    fs::rename(work.dictionary, live, ec);
    if (ec) throw Postal_Import_Error(live.string() + " を置き換えられません（" + ec.message() + "）");
    return rows;
}

}  // namespace orvane::install
