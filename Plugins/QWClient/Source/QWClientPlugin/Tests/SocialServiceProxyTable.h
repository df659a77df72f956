#pragma once

// The Blueprint interface of the proxies of the social, group, competition and messaging services,
// written down by hand as the interface is defined, not taken from the declarations:
// ServiceProxyReflectionTests compares the registry with it. The line format is described in
// BlueprintTableCheck.h. The proxies of the other services keep a table of their own beside this one.

inline const char* const SocialServiceProxyTable = R"TABLE(
class QWMatchmakingProxy 0x008800A0 QWBlueprintCallProxyBase
Read 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWMatchmakingProxy*
SetPlayerRating 0x04022401 quarrowWrapper:UQuarrowWrapper* playerRating:int32 -> UQWMatchmakingProxy*
ResetPlayerRating 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWMatchmakingProxy*
IncrementPlayerRating 0x04022401 quarrowWrapper:UQuarrowWrapper* increment:int32 -> UQWMatchmakingProxy*
DecrementPlayerRating 0x04022401 quarrowWrapper:UQuarrowWrapper* decrement:int32 -> UQWMatchmakingProxy*
TurnShieldOn 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWMatchmakingProxy*
TurnShieldOnFor 0x04022401 quarrowWrapper:UQuarrowWrapper* minutes:int32 -> UQWMatchmakingProxy*
TurnShieldOff 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWMatchmakingProxy*
IncrementShieldOnFor 0x04022401 quarrowWrapper:UQuarrowWrapper* minutes:int32 -> UQWMatchmakingProxy*
FindPlayers 0x04022401 quarrowWrapper:UQuarrowWrapper* rangeDelta:int32 numMatches:int32 -> UQWMatchmakingProxy*
FindPlayersWithAttributes 0x04022401 quarrowWrapper:UQuarrowWrapper* rangeDelta:int32 numMatches:int32 jsonAttributes:FString -> UQWMatchmakingProxy*
FindPlayersUsingFilter 0x04022401 quarrowWrapper:UQuarrowWrapper* rangeDelta:int32 numMatches:int32 jsonExtraParms:FString -> UQWMatchmakingProxy*
FindPlayersWithAttributesUsingFilter 0x04022401 quarrowWrapper:UQuarrowWrapper* rangeDelta:int32 numMatches:int32 jsonAttributes:FString jsonExtraParms:FString -> UQWMatchmakingProxy*
EnableMatchMaking 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWMatchmakingProxy*
DisableMatchMaking 0x04022401 quarrow:UQuarrowWrapper* -> UQWMatchmakingProxy*

class QWOneWayMatchProxy 0x008800A0 QWBlueprintCallProxyBase
StartMatch 0x04022401 quarrowWrapper:UQuarrowWrapper* otherPlayerId:FString rangeDelta:int32 -> UQWOneWayMatchProxy*
CancelMatch 0x04022401 quarrowWrapper:UQuarrowWrapper* playbackStreamId:FString -> UQWOneWayMatchProxy*
CompleteMatch 0x04022401 quarrowWrapper:UQuarrowWrapper* playbackStreamId:FString -> UQWOneWayMatchProxy*

class QWMessagingProxy 0x008800A0 QWBlueprintCallProxyBase
DeleteMessages 0x04422401 quarrowWrapper:UQuarrowWrapper* in_msgBox:FString in_msgsIds:TArray<FString>:cref -> UQWMessagingProxy*
GetMessageBoxes 0x04022401 quarrow:UQuarrowWrapper* -> UQWMessagingProxy*
GetMessageCounts 0x04022401 quarrow:UQuarrowWrapper* -> UQWMessagingProxy*
GetMessages 0x04422401 quarrowWrapper:UQuarrowWrapper* in_msgBox:FString in_msgsIds:TArray<FString>:cref markAsRead:bool -> UQWMessagingProxy*
GetMessagesPage 0x04022401 quarrowWrapper:UQuarrowWrapper* in_context:FString -> UQWMessagingProxy*
GetMessagesPageOffset 0x04022401 quarrowWrapper:UQuarrowWrapper* in_context:FString in_pageOffset:int32 -> UQWMessagingProxy*
MarkMessagesRead 0x04422401 quarrowWrapper:UQuarrowWrapper* in_msgBox:FString in_msgsIds:TArray<FString>:cref -> UQWMessagingProxy*
SendMessage 0x04422401 quarrowWrapper:UQuarrowWrapper* in_toProfileIds:TArray<FString>:cref in_contentJson:FString -> UQWMessagingProxy*
SendMessageSimple 0x04422401 quarrowWrapper:UQuarrowWrapper* in_toProfileIds:TArray<FString>:cref in_messageText:FString -> UQWMessagingProxy*

