// A form shown as a native window: controls where the form puts them, changes mirrored both
// ways, timers, input routed back to the form in twips, and the painting of drawn elements.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/form.h"
#include "platform/win32/form_window.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32_encoding.h"

#include <commctrl.h>

namespace fs::win32 {
namespace {

// Reads a top-level window's caption or a control's text alike. At most 511 characters fit beside
// the terminating null; longer text comes back cut, and a window without text gives an empty
// string.
std::string windowText(HWND hwnd) {
    char buffer[512] = {};
    GetWindowTextA(hwnd, buffer, sizeof(buffer));
    return buffer;
}

std::string className(HWND hwnd) {
    char buffer[64] = {};
    GetClassNameA(hwnd, buffer, sizeof(buffer));
    return buffer;
}

// The form's client area as the window paints it, pixel by pixel.
class Snapshot {
public:
    // Has the window paint into an off-screen bitmap the size of its client area, so the pixels
    // read later don't depend on what covers the window on the screen.
    Snapshot(FormWindow& window) {
        GetClientRect(window.hwnd(), &client_);
        HDC screen = GetDC(nullptr);
        dc_ = CreateCompatibleDC(screen);
        // The bitmap is made to match the screen's DC and not dc_: a fresh memory DC holds a
        // one-pixel monochrome bitmap, and a bitmap matched to that would lose the colours the
        // tests compare.
        bitmap_ = CreateCompatibleBitmap(screen, client_.right, client_.bottom);
        ReleaseDC(nullptr, screen);
        old_ = SelectObject(dc_, bitmap_);
        window.paint(dc_, client_);
    }
    // GDI wants a bitmap out of its DC before it is deleted, so the DC's first bitmap goes back
    // in, then the snapshot's bitmap goes, then the DC.
    ~Snapshot() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    // Outside the bitmap GetPixel gives CLR_INVALID, which equals no RGB colour: count() passes
    // over such pixels, while ink() would take them as ink, so its rectangle must lie within the
    // client area.
    COLORREF at(int x, int y) const { return GetPixel(dc_, x, y); }
    int count(const RECT& r, COLORREF colour) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (GetPixel(dc_, x, y) == colour) ++n;
        return n;
    }
    // The smallest rectangle holding every pixel in `r` that differs from `background`.
    RECT ink(const RECT& r, COLORREF background) const {
        // Starts inside out so that the first differing pixel sets all four sides. Right and
        // bottom are exclusive: a lone pixel at (5, 7) gives {5, 7, 6, 8}. With no differing pixel
        // the inverted rectangle comes back as it is.
        RECT out{r.right, r.bottom, r.left, r.top};
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (GetPixel(dc_, x, y) != background) {
                    out.left = std::min<LONG>(out.left, x);
                    out.top = std::min<LONG>(out.top, y);
                    out.right = std::max<LONG>(out.right, x + 1);
                    out.bottom = std::max<LONG>(out.bottom, y + 1);
                }
        return out;
    }

private:
    RECT client_{};
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

// Builds one form with a panel holding a label and a button, and beside it a text box, two buttons
// and a frame. Positions are in twips, 1440 to the inch, so at 96 DPI a pixel is 15 twips and the
// 9000 by 6000 form is 600 by 400 pixels. The form isn't shown yet, so a test can still change it
// before calling show().
class FormWindowTest : public ::testing::Test {
protected:
    FormWindowTest() : form("adapterTestForm", platform) {
        form.setCaption("Halmoor adapter test form");
        form.setBorderStyle(BorderStyle::FixedSingle);
        form.setBackColour(Colour::rgb(10, 20, 30));
        form.move(0, 0);
        form.setSize(9000, 6000);

        panel = &form.add(ElementKind::Panel, "panel");
        panel->setBackColour(Colour::rgb(255, 255, 0));
        panel->move(300, 300);
        panel->setSize(3600, 2400);

        label = &form.add(ElementKind::Label, "label", panel);
        // Transparent, so the panel's yellow is expected between the red letters; the painting
        // tests count both colours in the label's rectangle.
        label->setTransparent(true);
        label->setForeColour(Colour::rgb(255, 0, 0));
        label->setFont(Font{"Verdana", 12, true, false});
        label->move(150, 150);
        // No size is set for the label: its rectangle follows from its text and font, which is why
        // the tests ask pixelRect() for it.
        label->setAutoSize(true);
        label->setText("Fish & Chips");

        inner = &form.add(ElementKind::Button, "inner", panel);
        // Relative to the panel: 300 + 150 and 300 + 1500 put the button at (450, 1800) on the
        // form, which is pixel (30, 120) at 96 DPI.
        inner->move(150, 1500);
        inner->setSize(1800, 450);
        inner->setText("&Install now");
        inner->setAccessKeys(true);

        text = &form.add(ElementKind::TextBox, "text");
        text->move(4500, 300);
        text->setSize(1200, 375);
        text->setText("7");
        text->setToolTip("Enter delay in seconds");

        ok = &form.add(ElementKind::Button, "ok");
        ok->move(4500, 1200);
        ok->setSize(1215, 375);
        // Has an "&" but doesn't ask for access keys, so the character has to appear as itself;
        // "&Cancel" below is the opposite case.
        ok->setText("Fish & Chips");

        cancel = &form.add(ElementKind::Button, "cancel");
        cancel->move(6000, 1200);
        cancel->setSize(1335, 375);
        cancel->setText("&Cancel");
        cancel->setAccessKeys(true);

        frame = &form.add(ElementKind::Frame, "frame");
        frame->move(4500, 2100);
        frame->setSize(3000, 1500);
        frame->setText("Screensaver settings");
        frame->setBackColour(Colour::systemColour(SystemColour::MenuBar));

        // The counters tell which handler ran. The cancel button gets none here; tests that need
        // one set their own.
        ok->onClick = [this] { ++okClicks; };
        inner->onClick = [this] { ++innerClicks; };
        form.onClick = [this] { ++formClicks; };
        form.onUnload = [this] { ++unloads; };
    }

