// The platform on a Linux desktop through Qt 6 Widgets. A QApplication must exist first.
#pragma once

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWindow>

#include <map>
#include <string>
#include <vector>

#include "platform/form.h"
#include "platform/platform.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/window_search.h"

namespace fs::qt {

class FormWindow;

class QtPlatform final : public QObject, public Platform {
    Q_OBJECT

public:
    // `programFolder` empty: the folder of the executable, with links resolved.
    explicit QtPlatform(std::string programFolder = {});
    ~QtPlatform() override;

    SizeF screenSizeTwips() override;
    std::vector<RectF> monitorsTwips() override;
    SizeF measureText(const Font& font, const std::string& text) override;
    double measureWidth(const Font& font, const std::string& text, double enough) override;
    // Finds each font's engine once the event loop is back, after the asking handler's paint.
    void prepareFonts(const std::vector<Font>& fonts) override;
    void shellOpen(const Form* owner, const std::string& address) override;
    ProgramStart startProgram(const std::string& path) override;
    void showCursor(bool show) override;
    bool topLevelWindowExists(const std::string& caption) override;
    // flock on a file in the user's runtime folder, held by a descriptor kept until the process ends.
    bool takeInstanceLock(const std::string& name) override;
    LocalDateTime now() override;
    ShortDateForm shortDateForm() override;
    ShortTimeForm shortTimeForm() override;
    std::string programFolder() override { return folder_; }
    // $XDG_CONFIG_HOME, or ~/.config, and the product's folder in it.
    std::string userSettingsFolder() override;
    SizeF imageSizeTwips(const std::string& image) override;

    // Draws the saver into `host` (XScreenSaver's window, not owned) instead of windows of its
    // own: its size, `size` in pixels, is the screen's; input, the pointer and the end are the
    // host's business, and no single-instance test applies. Call before the first form shows; the host must outlive
    // the platform, since the windows drawn into it are its children.
    void drawInto(QWindow* host, QSize size);
    QWindow* host() const { return host_; }

    // Once the entry routine has returned: runs the event loop for as long as a form is open
    // and the program has not ended. Returns the exit status.
    int exec();

    // ShowCursor's display count: the pointer is hidden while it is below 0.
    int cursorCount() const { return cursorCount_; }
    FormWindow* windowOf(const Form& form) const;
    FontStore& fonts() { return fonts_; }
    // `text` in `font` laid out as a label that does not wrap shows it: what measureText
    // measures and such a label draws.
    std::shared_ptr<const LaidOutText> laidOut(const Font& font, const std::string& text);
    // The text a label of `font` draws for `bytes`; the last one is kept, so a long message
    // measured at several sizes and then drawn is converted once.
    const QString& shownText(const Font& font, const std::string& bytes);
    // The image of a picture or icon, from the images folder beside the program.
    const QPixmap& image(const std::string& name);
    QString imagePath(const std::string& name) const;
    // A shown window's caption changed (the single-instance lock follows it).
    void captionChanged(const QString& before, const QString& after);
    // The form of a window went away without being closed: the window goes too.
    void windowLostForm(FormWindow* window, Form& form);

protected:
    BoxAnswer showMessageBox(const Form* owner, const std::string& text, const std::string& title,
                             MessageBoxStyle style) override;

private:
    // FormWindows
    void openWindow(Form& form) override;
    void closeWindow(Form& form) override;
    void refitWindow(Form& form) override;
    // The timers stop and pending requests reach the display; the loop returns.
    void endLoop() override;

    // Screens come, go or change: once the burst of Qt's signals is over, the base's
    // monitor-change sequence runs.
    void watchScreens();
    void screensChanged();
    // Another program's window takes the focus: each open form hears that the foreground is lost
    // (platform/qt/foreground.cpp).
    void watchForeground();

    std::string folder_;
    QPointer<QWindow> host_;
    QSize hostSize_;
    WindowSearch search_;
    InstanceLocks instanceLocks_;
    std::vector<FormWindow*> windows_;
    std::map<std::string, QPixmap> images_;
    FontStore fonts_;
    struct Laid {
        Font font;
        std::string text;
        std::shared_ptr<const LaidOutText> laid;
    };
    // The last texts laid out, newest first: the shrink search, the label's own measure and
    // its drawing ask for the same font and text within one tick.
    std::vector<Laid> laid_;
    std::string shownBytes_;
    std::string shownFace_;
    QString shown_;
    int cursorCount_ = 0;
    bool pointerHidden_ = false;
    bool monitorsPending_ = false;
};

// The command text: the program's arguments joined with one blank, as Windows-1252 bytes.
std::string commandText(int argc, char** argv);

}  // namespace fs::qt
