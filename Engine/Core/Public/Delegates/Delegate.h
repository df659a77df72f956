/*
 * Stores callables behind a function signature, so code can call back without knowing its target.
 * Single-cast and multicast delegates both hold a heap-allocated TBinding, which pairs the call
 * with an optional liveness test and the address of the bound object. Bindings to shared or engine
 * objects keep a weak reference, so the liveness test has to pass before the call goes through
 * that reference. A multicast delegate also gives each entry a handle, which the caller keeps in
 * order to remove it. Entries whose object has gone are passed over by a broadcast but stay stored
 * until removed.
 */
#pragma once

#include "CoreTypes.h"
#include "Templates/Function.h"
#include "Templates/SharedPointer.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// A handle that names one binding of a multicast delegate.
class FDelegateHandle
{
public:
	enum EGenerateNewHandleType { GenerateNewHandle };
	FDelegateHandle() = default;
	explicit FDelegateHandle(EGenerateNewHandleType) : Id(NextId()) {}
	bool IsValid() const { return Id != 0; }
	// Only forgets the binding's number; the binding itself stays in its delegate until Remove is
	// called.
	void Reset() { Id = 0; }
	bool operator==(const FDelegateHandle& Other) const { return Id == Other.Id; }
	bool operator!=(const FDelegateHandle& Other) const { return Id != Other.Id; }

private:
	static uint64 NextId()
	{
		// One counter serves all delegates, so a handle from one never matches an entry of
		// another. The increment comes before the read, so the first handle is 1 and 0 stays free
		// to mean invalid.
		static std::atomic<uint64> Counter{0};
		return ++Counter;
	}
	uint64 Id = 0;
};

namespace QWDelegatePrivate
{
	// One binding: the callable, a liveness check for bindings to objects that
	// can go away (shared pointers, engine objects), and the bound object for RemoveAll.
	template <typename Ret, typename... Args>
	struct TBinding
	{
		TFunction<Ret(Args...)> Call;
		TFunction<bool()> IsAlive;
		// Compared by address and not dereferenced here, so it may outlive the object it names.
		const void* Object = nullptr;

		// An empty IsAlive means there is no lifetime to watch, as with lambdas, static functions
		// and raw pointers; such a binding counts as callable for as long as it is stored.
		bool IsCallable() const { return Call && (!IsAlive || IsAlive()); }
	};
}

// Left undefined, so a type that is not a function signature fails to compile.
template <typename Signature> class TDelegate;

// A single-cast delegate: bound to at most one callable.
template <typename Ret, typename... Args>
class TDelegate<Ret(Args...)>
{
	using FBinding = QWDelegatePrivate::TBinding<Ret, Args...>;

public:
	using RetValType = Ret;

	TDelegate() = default;

	// The Create functions wrap the Bind methods but take no payload; extra arguments can be given
	// only through Bind.
	template <typename Functor>
	static TDelegate CreateLambda(Functor&& F) { TDelegate D; D.BindLambda(std::forward<Functor>(F)); return D; }
	template <typename UserClass, typename Method>
	static TDelegate CreateRaw(UserClass* Obj, Method M) { TDelegate D; D.BindRaw(Obj, M); return D; }
	template <typename UserClass, typename Method>
	static TDelegate CreateSP(const TSharedPtr<UserClass>& Obj, Method M) { TDelegate D; D.BindSP(Obj, M); return D; }
	template <typename UserClass, typename Method>
	static TDelegate CreateSP(UserClass* Obj, Method M) { TDelegate D; D.BindSP(Obj, M); return D; }
	template <typename UserClass, typename Method>
	static TDelegate CreateUObject(UserClass* Obj, Method M) { TDelegate D; D.BindUObject(Obj, M); return D; }
	template <typename UserClass, typename Functor>
	static TDelegate CreateWeakLambda(UserClass* Obj, Functor&& F) { TDelegate D; D.BindWeakLambda(Obj, std::forward<Functor>(F)); return D; }
	template <typename Function>
	static TDelegate CreateStatic(Function F) { TDelegate D; D.BindStatic(F); return D; }

