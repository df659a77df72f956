#pragma once

#include "CoreMinimal.h"

// A key of an operation's JSON data, such as "entityId". Immutable once built; keys are not
// compared with each other, only their values are used.
class QWCLIENTPLUGIN_API OperationParam
{
public:
	explicit OperationParam(const FString& value);

	FString getValue() const;

	// True when an optional argument holds at least one character and so belongs in the data.
	static bool isOptionalParamValid(const FString& param);

	// One constant per data key of the backend, generated from Private/Constants/ServiceConstants.tsv.
#include "OperationParamConstants.inl"

private:
	FString _value;
};
