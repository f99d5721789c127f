#include "app/slip_entry/slip_insert_fields.h"

#include <QWidget>

#include "platform/forms/control_names.h"
#include "platform/forms/control_text.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

// The single fields a slip is stored from, on either slip screen (the
// correction screen has In_JTANKA, In_Biko and In_JBiko where the entry
// screen has In_JKIN and In_BIKO, and the relay numbers In_Cdno, In_Kaiji).
constexpr std::string_view kFields[] = {
    "In_DENKBN", "In_HTTIME", "In_UCHINO", "In_TDCD",    "In_TDNAME",    "In_TDZIP", "In_TDADDR", "In_TDTEL1",
    "In_TDTEL2", "In_TDTEL3", "In_TDBIKO", "In_CNCD",    "In_CNNAME",    "In_CNZIP", "In_CNADDR", "In_CNTEL1",
    "In_CNTEL2", "In_CNTEL3", "In_KSHOHO", "In_SKHOHO",  "In_KZHOHO",    "In_SIME",  "In_HINSHU", "In_YOTO",
    "In_HINMEI", "In_SHOKEI", "In_TAX",    "In_TOTAL",   "In_JSU",       "In_JTANI", "In_JKIN",   "In_JTANKA",
    "In_JTESU",  "In_JTOTAL", "In_JTAX",   "In_JSHOKEI", "In_JSHOKEIHI", "In_Youcd", "In_ONO",    "In_FDBUN",
    "In_BIKO",   "In_Biko",   "In_JBiko",  "In_Cdno",    "In_Kaiji",
};
// The control arrays and their sizes.
constexpr std::pair<std::string_view, int> kArrays[] = {{"In_HTDATE", 3}, {"In_TOKI", 3}};

}  // namespace

Slip_Fields Slip_Fields::From_Form(const QWidget* form) {
    Slip_Fields fields;
    for (std::string_view name : kFields)
        if (const QWidget* c = pf::find_control(form, name)) fields.set(name, pf::control_text(c));
    for (const auto& [name, size] : kArrays)
        for (int i = 0; i < size; ++i)
            if (const QWidget* c = pf::find_control(form, name, i)) fields.set(name, i, pf::control_text(c));
    return fields;
}

std::string Slip_Fields::key(std::string_view name, int index) {
    std::string k(name);
    if (index >= 0) k.append(1, '(').append(std::to_string(index)).append(1, ')');
    return k;
}

std::string Slip_Fields::text(std::string_view name, int index) const {
    const auto it = texts_.find(key(name, index));
    return it == texts_.end() ? std::string() : it->second;
}

void Slip_Fields::set(std::string_view name, std::string text) { texts_[key(name, -1)] = std::move(text); }

void Slip_Fields::set(std::string_view name, int index, std::string text) {
    texts_[key(name, index)] = std::move(text);
}

}  // namespace orvane
