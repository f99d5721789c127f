/*
 * Writes a GridModel to an .xlsx file with libxlsxwriter: one bold header row, then one sheet row
 * per grid row, with the visible columns packed left to right. Each cell is written according to
 * its column kind, with numbers parsed back from their shown text. The workbook goes to a
 * temporary name beside the target and is renamed over it only when every row was read and
 * written.
 */
#include "platform/forms/grid_export.h"

#include <xlsxwriter.h>

#include <unistd.h>
#include <QString>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/forms/grid_model.h"

namespace platform::forms {
namespace {

// A number shown in a cell ("1,234", "-5"); nothing for any other text.
std::optional<double> cell_number(const std::string& text) {
    std::string plain;
    // Thousands separators are dropped before parsing: "1,234" gives 1234, while "12a" or "" give
    // nothing because strtod must consume the whole text.
    for (char c : text)
        if (c != ',') plain += c;
    if (plain.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(plain.c_str(), &end);
    if (end == plain.c_str() || *end != '\0') return std::nullopt;
    return v;
}

struct Formats {
    lxw_format* header = nullptr;
    lxw_format* amount = nullptr;
};

bool write_cell(lxw_worksheet* sheet, lxw_row_t r, lxw_col_t c, const GridColumn& column, const std::string& text,
                const Formats& formats) {
    switch (column.kind) {
    // Check-box cells hold "1" or "0", as the model shows them.
    case GridCellKind::CheckBox: return worksheet_write_boolean(sheet, r, c, text == "1", nullptr) == LXW_NO_ERROR;
    case GridCellKind::Number:
    case GridCellKind::Amount:
        if (const std::optional<double> v = cell_number(text))
            return worksheet_write_number(
                       sheet, r, c, *v, column.kind == GridCellKind::Amount ? formats.amount : nullptr) == LXW_NO_ERROR;
        // Text that does not parse as a number falls through and is written as a string.
        break;
    case GridCellKind::Text:
    case GridCellKind::Date: break;
    }
    // An empty text leaves the cell blank instead of writing an empty string.
    if (text.empty()) return true;
    return worksheet_write_string(sheet, r, c, text.c_str(), nullptr) == LXW_NO_ERROR;
}

// Writes the whole workbook into `file`; false on any failure.
bool write_workbook(GridModel& model, const std::string& file, const std::string& sheet_name) {
    lxw_workbook_options options{};
    // In this mode rows must be written from top to bottom, which is the order in which the walk
    // over the grid rows writes them.
    options.constant_memory = LXW_TRUE;  // rows go out as they are written
    lxw_workbook* book = workbook_new_opt(file.c_str(), &options);
    if (!book) return false;
    lxw_worksheet* sheet = workbook_add_worksheet(book, sheet_name.c_str());
    Formats formats{workbook_add_format(book), workbook_add_format(book)};
    bool ok = sheet != nullptr;
    if (ok) {
        format_set_bold(formats.header);
        format_set_num_format(formats.amount, "#,##0");
        const std::vector<GridColumn>& cols = model.columns();
        lxw_col_t c = 0;
        for (const GridColumn& column : cols) {
            if (column.hidden) continue;
            // The sheet's column counter advances only for visible columns, so hidden ones leave
            // no gaps.
            worksheet_set_column(sheet, c, c, column.width + 1, nullptr);
            ok = ok && worksheet_write_string(sheet, 0, c, column.header.c_str(), formats.header) == LXW_NO_ERROR;
            ++c;
        }
        model.for_each_row(1, model.max_rows(), [&](int row) {
            lxw_col_t out = 0;
            for (std::size_t i = 0; i < cols.size() && ok; ++i) {
                if (cols[i].hidden) continue;
                const std::optional<std::string> text = model.text(static_cast<int>(i) + 1, row);
                // Grid rows count from 1 and the header is sheet row 0, so each grid row keeps its
                // number as its sheet row; a row that cannot be read stops the walk.
                ok = text && write_cell(sheet, static_cast<lxw_row_t>(row), out, cols[i], *text, formats);
                ++out;
            }
            return ok;
        });
    }
    // Closing writes the file (and frees the workbook) whatever happened.
    const bool closed = workbook_close(book) == LXW_NO_ERROR;
    return ok && closed;
}

}  // namespace

std::string grid_sheet_name(std::string_view title) {
    QString name = QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
    for (QChar& ch : name)
        if (QStringLiteral("[]:*?/\\").contains(ch)) ch = QLatin1Char('_');
    while (name.startsWith(QLatin1Char('\''))) name.remove(0, 1);
    while (name.endsWith(QLatin1Char('\''))) name.chop(1);
    // 31 characters, never cutting a character outside the basic plane in two.
    if (name.size() > 31) name.truncate(name.at(30).isHighSurrogate() ? 30 : 31);
    while (name.endsWith(QLatin1Char('\''))) name.chop(1);
    if (name.isEmpty()) name = QStringLiteral("Sheet1");
    return name.toStdString();
}

bool grid_export_xlsx(GridModel& model, const std::string& file, std::string_view sheet_name) {
    namespace fs = std::filesystem;
    const fs::path target(file);
    // Written beside the target and renamed over it, so a failed export
    // never leaves a half-written workbook under the real name.
    const fs::path partial =
        target.parent_path() / (target.filename().string() + ".partial-" + std::to_string(getpid()));
    const bool written = write_workbook(model, partial.string(), grid_sheet_name(sheet_name));
    std::error_code ec;
    if (written) fs::rename(partial, target, ec);
    if (!written || ec) {
        // After a failed write or rename the partial file is removed, and a failure to remove it
        // is ignored.
        fs::remove(partial, ec);
        return false;
    }
    return true;
}

}  // namespace platform::forms