class QWPushNotificationProxy 0x008800A0 QWBlueprintCallProxyBase
DeregisterAllPushNotificationDeviceTokens 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWPushNotificationProxy*
DeregisterPushNotificationDeviceToken 0x04022401 quarrowWrapper:UQuarrowWrapper* platform:EQWPlatform deviceToken:FString -> UQWPushNotificationProxy*
RegisterPushNotificationDeviceToken 0x04022401 quarrowWrapper:UQuarrowWrapper* platform:EQWPlatform deviceToken:FString -> UQWPushNotificationProxy*
SendSimplePushNotification 0x04022401 quarrowWrapper:UQuarrowWrapper* toPlayerId:FString message:FString -> UQWPushNotificationProxy*
SendRichPushNotification 0x04022401 quarrowWrapper:UQuarrowWrapper* toPlayerId:FString notificationTemplateId:int32 -> UQWPushNotificationProxy*
SendRichPushNotificationWithParams 0x04022401 quarrowWrapper:UQuarrowWrapper* toPlayerId:FString notificationTemplateId:int32 substitutionJson:FString -> UQWPushNotificationProxy*
SendTemplatedPushNotificationToGroup 0x04022401 quarrowWrapper:UQuarrowWrapper* groupId:FString notificationTemplateId:int32 substitutionJson:FString -> UQWPushNotificationProxy*
ScheduleRawPushNotificationUTC 0x04022401 quarrowWrapper:UQuarrowWrapper* profileId:FString fcmContent:FString iosContent:FString facebookContent:FString startTime:int64 -> UQWPushNotificationProxy*
ScheduleRawPushNotificationMinutes 0x04022401 quarrowWrapper:UQuarrowWrapper* profileId:FString fcmContent:FString iosContent:FString facebookContent:FString minutesFromNow:int32 -> UQWPushNotificationProxy*
SendRawPushNotification 0x04022401 quarrowWrapper:UQuarrowWrapper* playerId:FString fcmContent:FString iosContent:FString facebookContent:FString -> UQWPushNotificationProxy*
SendRawPushNotificationBatch 0x04022401 quarrowWrapper:UQuarrowWrapper* profileIds:TArray<FString>:const fcmContent:FString iosContent:FString facebookContent:FString -> UQWPushNotificationProxy*
SendRawPushNotificationToGroup 0x04022401 quarrowWrapper:UQuarrowWrapper* groupId:FString fcmContent:FString iosContent:FString facebookContent:FString -> UQWPushNotificationProxy*
SendNormalizedPushNotificationToGroup 0x04022401 quarrowWrapper:UQuarrowWrapper* groupId:FString alertContentJson:FString customDataJson:FString -> UQWPushNotificationProxy*
ScheduleNormalizedPushNotificationUTC 0x04022401 quarrowWrapper:UQuarrowWrapper* profileId:FString alertContentJson:FString customDataJson:FString startTime:int64:const -> UQWPushNotificationProxy*
ScheduleNormalizedPushNotificationMinutes 0x04022401 quarrowWrapper:UQuarrowWrapper* profileId:FString alertContentJson:FString customDataJson:FString minutesFromNow:int32:const -> UQWPushNotificationProxy*
ScheduleRichPushNotificationUTC 0x04022401 quarrowWrapper:UQuarrowWrapper* profileId:FString notificationTemplateId:int32 substitutionJson:FString startTime:int64:const -> UQWPushNotificationProxy*
ScheduleRichPushNotificationMinutes 0x04022401 quarrowWrapper:UQuarrowWrapper* profileId:FString notificationTemplateId:int32:const substitutionJson:FString minutesFromNow:int32:const -> UQWPushNotificationProxy*
SendNormalizedPushNotification 0x04022401 quarrowWrapper:UQuarrowWrapper* toPlayerId:FString alertContentJson:FString customDataJson:FString -> UQWPushNotificationProxy*
SendNormalizedPushNotificationBatch 0x04022401 quarrowWrapper:UQuarrowWrapper* profileIds:TArray<FString>:const alertContentJson:FString customDataJson:FString -> UQWPushNotificationProxy*

