#include "platform/qt/qt_platform.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImageReader>
#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/codepage.h"
#include "platform/qt/form_window.h"
#include "platform/qt/monitors.h"
#include "platform/qt/qt_text.h"

#include "identity/settings_folder.h"
#include "identity_values.h"

namespace fs::qt {

namespace {

QString nativePath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

// Pending X requests (a pointer shown again just before the end) reach the server now.
void flushDisplay() {
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        if (xcb_connection_t* c = x11->connection()) xcb_flush(c);
}

// The buttons of each style and the answer each gives.
struct Choice {
    QMessageBox::StandardButton button;
    BoxAnswer answer;
};

const std::vector<Choice>& choicesOf(BoxButtons buttons) {
    using A = BoxAnswer;
    static const std::vector<Choice> table[6] = {
        {{QMessageBox::Ok, A::Ok}},
        {{QMessageBox::Ok, A::Ok}, {QMessageBox::Cancel, A::Cancel}},
        {{QMessageBox::Abort, A::Abort}, {QMessageBox::Retry, A::Retry}, {QMessageBox::Ignore, A::Ignore}},
        {{QMessageBox::Yes, A::Yes}, {QMessageBox::No, A::No}, {QMessageBox::Cancel, A::Cancel}},
        {{QMessageBox::Yes, A::Yes}, {QMessageBox::No, A::No}},
        {{QMessageBox::Retry, A::Retry}, {QMessageBox::Cancel, A::Cancel}},
    };
    return table[static_cast<int>(buttons)];
}

}  // namespace

std::string commandText(int argc, char** argv) {
    QString text;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) text += QLatin1Char(' ');
        text += QString::fromLocal8Bit(argv[i]);
    }
    return codePageText(text);
}

std::string QtPlatform::userSettingsFolder() {
    return userSettingsFolderOf(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

QtPlatform::QtPlatform(std::string programFolder) : folder_(std::move(programFolder)) {
    if (folder_.empty())
        folder_ = QFile::encodeName(QFileInfo(QCoreApplication::applicationFilePath()).canonicalPath()).toStdString();
    // The program ends when its forms say so, not when Qt sees no window.
    QApplication::setQuitOnLastWindowClosed(false);
    watchScreens();
    watchForeground();
}

void QtPlatform::watchScreens() {
    connect(qApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, this, &QtPlatform::screensChanged);
        screensChanged();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, &QtPlatform::screensChanged);
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, &QtPlatform::screensChanged);
    for (QScreen* screen : QGuiApplication::screens())
        connect(screen, &QScreen::geometryChanged, this, &QtPlatform::screensChanged);
}

void QtPlatform::screensChanged() {
    if (monitorsPending_) return;
    monitorsPending_ = true;
    QTimer::singleShot(0, this, [this] {
        monitorsPending_ = false;
        // A host's window has the size its host gives it.
        if (!host_) monitorsChanged();
    });
}

void QtPlatform::refitWindow(Form& form) {
    if (FormWindow* window = windowOf(form)) window->refit();
}

QtPlatform::~QtPlatform() {
    // A window still holds its form only while the form lives (a form tells when it goes).
    for (FormWindow* w : windows_) delete w;
    if (pointerHidden_) QGuiApplication::restoreOverrideCursor();
}

void QtPlatform::drawInto(QWindow* host, QSize size) {
    host_ = host;
    hostSize_ = size;
}

SizeF QtPlatform::screenSizeTwips() {
    const TwipsScale s = TwipsScale::ofPrimaryScreen();
    if (host_) return SizeF{hostSize_.width() * s.x, hostSize_.height() * s.y};
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return SizeF{0, 0};
    return SizeF{screen->geometry().width() * s.x, screen->geometry().height() * s.y};
}

std::vector<RectF> QtPlatform::monitorsTwips() {
    // The host's window is the only screen there is.
    if (host_) {
        const SizeF size = screenSizeTwips();
        return {RectF{0, 0, size.width, size.height}};
    }
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) return {};
    // Positions count in the primary screen's twips from its top-left corner, as a form's
    // position does; each size in its own screen's twips, as a form on it measures itself.
    const TwipsScale desktop = TwipsScale::ofPrimaryScreen();
    const QPoint origin = primary->geometry().topLeft();
    std::vector<RectF> monitors;
    auto add = [&](const QScreen* screen) {
        const QRect g = screen->geometry().translated(-origin);
        const TwipsScale own = TwipsScale::of(screen);
        monitors.push_back(RectF{g.x() * desktop.x, g.y() * desktop.y, g.width() * own.x, g.height() * own.y});
    };
    add(primary);
    const QList<QScreen*> screens = QGuiApplication::screens();
    // Heads Qt has no screen for lie beside the primary screen in its device pixels: a window
    // placed there counts from the primary screen, at its scale.
    const qreal ratio = primary->devicePixelRatio();
    const QRect primaryPixels(origin, primary->geometry().size() * ratio);
    const std::vector<QRect> heads =
        headsAsMonitors(xineramaHeads(), primaryPixels, static_cast<int>(screens.size()));
    if (!heads.empty()) {
        for (std::size_t i = 1; i < heads.size(); ++i) {
            const QRect& h = heads[i];
            monitors.push_back(RectF{(h.x() - heads[0].x()) / ratio * desktop.x, (h.y() - heads[0].y()) / ratio * desktop.y,
                                     h.width() / ratio * desktop.x, h.height() / ratio * desktop.y});
        }
        return monitors;
    }
    for (const QScreen* screen : screens)
        if (screen != primary) add(screen);
    return monitors;
}

