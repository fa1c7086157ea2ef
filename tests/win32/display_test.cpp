// What the display settings change: one DPI per window when the monitor's differs from the
// system's, the DPI calls missing on older systems, pictures scaled smoothly, the system's
// dialog font at the window's DPI, and high contrast.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "platform/form.h"
#include "platform/win32/dpi.h"
#include "platform/win32/form_window.h"
#include "platform/win32/gdi_text.h"
#include "platform/win32/win32_platform.h"

namespace fs::win32 {
namespace {

// Signed in at 100% (the system DPI keeps 96), the monitor now at 150%: wine cannot give a
// monitor a DPI of its own, so the calls say so instead.
UINT WINAPI monitorWindowDpi(HWND) { return 144; }
UINT WINAPI signInDpi() { return 96; }
HRESULT WINAPI monitorDpi144(HMONITOR, int, UINT* x, UINT* y) {
    *x = *y = 144;
    return S_OK;
}

class Display : public ::testing::Test {
protected:
    ~Display() override {
        useDpiCalls(nullptr);
        useHighContrast(nullptr);
    }
    void atMonitorDpi() {
        calls = systemDpiCalls();
        calls.getDpiForWindow = &monitorWindowDpi;
        calls.getDpiForSystem = &signInDpi;
        calls.getDpiForMonitor = &monitorDpi144;
        useDpiCalls(&calls);
    }
    void withoutDpiCalls() {
        calls = DpiCalls{};
        useDpiCalls(&calls);
    }
    FormWindow& show(Form& form) {
        platform.showForm(form);
        platform.pumpFor(50);
        FormWindow* window = platform.formWindow(form);
        EXPECT_NE(window, nullptr);
        return *window;
    }
    Element& centredLabel(Form& form, const char* text) {
        Element& label = form.add(ElementKind::Label, "label");
        label.setFont(Font{"Verdana", 15.75, true, false});
        label.setAutoSize(true);
        label.setText(text);
        return label;
    }

