// Every text in a box of fixed size shows whole on Windows: the splash, both promotion panels
// and the settings dialog, each label drawn by the adapter's own text drawing with the fonts
// the system gives, but without clipping, must fit its box and stay clear of its neighbours;
// each button's caption, as the button itself paints it, must show whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "database/catalogue.h"
#include "platform/form.h"
#include "platform/win32/form_window.h"
#include "platform/win32/gdi_text.h"
#include "platform/win32/win32_platform.h"
#include "saver/random.h"
#include "saver/screen_saver_window.h"
#include "settings/setup_window.h"
#include "startup/settings_files.h"
#include "support/text_fit.h"

namespace fs::win32 {
namespace {

using test::DrawnText;
using test::PixelRect;
using test::joined;

// A pixel counts as ink when its lightest channel is this dark: the faint edge of a smoothed
// glyph that a box trims is no cut a reader sees.
constexpr int kInkLevel = 160;

PixelRect toPixelRect(const RECT& r) { return PixelRect{r.left, r.top, r.right, r.bottom}; }

// Where the pixels of a label's text fall, drawn as the window draws it but without clipping,
// relative to the label's top-left corner.
PixelRect labelInk(FontCache& fonts, const Element& e, int dpi, int width, int height) {
    TextLayout layout;
    layout.alignment = e.alignment();
    layout.wordWrap = e.wordWrap() || !e.autoSize();
    layout.accessKeys = e.accessKeys();
    const int room = 4 * std::max(width, height) + 200;
    const int w = width + 2 * room, h = height + 2 * room;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, w, h};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // Wrapped at the label's width; a word wider than that widens the room it is drawn in, so
    // it shows past the box instead of being cut by the drawing.
    HGDIOBJ oldFont = SelectObject(dc, fonts.get(e.font(), dpi));
    RECT calc{0, 0, width, 0};
    DrawTextA(dc, e.text().c_str(), static_cast<int>(e.text().size()), &calc,
              DT_CALCRECT | DT_WORDBREAK | (e.accessKeys() ? 0u : DT_NOPREFIX));
    SelectObject(dc, oldFont);
    RECT box{room, room, room + std::max<int>(width, calc.right), h};
    drawText(dc, fonts, e.font(), dpi, RGB(0, 0, 0), e.text(), box, layout);
    GdiFlush();
    PixelRect ink{w, h, 0, 0};
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t c = pixels[static_cast<std::size_t>(y) * w + x];
            const int lightest = std::min({static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                                           static_cast<int>((c >> 16) & 0xFF)});
            if (lightest > kInkLevel) continue;
            ink.left = std::min(ink.left, x);
            ink.top = std::min(ink.top, y);
            ink.right = std::max(ink.right, x + 1);
            ink.bottom = std::max(ink.bottom, y + 1);
        }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    if (ink.empty()) return PixelRect{};
    return PixelRect{ink.left - room, ink.top - room, ink.right - room, ink.bottom - room};
}