    // Shows the form and gives its first messages 50 ms to be handled before fetching the window.
    // It returns void because ASSERT_NE needs that.
    void show() {
        platform.showForm(form);
        platform.pumpFor(50);
        window = platform.formWindow(form);
        ASSERT_NE(window, nullptr);
        hwnd = window->hwnd();
    }
    POINT pixelCentre(const Element& e) const {
        const RECT r = window->pixelRect(e);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // Posts and then pumps, so the message passes through the platform's message loop as real
    // input does. A sent message would go straight to the window procedure and skip what the loop
    // does with keys, such as access keys and Enter.
    void post(HWND target, UINT message, WPARAM w, LPARAM l) {
        PostMessageA(target, message, w, l);
        platform.pumpFor(30);
    }
    // Packs a point as mouse messages carry it: x in the low word, y in the high word, in client
    // pixels.
    static LPARAM at(POINT p) { return MAKELPARAM(p.x, p.y); }

    // Declared before the form, which is built with it: members are destroyed in reverse order, so
    // the platform outlives the form.
    Win32Platform platform;
    Form form;
    Element* panel = nullptr;
    Element* label = nullptr;
    Element* inner = nullptr;
    Element* text = nullptr;
    Element* ok = nullptr;
    Element* cancel = nullptr;
    Element* frame = nullptr;
    // Both stay null until show() has run, and so does whatever a test would derive from them.
    FormWindow* window = nullptr;
    HWND hwnd = nullptr;
    int okClicks = 0, innerClicks = 0, formClicks = 0, unloads = 0;
};

TEST_F(FormWindowTest, NativeControlsStandWhereTheFormPutsThem) {
    show();
    EXPECT_EQ(windowText(hwnd), "Halmoor adapter test form");
    const struct {
        Element* element;
        const char* cls;
    } cases[] = {{text, "Edit"}, {ok, "Button"}, {cancel, "Button"}, {inner, "Button"}};
    for (const auto& c : cases) {
        HWND control = window->controlOf(*c.element);
        // Stops the test here on a null handle, since the calls below need a real window.
        ASSERT_NE(control, nullptr) << c.element->name();
        EXPECT_STRCASEEQ(className(control).c_str(), c.cls) << c.element->name();
        RECT r;
        GetWindowRect(control, &r);
        // GetWindowRect answers in screen coordinates and pixelRect() in the form's client
        // coordinates. Counting the rectangle as two points moves both its corners at once.
        MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&r), 2);
        const RECT wanted = window->pixelRect(*c.element);
        EXPECT_EQ(r.left, wanted.left) << c.element->name();
        EXPECT_EQ(r.top, wanted.top) << c.element->name();
        EXPECT_EQ(r.right, wanted.right) << c.element->name();
        EXPECT_EQ(r.bottom, wanted.bottom) << c.element->name();
    }
    // A button inside a panel sits at the panel's position plus its own.
    const RECT innerRect = window->pixelRect(*inner);
    // The twips are added before they are converted, so rounding happens once: 450 twips are 30
    // pixels at 96 DPI.
    EXPECT_EQ(innerRect.left, twipsToPixels(300 + 150, window->dpi()));
    EXPECT_EQ(window->controlOf(*frame), nullptr);  // drawn, as labels are
    // Only elements that ask for access keys read "&" as one.
    EXPECT_EQ(windowText(window->controlOf(*ok)), "Fish && Chips");
    // In a native button's caption "&C" makes C the access key and "&&" shows a single "&", so the
    // plain caption is doubled and this one is passed on as it stands.
    EXPECT_EQ(windowText(window->controlOf(*cancel)), "&Cancel");
    EXPECT_EQ(windowText(window->controlOf(*text)), "7");
}

TEST_F(FormWindowTest, TooltipsCoverControlsAndDrawnElementsThatHaveOne) {
    label->setToolTip("Click here to go to the Cheap Calls web site!");
    show();
    // Two tools: the text box's from the fixture and the label's set above. Elements without a
    // tooltip must add none.
    EXPECT_EQ(SendMessageA(window->tooltips(), TTM_GETTOOLCOUNT, 0, 0), 2);
    std::vector<std::string> texts;
    for (int i = 0; i < 2; ++i) {
        char buffer[256] = {};
        TTTOOLINFOA tool{};
        // The V2 size leaves out the structure's last member, which some versions of the common
        // controls refuse to accept.
        tool.cbSize = TTTOOLINFOA_V2_SIZE;
        // The control copies the tool's text into this buffer, so it has to be in place before the
        // call.
        tool.lpszText = buffer;
        ASSERT_TRUE(SendMessageA(window->tooltips(), TTM_ENUMTOOLSA, i, reinterpret_cast<LPARAM>(&tool)));
        texts.push_back(buffer);
        // This flag marks a tool tied to a window handle, as for a native control. A drawn element
        // has no window, so its tool carries a rectangle in the form's client area instead.
        if (!(tool.uFlags & TTF_IDISHWND)) {
            // The drawn label's tool covers the label, and nothing once it is hidden.
            const RECT r = window->pixelRect(*label);
            EXPECT_EQ(tool.rect.left, r.left);
            EXPECT_EQ(tool.rect.bottom, r.bottom);
        }
    }
    // Searched for and not compared by index, so the order in which the tools were added doesn't
    // matter.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Enter delay in seconds"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Click here to go to the Cheap Calls web site!"), texts.end());
}

TEST_F(FormWindowTest, AltWithAnAccessKeyPressesItsButton) {
    int cancels = 0;
    cancel->onClick = [&] { ++cancels; };
    show();
    HWND edit = window->controlOf(*text);
    SetFocus(edit);
    // The low word is the repeat count, 1, and bit 29 says that Alt is held. The focus is in the
    // text box, so the key has to find its way from there to "&Cancel".
    post(edit, WM_SYSCHAR, 'c', 1 | (1 << 29));
    platform.pumpFor(50);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(okClicks, 0);
}

TEST_F(FormWindowTest, ANewDpiScalesControlsAndFonts) {
    show();
    const int before = window->dpi();
    RECT outer;
    GetWindowRect(hwnd, &outer);
    // Keeps the top left corner and makes the window half as large again, in step with the DPI: 96
    // becomes 144.
    RECT suggested{outer.left, outer.top, outer.left + (outer.right - outer.left) * 3 / 2,
                   outer.top + (outer.bottom - outer.top) * 3 / 2};
    // The new DPI travels in both words of wParam and the suggested rectangle by pointer in
    // lParam. A sent message is handled before the call returns, so the local rectangle is still
    // there and nothing needs pumping before the checks.
    SendMessageA(hwnd, WM_DPICHANGED, MAKEWPARAM(before * 3 / 2, before * 3 / 2), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(window->dpi(), before * 3 / 2);
    RECT r;
    GetWindowRect(window->controlOf(*ok), &r);
    // At 144 DPI a pixel is 10 twips instead of 15, so the 1215 twips that took 81 pixels at 96
    // DPI now take about 121.
    EXPECT_EQ(r.right - r.left, twipsToPixels(1215, before * 3 / 2));
}

TEST_F(FormWindowTest, TextFlowsBetweenTheFormAndTheTextBoxBothWays) {
    show();
    HWND edit = window->controlOf(*text);
    // Checked without pumping in either direction: a change has to be across by the time the call
    // returns.
    text->setText("12");
    EXPECT_EQ(windowText(edit), "12");
    SetWindowTextA(edit, "7.5 s");
    EXPECT_EQ(text->text(), "7.5 s");
    // Typing reaches the form as well.
    SetFocus(edit);
    // Selects the whole text, so the typed 9 replaces "7.5 s"; without the selection it would be
    // inserted and the text would not be just "9".
    SendMessageA(edit, EM_SETSEL, 0, -1);
    post(edit, WM_CHAR, '9', 1);
    EXPECT_EQ(text->text(), "9");
}

TEST_F(FormWindowTest, ButtonsReportTheirOwnClicksAndHideWithTheirContainer) {
    show();
    // BM_CLICK plays a press and release on the button and is sent, so the handler has run when
    // the count is read.
    SendMessageA(window->controlOf(*ok), BM_CLICK, 0, 0);
    EXPECT_EQ(okClicks, 1);
    EXPECT_TRUE(IsWindowVisible(window->controlOf(*inner)));
    // The button itself is not touched: its own window must disappear and return because its
    // container does.
    panel->setVisible(false);
    EXPECT_FALSE(IsWindowVisible(window->controlOf(*inner)));
    panel->setVisible(true);
    EXPECT_TRUE(IsWindowVisible(window->controlOf(*inner)));
    // Moving the container moves the control with it.
    panel->move(600, 300);
    RECT r;
    GetWindowRect(window->controlOf(*inner), &r);
    MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&r), 2);
    // The panel's new 600 plus the button's own 150 make 750 twips, 50 pixels at 96 DPI.
    EXPECT_EQ(r.left, twipsToPixels(600 + 150, window->dpi()));
}