	template <typename Functor>
	void BindLambda(Functor&& F)
	{
		Binding = std::make_shared<FBinding>();
		Binding->Call = std::forward<Functor>(F);
	}
	template <typename Function>
	void BindStatic(Function F)
	{
		Binding = std::make_shared<FBinding>();
		Binding->Call = [F](Args... A) -> Ret { return F(std::forward<Args>(A)...); };
	}
	// Payload values are copied at bind time and passed after the call's own arguments:
	// BindRaw(Obj, &T::F, 7) followed by Execute(3) calls Obj->F(3, 7). Nothing watches Obj, so it
	// must be unbound before it is destroyed.
	template <typename UserClass, typename Method, typename... Vars>
	void BindRaw(UserClass* Obj, Method M, Vars... Payload)
	{
		Binding = std::make_shared<FBinding>();
		Binding->Call = [Obj, M, Payload...](Args... A) -> Ret { return (Obj->*M)(std::forward<Args>(A)..., Payload...); };
		Binding->Object = Obj;
	}
	template <typename UserClass, typename Method, typename... Vars>
	void BindSP(const TSharedPtr<UserClass>& Obj, Method M, Vars... Payload)
	{
		// Capturing a weak pointer keeps the delegate from prolonging the object's life.
		TWeakPtr<UserClass> Weak(Obj);
		Binding = std::make_shared<FBinding>();
		Binding->Call = [Weak, M, Payload...](Args... A) -> Ret {
			// The strong reference keeps the object alive until the method returns, even if the
			// callee drops the last other one. The dereference relies on the caller having tested
			// IsCallable first.
			TSharedPtr<UserClass> Pinned = Weak.Pin();
			return ((*Pinned).*M)(std::forward<Args>(A)..., Payload...);
		};
		Binding->IsAlive = [Weak]() { return Weak.IsValid(); };
		Binding->Object = Obj.Get();
	}
	template <typename UserClass, typename Method, typename... Vars>
	void BindSP(const TSharedRef<UserClass>& Obj, Method M, Vars... Payload) { BindSP(TSharedPtr<UserClass>(Obj), M, Payload...); }
	// The object must already be owned by a shared pointer, since AsShared has to supply the
	// reference.
	template <typename UserClass, typename Method, typename... Vars>
	void BindSP(UserClass* Obj, Method M, Vars... Payload) { BindSP(TSharedPtr<UserClass>(Obj->AsShared()), M, Payload...); }
	template <typename UserClass, typename Method, typename... Vars>
	void BindThreadSafeSP(const TSharedPtr<UserClass>& Obj, Method M, Vars... Payload) { BindSP(Obj, M, Payload...); }
	// Binds to an engine object; the binding lapses once the object's destruction begins.
	template <typename UserClass, typename Method, typename... Vars>
	void BindUObject(UserClass* Obj, Method M, Vars... Payload)
	{
		// Obj has a template-dependent type, so this call is resolved at instantiation and the
		// engine object headers need not be included here.
		auto Weak = MakeWeakObjectPtr(Obj);
		Binding = std::make_shared<FBinding>();
		Binding->Call = [Weak, M, Payload...](Args... A) -> Ret { return (Weak.Get()->*M)(std::forward<Args>(A)..., Payload...); };
		Binding->IsAlive = [Weak]() { return Weak.IsValid(); };
		Binding->Object = Obj;
	}
	template <typename UserClass, typename Functor>
	void BindWeakLambda(UserClass* Obj, Functor&& F)
	{
		auto Weak = MakeWeakObjectPtr(Obj);
		Binding = std::make_shared<FBinding>();
		// The functor is not handed the object, which serves only as its lifetime; it must capture
		// whatever it uses.
		Binding->Call = std::forward<Functor>(F);
		Binding->IsAlive = [Weak]() { return Weak.IsValid(); };
		Binding->Object = Obj;
	}

	void Unbind() { Binding.reset(); }
	// Can turn false without Unbind, once the bound object has gone.
	bool IsBound() const { return Binding && Binding->IsCallable(); }
	bool IsBoundToObject(const void* Obj) const { return Binding && Binding->Object == Obj; }

	// Needs a live binding, because there is no fallback value of type Ret to return.
	Ret Execute(Args... A) const
	{
		check(IsBound());
		// Keep the binding alive even if the callee rebinds or unbinds this delegate.
		std::shared_ptr<FBinding> Keep = Binding;
		return Keep->Call(std::forward<Args>(A)...);
	}
	// Offered only for void signatures, since a skipped call would have no result to give. R
	// repeats Ret as a template parameter of the method so that the condition removes this
	// overload instead of breaking the whole class.
	template <typename R = Ret, std::enable_if_t<std::is_void_v<R>, int> = 0>
	bool ExecuteIfBound(Args... A) const
	{
		if (!IsBound()) return false;
		std::shared_ptr<FBinding> Keep = Binding;
		Keep->Call(std::forward<Args>(A)...);
		return true;
	}

private:
	// Copies of a delegate share this block. Each Bind installs a new block instead of editing the
	// old one, so rebinding or unbinding one copy leaves the others as they were.
	std::shared_ptr<FBinding> Binding;
};

