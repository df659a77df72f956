#pragma once

#include "CoreMinimal.h"
#include "UObject/NameTypes.h"
#include "UObject/Object.h"
#include "UObject/PinValue.h"
#include "UObject/Script.h"
#include "UObject/WeakObjectPtrTemplates.h"

#include <memory>
#include <type_traits>
#include <utility>

// Dynamic delegates: bindings to reflected functions (UFUNCTION) of engine objects, by object
// and function name, as Blueprint graphs make them. A binding lapses once its object's
// destruction begins; a broadcast skips such bindings. Declared with
// DECLARE_DYNAMIC_DELEGATE* and DECLARE_DYNAMIC_MULTICAST_DELEGATE*, which also name the
// parameters for the reflected signature. Game thread only.

namespace QWReflection
{
	struct FDynamicInvokerBase
	{
		virtual ~FDynamicInvokerBase() = default;
		// The signature of the TDynamicInvoker this is (its Tag), so that a broadcast can tell
		// without a dynamic_cast, whose type-name comparisons cost more than the call.
		const void* Signature = nullptr;
	};

	template <typename Ret, typename... Params>
	struct TDynamicInvoker : FDynamicInvokerBase
	{
		static const void* Tag()
		{
			static const char Unique = 0;
			return &Unique;
		}
		TDynamicInvoker() { Signature = Tag(); }
		virtual Ret Call(UObject* Object, Params... Args) const = 0;

		// The invoker as one of this signature, or null.
		static const TDynamicInvoker* Of(const FDynamicInvokerBase* Invoker)
		{
			if (!Invoker) return nullptr;
			if (Invoker->Signature == Tag()) return static_cast<const TDynamicInvoker*>(Invoker);
			return dynamic_cast<const TDynamicInvoker*>(Invoker);
		}
	};

	template <typename UserClass, typename Ret, typename... Params>
	struct TDynamicMethodInvoker final : TDynamicInvoker<Ret, Params...>
	{
		using FMethod = Ret (UserClass::*)(Params...);
		explicit TDynamicMethodInvoker(FMethod InMethod) : Method(InMethod) {}
		Ret Call(UObject* Object, Params... Args) const override
		{
			return (DowncastObject<UserClass>(Object)->*Method)(std::forward<Params>(Args)...);
		}
		FMethod Method;
	};

	// "&UFoo::Bar" -> "Bar"
	COREUOBJECT_API FName FunctionNameFromQualified(const TCHAR* QualifiedName);
	// Whether Object's class has a reflected function of that name; logs an error otherwise.
	COREUOBJECT_API bool CheckDynamicBinding(const UObject* Object, FName FunctionName);
}

// A single binding: an object and the name of one of its reflected functions.
class COREUOBJECT_API FScriptDelegate
{
public:
	// Binds by name; the call goes through the function's thunk.
	void BindUFunction(UObject* InObject, const FName& InFunctionName);
	// The object is alive (destruction not begun) and has the function.
	bool IsBound() const;
	bool IsBoundToObject(const void* InObject) const;
	void Unbind();
	void Clear() { Unbind(); }
	UObject* GetUObject() const { return Object.Get(); }
	FName GetFunctionName() const { return FunctionName; }

	// Calls the bound function through reflection with the pins.
	FBlueprintCallResult ProcessDelegate(TArray<FPinValue>& Pins) const;

	bool operator==(const FScriptDelegate& Other) const { return Object == Other.Object && FunctionName == Other.FunctionName; }

protected:
	TWeakObjectPtr<UObject> Object;
	FName FunctionName;
	// Set by the typed bindings (BindDynamic, AddDynamic): calls the method directly.
	std::shared_ptr<const QWReflection::FDynamicInvokerBase> Invoker;
	// The typed bindings found the function in the object's class when they were made; an
	// object's class does not change, so IsBound need not look the function up by name again.
	bool bFunctionFound = false;

	template <typename... Params> friend class TDynamicMulticastDelegate;
	friend class FMulticastScriptDelegate;
};

// A list of bindings, called in the order they were added.
class COREUOBJECT_API FMulticastScriptDelegate
{
public:
	// Adds a binding; a binding to the same object and function is not added twice.
	void Add(const FScriptDelegate& Delegate);
	void AddUnique(const FScriptDelegate& Delegate) { Add(Delegate); }
	void Remove(const FScriptDelegate& Delegate);
	void Remove(const UObject* InObject, FName InFunctionName);
	// Removes every binding to the object.
	void RemoveAll(const void* InObject);
	void Clear();
	// At least one binding whose object is alive.
	bool IsBound() const;
	bool Contains(const UObject* InObject, FName InFunctionName) const;
	int32 Num() const { return InvocationList.Num(); }
	TArray<UObject*> GetAllObjects() const;

