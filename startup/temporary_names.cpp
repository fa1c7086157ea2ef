/*
 * Builds temporary names from a source of bytes and recognises such names again. Both directions
 * take the digit count from digitsFor, but each writes out the prefix and the digit set for
 * itself, so those have to be changed together. The bytes come from the replaceable source when
 * one is set, otherwise from a generator kept per thread.
 */
#include "startup/temporary_names.h"

#include <chrono>
#include <cstdint>
#include <random>

namespace fs {

namespace {

constexpr std::size_t LEAST_DIGITS = 8;

// A 12-character name gets 10 digits, so with the prefix both are 12 long; a name of 10 characters
// or fewer gets 8 digits.
std::size_t digitsFor(const std::string& fileName) {
    return fileName.size() > LEAST_DIGITS + 2 ? fileName.size() - 2 : LEAST_DIGITS;
}

std::function<std::string(std::size_t)>& byteSource() {
    static std::function<std::string(std::size_t)> source;
    return source;
}

// No system random source: on Windows that is bcrypt, which under wine brings a TLS library
// into every start. Two runs seeded alike only cost each other a retry.
std::string generatedBytes(std::size_t count) {
    // Seeded once per thread, at its first name; later names continue the same sequence.
    thread_local std::mt19937_64 engine = [] {
        static const int inImage = 0;  // where the program was loaded
        const int onStack = 0;
        std::seed_seq seed{
            static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()),
            static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()),
            static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&onStack)),
            static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&inImage))};
        return std::mt19937_64(seed);
    }();
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(engine() & 0xFF);
    return bytes;
}

}  // namespace

std::string temporaryNameFor(const std::string& fileName) {
    static const char digits[] = "0123456789abcdef";
    const std::size_t count = digitsFor(fileName);
    std::string bytes = byteSource() ? byteSource()(count) : generatedBytes(count);
    // Too few bytes are padded with zeros, which become the digit 0, and extra ones are cut, so
    // the length still passes isTemporaryFor.
    bytes.resize(count, '\0');
    std::string name = ".~";
    // The low four bits pick the digit: byte 0x3A gives 'a'.
    for (const char byte : bytes) name += digits[static_cast<unsigned char>(byte) & 15];
    return name;
}

bool isTemporaryFor(const std::string& name, const std::string& fileName) {
    if (name.size() != 2 + digitsFor(fileName) || name.compare(0, 2, ".~") != 0) return false;
    for (std::size_t i = 2; i < name.size(); ++i)
        if (!((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'a' && name[i] <= 'f'))) return false;
    return true;
}

void setTemporaryNameBytes(std::function<std::string(std::size_t)> next) { byteSource() = std::move(next); }

}  // namespace fs
