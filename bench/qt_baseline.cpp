// The yardstick for the Linux saver: a bare Qt full-screen window, black, without a pointer,
// running the saver's timers with empty handlers and ending on a key. What the saver costs
// beyond this is what our code and its widgets cost. With --with-text it also shows one line
// in the splash's font, which shows what any text costs: the font system's start. With
// --draws-text it is the yardstick of a program that draws text: every 7 s one random line in
// a random size (12 to 26 points, bold or not) of Verdana or Arial at a random place. With
// --messages FILE as well, the line is one of the file's messages, picked at random: the
// messages a saver run showed, so the yardstick draws the same texts as the saver.
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QRandomGenerator>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace {

class BareWindow final : public QWidget {
public:
    BareWindow(bool withText, bool drawsText, QStringList messages)
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), messages_(std::move(messages)) {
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
        if (drawsText) {
            line_ = new QLabel(this);
            line_->setTextFormat(Qt::PlainText);
            QPalette lp = line_->palette();
            lp.setColor(QPalette::WindowText, Qt::green);
            line_->setPalette(lp);
            connect(&message_, &QTimer::timeout, this, [this] { drawLine(); });
        }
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

private:
    void drawLine() {
        QRandomGenerator* r = QRandomGenerator::global();
        static const char* const words[] = {"Halmoor", "FC", "vs", "Rovers", "Saturday", "15:00", "derby",
                                            "the", "moor", "home", "game", "League", "Cup", "pies"};
        QString text;
        if (!messages_.isEmpty()) {
            text = messages_[r->bounded(static_cast<int>(messages_.size()))];
        } else {
            for (int i = 0, n = r->bounded(4, 14); i < n; ++i)
                text += QLatin1String(words[r->bounded(14)]) + QLatin1Char(' ');
        }
        QFont f(QLatin1String(r->bounded(10) >= 4 ? "Verdana" : "Arial"), r->bounded(12, 27));
        f.setBold(r->bounded(2) == 1);
        line_->setFont(f);
        line_->setText(text.trimmed());
        line_->adjustSize();
        line_->move(r->bounded(std::max(1, width() - line_->width())), height() * 3 / 4 + r->bounded(height() / 8));
        line_->show();
    }

protected:
    void keyPressEvent(QKeyEvent*) override { QCoreApplication::quit(); }

private:
    QTimer splash_, arm_, message_, panelUp_, panelDown_;
    QLabel* line_ = nullptr;
    QStringList messages_;
};

// One message a line, each line break within a message written as the four characters \r\n.
QStringList readMessages(const QString& path) {
    QStringList messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) qFatal("qt_baseline: cannot read %s", qPrintable(path));
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.isEmpty()) messages << QString::fromUtf8(line).replace(QLatin1String("\\r\\n"), QLatin1String("\n"));
    if (messages.isEmpty()) qFatal("qt_baseline: no messages in %s", qPrintable(path));
    return messages;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    const QStringList args = QCoreApplication::arguments();
    const qsizetype file = args.indexOf(QStringLiteral("--messages")) + 1;
    const QStringList messages = file > 0 && file < args.size() ? readMessages(args[file]) : QStringList();
    BareWindow window(args.contains(QStringLiteral("--with-text")), args.contains(QStringLiteral("--draws-text")),
                      messages);
    window.setGeometry(QGuiApplication::primaryScreen()->geometry());
    window.showFullScreen();
    return QApplication::exec();
}
