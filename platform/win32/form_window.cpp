#include "platform/win32/form_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cctype>

#include "platform/win32/dpi.h"
#include "platform/win32/gdi_text.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32_encoding.h"

namespace fs::win32 {

namespace {

constexpr int FirstControlId = 1000;
// The timer of the frame after the bare first one; the form's own timers count from 1.
constexpr UINT_PTR NextFrameTimer = 0x7F00;

// Text boxes and buttons are the system's controls. A frame is drawn as the system draws a
// group box (an etched edge, the caption breaking it): the system's own group box, themed,
// ignores the caption's colour and font.
bool isNative(ElementKind kind) { return kind == ElementKind::TextBox || kind == ElementKind::Button; }

// A caption shown by a control that reads "&" as an access key, where the element wants the
// ampersands shown as they are.
std::string literalAmpersands(const std::string& text) {
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '&') out += '&';
    }
    return out;
}

// A control's text as the form keeps it: Windows-1252.
std::string windowText(HWND hwnd) {
    const int length = GetWindowTextLengthW(hwnd);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(hwnd, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(0, got)));
    return toWindows1252(text);
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The system's cursor of each pointer.
LPCSTR cursorOf(Pointer pointer) {
    switch (pointer) {
    case Pointer::Arrow: return IDC_ARROW;
    case Pointer::Cross: return IDC_CROSS;
    case Pointer::IBeam: return IDC_IBEAM;
    case Pointer::SizeAll: return IDC_SIZEALL;
    case Pointer::SizeNESW: return IDC_SIZENESW;
    case Pointer::SizeNS: return IDC_SIZENS;
    case Pointer::SizeNWSE: return IDC_SIZENWSE;
    case Pointer::SizeWE: return IDC_SIZEWE;
    case Pointer::UpArrow: return IDC_UPARROW;
    case Pointer::Wait: return IDC_WAIT;
    case Pointer::NoDrop: return IDC_NO;
    case Pointer::ArrowWait: return IDC_APPSTARTING;
    case Pointer::ArrowQuestion: return IDC_HELP;
    case Pointer::Hand: return IDC_HAND;
    }
    return IDC_ARROW;
}

}  // namespace

namespace {
const bool* givenHighContrast = nullptr;
}  // namespace

bool highContrastOn() {
    if (givenHighContrast) return *givenHighContrast;
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof(contrast);
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0) &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON);
}

void useHighContrast(const bool* on) { givenHighContrast = on; }

COLORREF toColorRef(Colour colour) {
    if (colour.system != SystemColour::None) return GetSysColor(win32ColourIndex(colour.system));
    return RGB(colour.r, colour.g, colour.b);
}

void readyCommonControls() {
    static bool ready = false;
    if (ready) return;
    ready = true;
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
}

void FormWindow::registerClass() {
    static bool registered = false;
    if (registered) return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &FormWindow::windowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hIcon = LoadIconA(wc.hInstance, "APPICON");
    // A Unicode window: its texts and those of its controls are UTF-16, never the ANSI code page.
    wc.lpszClassName = ClassName;
    RegisterClassExW(&wc);
    registered = true;
}

FormWindow::FormWindow(Win32Platform& platform, Form& form) : platform_(platform), form_(form) {}

FormWindow::~FormWindow() {
    if (!closed_) close();
    for (auto& [colour, b] : brushes_) DeleteObject(b);
    if (pending_) DeleteObject(pending_);
    if (scratch_) DeleteObject(scratch_);
}

HBRUSH FormWindow::brush(COLORREF colour) {
    auto it = brushes_.find(colour);
    if (it != brushes_.end()) return it->second;
    HBRUSH b = CreateSolidBrush(colour);
    brushes_[colour] = b;
    return b;
}

