// Waiting for a file that another process writes (a program the test started).
#pragma once

#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

// True once the path exists; false when it still does not after `limit`.
inline bool WaitForFile(const std::filesystem::path& path, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    std::error_code ec;
    while (!std::filesystem::exists(path, ec)) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