	// Broadcasts through reflection: every live binding gets its own copy of the pins.
	void ProcessMulticastDelegate(const TArray<FPinValue>& Pins) const;

protected:
	struct FEntry
	{
		uint64 Id = 0;
		FScriptDelegate Delegate;
	};
	// The bindings present when a broadcast starts that are still present and alive when
	// their turn comes.
	TArray<FEntry> SnapshotForBroadcast() const { return InvocationList; }
	bool StillBound(uint64 Id) const;
	// The first binding after the one with the id After that was added before EndId was the next
	// id; null when there is none. Ids grow along the list.
	const FEntry* NextEntry(uint64 After, uint64 EndId) const
	{
		for (const FEntry& E : InvocationList)
		{
			if (E.Id > After) return E.Id < EndId ? &E : nullptr;
		}
		return nullptr;
	}

	TArray<FEntry> InvocationList;
	uint64 NextId = 1;
};

template <typename... Params>
class TDynamicMulticastDelegate : public FMulticastScriptDelegate
{
public:
	template <typename UserClass>
	using TMethod = void (UserClass::*)(Params...);

	template <typename UserClass>
	void QWInternal_AddDynamic(UserClass* InObject, std::type_identity_t<TMethod<UserClass>> Method, const TCHAR* QualifiedName)
	{
		FScriptDelegate D;
		if (!MakeBinding(D, InObject, Method, QualifiedName)) return;
		Add(D);
	}
	template <typename UserClass>
	void QWInternal_RemoveDynamic(UserClass* InObject, std::type_identity_t<TMethod<UserClass>>, const TCHAR* QualifiedName)
	{
		Remove(InObject ? QWReflection::UpcastObject<UserClass>(InObject) : nullptr, QWReflection::FunctionNameFromQualified(QualifiedName));
	}
	template <typename UserClass>
	bool QWInternal_IsAlreadyBound(UserClass* InObject, std::type_identity_t<TMethod<UserClass>>, const TCHAR* QualifiedName) const
	{
		return Contains(InObject ? QWReflection::UpcastObject<UserClass>(InObject) : nullptr, QWReflection::FunctionNameFromQualified(QualifiedName));
	}

protected:
	// Every handler gets its own copy of the by-value arguments. The bindings called are those
	// present when the broadcast starts that are still present and alive when their turn comes,
	// in order: the list is looked at again for each (a handler may change it), not copied.
	void BroadcastImpl(Params... Args) const
	{
		const uint64 EndId = NextId;
		for (uint64 After = 0;;)
		{
			const FEntry* E = NextEntry(After, EndId);
			if (!E) break;
			After = E->Id;
			if (!E->Delegate.IsBound()) continue;
			UObject* Target = E->Delegate.GetUObject();
			if (const auto* Typed = QWReflection::TDynamicInvoker<void, Params...>::Of(E->Delegate.Invoker.get()))
			{
				// Held for the call: the handler may remove its own binding.
				const std::shared_ptr<const QWReflection::FDynamicInvokerBase> Held = E->Delegate.Invoker;
				Typed->Call(Target, Args...);
			}
			else
			{
				const FScriptDelegate Delegate = E->Delegate;
				TArray<FPinValue> Pins{FPinValue(Args)...};
				Delegate.ProcessDelegate(Pins);
			}
		}
	}

private:
	template <typename UserClass>
	static bool MakeBinding(FScriptDelegate& D, UserClass* InObject, TMethod<UserClass> Method, const TCHAR* QualifiedName)
	{
		UObject* AsObject = InObject ? QWReflection::UpcastObject<UserClass>(InObject) : nullptr;
		const FName Name = QWReflection::FunctionNameFromQualified(QualifiedName);
		if (!QWReflection::CheckDynamicBinding(AsObject, Name)) return false;
		D.Object = AsObject;
		D.FunctionName = Name;
		D.bFunctionFound = true;
		D.Invoker = std::make_shared<QWReflection::TDynamicMethodInvoker<UserClass, void, Params...>>(Method);
		return true;
	}
};

template <typename Ret, typename... Params>
class TDynamicDelegate : public FScriptDelegate
{
public:
	template <typename UserClass>
	using TMethod = Ret (UserClass::*)(Params...);