void FormWindow::show() {
    registerClass();
    createWindow();
    form_.addObserver(this);
    createControls();
    place();
    layoutControls();
    updateTooltips();
    rememberShownRects();
    startTimers();
    bareFirstFrame_ = form_.coversScreen();
    // A cover of another monitor shows without taking the keys from the window that has them.
    const bool activate = !form_.coversMonitor();
    int command = activate ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE;
    if (form_.windowState() == WindowState::Maximised && !form_.fillsPrimaryScreen()) command = SW_SHOWMAXIMIZED;
    if (form_.windowState() == WindowState::Minimised) command = SW_SHOWMINIMIZED;
    ShowWindow(hwnd_, command);
    UpdateWindow(hwnd_);
    if (!activate) return;
    SetForegroundWindow(hwnd_);
    // The first control that takes the focus has it, as in a dialog.
    for (const Control& c : controls_) {
        if (IsWindowVisible(c.hwnd)) {
            SetFocus(c.hwnd);
            break;
        }
    }
}

void FormWindow::createWindow() {
    DWORD style = WS_CLIPCHILDREN;
    DWORD exStyle = 0;
    switch (form_.borderStyle()) {
    case BorderStyle::None:
        style |= WS_POPUP;
        break;
    case BorderStyle::FixedSingle:
        style |= WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
        break;
    case BorderStyle::Sizable:
        style |= WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
        break;
    }
    if (form_.borderStyle() != BorderStyle::None) {
        if (form_.minButton()) style |= WS_MINIMIZEBOX;
        if (form_.maxButton()) style |= WS_MAXIMIZEBOX;
    }
    if (!form_.showInTaskbar()) exStyle |= WS_EX_TOOLWINDOW;
    // A form that covers a screen stays above the other windows.
    if (form_.coversScreen()) exStyle |= WS_EX_TOPMOST;
    // Created where it will stand, so it starts on its own monitor and at that monitor's DPI.
    const int desktop = platform_.layoutDpi();
    hwnd_ = CreateWindowExW(exStyle, ClassName, fromWindows1252(form_.caption()).c_str(), style, twipsToPixels(form_.left(), desktop),
                            twipsToPixels(form_.top(), desktop), 100, 100, nullptr, nullptr,
                            GetModuleHandleA(nullptr), this);
    dpi_ = windowDpi(hwnd_);
    if (!form_.icon().empty()) {
        HINSTANCE instance = GetModuleHandleA(nullptr);
        HICON icon = LoadIconA(instance, upper(form_.icon()).c_str());
        if (!icon) icon = LoadIconA(instance, "APPICON");
        if (icon) {
            SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
            SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
        }
    }
}

void FormWindow::place() {
    if (closed_ || !hwnd_) return;
    syncing_ = true;
    if (form_.borderStyle() == BorderStyle::None) {
        // A borderless window stands on the desktop as given, in desktop twips (the layout
        // DPI), so a window given a monitor's rectangle covers that monitor exactly, and one
        // that fills the primary screen (the host gave it the screen's size) covers it whole,
        // taskbar included.
        const int desktop = platform_.layoutDpi();
        const int left = twipsToPixels(form_.left(), desktop), top = twipsToPixels(form_.top(), desktop);
        SetWindowPos(hwnd_, nullptr, left, top, twipsToPixels(form_.left() + form_.width(), desktop) - left,
                     twipsToPixels(form_.top() + form_.height(), desktop) - top, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        // The form's size is its client area, so nothing placed near its bottom or right edge
        // is lost under the title bar and borders; its position is that of the outer window.
        const int desktop = platform_.layoutDpi();
        RECT outer{0, 0, twipsToPixels(form_.width(), dpi_), twipsToPixels(form_.height(), dpi_)};
        adjustWindowRectForDpi(outer, static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)),
                               static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)), dpi_);
        SetWindowPos(hwnd_, nullptr, twipsToPixels(form_.left(), desktop), twipsToPixels(form_.top(), desktop),
                     outer.right - outer.left, outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    syncing_ = false;
}

