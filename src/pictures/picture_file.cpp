/*
 * Writes the bytes in one call and returns the text of the first failure.
 */
#include "pictures/picture_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

std::string SavePicture(const std::string& png, const std::string& name) {
    std::FILE* file = std::fopen(name.c_str(), "wb");
    if (file == nullptr) return std::strerror(errno);
    bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // Saved now, as fclose may change errno. Buffered bytes may fail only at fclose, so its result
    // counts when the write seemed complete.
    int writeError = errno;
    if (std::fclose(file) != 0 && written) return std::strerror(errno);
    return written ? "" : std::strerror(writeError);
}
