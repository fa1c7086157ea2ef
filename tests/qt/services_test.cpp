// The desktop's services: message boxes, the shell, starting programs, the single-instance
// test without X11, the command text.
#include <QAbstractButton>
#include <QDesktopServices>
#include <QFile>
#include <QLockFile>
#include <QMessageBox>
#include <QTimer>
#include <QUrl>

#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "qt_fixture.h"

namespace fs::test {
namespace {

// Checks the platform's desktop services by standing on their far side: a timer presses the
// buttons of a message box, a URL handler catches what the shell would open, a script leaves a
// marker file, and a second lock object or a forked process competes for the locks. Two tests need
// no platform and call the conversion and comparison functions directly. Environment variables
// belong to the whole process, so the tests that change them put them back for those that follow.
struct SeenBox {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text, title;
    QList<QMessageBox::StandardButton> buttons;
    bool onTop = false;
};

// Answers the next message box with `press` once it is up, noting what it showed.
void answerNextBox(SeenBox& seen, QMessageBox::StandardButton press) {
    // Call this before opening the box: messageBox() blocks until it is answered, and the timer
    // fires from the box's own event loop. `seen` is held by reference and must outlive the box.
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &seen, press] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // No box is up yet, so the next tick looks again; no guess is needed about how long a box
        // takes to appear.
        if (!box) return;
        seen.icon = box->icon();
        seen.text = box->text();
        seen.title = box->windowTitle();
        seen.onTop = box->windowFlags() & Qt::WindowStaysOnTopHint;
        for (QAbstractButton* b : box->buttons()) seen.buttons.push_back(box->standardButton(b));
        // The order of buttons in a box depends on the desktop's layout. Sorted by value, Yes
        // comes before No, as the expected lists have it.
        std::sort(seen.buttons.begin(), seen.buttons.end());
        // Everything is read before this click, since it ends the box.
        box->button(press)->click();
        // The timer is still inside its own signal here, so its deletion waits for the event loop.
        poll->deleteLater();
    });
    poll->start();
}

// The style goes in and `press` is the button to push; the other fields are what the box must then
// show and return.
struct BoxCase {
    MessageBoxStyle style;
    QMessageBox::StandardButton press;
    QMessageBox::Icon icon;
    QList<QMessageBox::StandardButton> buttons;  // sorted
    BoxAnswer answer;
    bool onTop;
};

class MessageBoxes : public QtPlatformTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(MessageBoxes, CarryTheIconButtonsAndAnswerOfTheirStyle) {
    const BoxCase c = GetParam();
    SeenBox seen;
    answerNextBox(seen, c.press);
    // The literal is split after \xA3 because a hex escape would take the following 3 as another
    // digit. The text goes in as Windows-1252 with CR LF line ends and must come out as Unicode
    // with bare line feeds, the <b> untouched.
    const BoxAnswer answer = platform->messageBox("Line one <b>\r\n\r\nline \xA3" "3", "Halmoor FC error!", c.style);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(seen.icon, c.icon);
    EXPECT_EQ(seen.buttons, c.buttons);
    EXPECT_EQ(seen.text, QString::fromUtf8("Line one <b>\n\nline \xC2\xA3" "3"));
    EXPECT_EQ(seen.title, QStringLiteral("Halmoor FC error!"));
    EXPECT_EQ(seen.onTop, c.onTop);
}

// The last two cases share a style and differ in the button pressed, which shows that the answer
// follows the button and is not a fixed default.
INSTANTIATE_TEST_SUITE_P(
    Styles, MessageBoxes,
    ::testing::Values(BoxCase{MessageStyle::Stop, QMessageBox::Ok, QMessageBox::Critical, {QMessageBox::Ok}, BoxAnswer::Ok, false},
                      BoxCase{MessageStyle::Exclamation, QMessageBox::Ok, QMessageBox::Warning, {QMessageBox::Ok}, BoxAnswer::Ok, false},
                      BoxCase{MessageStyle::Information, QMessageBox::Ok, QMessageBox::Information, {QMessageBox::Ok}, BoxAnswer::Ok, false},
                      BoxCase{MessageStyle::QuestionYesNoFront, QMessageBox::Yes, QMessageBox::Question,
                              {QMessageBox::Yes, QMessageBox::No}, BoxAnswer::Yes, true},
                      BoxCase{MessageStyle::QuestionYesNoFront, QMessageBox::No, QMessageBox::Question,
                              {QMessageBox::Yes, QMessageBox::No}, BoxAnswer::No, true}));

