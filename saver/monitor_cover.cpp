#include "saver/monitor_cover.h"

#include "saver/screen_saver_window.h"

namespace fs {

monitorCover::monitorCover(Platform& platform, screenSaverWindow& saver, const RectF& monitor, int number)
    : form("monitorCover" + std::to_string(number), platform), saver_(saver) {
    // No caption: only the saver window itself answers the single-instance test.
    form.setBackColour(Colour::rgb(0, 0, 0));
    form.setBorderStyle(BorderStyle::None);
    form.setTitleButtons(false, false);
    form.setShowInTaskbar(false);
    form.setKeyPreview(true);
    form.move(monitor.left, monitor.top);
    form.setSize(monitor.width, monitor.height);
    form.onClick = [this] { saver_.Form_Click(); };
    form.onKeyDown = [this](int key, int shift) { saver_.Form_KeyDown(key, shift); };
    form.onKeyPress = [this](int ch) { saver_.Form_KeyPress(ch); };
    // One pointer rule for all monitors: positions are taken into the saver window's frame.
    form.onMouseMove = [this](int button, int shift, double x, double y) {
        const double dx = form.left() - saver_.form.left();
        const double dy = form.top() - saver_.form.top();
        saver_.Form_MouseMove(button, shift, static_cast<float>(x + dx), static_cast<float>(y + dy));
    };
}

std::vector<std::unique_ptr<monitorCover>> coverOtherMonitors(Platform& platform, screenSaverWindow& saver) {
    std::vector<std::unique_ptr<monitorCover>> covers;
    const std::vector<RectF> monitors = platform.monitorsTwips();
    for (std::size_t i = 1; i < monitors.size(); ++i) {
        covers.push_back(std::make_unique<monitorCover>(platform, saver, monitors[i], static_cast<int>(i + 1)));
        platform.showForm(covers.back()->form);
    }
    return covers;
}

}  // namespace fs
