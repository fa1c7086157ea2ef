// The resources of the two built programs, read back from the files as Windows reads them: the
// execution level each asks for in its manifest, Gradewell's icon and version block.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "startup/product_identity.h"

#include "identity_values.h"

namespace {

std::string besideThisProgram(const std::string& name) {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return (std::filesystem::path(path).parent_path() / name).string();
}

// A program's file opened for its resources only: nothing of it runs.
class Resources {
public:
    explicit Resources(const std::string& program)
        : module_(LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
    ~Resources() {
        if (module_) FreeLibrary(module_);
    }
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    bool opened() const { return module_ != nullptr; }

    // The bytes of a resource, or nothing when the file has none of that type and name.
    std::string bytes(LPCSTR type, LPCSTR name) const {
        HRSRC found = FindResourceA(module_, name, type);
        if (!found) return {};
        HGLOBAL loaded = LoadResource(module_, found);
        const void* data = loaded ? LockResource(loaded) : nullptr;
        return data ? std::string(static_cast<const char*>(data), SizeofResource(module_, found)) : std::string();
    }

    std::vector<std::string> names(LPCSTR type) const {
        std::vector<std::string> found;
        EnumResourceNamesA(
            module_, type,
            [](HMODULE, LPCSTR, LPSTR name, LONG_PTR param) -> BOOL {
                auto* list = reinterpret_cast<std::vector<std::string>*>(param);
                list->push_back(IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name)) : name);
                return TRUE;
            },
            reinterpret_cast<LONG_PTR>(&found));
        return found;
    }

private:
    HMODULE module_;
};

// The level attributes of every requestedExecutionLevel element of a manifest, in order.
std::vector<std::string> executionLevels(const std::string& manifest) {
    std::vector<std::string> levels;
    for (std::size_t at = manifest.find("<requestedExecutionLevel"); at != std::string::npos;
         at = manifest.find("<requestedExecutionLevel", at + 1)) {
        const std::size_t end = manifest.find('>', at);
        const std::string element = manifest.substr(at, end - at);
        const std::size_t level = element.find("level=\"");
        if (level == std::string::npos) {
            levels.push_back("(no level)");
            continue;
        }
        const std::size_t start = level + 7;
        levels.push_back(element.substr(start, element.find('"', start) - start));
    }
    return levels;
}

// A value of the version block's string table, as Explorer shows it in the file's properties.
std::string versionText(const std::string& program, const std::string& key) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(program.c_str(), &ignored);
    if (size == 0) return "(no version block)";
    std::vector<char> block(size);
    if (!GetFileVersionInfoA(program.c_str(), 0, size, block.data())) return "(unreadable version block)";
    char* value = nullptr;
    UINT length = 0;
    const std::string path = "\\StringFileInfo\\080904e4\\" + key;
    if (!VerQueryValueA(block.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) || !value)
        return "(no " + key + ")";
    return std::string(value, length > 0 && value[length - 1] == '\0' ? length - 1 : length);
}

TEST(ProgramResources, GradewellAsksForAdministratorRightsAndTheSaverRunsAsItsUser) {
    const struct {
        const char* program;
        const char* level;
    } cases[] = {
        // It writes into the Windows directory: opening a database brings up the consent prompt.
        {"Gradewell.exe", "requireAdministrator"},
        // The file type's handler asks for nothing itself: it starts Gradewell elevated, and can
        // tell the user when that does not happen.
        {"gradewell-open.exe", "asInvoker"},
        // The saver and its settings: no prompt; the settings go to the user's own folder.
        {"fixturesaver.scr", "asInvoker"},
    };
    for (const auto& c : cases) {
        Resources resources(besideThisProgram(c.program));
        ASSERT_TRUE(resources.opened()) << c.program << ": error " << GetLastError();
        // Windows reads the manifest of a program from resource 1 of type RT_MANIFEST.
        const std::string manifest = resources.bytes(RT_MANIFEST, MAKEINTRESOURCEA(1));
        ASSERT_FALSE(manifest.empty()) << c.program << " has no manifest";
        EXPECT_EQ(executionLevels(manifest), std::vector<std::string>{c.level}) << c.program;
        EXPECT_NE(manifest.find("uiAccess=\"false\""), std::string::npos) << c.program;
        EXPECT_EQ(resources.names(RT_MANIFEST), std::vector<std::string>{"#1"}) << c.program;
    }
}

