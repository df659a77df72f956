/*
 * Compares the generated service, operation and parameter constants with the table that lists
 * them, and pins values and comparisons that are easy to break. The index of constants is expanded
 * into one list and the table is read into another; the two are then compared row by row, so both
 * must keep the same order. The remaining tests need no table: they check chosen constants letter
 * by letter, then show how equality that ignores case and a key without characters behave.
 */
#include "OperationParam.h"
#include "ServiceName.h"
#include "ServiceOperation.h"

#include "Dom/JsonObject.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace
{
	// Object is the address of the constant itself, which tells apart constants that hold the same
	// value.
	struct FConstantEntry
	{
		std::string Kind;
		std::string Name;
		FString Value;
		const void* Object;
	};

	// Every constant the build generated, in definition order.
	std::vector<FConstantEntry> CompiledConstants()
	{
		std::vector<FConstantEntry> Entries;
// The index calls this macro for its constants, and each call appends one entry, so the list keeps
// the index's order. With the arguments service, ServiceName and RTT, the # operator makes the
// texts "service" and "RTT", and the rest reads the value of ServiceName::RTT and takes its
// address.
#define QW_CONSTANT(Kind, Type, Name) Entries.push_back({#Kind, #Name, Type::Name.getValue(), &Type::Name});
#include "ServiceConstantsIndex.inl"
#undef QW_CONSTANT
		return Entries;
	}

	// The table beside this file's module, or under QW_SOURCE_DIR when the sources have moved.
	std::string TablePath()
	{
		// Cutting the compiled-in path of this source at the last /Tests/Unit/ leaves the module
		// folder. Searching from the end keeps a folder of the same name higher up from cutting it
		// too early.
		const std::string Here = __FILE__;
		const std::string BesideSources = Here.substr(0, Here.rfind("/Tests/Unit/")) + "/Private/Constants/ServiceConstants.tsv";
		const char* SourceDir = std::getenv("QW_SOURCE_DIR");
		// The environment variable counts only when the table can't be opened beside the sources.
		// When the variable is unset too, the first path is returned, and the failing test prints
		// it.
		if (std::ifstream(BesideSources).good() || !SourceDir)
		{
			return BesideSources;
		}
		return std::string(SourceDir) + "/Plugins/QWClient/Source/QWClientPlugin/Private/Constants/ServiceConstants.tsv";
	}

	struct FTableRow
	{
		std::string Kind;
		std::string Name;
		std::string Value;
	};

	// Gives no rows when the table can't be opened, so the caller has to check for that. A line
	// that is neither blank nor a # comment needs at least two tabs.
	std::vector<FTableRow> ReadTable()
	{
		std::vector<FTableRow> Rows;
		std::ifstream In(TablePath());
		std::string Line;
		while (std::getline(In, Line))
		{
			if (Line.empty() || Line[0] == '#') continue;
			FTableRow Row;
			const size_t A = Line.find('\t');
			const size_t B = Line.find('\t', A + 1);
			const size_t C = Line.find('\t', B + 1);
			Row.Kind = Line.substr(0, A);
			Row.Name = Line.substr(A + 1, B - A - 1);
			// A third tab ends the value, and without one it runs to the end of the line. In a row
			// of service, RTT, rtt and a fourth column, the tabs are at 7, 11 and 15, so the value
			// is the 3 characters from 12. A row that ends right after its second tab gives an
			// empty value.
			Row.Value = Line.substr(B + 1, C == std::string::npos ? std::string::npos : C - B - 1);
			Rows.push_back(Row);
		}
		return Rows;
	}

	// The == of FString ignores case, so an exact spelling has to be checked through Equals.
	void ExpectExact(const FString& Actual, const TCHAR* Expected, const char* What)
	{
		EXPECT_TRUE(Actual.Equals(FString(Expected), ESearchCase::CaseSensitive))
			<< What << " holds \"" << ToUtf8(Actual) << "\", expected \"" << ToUtf8(FString(Expected)) << "\"";
	}
}

