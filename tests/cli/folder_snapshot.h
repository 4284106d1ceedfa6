// What a run left in its folder: every file with its bytes (to show that a run changed nothing it
// may not write), and the element records of a saved project.
#pragma once

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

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

// Element records of a saved project's text: "name:type:file" of each, in order.
inline std::vector<std::string> ProjectElements(const std::string& project) {
    std::vector<std::string> elements;
    std::regex record("  Element: ([^\r\n]*)\r\n  Type: ([^\r\n]*)\r\n  File: ([^\r\n]*)\r\n");
    for (std::sregex_iterator it(project.begin(), project.end(), record), end; it != end; ++it) {
        elements.push_back((*it)[1].str() + ":" + (*it)[2].str() + ":" + (*it)[3].str());
    }
    return elements;
}
