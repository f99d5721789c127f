#pragma once
// A screen with the button that a caller names as a dialog's target, shown
// before each test of the fixture and closed after it.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>

#include "platform/forms/application.h"
#include "platform/forms/control_names.h"
#include "platform/forms/screen.h"
#include "platform/forms/simulate.h"
#include "platform/forms/twips.h"

namespace dialog_test {

class Target_Screen : public platform::forms::Screen {
public:
    Target_Screen() : Screen("Target_Screen") {
        B1 = new QPushButton(QStringLiteral("登録"), this);
        platform::forms::name_control(B1, "B1");
        platform::forms::set_geometry_twips(B1, 1500, 3000, 1245, 600);
        platform::forms::set_geometry_twips(this, 3000, 4500, 9000, 6000);
    }
    QPushButton* B1;
};

class Target_Screen_Test : public ::testing::Test {
protected:
    static void SetUpTestSuite() { platform::forms::ensure_application(); }
    void SetUp() override {
        screen = new Target_Screen;
        screen->show_modeless();
        ASSERT_TRUE(platform::forms::simulate::wait_active(screen));
    }
    void TearDown() override {
        if (screen) screen->unload();  // none where a check before it failed
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static QRect global_rect(const QWidget* w) { return {w->mapToGlobal(QPoint(0, 0)), w->size()}; }

    Target_Screen* screen = nullptr;
};

}  // namespace dialog_test
