/*
 * Picks an unprivileged user and runs test code or programs under that identity. TestUser decides
 * once whether a switch is needed, and the other functions follow its switchNeeded flag. RunAsUser
 * does the switch in a forked child, so the test process keeps its own rights; HandFolderTo uses
 * it to try out the access it has just granted.
 */
#include "support/ordinary_user.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {
constexpr uid_t kNobody = 65534;
// Exit status kept for a child that failed to switch, so that the parent can tell this from a
// result of body.
constexpr int kCouldNotSwitch = 125;
}  // namespace

OrdinaryUser TestUser() {
    OrdinaryUser user;
    if (::geteuid() != 0) {
        user.uid = ::geteuid();
        user.gid = ::getegid();
        return user;
    }
    user.uid = kNobody;
    user.gid = kNobody;
    user.switchNeeded = true;
    return user;
}

std::optional<int> RunAsUser(const OrdinaryUser& user, const std::function<int()>& body) {
    pid_t child = ::fork();
    if (child < 0) {
        return std::nullopt;
    }
    if (child == 0) {
        // The order matters: once the user id is given up, the process may no longer change its
        // groups.
        if (user.switchNeeded &&
            (::setgroups(0, nullptr) != 0 || ::setresgid(user.gid, user.gid, user.gid) != 0 ||
             ::setresuid(user.uid, user.uid, user.uid) != 0)) {
            ::_exit(kCouldNotSwitch);
        }
        // Results outside 0 to 124 become 124, so -1 and 125 both arrive as 124. _exit skips the
        // exit handlers and buffered output copied from the parent. What body changes in memory
        // stays in the child.
        int status = body();
        ::_exit(status < 0 || status >= kCouldNotSwitch ? kCouldNotSwitch - 1 : status);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by a signal has no exit status and also gives nothing.
    if (!WIFEXITED(status) || WEXITSTATUS(status) == kCouldNotSwitch) {
        return std::nullopt;
    }
    return WEXITSTATUS(status);
}

std::string HandFolderTo(const OrdinaryUser& user, const std::filesystem::path& folder) {
    if (user.switchNeeded && ::chown(folder.c_str(), user.uid, user.gid) != 0) {
        return "cannot give " + folder.string() + " to uid " + std::to_string(user.uid) + ": " +
               std::strerror(errno);
    }
    // Tried as the user itself, because a parent folder may still bar the way after the chown.
    std::optional<int> reached =
        RunAsUser(user, [&folder] { return ::access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : 1; });
    if (!reached) {
        return "cannot become uid " + std::to_string(user.uid);
    }
    if (*reached != 0) {
        return "uid " + std::to_string(user.uid) + " cannot reach " + folder.string();
    }
    return {};
}

void GiveFileTo(const OrdinaryUser& user, const std::filesystem::path& file, mode_t mode) {
    if (user.switchNeeded) {
        (void)::lchown(file.c_str(), user.uid, user.gid);
    }
    // chmod follows a link and would change the target's mode, whereas lchown above acts on the
    // link itself.
    if (!std::filesystem::is_symlink(file)) {
        ::chmod(file.c_str(), mode);
    }
}

std::vector<std::string> CommandAsUser(const OrdinaryUser& user, const std::string& program,
                                       const std::vector<std::string>& arguments) {
    std::vector<std::string> command;
    if (user.switchNeeded) {
        std::string setpriv;
        for (const char* candidate : {"/usr/bin/setpriv", "/bin/setpriv"}) {
            if (::access(candidate, X_OK) == 0) {
                setpriv = candidate;
                break;
            }
        }
        if (setpriv.empty()) {
            return {};
        }
        command = {setpriv, "--reuid=" + std::to_string(user.uid),
                   "--regid=" + std::to_string(user.gid), "--clear-groups"};
    }
    command.push_back(program);
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}
