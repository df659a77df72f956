/*
 * Wraps a service name as a string whose equality test ignores case.
 */
#include "ServiceName.h"

ServiceName::ServiceName(const FString& value)
	: _value(value)
{
}

FString ServiceName::getValue() const
{
	return _value;
}

bool ServiceName::operator==(const ServiceName& s) const
{
	return _value.Equals(s._value, ESearchCase::IgnoreCase);
}