// Where a native button's caption shows when the button is `height` pixels high: the button
// painted by itself with its caption and without it, the pixels that differ. Relative to the
// button's top-left corner.
PixelRect captionInk(HWND button, int width, int height) {
    char caption[512] = {};
    GetWindowTextA(button, caption, sizeof caption);
    SetWindowPos(button, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC dc = CreateCompatibleDC(nullptr);
    std::vector<std::uint32_t> painted[2];
    for (int pass = 0; pass < 2; ++pass) {
        SetWindowTextA(button, pass == 0 ? caption : "");
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(dc, bitmap);
        SendMessageA(button, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
        GdiFlush();
        const auto* pixels = static_cast<const std::uint32_t*>(bits);
        painted[pass].assign(pixels, pixels + static_cast<std::size_t>(width) * height);
        SelectObject(dc, old);
        DeleteObject(bitmap);
    }
    DeleteDC(dc);
    SetWindowTextA(button, caption);
    PixelRect ink{width, height, 0, 0};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * width + x;
            if (painted[0][i] == painted[1][i]) continue;
            ink.left = std::min(ink.left, x);
            ink.top = std::min(ink.top, y);
            ink.right = std::max(ink.right, x + 1);
            ink.bottom = std::max(ink.bottom, y + 1);
        }
    return ink.empty() ? PixelRect{} : ink;
}

// A native button clips its caption to the room inside its border. Its caption shows whole when
// the button at its own size shows as many rows and columns of it as a button of the same width
// and ample height does (the lines wrap at the same width, centred in the room).
std::vector<std::string> buttonCaptionProblems(FormWindow& window, const Form& form) {
    std::vector<std::string> problems;
    for (const auto& e : form.elements()) {
        if (e->kind() != ElementKind::Button || e->text().empty()) continue;
        HWND button = window.controlOf(*e);
        if (!button) continue;
        RECT r{};
        GetWindowRect(button, &r);
        const int width = r.right - r.left, height = r.bottom - r.top;
        const PixelRect ample = captionInk(button, width, 4 * height + 200);
        const PixelRect shown = captionInk(button, width, height);
        SetWindowPos(button, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (ample.empty()) {
            problems.push_back(e->name() + " draws nothing of \"" + e->text() + "\"");
        } else if (shown.bottom - shown.top < ample.bottom - ample.top ||
                   shown.right - shown.left < ample.right - ample.left) {
            problems.push_back(e->name() + " is cut: \"" + e->text() + "\" needs " +
                               std::to_string(ample.right - ample.left) + " x " +
                               std::to_string(ample.bottom - ample.top) + " pixels, its button shows " +
                               std::to_string(shown.right - shown.left) + " x " +
                               std::to_string(shown.bottom - shown.top));
        }
    }
    return problems;
}

// Every text of a shown form that is cut or lies over a neighbour: labels as the window draws
// them, then the buttons' captions.
std::vector<std::string> problemsOf(Win32Platform& platform, const Form& form, const std::vector<DrawnText>& drawn) {
    std::vector<std::string> problems = test::textFitProblems(drawn);
    FormWindow* window = platform.formWindow(form);
    if (!window) return problems;
    for (std::string& p : buttonCaptionProblems(*window, form)) problems.push_back(std::move(p));
    return problems;
}

// Each element of a shown form as the window lays it out, in pixels of the form's client area.
std::vector<DrawnText> layOut(Win32Platform& platform, const Form& form) {
    FormWindow* window = platform.formWindow(form);
    if (!window) return {};
    RECT client{};
    GetClientRect(window->hwnd(), &client);
    std::vector<DrawnText> drawn;
    for (const auto& e : form.elements()) {
        DrawnText d;
        d.element = e.get();
        d.box = toPixelRect(window->pixelRect(*e));
        d.parent = e->container() ? toPixelRect(window->pixelRect(*e->container())) : toPixelRect(client);
        if (e->kind() == ElementKind::Label && !e->text().empty()) {
            const PixelRect ink = labelInk(platform.fonts(), *e, window->dpi(), d.box.right - d.box.left,
                                           d.box.bottom - d.box.top);
            if (!ink.empty())
                d.ink = PixelRect{ink.left + d.box.left, ink.top + d.box.top, ink.right + d.box.left,
                                  ink.bottom + d.box.top};
        } else {
            d.measured = false;  // a native control: checked by its own painting below
        }
        drawn.push_back(d);
    }
    return drawn;
}

// Labels drawn by the window and buttons with a caption.
int textsChecked(const std::vector<DrawnText>& drawn) {
    int n = 0;
    for (const DrawnText& d : drawn)
        n += test::hasBoxedText(*d.element) && (d.measured || d.element->kind() == ElementKind::Button) ? 1 : 0;
    return n;
}

TEST(TextFit, TheSplashAndBothPromotionPanelsShowEveryTextWhole) {
    Win32Platform platform;
    MessageCatalogue catalogue;
    SaverRandom random(7);
    ScreenSaverWindow saver(platform, catalogue, random);
    platform.showForm(saver.form);
    platform.pumpFor(50);
    const std::vector<DrawnText> drawn = layOut(platform, saver.form);
    EXPECT_EQ(textsChecked(drawn), 4 + 13 + 16);  // the splash's, the calls panel's, the dial-up panel's
    EXPECT_EQ(joined(problemsOf(platform, saver.form, drawn)), "");
    platform.closeForm(saver.form);
}

TEST(TextFit, TheSettingsDialogShowsEveryTextWholeOnBothPanels) {
    Win32Platform platform;
    SaverSettings settings;
    SetupWindow setup(platform, settings);
    setup.load();
    platform.showForm(setup.form());
    platform.pumpFor(50);
    const std::vector<DrawnText> drawn = layOut(platform, setup.form());
    EXPECT_EQ(textsChecked(drawn), 9 + 12 + 4 + 4);  // dial-up panel, calls panel, settings frame, the window's own
    EXPECT_EQ(joined(problemsOf(platform, setup.form(), drawn)), "");
    platform.closeForm(setup.form());
}

// The check finds what it is for: a text too long for its box, a caption too long for its
// button, and a wrapped line over the label below it.
TEST(TextFit, ATextTooLongForItsBoxOrOverItsNeighbourIsFound) {
    Win32Platform platform;
    Form form("fitForm", platform);
    form.setCaption("Halmoor text fit form");
    form.setBorderStyle(BorderStyle::FixedSingle);
    form.setSize(6000, 3000);
    auto label = [&form](const char* name, double top, const std::string& text) {
        Element& e = form.add(ElementKind::Label, name);
        e.setFont(Font{"Verdana", 8.25, true, true});
        e.setTransparent(true);
        e.setWordWrap(true);
        e.move(120, top);
        e.setSize(3135, 375);
        e.setText(text);
    };
    label("Label15", 1200, "Visit www.a-very-long-publisher-name.example/cheapcalls/ for every country");
    label("Label16", 1440, "for full list of countries");
    label("Short", 300, "Visit");
    // A caption that needs three lines in a button of one, and one that fits.
    auto button = [&form](const char* name, double left, double width, const std::string& caption) {
        Element& e = form.add(ElementKind::Button, name);
        e.setFont(Font{"Verdana", 9, false, false});
        e.move(left, 2200);
        e.setSize(width, 375);
        e.setAccessKeys(true);
        e.setText(caption);
    };
    button("Tight", 3600, 1335, "Check for &upgrades (update fixture list)");
    button("Roomy", 3600 + 1335 + 120, 1215, "&OK");
    platform.showForm(form);
    platform.pumpFor(50);
    const std::vector<std::string> problems = problemsOf(platform, form, layOut(platform, form));
    ASSERT_EQ(problems.size(), 3u) << joined(problems);
    EXPECT_EQ(problems[0].rfind("Label15 is cut", 0), 0u) << problems[0];
    EXPECT_EQ(problems[1].rfind("Label15 and Label16 lie over each other", 0), 0u) << problems[1];
    EXPECT_EQ(problems[2].rfind("Tight is cut", 0), 0u) << problems[2];
    platform.closeForm(form);
}

}  // namespace
}  // namespace fs::win32
