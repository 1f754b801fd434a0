#pragma once

// Counts heap allocations and mutex locks made by the calling thread while a
// ScopedAllocationCount is alive. The test binary replaces the global
// operator new/delete and the malloc family to do so; sanitizer builds keep
// their own allocator, and there the counter is not available.
namespace testing_helpers
{
    bool allocationCountingAvailable() noexcept;

    class ScopedAllocationCount
    {
    public:
        ScopedAllocationCount() noexcept;
        ~ScopedAllocationCount();

        long allocations() const noexcept;
        long locks() const noexcept;

        ScopedAllocationCount (const ScopedAllocationCount&) = delete;
        ScopedAllocationCount& operator= (const ScopedAllocationCount&) = delete;
    };
}
