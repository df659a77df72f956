#pragma once

// Counts the heap allocations that the whole process makes while an FAllocationCount lives: every
// operator new and every malloc, calloc, realloc, aligned_alloc, posix_memalign and memalign, on
// every thread, also those made inside libraries (libcurl, OpenSSL, the standard library).
//
// Include this header in exactly one source file of a program: it replaces the program's
// allocation functions with ones that count and then hand over to the C library's allocator.
// Under AddressSanitizer, which has an allocator of its own that cannot be replaced, it installs
// the sanitizer's allocation hook instead, which sees every allocation of every thread too.

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <new>

namespace QWAllocationCounting
{
	// One counter for the process, always counting: a count is the difference between two
	// readings, so counts may nest and overlap, and no thread's allocation is missed.
	inline std::atomic<std::uint64_t> GAllocations{ 0 };

	inline void Note() { GAllocations.fetch_add(1, std::memory_order_relaxed); }
}

// Counts the allocations of every thread from its construction on.
class FAllocationCount
{
public:
	FAllocationCount() : Start(QWAllocationCounting::GAllocations.load(std::memory_order_acquire)) {}
	FAllocationCount(const FAllocationCount&) = delete;
	FAllocationCount& operator=(const FAllocationCount&) = delete;

	std::uint64_t Allocations() const { return QWAllocationCounting::GAllocations.load(std::memory_order_acquire) - Start; }

private:
	std::uint64_t Start;
};

#if defined(__SANITIZE_ADDRESS__)

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*MallocHook)(const volatile void*, std::size_t), void (*FreeHook)(const volatile void*));

namespace QWAllocationCounting
{
	inline void OnMalloc(const volatile void*, std::size_t) { Note(); }
	inline void OnFree(const volatile void*) {}
	// Installed when the program starts (this header is in one source file only).
	static const bool GHooked = __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree) != 0;
}

#else

extern "C"
{
	void* __libc_malloc(std::size_t Size);
	void* __libc_calloc(std::size_t Count, std::size_t Size);
	void* __libc_realloc(void* Block, std::size_t Size);
	void* __libc_memalign(std::size_t Alignment, std::size_t Size);
	void __libc_free(void* Block);

	void* malloc(std::size_t Size) noexcept
	{
		QWAllocationCounting::Note();
		return __libc_malloc(Size);
	}
	void* calloc(std::size_t Count, std::size_t Size) noexcept
	{
		QWAllocationCounting::Note();
		return __libc_calloc(Count, Size);
	}
	void* realloc(void* Block, std::size_t Size) noexcept
	{
		QWAllocationCounting::Note();
		return __libc_realloc(Block, Size);
	}
	void* memalign(std::size_t Alignment, std::size_t Size) noexcept
	{
		QWAllocationCounting::Note();
		return __libc_memalign(Alignment, Size);
	}
	void* aligned_alloc(std::size_t Alignment, std::size_t Size) noexcept
	{
		QWAllocationCounting::Note();
		return __libc_memalign(Alignment, Size);
	}
	int posix_memalign(void** Out, std::size_t Alignment, std::size_t Size) noexcept
	{
		if (Alignment < sizeof(void*) || (Alignment & (Alignment - 1)) != 0) return EINVAL;
		QWAllocationCounting::Note();
		void* const Block = __libc_memalign(Alignment, Size);
		if (!Block) return ENOMEM;
		*Out = Block;
		return 0;
	}
	void free(void* Block) noexcept { __libc_free(Block); }
}

// operator new counts itself (and does not count again in malloc); the aligned forms go through
// aligned_alloc above.
void* operator new(std::size_t Size)
{
	QWAllocationCounting::Note();
	if (void* Block = __libc_malloc(Size ? Size : 1)) return Block;
	throw std::bad_alloc();
}
void* operator new[](std::size_t Size)
{
	QWAllocationCounting::Note();
	if (void* Block = __libc_malloc(Size ? Size : 1)) return Block;
	throw std::bad_alloc();
}
void* operator new(std::size_t Size, const std::nothrow_t&) noexcept
{
	QWAllocationCounting::Note();
	return __libc_malloc(Size ? Size : 1);
}
void* operator new[](std::size_t Size, const std::nothrow_t&) noexcept
{
	QWAllocationCounting::Note();
	return __libc_malloc(Size ? Size : 1);
}
void operator delete(void* Block) noexcept { __libc_free(Block); }
void operator delete[](void* Block) noexcept { __libc_free(Block); }
void operator delete(void* Block, std::size_t) noexcept { __libc_free(Block); }
void operator delete[](void* Block, std::size_t) noexcept { __libc_free(Block); }
void operator delete(void* Block, const std::nothrow_t&) noexcept { __libc_free(Block); }
void operator delete[](void* Block, const std::nothrow_t&) noexcept { __libc_free(Block); }

#endif
