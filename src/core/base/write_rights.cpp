#include "base/write_rights.h"

#include <unistd.h>

#include <cerrno>

int RefusalToReplace(const std::string& path) {
    // access() asks for the real user, the one who started the program.
    if (::access(path.c_str(), W_OK) == 0) {
        return 0;
    }
    int error = errno;
    // A file that is not there yet is the writer's to create; a missing folder fails there.
    return error == ENOENT || error == ENOTDIR ? 0 : error;
}