TEST(ServiceConstants, GeneratedConstantsMatchTheTableExactly)
{
	const std::vector<FTableRow> Rows = ReadTable();
	const std::vector<FConstantEntry> Compiled = CompiledConstants();
	ASSERT_FALSE(Rows.empty()) << "table not found at " << TablePath();
	// Fatal, because the loop below uses one index for both lists.
	ASSERT_EQ(Compiled.size(), Rows.size());

	int Services = 0, Operations = 0, Params = 0;
	std::set<const void*> Objects;
	for (size_t I = 0; I < Rows.size(); ++I)
	{
		EXPECT_EQ(Compiled[I].Kind, Rows[I].Kind) << "row " << I;
		EXPECT_EQ(Compiled[I].Name, Rows[I].Name) << "row " << I;
		EXPECT_EQ(ToUtf8(Compiled[I].Value), Rows[I].Value) << Rows[I].Name;
		Objects.insert(Compiled[I].Object);
		// A true comparison adds 1, so a row raises the counter of its kind.
		Services += Rows[I].Kind == "service";
		Operations += Rows[I].Kind == "operation";
		Params += Rows[I].Kind == "param";
	}
	// The three totals add up to 961. They catch a constant dropped from the table and the index
	// alike, which comparing the rows can't show, and they must be updated whenever a constant is
	// added.
	EXPECT_EQ(Services, 51);
	EXPECT_EQ(Operations, 462);
	EXPECT_EQ(Params, 448);
	EXPECT_EQ(Objects.size(), Rows.size()) << "constants sharing a value must still be distinct objects";
}

TEST(ServiceConstants, OddSpellingsAreKeptExactly)
{
	struct FCase { FString Actual; const TCHAR* Expected; const char* What; };
	// Names and values don't always agree in spelling: ChatRecordInHistory holds recordInHisory,
	// while DeleteGroupMemeber holds DELETE_MEMBER_FROM_GROUP. Tidying either side would break
	// code that uses the name or change the text it gets.
	const FCase Cases[] = {
		{ ServiceName::None.getValue(), TEXT("None"), "ServiceName::None" },
		{ ServiceName::AuthenticateV2.getValue(), TEXT("authenticationV2"), "ServiceName::AuthenticateV2" },
		{ ServiceName::GlobalFile.getValue(), TEXT("globalFileV3"), "ServiceName::GlobalFile" },
		{ ServiceName::HeartBeat.getValue(), TEXT("heartbeat"), "ServiceName::HeartBeat" },
		{ ServiceName::OneWayMatch.getValue(), TEXT("onewayMatch"), "ServiceName::OneWayMatch" },
		{ ServiceName::RTT.getValue(), TEXT("rtt"), "ServiceName::RTT" },
		{ ServiceOperation::None.getValue(), TEXT("NONE"), "ServiceOperation::None" },
		{ ServiceOperation::Authenticate.getValue(), TEXT("AUTHENTICATE"), "ServiceOperation::Authenticate" },
		{ ServiceOperation::ResetUniversalIdPasswordAdvancedWithExpiry.getValue(), TEXT("RESET_UNiVERSAL_ID_PASSWORD_ADVANCED_WITH_EXPIRY"), "ResetUniversalIdPasswordAdvancedWithExpiry" },
		{ ServiceOperation::InitThirdParty.getValue(), TEXT("initThirdParty"), "InitThirdParty" },
		{ ServiceOperation::QueryThirdPartyAchievements.getValue(), TEXT("queryThirdPartyAchievements"), "QueryThirdPartyAchievements" },
		{ ServiceOperation::SEND_MESSAGE.getValue(), TEXT("SEND_MESSAGE"), "SEND_MESSAGE" },
		{ ServiceOperation::ScheduleNormalizedNotifcation.getValue(), TEXT("SCHEDULE_NORMALIZED_NOTIFICATION"), "ScheduleNormalizedNotifcation" },
		{ ServiceOperation::ScheduledRichNotifcation.getValue(), TEXT("SCHEDULE_RICH_NOTIFICATION"), "ScheduledRichNotifcation" },
		{ ServiceOperation::ScheduledRawNotifcation.getValue(), TEXT("SCHEDULE_RAW_NOTIFICATION"), "ScheduledRawNotifcation" },
		{ ServiceOperation::GetScheduledCloudSripts.getValue(), TEXT("GET_SCHEDULED_CLOUD_SCRIPTS"), "GetScheduledCloudSripts" },
		{ ServiceOperation::ReadSharedEntitesList.getValue(), TEXT("READ_SHARED_ENTITIES_LIST"), "ReadSharedEntitesList" },
		{ ServiceOperation::DeleteGroupMemeber.getValue(), TEXT("DELETE_MEMBER_FROM_GROUP"), "DeleteGroupMemeber" },
		{ ServiceOperation::ProfanityIdenitfyBadWords.getValue(), TEXT("PROFANITY_IDENTIFY_BAD_WORDS"), "ProfanityIdenitfyBadWords" },
		{ ServiceOperation::PublishUserItemToBlackchain.getValue(), TEXT("PUBLISH_USER_ITEM_TO_BLOCKCHAIN"), "PublishUserItemToBlackchain" },
		{ OperationParam::ChatRecordInHistory.getValue(), TEXT("recordInHisory"), "ChatRecordInHistory" },
		{ OperationParam::MatchMakingServiceExtraParams.getValue(), TEXT("extraParms"), "MatchMakingServiceExtraParams" },
		{ OperationParam::AuthenticateServiceAuthenticateQuarrowVersion.getValue(), TEXT("clientLibVersion"), "AuthenticateServiceAuthenticateQuarrowVersion" },
		{ OperationParam::AuthenticateServiceAuthenticateAuthAnonymous.getValue(), TEXT("Anonymous"), "AuthenticateServiceAuthenticateAuthAnonymous" },
		{ OperationParam::AuthenticateServiceAuthenticateAuthFacebook.getValue(), TEXT("Facebook"), "AuthenticateServiceAuthenticateAuthFacebook" },
		{ OperationParam::ServiceMessageReasonCode.getValue(), TEXT("reasoncode"), "ServiceMessageReasonCode" },
		{ OperationParam::ServerTimeServiceRead.getValue(), TEXT(""), "ServerTimeServiceRead" },
	};
	for (const FCase& Case : Cases)
	{
		ExpectExact(Case.Actual, Case.Expected, Case.What);
	}
}

