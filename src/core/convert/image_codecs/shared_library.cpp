/*
 * Opens a shared library at most once, looks up its functions by name and keeps the first reason
 * for failure as text; the handle is never closed, so resolved addresses stay valid.
 */
#include "convert/image_codecs/shared_library.h"

#include <dlfcn.h>

#include <new>

// Only the pointers are kept, so both strings must outlive the object.
SharedLibrary::SharedLibrary(const char* soname, const char* what) : soname_(soname), what_(what) {}

bool SharedLibrary::Open() {
    if (tried_) {
        return handle_ != nullptr;
    }
    // Set before the attempt, so a failed load is not tried again.
    tried_ = true;
    // RTLD_LOCAL: the library's symbols serve the calls resolved here and nothing else.
    handle_ = dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* reason = dlerror();
        SetProblem(" could not be loaded: ", reason != nullptr ? reason : "unknown reason");
    }
    return handle_ != nullptr;
}

void* SharedLibrary::Address(const char* name) {
    if (handle_ == nullptr) {
        return nullptr;
    }
    dlerror();
    void* address = dlsym(handle_, name);
    if (address == nullptr && problem_.empty()) {
        SetProblem(" has no function ", name);
    }
    return address;
}

void SharedLibrary::SetProblem(const char* what, const char* detail) {
    try {
        problem_ = std::string(what_) + " (" + soname_ + ")" + what + detail;
    } catch (const std::bad_alloc&) {
        problem_.clear();  // the library stays unusable, without its reason
    }
}
