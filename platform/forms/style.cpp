#include "platform/forms/style.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>

namespace platform::forms {
namespace {

class FormsStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override {
        // Fusion opens a non-editable combo box as a menu over itself, which
        // ignores the visible-row count that Combo_Height_Set sets.
        if (hint == SH_ComboBox_Popup) return 0;
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

}  // namespace

void install_style() { QApplication::setStyle(new FormsStyle(QStyleFactory::create(QStringLiteral("Fusion")))); }

}  // namespace platform::forms
