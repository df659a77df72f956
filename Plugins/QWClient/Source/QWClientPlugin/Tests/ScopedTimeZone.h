#pragma once

// Sets the time zone of this process (the TZ variable, POSIX form) for one scope of a test.

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

class ScopedTimeZone
{
public:
	explicit ScopedTimeZone(const char* Zone)
	{
		if (const char* Old = std::getenv("TZ"))
		{
			Previous = Old;
		}
		::setenv("TZ", Zone, 1);
		::tzset();
	}
	~ScopedTimeZone()
	{
		if (Previous)
		{
			::setenv("TZ", Previous->c_str(), 1);
		}
		else
		{
			::unsetenv("TZ");
		}
		::tzset();
	}
	ScopedTimeZone(const ScopedTimeZone&) = delete;
	ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
	std::optional<std::string> Previous;
};
