/*
 * Covers delegates that hold one callable and multicast delegates that hold a list, with the
 * emphasis on lifetime: what happens when a bound object dies, or when a callee changes the
 * delegate that is calling it. FListener is the target for member function bindings and records
 * the values it receives.
 */
#include "CoreMinimal.h"

#include <gtest/gtest.h>

namespace
{
	struct FListener : TSharedFromThis<FListener>
	{
		TArray<int32> Seen;
		void OnValue(int32 V) { Seen.Add(V); }
		int32 Twice(int32 V) { return V * 2; }
	};
}

TEST(DelegateTests, SingleCastBindingsAndLapsedSharedPointers)
{
	TDelegate<int32(int32)> Lambda = TDelegate<int32(int32)>::CreateLambda([](int32 V) { return V + 1; });
	EXPECT_EQ(Lambda.Execute(1), 2);

	FListener Raw;
	TDelegate<int32(int32)> RawBound;
	RawBound.BindRaw(&Raw, &FListener::Twice);
	EXPECT_EQ(RawBound.Execute(21), 42);

	TDelegate<void(int32)> Shared;
	{
		// The only strong reference lives in this block. After it, the delegate counts as unbound,
		// so the binding does not keep the object alive.
		TSharedPtr<FListener> Obj = MakeShared<FListener>();
		Shared.BindSP(Obj, &FListener::OnValue);
		EXPECT_TRUE(Shared.ExecuteIfBound(5));
		EXPECT_EQ(Obj->Seen.Num(), 1);
	}
	EXPECT_FALSE(Shared.IsBound());
	EXPECT_FALSE(Shared.ExecuteIfBound(6));

	// A callee that unbinds its own delegate while running must not pull the callable from under itself.
	TDelegate<void()> SelfUnbind;
	int32 Calls = 0;
	SelfUnbind.BindLambda([&]() { SelfUnbind.Unbind(); ++Calls; });
	SelfUnbind.ExecuteIfBound();
	EXPECT_EQ(Calls, 1);
	EXPECT_FALSE(SelfUnbind.IsBound());
}

TEST(DelegateTests, MulticastOrderRemovalDuringBroadcast)
{
	TMulticastDelegate<void(int32)> Multi;
	TArray<FString> Order;
	FDelegateHandle Second;
	// Second is captured by reference, so this lambda sees the handle assigned on the next line.
	Multi.AddLambda([&](int32) { Order.Add(TEXT("first")); Multi.Remove(Second); });
	Second = Multi.AddLambda([&](int32) { Order.Add(TEXT("second")); });
	FListener Raw;
	Multi.AddRaw(&Raw, &FListener::OnValue);
	Multi.Broadcast(3);
	ASSERT_EQ(Order.Num(), 1); // removed before its turn came
	EXPECT_EQ(Raw.Seen, TArray<int32>({3}));
	// Bindings are removed by the object they were added with; the result is how many went.
	EXPECT_EQ(Multi.RemoveAll(&Raw), 1);
	Multi.Broadcast(4);
	EXPECT_EQ(Raw.Seen.Num(), 1);
	Multi.Clear();
	EXPECT_FALSE(Multi.IsBound());
}
