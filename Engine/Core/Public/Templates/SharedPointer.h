/*
 * Wraps std::shared_ptr and std::weak_ptr in three types: TSharedPtr may be null, TSharedRef
 * checks for null when built from a pointer, and TWeakPtr observes without keeping the object
 * alive. Conversions pass the underlying std pointer along, mostly through GetStd, so wrappers
 * made from one another share one reference count. Mode only separates the types at compile time;
 * it does not change how counting is done.
 */
#pragma once

#include "CoreTypes.h"
#include "Templates/TypeHash.h"

#include <memory>
#include <type_traits>
#include <utility>

// Reference-counted pointers with the engine's names, over std::shared_ptr
// (whose counts are always thread-safe).
enum class ESPMode : uint8 { NotThreadSafe = 0, ThreadSafe = 1, Fast = 1 };

// Declared ahead because the classes name one another; the default Mode may be given only once, so
// it stands here and not on the definitions.
template <typename T, ESPMode Mode = ESPMode::ThreadSafe> class TSharedPtr;
template <typename T, ESPMode Mode = ESPMode::ThreadSafe> class TSharedRef;
template <typename T, ESPMode Mode = ESPMode::ThreadSafe> class TWeakPtr;

template <typename T, ESPMode Mode>
class TSharedPtr
{
public:
	TSharedPtr() = default;
	TSharedPtr(std::nullptr_t) {}
	// Starts a new reference count for Raw, so a pointer that another shared pointer already owns
	// must not be passed: both counts would delete the object.
	explicit TSharedPtr(T* Raw) : Ptr(Raw) {}
	TSharedPtr(std::shared_ptr<T> In) : Ptr(std::move(In)) {}
	// Takes part in overload resolution only when U* converts to T*, such as derived to base.
	template <typename U, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
	TSharedPtr(const TSharedPtr<U, Mode>& Other) : Ptr(Other.GetStd()) {}
	template <typename U, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
	TSharedPtr(TSharedPtr<U, Mode>&& Other) : Ptr(std::move(Other.GetStdMutable())) {}
	template <typename U, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
	TSharedPtr(const TSharedRef<U, Mode>& Other) : Ptr(Other.GetStd()) {}

	T* Get() const { return Ptr.get(); }
	T* operator->() const { check(Ptr); return Ptr.get(); }
	T& operator*() const { check(Ptr); return *Ptr; }
	bool IsValid() const { return static_cast<bool>(Ptr); }
	explicit operator bool() const { return IsValid(); }
	void Reset() { Ptr.reset(); }
	int32 GetSharedReferenceCount() const { return static_cast<int32>(Ptr.use_count()); }
	bool IsUnique() const { return Ptr.use_count() == 1; }
	TSharedRef<T, Mode> ToSharedRef() const;

	const std::shared_ptr<T>& GetStd() const { return Ptr; }
	std::shared_ptr<T>& GetStdMutable() { return Ptr; }

	template <typename U>
	bool operator==(const TSharedPtr<U, Mode>& Other) const { return Ptr.get() == Other.Get(); }
	template <typename U>
	bool operator!=(const TSharedPtr<U, Mode>& Other) const { return Ptr.get() != Other.Get(); }
	bool operator==(std::nullptr_t) const { return !Ptr; }
	bool operator!=(std::nullptr_t) const { return static_cast<bool>(Ptr); }

private:
	std::shared_ptr<T> Ptr;
};

template <typename T, ESPMode Mode>
class TSharedRef
{
public:
	explicit TSharedRef(T* Raw) : Ptr(Raw) { check(Raw); }
	TSharedRef(std::shared_ptr<T> In) : Ptr(std::move(In)) { check(Ptr); }
	template <typename U, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
	TSharedRef(const TSharedRef<U, Mode>& Other) : Ptr(Other.GetStd()) {}

	T* operator->() const { return Ptr.get(); }
	T& operator*() const { return *Ptr; }
	T& Get() const { return *Ptr; }
	bool IsValid() const { return true; }
	TSharedPtr<T, Mode> ToSharedPtr() const { return TSharedPtr<T, Mode>(Ptr); }
	int32 GetSharedReferenceCount() const { return static_cast<int32>(Ptr.use_count()); }
	const std::shared_ptr<T>& GetStd() const { return Ptr; }

