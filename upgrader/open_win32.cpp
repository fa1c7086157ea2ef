// gradewell-open.exe: the handler of club databases on Windows. It runs as the user (asInvoker),
// starts Gradewell beside it elevated, with its own window as the owner of the consent prompt, and
// says so when Windows does not start it.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "upgrader/gradewell.h"
#include "upgrader/launch.h"
#include "upgrader/platform_win32.h"
#include "upgrader/text_path.h"

namespace {

// Gradewell's only reading of its own module path. The saver has one too
// (fs::win32::modulePath), but Gradewell shares no code with the saver, so it keeps its own.
std::wstring ownFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

class Win32LaunchPort final : public gradewell::LaunchPort {
public:
    Win32LaunchPort() {
        // Never shown: it owns the consent prompt, which Windows then ties to this program.
        owner_ = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"Gradewell", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    }
    ~Win32LaunchPort() override {
        if (owner_) DestroyWindow(owner_);
    }

    std::string commandText() override { return gradewell_.commandText(); }

    unsigned long startGradewellElevated(const std::string& commandText) override {
        // Gradewell is installed beside the launcher.
        const std::wstring folder = ownFolder();
        const std::wstring program = folder + L"\\Gradewell.exe";
        const std::wstring parameters = gradewell::wideFromText(commandText);
        SHELLEXECUTEINFOW info{};
        info.cbSize = sizeof info;
        // No box of the shell's own: the launcher says what went wrong.
        info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
        info.hwnd = owner_;
        info.lpVerb = L"runas";
        info.lpFile = program.c_str();
        info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
        info.lpDirectory = folder.empty() ? nullptr : folder.c_str();
        info.nShow = SW_SHOWNORMAL;
        if (ShellExecuteExW(&info)) return 0;
        const DWORD error = GetLastError();
        return error == 0 ? ERROR_GEN_FAILURE : error;
    }

    std::string errorReason(unsigned long error) override {
        wchar_t* text = nullptr;
        const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                           FORMAT_MESSAGE_IGNORE_INSERTS,
                                       nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&text), 0,
                                       nullptr);
        std::wstring reason = n > 0 && text ? std::wstring(text, n) : std::wstring();
        LocalFree(text);
        while (!reason.empty() && (reason.back() == L'\r' || reason.back() == L'\n' || reason.back() == L' ' ||
                                   reason.back() == L'.'))
            reason.pop_back();
        return gradewell::textFromWide(reason);
    }

    void messageBox(const std::string& text, const std::string& title, int style) override {
        gradewell_.messageBox(text, title, style);
    }

private:
    gradewell::Win32Port gradewell_;
    HWND owner_ = nullptr;
};

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    Win32LaunchPort port;
    return gradewell::launchGradewell(port);
}