class QWTournamentProxy 0x008800A0 QWBlueprintCallProxyBase
ClaimTournamentReward 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString versionId:int32 -> UQWTournamentProxy*
GetTournamentStatus 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString versionId:int32 -> UQWTournamentProxy*
GetGroupTournamentStatus 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString groupId:FString versionId:int32 -> UQWTournamentProxy*
GetDivisionInfo 0x04022401 quarrowWrapper:UQuarrowWrapper* divSetId:FString -> UQWTournamentProxy*
GetGroupDivisionInfo 0x04022401 quarrowWrapper:UQuarrowWrapper* divSetId:FString groupId:FString -> UQWTournamentProxy*
GetMyDivisions 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWTournamentProxy*
GetGroupDivisions 0x04022401 quarrowWrapper:UQuarrowWrapper* groupId:FString -> UQWTournamentProxy*
JoinDivision 0x04022401 quarrowWrapper:UQuarrowWrapper* divSetId:FString tournamentCode:FString initialScore:int32 -> UQWTournamentProxy*
JoinGroupDivision 0x04022401 quarrowWrapper:UQuarrowWrapper* divSetId:FString tournamentCode:FString groupId:FString initialScore:int32 -> UQWTournamentProxy*
LeaveDivisionInstance 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString -> UQWTournamentProxy*
LeaveGroupDivisionInstance 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString groupId:FString -> UQWTournamentProxy*
JoinTournament 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString tournamentCode:FString initialScore:int32 -> UQWTournamentProxy*
JoinGroupTournament 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString tournamentCode:FString groupId:FString initialScore:int32 -> UQWTournamentProxy*
LeaveTournament 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString -> UQWTournamentProxy*
LeaveGroupTournament 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString groupId:FString -> UQWTournamentProxy*
PostTournamentScore 0x04822401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString score:int32 jsonData:FString roundStartedTime:FDateTime:const -> UQWTournamentProxy*
PostTournamentScoreWithResults 0x04822401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString score:int32 jsonData:FString roundStartedTime:FDateTime:const sort:EQWSortOrder beforeCount:int32 afterCount:int32 initialScore:float -> UQWTournamentProxy*
PostTournamentScoreUTC 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString score:int32 jsonData:FString roundStartTimeUTC:int64 -> UQWTournamentProxy*
PostGroupTournamentScore 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString groupId:FString score:int32 jsonData:FString roundStartTimeUTC:int64 -> UQWTournamentProxy*
PostTournamentScoreWithResultsUTC 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString score:int32 jsonData:FString roundStartedTime:int64 sort:EQWSortOrder beforeCount:int32 afterCount:int32 initialScore:float -> UQWTournamentProxy*
PostGroupTournamentScoreWithResults 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString groupId:FString score:int32 jsonData:FString roundStartedTime:int64 sort:EQWSortOrder beforeCount:int32 afterCount:int32 initialScore:float -> UQWTournamentProxy*
ViewCurrentReward 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString -> UQWTournamentProxy*
ViewReward 0x04022401 quarrow:UQuarrowWrapper* leaderboardId:FString versionId:int32 -> UQWTournamentProxy*

class QWPresenceProxy 0x008800A0 QWBlueprintCallProxyBase
ForcePush 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWPresenceProxy*
GetPresenceOfFriends 0x04022401 quarrowWrapper:UQuarrowWrapper* platform:FString includeOffline:bool -> UQWPresenceProxy*
GetPresenceOfGroup 0x04022401 quarrowWrapper:UQuarrowWrapper* groupId:FString includeOffline:bool -> UQWPresenceProxy*
GetPresenceOfUsers 0x04422401 quarrowWrapper:UQuarrowWrapper* profileIds:TArray<FString>:cref includeOffline:bool -> UQWPresenceProxy*
RegisterListenersForFriends 0x04022401 quarrowWrapper:UQuarrowWrapper* platform:FString biderectional:bool -> UQWPresenceProxy*
RegisterListenersForGroup 0x04022401 quarrowWrapper:UQuarrowWrapper* groupId:FString biderectional:bool -> UQWPresenceProxy*
RegisterListenersForProfiles 0x04422401 quarrowWrapper:UQuarrowWrapper* profileIds:TArray<FString>:cref biderectional:bool -> UQWPresenceProxy*
SetVisibility 0x04022401 quarrowWrapper:UQuarrowWrapper* visible:bool -> UQWPresenceProxy*
StopListening 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWPresenceProxy*
UpdateActivity 0x04022401 quarrowWrapper:UQuarrowWrapper* activity:FString -> UQWPresenceProxy*

