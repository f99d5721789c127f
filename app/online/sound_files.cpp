/*
 * Decides whether a fetched file may replace an installed one, with one check per kind. Databases
 * are checked by SQLite's header, integrity_check and the tables of their shape, and for some
 * files by columns and key too. Programs are checked by their ELF header against this build's
 * class, byte order and machine. Forms are checked by their leading bytes and a trial read through
 * the report engine. Each check reads the file's head first, so a short or foreign file is refused
 * before anything heavier opens it. Descriptions name only the file, while paths and SQLite's
 * words go to the log.
 */
#include "app/online/sound_files.h"

#include <elf.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <fstream>

#include "app/core/schema/schema_tables.h"
#include "app/online/listing_rules.h"
#include "app/online/local_files.h"
#include "app/online/update_server.h"
#include "engine/model/core/temp_file_list.h"
#include "engine/model/files/form_file.h"
#include "engine/model/files/model_classes.h"
#include "platform/db/database.h"
#include "platform/db/file_lock.h"
#include "platform/log/log.h"

namespace orvane {
namespace fs = std::filesystem;
namespace db = platform::db;

namespace {

#if defined(__x86_64__)
// The machine of this build, compared with e_machine. A build for any other machine does not
// compile.
constexpr Elf64_Half Machine = EM_X86_64;
#elif defined(__aarch64__)
constexpr Elf64_Half Machine = EM_AARCH64;
#elif defined(__i386__)
constexpr Elf64_Half Machine = EM_386;
#elif defined(__arm__)
constexpr Elf64_Half Machine = EM_ARM;
#elif defined(__riscv)
constexpr Elf64_Half Machine = EM_RISCV;
#elif defined(__powerpc64__)
constexpr Elf64_Half Machine = EM_PPC64;
#elif defined(__s390x__)
constexpr Elf64_Half Machine = EM_S390;
#else
#error "the machine of this build is not known to the program check"
#endif
// Class and byte order follow the build too, so a 64-bit little-endian build accepts only
// ELFCLASS64 files in ELFDATA2LSB.
constexpr unsigned char Elf_Class = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char Elf_Data = std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;

// The first `size` bytes of `file`; fewer when it is shorter.
std::string head_of(const fs::path& file, std::size_t size) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes(size, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    // A short read leaves the stream failed, so the string is cut to gcount. A 10-byte file asked
    // for 16 gives 10 bytes, which then differ from any 16-byte header.
    bytes.resize(in ? size : static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return bytes;
}

std::string name_of(const fs::path& file) { return file.filename().string(); }

// Indexes head without a size check. Program_Problem calls it only once head holds at least
// EI_NIDENT bytes.
bool exact_machine(const std::string& head) {
    return static_cast<unsigned char>(head[EI_CLASS]) == Elf_Class &&
           static_cast<unsigned char>(head[EI_DATA]) == Elf_Data;
}

// The type, the machine and the extent the headers claim, in either class.
struct Elf_Facts {
    unsigned type = 0, machine = 0;
    std::uint64_t extent = 0;  // the end of the furthest header table
};

template <typename Ehdr>
Elf_Facts facts_of(const std::string& head) {
    // memcpy rather than a cast, as the string's bytes need not be aligned for Ehdr. The caller
    // has made sure head holds sizeof(Ehdr) bytes.
    Ehdr h;
    std::memcpy(&h, head.data(), sizeof h);
    Elf_Facts f{h.e_type, h.e_machine, 0};
    // The end of whichever header table reaches further, widened to 64 bits before multiplying.
    // Program headers at 64 with 13 entries of 56 end at 792, and sections at 10000 with 30 of 64
    // end at 11920, so extent is 11920.
    f.extent = std::max<std::uint64_t>(h.e_phoff + std::uint64_t(h.e_phnum) * h.e_phentsize,
                                       h.e_shoff + std::uint64_t(h.e_shnum) * h.e_shentsize);
    return f;
}

// What the table `table` of `checked` lacks of its description: columns
// missing (names compared as SQLite compares them, without case), or a key
// of other columns, which the program's reads and writes by key would
// misuse. Nothing when it has them all.
std::optional<std::string> table_shape_problem(db::Database& checked, const schema::Table& table) {
    std::vector<std::string> names;
    std::vector<std::pair<std::int64_t, std::string>> key;
    // pk is a column's 1-based place in the primary key and 0 outside it. Names are folded by
    // listing_name, so case does not count.
    for (const db::Row& row : checked.query("SELECT name, pk FROM pragma_table_info(?)", {std::string(table.name)})) {
        names.push_back(listing_name(row.text("name")));
        if (row.integer("pk") > 0) key.emplace_back(row.integer("pk"), names.back());
    }
    std::vector<std::string> missing;
    for (const schema::Column& column : table.columns)
        if (std::find(names.begin(), names.end(), listing_name(std::string(column.name))) == names.end())
            missing.emplace_back(column.name);
    if (!missing.empty())
        return "表 " + std::string(table.name) + " に必要な列がありません（" + Names_Listed(missing) + "）。";

    // Sorting by pk place puts the found key in key order, so a key (b, a) does not match a
    // described (a, b).
    std::sort(key.begin(), key.end());
    std::vector<std::string> described, wanted, found;
    for (std::string_view column : schema::primary_key_of(table)) {
        described.emplace_back(column);
        wanted.push_back(listing_name(described.back()));
    }
    for (const auto& [position, name] : key) found.push_back(name);
    // A table without a key on either side has two empty lists and passes. described keeps the
    // schema's spelling for the message, and wanted holds the folded names.
    if (found == wanted) return std::nullopt;
    return "表 " + std::string(table.name) + " のキーが違います（正しくは " +
           (described.empty() ? std::string("キーなし") : Names_Listed(described)) + "）。";
}

}  // namespace

// Exactly 16 bytes are compared, the trailing NUL included, so an empty or shorter file fails.
bool Has_Sqlite_Header(const fs::path& file) { return head_of(file, 16) == std::string("SQLite format 3\0", 16); }

std::string Names_Listed(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : "、") + name;
    return list;
}

Unsound Database_Problem(const fs::path& file, const Database_Shape& shape) {
    if (!Has_Sqlite_Header(file)) return name_of(file) + " はデータベースファイルではありません。";
    std::string report;
    std::vector<std::string> missing;
    std::optional<std::string> unlike;  // a table whose columns or key differ
    try {
        db::Database checked(file, db::OpenMode::ReadOnly);
        for (const db::Row& row : checked.query("PRAGMA integrity_check")) {
            // integrity_check answers a single "ok" row for a whole file, else a row per problem.
            // They are joined so the log holds them all.
            if (!report.empty()) report += "; ";
            report += row.text("integrity_check");
        }
        for (const schema::Table* table : shape.tables) {
            if (!checked.has_table(table->name))
                missing.emplace_back(table->name);
            else if (shape.columns && !unlike)
                unlike = table_shape_problem(checked, *table);
        }
    } catch (const db::DbError& e) {
        // A database error anywhere replaces the report, so it too ends as a broken file.
        report = e.what();
    }
    Remove_Quietly(db::lock_path_for(file), "online");  // the check's in-use mark
    // A broken file outranks missing tables. Until integrity passes, nothing else is told.
    if (report != "ok") {
        // SQLite's words and the path are for the log; the shop is told which file.
        platform::log::write("online", file.string() + " is no whole database: " + report);
        return name_of(file) + " はデータベースとして壊れています。";
    }
    if (!missing.empty()) return name_of(file) + " には必要な表がありません（" + Names_Listed(missing) + "）。";
    if (unlike) return name_of(file) + " の" + *unlike;
    return std::nullopt;
}

Database_Shape Shape_Of(const std::string& name) {
    const std::string lowered = listing_name(name);
    for (schema::DatabaseFile which : schema::kAllDatabaseFiles) {
        if (listing_name(std::string(schema::file_name(which))) != lowered) continue;
        const auto tables = schema::tables::tables_of(which);
        return {{tables.begin(), tables.end()},
                which == schema::DatabaseFile::Zip || which == schema::DatabaseFile::Jftd};
    }
    // An unknown name gives an empty shape, so Database_Problem then checks only the header and
    // integrity.
    return {};
}

// Checks go from cheapest to most specific: size, ELF magic, class and byte order with a full
// header, machine, type, and last whether the header tables lie inside the file.
Unsound Program_Problem(const fs::path& file) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec || size == 0) return name_of(file) + " は空のファイルです。";
    const std::string head = head_of(file, sizeof(Elf64_Ehdr));
    if (head.size() < EI_NIDENT || head.compare(0, SELFMAG, ELFMAG) != 0)
        return name_of(file) + " は実行できるプログラムではありません。";
    // Class is checked before length, so a 32-bit file on a 64-bit build is told it is not for
    // this machine rather than read as a short 64-bit header.
    if (!exact_machine(head) || head.size() < (Elf_Class == ELFCLASS64 ? sizeof(Elf64_Ehdr) : sizeof(Elf32_Ehdr)))
        return name_of(file) + " はこのパソコン用のプログラムではありません。";
    const Elf_Facts f = Elf_Class == ELFCLASS64 ? facts_of<Elf64_Ehdr>(head) : facts_of<Elf32_Ehdr>(head);
    if (f.machine != Machine) return name_of(file) + " はこのパソコン用のプログラムではありません。";
    // Fixed-address executables and position-independent ones (ET_DYN) both pass, other ELF types
    // do not.
    if (f.type != ET_EXEC && f.type != ET_DYN) return name_of(file) + " は実行できるプログラムではありません。";
    // A file whose headers claim tables ending at 11920 but which is 8000 bytes long is told it is
    // cut short.
    if (f.extent > size) return name_of(file) + " は途中で切れています。";
    return std::nullopt;
}

