#include "saver/monitor_cover.h"

#include "saver/screen_saver_window.h"

#include <algorithm>

namespace fs {

MonitorCover::MonitorCover(Platform& platform, ScreenSaverWindow& saver, const RectF& monitor, int ordinal)
    : form("monitorCover" + std::to_string(ordinal), platform), number(ordinal), saver_(saver) {
    // No caption: only the saver window itself answers the single-instance test.
    form.setBackColour(Colour::rgb(0, 0, 0));
    form.setBorderStyle(BorderStyle::None);
    form.setTitleButtons(false, false);
    form.setShowInTaskbar(false);
    form.move(monitor.left, monitor.top);
    form.setSize(monitor.width, monitor.height);
    form.onClick = [this] { saver_.onSurfaceClick(); };
    form.onKeyDown = [this](Key, Modifiers) { saver_.onKeyDown(); };
    form.onKeyPress = [this](int ch) { saver_.onKeyPress(ch); };
    // One pointer rule for all monitors: positions are taken into the saver window's frame.
    form.onMouseMove = [this](MouseButtons, Modifiers, double x, double y) {
        const double dx = form.left() - saver_.form.left();
        const double dy = form.top() - saver_.form.top();
        saver_.onPointerMove(static_cast<float>(x + dx), static_cast<float>(y + dy));
    };
}

std::vector<std::unique_ptr<MonitorCover>> coverOtherMonitors(Platform& platform, ScreenSaverWindow& saver) {
    std::vector<std::unique_ptr<MonitorCover>> covers;
    const std::vector<RectF> monitors = platform.monitorsTwips();
    for (std::size_t i = 1; i < monitors.size(); ++i) {
        covers.push_back(std::make_unique<MonitorCover>(platform, saver, monitors[i], static_cast<int>(i + 1)));
        platform.showForm(covers.back()->form);
    }
    return covers;
}

namespace {

bool sameArea(const RectF& a, const RectF& b) {
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

RectF areaOf(const Form& f) { return RectF{f.left(), f.top(), f.width(), f.height()}; }

}  // namespace

void coverMonitorsAgain(Platform& platform, ScreenSaverWindow& saver) {
    if (!saver.form.isOpen()) return;  // the saver has ended
    std::vector<RectF> others = platform.monitorsTwips();
    if (!others.empty()) others.erase(others.begin());
    auto& covers = saver.otherMonitors;
    // New covers are numbered after every one open now, so a new one never bears the name of
    // the cover it replaces.
    int number = static_cast<int>(covers.size()) + 1;
    for (const auto& c : covers) number = std::max(number, c->number);
    // A cover whose monitor is still there, unchanged, stays; every other one closes.
    std::vector<bool> covered(others.size(), false);
    for (auto it = covers.begin(); it != covers.end();) {
        std::size_t i = 0;
        while (i < others.size() && (covered[i] || !sameArea(others[i], areaOf((*it)->form)))) ++i;
        if (i < others.size()) {
            covered[i] = true;
            ++it;
        } else {
            platform.closeForm((*it)->form);
            it = covers.erase(it);
        }
    }
    for (std::size_t i = 0; i < others.size(); ++i) {
        if (covered[i]) continue;
        covers.push_back(std::make_unique<MonitorCover>(platform, saver, others[i], ++number));
        platform.showForm(covers.back()->form);
    }
}

MonitorWatch::MonitorWatch(Platform& platform, ScreenSaverWindow& saver) : platform_(platform) {
    platform_.onMonitorsChanged = [&platform, &saver] { coverMonitorsAgain(platform, saver); };
}

MonitorWatch::~MonitorWatch() { platform_.onMonitorsChanged = nullptr; }

}  // namespace fs
