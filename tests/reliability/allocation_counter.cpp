#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Every plain operator new of this program goes through here. Each block carries its size in
// a header, so delete knows what it gives back; the aligned forms keep their library versions
// and are not counted (nothing under test asks for over-aligned memory).
namespace {

std::atomic<std::size_t> held{0};
std::atomic<std::size_t> peak{0};

constexpr std::size_t kHeader = alignof(std::max_align_t);

void* allocate(std::size_t size) {
    void* block = std::malloc(size + kHeader);
    if (!block) return nullptr;
    *static_cast<std::size_t*>(block) = size;
    const std::size_t now = held.fetch_add(size) + size;
    std::size_t seen = peak.load();
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
    return static_cast<char*>(block) + kHeader;
}

void release(void* p) noexcept {
    if (!p) return;
    void* block = static_cast<char*>(p) - kHeader;
    held.fetch_sub(*static_cast<std::size_t*>(block));
    std::free(block);
}

void* allocateOrThrow(std::size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return allocateOrThrow(size); }
void* operator new[](std::size_t size) { return allocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }

namespace fs::test {

AllocationPeak::AllocationPeak() : start_(held.load()) { peak.store(start_); }

std::size_t AllocationPeak::bytes() const {
    const std::size_t p = peak.load();
    return p > start_ ? p - start_ : 0;
}

std::ptrdiff_t AllocationPeak::heldNow() const {
    return static_cast<std::ptrdiff_t>(held.load()) - static_cast<std::ptrdiff_t>(start_);
}

}  // namespace fs::test
