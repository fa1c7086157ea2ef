// The yardstick for the Linux saver: a bare Qt full-screen window, black, without a pointer,
// running the saver's timers with empty handlers and ending on a key. What the saver costs
// beyond this is what our code and its widgets cost. With --with-text it also shows one line
// in the splash's font, which shows what any text costs: the font system's start.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace {

class BareWindow final : public QWidget {
public:
    explicit BareWindow(bool withText) : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint) {
        setWindowTitle(QStringLiteral("Baseline Window"));
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::black);
        setPalette(p);
        setAutoFillBackground(true);
        for (QTimer* t : {&splash_, &arm_, &message_, &panelUp_, &panelDown_}) {
            t->setTimerType(Qt::PreciseTimer);
            t->setParent(this);
        }
        splash_.setInterval(1500);
        arm_.setInterval(3600);
        message_.setInterval(7000);
        panelUp_.setInterval(60000);
        panelDown_.setInterval(10000);
        connect(&splash_, &QTimer::timeout, this, [this] { message_.start(); });
        connect(&arm_, &QTimer::timeout, this, [this] {
            arm_.stop();
            splash_.stop();
        });
        connect(&panelUp_, &QTimer::timeout, this, [this] {
            message_.stop();
            panelDown_.start();
        });
        connect(&panelDown_, &QTimer::timeout, this, [this] {
            panelDown_.stop();
            message_.start();
        });
        if (withText) {
            auto* line = new QLabel(QStringLiteral("Marrowfen Entertainment UK presents..."), this);
            line->setFont(QFont(QStringLiteral("Verdana"), 11, QFont::Bold));
            line->move(40, 40);
        }
        splash_.start();
        arm_.start();
        panelUp_.start();
    }

protected:
    void keyPressEvent(QKeyEvent*) override { QCoreApplication::quit(); }

private:
    QTimer splash_, arm_, message_, panelUp_, panelDown_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    BareWindow window(QCoreApplication::arguments().contains(QStringLiteral("--with-text")));
    window.setGeometry(QGuiApplication::primaryScreen()->geometry());
    window.showFullScreen();
    return QApplication::exec();
}
