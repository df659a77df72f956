/*
 * Extends std::unique_ptr with engine-style method names; the ownership rules are those of the
 * base class.
 */
#pragma once

#include <memory>
#include <utility>

template <typename T, typename Deleter = std::default_delete<T>>
class TUniquePtr : public std::unique_ptr<T, Deleter>
{
public:
	using std::unique_ptr<T, Deleter>::unique_ptr;
	/* Lets a plain std::unique_ptr, such as the result of std::make_unique, convert implicitly. */
	TUniquePtr(std::unique_ptr<T, Deleter>&& Other) : std::unique_ptr<T, Deleter>(std::move(Other)) {}
	T* Get() const { return this->get(); }
	bool IsValid() const { return this->get() != nullptr; }
	void Reset(T* Raw = nullptr) { this->reset(Raw); }
	/* Gives up ownership without deleting; the caller must. */
	T* Release() { return this->release(); }
};

template <typename T, typename... ArgTypes>
TUniquePtr<T> MakeUnique(ArgTypes&&... Args)
{
	return TUniquePtr<T>(new T(std::forward<ArgTypes>(Args)...));
}