const QString& QtPlatform::shownText(const Font& font, const std::string& bytes) {
    // A symbol face's codes are its own glyphs: the text depends on the face.
    const std::string face = font.isSymbol() ? font.name : std::string();
    if (face != shownFace_ || bytes != shownBytes_) {
        shown_ = face.empty() ? displayText(bytes) : symbolText(font, bytes);
        shownBytes_ = bytes;
        shownFace_ = face;
    }
    return shown_;
}

std::shared_ptr<const LaidOutText> QtPlatform::laidOut(const Font& font, const std::string& text) {
    for (const Laid& l : laid_)
        if (l.font == font && l.text == text) return l.laid;
    auto laid = layOut(shownText(font, text), fonts_.get(font).font);
    constexpr std::size_t kKept = 4;
    if (laid_.size() == kKept) laid_.pop_back();
    laid_.insert(laid_.begin(), Laid{font, text, laid});
    return laid;
}

SizeF QtPlatform::measureText(const Font& font, const std::string& text) {
    // The same font and the same text the label widget draws.
    const TwipsScale s = TwipsScale::ofPrimaryScreen();
    if (text.empty()) return SizeF{0, fonts_.get(font).metrics.height() * s.y};
    const QSizeF size = laidOut(font, text)->size;
    return SizeF{size.width() * s.x, size.height() * s.y};
}

double QtPlatform::measureWidth(const Font& font, const std::string& text, double enough) {
    // A long line is too wide as soon as a part of it is: its first characters are measured
    // before the whole. An em is taken off what they measure, more than any kerning between
    // them and the rest could take back.
    constexpr qsizetype kLong = 1024;
    if (text.size() > static_cast<std::size_t>(kLong) && !font.isSymbol()) {
        const QString& shown = shownText(font, text);
        const QFontMetricsF& metrics = fonts_.get(font).metrics;
        const double scale = TwipsScale::ofPrimaryScreen().x;
        for (qsizetype start = 0; start < shown.size();) {
            qsizetype end = shown.indexOf(QLatin1Char('\n'), start);
            if (end < 0) end = shown.size();
            for (qsizetype part = kLong / 2; part < end - start; part *= 8) {
                const double width =
                    (metrics.horizontalAdvance(shown.mid(start, part)) - metrics.height()) * scale;
                if (width >= enough) return width;
            }
            start = end + 1;
        }
    }
    return measureText(font, text).width;
}

void QtPlatform::prepareFonts(const std::vector<Font>& fonts) {
    QTimer::singleShot(0, this, [this, fonts] {
        for (const Font& font : fonts) fonts_.forPainter(font);
    });
}

BoxAnswer QtPlatform::showMessageBox(const Form* owner, const std::string& text, const std::string& title,
                                     MessageBoxStyle style) {
    const BoxButtons buttons = style.buttons;
    QMessageBox box(owner ? windowOf(*owner) : nullptr);
    box.setTextFormat(Qt::PlainText);
    box.setText(displayText(text));
    box.setWindowTitle(displayText(title));
    switch (style.icon) {
        case BoxIcon::Stop: box.setIcon(QMessageBox::Critical); break;
        case BoxIcon::Question: box.setIcon(QMessageBox::Question); break;
        case BoxIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
        case BoxIcon::Information: box.setIcon(QMessageBox::Information); break;
        case BoxIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    }
    const std::vector<Choice>& choices = choicesOf(buttons);
    std::map<QAbstractButton*, BoxAnswer> answers;
    for (const Choice& c : choices) answers[box.addButton(c.button)] = c.answer;
    box.setDefaultButton(choices.front().button);
    // Escape and the close button give the way out: Cancel, No, or the only button.
    QAbstractButton* escape = box.button(choices.back().button);
    if (buttons == BoxButtons::AbortRetryIgnore) escape = box.button(QMessageBox::Abort);
    box.setEscapeButton(escape);
    if (style.foreground) {
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        QTimer::singleShot(0, &box, [&box] {
            box.raise();
            box.activateWindow();
        });
    }
    box.exec();
    // The program ended while the box was up (a timer's handler exited): nobody reads on.
    if (ended()) return answerThatGoesNoFurther(buttons);
    const auto it = answers.find(box.clickedButton());
    return it != answers.end() ? it->second : answers[escape];
}