TEST(ServiceConstants, ConstantsSharingAValueCompareEqual)
{
	EXPECT_TRUE(ServiceName::GlobalStatistics == ServiceName::GlobalGameStatistics);
	EXPECT_FALSE(ServiceName::GlobalStatistics == ServiceName::PlayerStatistics);

	// The pairs hold pointers so that both facts can be checked: the constants are separate
	// objects, and their values still compare equal.
	const std::pair<const ServiceOperation*, const ServiceOperation*> Pairs[] = {
		{ &ServiceOperation::UpdateSummary, &ServiceOperation::UpdateMatchSummary },
		{ &ServiceOperation::GetInventory, &ServiceOperation::GetSalesInventory },
		{ &ServiceOperation::AwardVC, &ServiceOperation::AwardVirtualCurrency },
		{ &ServiceOperation::ConsumeVC, &ServiceOperation::ConsumeVirtualCurrency },
		{ &ServiceOperation::GetPlayerVC, &ServiceOperation::GetPlayerCurrency },
		{ &ServiceOperation::GetParentVC, &ServiceOperation::GetParentCurrency },
		{ &ServiceOperation::EligiblePromotions, &ServiceOperation::GetEligiblePromotions },
		{ &ServiceOperation::GetPage, &ServiceOperation::CustomEntityGetPage },
		{ &ServiceOperation::GetPageOffset, &ServiceOperation::CustomEntityGetPageOffset },
	};
	for (const auto& [A, B] : Pairs)
	{
		EXPECT_NE(A, B);
		EXPECT_TRUE(*A == *B) << ToUtf8(A->getValue());
		EXPECT_FALSE(*A != *B) << ToUtf8(A->getValue());
	}
}

TEST(ServiceConstants, SmallIOperationMatchesAllCapitalsOnlyCaseBlind)
{
	// Built from text instead of taken from the constants. It differs from the constant below in
	// one letter, the small i of UNiVERSAL.
	const ServiceOperation Capitals(TEXT("RESET_UNIVERSAL_ID_PASSWORD_ADVANCED_WITH_EXPIRY"));
	const ServiceOperation& SmallI = ServiceOperation::ResetUniversalIdPasswordAdvancedWithExpiry;
	EXPECT_FALSE(SmallI.getValue().Equals(Capitals.getValue(), ESearchCase::CaseSensitive));
	EXPECT_TRUE(SmallI == Capitals);
	EXPECT_FALSE(SmallI != Capitals);
	// Ignoring case must not go so far that a different operation matches.
	EXPECT_TRUE(SmallI != ServiceOperation::ResetUniversalIdPasswordAdvanced);
}

TEST(ServiceConstants, EmptyServerTimeKeyMakesAKeyOfNoCharacters)
{
	EXPECT_FALSE(OperationParam::isOptionalParamValid(OperationParam::ServerTimeServiceRead.getValue()));

	FJsonObject Data;
	// The validity check turns this key down, but FJsonObject accepts it: the value is stored
	// under a key of length 0 and is found again with an empty FString.
	Data.SetStringField(OperationParam::ServerTimeServiceRead.getValue(), TEXT("now"));
	ASSERT_EQ(Data.Values.Num(), 1);
	for (const auto& Pair : Data.Values)
	{
		EXPECT_EQ(Pair.Key.Len(), 0);
	}
	EXPECT_EQ(Data.GetStringField(FString()), FString(TEXT("now")));
}