TEST(ProgramResources, GradewellCarriesAnIconAndAVersionBlock) {
    const std::string program = besideThisProgram("Gradewell.exe");
    Resources resources(program);
    ASSERT_TRUE(resources.opened());
    const std::vector<std::string> icons = resources.names(RT_GROUP_ICON);
    ASSERT_EQ(icons, std::vector<std::string>{"APPICON"});
    // The group names each image it holds; every one of them is in the file.
    const std::string group = resources.bytes(RT_GROUP_ICON, "APPICON");
    ASSERT_GE(group.size(), 6u);
    const auto count = static_cast<unsigned char>(group[4]) | static_cast<unsigned char>(group[5]) << 8;
    EXPECT_GT(count, 0);
    ASSERT_EQ(group.size(), 6u + 14u * static_cast<unsigned>(count));
    for (int i = 0; i < count; ++i) {
        const char* entry = group.data() + 6 + 14 * i;
        const unsigned id = static_cast<unsigned char>(entry[12]) | static_cast<unsigned char>(entry[13]) << 8;
        EXPECT_FALSE(resources.bytes(RT_ICON, MAKEINTRESOURCEA(id)).empty()) << "icon image " << id;
    }

    EXPECT_NE(versionText(program, "FileDescription").find("Gradewell"), std::string::npos);
}

// Each version block names the file as it is installed and gives the whole version, as
// Explorer's Details show them.
TEST(ProgramResources, VersionBlocksNameTheInstalledFilesAndTheWholeVersion) {
    using ID = fs::ProductIdentity;
    const struct {
        const char* built;
        const char* installed;
        const char* internal;
    } cases[] = {
        {"fixturesaver.scr", FS_ID_SAVER_FILE, FS_ID_DEVNAME},
        {"Gradewell.exe", "Gradewell.exe", "Gradewell"},
        {"gradewell-open.exe", FS_ID_LAUNCHER_FILE, "gradewell-open"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.built);
        const std::string program = besideThisProgram(c.built);
        EXPECT_EQ(versionText(program, "OriginalFilename"), c.installed);
        EXPECT_EQ(versionText(program, "InternalName"), c.internal);
        EXPECT_EQ(versionText(program, "FileVersion"), FS_ID_VERSION_DOTS);
        EXPECT_EQ(versionText(program, "ProductVersion"), FS_ID_VERSION_DOTS);
        EXPECT_EQ(versionText(program, "CompanyName"), ID::SCREENSAVER_COMPANY);
        EXPECT_EQ(versionText(program, "ProductName"), ID::SCREENSAVER_NAME);
    }
    EXPECT_EQ(std::string(FS_ID_VERSION_DOTS).size(), 7u);  // four numbers: "1.0.0.0"
}

// The saver is installed under an 8.3 name without blanks, which the Screen Saver control panel
// lists by string 1: the product's name.
TEST(ProgramResources, TheSaverIsInstalledUnderAShortNameAndListedByTheProductsName) {
    const std::string installed = FS_ID_SAVER_FILE;
    const std::size_t dot = installed.find('.');
    ASSERT_NE(dot, std::string::npos);
    EXPECT_LE(dot, 8u);
    EXPECT_EQ(installed.substr(dot), ".scr");
    EXPECT_EQ(installed.find(' '), std::string::npos);
    HMODULE saver = LoadLibraryExW(std::filesystem::path(besideThisProgram("fixturesaver.scr")).wstring().c_str(),
                                   nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(saver, nullptr);
    wchar_t name[256] = {};
    const int length = LoadStringW(saver, 1, name, 256);
    FreeLibrary(saver);
    const std::string product = FS_ID_SCREENSAVER_NAME;  // ASCII
    EXPECT_EQ(std::wstring(name, static_cast<std::size_t>(length > 0 ? length : 0)),
              std::wstring(product.begin(), product.end()));
}

// Gradewell and its launcher take download paths of any length: the manifest says so to Windows
// 10 1607 and later (with long paths turned on there).
TEST(ProgramResources, GradewellAndItsLauncherAreLongPathAware) {
    for (const char* program : {"Gradewell.exe", "gradewell-open.exe"}) {
        Resources resources(besideThisProgram(program));
        ASSERT_TRUE(resources.opened()) << program;
        const std::string manifest = resources.bytes(RT_MANIFEST, MAKEINTRESOURCEA(1));
        EXPECT_NE(manifest.find("<longPathAware xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">true"
                                "</longPathAware>"),
                  std::string::npos)
            << program;
    }
}

}  // namespace