TEST_F(FormWindowTest, TheCloseButtonAsksTheFormWhichClosesThroughThePlatform) {
    show();
    // Must come before the close: the last form closing counts as the end once the entry routine
    // has returned, and ended() is checked for that below.
    platform.entryReturned();
    SendMessageA(hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(form.isOpen());
    // Closing runs the unload handler, exactly once; ending by exitProcess() runs none, as the
    // test of the end under a box checks.
    EXPECT_EQ(unloads, 1);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_TRUE(platform.ended());  // the last form closed after the entry routine returned
}

// The dialog manager reads Enter as a press of the dialog's default control: without a default
// button it presses nothing, whatever control has the focus.
TEST_F(FormWindowTest, EnterPressesNothingWithoutADefaultButton) {
    int cancels = 0;
    cancel->onClick = [&] { ++cancels; };
    // Set so that Enter is also shown not to fall to the cancel button.
    form.cancelButton = cancel;
    show();
    for (Element* focused : {text, ok, cancel}) {
        HWND control = window->controlOf(*focused);
        SetFocus(control);
        // Repeat count 1 in the low word and the key's scan code from bit 16 up, as a real key
        // press has it. Enter's scan code is 28, which gives 0x001C0001.
        post(control, WM_KEYDOWN, VK_RETURN, 1 | (MapVirtualKeyA(VK_RETURN, MAPVK_VK_TO_VSC) << 16));
        // The counts are not reset between rounds, so a press in an earlier round would fail the
        // later ones too.
        EXPECT_EQ(okClicks + cancels + innerClicks, 0) << focused->name();
    }
}

TEST_F(FormWindowTest, APointerMoveTellsTheButtonsHeld) {
    std::vector<MouseButtons> heard;
    form.onMouseMove = [&](MouseButtons buttons, Modifiers, double, double) { heard.push_back(buttons); };
    show();
    // The three flags of MouseButtons stand for left, right and middle, in that order. The last
    // row adds Shift, which arrives in the same wParam but is no button.
    const struct {
        WPARAM flags;
        MouseButtons buttons;
    } cases[] = {
        {0, MouseButtons{}},
        {MK_LBUTTON, MouseButtons{true, false, false}},
        {MK_RBUTTON, MouseButtons{false, true, false}},
        {MK_MBUTTON, MouseButtons{false, false, true}},
        {MK_LBUTTON | MK_MBUTTON | MK_SHIFT, MouseButtons{true, false, true}},
    };
    for (const auto& c : cases) {
        heard.clear();
        // Pixel (4, 4) is bare form: the nearest element, the panel, starts 300 twips in, at pixel
        // 20 at 96 DPI.
        post(hwnd, WM_MOUSEMOVE, c.flags, at(POINT{4, 4}));
        // Exactly one call for one move; it also guards the heard[0] below.
        ASSERT_EQ(heard.size(), 1u) << c.flags;
        EXPECT_EQ(heard[0], c.buttons) << c.flags;
    }
}

TEST_F(FormWindowTest, AButtonUpWithoutAPressOnTheWindowIsNoClick) {
    show();
    const POINT bare{4, 4};
    // A release alone, as when the press happened in another window. The count must stay at 0 here
    // and reach 1 only with the pair that follows.
    post(hwnd, WM_LBUTTONUP, 0, at(bare));
    EXPECT_EQ(formClicks, 0);
    post(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at(bare));
    post(hwnd, WM_LBUTTONUP, 0, at(bare));
    EXPECT_EQ(formClicks, 1) << "a press and its release is one";
}

// The end while a box shows: the box goes with the windows, it answers what goes no further,
// nothing runs after, and the quit that ended it ends no loop of a later platform.
TEST_F(FormWindowTest, TheEndWhileABoxShowsTakesItDownAndItAnswersWhatGoesNoFurther) {
    Timer& ending = form.addTimer("ending", 300, true);
    // Fires while messageBox() below is still waiting, so the box's own loop delivers it. The call
    // returns to the handler, and the test goes on to check what is left.
    ending.onTimer = [this] { platform.exitProcess(); };
    Timer& after = form.addTimer("after", 100, true);
    int ticksAfter = 0;
    // Counts just the ticks that come after the end; those before it, while the box shows, are
    // allowed.
    after.onTimer = [&] { ticksAfter += platform.ended() ? 1 : 0; };
    show();
    EXPECT_EQ(platform.messageBox("Go on?", "Halmoor adapter test", MessageStyle::QuestionYesNoFront), BoxAnswer::No);
    EXPECT_TRUE(platform.ended());
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(unloads, 0) << "no unload handler runs on the end";
    // Three of the 100 ms intervals pass here, so a timer still running would have ticked.
    platform.pumpFor(300);
    EXPECT_EQ(ticksAfter, 0);
}

TEST(Win32End, ALaterPlatformsBoxIsNotEndedByAnEarlierEnd) {
    {
        // The scope ends the first platform, form before platform, before the second is built on
        // the same thread. A quit message belongs to the thread's queue and not to a platform, so
        // it could outlive the one that posted it.
        Win32Platform first;
        Form shown("firstForm", first);
        shown.setBorderStyle(BorderStyle::FixedSingle);
        shown.setSize(3000, 2000);
        first.showForm(shown);
        first.pumpFor(50);
        first.exitProcess();
        ASSERT_TRUE(first.ended());
    }
    Win32Platform later;
    Form owner("laterForm", later);
    owner.setBorderStyle(BorderStyle::FixedSingle);
    owner.setSize(3000, 2000);
    later.showForm(owner);  // no message handled before the box: a quit left behind stands
    // A box on a thread with a quit left behind ends at once, no button pressed (No); this one
    // waits for the person's Yes.
    const DWORD thread = GetCurrentThreadId();
    std::atomic<bool> pressed{false};
    // messageBox() holds this thread until it is answered, so the press has to come from a second
    // one.
    std::thread person([&] {
        // Looks every 20 ms for up to 250 rounds, about five seconds, so the thread ends even if
        // no box appears.
        for (int i = 0; i < 250 && !pressed; ++i) {
            HWND box = nullptr;
            EnumThreadWindows(
                thread,
                [](HWND h, LPARAM found) {
                    char name[16] = {};
                    GetClassNameA(h, name, sizeof(name));
                    // "#32770" is the system's window class for dialogs, message boxes included.
                    // TRUE goes on to the next window; FALSE below ends the search at the first
                    // match.
                    if (std::string(name) != "#32770" || !IsWindowVisible(h)) return TRUE;
                    *reinterpret_cast<HWND*>(found) = h;
                    return FALSE;
                },
                reinterpret_cast<LPARAM>(&box));
            if (box) {
                // Posted, so this thread doesn't wait for the box's thread to handle the press.
                PostMessageA(GetDlgItem(box, IDYES), BM_CLICK, 0, 0);
                pressed = true;
            }
            Sleep(20);
        }
    });
    const BoxAnswer answer = later.messageBox("Go on?", "Halmoor adapter test", MessageStyle::QuestionYesNoFront);
    // Joined before the checks: a std::thread still joinable when it is destroyed ends the
    // program, and the lambda uses this function's locals.
    person.join();
    EXPECT_TRUE(pressed);
    EXPECT_EQ(answer, BoxAnswer::Yes);
}

// Every top-level window hears of a change of the monitors; the program takes it once, when
// the burst is over, with the maximised form at the screen's size before the handler runs.
TEST_F(FormWindowTest, AChangeOfTheMonitorsIsTakenOnceAfterTheBurstWithTheFormsRefitted) {
    Form saverLike("saverLike", platform);
    saverLike.setBorderStyle(BorderStyle::None);
    saverLike.setShowInTaskbar(false);
    saverLike.setWindowState(WindowState::Maximised);
    show();
    platform.showForm(saverLike);
    platform.pumpFor(50);
    HWND saverWindow = platform.windowOf(saverLike);
    ASSERT_NE(saverWindow, nullptr);
    std::vector<SizeF> heard;
    // Keeps the form's size as it is at the moment of the call, which shows whether the refitting
    // came first.
    platform.onMonitorsChanged = [&] { heard.push_back(SizeF{saverLike.width(), saverLike.height()}); };
    // As if the primary screen had been another size: the change puts the form right again.
    saverLike.setSize(3000, 2000);
    // One message to each of the two windows, as the system would send them. The 800 by 600 they
    // carry need not be the real screen: the checks below use the size the system reports.
    for (HWND w : {hwnd, saverWindow}) SendMessageA(w, WM_DISPLAYCHANGE, 32, MAKELPARAM(800, 600));
    EXPECT_TRUE(heard.empty()) << "taken while the system was still reporting";
    platform.pumpFor(50);
    // The handler refers to locals of this test, while the platform belongs to the fixture and
    // outlives them.
    platform.onMonitorsChanged = nullptr;
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_DOUBLE_EQ(heard[0].width, platform.screenSizeTwips().width);
    EXPECT_DOUBLE_EQ(heard[0].height, platform.screenSizeTwips().height);
    RECT r;
    GetWindowRect(saverWindow, &r);
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYSCREEN));
}

