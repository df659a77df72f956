#pragma once

#include "UObject/Class.h"
#include "UObject/ObjectPtr.h"

#include <type_traits>

// Cast<T>(Object): the object as a T, or null when it is null or not a T. Engine classes are
// checked through their reflected class, interfaces and other bases through the C++ type.
template <typename To, typename From>
To* Cast(From* Src)
{
	if (!Src)
	{
		return nullptr;
	}
	if constexpr (std::is_base_of_v<UObject, To> && std::is_base_of_v<UObject, From>)
	{
		return Src->IsA(QWReflection::StaticClassOf<std::remove_cv_t<To>>()) ? static_cast<To*>(Src) : nullptr;
	}
	else
	{
		return dynamic_cast<To*>(Src);
	}
}

template <typename To, typename From>
const To* Cast(const From* Src)
{
	return Cast<To>(const_cast<From*>(Src));
}

template <typename To, typename From>
To* Cast(const TObjectPtr<From>& Src)
{
	return Cast<To>(Src.Get());
}

// Like Cast, but a failed cast of a non-null object is a fatal error.
template <typename To, typename From>
To* CastChecked(From* Src)
{
	To* Result = Cast<To>(Src);
	check(!Src || Result);
	return Result;
}

// The object as a T only when its class is exactly T.
template <typename To, typename From>
To* ExactCast(From* Src)
{
	return Src && Src->GetClass() == QWReflection::StaticClassOf<std::remove_cv_t<To>>() ? static_cast<To*>(Src) : nullptr;
}
