#include "app/core/screens/screen_routines.h"

#include <QComboBox>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "platform/forms/application.h"
#include "platform/forms/screen.h"

namespace orvane {

bool Form_Loaded(std::string_view name) { return platform::forms::Screen::find_screen(name) != nullptr; }

void Wait_Seconds(float seconds) {
    platform::forms::do_events();
    if (!(seconds > 0.0f)) return;
    // A timer on the monotonic clock: no busy loop, and midnight or a change
    // of the system time does not shorten or stretch the wait.
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(static_cast<int>(std::min(std::lround(static_cast<double>(seconds) * 1000.0), 2147483647L)));
    loop.exec();
}

void Combo_Height_Set(QWidget* /*screen*/, QComboBox* combo, std::int16_t items) {
    const int rows = std::min(static_cast<int>(items), combo->count());
    combo->setMaxVisibleItems(std::max(rows, 1));
}

}  // namespace orvane