// Only void signatures are specialised below, as several bindings could not yield one result.
template <typename Signature> class TMulticastDelegate;

// A multicast delegate: any number of bindings, called in the order they were added.
template <typename... Args>
class TMulticastDelegate<void(Args...)>
{
	using FBinding = QWDelegatePrivate::TBinding<void, Args...>;
	struct FEntry
	{
		FDelegateHandle Handle;
		std::shared_ptr<FBinding> Binding;
	};

public:
	using FDelegate = TDelegate<void(Args...)>;

	FDelegateHandle Add(const FDelegate& D)
	{
		// The copy holds on to the present binding, so later changes to D do not reach this entry.
		// Its liveness test asks the copy, so the entry lapses together with the object D was
		// bound to.
		FDelegate Copy = D;
		return AddBinding([Copy](Args... A) { Copy.ExecuteIfBound(std::forward<Args>(A)...); }, [Copy]() { return Copy.IsBound(); }, nullptr);
	}
	template <typename Functor>
	FDelegateHandle AddLambda(Functor&& F) { return AddBinding(std::forward<Functor>(F), nullptr, nullptr); }
	template <typename Function>
	FDelegateHandle AddStatic(Function F) { return AddBinding([F](Args... A) { F(std::forward<Args>(A)...); }, nullptr, nullptr); }
	template <typename UserClass, typename Method, typename... Vars>
	FDelegateHandle AddRaw(UserClass* Obj, Method M, Vars... Payload)
	{
		return AddBinding([Obj, M, Payload...](Args... A) { (Obj->*M)(std::forward<Args>(A)..., Payload...); }, nullptr, Obj);
	}
	template <typename UserClass, typename Method, typename... Vars>
	FDelegateHandle AddSP(const TSharedPtr<UserClass>& Obj, Method M, Vars... Payload)
	{
		TWeakPtr<UserClass> Weak(Obj);
		return AddBinding([Weak, M, Payload...](Args... A) {
			TSharedPtr<UserClass> Pinned = Weak.Pin();
			((*Pinned).*M)(std::forward<Args>(A)..., Payload...);
		}, [Weak]() { return Weak.IsValid(); }, Obj.Get());
	}
	template <typename UserClass, typename Method, typename... Vars>
	FDelegateHandle AddSP(UserClass* Obj, Method M, Vars... Payload) { return AddSP(TSharedPtr<UserClass>(Obj->AsShared()), M, Payload...); }
	template <typename UserClass, typename Method, typename... Vars>
	FDelegateHandle AddUObject(UserClass* Obj, Method M, Vars... Payload)
	{
		auto Weak = MakeWeakObjectPtr(Obj);
		return AddBinding([Weak, M, Payload...](Args... A) { (Weak.Get()->*M)(std::forward<Args>(A)..., Payload...); },
			[Weak]() { return Weak.IsValid(); }, Obj);
	}
	template <typename UserClass, typename Functor>
	FDelegateHandle AddWeakLambda(UserClass* Obj, Functor&& F)
	{
		auto Weak = MakeWeakObjectPtr(Obj);
		return AddBinding(std::forward<Functor>(F), [Weak]() { return Weak.IsValid(); }, Obj);
	}

	// Returns false for a handle that is unknown, already removed or invalid. Erasing in place
	// keeps the remaining call order.
	bool Remove(FDelegateHandle Handle)
	{
		for (size_t I = 0; I < Entries.size(); ++I)
		{
			if (Entries[I].Handle == Handle)
			{
				Entries.erase(Entries.begin() + static_cast<std::ptrdiff_t>(I));
				return true;
			}
		}
		return false;
	}
	// Matches the stored address exactly, so pass the pointer as it was typed when binding; a base
	// class pointer can differ under multiple inheritance. With five entries, two of them bound to
	// Obj, three remain and the result is 2.
	int32 RemoveAll(const void* Obj)
	{
		const size_t Before = Entries.size();
		Entries.erase(std::remove_if(Entries.begin(), Entries.end(), [Obj](const FEntry& E) { return E.Binding->Object == Obj; }), Entries.end());
		return static_cast<int32>(Before - Entries.size());
	}
	void Clear() { Entries.clear(); }
	// Entries whose object has gone do not count, so this can be false while Entries is not empty.
	bool IsBound() const
	{
		for (const FEntry& E : Entries) { if (E.Binding->IsCallable()) return true; }
		return false;
	}
	bool IsBoundToObject(const void* Obj) const
	{
		for (const FEntry& E : Entries) { if (E.Binding->Object == Obj) return true; }
		return false;
	}

