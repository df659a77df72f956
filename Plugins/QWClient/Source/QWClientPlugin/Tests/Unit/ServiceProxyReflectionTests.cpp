// The reflected interface of the service proxies against the tables written down beside the
// tests (one table per group of services; BlueprintTableCheck.h reads and compares them): every
// class with its flags and base, every function in name order with its flags, every pin with its
// name, type, kind and flags, and the result.

#include "BlueprintTableCheck.h"
#include "SocialServiceProxyTable.h"

#include <utility>

namespace
{
	using namespace QWBlueprintTable;

	struct FServiceTable
	{
		const char* Name;
		const char* Text;
		// Each class with the number of Blueprint functions the interface gives it.
		std::vector<std::pair<std::string, size_t>> Classes;
	};

	const std::vector<FServiceTable>& ServiceTables()
	{
		static const std::vector<FServiceTable> Tables = {
			{ "social, group, competition and messaging", SocialServiceProxyTable,
				{ { "QWMatchmakingProxy", 15 }, { "QWOneWayMatchProxy", 3 }, { "QWMessagingProxy", 9 }, { "QWPushNotificationProxy", 19 },
					{ "QWTournamentProxy", 23 }, { "QWPresenceProxy", 10 }, { "QWAsyncMatchProxy", 14 }, { "QWChatProxy", 11 },
					{ "QWFriendProxy", 20 }, { "QWGroupProxy", 39 }, { "QWGroupeFileProxy", 11 }, { "QWLeaderboardProxy", 40 } } },
		};
		return Tables;
	}

	TEST(ServiceProxyReflection, ClassesFunctionsAndPinsAreAsDefined)
	{
		for (const FServiceTable& Service : ServiceTables())
		{
			SCOPED_TRACE(Service.Name);
			const FTable Table = ParseTable(Service.Text);
			ASSERT_EQ(Table.Classes.size(), Service.Classes.size());
			size_t Functions = 0;
			for (size_t I = 0; I < Table.Classes.size(); ++I)
			{
				SCOPED_TRACE(Table.Classes[I].Name);
				EXPECT_EQ(Table.Classes[I].Name, Service.Classes[I].first);
				EXPECT_EQ(Table.Classes[I].Functions.size(), Service.Classes[I].second);
				const UClass* Class = Package().FindClass(FString(Service.Classes[I].first.c_str()));
				ASSERT_NE(Class, nullptr);
				// Registered are exactly the functions of the table: no more, none twice.
				EXPECT_EQ(RegisteredFunctionNames(*Class).size(), Service.Classes[I].second);
				Functions += Service.Classes[I].second;
			}
			EXPECT_EQ(ExpectClassesAsTabled(Table), Functions);
		}
	}

	// The pairs whose order differs between the engine's case-blind order and byte order: a class
	// record sorted by byte order fails here, whatever the table says.
	TEST(ServiceProxyReflection, FunctionsAreListedInTheCaseBlindNameOrder)
	{
		struct FPair
		{
			const char* Class;
			const char* First;
			const char* Second;
		};
		const FPair Pairs[] = {
			{ "QWFriendProxy", "ReadFriendsEntities", "ReadFriendUserState" },
			{ "QWLeaderboardProxy", "PostScoreToDynamicGroupLeaderboardUsingConfig", "PostScoreToDynamicGroupLeaderboardUTC" },
			{ "QWLeaderboardProxy", "PostScoreToDynamicLeaderboardUsingConfig", "PostScoreToDynamicLeaderboardUTC" },
		};
		for (const FPair& Pair : Pairs)
		{
			SCOPED_TRACE(std::string(Pair.First) + " / " + Pair.Second);
			// The pair tells the two orders apart.
			EXPECT_LT(std::string(Pair.Second), std::string(Pair.First));
			EXPECT_TRUE(NameOrderLess(Pair.First, Pair.Second));
			EXPECT_FALSE(NameOrderLess(Pair.Second, Pair.First));

			const UClass* Class = Package().FindClass(FString(Pair.Class));
			ASSERT_NE(Class, nullptr);
			const std::vector<std::string> Names = RegisteredFunctionNames(*Class);
			const auto First = std::find(Names.begin(), Names.end(), Pair.First);
			const auto Second = std::find(Names.begin(), Names.end(), Pair.Second);
			ASSERT_NE(First, Names.end());
			ASSERT_NE(Second, Names.end());
			EXPECT_LT(First, Second);
		}
	}
}