	template <typename U>
	bool operator==(const TSharedRef<U, Mode>& Other) const { return Ptr.get() == Other.GetStd().get(); }

private:
	std::shared_ptr<T> Ptr;
};

template <typename T, ESPMode Mode>
TSharedRef<T, Mode> TSharedPtr<T, Mode>::ToSharedRef() const
{
	check(Ptr);
	return TSharedRef<T, Mode>(Ptr);
}

template <typename T, ESPMode Mode>
class TWeakPtr
{
public:
	TWeakPtr() = default;
	TWeakPtr(std::nullptr_t) {}
	template <typename U, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
	TWeakPtr(const TSharedPtr<U, Mode>& Shared) : Ptr(Shared.GetStd()) {}
	template <typename U, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
	TWeakPtr(const TSharedRef<U, Mode>& Shared) : Ptr(Shared.GetStd()) {}
	explicit TWeakPtr(std::weak_ptr<T> In) : Ptr(std::move(In)) {}

	// The lock is atomic: the result either keeps the object alive or is null. Test the result of
	// Pin instead of calling IsValid first, since the last owner on another thread may let go in
	// between.
	TSharedPtr<T, Mode> Pin() const { return TSharedPtr<T, Mode>(Ptr.lock()); }
	bool IsValid() const { return !Ptr.expired(); }
	void Reset() { Ptr.reset(); }
	// An expired pointer locks to null and so matches only a null Other.
	bool HasSameObject(const void* Other) const { return Ptr.lock().get() == Other; }

private:
	std::weak_ptr<T> Ptr;
};

// A class T derives from TSharedFromThis<T>; the weak reference inside the std base is filled when
// the first shared pointer takes the object.
template <typename T>
class TSharedFromThis : public std::enable_shared_from_this<T>
{
public:
	// Needs an existing shared owner; on a stack object or within the constructor,
	// shared_from_this throws std::bad_weak_ptr.
	TSharedRef<T> AsShared() { return TSharedRef<T>(this->shared_from_this()); }
	TSharedRef<const T> AsShared() const { return TSharedRef<const T>(this->shared_from_this()); }
	TWeakPtr<T> AsWeak() { return TWeakPtr<T>(this->weak_from_this()); }
	bool DoesSharedInstanceExist() const { return !this->weak_from_this().expired(); }
};

template <typename T, ESPMode Mode = ESPMode::ThreadSafe, typename... ArgTypes>
TSharedRef<T, Mode> MakeShared(ArgTypes&&... Args)
{
	return TSharedRef<T, Mode>(std::make_shared<T>(std::forward<ArgTypes>(Args)...));
}

template <typename T>
TSharedPtr<T> MakeShareable(T* Raw)
{
	return TSharedPtr<T>(Raw);
}

// No run-time type test is made: the object must really be a To. The result shares In's count, and
// a null In gives null.
template <typename To, typename From, ESPMode Mode>
TSharedPtr<To, Mode> StaticCastSharedPtr(const TSharedPtr<From, Mode>& In)
{
	return TSharedPtr<To, Mode>(std::static_pointer_cast<To>(In.GetStd()));
}

template <typename To, typename From, ESPMode Mode>
TSharedRef<To, Mode> StaticCastSharedRef(const TSharedRef<From, Mode>& In)
{
	return TSharedRef<To, Mode>(std::static_pointer_cast<To>(In.GetStd()));
}

template <typename To, typename From, ESPMode Mode>
TSharedPtr<To, Mode> ConstCastSharedPtr(const TSharedPtr<From, Mode>& In)
{
	return TSharedPtr<To, Mode>(std::const_pointer_cast<To>(In.GetStd()));
}

// Hashes the address, not the object, in step with operator==.
template <typename T, ESPMode Mode>
uint32 GetTypeHash(const TSharedPtr<T, Mode>& P) { return GetTypeHash(P.Get()); }
