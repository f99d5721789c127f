/*
 * Wires an address block's controls, found by name on the screen, so that leaving a changed postal
 * code, address or code runs its lookup. track gives each tracked field a flag in changed_,
 * cleared on focus and set by the field's Change signal. The leave handlers act only while that
 * flag is set and the screen is not unloading. The postal-code steps talk through the shared
 * Zip_Rec, whose office name, candidate lists, count and chosen flag the lookup and the browser
 * leave behind. Each step runs inside Ignore_Failure, so a failed step does not stop the next.
 */
#include "app/masters/address_block.h"

#include <QPushButton>
#include <stdexcept>

#include "app/core/messages/ignore_failure.h"
#include "app/core/records/zip_records.h"
#include "app/core/screens/disabled_while.h"
#include "app/core/screens/in_numeric.h"
#include "app/core/screens/in_text.h"
#include "app/core/values/value_routines.h"
#include "app/masters/zip_lookup.h"
#include "platform/forms/box_characters.h"
#include "platform/forms/box_control.h"
#include "platform/forms/focus_events.h"
#include "platform/forms/keys.h"
#include "platform/forms/screen.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

// The fields select their whole text on focus; the caret goes to its end
// instead, so that typing continues the text.
void caret_to_end() { pf::send_key(Qt::Key_Right); }

// A field's text trimmed, as a copy takes it.
std::string trimmed(const pf::BoxControl* field) { return Value_Text(Null_Conv(field->Text(), std::string())); }

// A control the screen does not have is null, and writing to it is skipped.
void set_text(pf::BoxControl* field, const std::string& text) {
    if (field) field->Set_Text(text);
}

}  // namespace

Address_Block::Address_Block(pf::Screen* screen, const Address_Block_Names& names, Address_Block_Options options)
    : QObject(screen), screen_(screen), options_(options) {
    // An empty name leaves the member null, and each handler below is wired only for controls that
    // exist.
    code_ = find<In_Numeric>(names.code);
    name_ = find<pf::BoxControl>(names.name);
    zip_ = find<InText>(names.zip);
    addr_ = find<pf::BoxControl>(names.addr);
    for (std::size_t i = 0; i < tel_.size(); ++i) tel_[i] = find<In_Numeric>(names.tel[i]);
    zip_search_ = find<QPushButton>(names.zip_search);

    // The name field gets no flag and no leave handler; the telephone parts are tracked for
    // Tel_Search, though nothing here acts on leaving them.
    for (QWidget* field :
         {static_cast<QWidget*>(code_), static_cast<QWidget*>(zip_), static_cast<QWidget*>(addr_),
          static_cast<QWidget*>(tel_[0]), static_cast<QWidget*>(tel_[1]), static_cast<QWidget*>(tel_[2])})
        track(field);
    if (code_)
        pf::on_lost_focus(code_, Guarded(code_, [this] {
                              // Focus moves while the screen unloads must start no lookup.
                              if (closing() || !changed_.is_set(code_)) return;
                              if (On_Code_Left) On_Code_Left();
                          }));
    if (zip_) pf::on_lost_focus(zip_, Guarded(zip_, [this] { Zip_LostFocus(); }));
    if (addr_) pf::on_lost_focus(addr_, Guarded(addr_, [this] { Addr_LostFocus(); }));
    if (zip_search_)
        connect(zip_search_, &QPushButton::clicked, this, Guarded(zip_search_, [this] { Zip_Search_Click(); }));
}

template <class T>
T* Address_Block::find(const std::string& name) const {
    if (name.empty()) return nullptr;
    T* control = screen_->control_as<T>(name);
    // A misspelt name is the screen's fault, found the first time it opens.
    if (!control) throw std::logic_error("address block: no control " + name);
    return control;
}

void Address_Block::track(QWidget* field) {
    if (!field) return;
    // Clearing on focus means a text written by code before the user enters the field is not a
    // change.
    pf::on_got_focus(field, [this, field] { changed_.clear(field); });
    const auto set = [this, field] { changed_.set(field); };
    // Whichever of the three input kinds the field is, its Change signal sets the flag.
    if (auto* numeric = qobject_cast<In_Numeric*>(field)) connect(numeric, &In_Numeric::Change, this, set);
    if (auto* text = qobject_cast<InText*>(field)) connect(text, &InText::Change, this, set);
    if (auto* multi = qobject_cast<InText_Multi*>(field)) connect(multi, &InText_Multi::Change, this, set);
}

bool Address_Block::Is_Tel_Part(const QWidget* field) const {
    return field && (field == tel_[0] || field == tel_[1] || field == tel_[2]);
}

bool Address_Block::closing() const { return screen_->is_unloaded(); }

std::string Address_Block::current(const QWidget* field) const {
    const auto* box = static_cast<const pf::BoxControl*>(field);
    // Callers pass only zip_ or addr_, both box controls, which the cast relies on.
    return options_.trim_current ? Trim_Text(box->Text()) : box->Text();
}

// ---- fills ----------------------------------------------------------------

