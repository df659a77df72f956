/*
 * Adds IsSet and Reset to std::function under an engine name; TUniqueFunction is an alias of it,
 * so its callables must be copyable too.
 */
#pragma once

#include <functional>
#include <utility>

template <typename Signature> class TFunction;

template <typename Ret, typename... Args>
class TFunction<Ret(Args...)> : public std::function<Ret(Args...)>
{
public:
	using std::function<Ret(Args...)>::function;
	TFunction() = default;
	bool IsSet() const { return static_cast<bool>(*this); }
	void Reset() { *this = nullptr; }
};

template <typename Signature>
using TUniqueFunction = TFunction<Signature>;