	template <typename UserClass>
	void QWInternal_BindDynamic(UserClass* InObject, std::type_identity_t<TMethod<UserClass>> Method, const TCHAR* QualifiedName)
	{
		UObject* AsObject = InObject ? QWReflection::UpcastObject<UserClass>(InObject) : nullptr;
		const FName Name = QWReflection::FunctionNameFromQualified(QualifiedName);
		Unbind();
		if (!QWReflection::CheckDynamicBinding(AsObject, Name)) return;
		Object = AsObject;
		FunctionName = Name;
		bFunctionFound = true;
		Invoker = std::make_shared<QWReflection::TDynamicMethodInvoker<UserClass, Ret, Params...>>(Method);
	}
	template <typename UserClass>
	bool QWInternal_IsBoundToObjectFunction(UserClass* InObject, std::type_identity_t<TMethod<UserClass>>, const TCHAR* QualifiedName) const
	{
		return Object.Get() == (InObject ? QWReflection::UpcastObject<UserClass>(InObject) : nullptr)
			&& FunctionName == QWReflection::FunctionNameFromQualified(QualifiedName);
	}

protected:
	Ret ExecuteImpl(Params... Args) const
	{
		check(IsBound());
		if (const auto* Typed = QWReflection::TDynamicInvoker<Ret, Params...>::Of(Invoker.get()))
		{
			return Typed->Call(Object.Get(), std::forward<Params>(Args)...);
		}
		TArray<FPinValue> Pins{FPinValue(Args)...};
		FBlueprintCallResult Result = ProcessDelegate(Pins);
		if constexpr (!std::is_void_v<Ret>)
		{
			return Result.ReturnValue.template Get<Ret>();
		}
	}
	bool ExecuteIfBoundImpl(Params... Args) const
	{
		if (!IsBound()) return false;
		ExecuteImpl(std::forward<Params>(Args)...);
		return true;
	}
};

// Binding macros: the function is named by its member pointer, "&UFoo::Handler", and bound by
// the name after the last "::", which must be a reflected function of the object's class.
#define AddDynamic(UserObject, FuncName) QWInternal_AddDynamic(UserObject, FuncName, TEXT(#FuncName))
#define AddUniqueDynamic(UserObject, FuncName) QWInternal_AddDynamic(UserObject, FuncName, TEXT(#FuncName))
#define RemoveDynamic(UserObject, FuncName) QWInternal_RemoveDynamic(UserObject, FuncName, TEXT(#FuncName))
#define IsAlreadyBound(UserObject, FuncName) QWInternal_IsAlreadyBound(UserObject, FuncName, TEXT(#FuncName))
#define BindDynamic(UserObject, FuncName) QWInternal_BindDynamic(UserObject, FuncName, TEXT(#FuncName))

#define QW_DYNAMIC_MULTICAST_BODY(Name, ParamDecls, ParamNames, ...) \
	class Name : public TDynamicMulticastDelegate<__VA_ARGS__> \
	{ \
	public: \
		static UFunction* GetSignature(); \
		void Broadcast ParamDecls const { this->BroadcastImpl ParamNames; } \
	}

#define QW_DYNAMIC_SINGLE_BODY(Ret, Name, ParamDecls, ParamNames, ...) \
	class Name : public TDynamicDelegate<Ret __VA_OPT__(,) __VA_ARGS__> \
	{ \
	public: \
		static UFunction* GetSignature(); \
		Ret Execute ParamDecls const { return this->ExecuteImpl ParamNames; } \
		bool ExecuteIfBound ParamDecls const { return this->ExecuteIfBoundImpl ParamNames; } \
	}

#define QW_DYNAMIC_SINGLE_RETVAL_BODY(Ret, Name, ParamDecls, ParamNames, ...) \
	class Name : public TDynamicDelegate<Ret __VA_OPT__(,) __VA_ARGS__> \
	{ \
	public: \
		static UFunction* GetSignature(); \
		Ret Execute ParamDecls const { return this->ExecuteImpl ParamNames; } \
	}