// A form that goes while open takes its window with it, and is no longer the front form.
TEST_F(FormWindowTest, AFormThatGoesWhileOpenTakesItsWindowAndIsNoLongerInFront) {
    show();
    HWND goneWindow = nullptr;
    {
        // Destroyed at the end of the scope without having been closed, which is the case under
        // test.
        Form passing("passingForm", platform);
        passing.setBorderStyle(BorderStyle::FixedSingle);
        passing.setSize(3000, 2000);
        platform.showForm(passing);
        platform.pumpFor(50);
        // Kept outside the scope because the form can't be asked for its window once it is gone;
        // the bare handle can still be checked with IsWindow().
        goneWindow = platform.windowOf(passing);
        ASSERT_NE(goneWindow, nullptr);
        EXPECT_EQ(platform.frontForm(), &passing);
    }
    platform.pumpFor(50);
    EXPECT_FALSE(IsWindow(goneWindow));
    EXPECT_EQ(platform.frontForm(), &form);
    EXPECT_FALSE(platform.ended()) << "going is not closing";
}

TEST_F(FormWindowTest, PaintsTheFormPanelsAndTransparentLabels) {
    show();
    Snapshot shot(*window);
    const COLORREF formColour = RGB(10, 20, 30), yellow = RGB(255, 255, 0), red = RGB(255, 0, 0);
    EXPECT_EQ(shot.at(4, 4), formColour);
    const RECT p = window->pixelRect(*panel);
    // Three pixels in from the panel's corner, clear of the label and of the button, which ends
    // 1950 twips into the panel's 3600 by 2400.
    EXPECT_EQ(shot.at(p.right - 3, p.bottom - 3), yellow);
    // The label draws its text and lets the panel show between the letters.
    const RECT l = window->pixelRect(*label);
    // Counts exact red, so smoothed letter edges, blended with the yellow, don't count. The
    // threshold asks for clear presence and not for an exact shape.
    EXPECT_GT(shot.count(l, red), 20);
    EXPECT_GT(shot.count(l, yellow), 20);
    // The text stays within the size measured for it and fills it.
    const RECT ink = shot.ink(RECT{p.left, p.top, p.right, l.bottom + 10}, yellow);
    const RECT buttonRect = window->pixelRect(*inner);
    EXPECT_GE(ink.left, l.left);
    EXPECT_LE(ink.right, l.right);
    EXPECT_LE(ink.bottom, std::min(l.bottom, buttonRect.top));
    // Text ending well short of the right edge would mean that the measured width and the drawn
    // font disagree; four pixels are allowed.
    EXPECT_GE(ink.right, l.right - 4);
    // A hidden panel takes its children with it.
    panel->setVisible(false);
    // The first snapshot is a finished picture and doesn't follow the change, so a second one is
    // painted.
    Snapshot hidden(*window);
    EXPECT_EQ(hidden.count(l, red), 0);
    EXPECT_EQ(hidden.at(p.right - 3, p.bottom - 3), formColour);
}

