// An imaging library opened when an image of its kind is first read or written, not when the
// program starts: a run that reads no image (a statement, --version) maps and relocates none of
// them (libtiff alone brings six more). The library is found by its soname, as the loader would
// have found it at start; its functions are resolved by name.
#pragma once

#include <string>

class SharedLibrary {
  public:
    // soname: the name the loader looks for ("libpng16.so.16"); what: the library as a person
    // names it ("libpng"), for messages.
    SharedLibrary(const char* soname, const char* what);
    ~SharedLibrary() = default;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Opens the library on the first call; false when it is not installed or lacks a function.
    // Later calls answer at once.
    bool Open();

    // Resolves a function by its C name; false (and Problem() says which) when it is missing.
    template <typename Function>
    bool Resolve(const char* name, Function*& pointer) {
        void* address = Address(name);
        pointer = reinterpret_cast<Function*>(address);
        return address != nullptr;
    }

    // Why the library cannot be used ("libpng (libpng16.so.16) could not be loaded: ..."), or
    // empty while it can.
    const std::string& Problem() const { return problem_; }
    const char* Soname() const { return soname_; }

  private:
    void* Address(const char* name);
    void SetProblem(const char* what, const char* detail);

    const char* soname_;
    const char* what_;
    void* handle_ = nullptr;
    bool tried_ = false;
    std::string problem_;
};