	// Calls every binding present when the broadcast starts and still present
	// when its turn comes; bindings whose object is gone are skipped.
	void Broadcast(Args... A) const
	{
		// Callees may add or remove bindings, which would invalidate iteration over Entries
		// itself. The snapshot also shares ownership of each binding, so one that removes itself
		// is not destroyed while it runs.
		const std::vector<FEntry> Snapshot = Entries;
		for (const FEntry& E : Snapshot)
		{
			// Tested just before each call, so earlier callees have their effect: if A, B and C
			// are bound and A removes C and adds D, then B still runs, C is skipped and D waits
			// for the next broadcast.
			if (!Contains(E.Handle) || !E.Binding->IsCallable()) continue;
			// The arguments are passed as they are, not forwarded, since moving them would leave
			// later bindings with emptied values.
			E.Binding->Call(A...);
		}
	}

private:
	// The Add methods all end here. Passing nullptr for IsAlive leaves that test empty, and a null
	// Obj marks an entry tied to no object.
	template <typename Functor>
	FDelegateHandle AddBinding(Functor&& F, TFunction<bool()> IsAlive, const void* Obj)
	{
		auto Binding = std::make_shared<FBinding>();
		Binding->Call = std::forward<Functor>(F);
		Binding->IsAlive = std::move(IsAlive);
		Binding->Object = Obj;
		FDelegateHandle Handle(FDelegateHandle::GenerateNewHandle);
		Entries.push_back(FEntry{Handle, std::move(Binding)});
		return Handle;
	}
	bool Contains(FDelegateHandle Handle) const
	{
		for (const FEntry& E : Entries) { if (E.Handle == Handle) return true; }
		return false;
	}

	std::vector<FEntry> Entries;
};

// Lets a type containing a comma pass as one macro argument, as in
// DECLARE_DELEGATE_OneParam(FOnMap, QW_DELEGATE_PARAMS(TMap<int32, bool>)).
#define QW_DELEGATE_PARAMS(...) __VA_ARGS__

// These macros declare aliases, not new types, so two names with the same parameters are
// interchangeable and cannot be told apart by overloads.
#define DECLARE_DELEGATE(Name) using Name = TDelegate<void()>;
#define DECLARE_DELEGATE_OneParam(Name, P1) using Name = TDelegate<void(P1)>;
#define DECLARE_DELEGATE_TwoParams(Name, P1, P2) using Name = TDelegate<void(P1, P2)>;
#define DECLARE_DELEGATE_ThreeParams(Name, P1, P2, P3) using Name = TDelegate<void(P1, P2, P3)>;
#define DECLARE_DELEGATE_FourParams(Name, P1, P2, P3, P4) using Name = TDelegate<void(P1, P2, P3, P4)>;
#define DECLARE_DELEGATE_FiveParams(Name, P1, P2, P3, P4, P5) using Name = TDelegate<void(P1, P2, P3, P4, P5)>;
#define DECLARE_DELEGATE_RetVal(R, Name) using Name = TDelegate<R()>;
#define DECLARE_DELEGATE_RetVal_OneParam(R, Name, P1) using Name = TDelegate<R(P1)>;
#define DECLARE_DELEGATE_RetVal_TwoParams(R, Name, P1, P2) using Name = TDelegate<R(P1, P2)>;
#define DECLARE_DELEGATE_RetVal_ThreeParams(R, Name, P1, P2, P3) using Name = TDelegate<R(P1, P2, P3)>;

#define DECLARE_MULTICAST_DELEGATE(Name) using Name = TMulticastDelegate<void()>;
#define DECLARE_MULTICAST_DELEGATE_OneParam(Name, P1) using Name = TMulticastDelegate<void(P1)>;
#define DECLARE_MULTICAST_DELEGATE_TwoParams(Name, P1, P2) using Name = TMulticastDelegate<void(P1, P2)>;
#define DECLARE_MULTICAST_DELEGATE_ThreeParams(Name, P1, P2, P3) using Name = TMulticastDelegate<void(P1, P2, P3)>;
#define DECLARE_MULTICAST_DELEGATE_FourParams(Name, P1, P2, P3, P4) using Name = TMulticastDelegate<void(P1, P2, P3, P4)>;

#define DECLARE_TS_MULTICAST_DELEGATE_OneParam DECLARE_MULTICAST_DELEGATE_OneParam
#define DECLARE_TS_MULTICAST_DELEGATE_TwoParams DECLARE_MULTICAST_DELEGATE_TwoParams
