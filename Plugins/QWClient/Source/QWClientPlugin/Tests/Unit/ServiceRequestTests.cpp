// The services' calls that answer without a request (the file service's missing file and upload
// queries, the kept user name), the client's service objects, and the time utilities. What every
// request method sends is checked against the local backend (Tests/Integration/*WireTests.cpp).

#include "CommsTestSupport.h"
#include "CoreMinimal.h"
#include "IServerCallback.h"
#include "QuarrowAppStore.h"
#include "QuarrowBlockchain.h"
#include "QuarrowCampaign.h"
#include "QuarrowCustomEntity.h"
#include "QuarrowDataStream.h"
#include "QuarrowEntity.h"
#include "QuarrowEvent.h"
#include "QuarrowFile.h"
#include "QuarrowGamification.h"
#include "QuarrowGlobalApp.h"
#include "QuarrowGlobalEntity.h"
#include "QuarrowGlobalFile.h"
#include "QuarrowGlobalStatistics.h"
#include "QuarrowItemCatalog.h"
#include "QuarrowMail.h"
#include "QuarrowPlaybackStream.h"
#include "QuarrowPlayerState.h"
#include "QuarrowPlayerStatistics.h"
#include "QuarrowPlayerStatisticsEvent.h"
#include "QuarrowProfanity.h"
#include "QuarrowRedemptionCode.h"
#include "QuarrowS3Handling.h"
#include "QuarrowScript.h"
#include "QuarrowTime.h"
#include "QuarrowTimeUtils.h"
#include "QuarrowUserItems.h"
#include "QuarrowVirtualCurrency.h"
#include "ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
	// A callback that ignores everything, for tests that need a non-null pointer but check only
	// return values and traffic.
	class FNoCallback final : public IServerCallback
	{
	public:
		void serverCallback(ServiceName, ServiceOperation, const FString&) override {}
		void serverError(ServiceName, ServiceOperation, int, int, const FString&) override {}
	};

	// A signed-in client whose packets go to scripted requests.
	class ServiceRequestTest : public CommsTest
	{
	protected:
		void SetUp() override
		{
			// The base fixture comes first, because Authenticate() works on the client it sets up.
			CommsTest::SetUp();
			Authenticate();
			ASSERT_TRUE(Client->isAuthenticated());
			// The process id keeps test processes running side by side from sharing, and deleting,
			// one directory.
			const std::string Name = std::string("qw-services-") + std::to_string(::getpid());
			Dir = std::filesystem::temp_directory_path() / Name;
			std::filesystem::create_directories(Dir);
		}

		void TearDown() override
		{
			// The test's own directory goes first and the base fixture last, the reverse of SetUp.
			std::filesystem::remove_all(Dir);
			CommsTest::TearDown();
		}

		// True when a pump sends a packet.
		bool PumpSendsSomething()
		{
			// Compares the number of HTTP requests before and after one pump, so requests made
			// earlier in the test do not count.
			const int32 Before = Http.Num();
			Pump();
			return Http.Num() != Before;
		}

		// A fixture member rather than a local, so it still exists while TearDown runs and a
		// client holding the pointer can still reach it.
		FNoCallback Callback;
		std::filesystem::path Dir;
	};

	// Every data service of a client is made on first use and is the same object from then on;
	// another client has its own. (The client deletes them; the sanitizer build sees a leak.)
	TEST(ClientDataServicesTest, EachIsMadeOnceAndBelongsToItsClient)
	{
		// Neither client is initialized or signed in; getting a service object must not need
		// either.
		QuarrowClient First;
		QuarrowClient Second;
		using FAccessor = std::function<const void*(QuarrowClient&)>;
		// Each accessor turns its service into a const void*, so that objects of unrelated classes
		// can be held in one list and compared by address.
		const std::vector<std::pair<const char*, FAccessor>> Accessors = {
			{ "player state", [](QuarrowClient& C) { return static_cast<const void*>(C.getPlayerStateService()); } },
			{ "gamification", [](QuarrowClient& C) { return static_cast<const void*>(C.getGamificationService()); } },
			{ "global entity", [](QuarrowClient& C) { return static_cast<const void*>(C.getGlobalEntityService()); } },
			{ "global statistics", [](QuarrowClient& C) { return static_cast<const void*>(C.getGlobalStatisticsService()); } },
			{ "entity", [](QuarrowClient& C) { return static_cast<const void*>(C.getEntityService()); } },
			{ "player statistics", [](QuarrowClient& C) { return static_cast<const void*>(C.getPlayerStatisticsService()); } },
			{ "time", [](QuarrowClient& C) { return static_cast<const void*>(C.getTimeService()); } },
			{ "statistics events", [](QuarrowClient& C) { return static_cast<const void*>(C.getPlayerStatisticsEventService()); } },
			{ "item catalog", [](QuarrowClient& C) { return static_cast<const void*>(C.getItemCatalogService()); } },
			{ "user items", [](QuarrowClient& C) { return static_cast<const void*>(C.getUserItemsService()); } },
			{ "event", [](QuarrowClient& C) { return static_cast<const void*>(C.getEventService()); } },
			{ "s3 handling", [](QuarrowClient& C) { return static_cast<const void*>(C.getS3HandlingService()); } },
			{ "script", [](QuarrowClient& C) { return static_cast<const void*>(C.getScriptService()); } },
			{ "global app", [](QuarrowClient& C) { return static_cast<const void*>(C.getGlobalAppService()); } },
			{ "playback stream", [](QuarrowClient& C) { return static_cast<const void*>(C.getPlaybackStreamService()); } },
			{ "redemption code", [](QuarrowClient& C) { return static_cast<const void*>(C.getRedemptionCodeService()); } },
			{ "data stream", [](QuarrowClient& C) { return static_cast<const void*>(C.getDataStreamService()); } },
			{ "profanity", [](QuarrowClient& C) { return static_cast<const void*>(C.getProfanityService()); } },
			{ "file", [](QuarrowClient& C) { return static_cast<const void*>(C.getFileService()); } },
			{ "mail", [](QuarrowClient& C) { return static_cast<const void*>(C.getMailService()); } },
			{ "global file", [](QuarrowClient& C) { return static_cast<const void*>(C.getGlobalFileService()); } },
			{ "custom entity", [](QuarrowClient& C) { return static_cast<const void*>(C.getCustomEntityService()); } },
			{ "virtual currency", [](QuarrowClient& C) { return static_cast<const void*>(C.getVirtualCurrencyService()); } },
			{ "app store", [](QuarrowClient& C) { return static_cast<const void*>(C.getAppStoreService()); } },
			{ "blockchain", [](QuarrowClient& C) { return static_cast<const void*>(C.getBlockchainService()); } },
			{ "campaign", [](QuarrowClient& C) { return static_cast<const void*>(C.getCampaignService()); } },
		};
		// The services of the first client seen so far. Comparing each new one with these covers
		// every pair once and catches an accessor that returns another service's object.
		std::vector<const void*> Made;
		for (const auto& [Name, Get] : Accessors)
		{
			SCOPED_TRACE(Name);
			const void* Service = Get(First);
			ASSERT_NE(Service, nullptr);
			EXPECT_EQ(Get(First), Service);
			// This also creates the second client's service, while the first client's is still
			// alive, so equal addresses can only mean a shared object.
			EXPECT_NE(Get(Second), Service);
			for (const void* Other : Made) EXPECT_NE(Other, Service);
			Made.push_back(Service);
		}
	}

	TEST_F(ServiceRequestTest, UploadFileOfAMissingFileSendsNothing)
	{
		FLogCapture Logs;
		// The directory exists but nothing is ever written to this name, so only the file itself
		// is missing.
		const FString Missing = FString((Dir / "missing.bin").string());
		QuarrowFile* Files = Client->getFileService();
		// An empty path is treated as a missing file too, and the refusal comes back at once as
		// false.
		EXPECT_FALSE(Files->uploadFile(TEXT("p"), TEXT("f"), false, false, TEXT(""), &Callback));
		EXPECT_FALSE(Files->uploadFile(TEXT("p"), TEXT("f"), false, false, Missing, &Callback));
		// The pump shows that a refused upload left nothing queued behind its false result.
		EXPECT_FALSE(PumpSendsSomething());

		// Each refusal logs its own path, so each of the two texts is expected exactly once.
		EXPECT_EQ(Logs.Count(TEXT("LogTemp"), ELogVerbosity::Error, TEXT("Failed uploading file at '': File not found\n")), 1);
		EXPECT_EQ(Logs.Count(TEXT("LogTemp"), ELogVerbosity::Error, FString::Printf(TEXT("Failed uploading file at '%s': File not found\n"), *Missing)), 1);
	}

	TEST_F(ServiceRequestTest, UploadQueriesWithoutAnUploadAnswerNothingFound)
	{
		QuarrowFile* Files = Client->getFileService();
		// Cancelling an unknown id comes first, so the queries below also show that it left no
		// entry behind.
		Files->cancelUpload(TEXT("nope"));
		// Progress uses -1 for "not found" because 0 would read as an upload that has not sent
		// anything yet.
		EXPECT_EQ(Files->getUploadProgress(TEXT("nope")), -1.0f);
		EXPECT_EQ(Files->getUploadBytesTransferred(TEXT("nope")), -1);
		EXPECT_EQ(Files->getUploadTotalBytesToTransfer(TEXT("nope")), -1);
	}

	TEST_F(ServiceRequestTest, UserNameIsKeptWithoutSendingAnything)
	{
		QuarrowPlayerState* State = Client->getPlayerStateService();
		State->setUserName(TEXT("Bea"));
		EXPECT_EQ(ToUtf8(State->getUserName()), "Bea");
		// The name is only stored in the service object; setting it queues no request.
		EXPECT_FALSE(PumpSendsSomething());
		// The accessor still returns the same object, which is what lets the name be read back
		// later.
		EXPECT_EQ(Client->getPlayerStateService(), State);
	}

	// ---------------------------------------------------------------------------------------------
	// Time utilities

	TEST(TimeUtilsTest, MillisecondsSinceTheEpoch)
	{
		EXPECT_EQ(QuarrowTimeUtils::UTCDateTimeToUTCMillis(FDateTime(1970, 1, 1)), 0);
		// 9,999 ticks are one short of a millisecond, so the fraction is cut off and not rounded
		// up to 1.
		EXPECT_EQ(QuarrowTimeUtils::UTCDateTimeToUTCMillis(FDateTime(FDateTime(1970, 1, 1).GetTicks() + 9999)), 0);
		// 10,957 days of 86,400,000 ms lie between 1970 and 2000, which gives 946684800000.
		EXPECT_EQ(QuarrowTimeUtils::UTCDateTimeToUTCMillis(FDateTime(2000, 1, 1)), 946684800000);
		EXPECT_EQ(QuarrowTimeUtils::UTCDateTimeToUTCMillis(FDateTime(1969, 12, 31, 23, 59, 59, 999)), -1);
		// Toward zero before 1970: half a millisecond before the epoch is 0.
		EXPECT_EQ(QuarrowTimeUtils::UTCDateTimeToUTCMillis(FDateTime(FDateTime(1970, 1, 1).GetTicks() - 5000)), 0);

		EXPECT_EQ(QuarrowTimeUtils::UTCMillisToUTCDateTime(0), FDateTime(1970, 1, 1));
		EXPECT_EQ(QuarrowTimeUtils::UTCMillisToUTCDateTime(-1), FDateTime(1969, 12, 31, 23, 59, 59, 999));
		// A leap day with a millisecond part. The round trip is exact only because the moment
		// holds whole milliseconds; finer ticks would be cut off.
		const FDateTime Moment(2024, 2, 29, 13, 14, 15, 16);
		EXPECT_EQ(QuarrowTimeUtils::UTCMillisToUTCDateTime(QuarrowTimeUtils::UTCDateTimeToUTCMillis(Moment)), Moment);
	}

	TEST(TimeUtilsTest, ValuesBeyondTheCalendarDoNotOverflow)
	{
		// Turning milliseconds into ticks multiplies by 10,000, which does not fit an int64 for
		// these values. The result is held at the ends of the calendar instead of wrapping around.
		EXPECT_EQ(QuarrowTimeUtils::UTCMillisToUTCDateTime(INT64_MAX), FDateTime::MaxValue());
		EXPECT_EQ(QuarrowTimeUtils::UTCMillisToUTCDateTime(INT64_MIN), FDateTime::MinValue());
		// The expected value divides before it subtracts the 62135596800000 ms from year 1 to
		// 1970. Subtracting the epoch in ticks from INT64_MIN first would overflow.
		EXPECT_EQ(QuarrowTimeUtils::UTCDateTimeToUTCMillis(FDateTime(INT64_MIN)), INT64_MIN / 10000 - 62135596800000);
	}

	TEST(TimeUtilsTest, OffsetFromUtcInHours)
	{
		struct FCase
		{
			const char* Zone; // POSIX form: the sign is west-positive
			float Hours;
		};
		// Quarter and half hours are exact in a float, so the results can be compared with plain
		// equality. In the last two rows the seconds are dropped toward zero: 3:30:40 west is
		// -12,640 s, which is -210 whole minutes and so -3.5 hours, where rounding down would give
		// -211 minutes.
		const FCase Cases[] = {
			{"UTC0", 0.0f},
			{"IST-5:30", 5.5f},
			{"NPT-5:45", 5.75f},
			{"NST3:30", -3.5f},
			{"LINT-14", 14.0f},
			{"HST10", -10.0f},
			// Offsets with seconds: whole hours and minutes, the seconds dropped.
			{"XST-5:30:40", 5.5f},
			{"YST3:30:40", -3.5f},
		};
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(Case.Zone);
			// Made inside the loop so that each case has its own zone, which ends with the
			// iteration.
			ScopedTimeZone Zone(Case.Zone);
			EXPECT_EQ(QuarrowTimeUtils::UTCTimeZoneOffset(), Case.Hours);
		}
	}

	TEST(TimeUtilsTest, LocalAndUtcShiftByTheOffset)
	{
		const FDateTime Moment(2023, 6, 1, 12, 0, 0);
		{
			// With a zero offset both conversions must return their input unchanged.
			ScopedTimeZone Zone("UTC0");
			EXPECT_EQ(QuarrowTimeUtils::LocalTimeToUTCTime(Moment), Moment);
			EXPECT_EQ(QuarrowTimeUtils::UTCTimeToLocalTime(Moment), Moment);
		}
		{
			ScopedTimeZone Zone("NST3:30");
			// NST3:30 lies three and a half hours behind UTC, so noon UTC is 08:30 there, and noon
			// there is 15:30 UTC. A mixed-up sign would swap the two results.
			EXPECT_EQ(QuarrowTimeUtils::UTCTimeToLocalTime(Moment), FDateTime(2023, 6, 1, 8, 30, 0));
			EXPECT_EQ(QuarrowTimeUtils::LocalTimeToUTCTime(Moment), FDateTime(2023, 6, 1, 15, 30, 0));
			EXPECT_EQ(QuarrowTimeUtils::UTCTimeToLocalTime(QuarrowTimeUtils::LocalTimeToUTCTime(Moment)), Moment);
		}
	}

	// The zone's offset at the date converted, whatever the offset is today: winter and summer
	// dates of zones with daylight saving, west and east of UTC.
	TEST(TimeUtilsTest, ConversionsUseTheOffsetOfTheZoneAtTheDate)
	{
		struct FCase
		{
			const char* Zone;
			FDateTime Utc;
			FDateTime Local;
		};
		// Each row is read in both directions, so it must hold a local time that occurs exactly
		// once: neither skipped in spring nor repeated in autumn. The first zone is five hours
		// behind UTC in January and four in July. At its change one second of UTC takes the local
		// clock from 01:59:59 to 03:00:00. The last row keeps the 40 seconds that
		// UTCTimeZoneOffset() drops, so the conversions cannot be built on that function.
		const FCase Cases[] = {
			{ "EST5EDT,M3.2.0,M11.1.0", FDateTime(2023, 1, 15, 12, 0, 0), FDateTime(2023, 1, 15, 7, 0, 0) },
			{ "EST5EDT,M3.2.0,M11.1.0", FDateTime(2023, 7, 15, 12, 0, 0), FDateTime(2023, 7, 15, 8, 0, 0) },
			{ "CET-1CEST,M3.5.0,M10.5.0/3", FDateTime(2023, 1, 15, 12, 0, 0), FDateTime(2023, 1, 15, 13, 0, 0) },
			{ "CET-1CEST,M3.5.0,M10.5.0/3", FDateTime(2023, 7, 15, 12, 0, 0), FDateTime(2023, 7, 15, 14, 0, 0) },
			// Just either side of a change of the clocks (2023-03-12 07:00 UTC in the first zone).
			{ "EST5EDT,M3.2.0,M11.1.0", FDateTime(2023, 3, 12, 6, 59, 59), FDateTime(2023, 3, 12, 1, 59, 59) },
			{ "EST5EDT,M3.2.0,M11.1.0", FDateTime(2023, 3, 12, 7, 0, 0), FDateTime(2023, 3, 12, 3, 0, 0) },
			// An offset with seconds is applied whole.
			{ "XST-5:30:40", FDateTime(2023, 7, 15, 12, 0, 0), FDateTime(2023, 7, 15, 17, 30, 40) },
		};
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(Case.Zone + std::string(" ") + ToUtf8(Case.Utc.ToString()));
			ScopedTimeZone Zone(Case.Zone);
			EXPECT_EQ(QuarrowTimeUtils::UTCTimeToLocalTime(Case.Utc), Case.Local);
			// Going back from local time is the harder direction, since the offset has to be found
			// from the local date before UTC is known.
			EXPECT_EQ(QuarrowTimeUtils::LocalTimeToUTCTime(Case.Local), Case.Utc);
		}
	}

	// Local times the clocks skipped take the offset before the change, so they land just after it.
	TEST(TimeUtilsTest, SkippedLocalTimesTakeTheOffsetBeforeTheChange)
	{
		{
			ScopedTimeZone Zone("EST5EDT,M3.2.0,M11.1.0");
			// The clocks jump from 02:00 to 03:00 that night, so 02:30 never occurs. With the
			// earlier offset of five hours it becomes 07:30 UTC, which local clocks show as 03:30.
			// The later offset of four hours would give 06:30 UTC, a moment before the change.
			EXPECT_EQ(QuarrowTimeUtils::LocalTimeToUTCTime(FDateTime(2023, 3, 12, 2, 30, 0)), FDateTime(2023, 3, 12, 7, 30, 0));
		}
		{
			ScopedTimeZone Zone("CET-1CEST,M3.5.0,M10.5.0/3");
			// The same rule east of UTC: 02:30 less the winter hour is 01:30 UTC, half an hour
			// after the change at 01:00 UTC, and reads 03:30 on local clocks.
			EXPECT_EQ(QuarrowTimeUtils::LocalTimeToUTCTime(FDateTime(2023, 3, 26, 2, 30, 0)), FDateTime(2023, 3, 26, 1, 30, 0));
		}
	}
}
