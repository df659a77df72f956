#pragma once

#include "CoreMinimal.h"

// An operation of a backend service, such as "READ". Immutable once built. Two operations are
// equal when their texts match without regard to the case of ASCII letters.
class QWCLIENTPLUGIN_API ServiceOperation
{
public:
	explicit ServiceOperation(const FString& value);

	FString getValue() const;

	bool operator==(const ServiceOperation& s) const;
	bool operator!=(const ServiceOperation& s) const;

	// One constant per operation of the backend, generated from Private/Constants/ServiceConstants.tsv.
#include "ServiceOperationConstants.inl"

private:
	FString _value;
};