    DpiCalls calls;
    Win32Platform platform;
};

TEST_F(Display, AScreenCoveringFormIsLaidOutMeasuredAndDrawnAtItsMonitorsDpi) {
    atMonitorDpi();
    EXPECT_EQ(platform.layoutDpi(), 144);
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    const SizeF screen = platform.screenSizeTwips();
    EXPECT_DOUBLE_EQ(screen.width, w * 10.0);  // 1440 / 144 twips a pixel
    EXPECT_DOUBLE_EQ(screen.height, h * 10.0);

    Form form("saverLike", platform);
    form.setBorderStyle(BorderStyle::None);
    form.setWindowState(WindowState::Maximised);
    form.setShowInTaskbar(false);
    Element& label = centredLabel(form, "Halmoor FC Screensaver");
    // Placed as the saver places its splash: centred on the screen in twips.
    label.move((screen.width - label.width()) / 2, (screen.height - label.height()) / 2);
    FormWindow& window = show(form);
    EXPECT_EQ(window.dpi(), 144);
    EXPECT_DOUBLE_EQ(form.width(), screen.width);
    const RECT r = window.pixelRect(label);
    EXPECT_NEAR((r.left + r.right) / 2.0, w / 2.0, 1.0) << "the label is off centre";
    EXPECT_NEAR((r.top + r.bottom) / 2.0, h / 2.0, 1.0) << "the label is off centre";
    // Measured as it is drawn: the font at 144 DPI.
    HDC dc = GetDC(nullptr);
    const SIZE drawn = measureTextPixels(dc, platform.fonts(), label.font(), 144, label.text());
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(r.right - r.left, drawn.cx);
    EXPECT_EQ(r.bottom - r.top, drawn.cy);
}

TEST_F(Display, ADpiChangeMeasuresTheScreenAgainAndTheFormLaysItselfOut) {
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    Form form("saverLike", platform);
    form.setBorderStyle(BorderStyle::None);
    form.setWindowState(WindowState::Maximised);
    form.setShowInTaskbar(false);
    int resized = 0;
    form.onResize = [&] { ++resized; };
    FormWindow& window = show(form);
    const int before = window.dpi();
    // The scale of the monitor goes to 150%.
    atMonitorDpi();
    RECT suggested{0, 0, w, h};
    SendMessageW(window.hwnd(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(window.dpi(), 144);
    EXPECT_DOUBLE_EQ(form.width(), w * 10.0);
    EXPECT_DOUBLE_EQ(form.height(), h * 10.0);
    EXPECT_EQ(resized, before == 144 ? 0 : 1);
    RECT covered;
    GetWindowRect(window.hwnd(), &covered);
    EXPECT_EQ(covered.right - covered.left, w) << "the form still covers the screen";
}

TEST_F(Display, ADisplayChangeReadsTheLayoutDpiAndTheScreenAgain) {
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    Form form("saverLike", platform);
    form.setBorderStyle(BorderStyle::None);
    form.setWindowState(WindowState::Maximised);
    form.setShowInTaskbar(false);
    Element& label = centredLabel(form, "Halmoor FC Screensaver");
    FormWindow& window = show(form);
    ASSERT_NE(platform.layoutDpi(), 144) << "the display must start at another scale";
    const SizeF measured = platform.measureText(label.font(), label.text());
    // The primary monitor's scale goes to 150%; the system reports the change to the window.
    atMonitorDpi();
    SendMessageW(window.hwnd(), WM_DISPLAYCHANGE, 32, MAKELPARAM(w, h));
    platform.pumpFor(50);
    EXPECT_EQ(platform.layoutDpi(), 144);
    EXPECT_DOUBLE_EQ(platform.screenSizeTwips().width, w * 10.0);
    EXPECT_DOUBLE_EQ(form.width(), w * 10.0) << "the screen-filling form took the screen as it is now";
    // Text is measured at the new DPI: the same text takes as many twips, give or take the
    // rounding of a font's pixel size.
    const SizeF again = platform.measureText(label.font(), label.text());
    EXPECT_NEAR(again.width, measured.width, measured.width * 0.1);
}

TEST_F(Display, WithoutThePerMonitorCallsFormsStillOpenAtTheSystemDpi) {
    withoutDpiCalls();
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(systemDpi(), dpi);
    EXPECT_EQ(platform.layoutDpi(), dpi);
    Form form("dialogLike", platform);
    form.setBorderStyle(BorderStyle::FixedSingle);
    form.setCaption("Halmoor display test");
    form.setSize(9000, 6000);
    Element& ok = form.add(ElementKind::Button, "ok");
    ok.move(1800, 4440);
    ok.setSize(1215, 375);
    ok.setText("&OK");
    FormWindow& window = show(form);
    EXPECT_EQ(window.dpi(), dpi);
    RECT client;
    GetClientRect(window.hwnd(), &client);
    EXPECT_EQ(client.right, twipsToPixels(9000, dpi));
    EXPECT_EQ(client.bottom, twipsToPixels(6000, dpi));
    // The dialog font from the older call, at the same size as the newer one gives.
    const LOGFONTW older = messageFont(dpi);
    useDpiCalls(nullptr);
    const LOGFONTW newer = messageFont(dpi);
    EXPECT_EQ(std::wstring(older.lfFaceName), std::wstring(newer.lfFaceName));
    EXPECT_EQ(older.lfHeight, newer.lfHeight);
}

TEST_F(Display, OkAndCancelTakeTheSystemsMessageFontAtTheWindowsDpi) {
    for (const bool perMonitor : {false, true}) {
        SCOPED_TRACE(perMonitor ? "monitor at 144 DPI" : "system DPI");
        if (perMonitor) atMonitorDpi();
        Form form("dialogLike", platform);
        form.setBorderStyle(BorderStyle::FixedSingle);
        form.setSize(6000, 3000);
        Element& ok = form.add(ElementKind::Button, "ok");
        ok.move(1800, 1440);
        ok.setSize(1215, 375);
        ok.setText("&OK");  // the form model's default font
        FormWindow& window = show(form);
        HFONT font = reinterpret_cast<HFONT>(SendMessageW(window.controlOf(ok), WM_GETFONT, 0, 0));
        ASSERT_NE(font, nullptr);
        LOGFONTW used{};
        ASSERT_GT(GetObjectW(font, sizeof(used), &used), 0);
        const LOGFONTW message = messageFont(window.dpi());
        EXPECT_EQ(std::wstring(used.lfFaceName), std::wstring(message.lfFaceName));
        EXPECT_NE(std::wstring(used.lfFaceName), L"MS Sans Serif");
        EXPECT_EQ(used.lfHeight, message.lfHeight);
        if (perMonitor) {
            EXPECT_GT(std::abs(used.lfHeight), std::abs(messageFont(96).lfHeight));
        }
        platform.closeForm(form);
    }
}

TEST_F(Display, PicturesAreScaledSmoothlyAndDrawnOneToOneAtTheirOwnSize) {
    // halfred: 8 x 6 pixels, the left half red, the right half transparent; on yellow.
    const SIZE own = platform.images().size("halfred");
    ASSERT_EQ(own.cx, 8);
    for (const int scale : {1, 4, 5}) {
        SCOPED_TRACE(scale);
        const int w = own.cx * scale, h = own.cy * scale;
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
        ReleaseDC(nullptr, screen);
        HGDIOBJ old = SelectObject(dc, bitmap);
        HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
        const RECT all{0, 0, w, h};
        FillRect(dc, &all, yellow);
        DeleteObject(yellow);
        platform.images().draw(dc, "halfred", all);
        std::set<COLORREF> row;
        for (int x = 0; x < w; ++x) row.insert(GetPixel(dc, x, h / 2));
        EXPECT_EQ(GetPixel(dc, w / 4, h / 2), RGB(255, 0, 0));
        EXPECT_EQ(GetPixel(dc, w - 1, h / 2), RGB(255, 255, 0));
        if (scale == 1) {
            EXPECT_EQ(row.size(), 2u) << "at its own size the picture is copied as it is";
        } else {
            // The edge between red and yellow is blended, not a hard step of whole pixels.
            bool blended = false;
            for (COLORREF c : row)
                if (GetRValue(c) > 200 && GetGValue(c) > 20 && GetGValue(c) < 235) blended = true;
            EXPECT_TRUE(blended) << "scaled by taking the nearest pixel";
        }
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
}

TEST_F(Display, InHighContrastTheTextBoxTakesTheSystemsColours) {
    // Colours of a high-contrast scheme, for the length of the test.
    const int which[] = {COLOR_WINDOW, COLOR_WINDOWTEXT};
    const COLORREF before[] = {GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT)};
    const COLORREF scheme[] = {RGB(0, 0, 0), RGB(255, 255, 0)};
    ASSERT_TRUE(SetSysColors(2, which, scheme));
    Form form("dialogLike", platform);
    form.setBorderStyle(BorderStyle::FixedSingle);
    form.setSize(6000, 3000);
    Element& text = form.add(ElementKind::TextBox, "text");
    text.move(120, 600);
    text.setSize(855, 375);
    text.setText("7");
    FormWindow& window = show(form);
    HWND edit = window.controlOf(text);
    HDC dc = GetDC(edit);
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "high contrast" : "normal");
        useHighContrast(&on);
        SetTextColor(dc, RGB(1, 2, 3));
        SetBkColor(dc, RGB(1, 2, 3));
        SendMessageW(window.hwnd(), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(edit));
        EXPECT_EQ(GetBkColor(dc), on ? scheme[0] : RGB(255, 255, 255));
        EXPECT_EQ(GetTextColor(dc), on ? scheme[1] : RGB(0, 0, 0));
    }
    ReleaseDC(edit, dc);
    SetSysColors(2, which, before);
}

}  // namespace
}  // namespace fs::win32
