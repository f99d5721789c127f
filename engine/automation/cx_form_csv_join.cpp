// The CSV join of a form: each line of a CSV file fills the form's fields
// in the order of their field numbers and goes to the control's page
// output, one page per line. A failing line ends the join with the result
// code of the field kind that refused its value, and the error report says
// which value and which kind.

#include <fstream>

#include "engine/automation/barcode_data.h"
#include "engine/automation/cx_form.h"
#include "engine/automation/cx_object.h"
#include "engine/automation/cx_objects.h"
#include "engine/automation/cx_pdf417.h"
#include "engine/automation/cx_qr.h"
#include "engine/automation/enum_mappings.h"
#include "engine/automation/fol_enums.h"
#include "engine/automation/join_csv_fields.h"
#include "engine/model/core/file_paths.h"
#include "engine/model/form/fv_object.h"
#include "engine/model/objects/fv_list.h"
#include "engine/model/symbols/barcode_modules_pdf.h"
#include "engine/model/symbols/barcode_modules_qr.h"
#include "engine/model/symbols/fv_barcode.h"
#include "platform/automation/automation_error.h"
#include "platform/log/log.h"
#include "platform/text/cp932.h"

namespace fv {

using platform::automation::Variant;

namespace {

// Kinds of the error report.
enum CsvErrorKind : std::int32_t {
    kKindCount = 0,
    kKindData = 1,
    kKindBarcode = 2,
    kKindPicture = 3,
    kKindText = 4,
    kKindList = 5,
    kKindPdf417 = 6,
    kKindQR = 7,
};

constexpr const char* kTextSeparator = "セパレータの指定異常";
constexpr const char* kTextCountMismatch = "フィールド数とデータ数が一致しません";
constexpr const char* kTextListMismatch = "リストフィールドのフィールド数とデータ数が一致しません";

bool IsFieldKind(int type) {
    switch (type) {
    case kObjectTypeData:
    case kObjectTypeBarcode:
    case kObjectTypeList:
    case kObjectTypeTextField:
    case kObjectTypeImageField:
    case kObjectTypePdf417:
    case kObjectTypeQR: return true;
    default: return false;
    }
}

// A value the join itself refuses for its field.
struct FieldRefused {};

// Runs one field's setter; any failure of the value is the kind's failure.
template <class Set>
bool Accepted(Set set) {
    try {
        set();
        return true;
    } catch (const FieldRefused&) {
        return false;
    } catch (const platform::automation::AutomationError&) {
        return false;
    } catch (const std::exception& e) {
        platform::log::write("FvDraw", std::string("CSV join: a field refused its value: ") + e.what());
        return false;
    }
}

// A text line of the file without its line end, as UTF-8 (the file is in
// code page 932).
bool ReadLine(std::istream& in, std::string& line) {
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line = platform::text::from_cp932(line);
    return true;
}

}  // namespace

std::int32_t CXForm::ReportCsvError(std::int32_t index, std::int32_t kind, std::string text, std::int32_t code) {
    csv_error_ = CsvErrorReport{index + 1, kind, std::move(text), code};
    return code;
}

std::int32_t CXForm::JoinCSVData(const std::string& file_name, std::int32_t separator_type, const Variant&) {
    CheckOpen(true);
    if (SeparatorTypeToInternal(separator_type) == kNotInEnumeration) return folErrCSVInvalidSeparator;
    std::string path;
    if (ResolveFilePath(path, host_->CsvDataPath(), file_name, false) != kPathOk) return folErrCSVEmptyFileName;

    // Slot n holds the object of field number n (the last one of that
    // number); numbers no object has stay empty.
    std::vector<CXObject*> slots;
    std::int32_t field_count = 0;
    for (const auto& wrapper : objects_->Wrappers()) {
        FvObject* object = wrapper ? wrapper->Object() : nullptr;
        if (object == nullptr) continue;
        if (IsFieldKind(object->GetObjectType())) ++field_count;
        const std::int32_t number = object->GetFieldNumber();
        if (number < 0) continue;
        if (static_cast<std::size_t>(number) >= slots.size()) slots.resize(static_cast<std::size_t>(number) + 1);
        slots[static_cast<std::size_t>(number)] = wrapper.get();
    }

    std::int32_t result = folNoError;
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw std::runtime_error("cannot open " + path);
        CJoinCsvFields parser;
        bool printed = false;
        // Lines are taken whole, however long; the first empty line ends the join.
        for (std::string line; ReadLine(in, line) && !line.empty();) {
            if (printed) {
                ClearAllFields();
                parser.Clear();
            }
            const int value_count = parser.ParseLine(line, separator_type);
            if (value_count > 0 || printed) {
                if (field_count == 0 && !printed) {
                    result = folErrCSVNoAvailableField;
                    break;
                }
                const std::int32_t filled = FillCsvFields(parser.Fields(), value_count, slots, field_count);
                if (filled != folNoError) {
                    result = filled;
                    break;
                }
                host_->PrintOutForm(*this);  // a page that fails to print does not stop the join
                printed = true;
            } else if (value_count == 0) {
                result = folErrCSVEmptyData;
                break;
            } else {
                result = ReportCsvError(0, kKindCount, kTextSeparator, folErrCSVInvalidSeparator);
                break;
            }
        }
        if (result == folNoError && in.bad()) throw std::runtime_error("cannot read " + path);
    } catch (const std::exception& e) {
        platform::log::write("FvDraw", std::string("CSV join: ") + e.what());
        result = folErrCSV;
    }
    if (result == folNoError) csv_error_ = CsvErrorReport{};
    return result;
}

