/*
 * Wraps an operation name as a string; equality ignores case, and inequality negates it, so the
 * two cannot disagree.
 */
#include "ServiceOperation.h"

ServiceOperation::ServiceOperation(const FString& value)
	: _value(value)
{
}

FString ServiceOperation::getValue() const
{
	return _value;
}

bool ServiceOperation::operator==(const ServiceOperation& s) const
{
	return _value.Equals(s._value, ESearchCase::IgnoreCase);
}

bool ServiceOperation::operator!=(const ServiceOperation& s) const
{
	return !(*this == s);
}
