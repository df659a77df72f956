#pragma once

#include "CoreMinimal.h"

// The name of a backend service, such as "entity". Immutable once built. Two names are equal
// when their texts match without regard to the case of ASCII letters.
class QWCLIENTPLUGIN_API ServiceName
{
public:
	explicit ServiceName(const FString& value);

	FString getValue() const;

	bool operator==(const ServiceName& s) const;

	// One constant per service of the backend, generated from Private/Constants/ServiceConstants.tsv.
#include "ServiceNameConstants.inl"

private:
	FString _value;
};
