// The program's Windows-1252 texts on a system whose ANSI code page is another one: run with
// FS_EXPECT_ACP naming that code page (a Cyrillic locale gives 1251), so the pound sign and the
// accented names are shown to come out as themselves and not as the letters of that code page.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/form.h"
#include "platform/win32/form_window.h"
#include "platform/win32/gdi_text.h"
#include "platform/win32/win32_platform.h"

#include <commctrl.h>

namespace fs::win32 {
namespace {

// A pound sign, accented names, the euro and curly quotes: the 0x80-0xFF bytes that the other
// code pages read as other letters.
const std::string kBytes = "\xA3" "5 Caf\xE9 M\xFCnchen \x80 \x93Ol\xE9\x94";
const std::wstring kWide = L"\u00A3" L"5 Caf\u00E9 M\u00FCnchen \u20AC \u201COl\u00E9\u201D";

TEST(CodePage, TheSystemsAnsiCodePageIsTheOneAskedFor) {
    const char* expected = std::getenv("FS_EXPECT_ACP");
    ASSERT_NE(expected, nullptr) << "run with FS_EXPECT_ACP set to the code page of the locale given";
    EXPECT_EQ(GetACP(), static_cast<UINT>(std::atoi(expected)));
    EXPECT_NE(GetACP(), 1252u) << "the run shows nothing under Windows-1252 itself";
}

TEST(CodePage, ConvertsWindows1252BothWaysWhateverTheSystemsCodePage) {
    EXPECT_EQ(fromWindows1252(kBytes), kWide);
    EXPECT_EQ(toWindows1252(kWide), kBytes);
    // Characters the code page lacks come back as "?"; nothing is guessed at.
    EXPECT_EQ(toWindows1252(L"\u0416uk \u0141\u00F3d\u017A"), "?uk ?\xF3" "d?");
    EXPECT_EQ(fromWindows1252(""), L"");
}

// A text drawn black on white into a bitmap of its own, pixel by pixel.
class Drawing {
public:
    Drawing(int w, int h) : w_(w), h_(h) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
        old_ = SelectObject(dc_, bitmap_);
        RECT all{0, 0, w, h};
        FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~Drawing() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;
    HDC dc() const { return dc_; }
    std::vector<unsigned char> pixels() const {
        const auto* p = static_cast<const unsigned char*>(bits_);
        return std::vector<unsigned char>(p, p + static_cast<std::size_t>(w_) * h_ * 4);
    }
    int ink() const {
        int n = 0;
        const auto* p = static_cast<const std::uint32_t*>(bits_);
        for (int i = 0; i < w_ * h_; ++i)
            if ((p[i] & 0xFFFFFF) != 0xFFFFFF) ++n;
        return n;
    }

private:
    int w_, h_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    void* bits_ = nullptr;
};

TEST(CodePage, LabelsDrawAndMeasureTheTextsOwnCharacters) {
    FontCache fonts;
    const Font fonts_[] = {{"Verdana", 15.75, true, false}, {"Arial", 12, false, false}};
    for (const Font& font : fonts_) {
        SCOPED_TRACE(font.name);
        const RECT box{0, 0, 560, 60};
        Drawing drawn(box.right, box.bottom), expected(box.right, box.bottom), ansi(box.right, box.bottom);
        drawText(drawn.dc(), fonts, font, 96, RGB(0, 0, 0), kBytes, box, TextLayout{});
        for (Drawing* d : {&expected, &ansi}) {
            SelectObject(d->dc(), fonts.get(font, 96));
            SetBkMode(d->dc(), TRANSPARENT);
        }
        RECT r = box;
        DrawTextW(expected.dc(), kWide.c_str(), static_cast<int>(kWide.size()), &r, DT_LEFT | DT_TOP | DT_NOPREFIX);
        ASSERT_GT(expected.ink(), 200);
        EXPECT_EQ(drawn.pixels(), expected.pixels()) << "the text is not drawn as its own characters";
        // What the ANSI call draws of the same bytes here: other letters.
        r = box;
        DrawTextA(ansi.dc(), kBytes.c_str(), static_cast<int>(kBytes.size()), &r, DT_LEFT | DT_TOP | DT_NOPREFIX);
        EXPECT_NE(ansi.pixels(), expected.pixels()) << "this code page draws the bytes right anyway";

        RECT measured{0, 0, 0, 0};
        SelectObject(expected.dc(), fonts.get(font, 96));
        DrawTextW(expected.dc(), kWide.c_str(), static_cast<int>(kWide.size()), &measured,
                  DT_LEFT | DT_TOP | DT_NOPREFIX | DT_CALCRECT);
        const SIZE size = measureTextPixels(expected.dc(), fonts, font, 96, kBytes);
        EXPECT_EQ(size.cx, measured.right);
        EXPECT_EQ(size.cy, measured.bottom);
    }
}

std::wstring wideText(HWND hwnd) {
    wchar_t buffer[512] = {};
    GetWindowTextW(hwnd, buffer, 512);
    return buffer;
}

TEST(CodePage, CaptionsTextBoxesAndTooltipsCarryTheTextsOwnCharacters) {
    Win32Platform platform;
    Form form("codePageForm", platform);
    form.setCaption("Halmoor FC \xA3" "5 Setup");
    form.setBorderStyle(BorderStyle::FixedSingle);
    form.setSize(6000, 3000);
    Element& button = form.add(ElementKind::Button, "button");
    button.move(120, 120);
    button.setSize(2400, 400);
    button.setText("Caf\xE9 \x80");
    button.setToolTip("M\xFCnchen \xA3");
    Element& text = form.add(ElementKind::TextBox, "text");
    text.move(120, 720);
    text.setSize(2400, 400);
    text.setText("7");
    platform.showForm(form);
    platform.pumpFor(50);
    FormWindow* window = platform.formWindow(form);
    ASSERT_NE(window, nullptr);

    EXPECT_EQ(wideText(window->hwnd()), L"Halmoor FC \u00A3" L"5 Setup");
    EXPECT_EQ(wideText(window->controlOf(button)), L"Caf\u00E9 \u20AC");
    EXPECT_TRUE(platform.topLevelWindowExists("Halmoor FC \xA3" "5 Setup"));
    wchar_t tip[256] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.lpszText = tip;
    ASSERT_TRUE(SendMessageW(window->tooltips(), TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&tool)));
    EXPECT_EQ(std::wstring(tip), L"M\u00FCnchen \u00A3");

    // What the person types reaches the form as Windows-1252; what it cannot hold, as "?".
    SetWindowTextW(window->controlOf(text), L"Z\u00FCrich \u0416");
    EXPECT_EQ(text.text(), "Z\xFCrich ?");
    text.setText("\xA3" "7");
    EXPECT_EQ(wideText(window->controlOf(text)), L"\u00A3" L"7");
}

}  // namespace
}  // namespace fs::win32