// Counts pixels of one colour in a rectangle of what the window shows on the screen.
int shownCount(HWND hwnd, const RECT& r, COLORREF colour) {
    HDC dc = GetDC(hwnd);
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (GetPixel(dc, x, y) == colour) ++n;
    ReleaseDC(hwnd, dc);
    return n;
}

TEST_F(FormWindowTest, AChangeRepaintsWhereTheElementWasAndIsAndNothingElse) {
    show();
    const RECT before = window->pixelRect(*label), panelRect = window->pixelRect(*panel);
    const RECT frameRect = window->pixelRect(*frame);
    const COLORREF red = RGB(255, 0, 0);
    ASSERT_GT(shownCount(hwnd, before, red), 20);
    // GetUpdateRgn fills an existing region and makes none, so an empty one is created first; each
    // call replaces its contents.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    // What the window marks once the change's message is handled.
    auto toRepaint = [&] {
        window->flushRepaint();
        // FALSE leaves the background alone. Reading doesn't clear the update region, so
        // toRepaint() can be called several times for one change.
        GetUpdateRgn(hwnd, region, FALSE);
        return region;
    };
    // Clears whatever is still waiting to be painted, so that what is marked next comes from the
    // change under test. The later steps do the same.
    ValidateRect(hwnd, nullptr);
    // Down by 900 twips, 60 pixels at 96 DPI, from 150 to 1050 in the panel, which is still above
    // the button at 1500.
    label->move(label->left(), label->top() + 900);
    const RECT after = window->pixelRect(*label);
    EXPECT_TRUE(RectInRegion(toRepaint(), &before));
    EXPECT_TRUE(RectInRegion(toRepaint(), &after));
    EXPECT_FALSE(PtInRegion(toRepaint(), 4, 4)) << "the bare form around it";
    EXPECT_FALSE(PtInRegion(toRepaint(), (frameRect.left + frameRect.right) / 2, (frameRect.top + frameRect.bottom) / 2));
    // Painted through the update region only, the window shows the label where it is now.
    UpdateWindow(hwnd);
    // Stops at the label's new top, in case the old and new rectangles overlap.
    EXPECT_EQ(shownCount(hwnd, RECT{before.left, before.top, before.right, std::min(before.bottom, after.top)}, red), 0);
    EXPECT_GT(shownCount(hwnd, after, red), 20);
    // A recolouring repaints the element's own rectangle.
    ValidateRect(hwnd, nullptr);
    label->setForeColour(Colour::rgb(0, 0, 255));
    EXPECT_TRUE(RectInRegion(toRepaint(), &after));
    // A new colour leaves the element's place alone, so the far corner of its container has no
    // reason to be painted.
    EXPECT_FALSE(PtInRegion(toRepaint(), panelRect.right - 3, panelRect.bottom - 3));
    UpdateWindow(hwnd);
    EXPECT_EQ(shownCount(hwnd, after, red), 0);
    EXPECT_GT(shownCount(hwnd, after, RGB(0, 0, 255)), 20);
    // A container that hides takes what it holds: its whole rectangle is repainted.
    ValidateRect(hwnd, nullptr);
    panel->setVisible(false);
    EXPECT_TRUE(RectInRegion(toRepaint(), &panelRect));
    RECT inside{panelRect.left + 2, panelRect.top + 2, panelRect.right - 2, panelRect.bottom - 2};
    HRGN panelRegion = CreateRectRgnIndirect(&inside);
    // RectInRegion is already true when a part overlaps. Taking the marked region away from the
    // panel and finding nothing left proves that all of it is marked.
    EXPECT_EQ(CombineRgn(panelRegion, panelRegion, toRepaint(), RGN_DIFF), NULLREGION) << "all of the panel";
    DeleteObject(panelRegion);
    UpdateWindow(hwnd);
    EXPECT_EQ(shownCount(hwnd, inside, RGB(255, 255, 0)), 0);
    DeleteObject(region);
}