void QtPlatform::shellOpen(const Form*, const std::string& address) {
    // A failure (no browser) is silent, as the callers expect.
    QDesktopServices::openUrl(QUrl(QString::fromStdString(windows1252ToUtf8(address)), QUrl::TolerantMode));
}

ProgramStart QtPlatform::startProgram(const std::string& path) {
    // By its full path, detached, without a shell: blanks in the path are part of it.
    qint64 pid = 0;
    if (!QProcess::startDetached(nativePath(path), {}, QString(), &pid)) return ProgramStart{};
    return ProgramStart{pid, false};
}

void QtPlatform::showCursor(bool show) {
    cursorCount_ += show ? 1 : -1;
    const bool hide = cursorCount_ < 0 && !host_;  // the host's pointer is the host's
    if (hide == pointerHidden_) return;
    pointerHidden_ = hide;
    if (hide) {
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    } else {
        QGuiApplication::restoreOverrideCursor();
        flushDisplay();
    }
}

bool QtPlatform::topLevelWindowExists(const std::string& caption) {
    // Drawing into a host, the saver has no window of its own, and the host starts one saver
    // for each of its windows.
    if (host_) return false;
    return search_.exists(displayText(caption));
}

bool QtPlatform::takeInstanceLock(const std::string& name) { return instanceLocks_.take(QString::fromStdString(name)); }

void QtPlatform::endLoop() {
    // Every form is over: its timers stop, its window goes, and the handler that ended the
    // program gets no more events (a key's key-press after its key-down, for one).
    for (FormWindow* w : windows_) {
        if (Form* f = w->form())
            for (const auto& t : f->timers()) w->timerChanged(*t);
        w->hide();
    }
    flushDisplay();
    QCoreApplication::exit(0);
}

LocalDateTime QtPlatform::now() {
    const QDateTime t = QDateTime::currentDateTime();
    return LocalDateTime{t.date().year(), t.date().month(), t.date().day(),
                         t.time().hour(), t.time().minute(), t.time().second(), t.time().msec()};
}

ShortDateForm QtPlatform::shortDateForm() {
    return shortDateFormOfPattern(QLocale::system().dateFormat(QLocale::ShortFormat).toStdString());
}

ShortTimeForm QtPlatform::shortTimeForm() {
    return shortTimeFormOfPattern(QLocale::system().timeFormat(QLocale::ShortFormat).toStdString());
}

QString QtPlatform::imagePath(const std::string& name) const {
    return nativePath(folder_) + QStringLiteral("/images/") + QString::fromStdString(name) + QStringLiteral(".png");
}

const QPixmap& QtPlatform::image(const std::string& name) {
    auto it = images_.find(name);
    if (it == images_.end()) it = images_.emplace(name, QPixmap(imagePath(name))).first;
    return it->second;
}

SizeF QtPlatform::imageSizeTwips(const std::string& name) {
    // The size from the file's header; the pixels wait until the picture is shown.
    const auto cached = images_.find(name);
    const QSizeF size = cached != images_.end() ? cached->second.deviceIndependentSize()
                                                : QSizeF(QImageReader(imagePath(name)).size());
    const TwipsScale s = TwipsScale::ofPrimaryScreen();
    return SizeF{std::max(0.0, size.width()) * s.x, std::max(0.0, size.height()) * s.y};
}

FormWindow* QtPlatform::windowOf(const Form& form) const {
    for (FormWindow* w : windows_)
        if (w->form() == &form) return w;
    return nullptr;
}

void QtPlatform::openWindow(Form& form) {
    auto* window = new FormWindow(*this, form);
    windows_.push_back(window);
    if (!host_) search_.claim(displayText(form.caption()));
    window->showAsForm();
}

void QtPlatform::closeWindow(Form& form) {
    if (FormWindow* window = windowOf(form)) {
        search_.release(window->windowTitle());
        window->detach();
        window->hide();
        windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
        window->deleteLater();  // a handler of the window may still be running
    }
}

void QtPlatform::windowLostForm(FormWindow* window, Form& form) {
    forgetForm(form);
    search_.release(window->windowTitle());
    window->hide();
    windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
    window->deleteLater();
}

void QtPlatform::captionChanged(const QString& before, const QString& after) {
    if (before == after || host_) return;
    search_.release(before);
    search_.claim(after);
}

int QtPlatform::exec() {
    if (ended() || openForms().empty()) return 0;
    return QApplication::exec();
}

}  // namespace fs::qt
