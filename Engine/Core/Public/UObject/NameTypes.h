#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

// Names known to the engine without a lookup.
enum EName : uint32
{
	NAME_None = 0,
	NAME_Zlib,
	NAME_Gzip,
	NAME_LZ4,
	NAME_Oodle,
};

// A name: a text whose identity ignores ASCII letter case. The empty text and
// "None" are the none name.
class FName
{
public:
	FName() = default;
	FName(EName In);
	FName(const TCHAR* In) : FName(FString(In)) {}
	explicit FName(const FString& In);

	bool IsNone() const { return Text.IsEmpty(); }
	FString ToString() const { return IsNone() ? FString(TEXT("None")) : Text; }
	void ToString(FString& Out) const { Out = ToString(); }

	friend bool operator==(const FName& A, const FName& B) { return A.Text == B.Text; }
	friend bool operator!=(const FName& A, const FName& B) { return !(A == B); }
	friend bool operator<(const FName& A, const FName& B) { return A.Text < B.Text; }
	friend uint32 GetTypeHash(const FName& Name) { return GetTypeHash(Name.Text); }

private:
	FString Text;
};

inline FString LexToString(const FName& Name) { return Name.ToString(); }
