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
    int messageBox(const std::string& text, const std::string& title, int style) override;
    void shellOpen(const Form* owner, const std::string& address) override;
    std::int64_t startProgram(const std::string& path) override;
    void showCursor(bool show) override;
    bool topLevelWindowExists(const std::string& caption) override;
    void exitProcess() override;
    LocalDateTime now() override;
    DateOrder dateOrder() override;
    std::string programFolder() override { return folder_; }
    SizeF imageSizeTwips(const std::string& image) override;
    void showForm(Form& form) override;
    void closeForm(Form& form) override;

    // Draws the saver into `host` (XScreenSaver's window, not owned) instead of windows of its
    // own: its size, `size` in pixels, is the screen's; input, the pointer and the end are the
    // host's business, and no single-instance test applies. Call before the first form shows; the host must outlive
    // the platform, since the windows drawn into it are its children.
    void drawInto(QWindow* host, QSize size);
    QWindow* host() const { return host_; }

    // The entry routine has returned: runs the event loop for as long as a form is open and
    // the program has not ended. Returns the exit status.
    int exec();

    bool exiting() const { return exiting_; }
    // ShowCursor's display count: the pointer is hidden while it is below 0.
    int cursorCount() const { return cursorCount_; }
    FormWindow* windowOf(const Form& form) const;
    // The forms whose windows are open, in the order shown.
    std::vector<Form*> openForms() const;
    // The image of a picture or icon, from the images folder beside the program.
    const QPixmap& image(const std::string& name);
    QString imagePath(const std::string& name) const;
    // A shown window's caption changed (the single-instance lock follows it).
    void captionChanged(const QString& before, const QString& after);
    // The form of a window went away without being closed: the window goes too.
    void windowLostForm(FormWindow* window);

private:
    QWidget* frontWindow() const;
    // Screens come, go or change: once the burst of Qt's signals is over, maximised windows
    // take the primary screen again and the portable code hears of it.
    void watchScreens();
    void screensChanged();
    void monitorsChanged();

    std::string folder_;
    QPointer<QWindow> host_;
    QSize hostSize_;
    WindowSearch search_;
    std::vector<FormWindow*> windows_;
    std::map<std::string, QPixmap> images_;
    int cursorCount_ = 0;
    bool pointerHidden_ = false;
    bool exiting_ = false;
    bool entryReturned_ = false;
    bool monitorsPending_ = false;
};

// The command text: the program's arguments joined with one blank, as Windows-1252 bytes.
std::string commandText(int argc, char** argv);

}  // namespace fs::qt
