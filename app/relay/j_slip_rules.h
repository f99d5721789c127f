#pragma once
// The entry check of the relay order screen as ordered rules over the
// screen's texts. The first failing rule names its message and the field
// that gets the focus; two rules are questions the user may answer "はい"
// to go on, and two quietly adjust a field (the quantity becomes "1", an
// empty to-date takes the from-date and ends the run).

#include <functional>
#include <map>
#include <string>

#include "app/core/values/value.h"

namespace orvane::relay {

// The texts of the screen's fields by control name; goods fields as
// "In_Hinshu(0)" etc. Ckeitai is the index of the chosen order form.
struct J_Slip_Entry {
    std::map<std::string, std::string> text;
    int Ckeitai = 0;
    std::string get(const std::string& field) const {
        auto it = text.find(field);
        return it == text.end() ? std::string() : it->second;
    }
};

// What the rules look up; each is called only when its rule is reached.
struct J_Slip_Lookups {
    std::function<bool(std::int64_t dno)> relay_slip_exists;                    // T_URIAGE, URKBN 1
    std::function<bool(const char* kind, const std::string& code)> registered;  // Master_Get
    std::function<bool(std::int64_t tani)> relay_unit;                          // M_TANI with JFLG
    std::function<std::string(const std::string& code)> member_name;            // Jftd_Meibo_Name
    std::function<bool(const std::string& question)> ask;                       // true for "はい"
};

struct J_Slip_Outcome {
    bool passed = false;
    std::string message;  // empty for a passing run, a refused question or rule 23
    std::string focus;    // the field to focus; empty when the focus stays
};

// Runs the rules in order; may write In_JSU and In_HTDATET into the entry.
J_Slip_Outcome J_Slip_Rules(J_Slip_Entry& entry, const J_Slip_Lookups& lookups, const Date& today);

}  // namespace orvane::relay
