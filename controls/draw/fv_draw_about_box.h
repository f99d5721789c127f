#pragma once
// The drawing control's About box: the control and FvCore by name, the
// control's file version beside its name, and OK.

#include <QDialog>
#include <string>

namespace fv {

class FvDrawAboutBox : public QDialog {
public:
    static constexpr const char* kVersionField = "202";

    // `version` empty leaves the version field empty; otherwise it shows
    // "(version)".
    FvDrawAboutBox(const std::string& version, QWidget* parent);
};

}  // namespace fv