TEST_F(FormWindowTest, ChangesWithinOneMessageAreMarkedOnceItIsHandledAsTheirUnion) {
    // The interval is far longer than the test, so the one tick is the message sent below.
    Timer& tick = form.addTimer("tick", 60000, true);
    // The id sent with WM_TIMER is the timer's place in the form's list counted from 1. It was
    // added last, so the list's size is its id, here 1.
    const WPARAM tickId = form.timers().size();
    show();
    const RECT before = window->pixelRect(*label), frameRect = window->pixelRect(*frame);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    // ERROR differs from NULLREGION, so the check also fails if the handler never ran.
    int duringTick = ERROR;
    tick.onTimer = [&] {
        label->move(label->left(), label->top() + 900);
        frame->setForeColour(Colour::rgb(0, 0, 255));
        // Nothing is marked while the message is being handled.
        duringTick = GetUpdateRgn(hwnd, region, FALSE);
    };
    // Lets the first painting finish before the region is cleared; otherwise it could be taken for
    // the handler's changes.
    platform.pumpFor(50);
    ValidateRect(hwnd, nullptr);
    // Sent, so the handler and what follows it are over on return. No flushRepaint() here: the
    // window has to mark the changes by itself.
    SendMessageW(hwnd, WM_TIMER, tickId, 0);
    EXPECT_EQ(duringTick, NULLREGION);
    const RECT after = window->pixelRect(*label);
    // Besides the check, this fills the region that the lines below look into.
    ASSERT_NE(GetUpdateRgn(hwnd, region, FALSE), NULLREGION) << "the message's changes were never marked";
    EXPECT_TRUE(RectInRegion(region, &before));
    EXPECT_TRUE(RectInRegion(region, &after));
    EXPECT_TRUE(RectInRegion(region, &frameRect));
    EXPECT_FALSE(PtInRegion(region, 4, 4)) << "the union of what changed, not the whole window";
    // Painted, the window shows the label where it is now.
    UpdateWindow(hwnd);
    EXPECT_GT(shownCount(hwnd, after, RGB(255, 0, 0)), 20);
    DeleteObject(region);
}

