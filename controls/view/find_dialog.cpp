/*
 * Builds the find dialog's widgets, each named by its item id, and fills them from the control's
 * find state. Prev and Next write the widgets back into that state and ask the control to search
 * from it. Cancel ends the dialog.
 */
#include "controls/view/find_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "controls/view/fv_view_ctrl.h"
#include "controls/view/view_strings.h"

namespace fv {
namespace {

// Picks the Japanese or English wording through ViewText and makes a QString from its UTF-8 bytes,
// using the view's length since a string_view need not end in a null.
QString Text(std::string_view japanese, std::string_view english) {
    const std::string_view text = ViewText(japanese, english);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Widgets are named by their item id in decimal, e.g. kNext gives "3".
QString Id(int id) { return QString::number(id); }

}  // namespace

CFindDialog::CFindDialog(CFvViewCtrl& control, QWidget* parent) : QDialog(parent), control_(control) {
    setObjectName(QStringLiteral("136"));
    setWindowTitle(Text("文字列検索", "Find"));
    auto* layout = new QVBoxLayout(this);
    auto* text_row = new QHBoxLayout;
    text_ = new QLineEdit(this);
    text_->setObjectName(Id(kSearchText));
    auto* label = new QLabel(Text("検索文字列(&S)：", "&Search:"), this);
    label->setBuddy(text_);
    text_row->addWidget(label);
    text_row->addWidget(text_);
    layout->addLayout(text_row);

    match_case_ = new QCheckBox(Text("大文字／小文字を区別", "&Case sensitive"), this);
    match_case_->setObjectName(Id(kMatchCase));
    whole_text_ = new QCheckBox(Text("完全に一致する単語のみ", "Match whole word only"), this);
    whole_text_->setObjectName(Id(kWholeText));
    layout->addWidget(match_case_);
    layout->addWidget(whole_text_);

    auto* scope = new QGroupBox(Text("対象", "Object"), this);
    auto* scope_column = new QVBoxLayout(scope);
    scope_shown_ =
        new QRadioButton(Text("表示しているドキュメントのみ", "Only the document currently displayed"), scope);
    scope_shown_->setObjectName(Id(kScopeShown));
    scope_all_ = new QRadioButton(Text("開いているドキュメント全て", "All open documents"), scope);
    scope_all_->setObjectName(Id(kScopeAll));
    scope_column->addWidget(scope_shown_);
    scope_column->addWidget(scope_all_);
    layout->addWidget(scope);

    auto* buttons = new QHBoxLayout;
    auto* previous = new QPushButton(Text("上検索(&P)", "&Prev"), this);
    previous->setObjectName(Id(kPrevious));
    auto* next = new QPushButton(Text("下検索(&N)", "&Next"), this);
    next->setObjectName(Id(kNext));
    // Next is the default button, so Return in the text field searches forwards.
    next->setDefault(true);
    auto* cancel = new QPushButton(Text("ｷｬﾝｾﾙ", "Cancel"), this);
    cancel->setObjectName(Id(kCancel));
    for (QPushButton* button : {previous, next, cancel}) buttons->addWidget(button);
    layout->addLayout(buttons);

    // The control's find state; filling the text forgets the hit, as any
    // change of it does.
    const CFindState& state = control_.FindState();
    // Connected before the text is filled, so filling it goes through this slot as later typing
    // does.
    connect(text_, &QLineEdit::textChanged, this, [this] { control_.ClearFindHit(); });
    text_->setText(QString::fromStdString(state.SearchText));
    // Cleared here as well, so the dialog always starts from the page shown, whether or not
    // filling the field emitted textChanged.
    control_.ClearFindHit();
    match_case_->setChecked(state.MatchCase != 0);
    whole_text_->setChecked(state.WholeText != 0);
    (state.Scope == 1 ? scope_all_ : scope_shown_)->setChecked(true);

    connect(previous, &QPushButton::clicked, this, [this] { Search(true); });
    connect(next, &QPushButton::clicked, this, [this] { Search(false); });
    // Cancel ends the dialog with result 0; Prev and Next leave it open.
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });
}

void CFindDialog::Search(bool backwards) {
    CFindState& state = control_.FindState();
    // The widgets are written into the control's state on each step, so options changed between
    // steps take effect at the next search.
    state.SearchText = text_->text().toStdString();
    state.MatchCase = match_case_->isChecked() ? 1 : 0;
    state.WholeText = whole_text_->isChecked() ? 1 : 0;
    // Stored as 0 or 1 relative to kScopeShown: kScopeAll gives 1012 − 1011 = 1, which the
    // constructor reads back as "all".
    state.Scope = (scope_all_->isChecked() ? kScopeAll : kScopeShown) - kScopeShown;
    control_.FindFrom(backwards);
}

}  // namespace fv