#define DECLARE_DYNAMIC_MULTICAST_DELEGATE(Name) \
	class Name : public TDynamicMulticastDelegate<> \
	{ \
	public: \
		static UFunction* GetSignature(); \
		void Broadcast() const { this->BroadcastImpl(); } \
	}
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(Name, T1, N1) \
	QW_DYNAMIC_MULTICAST_BODY(Name, (T1 N1), (N1), T1)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(Name, T1, N1, T2, N2) \
	QW_DYNAMIC_MULTICAST_BODY(Name, (T1 N1, T2 N2), (N1, N2), T1, T2)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(Name, T1, N1, T2, N2, T3, N3) \
	QW_DYNAMIC_MULTICAST_BODY(Name, (T1 N1, T2 N2, T3 N3), (N1, N2, N3), T1, T2, T3)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_FourParams(Name, T1, N1, T2, N2, T3, N3, T4, N4) \
	QW_DYNAMIC_MULTICAST_BODY(Name, (T1 N1, T2 N2, T3 N3, T4 N4), (N1, N2, N3, N4), T1, T2, T3, T4)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_FiveParams(Name, T1, N1, T2, N2, T3, N3, T4, N4, T5, N5) \
	QW_DYNAMIC_MULTICAST_BODY(Name, (T1 N1, T2 N2, T3 N3, T4 N4, T5 N5), (N1, N2, N3, N4, N5), T1, T2, T3, T4, T5)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_SixParams(Name, T1, N1, T2, N2, T3, N3, T4, N4, T5, N5, T6, N6) \
	QW_DYNAMIC_MULTICAST_BODY(Name, (T1 N1, T2 N2, T3 N3, T4 N4, T5 N5, T6 N6), (N1, N2, N3, N4, N5, N6), T1, T2, T3, T4, T5, T6)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_SevenParams(Name, T1, N1, T2, N2, T3, N3, T4, N4, T5, N5, T6, N6, T7, N7) \
	QW_DYNAMIC_MULTICAST_BODY(Name, (T1 N1, T2 N2, T3 N3, T4 N4, T5 N5, T6 N6, T7 N7), (N1, N2, N3, N4, N5, N6, N7), T1, T2, T3, T4, T5, T6, T7)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_EightParams(Name, T1, N1, T2, N2, T3, N3, T4, N4, T5, N5, T6, N6, T7, N7, T8, N8) \
	QW_DYNAMIC_MULTICAST_BODY(Name, (T1 N1, T2 N2, T3 N3, T4 N4, T5 N5, T6 N6, T7 N7, T8 N8), (N1, N2, N3, N4, N5, N6, N7, N8), T1, T2, T3, T4, T5, T6, T7, T8)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_NineParams(Name, T1, N1, T2, N2, T3, N3, T4, N4, T5, N5, T6, N6, T7, N7, T8, N8, T9, N9) \
	QW_DYNAMIC_MULTICAST_BODY(Name, (T1 N1, T2 N2, T3 N3, T4 N4, T5 N5, T6 N6, T7 N7, T8 N8, T9 N9), (N1, N2, N3, N4, N5, N6, N7, N8, N9), T1, T2, T3, T4, T5, T6, T7, T8, T9)

#define DECLARE_DYNAMIC_DELEGATE(Name) \
	QW_DYNAMIC_SINGLE_BODY(void, Name, (), ())
#define DECLARE_DYNAMIC_DELEGATE_OneParam(Name, T1, N1) \
	QW_DYNAMIC_SINGLE_BODY(void, Name, (T1 N1), (N1), T1)
#define DECLARE_DYNAMIC_DELEGATE_TwoParams(Name, T1, N1, T2, N2) \
	QW_DYNAMIC_SINGLE_BODY(void, Name, (T1 N1, T2 N2), (N1, N2), T1, T2)
#define DECLARE_DYNAMIC_DELEGATE_ThreeParams(Name, T1, N1, T2, N2, T3, N3) \
	QW_DYNAMIC_SINGLE_BODY(void, Name, (T1 N1, T2 N2, T3 N3), (N1, N2, N3), T1, T2, T3)
#define DECLARE_DYNAMIC_DELEGATE_FourParams(Name, T1, N1, T2, N2, T3, N3, T4, N4) \
	QW_DYNAMIC_SINGLE_BODY(void, Name, (T1 N1, T2 N2, T3 N3, T4 N4), (N1, N2, N3, N4), T1, T2, T3, T4)
#define DECLARE_DYNAMIC_DELEGATE_FiveParams(Name, T1, N1, T2, N2, T3, N3, T4, N4, T5, N5) \
	QW_DYNAMIC_SINGLE_BODY(void, Name, (T1 N1, T2 N2, T3 N3, T4 N4, T5 N5), (N1, N2, N3, N4, N5), T1, T2, T3, T4, T5)

#define DECLARE_DYNAMIC_DELEGATE_RetVal(Ret, Name) \
	QW_DYNAMIC_SINGLE_RETVAL_BODY(Ret, Name, (), ())
#define DECLARE_DYNAMIC_DELEGATE_RetVal_OneParam(Ret, Name, T1, N1) \
	QW_DYNAMIC_SINGLE_RETVAL_BODY(Ret, Name, (T1 N1), (N1), T1)
#define DECLARE_DYNAMIC_DELEGATE_RetVal_TwoParams(Ret, Name, T1, N1, T2, N2) \
	QW_DYNAMIC_SINGLE_RETVAL_BODY(Ret, Name, (T1 N1, T2 N2), (N1, N2), T1, T2)
#define DECLARE_DYNAMIC_DELEGATE_RetVal_ThreeParams(Ret, Name, T1, N1, T2, N2, T3, N3) \
	QW_DYNAMIC_SINGLE_RETVAL_BODY(Ret, Name, (T1 N1, T2 N2, T3 N3), (N1, N2, N3), T1, T2, T3)