TEST_F(FormWindowTest, FramesShowTheirEdgeAndTheirCaptionInTheirOwnColourAndFont) {
    frame->setForeColour(Colour::rgb(255, 0, 0));
    frame->setFont(Font{"Verdana", 9.75, true, false});
    show();
    Snapshot shot(*window);
    const RECT f = window->pixelRect(*frame);
    // The frame's background is a system colour, so the expected value is read from the system and
    // not written out.
    const COLORREF inside = GetSysColor(win32ColourIndex(SystemColour::MenuBar));
    // The caption sits on the top edge; the inside keeps the frame's colour.
    const RECT band{f.left + 12, f.top, f.right - 12, f.top + 20};
    const int bandPixels = (band.right - band.left) * (band.bottom - band.top);
    EXPECT_GT(shot.count(band, RGB(255, 0, 0)), 20);
    // Everything in the band that isn't background: letters, their smoothed edges and any frame
    // line. The line is there for both weights, so the difference comes from the letters.
    const int boldInk = bandPixels - shot.count(band, inside);
    frame->setFontBold(false);
    Snapshot regular(*window);
    EXPECT_LT(bandPixels - regular.count(band, inside), boldInk) << "bold is bolder";
    frame->setFontBold(true);
    // Still the first snapshot, taken in bold: from 30 pixels below the top no red of the caption
    // may be left.
    EXPECT_EQ(shot.count(RECT{f.left, f.top + 30, f.right, f.bottom}, RGB(255, 0, 0)), 0);
    EXPECT_EQ(shot.at((f.left + f.right) / 2, (f.top + f.bottom) / 2), inside);
    // The etched edge runs along the bottom.
    const RECT bottom{f.left + 10, f.bottom - 3, f.right - 10, f.bottom};
    // The strip is three rows high, so width times three is all of its pixels: 180 * 3 = 540 at 96
    // DPI. Fewer in the background colour means that something is drawn there.
    EXPECT_LT(shot.count(bottom, inside), (bottom.right - bottom.left) * 3);
}