class QWAsyncMatchProxy 0x008800A0 QWBlueprintCallProxyBase
CreateMatch 0x04022401 quarrowWrapper:UQuarrowWrapper* jsonOpponentIds:FString pushNotificationMessage:FString -> UQWAsyncMatchProxy*
CreateMatchWithInitialTurn 0x04022401 quarrowWrapper:UQuarrowWrapper* jsonOpponentIds:FString jsonMatchState:FString pushNotificationMessage:FString nextPlayer:FString jsonSummary:FString -> UQWAsyncMatchProxy*
SubmitTurn 0x04022401 quarrowWrapper:UQuarrowWrapper* ownerId:FString matchId:FString version:int32 jsonMatchState:FString pushNotificationMessage:FString nextPlayer:FString jsonSummary:FString jsonStatistics:FString -> UQWAsyncMatchProxy*
UpdateMatchSummaryData 0x04022401 quarrowWrapper:UQuarrowWrapper* ownerId:FString matchId:FString version:int32 jsonSummary:FString -> UQWAsyncMatchProxy*
UpdateMatchStateCurrentTurn 0x04022401 quarrowWrapper:UQuarrowWrapper* ownerId:FString matchId:FString version:int32 matchState:FString statistics:FString -> UQWAsyncMatchProxy*
CompleteMatch 0x04022401 quarrowWrapper:UQuarrowWrapper* ownerId:FString matchId:FString -> UQWAsyncMatchProxy*
ReadMatch 0x04022401 quarrowWrapper:UQuarrowWrapper* ownerId:FString matchId:FString -> UQWAsyncMatchProxy*
ReadMatchHistory 0x04022401 quarrowWrapper:UQuarrowWrapper* ownerId:FString matchId:FString -> UQWAsyncMatchProxy*
FindMatches 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWAsyncMatchProxy*
FindCompleteMatches 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWAsyncMatchProxy*
AbandonMatch 0x04022401 quarrowWrapper:UQuarrowWrapper* ownerId:FString matchId:FString -> UQWAsyncMatchProxy*
DeleteMatch 0x04022401 quarrowWrapper:UQuarrowWrapper* ownerId:FString matchId:FString -> UQWAsyncMatchProxy*
AbandonMatchWithSummaryData 0x04022401 quarrowWrapper:UQuarrowWrapper* ownerId:FString matchId:FString pushContent:FString summary:FString -> UQWAsyncMatchProxy*
CompleteMatchWithSummaryData 0x04022401 quarrowWrapper:UQuarrowWrapper* ownerId:FString matchId:FString pushContent:FString summary:FString -> UQWAsyncMatchProxy*

class QWChatProxy 0x008800A0 QWBlueprintCallProxyBase
ChannelConnect 0x04022401 quarrowWrapper:UQuarrowWrapper* in_channelId:FString in_maxToReturn:int32 -> UQWChatProxy*
ChannelDisconnect 0x04022401 quarrowWrapper:UQuarrowWrapper* in_channelId:FString -> UQWChatProxy*
DeleteChatMessage 0x04022401 quarrowWrapper:UQuarrowWrapper* in_channelId:FString in_messageId:FString in_version:int32 -> UQWChatProxy*
GetChannelId 0x04022401 quarrowWrapper:UQuarrowWrapper* in_channelType:FString in_channelSubId:FString -> UQWChatProxy*
GetChannelInfo 0x04022401 quarrowWrapper:UQuarrowWrapper* in_channelId:FString -> UQWChatProxy*
GetChatMessage 0x04022401 quarrowWrapper:UQuarrowWrapper* in_channelId:FString in_messageId:FString -> UQWChatProxy*
GetRecentChatMessages 0x04022401 quarrowWrapper:UQuarrowWrapper* in_channelId:FString in_maxToReturn:int32 -> UQWChatProxy*
GetSubscribedChannels 0x04022401 quarrowWrapper:UQuarrowWrapper* in_channelType:FString -> UQWChatProxy*
PostChatMessage 0x04022401 quarrowWrapper:UQuarrowWrapper* in_channelId:FString in_plain:FString in_jsonRich:FString in_recordInHistory:bool -> UQWChatProxy*
PostChatMessageSimple 0x04022401 quarrowWrapper:UQuarrowWrapper* in_channelId:FString in_plain:FString in_recordInHistory:bool -> UQWChatProxy*
UpdateChatMessage 0x04022401 quarrowWrapper:UQuarrowWrapper* in_channelId:FString in_messageId:FString in_version:int32 in_plain:FString in_jsonRich:FString -> UQWChatProxy*

