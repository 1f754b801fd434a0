/*
 * Counts the heap allocations and mutex locks of the calling thread by replacing the malloc
 * family, global new/delete and pthread_mutex_lock with versions that bump thread-local counters
 * and then pass the call on to the C library's own functions. Counting happens only while the flag
 * that ScopedAllocationCount sets is on. Sanitizer builds compile the replacements out, and
 * allocationCountingAvailable reports false there.
 */
#include "AllocationCounter.h"

#include <cstddef>
#include <cstdlib>
#include <new>

// AddressSanitizer and ThreadSanitizer bring their own malloc and intercept
// the mutex functions; replacing them as well crashes the program at start-up.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    #define TARNHOWL_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
    #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
        // Clang reports its sanitizers only through __has_feature, not through the GCC macros
        // tested above.
        #define TARNHOWL_COUNT_ALLOCATIONS 0
    #endif
#endif

#ifndef TARNHOWL_COUNT_ALLOCATIONS
    #define TARNHOWL_COUNT_ALLOCATIONS 1
#endif

namespace
{
    // Thread-local, so allocations made by other threads never reach a scope's counts; every scope
    // on one thread shares these counters.
    thread_local bool counting = false;
    thread_local long allocationCount = 0;
    thread_local long lockCount = 0;
}

namespace testing_helpers
{
    bool allocationCountingAvailable() noexcept
    {
        return TARNHOWL_COUNT_ALLOCATIONS != 0;
    }

    ScopedAllocationCount::ScopedAllocationCount() noexcept
    {
        // Each scope starts from zero before the flag turns on.
        allocationCount = 0;
        lockCount = 0;
        counting = true;
    }

    ScopedAllocationCount::~ScopedAllocationCount()
    {
        counting = false;
    }

    long ScopedAllocationCount::allocations() const noexcept
    {
        return allocationCount;
    }
    long ScopedAllocationCount::locks() const noexcept
    {
        return lockCount;
    }
}

#if TARNHOWL_COUNT_ALLOCATIONS

    #include <dlfcn.h>
    #include <pthread.h>

extern "C"
{
    // The C library's internal entry points, called directly so that the replacements do not call
    // themselves.
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
    void __libc_free (void*);

    void* malloc (size_t size)
    {
        if (counting)
            ++allocationCount;
        return __libc_malloc (size);
    }

    void* calloc (size_t count, size_t size)
    {
        if (counting)
            ++allocationCount;
        return __libc_calloc (count, size);
    }

    void* realloc (void* pointer, size_t size)
    {
        if (counting)
            ++allocationCount;
        return __libc_realloc (pointer, size);
    }

    void* memalign (size_t alignment, size_t size)
    {
        if (counting)
            ++allocationCount;
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (size_t alignment, size_t size)
    {
        // Goes through memalign, so one call counts once.
        return memalign (alignment, size);
    }

    int posix_memalign (void** result, size_t alignment, size_t size)
    {
        *result = memalign (alignment, size);
        return *result != nullptr ? 0 : 12; // ENOMEM
    }

    void free (void* pointer)
    {
        // Freeing is not counted.
        __libc_free (pointer);
    }

    int pthread_mutex_lock (pthread_mutex_t* mutex)
    {
        using LockFunction = int (*) (pthread_mutex_t*);
        // RTLD_NEXT finds the next definition after this one, the real lock; being static, the
        // lookup runs once.
        static const auto realLock = reinterpret_cast<LockFunction> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
        if (counting)
            ++lockCount;
        return realLock (mutex);
    }
}

void* operator new (std::size_t size)
{
    // A zero-size request asks for one byte so that the call still returns a distinct pointer; it
    // goes through the counting malloc.
    if (void* pointer = malloc (size == 0 ? 1 : size))
        return pointer;
    throw std::bad_alloc();
}

void* operator new[] (std::size_t size)
{
    return operator new (size);
}
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    return malloc (size == 0 ? 1 : size);
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    return malloc (size == 0 ? 1 : size);
}
void operator delete (void* pointer) noexcept
{
    free (pointer);
}
void operator delete[] (void* pointer) noexcept
{
    free (pointer);
}
void operator delete (void* pointer, std::size_t) noexcept
{
    free (pointer);
}
void operator delete[] (void* pointer, std::size_t) noexcept
{
    free (pointer);
}

#endif
