// Running part of a test as an ordinary user. Root may write any file whatever its mode, so a
// test of what happens to a file the person may not write runs that part as someone else: the
// user running the tests when it is not root, else nobody (65534), whom root can become. Where
// the test cannot switch to that user (no right to, or the folder out of its reach), it skips.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct OrdinaryUser {
    uid_t uid = 0;
    gid_t gid = 0;
    bool switchNeeded = false;  // the tests run as root: children become uid/gid
};

// The user the rights are tested as.
OrdinaryUser TestUser();

// Runs body in a child process as the user and returns its exit status (body's return value,
// 0 to 124), or nothing when the child could not become the user.
std::optional<int> RunAsUser(const OrdinaryUser& user, const std::function<int()>& body);

// Gives the folder (not what it holds) to the user, so that it may make files there. An empty
// text when the user may then write in it; else why not (for the skip message).
std::string HandFolderTo(const OrdinaryUser& user, const std::filesystem::path& folder);

// Makes the file the user's own (with that mode): the rights then decide, not the owner.
void GiveFileTo(const OrdinaryUser& user, const std::filesystem::path& file, mode_t mode);

// The command line that starts program as the user: setpriv in front of it when the tests run
// as root. Empty when setpriv is needed and missing.
std::vector<std::string> CommandAsUser(const OrdinaryUser& user, const std::string& program,
                                       const std::vector<std::string>& arguments);
