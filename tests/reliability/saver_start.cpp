/*
 * Builds test files of hundreds of mebibytes while holding only one block of fill bytes in memory.
 */
#include "saver_start.h"

#include <fstream>

namespace fs::test {

void writeLargeFile(const std::string& path, const std::string& head, char fill, std::size_t size,
                    const std::string& tail) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << head;
    const std::string chunk(std::size_t{1} << 20, fill);
    for (std::size_t left = size; left > 0;) {
        // The last chunk may be shorter, so exactly `size` fill bytes are written.
        const std::size_t n = std::min(left, chunk.size());
        out.write(chunk.data(), static_cast<std::streamsize>(n));
        left -= n;
    }
    out << tail;
}

}  // namespace fs::test