std::int32_t CXForm::SetCSVData(const std::string& file_name, std::int32_t separator_type) {
    return JoinCSVData(file_name, separator_type, Variant());
}

std::int32_t CXForm::FillCsvFields(const std::vector<std::string>& values, std::int32_t value_count,
                                   const std::vector<CXObject*>& slots, std::int32_t field_count) {
    std::int32_t h = 0;
    std::int32_t s = 0;
    while (h < value_count && s < field_count) {
        CXObject* wrapper = static_cast<std::size_t>(s) < slots.size() ? slots[static_cast<std::size_t>(s)] : nullptr;
        if (wrapper != nullptr && wrapper->Object() != nullptr) {
            const std::int32_t result = FillCsvField(*wrapper, values, h);
            if (result != folNoError) return result;
        } else {
            ++h;  // a slot without an object takes its value and does nothing
        }
        ++s;
    }
    if (h == value_count && s == field_count) return folNoError;
    return ReportCsvError(h, kKindCount, kTextCountMismatch, folErrCSVNoMatch);
}

// One field takes its value (a list all of its cells' values); `index`
// moves past them.
std::int32_t CXForm::FillCsvField(CXObject& wrapper, const std::vector<std::string>& values, std::int32_t& index) {
    const std::int32_t h = index;
    const std::string& value = values[static_cast<std::size_t>(h)];
    FvObject& object = *wrapper.Object();
    ++index;
    switch (object.GetObjectType()) {
    case kObjectTypeData:
        if (!Accepted([&] { wrapper.SetText(Variant(value)); }))
            return ReportCsvError(h, kKindData, value, folErrCSVDataField);
        break;
    case kObjectTypeTextField:
        if (!Accepted([&] { wrapper.SetText(Variant(value)); }))
            return ReportCsvError(h, kKindText, value, folErrCSVTextField);
        break;
    case kObjectTypeBarcode: {
        if (value.empty()) break;  // the barcode keeps its data
        // Checked before it is set: a refused value leaves the data alone.
        auto& barcode = static_cast<FvBarcode&>(object);
        const bool accepted = Accepted([&] {
            std::int32_t kind = 0;
            const std::string data = BarcodeDataOfVariant(Variant(value), barcode.BarcodeType, kind);
            std::string shown;
            if (barcode.GetText(shown, data) < 0) throw FieldRefused{};
            barcode.DataKind = kind;
            wrapper.WriteProperty(FvBarcode::kPropCodeData, CPropertyMap(FvBarcode::kPropCodeData, CByteBuffer(data)));
        });
        if (!accepted) return ReportCsvError(h, kKindBarcode, value, folErrCSVBarcodeField);
        break;
    }
    case kObjectTypeList: {
        const auto& list = static_cast<const FvList&>(object);
        const std::int32_t columns = list.ListColumns, rows = list.ListRows;
        const std::int64_t needed = static_cast<std::int64_t>(columns) * rows;
        if (static_cast<std::int64_t>(values.size()) < h + needed)
            return ReportCsvError(static_cast<std::int32_t>(h + needed - 1), kKindList, kTextListMismatch,
                                  folErrCSVNoMatch);
        // Column by column, each from the top row down.
        std::int32_t at = h;
        for (std::int32_t c = 0; c < columns; ++c)
            for (std::int32_t r = 0; r < rows; ++r, ++at)
                if (!Accepted([&] { wrapper.SetListText(c, r, Variant(values[static_cast<std::size_t>(at)])); }))
                    return ReportCsvError(at, kKindList, std::string(), folErrCSVListField);
        index = static_cast<std::int32_t>(h + needed);
        break;
    }
    case kObjectTypeImageField:
        if (value.empty()) break;  // the field keeps its picture
        if (!Accepted([&] { wrapper.SetFileName(value); }))
            return ReportCsvError(h, kKindPicture, value, folErrCSVImageField);
        break;
    case kObjectTypePdf417: {
        if (value.empty()) break;
        const bool accepted = Accepted([&] {
            const auto pdf = wrapper.FvPdf417();
            std::string path;
            if (!CFvBarPdfModule::IsLoaded() || !pdf ||
                ResolveFilePath(path, host_->CsvDataPath(), value, false) != kPathOk)
                throw FieldRefused{};
            pdf->SetDataType(folPdfDataTypeFileName);
            pdf->SetData(Variant(path));
        });
        if (!accepted) return ReportCsvError(h, kKindPdf417, value, folErrCSVPDF417Field);
        break;
    }
    case kObjectTypeQR: {
        if (value.empty()) break;
        const bool accepted = Accepted([&] {
            const auto qr = wrapper.FvQR();
            std::string path;
            if (!CFvBarQRModule::IsLoaded() || !qr ||
                ResolveFilePath(path, host_->CsvDataPath(), value, false) != kPathOk)
                throw FieldRefused{};
            qr->SetDataType(folQRDataTypeFileName);
            qr->SetData(Variant(path));
        });
        if (!accepted) return ReportCsvError(h, kKindQR, value, folErrCSVQRField);
        break;
    }
    default: break;  // no field: the value is passed over
    }
    return folNoError;
}

Variant CXForm::GetJoinCSVError(std::int32_t type) {
    switch (type) {
    case 1: return Variant(static_cast<std::int16_t>(csv_error_.index));
    case 2: return Variant(static_cast<std::int16_t>(csv_error_.kind));
    case 3: return Variant(csv_error_.text);
    case 4: return Variant(static_cast<std::int16_t>(csv_error_.code));
    default: return Variant();
    }
}

std::int32_t CXForm::GetCSVErrorData() { return csv_error_.index; }

}  // namespace fv