void Address_Block::Fill(const Address_Values& values) {
    // Missing controls are skipped, so the same values fill blocks with fewer fields.
    set_text(code_, values.code);
    set_text(name_, values.name);
    set_text(zip_, values.zip);
    set_text(addr_, values.addr);
    for (std::size_t i = 0; i < tel_.size(); ++i) set_text(tel_[i], values.tel[i]);
}

void Address_Block::Clear() {
    for (pf::BoxControl* field :
         std::initializer_list<pf::BoxControl*>{code_, zip_, addr_, name_, tel_[0], tel_[1], tel_[2]})
        set_text(field, "");
}

void Address_Block::Copy_From(const Address_Block& other) {
    set_text(code_, "");
    const auto copy = [](pf::BoxControl* to, const pf::BoxControl* from) {
        if (to && from) to->Set_Text(trimmed(from));
    };
    copy(zip_, other.zip_);
    copy(addr_, other.addr_);
    copy(name_, other.name_);
    for (std::size_t i = 0; i < tel_.size(); ++i) copy(tel_[i], other.tel_[i]);
}

// ---- postal code and address ----------------------------------------------

void Address_Block::Zip_LostFocus() {
    // A postal code of only spaces counts as blank and looks nothing up.
    if (closing() || !changed_.is_set(zip_) || Is_Blank(zip_->Text())) return;
    // The office name of an earlier lookup must not reach this block.
    Zip_Rec.Office_Name.clear();
    // Zip_To_Addr gets the current address and gives it back when the code finds nothing, so a
    // failed lookup writes the same text again.
    Ignore_Failure([&] { addr_->Set_Text(Zip_To_Addr(zip_->Text(), current(addr_))); });
    if (options_.office_name)
        Ignore_Failure([&] {
            // The name is written only when this lookup set an office name, since it was cleared
            // just before.
            if (!Zip_Rec.Office_Name.empty() && name_) name_->Set_Text(Zip_Rec.Office_Name);
        });
    // The caret key is queued: it reaches the address once the focus is there.
    if (options_.zip_moves_to_address) Ignore_Failure([&] { addr_->setFocus(); });
    // Runs whether or not the focus moved, so the field that takes the focus gets its caret at the
    // end.
    Ignore_Failure([] { caret_to_end(); });
}

void Address_Block::Addr_LostFocus() {
    if (closing() || !changed_.is_set(addr_)) return;
    // With keep_zip, a postal code already present wins over the address.
    if (options_.keep_zip && !Is_Blank(zip_->Text())) return;
    Ignore_Failure([&] { zip_->Set_Text(Addr_To_Zip(addr_->Text(), current(zip_))); });
}

void Address_Block::Zip_Search_Click() {
    using Browser_Focus = Address_Block_Options::Browser_Focus;
    if (options_.browser_focus != Browser_Focus::None)
        (options_.browser_focus == Browser_Focus::Zip ? static_cast<QWidget*>(zip_) : addr_)->setFocus();
    // busy keeps the search button disabled for the rest of this call, including the time the
    // browser is open.
    Disabled_While busy(zip_search_);
    Zip_List_Open();
    // The picked entry is the last of the candidates; a count outside the
    // lists picks nothing.
    const std::int64_t at = Zip_Rec.Count - 1;
    // Count 3 with three candidates picks index 2; Count 0 gives -1, which picks nothing and
    // leaves the fields as they were.
    if (!Zip_Rec.Chosen || at < 0 || at >= static_cast<std::int64_t>(Zip_Rec.Zip_List.size())) {
        if (options_.browser_focus == Browser_Focus::None) zip_->setFocus();
        return;
    }
    // The office name is written here only in the None mode.
    if (options_.browser_focus == Browser_Focus::None && !Is_Blank(Zip_Rec.Office_Name) && name_)
        name_->Set_Text(Zip_Rec.Office_Name);
    // The postal code and the address come from the same index of the two parallel lists.
    zip_->Set_Text(Zip_Rec.Zip_List[static_cast<std::size_t>(at)]);
    addr_->Set_Text(Zip_Rec.Addr_List[static_cast<std::size_t>(at)]);
    addr_->setFocus();
    caret_to_end();
}

void Address_Stand_Ins_Tell(QWidget* near, const Address_Values& values) {
    // The texts are joined line by line as name, postal code, address and the telephone parts; the
    // code is left out.
    std::string texts = values.name + "\n" + values.zip + "\n" + values.addr;
    for (const std::string& part : values.tel) texts += "\n" + part;
    pf::tell_stand_ins(near, QString::fromStdString(texts));
}

Address_Block_Names Todoke_Block_Names() {
    return {.code = "In_TDCD",
            .name = "In_TDNAME",
            .zip = "In_TDZIP",
            .addr = "In_TDADDR",
            .tel = {"In_TDTEL1", "In_TDTEL2", "In_TDTEL3"},
            .zip_search = "TZsrc"};
}

Address_Block_Names Tokuisaki_Block_Names() {
    return {.code = "In_CNCD",
            .name = "In_CNNAME",
            .zip = "In_CNZIP",
            .addr = "In_CNADDR",
            .tel = {"In_CNTEL1", "In_CNTEL2", "In_CNTEL3"},
            .zip_search = "CZsrc"};
}

}  // namespace orvane
