#pragma once
// The texts of a slip screen's fields, read by control name.
//
// The checks, the slip insert and the master updates know a slip screen only
// through its control names (the entry and the correction screen carry the
// same ones), so they read a snapshot of those texts instead of the widgets:
// the snapshot is taken once, before anything is written, and the storing
// itself never touches a widget.

#include <map>
#include <string>
#include <string_view>

class QWidget;

namespace orvane {

class Slip_Fields {
public:
    // The texts of every slip field of `form`; a field the form lacks reads "".
    static Slip_Fields From_Form(const QWidget* form);

    // "" for a field that was not read or set.
    std::string text(std::string_view name, int index = -1) const;
    void set(std::string_view name, std::string text);
    void set(std::string_view name, int index, std::string text);

private:
    static std::string key(std::string_view name, int index);
    std::map<std::string, std::string, std::less<>> texts_;
};

}  // namespace orvane
