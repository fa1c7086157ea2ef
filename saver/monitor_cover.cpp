#include "saver/monitor_cover.h"

#include <algorithm>
#include <string>

namespace fs {

MonitorCover::MonitorCover(Platform& platform, ExitRule& exitRule, const Form& saverForm, const RectF& monitor,
                           int ordinal)
    : form("monitorCover" + std::to_string(ordinal), platform), number(ordinal) {
    // No caption: only the saver window itself answers the single-instance test.
    form.setBackColour(Colour::rgb(0, 0, 0));
    form.setBorderStyle(BorderStyle::None);
    form.setTitleButtons(false, false);
    form.setShowInTaskbar(false);
    form.move(monitor.left, monitor.top);
    form.setSize(monitor.width, monitor.height);
    form.onClick = [&exitRule] { exitRule.onSurfaceClick(); };
    form.onKeyDown = [&exitRule](auto...) { exitRule.onKey(); };
    form.onKeyPress = [&exitRule](auto...) { exitRule.onKey(); };
    // One pointer rule for all monitors: positions are taken into the saver window's frame.
    form.onMouseMove = [this, &exitRule, &saverForm](auto, auto, double x, double y) {
        const double dx = form.left() - saverForm.left();
        const double dy = form.top() - saverForm.top();
        exitRule.onPointerMove(static_cast<float>(x + dx), static_cast<float>(y + dy));
    };
}

MonitorCovers::MonitorCovers(Platform& platform, ExitRule& exitRule, const Form& saverForm)
    : platform_(platform), exitRule_(exitRule), saverForm_(saverForm) {}

MonitorCovers::~MonitorCovers() {
    if (following_) platform_.onMonitorsChanged = nullptr;
}

void MonitorCovers::open(const RectF& monitor, int number) {
    covers_.push_back(std::make_unique<MonitorCover>(platform_, exitRule_, saverForm_, monitor, number));
    platform_.showForm(covers_.back()->form);
}

void MonitorCovers::cover() {
    const std::vector<RectF> monitors = platform_.monitorsTwips();
    for (std::size_t i = 1; i < monitors.size(); ++i) open(monitors[i], static_cast<int>(i + 1));
    platform_.onMonitorsChanged = [this] { coverAgain(); };
    following_ = true;
}

namespace {

bool sameArea(const RectF& a, const RectF& b) {
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

RectF areaOf(const Form& f) { return RectF{f.left(), f.top(), f.width(), f.height()}; }

}  // namespace

void MonitorCovers::coverAgain() {
    if (!saverForm_.isOpen()) return;  // the saver has ended
    std::vector<RectF> others = platform_.monitorsTwips();
    if (!others.empty()) others.erase(others.begin());
    // New covers are numbered after every one open now, so a new one never bears the name of
    // the cover it replaces.
    int number = static_cast<int>(covers_.size()) + 1;
    for (const auto& c : covers_) number = std::max(number, c->number);
    // A cover whose monitor is still there, unchanged, stays; every other one closes.
    std::vector<bool> covered(others.size(), false);
    for (auto it = covers_.begin(); it != covers_.end();) {
        std::size_t i = 0;
        while (i < others.size() && (covered[i] || !sameArea(others[i], areaOf((*it)->form)))) ++i;
        if (i < others.size()) {
            covered[i] = true;
            ++it;
        } else {
            platform_.closeForm((*it)->form);
            it = covers_.erase(it);
        }
    }
    for (std::size_t i = 0; i < others.size(); ++i)
        if (!covered[i]) open(others[i], ++number);
}

}  // namespace fs