void FormWindow::createControls() {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    // The common controls (the themed text boxes and buttons, the tooltips) load with the first
    // form that has any: a window that only draws never loads them.
    const bool wantsControls = std::any_of(form_.elements().begin(), form_.elements().end(), [](const auto& e) {
        return isNative(e->kind()) || !e->toolTip().empty();
    });
    if (!wantsControls) return;
    readyCommonControls();
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    int index = 0;
    for (const auto& e : form_.elements()) {
        Element& element = *e;
        const int id = FirstControlId + index++;
        if (!isNative(element.kind())) {
            if (!element.toolTip().empty()) tooltipElements_.push_back(&element);
            continue;
        }
        const wchar_t* cls = L"BUTTON";
        DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
        DWORD exStyle = 0;
        if (element.kind() == ElementKind::TextBox) {
            cls = L"EDIT";
            style |= WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT;
            exStyle |= WS_EX_CLIENTEDGE;
        } else {
            style |= WS_TABSTOP | BS_PUSHBUTTON | BS_MULTILINE;
        }
        HWND control = CreateWindowExW(exStyle, cls, L"", style, 0, 0, 0, 0, hwnd_,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
        controls_.push_back(Control{&element, control, id});
        applyFont(controls_.back());
        applyText(controls_.back());
        if (!element.toolTip().empty()) {
            std::wstring tip = fromWindows1252(element.toolTip());
            TTTOOLINFOW tool{};
            tool.cbSize = TTTOOLINFOW_V2_SIZE;
            tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
            tool.hwnd = hwnd_;
            tool.uId = reinterpret_cast<UINT_PTR>(control);
            tool.lpszText = tip.data();
            SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        }
    }
    for (std::size_t i = 0; i < tooltipElements_.size(); ++i) {
        std::wstring tip = fromWindows1252(tooltipElements_[i]->toolTip());
        TTTOOLINFOW tool{};
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        tool.uFlags = TTF_SUBCLASS;
        tool.hwnd = hwnd_;
        tool.uId = i + 1;
        tool.lpszText = tip.data();
        SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

RECT FormWindow::pixelRect(const Element& element) const {
    const RectF r = element.rectOnForm();
    return RECT{twipsToPixels(r.left, dpi_), twipsToPixels(r.top, dpi_), twipsToPixels(r.left + r.width, dpi_),
                twipsToPixels(r.top + r.height, dpi_)};
}

namespace {

// Whether `element` is `changed` or lies within it.
bool within(const Element& element, const Element* changed) {
    for (const Element* e = &element; e; e = e->container())
        if (e == changed) return true;
    return !changed;
}

}  // namespace

void FormWindow::layoutControls(const Element* changed) {
    for (const Control& c : controls_) {
        if (!within(*c.element, changed)) continue;
        const RECT r = pixelRect(*c.element);
        const int w = std::max(0L, r.right - r.left), h = std::max(0L, r.bottom - r.top);
        SetWindowPos(c.hwnd, nullptr, r.left, r.top, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
        const bool shown = c.element->shownOnForm();
        if (shown != (IsWindowVisible(c.hwnd) != FALSE)) ShowWindow(c.hwnd, shown ? SW_SHOWNA : SW_HIDE);
    }
}

void FormWindow::updateTooltips(const Element* changed) {
    if (!tooltip_) return;
    for (std::size_t i = 0; i < tooltipElements_.size(); ++i) {
        if (!within(*tooltipElements_[i], changed)) continue;
        TTTOOLINFOW tool{};
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        tool.hwnd = hwnd_;
        tool.uId = i + 1;
        // A hidden element shows no tooltip: its tool covers nothing.
        tool.rect = tooltipElements_[i]->shownOnForm() ? pixelRect(*tooltipElements_[i]) : RECT{0, 0, 0, 0};
        SendMessageW(tooltip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

void FormWindow::applyText(const Control& c) {
    const std::string wanted = c.element->kind() == ElementKind::TextBox || c.element->accessKeys()
                                   ? c.element->text()
                                   : literalAmpersands(c.element->text());
    if (windowText(c.hwnd) != wanted) SetWindowTextW(c.hwnd, fromWindows1252(wanted).c_str());
}

void FormWindow::applyFont(const Control& c) {
    SendMessageW(c.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(platform_.fonts().get(c.element->font(), dpi_)), TRUE);
}

const FormWindow::Control* FormWindow::controlFor(const Element& element) const {
    for (const Control& c : controls_)
        if (c.element == &element) return &c;
    return nullptr;
}

const FormWindow::Control* FormWindow::controlById(int id) const {
    for (const Control& c : controls_)
        if (c.id == id) return &c;
    return nullptr;
}

HWND FormWindow::controlOf(const Element& element) const {
    const Control* c = controlFor(element);
    return c ? c->hwnd : nullptr;
}

void FormWindow::close() {
    if (closed_) return;
    closed_ = true;
    stopTimers();
    form_.removeObserver(this);
    if (hwnd_) {
        HWND hwnd = hwnd_;
        DestroyWindow(hwnd);
    }
    hwnd_ = nullptr;
    controls_.clear();
}

void FormWindow::startTimers() {
    for (const auto& t : form_.timers()) timerChanged(*t);
}

void FormWindow::stopTimers() {
    if (!hwnd_) return;
    for (std::size_t i = 0; i < form_.timers().size(); ++i) KillTimer(hwnd_, i + 1);
}

void FormWindow::timerChanged(Timer& timer) {
    if (closed_ || !hwnd_) return;
    const auto& timers = form_.timers();
    for (std::size_t i = 0; i < timers.size(); ++i) {
        if (timers[i].get() != &timer) continue;
        // Setting a timer again restarts its countdown, as enabling a timer does.
        KillTimer(hwnd_, i + 1);
        if (timer.running() && form_.isOpen()) SetTimer(hwnd_, i + 1, static_cast<UINT>(timer.interval()), nullptr);
    }
}

void FormWindow::elementChanged(Element& element, Change what) {
    if (closed_ || !hwnd_) return;
    if (const Control* c = controlFor(element)) {
        if (what == Change::Text && !syncing_) applyText(*c);
        if (what == Change::Font) applyFont(*c);
        if (what == Change::Colours) InvalidateRect(c->hwnd, nullptr, TRUE);
    }
    if (what == Change::Position || what == Change::Size || what == Change::Visible) {
        layoutControls(&element);
        updateTooltips(&element);
    }
    invalidateElement(element);
}

RECT FormWindow::shownRect(const Element& element) const {
    if (!element.shownOnForm()) return RECT{0, 0, 0, 0};
    RECT r = pixelRect(element);
    // Nothing shows outside its containers.
    for (const Element* c = element.container(); c; c = c->container()) {
        const RECT cr = pixelRect(*c);
        if (!IntersectRect(&r, &r, &cr)) return RECT{0, 0, 0, 0};
    }
    return r;
}

void FormWindow::invalidateElement(const Element& element) {
    const RECT now = shownRect(element);
    RECT& before = shown_[&element];
    toRepaint(before);
    toRepaint(now);
    before = now;
    // What it holds moves, shows and hides with it.
    for (const Element* child : element.children()) invalidateElement(*child);
}

void FormWindow::toRepaint(const RECT& rect) {
    if (pendingAll_ || IsRectEmpty(&rect)) return;
    // Regions are the process's own objects: adding to one asks nothing of the window system.
    if (!pending_) {
        pending_ = CreateRectRgnIndirect(&rect);
        scratch_ = CreateRectRgn(0, 0, 0, 0);
        return;
    }
    SetRectRgn(scratch_, rect.left, rect.top, rect.right, rect.bottom);
    CombineRgn(pending_, pending_, scratch_, RGN_OR);
}

void FormWindow::toRepaintAll() { pendingAll_ = true; }

void FormWindow::flushRepaint() {
    if (closed_ || !hwnd_) return;
    if (pendingAll_) {
        InvalidateRect(hwnd_, nullptr, FALSE);
    } else if (pending_) {
        RECT box;
        if (GetRgnBox(pending_, &box) != NULLREGION) InvalidateRgn(hwnd_, pending_, FALSE);
    } else {
        return;
    }
    pendingAll_ = false;
    if (pending_) SetRectRgn(pending_, 0, 0, 0, 0);
}

void FormWindow::rememberShownRects() {
    for (const auto& e : form_.elements()) shown_[e.get()] = shownRect(*e);
}

void FormWindow::formChanged(Form&, Change what) {
    if (closed_ || !hwnd_ || syncing_) return;
    if (what == Change::Text) SetWindowTextW(hwnd_, fromWindows1252(form_.caption()).c_str());
    if (what == Change::Position || what == Change::Size || what == Change::Other) place();
    rememberShownRects();
    toRepaintAll();
}

void FormWindow::formDestroyed(Form&) { platform_.formGone(form_); }

PointF FormWindow::toTwips(LPARAM lParam) const {
    return PointF{pixelsToTwips(GET_X_LPARAM(lParam), dpi_), pixelsToTwips(GET_Y_LPARAM(lParam), dpi_)};
}

COLORREF FormWindow::behind(const Element& element) const {
    for (const Element* c = element.container(); c; c = c->container())
        if (!c->transparent()) return toColorRef(c->backColour());
    return toColorRef(form_.backColour());
}

void FormWindow::drawElement(HDC dc, const Element& e) {
    const RECT r = pixelRect(e);
    if (!e.transparent()) FillRect(dc, &r, brush(toColorRef(e.backColour())));
    switch (e.kind()) {
    case ElementKind::Picture:
        platform_.images().draw(dc, e.image(), r);
        break;
    case ElementKind::Label:
        drawText(dc, platform_.fonts(), e.font(), dpi_, toColorRef(e.foreColour()), e.text(), r, layoutOf(e));
        break;
    case ElementKind::Frame: {
        HGDIOBJ old = SelectObject(dc, platform_.fonts().get(e.font(), dpi_));
        TEXTMETRICA metrics{};
        GetTextMetricsA(dc, &metrics);
        SelectObject(dc, old);
        RECT edge = r;
        edge.top += metrics.tmHeight / 2;
        DrawEdge(dc, &edge, EDGE_ETCHED, BF_RECT);
        if (!e.text().empty()) {
            const SIZE size = measureTextPixels(dc, platform_.fonts(), e.font(), dpi_, e.text());
            const int indent = MulDiv(8, dpi_, 96), pad = MulDiv(2, dpi_, 96);
            RECT caption{r.left + indent - pad, r.top, r.left + indent + size.cx + pad, r.top + size.cy};
            caption.right = std::min(caption.right, r.right - pad);
            FillRect(dc, &caption, brush(e.transparent() ? behind(e) : toColorRef(e.backColour())));
            TextLayout layout;
            layout.accessKeys = e.accessKeys();
            RECT text{caption.left + pad, caption.top, caption.right, caption.bottom};
            drawText(dc, platform_.fonts(), e.font(), dpi_, toColorRef(e.foreColour()), e.text(), text, layout);
        }
        break;
    }
    default:
        break;
    }
    if (e.border() && e.kind() != ElementKind::Frame) {
        RECT edge = r;
        DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
    }
}

void FormWindow::paint(HDC dc, const RECT& client) {
    FillRect(dc, &client, brush(toColorRef(form_.backColour())));
    for (const auto& e : form_.elements()) {
        const Element& element = *e;
        if (!element.shownOnForm()) continue;
        if (element.kind() == ElementKind::TextBox || element.kind() == ElementKind::Button) continue;
        const RECT bounds = pixelRect(element);
        if (!RectVisible(dc, &bounds)) continue;  // outside the region being repainted
        const int saved = SaveDC(dc);
        // Nothing shows outside its containers.
        for (const Element* c = element.container(); c; c = c->container()) {
            const RECT cr = pixelRect(*c);
            IntersectClipRect(dc, cr.left, cr.top, cr.right, cr.bottom);
        }
        drawElement(dc, element);
        RestoreDC(dc, saved);
    }
}

TextLayout FormWindow::layoutOf(const Element& label) {
    TextLayout layout;
    layout.alignment = label.alignment();
    layout.wordWrap = label.wraps();
    layout.accessKeys = label.accessKeys();
    return layout;
}

void FormWindow::setCursorFor(PointF at) { SetCursor(LoadCursorA(nullptr, cursorOf(form_.pointerAt(at)))); }

void FormWindow::dpiChanged(int dpi, const RECT& suggested) {
    dpi_ = dpi;
    if (form_.borderStyle() == BorderStyle::None) {
        // The layout DPI may have changed with it: the screen is measured anew in twips, a form
        // that fills it takes its new size, and the form lays itself out on it again.
        const double width = form_.width(), height = form_.height();
        platform_.monitorsChangedNow();
        if (closed_) return;  // the change took this form away
        place();
        if (form_.width() != width || form_.height() != height) form_.deliverResize();
        if (closed_) return;
    } else {
        SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                     suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    for (const Control& c : controls_) applyFont(c);
    layoutControls();
    updateTooltips();
    rememberShownRects();
    toRepaintAll();
}

LRESULT CALLBACK FormWindow::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        scaleNonClientArea(hwnd);
        static_cast<FormWindow*>(create->lpCreateParams)->hwnd_ = hwnd;
    }
    auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (message == WM_NCDESTROY) SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    if (!self || self->closed_) return DefWindowProcW(hwnd, message, wParam, lParam);
    return self->handle(message, wParam, lParam);
}

LRESULT FormWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = handleMessage(message, wParam, lParam);
    // What the message changed is marked for repainting once.
    flushRepaint();
    return result;
}

LRESULT FormWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1;  // the paint fills the background itself
    case WM_PAINT: {
        // Changes made outside any message (before the loop runs) are painted in this pass.
        flushRepaint();
        PAINTSTRUCT ps;
        // Clipped to the region to repaint: the rest of the window keeps its pixels. The
        // background is filled and each element drawn once over it, so no pixel shows two
        // values within one paint but where an element's own background lies under its text.
        HDC dc = BeginPaint(hwnd_, &ps);
        if (bareFirstFrame_) {
            // The bare background now; the elements once this frame is on the screen.
            bareFirstFrame_ = false;
            FillRect(dc, &ps.rcPaint, brush(toColorRef(form_.backColour())));
            SetTimer(hwnd_, NextFrameTimer, USER_TIMER_MINIMUM, nullptr);
        } else {
            RECT client;
            GetClientRect(hwnd_, &client);
            paint(dc, client);
        }
        EndPaint(hwnd_, &ps);
        return 0;
    }
    case WM_TIMER: {
        if (wParam == NextFrameTimer) {
            KillTimer(hwnd_, NextFrameTimer);
            toRepaintAll();
            return 0;
        }
        const std::size_t index = static_cast<std::size_t>(wParam);
        if (index >= 1 && index <= form_.timers().size()) form_.timers()[index - 1]->fire();
        return 0;
    }
    case WM_LBUTTONDOWN:
        pressed_ = true;
        SetCapture(hwnd_);
        return 0;
    case WM_LBUTTONUP:
        if (pressed_) {
            pressed_ = false;
            ReleaseCapture();
            form_.deliverClick(toTwips(lParam));
        }
        return 0;
    case WM_CAPTURECHANGED:
        pressed_ = false;
        return 0;
    case WM_MOUSEMOVE:
        form_.deliverMouseMove(toTwips(lParam), buttonsOfMouseFlags(wParam), modifiersHeld());
        return 0;
    case WM_SETCURSOR:
        // Over the window or one of its controls (which ask their parent first): the pointer of
        // what lies there, a text box's own I-beam included, unless it was set to another.
        if (LOWORD(lParam) == HTCLIENT &&
            (reinterpret_cast<HWND>(wParam) == hwnd_ || IsChild(hwnd_, reinterpret_cast<HWND>(wParam)))) {
            POINT p;
            GetCursorPos(&p);
            ScreenToClient(hwnd_, &p);
            setCursorFor(PointF{pixelsToTwips(p.x, dpi_), pixelsToTwips(p.y, dpi_)});
            return TRUE;
        }
        break;
    case WM_COMMAND: {
        const Control* c = controlById(LOWORD(wParam));
        if (!c) return 0;
        if (c->element->kind() == ElementKind::Button && HIWORD(wParam) == BN_CLICKED) {
            form_.deliverPress(*c->element);
        } else if (c->element->kind() == ElementKind::TextBox && HIWORD(wParam) == EN_CHANGE) {
            Element* element = c->element;
            const std::string text = windowText(c->hwnd);
            syncing_ = true;
            form_.deliverEdit(*element, text);
            syncing_ = false;
        }
        return 0;
    }
    case WM_CTLCOLOREDIT: {
        const Control* c = controlById(GetDlgCtrlID(reinterpret_cast<HWND>(lParam)));
        // A text box is drawn in the form's default black on white; in high contrast it takes
        // the system's colours instead, which the person chose to read by.
        if (!c || highContrastOn()) break;
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, toColorRef(c->element->foreColour()));
        SetBkColor(dc, toColorRef(c->element->backColour()));
        return reinterpret_cast<LRESULT>(brush(toColorRef(c->element->backColour())));
    }
    case WM_CTLCOLORSTATIC: {
        const Control* c = controlById(GetDlgCtrlID(reinterpret_cast<HWND>(lParam)));
        if (!c) break;
        HDC dc = reinterpret_cast<HDC>(wParam);
        const COLORREF back = c->element->transparent() ? behind(*c->element) : toColorRef(c->element->backColour());
        SetTextColor(dc, toColorRef(c->element->foreColour()));
        SetBkColor(dc, back);
        return reinterpret_cast<LRESULT>(brush(back));
    }
    case WM_CTLCOLORBTN: {
        const Control* c = controlById(GetDlgCtrlID(reinterpret_cast<HWND>(lParam)));
        if (!c) break;
        // The corners around a button show what lies behind it.
        const COLORREF back = behind(*c->element);
        SetBkColor(reinterpret_cast<HDC>(wParam), back);
        return reinterpret_cast<LRESULT>(brush(back));
    }
    case WM_CLOSE:
        form_.deliverCloseRequest();
        return 0;
    case WM_DISPLAYCHANGE:
        // Sent to every top-level window: the program takes the change once.
        platform_.monitorsReported(hwnd_);
        return 0;
    case MonitorsSettled:
        platform_.monitorsSettled();
        return 0;
    case WM_ACTIVATEAPP:
        // Activation went to another program's window.
        if (!wParam) form_.deliverForegroundLost();
        return 0;
    case WM_SYSCOMMAND:
        // A running saver is not replaced by the one the system would start after a while.
        if ((wParam & 0xFFF0) == SC_SCREENSAVE && form_.coversScreen()) return 0;
        break;
    case WM_SYSCOLORCHANGE:
    case WM_THEMECHANGED:
        // High contrast on or off: what is drawn in system colours takes the new ones.
        for (const Control& c : controls_) InvalidateRect(c.hwnd, nullptr, TRUE);
        toRepaintAll();
        break;
    case WM_DPICHANGED:
        dpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

}  // namespace fs::win32