class QWFriendProxy 0x008800A0 QWBlueprintCallProxyBase
GetProfileInfoForCredential 0x04022401 quarrowWrapper:UQuarrowWrapper* externalId:FString authenticationType:EQWAuthType -> UQWFriendProxy*
GetProfileInfoForCredentialIfExists 0x04022401 quarrowWrapper:UQuarrowWrapper* externalId:FString authenticationType:EQWAuthType -> UQWFriendProxy*
GetProfileInfoForExternalAuthId 0x04022401 quarrowWrapper:UQuarrowWrapper* externalId:FString externalAuthType:FString -> UQWFriendProxy*
GetProfileInfoForExternalAuthIdIfExists 0x04022401 quarrowWrapper:UQuarrowWrapper* externalId:FString externalAuthType:FString -> UQWFriendProxy*
GetExternalIdForProfileId 0x04022401 quarrowWrapper:UQuarrowWrapper* profileId:FString authenticationType:FString -> UQWFriendProxy*
GetSummaryDataForProfileId 0x04022401 quarrowWrapper:UQuarrowWrapper* profileId:FString -> UQWFriendProxy*
ReadFriendEntity 0x04022401 quarrowWrapper:UQuarrowWrapper* entityId:FString friendId:FString -> UQWFriendProxy*
ReadFriendsEntities 0x04022401 quarrowWrapper:UQuarrowWrapper* entityType:FString -> UQWFriendProxy*
FindUsersByExactName 0x04022401 quarrowWrapper:UQuarrowWrapper* searchText:FString maxResults:int32 -> UQWFriendProxy*
FindUsersBySubstrName 0x04022401 quarrowWrapper:UQuarrowWrapper* searchText:FString maxResults:int32 -> UQWFriendProxy*
FindUserByExactUniversalId 0x04022401 quarrowWrapper:UQuarrowWrapper* searchText:FString -> UQWFriendProxy*
FindUsersByUniversalIdStartingWith 0x04022401 quarrowWrapper:UQuarrowWrapper* searchText:FString maxResults:int32 -> UQWFriendProxy*
FindUsersByNameStartingWith 0x04022401 quarrowWrapper:UQuarrowWrapper* searchText:FString maxResults:int32 -> UQWFriendProxy*
ListFriends 0x04022401 quarrowWrapper:UQuarrowWrapper* friendPlatform:EFriendPlatform includeSummaryData:bool -> UQWFriendProxy*
GetMySocialInfo 0x04022401 quarrowWrapper:UQuarrowWrapper* friendPlatform:EFriendPlatform includeSummaryData:bool -> UQWFriendProxy*
AddFriends 0x04422401 quarrowWrapper:UQuarrowWrapper* profileIds:TArray<FString>:cref -> UQWFriendProxy*
AddFriendsFromPlatform 0x04422401 quarrowWrapper:UQuarrowWrapper* friendPlatform:EFriendPlatform mode:FString externalIds:TArray<FString>:cref -> UQWFriendProxy*
RemoveFriends 0x04422401 quarrowWrapper:UQuarrowWrapper* profileIds:TArray<FString>:cref -> UQWFriendProxy*
GetUsersOnlineStatus 0x04422401 quarrowWrapper:UQuarrowWrapper* profileIds:TArray<FString>:cref -> UQWFriendProxy*
ReadFriendUserState 0x04022401 quarrowWrapper:UQuarrowWrapper* friendId:FString -> UQWFriendProxy*

