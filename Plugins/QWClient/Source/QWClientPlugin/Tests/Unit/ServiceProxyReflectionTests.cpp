// The reflected interface of the service proxies against the tables written down beside the
// tests (one table per group of services; BlueprintTableCheck.h reads and compares them): every
// class with its flags and base, every function in name order with its flags, every pin with its
// name, type, kind and flags, and the result; and the totals of the module's whole interface.

#include "BlueprintTableCheck.h"
#include "DataServiceProxyTable.h"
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
			{ "data, economy and content, and the time utilities", DataServiceProxyTable,
				{ { "QWTimeProxy", 1 }, { "QWTimeUtilsProxy", 4 }, { "QWEventProxy", 9 }, { "QWMailProxy", 4 }, { "QWGlobalAppProxy", 3 },
					{ "QWGlobalStatisticsProxy", 5 }, { "QWPlayerStatisticsEventProxy", 2 }, { "QWCampaignProxy", 1 }, { "QWScriptProxy", 9 },
					{ "QWDataStreamProxy", 4 }, { "QWPlaybackStreamProxy", 8 }, { "QWEntityProxy", 18 }, { "QWCustomEntityProxy", 17 },
					{ "QWGlobalEntityProxy", 17 }, { "QWFileProxy", 9 }, { "QWGlobalFileProxy", 4 }, { "QWS3HandlingProxy", 3 },
					{ "QWProfanityProxy", 3 }, { "QWAppStoreProxy", 10 }, { "QWBlockchainProxy", 2 }, { "QWRedemptionCodeProxy", 2 },
					{ "QWItemCatalogProxy", 3 }, { "QWUserItemsProxy", 19 }, { "QWVirtualCurrencyProxy", 6 }, { "QWPlayerStateProxy", 18 },
					{ "QWPlayerStatisticsProxy", 9 }, { "QWGamificationProxy", 17 } } },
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

	// The whole Blueprint interface of the module: its reflected classes with their reflected
	// functions, structures, enumerations and delegate signatures in "/Script/QWClientPlugin".
	TEST(ModuleReflection, PackageTotalsAreThoseOfTheWholeInterface)
	{
		const FScriptPackage& Module = QWBlueprintTable::Package();
		int32 Functions = 0;
		for (const UClass* Class : Module.GetClasses()) Functions += Class->GetFunctions().Num();
		EXPECT_EQ(Module.GetClasses().Num(), 72);
		EXPECT_EQ(Functions, 727);
		EXPECT_EQ(Module.GetStructs().Num(), 5);
		EXPECT_EQ(Module.GetEnums().Num(), 16);
		EXPECT_EQ(Module.GetDelegateSignatures().Num(), 11);
	}
}