// The URL handler is called by the name of its slot, which needs the meta-object: hence Q_OBJECT
// here and the .moc include at the end.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.push_back(url); }
};

using Services = QtPlatformTest;

TEST_F(Services, TheShellOpensTheAddressAsBuilt) {
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    platform->shellOpen(nullptr, "https://example.test/football/bounce.cgi?devname=halmoor&v=1&where=cheapcalls");
    // Removed before the first assertion that can leave the test early, so the handler does not
    // outlast the catcher on the stack.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0].toString(),
              QStringLiteral("https://example.test/football/bounce.cgi?devname=halmoor&v=1&where=cheapcalls"));
}

TEST_F(Services, ProgramsStartByTheirFullPathWithoutAShell) {
    std::filesystem::create_directories(folder.file("with blank"));
    // Both the folder and the file have a blank in their names, so a path split at blanks would
    // start nothing.
    const std::string program = folder.file("with blank") + "/setup tool.sh";
    const std::string marker = folder.file("started");
    folder.write("with blank/setup tool.sh", "#!/bin/sh\necho ran > '" + marker + "'\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);

    EXPECT_GT(platform->startProgram(program).process, 0);
    // The program runs on its own time, so the marker is polled for: 200 rounds of 10 ms, about
    // two seconds at most.
    for (int i = 0; i < 200 && !folder.exists("started"); ++i) QTest::qWait(10);
    EXPECT_TRUE(folder.exists("started"));
    EXPECT_EQ(platform->startProgram(folder.file("setup_marrowfen_internet_access.exe")).process, 0);
    EXPECT_EQ(platform->startProgram(folder.file("with")).process, 0);  // never split at the blank
}

// A window's name (Unicode) against a caption of ours (Windows-1252), by the port's one rule.
TEST(WindowNames, BearACaptionByThePortsRuleAndNeverThroughALetterTheCodePageLacks) {
    // The row with the Cyrillic o has a caption with a question mark, which is what a lossy
    // conversion to the code page would make of that name. Comparing converted names would wrongly
    // match there, so a letter without a place in the code page must fail the match.
    const struct {
        const char* name;     // UTF-8
        const char* caption;  // Windows-1252
        bool bears;
    } cases[] = {
        {"Screensaver Main Form", "screensaver MAIN form", true},
        {"CAF\xC3\x89 \xC5\xA0KODA \xC5\xB8", "caf\xE9 \x9Akoda \xFF", true},  // É, Š and Ÿ
        {"\xE2\x82\xAC 5", "\x80 5", true},                                      // the euro sign
        {"Screensaver Main Form 2", "Screensaver Main Form", false},
        {"Screensaver Main F\xD0\xBErm", "Screensaver Main F?rm", false},           // a Cyrillic o
        {"\xEF\xBF\xBD", "\x81", false},                                         // no character at all
        {"STRASSE", "stra\xDF" "e", false},                                       // ß has no capital here
        {"", "", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qt::bearsCaption(QString::fromUtf8(c.name), c.caption), c.bears) << c.name;
}

TEST_F(Services, WithoutX11ALockStandsForTheSaversWindow) {
    const std::string caption = "Screensaver Main Form";
    // A lock left held under this caption would make the later checks pass for the wrong reason.
    ASSERT_FALSE(platform->topLevelWindowExists(caption));
    {
        Form form("screenSaverWindow", *platform);
        form.setCaption(caption);
        platform->showForm(form);
        EXPECT_TRUE(platform->topLevelWindowExists(caption));
        EXPECT_TRUE(platform->topLevelWindowExists("screensaver MAIN form")) << "captions compare regardless of case";
        EXPECT_FALSE(platform->topLevelWindowExists("Screensaver Main"));
        EXPECT_FALSE(platform->topLevelWindowExists("Screensaver Main Form 2"));
        // Another saver sees the lock, as a second process would.
        QLockFile other(qt::WindowSearch::lockPath(QString::fromStdString(caption)));
        // A wait of 0 makes the attempt return at once. QLockFile refuses a second object even
        // within one process, so this one can play the other saver.
        EXPECT_FALSE(other.tryLock(0));
        // Closing the form has to free the lock; the form object itself is still alive at this
        // point.
        platform->closeForm(form);
    }
    EXPECT_FALSE(platform->topLevelWindowExists(caption));
    // A lock held by another live process counts; a dead one's does not.
    QLockFile held(qt::WindowSearch::lockPath(QString::fromStdString(caption)));
    // No form with this caption is open now, so the lock alone must make the search answer yes.
    ASSERT_TRUE(held.tryLock(0));
    EXPECT_TRUE(platform->topLevelWindowExists(caption));
    held.unlock();
    EXPECT_FALSE(platform->topLevelWindowExists(caption));
}

TEST_F(Services, TheInstanceLockIsHeldUntilTheProcessEndsAndRefusedWhileAnotherHoldsIt) {
    const QString path = qt::InstanceLocks::lockPath(QStringLiteral("halmoor-adapter-test-lock"));
    ASSERT_FALSE(path.isEmpty());
    // Encoded before the fork: the child of a threaded program may only make plain system calls.
    const QByteArray encoded = QFile::encodeName(path);
    // Another process holds it: a child that takes the lock and waits to be told to go.
    int go[2], ready[2];
    // Two pipes keep the processes in step: `ready` tells the parent how the child's locking went,
    // and `go` tells the child to end.
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = ::open(encoded.constData(), O_RDWR | O_CREAT, 0600);
        const bool locked = fd >= 0 && ::flock(fd, LOCK_EX) == 0;
        char byte = locked ? 'y' : 'n';
        // The read blocks with the lock still held until the parent writes its byte. The child
        // leaves by _exit, so it runs none of the parent's exit handlers and no further tests.
        if (::write(ready[1], &byte, 1) != 1 || ::read(go[0], &byte, 1) < 0) _exit(1);
        _exit(0);
    }
    char byte = 0;
    // Waiting for this byte makes sure the child has tried for the lock before the platform does;
    // 'n' means it failed.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 'y');
    EXPECT_FALSE(platform->takeInstanceLock("halmoor-adapter-test-lock"));
    // Its end frees the lock, with no file to clear up.
    ASSERT_EQ(::write(go[1], "g", 1), 1);
    int status = 0;
    // Once the child is reaped its descriptors are closed and its lock is gone, so the next
    // attempt cannot race with it.
    waitpid(child, &status, 0);
    for (int fd : {go[0], go[1], ready[0], ready[1]}) ::close(fd);
    EXPECT_TRUE(platform->takeInstanceLock("halmoor-adapter-test-lock"));
    EXPECT_TRUE(platform->takeInstanceLock("halmoor-adapter-test-lock")) << "held already";
    const int probe = ::open(encoded.constData(), O_RDWR);
    ASSERT_GE(probe, 0);
    // An flock belongs to the open file, not the process, so a fresh descriptor is refused even
    // here. LOCK_NB returns the refusal where a plain lock would wait forever.
    EXPECT_NE(::flock(probe, LOCK_EX | LOCK_NB), 0) << "this process holds it";
    ::close(probe);
    QFile::remove(path);
}

TEST(CommandText, ArgumentsJoinWithOneBlankInTheCodePage) {
    char program[] = "fixturesaver", a[] = "/c:1234", b[] = "x\xC2\xA3";
    char* argv[] = {program, a, b, nullptr};
    // The program's own name is left out, and the two UTF-8 bytes C2 A3 become the single byte A3.
    // With a count of 1 there are no arguments and the text is empty.
    EXPECT_EQ(qt::commandText(3, argv), "/c:1234 x\xA3");
    EXPECT_EQ(qt::commandText(1, argv), "");
}

TEST_F(Services, TheUserSettingsFolderIsReadFromTheEnvironmentEachTime) {
    // The suite's main points XDG_CONFIG_HOME at a folder of its own.
    const std::string configHome = std::getenv("XDG_CONFIG_HOME");
    EXPECT_EQ(platform->userSettingsFolder(), configHome + "/halmoor-fc-screensaver");
    ::unsetenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // Without XDG_CONFIG_HOME the folder lies under .config in the home folder, and without HOME
    // as well it is empty. `configHome` is a copy, so it survives the unsetting and can be put
    // back.
    EXPECT_EQ(platform->userSettingsFolder(), home ? std::string(home) + "/.config/halmoor-fc-screensaver" : "");
    ::setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
}

// The locks live only in a folder of the user's alone. A runtime folder that is open to others,
// another user's, or a link is passed over for the user's cache folder, made 0700 with its
// parents; nothing is ever put under a name another user could have made first.
TEST_F(Services, TheLocksLiveOnlyInAFolderOfTheUsersAlone) {
    namespace stdfs = std::filesystem;
    const std::string saved = qgetenv("XDG_RUNTIME_DIR").toStdString();
    const std::string savedCache = qgetenv("XDG_CACHE_HOME").toStdString();
    // This folder is not made here: the code under test has to create it, and its permissions are
    // checked at the end.
    const std::string cache = folder.file("cache");
    qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(cache));
    const std::string own = folder.file("cache/halmoor-fc-screensaver");
    stdfs::create_directory(folder.file("open"));
    // Permissions are set in a step of their own because create_directory is subject to the
    // process's umask.
    stdfs::permissions(folder.file("open"), stdfs::perms::owner_all | stdfs::perms::others_all);
    stdfs::create_directory(folder.file("private"));
    stdfs::permissions(folder.file("private"), stdfs::perms::owner_all);
    stdfs::create_directory_symlink(folder.file("private"), folder.file("link"));
    stdfs::create_directory(folder.file("theirs"));
    stdfs::permissions(folder.file("theirs"), stdfs::perms::owner_all);
    // Giving a folder away takes root. For other users this is false, and the last case falls back
    // to the open folder, which expects the same result.
    const bool canGiveAway = ::geteuid() == 0 && ::chown(folder.file("theirs").c_str(), 65534, 65534) == 0;
    const struct {
        const char* name;
        std::string runtime, expected;
    } cases[] = {
        {"a private runtime folder", folder.file("private"), folder.file("private")},
        {"one open to others", folder.file("open"), own},
        {"a link to a private one", folder.file("link"), own},
        {"none", "", own},
        {"another user's", canGiveAway ? folder.file("theirs") : folder.file("open"), own},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The variable is really unset for this case, not set to an empty string.
        if (c.runtime.empty()) qunsetenv("XDG_RUNTIME_DIR");
        else qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(c.runtime));
        EXPECT_EQ(qt::privateLockFolder().toStdString(), c.expected);
        const QString lock = qt::InstanceLocks::lockPath(QStringLiteral("halmoor-adapter-test-lock"));
        // The added slash makes the match end at a whole folder name, so a sibling whose name
        // merely begins the same does not pass.
        EXPECT_TRUE(lock.startsWith(QString::fromStdString(c.expected) + QLatin1Char('/'))) << lock.toStdString();
    }
    // Both the cache folder and the one inside it were created by the calls above. The mask leaves
    // the nine access bits to compare, which must be 0700.
    EXPECT_EQ(stdfs::status(cache).permissions() & stdfs::perms::all, stdfs::perms::owner_all);
    EXPECT_EQ(stdfs::status(own).permissions() & stdfs::perms::all, stdfs::perms::owner_all);
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(saved));
    // An empty saved value is taken to mean that the variable was not set before.
    if (savedCache.empty()) qunsetenv("XDG_CACHE_HOME");
    else qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(savedCache));
}

}  // namespace
}  // namespace fs::test

#include "services_test.moc"