class QWGroupProxy 0x008800A0 QWBlueprintCallProxyBase
AcceptGroupInvitation 0x04022401 quarrowWrapper:UQuarrowWrapper* groupId:FString -> UQWGroupProxy*
AddGroupMember 0x04022401 quarrowWrapper:UQuarrowWrapper* groupId:FString profileId:FString role:ERole jsonAttributes:FString -> UQWGroupProxy*
ApproveGroupJoinRequest 0x04022401 quarrowWrapper:UQuarrowWrapper* groupId:FString profileId:FString role:ERole jsonAttributes:FString -> UQWGroupProxy*
AutoJoinGroup 0x04022401 quarrowWrapper:UQuarrowWrapper* groupType:FString autoJoinStrategy:EAutoJoinStrategy dataQueryJson:FString -> UQWGroupProxy*
AutoJoinGroupMulti 0x04422401 quarrowWrapper:UQuarrowWrapper* groupTypes:TArray<FString>:cref autoJoinStrategy:EAutoJoinStrategy dataQueryJson:FString -> UQWGroupProxy*
CancelGroupInvitation 0x04022401 quarrowWrapper:UQuarrowWrapper* groupId:FString profileId:FString -> UQWGroupProxy*
CreateGroup 0x04022401 quarrowWrapper:UQuarrowWrapper* name:FString type:FString isOpenGroup:bool acl:UQuarrowGroupACL* jsonData:FString jsonOwnerAttributes:FString jsonDefaultMemberAttributes:FString -> UQWGroupProxy*
CreateGroupWithSummaryData 0x04022401 quarrowWrapper:UQuarrowWrapper* name:FString type:FString isOpenGroup:bool acl:UQuarrowGroupACL* jsonData:FString jsonOwnerAttributes:FString jsonDefaultMemberAttributes:FString jsonSummaryData:FString -> UQWGroupProxy*
CreateGroupEntity 0x04022401 quarrowWrapper:UQuarrowWrapper* groupId:FString entityType:FString isOwnedByGroupMember:bool acl:UQuarrowGroupACL* jsonData:FString -> UQWGroupProxy*
DeleteGroup 0x04022401 quarrowWrapper:UQuarrowWrapper* groupId:FString version:int32 -> UQWGroupProxy*
DeleteGroupEntity 0x04022401 quarrowWrapper:UQuarrowWrapper* groupId:FString entityId:FString version:int32 -> UQWGroupProxy*
DeleteGroupJoinRequest 0x04022401 quarrowWrapper:UQuarrowWrapper* groupId:FString -> UQWGroupProxy*
GetMyGroups 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWGroupProxy*
IncrementGroupData 0x04022401 quarrowWrapper:UQuarrowWrapper* groupId:FString jsonData:FString -> UQWGroupProxy*
IncrementGroupEntityData 0x04022401 quarrowWrapper:UQuarrowWrapper* groupId:FString entityId:FString jsonData:FString -> UQWGroupProxy*
InviteGroupMember 0x04022401 quarrowWrapper:UQuarrowWrapper* groupId:FString profileId:FString role:ERole jsonAttributes:FString -> UQWGroupProxy*
JoinGroup 0x04022401 quarrowWrapper:UQuarrowWrapper* groupId:FString -> UQWGroupProxy*
LeaveGroup 0x04022401 quarrowWrapper:UQuarrowWrapper* groupId:FString -> UQWGroupProxy*
ListGroupsPage 0x04022401 quarrowWrapper:UQuarrowWrapper* jsonContext:FString -> UQWGroupProxy*
ListGroupsPageByOffset 0x04022401 quarrowWrapper:UQuarrowWrapper* context:FString pageOffset:int32 -> UQWGroupProxy*
ListGroupsWithMember 0x04022401 quarrowWrapper:UQuarrowWrapper* profileId:FString -> UQWGroupProxy*
ReadGroup 0x04022401 quarrowWrapper:UQuarrowWrapper* groupId:FString -> UQWGroupProxy*
ReadGroupData 0x04022401 quarrowWrapper:UQuarrowWrapper* groupId:FString -> UQWGroupProxy*
ReadGroupEntitiesPage 0x04022401 quarrowWrapper:UQuarrowWrapper* jsonContext:FString -> UQWGroupProxy*
ReadGroupEntitiesPageByOffset 0x04022401 quarrowWrapper:UQuarrowWrapper* context:FString pageOffset:int32 -> UQWGroupProxy*
ReadGroupEntity 0x04022401 quarrowWrapper:UQuarrowWrapper* groupId:FString entityId:FString -> UQWGroupProxy*
ReadGroupMembers 0x04022401 quarrowWrapper:UQuarrowWrapper* groupId:FString -> UQWGroupProxy*
RejectGroupInvitation 0x04022401 quarrowWrapper:UQuarrowWrapper* groupId:FString -> UQWGroupProxy*
RejectGroupJoinRequest 0x04022401 quarrowWrapper:UQuarrowWrapper* groupId:FString profileId:FString -> UQWGroupProxy*
RemoveGroupMember 0x04022401 quarrowWrapper:UQuarrowWrapper* groupId:FString profileId:FString -> UQWGroupProxy*
UpdateGroupAcl 0x04022401 quarrowWrapper:UQuarrowWrapper* groupId:FString acl:UQuarrowGroupACL* -> UQWGroupProxy*
UpdateGroupData 0x04022401 quarrowWrapper:UQuarrowWrapper* groupId:FString version:int32 jsonData:FString -> UQWGroupProxy*
UpdateGroupEntityAcl 0x04022401 quarrowWrapper:UQuarrowWrapper* groupId:FString entityId:FString acl:UQuarrowGroupACL* -> UQWGroupProxy*
UpdateGroupEntityData 0x04022401 quarrowWrapper:UQuarrowWrapper* groupId:FString entityId:FString version:int32 jsonData:FString -> UQWGroupProxy*
UpdateGroupMember 0x04022401 quarrowWrapper:UQuarrowWrapper* groupId:FString profileId:FString role:ERole jsonAttributes:FString -> UQWGroupProxy*
UpdateGroupName 0x04022401 quarrowWrapper:UQuarrowWrapper* groupId:FString name:FString -> UQWGroupProxy*
SetGroupOpen 0x04022401 quarrowWrapper:UQuarrowWrapper* groupId:FString isOpenGroup:bool -> UQWGroupProxy*
UpdateGroupSummaryData 0x04022401 quarrowWrapper:UQuarrowWrapper* groupId:FString version:int32 jsonSummaryData:FString -> UQWGroupProxy*
GetRandomGroupsMatching 0x04022401 quarrowWrapper:UQuarrowWrapper* jsonWhere:FString maxReturn:int32 -> UQWGroupProxy*