Unsound Form_Problem(const fs::path& file) {
    static const std::string compound_signature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    // The leading bytes are compared before the engine is touched, so an error page saved under
    // the form's name is refused without parsing.
    if (head_of(file, compound_signature.size()) != compound_signature)
        return name_of(file) + " は帳票ファイルではありません。";
    // Model classes are registered before any document opens. Pictures read out go to the temp
    // list, which is emptied whether or not the read succeeded.
    fv::RegisterModelClasses();
    fv::CTempFileList pictures;
    fv::CFvDrawDoc form;
    form.SetTempFileList(&pictures);
    // A read counts only when the open succeeds and yields a root object.
    const bool read = form.OnOpenDocument(file.string(), file.string()) && form.GetRoot() != nullptr;
    pictures.DeleteAll();
    if (!read) return name_of(file) + " の帳票が読めません。";
    return std::nullopt;
}

Unsound Update_File_Problem(const fs::path& file, const std::string& listed_name) {
    // Kinds other than programs, forms and databases pass unchecked.
    switch (update_file_kind(listed_name)) {
    case UpdateFileKind::Main_Program:
    case UpdateFileKind::Related_Program: return Program_Problem(file);
    case UpdateFileKind::Form_File: return Form_Problem(file);
    case UpdateFileKind::Database: return Database_Problem(file, Shape_Of(listed_name));
    default: return std::nullopt;
    }
}

}  // namespace orvane
