// HOME and XDG_DATA_HOME as one test wants them (where the trash is looked for), put back as
// they were when the test ends.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

class HomeEnvironment {
  public:
    // A missing value leaves the variable unset.
    HomeEnvironment(const std::optional<std::string>& home,
                    const std::optional<std::string>& dataHome)
        : home_(Saved("HOME")), dataHome_(Saved("XDG_DATA_HOME")) {
        Put("HOME", home);
        Put("XDG_DATA_HOME", dataHome);
    }
    ~HomeEnvironment() {
        Put("HOME", home_);
        Put("XDG_DATA_HOME", dataHome_);
    }
    HomeEnvironment(const HomeEnvironment&) = delete;
    HomeEnvironment& operator=(const HomeEnvironment&) = delete;

  private:
    static std::optional<std::string> Saved(const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void Put(const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    std::optional<std::string> home_, dataHome_;
};
