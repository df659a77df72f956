// What the player state, time and file services put on the wire: the service, the operation and
// the request data, keys in order, as the pipeline sends them in a packet (captured from a
// scripted HTTP request of the pipeline tests); the file service's upload calls; and the time utilities.

#include "CommsTestSupport.h"
#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "IServerCallback.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "QuarrowFile.h"
#include "QuarrowPlayerState.h"
#include "QuarrowTime.h"
#include "QuarrowTimeUtils.h"
#include "ServerCall.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>

namespace
{
	// The text as it stands inside a JSON string (quotes and backslashes escaped).
	std::string JsonEscaped(const FString& Text)
	{
		std::string Escaped;
		for (const char C : ToUtf8(Text))
		{
			if (C == '"' || C == '\\')
			{
				Escaped += '\\';
			}
			Escaped += C;
		}
		return Escaped;
	}

	FString Condensed(const TSharedPtr<FJsonObject>& Object)
	{
		FString Text;
		const auto Writer = TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text);
		FJsonSerializer::Serialize(Object.ToSharedRef(), Writer);
		return Text;
	}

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
			CommsTest::SetUp();
			Authenticate();
			ASSERT_TRUE(Client->isAuthenticated());
			const std::string Name = std::string("qw-services-") + std::to_string(::getpid());
			Dir = std::filesystem::temp_directory_path() / Name;
			std::filesystem::create_directories(Dir);
		}

		void TearDown() override
		{
			std::filesystem::remove_all(Dir);
			CommsTest::TearDown();
		}

		// Pumps once and gives the one message of the packet that went out, if any.
		TSharedPtr<FJsonObject> NextMessage()
		{
			const int32 Before = Http.Num();
			Pump();
			if (Http.Num() == Before)
			{
				return nullptr;
			}
			const TSharedPtr<FJsonObject> Packet = ParseObject(Http.Last().BodyText());
			EXPECT_TRUE(Packet.IsValid());
			if (!Packet.IsValid())
			{
				return nullptr;
			}
			const TArray<TSharedPtr<FJsonValue>> Messages = Packet->GetArrayField(TEXT("messages"));
			EXPECT_EQ(Messages.Num(), 1);
			Http.Last().Answer(200, AnswerOf(TEXT("[{\"status\":200,\"data\":{}}]")));
			Pump();
			if (!Client->isAuthenticated())
			{
				// A logout or a user deletion ended the session; the next case needs one.
				Authenticate();
			}
			return Messages.Num() == 1 ? Messages[0]->AsObject() : nullptr;
		}

		FString WriteFile(const std::string& FileName, const std::string& Bytes)
		{
			const std::filesystem::path Path = Dir / FileName;
			std::ofstream(Path, std::ios::binary) << Bytes;
			return FString(Path.string());
		}

		struct FCase
		{
			const char* Name;
			std::function<void(IServerCallback*)> Call;
			const char* Service;
			const char* Operation;
			const char* Data;
		};

		void ExpectRequests(const std::vector<FCase>& Cases)
		{
			for (const FCase& Case : Cases)
			{
				SCOPED_TRACE(Case.Name);
				Case.Call(&Callback);
				const TSharedPtr<FJsonObject> Message = NextMessage();
				ASSERT_TRUE(Message.IsValid());
				EXPECT_EQ(ToUtf8(Message->GetStringField(TEXT("service"))), Case.Service);
				EXPECT_EQ(ToUtf8(Message->GetStringField(TEXT("operation"))), Case.Operation);
				EXPECT_EQ(ToUtf8(Condensed(Message->GetObjectField(TEXT("data")))), Case.Data);
			}
		}

		FNoCallback Callback;
		std::filesystem::path Dir;
	};

	TEST_F(ServiceRequestTest, PlayerStateRequests)
	{
		QuarrowPlayerState* State = Client->getPlayerStateService();
		ExpectRequests({
			{"read, no subtype", [State](IServerCallback* C) { State->readUserState(C, TEXT("")); }, "playerState", "READ", "{}"},
			{"read, subtype", [State](IServerCallback* C) { State->readUserState(C, TEXT("x")); }, "playerState", "READ", R"({"entitySubType":"x"})"},
			{"delete", [State](IServerCallback* C) { State->deleteUser(C); }, "playerState", "FULL_PLAYER_RESET", "{}"},
			{"reset", [State](IServerCallback* C) { State->resetUserState(C); }, "playerState", "GAME_DATA_RESET", "{}"},
			{"logout", [State](IServerCallback* C) { State->logout(C); }, "playerState", "LOGOUT", "{}"},
			{"name, empty", [State](IServerCallback* C) { State->updateUserName(TEXT(""), C); }, "playerState", "UPDATE_NAME", "{}"},
			{"name", [State](IServerCallback* C) { State->updateUserName(TEXT("Ann"), C); }, "playerState", "UPDATE_NAME", R"({"playerName":"Ann"})"},
			{"summary", [State](IServerCallback* C) { State->updateSummaryFriendData(TEXT("{\"a\":1}"), C); }, "playerState", "UPDATE_SUMMARY",
				R"({"summaryFriendData":{"a":1}})"},
			{"summary, array", [State](IServerCallback* C) { State->updateSummaryFriendData(TEXT("[1,2]"), C); }, "playerState", "UPDATE_SUMMARY",
				R"({"summaryFriendData":null})"},
			{"attributes, get", [State](IServerCallback* C) { State->getAttributes(C); }, "playerState", "GET_ATTRIBUTES", "{}"},
			{"attributes, object", [State](IServerCallback* C) { State->updateAttributes(TEXT("{\"k\":\"v\"}"), false, C); }, "playerState",
				"UPDATE_ATTRIBUTES", R"({"attributes":{"k":"v"},"wipeExisting":false})"},
			{"attributes, array", [State](IServerCallback* C) { State->updateAttributes(TEXT("[1,2]"), true, C); }, "playerState",
				"UPDATE_ATTRIBUTES", R"({"attributes":[1,2],"wipeExisting":true})"},
			{"attributes, bare value", [State](IServerCallback* C) { State->updateAttributes(TEXT("7"), false, C); }, "playerState",
				"UPDATE_ATTRIBUTES", R"({"attributes":null,"wipeExisting":false})"},
			{"attributes, remove", [State](IServerCallback* C) { State->removeAttributes({TEXT("a"), TEXT("b")}, C); }, "playerState",
				"REMOVE_ATTRIBUTES", R"({"attributes":["a","b"]})"},
			{"attributes, remove none", [State](IServerCallback* C) { State->removeAttributes({}, C); }, "playerState", "REMOVE_ATTRIBUTES",
				R"({"attributes":[]})"},
			{"picture", [State](IServerCallback* C) { State->updateUserPictureUrl(TEXT(""), C); }, "playerState", "UPDATE_PICTURE_URL",
				R"({"playerPictureUrl":""})"},
			{"e-mail", [State](IServerCallback* C) { State->updateContactEmail(TEXT("a@b.c"), C); }, "playerState", "UPDATE_CONTACT_EMAIL",
				R"({"contactEmail":"a@b.c"})"},
			{"status, clear", [State](IServerCallback* C) { State->clearUserStatus(TEXT("vip"), C); }, "playerState", "CLEAR_USER_STATUS",
				R"({"statusName":"vip"})"},
			{"status, extend", [State](IServerCallback* C) { State->extendUserStatus(TEXT("vip"), 30, TEXT("nope"), C); }, "playerState",
				"EXTEND_USER_STATUS", R"({"statusName":"vip","additionalSecs":30,"details":null})"},
			{"status, get", [State](IServerCallback* C) { State->getUserStatus(TEXT("vip"), C); }, "playerState", "GET_USER_STATUS",
				R"({"statusName":"vip"})"},
			{"status, set", [State](IServerCallback* C) { State->setUserStatus(TEXT("vip"), -1, TEXT("{\"d\":true}"), C); }, "playerState",
				"SET_USER_STATUS", R"({"statusName":"vip","durationSecs":-1,"details":{"d":true}})"},
			{"time zone", [State](IServerCallback* C) { State->updateTimeZoneOffset(-5, C); }, "playerState", "UPDATE_TIMEZONE_OFFSET",
				R"({"timeZoneOffset":-5})"},
			{"language", [State](IServerCallback* C) { State->updateLanguageCode(TEXT("fr"), C); }, "playerState", "UPDATE_LANGUAGE_CODE",
				R"({"languageCode":"fr"})"},
		});
	}

	TEST_F(ServiceRequestTest, TimeRequest)
	{
		QuarrowTime Time(Client.get());
		ExpectRequests({{"read", [&Time](IServerCallback* C) { Time.readServerTime(C); }, "time", "READ", "{}"}});
	}

	TEST_F(ServiceRequestTest, FileRequests)
	{
		QuarrowFile* Files = Client->getFileService();
		ExpectRequests({
			{"list, no path", [Files](IServerCallback* C) { Files->listUserFiles(TEXT(""), false, C); }, "file", "LIST_USER_FILES",
				R"({"recurse":false})"},
			{"list", [Files](IServerCallback* C) { Files->listUserFiles(TEXT("a/b"), true, C); }, "file", "LIST_USER_FILES",
				R"({"cloudPath":"a/b","recurse":true})"},
			{"delete one", [Files](IServerCallback* C) { Files->deleteUserFile(TEXT("p"), TEXT("f.txt"), C); }, "file", "DELETE_USER_FILES",
				R"({"cloudPath":"p","cloudFilename":"f.txt"})"},
			{"delete all, no path", [Files](IServerCallback* C) { Files->deleteUserFiles(TEXT(""), true, C); }, "file", "DELETE_USER_FILES",
				R"({"cloudPath":"","recurse":true})"},
			{"CDN URL", [Files](IServerCallback* C) { Files->getCDNUrl(TEXT("p"), TEXT("f.txt"), C); }, "file", "GET_CDN_URL",
				R"({"cloudPath":"p","cloudFilename":"f.txt"})"},
		});
	}

	TEST_F(ServiceRequestTest, UploadFilePreparesTheUploadOfAnExistingFile)
	{
		const FString Path = WriteFile("save \"1\".bin", std::string(1234, 'z'));
		const FString Empty = WriteFile("empty.bin", std::string());
		QuarrowFile* Files = Client->getFileService();
		const std::string Quoted = JsonEscaped(Path);
		const std::string EmptyPath = JsonEscaped(Empty);
		ExpectRequests({
			{"a file", [&](IServerCallback* C) { EXPECT_TRUE(Files->uploadFile(TEXT("saves"), TEXT("one.bin"), true, false, Path, C)); },
				"file", "PREPARE_USER_UPLOAD",
				(R"({"cloudPath":"saves","cloudFilename":"one.bin","shareable":true,"replaceIfExists":false,"fileSize":1234,"localPath":")"
					+ Quoted + R"("})").c_str()},
			{"an empty file", [&](IServerCallback* C) { EXPECT_TRUE(Files->uploadFile(TEXT(""), TEXT(""), false, true, Empty, C)); },
				"file", "PREPARE_USER_UPLOAD",
				(R"({"cloudPath":"","cloudFilename":"","shareable":false,"replaceIfExists":true,"fileSize":0,"localPath":")"
					+ EmptyPath + R"("})").c_str()},
		});
	}

	TEST_F(ServiceRequestTest, UploadFileOfAMissingFileSendsNothing)
	{
		FLogCapture Logs;
		const FString Missing = FString((Dir / "missing.bin").string());
		QuarrowFile* Files = Client->getFileService();
		EXPECT_FALSE(Files->uploadFile(TEXT("p"), TEXT("f"), false, false, TEXT(""), &Callback));
		EXPECT_FALSE(Files->uploadFile(TEXT("p"), TEXT("f"), false, false, Missing, &Callback));
		EXPECT_FALSE(NextMessage().IsValid());

		EXPECT_EQ(Logs.Count(TEXT("LogTemp"), ELogVerbosity::Error, TEXT("Failed uploading file at '': File not found\n")), 1);
		EXPECT_EQ(Logs.Count(TEXT("LogTemp"), ELogVerbosity::Error, FString::Printf(TEXT("Failed uploading file at '%s': File not found\n"), *Missing)), 1);
	}

	TEST_F(ServiceRequestTest, UploadQueriesWithoutAnUploadAnswerNothingFound)
	{
		QuarrowFile* Files = Client->getFileService();
		Files->cancelUpload(TEXT("nope"));
		EXPECT_EQ(Files->getUploadProgress(TEXT("nope")), -1.0f);
		EXPECT_EQ(Files->getUploadBytesTransferred(TEXT("nope")), -1);
		EXPECT_EQ(Files->getUploadTotalBytesToTransfer(TEXT("nope")), -1);
	}

	TEST_F(ServiceRequestTest, UserNameIsKeptWithoutSendingAnything)
	{
		QuarrowPlayerState* State = Client->getPlayerStateService();
		State->setUserName(TEXT("Bea"));
		EXPECT_EQ(ToUtf8(State->getUserName()), "Bea");
		EXPECT_FALSE(NextMessage().IsValid());
		EXPECT_EQ(Client->getPlayerStateService(), State);
	}

	// ---------------------------------------------------------------------------------------------
	// Time utilities

	// Sets the time zone of this process for one test.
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

	private:
		std::optional<std::string> Previous;
	};

	TEST(TimeUtilsTest, MillisecondsSinceTheEpoch)
	{
		EXPECT_EQ(QuarrowTimeUtils::UTCDateTimeToUTCMillis(FDateTime(1970, 1, 1)), 0);
		EXPECT_EQ(QuarrowTimeUtils::UTCDateTimeToUTCMillis(FDateTime(FDateTime(1970, 1, 1).GetTicks() + 9999)), 0);
		EXPECT_EQ(QuarrowTimeUtils::UTCDateTimeToUTCMillis(FDateTime(2000, 1, 1)), 946684800000);
		EXPECT_EQ(QuarrowTimeUtils::UTCDateTimeToUTCMillis(FDateTime(1969, 12, 31, 23, 59, 59, 999)), -1);
		// Toward zero before 1970: half a millisecond before the epoch is 0.
		EXPECT_EQ(QuarrowTimeUtils::UTCDateTimeToUTCMillis(FDateTime(FDateTime(1970, 1, 1).GetTicks() - 5000)), 0);

		EXPECT_EQ(QuarrowTimeUtils::UTCMillisToUTCDateTime(0), FDateTime(1970, 1, 1));
		EXPECT_EQ(QuarrowTimeUtils::UTCMillisToUTCDateTime(-1), FDateTime(1969, 12, 31, 23, 59, 59, 999));
		const FDateTime Moment(2024, 2, 29, 13, 14, 15, 16);
		EXPECT_EQ(QuarrowTimeUtils::UTCMillisToUTCDateTime(QuarrowTimeUtils::UTCDateTimeToUTCMillis(Moment)), Moment);
	}

	TEST(TimeUtilsTest, ValuesBeyondTheCalendarDoNotOverflow)
	{
		EXPECT_EQ(QuarrowTimeUtils::UTCMillisToUTCDateTime(INT64_MAX), FDateTime::MaxValue());
		EXPECT_EQ(QuarrowTimeUtils::UTCMillisToUTCDateTime(INT64_MIN), FDateTime::MinValue());
		EXPECT_EQ(QuarrowTimeUtils::UTCDateTimeToUTCMillis(FDateTime(INT64_MIN)), INT64_MIN / 10000 - 62135596800000);
	}

	TEST(TimeUtilsTest, OffsetFromUtcInHours)
	{
		struct FCase
		{
			const char* Zone; // POSIX form: the sign is west-positive
			float Hours;
		};
		const FCase Cases[] = {
			{"UTC0", 0.0f},
			{"IST-5:30", 5.5f},
			{"NPT-5:45", 5.75f},
			{"NST3:30", -3.5f},
			{"LINT-14", 14.0f},
			{"HST10", -10.0f},
		};
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(Case.Zone);
			ScopedTimeZone Zone(Case.Zone);
			EXPECT_EQ(QuarrowTimeUtils::UTCTimeZoneOffset(), Case.Hours);
		}
	}

	TEST(TimeUtilsTest, LocalAndUtcShiftByTheOffset)
	{
		const FDateTime Moment(2023, 6, 1, 12, 0, 0);
		{
			ScopedTimeZone Zone("UTC0");
			EXPECT_EQ(QuarrowTimeUtils::LocalTimeToUTCTime(Moment), Moment);
			EXPECT_EQ(QuarrowTimeUtils::UTCTimeToLocalTime(Moment), Moment);
		}
		{
			ScopedTimeZone Zone("NST3:30");
			EXPECT_EQ(QuarrowTimeUtils::UTCTimeToLocalTime(Moment), FDateTime(2023, 6, 1, 8, 30, 0));
			EXPECT_EQ(QuarrowTimeUtils::LocalTimeToUTCTime(Moment), FDateTime(2023, 6, 1, 15, 30, 0));
			EXPECT_EQ(QuarrowTimeUtils::UTCTimeToLocalTime(QuarrowTimeUtils::LocalTimeToUTCTime(Moment)), Moment);
		}
	}
}
