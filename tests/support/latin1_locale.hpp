// A locale in ISO-8859-1 for the tests, made once in the build tree: a fresh system has
// no locale in an older character set installed, and the tests must not install one.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace testing_support {

// The locale's name, for LC_ALL.
inline constexpr const char* kLatin1Locale = "es_ES.ISO-8859-1";

// The folder to name in LOCPATH for kLatin1Locale; nothing when it cannot be made
// (no localedef, or the locales package's sources are missing).
inline std::optional<std::string> latin1_locale_path() {
  static const std::optional<std::string> path = []() -> std::optional<std::string> {
    namespace fs = std::filesystem;
    const std::string root = std::string(TIZAMAR_BIN_DIR) + "/../test-locales";
    const std::string made = root + "/" + kLatin1Locale;
    std::error_code ec;
    if (fs::exists(made + "/LC_CTYPE", ec)) return root;
    fs::create_directories(root, ec);
    // Made aside and moved in whole, as tests running at once may all be making it.
    std::string scratch = root + "/making-XXXXXX";
    if (mkdtemp(scratch.data()) == nullptr) return std::nullopt;
    const std::string command = "localedef --no-archive -i es_ES -f ISO-8859-1 '" + scratch + "/" + kLatin1Locale +
                                "' >/dev/null 2>&1";
    [[maybe_unused]] const int status = std::system(command.c_str());
    if (fs::exists(scratch + "/" + kLatin1Locale + "/LC_CTYPE", ec)) fs::rename(scratch + "/" + kLatin1Locale, made, ec);
    fs::remove_all(scratch, ec);
    if (fs::exists(made + "/LC_CTYPE", ec)) return root;
    return std::nullopt;
  }();
  return path;
}

}  // namespace testing_support