TEST_F(FormWindowTest, PicturesTakeTheirImagesSizeAndShowWhatLiesBehindTheirTransparentParts) {
    const SizeF size = platform.imageSizeTwips("halfred");
    EXPECT_DOUBLE_EQ(size.width, 8 * 15.0);  // drawn for 96 DPI: 15 twips a pixel
    EXPECT_DOUBLE_EQ(size.height, 6 * 15.0);
    // An unknown name gives a size of 0 and no failure.
    EXPECT_DOUBLE_EQ(platform.imageSizeTwips("no such image").width, 0);
    // The size is read from the PNG's header; bytes that are no PNG have none.
    EXPECT_DOUBLE_EQ(platform.imageSizeTwips("notapng").width, 0);
    EXPECT_DOUBLE_EQ(platform.imageSizeTwips("notapng").height, 0);
    Element& picture = form.add(ElementKind::Picture, "picture", panel);
    picture.setImage("halfred");
    picture.setTransparent(true);
    picture.move(1800, 600);
    // Four times 120 by 90 twips: 480 by 360, which is 32 by 24 pixels at 96 DPI for an image of 8
    // by 6.
    picture.setSize(size.width * 4, size.height * 4);  // scaled with its element
    show();
    Snapshot shot(*window);
    const RECT r = window->pixelRect(picture);
    const int w = r.right - r.left, h = r.bottom - r.top;
    // Samples the middle of the left half and then of the right, at x = 8 and 24 of 32, away from
    // the boundary where scaling could blend the colours.
    EXPECT_EQ(shot.at(r.left + w / 4, r.top + h / 2), RGB(255, 0, 0));
    EXPECT_EQ(shot.at(r.left + 3 * w / 4, r.top + h / 2), RGB(255, 255, 0));  // the panel behind
}

TEST_F(FormWindowTest, WingdingsSymbolsAreDrawn) {
    Element& symbol = form.add(ElementKind::Label, "symbol", panel);
    symbol.setTransparent(true);
    symbol.setFont(Font{"Wingdings", 48, false, false});
    symbol.move(1800, 150);
    symbol.setSize(1215, 975);
    // A single character with code 40, which the symbol font draws as a telephone.
    symbol.setText(std::string(1, static_cast<char>(40)));
    show();
    Snapshot shot(*window);
    const RECT r = window->pixelRect(symbol);
    const int yellowPixels = shot.count(r, RGB(255, 255, 0));
    const int all = (r.right - r.left) * (r.bottom - r.top);
    // Compares with the whole rectangle, 81 by 65 pixels or 5265 at 96 DPI: at least 101 of them
    // must no longer be the panel's yellow.
    EXPECT_LT(yellowPixels, all - 100) << "the telephone symbol leaves ink";
}

TEST_F(FormWindowTest, ABorderlessMaximisedFormCoversTheScreenAboveOtherWindowsWithoutATaskbarEntry) {
    form.setBorderStyle(BorderStyle::None);
    form.setWindowState(WindowState::Maximised);
    form.setShowInTaskbar(false);
    show();
    RECT r;
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_TRUE(GetWindowLongA(hwnd, GWL_STYLE) & WS_POPUP);
    // WS_CAPTION is made of two style bits, so this requires both the border and the dialog frame
    // to be absent.
    EXPECT_FALSE(GetWindowLongA(hwnd, GWL_STYLE) & WS_CAPTION);
    const LONG ex = GetWindowLongA(hwnd, GWL_EXSTYLE);
    EXPECT_TRUE(ex & WS_EX_TOPMOST);
    // The tool window style is what keeps the window off the taskbar.
    EXPECT_TRUE(ex & WS_EX_TOOLWINDOW);
    // The form learns the size it was given, in twips.
    EXPECT_DOUBLE_EQ(form.width(), platform.screenSizeTwips().width);
    EXPECT_DOUBLE_EQ(form.height(), platform.screenSizeTwips().height);
}

TEST_F(FormWindowTest, ABorderlessFormStandsExactlyWhereItIsPut) {
    form.setBorderStyle(BorderStyle::None);
    form.setShowInTaskbar(false);
    // There is no window yet to ask for its DPI, so the platform's layout DPI serves for the
    // conversion.
    const int dpi = platform.layoutDpi();
    form.move(pixelsToTwips(40, dpi), pixelsToTwips(30, dpi));
    // The checks are in pixels, so the way through twips and back has to be exact: at 96 DPI 300
    // pixels become 4500 twips and then 300 again, and 40 + 300 gives the right edge at 340.
    form.setSize(pixelsToTwips(300, dpi), pixelsToTwips(200, dpi));
    show();
    RECT r;
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.top, 30);
    EXPECT_EQ(r.right, 340);
    EXPECT_EQ(r.bottom, 230);
    EXPECT_TRUE(GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
}

TEST_F(FormWindowTest, AFormWithATitleBarHasItsSizeInTwipsInsideItsBorders) {
    show();
    RECT r;
    GetClientRect(hwnd, &r);
    // The form's size is that of the client area, 600 by 400 pixels at 96 DPI; the title bar and
    // borders come on top of it.
    EXPECT_EQ(r.right - r.left, twipsToPixels(9000, window->dpi()));
    EXPECT_EQ(r.bottom - r.top, twipsToPixels(6000, window->dpi()));
    // The position, in contrast, is that of the outer window, borders included: move(0, 0) puts
    // its corner at the screen's origin.
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    const LONG style = GetWindowLongA(hwnd, GWL_STYLE);
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_FALSE(style & WS_THICKFRAME);
    // Changed while the window is open, so the new caption has to reach it without showing the
    // form again.
    form.setCaption("Halmoor adapter test form renamed");
    EXPECT_EQ(windowText(hwnd), "Halmoor adapter test form renamed");
}

}  // namespace
}  // namespace fs::win32
