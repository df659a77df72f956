/*
 * Holds one string value; an optional parameter counts as valid when non-empty.
 */
#include "OperationParam.h"

OperationParam::OperationParam(const FString& value)
	: _value(value)
{
}

FString OperationParam::getValue() const
{
	return _value;
}

bool OperationParam::isOptionalParamValid(const FString& param)
{
	return param.Len() > 0;
}