class QWGroupeFileProxy 0x008000A0 QWBlueprintCallProxyBase
CheckFilenameExists 0x04022401 in_quarrowWrapper:UQuarrowWrapper* in_groupId:FString in_folderPath:FString in_filename:FString -> UQWGroupeFileProxy*
CheckFullpathFilenameExists 0x04022401 in_quarrowWrapper:UQuarrowWrapper* in_groupId:FString in_fullPathFilename:FString -> UQWGroupeFileProxy*
CopyFile 0x04022401 in_quarrowWrapper:UQuarrowWrapper* in_groupId:FString in_fileId:FString in_version:int32 in_newTreeId:FString in_treeVersion:int32 in_newFilename:FString in_overwriteIfPresent:bool -> UQWGroupeFileProxy*
DeleteFile 0x04022401 in_quarrowWrapper:UQuarrowWrapper* in_groupId:FString in_fileId:FString in_version:int32 in_filename:FString -> UQWGroupeFileProxy*
GetCDNUrl 0x04022401 in_quarrowWrapper:UQuarrowWrapper* in_groupId:FString in_fileId:FString -> UQWGroupeFileProxy*
GetFileInfo 0x04022401 in_quarrowWrapper:UQuarrowWrapper* in_groupId:FString in_fileId:FString -> UQWGroupeFileProxy*
GetFileInfoSimple 0x04022401 in_quarrowWrapper:UQuarrowWrapper* in_groupId:FString in_folderPath:FString in_filename:FString -> UQWGroupeFileProxy*
GetFileList 0x04022401 in_quarrowWrapper:UQuarrowWrapper* in_groupId:FString in_folderPath:FString in_recurse:bool -> UQWGroupeFileProxy*
MoveFile 0x04022401 in_quarrowWrapper:UQuarrowWrapper* in_groupId:FString in_fileId:FString in_version:int32 in_newTreeId:FString in_treeVersion:int32 in_newFilename:FString in_overwriteIfPresent:bool -> UQWGroupeFileProxy*
MoveUserToGroupFile 0x04022401 in_quarrowWrapper:UQuarrowWrapper* in_userCloudPath:FString in_userCloudFilename:FString in_groupId:FString in_groupTreeId:FString in_groupFilename:FString in_groupFileAclJson:UQuarrowGroupACL* in_overwriteIfPresent:bool -> UQWGroupeFileProxy*
UpdateFileInfo 0x04022401 in_quarrowWrapper:UQuarrowWrapper* in_groupId:FString in_fileId:FString in_version:int32 in_newFilename:FString in_newAclJson:UQuarrowGroupACL* -> UQWGroupeFileProxy*

