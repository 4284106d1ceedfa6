// Every file of a folder with its bytes, to show that a run changed nothing it may not write.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "core/convert/conversion_test_files.h"

// Regular files under folder with their bytes, by path relative to folder.
inline std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files[std::filesystem::relative(entry.path(), folder).string()] =
                FileText(entry.path());
        }
    }
    return files;
}
