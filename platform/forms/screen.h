#pragma once
// The base of every screen (form) of the program.
//
// A screen has a name (its class name in the program). While it is loaded it
// is listed in the registry of loaded screens, in load order, so code can
// find it by name, and its controls can be found by their names. Its life
// follows the original runtime: load (Form_Load runs once, before the first
// show), show modeless or modal, activation (Form_Activate / Form_Deactivate),
// unload (Form_QueryUnload and Form_Unload may cancel; then the screen is
// hidden, leaves the registry and is deleted once control returns to the
// event loop). Screens are therefore created with new.

#include <QWidget>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/control_names.h"
#include "platform/forms/twips.h"

namespace platform::forms {

enum class UnloadMode { ControlMenu = 0, Code = 1 };

class Screen : public QWidget {
    Q_OBJECT
public:
    explicit Screen(std::string_view name, QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~Screen() override;

    // The loaded screens in load order, and the first of a name (exact,
    // case-sensitive; nullptr when none is loaded).
    static std::vector<Screen*> loaded_screens();
    static Screen* find_screen(std::string_view name);

    std::string name() const;

    // Runs Form_Load the first time; later calls do nothing.
    void load();
    bool is_unloaded() const { return unloaded_; }

    void show_modeless();
    // Returns when the screen is hidden or unloaded.
    void show_modal();
    // False when Form_QueryUnload or Form_Unload cancelled.
    bool unload(UnloadMode mode = UnloadMode::Code);
    // Brings the screen to the front and gives it the keyboard.
    void activate();

    QWidget* control(std::string_view name) const { return find_control(this, name); }
    QWidget* control(std::string_view name, int index) const { return find_control(this, name, index); }
    template <class T>
    T* control_as(std::string_view name) const {
        return find_control_as<T>(this, name);
    }
    template <class T>
    T* control_as(std::string_view name, int index) const {
        return find_control_as<T>(this, name, index);
    }

    // The window's place and size in twips.
    void set_window_twips(int left, int top, int width, int height);
    TwipsRect window_twips() const;

    // Tab order (and so Enter order) over the given controls, first to last.
    static void set_tab_order(std::initializer_list<QWidget*> controls);

    // A child of the program's MDI frame (MdiFrame), set when the screen is
    // made: it is shown inside the frame's client area, its place is taken
    // in that area (the outer rectangle), and Form_Activate follows the
    // frame's active child.
    void set_mdi_child(bool on) { mdi_child_ = on; }
    bool is_mdi_child() const { return mdi_child_; }

signals:
    void Unloaded();

protected:
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    // Set cancel to non-zero to keep the screen loaded.
    virtual void Form_QueryUnload(int& /*cancel*/, UnloadMode /*mode*/) {}
    virtual void Form_Unload(int& /*cancel*/) {}

    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void leave_registry();

    bool load_done_ = false;
    bool unloading_ = false;
    bool unloaded_ = false;
    bool mdi_child_ = false;
};

}  // namespace platform::forms
