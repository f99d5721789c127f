#pragma once
// CViewerAboutDialog: the About box of the viewer control: the file
// versions of the viewer and of FvCore, each in parentheses when known.

#include <QDialog>
#include <string>

namespace fv {

class CViewerAboutDialog : public QDialog {
    Q_OBJECT
public:
    CViewerAboutDialog(const std::string& viewer_version, const std::string& core_version, QWidget* parent);

    // "(version)", or nothing when the version is not known.
    static QString VersionText(const std::string& version);
};

}  // namespace fv