class QWLeaderboardProxy 0x008800A0 QWBlueprintCallProxyBase
GetSocialLeaderboard 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString replaceName:bool -> UQWLeaderboardProxy*
GetSocialLeaderboardIfExists 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString replaceName:bool -> UQWLeaderboardProxy*
GetSocialLeaderboardByVersion 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString replaceName:bool versionId:int32 -> UQWLeaderboardProxy*
GetSocialLeaderboardByVersionIfExists 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString replaceName:bool versionId:int32 -> UQWLeaderboardProxy*
GetMultiSocialLeaderboard 0x04422401 quarrowWrapper:UQuarrowWrapper* leaderboardIds:TArray<FString>:cref leaderboardResultCount:int32 replaceName:bool -> UQWLeaderboardProxy*
GetGlobalLeaderboardPage 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString sortOrder:EQWSortOrder startIndex:int32 endIndex:int32 -> UQWLeaderboardProxy*
GetGlobalLeaderboardPageIfExists 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString sortOrder:EQWSortOrder startIndex:int32 endIndex:int32 -> UQWLeaderboardProxy*
GetGlobalLeaderboardPageByVersion 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString sortOrder:EQWSortOrder startIndex:int32 endIndex:int32 versionId:int32 -> UQWLeaderboardProxy*
GetGlobalLeaderboardPageByVersionIfExists 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString sortOrder:EQWSortOrder startIndex:int32 endIndex:int32 versionId:int32 -> UQWLeaderboardProxy*
GetGlobalLeaderboardView 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString sortOrder:EQWSortOrder beforeCount:int32 afterCount:int32 -> UQWLeaderboardProxy*
GetGlobalLeaderboardViewIfExists 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString sortOrder:EQWSortOrder beforeCount:int32 afterCount:int32 -> UQWLeaderboardProxy*
GetGlobalLeaderboardViewByVersion 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString sortOrder:EQWSortOrder beforeCount:int32 afterCount:int32 versionId:int32 -> UQWLeaderboardProxy*
GetGlobalLeaderboardViewByVersionIfExists 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString sortOrder:EQWSortOrder beforeCount:int32 afterCount:int32 versionId:int32 -> UQWLeaderboardProxy*
GetGlobalLeaderboardEntryCount 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString -> UQWLeaderboardProxy*
GetGlobalLeaderboardVersions 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString -> UQWLeaderboardProxy*
PostScore 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString score:int32 jsonData:FString -> UQWLeaderboardProxy*
PostScoreToDynamicLeaderboard 0x04822401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString score:int32 jsonData:FString leaderboardType:ESocialLeaderboardType rotationType:ERotationType rotationStart:FDateTime retainedCount:int32 -> UQWLeaderboardProxy*
PostScoreToDynamicGroupLeaderboard 0x04822401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString groupId:FString score:int32 jsonData:FString leaderboardType:ESocialLeaderboardType rotationType:ERotationType rotationStart:FDateTime retainedCount:int32 -> UQWLeaderboardProxy*
PostScoreToDynamicLeaderboardDays 0x04822401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString score:int32 jsonData:FString leaderboardType:ESocialLeaderboardType rotationStart:FDateTime retainedCount:int32 numDaysToRotate:int32 -> UQWLeaderboardProxy*
PostScoreToDynamicLeaderboardUTC 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString score:int32 jsonData:FString leaderboardType:ESocialLeaderboardType rotationType:ERotationType rotationStart:int64 retainedCount:int32 -> UQWLeaderboardProxy*
PostScoreToDynamicGroupLeaderboardUTC 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString groupId:FString score:int32 jsonData:FString leaderboardType:ESocialLeaderboardType rotationType:ERotationType rotationStart:int64 retainedCount:int32 -> UQWLeaderboardProxy*
PostScoreToDynamicLeaderboardDaysUTC 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString score:int32 jsonData:FString leaderboardType:ESocialLeaderboardType rotationStart:int64 retainedCount:int32 numDaysToRotate:int32 -> UQWLeaderboardProxy*
PostScoreToDynamicGroupLeaderboardDaysUTC 0x04822401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString groupId:FString score:int32 jsonData:FString leaderboardType:ESocialLeaderboardType rotationResetUTC:FDateTime retainedCount:int32 numDaysToRotate:int32 -> UQWLeaderboardProxy*
RemovePlayerScore 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString versionId:int32 -> UQWLeaderboardProxy*
GetGroupSocialLeaderboard 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString groupId:FString -> UQWLeaderboardProxy*
GetGroupSocialLeaderboardByVersion 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString groupId:FString versionId:int32 -> UQWLeaderboardProxy*
GetPlayersSocialLeaderboard 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString profileIds:TArray<FString>:const -> UQWLeaderboardProxy*
GetPlayersSocialLeaderboardIfExists 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString profileIds:TArray<FString>:const -> UQWLeaderboardProxy*
GetPlayersSocialLeaderboardByVersion 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString profileIds:TArray<FString>:const versionId:int32 -> UQWLeaderboardProxy*
GetPlayersSocialLeaderboardByVersionIfExists 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString profileIds:TArray<FString>:const versionId:int32 -> UQWLeaderboardProxy*
ListAllLeaderboards 0x04022401 quarrowWrapper:UQuarrowWrapper* -> UQWLeaderboardProxy*
GetPlayerScore 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString versionId:int32 -> UQWLeaderboardProxy*
GetPlayerScores 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString versionId:int32 maxResults:int32 -> UQWLeaderboardProxy*
GetPlayerScoresFromLeaderboards 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardIds:TArray<FString>:const -> UQWLeaderboardProxy*
PostScoreToGroupLeaderboard 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString groupId:FString score:int32 jsonOtherData:FString -> UQWLeaderboardProxy*
PostScoreToDynamicGroupLeaderboardUsingConfig 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString groupId:FString score:int32 scoreData:FString configJson:FString -> UQWLeaderboardProxy*
RemoveGroupScore 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString groupId:FString score:int32 versionId:int32 -> UQWLeaderboardProxy*
GetGroupLeaderboardView 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString groupId:FString sortOrder:EQWSortOrder beforeCount:int32 afterCount:int32 -> UQWLeaderboardProxy*
GetGroupLeaderboardViewByVersion 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString groupId:FString versionId:int32 sortOrder:EQWSortOrder beforeCount:int32 afterCount:int32 -> UQWLeaderboardProxy*
PostScoreToDynamicLeaderboardUsingConfig 0x04022401 quarrowWrapper:UQuarrowWrapper* leaderboardId:FString score:int32 scoreData:FString configJson:FString -> UQWLeaderboardProxy*
)TABLE";
